// The header generator: the five-row window over the channel records, the Enter buttons with
// their refusals, the scrolling, and the header-only RPC III file it writes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "HeaderFixture.h"
#include "core/documents/KolvarDoc.h"
#include "core/filetools/HeaderGen.h"
#include "core/general/Globals.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using GenC = CHeaderGenControls;

// Works the dialog without a window: a test puts text into the controls, calls the handler of a
// button and reads back the controls, the records or the written file. The document supplies the
// folder, the scripted report collects the messages and answers the questions, and the generator
// holds pointers to both. The folder is therefore set before the generator is made, and the
// generator is declared last so that it is destroyed first. InitDialog fills the controls before a
// test touches them.
struct Gen {
  kvtest::TempDir dir;
  CKolvarDoc doc;
  kv::ScriptedUserReport report;
  GenC c;
  std::unique_ptr<CHeaderGen> gen;
  Gen() {
    // The folder text ends in a slash, the same form OnChooseFile leaves behind.
    doc.m_folder = dir.path().string() + "/";
    gen = std::make_unique<CHeaderGen>(&doc, &report);
    gen->InitDialog(c);
  }
  // Types a count and presses its Enter button. The text alone changes no records; the handler has
  // to run.
  void count(const char* text) {
    c.text[GenC::kCount] = text;
    gen->OnEnterChannelCount(c);
  }
  std::map<std::string, std::string> keys(const char* name) {
    return htest::rpcKeys(kvtest::readBytes(dir / name));
  }
};

// Turns a written SCALE back into the half range: a range of 10 is stored as 10 / 32753, about
// 0.000305.
double scaleToRange(const std::string& scale) { return std::strtod(scale.c_str(), nullptr) * 32753.0; }

TEST(HeaderGenerator, SavingAtOnceWritesTheDefaultConfiguration) {
  Gen g;
  EXPECT_EQ(g.c.Text(GenC::kFileName), "DUMMY.RCO");
  EXPECT_EQ(g.c.Text(GenC::kRate), "200 Hz");
  EXPECT_EQ(g.c.Text(GenC::kLength), "10 s");
  EXPECT_FALSE(g.c.IsVisible(GenC::kScroll));
  EXPECT_EQ(g.c.Text(GenC::kName[0]), "Channel No.1");
  EXPECT_EQ(g.c.Text(GenC::kRange[0]), "10");
  // With one channel only the first of the five rows is in use; the second is disabled and shows
  // no number.
  EXPECT_FALSE(g.c.IsEnabled(GenC::kName[1]));
  EXPECT_EQ(g.c.Text(GenC::kNumber[1]), "");

  ASSERT_TRUE(g.gen->OnOK(g.c));
  EXPECT_TRUE(g.report.requests().empty());
  auto k = g.keys("DUMMY.RCO");
  EXPECT_EQ(k["FILE_TYPE"], "TIME_HISTORY");
  EXPECT_EQ(k["TIME_TYPE"], "RESPONSE");
  EXPECT_EQ(k["DATA_TYPE"], "SHORT_INTEGER");
  EXPECT_EQ(k["CHANNELS"], "1");
  EXPECT_EQ(k["PTS_PER_FRAME"], "1024");
  EXPECT_EQ(k["PTS_PER_GROUP"], "2048");
  // 200 Hz for 10 s gives the 2,000 samples. 2,000 / 1,024 is 1.95, and a frame begun counts as a
  // whole one.
  EXPECT_EQ(k["FRAMES"], "2");  // 2,000 samples in frames of 1,024
  EXPECT_NEAR(std::strtod(k["DELTA_T"].c_str(), nullptr), 0.005, 1e-9);
  EXPECT_EQ(k["DESC.CHAN_1"], "Channel No.1");
  EXPECT_EQ(k["UNITS.CHAN_1"], "Volt");
  EXPECT_EQ(k["OPERATION"], GetProgramTitle() + " Header-Gen");
  // The range shown is the range written: 10 gives -10 .. +10.
  EXPECT_NEAR(scaleToRange(k["SCALE.CHAN_1"]), 10.0, 1e-4);
}

