// The time-plot view's editing tools: moving a sample, a straight line, a chain of lines or a
// spline between clicked points, pulling channels to zero at a click or at the start and the
// end of the file. The view only switches the tools and collects the clicks; the document
// rewrites the samples in the data file, and the view reloads after every change.
#include <algorithm>
#include <cmath>

#include "core/dataio/Inputfile.h"
#include "gui/timeplot/TPlotView.h"
#include "gui/dialogs/ParameterDialogs.h"
#include "platform/UserReport.h"
#include "platform/StringTable.h"

namespace kvgui {

// A false result means the edit must not go ahead: the callers here then turn on no tool and
// change no sample. Turning a tool off does not ask.
bool CTPlotView::AskBackup() { return GetDocument().PrepareEdit(kv::LoadString(144)); }

void CTPlotView::OnMovePoint() {
  CTPlotDoc& doc = GetDocument();
  if (doc.m_flags & kModeMovePoint) {
    doc.m_flags &= ~kModeMovePoint;
    return;
  }
  // The tool is refused for more than one curve or for 200 points and more; 199 points are still
  // accepted. The readout is switched on instead, and no backup has been asked for yet.
  if (doc.GetCurveCount() > 1 || doc.m_nMaxPointCount > 199) {
    Message("Zeichne Rahmen\nZeichne Rahmen", "WARNING", static_cast<int>(kv::MsgIcon::Warning));
    doc.m_flags |= kModeReadout;
    return;
  }
  if (!AskBackup()) return;
  doc.m_flags = (doc.m_flags & ~(0x2u | 0x20 | 0x40 | 0x400 | 0x2000 | 0x40000)) | 0x81;
  doc.m_bShowPoints = true;
  redrawAll();
}

// Both ways leave the readout on. When the backup is declined the mode word stays as it was, and
// just the redraw follows.
void CTPlotView::ToggleDrawingTool(std::uint32_t bit, std::uint32_t clears) {
  CTPlotDoc& doc = GetDocument();
  if (doc.m_flags & bit) {
    doc.m_flags = (doc.m_flags & ~bit) | kModeReadout;
  } else if (AskBackup()) {
    doc.m_flags = (doc.m_flags & ~clears) | bit | kModeReadout;
    // LinePress flips this flag as it collects clicks. Without the reset, a line left half drawn
    // would lend its old start point to the new tool.
    m_bFirstLinePoint = true;
  }
  redrawAll();
}

void CTPlotView::OnDrawLine() { ToggleDrawingTool(kModeLine, 0x2 | 0x20 | 0x80 | 0x2000 | 0x40000); }
void CTPlotView::OnCompoundLine() { ToggleDrawingTool(kModeCompoundLine, 0x2 | 0x20 | 0x80 | 0x400); }
void CTPlotView::OnDrawSpline() { ToggleDrawingTool(kModeSpline, 0x2 | 0x20 | 0x80 | 0x400 | 0x2000); }

void CTPlotView::TogglePull(std::uint32_t bit) {
  CTPlotDoc& doc = GetDocument();
  if (doc.m_flags & bit) {
    doc.m_flags &= ~bit;
  } else if (AskBackup()) {
    doc.m_flags = (doc.m_flags & ~(0x1u | 0x2 | 0x20 | 0x40 | 0x400 | 0x2000 | 0x40000)) | bit;
  }
}

void CTPlotView::OnPullAllToZero() { TogglePull(kModePullAll); }
void CTPlotView::OnPullShownToZero() { TogglePull(kModePullShown); }

// Works at once, without a click in the plot. The number of transition points is asked for before
// the backup, so a cancelled dialog leaves nothing to undo, and the view reloads just when the
// document reports success.
void CTPlotView::OnPullStartEndToZero() {
  CTPlotDoc& doc = GetDocument();
  std::optional<std::uint32_t> points = AskTransitionPoints();
  if (!points) return;
  std::vector<unsigned> channels;
  doc.GetChannelsOfFile(1, &channels);
  // Without the backup that was asked for, the file is not touched.
  if (!AskBackup()) return;
  if (doc.PullStartEndToZero(channels, *points, false)) Reload();
}

std::optional<std::uint32_t> CTPlotView::AskTransitionPoints() {
  CAnfang dlg(this);
  if (dlg.doModal() != QDialog::Accepted) return std::nullopt;
  return dlg.m_nPoints;
}

// The index comes from the readout's calculation, which depends on m_nMousePanel, so LeftPress
// must have set the panel before this is called.
CTPlotView::ClickPoint CTPlotView::ClickPointAt(int x, int y) {
  CTPlotDoc& doc = GetDocument();
  ClickPoint p;
  p.index = GetValuesAtPoint(x, y, false).index;
  p.value = doc.PointToValue(x, y, 0).second;
  return p;
}

void CTPlotView::PullPress(int x, int y) {
  CTPlotDoc& doc = GetDocument();
  const std::uint32_t mode = doc.m_flags;
  if (doc.GetCurveCount() == 0 || doc.m_plotInfos.empty()) return;
  const CPlotInformation& r0 = *doc.m_plotInfos[0];
  if (mode & (kModePullAll | kModePullShown)) {
    m_cursorX = x;
    update();
    ShowReadout(x, y, false, false);
    CInputfile* file = doc.m_currentFile ? doc.m_currentFile : doc.GetCurveFile(0);
    const double r = file->GetSampleRate(-1);
    // Both tools start from the same rounding of the range start, so that they act on the
    // same sample for the same click.
    const std::uint64_t index = static_cast<std::uint64_t>(r * doc.m_startTime + 0.5) + doc.XToSample(x, r0, 0);
    const bool all = (mode & kModePullAll) != 0;
    std::vector<unsigned> channels;
    doc.GetChannelsOfFile(1, &channels);
    // One click uses the tool up: its bits go before the samples are changed, whatever the
    // document then returns.
    doc.m_flags &= ~(kModePullAll | kModePullShown);
    m_cursorX.reset();
    if (doc.PullToZero(channels, index, all)) Reload();
  }
}

// True tells LeftPress to stop handling the press, which happens with more than one curve.
// Otherwise the grabbed sample and its value are stored as the start of the drag for EditMove and
// EditRelease.
bool CTPlotView::MovePointPress(int x, int y) {
  CTPlotDoc& doc = GetDocument();
  m_nMoveStartY = y;
  if (doc.GetCurveCount() > 1) return true;
  if (doc.GetCurveCount() == 0 || doc.m_plotInfos.empty() || doc.m_plots.empty()) return false;
  const int channel = doc.SelectCurveChannel(0);
  {
    const int panel = std::clamp(m_nMousePanel, 0, static_cast<int>(doc.m_plots.size()) - 1);
    if (panel < 0 || !doc.m_plots[panel]) return false;
    const std::uint64_t p = doc.XToSample(x, *doc.m_plotInfos[panel], 1);
    const auto [px, py] = doc.m_plots[panel]->GetPointByIndex(static_cast<std::int64_t>(p));
    m_dAnchorIndex = px;
    m_dMoveStartValue = py;
    const std::uint64_t s = doc.XToSample(x, *doc.m_plotInfos[panel], 0);
    const double rate = doc.GetCurveFile(panel)->GetSampleRate(channel);
    // The index counts from the start of the file: 200 samples per second, a start of 1.5 s and
    // position 10 give 310. EditMove takes the same start off again to find the point in the plot.
    doc.m_movePointIndex = static_cast<std::uint64_t>(rate * doc.m_startTime + s);
    doc.m_movePointValue = m_dMoveStartValue;
    m_bMovingPoint = true;
  }
  return false;
}

void CTPlotView::LinePress(int x, int y) {
  CTPlotDoc& doc = GetDocument();
  const std::uint32_t mode = doc.m_flags;
  if (doc.GetCurveCount() == 0 || doc.m_plotInfos.empty()) return;
  const int channel = doc.SelectCurveChannel(0);
  const CPlotInformation& r0 = *doc.m_plotInfos[0];
  if (mode & (kModeLine | kModeSpline)) {
    const std::uint64_t i0 = doc.XToSample(x, r0, 0);
    // This test runs on both clicks of a spline. A refused second click keeps the first point, so
    // the user can click again.
    if (i0 < 4 && (mode & kModeSpline)) {
      Message("Spline nicht möglch!", "INFORMATION", static_cast<int>(kv::MsgIcon::Warning));
      return;
    }
    const ClickPoint c = ClickPointAt(x, y);
    if (m_bFirstLinePoint) {
      m_dAnchorIndex = static_cast<double>(c.index);
      m_dMoveStartValue = c.value;
      m_bFirstLinePoint = false;
    } else {
      m_bFirstLinePoint = true;
      // Should both bits be set, the straight line wins.
      const std::uint32_t how = (mode & kModeLine) ? kModeLine : kModeSpline;
      doc.DrawLine(channel, static_cast<std::uint64_t>(m_dAnchorIndex), m_dMoveStartValue, c.index, c.value, how);
      Reload();
    }
  }
  // The chain has no last click: clicks at A, B and C draw A-B and then B-C, until the tool is
  // switched off.
  if (mode & kModeCompoundLine) {
    const ClickPoint c = ClickPointAt(x, y);
    if (m_bFirstLinePoint) {
      m_bFirstLinePoint = false;
    } else {
      doc.DrawLine(channel, static_cast<std::uint64_t>(m_nLineLastIndex), m_dLineLastValue, c.index, c.value, kModeLine);
      Reload();
    }
    // Stored after the drawing, because the line just drawn still needed the previous point as its
    // start.
    m_nLineLastIndex = static_cast<std::int32_t>(c.index);
    m_dLineLastValue = c.value;
  }
}

void CTPlotView::EditMove(int x, int y) {
  CTPlotDoc& doc = GetDocument();
  if (!(doc.m_flags & kModeMovePoint) || !m_bMovingPoint || doc.m_plots.empty() || doc.m_plotInfos.empty()) return;
  const int panel = std::clamp(m_nMousePanel, 0, static_cast<int>(doc.m_plots.size()) - 1);
  const CPlotInformation& r = *doc.m_plotInfos[panel];
  if (r.m_yScale == 0) return;
  // Pixels become sheet units and then channel units. Moving up from y 100 to 80 with a sheet
  // scale of 10 and 50 units per value gives -4, which the subtraction below turns into a rise of
  // 4.
  const float shift = static_cast<float>((y - m_nMoveStartY) * doc.m_sheet.YScale() / r.m_yScale);
  doc.m_movePointValue = m_dMoveStartValue - shift;
  CInputfile* file = doc.GetCurveFile(panel);
  const double rate = file->GetSampleRate(doc.SelectCurveChannel(panel));
  const long long k = static_cast<long long>(doc.m_movePointIndex) - static_cast<long long>(rate * doc.m_startTime);
  auto& points = doc.m_plots[panel]->m_points;
  // During the drag just the point held in memory changes, which gives the preview; the file is
  // written on release.
  if (k >= 0 && k < static_cast<long long>(points.size()) && points[k]) points[k]->value = static_cast<float>(doc.m_movePointValue);
  m_cacheValid = false;
  update();
  ShowReadout(x, y, false, false);
}

void CTPlotView::EditRelease() {
  CTPlotDoc& doc = GetDocument();
  if (!(doc.m_flags & kModeMovePoint) || !m_bMovingPoint) return;
  m_bMovingPoint = false;
  // The stored index counts from 0 and the file's samples from 1, so index 310 is written as
  // sample 311.
  doc.WriteMovedPoint(doc.SelectCurveChannel(0), doc.m_movePointIndex + 1, doc.m_movePointValue);
  Reload();
}

}  // namespace kvgui
