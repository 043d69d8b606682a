// The counting settings dialogs filled as a person does: the pages' records after OK, what
// Cancel leaves alone, the defaults, the amplitude and speed runs after their dialogs, the
// reduction dialogs' checks, the matrix viewer. Each window is saved as a picture.
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

#include "../../core/processing/ProcessingFixture.h"
#include "../shell/TestScreens.h"
#include "core/dataio/RPCFile.h"
#include "gui/counting/ClassDialogs.h"
#include "gui/counting/ClassEdit.h"
#include "gui/counting/DamageLimitDialog.h"
#include "gui/counting/ReductionDialogs.h"
#include "gui/counting/SnCurveWindow.h"
#include "platform/Profile.h"
#include "gui/framework/UserInput.h"

using namespace proctest;

namespace {

// Shared fixture: a three-channel signal file in the temporary folder, a document that refers to
// it, and an ini profile of its own, so each test starts from the same values. Messages are
// collected in report, where the tests count and read them.
class CountingDialogsTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    // Channel 1 is a ramp of 1000 + sample number, which gives the extremes 1001 and 1400 that
    // later tests expect. Channels 2 and 3 are sines with amplitudes of 100 and 150.
    SignalSpec spec;
    spec.channels = 3;
    spec.samples = 400;
    spec.range = 1000.0;
    writeSignal(dir.path(), "A.RMS", spec, [](std::uint64_t s, int c) {
      return c == 1 ? 1000.0 + s : 50.0 * c * std::sin(0.1 * static_cast<double>(s));
    });
  }
  // Builds the document the dialogs edit. Several values are chosen to expose lossy round trips:
  // limits of 1e-5 sit at the last of the five decimals shown, and 1234567 does not fit the short
  // exponent format of its table cell. An edit that writes untouched cells back from their text
  // would change them.
  CKolvarDoc makeDoc(std::vector<CInputfileinfo> files) {
    CKolvarDoc doc = document(dir.path(), std::move(files), false);
    doc.m_projectPath = CFilename((dir / "P.PRJ").string());
    // Channel lists carry a 0 at index 0 and the channel numbers after it, while m_classInfos and
    // m_damageParams are zero-based. Channel 2 is therefore m_channels[2] but m_classInfos[1].
    doc.m_channels = {0, 1, 2, 3};
    doc.m_channelCount = 3;
    doc.m_classCount = 64;
    doc.m_classInfos.assign(3, CMainClassInfo());
    doc.m_classInfos[1].Lower = -1e-5;
    doc.m_classInfos[1].Upper = 1e-5;
    // The cast selects the constructor that takes a pointer; the class can also be built from a
    // profile.
    doc.m_damageParams.assign(3, CMainDamageParams(static_cast<const CMainDamageParams*>(nullptr)));
    doc.m_damageParams[0].LC = 1234567;
    doc.m_damCalc.Flags = 0x02;
    doc.m_switches = {0, 7, 0, 0, 0};
    // The comma operator keeps both assignments in the loop body. At 100 samples per second the
    // 400 samples last 4 s, which the window counts of the reduction dialogs depend on.
    for (CInputfileinfo& f : doc.m_files) f.SampleRate = 100.0, f.SampleCount = 400;
    return doc;
  }
  CKolvarDoc oneFile() { return makeDoc({record("A.RMS", FT_LURAN)}); }
  // The path is built from dir, so this initializer needs dir to be constructed already.
  kv::Profile profile{dir / "profile.ini"};
};

using kvtest::ui::click;

}  // namespace

