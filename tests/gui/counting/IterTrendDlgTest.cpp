// The trend window filled as its owners fill it: ratios and colours in the table, the curves
// of the channels the profile names, a plot switch unticked by a click (written back to the
// profile), a y range kept from "Y-Achse skalieren".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTest>

#include "../shell/TestScreens.h"
#include "gui/charts/CurveCtrlWidget.h"
#include "gui/counting/IterTrendDlg.h"
#include "gui/grid/GridWidget.h"
#include "platform/Profile.h"

namespace {

void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

TEST(IterTrendDlg, TableCurvesAndTheChosenChannels) {
  kv::Profile::user().writeString("Last_used", "Trend", "2 4 ");
  kvgui::CIterTrend w;
  // Three steps of four channels; channel 1 grows 2, 3, 5; channel 3 starts at 0.
  w.Init({{2, 1, 0, 4}, {3, 1, 1, 2}, {5, 0.5, 2, 4}}, {"", "a", "b", "c", "d"});
  w.FillChannelTable();
  w.SetTitle(61229);
  w.show();
  Settle();
  kvgui::CGridDlg& t = w.table();
  EXPECT_EQ(t.GetRowCount(), 5);
  EXPECT_EQ(t.GetItemText(1, 3), "2.500000");
  EXPECT_EQ(t.GetItemText(1, 4), "2.500000");
  EXPECT_EQ(t.GetItemText(3, 4), "0.000000");
  EXPECT_FALSE(t.Grid->GetCheck(1, 2));
  EXPECT_TRUE(t.Grid->GetCheck(2, 2));
  EXPECT_TRUE(t.Grid->GetCheck(4, 2));
  // Channel 2's current ratio 0.5 counts as 2.0: t = 341, red 255, green 170.
  EXPECT_EQ(t.Grid->GetItemBkColour(2, 4), 0x00AAFFu);
  EXPECT_EQ(t.Grid->GetItemBkColour(4, 4), 0x00FF00u);  // ratio 1: green
  // One curve per chosen channel, its points at steps 1 and 2.
  kvchart::CCurveCtrl& c = w.curves()->core();
  ASSERT_EQ(c.GetCurveCount(), 2);
  EXPECT_EQ(c.GetCurve(0)->m_strName, "b");
  EXPECT_EQ(c.GetCurve(1)->m_dX, (std::vector<double>{1, 2}));
  EXPECT_EQ(c.GetCurve(1)->m_dY, (std::vector<double>{0.5, 1.0}));
  EXPECT_EQ(c.GetXLabel(), "2 Iterationen");
  EXPECT_EQ(c.GetYLabel(), "Relativer Schädigungswert");
  EXPECT_EQ(c.m_nXDivisions, 1);
  kvtest::SaveScreen(&w, "iter-trend");

  // Unticking channel 4 by a click on its box writes "2 " and leaves one curve.
  auto* box = qobject_cast<QCheckBox*>(static_cast<kvgui::GridWidget*>(t.Grid)->controlWidget(4, 2));
  ASSERT_NE(box, nullptr);
  box->click();
  Settle();
  EXPECT_FALSE(t.Grid->GetCheck(4, 2));
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Trend"), "2 ");
  EXPECT_EQ(w.curves()->core().GetCurveCount(), 1);

  // A y range from the scale dialog stays for later updates.
  w.m_askYRange = [](double& lo, double& hi) {
    lo = -1, hi = 3;
    return true;
  };
  w.scaleButton()->click();
  w.UpdateCurves();
  EXPECT_EQ(w.curves()->core().GetYMin(), -1);
  EXPECT_EQ(w.curves()->core().GetYMax(), 3);

  // "Schließen" hides the window and keeps the choice.
  w.closeButton()->click();
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(kv::Profile::user().getString("Last_used", "Trend"), "2 ");
}

}  // namespace
