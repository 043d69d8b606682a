// The time plot's file commands and the curve operations of its context menu: further files or
// a cut file opened into the plot, files closed, the cut ranges saved as delete ranges, a curve
// closed or recoloured by where its panel lies, and the equation box's text font.
#include <QApplication>
#include <QDockWidget>
#include <QFileDialog>

#include <cmath>

#include "core/dataio/Inputfile.h"
#include "core/timeplot/PlotCommands.h"
#include "core/general/CutFile.h"
#include "core/general/NumberText.h"
#include "gui/filetools/FileChooser.h"
#include "gui/filetools/FileListDialogs.h"
#include "gui/timeplot/TPWert.h"
#include "gui/timeplot/TPlotView.h"

namespace kvgui {

std::optional<std::string> CTPlotView::AskTimeFile(const std::string& filter, const std::string& last) {
  const QString path = QFileDialog::getOpenFileName(this, QString(), QString::fromStdString(last),
                                                    NameFiltersFromBars(filter).join(";;"));
  if (path.isEmpty()) return std::nullopt;
  return path.toStdString();
}

void CTPlotView::OnOpenTimeFiles() {
  CTPlotDoc& doc = GetDocument();
  m_bShowDamage = false;
  const std::optional<std::string> path = AskTimeFile(doc.TimeFileFilter(), doc.LastPlotFile());
  if (!path) return;
  const std::size_t dot = path->rfind('.');
  if (dot != std::string::npos) doc.RememberTimeExtension(path->substr(dot));
  if (doc.OpenTimeFiles(*path) == 1) {
    // A cut file: its ranges are shown with the cut tool on, and count as changed.
    OnModeSwitch(32825);
    doc.m_bCutRangeStart = true;
    doc.m_bCutRangesModified = true;
  }
  redrawAll();
}

CTPlotView::CloseChoice CTPlotView::RunCloseFilesDialog(const std::vector<std::string>& names,
                                                        const std::function<void(int)>& remove) {
  CCloseFileDlg dlg(remove, this);
  for (const std::string& n : names) dlg.AddFile(n);
  if (dlg.doModal() != QDialog::Accepted) return CloseChoice::Cancelled;
  return dlg.CloseAll() ? CloseChoice::All : CloseChoice::Some;
}

void CTPlotView::OnCloseFiles() {
  CTPlotDoc& doc = GetDocument();
  m_bShowDamage = false;
  const CloseChoice choice = RunCloseFilesDialog(doc.m_fileNames, [this](int index) { RemoveFile(index); });
  if (choice == CloseChoice::Cancelled) return;
  if (choice == CloseChoice::All) {
    // The window goes after this command has returned (the view is still in its handler).
    if (Document* d = document()) QMetaObject::invokeMethod(d, [d] { d->closeAllFrames(); }, Qt::QueuedConnection);
    return;
  }
  if ((doc.m_layoutMode == kKindXY || doc.m_layoutMode == kKindXYPairs) && doc.GetCurveCount() < 2)
    doc.m_layoutMode = kKindStacked;
  Reload();
}

void CTPlotView::OnSaveDeleteRanges() {
  CTPlotDoc& doc = GetDocument();
  doc.m_flags &= ~(kModeReadout | kModeCut);
  if (CTPWert* pane = ValuePane()) {
    QWidget* shown = qobject_cast<QDockWidget*>(pane->parentWidget()) ? pane->parentWidget() : pane;
    shown->hide();
  }
  if (doc.m_bCutRangesModified && !doc.m_fileNames.empty()) {
    const int file = doc.GetCurveCount() > 0 ? doc.GetCurveFileNumber(0) : 1;
    const std::string& path = doc.m_fileNames.at(static_cast<std::size_t>(std::max(1, file) - 1));
    CutList ranges = doc.m_cutRanges;
    // A file that cannot be written has been reported; the ranges then stay, still marked as
    // changed, so nothing is lost.
    if (UpdateCutFile(path, ranges, false)) {
      doc.m_cutRanges.clear();
      doc.m_bCutRangesModified = false;
    }
  }
  redrawAll();
}

void CTPlotView::RemoveCurveAt(std::uint32_t, int, int y) {
  CTPlotDoc& doc = GetDocument();
  if (doc.m_flags & kModeCut) return;
  const int curves = doc.GetCurveCount();
  const int client = height();
  if (curves <= 1 || client <= 0) return;
  const auto index = static_cast<int>(std::trunc(y / (static_cast<double>(client) / curves)));
  if (index < 0 || index >= curves) return;
  doc.m_curves.erase(doc.m_curves.begin() + index);
  doc.m_curves.shrink_to_fit();
  if (index < static_cast<int>(doc.m_curveColours.size())) doc.m_curveColours.erase(doc.m_curveColours.begin() + index);
  Reload();
}

void CTPlotView::ChooseCurveColourAt(std::uint32_t, int, int y) {
  CTPlotDoc& doc = GetDocument();
  if (doc.m_flags & kModeCut) return;
  const int curves = doc.GetCurveCount();
  const unsigned client = static_cast<unsigned>(std::max(0, height()));
  if (curves <= 0 || y < 0) return;
  // More curves than pixel rows leave no panel height to divide by: no curve is chosen.
  const unsigned panel = client / static_cast<unsigned>(curves);
  if (panel == 0) return;
  const auto index = static_cast<std::size_t>(static_cast<unsigned>(y) / panel);
  if (index >= static_cast<std::size_t>(curves) || index >= doc.m_curveColours.size()) return;
  if (const std::optional<std::uint32_t> c = ChooseColour(doc.m_curveColours[index])) doc.m_curveColours[index] = *c;
}

void CTPlotView::ChooseTextFont() {
  CTPlotDoc& doc = GetDocument();
  const double dpi = logicalDpiY() > 0 ? logicalDpiY() : 96.0;
  const double scale = doc.m_sheet.YScale() > 0 ? doc.m_sheet.YScale() : 1.0;
  QFont initial(QString::fromStdString(doc.m_commentFont.faceName));
  // The dialog works in points; the stored height is in sheet units (negative: character
  // height), so the dialog starts from its magnitude.
  const int points = std::abs(AxisFontPointSize(doc.m_commentFont.height, scale, dpi));
  if (points > 0) initial.setPointSize(points);
  const std::optional<QFont> f = ChooseFont(initial);
  if (!f) return;
  const int height = AxisFontSheetHeight(f->pointSize() > 0 ? f->pointSize() : points, scale, dpi);
  MakeLogFont(&doc.m_commentFont, f->family().toStdString(), doc.m_commentFont.height < 0 ? -height : height, 0,
              static_cast<int>(f->weight()));
  redrawAll();
}

}  // namespace kvgui