// The dialog of single runs: the evaluation page without the XML output, with a reference file
// that the relative evaluation needs; OK writes the outputs and the chosen reference file.
TEST_F(CountingDialogsTest, SingleRunSettingsTakeAReferenceFileAndNoXmlOutput) {
  // Two files are needed so that a reference index of 1 differs from the first entry and shows
  // that the box is filled from the document.
  CKolvarDoc doc = makeDoc({record("A.RMS", FT_LURAN), record("B.RMS", FT_LURAN)});
  // The XML bit is set beforehand, so the check after OK shows that this dialog removes it instead
  // of merely not adding it.
  doc.m_switches[2] = EVAL_RAINFLOW | EVAL_RAINFLOW_XML;
  doc.m_damCalc.ReferenceFile = 1;
  CSubRainflow d(doc);
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  EXPECT_EQ(d.windowTitle(), "Einstellung Klassierung/Schädigungsrechnung");
  CClassAuswert& page = d.page();
  EXPECT_FALSE(page.box(1247)->isVisible());
  EXPECT_FALSE(page.box(209)->isVisible());
  EXPECT_FALSE(page.radio(651)->isVisible());
  EXPECT_EQ(page.durationEdit()->maxLength(), 19);
  QComboBox* reference = page.referenceFileBox();
  ASSERT_NE(reference, nullptr);
  ASSERT_EQ(reference->count(), 2);
  EXPECT_EQ(reference->currentIndex(), 1);  // the document's reference file
  EXPECT_EQ(reference->itemText(0), "A.RMS");

  click(page.allButton());  // everything on, the XML output too on the counting page
  EXPECT_FALSE(page.box(1247)->isChecked());
  // Moves the choice away from the document's index 1, so the 0 read after OK can only come from
  // the box.
  reference->setCurrentIndex(0);
  click(page.box(257));
  EXPECT_TRUE(page.box(257)->isChecked());
  kvtest::SaveScreen(&d, "CSubRainflow");
  click(d.okButton());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(doc.m_switches[2] & EVAL_RAINFLOW_XML, 0u);
  EXPECT_EQ(doc.m_switches[2] & EVAL_PEAK_VALLEY, EVAL_PEAK_VALLEY);
  EXPECT_EQ(doc.m_damCalc.Relative, 1);
  EXPECT_EQ(doc.m_damCalc.ReferenceFile, 0);

  // Without a file to refer to, "Relativ" is undone.
  CKolvarDoc none = makeDoc({});
  // With no files the dialog still opens. The click on box 257 is taken back and box 256 ends up
  // checked, so the pair is never left without a choice.
  CSubRainflow empty(none);
  ASSERT_TRUE(empty.onInitDialog());
  empty.show();
  click(empty.page().box(204));
  click(empty.page().box(207));
  click(empty.page().box(257));
  EXPECT_FALSE(empty.page().box(257)->isChecked());
  EXPECT_TRUE(empty.page().box(256)->isChecked());
}

// The damage watch's limits: the file's channels with the limits of its ".LIM" file, typed
// limits written by "Übernehmen", a cell that is no number refused with the file left alone.
TEST_F(CountingDialogsTest, DamageLimitsAreEditedPerChannelAndKeptBesideTheFile) {
  CKolvarDoc doc = oneFile();
  // Only Ch1 has a line in the file. Ch2 and Ch3 must then appear with the default limits 0.8 and
  // 1.2.
  kvtest::writeBytes(dir / "A.LIM", "Ch1\t0.500\t1.500\r\n");
  CSchadLimit d(doc);
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  EXPECT_EQ(d.windowTitle(), "Limit für Schädigungsüberwachung");
  EXPECT_EQ(std::string(d.LimitPath()), (dir / "A.LIM").string());
  kvgui::CGridDlg& t = d.table();
  // Row 0 holds the headings, so three channels make four rows and the row number equals the
  // channel number.
  ASSERT_EQ(t.GetRowCount(), 4);
  EXPECT_EQ(t.GetItemText(0, 2), "Lower Limit");
  EXPECT_EQ(t.GetItemText(1, 1), "Ch1");
  EXPECT_EQ(t.GetItemText(1, 2), "0.5");
  EXPECT_EQ(t.GetItemText(3, 3), "1.2");
  t.SetItemText(3, 3, "1.35");
  kvtest::SaveScreen(&d, "CSchadLimit");
  click(d.applyButton());
  EXPECT_TRUE(report.requests().empty());
  // Saving writes all three channels, including the defaults that were not in the file before,
  // with three decimals, tabs and CRLF line ends.
  const std::string written = "Ch1\t0.500\t1.500\r\nCh2\t0.800\t1.200\r\nCh3\t0.800\t1.350\r\n";
  EXPECT_EQ(kvtest::readBytes(dir / "A.LIM"), written);

  // Row 2 is Ch2, and the message has to name that channel. The comparison with the earlier bytes
  // shows that the entries are checked before the file is rewritten.
  t.SetItemText(2, 2, "viel");
  click(d.okButton());
  EXPECT_NE(d.result(), QDialog::Accepted);  // stays open
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_NE(report.texts()[0].find("Ch2"), std::string::npos) << report.texts()[0];
  EXPECT_EQ(kvtest::readBytes(dir / "A.LIM"), written);
}

