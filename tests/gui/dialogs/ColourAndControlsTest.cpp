// The colour table dialog run as a user runs it, and the drawn controls checked by pixels.
#include <QColorDialog>

#include "DialogTestSupport.h"
#include "core/general/ColourTable.h"
#include "gui/dialogs/SelectColor.h"
#include "gui/dialogs/SmallControls.h"
#include "platform/Profile.h"

namespace {

inline void PrintTo(const QColor& c, std::ostream* os) { *os << c.name().toStdString(); }

class SelectColorTest : public ::testing::Test {
 protected:
  // The user profile and the colour table are shared by the whole process, so both are cleared to
  // keep one test's colours out of the next.
  void SetUp() override {
    for (const char* s : {"Colors", "DefaultColors"}) kv::Profile::user().removeSection(s);
    ApplicationColourTable() = {};
  }
};

TEST_F(SelectColorTest, AnEmptyProfileIsSeededAndShown) {
  CSelectColor dlg;
  // The handler is registered before doModal, which does not return until the dialog is closed.
  kvtest::WhenModal<CSelectColor>([](CSelectColor* d) {
    EXPECT_EQ(d->windowTitle(), "Plotfarbe");
    EXPECT_EQ(d->Picker(6)->GetColour(), QColor(255, 255, 0));
    EXPECT_EQ(d->Picker(14)->GetColour(), QColor(192, 192, 192));
    EXPECT_EQ(d->Picker(15)->GetColour(), QColor(230, 230, 250));
    EXPECT_EQ(d->Picker(15)->objectName(), "1117");
    // Pickers are indexed from 0 but labelled from 1, so index 15 reads #16.
    EXPECT_EQ(d->Picker(15)->text(), "Graph #16");
    kvtest::SaveScreen(d, "colour-table-dialog");
    static_cast<QDialog*>(d)->reject();
  });
  EXPECT_EQ(dlg.doModal(), QDialog::Rejected);
  // Seeding the profile is not undone by Cancel. An entry is red, green and blue in three digits
  // each, then the name.
  EXPECT_EQ(kv::Profile::user().getString("Colors", "Col6"), "255;255;000;Yellow");
}

TEST_F(SelectColorTest, CancelAfterDefaultChangesNothing) {
  kv::Profile::user().writeString("Colors", "Col6", "001;002;003;Mine");
  GetColourTableEntry(0);
  ReadColourTable();
  // A copy, not a reference; otherwise the comparison at the end would compare the table with
  // itself.
  const auto before = ApplicationColourTable().colours;
  CSelectColor dlg;
  kvtest::WhenModal<CSelectColor>([](CSelectColor* d) {
    QTest::mouseClick(d->findChild<QPushButton*>("1116"), Qt::LeftButton);
    // The default button uses another set than the seeding: row 6 is seeded as 255, 255, 0 but its
    // default is 255, 105, 0.
    EXPECT_EQ(d->Picker(6)->GetColour(), QColor(255, 105, 0));
    kvtest::PressCancel(d);
  });
  EXPECT_EQ(dlg.doModal(), QDialog::Rejected);
  EXPECT_EQ(kv::Profile::user().getString("Colors", "Col6"), "001;002;003;Mine");
  EXPECT_EQ(ApplicationColourTable().colours, before);
}

TEST_F(SelectColorTest, OkStoresThePickedAndDefaultColoursUnderTheCurrentNames) {
  CSelectColor dlg;
  kvtest::WhenModal<CSelectColor>([](CSelectColor* d) {
    // Defaults are loaded first and row 2 is picked afterwards, so the picked colour is the one
    // left standing when OK stores the rows.
    QTest::mouseClick(d->findChild<QPushButton*>("1116"), Qt::LeftButton);
    // The person picks a colour for row 2 in the colour dialog.
    kvtest::WhenModal<QColorDialog>([](QColorDialog* c) {
      c->setCurrentColor(QColor(10, 20, 30));
      static_cast<QDialog*>(c)->accept();
    });
    QTest::mouseClick(d->Picker(2), Qt::LeftButton);
    EXPECT_EQ(d->Picker(2)->GetColour(), QColor(10, 20, 30));
    kvtest::PressOk(d);
  });
  ASSERT_EQ(dlg.doModal(), QDialog::Accepted);
  kv::Profile& p = kv::Profile::user();
  EXPECT_EQ(p.getString("Colors", "Col2"), "010;020;030;Lime");
  // Only the numbers change; the name stays from the seeded entry even where it no longer
  // describes the colour.
  EXPECT_EQ(p.getString("Colors", "Col6"), "255;105;000;Yellow");
  EXPECT_EQ(p.getString("Colors", "Col15"), "080;000;080;light grey");
  // The program's table follows at once.
  EXPECT_EQ(ApplicationColourTable().colours[2], 10u | 20u << 8 | 30u << 16);
}

QColor Pixel(const QImage& img, int x, int y) { return img.pixelColor(x, y); }

TEST(GradientProgress, PaintsTheBandsOfThePosition) {
  CGradientProgressCtrl bar;
  bar.resize(200, 20);
  bar.SetPos(50);
  QImage img(200, 20, QImage::Format_RGB32);
  bar.Render(img);
  // The gradient runs from red at the left to blue at the right over the full width of the bar,
  // not over the filled part.
  EXPECT_EQ(Pixel(img, 0, 10), QColor(254, 0, 1));
  // Position 50 of 100 on 200 pixels ends at x = 100: that pixel is still painted, and 101 shows
  // the background.
  EXPECT_EQ(Pixel(img, 100, 10), QColor(127, 0, 128));
  EXPECT_EQ(Pixel(img, 101, 10), bar.palette().color(QPalette::Button));
  EXPECT_EQ(Pixel(img, 199, 19), bar.palette().color(QPalette::Button));

  // Full at the upper bound, and counted from the lower bound.
  bar.SetPos(100);
  bar.Render(img);
  EXPECT_EQ(Pixel(img, 199, 10), QColor(1, 0, 254));
  bar.SetRange(50, 150);
  // Position 100 does not survive the new range; it returns to the lower bound, and the bar is
  // then empty.
  EXPECT_EQ(bar.GetPos(), 50);
  bar.Render(img);
  EXPECT_EQ(Pixel(img, 0, 10), bar.palette().color(QPalette::Button));
  // Now 100 lies halfway between 50 and 150, so the same pixels as in the first check must come
  // out.
  bar.SetPos(100);
  bar.Render(img);
  EXPECT_EQ(Pixel(img, 100, 10), QColor(127, 0, 128));
  EXPECT_EQ(Pixel(img, 101, 10), bar.palette().color(QPalette::Button));
  bar.show();
  kvtest::SaveScreen(&bar, "gradient-progress");
}

TEST(Led, DrawsItsCellCentredAndLetsMagentaThrough) {
  CLed led;
  led.SetLed(kLedGreen, kLedOn, kLedShapeRound);
  QImage img(48, 40, QImage::Format_RGB32);
  // An unusual fill colour makes pixels that the LED left alone recognisable.
  img.fill(QColor(1, 2, 3));
  led.Render(img);
  // Centred: the cell spans (8, 4) .. (39, 35); its middle is the lit green.
  EXPECT_EQ(Pixel(img, 8 + 16, 4 + 16), QColor(0, 255, 0));
  EXPECT_EQ(Pixel(img, 8, 4), QColor(1, 2, 3));  // transparent corner
  EXPECT_EQ(Pixel(img, 2, 20), QColor(1, 2, 3));

  led.SetLed(kLedRed, kLedOn, kLedShapeRound);
  QImage small(20, 20, QImage::Format_RGB32);
  small.fill(Qt::white);
  // A 20 pixel image cannot hold the 32 pixel cell. With the origin at 0, 0 the middle of the cell
  // is still visible at 16, 16.
  led.Render(small);
  // Too small: at the top-left corner, clipped.
  EXPECT_EQ(Pixel(small, 16, 16), QColor(255, 0, 0));
  led.SetLed(kLedRed, kLedOff, kLedShapeRound);
  // The image is not refilled, so the unlit LED has to paint over the red left by the previous
  // call.
  led.Render(small);
  EXPECT_NE(Pixel(small, 16, 16), QColor(255, 0, 0));

  led.resize(32, 32);
  led.SetLed(kLedGreen, kLedOn, kLedShapeRound);
  led.show();
  kvtest::SaveScreen(&led, "led");
}

TEST(Led, BlinkLightsThenGoesDark) {
  CLed led;
  led.SetLed(kLedRed, kLedOff, kLedShapeRound);
  led.Blink(30);
  EXPECT_TRUE(led.IsBlinking());
  // The LED was set to off, so being lit here shows that Blink switches it on at once and not
  // after the delay.
  EXPECT_EQ(led.Mode(), kLedOn);
  // The wait keeps events running, which a timed switch-off needs; 2000 ms is a generous limit for
  // a blink of 30.
  QTRY_VERIFY_WITH_TIMEOUT(!led.IsBlinking(), 2000);
  EXPECT_EQ(led.Mode(), kLedOff);
}

}  // namespace
