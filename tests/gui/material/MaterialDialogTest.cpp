// The material database as a person uses it: a folder of material files, the pages of each data
// set filled from the file, edits found and written (or asked about again after a failed
// write), sets added and removed, the pickers, and on OK the curve handed to the S-N dialog.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <filesystem>

#include "core/material/MaterialDatabase.h"
#include "core/material/MaterialFixture.h"
#include "gui/material/MaterialPageWidgets.h"
#include "gui/material/MaterialPickers.h"
#include "gui/material/Werkstoffdatenbank.h"
#include "gui/shell/TestScreens.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using kv::MsgAnswer;

// Drives the material window through its real widgets against a temporary folder, while a scripted
// report stands in for the person answering its questions. Answers are queued before the action
// that asks for them, because a question comes up inside the selection, click or call that causes
// it. The tests then compare the texts asked with the expected list, so a question too many fails
// as well as a missing one. What was written is read back through a separate CWerkstoffFile, which
// makes the check rest on the disk and not on the window's memory. The reference bytes serve
// twice: as the content of A.kvd, and as the measure for "this file was not touched".
std::string reference() { return kvtest::readBytes(kvtest::fixturesDir() / "material" / "reference.kvd"); }

// The clock is the first member, so it is set before the directory exists and released after the
// directory is gone. Tests declare the Folder before the window that works on it, so the files
// outlive the window.
struct Folder {
  mtest::StampClock clock{2026, 12, 17, 8, 0, 0};
  kvtest::TempDir dir;
  Folder() {
    // A.kvd sorts first and is therefore the file the window opens on; the tests rely on this when
    // they select sets without choosing a file.
    kvtest::writeBytes(dir / "A.kvd", reference());
    // A title and an S-N set without curves.
    kvtest::writeBytes(dir / "B.KVD", mtest::crlf({"    -1", "   201", "B", "    -1", "    -1", "   223",
                                                   "LEER", "    -1"}));
    // Stays out of the list while the extension is "kvd" and becomes the one entry once the
    // extension is "txt". B.KVD, in capitals, is listed under "kvd", so the match ignores case.
    kvtest::writeBytes(dir / "notes.txt", "x");
  }
  // Has no separator at the end. Tests append a slash or backslash themselves and expect the
  // window to show or store the path without it.
  std::string path() const { return dir.path().string(); }
};

