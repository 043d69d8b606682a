#include "gui/shell/ProcessingMenu.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QString>
#include <array>
#include <memory>

#include "core/dataio/InputFactory.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/FileFilter.h"
#include "core/general/Abort.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/processing/AppendDialog.h"
#include "gui/processing/FunktionDialog.h"
#include "gui/processing/InkrementDialog.h"
#include "gui/processing/IntegrateDialog.h"
#include "gui/processing/PointsDialog.h"
#include "gui/processing/ReduktionDialog.h"
#include "gui/processing/RemoveMeanDialog.h"
#include "gui/processing/ResamplingDialog.h"
#include "gui/processing/ShiftSignalDialog.h"
#include "core/processing/Merge.h"
#include "gui/shell/GuiDocumentHost.h"
#include "gui/reports/ChannelSelGrid.h"
#include "gui/framework/DocTemplate.h"
#include "gui/shell/KolvarApp.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

constexpr std::array<int, 9> kSingle = {32893, 32834, 32925, 33350, 33197, 33203, 33326, 33271, 33063};
constexpr std::array<int, 7> kProject = {32893, 32834, 32925, 32839, 32890, 33326, 33271};

// Where results open: the running application (none in a test without one).
std::unique_ptr<CGuiDocumentHost> ApplicationHost() {
  CKolvarApp* app = CKolvarApp::instance();
  return app ? std::make_unique<CGuiDocumentHost>(*app) : nullptr;
}

// The dialog modal over the command's record; on OK the run under a progress window with the
// status line `statusId`, its results opened by the application.
template <class Command, class Dialog, class Run>
void Process(Command& cmd, Dialog& dlg, Run run, int statusId = 35399) {
  if (dlg.doModal() != QDialog::Accepted) return;
  const std::unique_ptr<CGuiDocumentHost> host = ApplicationHost();
  cmd.SetDocumentHost(host.get());
  {
    kvgui::AbortWindow window;
    window.show();
    CAbort progress(window);
    progress.SetStatusText(kv::LoadString(statusId));
    run(progress);
  }
  cmd.SetDocumentHost(nullptr);
}

}  // namespace

std::span<const int> SingleFileProcessingCommands() { return kSingle; }
std::span<const int> ProjectProcessingCommands() { return kProject; }

bool RunProcessingCommand(int id, CKolvarDoc& doc, bool single, QWidget* parent) {
  kv::UserReport& report = kv::userReport();
  const QString title = QString::fromStdString(doc.m_title);
  switch (id) {
    case 32893: {
      CIntegrate2 cmd(doc, report);
      kvgui::CIntegrate2Dialog dlg(cmd, title, single, parent);
      Process(cmd, dlg, [&](CAbort& p) { cmd.ProcessFiles(p); });
      return true;
    }
    case 32834: {
      CReduktion cmd(doc, report);
      if (!cmd.IsReady()) return true;
      kvgui::CReduktionDialog dlg(cmd, title, single, parent);
      Process(cmd, dlg, [&](CAbort& p) { cmd.ProcessFiles(p); });
      return true;
    }
    case 32925: {
      CRemove_Mean cmd(doc, report);
      kvgui::CRemove_MeanDialog dlg(cmd, title, single, parent);
      Process(cmd, dlg, [&](CAbort& p) { cmd.ProcessFiles(p); });
      return true;
    }
    case 33350: {
      CRampe cmd(doc, report);
      kvgui::CRampeDialog dlg(cmd, parent);
      Process(cmd, dlg, [&](CAbort& p) { cmd.ProcessFiles(p); });
      return true;
    }
    case 33197:
    case 33203: {
      CResample cmd(doc, report);
      kvgui::CResampleDialog dlg(cmd, parent);
      Process(cmd, dlg, [&](CAbort& p) { cmd.ProcessFiles(p); });
      return true;
    }
    case 32839: {
      // The append runs inside its dialog and opens its output itself.
      CAppend cmd(doc, report);
      const std::unique_ptr<CGuiDocumentHost> host = ApplicationHost();
      cmd.SetDocumentHost(host.get());
      kvgui::CAppendDialog dlg(cmd, nullptr, parent);
      dlg.doModal();
      cmd.SetDocumentHost(nullptr);
      // Left without a run, the dialog still puts its log (the header) in place: told if it fails.
      CloseRunLog(cmd.Log(), report);
      return true;
    }
    case 32890:
      RunProjectMerge(doc, parent);
      return true;
    case 33326: {
      // The dialog runs the work itself, with its own progress window.
      CResampling cmd(doc, report);
      const std::unique_ptr<CGuiDocumentHost> host = ApplicationHost();
      cmd.SetDocumentHost(host.get());
      kvgui::CResamplingDlg dlg(cmd, nullptr, parent);
      dlg.doModal();
      cmd.SetDocumentHost(nullptr);
      return true;
    }
    case 33271: {
      CShiftSignal cmd(doc, report);
      // An unreadable first file ends the command without a word.
      if (!cmd.IsReady()) return true;
      kvgui::CShiftSignalDialog dlg(cmd, parent);
      Process(cmd, dlg, [&](CAbort& p) { cmd.ProcessFiles(p); }, 4109);
      return true;
    }
    case 33063: {
      CInkrement cmd(doc, report);
      kvgui::CInkrementDialog dlg(cmd, title, parent);
      Process(cmd, dlg, [&](CAbort& p) { cmd.ProcessFiles(p); });
      return true;
    }
    default:
      return false;
  }
}

