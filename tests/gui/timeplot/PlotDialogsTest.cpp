// The small windows of the plot bases, filled as a user fills them.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "../../core/plots/PlotFakes.h"
#include "TestScreens.h"
#include "core/plots/MyPlotDoc.h"
#include "gui/grid/GridWidget.h"
#include "gui/timeplot/TPScaleN.h"
#include "gui/timeplot/TPWert.h"
#include "gui/timeplot/TextDialog.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using namespace kvgui;

// Runs the text, value and scale windows on caller-owned data and checks what reaches that data.
// For the modal dialogs a zero timer is queued before doModal and fires inside its event loop,
// where it types, clicks and finally accepts or rejects. After the return the tests look at the
// caller's variables: OK writes the edits back, Cancel leaves them alone. The value pane is not
// modal and is called directly.
TEST(TextDialogWindow, EditsTextOrientationAndColour) {
  std::string text = "alt";
  // Orientations are in tenths of a degree and button k stands for k * 900: button 1 gives 900,
  // button 3 gives 2700. 450 matches no button and ends up at button 3.
  int orientation = 450;
  std::uint32_t colour = 0x0000FF;
  CTextDialog dlg(&text, &orientation, &colour, nullptr);
  // The state at opening is noted here because the clicks below change it before doModal returns.
  bool checkedAtStart = false;
  int orientationAtStart = 0;
  QTimer::singleShot(0, [&] {
    checkedAtStart = dlg.orientationButton(3)->isChecked();
    orientationAtStart = dlg.orientation();
    dlg.textEdit()->selectAll();
    // Typing replaces the selected "alt". 120 characters go in and 99 come back after OK, so the
    // length limit is tested too.
    QTest::keyClicks(dlg.textEdit(), QString(120, QChar('x')));
    QTest::mouseClick(dlg.orientationButton(1), Qt::LeftButton);
    dlg.colourButton()->setColour(0x00FF00);
    kvtest::SaveScreen(&dlg, "timeplot-text-dialog");
    // Called through QDialog, where accept() is public and virtual, so an override in the dialog's
    // class still runs.
    static_cast<QDialog&>(dlg).accept();
  });
  ASSERT_EQ(dlg.doModal(), QDialog::Accepted);
  EXPECT_TRUE(checkedAtStart);  // 450 is shown as 270 degrees
  EXPECT_EQ(orientationAtStart, 2700);
  EXPECT_EQ(text, std::string(99, 'x'));
  EXPECT_EQ(orientation, 900);
  EXPECT_EQ(colour, 0x00FF00u);
  for (int k : {0, 2, 3}) EXPECT_FALSE(dlg.orientationButton(k)->isChecked());
}

TEST(TextDialogWindow, CancelKeepsTheText) {
  std::string text = "bleibt";
  int orientation = 1800;
  std::uint32_t colour = 7;
  CTextDialog dlg(&text, &orientation, &colour, nullptr);
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(dlg.orientationButton(2)->isChecked());
    // The typed text stays in the edit field; the string behind the pointer is compared after
    // Cancel.
    QTest::keyClicks(dlg.textEdit(), "neu");
    static_cast<QDialog&>(dlg).reject();
  });
  EXPECT_EQ(dlg.doModal(), QDialog::Rejected);
  EXPECT_EQ(text, "bleibt");
  EXPECT_EQ(colour, 7u);
}

TEST(ValuePane, ShowsTheCursorReadout) {
  kvtest::TempDir dir;
  kv::Profile profile(dir / "p.ini");
  CMyPlotDoc doc("CTPlotDoc", &profile);
  doc.AddOpenFile(plottest::ConstantFile(1, 10, 100.0));
  doc.SetFileNames({"a.RMS"});
  doc.AddFileChannel(1, 1);
  doc.m_currentFile = doc.GetOpenFile(0);
  CTPWert pane;
  EXPECT_EQ(pane.text(), "  ");
  pane.ShowPlotValues(doc, 0.5, {3.25});
  // The second call moves the first position up to x1 and shows its own as x2. Points count from 1
  // at 100 a second: 0.5 s is point 0.5 * 100 + 1 = 51, and 1.0 s is point 101.
  pane.ShowPlotValues(doc, 1.0, {3.25});
  EXPECT_TRUE(pane.text().startsWith("x1:   \t 0.500 s \t 51 Punkte\nx2:   \t 1.000 s \t 101 Punkte\n"));
  EXPECT_TRUE(pane.text().contains("CH01 - Kanal1:\t3.250 \tkN"));
  pane.show();
  kvtest::SaveScreen(&pane, "timeplot-value-pane");
  int closed = 0;
  QObject::connect(&pane, &CTPWert::closed, [&] { ++closed; });
  pane.close();
  EXPECT_EQ(closed, 1);
  // Create starts the readout afresh: x1 then reads 0.000 s, where a kept position would show the
  // 1.000 s from before the close. The empty value list must be accepted as well.
  pane.Create(nullptr);
  pane.ShowPlotValues(doc, 2.0, {});
  EXPECT_TRUE(pane.text().startsWith("x1:   \t 0.000 s"));
}

