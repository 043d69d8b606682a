// The three axis-scale dialogs filled as a user fills them, against stand-in plot documents:
// what OK hands back or writes, what a radio click changes at once, what Cancel leaves.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "TestScreens.h"
#include "gui/timeplot/ScaleDialogs.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using namespace kvgui;

// Selecting the old text first makes the first key replace it; without that, the keys would be
// inserted into the number already shown.
void Type(QLineEdit* e, const QString& text) {
  e->selectAll();
  QTest::keyClicks(e, text);
}

// The two linear ranges differ at both ends, and the tests expect the minimum -5 from the first
// record and the maximum 20 from the second, so a dialog that read just one of them would fail.
std::vector<std::unique_ptr<CScaleInfo>> TwoRecords() {
  std::vector<std::unique_ptr<CScaleInfo>> r;
  r.push_back(std::make_unique<CScaleInfo>());
  r.push_back(std::make_unique<CScaleInfo>());
  r[0]->xMax = 10, r[0]->xMin = -5, r[0]->xLogMax = 1000, r[0]->xLogMin = 1;
  r[1]->xMax = 20, r[1]->xMin = 0;
  return r;
}

TEST(ScaleXAllgWindow, SwitchShowsTheOtherPairAndOkHandsBackTheEdit) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped(report);
  const auto records = TwoRecords();
  CScaleX_Allg dlg(records, false, true);
  QString minAtStart, logMin;
  int refusals = 0;
  // doModal() blocks in its own event loop, so the user's steps are queued before it and run once
  // the dialog is up. What they see goes into locals that are checked after it returns.
  QTimer::singleShot(0, [&] {
    minAtStart = dlg.minimumEdit()->text();
    Type(dlg.maximumEdit(), "55");
    QTest::mouseClick(dlg.radios().logarithmic, Qt::LeftButton);
    logMin = dlg.minimumEdit()->text();  // the typed 55 is gone with the switch
    Type(dlg.minimumEdit(), "zwei");
    kvtest::SaveScreen(&dlg, "scale-x-allg");
    static_cast<QDialog&>(dlg).accept();  // refused: not a number
    // Counted before the corrected values are typed, so the count belongs to the refused OK alone.
    refusals = static_cast<int>(report.texts().size());
    Type(dlg.minimumEdit(), "2");
    Type(dlg.maximumEdit(), "5000");
    static_cast<QDialog&>(dlg).accept();
  });
  ASSERT_EQ(dlg.doModal(), QDialog::Accepted);
  EXPECT_EQ(dlg.windowTitle(), "Skalierung X-Achse");
  EXPECT_EQ(minAtStart, "-5");
  EXPECT_EQ(logMin, "1");
  EXPECT_EQ(refusals, 1);
  EXPECT_TRUE(dlg.Logarithmic());
  const auto r = dlg.GetScaleInfo();
  EXPECT_EQ(r->xLogMin, 2);
  EXPECT_EQ(r->xLogMax, 5000);
  // The linear pair comes back as it was loaded: the 55 typed before the switch is not kept.
  EXPECT_EQ(r->xMax, 20);
  EXPECT_EQ(r->xAuto, 0);
}