// The report is declared before the window that holds a pointer to it, so it is destroyed after
// the window and the pointer stays valid throughout.
struct Dialog {
  kv::ScriptedUserReport report;
  CWerkstoffdatenbank d;
  // The report is attached before the path is set, because setting the path already lists the
  // folder and loads a file, and anything said then must be recorded.
  explicit Dialog(const std::string& folder) {
    d.report = &report;
    d.SetDatabasePath(folder);
    d.show();
  }
  // Controls are found by number, and a number is unique only within its own window or page: 1082
  // is the list of sets here and an edit field on the cyclic page.
  QListWidget* files() { return qobject_cast<QListWidget*>(d.Control(1001)); }
  QListWidget* sets() { return qobject_cast<QListWidget*>(d.Control(1082)); }
  // Keeps the order of display, so a comparison with the result checks the sorting as well as the
  // content.
  QStringList texts(QListWidget* l) {
    QStringList out;
    for (int i = 0; i < l->count(); ++i) out << l->item(i)->text();
    return out;
  }
  // Takes the full entry, such as "218 (0) - Festigkeitsdaten": set type, index counted from 0,
  // then the name. A failed ASSERT here leaves this helper but not the calling test, which goes on
  // with the old selection. Making the item current emits the list's signal at once, so the pages
  // are filled when this returns.
  void selectSet(const QString& entry) {
    const auto found = sets()->findItems(entry, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << entry.toStdString();
    sets()->setCurrentItem(found.front());
  }
  void selectFile(const QString& name) {
    const auto found = files()->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    files()->setCurrentItem(found.front());
  }
};

// Sends key events instead of calling setText, so validators and handlers for edited text run as
// they do for a person. Handlers also see each intermediate text: typing "300" passes through "3"
// and "30".
void typeInto(QLineEdit* e, const QString& text) {
  e->selectAll();
  QTest::keyClick(e, Qt::Key_Delete);
  QTest::keyClicks(e, text);
}

// One joined string lets a single comparison check the number, order and titles of the tabs.
QString tabTitles(QTabWidget* t) {
  QStringList out;
  for (int i = 0; i < t->count(); ++i) out << t->tabText(i);
  return out.join("|");
}

TEST(MaterialDatabaseWindow, ListsTheFolderAndFillsThePagesOfEverySet) {
  Folder folder;
  // The trailing backslash is deliberate: the path field must show the folder without it.
  Dialog w(folder.path() + "\\");
  EXPECT_EQ(w.texts(w.files()), (QStringList{"A.kvd", "B.KVD"}));
  EXPECT_EQ(qobject_cast<QLineEdit*>(w.d.Control(389))->text().toStdString(), folder.path());
  EXPECT_EQ(qobject_cast<QLineEdit*>(w.d.Control(1083))->text(), "kvd");
  // Sets are grouped by index first and by type second, so all sets with index 0 come before those
  // with index 1. The first entry, a title, is selected on opening.
  EXPECT_EQ(w.texts(w.sets()),
            (QStringList{"201 (0) - Titel", "218 (0) - Festigkeitsdaten", "223 (0) - Woehlerlinien",
                         "201 (1) - Titel", "218 (1) - Festigkeitsdaten", "223 (1) - Woehlerlinien"}));
  EXPECT_EQ(tabTitles(w.d.Tabs()), "Titel");
  EXPECT_EQ(w.d.TitlePage()->Field(1004)->text(), "Vergütungsstahl 42CrMo4");
  EXPECT_EQ(w.d.TitlePage()->Field(1008)->text(), "08:00:00");
  EXPECT_TRUE(w.d.TitlePage()->Field(1007)->isReadOnly());
  kvtest::SaveScreen(&w.d, "Werkstoffdatenbank-Titel");

  w.selectSet("218 (0) - Festigkeitsdaten");
  EXPECT_EQ(tabTitles(w.d.Tabs()),
            "F - Allgemein|F - E-Modul|F - E-Modul (nichtlinear)|F - zyklisch-stabilisiert|F - Werte");
  // The number format belongs to the field: four decimals with an exponent here, a plain integer
  // for 1016, and two or four fixed decimals on other pages.
  EXPECT_EQ(w.d.GeneralStrengthPage()->Field(1020)->text(), "3.0000e-01");
  EXPECT_EQ(w.d.GeneralStrengthPage()->Field(1016)->text(), "20");
  EXPECT_EQ(w.d.ModulusPage()->Field(1018)->text(), "2.1000e+05");
  EXPECT_EQ(w.d.ModulusPage()->Field(1029)->text(), "900.50");
  EXPECT_EQ(w.d.PointsPage()->GetPointCount(), 2);
  EXPECT_DOUBLE_EQ(w.d.PointsPage()->GetStress(0), 100.25);
  EXPECT_EQ(w.d.PointsPage()->Field(1015)->text(), "2");
  EXPECT_EQ(w.d.CyclicPage()->Field(1082)->text(), "-0.0870");
  EXPECT_EQ(w.d.StrengthValuesPage()->Field(1034)->text(), "480.00");  // alternating, bending
  // Screen names in the order of the five tabs checked above; the loop pairs them by index, so a
  // changed tab order has to be followed here.
  const char* names[] = {"F-Allgemein", "F-E-Modul", "F-E-Modul-nichtlinear", "F-zyklisch", "F-Werte"};
  for (int i = 0; i < 5; ++i) {
    w.d.Tabs()->setCurrentIndex(i);
    kvtest::SaveScreen(&w.d, QString("Werkstoffdatenbank-") + names[i]);
  }

  w.selectSet("223 (0) - Woehlerlinien");
  EXPECT_EQ(tabTitles(w.d.Tabs()), "W - Allgemein|W - Daten");
  EXPECT_EQ(w.d.SnGeneralPage()->Field(471)->text(), "42CrMo4");
  CPgWLDaten* page = w.d.SnDataPage();
  // Curves are counted from 1 for the person, while the curves array counts from 0: "1 von 2" is
  // curves[0].
  EXPECT_EQ(qobject_cast<QLineEdit*>(page->Control(1080))->text(), "1 von 2");
  EXPECT_EQ(page->Field(1087)->text(), "420.00");
  EXPECT_EQ(qobject_cast<QLabel*>(page->Control(1069))->text(), "Neigung der Wöhlerlinie");
  kvtest::SaveScreen(&w.d, "Werkstoffdatenbank-W-Allgemein");
  w.d.Tabs()->setCurrentIndex(1);
  kvtest::SaveScreen(&w.d, "Werkstoffdatenbank-W-Daten");
  EXPECT_TRUE(w.report.requests().empty());  // nothing was edited, nothing asked
}

TEST(MaterialDatabaseWindow, AnEditIsFoundAndWrittenWhenAnotherFileIsChosen) {
  Folder folder;
  Dialog w(folder.path());
  w.selectSet("218 (0) - Festigkeitsdaten");
  // Field 1020 of this page is staticModulus[1]. The neighbour staticModulus[0] is checked below
  // to still be 210000, which shows that the edit landed in its own slot.
  typeInto(w.d.ModulusPage()->Field(1020), "1.5e5");
  typeInto(w.d.CyclicPage()->Field(1086), "abc");  // not a number: read as 0, as it was
  // Two pages were edited, yet one answer is enough: the question is put once for the file, not
  // once per page.
  w.report.queueAnswer(MsgAnswer::Yes);
  w.selectFile("B.KVD");
  ASSERT_EQ(w.report.texts(), (std::vector<std::string>{SaveQuestion("A.kvd")}));
  EXPECT_EQ(w.report.requests()[0].caption, "Speichern");
  EXPECT_EQ(w.d.GetFileName(), "B.KVD");

  CWerkstoffFile back;
  back.SetPath((folder.dir / "A.kvd").string());
  ASSERT_TRUE(back.ReadMaterialFile());
  EXPECT_DOUBLE_EQ(back.strengths[0]->staticModulus[1], 1.5e5);
  EXPECT_DOUBLE_EQ(back.strengths[0]->logStdDeviation, 0);
  EXPECT_DOUBLE_EQ(back.strengths[0]->staticModulus[0], 210000);

  // Back on A, selecting sets without edits asks nothing.
  w.report.clear();
  // Reads A.kvd again after the save. Had the change mark survived the write, or had filling the
  // pages counted as an edit, one of the next selections would ask.
  w.selectFile("A.kvd");
  w.selectSet("223 (1) - Woehlerlinien");
  w.selectSet("201 (1) - Titel");
  EXPECT_TRUE(w.report.requests().empty());
}

TEST(MaterialDatabaseWindow, ACurveEditedBeforeSteppingAwayIsWritten) {
  Folder folder;
  Dialog w(folder.path());
  w.selectSet("223 (0) - Woehlerlinien");
  CPgWLDaten* page = w.d.SnDataPage();
  // Jumps to the last curve, the second of two, so the value typed next belongs to curves[1].
  QTest::mouseClick(qobject_cast<QPushButton*>(page->Control(1067)), Qt::LeftButton);  // ">>"
  typeInto(page->Field(1087), "0.45");
  QTest::mouseClick(qobject_cast<QPushButton*>(page->Control(1065)), Qt::LeftButton);  // "<"
  // Stepping back stores the typed value in the curve being left before the fields are refilled.
  // The page must still count as changed although it now shows an unedited curve; otherwise the
  // edit would be lost without a question.
  EXPECT_EQ(page->ShownCurve(), 1);
  EXPECT_TRUE(page->changed);
  w.report.queueAnswer(MsgAnswer::Yes);
  w.selectFile("B.KVD");
  EXPECT_EQ(w.report.texts(), (std::vector<std::string>{SaveQuestion("A.kvd")}));
  CWerkstoffFile back;
  back.SetPath((folder.dir / "A.kvd").string());
  ASSERT_TRUE(back.ReadMaterialFile());
  // Field 1087 is param[2]. The second curve has the new 0.45 and the first keeps 420, so the
  // value was not stored under the curve shown at the time of saving.
  EXPECT_DOUBLE_EQ(back.snSets[0]->curves[1]->param[2], 0.45);
  EXPECT_DOUBLE_EQ(back.snSets[0]->curves[0]->param[2], 420);
  EXPECT_FALSE(page->changed);
}

TEST(MaterialDatabaseWindow, AFailedWriteKeepsTheEditsAndAsksAgain) {
  Folder folder;
  Dialog w(folder.path());
  w.selectSet("218 (0) - Festigkeitsdaten");
  typeInto(w.d.GeneralStrengthPage()->Field(1017), "1e12");  // does not fit ten columns
  // Yes fails; the question comes again, and No, then a save under another name that is
  // cancelled, discards the edit.
  w.report.queueAnswer(MsgAnswer::Yes);
  // Acknowledges the error message, which takes an answer from the queue like a question does.
  // Without it the following answers would move up by one.
  w.report.queueAnswer(MsgAnswer::Ok);
  w.report.queueAnswer(MsgAnswer::No);
  w.report.queueAnswer(MsgAnswer::Yes);
  int offered = 0;
  // Replaces the file chooser, which would otherwise wait for a person. An empty name means
  // cancelled, and the counter proves that the chooser was reached once.
  w.d.chooseSaveFile = [&](QWidget*, const QString&) {
    ++offered;
    return QString();
  };
  w.selectFile("B.KVD");
  const auto requests = w.report.requests();
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].text, SaveQuestion("A.kvd"));
  // rfind with start 0 returns 0 only if the text begins with this phrase. The rest is checked
  // separately for the name of the field that did not fit.
  EXPECT_EQ(requests[1].text.rfind("Fehler beim Speichern", 0), 0u);
  EXPECT_NE(requests[1].text.find("Probentemperatur"), std::string::npos);
  EXPECT_EQ(requests[2].text, SaveQuestion("A.kvd"));
  EXPECT_EQ(requests[3].text, SaveAsQuestion("A.kvd"));
  EXPECT_EQ(requests[3].defaultAnswer, MsgAnswer::No);
  EXPECT_EQ(offered, 1);
  // A failed write must not leave a truncated or half-written file: the old content is compared
  // byte for byte.
  EXPECT_EQ(kvtest::readBytes(folder.dir / "A.kvd"), reference());
}

