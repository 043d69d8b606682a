// The sensitive-editing dialogs filled as a person does: the rows and their scrolling, typed
// multipliers kept across scrolling, the list after OK, and a first file that cannot be read.
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "../../core/processing/ProcessingFixture.h"
#include "../shell/TestScreens.h"
#include "gui/counting/SensitiveEditDialogs.h"
#include "gui/framework/UserInput.h"

using namespace proctest;

namespace {

class SensitiveEditTest : public RunTest {
 protected:
  // Writes a file named after its channel count, such as S12.RMS, and returns a document holding
  // just that file. Different counts can therefore share one test directory.
  CKolvarDoc doc(int channels) {
    SignalSpec spec;
    spec.channels = channels;
    spec.samples = 20;
    const std::string name = "S" + std::to_string(channels) + ".RMS";
    writeSignal(dir.path(), name, spec, [](std::uint64_t s, int c) { return c * 1.0 * s; });
    return document(dir.path(), {record(name, FT_LURAN)});
  }
};

using kvtest::ui::typeInto;

}  // namespace

TEST_F(SensitiveEditTest, TwelveChannelsScrollByPagesAndKeepTypedMultipliers) {
  CKolvarDoc d12 = doc(12);
  // Starts at -1 so that the 0 expected below must have been written by the constructor.
  int failed = -1;
  CRSE_Dia d(d12, &failed);
  EXPECT_EQ(failed, 0);
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  EXPECT_TRUE(d.scrollBar()->isVisible());
  // Five rows are visible, so with 12 channels the last possible first row is 12 - 5 + 1 = 8.
  EXPECT_EQ(d.scrollBar()->maximum(), 8);
  EXPECT_EQ(d.cell(1, 0)->text(), "Ch1");
  EXPECT_EQ(d.cell(2, 0)->text(), "1");
  EXPECT_EQ(d.cell(4, 0)->text(), "kN");
  // Cells are addressed as column, then visible row, both from 0. The row is relative to the
  // scroll position.
  typeInto(d.cell(2, 1), "1.25");   // channel 2
  typeInto(d.cell(3, 4), "abc");    // channel 5: no number gives 0
  struct Step {
    QAbstractSlider::SliderAction action;
    int first;
  } steps[] = {{QAbstractSlider::SliderPageStepAdd, 6}, {QAbstractSlider::SliderPageStepAdd, 8},
               {QAbstractSlider::SliderPageStepSub, 3}, {QAbstractSlider::SliderPageStepSub, 1}};
  // A page is five rows, held within 1 to 8: 1 + 5 = 6, 6 + 5 = 11 becomes 8, 8 - 5 = 3, and 3 - 5
  // = -2 becomes 1.
  for (const Step& s : steps) {
    d.scrollBar()->triggerAction(s.action);
    EXPECT_EQ(d.FirstShownRow(), s.first);
    EXPECT_EQ(d.cell(0, 0)->text(), QString::number(s.first));
    if (s.first == 8) typeInto(d.cell(3, 4), "2");  // channel 12
  }
  // Channel 2 was scrolled out of view and back, so its text must come from stored values and not
  // from the reused edit field.
  EXPECT_EQ(d.cell(2, 1)->text(), "1.25");
  kvtest::SaveScreen(&d, "CRSE_Dia");
  QTest::mouseClick(d.okButton(), Qt::LeftButton);
  ASSERT_EQ(d.result(), QDialog::Accepted);
  const std::vector<CRSEInformation>& list = d.GetMultiplierList();
  ASSERT_EQ(list.size(), 12u);
  EXPECT_EQ(list[0].MulMax, 1.0);
  EXPECT_EQ(list[1].MulMax, 1.25);
  // Column 3 feeds MulSchad and column 2 MulMax. The list is indexed from 0, so channel 5 is entry
  // 4.
  EXPECT_EQ(list[4].MulSchad, 0.0);
  EXPECT_EQ(list[11].MulSchad, 2.0);
  EXPECT_EQ(list[6].MulMax, 1.0);
}

TEST_F(SensitiveEditTest, FewChannelsDisableTheSpareRowsAndAnUnreadableFileFails) {
  CKolvarDoc d3 = doc(3);
  // The failure pointer is optional here: null is passed and the dialog still works.
  CSchadmul_Dia d(d3, nullptr);
  EXPECT_EQ(d.resourceId(), 1567);
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  EXPECT_FALSE(d.scrollBar()->isVisible());
  EXPECT_TRUE(d.cell(2, 2)->isEnabled());
  // Three channels fill visible rows 0 to 2; rows 3 and 4 stay empty and disabled.
  EXPECT_FALSE(d.cell(2, 3)->isEnabled());
  EXPECT_FALSE(d.cell(3, 4)->isEnabled());
  EXPECT_TRUE(d.cell(0, 3)->text().isEmpty());
  QTest::mouseClick(d.okButton(), Qt::LeftButton);
  ASSERT_EQ(d.GetMultiplierList().size(), 3u);

  CKolvarDoc missing = document(dir.path(), {record("GONE.RMS", FT_LURAN)});
  int failed = 0;
  CRSE_Dia e(missing, &failed);
  // The constructor reports the unreadable file through the pointer, and initialisation then
  // refuses to go on.
  EXPECT_EQ(failed, 1);
  EXPECT_FALSE(e.onInitDialog());
}