// Edits all three pages before a single OK, then checks the document. Each page has to keep its
// edits while another tab is in front, because nothing is stored when the tab changes.
TEST_F(CountingDialogsTest, CountingSettingsStoreEveryPageOnOk) {
  CKolvarDoc doc = oneFile();
  CClass_top d(doc, profile);
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  EXPECT_GE(d.minimumWidth(), 715);
  EXPECT_GE(d.minimumHeight(), 515);
  EXPECT_EQ(d.fileLabel()->text().toStdString(), doc.m_folder + "A.RMS");
  CClassAuswert& eval = *d.tabs().evaluation;
  // Peak-valley alone brings the rainflow counting and a table format with it.
  click(eval.box(201));
  EXPECT_TRUE(eval.box(204)->isChecked());
  EXPECT_TRUE(eval.box(203)->isChecked());
  // A descending range is valid and keeps its order: "1,3-2" becomes channels 1, 3, 2, stored as
  // {0, 1, 3, 2}.
  eval.channelEdit()->setText("1,3-2");
  kvtest::SaveScreen(&d, "CClass_top_Auswertung");

  d.tabs().setCurrentIndex(1);
  CClassEinstellung& limits = *d.tabs().limits;
  limits.countEdit()->setText("50");
  // The typed class count takes effect through this button. It has to come before the limit is
  // typed, since the width expected below is computed with 50 classes.
  click(limits.enterButton());
  EXPECT_EQ(limits.countLabel()->text(), "50");
  // With the lower limit at -100, an upper limit of 150 spans 250, and 250 / 50 classes gives the
  // width 5.
  limits.typeCell(3, CClassLimitsModel::Upper, "150");
  EXPECT_EQ(limits.table().GetItemText(3, CClassLimitsModel::Width), "5.00000");
  kvtest::SaveScreen(&d, "CClass_top_Klassiergrenzen");

  d.tabs().setCurrentIndex(2);
  CClassSN& sn = *d.tabs().sn;
  // The cell shows 1234567 rounded to three digits with a three-digit exponent. The record must
  // still hold 1234567 after OK, so an untouched cell may not be parsed back.
  EXPECT_EQ(sn.table().GetItemText(1, CSnCurveModel::Dlw), "1.23E+006");
  // The fraction is cut off and not rounded: 200000.7 becomes 200000.
  sn.typeCell(2, CSnCurveModel::Del, "200000.7");
  EXPECT_EQ(sn.table().GetItemText(2, CSnCurveModel::Del), "200000");
  // The button is not tied to one table row; the check after OK finds its value in the record of
  // channel 3.
  click(sn.meanStressButton(2));
  kvtest::SaveScreen(&d, "CClass_top_Woehlerlinie");

  click(d.okButton());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(doc.m_switches[2] & (EVAL_RAINFLOW | EVAL_PEAK_VALLEY | EVAL_EXCEL),
            EVAL_RAINFLOW | EVAL_PEAK_VALLEY | EVAL_EXCEL);
  EXPECT_EQ(doc.m_valueLists[0], (std::vector<unsigned>{0, 1, 3, 2}));
  EXPECT_EQ(doc.m_classCount, 50);
  EXPECT_EQ(doc.m_classInfos[1].Lower, -1e-5);  // untouched limits keep their precision
  EXPECT_EQ(doc.m_classInfos[2].Upper, 150.0);
  EXPECT_DOUBLE_EQ(doc.m_classInfos[2].ClassWidth, 250.0 / 50);
  EXPECT_EQ(doc.m_damageParams[0].LC, 1234567.0);
  EXPECT_EQ(doc.m_damageParams[1].DEL, 200000.0);
  EXPECT_EQ(doc.m_damageParams[2].MeanStress, 2);
  // FileKind is used as a set of bits here, so it is cast to unsigned before masking. OK adds the
  // marks for the chosen evaluations to the file's entry.
  EXPECT_EQ(static_cast<unsigned>(doc.m_files[0].FileKind) & (MARK_RAINFLOW | MARK_DAMAGE),
            MARK_RAINFLOW | MARK_DAMAGE);
}

TEST_F(CountingDialogsTest, InvalidChannelListKeepsTheDialogAndTheDocument) {
  CKolvarDoc doc = oneFile();
  CClass_top d(doc, profile);
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  // Read as channel number twelve, not as channels 1 and 2, and so outside the range 1 to 3.
  d.tabs().evaluation->channelEdit()->setText("12");
  click(d.okButton());
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_TRUE(d.isVisible());
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].text, "Ungültige Kanalauswahl !\nGültige Kanäle: 1- 3");
  // The list and the switches still hold their starting values, so the channel check has to run
  // before any page is stored.
  EXPECT_EQ(doc.m_valueLists[0], (std::vector<unsigned>{0}));
  EXPECT_EQ(doc.m_switches, (std::vector<unsigned>{0, 7, 0, 0, 0}));
}

