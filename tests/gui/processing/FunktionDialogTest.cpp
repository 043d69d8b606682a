// The function generator dialog filled as a person fills it: the count adds table rows, the
// cells (with a decimal comma) and drop-downs reach the channel records, the names follow the
// format, a ";" in a name is refused, and the run writes the chosen signals; a function file
// loaded through the dialog refills the table.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <filesystem>

#include "../grid/DialogTestSupport.h"
#include "../shell/TestScreens.h"
#include "../../core/processing/ProcessingFixture.h"
#include "gui/processing/FunktionDialog.h"
#include "platform/Profile.h"

using namespace proctest;

namespace {

class FunktionDialogTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    kv::Profile::user().writeString("Last_used", "Path", dir.path().string());
    kv::Profile::user().writeString("Last_used", "FunctionPath", dir.path().string());
    kv::Profile::user().writeString("Last_used", "Default_file_format", "LURAN");
    kv::Profile::user().writeString("Last_used", "Frequency", "200.0");
    kv::Profile::user().writeString("Last_used", "Duration", "10.0");
  }
  static void pressOk(QDialog& dlg) {
    dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  }
};

}  // namespace

TEST_F(FunktionDialogTest, FilledTableAndNamesReachTheGenerator) {
  CFunktion cmd(report);
  kvgui::CFunktionDialog dlg(cmd);
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    EXPECT_EQ(dlg.resultEdit()->text(), "FUNCTION.RMS");
    EXPECT_EQ(dlg.functionEdit()->text(), "FUNCTION.FUN");
    EXPECT_EQ(dlg.formatBox()->currentText(), "Luran");
    EXPECT_EQ(dlg.rateEdit()->text(), "200");
    kvgui::CGridDlg& t = dlg.table();
    ASSERT_EQ(t.GetRowCount(), 2);
    EXPECT_EQ(t.GetItemText(1, 1), "Channel_1");
    EXPECT_EQ(t.GetItemText(1, 6), "10.00000");
    dlg.countBox()->setValue(2);
    ASSERT_EQ(t.GetRowCount(), 3);
    EXPECT_EQ(t.GetItemText(2, 1), "Channel_2");
    // Channel 2: a rectangle of amplitude 5.5 typed with a comma.
    t.Grid->SetComboCurSel(2, 4, CFunktioninfo::Rectangle);
    t.SetItemText(2, 6, "5,5");
    // The names follow the result name and the format.
    dlg.resultEdit()->setText("GEN.RMS");
    EXPECT_EQ(dlg.functionEdit()->text(), "GEN.FUN");
    dlg.formatBox()->setCurrentIndex(2);
    EXPECT_EQ(dlg.resultEdit()->text(), "GEN.RSP");
    dlg.formatBox()->setCurrentIndex(0);
    EXPECT_EQ(dlg.resultEdit()->text(), "GEN.RMS");
    dlg.durationEdit()->setText("1");
    // A ";" would end the name inside the definition text: refused.
    t.SetItemText(1, 1, "A;B");
    pressOk(dlg);
    EXPECT_TRUE(dlg.isVisible());
    t.SetItemText(1, 1, "Sinus");
    kvtest::SaveScreen(&dlg, "function-generator-dialog");
    pressOk(dlg);
  });
  ASSERT_EQ(result, QDialog::Accepted);
  ASSERT_EQ(cmd.ChannelCount(), 2);
  EXPECT_EQ(cmd.m_channels[1].kind, CFunktioninfo::Rectangle);
  EXPECT_EQ(cmd.m_channels[1].amplitude, 5.5);
  EXPECT_TRUE(std::filesystem::exists(dir / "GEN.FUN"));
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Duration", ""), "1");
  ASSERT_TRUE(cmd.ProcessFiles(progress));
  const auto y1 = channel(dir / "GEN.RMS", 1), y2 = channel(dir / "GEN.RMS", 2);
  ASSERT_EQ(y1.size(), 201u);
  EXPECT_NEAR(y1[50], 10.0, 1e-3);  // a quarter period of 1 Hz at 200 Hz
  EXPECT_NEAR(y2[50], 5.5, 0.01);
  EXPECT_NEAR(y2[150], -5.5, 0.01);
  auto out = openOutput(dir / "GEN.RMS");
  ASSERT_TRUE(out);
  EXPECT_EQ(out->GetChannelName(1), "Sinus");
}

TEST_F(FunktionDialogTest, LoadedFunctionFileRefillsTheTable) {
  {
    CFunktion writer(report);
    writer.SetChannelCount(3);
    writer.m_channels[2].name = "Drei";
    writer.m_channels[2].sweep = CFunktioninfo::Linear;
    writer.SetFunctionFileName("SET.FUN");
    ASSERT_TRUE(writer.SaveFunctionFile());
  }
  CFunktion cmd(report);
  kvgui::CFunktionDialog dlg(cmd);
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    ASSERT_TRUE(dlg.LoadFunctionFile(QString::fromStdString((dir / "SET.FUN").string())));
    EXPECT_EQ(dlg.countBox()->value(), 3);
    EXPECT_EQ(QString::fromStdString(dlg.table().GetItemText(3, 1)).toUpper(), "DREI");
    EXPECT_EQ(dlg.table().Grid->GetComboCurSel(3, 10), CFunktioninfo::Linear);
    EXPECT_EQ(dlg.functionEdit()->text(), "SET.FUN");
    // A loaded function file keeps its name when the result is renamed.
    dlg.resultEdit()->setText("OTHER.RMS");
    EXPECT_EQ(dlg.functionEdit()->text(), "SET.FUN");
    static_cast<QDialog&>(dlg).reject();
  });
  EXPECT_EQ(result, QDialog::Rejected);
}
