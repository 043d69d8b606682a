// The load-mixing window driven as a person drives it: the comparison page in its modes, the
// weights dialog, the coverage, ticking files, switching tabs, typing targets, computing the
// mixing and loading a version of the log. Pictures go to test-screens/.
#include "gui/mixing/AbmischDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

#include "MixProject.h"
#include "../shell/TestScreens.h"
#include "core/documents/KolvarDoc.h"
#include "core/project/ProjektDoc.h"
#include "core/mixing/MixingFiles.h"
#include "gui/mixing/AbmischTabUser.h"
#include "platform/Profile.h"
#include <fstream>
#include "core/general/MainDamageParams.h"
#include "core/mixing/MixingLog.h"
#include "gui/mixing/AbmischTab.h"
#include "gui/mixing/FileCompareTabDlg.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

void tickCell(kvgui::CGridDlg& t, int row, int col, bool on) {
  t.Grid->SetCheck(row, col, on);
  emit t.Grid->notification(0x300, CCellID(row, col));
}

void typeCell(kvgui::CGridDlg& t, int row, int col, const std::string& text) {
  t.SetItemText(row, col, text);
  emit t.Grid->notification(0x300, CCellID(row, col));
}

TEST(CAbmischDialog, CommandRefusesMoreThan2000Channels) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope{report};
  for (unsigned channels : {2000u, 2001u}) {
    CKolvarDoc doc;  // no files: nothing to count
    doc.m_channels.assign(channels + 1, 1);
    report.clear();
    CAbmischDialog* d = RunMixingCommand(doc, nullptr);
    EXPECT_EQ(d != nullptr, channels <= 2000);
    if (d) d->close();
    const auto texts = report.texts();
    const bool refused = !texts.empty() && texts.front().find("maximal 2000") != std::string::npos;
    EXPECT_EQ(refused, channels > 2000) << channels;
    if (refused) {
      EXPECT_EQ(report.requests().front().caption, "Fehler! ");
    }
  }
}

TEST(CAbmischDialog, OneWindowPerProjectKeptInFrontOfItsOwner) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope{report};
  MixProject p;
  QWidget owner;
  owner.show();
  CAbmischDialog* first = RunMixingCommand(p.doc, &owner);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->windowType(), Qt::Dialog);
  EXPECT_EQ(first->window()->parentWidget(), &owner);
  // A second command on the same project brings the open window back, counting nothing again.
  std::filesystem::remove(p.dir / "Tracks.MFA");
  EXPECT_EQ(RunMixingCommand(p.doc, &owner), first);
  EXPECT_FALSE(std::filesystem::exists(p.dir / "Tracks.MFA"));
  EXPECT_EQ(OpenMixingWindow(p.doc), first);
  first->close();  // deletes itself
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(OpenMixingWindow(p.doc), nullptr);
  CAbmischDialog* again = RunMixingCommand(p.doc, &owner);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(std::filesystem::exists(p.dir / "Tracks.MFA"));
  again->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(CAbmischDialog, CancelledComparisonClosesAtOnce) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope{report};
  MixProject p(3);  // a channel the files do not have: the counting fails
  auto* d = new CAbmischDialog(p.doc);
  EXPECT_FALSE(d->OnInitDialog(nullptr));
  EXPECT_TRUE(d->CloseAtOnce());
  // Not silently: the files that could not be counted are named.
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0].rfind("Diese Dateien konnten nicht gezählt werden:\n", 0), 0u);
  EXPECT_NE(report.texts()[0].find("north.rms"), std::string::npos);
  EXPECT_EQ(d->tabs().count(), 0);
  EXPECT_TRUE(d->testAttribute(Qt::WA_DeleteOnClose));
  d->close();
}