TEST(MaterialDatabaseWindow, SaveUnderAnotherNameListsTheFolderAgain) {
  Folder folder;
  Dialog w(folder.path());
  w.selectSet("201 (1) - Titel");
  typeInto(w.d.TitlePage()->Field(1003), "9");
  // No refuses to overwrite A.kvd; the Yes after it accepts saving under another name.
  w.report.queueAnswer(MsgAnswer::No);
  w.report.queueAnswer(MsgAnswer::Yes);
  w.d.chooseSaveFile = [&](QWidget*, const QString& initial) {
    EXPECT_EQ(initial.toStdString(), folder.path() + "/A.kvd");
    // This name sorts before A.kvd, so the new listing shifts the rows of the other files. The
    // shift must not be taken for another change of file that asks again.
    return QString::fromStdString((folder.dir / "0-copy.kvd").string());
  };
  w.selectFile("B.KVD");
  EXPECT_EQ(w.report.requests().size(), 2u);  // asked once, not again after the save
  EXPECT_EQ(w.texts(w.files()), (QStringList{"0-copy.kvd", "A.kvd", "B.KVD"}));
  CWerkstoffFile copy;
  copy.SetPath((folder.dir / "0-copy.kvd").string());
  ASSERT_TRUE(copy.ReadMaterialFile());
  EXPECT_EQ(copy.titles[1]->version, "9");
  EXPECT_EQ(kvtest::readBytes(folder.dir / "A.kvd"), reference());
}

