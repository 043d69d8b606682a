// The time plot's three report commands run as a person runs them: "Auto-Plot" planned in its
// dialog, "Kanal-Vergleich" over the stored channel groups with the Word output dialog, and the
// calibration sheet with its dialog. Each fills a copy of a template that is read back.
#include <gtest/gtest.h>

#include <chrono>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>

#include "../../core/plots/PlotFakes.h"
#include "TestScreens.h"
#include "core/filetools/FiletoolsFixture.h"
#include "core/general/ProcessRun.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/ScaleSettings.h"
#include "core/timeplot/TPlotDoc.h"
#include "core/general/ScaleInfo.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/reports/Autoplot.h"
#include "gui/reports/WordKalib.h"
#include "gui/reports/WordReport.h"
#include "office/TextDocument.h"
#include "office/ZipArchive.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/FakeOffice.h"
#include "support/TempDir.h"

namespace {

using namespace kvgui;

// The modal dialog of type D, once it shows: filled, pictured, then `finish` ends it.
template <class D>
void WhenReportDialogShows(const char* shot, std::function<void(D&)> fill) {
  QTimer::singleShot(0, [shot, fill] {
    auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr) << shot;
    fill(*d);
    if (d->isVisible()) d->reject();  // a fill that did not end the dialog
  });
}

int reportPictures(const std::filesystem::path& docx) {
  std::vector<kv::office::ZipEntry> parts;
  if (!kv::office::readZip(docx, parts)) return -1;
  return static_cast<int>(std::count_if(parts.begin(), parts.end(), [](const auto& e) { return e.name.rfind("word/media/", 0) == 0; }));
}

struct TPlotReportCommands : ::testing::Test {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped{report};
  CTPlotDocument* document = nullptr;
  std::unique_ptr<CTPlotView> view;
  CTPlotDoc* plot = nullptr;

  // One file of three channels per entry of `channels`; every channel of file 1 shown.
  void Open(const std::vector<int>& channels) {
    auto doc = std::make_unique<CTPlotDoc>(&profile);
    plot = doc.get();
    std::vector<std::string> names;
    for (std::size_t k = 0; k < channels.size(); ++k) {
      plot->AddOpenFile(plottest::MakeFile(channels[k], 400, 10.0, [](int c, std::uint64_t s) { return c * 1.0 * (s % 7); }));
      names.push_back((dir / ("run" + std::to_string(k + 1) + ".RSP")).string());
    }
    plot->SetFileNames(names);
    for (int c = 1; c <= channels[0]; ++c) plot->AddFileChannel(1, c);
    document = new CTPlotDocument(std::move(doc));
    view = std::make_unique<CTPlotView>(document);
    view->resize(600, 400);
    ASSERT_TRUE(plot->LoadChannels(0, 1e9, 0));
    plot->m_updateAllViews();
  }
  void TearDown() override {
    view.reset();
    delete document;
  }
  bool Enabled(int id) {
    CommandState s;
    EXPECT_TRUE(view->dispatchUpdate(id, s)) << id;
    return s.enabled;
  }
  // A template with the file name and the page picture.
  std::string Template(const char* name) {
    kv::office::TextDocument t;
    t.addParagraph("Seite #+filename+#");
    t.addParagraph("#+plot+#");
    EXPECT_TRUE(t.save(dir / name));
    return (dir / name).string();
  }
  // The files of the test's folder but the profile.
  std::set<std::string> filesIn() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().filename() != "profile.ini") names.insert(e.path().filename().string());
    return names;
  }
  std::vector<int> ShownChannels() const {
    std::vector<int> out;
    for (int i = 0; i < plot->GetCurveCount(); ++i) out.push_back(static_cast<int>(plot->m_curves[i] >> 16));
    return out;
  }
};