TEST(CAbmischDialog, ComparisonMixingAndLog) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope{report};
  MixProject p;
  auto* d = new CAbmischDialog(p.doc);
  ASSERT_TRUE(d->OnInitDialog(nullptr));
  d->resize(1300, 700);
  d->show();
  EXPECT_GE(d->minimumWidth(), 1120);
  EXPECT_GE(d->minimumHeight(), 470);
  CAbmischTabCtrl& tabs = d->tabs();
  ASSERT_EQ(tabs.count(), 4);
  EXPECT_TRUE(tabs.isTabEnabled(1));
  EXPECT_TRUE(tabs.isTabEnabled(2));
  EXPECT_TRUE(tabs.isTabEnabled(3));
  EXPECT_EQ(tabs.currentIndex(), 0);
  CFileCompareTabDlg& cmp = *tabs.comparisonPage();
  kvgui::CGridDlg& t = cmp.table();
  ASSERT_EQ(t.GetRowCount(), 5);
  ASSERT_EQ(t.GetColumnCount(), 9);
  for (int r = 1; r <= 3; ++r) EXPECT_FALSE(t.Grid->GetCheck(r, 4));
  EXPECT_EQ(t.GetItemText(2, 1), "south.rms");
  // The comparison file was written for the next opening.
  EXPECT_TRUE(std::filesystem::exists(p.dir / "Tracks.MFA"));

  // Modes: marks, then the maxima; file 1 holds channel 1's largest maximum.
  EXPECT_EQ(t.GetItemText(1, 5).size(), 5u);
  // No heading or mark is cut to the narrow widths.
  const QFontMetrics metrics(t.Grid->font());
  for (int c = 2; c < t.GetColumnCount(); ++c)
    for (int r : {0, 1})
      EXPECT_GE(t.Grid->GetColumnWidth(c), metrics.horizontalAdvance(QString::fromStdString(t.GetItemText(r, c))))
          << r << " " << c;
  cmp.modeBox()->setCurrentIndex(3);
  EXPECT_NEAR(std::stod(t.GetItemText(1, 5)), 100.0, 1.0);
  EXPECT_EQ(t.Grid->GetItemBkColour(1, 5), GridRGB(100, 149, 237));
  cmp.modeBox()->setCurrentIndex(4);
  EXPECT_GT(std::stod(t.GetItemText(1, 5)), std::stod(t.GetItemText(2, 5)));
  cmp.modeBox()->setCurrentIndex(0);
  kvtest::SaveScreen(d, "AbmischComparison");

  // The weights dialog: the extreme value weighs 3.
  const std::string before = t.GetItemText(1, 8);
  cmp.EditWeights([](CFileCompareBewertungSetting& w) {
    EXPECT_TRUE(w.onInitDialog());
    w.show();
    EXPECT_EQ(w.table().GetItemText(0, 1), "1.0");
    w.table().SetItemText(0, 1, "3,0");
    kvtest::SaveScreen(&w, "AbmischWeights");
    QTest::mouseClick(w.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    return w.result();
  });
  EXPECT_DOUBLE_EQ(cmp.comparison().weights[0], 3.0);
  EXPECT_NE(t.GetItemText(1, 8), before);

  // The percentage typed with its sign reads as its number.
  cmp.percentEdit()->selectAll();
  QTest::keyClicks(cmp.percentEdit(), "50%");
  EXPECT_EQ(cmp.percentBar()->value(), 50);
  EXPECT_DOUBLE_EQ(cmp.comparison().percentage, 50.0);
  cmp.percentEdit()->selectAll();
  QTest::keyClicks(cmp.percentEdit(), "100");
  EXPECT_DOUBLE_EQ(cmp.comparison().percentage, 100.0);
  // The coverage: with 100 % only the files holding an extreme count.
  QTest::mouseClick(cmp.coverageButton(), Qt::LeftButton);
  int necessary = 0;
  for (int r = 1; r <= 3; ++r) necessary += t.GetItemText(r, 2) == "x" ? 1 : 0;
  EXPECT_GT(necessary, 0);
  EXPECT_EQ(t.GetItemText(4, 3), "100");
  EXPECT_EQ(t.GetItemText(4, 4), "0");
  kvtest::SaveScreen(d, "AbmischCoverage");

  // Nothing ticked under "Verwendet": the mixing page says so instead of showing NV.
  tabs.setCurrentIndex(1);
  report.clear();
  QTest::mouseClick(tabs.mixingPage()->damageButton(), Qt::LeftButton);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], kv::LoadString(64417));
  report.clear();
  tabs.setCurrentIndex(0);
  // Tick files 1 and 3 and go to the mixing page; a click on a ticked box's cell opens no text
  // editor over it.
  tickCell(t, 1, 4, true);
  t.Grid->OnEditCell(1, 4, 0, "");
  t.Grid->OnEditCell(4, 5, 0, "");
  for (QLineEdit* e : t.Grid->findChildren<QLineEdit*>()) EXPECT_FALSE(e->isVisible()) << e->text().toStdString();
  tickCell(t, 3, 4, true);
  tabs.setCurrentIndex(1);
  CAbmischTab& mix = *tabs.mixingPage();
  ASSERT_EQ(mix.model().FileList(), (std::vector<unsigned>{0, 2}));
  kvgui::CGridDlg& m = mix.table();
  ASSERT_EQ(m.GetRowCount(), 8);
  EXPECT_EQ(m.GetItemText(2, 1), "hill.rms");
  EXPECT_FALSE(mix.mixingButton()->isEnabled());
  const auto& damage = cmp.comparison().Damage();
  // Both targets 0: refused before anything is computed.
  typeCell(m, 5, 5, "0");
  EXPECT_TRUE(mix.mixingButton()->isEnabled());
  QTest::mouseClick(mix.mixingButton(), Qt::LeftButton);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "2 Kanäle haben Zielschädigung 0\nBerechnung wird abgebrochen!");
  // One target 0 under the band: the band question, answered No, stores no result but
  // still logs the attempt.
  report.clear();
  typeCell(m, 5, 5, kv::format("%.9e", 20 * damage[0][0]));
  QTest::mouseClick(mix.mixingButton(), Qt::LeftButton);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "Schädigungsgrenzen 0.1 - 10 zu eng!\nNeue Berechnung ohne Grenzen durchführen?");
  EXPECT_EQ(report.requests()[0].defaultAnswer, kv::MsgAnswer::No);
  EXPECT_TRUE(mix.model().results.empty());
  EXPECT_EQ(m.GetItemText(1, 4), "0");
  EXPECT_TRUE(std::filesystem::exists(p.dir / "Tracks_logfile.csv"));
  EXPECT_EQ(mix.versionCount()->text(), "1");
  // Without the band, a time window the files cannot fill within their limits: no solution,
  // reported and logged.
  report.clear();
  mix.minMaxBox()->setChecked(false);
  mix.lowerTimeEdit()->setText("900");
  mix.upperTimeEdit()->setText("1000");
  typeCell(m, 1, 3, "2");
  typeCell(m, 2, 3, "2");
  QTest::mouseClick(mix.mixingButton(), Qt::LeftButton);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "Keine Lösung gefunden!\nÜberprüfen sie die Einstellungen!");
  EXPECT_TRUE(mix.model().results.empty());
  EXPECT_EQ(mix.versionCount()->text(), "2");
  mix.lowerTimeEdit()->setText("0");
  typeCell(m, 1, 3, "999999999");
  typeCell(m, 2, 3, "999999999");
  mix.minMaxBox()->setChecked(true);
  report.clear();
  // Targets: the damage of 20 repeats of file 1 and 30 of file 3, typed into the target row.
  for (int k = 0; k < 2; ++k)
    typeCell(m, 5, k + 5, kv::format("%.9e", 20 * damage[0][k] + 30 * damage[2][k]));
  EXPECT_TRUE(mix.mixingButton()->isEnabled());
  mix.divisorEdit()->setText("5");
  mix.upperTimeEdit()->setText("100");
  QTest::mouseClick(mix.mixingButton(), Qt::LeftButton);
  EXPECT_TRUE(report.texts().empty()) << report.texts().front();
  EXPECT_EQ(m.GetItemText(1, 4), "20");
  EXPECT_EQ(m.GetItemText(2, 4), "30");
  EXPECT_EQ(m.GetItemText(7, 5), "1.000");
  EXPECT_EQ(mix.results().GetItemText(2, 1), "2");
  ASSERT_EQ(mix.model().results.size(), 1u);
  EXPECT_EQ(mix.versionCount()->text(), "3");
  kvtest::SaveScreen(d, "AbmischMixing");

  // A second run with another divisor, then version 3 is loaded again.
  mix.divisorEdit()->setText("10");
  QTest::mouseClick(mix.mixingButton(), Qt::LeftButton);
  EXPECT_EQ(mix.versionCount()->text(), "4");
  mix.versionEdit()->setText("3");
  QTest::mouseClick(mix.loadLogButton(), Qt::LeftButton);
  EXPECT_EQ(mix.divisorEdit()->text(), "5");
  EXPECT_EQ(mix.upperTimeEdit()->text(), "100");
  // The version's overview comes back: 20 and 30 minutes of one-minute files.
  EXPECT_EQ(mix.results().GetItemText(1, 1), "0.833");
  EXPECT_EQ(mix.results().GetItemText(10, 1), "120.0 [sec]");
  kvtest::SaveScreen(d, "AbmischVersionLoaded");
  // Version 0 means the last one.
  mix.versionEdit()->setText("0");
  QTest::mouseClick(mix.loadLogButton(), Qt::LeftButton);
  EXPECT_EQ(mix.versionEdit()->text(), "4");
  EXPECT_EQ(mix.divisorEdit()->text(), "10");

  // Back on the comparison page the loaded version's weights return once.
  cmp.comparison().weights[0] = 7.0;
  tabs.setCurrentIndex(0);
  EXPECT_DOUBLE_EQ(cmp.comparison().weights[0], 3.0);
  EXPECT_TRUE(t.Grid->GetCheck(1, 4));
  EXPECT_FALSE(t.Grid->GetCheck(2, 4));
  cmp.comparison().weights[0] = 7.0;
  tabs.setCurrentIndex(1);
  tabs.setCurrentIndex(0);
  EXPECT_DOUBLE_EQ(cmp.comparison().weights[0], 7.0);

  // Enter and Escape close nothing.
  QTest::keyClick(d, Qt::Key_Escape);
  QTest::keyClick(d, Qt::Key_Return);
  EXPECT_TRUE(d->isVisible());
  d->close();
}

