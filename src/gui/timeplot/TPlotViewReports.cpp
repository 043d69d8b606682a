// The time plot's page series: the document's page table shown page by page over the project's
// files, in the order the core schedule gives, each page printed or saved as a picture.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPrinter>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <tuple>

#include "core/dataio/Inputfile.h"
#include "core/general/Globals.h"
#include "core/services/MyWord.h"
#include "core/timeplot/PlotCommands.h"
#include "core/timeplot/TPlotReports.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/reports/Autoplot.h"
#include "gui/reports/WordKalib.h"
#include "gui/reports/WordReport.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/OutputSet.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "platform/FileFaults.h"

namespace kvgui {

namespace {

// A page series goes on the window's thread (the pages are the view's own drawing), and the
// event loop is served between its steps, every 100 ms: often enough that the window always
// answers, seldom enough that the shown plot is not drawn again for every page. The person's
// input waits until a window is up, after a series has lasted kWaitWindowAfterMs, so that a short
// one shows nothing; the window (over the view, taking the program's input) tells the page the
// series is at and offers "Abbrechen".
class SeriesProgress {
 public:
  SeriesProgress(QWidget* over, std::string caption, int pages) : m_over(over), m_caption(std::move(caption)), m_pages(pages) {
    m_begun.start();
    m_served.start();
  }
  // After a step, `done` pages out: true when the person cancelled.
  bool Served(int done) {
    if (m_served.elapsed() < kServeEveryMs) return false;
    m_served.restart();
    if (!m_window && m_begun.elapsed() >= kWaitWindowAfterMs) {
      m_window = std::make_unique<ProgressBarWindow>(m_over);
      m_window->hide();
      m_window->setWindowModality(Qt::ApplicationModal);
      m_window->setCaption(m_caption);
      m_window->show();
    }
    if (!m_window) {
      QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
      return false;
    }
    const int percent = m_pages > 0 ? 100 * done / m_pages : 100;
    m_window->setStatusText(kv::format(kv::LoadString(65861).c_str(), std::min(done + 1, m_pages), m_pages));
    m_window->setBar(percent, std::to_string(percent) + " %");
    return m_window->processEvents();
  }

 private:
  static constexpr qint64 kServeEveryMs = 100;
  QWidget* m_over;
  std::string m_caption;
  int m_pages;
  QElapsedTimer m_begun, m_served;
  std::unique_ptr<ProgressBarWindow> m_window;
};

}  // namespace

bool CTPlotView::OutputAutoPlotPage() {
  if (GetDocument().m_autoPlot.pictureOutput) return SaveGraphicAs();
  QPrinter printer(QPrinter::HighResolution);
  return PrintPlot(printer);
}

void CTPlotView::ShowAutoPlotPage(int row, const std::string& titleSource, const CInputfileinfo* entry) {
  CTPlotDoc& doc = GetDocument();
  const CTPlotDoc::AutoPlotTable& t = doc.m_autoPlot;
  const std::vector<int>& channels = t.rows.at(static_cast<std::size_t>(row));
  doc.m_pictureFile = CFilename();
  doc.m_curves.clear();
  for (std::uint32_t curve : AutoPlotPageCurves(channels, t.perPlot, doc.GetOpenFileCount())) doc.m_curves.push_back(curve);
  SetAutoPlotScales(doc.m_scaleInfos, channels, t.perPlot, t.scaleMin, t.scaleMax);
  if (Document* d = document()) d->setTitle(QString::fromStdString(AutoPlotPageTitle(titleSource)));
  // The subtitle names the recording, as on the first page: never the folder it lies in.
  const std::string file = doc.m_fileNames.empty() ? titleSource : doc.m_fileNames.front();
  doc.m_header3 = AutoPlotPageSubtitle(entry ? entry->Description : std::string(),
                                       entry ? std::string(entry->FileName) : file);
  if (doc.m_texts.size() > 3 && doc.m_texts[3]) doc.m_texts[3]->m_text = doc.m_header3;
  doc.DeleteContents();
  // A zoom of the first recording is the person's view of it, not the report's: every page
  // shows its recording whole.
  if (entry && entry->EndSample > entry->StartSample) doc.LoadChannelsByIndex(entry->StartSample, entry->EndSample, 0.0);
  else doc.LoadChannelsByIndex(0, 0, 0.0);
  redrawAll();
}

bool CTPlotView::OpenSeriesReport(const std::string& path, int pages) {
  CloseSeriesReport();
  auto report = std::make_unique<CMyWord>();
  if (!report->StartWord(path, 0, "")) return false;
  // One copy of the template per page; each page's texts and picture fill the first keys left.
  report->DuplicateContent(std::max(1, pages) - 1);
  m_report = std::move(report);
  m_reportPath = path;
  GetDocument().m_word = m_report.get();
  return true;
}

void CTPlotView::CloseSeriesReport() {
  if (!m_report) return;
  // Under the copy's name (or the .docx beside an old binary template's copy); a failure is
  // told there, and the report of that name from before stays.
  if (m_seriesOutputs) m_seriesOutputs->add(CMyWord::ReportName(m_reportPath, -1));
  const std::string saved = m_report->SaveDocument(m_reportPath, -1);
  if (saved.empty()) {
    AbandonSeriesReport();
    return;
  }
  m_savedReports.push_back(saved);
  m_reportOutputs.keep();
  // The copy of an old binary template the series worked on is no report: the report went to
  // the .docx beside it.
  if (saved != m_reportPath) {
    std::error_code ec;
    std::filesystem::remove(m_reportPath, ec);
  }
  m_report->CloseAndQuit();
  if (GetDocument().m_word == m_report.get()) GetDocument().m_word = nullptr;
  m_report.reset();
}

void CTPlotView::AbandonSeriesReport() {
  // The copy goes, and a report of its name from before comes back.
  m_reportOutputs.restore();
  if (!m_report) return;
  m_report->CloseAndQuit();
  if (GetDocument().m_word == m_report.get()) GetDocument().m_word = nullptr;
  m_report.reset();
}

void CTPlotView::TellSavedReports() {
  if (m_savedReports.empty()) return;
  std::string names;
  for (const std::string& p : m_savedReports) names += (names.empty() ? "" : "\n") + p;
  m_savedReports.clear();
  std::string text = kv::LoadString(64610);
  if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, names);
  Message(text, GetProgramTitle(), static_cast<int>(kv::MsgIcon::Information));
}

