// The frequency project: its defaults, the records it makes from an adopted file list, its
// summary text, and its project file.
#include <gtest/gtest.h>

#include "FakeProbe.h"
#include "core/project/ProFrqDoc.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

// Exercises the frequency project from new document to saved file. OnNewDocument takes defaults
// from the user profile, TakeFileList builds the channel, class and damage records with the help
// of a file probe, and saving and opening carry them through a project file; the summary test
// fills a document by hand instead. Tests that adopt files set the probe and the folder first. The
// fake probe answers for names added to it, so no measurement files are needed on disk. The
// profile outlives a single document, which is why SetUp removes the sections read here.
struct ProFrqDocTest : ::testing::Test {
  void SetUp() override {
    kv::Profile::user().removeSection("Standard");
    kv::Profile::user().removeSection("Last_used");
  }
  // The channel count given here matters when the probe cannot answer for the first file, since
  // the records are then made from it.
  std::vector<CInputfileinfo> Records(const std::vector<std::string>& names, int channels,
                                      int matrixType = 400) {
    std::vector<CInputfileinfo> list;
    for (const std::string& n : names) {
      CInputfileinfo r;
      r.FileName = n;
      r.FormatCode = 10330;
      r.ResultType = matrixType;
      r.ChannelCount = channels;
      list.push_back(r);
    }
    return list;
  }
  kvtest::TempDir dir;
  doctest::FakeProbe probe;
  kv::ScriptedUserReport report;
};

}  // namespace

// The class count has two sources in turn: the profile's 32 holds while there are no files, and
// adopting A.PSD replaces it with the 48 the probe reports.
TEST_F(ProFrqDocTest, NewProjectTakesTheProfileAndKeepsTheClassCountUntilFilesCome) {
  kv::Profile& p = kv::Profile::user();
  p.writeInt("Standard", "Standard_Stat", 5);
  p.writeInt("Standard", "Standard_Damage", 34);
  p.writeInt("Standard", "Standard_Class_num", 32);
  p.writeInt("Standard", "Standard_Class", 99);
  p.writeString("Last_used", "Appendix", "Anlage");
  CProFrqDoc doc;
  // Old text put in beforehand shows that OnNewDocument empties the field.
  doc.m_objectText = "alt";
  ASSERT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(doc.m_switches[1], 5u);
  EXPECT_EQ(doc.m_switches[2], 0u);  // the counting word is not a frequency project's default
  EXPECT_EQ(doc.m_damCalc.Flags, 34);
  EXPECT_EQ(doc.m_standardValues, 1);
  EXPECT_EQ(doc.m_appendixText, "Anlage");
  EXPECT_EQ(doc.m_objectText, "");
  EXPECT_EQ(doc.m_classCount, 32);

  probe.add("A.PSD", 10330, 2, 1, 48, 400);
  doc.SetFileProbe(probe.probe());
  doc.m_folder = dir.path().string() + "/";
  ASSERT_TRUE(doc.TakeFileList(Records({"A.PSD"}, 2)));
  EXPECT_EQ(doc.m_classCount, 48);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_FALSE(doc.TakeFileList({}));
}

TEST_F(ProFrqDocTest, AdoptedFilesGiveOneClassAndDamageRecordPerChannel) {
  probe.add("A.PSD", 10330, 3, 1, 40, 400);
  probe.add("B.PSD", 10330, 3, 1, 40, 400);
  CProFrqDoc doc;
  doc.OnNewDocument();
  doc.SetFileProbe(probe.probe());
  doc.m_folder = dir.path().string() + "/";
  ASSERT_TRUE(doc.TakeFileList(Records({"A.PSD", "B.PSD"}, 3)));
  EXPECT_EQ(doc.m_channelCount, 3);
  EXPECT_EQ(doc.m_channels, (std::vector<unsigned>{0, 1, 2, 3}));
  ASSERT_EQ(doc.m_classInfos.size(), 3u);
  // Channel c of the fake file has the class range -2c .. 5c.
  EXPECT_EQ(doc.m_classInfos[2].Upper, 15.0);
  EXPECT_EQ(doc.m_classInfos[2].Lower, -6.0);
  EXPECT_EQ(doc.m_classInfos[2].ClassCount, 40);
  // The width is the range divided by the class count: (15 + 6) / 40 = 0.525. Index 2 is channel
  // 3, because these records count from 0.
  EXPECT_DOUBLE_EQ(doc.m_classInfos[2].ClassWidth, 21.0 / 40.0);
  EXPECT_EQ(doc.m_damageParams.size(), 3u);
  // One element more than there are channels, the same size as m_channels, while class and damage
  // records have exactly one per channel.
  EXPECT_EQ(doc.m_fullScale.size(), 4u);
  // Changing the files again rebuilds the records instead of adding to them.
  doc.m_damageParams[0].k = 9.0;
  ASSERT_TRUE(doc.TakeFileList(Records({"B.PSD"}, 3)));
  EXPECT_EQ(doc.m_classInfos.size(), 3u);
  EXPECT_EQ(doc.m_damageParams.size(), 3u);
  // The list has shrunk from two files to one, so the selected file has to be an index that still
  // exists.
  EXPECT_EQ(doc.m_selectedPlotFile, 0);
  // A first file that does not read still gives a record per channel, so the project saves.
  CProFrqDoc missing;
  missing.OnNewDocument();
  missing.SetFileProbe(probe.probe());
  // GONE.PSD was never added to the probe. The two records come from the list's own channel count,
  // and 64 is the class count when the profile has no entry for it.
  ASSERT_TRUE(missing.TakeFileList(Records({"GONE.PSD"}, 2)));
  EXPECT_EQ(missing.m_classInfos.size(), 2u);
  EXPECT_EQ(missing.m_classCount, 64);
  EXPECT_TRUE(missing.OnSaveDocument(CFilename((dir / "M.PFR").string())));
}