TEST(HeaderGenerator, ChannelCountsAreCheckedAndRecordsGrowAndShrink) {
  Gen g;
  // Above the limit of 16, below 1, and not a number. Each gives one message and leaves the single
  // record as it was.
  for (const char* refused : {"17", "0", "abc", "-3"}) {
    g.report.clear();
    g.count(refused);
    ASSERT_EQ(g.report.texts().size(), 1u) << refused;
    EXPECT_EQ(g.report.texts()[0], "Eingabewert ist nicht korrekt !");
    EXPECT_EQ(g.gen->Records().size(), 1u);
  }
  // The fraction is cut off, not rounded: 3.7 gives 3 channels.
  g.count("3.7");
  EXPECT_EQ(g.gen->Records().size(), 3u);
  g.count("16");
  EXPECT_EQ(g.gen->Records().size(), 16u);

  g.count("8");
  // Typed into the row of channel 4, which the shrink to 3 drops. The name must not come back when
  // the count grows again.
  g.c.text[GenC::kName[3]] = "Kraft";
  g.count("3");
  EXPECT_FALSE(g.c.IsVisible(GenC::kScroll));
  EXPECT_FALSE(g.c.IsEnabled(GenC::kUnit[4]));
  EXPECT_EQ(g.c.Text(GenC::kName[4]), "");
  g.count("8");
  ASSERT_EQ(g.gen->Records().size(), 8u);
  EXPECT_EQ(g.gen->Records()[3].name, "Channel No.4");  // recreated with the defaults
  EXPECT_EQ(g.gen->Records()[7].name, "Channel No.8");
  EXPECT_DOUBLE_EQ(g.gen->Records()[7].halfRange, 10.0);
  EXPECT_EQ(g.gen->Records()[7].unit, "Volt");
}

TEST(HeaderGenerator, ScrollingShowsFiveChannelsAndKeepsEntries) {
  Gen g;
  g.count("8");
  EXPECT_TRUE(g.c.IsVisible(GenC::kScroll));
  // The scroll position is the channel in the top row. With 8 channels and 5 rows the last one is
  // 8 - 5 + 1 = 4, which shows channels 4 to 8.
  EXPECT_EQ(g.c.scrollMin, 1);
  EXPECT_EQ(g.c.scrollMax, 4);
  // Scrolling must take the row's text into its record before the rows show other channels, or the
  // entry would be lost. The record keeps 19 characters, here including the blank after "than".
  g.c.text[GenC::kName[0]] = "A name longer than nineteen characters";
  for (int i = 0; i < 3; ++i) g.gen->OnVScroll(CHeaderGen::LineDown, 0, g.c);
  EXPECT_EQ(g.gen->TopChannel(), 4);
  EXPECT_EQ(g.c.Text(GenC::kNumber[0]), "4");
  EXPECT_EQ(g.c.Text(GenC::kNumber[4]), "8");
  // Already at the last position, so one more line down changes nothing.
  g.gen->OnVScroll(CHeaderGen::LineDown, 0, g.c);
  EXPECT_EQ(g.gen->TopChannel(), 4);
  // The second argument is the thumb's position and becomes the top channel directly; the line and
  // page calls pass 0.
  g.gen->OnVScroll(CHeaderGen::ThumbTrack, 3, g.c);
  EXPECT_EQ(g.gen->TopChannel(), 3);
  g.gen->OnVScroll(CHeaderGen::PageUp, 0, g.c);
  EXPECT_EQ(g.gen->TopChannel(), 1);
  EXPECT_EQ(g.c.Text(GenC::kName[0]), "A name longer than ");
  EXPECT_EQ(g.gen->Records()[0].name.size(), 19u);
}