void CTPlotView::RunAutoPlot(const std::string& caption) {
  CTPlotDoc& doc = GetDocument();
  const CTPlotDoc::AutoPlotTable& t = doc.m_autoPlot;
  if (t.rows.empty() || doc.m_fileNames.empty()) return;
  if (doc.GetOpenFileCount() > 0) doc.m_currentFile = doc.GetOpenFile(0);
  const std::vector<CInputfileinfo>* project = doc.m_currentFileInfo;
  const int entries = project ? static_cast<int>(project->size()) : 0;
  const int groupCounter = doc.m_fileGroups.empty() ? 0 : static_cast<int>(doc.m_fileGroups.size()) - 1;
  // A plot without a project is one pass over its own file.
  const int passes = std::max(1, AutoPlotPassCount(entries, doc.GetOpenFileCount(), groupCounter));
  AutoPlotSettings s;
  s.rows = static_cast<int>(t.rows.size());
  s.passes = passes;
  s.perFileOrder = t.perFileOrder;
  s.severalReports = t.severalReports;
  s.reportOutput = doc.m_wordOutput != 0;
  // One report for the whole series: the template repeated for every page. It is written
  // under the name of the first copy (the series has no window of the word processor to
  // leave it in).
  const bool oneReport = s.reportOutput && !s.severalReports && !doc.m_word;
  // Every copy of an old template is the same template: it is converted once for the series.
  OldWordTemplateRun templates;
  // Every file the series writes (template copies, reports, pictures): a cancelled series puts
  // the folders back as they were, so that it leaves nothing, no half report.
  kv::OutputSet outputs;
  m_seriesOutputs = &outputs;
  struct Forget {
    CTPlotView& view;
    ~Forget() { view.m_seriesOutputs = nullptr; }
  } forget{*this};
  auto openCopy = [&](int number, int pages) {
    const std::string copy = TemplateCopyName(doc.m_wordTemplate, number);
    // The report before is finished first; one of the copy's name from before is kept aside
    // until the new one is saved whole.
    CloseSeriesReport();
    m_reportOutputs.add(copy);
    outputs.add(copy);
    // Through a temporary name: a copy over the old report in place would write into the very
    // file kept aside.
    const std::string part = copy + ".part";
    std::error_code ec;
    if (kv::copyFile(doc.m_wordTemplate, part, std::filesystem::copy_options::overwrite_existing, ec))
      kv::renameFile(part, copy, ec);
    if (ec) {
      std::error_code ignored;
      std::filesystem::remove(part, ignored);
      // Told; the series ends: a disk that cannot take the copy takes no page either.
      const std::string cause = ec.message();
      m_reportOutputs.restore();
      Message(copy + "\n" + cause, kv::LoadString(35401), static_cast<int>(kv::MsgIcon::Error));
      return false;
    }
    if (OpenSeriesReport(copy, pages)) return true;
    // A copy no report was made from (a conversion cancelled or failed, told there) is not
    // left behind, and the series, whose pages were for the report, ends.
    m_reportOutputs.restore();
    return false;
  };
  // A series that a failure ends (it is told at the command's edge) leaves no report half made.
  struct Abandon {
    CTPlotView* view;
    ~Abandon() { view->AbandonSeriesReport(); }
  } abandon{this};
  // What the plot shows before the series comes back after it: its recordings, range (zoom),
  // titles.
  const std::vector<std::string> shownFiles = doc.m_fileNames;
  const int shownEntry = doc.m_indexInGroup;
  const double shownFrom = doc.m_startTime, shownTo = doc.m_endTime;
  const std::string shownHeader = doc.m_header3;
  const std::string shownSubtitle = doc.m_texts.size() > 3 && doc.m_texts[3] ? doc.m_texts[3]->m_text : std::string();
  const QString shownTitle = document() ? document()->title() : QString();
  // Also a series that ends early (a report could not be started) gives the plot back, when it
  // stopped on another recording of the project as well.
  auto restoreShown = [&] {
    if (doc.m_fileNames.size() != shownFiles.size()) return;  // files were opened or closed meanwhile
    if (doc.m_fileNames != shownFiles) {
      if (document()) document()->deleteContents();
      doc.CloseAllFiles();
      doc.m_fileNames = shownFiles;
      doc.m_indexInGroup = shownEntry;
      m_nProjectEntry = std::max(0, shownEntry - 1);
    }
    doc.m_header3 = shownHeader;
    if (doc.m_texts.size() > 3 && doc.m_texts[3]) doc.m_texts[3]->m_text = shownSubtitle;
    if (Document* d = document()) d->setTitle(shownTitle);
    doc.DeleteContents();
    doc.LoadChannels(shownFrom, shownTo, 0.0);
    redrawAll();
  };
  if (oneReport && !openCopy(1, s.rows * passes)) {
    outputs.keep();
    return;
  }
  // A series that ends early keeps what it finished before (only a cancel takes it back) and
  // shows the recording it began on again, so the next series starts where this one did.
  auto endEarly = [&] {
    AbandonSeriesReport();
    outputs.keep();
    restoreShown();
  };
  const std::vector<AutoPlotStep> schedule = AutoPlotSchedule(s);
  const int pages = static_cast<int>(
      std::count_if(schedule.begin(), schedule.end(), [](const AutoPlotStep& p) { return p.kind == AutoPlotStep::Page; }));
  SeriesProgress progress(this, caption, pages);
  int done = 0;
  // A failure on the way (a read error, told at the command's edge) ends the series as an
  // early end does: the plot shows its first recording again for the next series.
  try {
    for (const AutoPlotStep& step : schedule) {
      switch (step.kind) {
        case AutoPlotStep::Page: {
          std::string source = doc.m_fileNames.front();
          if (step.titleFromProject && project && step.pass < entries) {
            const CInputfileinfo& e = (*project)[static_cast<std::size_t>(step.pass)];
            source = std::string(e.Directory) + std::string(e.FileName);
          }
          const int shown = doc.m_indexInGroup - 1;
          const CInputfileinfo* entry =
              project && shown >= 0 && shown < entries ? &(*project)[static_cast<std::size_t>(shown)] : nullptr;
          ShowAutoPlotPage(step.row, source, entry);
          // The page's picture takes the name it proposes; named before it is written, so that a
          // cancelled series can put back a picture of that name.
          if (t.pictureOutput && doc.m_unattendedOutput) {
            doc.m_pictureFile = ProposePictureName(doc);
            outputs.add(std::string(doc.m_pictureFile));
          }
          // A page that could not be written has been reported; the series ends there, with no
          // report made of the pages before it.
          if (!OutputAutoPlotPage()) {
            endEarly();
            return;
          }
          ++done;
          break;
        }
        case AutoPlotStep::NextFile: OnNextFile(); break;
        // A report copy per pass (or row): the template copied over an older copy, repeated
        // for the pages it takes; the picture output fills it page by page.
        case AutoPlotStep::OpenReport:
          if (!openCopy(step.copy, t.perFileOrder ? s.rows : passes)) {
            endEarly();
            return;
          }
          break;
        case AutoPlotStep::CloseReport: CloseSeriesReport(); break;
      }
      if (progress.Served(done)) {
        // Cancelled: the report being filled is not saved, and what the series wrote goes,
        // reports it finished included; nothing of it is told.
        AbandonSeriesReport();
        outputs.restore();
        m_savedReports.clear();
        restoreShown();
        return;
      }
    }
  } catch (...) {
    try {
      endEarly();
    } catch (...) {
      // The recording cannot be shown again either; the first failure is the one told.
    }
    throw;
  }
  if (oneReport || s.severalReports) CloseSeriesReport();
  outputs.keep();
  restoreShown();
}