// Three channels, two per page, channel 3 with a range of its own: two pages (1, 2) and (3),
// both into one copy of the template; the last page keeps channel 3's range.
TEST_F(TPlotReportCommands, AutoPlotPlansThePagesInItsDialogAndFillsTheTemplateCopy) {
  Open({3});
  profile.writeString("Last_used", "Winword", "1 2 3");
  EXPECT_TRUE(Enabled(331));
  const std::string templ = Template("bericht.docx");
  int shownPlots = 0;
  WhenReportDialogShows<CAutoplot>("timeplot-autoplot-dialog", [&](CAutoplot& d) {
    d.perPlotBox()->setValue(2);
    ASSERT_EQ(d.positionTable()->rowCount(), 2);
    d.channelTable()->item(2, 3)->setText("-5");
    d.channelTable()->item(2, 4)->setText("5,0");  // a decimal comma as typed
    EXPECT_FALSE(d.wordButton()->isEnabled());
    d.templateEdit()->setText(QString::fromStdString(templ));
    emit d.templateEdit()->editingFinished();
    ASSERT_EQ(d.keyBox()->count(), 1);  // the file-name key is filled by the report itself
    EXPECT_EQ(d.keyBox()->currentText(), "#+plot+#");
    shownPlots = d.plotCountEdit()->text().toInt();
    d.resize(d.sizeHint());
    kvtest::SaveScreen(&d, "timeplot-autoplot-dialog");
    QTest::mouseClick(d.wordButton(), Qt::LeftButton);
  });
  const CScaleInfo scaleBefore = plot->m_scaleInfos.empty() ? CScaleInfo() : *plot->m_scaleInfos[0];
  ASSERT_TRUE(view->dispatch(331));
  EXPECT_EQ(shownPlots, 2);
  const auto copy = dir / "bericht_1.docx";
  ASSERT_TRUE(std::filesystem::exists(copy));
  // The person is told where the report went (beside the template).
  ASSERT_FALSE(report.texts().empty());
  EXPECT_EQ(report.texts().back(), "Der Bericht wurde gespeichert unter:\n" + copy.string());
  EXPECT_EQ(reportPictures(copy), 2);
  auto sheet = kv::office::TextDocument::open(copy);
  ASSERT_TRUE(sheet);
  const std::vector<std::string> p = sheet->paragraphs();
  EXPECT_EQ(std::count(p.begin(), p.end(), "Seite run1.RSP"), 2);
  EXPECT_EQ(std::count(p.begin(), p.end(), "#+plot+#"), 0);
  // Afterwards the plot shows its own channels again, scaled as before, not the last page.
  EXPECT_EQ(ShownChannels(), (std::vector<int>{1, 2, 3}));
  ASSERT_FALSE(plot->m_scaleInfos.empty());
  EXPECT_EQ(plot->m_scaleInfos[0]->yAuto, scaleBefore.yAuto);
  EXPECT_EQ(plot->m_scaleInfos[0]->yMin, scaleBefore.yMin);
  EXPECT_EQ(plot->m_scaleInfos[0]->yMax, scaleBefore.yMax);
  // The series leaves the document as it found it: no Word output, pictures asked for again.
  EXPECT_EQ(plot->m_wordOutput, 0);
  EXPECT_EQ(plot->m_unattendedOutput, 0);
  EXPECT_TRUE(plot->m_autoPlot.rows.empty());
  EXPECT_EQ(profile.getString("Last_used", "Winword", ""), "1 2 3 ");

  // Cancel writes nothing.
  std::filesystem::remove(copy);
  WhenReportDialogShows<CAutoplot>("timeplot-autoplot-cancel", [](CAutoplot& d) { d.reject(); });
  view->dispatch(331);
  EXPECT_FALSE(std::filesystem::exists(copy));
}

// An old .doc template (made by LibreOffice from a .docx): the series fills a .docx and leaves
// no copy of the old template behind.
TEST_F(TPlotReportCommands, AutoPlotIntoAnOldDocTemplateWritesADocx) {
  Open({3});
  profile.writeString("Last_used", "Winword", "1 2 3");
  Template("alt.docx");
  kvtest::TempDir office;
  const ProcessResult made = RunProgram("soffice", {"-env:UserInstallation=file://" + office.path().string(), "--headless",
                                                    "--convert-to", "doc", "--outdir", dir.path().string(),
                                                    (dir / "alt.docx").string()}, std::chrono::minutes(2));
  if (!made.started) GTEST_SKIP() << "LibreOffice (soffice) is not installed: no old template to fill";
  ASSERT_EQ(made.exitStatus, 0);
  std::filesystem::remove(dir / "alt.docx");
  kvgui::LongWaitWindows waits;  // the conversions wait on a worker, as in the program
  WhenReportDialogShows<CAutoplot>("timeplot-autoplot-doc", [&](CAutoplot& d) {
    d.perPlotBox()->setValue(3);
    d.templateEdit()->setText(QString::fromStdString((dir / "alt.doc").string()));
    emit d.templateEdit()->editingFinished();
    ASSERT_EQ(d.keyBox()->count(), 1);
    QTest::mouseClick(d.wordButton(), Qt::LeftButton);
  });
  ASSERT_TRUE(view->dispatch(331));
  EXPECT_TRUE(std::filesystem::exists(dir / "alt_1.docx"));
  EXPECT_FALSE(std::filesystem::exists(dir / "alt_1.doc"));
  EXPECT_EQ(reportPictures(dir / "alt_1.docx"), 1);
  ASSERT_FALSE(report.texts().empty());
  EXPECT_EQ(report.texts().back(), "Der Bericht wurde gespeichert unter:\n" + (dir / "alt_1.docx").string());
}

