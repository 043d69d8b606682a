// The damage-based reduction dialog used as a person does: the threshold found for a target,
// the threshold table opened as a text, the cut file and the reduced file shown in a time plot,
// and a time plot still open refusing the next file.
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "../../core/processing/ProcessingFixture.h"
#include "../shell/TestScreens.h"
#include "RecordingHost.h"
#include "gui/counting/DamageReductionDialog.h"
#include "gui/framework/UserInput.h"

using namespace proctest;

namespace {

class DamageReductionDialogTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    SignalSpec source;
    source.samples = 100;
    writeSignal(dir.path(), "RUN.RMS", source, [](std::uint64_t s, int) { return static_cast<double>(s); });
    // Ten windows of ten samples: damage 1 in windows 1..5, 3 in 6..10 (total 20).
    SignalSpec windows;
    windows.samples = 10;
    writeSignal(dir.path(), "RUN_FAT.RMS", windows,
                [](std::uint64_t s, int) { return s <= 5 ? 1.0 : 3.0; });
    window = openOutput(dir / "RUN_FAT.RMS");
    ASSERT_TRUE(window);
  }
  std::unique_ptr<CInputfile> window;
  RecordingHost host;
  std::vector<std::pair<std::string, std::string>> plots;
  std::unique_ptr<QObject> plot;
};

using kvtest::ui::click;
using kvtest::ui::typeInto;

}  // namespace

TEST_F(DamageReductionDialogTest, ThresholdTableCutFileAndReducedFile) {
  const CFilename source((dir / "RUN.RMS").string());
  Cschad_teilw d(*window, FT_LURAN, source, 10, {0.0, 20.0});
  d.SetResultHost(&host);
  d.SetTimePlotOpener([this](const CFilename& s, const CFilename& extra) {
    plots.emplace_back(s.GetFileName(), extra.empty() ? "" : std::string(extra.GetFileName()));
    plot = std::make_unique<QObject>();
    return plot.get();
  });
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  EXPECT_EQ(d.edit(323)->text().toStdString(), (dir / "RUN_RF.RMS").string());
  EXPECT_EQ(d.windowLabel()->text(), "10 [Points]");
  EXPECT_EQ(d.edit(325)->text(), "95");

  typeInto(d.edit(661), "5");
  click(d.button(193));
  EXPECT_EQ(d.edit(659)->text(), "50");
  EXPECT_EQ(d.edit(325)->text(), "75");

  typeInto(d.edit(325), "80");
  click(d.button(658));
  EXPECT_EQ(d.edit(325)->text(), "100");  // the last threshold that keeps more than 80 %
  EXPECT_LT(d.edit(661)->text().toDouble(), 5.0);

  click(d.button(662));
  EXPECT_TRUE(std::filesystem::exists(dir / "RUN.INFO"));
  EXPECT_EQ(host.opened, (std::vector<std::string>{"RUN.INFO"}));

  // Threshold 0 leaves nothing out: an older cut file is not shown as this one.
  { std::ofstream(dir / "RUN_RF.DEL") << "stale"; }
  typeInto(d.edit(661), "0");
  click(d.button(660));
  ASSERT_EQ(plots.size(), 1u);
  EXPECT_EQ(plots[0], (std::pair<std::string, std::string>{"RUN.RMS", ""}));
  // The plot is still open.
  report.clear();
  click(d.button(660));
  EXPECT_EQ(plots.size(), 1u);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "Please close Timeplot\n");
  plot.reset();

  typeInto(d.edit(661), "5");
  click(d.button(660));
  ASSERT_EQ(plots.size(), 2u);
  EXPECT_EQ(plots[1].second, "RUN_RF.DEL");
  plot.reset();
  click(d.button(258));
  ASSERT_EQ(plots.size(), 3u);
  EXPECT_EQ(plots[2].second, "RUN_RF.RMS");
  const std::vector<double> v = channel(dir / "RUN_RF.RMS", 1);
  ASSERT_EQ(v.size(), 50u);
  EXPECT_EQ(v.front(), 51.0);
  kvtest::SaveScreen(&d, "Cschad_teilw");
  EXPECT_EQ(std::string(d.ResultName()), (dir / "RUN_RF.RMS").string());
}