// A new S-N set shows its first curve ready to be filled in: the fields take typing.
TEST(MaterialDatabaseWindow, ANewSnSetHasAnEditableCurve) {
  Folder folder;
  Dialog w(folder.path());
  // Stands in for running the picker modally. Since nothing executes the dialog, onInitDialog has
  // to be called by hand to fill its fields, and the returned true reports that it was accepted.
  w.d.runAddPicker = [&](CAddDatensatz& p) {
    p.onInitDialog();
    qobject_cast<QRadioButton*>(p.Control(1094))->setChecked(true);  // the number proposed: 2
    // Called through QDialog, where accept is public; it is virtual, so an override in the picker
    // still runs.
    static_cast<QDialog&>(p).accept();
    return true;
  };
  w.report.queueAnswer(MsgAnswer::Yes);  // saved, and read back
  w.d.OnAddDataSet();
  w.selectSet("223 (2) - Woehlerlinien");
  CPgWLDaten* page = w.d.SnDataPage();
  EXPECT_EQ(qobject_cast<QLineEdit*>(page->Control(1080))->text(), "1 von 1");
  EXPECT_TRUE(page->Field(1087)->isEnabled());
  typeInto(page->Field(1087), "350");
  EXPECT_EQ(page->Field(1087)->text(), "350");
}