// An old template whose conversion stalls: the series waits on a worker while the window's
// events go on, the progress window comes up, and its "Abbrechen" ends LibreOffice with what it
// started at once; one message says so, and no report, copy of the template or page is written.
TEST_F(TPlotReportCommands, AStalledConversionOfTheSeriesIsCancelledInItsWindow) {
  Open({3});
  profile.writeString("Last_used", "Winword", "1 2 3");
  kvtest::FakeOffice office(Template("made.docx"));
  std::filesystem::remove(dir / "made.docx");
  kvgui::LongWaitWindows waits;
  kvtest::writeBytes(dir / "alt.doc", "\xD0\xCF\x11\xE0 old template");
  const std::set<std::string> before = filesIn();
  int ticks = 0;
  QTimer beat;
  QObject::connect(&beat, &QTimer::timeout, [&] { ++ticks; });
  beat.start(10);
  WhenReportDialogShows<CAutoplot>("timeplot-autoplot-stalled", [&](CAutoplot& d) {
    d.perPlotBox()->setValue(3);
    d.templateEdit()->setText(QString::fromStdString((dir / "alt.doc").string()));
    emit d.templateEdit()->editingFinished();  // its keys: a quick conversion, no window
    ASSERT_EQ(d.keyBox()->count(), 1);
    office.hang();
    ticks = 0;
    QTest::mouseClick(d.wordButton(), Qt::LeftButton);
  });
  kvgui::ProgressBarWindow* shown = nullptr;
  std::chrono::steady_clock::time_point pressed;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<kvgui::ProgressBarWindow*>(w); p && p->isVisible() && !shown) {
        shown = p;
        kvtest::SaveScreen(p, "timeplot-autoplot-conversion-window");
        for (QPushButton* b : p->findChildren<QPushButton*>())
          if (b->text() == "Abbrechen") {
            pressed = std::chrono::steady_clock::now();
            QTest::mouseClick(b, Qt::LeftButton);
          }
      }
  });
  look.start(100);
  view->dispatch(331);
  const auto ended = std::chrono::steady_clock::now();
  ASSERT_NE(shown, nullptr) << "no progress window while LibreOffice stalled";
  EXPECT_LT(ended - pressed, std::chrono::seconds(1));
  EXPECT_GT(ticks, 20) << "the window's events stood still during the conversion";
  EXPECT_EQ(office.starts(), 2);
  EXPECT_EQ(kvtest::processesLeftIn(office.bin.path()), std::vector<int>{});
  EXPECT_EQ(filesIn(), before);
  const std::vector<std::string> told = report.texts();
  ASSERT_EQ(std::count_if(told.begin(), told.end(), [](const std::string& t) { return t.find("Vorlage") != std::string::npos; }), 1);
  EXPECT_EQ(std::count(told.begin(), told.end(),
                       "Die Vorlage " + (dir / "alt_1.doc").string() +
                           " im alten Word-Format konnte nicht in .docx umgewandelt werden: Die Umwandlung wurde abgebrochen."),
            1);
}

// A plot of a project's first file runs its pages once per project file: the dialog counts
// the pages of the whole series, as many as the report will hold.
TEST_F(TPlotReportCommands, AutoPlotCountsThePagesOfEveryProjectFile) {
  Open({3});
  profile.writeString("Last_used", "Winword", "1 2 3");
  std::vector<CInputfileinfo> project(3);
  for (int i = 0; i < 3; ++i) project[static_cast<std::size_t>(i)].FileName = "run" + std::to_string(i + 1) + ".RSP";
  plot->m_currentFileInfo = &project;
  QString shown;
  WhenReportDialogShows<CAutoplot>("timeplot-autoplot-passes", [&](CAutoplot& d) {
    d.perPlotBox()->setValue(2);
    shown = d.plotCountEdit()->text();
    d.reject();
  });
  view->dispatch(331);
  EXPECT_EQ(shown, "6");  // (1, 2) and (3) for each of the three files
  plot->m_currentFileInfo = nullptr;
}

