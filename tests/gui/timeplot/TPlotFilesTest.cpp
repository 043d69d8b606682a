// The time plot's file commands and curve operations on a live view: a curve closed and
// recoloured by the panel under the pointer, the equation box's font, changed cut ranges saved
// as delete ranges, a cut file opened into the plot, and files closed through the dialog.
#include <gtest/gtest.h>

#include <cstdlib>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <fstream>

#include "../../core/plots/PlotFakes.h"
#include "core/filetools/FiletoolsFixture.h"
#include "core/general/PythonCheck.h"
#include "TestScreens.h"
#include "core/timeplot/PlotCommands.h"
#include "core/documents/SyntheticLuran.h"
#include "core/project/ExplorerEntries.h"
#include "gui/explorer/DirTreeCtrl.h"
#include "core/timeplot/TPlotDoc.h"
#include "office/TextDocument.h"
#include "office/ZipArchive.h"
#include "gui/filetools/FileListDialogs.h"
#include "gui/timeplot/TPlotView.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using namespace kvgui;

// A view whose questions the test answers.
class AnsweredPlotView : public CTPlotView {
 public:
  using CTPlotView::CTPlotView;
  std::optional<std::uint32_t> colour;
  int colourAsked = 0;
  std::uint32_t colourOffered = 0;
  std::optional<QFont> font;
  QFont fontOffered;
  std::optional<std::string> timeFile;
  std::function<CloseChoice(const std::vector<std::string>&, const std::function<void(int)>&)> closeFiles;
  // The pages of a series: title, file shown, curves.
  struct Page {
    std::string title, file;
    std::vector<std::uint32_t> curves;
    double from = 0, to = 0;
    std::string subtitle;
  };
  std::vector<Page> pages;

 protected:
  std::optional<std::uint32_t> ChooseColour(std::uint32_t initial) override {
    ++colourAsked;
    colourOffered = initial;
    return colour;
  }
  std::optional<QFont> ChooseFont(const QFont& initial) override {
    fontOffered = initial;
    return font;
  }
  std::optional<std::string> AskTimeFile(const std::string&, const std::string&) override { return timeFile; }
  bool OutputAutoPlotPage() override {
    const CTPlotDoc& d = GetDocument();
    const std::string& f = d.m_fileNames.front();
    pages.push_back({document()->title().toStdString(), f.substr(f.find_last_of('/') + 1),
                     {d.m_curves.begin(), d.m_curves.end()}, d.m_startTime, d.m_endTime, d.m_header3});
    return CTPlotView::OutputAutoPlotPage();
  }
  void Beep() override {}
  CloseChoice RunCloseFilesDialog(const std::vector<std::string>& names, const std::function<void(int)>& remove) override {
    return closeFiles ? closeFiles(names, remove) : CTPlotView::RunCloseFilesDialog(names, remove);
  }
};

struct TPlotFiles : ::testing::Test {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped{report};
  CTPlotDocument* document = nullptr;
  std::unique_ptr<AnsweredPlotView> view;
  CTPlotDoc* plot = nullptr;

  // Files 1..files of three channels, every channel of file 1 shown (and file 2's first).
  void Open(int files) {
    auto doc = std::make_unique<CTPlotDoc>(&profile);
    plot = doc.get();
    std::vector<std::string> names;
    for (int k = 1; k <= files; ++k) {
      plot->AddOpenFile(plottest::MakeFile(3, 400, 10.0, [k](int c, std::uint64_t s) { return k * 10.0 + c * 1.0 * (s % 7); }));
      names.push_back((dir / ("run" + std::to_string(k) + ".RSP")).string());
    }
    plot->SetFileNames(names);
    for (int c = 1; c <= 3; ++c) plot->AddFileChannel(1, c);
    if (files > 1) plot->AddFileChannel(2, 1);
    document = new CTPlotDocument(std::move(doc));
    view = std::make_unique<AnsweredPlotView>(document);
    view->resize(600, 400);
    ASSERT_TRUE(plot->LoadChannels(0, 1e9, 0));
    plot->m_updateAllViews();
  }
  void TearDown() override {
    view.reset();
    delete document;
  }
  std::vector<int> Channels() const {
    std::vector<int> out;
    for (int i = 0; i < plot->GetCurveCount(); ++i) out.push_back(static_cast<int>(plot->m_curves[i] >> 16));
    return out;
  }
};

