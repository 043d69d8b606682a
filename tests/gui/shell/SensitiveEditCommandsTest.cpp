// "Rainflow Sensitive Edit" and "Schädigungsanpassung" from the single-file window of an RPC III
// file: the dialog filled and confirmed as a person does, the counting result and marker file
// beside the file, the damage-check file of the damage fit, and a cancelled dialog that leaves
// the folder as it was.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "../../core/processing/ProcessingFixture.h"
#include "ShellFixture.h"
#include "TestScreens.h"
#include "gui/counting/SensitiveEditDialogs.h"
#include "gui/shell/DataDocView.h"

namespace {

class SensitiveEditCommandsTest : public ShellTest {
 protected:
  CSingleView* OpenRpc() {
    proctest::SignalSpec spec;
    spec.code = FT_RPC;
    spec.channels = 2;
    spec.samples = 300;
    proctest::writeSignal(dir.path(), "run7.RSP", spec,
                          [](std::uint64_t s, int c) { return ((s / (3 + c)) % 2 == 0 ? 1.0 : -1.0) * (s % 50) / 5.0; });
    kvgui::Document* d = app->OpenDocumentFile(QString::fromStdString((dir.path() / "run7.RSP").string()));
    return d && !d->views().empty() ? dynamic_cast<CSingleView*>(d->views().front()) : nullptr;
  }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().filename().string().rfind("run7", 0) == 0) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
};

}  // namespace

TEST_F(SensitiveEditCommandsTest, TheDialogsConfirmedCountTheFileInTheSensitiveEditMode) {
  start();
  CSingleView* view = OpenRpc();
  ASSERT_NE(view, nullptr);
  for (int id : {32941, 33062}) {
    kvgui::CommandState s;
    view->dispatchUpdate(id, s);
    EXPECT_TRUE(s.enabled) << id;
  }
  // Cancelled: nothing is written.
  const std::vector<std::string> before = Names();
  QTimer::singleShot(0, [] {
    if (auto* dlg = qobject_cast<CRSE_Dia*>(QApplication::activeModalWidget())) static_cast<QDialog*>(dlg)->reject();
  });
  ASSERT_TRUE(view->dispatch(32941));
  EXPECT_EQ(Names(), before);

  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<CSchadmul_Dia*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    shown = true;
    EXPECT_EQ(dlg->cell(1, 1)->text(), "Ch2");
    QLineEdit* mulMax = dlg->cell(2, 1);
    mulMax->selectAll();
    QTest::keyClicks(mulMax, "1.5");
    kvtest::SaveScreen(dlg, "SensitiveEdit-DamageFit");
    QTest::mouseClick(dlg->okButton(), Qt::LeftButton);
  });
  ASSERT_TRUE(view->dispatch(33062));
  EXPECT_TRUE(shown);
  EXPECT_TRUE(report.texts().empty()) << report.texts().front();
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "run7_schad.RSP"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "run7.RSP.RAI"));
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "run7.RSP.PEAK"));
  std::unique_ptr<CInputfile> rai(OpenInputFile(CFilename((dir.path() / "run7.RSP.RAI").string()), 0));
  ASSERT_NE(rai, nullptr);
  EXPECT_EQ(rai->GetMatrixType(), 400);
}