void RunFunctionGenerator(QWidget* parent) {
  CFunktion cmd(kv::userReport());
  kvgui::CFunktionDialog dlg(cmd, parent);
  if (dlg.doModal() != QDialog::Accepted) return;
  {
    kvgui::AbortWindow window;
    window.show();
    CAbort progress(window);
    progress.SetStatusText(kv::LoadString(35399));
    cmd.ProcessFiles(progress);
  }
  if (cmd.OutputPath().empty()) return;
  // The new file opens twice: as a single-file document and as a time plot of its channels.
  if (CKolvarApp* app = CKolvarApp::instance()) {
    const QString path = QString::fromStdString(cmd.OutputPath());
    app->OpenDocumentFile(path);
    if (kvgui::DocTemplate* t = app->docTemplate(CKolvarApp::kTimePlotTemplate)) t->openDocumentFile(path);
  }
}

// The channel choice of a merge: one column per file, as many rows as it has channels; `list`
// holds the packed entries chosen before and, on OK, those chosen now.
bool ChooseMergeChannels(const std::vector<std::string>& paths, const CChannelSelModel::ChannelCounts& counts,
                         std::vector<std::uint32_t>& list, QWidget* parent) {
  std::vector<CChannelSelModel::SelectionMatrix> matrices(1);
  for (unsigned n : counts) matrices[0].emplace_back(n, 0);
  // The dialog keeps references to the arrays; they live until it is done.
  const std::vector<CChannelSelModel::ChannelCounts> allCounts{counts};
  kvgui::CChannelSelGrid choice(nullptr, matrices, allCounts, &list, 0, "", nullptr, parent);
  choice.SetFileNames(paths);
  choice.Grid().TitleLayoutKind = paths.size() >= 6 ? CChannelGrid::kVertical : CChannelGrid::kStaircase;
  return choice.DoModal() == QDialog::Accepted;
}

// The merge's output path: the save dialog (or `choose`) starting from the proposal; "" when
// the person cancels.
std::string ChooseMergeOutput(const std::string& proposal, QWidget* parent, const OutputChooser& choose) {
  if (choose) return choose(proposal);
  const QString ext = QFileInfo(QString::fromStdString(proposal)).suffix();
  return QFileDialog::getSaveFileName(parent, QString(), QString::fromStdString(proposal), "(*." + ext + ");;(*)")
      .toStdString();
}

namespace {

// A filter list "description|pattern|..." as the file dialogs of Qt take it.
QString DialogFilter(const std::string& bars) {
  const QStringList parts = QString::fromStdString(bars).split('|');
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2)
    if (!parts[i].isEmpty()) out << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
  return out.join(";;");
}

