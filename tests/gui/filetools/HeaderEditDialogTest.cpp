// Dialog 115 as a person uses it: a name typed into the table, the range columns checked, a new
// rate entered, "Speichern", and the file's header read back.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "core/documents/KolvarDoc.h"
#include "core/filetools/FiletoolsFixture.h"
#include "core/filetools/HeaderFixture.h"
#include "gui/filetools/HeaderEditDialog.h"
#include "gui/shell/TestScreens.h"
#include "platform/UserReport.h"

namespace {

using EC = CHeaderEditControls;

// Drives the header editor on files in a temporary folder and judges it by what the files hold
// after saving. Each test writes its series, lists them in a CKolvarDoc, builds a CHeaderEdit on
// that document and a dialog on the editor, then works the controls. The files are written and
// listed before the editor is built, because its constructor already reports through the error
// variable. The dialog is declared last, so the document, report and editor it works with outlive
// it.
TEST(HeaderEditorWindow, EditedTableIsSavedIntoTheFile) {
  kvtest::TempDir dir;
  CKolvarDoc doc;
  doc.m_folder = dir.path().string() + "/";
  ftest::writeSeries(dir / "A.RSP", 300, 3, 2000, [](std::uint64_t s, int c) { return double(s % 30) - c; }, 40.0);
  CInputfileinfo r;
  r.FileName = "A.RSP";
  r.FormatCode = 300;
  doc.m_files.push_back(r);
  kv::ScriptedUserReport report;
  // Starts at 1 so that the check for 0 below proves the editor's constructor set it.
  int error = 1;
  CHeaderEdit editor(&doc, &error, &report);
  ASSERT_EQ(error, 0);
  CHeaderEditDialog dialog(editor);
  ASSERT_TRUE(dialog.onInitDialog());
  dialog.show();
  EXPECT_TRUE(qobject_cast<QRadioButton*>(dialog.Control(EC::kKeep))->isChecked());
  EXPECT_FALSE(dialog.Control(EC::kLength)->isEnabled());  // an RPC III length is not edited
  EXPECT_EQ(qobject_cast<QLabel*>(dialog.Control(EC::kRate))->text(), "512 Hz");

  // Row 3 is the second channel, read back below as names[1]; names[0] must still be "Ch1", which
  // shows that the edit stayed in its row.
  dialog.Table().SetItemText(3, 2, "Kraft vorne");
  dialog.Table().GetCellControl(1, 3)->OnClicked();  // the minimum's check box
  // The click was on column 3 only, so this holds the two range boxes together: checking the
  // minimum also checks the maximum.
  EXPECT_TRUE(dialog.Table().GetItemCheck(1, 4));
  dialog.Table().SetItemText(3, 3, "-25");
  dialog.Table().SetItemText(3, 4, "25");
  auto* rate = qobject_cast<QLineEdit*>(dialog.Control(EC::kRateEntry));
  QTest::keyClicks(rate, "204.8");
  QTest::mouseClick(qobject_cast<QPushButton*>(dialog.Control(EC::kEnterRate)), Qt::LeftButton);
  QTest::mouseClick(qobject_cast<QRadioButton*>(dialog.Control(EC::kDrive)), Qt::LeftButton);
  EXPECT_TRUE(dialog.Control(EC::kHalfFrames)->isEnabled());
  kvtest::SaveScreen(&dialog, "HeaderEditDialog");

  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  // The message is built only when the assertion fails, and a refusal may have come without a
  // report, hence the test for empty before taking the first text.
  ASSERT_EQ(dialog.result(), QDialog::Accepted) << (report.texts().empty() ? "" : report.texts()[0]);
  const auto s = ftest::readSeries(dir / "A.RSP");
  EXPECT_EQ(s.names[1], "Kraft vorne");
  EXPECT_NEAR(s.ranges[1], 25.0, 0.01);
  EXPECT_NEAR(s.rate, 204.8, 1e-4);  // DELTA_T is stored with eight digits
  EXPECT_EQ(s.timeType, "DRIVE");
  EXPECT_EQ(s.names[0], "Ch1");
}

TEST(HeaderEditorWindow, FramingChosenInTheListsIsWrittenIntoTheFiles) {
  kvtest::TempDir dir;
  CKolvarDoc doc;
  doc.m_folder = dir.path().string() + "/";
  for (const char* name : {"A.RSP", "B.RSP"}) {
    ftest::writeSeries(dir / name, 300, 2, 5000, [](std::uint64_t s, int c) { return double(s % 50) - c; }, 60.0);
    CInputfileinfo r;
    r.FileName = name;
    r.FormatCode = 300;
    doc.m_files.push_back(r);
  }
  // Read before the dialog opens, because saving rewrites B.RSP and the samples are compared
  // afterwards.
  const auto before = ftest::readSeries(dir / "B.RSP");
  kv::ScriptedUserReport report;
  int error = 1;
  CHeaderEdit editor(&doc, &error, &report);
  ASSERT_EQ(error, 0);
  CHeaderEditDialog dialog(editor);
  ASSERT_TRUE(dialog.onInitDialog());
  dialog.show();
  auto* frame = qobject_cast<QComboBox*>(dialog.Control(EC::kPointsPerFrame));
  auto* group = qobject_cast<QComboBox*>(dialog.Control(EC::kPointsPerGroup));
  // qobject_cast gives null for a control of another type, and the lines below dereference both
  // pointers.
  ASSERT_TRUE(frame && group);
  EXPECT_TRUE(frame->isEnabled());
  EXPECT_EQ(frame->currentText(), "1024");
  EXPECT_EQ(group->currentText(), "2048");
  // 4096 points per frame pull the group up; 2048 per group then pull the frame down.
  QTest::keyClick(frame, Qt::Key_Down);
  QTest::keyClick(frame, Qt::Key_Down);
  EXPECT_EQ(frame->currentText(), "4096");
  EXPECT_EQ(group->currentText(), "4096");
  QTest::keyClick(group, Qt::Key_Up);
  EXPECT_EQ(group->currentText(), "2048");
  EXPECT_EQ(frame->currentText(), "2048");
  kvtest::SaveScreen(&dialog, "HeaderEditDialog-framing");

  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  ASSERT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(report.texts().empty()) << report.texts()[0];
  // The lists were set once for the dialog, yet both files must carry the new framing.
  for (const char* name : {"A.RSP", "B.RSP"}) {
    const auto k = htest::rpcKeys(kvtest::readBytes(dir / name));
    EXPECT_EQ(k.at("PTS_PER_FRAME"), "2048") << name;
    EXPECT_EQ(k.at("PTS_PER_GROUP"), "2048") << name;
  }
  const auto after = ftest::readSeries(dir / "B.RSP");
  ASSERT_EQ(after.values.size(), 2u);
  EXPECT_EQ(after.values[1].size(), 6144u);  // three frames of 2048
  // Only the 5000 samples written above are compared. The third frame reaches to 6144, so the last
  // 1144 values are fill and have no counterpart to match.
  EXPECT_TRUE(std::equal(before.values[1].begin(), before.values[1].begin() + 5000, after.values[1].begin()));
}

}  // namespace