// The defaults button writes the current state of the pages to the profile at once, independent of
// OK. Cancelling afterwards must keep those profile entries while the document stays as it was.
TEST_F(CountingDialogsTest, DefaultsAreWrittenAndCancelLeavesTheDocument) {
  CKolvarDoc doc = oneFile();
  CClass_top d(doc, profile);
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  click(d.tabs().evaluation->box(204));
  d.tabs().setCurrentIndex(1);
  d.tabs().limits->countEdit()->setText("128");
  click(d.tabs().limits->enterButton());
  d.tabs().setCurrentIndex(2);
  click(d.tabs().sn->meanStressButton(2));
  // The cut-off fraction shows here too: 199999.9 is written as 199999, whereas rounding would
  // give 200000.
  d.tabs().sn->typeCell(1, CSnCurveModel::Del, "199999.9");
  click(d.defaultsButton());
  // The call goes through the QDialog base, where reject() is public. As the function is virtual,
  // an override in the dialog still runs.
  static_cast<QDialog&>(d).reject();  // "Abbruch"
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(profile.getString("Standard", "Standard_mean_stress", ""), "2.00");
  EXPECT_EQ(profile.getString("Standard", "Standard_DEL", ""), "199999");
  EXPECT_EQ(profile.getInt("Standard", "Standard_Class_num", 0), 128);
  EXPECT_EQ(profile.getInt("Standard", "Standard_Stat", 0), 7);
  // Reads the entry back through the constructor, so writer and reader have to agree on section,
  // key and number format.
  EXPECT_EQ(CMainDamageParams(profile).MeanStress, 2);
  // Nothing of the pages reached the document.
  EXPECT_EQ(doc.m_switches, (std::vector<unsigned>{0, 7, 0, 0, 0}));
  EXPECT_EQ(doc.m_damCalc.Flags, 0x02);
  EXPECT_EQ(doc.m_classCount, 64);
  // No evaluation mark was set, although box 204 had been clicked; the marks are set when the
  // pages are stored.
  EXPECT_EQ(doc.m_files[0].FileKind, 0);
  EXPECT_EQ(doc.m_damageParams[0].MeanStress, 0);
}

TEST_F(CountingDialogsTest, UnreadableFirstFileClosesAndSeveralFilesShowThePath) {
  CKolvarDoc missing = makeDoc({record("NONE.RMS", FT_LURAN)});
  CClass_top a(missing, profile);
  // A failed initialization returns false, and doModal() then ends with Rejected instead of
  // waiting for input.
  EXPECT_FALSE(a.onInitDialog());
  EXPECT_EQ(a.doModal(), QDialog::Rejected);
  // Naming the same file twice is enough for the document to count as having several files, so the
  // label shows the project path instead of a data file.
  CKolvarDoc two = makeDoc({record("A.RMS", FT_LURAN), record("A.RMS", FT_LURAN)});
  CClass_top b(two, profile);
  ASSERT_TRUE(b.onInitDialog());
  EXPECT_EQ(b.fileLabel()->text().toStdString(), (dir / "P.PRJ").string());
}

TEST_F(CountingDialogsTest, DynamicLimitsKeepTheWidthAndStoreOnlyOnOk) {
  CKolvarDoc doc = oneFile();
  {
    CClassInfo d(doc);
    ASSERT_TRUE(d.onInitDialog());
    d.show();
    // A typed width moves the upper limit: -100 + 64 * 2.5 = 60.
    d.page().typeCell(1, CClassLimitsModel::Width, "2.5");
    EXPECT_EQ(d.page().table().GetItemText(1, CClassLimitsModel::Upper), "60.00000");
    // A typed upper limit keeps the width of 2.5 and moves the lower limit instead: 100 - 64 * 2.5
    // = -60.
    d.page().typeCell(1, CClassLimitsModel::Upper, "100");
    EXPECT_EQ(d.page().table().GetItemText(1, CClassLimitsModel::Lower), "-60.00000");
    d.page().countEdit()->setText("32");
    click(d.page().enterButton());
    kvtest::SaveScreen(&d, "CClassInfo");
    static_cast<QDialog&>(d).reject();
  }
  // "Enter" and the edits are not kept after a cancel.
  EXPECT_EQ(doc.m_classCount, 64);
  EXPECT_EQ(doc.m_classInfos[0].Upper, 100.0);
  EXPECT_EQ(doc.m_classInfos[0].Lower, -100.0);

  CClassInfo d(doc);
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  // Starts again from -100 to 100, as the first dialog was cancelled, so the upper limit becomes
  // 60 once more.
  d.page().typeCell(1, CClassLimitsModel::Width, "2.5");
  // The refused count leaves 64 classes in force. Had 600 been taken, the upper limit stored below
  // would no longer be 60.
  d.page().countEdit()->setText("600");
  click(d.page().enterButton());
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].text, "Klassenanzahl darf nicht größer als 512 sein !");
  d.page().automaticBox()->setChecked(true);
  d.page().percentEdit()->setText("12.5");
  click(d.okButton());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(doc.m_classInfos[0].Upper, 60.0);
  EXPECT_EQ(doc.m_classInfos[0].AutoRange, 8);
  EXPECT_EQ(doc.m_classInfos[0].EmptyMarginPercent, 12.5);
  EXPECT_EQ(doc.m_classInfos[1].Lower, -1e-5);

  CClassInfo readOnly(doc);
  // Set before onInitDialog(), after which both OK and the Enter button are expected to be
  // disabled.
  readOnly.readOnly = true;
  ASSERT_TRUE(readOnly.onInitDialog());
  EXPECT_FALSE(readOnly.okButton()->isEnabled());
  EXPECT_FALSE(readOnly.page().enterButton()->isEnabled());
}