bool CTPlotView::WriteWordReport(const std::string& templatePath, const std::string& loadCell,
                                 const std::string& lever, const std::string& system,
                                 const std::string& technician) {
  CTPlotDoc& doc = GetDocument();
  if (doc.GetCurveCount() == 0 || doc.m_fileNames.empty()) return false;
  doc.m_wordTemplate = templatePath;
  doc.m_wordOutput = 1;
  doc.m_wordKey = "#+plot+#";
  // The template first: a conversion of an old one that fails or is cancelled (told there) ends
  // the sheet before its picture is made, so that nothing is left of it.
  auto report = std::make_unique<CMyWord>();
  if (!report->StartWord(templatePath, 0, "")) return false;
  const int silent = doc.m_unattendedOutput;
  doc.m_unattendedOutput = 1;
  doc.m_pictureFile = CFilename();
  const bool pictured = SaveGraphicAs();
  doc.m_unattendedOutput = silent;
  // A picture that could not be written has been reported; no sheet without it.
  if (!pictured) return false;
  // Names, units and hardware texts of the curves' channels, all read from the first curve's file.
  const int fileNumber = doc.GetCurveFileNumber(0);
  CInputfile* file = doc.GetCurveFile(0);
  doc.m_currentFile = file;
  std::vector<CalibrationCurve> curves;
  for (int i = 0; i < doc.GetCurveCount(); ++i) {
    const int channel = static_cast<int>(doc.m_curves[static_cast<std::size_t>(i)] >> 16);
    curves.push_back({file->GetChannelName(channel), file->GetChannelUnit(channel), file->GetChannelText(channel)});
  }
  std::vector<std::array<double, 10>> coefficients(256);
  for (std::size_t r = 0; r < coefficients.size(); ++r)
    for (std::size_t k = 0; k < 10; ++k) coefficients[r][k] = doc.m_approximation[r][k];
  const auto values = CalibrationKeyValues(doc.m_fileNames.at(static_cast<std::size_t>(fileNumber - 1)), curves,
                                           coefficients, kv::formatLocalTime(kv::clock().now(), "%d.%m.%Y"),
                                           {loadCell, lever, system, technician});
  for (const auto& [key, value] : values) report->ReplaceKey(key, value);
  report->InsertPicture(doc.m_wordKey, std::string(doc.m_pictureFile));
  const std::string out = CalibrationReportName(templatePath, curves.front().name);
  if (report->SaveDocument(out, -1).empty()) return false;  // told there
  m_lastReportPath = out;
  return true;
}

