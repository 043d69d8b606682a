// "Frequenzbewertungen" driven as a person drives it: rows typed into the table, "Update",
// the factor switched between amplitude and power, a file saved and opened again, "Neu". The
// preview's curve is checked by its pixels.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "../filetools/FileToolWindows.h"
#include "../shell/TestScreens.h"
#include "gui/charts/CurveCtrlWidget.h"
#include "gui/charts/FreqRatingDlg.h"
#include "gui/grid/GridWidget.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using kvgui::CFreqRatingDlg;
using Rows = std::vector<std::pair<std::string, std::string>>;

Rows TableOf(const CFreqRatingDlg& dlg) {
  Rows out;
  for (int r = 1; r < dlg.grid()->GetRowCount(); ++r) {
    const std::string f = dlg.grid()->GetItemText(r, 0), v = dlg.grid()->GetItemText(r, 1);
    if (f.empty() && v.empty()) break;
    out.emplace_back(f, v);
  }
  return out;
}

QPushButton* Button(CFreqRatingDlg& dlg, const char* id) { return dlg.findChild<QPushButton*>(id); }

// Moves a combo box's selection by the keyboard, as a person does (the box reports it).
void StepCombo(QComboBox* box, int steps) {
  box->setFocus();
  for (int i = 0; i < std::abs(steps); ++i) QTest::keyClick(box, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
  ftwin::settle();
}

bool RedAt(const QImage& img, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) {
      const QRgb c = img.pixel(x + dx, y + dy);
      if (qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80) return true;
    }
  return false;
}

TEST(FreqRatingDlg, TypedRowsSortedPowerViewSavedAndOpened) {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::setUserReport(&report);
  CFreqRatingDlg dlg;
  QString savePath = QString::fromStdString((dir / "w.frf").string());
  QString startFolder;
  dlg.m_chooseSave = [&](const QString& folder) {
    startFolder = folder;
    return savePath;
  };
  dlg.m_chooseOpen = [&](const QString&) { return QString::fromStdString((dir / "log.frf").string()); };
  bool ran = false;
  QTimer::singleShot(0, &dlg, [&] {
    (void)QTest::qWaitForWindowExposed(&dlg);
    ftwin::settle();
    EXPECT_EQ(dlg.grid()->GetRowCount(), 1024);
    EXPECT_EQ(dlg.grid()->GetItemText(0, 0), "Freq:");
    EXPECT_EQ(dlg.fileEdit()->text(), "...");
    EXPECT_EQ(dlg.factorBox()->count(), 4);

    // Three rows typed; "Update" sorts them and drops the second 100.
    const char* typed[3][2] = {{"200", "1"}, {"100", "2"}, {"100", "3"}};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 2; ++c) ftwin::typeIntoCell(dlg.grid(), r + 1, c, typed[r][c]);
    Button(dlg, "1006")->click();
    ftwin::settle();
    EXPECT_EQ(TableOf(dlg), (Rows{{"100", "2"}, {"200", "1"}}));
    // The preview's curve runs through both pairs.
    kvgui::CurveCtrlWidget* preview = dlg.preview();
    ASSERT_NE(preview, nullptr);
    const kvchart::CCurve* curve = preview->core().FindCurve("Vorschau");
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->m_dX, (std::vector<double>{100, 200}));
    QImage img = preview->grab().toImage();
    for (const auto& p : curve->m_points) EXPECT_TRUE(RedAt(img, p.x, p.y)) << p.x << "," << p.y;
    kvtest::SaveScreen(&dlg, "freqrating-update");

    // "Power linear": the amplitudes show squared; 16 typed for 200 Hz stores 4.
    StepCombo(dlg.factorBox(), 2);
    EXPECT_EQ(dlg.factorBox()->currentIndex(), 2);
    EXPECT_EQ(TableOf(dlg), (Rows{{"100", "4"}, {"200", "1"}}));
    ftwin::typeIntoCell(dlg.grid(), 2, 1, "16");
    Button(dlg, "1006")->click();
    EXPECT_EQ(dlg.data().ampl[1], 4);
    // Back to "Amplitude linear": the table is read as powers first, then shows amplitudes.
    StepCombo(dlg.factorBox(), -2);
    EXPECT_EQ(TableOf(dlg), (Rows{{"100", "2"}, {"200", "4"}}));

    // A row at 10000 Hz disappears on saving; the file holds amplitudes.
    ftwin::typeIntoCell(dlg.grid(), 3, 0, "10000");
    ftwin::typeIntoCell(dlg.grid(), 3, 1, "1");
    Button(dlg, "1005")->click();
    EXPECT_EQ(kvtest::readBytes(dir / "w.frf"),
              "/* Axis: linear (lin) or logarithmic (log)\r\nx:\tlin\r\ny:\tlin\r\n"
              "/* Filterdefinition: Frequency[Hz]\tAmplitude\r\nFreq:\tAmpl:\r\n100\t2\r\n200\t4\r\n");
    EXPECT_EQ(dlg.fileEdit()->text(), "w.frf");
    EXPECT_EQ(kv::Profile::user().getString("Last_used", "FilterPath"), dir.path().string() + "/");
    // A folder that does not exist: a message, nothing written.
    savePath = QString::fromStdString((dir / "no" / "x.frf").string());
    Button(dlg, "1005")->click();
    ASSERT_EQ(report.texts().size(), 1u);
    EXPECT_NE(report.texts()[0].find("x.frf"), std::string::npos);
    EXPECT_EQ(startFolder.toStdString(), dir.path().string() + "/");

    // Opening a logarithmic file: the boxes follow it, the pairs show in file order.
    kvtest::writeBytes(dir / "log.frf", "x:\tlog\r\ny:\tlog\r\nFreq:\tAmpl:\r\n50\t3\r\n0\t1\r\n");
    Button(dlg, "1003")->click();
    EXPECT_EQ(dlg.axisBox()->currentIndex(), 1);
    EXPECT_EQ(dlg.factorBox()->currentIndex(), 1);
    EXPECT_EQ(TableOf(dlg), (Rows{{"50", "3"}, {"0", "1"}}));
    EXPECT_EQ(dlg.fileEdit()->text(), "log.frf");
    const kvchart::CCurve* logCurve = dlg.preview()->core().FindCurve("Vorschau");
    ASSERT_NE(logCurve, nullptr);
    // log10 of 0 Hz is shown at 0.000001.
    EXPECT_EQ(logCurve->m_dX, (std::vector<double>{static_cast<float>(0.000001), static_cast<float>(std::log10(50.0))}));
    kvtest::SaveScreen(&dlg, "freqrating-open");

    // "Neu" empties table and preview; the boxes keep their entries.
    Button(dlg, "1004")->click();
    EXPECT_TRUE(TableOf(dlg).empty());
    EXPECT_EQ(dlg.preview()->core().GetCurveCount(), 0);
    EXPECT_EQ(dlg.fileEdit()->text(), "...");
    EXPECT_EQ(dlg.factorBox()->currentIndex(), 1);
    ran = true;
    QTest::keyClick(&dlg, Qt::Key_Escape);
  });
  dlg.doModal();
  kv::setUserReport(nullptr);
  EXPECT_TRUE(ran);
}

}  // namespace