TEST_F(CountingDialogsTest, SpecialCountingRunsWithTheClassCountOfItsPage) {
  CKolvarDoc doc = oneFile();
  // These limits enclose the ramp of channel 1, which runs from 1001 to 1400.
  doc.m_classInfos[0].Lower = 1000.0;
  doc.m_classInfos[0].Upper = 1400.0;
  CClass_spec_top d(doc);
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  EXPECT_EQ(d.amplitude().referenceBox()->count(), 3);
  EXPECT_EQ(d.amplitude().referenceBox()->itemText(1), "02-Ch2");
  // The choices of both tabs are made before OK, because OK itself runs the counting and writes
  // the result file.
  click(d.amplitude().kindButton(CAmplitudeSettings::kHalfRange));
  kvtest::SaveScreen(&d, "CClass_spec_top");
  d.tabs().setCurrentIndex(1);
  d.limits().countEdit()->setText("4");
  click(d.limits().enterButton());
  click(d.okButton());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(doc.m_classCount, 4);
  ASSERT_EQ(d.Result().written.size(), 1u);
  const std::string table = kvtest::readBytes(dir / "A.AMP");
  // Four classes over 1000 to 1400 are 100 wide, so class 4 covers 1300 to 1400. The missing row 5
  // shows that the run used the new count and not the document's earlier 64.
  EXPECT_NE(table.find(" 4\t  1300.000\t  1400.000\t"), std::string::npos) << table;
  EXPECT_EQ(table.find("\n 5\t"), std::string::npos);
}

TEST_F(CountingDialogsTest, SpeedDialogChecksItsNumbersAndFeedsTheRun) {
  CKolvarDoc doc = oneFile();
  // The test owns the opened file and hands the dialog a plain pointer. Being declared first, the
  // file is destroyed after the dialog.
  std::unique_ptr<CInputfile> first(OpenInputFile(CFilename(doc.m_folder + "A.RMS"), FT_LURAN));
  CMaxAmp d(doc, first.get());
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  EXPECT_EQ(d.frequencyEdit()->text(), "2");
  EXPECT_EQ(d.hysteresisEdit()->text(), "20");
  // A frequency of zero is refused with one message and the dialog stays open, so the same dialog
  // can be corrected and accepted below.
  d.frequencyEdit()->setText("0");
  click(d.okButton());
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_EQ(report.requests().size(), 1u);
  d.frequencyEdit()->setText("5");
  kvtest::SaveScreen(&d, "CMaxAmp");
  click(d.okButton());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.Settings().speedChannel, 1);
  EXPECT_EQ(d.Settings().lowerFrequency, 5.0);
  CRpmAtMaxAmp calc(doc, sink, report);
  // The dialog only collects the settings. The calculation is a separate object that has to
  // receive them before Run().
  calc.Settings() = d.Settings();
  calc.Run();
  ASSERT_EQ(calc.Written().size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(dir / "A.DRZ"));
}

