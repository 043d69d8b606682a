// The application's own dialogs started from the main frame's menu: the About box and the
// matrix-file dialog of the frequency display, each filled as a person does and pictured; and
// the question before a changed project is saved over another project file.
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QDir>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <complex>
#include <filesystem>

#include "ShellFixture.h"
#include "TestScreens.h"
#include "../../core/frequency/MatrixFixture.h"
#include "core/plots/MatrixPlot.h"
#include "gui/plots/MatrixView.h"
#include "core/services/DevelopmentTests.h"
#include "gui/counting/IterTrendDlg.h"
#include "gui/shell/AboutDlg.h"
#include "office/Workbook.h"
#include "platform/AtomicFile.h"
#include "gui/shell/DataDocView.h"
#include "gui/shell/MatDialog.h"
#include "gui/shell/ProjektNeuDialog.h"
#include "gui/shell/TestDialog.h"
#include "platform/Profile.h"
#include "platform/SystemInfo.h"

namespace {

namespace fs = std::filesystem;

class AppDialogsTest : public ExampleShellTest {};

TEST_F(AppDialogsTest, AboutBoxShowsTheMachine) {
  kv::Profile::user().writeString("About", "TicketUrl", "https://tracker.example/new");
  QString opened;
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    seen = true;
    EXPECT_EQ(d->windowTitle(), "Info zu KOLVAR-Lab");
    EXPECT_EQ(d->Fact(160)->text(), "3.10");
    EXPECT_TRUE(QRegularExpression("^\\d+ MByte$").match(d->Fact(156)->text()).hasMatch())
        << d->Fact(156)->text().toStdString();
    EXPECT_EQ(d->Fact(157)->text().toStdString(), kv::userName());
    EXPECT_EQ(d->Fact(158)->text().toStdString(), kv::computerName());
    EXPECT_TRUE(d->Fact(159)->text().contains('\n'));
    EXPECT_EQ(d->Fact(639)->text(), "-");  // no support address set here
    d->openUrl = [&](const QString& url) { opened = url; };
    QTest::mouseClick(d->TicketButton(), Qt::LeftButton);
    kvtest::SaveScreen(d, "about-box");
    QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  EXPECT_TRUE(frame().router().state(57664).enabled);
  ASSERT_TRUE(frame().router().execute(57664));
  EXPECT_TRUE(seen);
  EXPECT_EQ(opened, "https://tracker.example/new");
  EXPECT_EQ(ProcessorText("x86_64", 8), "AMD64  No.Proc. 8 ");
  EXPECT_EQ(ProcessorText("ia64", 2), "IA64");
  EXPECT_EQ(ProcessorText("riscv64", 2), "Unknown");
}

// Three matrix files of a folder chosen one after the other (the third twice), one of them
// removed again; OK keeps the choice and the texts.
TEST_F(AppDialogsTest, MatrixFileDialogCollectsFilesOfOneFolder) {
  for (const char* n : {"RUN1.PSD", "RUN1.PSD.BAK", "RUN2.PSD", "NOTES.TXT"})
    kvtest::writeBytes(data / n, "x");
  kv::Profile::user().writeString("Last_used", "Matrix", "*.PSD");
  CMatDialog dlg(nullptr);
  std::vector<std::string> chosen;
  QTimer::singleShot(0, [&] {
    dlg.SetFolder(QString::fromStdString(data.string()));
    auto* files = qobject_cast<QListView*>(dlg.Control(1120));
    auto* model = qobject_cast<QFileSystemModel*>(files->model());
    for (int i = 0; i < 100 && model->rowCount(files->rootIndex()) < 2; ++i) QTest::qWait(20);
    auto pick = [&](const QString& name) {
      const QModelIndex i = model->index(QString::fromStdString((data / name.toStdString()).string()));
      files->selectionModel()->select(i, QItemSelectionModel::ClearAndSelect);
      QTest::mouseClick(qobject_cast<QPushButton*>(dlg.Control(104)), Qt::LeftButton);
    };
    EXPECT_FALSE(dlg.Control(104)->isEnabled());
    pick("RUN1.PSD");
    pick("RUN2.PSD");
    pick("run1.psd");  // not listed in another case on this file system: nothing happens
    pick("RUN2.PSD");  // the same file again: refused
    auto* selection = qobject_cast<QListWidget*>(dlg.Control(109));
    EXPECT_EQ(selection->count(), 2);
    EXPECT_FALSE(dlg.Control(1121)->isEnabled());  // the folder is fixed now
    qobject_cast<QLineEdit*>(dlg.Control(114))->setText("Prototyp");
    kvtest::SaveScreen(&dlg, "matrix-file-dialog");
    selection->item(1)->setSelected(true);
    QTest::mouseClick(qobject_cast<QPushButton*>(dlg.Control(105)), Qt::LeftButton);
    EXPECT_EQ(selection->count(), 1);
    QTest::mouseClick(dlg.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  ASSERT_EQ(dlg.doModal(), QDialog::Accepted);
  EXPECT_EQ(dlg.Selection().m_objectText, "Prototyp");
  EXPECT_EQ(qobject_cast<QLineEdit*>(dlg.Control(1152))->text(), "RUN1.PSD");
  EXPECT_EQ(std::string(dlg.GetProjectPath()), data.string() + "/RUN1.PRJ");
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_NE(report.texts()[0].find("bereits in der Projektdatei"), std::string::npos);
  // The file is no matrix: nothing usable, and the selection is used up.
  EXPECT_TRUE(dlg.GetMatrixFiles().empty());
}

// "Darstellung im Frequenzbereich": every chosen matrix file in one matrix plot, with the object,
// section and appendix texts typed in the dialog.
TEST_F(AppDialogsTest, FrequencyDisplayShowsAllChosenMatrixFilesInOnePlot) {
  const std::vector<std::string> names = {"RUN1.PSD", "RUN2.PSD", "RUN3.PSD"};
  for (std::size_t k = 0; k < names.size(); ++k)
    ASSERT_TRUE(matrixfixture::WriteMatrixFixture(data / names[k], matrixfixture::MatrixSpec(),
                                                  [k](int, int, int j) { return std::complex<double>(1.0 + k + 0.01 * j, 0.0); }));
  kv::Profile::user().writeString("Last_used", "Matrix", "*.PSD");
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<CMatDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dlg, nullptr);
    shown = true;
    dlg->SetFolder(QString::fromStdString(data.string()));
    auto* files = qobject_cast<QListView*>(dlg->Control(1120));
    auto* model = qobject_cast<QFileSystemModel*>(files->model());
    for (int i = 0; i < 100 && model->rowCount(files->rootIndex()) < 3; ++i) QTest::qWait(20);
    for (const std::string& n : names) {
      files->selectionModel()->select(model->index(QString::fromStdString((data / n).string())),
                                      QItemSelectionModel::ClearAndSelect);
      QTest::mouseClick(qobject_cast<QPushButton*>(dlg->Control(104)), Qt::LeftButton);
    }
    qobject_cast<QLineEdit*>(dlg->Control(154))->setText("Anlage 3");
    qobject_cast<QLineEdit*>(dlg->Control(114))->setText("Prototyp");
    qobject_cast<QLineEdit*>(dlg->Control(156))->setText("Runde 2");
    QTest::mouseClick(dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  ASSERT_TRUE(frame().router().execute(32844));
  ASSERT_TRUE(shown);
  kvgui::CMatrixDocument* plot = nullptr;
  for (kvgui::Document* d : app->documents())
    if (auto* m = qobject_cast<kvgui::CMatrixDocument*>(d)) plot = m;
  ASSERT_NE(plot, nullptr) << (report.texts().empty() ? "" : report.texts().back());
  EXPECT_EQ(plot->title(), "Matrix plot");
  const CMatrixPlot& m = plot->matrix();
  ASSERT_EQ(m.m_fileNames.size(), names.size());
  for (std::size_t k = 0; k < names.size(); ++k) EXPECT_EQ(std::filesystem::path(m.m_fileNames[k]).filename(), names[k]);
  EXPECT_EQ(m.ElementCount(), 3);
  EXPECT_EQ(m.CurveCount(), 3);
  EXPECT_EQ(m.m_header1, "Anlage 3");
  EXPECT_EQ(m.m_header2, "Prototyp");
  EXPECT_EQ(m.m_header3, "Runde 2");
  QCoreApplication::processEvents();
  if (!plot->views().empty()) kvtest::SaveScreen(plot->views().front(), "frequency-display-three-files");
}

// The development tests: each says which file it wants while that file is missing; over its
// file of the profile section "Development" the text test appends its 200 lines and saves, the
// method test shows the workbook's trend, the speed test writes the numbers as doubles.
TEST_F(AppDialogsTest, DevelopmentTestsAskForTheirFilesAndWorkOverThem) {
  struct Case {
    int id;
    const char* key;
  } cases[] = {{32932, kProbabilityNetKey}, {33085, kMethodTestKey}, {33124, kSpeedTestKey}};
  const auto missing = dir.path() / "missing";
  for (const Case& c : cases) {
    kv::Profile::user().writeString("Development", c.key, (missing / c.key).string());
    report.clear();
    ASSERT_TRUE(frame().router().execute(c.id));
    ASSERT_EQ(report.texts().size(), 1u) << c.id;
    EXPECT_NE(report.texts()[0].find((missing / c.key).string()), std::string::npos) << report.texts()[0];
    EXPECT_NE(report.texts()[0].find(c.key), std::string::npos) << report.texts()[0];
  }
  report.clear();

  const auto text = dir.path() / "net.txt";
  kvtest::writeBytes(text, "erste\r\n");
  kv::Profile::user().writeString("Development", kProbabilityNetKey, text.string());
  ASSERT_TRUE(frame().router().execute(32932));
  std::string written;
  ASSERT_TRUE(kv::readWholeFile(text, written));
  EXPECT_EQ(written.rfind("erste", 0), 0u);
  EXPECT_NE(written.find("Zeile 0    \r\n"), std::string::npos);
  EXPECT_NE(written.find("Zeile 199    \r\n"), std::string::npos);

  kv::office::Workbook book;
  kv::office::Worksheet& sheet = book.addSheet("Trend");
  sheet.setText(0, 0, "Methodentest");
  sheet.setText(1, 2, "Kanal A");
  sheet.setText(1, 3, "Kanal B");
  for (std::size_t r = 2; r < 6; ++r)
    for (std::size_t c = 2; c < 4; ++c) sheet.setNumber(r, c, 1.0 + static_cast<double>(r * c));
  const auto workbook = dir.path() / "trend.xlsx";
  ASSERT_TRUE(book.save(workbook));
  kv::Profile::user().writeString("Development", kMethodTestKey, workbook.string());
  ASSERT_TRUE(frame().router().execute(33085));
  kvgui::CIterTrend* trend = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* t = qobject_cast<kvgui::CIterTrend*>(w); t && t->isVisible()) trend = t;
  ASSERT_NE(trend, nullptr);
  EXPECT_EQ(trend->data().StepCount(), 3);  // the used rows less three
  EXPECT_EQ(trend->data().ChannelCount(), 2);
  EXPECT_EQ(trend->table().GetItemText(1, 1), "Kanal A");
  kvtest::SaveScreen(trend, "method-test-trend");
  trend->close();

  const auto numbers = dir.path() / "speed.txt";
  std::string lines;
  for (int i = 0; i < 1500; ++i) lines += std::to_string(i) + " 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16\n";
  kvtest::writeBytes(numbers, lines);
  kv::Profile::user().writeString("Development", kSpeedTestKey, numbers.string());
  kv::Profile::user().writeString("Development", kSpeedTestBinaryKey, (dir.path() / "speed.bin").string());
  ASSERT_TRUE(frame().router().execute(33124));
  EXPECT_EQ(std::filesystem::file_size(dir.path() / "speed.bin"), 1500u * 16u * sizeof(double));
  EXPECT_TRUE(report.texts().empty());
}

// Renaming a project onto the name of another project file asks first; No leaves both as they
// were, Yes replaces the other file.
TEST_F(AppDialogsTest, ChangingTheProjectAsksBeforeReplacingAnotherProjectFile) {
  kvgui::Document* doc = app->OpenDocumentFile(QString::fromStdString((data / "FAHRT.PRJ").string()));
  ASSERT_NE(doc, nullptr);
  auto* view = dynamic_cast<CProjektView*>(doc->views().front());
  kvtest::writeBytes(data / "ALT.PRJ", "another project");
  auto rename = [] {
    QTimer::singleShot(0, [] {
      auto* dlg = qobject_cast<CProjektNeuDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      dlg->nameField()->setText("ALT");
      dlg->OnNameEdited();
      dlg->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
  };
  rename();
  report.queueAnswer(kv::MsgAnswer::No);
  ASSERT_TRUE(view->dispatch(32780));
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].buttons, kv::MsgButtons::YesNo);
  EXPECT_EQ(kvtest::readBytes(data / "ALT.PRJ"), "another project");
  EXPECT_TRUE(fs::exists(data / "FAHRT.PRJ"));
  EXPECT_EQ(doc->pathName().toStdString(), (data / "FAHRT.PRJ").string());

  rename();
  report.queueAnswer(kv::MsgAnswer::Yes);
  ASSERT_TRUE(view->dispatch(32780));
  EXPECT_FALSE(fs::exists(data / "FAHRT.PRJ"));
  EXPECT_NE(kvtest::readBytes(data / "ALT.PRJ"), "another project");
  EXPECT_EQ(doc->pathName().toStdString(), (data / "ALT.PRJ").string());
  doc->setModified(false);
}

// "Test Dialog 2", a command of the application, opens the test bench.
TEST_F(AppDialogsTest, TestDialogTwoOpensTheTestBench) {
  EXPECT_TRUE(frame().router().state(33158).enabled);
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<CTestDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    seen = true;
    QTest::mouseClick(d->Button(1006), Qt::LeftButton);
    EXPECT_EQ(d->PathLabel()->text(), QDir::toNativeSeparators(QDir::currentPath()));
    static_cast<QDialog*>(d)->reject();
  });
  ASSERT_TRUE(frame().router().execute(33158));
  EXPECT_TRUE(seen);
}

}  // namespace

