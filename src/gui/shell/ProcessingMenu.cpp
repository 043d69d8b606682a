#include "gui/shell/ProcessingMenu.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QString>
#include <array>
#include <memory>

#include "core/documents/KolvarDoc.h"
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
#include "gui/tools/ChannelSelGrid.h"
#include "gui/shell/KolvarApp.h"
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
  if (CKolvarApp* app = CKolvarApp::instance())
    app->OpenDocumentFile(QString::fromStdString(cmd.OutputPath()));
}

void RunProjectMerge(CKolvarDoc& doc, QWidget* parent, const OutputChooser& choose) {
  const int files = static_cast<int>(doc.m_files.size());
  if (files == 0) return;
  // One column per file, as many rows as the file has channels.
  CChannelSelModel::ChannelCounts counts;
  std::vector<std::string> paths;
  int largest = 1;
  for (const CInputfileinfo& r : doc.m_files) {
    const int n = std::max(1, static_cast<int>(r.ChannelCount));
    counts.push_back(static_cast<unsigned>(n));
    largest = std::max(largest, n);
    paths.push_back(doc.m_folder + r.FileName);
  }
  std::vector<MergeEntry> selection = LoadMergeSelection(files, largest);
  std::vector<CChannelSelModel::SelectionMatrix> matrices(1);
  for (unsigned n : counts) matrices[0].emplace_back(n, 0);
  std::vector<std::uint32_t> list;
  for (const MergeEntry& e : selection)
    if (e.file >= 1 && e.file <= files && e.channel >= 1 &&
        static_cast<unsigned>(e.channel) <= counts[static_cast<std::size_t>(e.file - 1)])
      list.push_back(e.Packed());
  // The dialog keeps references to the arrays; they live until it is done.
  const std::vector<CChannelSelModel::ChannelCounts> allCounts{counts};
  kvgui::CChannelSelGrid choice(nullptr, matrices, allCounts, &list, 0, "", nullptr, parent);
  choice.SetFileNames(paths);
  choice.Grid().TitleLayoutKind = files >= 6 ? CChannelGrid::kVertical : CChannelGrid::kStaircase;
  if (choice.DoModal() != QDialog::Accepted) return;
  selection.clear();
  for (std::uint32_t v : list) selection.push_back(MergeEntry::Unpack(v));
  StoreMergeSelection(files, selection);

  kv::UserReport& report = kv::userReport();
  CMerge merge(doc, selection, report);
  if (!merge.IsReady()) return;
  const std::string proposal = merge.OutputProposal();
  std::string output;
  if (choose) {
    output = choose(proposal);
  } else {
    const QString ext = QFileInfo(QString::fromStdString(proposal)).suffix();
    output = QFileDialog::getSaveFileName(parent, QString(), QString::fromStdString(proposal),
                                          "(*." + ext + ");;(*)")
                 .toStdString();
  }
  if (output.empty()) return;
  const std::unique_ptr<CGuiDocumentHost> host = ApplicationHost();
  merge.SetDocumentHost(host.get());
  kvgui::AbortWindow window;
  window.show();
  CAbort progress(window);
  merge.Run(files >= 2 ? 1 : 0, CFilename(output), progress);
  merge.SetDocumentHost(nullptr);
}