TEST_F(CountingDialogsTest, ReductionDialogsShareTheChoiceAndCheckTheirEntries) {
  CKolvarDoc doc = oneFile();
  // Channel 9 does not exist in this file with three channels. The stored choice must be reduced
  // to 1 and 3, which is why the combination order starts at 2.
  profile.writeString("Last_used", "Select_PV_Slice", "1 3 9 ");
  {
    CPeak_Vall d(doc, 3, profile);
    ASSERT_TRUE(d.onInitDialog());
    d.show();
    EXPECT_TRUE(d.table().Grid->GetCheck(3, 4));
    EXPECT_FALSE(d.table().Grid->GetCheck(2, 4));
    EXPECT_EQ(d.combinationLabel()->text(), "2");  // the two channels ticked, not all listed
    EXPECT_EQ(d.percentEdit()->text(), "1");
    EXPECT_TRUE(d.eachFileBox()->isChecked());
    d.linearBox()->setChecked(true);
    d.tick(2, true);
    d.orderEdit()->setText("5");
    click(d.enterButton());
    EXPECT_EQ(d.orderEdit()->text(), "3");  // limited to the three channels chosen
    // A negative percentage keeps the dialog open. The accepted value is read from the dialog's
    // own member afterwards, not from the document.
    d.percentEdit()->setText("-1");
    click(d.okButton());
    EXPECT_NE(d.result(), QDialog::Accepted);
    d.percentEdit()->setText("2.5");
    kvtest::SaveScreen(&d, "CPeak_Vall");
    click(d.okButton());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.suppressionPercent, 2.5);
    EXPECT_EQ(d.Selection().selected, (std::vector<unsigned>{0, 1, 2, 3}));
  }
  // OK writes the ticked channels back to the profile in the same blank-separated form. The second
  // dialog reads this entry, which is why channel 2 is ticked there.
  EXPECT_EQ(profile.getString("Last_used", "Select_PV_Slice", ""), "1 2 3 ");
  CSchad_Zeit_Dia d(doc, 3, profile);
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  EXPECT_TRUE(d.table().Grid->GetCheck(2, 4));
  // At 100 samples per second, 100 points are a window of 1 s, and 400 samples hold four of them.
  EXPECT_EQ(d.pointsLabel()->text(), "100");
  EXPECT_EQ(d.windowsLabel()->text(), "4");
  d.windowEdit()->setText("0");
  click(d.okButton());
  EXPECT_NE(d.result(), QDialog::Accepted);  // a window of 0 s is corrected, not taken
  // The corrected window holds 5 points, which is 0.05 s at 100 samples per second.
  EXPECT_EQ(d.pointsLabel()->text(), "5");
  d.windowEdit()->setText("0.5");
  // Applying recalculates the labels without closing: 0.5 s * 100 samples per second = 50 points.
  click(d.applyButton());
  EXPECT_EQ(d.pointsLabel()->text(), "50");
  kvtest::SaveScreen(&d, "CSchad_Zeit_Dia");
  click(d.okButton());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_FLOAT_EQ(d.window.window, 0.5f);
}

TEST_F(CountingDialogsTest, MatrixViewerShowsEveryChannelAndTheClassCountChange) {
  // A counting result of two channels with six classes.
  std::unique_ptr<CInputfile> source(OpenInputFile(CFilename((dir / "A.RMS").string()), FT_LURAN));
  ASSERT_TRUE(source);
  std::vector<CMainClassInfo> ranges(2);
  {
    // The inner block ends the writer's life before the viewer opens the same file; Close() has
    // already finished the file by then.
    CRPCFile result(CFilename((dir / "R.RAI").string()));
    ASSERT_TRUE(result.Open(kCreate, false));
    // One group of axes, again with a 0 in front of the channel numbers 1 and 2.
    std::vector<std::vector<int>> axes = {{0, 1, 2}};
    result.WriteResultHeader(1, 400, 6, source.get(), &axes, &ranges, "File", 400);
    std::vector<std::uint64_t> cells(static_cast<std::size_t>(result.CellCount()), 0);
    for (int c = 1; c <= 2; ++c) {
      // The buffer is reused for both channels, so it is cleared before each one.
      std::fill(cells.begin(), cells.end(), 0);
      // Six classes give indices 0 to 6 in each direction, hence the stride of 7. This is cell (3,
      // 5), with 10 for channel 1 and 20 for channel 2.
      cells[static_cast<std::size_t>(3 + 5 * 7)] = 10u * static_cast<unsigned>(c);
      result.WriteCountMatrix(c, 0, nullptr, nullptr, cells.data());
    }
    result.Close();
  }
  source->Close();
  CKolvarDoc doc = makeDoc({record("R.RAI", FT_RPC_RESULT)});
  // The result has its own class count, which differs from the 64 of the document; the viewer has
  // to show 6.
  doc.m_files[0].ClassCount = 6;
  CRainEdit d(doc);
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  // One heading row plus the indices 0 to 6 make eight rows. The heading shifts everything by one,
  // so matrix cell (3, 5) appears at table position (4, 6).
  EXPECT_EQ(d.table().GetRowCount(), 8);
  EXPECT_EQ(d.table().GetItemText(0, 7), "6");
  EXPECT_EQ(d.figure(1671)->text(), "6");
  EXPECT_EQ(d.table().GetItemText(4, 6), "10");
  EXPECT_EQ(d.figure(1673)->text(), "10");
  // List rows count from 0, so row 1 is channel 2. The test confirms the selection with the button
  // before it expects the other matrix.
  d.channelList()->setCurrentRow(1);
  click(d.chooseButton());
  EXPECT_EQ(d.table().GetItemText(4, 6), "20");
  EXPECT_EQ(d.figure(1673)->text(), "20");
  EXPECT_TRUE(d.title()->text().startsWith("002 "));
  kvtest::SaveScreen(&d, "CRainEdit");

  CRedClass r(doc);
  ASSERT_TRUE(r.onInitDialog());
  r.show();
  EXPECT_EQ(r.currentLabel()->text(), "6");
  // The number is read leniently: the leading blank and the trailing letter are ignored and 4
  // remains.
  r.newCountEdit()->setText(" 4x");
  kvtest::SaveScreen(&r, "CRedClass");
  static_cast<QDialog&>(r).accept();
  EXPECT_EQ(r.GetNewClassCount(), 4);
}

