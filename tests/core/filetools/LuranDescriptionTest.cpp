// The LURAN header editors' model: fields read and set byte for byte, and a save into every file
// of a project that keeps each file's own layout fields and leaves the sample data alone.
#include <gtest/gtest.h>

#include <cstring>

#include "FiletoolsFixture.h"
#include "core/documents/KolvarDoc.h"
#include "core/filetools/LuranDescription.h"

namespace {

// Checks the field functions on a bare record first, then the path of an edit through a project:
// Load, changes to the working header and records, Save, and a look at each file's bytes. The two
// readers here fetch numbers directly from those bytes, so the field functions do not vouch for
// themselves. They copy four bytes with memcpy because an offset in a string need not be aligned,
// and take them in the machine's byte order. Neither checks the length, so offset + 4 must lie
// within the text.
std::int32_t i32(const std::string& bytes, std::size_t at) {
  std::int32_t v;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}
float f32(const std::string& bytes, std::size_t at) {
  float v;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

// Finds a field by its label and returns a reference into the list itself. An unknown label
// throws, so a misspelt one fails the test instead of picking a wrong field.
const LuranField& recordField(const char* label) {
  for (const LuranField& f : LuranRecordFields())
    if (std::string(f.label) == label) return f;
  throw std::runtime_error(label);
}
const LuranField& headerField(int id) {
  for (const LuranField& f : LuranHeaderFields())
    if (f.id == id) return f;
  throw std::runtime_error("field");
}

TEST(LuranFields, TextsIntegersAndRealsByteForByte) {
  CLuranDescription::Record r{};
  // A filler that is not zero shows both a padding byte left unwritten and a write beyond the
  // field.
  std::memset(r.data(), 0x55, r.size());
  const LuranField& name = recordField("Kanalbez.");
  SetLuranFieldText(r.data(), name, "ABCDEFGHIJKLMNOP");  // exactly 16: no terminating zero
  EXPECT_EQ(std::string(reinterpret_cast<char*>(r.data()) + 40, 16), "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(r[56], 0x55);  // the next field is untouched
  EXPECT_EQ(LuranFieldText(r.data(), name), "ABCDEFGHIJKLMNOP");
  SetLuranFieldText(r.data(), recordField("Einheit"), "kN");
  // The length 8 is given because the literal would otherwise end at its first zero byte. The
  // unused rest of a text field must be zeros.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(r.data()) + 56, 8), std::string("kN\0\0\0\0\0\0", 8));
  SetLuranFieldText(r.data(), recordField("Einheit"), "Newtonmeter");
  // Eleven characters are cut to the field's eight.
  EXPECT_EQ(LuranFieldText(r.data(), recordField("Einheit")), "Newtonme");
  SetLuranFieldText(r.data(), recordField("Kalib. Fak."), "1,5");
  // A decimal comma is accepted on entry, and the value is shown with a point.
  EXPECT_EQ(LuranFieldText(r.data(), recordField("Kalib. Fak.")), "1.5");
  SetLuranFieldText(r.data(), recordField("Kalib. Konst."), "abc");
  EXPECT_EQ(LuranFieldText(r.data(), recordField("Kalib. Konst.")), "0");
  SetLuranFieldText(r.data(), recordField("Wortlänge"), "-16 bit");
  // The leading number is taken and the text after it ignored; it is stored as a binary integer at
  // offset 24.
  EXPECT_EQ(i32(std::string(r.begin(), r.end()), 24), -16);
  SetLuranFieldText(r.data(), recordField("Maske"), "x");
  EXPECT_EQ(LuranFieldText(r.data(), recordField("Maske")), "0");
  // The fields tile the record and the header without gaps or overlaps.
  for (const auto* fields : {&LuranHeaderFields(), &LuranRecordFields()}) {
    int at = 0;
    for (const LuranField& f : *fields) {
      // Each field must start where the widths before it end. The totals checked below, 256 and
      // 168, are also the sizes the project test uses to find a record.
      EXPECT_EQ(f.offset, at) << f.label;
      at += f.width;
    }
    EXPECT_EQ(at, fields == &LuranHeaderFields() ? 256 : 168);
  }
}

// Three files of 3, 2 and 4 channels and 100, 250 and 70 samples. As no two shapes agree, a layout
// field carried from one file into another would show.
struct LuranProject {
  kvtest::TempDir dir;
  CKolvarDoc doc;
  LuranProject() {
    const std::pair<const char*, std::pair<int, int>> files[] = {{"A.RMS", {3, 100}}, {"B.RMS", {2, 250}}, {"C.RMS", {4, 70}}};
    doc.m_folder = dir.path().string() + "/";
    for (const auto& [name, shape] : files) {
      ftest::writeSeries(dir / name, 100, shape.first, static_cast<std::uint64_t>(shape.second),
                         [](std::uint64_t s, int c) { return double(s % 17) * c; });
      CInputfileinfo r;
      r.FileName = name;
      r.FormatCode = 100;
      doc.m_files.push_back(r);
    }
  }
};

TEST(LuranDescription, ProjectSaveKeepsEachFilesOwnLayout) {
  LuranProject p;
  std::string before[3], data[3];
  const char* names[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    before[i] = kvtest::readBytes(p.dir / (std::string(names[i]) + ".RMS"));
    data[i] = kvtest::readBytes(p.dir / (std::string(names[i]) + ".DTA"));
  }
  CLuranDescription d;
  ASSERT_TRUE(d.Load(p.doc));
  EXPECT_TRUE(d.ProjectMode());
  // Three is the count of A, the first file; B has one channel fewer and C one more.
  ASSERT_EQ(d.ChannelCount(), 3);
  SetLuranFieldText(d.WorkingHeader().data(), headerField(432), "17");  // Versuchstag
  SetLuranFieldText(d.WorkingHeader().data(), headerField(431), "9999");  // frames: kept per file
  for (int c = 0; c < 3; ++c) {
    SetLuranFieldText(d.Records()[c].data(), recordField("Kanalbez."), "Achse " + std::to_string(c + 1));
    SetLuranFieldText(d.Records()[c].data(), recordField("Max. Wertber."), "123");
  }
  EXPECT_TRUE(d.Save(p.doc).empty());

  const int channels[] = {3, 2, 4};
  for (int i = 0; i < 3; ++i) {
    const std::string after = kvtest::readBytes(p.dir / (std::string(names[i]) + ".RMS"));
    ASSERT_EQ(after.size(), before[i].size()) << names[i];
    EXPECT_EQ(kvtest::readBytes(p.dir / (std::string(names[i]) + ".DTA")), data[i]);
    EXPECT_EQ(i32(after, 84), 17);
    for (std::size_t at : {24u, 28u, 76u, 80u}) EXPECT_EQ(after.substr(at, 4), before[i].substr(at, 4)) << names[i] << at;
    EXPECT_EQ(after.substr(28, 32), before[i].substr(28, 32));
    // The frame count stands in the header and again in each record at offset 32. Both must stay
    // the file's own, not the 9999 set above.
    const std::int32_t frames = i32(before[i], 80);
    for (int c = 1; c <= channels[i]; ++c) {
      // Channel 1 starts at 256, channel 2 at 424 and channel 4 at 760.
      const std::size_t rec = 256 + 168 * static_cast<std::size_t>(c - 1);
      // B has only two records, so the third edited one has no place there and the file must not
      // grow. C's fourth has no edited counterpart.
      if (c <= 3) {
        EXPECT_EQ(after.substr(rec + 40, 7), "Achse " + std::to_string(c));
        EXPECT_EQ(i32(after, rec + 32), frames) << names[i] << c;
        EXPECT_EQ(f32(after, rec + 144), 0.0f);  // the statistics are the file's to compute
      } else {
        EXPECT_EQ(after.substr(rec, 168), before[i].substr(rec, 168));  // an extra channel keeps its record
      }
    }
  }
}

TEST(LuranDescription, AFileThatCannotBeOpenedIsSkippedAndNamed) {
  LuranProject p;
  CInputfileinfo gone;
  gone.FileName = "GONE.RMS";
  gone.FormatCode = 100;
  // Placed between A and B, so that files still follow the one that fails.
  p.doc.m_files.insert(p.doc.m_files.begin() + 1, gone);
  CLuranDescription d;
  ASSERT_TRUE(d.Load(p.doc));
  SetLuranFieldText(d.Records()[0].data(), recordField("Einheit"), "Nm");
  const auto skipped = d.Save(p.doc);
  ASSERT_EQ(skipped.size(), 1u);
  EXPECT_NE(skipped[0].find("GONE"), std::string::npos);
  // C is the last file, so its new unit shows that the save went on past the gap. 56 is the unit's
  // offset within the first record.
  EXPECT_EQ(kvtest::readBytes(p.dir / "C.RMS").substr(256 + 56, 3), std::string("Nm\0", 3));

  CKolvarDoc rpc;
  rpc.m_folder = p.doc.m_folder;
  CInputfileinfo r;
  r.FileName = "X.RSP";
  r.FormatCode = 300;
  rpc.m_files.push_back(r);
  CLuranDescription refused;
  EXPECT_FALSE(refused.Load(rpc));
  // The format code of the refused project can still be asked for after Load fails.
  EXPECT_EQ(refused.FormatCode(), 300);
  EXPECT_TRUE(refused.Save(rpc).empty());  // nothing loaded, nothing written
}

}  // namespace