// Channel 1 fixed on every page, the rest by turns; a template without keys cannot take Word.
TEST_F(TPlotReportCommands, AutoPlotFixedPositionAndATemplateWithoutKeys) {
  Open({4});
  profile.writeString("Last_used", "Winword", "1 2 3 4");
  kv::office::TextDocument bare;
  bare.addParagraph("Nur #+filename+#");
  ASSERT_TRUE(bare.save(dir / "leer.docx"));
  plot->m_unattendedOutput = 0;
  WhenReportDialogShows<CAutoplot>("timeplot-autoplot-fixed", [&](CAutoplot& d) {
    d.perPlotBox()->setValue(2);
    d.positionBox(0)->setCurrentIndex(d.positionBox(0)->findText("#1 Kanal1"));
    EXPECT_EQ(d.plotCountEdit()->text(), "3");  // (1, 2), (1, 3), (1, 4)
    // A change of the chosen channels makes every position a scroll position again.
    d.channelTable()->item(3, 2)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(d.positionBox(0)->currentIndex(), 0);
    EXPECT_EQ(d.plotCountEdit()->text(), "2");  // (1, 2), (3)
    d.channelTable()->item(3, 2)->setCheckState(Qt::Checked);
    d.positionBox(0)->setCurrentIndex(d.positionBox(0)->findText("#1 Kanal1"));
    d.templateEdit()->setText(QString::fromStdString((dir / "leer.docx").string()));
    emit d.templateEdit()->editingFinished();
    EXPECT_FALSE(d.wordButton()->isEnabled());
    QTest::mouseClick(d.graphicsButton(), Qt::LeftButton);
  });
  ASSERT_TRUE(view->dispatch(331));
  ASSERT_FALSE(report.texts().empty());
  EXPECT_EQ(report.texts().front(), "Kein Schlüsselwort in der Datei vorhanden");
  int pictures = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) pictures += e.path().extension() == ".GIF";
  EXPECT_EQ(pictures, 3);
  // The last page, (1, 4), is not left behind: the plot shows its own channels again.
  EXPECT_EQ(ShownChannels(), (std::vector<int>{1, 2, 3, 4}));
}

