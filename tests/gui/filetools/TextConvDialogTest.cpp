// Dialogs 1546 and 200 as a person uses them: text files collected from one folder, options
// set, OK, the column information confirmed, and the converted files checked.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <fstream>

#include "core/filetools/FiletoolsFixture.h"
#include "core/filetools/TextConv.h"
#include "core/filetools/TextInfo.h"
#include "gui/filetools/TextConvDialog.h"
#include "gui/filetools/TextInfoDialog.h"
#include "gui/shell/TestScreens.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "gui/framework/UserInput.h"

namespace {

// Takes text files through both conversion dialogs and checks the series that come out.
// CTextConvDialog collects the files and the output format into a CTextConv; ConvertInteractive
// then hands a CTextInfo to a callback, where CTextInfoDialog lets the columns be confirmed before
// the conversion goes on. Reports go to a scripted object, so refusals can be read as text. The
// preferred format comes from the user profile, which the tests share, so a test that depends on
// it writes it before creating its dialog.
template <typename T>
T* control(QWidget& d, int id) {
  // The widgets carry their control number as object name. The search covers nested children and
  // gives null when the number belongs to a widget of another type.
  return d.findChild<T*>(QString::number(id));
}

using kvtest::ui::typeInto;

// Clears the old selection first, so exactly the named entries are selected afterwards; a name
// that is not in the list is passed over.
void selectNamed(QListWidget* list, std::initializer_list<const char*> names) {
  list->clearSelection();
  for (const char* n : names)
    for (QListWidgetItem* item : list->findItems(n, Qt::MatchExactly)) item->setSelected(true);
}

QStringList texts(QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

// Writes a heading line and tab-separated rows 0.01 s apart, which is 100 Hz. With offset 100, row
// 5 holds 0.05, 105 and -2.5. Binary mode keeps the line ends as a single newline on every
// platform.
void writeText(const std::filesystem::path& p, int rows, double offset) {
  std::ofstream out(p, std::ios::binary);
  out << "Zeit\tKraft\tWeg\n";
  for (int r = 0; r < rows; ++r) out << r * 0.01 << "\t" << offset + r << "\t" << -r * 0.5 << "\n";
}

TEST(TextConversionWindow, FilesFromOneFolderAreConvertedWithTheChosenOptions) {
  kvtest::TempDir dir;
  writeText(dir / "ABC.TXT", 40, 0.0);
  writeText(dir / "RUN2.TXT", 40, 100.0);
  kvtest::writeBytes(dir / "ALT.RMS.TXT", "1\n");
  std::filesystem::create_directory(dir / "SUB");
  // Must come before onInitDialog, which preselects the output format from this entry; radio
  // button 974 is checked for it below.
  kv::Profile::user().writeString("Last_used", "Default_file_format", "RPC_RESPONSE");
  kv::ScriptedUserReport report;

  CTextConv conv;
  CTextConvDialog dialog(conv, QString::fromStdString(dir.path().string()));
  dialog.report = &report;
  ASSERT_TRUE(dialog.onInitDialog());
  dialog.show();
  EXPECT_TRUE(control<QRadioButton>(dialog, 974)->isChecked());
  QListWidget* files = control<QListWidget>(dialog, 1120);
  QListWidget* chosen = control<QListWidget>(dialog, 109);
  // The subfolder SUB is missing here because this list shows files only.
  EXPECT_EQ(texts(files), (QStringList{"ABC.TXT", "ALT.RMS.TXT", "RUN2.TXT"}));

  // A LURAN name is refused and stays; the others move, and the folder list locks.
  selectNamed(files, {"ABC.TXT", "ALT.RMS.TXT"});
  QTest::mouseClick(control<QPushButton>(dialog, 104), Qt::LeftButton);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "ALT.RMS.TXT\nDateien mit Extension *.DAT u. *.RMS sind nicht erlaubt!!");
  EXPECT_EQ(texts(chosen), QStringList{"ABC.TXT"});
  EXPECT_FALSE(control<QListWidget>(dialog, 1121)->isEnabled());
  selectNamed(files, {"RUN2.TXT"});
  QTest::mouseClick(control<QPushButton>(dialog, 104), Qt::LeftButton);
  EXPECT_EQ(texts(chosen), (QStringList{"ABC.TXT", "RUN2.TXT"}));

  // Removed and added again; the folder list comes back only when the selection is empty.
  selectNamed(chosen, {"RUN2.TXT"});
  QTest::mouseClick(control<QPushButton>(dialog, 105), Qt::LeftButton);
  // ABC.TXT is still chosen, so the folder list stays locked and the selection remains within one
  // folder.
  EXPECT_FALSE(control<QListWidget>(dialog, 1121)->isEnabled());
  selectNamed(files, {"RUN2.TXT"});
  QTest::mouseClick(control<QPushButton>(dialog, 104), Qt::LeftButton);

  typeInto(control<QLineEdit>(dialog, 535), "1");
  // Overrides the format preselected from the profile. The choice arrives in the converter as code
  // 100 with the extension .RMS, checked after OK.
  QTest::mouseClick(control<QRadioButton>(dialog, 972), Qt::LeftButton);
  EXPECT_TRUE(control<QRadioButton>(dialog, 972)->isChecked());
  EXPECT_FALSE(control<QRadioButton>(dialog, 974)->isChecked());
  kvtest::SaveScreen(&dialog, "TextConvDialog");

  // A path typed into the name field is refused.
  typeInto(control<QLineEdit>(dialog, 1152), "/tmp/x.txt");
  // Emptied so that the count of one below refers to this refusal and not to the earlier one.
  report.clear();
  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  // 0 is also the value of QDialog::Rejected, so this only shows that OK was not accepted; the
  // report text below gives the reason.
  EXPECT_EQ(dialog.result(), 0);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_NE(report.texts()[0].find("EINEM Verzeichnis"), std::string::npos);
  typeInto(control<QLineEdit>(dialog, 1152), "");
  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(conv.OutputCode(), 100);
  EXPECT_EQ(conv.OutputExtension(), ".RMS");

  // The column information as a person confirms it: the first column is time, 100 Hz.
  bool shown = false;
  // The callback's return value tells the converter whether the columns were confirmed, so it
  // passes on the result of the column dialog.
  const bool ok = conv.ConvertInteractive([&](CTextInfo& info) {
    CTextInfoDialog columns(info);
    EXPECT_TRUE(columns.onInitDialog());
    columns.show();
    shown = true;
    EXPECT_EQ(columns.Table().GetItemText(0, 1), "Kanalbezeichnung");
    EXPECT_EQ(columns.Table().GetItemText(2, 1), "Channel 2");
    // Row 2 describes the second text column, as row 0 is the heading. With the first column taken
    // as time, this column becomes output channel 0.
    columns.Table().SetItemText(2, 1, "Kraft");
    columns.Table().SetItemText(2, 2, "kN");
    QTest::mouseClick(control<QCheckBox>(columns, 593), Qt::LeftButton);  // time first
    typeInto(control<QLineEdit>(columns, 339), "100");
    kvtest::SaveScreen(&columns, "TextInfoDialog");
    columns.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    return columns.result() == QDialog::Accepted;
  });
  // Checked apart from ok, because a conversion that never asked for the columns could also return
  // true.
  ASSERT_TRUE(shown);
  ASSERT_TRUE(ok);
  const auto out = ftest::readSeries(dir / "RUN2.RMS");
  // Three text columns less the time column leave two channels.
  ASSERT_EQ(out.channels, 2);
  EXPECT_EQ(out.names[0], "Kraft");
  EXPECT_EQ(out.units[0], "kN");
  EXPECT_NEAR(out.rate, 100.0, 1e-4);
  // Sample 5 of RUN2 is 100 + 5. The same sample of ABC would be 5, so this also shows that the
  // two files were not mixed up.
  EXPECT_NEAR(out.values[0][5], 105.0, 0.01);
  EXPECT_TRUE(std::filesystem::exists(dir / "ABC.RMS"));
}

TEST(TextConversionWindow, NothingChosenIsRefusedAndCancelConvertsNothing) {
  kvtest::TempDir dir;
  writeText(dir / "ABC.TXT", 10, 0.0);
  kv::ScriptedUserReport report;
  CTextConv conv;
  CTextConvDialog dialog(conv, QString::fromStdString(dir.path().string()));
  dialog.report = &report;
  ASSERT_TRUE(dialog.onInitDialog());
  dialog.show();
  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "Es muss mindestens eine Datei auswäht werden!");
  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  // A default-constructed directory_iterator marks the end, so this counts the folder's entries:
  // only the text file written above is left.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// The type chosen in one row has to spread to all three, in the table at once and in the CTextInfo
// after OK.
TEST(TextColumnInfoWindow, TypeOfOneRowIsTakenByAll) {
  kv::Profile::user().writeString("Last_used", "Default_file_format", "LURAN");
  CTextInfo info(3);
  // Set before the dialog is built, which then shows the first-column check box disabled, and
  // field 462 with it.
  info.firstColumnBoxEnabled = 0;
  CTextInfoDialog dialog(info);
  ASSERT_TRUE(dialog.onInitDialog());
  dialog.show();
  EXPECT_FALSE(control<QCheckBox>(dialog, 593)->isEnabled());
  EXPECT_FALSE(control<QLineEdit>(dialog, 462)->isEnabled());
  dialog.Table().GetCellControl(2, 3)->SetCurSel(1);  // INT32 chosen in row 2
  EXPECT_EQ(dialog.Table().GetCellControl(1, 3)->GetCurSel(), 1);
  EXPECT_EQ(dialog.Table().GetCellControl(3, 3)->GetCurSel(), 1);
  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  // One entry for each of the three columns, all 32 bits wide from the single INT32 choice.
  EXPECT_EQ(info.bits, (std::vector<int>{32, 32, 32}));
}

}  // namespace
