// The time-plot view's cut-range commands: saving the marked stretches as new files through the
// cut-range dialog, marking the static stretches of the shown range, and selecting where the
// first channel is positive. The rules of the ranges are the document's.
#include <optional>

#include "core/dataio/Inputfile.h"
#include "core/general/Abort.h"
#include "core/general/FileChecks.h"
#include "core/processing/CutFile.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/processing/CutFileDialog.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/dialogs/ParameterDialogs.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kvgui {

bool CTPlotView::RunCutDialog(CCutFile& command) {
  CCutFileDialog dlg(command, this);
  return dlg.doModal() == QDialog::Accepted;
}

std::optional<std::pair<double, double>> CTPlotView::AskStaticRange() {
  CMarkStatisch dlg(this);
  dlg.m_dMaxAmplitude = 10.0;
  dlg.m_dWindow = 1.0;
  if (dlg.doModal() != QDialog::Accepted) return std::nullopt;
  return std::make_pair(dlg.m_dMaxAmplitude, dlg.m_dWindow);
}

void CTPlotView::OnSaveCutRanges() {
  CTPlotDoc& doc = GetDocument();
  doc.m_flags &= ~(kModeCut | kModeReadout);
  if (doc.GetCurveCount() == 0) return;
  CInputfile* file = doc.m_currentFile ? doc.m_currentFile : doc.GetCurveFile(0);
  const CFilename path(doc.m_fileNames.at(static_cast<std::size_t>(doc.GetCurveFileNumber(0) - 1)));
  if (!CheckDirectoryWritable(nullptr, path.GetDirectory(true))) return;
  if (doc.m_bCutRangesModified && file) {
    CCutFile command(*file, doc.m_cutRanges, file->GetFileType(), nullptr, kv::userReport());
    if (RunCutDialog(command)) {
      CutList ranges = doc.m_cutRanges;
      UpdateCutFile(std::string(command.m_outputName), ranges, false);
      AbortWindow window(this);
      window.show();
      CAbort progress(window);
      progress.SetStatusText(kv::LoadString(35399));
      if (command.WriteCutFiles(progress)) doc.m_bCutRangesModified = false;
    }
  }
  redrawAll();
}

void CTPlotView::OnMarkStaticRanges() {
  const std::optional<std::pair<double, double>> choice = AskStaticRange();
  if (!choice) return;
  GetDocument().MarkStaticRanges(choice->first, choice->second);
  redrawAll();
}

void CTPlotView::OnAutoSelect() {
  GetDocument().AutoSelect();
  OnSaveCutRanges();
}

}  // namespace kvgui
