/*
 * Checks how two recordings or two projects are chosen for comparison and how their statistics
 * reach a Word document. The fixture writes small synthetic recordings and project files into a
 * temporary folder, and a selection object reads them back. The first choice has to come before
 * the second, because the second is measured against it. A refused choice leaves the earlier one
 * standing, and its message lands in a scripted report. The last test joins such a selection with
 * a SQLite database and a document template, then opens the saved document to see what was filled
 * in.
 */
#include "core/macro/FileCompare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../documents/SyntheticLuran.h"
#include "core/documents/KolvarDoc.h"
#include "core/project/ProjectFile.h"
#include "core/general/SQLite3DB.h"
#include "core/services/MyWord.h"
#include "office/TextDocument.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

struct FileCompare : ::testing::Test {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  // Writes 200 samples per channel, with the channel index plus 0.01 times the sample index as the
  // value. A failed write is recorded but the path still comes back, so the caller's own check
  // fails as well.
  std::string Luran(const std::string& name, int channels) {
    const auto path = dir / name;
    EXPECT_TRUE(doctest::WriteLuran(path, channels, 200, 100.0, 10.0, [](int c, std::uint64_t k) { return c + 0.01 * k; }));
    return path.string();
  }
  // Creates the recordings first and then a project that lists them in the order given, so each
  // listed file exists with the channel count the project states for it.
  std::string Project(const std::string& name, const std::vector<std::string>& files, int channels) {
    CKolvarDoc doc;
    doc.m_folder = dir.path().string() + "/";
    for (const std::string& f : files) {
      Luran(f, channels);
      CInputfileinfo r;
      r.Directory = doc.m_folder;
      r.FileName = f;
      r.FormatCode = 100;
      r.ChannelCount = channels;
      // Has to agree with the 200 samples that Luran writes.
      r.SampleCount = r.EndSample = 200;
      r.SampleRate = 100.0;
      doc.m_files.push_back(r);
    }
    const auto path = dir / name;
    EXPECT_TRUE(WriteProjectFile(doc, path.string(), ProjectKind::TimeData));
    return path.string();
  }
};

TEST_F(FileCompare, SecondFileMustMatchTheFirstsChannelsAndARefusalKeepsTheEarlierChoice) {
  CFileCompareSelection s;
  EXPECT_FALSE(s.ChooseSecond(Luran("early.RMS", 8), report));  // no first file yet
  ASSERT_TRUE(s.ChooseFirst(Luran("run1.RMS", 8), report));
  EXPECT_EQ(s.ChannelCount(), 8);
  EXPECT_EQ(s.ChannelText(), "1-8");
  ASSERT_TRUE(s.ChooseChannels("1-3,5", report));
  EXPECT_EQ(s.ChannelText(), "1-3,5");
  // The list carries a 0 ahead of the chosen numbers: "1-3,5" becomes 0,1,2,3,5, while the text
  // shows only what was typed.
  EXPECT_EQ(s.Channels(), (std::vector<unsigned>{0, 1, 2, 3, 5}));
  EXPECT_FALSE(s.ChooseChannels("1-9", report));  // beyond the channels: told, kept
  EXPECT_EQ(s.ChannelText(), "1-3,5");

  ASSERT_TRUE(s.ChooseSecond(Luran("run2.RMS", 8), report));
  ASSERT_EQ(s.Second().size(), 1u);
  EXPECT_EQ(std::string(s.Second()[0].FileName), "run2.RMS");
  EXPECT_EQ(s.Second()[0].ChannelCount, 8);
  EXPECT_EQ(s.Second()[0].SampleCount, 200u);
  // Three channels against eight: refused, and the second choice stays run2.
  EXPECT_FALSE(s.ChooseSecond(Luran("narrow.RMS", 3), report));
  ASSERT_EQ(s.Second().size(), 1u);
  EXPECT_EQ(std::string(s.Second()[0].FileName), "run2.RMS");
  EXPECT_EQ(std::string(s.SecondPath()), (dir / "run2.RMS").string());
  // A file that does not exist is told; nothing changes.
  EXPECT_FALSE(s.ChooseFirst((dir / "none.RMS").string(), report));
  EXPECT_EQ(std::string(s.First()[0].FileName), "run1.RMS");
  EXPECT_FALSE(report.texts().empty());
}

