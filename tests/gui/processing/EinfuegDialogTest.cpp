// The point insertion dialog and its range dialog filled as a person fills them: ranges added,
// refused, typed backwards and as one sample, loaded from a file by its whole path, written
// sorted; the count checked, the method chosen; then the run.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "PressButton.h"
#include "../grid/DialogTestSupport.h"
#include "../shell/TestScreens.h"
#include "../../core/processing/ProcessingFixture.h"
#include "gui/processing/Bereich.h"
#include "gui/processing/EinfuegDialog.h"
#include "platform/StringTable.h"

using namespace proctest;

namespace {

class EinfuegDialogTest : public RunTest {};

}  // namespace

TEST_F(EinfuegDialogTest, RangeDialogAddsCleansAndWritesSorted) {
  std::filesystem::create_directories(dir / "other");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // dialog loads it.
  std::ofstream(dir / "other" / "SAVED.DEL") << "CutFile V1.0\r\n700;800\r\n";
  CutList ranges;
  const std::string data = (dir / "A.RMS").string();
  kvgui::CBereich dlg(ranges, data, 1, 1000, 100.0f);
  // Stands in for the file chooser. The dialog offers the data file's path with the extension DEL;
  // the answer lies in another folder, so loading works only if the whole returned path is used.
  dlg.m_chooseFile = [&](const QString& initial) {
    EXPECT_EQ(initial.toStdString(), (dir / "A.DEL").string());
    return QString::fromStdString((dir / "other" / "SAVED.DEL").string());
  };
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    auto add = [&](const char* a, const char* b) {
      dlg.fromEdit()->setText(a);
      dlg.toEdit()->setText(b);
      dlg.addButton()->click();
    };
    add("10", "20");
    add("15", "30");     // starts inside 10..20
    add("40", "40");     // equal ends
    add("990", "1001");  // beyond the file
    add("500", "200");   // backwards: taken, turned round on OK
    add("5", "25");      // encloses 10..20: taken
    // Of the six additions, 15 to 30, 40 to 40 and 990 to 1001 are refused, with one message each.
    EXPECT_EQ(report.requests().size(), 3u);
    dlg.loadButton()->click();
    // Loading adds to the list: three accepted ranges, one from the file and the heading row make
    // five.
    EXPECT_EQ(dlg.table().GetRowCount(), 5);
    // Row 1 held 10 to 20, which is why that range is missing from the written file. Typing into
    // the table gets past the equal-ends refusal of the add button, so OK has to deal with the
    // range itself.
    dlg.table().SetItemText(1, 1, "1000");  // 1000..1000 at the file's end
    dlg.table().SetItemText(1, 2, "1000");
    kvtest::SaveScreen(&dlg, "bereich-dialog");
    kvtest::PressOk(dlg);
  });
  ASSERT_EQ(result, QDialog::Accepted);
  // Opened in binary mode so that the CR LF line ends reach the comparison unchanged on Windows
  // too.
  std::ifstream f(dir / "A.DEL", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(f), {}};
  // Ranges are sorted by start, 500 to 200 is turned round, and 1000 to 1000 is widened downwards
  // to 999, as 1000 is the last sample.
  EXPECT_EQ(text, "CutFile V1.0\r\n5;25\r\n200;500\r\n700;800\r\n999;1000\r\n");
}

TEST_F(EinfuegDialogTest, CountMethodAndRangesReachTheRun) {
  SignalSpec spec;
  spec.samples = 10;
  writeSignal(dir.path(), "A.RMS", spec, [](std::uint64_t s, int) { return 10.0 * static_cast<double>(s - 1); });
  CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN, 1, 10)});
  doc.m_channels = {0, 1};
  doc.m_files[0].SampleRate = 100;
  CEinfueg cmd(doc, report);
  kvgui::CSingleEinfueg dlg(cmd, "A.RMS");
  int calls = 0;
  // Stands in for the range dialog. It fills the list on both calls but reports a cancel on the
  // first, so the caller must throw away ranges that were already written into its argument.
  dlg.m_defineRanges = [&](CutList& r) {
    r = cutRanges({{3, 4}});
    return ++calls == 1 ? QDialog::Rejected : QDialog::Accepted;
  };
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    EXPECT_EQ(dlg.outputEdit()->text(), "AE.RMS");
    EXPECT_TRUE(dlg.everyButton()->isChecked());
    dlg.rangesButton()->click();
    EXPECT_TRUE(cmd.m_ranges.empty()) << "a cancelled range dialog leaves no ranges";
    dlg.rangesButton()->click();
    // A count of 0 is refused with a single message, the one request counted after the dialog
    // closes.
    dlg.countEdit()->setText("0");
    kvtest::PressOk(dlg);
    EXPECT_TRUE(dlg.isVisible());
    dlg.countEdit()->setText("1");
    dlg.eachButton()->setChecked(true);
    kvtest::SaveScreen(&dlg, "einfueg-dialog");
    kvtest::PressOk(dlg);
  });
  ASSERT_EQ(result, QDialog::Accepted);
  EXPECT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(cmd.m_method, 1);
  ASSERT_TRUE(cmd.ProcessFiles(progress));
  // Samples 3 and 4 hold 20 and 30; one point between them gets the value 25, so ten samples
  // become eleven and the rest are unchanged.
  EXPECT_EQ(channel(dir / "AE.RMS", 1), (std::vector<double>{0, 10, 20, 25, 30, 40, 50, 60, 70, 80, 90}));
}

// With several files a single output name cannot apply, so the field shows the pattern and is
// locked.
TEST_F(EinfuegDialogTest, ProjectShowsThePatternAndNoRanges) {
  SignalSpec spec;
  writeSignal(dir.path(), "A.RMS", spec, [](std::uint64_t s, int) { return static_cast<double>(s); });
  writeSignal(dir.path(), "B.RMS", spec, [](std::uint64_t s, int) { return static_cast<double>(s); });
  CKolvarDoc doc = document(dir.path(), {record("A.RMS", FT_LURAN), record("B.RMS", FT_LURAN)});
  doc.m_channels = {0, 1};
  CEinfueg cmd(doc, report);
  kvgui::CProjektEinfueg dlg(cmd, "TEST.PRJ");
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    EXPECT_EQ(dlg.outputEdit()->text(), "*E.RMS");
    EXPECT_FALSE(dlg.outputEdit()->isEnabled());
    // Checked while the dialog is open, because isVisible() is false for any child of a dialog
    // that is not shown.
    EXPECT_FALSE(dlg.rangesButton()->isVisible());
    kvtest::PressOk(dlg);
  });
  EXPECT_EQ(result, QDialog::Accepted);
}