TEST_F(TPlotFiles, CurvesAreClosedAndRecolouredByThePanelUnderThePointer) {
  Open(1);
  ASSERT_EQ(Channels(), (std::vector<int>{1, 2, 3}));
  // 400 pixels in three panels of 133.3: y 140 lies in the second.
  plot->m_flags |= kModeCut;
  view->RemoveCurveAt(0, 10, 140);
  EXPECT_EQ(plot->GetCurveCount(), 3);  // not while cutting
  plot->m_flags &= ~kModeCut;
  view->RemoveCurveAt(0, 10, 140);
  EXPECT_EQ(Channels(), (std::vector<int>{1, 3}));
  kvtest::SaveScreen(view.get(), "TimePlot-curve-closed");

  // Two panels of 200 pixels: y 399 is the second curve's; its colour is offered and taken.
  ASSERT_GE(plot->m_curveColours.size(), 2u);
  const std::uint32_t first = plot->m_curveColours[0], second = plot->m_curveColours[1];
  view->colour = 0x00336699;
  view->ChooseCurveColourAt(0, 0, 399);
  EXPECT_EQ(view->colourOffered, second);
  EXPECT_EQ(plot->m_curveColours[1], 0x00336699u);
  EXPECT_EQ(plot->m_curveColours[0], first);
  // Cancel keeps the colour; a point below the last panel asks nothing.
  view->colour.reset();
  view->ChooseCurveColourAt(0, 0, 10);
  EXPECT_EQ(plot->m_curveColours[0], first);
  const int asked = view->colourAsked;
  view->ChooseCurveColourAt(0, 0, 400);
  EXPECT_EQ(view->colourAsked, asked);
  // A plain double click asks for the colour of the curve under it.
  view->colour = 0x00FF0000;
  QTest::mouseDClick(view.get(), Qt::LeftButton, {}, QPoint(300, 250));
  EXPECT_EQ(view->colourAsked, asked + 1);
  EXPECT_EQ(plot->m_curveColours[1], 0x00FF0000u);
  // A view lower than its curve count has no panel height: nothing is chosen, nothing breaks.
  view->resize(600, 1);
  view->ChooseCurveColourAt(0, 0, 0);
  view->RemoveCurveAt(0, 0, 0);
  EXPECT_EQ(view->colourAsked, asked + 1);
}

TEST_F(TPlotFiles, TheEquationFontIsConvertedBetweenSheetUnitsAndPoints) {
  Open(1);
  plot->m_commentFont.height = 400;
  view->font = QFont("DejaVu Sans", 15);
  view->ChooseTextFont();
  const double dpi = view->logicalDpiY(), scale = plot->m_sheet.YScale();
  EXPECT_EQ(view->fontOffered.pointSize(), std::abs(AxisFontPointSize(400, scale, dpi)));
  EXPECT_EQ(plot->m_commentFont.faceName, "DejaVu Sans");
  EXPECT_EQ(plot->m_commentFont.height, AxisFontSheetHeight(15, scale, dpi));
  // Cancel leaves it.
  view->font.reset();
  const int height = plot->m_commentFont.height;
  view->ChooseTextFont();
  EXPECT_EQ(plot->m_commentFont.height, height);
}

TEST_F(TPlotFiles, ChangedCutRangesBecomeDeleteRangesAndACutFileOpensWithTheCutTool) {
  Open(1);
  plot->m_flags |= kModeCut | kModeReadout;
  CCutInfo a, b;
  a.start = 50, a.end = 80;
  b.start = 10, b.end = 20;
  plot->m_cutRanges = {a, b};
  // Unchanged ranges: nothing written, the ranges stay.
  ASSERT_TRUE(view->dispatch(32946));
  EXPECT_EQ(plot->m_flags & (kModeCut | kModeReadout), 0u);
  EXPECT_FALSE(std::filesystem::exists(dir / "run1.DEL"));
  EXPECT_EQ(plot->m_cutRanges.size(), 2u);

  plot->m_bCutRangesModified = true;
  ASSERT_TRUE(view->dispatch(32946));
  EXPECT_TRUE(plot->m_cutRanges.empty());
  EXPECT_FALSE(plot->m_bCutRangesModified);
  CutList back;
  ASSERT_TRUE(UpdateCutFile((dir / "run1.RSP").string(), back, true));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].start, 10u);  // sorted by start
  EXPECT_EQ(back[1].end, 80u);

  // The written file opened into the plot: its ranges, the cut tool on, counted as changed.
  view->timeFile = (dir / "run1.DEL").string();
  ASSERT_TRUE(view->dispatch(32767));
  EXPECT_EQ(plot->m_cutRanges.size(), 2u);
  EXPECT_NE(plot->m_flags & kModeCut, 0u);
  EXPECT_TRUE(plot->m_bCutRangesModified);
  EXPECT_EQ(profile.getString("Last_used", "Time_Extension", ""), "*.DEL");
  // Cancel opens nothing.
  view->timeFile.reset();
  plot->m_cutRanges.clear();
  ASSERT_TRUE(view->dispatch(32767));
  EXPECT_TRUE(plot->m_cutRanges.empty());
}

