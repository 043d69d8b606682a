// The frequency analyses started from a single file's window of the shipped example: the power
// spectrum, the order cut and the order spectra each leave their files beside the data.
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <set>

#include "ShellFixture.h"
#include "TestScreens.h"
#include "gui/frequency/OrderCutDialog.h"
#include "gui/frequency/OrderSpectraDialog.h"
#include "gui/frequency/PowerDialog.h"
#include "gui/plots/MatrixView.h"
#include "gui/shell/DataDocView.h"
#include "gui/shell/KolvarApp.h"
#include "gui/shell/MainFrame.h"
#include "platform/StringTable.h"

namespace {

namespace fs = std::filesystem;

class FrequencyCommandsTest : public ExampleShellTest {
 protected:
  CSingleView* view = nullptr;

  void SetUp() override {
    ExampleShellTest::SetUp();
    kvgui::Document* doc = app->OpenDocumentFile(QString::fromStdString((data / "FAHRT1.RMS").string()));
    ASSERT_NE(doc, nullptr);
    view = dynamic_cast<CSingleView*>(doc->views().front());
    ASSERT_NE(view, nullptr);
  }
  std::set<std::string> Files() const {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(data)) out.insert(e.path().filename().string());
    return out;
  }
  std::set<std::string> Added(const std::set<std::string>& before) const {
    std::set<std::string> out;
    for (const std::string& f : Files())
      if (!before.count(f)) out.insert(f);
    return out;
  }
  bool Enabled(int id) {
    kvgui::CommandState s;
    view->dispatchUpdate(id, s);
    return s.enabled;
  }
  // Presses OK of the modal dialog of type D once it is up, keeping its picture.
  template <class D>
  static void PressOk(const char* shot) {
    QTimer::singleShot(0, [shot] {
      auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      kvtest::SaveScreen(d, shot);
      QTest::mouseClick(d->template findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
  }
};

TEST_F(FrequencyCommandsTest, PowerSpectrumWritesTheMatrixFile) {
  ASSERT_TRUE(Enabled(32841));
  const auto before = Files();
  PressOk<kvgui::CPower>("freq-power-command");
  ASSERT_TRUE(view->dispatch(32841));
  const auto added = Added(before);
  EXPECT_TRUE(std::any_of(added.begin(), added.end(), [](const std::string& f) { return f.ends_with(".PSD"); }))
      << added.size();
  // The written spectrum opens in a frequency plot; its transfer matrix opens there too.
  kvgui::DocTemplate* matrices = app->docTemplate(CKolvarApp::kMatrixTemplate);
  ASSERT_EQ(matrices->documents().size(), 1u);
  auto* plot = dynamic_cast<kvgui::CMatrixDocument*>(matrices->documents().front());
  ASSERT_NE(plot, nullptr);
  EXPECT_TRUE(plot->pathName().endsWith(".PSD"));
  EXPECT_GE(plot->matrix().CurveCount(), 1);
  ASSERT_FALSE(plot->views().empty());
  auto* plotView = dynamic_cast<kvgui::CMatrixView*>(plot->views().front());
  ASSERT_NE(plotView, nullptr);
  plotView->resize(900, 700);
  kvtest::SaveScreen(plotView, "freq-power-plot");
  // The frequency toolbar's kind box drives the plot: "Amplituden Spectrum" shows amplitudes.
  plotView->onActivateView(true);
  auto* main = dynamic_cast<CMainFrame*>(app->mainWindow());
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->GetSpectrumKind().toStdString(), kv::LoadString(35472));
  QComboBox* kinds = nullptr;
  for (QComboBox* c : main->findChildren<QComboBox*>())
    if (c->count() == 4 && c->itemText(0).toStdString() == kv::LoadString(35471)) kinds = c;
  ASSERT_NE(kinds, nullptr);
  kinds->setCurrentIndex(2);
  plotView->PollSpectrumKind();
  EXPECT_EQ(plot->matrix().m_spectrumKind, 4);
  const auto trn = std::find_if(added.begin(), added.end(), [](const std::string& f) { return f.ends_with(".TRN"); });
  ASSERT_NE(trn, added.end());
  kvgui::Document* transfer = app->OpenDocumentFile(QString::fromStdString((data / *trn).string()));
  ASSERT_NE(transfer, nullptr);
  EXPECT_NE(dynamic_cast<kvgui::CMatrixDocument*>(transfer), nullptr);
}

TEST_F(FrequencyCommandsTest, OrderCutWritesItsFileAndOrderSpectraTheirs) {
  ASSERT_TRUE(Enabled(33070));
  auto before = Files();
  PressOk<kvgui::COrdget>("freq-order-cut-command");
  ASSERT_TRUE(view->dispatch(33070));
  EXPECT_TRUE(Added(before).count("FAHRT1W.RMS")) << (report.texts().empty() ? "" : report.texts().back());

  ASSERT_TRUE(Enabled(33202));
  before = Files();
  PressOk<kvgui::COrdercut>("freq-order-spectra-command");
  ASSERT_TRUE(view->dispatch(33202));
  const auto added = Added(before);
  EXPECT_EQ(std::count_if(added.begin(), added.end(), [](const std::string& f) { return f.find("_ord") != std::string::npos; }), 3)
      << added.size();
}

}  // namespace