TEST(ScaleXWindow, FrequencyRangeGoesIntoTheDocument) {
  // The line range reaches one line past the frequencies at each end: with a step of 0.5, 2 gives
  // 2 / 0.5 - 1 = 3 and 250 gives 250 / 0.5 + 1 = 501.
  CMatrixScaleFields doc;
  doc.fromFrequency = 2, doc.toFrequency = 250;
  doc.frequencyStep = 0.5;
  doc.lineCount = 1000;
  doc.firstLine = 3, doc.lastLine = 501;
  {
    // Cancel keeps the range; the radio click has already changed the display.
    CScaleX dlg(doc);
    QTimer::singleShot(0, [&] {
      Type(dlg.fromEdit(), "7");
      QTest::mouseClick(dlg.radios().logarithmic, Qt::LeftButton);
      static_cast<QDialog&>(dlg).reject();
    });
    EXPECT_EQ(dlg.doModal(), QDialog::Rejected);
    // Had Cancel taken over the typed 7, this would be 7 / 0.5 - 1 = 13.
    EXPECT_EQ(doc.firstLine, 3u);
    EXPECT_EQ(doc.logFrequency, 1);
  }
  // The document still has logFrequency 1 from the cancelled dialog, so the click on linear below
  // has something to change back.
  CScaleX dlg(doc);
  QString shownTo;
  QTimer::singleShot(0, [&] {
    shownTo = dlg.toEdit()->text();
    Type(dlg.fromEdit(), "0");
    Type(dlg.toEdit(), "100");
    QTest::mouseClick(dlg.radios().linear, Qt::LeftButton);
    kvtest::SaveScreen(&dlg, "scale-x-frequency");
    static_cast<QDialog&>(dlg).accept();
  });
  ASSERT_EQ(dlg.doModal(), QDialog::Accepted);
  EXPECT_EQ(dlg.windowTitle(), "Skalierung X Achse");
  EXPECT_EQ(shownTo, "250");
  EXPECT_EQ(doc.firstLine, 0u);  // never the line before the first
  // 100 / 0.5 + 1 = 201; at the lower end 0 / 0.5 - 1 would be -1, which is held at 0.
  EXPECT_EQ(doc.lastLine, 201u);
  EXPECT_EQ(doc.toFrequency, 100.0);
  EXPECT_EQ(doc.logFrequency, 0);
}

TEST(ScaleYWindow, AmplitudeDisplayAndDecibelSwitch) {
  kvtest::TempDir dir;
  kv::Profile profile(dir / "p.ini");
  std::vector<std::unique_ptr<CScaleInfo>> records;
  records.push_back(std::make_unique<CScaleInfo>());
  records[0]->yMax = 3, records[0]->yMin = 1, records[0]->yLogMax = 0.01, records[0]->yLogMin = 0.001;
  CMatrixScaleFields doc;
  doc.displayMode = 2;
  doc.decibelConversion = 1;
  doc.valueType = 2;
  CScaleY dlg(records, doc, profile);
  QString phase, ampLinear, ampDecibel;
  bool phaseEnabled = true, autoEnabled = true;
  int decibelAtOnce = 0;
  QTimer::singleShot(0, [&] {
    phase = dlg.edit(kPhaseMax)->text();
    phaseEnabled = dlg.edit(kPhaseMax)->isEnabled();
    autoEnabled = dlg.autoScale()->isEnabled();
    ampLinear = dlg.edit(kAmpMax)->text();
    QTest::mouseClick(dlg.radios().logarithmic, Qt::LeftButton);
    // Read while the dialog is still open, which shows that the click itself writes to the
    // document, before OK.
    decibelAtOnce = doc.decibel;
    ampDecibel = dlg.edit(kAmpMax)->text();
    Type(dlg.edit(kAmpMax), "60");
    Type(dlg.edit(kAmpMin), "60");
    kvtest::SaveScreen(&dlg, "scale-y-spectrum");
    static_cast<QDialog&>(dlg).accept();
  });
  ASSERT_EQ(dlg.doModal(), QDialog::Accepted);
  EXPECT_EQ(phase, "Disabled");
  EXPECT_FALSE(phaseEnabled);
  EXPECT_FALSE(autoEnabled);
  EXPECT_EQ(ampLinear, "3");
  EXPECT_EQ(decibelAtOnce, 1);
  EXPECT_EQ(ampDecibel, "80");  // 20 log10(0.01 / 1e-6)
  const auto r = dlg.GetScaleInfo();
  // The typed 60 is turned back from decibels: 1e-6 * 10^(60 / 20) = 1e-3.
  EXPECT_NEAR(r->yLogMax, 1e-3, 1e-9);
  EXPECT_EQ(r->yAuto, 1);  // equal ends: automatic
  // OK in decibels changes the logarithmic pair and leaves the linear maximum as loaded.
  EXPECT_EQ(r->yMax, 3);
  EXPECT_EQ(doc.decibel, 1);
}

}  // namespace