TEST(ScaleDialogWindow, TableButtonsAndOk) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped(report);
  CChannelInfo c1, c2;
  c1.numberText = "01";
  c1.name = "Kraft vorne";
  c2.numberText = "02";
  c2.name = "Weg";
  CScaleInfo s1, s2;
  // Bounds the wrong way round on purpose: the table shows the smaller one, -3, under Minimum and
  // 2 beside it, and OK later stores them in that order.
  s1.yMax = -3;
  s1.yMin = 2;
  s2.yMax = 10;
  s2.yMin = 0;
  s2.yFurther1 = 50;
  s2.yFurther2 = -50;
  CInputfileinfo file;
  file.FileName = "run.RMS";
  CTPScaleN dlg("", 0, file, {&c1, &c2}, {&s1, &s2}, nullptr);
  QTimer::singleShot(0, [&] {
    EXPECT_EQ(dlg.fileName()->text(), "run.RMS");
    EXPECT_EQ(dlg.grid()->GetItemText(0, 2), "Minimum");
    EXPECT_EQ(dlg.grid()->GetItemText(1, 2), "-3");
    EXPECT_EQ(dlg.grid()->GetItemText(1, 3), "2");
    // Centring takes the larger magnitude for both sides: -3 to 2 becomes -3 to 3, and 0 to 10
    // becomes -10 to 10.
    QTest::mouseClick(dlg.centerButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.grid()->GetItemText(1, 2), "-3");
    EXPECT_EQ(dlg.grid()->GetItemText(1, 3), "3");
    EXPECT_EQ(dlg.grid()->GetItemText(2, 2), "-10");
    dlg.show();
    GridWidget& grid = *dlg.grid();
    // Taken before any edit, to be compared with the widths after all of them.
    const std::vector<int> widths = {grid.GetColumnWidth(0), grid.GetColumnWidth(1), grid.GetColumnWidth(2), grid.GetColumnWidth(3)};
    // A double click selects the cell's text: typing replaces it; Tab goes on to the right.
    const auto centre = [&](int row, int col) {
      CGridRect r;
      grid.GetCellRect(row, col, r);
      return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, centre(2, 2));
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, centre(2, 2));
    QCoreApplication::processEvents();
    ASSERT_NE(grid.inPlaceEditor(), nullptr);
    EXPECT_EQ(grid.inPlaceEditor()->selectedText(), "-10");
    // A decimal comma is accepted, and the cell then shows the number with a point.
    QTest::keyClicks(grid.inPlaceEditor(), "-19,41");
    QTest::keyClick(grid.inPlaceEditor(), Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(grid.GetItemText(2, 2), "-19.41");
    ASSERT_NE(grid.inPlaceEditor(), nullptr);
    EXPECT_EQ(grid.GetFocusCell(), CCellID(2, 3));
    // As a maximum, -25 lies below the minimum of -19.41, so the row is refused and goes back to
    // -19.41 and 10.
    QTest::keyClicks(grid.inPlaceEditor(), "-25");  // the bounds the wrong way round
    QTest::keyClick(grid.inPlaceEditor(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // Refused with a message naming the channel; the row shows its values again.
    ASSERT_EQ(report.texts().size(), 1u);
    EXPECT_NE(report.texts()[0].find("02 Weg"), std::string::npos) << report.texts()[0];
    EXPECT_EQ(grid.GetItemText(2, 2), "-19.41");
    EXPECT_EQ(grid.GetItemText(2, 3), "10");
    // A number that is no number is refused too; the columns never change their widths.
    grid.SetItemText(2, 3, "-19,41-25");
    // SetItemText fills the cell without the in-place editor, so the check that follows an edit is
    // called by hand.
    dlg.OnCellChanged();
    EXPECT_EQ(report.texts().size(), 2u);
    EXPECT_EQ(grid.GetItemText(2, 3), "10");
    // A valid maximum above -19.41 passes, and the message count stays at 2.
    grid.SetItemText(2, 3, "5");
    dlg.OnCellChanged();
    EXPECT_EQ(report.texts().size(), 2u);
    EXPECT_EQ(widths, (std::vector<int>{grid.GetColumnWidth(0), grid.GetColumnWidth(1), grid.GetColumnWidth(2), grid.GetColumnWidth(3)}));
    kvtest::SaveScreen(&dlg, "timeplot-scale-dialog");
    static_cast<QDialog&>(dlg).accept();
  });
  ASSERT_EQ(dlg.doModal(), QDialog::Accepted);
  EXPECT_EQ(s1.yMin, -3);
  EXPECT_EQ(s1.yMax, 3);
  EXPECT_EQ(s1.yAuto, 0);
  // Compared as float, since -19.41 has no exact binary form.
  EXPECT_FLOAT_EQ(s2.yMin, -19.41f);
  EXPECT_EQ(s2.yMax, 5);
  EXPECT_EQ(s2.yFurther1, 50);

  // "Files" stands for several files: no file line, no full scale, no centre.
  CInputfileinfo files;
  files.FileName = "C:\\x\\files";
  CTPScaleN many("", 0, files, {&c1}, {&s1}, nullptr);
  QTimer::singleShot(0, [&] {
    EXPECT_TRUE(many.fullScaleButton()->isHidden());
    // s1 still holds the 3 stored by the first dialog's OK; a scale button followed by Cancel must
    // not reach the record.
    QTest::mouseClick(many.autoScaleButton(), Qt::LeftButton);
    static_cast<QDialog&>(many).reject();
  });
  EXPECT_EQ(many.doModal(), QDialog::Rejected);
  EXPECT_EQ(s1.yMax, 3);  // Cancel leaves the records
}

}  // namespace