void CTPlotView::OnAutoPlot() {
  CTPlotDoc& doc = GetDocument();
  CInputfile* file = doc.GetCurveCount() > 0 ? doc.GetCurveFile(0) : doc.GetOpenFileCount() > 0 ? doc.GetOpenFile(0) : nullptr;
  if (!file) return;
  std::vector<std::string> names;
  for (int c = 1; c <= file->GetChannelCount(); ++c) names.push_back(file->GetChannelName(c));
  // The scale-values file lies beside the data, never in the working folder.
  std::string folder = std::string(file->GetMainPath().GetDirectory(true, '/'));
  if (folder.empty() && !doc.m_fileNames.empty()) folder = std::string(CFilename(doc.m_fileNames.front()).GetDirectory(true, '/'));
  CAutoplot dialog(doc.m_currentFileInfo, names, true, folder, doc.Profile(), this);
  // The series runs its pages once per pass (RunAutoPlot): the dialog counts them all.
  const int entries = doc.m_currentFileInfo ? static_cast<int>(doc.m_currentFileInfo->size()) : 0;
  const int groupCounter = doc.m_fileGroups.empty() ? 0 : static_cast<int>(doc.m_fileGroups.size()) - 1;
  dialog.m_passes = std::max(1, AutoPlotPassCount(entries, doc.GetOpenFileCount(), groupCounter));
  if (dialog.exec() != QDialog::Accepted) return;
  CTPlotDoc::AutoPlotTable& t = doc.m_autoPlot;
  int lastPlot = 0;
  dialog.CountPlots(t.perPlot, lastPlot);
  t.rows = dialog.GetChannelTable();
  t.scaleMin.assign(names.size() + 1, 0.0);
  t.scaleMax.assign(names.size() + 1, 0.0);
  // The picture and Word buttons both save pictures; only the printer button prints.
  t.pictureOutput = dialog.m_bGraphicsFile;
  const int silent = doc.m_unattendedOutput;
  if (t.pictureOutput) doc.m_unattendedOutput = 1;
  doc.m_wordOutput = dialog.m_bWord ? 1 : 0;
  t.severalReports = dialog.m_bSeveralWordFiles;
  t.perFileOrder = dialog.m_bAllChannelsPerFile;
  doc.m_wordTemplate = dialog.GetTemplatePath();
  doc.m_wordKey = dialog.GetKey();
  std::tie(doc.m_pictureWidth, doc.m_pictureHeight) = dialog.GetPictureSize();
  for (const std::vector<int>& row : t.rows)
    for (int c : row) {
      if (c < 1) break;
      t.scaleMin[static_cast<std::size_t>(c)] = dialog.m_pMin[static_cast<std::size_t>(c)];
      t.scaleMax[static_cast<std::size_t>(c)] = dialog.m_pMax[static_cast<std::size_t>(c)];
    }
  // The series pages through the plot; afterwards the plot shows what it showed before.
  const std::vector<std::uint32_t> shownCurves(doc.m_curves.begin(), doc.m_curves.end());
  std::vector<CScaleInfo> shownScales;
  for (const auto& info : doc.m_scaleInfos) shownScales.push_back(info ? *info : CScaleInfo());
  const QString shownTitle = document() ? document()->title() : QString();
  const int shownFiles = doc.GetOpenFileCount();
  m_savedReports.clear();
  RunAutoPlot();
  CloseSeriesReport();
  TellSavedReports();
  doc.m_unattendedOutput = silent;
  doc.m_wordOutput = 0;
  t.rows.clear();
  t.scaleMin.clear();
  t.scaleMax.clear();
  if (doc.GetOpenFileCount() == shownFiles) {
    doc.m_curves.assign(shownCurves.begin(), shownCurves.end());
    doc.m_scaleInfos.clear();
    for (const CScaleInfo& info : shownScales) doc.m_scaleInfos.push_back(std::make_unique<CScaleInfo>(info));
    if (Document* d = document()) d->setTitle(shownTitle);
    doc.DeleteContents();
    doc.LoadChannels(doc.m_startTime, doc.m_endTime, 0.0);
    redrawAll();
  }
}