TEST(MaterialDatabaseWindow, SetsAreAddedOnlyIntoFreeSlotsAndRemovedAfterAsking) {
  Folder folder;
  Dialog w(folder.path());
  // Captured by reference, so changing it between calls makes the same picker enter another
  // number: 0 is taken, 10 is out of range, 2 is free.
  QString number = "0";
  w.d.runAddPicker = [&](CAddDatensatz& p) {
    p.onInitDialog();
    // The proposal is the first free number, here 2 because sets 0 and 1 exist. It holds on all
    // three openings, since the two refused adds leave the count at 2.
    EXPECT_EQ(qobject_cast<QLineEdit*>(p.Control(1089))->text(), "2");
    EXPECT_EQ(qobject_cast<QLineEdit*>(p.Control(1096))->text(), "2");
    qobject_cast<QRadioButton*>(p.Control(1088))->setChecked(true);
    typeInto(qobject_cast<QLineEdit*>(p.Control(1089)), number);
    kvtest::SaveScreen(&p, "CAddDatensatz");
    static_cast<QDialog&>(p).accept();
    return true;
  };
  w.d.OnAddDataSet();
  EXPECT_EQ(w.report.texts(), (std::vector<std::string>{"Datensatz existiert bereits!!"}));
  // Slots run from 0 to 9, so 10 is the smallest number past the end.
  number = "10";  // an eleventh title set
  w.d.OnAddDataSet();
  ASSERT_EQ(w.report.texts().size(), 2u);
  EXPECT_EQ(w.report.texts()[1], AddSetMessage(AddSetResult::OutOfRange));
  EXPECT_EQ(w.d.GetTitleCount(), 2);
  // The refused adds still leave the file marked as changed: the next prompt asks.
  w.report.clear();
  // Declining takes two answers: No to saving the file, then No to saving it under another name.
  w.report.queueAnswer(MsgAnswer::No);
  w.report.queueAnswer(MsgAnswer::No);
  w.d.AskSaveChanges();
  EXPECT_EQ(w.report.texts().size(), 2u);

  number = "2";
  w.report.clear();
  // An add that succeeds leads straight to the save question, whereas the refused ones only gave
  // their message.
  w.report.queueAnswer(MsgAnswer::Yes);
  w.d.OnAddDataSet();
  EXPECT_EQ(w.report.texts(), (std::vector<std::string>{SaveQuestion("A.kvd")}));
  EXPECT_EQ(w.d.GetTitleCount(), 3);
  EXPECT_TRUE(w.sets()->findItems("201 (2) - Titel", Qt::MatchExactly).size() == 1);

  w.selectSet("223 (1) - Woehlerlinien");
  w.report.clear();
  w.report.queueAnswer(MsgAnswer::No);  // keep it
  w.d.OnRemoveDataSet();
  EXPECT_EQ(w.report.texts(), (std::vector<std::string>{RemoveQuestion(223, 1)}));
  EXPECT_EQ(w.report.requests()[0].defaultAnswer, MsgAnswer::No);
  EXPECT_EQ(w.d.GetSnCurveSetCount(), 2);
  w.report.clear();
  // Removal asks twice, first whether to delete and then whether to save. Only after the second
  // Yes does the file on disk lose the set.
  w.report.queueAnswer(MsgAnswer::Yes);  // delete
  w.report.queueAnswer(MsgAnswer::Yes);  // and save
  w.d.OnRemoveDataSet();
  EXPECT_EQ(w.d.GetSnCurveSetCount(), 1);
  CWerkstoffFile back;
  back.SetPath((folder.dir / "A.kvd").string());
  ASSERT_TRUE(back.ReadMaterialFile());
  EXPECT_EQ(back.snSetCount, 1);
  // The title added earlier in this test is still there, so the removal touched nothing but the
  // S-N set.
  EXPECT_EQ(back.titleCount, 3);
}