TEST_F(FileCompare, ProjectsPairTheirFilesInProjectOrder) {
  CFileCompareSelection s;
  ASSERT_TRUE(s.ChooseFirst(Project("a.PRJ", {"a1.RMS", "a2.RMS"}, 4), report)) << testing::PrintToString(report.texts());
  ASSERT_EQ(s.First().size(), 2u);
  // Files are paired by position, so three files cannot stand against two. No second choice was
  // made before, hence the empty list afterwards.
  EXPECT_FALSE(s.ChooseSecond(Project("c.PRJ", {"c1.RMS", "c2.RMS", "c3.RMS"}, 4), report));
  EXPECT_TRUE(s.Second().empty());
  EXPECT_FALSE(s.ChooseSecond(Luran("single.RMS", 4), report));  // a file against a project
  // b.PRJ lists b2 before b1, so a sorted list would show: a1 has to be paired with b2.
  ASSERT_TRUE(s.ChooseSecond(Project("b.PRJ", {"b2.RMS", "b1.RMS"}, 4), report));
  ASSERT_EQ(s.Second().size(), 2u);
  EXPECT_EQ(std::string(s.Second()[0].FileName), "b2.RMS");
  EXPECT_EQ(std::string(s.Second()[1].FileName), "b1.RMS");
}

TEST(FileCompareKeys, ChosenKeysPreselectionAndNames) {
  // Two characters between the marks are the least that counts as a key: "T" is too short, "TI" is
  // enough.
  EXPECT_FALSE(CompareKeyChosen("----"));
  EXPECT_FALSE(CompareKeyChosen("#+T+#"));
  EXPECT_TRUE(CompareKeyChosen("#+TI+#"));
  const std::vector<std::string> keys{"----", "#+TimePlot+#", "#+rc_stat+#", "#+Level+#", "#+Time2+#", "#+x+#"};
  struct Case {
    std::initializer_list<const char*> words;
    int entry;
  };
  // Case is ignored, so entries 1 and 4 both contain TIME, and entry 4 wins.
  EXPECT_EQ(PreselectedCompareKey(keys, {"TIME"}), 4);  // the last match
  // One matching word is enough: no entry contains RANGE, but RC is found in "#+rc_stat+#".
  EXPECT_EQ(PreselectedCompareKey(keys, {"RANGE", "RC"}), 2);
  EXPECT_EQ(PreselectedCompareKey(keys, {"STAT"}), 2);
  EXPECT_EQ(PreselectedCompareKey(keys, {"LCR", "LEVEL"}), 3);
  // Without a match the result is entry 0, the "----" line, which does not count as a chosen key.
  EXPECT_EQ(PreselectedCompareKey(keys, {"PSD"}), 0);
  EXPECT_EQ(CompareTableName("run1.TIM"), "run1_TIM");
  // The folder is dropped and every dot becomes an underscore; in SQL a dot would split the name
  // into schema and table.
  EXPECT_EQ(CompareTableName("C:\\m\\a.b.RSP"), "a_b_RSP");
  // The old ending stays inside the name, so recordings that differ only in their ending keep
  // separate results.
  EXPECT_EQ(CompareResultName("run1.TIM", ".PSD"), "run1_TIM.PSD");
  EXPECT_EQ(CompareResultName("run1.TIM", ".RAI"), "run1_TIM.RAI");
}

