// The formula compiler dialog offscreen: a project of two files, filled as a user would (a new
// channel, its formula through the editor button, the rosette), confirmed, and the run it sets
// up writes one file per input.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTimer>

#include "core/general/Abort.h"
#include "core/services/LuranFixture.h"
#include "../../core/filetools/FiletoolsFixture.h"
#include "gui/formula/FormelEditorDlg.h"
#include "gui/formula/KonvertierungDlg.h"
#include "gui/shell/TestScreens.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

CInputfileinfo record(const char* name) {
  CInputfileinfo r;
  r.FileName = name;
  r.FormatCode = 100;
  r.StartSample = 1;
  r.EndSample = 40;
  return r;
}

class CompilerDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"A1.RMS", "B2.RMS"})
      svctest::writeLuran(dir / name, 3, 40, [](std::uint64_t s, int c) { return c * std::sin(0.2 * static_cast<double>(s)); });
    k.DataDirectory = dir.path().string() + "/";
  }
  kvtest::TempDir dir;
  CKonvertierung k;
  kv::ScriptedUserReport report;
};

TEST_F(CompilerDialog, ProjectFilledConfirmedAndRun) {
  kv::ScopedUserReport scope(report);
  k.Files = {record("A1.RMS"), record("B2.RMS")};
  CFormulaDocumentInfo doc;
  doc.Title = "fahrt.prj";
  CProjektKonvertierung dlg(k, doc);
  ASSERT_TRUE(dlg.onInitDialog());
  dlg.show();
  EXPECT_EQ(dlg.outputName()->text(), "*A.RMS");
  EXPECT_FALSE(dlg.outputName()->isEnabled());
  EXPECT_EQ(dlg.formulaFile()->text(), "FAHRT.FML");
  EXPECT_EQ(dlg.table().GetRowCount(), 4);
  EXPECT_EQ(dlg.table().GetItemText(0, 5), "Dyn. Bereich +/-");
  EXPECT_EQ(dlg.table().GetItemText(2, 3), "#2");

  QTest::mouseClick(dlg.newChannelButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.outputCount()->text(), "4");
  EXPECT_EQ(dlg.table().GetItemText(4, 0), "4");
  EXPECT_EQ(dlg.table().GetItemText(4, 5), "10.00000");
  dlg.table().SetItemText(4, 1, "Summe");
  // The editor button of row 4: the editor opens, a formula is typed and accepted.
  QTimer::singleShot(0, [] {
    auto* editor = qobject_cast<CFormelEditorDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor->edit(), "#1+#2+#3");
    QTest::mouseClick(editor->okButton(), Qt::LeftButton);
  });
  dlg.table().GetCellControl(4, 4)->OnClicked();
  EXPECT_EQ(dlg.table().GetItemText(4, 3), "#1+#2+#3");

  // Typing a number that is no channel empties a gauge field; a channel number with blanks is taken.
  QTest::keyClicks(dlg.gauge(0), "7");
  EXPECT_EQ(dlg.gauge(0)->currentText(), "");
  dlg.gauge(0)->setEditText(" 1 ");
  EXPECT_EQ(dlg.gauge(0)->currentText(), "1");
  dlg.gauge(1)->setEditText("2");
  dlg.gauge(2)->setEditText("3");
  dlg.OnRosette();
  EXPECT_EQ(dlg.outputCount()->text(), "9");
  EXPECT_FALSE(dlg.degrees()->isChecked());
  EXPECT_EQ(dlg.table().GetItemText(5, 1), "HD.1 #1/#2/#3");
  kvtest::SaveScreen(&dlg, "formula-compiler");

  QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
  ASSERT_EQ(dlg.result(), QDialog::Accepted) << (report.texts().empty() ? "" : report.texts().back());
  EXPECT_TRUE(std::filesystem::exists(dir / "FAHRT.FML"));
  kv::NullProgressSink sink;
  CAbort abort(sink, report);
  k.ProcessFiles(&abort);
  ASSERT_EQ(k.LastRun().Outputs.size(), 2u);
  const auto sum = svctest::channel(dir / "B2A.RMS", 4);
  ASSERT_EQ(sum.size(), 40u);
  EXPECT_NEAR(sum[9], 6 * std::sin(2.0), 0.01);
}

TEST_F(CompilerDialog, SingleFileNamesAndRefusals) {
  kv::ScopedUserReport scope(report);
  k.Files = {record("A1.RMS")};
  CFormulaDocumentInfo doc;
  doc.Title = "A1.RMS";
  CSingleKonvertierung dlg(k, doc);
  ASSERT_TRUE(dlg.onInitDialog());
  dlg.show();
  EXPECT_EQ(dlg.outputName()->text(), "A1A.RMS");
  EXPECT_EQ(dlg.formulaFile()->text(), "A1A.FML");
  // Only identities with "neue/geänderte Kanäle": nothing to write, the dialog stays.
  dlg.changedOnly()->setChecked(true);
  QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  // A formula that does not parse: the parser's message, the dialog stays.
  dlg.table().SetItemText(1, 3, "#1*(2");
  report.queueAnswer(kv::MsgAnswer::Yes);  // overwrite the formula file written a moment ago
  QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_NE(report.texts().back().find("Falsche Klammernsetzung"), std::string::npos);
  kvtest::SaveScreen(&dlg, "formula-compiler-single");
}

// The hidden "Dateiformat:" box names the input's format family: LURAN, RPC III, or none
// for a project of mixed formats; it stays hidden.
TEST_F(CompilerDialog, HiddenFormatBoxShowsTheInputsFamily) {
  kv::ScopedUserReport scope(report);
  ftest::writeRpcWithSimIds(dir / "R.RSP", 2, nullptr);
  CInputfileinfo rpc = record("R.RSP");
  rpc.FormatCode = 300;
  rpc.EndSample = 64;
  CInputfileinfo mixed = record("B2.RMS");
  mixed.FormatCode = 300;
  struct Case {
    const char* name;
    std::vector<CInputfileinfo> files;
    int index;
  };
  const Case cases[] = {
      {"LURAN", {record("A1.RMS")}, 0},
      {"RPC III", {rpc}, 1},
      {"mixed", {record("A1.RMS"), mixed}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CKonvertierung kc;
    kc.DataDirectory = k.DataDirectory;
    kc.Files = c.files;
    CFormulaDocumentInfo doc;
    doc.Title = "x.prj";
    CProjektKonvertierung dlg(kc, doc);
    ASSERT_TRUE(dlg.onInitDialog());
    dlg.show();
    ASSERT_NE(dlg.formatBox(), nullptr);
    EXPECT_FALSE(dlg.formatBox()->isVisible());
    EXPECT_EQ(dlg.formatBox()->count(), 2);
    EXPECT_EQ(dlg.formatBox()->itemText(1), "RPC III");
    EXPECT_EQ(dlg.formatBox()->currentIndex(), c.index);
  }
}

TEST_F(CompilerDialog, FirstFileMissingCancelsAtOnce) {
  kv::ScopedUserReport scope(report);
  k.Files = {record("missing.RMS")};
  CSingleKonvertierung dlg(k, CFormulaDocumentInfo{});
  EXPECT_FALSE(dlg.onInitDialog());
}

}  // namespace