TEST(MaterialDatabaseWindow, OkHandsTheShownCurveToTheCaller) {
  Folder folder;
  kvtest::TempDir profileDir;
  kv::Profile profile(profileDir / "profile.ini");
  // Stored with a trailing slash; at the end the profile must hold the path without it.
  profile.writeString("Last_used", "WerkstoffDB_Pfad", folder.path() + "/");
  kv::ScriptedUserReport report;
  report.queueAnswer(MsgAnswer::No);
  report.queueAnswer(MsgAnswer::No);
  // The callback takes the place of the modal run: it shows the window, acts in it and returns the
  // dialog's result, from which the caller learns whether OK was pressed.
  const CMaterialCurveChoice choice = RunMaterialDatabase(nullptr, profile, report, [&](CWerkstoffdatenbank& d) {
    d.show();
    auto* sets = qobject_cast<QListWidget*>(d.Control(1082));
    sets->setCurrentItem(sets->findItems("223 (0) - Woehlerlinien", Qt::MatchExactly).front());
    d.Tabs()->setCurrentIndex(1);
    CPgWLDaten* page = d.SnDataPage();
    QTest::mouseClick(qobject_cast<QPushButton*>(page->Control(1066)), Qt::LeftButton);  // ">"
    EXPECT_EQ(page->ShownCurve(), 2);
    EXPECT_EQ(qobject_cast<QLabel*>(page->Control(1069))->text(), "UNT");
    // Returns to the first curve before typing, because the curve shown when OK is pressed is the
    // one handed on.
    QTest::mouseClick(qobject_cast<QPushButton*>(page->Control(1064)), Qt::LeftButton);  // "<<"
    typeInto(page->Field(1087), "400");
    typeInto(page->Field(1085), "1e6");
    QTest::mouseClick(d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    return d.result();
  });
  ASSERT_TRUE(choice.chosen);
  EXPECT_DOUBLE_EQ(choice.slope, 5);
  EXPECT_EQ(choice.kneeCycles, 1000000);
  // The typed 400 reaches the caller although both save questions were declined: the choice comes
  // from the edited curve, not from the file. The slope of 5 was not edited.
  EXPECT_DOUBLE_EQ(choice.enduranceLimit, 400);
  EXPECT_EQ(choice.designation, "42CrMo4");
  EXPECT_EQ(report.texts().size(), 2u);  // the edit was asked about (and not written)
  EXPECT_EQ(profile.getString("Last_used", "WerkstoffDB_Pfad"), folder.path());
  EXPECT_EQ(kvtest::readBytes(folder.dir / "A.kvd"), reference());
}

TEST(MaterialDatabaseWindow, WithoutAFolderOfTheirOwnThePersonSeesTheExamplesBesideTheProgram) {
  // This folder lies beside the test executable and not in a temporary directory, so nothing
  // removes it automatically; the test clears it before and after use.
  const std::filesystem::path examples =
      std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) / "materials";
  std::filesystem::remove_all(examples);  // left over from an interrupted run
  std::filesystem::create_directory(examples);
  kvtest::writeBytes(examples / "42CrMo4.kvd", reference());
  Folder folder;
  kvtest::TempDir profileDir;
  kv::Profile profile(profileDir / "profile.ini");
  struct Case {
    std::string stored;  // empty: nothing stored yet
    std::string expected;
  };
  // The order matters because the cases share one profile. The case with nothing stored must come
  // first, before another case has written a path.
  for (const Case& c : {Case{"", examples.string()}, Case{"/no/such/folder", examples.string()},
                        Case{folder.path(), folder.path()}}) {
    SCOPED_TRACE(c.stored);
    if (!c.stored.empty()) profile.writeString("Last_used", "WerkstoffDB_Pfad", c.stored);
    kv::ScriptedUserReport report;
    RunMaterialDatabase(nullptr, profile, report, [&](CWerkstoffdatenbank& d) {
      d.show();
      EXPECT_EQ(d.GetDatabasePath(), c.expected);
      auto* files = qobject_cast<QListWidget*>(d.Control(1001));
      // Compares two truths: the example file comes first exactly when the examples folder is
      // expected. In the last case the list starts with A.kvd, so both sides are false.
      EXPECT_EQ(files->count() > 0 && files->item(0)->text() == "42CrMo4.kvd", c.expected == examples.string());
      return int(QDialog::Rejected);
    });
  }
  std::filesystem::remove_all(examples);
}