TEST_F(TPlotFiles, FilesChosenInTheDialogLeaveThePlot) {
  Open(2);
  plot->m_layoutMode = kKindXY;
  ASSERT_EQ(plot->GetOpenFileCount(), 2);
  // Through the dialog itself: the second file chosen and closed.
  std::vector<std::string> offered;
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = qobject_cast<CCloseFileDlg*>(QApplication::activeModalWidget());
    if (!dlg) return;
    shown = true;
    for (int i = 0; i < dlg->List()->count(); ++i) offered.push_back(dlg->List()->item(i)->text().toStdString());
    dlg->List()->item(1)->setSelected(true);
    kvtest::SaveScreen(dlg, "TimePlot-close-files");
    dlg->CloseButton()->click();
  });
  ASSERT_TRUE(view->dispatch(33125));
  ASSERT_TRUE(shown);
  ASSERT_EQ(offered.size(), 2u);
  EXPECT_NE(offered[1].find("run2.RSP"), std::string::npos) << offered[1];
  EXPECT_EQ(plot->GetFileCount(), 1);
  EXPECT_EQ(Channels(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(plot->m_layoutMode, kKindXY);  // still three curves

  // Cancel changes nothing; every file chosen closes the window (after the command).
  view->closeFiles = [](const std::vector<std::string>&, const std::function<void(int)>&) { return CTPlotView::CloseChoice::Cancelled; };
  ASSERT_TRUE(view->dispatch(33125));
  EXPECT_EQ(plot->GetFileCount(), 1);
  int seen = 0;
  view->closeFiles = [&](const std::vector<std::string>& names, const std::function<void(int)>&) {
    seen = static_cast<int>(names.size());
    return CTPlotView::CloseChoice::All;
  };
  ASSERT_TRUE(view->dispatch(33125));
  EXPECT_EQ(seen, 1);
  QCoreApplication::processEvents();
}

// A series of two table rows over a project of two files, saved as pictures: rows outer gives
// the rows 1, 1, 2, 2 over the files A, B, A, B; files outer the rows of A, then those of B.
TEST_F(TPlotFiles, ThePageSeriesShowsEveryRowOfEveryFileInTheTablesOrder) {
  std::vector<CInputfileinfo> entries(2);
  for (int e = 0; e < 2; ++e) {
    const std::string name = e == 0 ? "A.RSP" : "B.RSP";
    ftest::writeSeries(dir / name, 300, 3, 500, [e](std::uint64_t s, int c) { return (e + 1) * 10.0 + c * std::sin(s * 0.05); }, 50.0, 100.0);
    entries[e].Directory = CFilename((dir / "").string());
    entries[e].FileName = CFilename(name);
    entries[e].FormatCode = 300;
    entries[e].StartSample = 1;
    entries[e].EndSample = 500;
  }
  auto doc = std::make_unique<CTPlotDoc>(&profile);
  plot = doc.get();
  ASSERT_TRUE(plot->OpenByPath((dir / "A.RSP").string()));
  plot->SetFileList(&entries, nullptr);
  document = new CTPlotDocument(std::move(doc));
  view = std::make_unique<AnsweredPlotView>(document);
  view->resize(600, 400);
  plot->m_unattendedOutput = 1;
  CTPlotDoc::AutoPlotTable& t = plot->m_autoPlot;
  t.perPlot = 2;
  t.rows = {{1, 2}, {3, 0}};
  t.pictureOutput = true;
  t.perFileOrder = false;
  view->RunAutoPlot();
  const auto order = [&] {
    std::string out;
    for (const auto& p : view->pages) out += p.title + ":" + p.file + ":" + std::to_string(p.curves.size()) + " ";
    return out;
  };
  EXPECT_EQ(order(), "A.PLT:A.RSP:2 B.PLT:B.RSP:2 A.PLT:A.RSP:1 B.PLT:B.RSP:1 ");
  ASSERT_EQ(view->pages.size(), 4u);
  EXPECT_EQ(view->pages[2].curves, (std::vector<std::uint32_t>{(3u << 16) | 1}));
  int pictures = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) pictures += e.path().extension() == ".GIF";
  EXPECT_EQ(pictures, 4);  // a picture per file and row, none written over another
  kvtest::SaveScreen(view.get(), "TimePlot-page-series");

  view->pages.clear();
  t.perFileOrder = true;
  view->RunAutoPlot();
  EXPECT_EQ(order(), "A.PLT:A.RSP:2 A.PLT:A.RSP:1 B.PLT:B.RSP:2 B.PLT:B.RSP:1 ");
  // The series ends where it began, after stepping past the last file.
  EXPECT_NE(plot->m_fileNames.front().find("A.RSP"), std::string::npos);

  // Into reports, one per file: a copy of the template per pass, repeated for its two pages,
  // each page's picture and file name in its own copy of the page.
  kv::office::TextDocument templ;
  templ.addParagraph("Seite #+filename+#");
  templ.addParagraph("#+plot+#");
  ASSERT_TRUE(templ.save(dir / "bericht.dotx"));
  plot->m_wordOutput = 1;
  plot->m_wordTemplate = (dir / "bericht.dotx").string();
  plot->m_wordKey = "#+plot+#";
  t.severalReports = true;
  view->RunAutoPlot();
  EXPECT_EQ(plot->m_word, nullptr);
  for (const char* copy : {"bericht_1.dotx", "bericht_2.dotx"}) {
    SCOPED_TRACE(copy);
    const std::string file = copy[8] == '1' ? "A.RSP" : "B.RSP";
    auto sheet = kv::office::TextDocument::open(dir / copy);
    ASSERT_TRUE(sheet);
    const std::vector<std::string> p = sheet->paragraphs();
    EXPECT_EQ(std::count(p.begin(), p.end(), "Seite " + file), 2);
    EXPECT_EQ(std::count(p.begin(), p.end(), "#+plot+#"), 0);
    std::vector<kv::office::ZipEntry> parts;
    ASSERT_TRUE(kv::office::readZip(dir / copy, parts));
    EXPECT_EQ(std::count_if(parts.begin(), parts.end(), [](const auto& e) { return e.name.rfind("word/media/", 0) == 0; }), 2);
  }
}

