// The single-file document: the settings it builds from a data file, its header display, the
// result base name and the question before old results are overwritten.
#include <gtest/gtest.h>

#include <filesystem>

#include "../documents/SyntheticLuran.h"
#include "core/project/SingleDoc.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

// Every test gets a new directory, report and document, so nothing carries over between tests. The
// report is handed to each call that may speak, and its queued answers stand in for the user.
struct SingleFixture : ::testing::Test {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  CSingleDoc doc;

  // A failed ASSERT in here leaves only Open(), not the test that called it. The caller therefore
  // checks the file count itself before it indexes m_files.
  void Open() {
    // Three channels, 500 samples, 50 Hz and limits of ±10 are the numbers the tests look for
    // afterwards. The values stay well inside the limits: channel 3 reaches about 3 * 0.001 * 500
    // = 1.5.
    ASSERT_TRUE(doctest::WriteLuran(dir / "ONE.RMS", 3, 500, 50.0, 10.0,
                                    [](int c, std::uint64_t k) { return c * 0.001 * k; }));
    ASSERT_TRUE(doc.OnOpenDocument(CFilename((dir / "ONE.RMS").string()), report));
  }
};

}  // namespace

TEST_F(SingleFixture, OpeningBuildsTheSettingsOfTheOneFile) {
  Open();
  ASSERT_EQ(doc.m_files.size(), 1u);
  const CInputfileinfo& r = doc.m_files[0];
  EXPECT_EQ(r.FormatCode, 100);
  EXPECT_EQ(r.FileName, "ONE.RMS");
  EXPECT_EQ(r.ChannelCount, 3);
  // Samples count from 1 and the end is inclusive, so 1 to 500 makes 500 samples.
  EXPECT_EQ(r.StartSample, 1u);
  EXPECT_EQ(r.EndSample, 500u);
  EXPECT_EQ(r.SampleCount, 500u);
  EXPECT_EQ(r.FileKind, 1);  // statistics only
  EXPECT_NEAR(r.SampleRate, 50.0, 1e-5);  // LURAN keeps the step as a single float
  // Indexed by channel number: three channels need four entries, and entry 0 belongs to no
  // channel.
  ASSERT_EQ(r.ChannelSampleCounts.size(), 4u);
  EXPECT_EQ(r.ChannelSampleCounts[3], 500u);
  // The channel list also carries a 0 in front of channels 1 to 3, while m_channelCount counts the
  // real channels only.
  EXPECT_EQ(doc.m_channels, (std::vector<unsigned>{0, 1, 2, 3}));
  EXPECT_EQ(doc.m_channelCount, 3);
  EXPECT_EQ(doc.m_standardValues, 1);
  // Unlike the lists above, this one starts at 0: entry i describes channel i + 1, which
  // ReservedInt confirms.
  ASSERT_EQ(doc.m_classInfos.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    const CMainClassInfo& c = doc.m_classInfos[static_cast<std::size_t>(i)];
    EXPECT_NEAR(c.Upper, 10.0, 1e-3);
    EXPECT_NEAR(c.Lower, -10.0, 1e-3);
    EXPECT_EQ(c.ClassCount, 64);
    // With limits of ±10 the width is 20 / 64 = 0.3125.
    EXPECT_NEAR(c.ClassWidth, (c.Upper - c.Lower) / 64, 1e-12);
    EXPECT_EQ(c.ReservedInt, i + 1);
  }
  EXPECT_EQ(doc.m_damageParams.size(), 3u);
  EXPECT_EQ(doc.m_switches[1], 7u);
  // 273 is 256 + 16 + 1. The 16 in it is what makes the .EKO file count as an old result further
  // down.
  EXPECT_EQ(doc.m_switches[2], 273u);
  EXPECT_EQ(doc.m_damCalc.Flags, 162);
  EXPECT_EQ(doc.m_classCount, 64);
  EXPECT_EQ(doc.m_resultName, (dir / "ONE").string() + ".*");
  EXPECT_EQ(doc.m_folder, dir.path().string() + "/");
  EXPECT_EQ(doc.m_appendixText, "                   Beilagen Text             ");
  EXPECT_TRUE(doc.SaveModified());

  const std::vector<std::string> lines = doc.HeaderLines();
  ASSERT_EQ(lines.size(), 10u);
  EXPECT_EQ(lines[0], "Datei                : " + dir.path().string() + "/ONE.RMS");
  EXPECT_EQ(lines[3], "Anzahl der Kanaele   : 3");
  EXPECT_EQ(lines[4], "Standardwerte        : Ja");
  EXPECT_EQ(lines[5], "Reportdatei          : Nein");
  EXPECT_EQ(lines[6], "Format               : Luran");
  EXPECT_EQ(lines[7], "Startpunkt           : 1");
  EXPECT_EQ(lines[8], "Endpunkt Auswertung  : 500");
  EXPECT_EQ(lines[9], "Endpunkt Datei       : 500");
}