TEST(HeaderGenerator, RateAndLengthTakeTheEnteredValues) {
  Gen g;
  // The rate has one control for typing and another for display. The length uses the same control
  // for both.
  g.c.text[GenC::kRateEntry] = "1000";
  g.gen->OnEnterSampleRate(g.c);
  EXPECT_EQ(g.c.Text(GenC::kRate), "1000 Hz");
  g.c.text[GenC::kLength] = "2";
  g.gen->OnEnterLength(g.c);
  // 2 s at 1000 Hz.
  EXPECT_EQ(g.gen->LengthInPoints(), 2000u);
  g.gen->OnShowPoints(g.c);
  EXPECT_EQ(g.c.Text(GenC::kLength), "2000 Pt");

  // A rate of more than five significant digits is written as entered, not as displayed.
  g.c.text[GenC::kRateEntry] = "1234.5678";
  g.gen->OnEnterSampleRate(g.c);
  EXPECT_EQ(g.c.Text(GenC::kRate), "1234.6 Hz");
  // A refused rate must leave 1234.5678 in force, which the file written below confirms.
  for (const char* refused : {"0", "x"}) {
    g.report.clear();
    g.c.text[GenC::kRateEntry] = refused;
    g.gen->OnEnterSampleRate(g.c);
    EXPECT_EQ(g.report.texts().size(), 1u);
  }
  g.c.text[GenC::kFileName] = "RATE.RCO";
  ASSERT_TRUE(g.gen->OnOK(g.c));
  auto k = g.keys("RATE.RCO");
  // The two intervals differ by about 2e-8, so the tolerance of 1e-10 tells them apart.
  EXPECT_NEAR(std::strtod(k["DELTA_T"].c_str(), nullptr), 1.0 / 1234.5678, 1e-10);  // not 1 / 1234.6
  // The length stays in points when the rate changes. Kept as 2 s it would be 2,469 points at the
  // new rate and need 3 frames.
  EXPECT_EQ(k["FRAMES"], "2");  // 2,000 points
}

TEST(HeaderGenerator, OverwriteAndUntakenCountAreAskedAndAChosenFileMovesTheFolder) {
  Gen g;
  ASSERT_TRUE(g.gen->OnOK(g.c));
  const std::string first = kvtest::readBytes(g.dir / "DUMMY.RCO");
  // The second save over the same name asks; No keeps the file and the dialog.
  g.c.text[GenC::kName[0]] = "Other";
  g.report.queueAnswer(kv::MsgAnswer::No);
  EXPECT_FALSE(g.gen->OnOK(g.c));
  EXPECT_EQ(kvtest::readBytes(g.dir / "DUMMY.RCO"), first);

  // A count typed without Enter: No writes the records there are, Yes takes the count first.
  std::filesystem::create_directory(g.dir / "D");
  // The full path is split: the name goes into the control, the folder into the document. Nothing
  // of that name exists there yet, so the next save asks only about the count.
  g.gen->OnChooseFile((g.dir / "D" / "TEST.DCO").string(), g.c);
  EXPECT_EQ(g.c.Text(GenC::kFileName), "TEST.DCO");
  EXPECT_EQ(g.doc.m_folder, (g.dir / "D").string() + "/");
  g.report.clear();
  g.c.text[GenC::kCount] = "3";
  g.report.queueAnswer(kv::MsgAnswer::No);
  ASSERT_TRUE(g.gen->OnOK(g.c));
  ASSERT_EQ(g.report.requests().size(), 1u);
  EXPECT_EQ(g.keys("D/TEST.DCO")["CHANNELS"], "1");
  // After No the control shows the count in use again.
  EXPECT_EQ(g.c.Text(GenC::kCount), "1");
  g.c.text[GenC::kCount] = "3";
  // The answers are used in the order they are queued, so the one for the count comes before the
  // one for overwriting. The file now exists from the save above.
  g.report.queueAnswer(kv::MsgAnswer::Yes);  // take 3
  g.report.queueAnswer(kv::MsgAnswer::Yes);  // overwrite
  ASSERT_TRUE(g.gen->OnOK(g.c));
  auto k = g.keys("D/TEST.DCO");
  EXPECT_EQ(k["CHANNELS"], "3");
  EXPECT_EQ(k["DESC.CHAN_3"], "Channel No.3");

  // A folder that cannot take the file: a message, the dialog stays.
  g.doc.m_folder = (g.dir / "missing").string() + "/";
  g.report.clear();
  EXPECT_FALSE(g.gen->OnOK(g.c));
  EXPECT_EQ(g.report.requests().size(), 1u);
}

}  // namespace