TEST(CAbmischDialog, SecondOpeningReadsTheComparisonFile) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope{report};
  MixProject p;
  {
    auto* d = new CAbmischDialog(p.doc);
    ASSERT_TRUE(d->OnInitDialog(nullptr));
    // "Werte neu berechnen" counts again and writes the comparison file anew; without one it
    // does nothing.
    CFileCompareTabDlg& cmp = *d->tabs().comparisonPage();
    QTest::mouseClick(cmp.recomputeButton(), Qt::LeftButton);
    EXPECT_TRUE(std::filesystem::exists(p.dir / "Tracks.MFA"));
    std::filesystem::remove(p.dir / "Tracks.MFA");
    EXPECT_FALSE(cmp.RecomputeValues());
    EXPECT_FALSE(std::filesystem::exists(p.dir / "Tracks.MFA"));
    d->close();
    // The next opening counts once more.
    d = new CAbmischDialog(p.doc);
    ASSERT_TRUE(d->OnInitDialog(nullptr));
    d->close();
  }
  // The data files go: the values come from the comparison file alone.
  for (const char* f : {"north.rms", "south.rms", "hill.rms"}) std::filesystem::remove(p.dir / f);
  auto* d = new CAbmischDialog(p.doc);
  ASSERT_TRUE(d->OnInitDialog(nullptr));
  EXPECT_TRUE(d->tabs().comparisonPage()->comparison().counted[2]);
  d->close();
}

}  // namespace