TEST_F(SingleFixture, FileOfNoKnownFormatIsRefused) {
  kvtest::writeBytes(dir / "JUNK.RMS", std::string(300, 'x'));
  EXPECT_FALSE(doc.OnOpenDocument(CFilename((dir / "JUNK.RMS").string()), report));
  // back() on an empty vector is undefined, so an absent message has to end the test here.
  ASSERT_FALSE(report.texts().empty());
  // The message names the file it is about.
  EXPECT_EQ(report.texts().back(), (dir / "JUNK.RMS").string() + ":\nDas Dateiformat ist unbekannt!");
}

TEST_F(SingleFixture, ResultBaseName) {
  struct Case {
    const char* resultName;
    const char* base;
  };
  // The folder goes for both kinds of separator, but of the extensions only ".*" is cut:
  // "run7.RSP" comes back whole.
  for (const Case& c : {Case{"D:\\data\\run7.*", "run7"}, Case{"run7.RSP", "run7.RSP"},
                        Case{"/data/run7.*", "run7"}}) {
    doc.SetResultName(CFilename(c.resultName));
    // The preset text shows that the call really wrote its output and did not merely return true.
    CFilename out("unchanged");
    EXPECT_TRUE(doc.GetResultBaseName(out));
    EXPECT_EQ(out, c.base) << c.resultName;
  }
}

TEST_F(SingleFixture, OldResultsAreDeletedOnlyAfterYes) {
  Open();
  CFilename out("unchanged");
  // None there: no question.
  EXPECT_TRUE(doc.GetResultBaseName(out, 3, true, report));
  EXPECT_EQ(out, "ONE");
  EXPECT_TRUE(report.texts().empty());

  kvtest::writeBytes(dir / "ONE.STC", "s");
  kvtest::writeBytes(dir / "ONE.RAI", "r");
  kvtest::writeBytes(dir / "ONE.EKO", "e");  // word 2 (273) has 16: asked for as well
  doc.SetResultName(CFilename((dir / "ONE").string() + ".*"));
  out = CFilename("unchanged");
  // The answer has to be queued before the call, because the question is asked and answered inside
  // it.
  report.queueAnswer(kv::MsgAnswer::No);
  EXPECT_FALSE(doc.GetResultBaseName(out, 3, true, report));
  EXPECT_EQ(out, "unchanged");
  // One question covers all three files; there is not one for each.
  ASSERT_EQ(report.requests().size(), 1u);
  const kv::MessageRequest q = report.requests()[0];
  EXPECT_EQ(q.caption, "Achtung");
  EXPECT_EQ(q.buttons, kv::MsgButtons::YesNo);
  for (const char* f : {"ONE.STC", "ONE.RAI", "ONE.EKO"}) {
    EXPECT_NE(q.text.find(f), std::string::npos) << f;
    EXPECT_TRUE(std::filesystem::exists(dir / f)) << f;
  }
  EXPECT_NE(q.text.find("existieren bereits"), std::string::npos);

  report.queueAnswer(kv::MsgAnswer::Yes);
  // Until here the output still held "unchanged" from the declined call; only an accepted one
  // fills it in.
  EXPECT_TRUE(doc.GetResultBaseName(out, 3, true, report));
  EXPECT_EQ(out, "ONE");
  for (const char* f : {"ONE.STC", "ONE.RAI", "ONE.EKO"})
    EXPECT_FALSE(std::filesystem::exists(dir / f)) << f;
  // Statistics alone (flags 1) would not have asked for the counting results.
  kvtest::writeBytes(dir / "ONE.RAI", "r");
  EXPECT_TRUE(doc.GetResultBaseName(out, 1, true, report));
  EXPECT_TRUE(std::filesystem::exists(dir / "ONE.RAI"));
}

// Format detection keeps no ranges for files of more than 5000 channels; their classes keep a
// usable width instead of 0.
TEST_F(SingleFixture, FileOfVeryManyChannelsGetsClassesOfAWidth) {
  // 5001 is the first count above the limit of 5000. Four samples per channel keep the file small.
  ASSERT_TRUE(doctest::WriteLuran(dir / "WIDE.RMS", 5001, 4, 10.0, 10.0,
                                  [](int, std::uint64_t k) { return static_cast<double>(k); }));
  ASSERT_TRUE(doc.OnOpenDocument(CFilename((dir / "WIDE.RMS").string()), report));
  ASSERT_EQ(doc.m_classInfos.size(), 5001u);
  // The first and last entries stand for the 5001. A width taken from equal limits would be 0,
  // hence the check that it is positive before the check of the formula.
  for (const CMainClassInfo* c : {&doc.m_classInfos.front(), &doc.m_classInfos.back()}) {
    EXPECT_GT(c->ClassWidth, 0.0);
    EXPECT_NEAR(c->ClassWidth, (c->Upper - c->Lower) / c->ClassCount, 1e-12);
  }
}