// The scale values: computed from the project's files, saved to "time.scale" beside the data,
// loaded back where the file has pairs (the other channels keep theirs), and rounded.
TEST_F(TPlotReportCommands, AutoPlotScaleValuesComputedSavedLoadedAndRounded) {
  std::vector<CInputfileinfo> files(2);
  for (int e = 0; e < 2; ++e) {
    const std::string name = e == 0 ? "A.RSP" : "B.RSP";
    // Channel c runs from -c to 3c in file A and from -2c to 2c in file B.
    ftest::writeSeries(dir / name, 300, 3, 400, [e](std::uint64_t s, int c) {
      const double t = static_cast<double>(s % 100) / 99.0;
      return e == 0 ? c * (-1.0 + 4.0 * t) : c * (-2.0 + 4.0 * t);
    }, 50.0, 100.0);
    files[e].Directory = CFilename((dir / "").string());
    files[e].FileName = CFilename(name);
    files[e].FormatCode = 300;
    files[e].StartSample = 1;
    files[e].EndSample = 400;
  }
  CAutoplot d(&files, {"Ch1", "Ch2", "Ch3"}, true, (dir / "").string(), profile);
  auto cell = [&](int row, int column) { return d.channelTable()->item(row, column)->text().toDouble(); };
  ASSERT_TRUE(d.computeScalesButton()->isEnabled());
  QTest::mouseClick(d.computeScalesButton(), Qt::LeftButton);
  for (int c = 1; c <= 3; ++c) {
    SCOPED_TRACE(c);
    EXPECT_NEAR(cell(c - 1, 3), -2.0 * c, 0.05);
    EXPECT_NEAR(cell(c - 1, 4), 3.0 * c, 0.05);
  }
  auto button = [&](const char* text) {
    for (QPushButton* b : d.findChildren<QPushButton*>())
      if (b->text() == text) return b;
    return static_cast<QPushButton*>(nullptr);
  };
  QTest::mouseClick(button("Skalierwerte speichern"), Qt::LeftButton);
  ASSERT_TRUE(std::filesystem::exists(dir / "time.scale"));
  double savedLo[3] = {}, savedHi[3] = {};
  ASSERT_EQ(ReadScaleSettings(dir / "time.scale", savedLo, savedHi, 3), 3);
  EXPECT_NEAR(savedHi[2], 9.0, 0.05);
  // A file of two pairs for three channels: channel 3 keeps its values.
  const double lo[] = {-7.0, -8.0}, hi[] = {7.0, 8.0};
  ASSERT_EQ(WriteScaleSettings(dir / "time.scale", lo, hi, 2), 1);
  QTest::mouseClick(button("Skalierwerte laden"), Qt::LeftButton);
  EXPECT_EQ(cell(0, 3), -7.0);
  EXPECT_EQ(cell(1, 4), 8.0);
  EXPECT_NEAR(cell(2, 4), 9.0, 0.05);
  d.channelTable()->item(0, 4)->setText("7,3");
  QTest::mouseClick(button("Skalierwerte runden"), Qt::LeftButton);
  EXPECT_LE(cell(0, 3), -7.0);
  EXPECT_GE(cell(0, 4), 7.3);
  EXPECT_EQ(cell(0, 4), std::round(cell(0, 4)));
  // The ranges are read when the dialog ends.
  QTest::mouseClick(d.graphicsButton(), Qt::LeftButton);
  EXPECT_FALSE(d.m_bAutoScale);
  EXPECT_EQ(d.m_pMin[1], cell(0, 3));
  EXPECT_EQ(d.m_pMax[2], cell(1, 4));
}

TEST_F(TPlotReportCommands, AutoPlotIsDisabledForFilesOfUnlikeChannelCounts) {
  Open({3, 2});
  EXPECT_FALSE(Enabled(331));
}

// Groups "1,2" and "3" from cc.txt: a page each, into the template chosen in the Word output
// dialog. Without groups the command is disabled.
TEST_F(TPlotReportCommands, ChannelComparisonPutsAPagePerGroupIntoTheTemplate) {
  Open({3});
  EXPECT_FALSE(Enabled(33298));
  std::ofstream(dir / "cc.txt") << "1,2!Paar\n3!Einzeln\n";
  view->LoadChannelGroups();
  EXPECT_TRUE(Enabled(33298));
  const std::string templ = Template("vergleich.docx");
  WhenReportDialogShows<CWordAusgabeDia>("timeplot-channel-comparison-cancel", [](CWordAusgabeDia& d) { d.reject(); });
  view->dispatch(33298);
  EXPECT_FALSE(std::filesystem::exists(dir / "vergleich_1.docx"));
  WhenReportDialogShows<CWordAusgabeDia>("timeplot-word-output-dialog", [&](CWordAusgabeDia& d) {
    EXPECT_FALSE(d.startButton()->isEnabled());
    d.templateEdit()->setText(QString::fromStdString(templ));
    emit d.templateEdit()->editingFinished();
    EXPECT_EQ(d.keyBox()->currentText(), "#+plot+#");
    kvtest::SaveScreen(&d, "timeplot-word-output-dialog");
    QTest::mouseClick(d.startButton(), Qt::LeftButton);
  });
  ASSERT_TRUE(view->dispatch(33298));
  const auto copy = dir / "vergleich_1.docx";
  ASSERT_TRUE(std::filesystem::exists(copy));
  EXPECT_EQ(reportPictures(copy), 2);
  EXPECT_EQ(ShownChannels(), (std::vector<int>{3}));
  EXPECT_EQ(plot->m_wordTemplate, templ);
  EXPECT_EQ(plot->m_wordKey, "#+plot+#");
  EXPECT_EQ(plot->m_unattendedOutput, 0);
}