// The calibration sheet: the keys of a template filled from the three curves (channel 1 the
// reference), the page's picture in place of "#+plot+#", saved beside the template.
TEST_F(TPlotFiles, TheCalibrationSheetFillsTheTemplateWithTheCurvesAndThePicture) {
  Open(1);
  kv::office::TextDocument templ;
  for (const char* line : {"Datei: #+filename+#", "Kanäle: #+channelname+#", "Einheit: #+unit+#", "#+plot+#",
                           "Prüfer: #+name+#, Hebel #+lever+#"})
    templ.addParagraph(line);
  ASSERT_TRUE(templ.save(dir / "kalib.dotx"));
  ASSERT_TRUE(view->WriteWordReport((dir / "kalib.dotx").string(), "S1", "250 mm", "MGC", "Huber"));
  EXPECT_EQ(view->m_lastReportPath, (dir / "kalib_Kanal1.docx").string());
  auto sheet = kv::office::TextDocument::open(dir / "kalib_Kanal1.docx");
  ASSERT_TRUE(sheet);
  const std::vector<std::string> p = sheet->paragraphs();
  ASSERT_EQ(p.size(), 6u);
  EXPECT_EQ(p[1], "Datei: run1.RSP");
  EXPECT_EQ(p[2], "Kanäle: Kanal2\nKanal3\n");
  EXPECT_EQ(p[3], "Einheit: kN m/kN m\nkN m/kN m\n");
  EXPECT_EQ(p[4], "");  // the picture took its key
  EXPECT_EQ(p[5], "Prüfer: Huber, Hebel 250 mm");
  std::vector<kv::office::ZipEntry> parts;
  ASSERT_TRUE(kv::office::readZip(dir / "kalib_Kanal1.docx", parts));
  const kv::office::ZipEntry* picture = kv::office::findEntry(parts, "word/media/image1.gif");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->bytes, kvtest::readBytes(std::string(plot->m_pictureFile)));

  // An old binary template that cannot be converted (no LibreOffice here) is refused by name.
  report.clear();
  kvtest::writeBytes(dir / "alt.dot", "binary");
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  ::setenv("PATH", (dir / "leer").c_str(), 1);
  EXPECT_FALSE(view->WriteWordReport((dir / "alt.dot").string(), "", "", "", ""));
  ::setenv("PATH", path.c_str(), 1);
  ASSERT_FALSE(report.texts().empty());
  EXPECT_NE(report.texts().back().find((dir / "alt.dot").string()), std::string::npos) << report.texts().back();
}

}  // namespace