// A results file opened through the program's file opening is no text: it is refused with a
// word on where it is read, whether named *.krs or only holding HDF5 bytes.
TEST_F(AppDialogsTest, AResultsFileIsNotOpenedAsText) {
  const std::size_t before = app->documents().size();
  const std::string hdf5("\x89HDF\r\n\x1a\n\0\0\0\0", 12);
  kvtest::writeBytes(dir.path() / "FAHRT1.krs", hdf5);
  kvtest::writeBytes(dir.path() / "renamed.dat", hdf5);
  for (const char* name : {"FAHRT1.krs", "renamed.dat"}) {
    report.clear();
    EXPECT_EQ(app->OpenDocumentFile(QString::fromStdString((dir.path() / name).string())), nullptr) << name;
    ASSERT_EQ(report.texts().size(), 1u) << name;
    EXPECT_EQ(report.texts()[0].rfind(std::string(name) + " ist eine KOLVAR-Ergebnisdatei (KRS)", 0), 0u);
    EXPECT_NE(report.texts()[0].find("Abmischung KOLVAR-Lab"), std::string::npos);
  }
  EXPECT_EQ(app->documents().size(), before);
  // A plain text still opens.
  kvtest::writeBytes(dir.path() / "notes.txt", "plain text\n");
  report.clear();
  EXPECT_NE(app->OpenDocumentFile(QString::fromStdString((dir.path() / "notes.txt").string())), nullptr);
  EXPECT_TRUE(report.texts().empty());
}
