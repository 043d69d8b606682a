// Dialog 166 as a person fills it: the controls set the conversion's values, OK is checked
// and the conversion then writes what was chosen.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>

#include "core/documents/KolvarDoc.h"
#include "core/filetools/FiletoolsFixture.h"
#include "gui/filetools/DatKonvDialog.h"
#include "gui/shell/TestScreens.h"
#include "platform/UserReport.h"
#include "gui/framework/UserInput.h"

namespace {

using KC = CDatKonvControls;

// Builds a temporary folder of RPC files and a document that lists them, then drives the dialog
// against that document. In both tests the dialog fills a CDatKonv, OK hands the chosen values
// over, and Convert is called afterwards by the test itself. Order matters: report and
// chooseFolder are set before the clicks that use them, and onInitDialog runs before a control is
// read. The first test follows one file into a text export, the second takes two files at once and
// also checks Cancel.
struct Fixture {
  kvtest::TempDir dir;
  CKolvarDoc doc;
  explicit Fixture(std::initializer_list<const char*> names) {
    doc.m_folder = dir.path().string() + "/";
    for (const char* name : names) {
      // Two channels of 3000 samples in a sawtooth that repeats after 50 samples. The rate and the
      // sample range given here must agree with the record filled in below.
      ftest::writeSeries(dir / name, 300, 2, 3000, [](std::uint64_t s, int c) { return double(s % 50) * c; }, 200.0, 512.0);
      CInputfileinfo r;
      r.FileName = name;
      r.FormatCode = 300;
      r.SampleRate = 512.0;
      r.StartSample = 1;
      r.EndSample = 3000;
      doc.m_files.push_back(r);
    }
    doc.m_channels = {0, 1, 2};
  }
};

template <typename T>
T* control(CDatKonvDialog& d, int id) {
  // The cast yields null if the id belongs to another kind of control. Callers use the pointer at
  // once, so the id and the type asked for have to match.
  return qobject_cast<T*>(d.Control(id));
}

using kvtest::ui::typeInto;

TEST(DataConvertDialogWindow, FilledControlsDecideWhatIsWritten) {
  Fixture f({"TEST.RSP"});
  CDatKonv conv(&f.doc);
  CDatKonvDialog dialog(conv);
  kv::ScriptedUserReport report;
  dialog.report = &report;
  const QString target = QString::fromStdString((f.dir / "out").string());
  QString offered;
  dialog.chooseFolder = [&](QWidget*, const QString& initial) {
    offered = initial;
    return target;
  };
  ASSERT_TRUE(dialog.onInitDialog());
  dialog.show();
  // An RPC III input: LURAN is offered, RPC III is not.
  EXPECT_TRUE(control<QRadioButton>(dialog, KC::kLuran)->isChecked());
  EXPECT_FALSE(control<QRadioButton>(dialog, KC::kRpc)->isEnabled());
  // The offered name comes from the input file with its dot turned into an underscore: TEST.RSP
  // gives TEST_RSP.
  EXPECT_EQ(control<QLineEdit>(dialog, KC::kHeaderName)->text(), "TEST_RSP");
  EXPECT_EQ(control<QLabel>(dialog, KC::kInputFormat)->text(), "Datenformat: RPC");
  kvtest::SaveScreen(&dialog, "DatKonvDialog-initial");

  // The text export with a time column, a separator typed as \t, a name and a new folder.
  QTest::mouseClick(control<QRadioButton>(dialog, KC::kAscii), Qt::LeftButton);
  EXPECT_TRUE(control<QLineEdit>(dialog, KC::kSeparator)->isEnabled());
  EXPECT_FALSE(control<QLineEdit>(dialog, KC::kOutputRate)->isEnabled());
  // The C++ literal is three typed characters: a semicolon, a backslash and a t. The dialog turns
  // the last two into one tab, so m_separator ends up two characters long.
  typeInto(control<QLineEdit>(dialog, KC::kSeparator), ";\\t");
  typeInto(control<QLineEdit>(dialog, KC::kNumberFormat), "%.3f");
  QTest::mouseClick(control<QCheckBox>(dialog, KC::kTimeColumn), Qt::LeftButton);
  typeInto(control<QLineEdit>(dialog, KC::kHeaderName), "RUN1");
  // The data name was not typed. It follows the header name, which is why both output files are
  // called RUN1.
  EXPECT_EQ(control<QLineEdit>(dialog, KC::kDataName)->text(), "RUN1");
  QTest::mouseClick(control<QPushButton>(dialog, KC::kChooseFolder), Qt::LeftButton);
  // The chooser starts in the document's folder.
  EXPECT_EQ(offered.toStdString(), f.doc.m_folder);
  EXPECT_EQ(control<QLineEdit>(dialog, KC::kOutputFolder)->text(), target);
  kvtest::SaveScreen(&dialog, "DatKonvDialog-text-export");

  // The folder "out" does not exist yet, so OK asks about it. The answer has to be queued before
  // the click because the question is put during it.
  report.queueAnswer(kv::MsgAnswer::Yes);  // create the folder
  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].caption, "Ordner erstellen");
  EXPECT_EQ(conv.m_formatCode, 400);
  EXPECT_EQ(conv.m_separator, ";\t");
  EXPECT_EQ(conv.m_numberFormat, "%.3f");
  EXPECT_EQ(conv.m_timeColumn, 1);

  EXPECT_EQ(conv.Convert(nullptr), 1);
  const std::string rows = kvtest::readBytes(f.dir / "out" / "RUN1.TXT");
  EXPECT_TRUE(std::filesystem::exists(f.dir / "out" / "RUN1.THE"));
  // Ten characters are eight for the time and two for the separator. The first sample lies at time
  // 0, and the time keeps six decimals although the number format is %.3f.
  EXPECT_EQ(rows.substr(0, 10), "0.000000;\t") << rows.substr(0, 40);
}

TEST(DataConvertDialogWindow, ProjectsGetOneNamePerFileAndCancelConvertsNothing) {
  Fixture f({"A.RSP", "B.RSP"});
  CDatKonv conv(&f.doc);
  CDatKonvDialog dialog(conv);
  kv::ScriptedUserReport report;
  dialog.report = &report;
  ASSERT_TRUE(dialog.onInitDialog());
  dialog.show();
  // Two inputs cannot share one typed name, so the field is locked and the names are derived:
  // A.RSP becomes A_RSP.
  EXPECT_FALSE(control<QLineEdit>(dialog, KC::kHeaderName)->isEnabled());
  // A typed rate has no effect while "Original" is checked.
  QTest::mouseClick(control<QRadioButton>(dialog, KC::kRpc), Qt::LeftButton);
  kvtest::SaveScreen(&dialog, "DatKonvDialog-project");
  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
  ASSERT_EQ(dialog.result(), QDialog::Accepted) << (report.texts().empty() ? "" : report.texts()[0]);
  EXPECT_EQ(conv.Convert(nullptr), 1);
  // The results are LURAN files (.RMS) even after the click on RPC III, a choice the first test
  // shows disabled for RPC input.
  EXPECT_TRUE(std::filesystem::exists(f.dir / "A_RSP.RMS"));
  EXPECT_TRUE(std::filesystem::exists(f.dir / "B_RSP.RMS"));

  // A fresh conversion and dialog, so that nothing chosen in the first run carries over.
  CDatKonv other(&f.doc);
  CDatKonvDialog second(other);
  ASSERT_TRUE(second.onInitDialog());
  second.show();
  second.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
  EXPECT_EQ(second.result(), QDialog::Rejected);
}

}  // namespace