namespace {

std::string fileText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(CAbmischDialog, MainPageFilesSelectionCollectiveAndUserTabs) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope{report};
  MixProject p;
  for (CInputfileinfo& r : p.doc.m_files) r.ChannelCount = 2;  // as a read project has them
  auto* d = new CAbmischDialog(p.doc);
  ASSERT_TRUE(d->OnInitDialog(nullptr));
  d->resize(1300, 700);
  d->show();
  CAbmischTabCtrl& tabs = d->tabs();
  kvgui::CGridDlg& cmpTable = tabs.comparisonPage()->table();
  for (int r = 1; r <= 3; ++r) tickCell(cmpTable, r, 4, true);
  tabs.setCurrentIndex(1);
  CAbmischTab& mix = *tabs.mixingPage();
  // No result yet: the overview button does nothing.
  QTest::mouseClick(mix.button(1190), Qt::LeftButton);
  EXPECT_FALSE(std::filesystem::exists(p.dir / "Result_overview.XLSX"));
  QString next;
  QString offered;
  mix.chooseFile = [&](bool, const QString&, const QString&, const QString& name) {
    offered = name;
    return next;
  };
  kvgui::CGridDlg& t = mix.table();
  const int n = 3;
  typeCell(t, n + 3, 5, "2e-3");
  typeCell(t, n + 3, 6, "0");
  next = QString::fromStdString((p.dir / "main_Target.EFA").string());
  QTest::mouseClick(mix.button(1185), Qt::LeftButton);
  EXPECT_EQ(offered, "Tracks_Target.EFA");
  EXPECT_EQ(fileText(p.dir / "main_Target.EFA"), "Target Damage + \r\nSUM  \t1000\t0.002\t0\t\r\n");