// The calibration dialog: the template typed, the four texts, "Ausgabe"; the sheet is saved
// beside the template and the texts come back the next time.
TEST_F(TPlotReportCommands, CalibrationProtocolFromItsDialog) {
  Open({3});
  kv::office::TextDocument t;
  for (const char* line : {"Datei: #+filename+#", "#+plot+#", "KMD #+loadcell+#, Hebel #+lever+#", "#+hardware+# / #+name+#"})
    t.addParagraph(line);
  ASSERT_TRUE(t.save(dir / "kalib.docx"));
  EXPECT_TRUE(view->hasHandler(33226));  // no rule of its own: enabled by its handler
  // A template that is not there: told, and no output.
  WhenReportDialogShows<CWordKalib>("timeplot-calibration-missing", [&](CWordKalib& d) {
    d.templateEdit()->setText(QString::fromStdString((dir / "fehlt.docx").string()));
    emit d.templateEdit()->editingFinished();
    EXPECT_FALSE(d.outputButton()->isEnabled());
    d.reject();
  });
  view->dispatch(33226);
  ASSERT_FALSE(report.texts().empty());
  EXPECT_EQ(report.texts().back(), (dir / "fehlt.docx").string() + ": konnte Datei nicht öffnen !!");
  const std::array<QString, 4> texts{"S-4711", "250 mm", "MGC plus", "Huber"};
  WhenReportDialogShows<CWordKalib>("timeplot-calibration-dialog", [&](CWordKalib& d) {
    d.templateEdit()->setText(QString::fromStdString((dir / "kalib.docx").string()));
    emit d.templateEdit()->editingFinished();
    ASSERT_TRUE(d.outputButton()->isEnabled());
    EXPECT_EQ(d.fileLabel()->text(), "-> kalib.docx");
    for (int i = 0; i < 4; ++i) QTest::keyClicks(d.textEdit(i), texts[static_cast<std::size_t>(i)]);
    kvtest::SaveScreen(&d, "timeplot-calibration-dialog");
    QTest::mouseClick(d.outputButton(), Qt::LeftButton);
  });
  ASSERT_TRUE(view->dispatch(33226));
  auto sheet = kv::office::TextDocument::open(dir / "kalib_Kanal1.docx");
  ASSERT_TRUE(sheet);
  const std::vector<std::string> p = sheet->paragraphs();
  EXPECT_NE(std::find(p.begin(), p.end(), "Datei: run1.RSP"), p.end());
  EXPECT_NE(std::find(p.begin(), p.end(), "KMD S-4711, Hebel 250 mm"), p.end());
  EXPECT_NE(std::find(p.begin(), p.end(), "MGC plus / Huber"), p.end());
  EXPECT_EQ(reportPictures(dir / "kalib_Kanal1.docx"), 1);
  CWordKalib again(profile);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(again.textEdit(i)->text(), texts[static_cast<std::size_t>(i)]);
}

// The calibration sheet on an old template whose conversion stalls and is cancelled in its
// window: there is no sheet, and the page's picture made for it is not left behind either.
TEST_F(TPlotReportCommands, ACancelledConversionOfTheCalibrationSheetLeavesNoPicture) {
  Open({3});
  kv::office::TextDocument t;
  t.addParagraph("#+plot+#");
  ASSERT_TRUE(t.save(dir / "made.docx"));
  kvtest::FakeOffice office(dir / "made.docx");
  std::filesystem::remove(dir / "made.docx");
  kvgui::LongWaitWindows waits;
  kvtest::writeBytes(dir / "kalib.doc", "\xD0\xCF\x11\xE0 old template");
  const std::set<std::string> before = filesIn();
  WhenReportDialogShows<CWordKalib>("timeplot-calibration-stalled", [&](CWordKalib& d) {
    d.templateEdit()->setText(QString::fromStdString((dir / "kalib.doc").string()));
    emit d.templateEdit()->editingFinished();
    office.hang();
    QTest::mouseClick(d.outputButton(), Qt::LeftButton);
  });
  bool cancelled = false;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = qobject_cast<kvgui::ProgressBarWindow*>(w); p && p->isVisible() && !cancelled)
        for (QPushButton* b : p->findChildren<QPushButton*>())
          if (b->text() == "Abbrechen") {
            cancelled = true;
            QTest::mouseClick(b, Qt::LeftButton);
          }
  });
  look.start(50);
  view->dispatch(33226);
  look.stop();
  ASSERT_TRUE(cancelled) << "no progress window while LibreOffice stalled";
  EXPECT_EQ(filesIn(), before);
  EXPECT_EQ(kvtest::processesLeftIn(office.bin.path()), std::vector<int>{});
}

}  // namespace