// Channels and whole files dragged from the explorer onto a time plot: a channel joins once (its
// file once in the list), a whole file brings the first curve's channel or channel 1 when it
// has fewer; what is no time history is refused.
TEST(TPlotDrop, ExplorerEntriesJoinThePlotOnce) {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped{report};
  const auto a = dir / "A.RMS", b = dir / "B.RMS", c = dir / "C.RMS";
  auto wave = [](int ch, std::uint64_t k) { return ch * 2.0 * std::sin(0.05 * static_cast<double>(k)); };
  ASSERT_TRUE(doctest::WriteLuran(a, 3, 400, 100.0, 10.0, wave));
  ASSERT_TRUE(doctest::WriteLuran(b, 3, 400, 100.0, 10.0, [](int ch, std::uint64_t k) { return 1.0 + ch * std::cos(0.03 * static_cast<double>(k)); }));
  ASSERT_TRUE(doctest::WriteLuran(c, 1, 400, 100.0, 10.0, wave));
  kvtest::writeBytes(dir / "notes.txt", "no time history");
  auto made = std::make_unique<CTPlotDoc>(&profile);
  CTPlotDoc* plot = made.get();
  ASSERT_TRUE(plot->OpenByPath(a.string()));
  plot->m_curves.clear();
  plot->AddFileChannel(1, 3);  // the plot shows channel 3 of A
  ASSERT_TRUE(plot->LoadChannels(0, 1e9, 0));
  auto* document = new CTPlotDocument(std::move(made));
  auto view = std::make_unique<CTPlotView>(document);
  view->resize(640, 420);
  view->show();
  auto drop = [&](const std::filesystem::path& path, int channel) {
    // As a drag arrives: the window is entered, then the entry dropped on it.
    std::unique_ptr<QMimeData> mime(MakeExplorerDragData(QString::fromStdString(path.string()), channel));
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent e(QPointF(100, 100), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.get(), &e);
    return e.isAccepted();
  };
  const auto entry = [](int channel, int file) { return static_cast<std::uint32_t>(channel) << 16 | static_cast<std::uint32_t>(file); };
  auto curves = [&] { return std::vector<std::uint32_t>(plot->m_curves.begin(), plot->m_curves.end()); };

  ASSERT_EQ(DetectedFormat(b.string()), 100);
  EXPECT_TRUE(drop(b, 2));
  EXPECT_TRUE(drop(b, 2));  // the same channel again changes nothing
  ASSERT_EQ(plot->m_fileNames.size(), 2u);
  EXPECT_EQ(plot->m_fileNames[1], b.string());
  EXPECT_EQ(curves(), (std::vector<std::uint32_t>{entry(3, 1), entry(2, 2)}));
  EXPECT_TRUE(drop(b, 0));  // the whole file: channel 3, as the first curve shows
  EXPECT_TRUE(drop(c, 0));  // a file of one channel gives channel 1
  EXPECT_EQ(curves(), (std::vector<std::uint32_t>{entry(3, 1), entry(2, 2), entry(3, 2), entry(1, 3)}));
  EXPECT_EQ(plot->GetOpenFileCount(), 3);
  EXPECT_FALSE(drop(dir / "notes.txt", 0));
  EXPECT_EQ(plot->m_fileNames.size(), 3u);
  kvtest::SaveScreen(view.get(), "TimePlot-explorer-drop");
  view.reset();
  delete document;
}

