// The RPC III parameter records as text lists: read, listed, edited and written back in place,
// checked against the file's bytes read independently.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "FiletoolsFixture.h"
#include "core/filetools/RpcHeaderDump.h"
#include "platform/UserReport.h"

namespace {

// Compares what the dump lists and writes with records cut straight from the file's bytes. A dump
// is made on a file, asked whether the file is unsuitable, and loaded; only then do Keys() and
// Values() hold the rows. Edits are made on copies of these two lists, matched by position, and
// SaveParams either takes them all or refuses and leaves the file unchanged. Files are compared as
// whole byte strings, so a stray write elsewhere would show too.
struct Record {
  std::string key, value;
};

// The records straight from the bytes: 128 each from offset 0, 32 + 96, NUL-terminated or full.
std::vector<Record> recordsOf(const std::string& bytes, int count) {
  std::vector<Record> out;
  for (int i = 0; i < count; ++i) {
    // Nothing checks the length here: count x 128 bytes must lie within the text.
    const char* r = bytes.data() + i * 128;
    // The limits matter for a full field. A key of 32 characters has no zero byte, and an
    // unlimited search would run on into the value.
    out.push_back({std::string(r, strnlen(r, 32)), std::string(r + 32, strnlen(r + 32, 96))});
  }
  return out;
}

// Gives the row of a key, or the number of rows if the key is missing. The result is used as an
// index directly, so the key must be in the list.
std::size_t at(const std::vector<std::string>& keys, const char* key) {
  return static_cast<std::size_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
}

struct RpcFixture {
  kvtest::TempDir dir;
  std::filesystem::path file;
  // The folder is declared before the path because the path is built from it. The default name has
  // two dots, so code that cut it at the first one would give another name.
  explicit RpcFixture(const char* name = "run.01.rsp") : file(dir / name) {
    ftest::writeSeries(file, 300, 2, 1500, [](std::uint64_t s, int c) { return double(s % 90) * c - 50; });
  }
};

TEST(RpcHeaderDump, ListsTheRecordsAsTheFileHoldsThem) {
  RpcFixture f;
  CRpcHeaderDump dump(CFilename(f.file));
  ASSERT_FALSE(dump.IsUnsuitable());
  ASSERT_TRUE(dump.LoadParams());
  const int p = dump.ParamCount();
  ASSERT_GT(p, 10);
  // The lists stay readable after closing, as the comparison below relies on.
  dump.Close();
  const auto records = recordsOf(kvtest::readBytes(f.file), p);
  for (int i = 0; i < p; ++i) {
    EXPECT_EQ(dump.Keys()[i], records[i].key) << i;
    EXPECT_EQ(dump.Values()[i], records[i].value) << i;
  }
  EXPECT_EQ(records[0].key, "FORMAT");
  auto at = std::find_if(records.begin(), records.end(), [](const Record& r) { return r.key == "NUM_PARAMS"; });
  ASSERT_NE(at, records.end());
  // NUM_PARAMS counts itself: its value equals the number of all rows listed.
  EXPECT_EQ(std::stoi(at->value), p);
}

TEST(RpcHeaderDump, TextListReplacesOnlyTheFilePartsExtension) {
  kvtest::TempDir dir;
  // The dot in the folder name must not be taken for the start of an extension when the file
  // itself has none.
  std::filesystem::create_directory(dir / "test.rig");
  for (const char* name : {"test.rig/run.01.rsp", "test.rig/noext"}) {
    const auto file = dir / name;
    ftest::writeSeries(file, 300, 1, 100, [](std::uint64_t s, int) { return double(s); });
    // The braces are needed: with round ones this line would declare a function with a parameter
    // named file.
    CRpcHeaderDump dump{CFilename(file)};
    ASSERT_TRUE(dump.LoadParams()) << name;
    const std::filesystem::path expected =
        std::string(name) == "test.rig/noext" ? dir / "test.rig/noext.TXT" : dir / "test.rig/run.01.TXT";
    EXPECT_EQ(dump.TextFilePath().ToPath(), expected);
    ASSERT_TRUE(dump.WriteTextFile());
    std::string expectedText;
    for (int i = 0; i < dump.ParamCount(); ++i)
      expectedText += std::to_string(i + 1) + "\t\t" + dump.Keys()[i] + "\t" + dump.Values()[i] + "\r\n";
    // A row is its number from 1, two tabs, the key, a tab, the value and a CR LF pair, even for
    // the last row.
    EXPECT_EQ(kvtest::readBytes(expected), expectedText);
  }
}

TEST(RpcHeaderDump, SavingRewritesOnlyTheRecordsWithFullWidthFields) {
  RpcFixture f;
  const std::string before = kvtest::readBytes(f.file);
  CRpcHeaderDump dump{CFilename(f.file)};
  ASSERT_TRUE(dump.LoadParams());
  const int p = dump.ParamCount();
  auto keys = dump.Keys();
  auto values = dump.Values();
  const auto desc = std::find(keys.begin(), keys.end(), "DESC.CHAN_1") - keys.begin();
  ASSERT_LT(desc, p);
  keys[desc] = "DESC.CHAN_1_ABCDEFGHIJKLMNOPQRST";  // exactly 32 characters
  ASSERT_EQ(keys[desc].size(), 32u);
  values[desc] = std::string(120, 'v');  // cut to 96
  ASSERT_TRUE(dump.SaveParams(keys, values));

  const std::string after = kvtest::readBytes(f.file);
  ASSERT_EQ(after.size(), before.size());
  // Row and record numbers agree, so row 5 counted from 0 starts at byte 640.
  const std::size_t rec = static_cast<std::size_t>(desc) * 128;
  EXPECT_EQ(after.substr(rec, 32), keys[desc]);
  EXPECT_EQ(after.substr(rec + 32, 96), std::string(96, 'v'));
  // Every other byte is what it was: other records, the rest of the header and the samples.
  EXPECT_EQ(after.substr(0, rec), before.substr(0, rec));
  EXPECT_EQ(after.substr(rec + 128), before.substr(rec + 128));

  // A fresh reader must find the end of a key that fills its field, where no zero byte marks it.
  CRpcHeaderDump again{CFilename(f.file)};
  ASSERT_TRUE(again.LoadParams());
  EXPECT_EQ(again.Keys()[desc], keys[desc]);
  EXPECT_EQ(again.Values()[desc], std::string(96, 'v'));
}

TEST(RpcHeaderDump, RefusedEditsLeaveTheFileAsItWas) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, as the lambdas capture nothing. They change the test's
    // copies of the lists, not the dump's.
    void (*edit)(std::vector<std::string>& keys, std::vector<std::string>& values);
  };
  const Case cases[] = {
      {"count changed", [](auto& k, auto& v) { v[at(k, "NUM_PARAMS")] = "99"; }},
      {"blocks changed", [](auto& k, auto& v) { v[at(k, "NUM_HEADER_BLOCKS")] = "1"; }},
      {"count key renamed", [](auto& k, auto&) { k[at(k, "NUM_PARAMS")] = "NUM_PARAMX"; }},
      {"key removed from a value", [](auto& k, auto&) { k[3] = "  "; }},
      {"key with blank", [](auto& k, auto&) { k[3] = "A KEY"; }},
      {"duplicate key", [](auto& k, auto&) { k[4] = k[3]; }},
      {"row lost", [](auto& k, auto& v) { k.pop_back(); v.pop_back(); }},
  };
  for (const Case& c : cases) {
    RpcFixture f;
    const std::string before = kvtest::readBytes(f.file);
    kv::ScriptedUserReport report;
    CRpcHeaderDump dump(CFilename(f.file), &report);
    ASSERT_TRUE(dump.LoadParams());
    auto keys = dump.Keys();
    auto values = dump.Values();
    c.edit(keys, values);
    EXPECT_FALSE(dump.SaveParams(keys, values)) << c.what;
    // Each refusal gives exactly one message.
    EXPECT_EQ(report.requests().size(), 1u) << c.what;
    dump.Close();
    EXPECT_EQ(kvtest::readBytes(f.file), before) << c.what;
  }
}

