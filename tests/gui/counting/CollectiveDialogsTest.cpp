// The collective dialogs filled as a person does: the factor rows and their scrolling, the
// checks of the factors, the run after OK read back from the result, the editing dialog's pages
// and what it opens. Each window is saved as a picture.
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

#include "../../core/counting/CollectiveTestSupport.h"
#include "../shell/TestScreens.h"
#include "RecordingHost.h"
#include "gui/counting/CollectiveDialogs.h"
#include "platform/FileFaults.h"
#include "platform/Profile.h"
#include "support/TempDir.h"
#include "platform/Format.h"
#include "platform/TextFile.h"
#include "gui/framework/UserInput.h"

using namespace proctest;
using colltest::Cells;

namespace {

constexpr unsigned kRead = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;

class CollectiveDialogsTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    colltest::writeSource(dir.path());
  }
  // A project TRUCK.PRJ of `count` files RUN01.RMS ..., each with its RAI file (cell (1, 2) of
  // channel 1 holding the file's number) unless listed in `without`.
  CKolvarDoc project(int count, std::vector<int> without = {}) {
    std::vector<CInputfileinfo> records;
    for (int i = 1; i <= count; ++i) {
      const std::string base = kv::format("RUN%02d", i);
      colltest::writeSource(dir.path(), base + ".RMS");
      if (std::find(without.begin(), without.end(), i) != without.end())
        std::filesystem::remove(dir / (base + ".RAI"));
      else
        colltest::writeRai(dir.path(), base + ".RAI", 400, 4,
                           {{{{1, 2}, static_cast<std::uint64_t>(i)}}, {}});
      CInputfileinfo r = record(base + ".RMS", FT_LURAN, 1, 100);
      r.SampleRate = 100.0;
      r.SampleCount = 100;
      r.ChannelCount = 2;
      records.push_back(r);
    }
    CKolvarDoc doc = document(dir.path(), std::move(records), true);
    doc.m_title = "TRUCK.PRJ";
    doc.m_projectPath = CFilename((dir / "TRUCK.PRJ").string());
    doc.m_channels = {0, 1, 2};
    doc.m_channelCount = 2;
    doc.m_classInfos.assign(2, CMainClassInfo());
    doc.m_damageParams.assign(2, CMainDamageParams(static_cast<const CMainDamageParams*>(nullptr)));
    doc.m_damCalc.Flags = 0x82;
    doc.m_switches = {0, 0, 0, 0, 0};
    return doc;
  }
  std::unique_ptr<CRPCFile> readBack(const std::string& name) {
    auto f = std::make_unique<CRPCFile>(CFilename((dir / name).string()));
    if (!f->Open(kRead, false) || !f->ReadHeader(0)) return nullptr;
    return f;
  }
  double cell12(CRPCFile& f) {
    std::vector<std::uint64_t> raw(static_cast<std::size_t>(f.CellCount()), 0);
    std::vector<double> v(raw.size(), 0.0);
    f.ReadCountMatrix(1, 0, nullptr, nullptr, raw.data());
    std::int64_t nz = 0;
    f.UnpackRainflowMatrix(1, raw.data(), v.data(), &nz);
    return v[1 + 2 * 5];
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(dir / name); }
};

using kvtest::ui::click;

void typeAndLeave(QLineEdit* e, const QString& text) {
  e->setFocus();
  e->selectAll();
  QTest::keyClicks(e, text);
  emit e->editingFinished();
}

}  // namespace

