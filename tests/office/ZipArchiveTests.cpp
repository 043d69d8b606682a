// The zip reader under the Office files: what it inflates, and what it refuses to.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "office/Workbook.h"
#include "office/ZipArchive.h"
#include "support/TempDir.h"

namespace {

using kv::office::readZip;
using kv::office::ZipEntry;
using kv::office::ZipLimits;

// Sets the uncompressed size that the central directory states for `name` (the reader takes
// the sizes from there), leaving the deflated data as it is.
void stateSize(std::string& zip, const std::string& name, std::uint32_t size) {
  for (std::size_t at = zip.find("PK\x01\x02"); at != std::string::npos; at = zip.find("PK\x01\x02", at + 4)) {
    std::uint16_t nameLength = 0;
    std::memcpy(&nameLength, zip.data() + at + 28, 2);
    if (zip.compare(at + 46, nameLength, name) != 0) continue;
    std::memcpy(zip.data() + at + 24, &size, 4);
    return;
  }
  FAIL() << name << " is not in the archive";
}

TEST(ZipArchive, EntriesPastTheLimitsAreRefusedAndUnwantedOnesNeverInflated) {
  kvtest::TempDir dir;
  const auto p = dir / "a.zip";
  const std::string mib(1 << 20, '\0');
  ASSERT_TRUE(kv::office::writeZip(p, {{"a.xml", "<a/>"}, {"big.bin", mib + mib}, {"c.xml", mib}}));

  const ZipLimits small{(1 << 20) + (1 << 19), std::uint64_t{3} << 20};
  struct Case {
    const char* what;
    std::function<bool(const std::string&)> wanted;
    ZipLimits limits;
    bool ok;
    const char* named;  // the entry the error names
    std::size_t entries;
  } cases[] = {
      {"every entry, default limits", {}, ZipLimits{}, true, "", 3},
      {"an entry past its limit", {}, small, false, "big.bin", 0},
      {"the large entry passed over", [](const std::string& n) { return n != "big.bin"; }, small, true, "", 2},
      {"the entries together past the total", {}, ZipLimits{std::uint64_t{4} << 20, (std::uint64_t{5} << 19)}, false, "c.xml", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<ZipEntry> entries;
    std::string error;
    EXPECT_EQ(readZip(p, entries, &error, c.wanted, c.limits), c.ok);
    if (c.ok) {
      ASSERT_EQ(entries.size(), c.entries);
      EXPECT_EQ(entries.front().bytes, "<a/>");
    } else {
      EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
  }
}

TEST(ZipArchive, AnEntryThatInflatesPastItsStatedSizeIsRefused) {
  kvtest::TempDir dir;
  const auto p = dir / "lie.zip";
  ASSERT_TRUE(kv::office::writeZip(p, {{"a.xml", std::string(100000, 'x')}}));
  std::string zip = kvtest::readBytes(p);
  stateSize(zip, "a.xml", 1000);
  kvtest::writeBytes(p, zip);
  std::vector<ZipEntry> entries;
  std::string error;
  EXPECT_FALSE(readZip(p, entries, &error));
  EXPECT_NE(error.find("a.xml"), std::string::npos) << error;
  EXPECT_TRUE(entries.empty());
}

// Nothing is reserved by what a header states: an entry that claims 200 MiB and inflates to a
// kilobyte takes a kilobyte, and the default limits keep an archive to a quarter of a gigabyte.
// The same size in the entry's local header, which the reader checks against the directory.
void stateLocalSize(std::string& zip, std::uint32_t size) {
  const std::size_t at = zip.find("PK\x03\x04");
  ASSERT_NE(at, std::string::npos);
  std::memcpy(zip.data() + at + 22, &size, 4);
}

TEST(ZipArchive, StatedSizesReserveNothingAndTheDefaultsFitTheProgramsFiles) {
  kvtest::TempDir dir;
  const auto p = dir / "claims.zip";
  ASSERT_TRUE(kv::office::writeZip(p, {{"a.xml", std::string(1000, 'x')}}));
  std::string zip = kvtest::readBytes(p);
  stateSize(zip, "a.xml", 200u << 20);
  stateLocalSize(zip, 200u << 20);
  kvtest::writeBytes(p, zip);
  std::vector<ZipEntry> entries;
  std::string error;
  ASSERT_TRUE(readZip(p, entries, &error)) << error;
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].bytes.size(), 1000u);
  EXPECT_LT(entries[0].bytes.capacity(), std::size_t{1} << 20);
  EXPECT_EQ(ZipLimits{}.totalBytes, std::uint64_t{256} << 20);
  stateSize(zip, "a.xml", 300u << 20);
  stateLocalSize(zip, 300u << 20);
  kvtest::writeBytes(p, zip);
  EXPECT_FALSE(readZip(p, entries, &error));
  EXPECT_EQ(error, "der Eintrag a.xml ist größer, als aus einer solchen Datei gelesen wird");
  EXPECT_TRUE(entries.empty());
  kvtest::writeBytes(p, "PK no zip");
  EXPECT_FALSE(readZip(p, entries, &error));
  EXPECT_EQ(error, "keine lesbare Zip-Datei");
}

// A workbook reads its XML parts only: a picture part that states 3 GB is never inflated.
TEST(ZipArchive, AWorkbookInflatesOnlyItsXmlParts) {
  kvtest::TempDir dir;
  const auto p = dir / "w.xlsx";
  kv::office::Workbook wb;
  wb.addSheet("EKO").setNumber(0, 0, 2.5);
  ASSERT_TRUE(wb.save(p));
  std::vector<ZipEntry> entries;
  ASSERT_TRUE(readZip(p, entries));
  entries.push_back({"xl/media/image1.png", std::string(4096, '\0')});
  ASSERT_TRUE(kv::office::writeZip(p, entries));
  std::string zip = kvtest::readBytes(p);
  stateSize(zip, "xl/media/image1.png", 0xC0000000u);
  kvtest::writeBytes(p, zip);

  std::string error;
  EXPECT_FALSE(readZip(p, entries, &error));  // read whole, the archive is refused
  EXPECT_NE(error.find("xl/media/image1.png"), std::string::npos) << error;
  const auto loaded = kv::office::Workbook::load(p, &error);
  ASSERT_TRUE(loaded) << error;
  ASSERT_EQ(loaded->sheets().size(), 1u);
}

}  // namespace