TEST_F(CountingDialogsTest, FloatChannelLimitsFromStatisticsWaitForOk) {
  // Channel 1 has no class width yet: the float channels take the file's extremes, but only
  // into the page until OK.
  CKolvarDoc doc = oneFile();
  // A width of zero marks the limits as not set yet. The cancelled dialog leaves it at zero, so
  // the second dialog takes the extremes again and OK can store 1001 and 1400.
  doc.m_classInfos[0].ClassWidth = 0.0;
  {
    CClass_top d(doc, profile);
    ASSERT_TRUE(d.onInitDialog());
    EXPECT_EQ(d.tabs().limits->table().GetItemText(1, CClassLimitsModel::Upper), "1400.00000");
    static_cast<QDialog&>(d).reject();
  }
  EXPECT_EQ(doc.m_classInfos[0].Upper, 100.0);
  CClass_top d(doc, profile);
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  click(d.okButton());
  EXPECT_EQ(doc.m_classInfos[0].Upper, 1400.0);
  EXPECT_EQ(doc.m_classInfos[0].Lower, 1001.0);
}

TEST_F(CountingDialogsTest, ClassLimitsFileThatCannotBeCreatedIsReported) {
  CKolvarDoc doc = oneFile();
  // A directory of the same name makes opening the file for writing fail.
  std::filesystem::create_directory(dir / "class.scale");  // in the way of the file
  CClass_top d(doc, profile);
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  d.tabs().setCurrentIndex(1);
  d.tabs().limits->typeCell(1, CClassLimitsModel::Upper, "120");
  click(d.tabs().limits->saveButton());
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].text,
            (dir / "class.scale").string() + ": konnte Datei nicht öffnen !!");
  EXPECT_EQ(doc.m_classInfos[0].Upper, 120.0);  // the page is stored all the same
  // Loading from a readable file fills the rows it has.
  std::filesystem::remove(dir / "class.scale");
  // The file has a row for channel 1 only. Channel 2 must keep its limit of 1e-5, shown as
  // 0.00001.
  kvtest::writeBytes(dir / "class.scale", "Scale-Setting Vers. 1.0\r\nNr 01;-5.00000;5.00000\r\n");
  click(d.tabs().limits->loadButton());
  EXPECT_EQ(d.tabs().limits->table().GetItemText(1, CClassLimitsModel::Upper), "5.00000");
  EXPECT_EQ(d.tabs().limits->table().GetItemText(2, CClassLimitsModel::Upper), "0.00001");
}

TEST_F(CountingDialogsTest, ReductionDialogsCloseWhenTheFirstFileCannotBeRead) {
  CKolvarDoc doc = makeDoc({record("NONE.RMS", FT_LURAN)});
  CPeak_Vall a(doc, 3, profile);
  // The error is already known after construction, before onInitDialog() is called. The dialogs
  // below show it by returning Rejected from doModal().
  EXPECT_TRUE(a.FileError());
  EXPECT_EQ(a.doModal(), QDialog::Rejected);
  CSchad_Zeit_Dia b(doc, 3, profile);
  EXPECT_EQ(b.doModal(), QDialog::Rejected);
  CRainEdit c(doc);
  EXPECT_EQ(c.doModal(), QDialog::Rejected);
}