// The argument itself is changed: the folder is cut off at the last backslash, and a name without
// a folder comes back as it was.
TEST_F(ProFrqDocTest, ResultBaseNameKeepsTheFileNameWithItsExtension) {
  CProFrqDoc doc;
  CFilename name("D:\\data\\run7.PFR");
  EXPECT_TRUE(doc.GetResultBaseName(name));
  EXPECT_EQ(name, "run7.PFR");
  CFilename plain("run8.PFR");
  doc.GetResultBaseName(plain);
  EXPECT_EQ(plain, "run8.PFR");
}

// Six channels remain when element 0 is left out. Types 400 and 501 count each of them, 502 gives
// 6 / 2 = 3 and 503 gives 6 / 3 = 2.
TEST_F(ProFrqDocTest, SummaryCountsCountingsByMatrixTypeAndLinesUpTheNumbers) {
  CProFrqDoc doc;
  doc.m_folder = "/mess/";
  doc.m_title = "F.PFR";
  doc.m_objectText = "Achse";
  doc.m_channels = {0, 1, 2, 3, 4, 5, 6};  // seven elements
  auto files = Records({"A.RAI"}, 6, 502);
  files[0].StartSample = 1;
  files[0].EndSample = 1000;
  files[0].SampleCount = 1000;
  doc.m_files = files;
  struct Case {
    int type;
    const char* count;
  } cases[] = {{400, "6"}, {501, "6"}, {502, "3"}, {503, "2"}, {7, "1"}};
  for (const Case& c : cases) {
    doc.m_files[0].ResultType = c.type;
    EXPECT_EQ(FrequencySummaryLines(doc)[2], std::string("Anzahl Klassierungen : ") + c.count);
  }
  // The loop left type 7 in the record; 502 is put back so that the count line reads 3.
  doc.m_files[0].ResultType = 502;
  doc.m_reportFlags = 1;
  doc.m_fullScaleMismatch = 1;
  const auto lines = FrequencySummaryLines(doc);
  // The name is padded to 30 characters. The numbers then end at columns 46, 61 and 77, and two
  // closing blanks make the 79 checked below.
  const std::string fileLine = std::string("A.RAI") + std::string(25, ' ') + std::string(15, ' ') +
                               "1" + std::string(11, ' ') + "1000" + std::string(12, ' ') +
                               "1000" + "  ";
  const std::vector<std::string> expected = {
      "Datei                : /mess/F.PFR",
      "Objekt               : Achse",
      "Anzahl Klassierungen : 3",
      "Reportdatei          : Ja",
      "Dateien im Projekt haben verschiedene KALIBRIERFAKTOREN!!!!!",
      "Dateien im Projekt: ",
      "Dateiname                               Startpkt       Endpkt       MaxEndpkt",
      fileLine};
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(fileLine.size(), 79u);
  // A long name pushes the numbers out; the header stays as it is.
  CInputfileinfo longName = files[0];
  longName.FileName = std::string(40, 'N') + ".PSD";
  EXPECT_EQ(FrequencySummaryFileLine(longName),
            longName.FileName + " " + "1" + std::string(11, ' ') + "1000" + std::string(12, ' ') +
                "1000" + "  ");
  // With no files there is no first record to take the type from, and the count must still come
  // out as 0.
  CProFrqDoc empty;
  EXPECT_EQ(FrequencySummaryLines(empty)[2], "Anzahl Klassierungen : 0");
}

TEST_F(ProFrqDocTest, ProjectFileHasTheResultVersionAndRefusesOthers) {
  probe.add("A.PSD", 10330, 2, 1, 48, 400);
  const std::string folder = dir.path().string() + "/";
  CProFrqDoc doc;
  doc.OnNewDocument();
  doc.SetFileProbe(probe.probe());
  doc.m_folder = folder;
  doc.m_objectText = "Versuch";
  ASSERT_TRUE(doc.TakeFileList(Records({"A.PSD"}, 2)));
  const CFilename path(folder + "F.PFR");
  ASSERT_TRUE(doc.OnSaveDocument(path));
  std::string bytes = kvtest::readBytes(dir / "F.PFR");
  ASSERT_FALSE(bytes.empty());
  // The first byte is the version on which opening accepts or refuses the file.
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xC1);

  CProFrqDoc back;
  back.SetFileProbe(probe.probe());
  ASSERT_TRUE(back.OnOpenDocument(path, report));
  EXPECT_EQ(back.m_objectText, "Versuch");
  EXPECT_EQ(back.m_folder, folder);
  ASSERT_EQ(back.m_files.size(), 1u);
  EXPECT_EQ(back.m_files[0].FileName, "A.PSD");
  EXPECT_EQ(back.m_classInfos.size(), 2u);

  // A time-data project's version byte is not a frequency project.
  bytes[0] = static_cast<char>(0xA6);
  // Nothing but the first byte differs from the file that opened above, so the refusal rests on
  // the version alone.
  kvtest::writeBytes(dir / "F.PFR", bytes);
  CProFrqDoc refused;
  refused.SetFileProbe(probe.probe());
  EXPECT_FALSE(refused.OnOpenDocument(path, report));
  ASSERT_FALSE(report.requests().empty());
  EXPECT_EQ(report.requests().back().text, path + ": \n Dies ist kein Projektfile !!");
  EXPECT_EQ(report.requests().back().caption, "Fehler! ");
}