// The open-file dialog of the application's time-file commands: several files, the filter
// string `filterId` with the last used extension's pair first.
std::vector<std::string> PickTimeFiles(QWidget* parent, int filterId, const char* defaultExtension) {
  const std::string last = kv::Profile::user().getString("Last_used", "Extension", defaultExtension);
  const QStringList files = QFileDialog::getOpenFileNames(
      parent, QString(), QString(), DialogFilter(PutFilterFirst(kv::LoadString(filterId), last)));
  std::vector<std::string> out;
  for (const QString& f : files) out.push_back(f.toStdString());
  return out;
}

}  // namespace

int MergeInputs(const CKolvarDoc& doc, std::vector<std::string>& paths, std::vector<unsigned>& counts) {
  int largest = 1;
  for (const CInputfileinfo& r : doc.m_files) {
    const int n = std::max(1, static_cast<int>(r.ChannelCount));
    counts.push_back(static_cast<unsigned>(n));
    largest = std::max(largest, n);
    paths.push_back(doc.m_folder + r.FileName);
  }
  return largest;
}

void RunProjectMerge(CKolvarDoc& doc, QWidget* parent, const OutputChooser& choose) {
  const int files = static_cast<int>(doc.m_files.size());
  if (files == 0) return;
  CChannelSelModel::ChannelCounts counts;
  std::vector<std::string> paths;
  const int largest = MergeInputs(doc, paths, counts);
  std::vector<MergeEntry> selection = LoadMergeSelection(files, largest);
  std::vector<std::uint32_t> list;
  for (const MergeEntry& e : selection)
    if (e.file >= 1 && e.file <= files && e.channel >= 1 &&
        static_cast<unsigned>(e.channel) <= counts[static_cast<std::size_t>(e.file - 1)])
      list.push_back(e.Packed());
  if (!ChooseMergeChannels(paths, counts, list, parent)) return;
  selection.clear();
  for (std::uint32_t v : list) selection.push_back(MergeEntry::Unpack(v));
  StoreMergeSelection(files, selection);

  kv::UserReport& report = kv::userReport();
  CMerge merge(doc, selection, report);
  if (!merge.IsReady()) return;
  const std::string output = ChooseMergeOutput(merge.OutputProposal(), parent, choose);
  if (output.empty()) return;
  const std::unique_ptr<CGuiDocumentHost> host = ApplicationHost();
  merge.SetDocumentHost(host.get());
  kvgui::AbortWindow window;
  window.show();
  CAbort progress(window);
  merge.Run(files >= 2 ? 1 : 0, CFilename(output), progress);
  merge.SetDocumentHost(nullptr);
}

void MergeTimeFiles(QWidget* parent, const FilePicker& pick, const OutputChooser& choose) {
  const std::vector<std::string> paths = CollectTimeFiles(pick ? pick() : PickTimeFiles(parent, 35394, "*.TIM"));
  if (paths.empty()) return;
  kv::UserReport& report = kv::userReport();
  WarnOnDifferentRates(paths, report);
  CChannelSelModel::ChannelCounts counts;
  for (const std::string& p : paths) {
    std::unique_ptr<CInputfile> f(OpenInputFile(CFilename(p), 0));
    counts.push_back(static_cast<unsigned>(std::max(1, f ? f->GetChannelCount() : 1)));
  }
  std::vector<std::uint32_t> list;
  if (!ChooseMergeChannels(paths, counts, list, parent) || list.empty()) return;
  std::vector<MergeEntry> selection;
  for (std::uint32_t v : list) selection.push_back(MergeEntry::Unpack(v));
  CMerge merge(paths, selection, report);
  if (!merge.IsReady()) return;
  const std::string output = ChooseMergeOutput(merge.OutputProposal(), parent, choose);
  if (output.empty()) return;
  bool written = false;
  {
    kvgui::AbortWindow window;
    window.show();
    CAbort progress(window);
    written = merge.MergeChannels(CFilename(output), progress);
  }
  // The merged file is shown as a time plot.
  if (!written) return;
  if (CKolvarApp* app = CKolvarApp::instance())
    if (kvgui::DocTemplate* t = app->docTemplate(CKolvarApp::kTimePlotTemplate))
      t->openDocumentFile(QString::fromStdString(output));
}

std::vector<std::string> AddTimeFiles(QWidget* parent, const FilePicker& pick) {
  return CollectTimeFiles(pick ? pick() : PickTimeFiles(parent, 35395, "*.PRJ"));
}