  // Untick channel 1, read targets with a positive value for it: its use flag comes back.
  tickCell(t, n + 1, 5, false);
  ASSERT_TRUE(kv::mixing::WriteTextFile((p.dir / "other.EFA").string(), kv::mixing::TargetDamageText({3e-3, -1})));
  next = QString::fromStdString((p.dir / "other.EFA").string());
  QTest::mouseClick(mix.button(1180), Qt::LeftButton);
  EXPECT_EQ(mix.model().targets, (std::vector<double>{3e-3, -1}));
  EXPECT_TRUE(mix.model().UseFlag(0));
  EXPECT_TRUE(mix.mixingButton()->isEnabled());
  // A target file of one channel is refused for two.
  ASSERT_TRUE(kv::mixing::WriteTextFile((p.dir / "one.EFA").string(), kv::mixing::TargetDamageText({1})));
  next = QString::fromStdString((p.dir / "one.EFA").string());
  report.clear();
  QTest::mouseClick(mix.button(1180), Qt::LeftButton);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "Datei one.EFA hat die falsche Kanalanzahl");
  EXPECT_EQ(mix.model().targets, (std::vector<double>{3e-3, -1}));

  // The selection file holds "2 " without a line end; loading it selects channel 2 only.
  tickCell(t, n + 1, 5, false);
  tickCell(t, n + 1, 6, true);
  next = QString::fromStdString((p.dir / "Tracks_sel.txt").string());
  QTest::mouseClick(mix.button(1188), Qt::LeftButton);
  EXPECT_EQ(offered.toStdString(), (p.dir / "Tracks_sel.txt").string());
  EXPECT_EQ(fileText(p.dir / "Tracks_sel.txt"), "2 ");
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "used_mixing", ""), "2 ");
  tickCell(t, n + 1, 5, true);
  QTest::mouseClick(mix.button(1187), Qt::LeftButton);
  EXPECT_FALSE(mix.model().UseFlag(0));
  EXPECT_TRUE(mix.model().UseFlag(1));
  EXPECT_FALSE(t.Grid->GetCheck(n + 1, 5));

  // The collective: repeat counts 0, 3 and 2 give a project of the second and third file.
  typeCell(t, 1, 4, "0");
  typeCell(t, 2, 4, "3");
  typeCell(t, 3, 4, "2");
  CFilename opened;
  std::vector<unsigned> factors;
  mix.openCollective = [&](const CFilename& path, const std::vector<unsigned>& f) {
    opened = path;
    factors = f;
  };
  QTest::mouseClick(mix.button(1219), Qt::LeftButton);
  ASSERT_EQ(std::string(opened), (p.dir / "Tracks_KOL.PRJ").string());
  EXPECT_EQ(factors, (std::vector<unsigned>{0, 3, 2}));
  CProjektDoc back;
  report.clear();
  ASSERT_TRUE(back.OnOpenDocument(opened, report)) << (report.texts().empty() ? "" : report.texts().front());
  ASSERT_EQ(back.m_files.size(), 2u);
  EXPECT_EQ(std::string(back.m_files[0].FileName), "south.rms");
  EXPECT_DOUBLE_EQ(back.m_files[0].Factor, 3.0);
  EXPECT_DOUBLE_EQ(back.m_files[1].Factor, 2.0);
  kvtest::SaveScreen(d, "AbmischMainFiles");

  // The user pages get the listed files when their tab is chosen.
  tabs.setCurrentIndex(2);
  EXPECT_EQ(tabs.userPage()->model().ListedCount(), 3u);
  EXPECT_EQ(tabs.userPage()->table().GetItemText(2, 1), "south.rms");
  kvtest::SaveScreen(d, "AbmischUserTab");
  tabs.setCurrentIndex(3);
  EXPECT_EQ(tabs.resultsFilePage()->table().GetItemText(3, 1), "hill.krs");
  kvtest::SaveScreen(d, "AbmischResultsFileTab");
  d->close();
}

}  // namespace