TEST_F(CollectiveDialogsTest, ComputationDialogScrollsChecksFactorsAndComposes) {
  CKolvarDoc doc = project(7);
  CKollektiv_Berech d(doc);
  ASSERT_TRUE(d.HasRaiFiles());
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  // Nothing is logged before the run starts.
  EXPECT_FALSE(exists("TRUCK.LOG"));
  EXPECT_EQ(d.resultEdit()->text(), "TRUCKK.RAI");
  EXPECT_TRUE(d.scrollBar()->isVisible());
  EXPECT_EQ(d.scrollBar()->maximum(), 3);
  EXPECT_EQ(d.nameEdit(0)->text(), "RUN01.RAI");
  EXPECT_EQ(d.factorEdit(0)->text(), "0");
  // The choice in the file box disables no row.
  d.fileBox()->setCurrentIndex(1);
  for (int r = 0; r < 5; ++r) EXPECT_TRUE(d.factorEdit(r)->isEnabled()) << r;

  // "Eingabe": a comma is no decimal point; a number goes into every factor.
  typeAndLeave(d.allFactorEdit(), "2,5");
  click(d.enterButton());
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "Fehler in Faktor !");
  EXPECT_EQ(d.Files().factorTexts[0], "0");
  typeAndLeave(d.allFactorEdit(), "2.5");
  click(d.enterButton());
  EXPECT_EQ(d.Files().factorTexts, std::vector<std::string>(7, "2.5"));

  // Page down from 1 goes to the last position, 3; a typed factor is kept when scrolling.
  typeAndLeave(d.factorEdit(0), "250");
  d.scrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(d.FirstVisibleRow(), 3);
  EXPECT_EQ(d.numberEdit(0)->text(), "3");
  EXPECT_EQ(d.Files().factorTexts[0], "250");
  typeAndLeave(d.factorEdit(0), "x1");  // file 3
  d.scrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(d.FirstVisibleRow(), 1);
  kvtest::SaveScreen(&d, "CKollektiv_Berech");

  // OK with the third factor faulty shows the rows from 3 and stays.
  report.clear();
  click(d.okButton());
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_EQ(d.FirstVisibleRow(), 3);
  ASSERT_EQ(report.texts().size(), 1u);
  typeAndLeave(d.factorEdit(0), "1");
  typeAndLeave(d.resultEdit(), "ALL.RAI");
  click(d.okButton());
  ASSERT_EQ(d.result(), QDialog::Accepted);

  const CCollectiveOutcome out = d.ComputeCollective(&progress);
  ASSERT_EQ(out.status, CCollectiveOutcome::Done);
  auto f = readBack("ALL.RAI");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->ParentFiles()[0], "RUN01.RAI * 250");
  EXPECT_EQ(f->ParentFiles()[2], "RUN03.RAI * 1");
  // 250 x 1 + 2.5 x 2 + 1 x 3 + 2.5 x (4 + 5 + 6 + 7), each product truncated.
  EXPECT_EQ(cell12(*f), 250 + 5 + 3 + 10 + 12 + 15 + 17);
  EXPECT_TRUE(exists("ALL.RAI.FAT"));
  EXPECT_TRUE(exists("TRUCK.LOG"));
}

// The analysis log goes in place when the run has ended: a log the disk refuses is told with
// its name, and the log of the run before keeps its bytes.
TEST_F(CollectiveDialogsTest, ALogTheDiskRefusesIsToldAndTheEarlierLogStays) {
  CKolvarDoc doc = project(2);
  ASSERT_TRUE(doc.m_reportFlags & 1);
  CKollektiv_Berech d(doc);
  ASSERT_TRUE(d.onInitDialog());
  typeAndLeave(d.allFactorEdit(), "1");
  click(d.enterButton());
  kvtest::writeBytes(dir / "TRUCK.LOG", "earlier log");
  kv::countFileOperations();
  ASSERT_EQ(d.ComputeCollective(&progress).status, CCollectiveOutcome::Done);
  const long writes = kv::fileOperationsSeen(kv::FileOp::Write);
  kv::disarmFileFaults();
  kvtest::writeBytes(dir / "TRUCK.LOG", "earlier log");
  report.clear();
  {
    kv::ScopedFileFault full(kv::FileOp::Write, writes, /*sticky=*/true);
    d.ComputeCollective(&progress);
    EXPECT_TRUE(kv::fileFaultFired());
  }
  EXPECT_EQ(kvtest::readBytes(dir / "TRUCK.LOG"), "earlier log");
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_NE(report.texts()[0].find("TRUCK.LOG"), std::string::npos) << report.texts()[0];
}

TEST_F(CollectiveDialogsTest, FewFilesHideTheScrollBarAndNoFileRefusesTheDialog) {
  CKolvarDoc doc = project(2);
  CKollektiv_Berech d(doc);
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  EXPECT_FALSE(d.scrollBar()->isVisible());
  EXPECT_TRUE(d.factorEdit(1)->isEnabled());
  EXPECT_FALSE(d.factorEdit(2)->isEnabled());
  EXPECT_FALSE(d.rowCheck(4)->isEnabled());
  EXPECT_TRUE(d.numberEdit(2)->text().isEmpty());

  CKolvarDoc none = project(1, {1});
  CKollektiv_Berech e(none);
  EXPECT_FALSE(e.HasRaiFiles());
  ASSERT_FALSE(report.texts().empty());
  EXPECT_EQ(report.texts().back(), "Keine *.RAI Datei zur Kollektiv - Verarbeitung gefunden !!");
}