void CTPlotView::OnChannelComparison() {
  CTPlotDoc& doc = GetDocument();
  if (doc.GetOpenFileCount() > 0) doc.m_currentFile = doc.GetOpenFile(0);
  if (channelGroups().empty()) return;
  CWordAusgabeDia dialog(this);
  dialog.templateEdit()->setText(QString::fromStdString(doc.m_wordTemplate));
  if (dialog.exec() != QDialog::Accepted) return;
  doc.m_wordTemplate = dialog.GetTemplatePath();
  doc.m_wordKey = dialog.GetKey();
  std::tie(doc.m_pictureWidth, doc.m_pictureHeight) = dialog.GetPictureSize();
  doc.m_wordOutput = 1;
  if (doc.GetCurveCount() > 0) doc.m_currentFile = doc.GetCurveFile(0);
  std::vector<std::vector<int>> groups;
  for (const CCompChan& g : channelGroups()) groups.emplace_back(g.channels.begin(), g.channels.end());
  CTPlotDoc::AutoPlotTable& t = doc.m_autoPlot;
  PlotChannelTable table = ChannelComparisonTable(groups, t.perPlot);
  t.perPlot = table.perPlot;
  t.rows = std::move(table.rows);
  // No ranges kept: every page scales itself.
  t.scaleMin.clear();
  t.scaleMax.clear();
  const int silent = doc.m_unattendedOutput;
  doc.m_unattendedOutput = 1;
  t.pictureOutput = true;
  m_savedReports.clear();
  RunAutoPlot("Kanal-Vergleich");
  // The report was saved when the series ended; there is no open document for later pictures
  // to go to, so the picture command asks for its name again.
  CloseSeriesReport();
  TellSavedReports();
  doc.m_unattendedOutput = silent;
  doc.m_wordOutput = 0;
  t.rows.clear();
}

void CTPlotView::OnCalibrationProtocol() {
  CWordKalib dialog(GetDocument().Profile(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  const std::array<std::string, 4>& texts = dialog.Texts();
  WriteWordReport(dialog.GetTemplatePath(), texts[0], texts[1], texts[2], texts[3]);
}

}  // namespace kvgui