TEST(MaterialDatabaseWindow, OkWithoutACurveTellsTheCallerWhy) {
  Folder folder;
  kvtest::TempDir profileDir;
  kv::Profile profile(profileDir / "profile.ini");
  profile.writeString("Last_used", "WerkstoffDB_Pfad", folder.path());
  struct Case {
    const char* file;
    const char* entry;
    int message;
  };
  // Two different reasons for having no curve: a selected set that is not an S-N set gives message
  // 35629, and an S-N set without curves gives 35630.
  for (const Case& c : {Case{"A.kvd", "218 (0) - Festigkeitsdaten", 35629},
                        Case{"B.KVD", "223 (0) - Woehlerlinien", 35630}}) {
    SCOPED_TRACE(c.entry);
    kv::ScriptedUserReport report;
    const CMaterialCurveChoice choice = RunMaterialDatabase(nullptr, profile, report, [&](CWerkstoffdatenbank& d) {
      d.show();
      auto* files = qobject_cast<QListWidget*>(d.Control(1001));
      files->setCurrentItem(files->findItems(c.file, Qt::MatchExactly).front());
      auto* sets = qobject_cast<QListWidget*>(d.Control(1082));
      sets->setCurrentItem(sets->findItems(c.entry, Qt::MatchExactly).front());
      if (c.message == 35630) {
        EXPECT_EQ(qobject_cast<QLineEdit*>(d.SnDataPage()->Control(1080))->text(), "0 von 0");
        d.Tabs()->setCurrentIndex(1);
        // Stepping forward with no curves must do nothing. The single message expected below shows
        // that the click added none of its own.
        QTest::mouseClick(qobject_cast<QPushButton*>(d.SnDataPage()->Control(1066)), Qt::LeftButton);
        kvtest::SaveScreen(&d, "Werkstoffdatenbank-W-Daten-leer");
      }
      static_cast<QDialog&>(d).accept();
      return d.result();
    });
    EXPECT_FALSE(choice.chosen);
    ASSERT_EQ(report.texts(), (std::vector<std::string>{kv::LoadString(c.message)}));
    EXPECT_EQ(report.requests()[0].caption, "Werkstoffdatenbank");
  }
}

TEST(MaterialDatabaseWindow, AnEditIsWrittenIntoItsOwnFileWhenTheFolderChanges) {
  Folder folder;
  kvtest::TempDir other;
  Dialog w(folder.path());
  w.selectSet("201 (0) - Titel");
  typeInto(w.d.TitlePage()->Field(1006), "neu");
  w.report.queueAnswer(MsgAnswer::Yes);
  // setText changes the path in one step, so the question comes once. Typing would pass through
  // partial paths, each treated as a folder of its own.
  qobject_cast<QLineEdit*>(w.d.Control(389))->setText(QString::fromStdString(other.path().string()));
  EXPECT_EQ(w.report.texts(), (std::vector<std::string>{SaveQuestion("A.kvd")}));
  // The edit belongs to the file in the former folder, so it must be written there before the new
  // path takes effect. Nothing may appear in the new folder.
  EXPECT_TRUE(std::filesystem::is_empty(other.path()));
  CWerkstoffFile back;
  back.SetPath((folder.dir / "A.kvd").string());
  ASSERT_TRUE(back.ReadMaterialFile());
  EXPECT_EQ(back.titles[0]->additionalText, "neu");
  // The empty folder shows nothing, and OK has no set to hand on.
  EXPECT_EQ(w.d.GetSelectedSetType(), 0);
  EXPECT_EQ(w.d.GetTitleCount(), 0);
}

TEST(MaterialDatabaseWindow, AMissingFolderListsNothingAndTheExtensionIsCut) {
  Folder folder;
  Dialog w(folder.path() + "/missing");
  EXPECT_EQ(w.files()->count(), 0);
  EXPECT_EQ(w.sets()->count(), 0);
  typeInto(qobject_cast<QLineEdit*>(w.d.Control(389)), QString::fromStdString(folder.path()));
  EXPECT_EQ(w.files()->count(), 2);
  // Four characters go in and three remain: "txtx" becomes "txt".
  typeInto(qobject_cast<QLineEdit*>(w.d.Control(1083)), "txtx");
  EXPECT_EQ(w.d.GetExtension(), "txt");
  EXPECT_EQ(w.texts(w.files()), (QStringList{"notes.txt"}));
  EXPECT_EQ(w.sets()->count(), 0);  // not a material file: no sets, no message
  EXPECT_TRUE(w.report.requests().empty());
}