namespace {

// A report of a project's recordings with the first one zoomed: every page shows its recording
// whole, under its title (or its file name), never a folder of the machine; afterwards the plot
// shows its zoom, title and subtitle again. The report is read by python-docx.
TEST_F(TPlotFiles, EveryPageOfAReportShowsItsRecordingWholeUnderItsOwnName) {
  if (kvtest::runPython("import docx", {}).status != 0) GTEST_SKIP() << "no python-docx";
  std::vector<CInputfileinfo> entries(3);
  for (int e = 0; e < 3; ++e) {
    const std::string name = std::string(1, static_cast<char>('A' + e)) + ".RSP";
    // Lengths of 5, 6 and 7 seconds at 100 samples per second.
    ftest::writeSeries(dir / name, 300, 3, 500 + 100 * e,
                       [e](std::uint64_t s, int c) { return (e + 1) * 10.0 + c * std::sin(s * 0.05); }, 50.0, 100.0);
    entries[e].Directory = CFilename((dir / "").string());
    entries[e].FileName = CFilename(name);
    entries[e].FormatCode = 300;
    entries[e].StartSample = 1;
    entries[e].EndSample = 500 + 100 * e;
  }
  entries[1].Description = "Schlechtweg Runde 2";  // B has a title, A and C have none
  auto doc = std::make_unique<CTPlotDoc>(&profile);
  plot = doc.get();
  ASSERT_TRUE(plot->OpenByPath((dir / "A.RSP").string()));
  plot->SetFileList(&entries, nullptr);
  document = new CTPlotDocument(std::move(doc));
  view = std::make_unique<AnsweredPlotView>(document);
  view->resize(600, 400);
  // The person zoomed into the first recording.
  plot->PushZoom(plot->m_startTime, plot->m_endTime);
  plot->DeleteContents();
  ASSERT_TRUE(plot->LoadChannels(1.0, 2.0, 0));
  const double zoomFrom = plot->m_startTime, zoomTo = plot->m_endTime;
  ASSERT_LT(zoomTo - zoomFrom, 1.5);
  plot->m_header3 = "shown subtitle";
  const QString shownTitle = document->title();

  kv::office::TextDocument templ;
  templ.addParagraph("Seite #+filename+#");
  templ.addParagraph("#+plot+#");
  ASSERT_TRUE(templ.save(dir / "bericht.docx"));
  plot->m_unattendedOutput = 1;
  plot->m_wordOutput = 1;
  plot->m_wordTemplate = (dir / "bericht.docx").string();
  plot->m_wordKey = "#+plot+#";
  CTPlotDoc::AutoPlotTable& t = plot->m_autoPlot;
  t.perPlot = 3;
  t.rows = {{1, 2, 3}};
  t.pictureOutput = true;
  view->RunAutoPlot();
  ASSERT_EQ(view->pages.size(), 3u);
  const std::vector<std::string> subtitles = {"A.RSP", "Schlechtweg Runde 2", "C.RSP"};
  for (std::size_t p = 0; p < 3; ++p) {
    SCOPED_TRACE(p);
    const auto& page = view->pages[p];
    EXPECT_EQ(page.subtitle, subtitles[p]);
    EXPECT_EQ(page.subtitle.find(dir.path().string()), std::string::npos);
    // The whole recording: from its start to its last sample.
    EXPECT_NEAR(page.from, 0.0, 0.011) << page.from;
    EXPECT_NEAR(page.to, 5.0 + static_cast<double>(p), 0.011) << page.to;
  }
  // The plot as it was: the first recording in its zoom, its titles.
  EXPECT_NE(plot->m_fileNames.front().find("A.RSP"), std::string::npos);
  EXPECT_DOUBLE_EQ(plot->m_startTime, zoomFrom);
  EXPECT_DOUBLE_EQ(plot->m_endTime, zoomTo);
  EXPECT_EQ(plot->m_header3, "shown subtitle");
  EXPECT_EQ(document->title(), shownTitle);

  // No folder of the machine anywhere in the report's text, and one picture per page.
  const char* read = R"PY(
import sys, docx
d = docx.Document(sys.argv[1])
texts = [p.text for p in d.paragraphs]
for t in d.tables:
    for row in t.rows:
        for cell in row.cells:
            texts += [p.text for p in cell.paragraphs]
for s in d.sections:
    texts += [p.text for p in s.header.paragraphs] + [p.text for p in s.footer.paragraphs]
print(len(d.inline_shapes))
print('\n'.join(texts))
)PY";
  const auto r = kvtest::runPython(read, {(dir / "bericht_1.docx").string()});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out.substr(0, 2), "3\n") << r.out;
  EXPECT_EQ(r.out.find(dir.path().string()), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Seite A.RSP"), std::string::npos) << r.out;
}

}  // namespace