TEST_F(CountingDialogsTest, ClassEditChangesOneCellAndHandsTheMatrixOver) {
  const int n = 64;
  // 64 classes need indices 0 to 64, so each matrix has 65 * 65 cells. A cell lies at from + to *
  // 65, which puts (3, 5) at 328.
  std::vector<double> counts(65 * 65, 0.0), damages(65 * 65, 0.0);
  counts[3 + 5 * 65] = 12.0;
  damages[3 + 5 * 65] = 0.25;
  CClassEdit w(counts.data(), damages.data(), n);
  int saved = 0;
  // Counts the signal to tell the two buttons apart: Enter changes the matrix silently, while Save
  // also announces the change.
  QObject::connect(&w, &CClassEdit::changesSaved, [&] { ++saved; });
  w.show();
  EXPECT_GE(w.minimumWidth(), 360);
  w.SelectCell(3, 5);
  EXPECT_EQ(w.countEdit()->text(), "12");
  EXPECT_EQ(w.damageEdit()->text(), "0.25");
  EXPECT_FALSE(w.fromEdit()->isEnabled());
  w.countEdit()->setText("40");
  click(w.enterButton());
  EXPECT_EQ(w.Counts()[3 + 5 * 65], 40.0);
  EXPECT_EQ(saved, 0);
  kvtest::SaveScreen(&w, "CClassEdit");
  // A cycle count beyond 1e9 is refused with the framework's text and changes nothing.
  w.countEdit()->setText("2e9");
  click(w.saveButton());
  EXPECT_EQ(saved, 0);
  ASSERT_EQ(report.requests().size(), 1u);
  // rfind with start position 0 can only match at the beginning, so this tests the prefix and
  // leaves the upper bound in the text open.
  EXPECT_EQ(report.requests()[0].text.rfind("Enter a number between 0 and ", 0), 0u);
  EXPECT_EQ(w.Counts()[3 + 5 * 65], 40.0);
  w.countEdit()->setText("41");
  click(w.saveButton());
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(w.Counts()[3 + 5 * 65], 41.0);
  // Indices are clamped to the matrix when the view selects a cell.
  w.SelectCell(200, -3);
  EXPECT_EQ(w.From(), 64);
  EXPECT_EQ(w.To(), 0);
}

TEST_F(CountingDialogsTest, SnCurveWindowAloneStoresOnOkAndClosesItself) {
  CKolvarDoc doc = oneFile();
  // The window must be created with new because it deletes itself after closing. QPointer turns
  // null when that happens, so the test can observe it without touching a dead object.
  QPointer<CClassSNWindow> w = new CClassSNWindow(doc);
  ASSERT_TRUE(w->onInitDialog());
  w->CreateAsMDIChild();
  EXPECT_EQ(w->windowTitle(), "Definition Wöhlerlinie");
  w->page().typeCell(2, CSnCurveModel::K, "4.5");
  kvtest::SaveScreen(w, "CClassSNWindow");
  click(w->okButton());
  EXPECT_EQ(doc.m_damageParams[1].k, 4.5);
  EXPECT_EQ(doc.m_damageParams[0].LC, 1234567.0);
  // Deferred deletion normally waits for the event loop, which does not run here, so the pending
  // delete events are delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(w.isNull());  // a window alone owns itself
}

// The same page as a modal dialog: the table goes back into the document's records on OK, and
// a data file that cannot be read leaves only Cancel.
TEST_F(CountingDialogsTest, SnDefinitionDialogWritesTheTableBack) {
  CKolvarDoc doc = oneFile();
  CSchadInfo d(doc);
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  EXPECT_EQ(d.windowTitle(), "Definition Wöhlerlinie");
  EXPECT_TRUE(d.okButton()->isEnabled());
  // Table row 3 is channel 3 and ends up in the record at index 2.
  d.page().typeCell(3, CSnCurveModel::K, "7.25");
  click(d.page().meanStressButton(1));
  kvtest::SaveScreen(&d, "CSchadInfo");
  click(d.okButton());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(doc.m_damageParams[2].k, 7.25);
  EXPECT_EQ(doc.m_damageParams[0].LC, 1234567.0);

  CKolvarDoc missing = makeDoc({record("GONE.RMS", FT_LURAN)});
  // The unreadable file raises a message that needs an answer, so the answer is queued before the
  // dialog is created.
  report.queueAnswer(kv::MsgAnswer::Ok);
  CSchadInfo e(missing);
  // Unlike CClass_top, this dialog still initializes when the file is missing and only disables
  // OK.
  ASSERT_TRUE(e.onInitDialog());
  EXPECT_FALSE(e.okButton()->isEnabled());
}