TEST(MaterialDatabaseWindow, CurvePageLabelsAndPickers) {
  Folder folder;
  Dialog w(folder.path());
  w.selectSet("223 (0) - Woehlerlinien");
  CPgWLDaten* page = w.d.SnDataPage();
  typeInto(page->Field(1107), "9");  // the labels follow before anything is stored
  EXPECT_EQ(qobject_cast<QLabel*>(page->Control(1090))->text(), "WEND2");
  // Typing 9 changed the label but not the stored curve, which still has code 1: the page writes
  // its fields back later, not on each key.
  EXPECT_EQ(w.d.GetSnCurveSet(0)->curves[0]->typeCode, 1);
  page->runTypePicker = [](CDialogTypCode& p) {
    p.onInitDialog();
    EXPECT_TRUE(qobject_cast<QRadioButton*>(p.Control(1083))->isChecked());
    // Picks another type first, so that the cancel has something to undo. Without this click the 9
    // checked afterwards would prove nothing.
    QTest::mouseClick(qobject_cast<QRadioButton*>(p.Control(1076)), Qt::LeftButton);
    kvtest::SaveScreen(&p, "CDialogTypCode");
    static_cast<QDialog&>(p).reject();
  };
  QTest::mouseClick(qobject_cast<QPushButton*>(page->Control(1074)), Qt::LeftButton);
  EXPECT_EQ(page->Field(1107)->text(), "9");  // cancelled: the former code, as an integer
  page->runKindPicker = [](CDialogBeanspruchungsart& p) {
    p.onInitDialog();
    QTest::mouseClick(qobject_cast<QRadioButton*>(p.Control(1079)), Qt::LeftButton);
    kvtest::SaveScreen(&p, "CDialogBeanspruchungsart");
    static_cast<QDialog&>(p).accept();
  };
  QTest::mouseClick(qobject_cast<QPushButton*>(page->Control(1072)), Qt::LeftButton);
  EXPECT_EQ(page->Field(1108)->text(), "3");

  w.selectSet("218 (0) - Festigkeitsdaten");
  CPgFestAllg* general = w.d.GeneralStrengthPage();
  typeInto(general->Field(1016), "17");
  general->runPicker = [](CDialogWerkstoffklasse& p) {
    p.onInitDialog();
    // Code 17 opens the picker with radio button 1057 checked and the number in the edit field
    // beside it.
    EXPECT_TRUE(qobject_cast<QRadioButton*>(p.Control(1057))->isChecked());
    EXPECT_EQ(qobject_cast<QLineEdit*>(p.Control(1058))->text(), "17");
    // The typed 25 reaches p.code at once, but the radio button clicked next replaces it: the page
    // ends up with 31, so the last choice counts.
    typeInto(qobject_cast<QLineEdit*>(p.Control(1058)), "25");
    EXPECT_EQ(p.code, 25);
    QTest::mouseClick(qobject_cast<QRadioButton*>(p.Control(1048)), Qt::LeftButton);
    kvtest::SaveScreen(&p, "CDialogWerkstoffklasse");
    static_cast<QDialog&>(p).accept();
  };
  QTest::mouseClick(qobject_cast<QPushButton*>(general->Control(1042)), Qt::LeftButton);
  EXPECT_EQ(general->Field(1016)->text(), "31");
  general->runPicker = [](CDialogWerkstoffklasse& p) {
    p.onInitDialog();
    // Again chooses something else before cancelling, so that the 31 kept below shows the choice
    // was dropped.
    QTest::mouseClick(qobject_cast<QRadioButton*>(p.Control(1043)), Qt::LeftButton);
    static_cast<QDialog&>(p).reject();
  };
  QTest::mouseClick(qobject_cast<QPushButton*>(general->Control(1042)), Qt::LeftButton);
  EXPECT_EQ(general->Field(1016)->text(), "31");

  // Two points appended to the list are numbered and counted; the edit reaches the set.
  CPgFestNichtLinEModul* points = w.d.PointsPage();
  typeInto(points->Field(1033), "300");
  typeInto(points->Field(1034), "2e-3");
  // Appends the two typed values as one point at the end of the list, taking the count from 2 to 3
  // in both the list and field 1015.
  QTest::mouseClick(qobject_cast<QPushButton*>(points->Control(1038)), Qt::LeftButton);
  EXPECT_EQ(points->GetPointCount(), 3);
  EXPECT_EQ(points->Field(1015)->text(), "3");
  w.d.Tabs()->setCurrentIndex(2);
  kvtest::SaveScreen(&w.d, "Werkstoffdatenbank-F-E-Modul-nichtlinear-edited");
  // Leaving the set moves the edits from its pages into the stored data. The checks below
  // therefore come after this step and look at the set itself: the third point from one page and
  // class 31 from another.
  w.selectSet("201 (0) - Titel");
  EXPECT_TRUE(w.d.IsChanged());
  EXPECT_EQ(w.d.GetStrengthData(0)->pointCount, 3);
  EXPECT_EQ(w.d.GetStrengthData(0)->materialClass, 31);
}

}  // namespace
