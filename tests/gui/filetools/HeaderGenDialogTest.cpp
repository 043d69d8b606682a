// Dialog 175 as a person fills it: rate, length, channel count, a scrolled row, and the header
// file written on "Speichern".
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>

#include <cstdlib>

#include "core/documents/KolvarDoc.h"
#include "core/filetools/HeaderFixture.h"
#include "gui/filetools/HeaderGenDialog.h"
#include "gui/shell/TestScreens.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"
#include "gui/framework/UserInput.h"

namespace {

using GC = CHeaderGenControls;

// Fills the header generator dialog through its controls and reads the keys of the header file it
// writes. Each test builds a CHeaderGen on a document that supplies the folder, puts the dialog on
// it, and calls onInitDialog and show before touching a control; the visibility checks need the
// dialog shown. Typed values are followed by a click on their enter button, and the file is
// examined only after the dialog has closed.
template <typename T>
T* control(CHeaderGenDialog& d, int id) {
  // The result is null when the control is of another type, so T has to match the widget behind
  // the id.
  return qobject_cast<T*>(d.Control(id));
}

using kvtest::ui::typeInto;

TEST(HeaderGeneratorWindow, FilledDialogWritesTheHeader) {
  kvtest::TempDir dir;
  CKolvarDoc doc;
  doc.m_folder = dir.path().string() + "/";
  kv::ScriptedUserReport report;
  CHeaderGen gen(&doc, &report);
  CHeaderGenDialog dialog(gen);
  ASSERT_TRUE(dialog.onInitDialog());
  dialog.show();
  EXPECT_EQ(control<QLineEdit>(dialog, GC::kFileName)->text(), "DUMMY.RCO");
  EXPECT_TRUE(control<QRadioButton>(dialog, GC::kSeconds)->isChecked());
  EXPECT_FALSE(dialog.ScrollBar()->isVisible());
  EXPECT_FALSE(control<QLineEdit>(dialog, GC::kName[1])->isEnabled());

  typeInto(control<QLineEdit>(dialog, GC::kRateEntry), "1000");
  QTest::mouseClick(control<QPushButton>(dialog, GC::kEnterRate), Qt::LeftButton);
  EXPECT_EQ(control<QLabel>(dialog, GC::kRate)->text(), "1000 Hz");
  // The rate has to be entered first, since it converts the length: 2 seconds at 1000 Hz become
  // 2000 points once the unit is switched.
  typeInto(control<QLineEdit>(dialog, GC::kLength), "2");
  QTest::mouseClick(control<QPushButton>(dialog, GC::kEnterLength), Qt::LeftButton);
  QTest::mouseClick(control<QRadioButton>(dialog, GC::kPoints), Qt::LeftButton);
  EXPECT_EQ(control<QLineEdit>(dialog, GC::kLength)->text(), "2000 Pt");
  EXPECT_TRUE(control<QRadioButton>(dialog, GC::kPoints)->isChecked());
  EXPECT_FALSE(control<QRadioButton>(dialog, GC::kSeconds)->isChecked());

  typeInto(control<QLineEdit>(dialog, GC::kCount), "8");
  QTest::mouseClick(control<QPushButton>(dialog, GC::kEnterCount), Qt::LeftButton);
  EXPECT_TRUE(dialog.ScrollBar()->isVisible());
  EXPECT_EQ(dialog.ScrollBar()->maximum(), 4);
  // The scroll position is the number of the channel in the first row. Three steps lead from 1 to
  // 4, where the row with index 4 shows channel 4 + 4 = 8, the last one, so 4 is also the maximum.
  for (int i = 0; i < 3; ++i) dialog.ScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(dialog.ScrollBar()->value(), 4);
  EXPECT_EQ(control<QLineEdit>(dialog, GC::kNumber[4])->text(), "8");
  typeInto(control<QLineEdit>(dialog, GC::kName[4]), "Weg hinten");
  typeInto(control<QLineEdit>(dialog, GC::kRange[4]), "250");
  typeInto(control<QLineEdit>(dialog, GC::kUnit[4]), "mm");
  kvtest::SaveScreen(&dialog, "HeaderGenDialog");
  // Scrolling back before saving takes channel 8 out of its row, so its name, range and unit must
  // have been kept apart from the edit fields.
  dialog.ScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(control<QLineEdit>(dialog, GC::kNumber[0])->text(), "1");

  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  ASSERT_EQ(dialog.result(), QDialog::Accepted) << (report.texts().empty() ? "" : report.texts()[0]);
  // Not const, because operator[] is used below; a missing key then gives an empty text and a
  // failed check.
  auto k = htest::rpcKeys(kvtest::readBytes(dir / "DUMMY.RCO"));
  EXPECT_EQ(k["CHANNELS"], "8");
  EXPECT_EQ(k["FRAMES"], "2");
  EXPECT_NEAR(std::strtod(k["DELTA_T"].c_str(), nullptr), 0.001, 1e-12);
  EXPECT_EQ(k["DESC.CHAN_8"], "Weg hinten");
  EXPECT_EQ(k["UNITS.CHAN_8"], "mm");
  // The stored scale is the range divided by 32753, here 250 / 32753, about 0.00763.
  EXPECT_NEAR(std::strtod(k["SCALE.CHAN_8"].c_str(), nullptr) * 32753.0, 250.0, 1e-3);
  // Channel 7 was not edited and keeps its default name, so the text typed into the scrolled row
  // went to channel 8 alone.
  EXPECT_EQ(k["DESC.CHAN_7"], "Channel No.7");
}

TEST(HeaderGeneratorWindow, ChosenFileAndCancel) {
  kvtest::TempDir dir;
  CKolvarDoc doc;
  doc.m_folder = dir.path().string() + "/";
  CHeaderGen gen(&doc);
  CHeaderGenDialog dialog(gen);
  // Replaces the file selection, so no modal window blocks the test. It returns a full path, of
  // which the field shows just the file name.
  dialog.chooseFile = [&](QWidget*) { return QString::fromStdString((dir / "TEST.DCO").string()); };
  ASSERT_TRUE(dialog.onInitDialog());
  dialog.show();
  QTest::mouseClick(control<QPushButton>(dialog, GC::kChooseFile), Qt::LeftButton);
  EXPECT_EQ(control<QLineEdit>(dialog, GC::kFileName)->text(), "TEST.DCO");
  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(std::filesystem::exists(dir / "TEST.DCO"));
}

}  // namespace
