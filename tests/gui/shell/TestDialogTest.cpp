// The development test bench, pressed button by button: the working folder shown in its field,
// the class count, the timing message and the reporting configuration.
#include <QDir>
#include <QLabel>

#include <numeric>

#include "../dialogs/DialogTestSupport.h"
#include "gui/reports/ReportTop.h"
#include "gui/shell/TestDialog.h"
#include "support/TempDir.h"

namespace {

// Drives CTestDialog through its numbered buttons with synthetic mouse clicks. One test hands in a
// macro editor and counts the calls; the other runs the dialog modally. Because doModal blocks
// until the dialog closes, the clicks and checks sit in a callback registered beforehand, and
// flags set inside it show afterwards that it ran. Messages raised by the buttons are collected in
// the fixture's report.
class TestBenchDialog : public kvtest::ScriptedReportTest {};

TEST_F(TestBenchDialog, MakroOpensTheEditorItIsGiven) {
  CTestDialog dlg;
  int opened = 0;
  dlg.SetMacroEditor([&] { ++opened; });
  ASSERT_TRUE(dlg.Button(1008)->isEnabled());
  QTest::mouseClick(dlg.Button(1008), Qt::LeftButton);
  EXPECT_EQ(opened, 1);
}

TEST_F(TestBenchDialog, ButtonsShowTheFolderCountAndTime) {
  kvtest::TempDir dir;
  // The working folder belongs to the whole process, so it is put back once the dialog has closed.
  const QString before = QDir::currentPath();
  // Canonical, because currentPath() is compared with this string and a symbolic link in the
  // temporary path would spell it differently.
  const QString folder = QDir(QString::fromStdString(dir.path().string())).canonicalPath();
  ASSERT_TRUE(QDir::setCurrent(folder));
  CTestDialog dlg;
  dlg.m_nClassValues = 2000;
  dlg.m_sizes = {200, 200};
  bool seen = false, reportShown = false;
  kvtest::WhenModal<CTestDialog>([&](CTestDialog* d) {
    seen = true;
    EXPECT_EQ(d->windowTitle(), "Test-Dialog");
    EXPECT_EQ(d->PathLabel()->text(), "Aktueller Pfad");
    EXPECT_FALSE(d->Button(1008)->isEnabled());  // no macro editor handed in
    QTest::mouseClick(d->Button(1006), Qt::LeftButton);
    EXPECT_EQ(d->PathLabel()->text(), QDir::toNativeSeparators(folder));
    // Reset, so that the check after button 1007 cannot pass on the text button 1006 left.
    d->PathLabel()->setText("Aktueller Pfad");
    QTest::mouseClick(d->Button(1007), Qt::LeftButton);
    EXPECT_EQ(d->PathLabel()->text(), QDir::toNativeSeparators(folder));
    EXPECT_EQ(QDir::currentPath(), folder);

    QTest::mouseClick(d->Button(194), Qt::LeftButton);
    EXPECT_EQ(std::accumulate(d->m_lastCounts.begin(), d->m_lastCounts.end(), std::uint64_t{0}), 2000u);
    EXPECT_TRUE(report.texts().empty());  // the count shows nothing

    QTest::mouseClick(d->Button(1009), Qt::LeftButton);
    ASSERT_EQ(report.requests().size(), 1u);
    const kv::MessageRequest r = report.requests().front();
    EXPECT_EQ(r.caption, "");
    EXPECT_TRUE(QString::fromStdString(r.text).startsWith("Startzeit: "));
    EXPECT_TRUE(QString::fromStdString(r.text).contains("\n\ndouble add*** 00 00 0"));

    // Queued before the click: button 805 opens a modal window, and only a timer running in that
    // window's event loop can close it.
    QTimer::singleShot(0, [&] {
      auto* top = qobject_cast<kvgui::CReportTop*>(QApplication::activeModalWidget());
      ASSERT_NE(top, nullptr);
      reportShown = true;
      EXPECT_EQ(top->windowTitle(), "Reporting");
      top->reject();
    });
    QTest::mouseClick(d->Button(805), Qt::LeftButton);
    QTest::mouseClick(d->Button(1006), Qt::LeftButton);
    kvtest::SaveScreen(d, "test-dialog");
    kvtest::PressOk(d);
  });
  EXPECT_EQ(dlg.doModal(), QDialog::Accepted);
  QDir::setCurrent(before);
  EXPECT_TRUE(seen);
  EXPECT_TRUE(reportShown);
}

}  // namespace
