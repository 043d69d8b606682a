// The statistics choice as a person clicks it: the boxes follow the stored bits, the monitor
// needs the text file and the printer both, Excel shows the template choice, and the set-all
// button ticks and clears everything. OK hands back the bits and keeps them in the profile.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include "../grid/DialogTestSupport.h"
#include "../shell/TestScreens.h"
#include "gui/frequency/StatisticsChoiceDialog.h"
#include "platform/Profile.h"

namespace {

// Exercises kvgui::CSubStatistik from its constructor bits to the bits, template path and profile
// entry it hands back. TemplateChoice replaces the virtual ChooseTemplate() with a fixed answer,
// so a click on the browse button needs no person. Each test clicks inside the modal loop and has
// to end it with OK or Cancel. The profile is shared by the tests, so the two that press OK expect
// different stored values, 3 and 0.
class TemplateChoice : public kvgui::CSubStatistik {
 public:
  using CSubStatistik::CSubStatistik;
  std::string next = "/data/vorlage.xlsx";

 protected:
  std::string ChooseTemplate() override { return next; }
};

// Has to be called while the dialog runs, from within the actions given to runModal(), and the
// dialog must own a button box with an OK button, as neither pointer is checked.
void PressOk(QDialog& dlg) {
  QTest::mouseClick(dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

TEST(StatisticsChoiceDialog, OpensOnTheStoredBits) {
  struct Case {
    int bits;
    bool text, monitor, excel, printer;
    const char* setAll;
  };
  // The cases show the bit values: 1 is the text file and 4 is Excel. With 15 the four listed
  // boxes are ticked, yet the button still offers to set all, because dbaseBox() is missing;
  // adding 16 turns its text to clearing.
  for (const Case& c : {Case{15, true, true, true, true, "&alle setzen"},
                        Case{16 | 15, true, true, true, true, "&alle löschen"},
                        Case{1, true, false, false, false, "&alle setzen"},
                        Case{4, false, false, true, false, "&alle setzen"}}) {
    kvgui::CSubStatistik dlg(c.bits);
    const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
      EXPECT_EQ(dlg.textBox()->isChecked(), c.text) << c.bits;
      EXPECT_EQ(dlg.monitorBox()->isChecked(), c.monitor) << c.bits;
      EXPECT_EQ(dlg.excelBox()->isChecked(), c.excel) << c.bits;
      EXPECT_EQ(dlg.printerBox()->isChecked(), c.printer) << c.bits;
      EXPECT_EQ(dlg.setAllButton()->text(), QString::fromUtf8(c.setAll)) << c.bits;
      // isVisibleTo() asks whether the button is hidden within the dialog, whatever the state of
      // the window itself.
      EXPECT_EQ(dlg.browseButton()->isVisibleTo(&dlg), c.excel) << c.bits;
      dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(result, QDialog::Rejected);
  }
}

TEST(StatisticsChoiceDialog, BoxesDependOnEachOtherAndTheTemplateOnExcel) {
  TemplateChoice dlg(0);
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    EXPECT_FALSE(dlg.browseButton()->isVisibleTo(&dlg));
    dlg.printerBox()->click();  // the printer needs the text and the monitor
    EXPECT_TRUE(dlg.textBox()->isChecked());
    EXPECT_TRUE(dlg.monitorBox()->isChecked());
    dlg.textBox()->click();  // and goes with them
    EXPECT_FALSE(dlg.monitorBox()->isChecked());
    EXPECT_FALSE(dlg.printerBox()->isChecked());
    dlg.monitorBox()->click();
    EXPECT_TRUE(dlg.textBox()->isChecked());
    // Text and monitor are ticked here (1 + 2 = 3); Excel adds 4 and is taken away again below, so
    // 3 is what OK stores.
    dlg.excelBox()->click();
    ASSERT_TRUE(dlg.browseButton()->isVisibleTo(&dlg));
    dlg.browseButton()->click();
    EXPECT_EQ(dlg.templateEdit()->text(), "/data/vorlage.xlsx");
    kvtest::SaveScreen(&dlg, "statistics-choice-dialog");
    // Unticking Excel forgets the template.
    dlg.excelBox()->click();
    EXPECT_FALSE(dlg.browseButton()->isVisibleTo(&dlg));
    PressOk(dlg);
  });
  ASSERT_EQ(result, QDialog::Accepted);
  // Starts at a value no selection gives, so an untouched output would show.
  int bits = -1;
  dlg.GetSelection(&bits);
  EXPECT_EQ(bits, 3);
  // The "x" must be overwritten: without a template the function returns 0 and empties the string.
  std::string path = "x";
  EXPECT_EQ(dlg.GetExcelTemplate(&path), 0);
  EXPECT_EQ(path, "");
  EXPECT_EQ(kv::Profile::user().getInt("Standard", "Standard_Stat", -1), 3);
}

TEST(StatisticsChoiceDialog, SetAllTicksEverythingThenClearsIt) {
  TemplateChoice dlg(0);
  const int result = kvtest::runModal(dlg, [&] { return dlg.doModal(); }, [&] {
    dlg.setAllButton()->click();
    for (QCheckBox* b : {dlg.textBox(), dlg.monitorBox(), dlg.printerBox(), dlg.excelBox(), dlg.dbaseBox()})
      EXPECT_TRUE(b->isChecked()) << b->objectName().toStdString();
    EXPECT_EQ(dlg.setAllButton()->text(), QString::fromUtf8("&alle löschen"));
    EXPECT_TRUE(dlg.browseButton()->isVisibleTo(&dlg));
    dlg.browseButton()->click();
    // The same button now clears, because all five boxes are ticked; the template picked just
    // before has to go as well.
    dlg.setAllButton()->click();
    for (QCheckBox* b : {dlg.textBox(), dlg.monitorBox(), dlg.printerBox(), dlg.excelBox(), dlg.dbaseBox()})
      EXPECT_FALSE(b->isChecked()) << b->objectName().toStdString();
    EXPECT_FALSE(dlg.browseButton()->isVisibleTo(&dlg));
    PressOk(dlg);
  });
  ASSERT_EQ(result, QDialog::Accepted);
  int bits = -1;
  dlg.GetSelection(&bits);
  EXPECT_EQ(bits, 0);  // nothing ticked stores 0
  // A null pointer is accepted when just the return value is wanted.
  EXPECT_EQ(dlg.GetExcelTemplate(nullptr), 0);
  EXPECT_EQ(kv::Profile::user().getInt("Standard", "Standard_Stat", -1), 0);
}

}  // namespace
