// The channel reorder of LURAN headers: the dialog's list rules, the rewritten header bytes,
// the untouched data file and backup, and the files that must be left alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FiletoolsFixture.h"
#include "core/documents/KolvarDoc.h"
#include "core/filetools/ChangeHeaderOrd.h"
#include "platform/UserReport.h"

namespace {

namespace fs = std::filesystem;

double ordValue(std::uint64_t s, int c) { return static_cast<double>(c * 10) + static_cast<double>(s % 7); }

struct OrdProject {
  kvtest::TempDir dir;
  CKolvarDoc doc;
  kv::ScriptedUserReport report;
  void add(const char* name, int code, int channels, bool write = true) {
    if (write) ftest::writeSeries(dir / name, code == 500 ? 100 : code, channels, 40, ordValue, 100.0, 256.0);
    CInputfileinfo r;
    r.FileName = name;
    r.FormatCode = static_cast<std::int16_t>(code);
    doc.m_files.push_back(r);
  }
  OrdProject() { doc.m_folder = dir.path().string() + "/"; }
};

// The header with the records of `order` (1-based), as the rewrite must give it.
std::string expectedHeader(const std::string& original, const std::vector<unsigned>& order) {
  std::string out = original.substr(0, 256);
  for (unsigned c : order) out += original.substr(256 + (c - 1) * 168, 168);
  return out;
}

TEST(ChannelReorder, ListRulesGiveTheOrderOfTheRecords) {
  OrdProject p;
  p.add("A.RMS", 100, 5);
  int failed = -1;
  CChangeHeaderOrd tool(&p.doc, &failed, &p.report);
  ASSERT_EQ(failed, 0);
  ASSERT_EQ(tool.ChannelCount(), 5);
  EXPECT_EQ(tool.ChannelNames()[2], "003 Ch3");
  tool.InitLists();

  // Channel 3, then channel 1, moved one after the other.
  tool.AddSelected({2});
  tool.AddSelected({0});
  EXPECT_EQ(tool.newOrder, (std::vector<std::string>{"003 Ch3", "001 Ch1"}));
  tool.TakeOrder();
  EXPECT_EQ(tool.Order(), (std::vector<unsigned>{3, 1, 2, 4, 5}));

  // Several selected at once go in list order; removing goes last selected first.
  tool.InitLists();
  tool.AddSelected({3, 1});
  EXPECT_EQ(tool.newOrder, (std::vector<std::string>{"002 Ch2", "004 Ch4"}));
  EXPECT_EQ(tool.remaining, (std::vector<std::string>{"001 Ch1", "003 Ch3", "005 Ch5"}));
  tool.AddSelected({0, 1});  // 1 and 3
  tool.RemoveSelected({0, 3});  // 2 and 3 of the new list
  EXPECT_EQ(tool.newOrder, (std::vector<std::string>{"004 Ch4", "001 Ch1"}));
  EXPECT_EQ(tool.remaining, (std::vector<std::string>{"005 Ch5", "003 Ch3", "002 Ch2"}));

  // Up at the top and down at the bottom change nothing; anything but one selection is refused.
  EXPECT_EQ(tool.MoveSelection(tool.newOrder, {0}, -1), 0);
  EXPECT_EQ(tool.MoveSelection(tool.newOrder, {1}, +1), 1);
  EXPECT_EQ(tool.newOrder, (std::vector<std::string>{"004 Ch4", "001 Ch1"}));
  EXPECT_EQ(tool.MoveSelection(tool.newOrder, {1}, -1), 0);
  EXPECT_EQ(tool.newOrder, (std::vector<std::string>{"001 Ch1", "004 Ch4"}));
  EXPECT_TRUE(p.report.requests().empty());
  for (const std::vector<int>& sel : {std::vector<int>{}, std::vector<int>{0, 1}}) {
    p.report.clear();
    EXPECT_EQ(tool.MoveSelection(tool.newOrder, sel, 1), -1);
    ASSERT_EQ(p.report.texts().size(), 1u);
    EXPECT_EQ(p.report.texts()[0], "Es muß genau ein Kanal ausgewählt werden!");
  }
}

TEST(ChannelReorder, RewritesOnlyTheRecordsAndKeepsTheFirstBackup) {
  OrdProject p;
  p.add("A.RMS", 100, 5);
  p.add("B.RMS", 100, 5);
  const std::string originalA = kvtest::readBytes(p.dir / "A.RMS");
  const std::string dataA = kvtest::readBytes(p.dir / "A.DTA");
  ASSERT_GE(originalA.size(), 256u + 5 * 168);

  int failed = 1;
  CChangeHeaderOrd first(&p.doc, &failed, &p.report);
  first.InitLists();
  first.AddSelected({2});
  first.AddSelected({0});
  first.TakeOrder();
  const auto outcomes = first.ApplyChannelOrder();
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_TRUE(outcomes[0].rewritten && outcomes[1].rewritten);
  EXPECT_TRUE(p.report.requests().empty());

  const std::string once = kvtest::readBytes(p.dir / "A.RMS");
  EXPECT_EQ(once, expectedHeader(originalA, {3, 1, 2, 4, 5}));
  EXPECT_EQ(once.size(), 256u + 5 * 168);
  EXPECT_EQ(kvtest::readBytes(p.dir / "A.DTA"), dataA);
  EXPECT_EQ(kvtest::readBytes(p.dir / "A.ORG"), originalA);

  // Each channel still finds its own samples: the first record is channel 3's.
  const auto back = ftest::readSeries(p.dir / "A.RMS");
  ASSERT_EQ(back.channels, 5);
  EXPECT_EQ(back.names[0], "Ch3");
  EXPECT_EQ(back.names[1], "Ch1");
  ASSERT_EQ(back.values[0].size(), 40u);
  EXPECT_NEAR(back.values[0][5], ordValue(6, 3), 0.01);
  EXPECT_NEAR(back.values[1][5], ordValue(6, 1), 0.01);

  // A second reorder (nothing moved: the order as listed now) keeps the first backup.
  CChangeHeaderOrd second(&p.doc, &failed, &p.report);
  second.InitLists();
  second.AddSelected({4});
  second.TakeOrder();
  second.ApplyChannelOrder();
  EXPECT_EQ(kvtest::readBytes(p.dir / "A.RMS"), expectedHeader(once, {5, 1, 2, 3, 4}));
  EXPECT_EQ(kvtest::readBytes(p.dir / "A.ORG"), originalA);
}

TEST(ChannelReorder, FilesThatDoNotFitAreLeftUnchangedAndNamed) {
  OrdProject p;
  p.add("A.RMS", 100, 4);
  p.add("R.RSP", 300, 4);    // another format: its bytes are no LURAN header
  p.add("C.RMS", 100, 3);    // fewer channel records than the order names
  p.add("D.RMS", 100, 4);    // cut inside its records below
  p.add("E.RMS", 100, 4, false);  // listed, missing
  std::string d = kvtest::readBytes(p.dir / "D.RMS");
  d.resize(256 + 2 * 168 + 10);
  kvtest::writeBytes(p.dir / "D.RMS", d);
  const std::string r = kvtest::readBytes(p.dir / "R.RSP");
  const std::string c = kvtest::readBytes(p.dir / "C.RMS");

  int failed = 1;
  CChangeHeaderOrd tool(&p.doc, &failed, &p.report);
  ASSERT_EQ(failed, 0);
  tool.InitLists();
  tool.AddSelected({3});
  tool.TakeOrder();
  const auto outcomes = tool.ApplyChannelOrder();
  ASSERT_EQ(outcomes.size(), 5u);
  EXPECT_TRUE(outcomes[0].rewritten);
  for (std::size_t i = 1; i < 5; ++i) EXPECT_FALSE(outcomes[i].rewritten) << outcomes[i].path;
  EXPECT_EQ(kvtest::readBytes(p.dir / "R.RSP"), r);
  EXPECT_EQ(kvtest::readBytes(p.dir / "C.RMS"), c);
  EXPECT_EQ(kvtest::readBytes(p.dir / "D.RMS"), d);
  for (const char* untouched : {"C.ORG", "D.ORG", "R.ORG", "E.ORG"}) EXPECT_FALSE(fs::exists(p.dir / untouched));
  ASSERT_EQ(p.report.texts().size(), 1u);
  for (const char* name : {"R.RSP", "C.RMS", "D.RMS", "E.RMS"})
    EXPECT_NE(p.report.texts()[0].find(name), std::string::npos) << name;

  // A document that does not start with a LURAN file is refused at once.
  OrdProject q;
  q.add("R.RSP", 300, 2);
  CChangeHeaderOrd refused(&q.doc, &failed, &q.report);
  EXPECT_EQ(failed, 1);
}

TEST(ChannelReorder, HeaderBytesRefuseDamageAndBadOrders) {
  OrdProject p;
  p.add("A.RMS", 100, 3);
  const std::string bytes = kvtest::readBytes(p.dir / "A.RMS");
  std::string error;
  struct Case {
    std::string bytes;
    std::vector<unsigned> order;
  };
  std::string wrongSize = bytes;
  wrongSize[20] = 100;
  const Case bad[] = {
      {bytes.substr(0, 200), {1, 2, 3}},
      {wrongSize, {1, 2, 3}},
      {bytes, {1, 2}},
      {bytes, {1, 1, 3}},
      {bytes, {0, 1, 2}},
      {bytes, {1, 2, 4}},
  };
  for (const Case& c : bad) {
    EXPECT_TRUE(ReorderLuranHeader(c.bytes, c.order, error).empty());
    EXPECT_FALSE(error.empty());
  }
  EXPECT_EQ(ReorderLuranHeader(bytes, {2, 3, 1}, error), expectedHeader(bytes, {2, 3, 1}));
}

}  // namespace