TEST_F(CollectiveDialogsTest, EditingDialogStoresThePagesRunsAndOpensItsResults) {
  CKolvarDoc doc = project(2);
  doc.m_files[0].Factor = 2.7;
  RecordingHost host;
  CColl_top d(doc, true, &host);
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  EXPECT_GE(d.minimumWidth(), 722);
  EXPECT_GE(d.minimumHeight(), 507);
  EXPECT_EQ(d.fileLabel()->text().toStdString(), std::string(doc.m_projectPath));
  CKollektiv_Einstellung& page = *d.tabs().settings;
  EXPECT_EQ(page.resultEdit()->text(), "TRUCKK.RAI");
  EXPECT_EQ(page.table().GetItemText(0, 2), "Faktor");
  EXPECT_EQ(page.table().GetItemText(1, 1), "RUN01.RAI");
  EXPECT_EQ(page.table().GetItemText(1, 2), "2");  // the repetition factor 2.7, truncated
  kvtest::SaveScreen(&d, "CColl_top_Einstellung");
  d.tabs().setCurrentIndex(1);
  kvtest::SaveScreen(&d, "CColl_top_Auswertung");
  d.tabs().setCurrentIndex(2);
  kvtest::SaveScreen(&d, "CColl_top_Woehlerlinie");
  d.tabs().setCurrentIndex(0);

  // Every factor 0: nothing to compose, the dialog stays.
  page.typeFactor(1, "0");
  page.typeFactor(2, "0");
  click(d.okButton());
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_FALSE(exists("TRUCKK.RAI"));
  ASSERT_FALSE(report.texts().empty());
  EXPECT_NE(report.texts().back().find("Alle Faktoren sind 0"), std::string::npos);

  page.typeFactor(1, "3");
  page.typeFactor(2, "1");
  click(d.okButton());
  ASSERT_EQ(d.result(), QDialog::Accepted);
  ASSERT_EQ(d.Outcome().status, CCollectiveOutcome::Done);
  EXPECT_EQ(host.opened, (std::vector<std::string>{"TRUCKK.FAT", "TRUCKK.RAI"}));
  auto f = readBack("TRUCKK.RAI");
  ASSERT_TRUE(f);
  EXPECT_EQ(cell12(*f), 3 * 1 + 1 * 2);
  EXPECT_EQ(f->ParentFiles(), (std::vector<std::string>{"RUN01.RAI * 3", "RUN02.RAI * 1"}));
  // The page ran on its copies: the document's records keep their factors.
  EXPECT_EQ(doc.m_files[0].Factor, 2.7);
  std::vector<std::string> lines;
  ASSERT_TRUE(kv::readTextLines((dir / "TRUCK.LOG").string(), lines));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "REPORT - RLD (RUN01.RMS)"), lines.end());
}

// The factor table alone: OK composes as the settings page does and keeps the typed factors.
TEST_F(CollectiveDialogsTest, FactorDialogComposesAndKeepsTheFactorTexts) {
  CKolvarDoc doc = project(2);
  RecordingHost host;
  CKollektiv d(doc, &host);
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  EXPECT_EQ(d.windowTitle(), "Kollektiv - Bearbeitung");
  EXPECT_EQ(d.page().table().GetItemText(2, 1), "RUN02.RAI");
  // The file names take the room the numbers and factors leave.
  EXPECT_GT(d.page().table().GetGrid().GetColumnWidth(1), 200);
  d.page().typeFactor(1, "3");
  d.page().typeFactor(2, "1.5");
  kvtest::SaveScreen(&d, "CKollektiv");
  click(d.okButton());
  ASSERT_EQ(d.result(), QDialog::Accepted);
  ASSERT_EQ(d.Outcome().status, CCollectiveOutcome::Done);
  EXPECT_EQ(host.opened, (std::vector<std::string>{"TRUCKK.FAT", "TRUCKK.RAI"}));
  auto f = readBack("TRUCKK.RAI");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->ParentFiles(), (std::vector<std::string>{"RUN01.RAI * 3", "RUN02.RAI * 1.5"}));
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Repeats_Rainflow", ""), "3 1.5 ");

  CKolvarDoc none = project(1, {1});
  CKollektiv e(none, &host);
  EXPECT_FALSE(e.onInitDialog());
  EXPECT_FALSE(e.okButton()->isEnabled());
}

TEST_F(CollectiveDialogsTest, EditingDialogRefusesAProjectWithoutEveryRaiFile) {
  // A file in between without its counting result: the table lists the others, and the
  // composition is refused with a reason rather than run on a part of the project.
  CKolvarDoc doc = project(3, {2});
  RecordingHost host;
  CColl_top d(doc, true, &host);
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  CKollektiv_Einstellung& page = *d.tabs().settings;
  EXPECT_EQ(page.table().GetRowCount(), 3);
  page.typeFactor(1, "1");
  page.typeFactor(2, "1");
  click(d.okButton());
  EXPECT_NE(d.result(), QDialog::Accepted);
  EXPECT_TRUE(host.opened.empty());
  EXPECT_FALSE(exists("TRUCKK.RAI"));

  CKolvarDoc none = project(1, {1});
  CColl_top e(none, true, &host);
  EXPECT_FALSE(e.onInitDialog());
  EXPECT_FALSE(e.okButton()->isEnabled());
}