TEST(RpcHeaderDump, UnsuitableFilesAreNotOffered) {
  kvtest::TempDir dir;
  ftest::writeSeries(dir / "A.RMS", 100, 1, 100, [](std::uint64_t s, int) { return double(s); });
  kvtest::writeBytes(dir / "short.rsp", std::string(200, 'x'));
  // A file of another format, one of 200 bytes that is too short for a 512-byte header block, and
  // one that does not exist.
  for (const char* name : {"A.RMS", "short.rsp", "missing.rsp"}) {
    kv::ScriptedUserReport report;
    kv::ScopedUserReport scope(report);
    CRpcHeaderDump dump(CFilename(dir / name), &report);
    EXPECT_TRUE(dump.IsUnsuitable()) << name;
  }
}

TEST(RpcHeaderDump, ACountBeyondTheHeaderBlocksIsRefused) {
  RpcFixture f;
  std::string bytes = kvtest::readBytes(f.file);
  // Claim far more records than the header blocks hold (the count's value field, as text).
  const auto records = recordsOf(bytes, 40);
  for (std::size_t i = 0; i < records.size(); ++i)
    if (records[i].key == "NUM_PARAMS") {
      // The whole field is zeroed first, so nothing of the old number can follow the six new
      // digits.
      std::memset(bytes.data() + i * 128 + 32, 0, 96);
      std::memcpy(bytes.data() + i * 128 + 32, "100000", 6);
    }
  kvtest::writeBytes(f.file, bytes);
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  CRpcHeaderDump dump(CFilename(f.file), &report);
  // The refusal may come when the file is opened or when the records are loaded. Either way no
  // rows may be left in the lists.
  if (!dump.IsUnsuitable()) {
    EXPECT_FALSE(dump.LoadParams());
  }
  EXPECT_EQ(dump.ParamCount(), 0);
}

}  // namespace