TEST_F(FileCompare, StatisticsTextsFillTheKeyPerChannelAndAMissingTableDoesNotStopTheReport) {
  const auto db = dir / "statistics.db";
  {
    // This connection lives in a block of its own and is gone before the same database is opened
    // again below.
    CSQLite3DB d;
    d.Open(db);
    const std::string longTable = std::string(30, 'f') + "_RMS";
    // The tables are in capitals while the recordings are named run1.RMS and so on; SQLite matches
    // table names without regard to case.
    for (const char* t : {"RUN1_RMS", "RUN2_RMS", "RUN3_RMS", longTable.c_str()}) {
      d.ExecDML(std::string("CREATE TABLE ") + t +
                " (No INTEGER PRIMARY KEY, ChanNo INTEGER, Channel char(256), min real, max real, mean real, rms real,"
                " crest real, damage real, SNk real);");
      // Each row carries its channel number in its values: channel 3 gets minimum -3.5 and maximum
      // 3.25, so a mixed-up row shows in the text.
      for (int c = 1; c <= 3; ++c)
        d.ExecDML(std::string("INSERT INTO ") + t + " VALUES (" + std::to_string(c) + ", " + std::to_string(c) +
                  ", 'Kanal" + std::to_string(c) + "', -" + std::to_string(c) + ".5, " + std::to_string(c) +
                  ".25, 0.5, 0.75, 1.5, 1e-05, 0);");
    }
  }
  CFileCompareSelection s;
  ASSERT_TRUE(s.ChooseFirst(Project("a.PRJ", {"run1.RMS", "lonely.RMS"}, 3), report));
  ASSERT_TRUE(s.ChooseSecond(Project("b.PRJ", {"run2.RMS", "run3.RMS"}, 3), report));
  ASSERT_TRUE(s.ChooseChannels("1,3", report));

  CSQLite3DB d;
  d.Open(db);
  EXPECT_EQ(CompareStatisticsText(d, "run1.RMS", "run2.RMS", 3),
            "Statistikwerte:\n\n"
            "                 run1.RMS        run2.RMS\n"
            "Channel   :         Kanal3         Kanal3\n"
            "Minimum   :           -3.5           -3.5\n"
            "Maximum   :           3.25           3.25\n"
            "Mittelwert:            0.5            0.5\n"
            "RMS       :           0.75           0.75\n"
            "Crest     :            1.5            1.5\n"
            "Schädigung:        1.0e-05        1.0e-05\n");
  // Long names keep their ends: 25 characters and a blank, then 15.
  const std::string longFirst = std::string(30, 'f') + ".RMS", longSecond = std::string(20, 's') + ".RMS";
  // Skips the 17 characters of "Statistikwerte:" and its two line ends, so the header starts at
  // the first file name.
  const std::string header = CompareStatisticsText(d, longFirst, "run2.RMS", 1).substr(17, 42);
  // The name has 34 characters; the last 25 are 21 times 'f' and ".RMS", and the blank makes 26.
  EXPECT_EQ(header.substr(0, 26), longFirst.substr(longFirst.size() - 25) + " ");

  kv::office::TextDocument templ;
  // Four keys are more than the run can fill, so the count afterwards shows that only the needed
  // ones were used.
  for (int k = 0; k < 4; ++k) templ.addParagraph("#+Statistik+#");
  ASSERT_TRUE(templ.save(dir / "v.docx"));
  CMyWord word;
  ASSERT_TRUE(word.StartWord((dir / "v.docx").string(), 0, ""));
  report.clear();
  // Pair 2 (lonely.RMS) has no table: named, left out; pair 1 fills two keys.
  EXPECT_EQ(WriteCompareStatistics(word, db.string(), s, "#+Statistik+#", report), 2);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_NE(report.texts()[0].find("lonely.RMS"), std::string::npos);
  // Channels 1 and 3 of the first pair took two of the four keys.
  EXPECT_EQ(word.CountKey("#+Statistik+#"), 2);
  ASSERT_FALSE(word.SaveDocument((dir / "out.docx").string(), -1).empty());
  auto out = kv::office::TextDocument::open(dir / "out.docx");
  ASSERT_TRUE(out);
  const std::vector<std::string> p = out->paragraphs();
  ASSERT_GE(p.size(), 3u);
  EXPECT_NE(p[1].find("Kanal1"), std::string::npos);
  EXPECT_NE(p[2].find("Kanal3"), std::string::npos);
}

}  // namespace
