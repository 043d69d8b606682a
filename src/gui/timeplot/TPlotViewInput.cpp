// The time-plot view's input: the left-button protocol dispatched by the mode word, the value
// readout, the zoom by a dragged band with its history, marks and cut marks, the context menu,
// keys, the wheel, file stepping, scrolling and the two timers.
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QStatusBar>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/dataio/Inputfile.h"
#include "core/general/FileUtilities.h"
#include "gui/timeplot/PlotSheet.h"
#include "gui/timeplot/TPWert.h"
#include "gui/timeplot/TPlotView.h"
#include "platform/UserReport.h"

namespace kvgui {

namespace {

// The format must take exactly two doubles, also in its translations. Text beyond 127 characters
// is cut off.
std::string Format(const char* format, double a, double b) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  return buffer;
}

}  // namespace

// ---- readout ----

CTPlotView::Readout CTPlotView::GetValuesAtPoint(int x, int y, bool withValues) {
  // Without curves the default readout is returned, so callers get a result in any case. Time and
  // index are found first; values, units and text follow just on request, as they need file
  // access.
  Readout r;
  CTPlotDoc& doc = GetDocument();
  const int curves = doc.GetCurveCount();
  if (curves == 0 || doc.m_plotInfos.empty()) return r;
  // LeftPress can leave -1 here for a press outside the window, hence the clamp.
  const int panel = std::clamp(m_nMousePanel, 0, std::max(0, static_cast<int>(doc.m_plotInfos.size()) - 1));
  const int pw = doc.m_sheet.PlotWidth();
  const CPlotInformation& first = *doc.m_plotInfos[0];
  // Pixels are turned into sheet units from the plot's left edge and held within its width: 20
  // units per pixel, x 150 and a left edge of 1000 give 2000.
  double w = std::clamp(std::trunc(static_cast<double>(doc.m_sheet.XScale()) * x - doc.m_sheet.Left()), 0.0, static_cast<double>(pw));
  try {
    CInputfile* file = doc.GetCurveFile(panel);
    const int ch = doc.SelectCurveChannel(panel);
    const double rate = file->GetSampleRate(ch);
    if (doc.m_layoutMode == kKindOverlayAxes && curves > 2) {
      // The panel starts further right by the extra axes; the readout measures from there,
      // so that the time under the pointer is the one the curves show.
      w = std::clamp(w + (2 - curves) * 1500.0, 0.0, static_cast<double>(pw));
      r.time = (first.m_xScale > 0 ? w / first.m_xScale : 0) + doc.m_startTime;
      // Samples count from 1, and the extra 0.5 rounds to the nearest: 100 per second at 0.25 s
      // gives 26.5, cut to 26, and sample 26 lies at 25 / 100 = 0.25 s.
      r.index = static_cast<std::uint64_t>(rate * r.time + 1.5);
    } else if (doc.m_layoutMode & kKindXY) {
      // In an XY plot the horizontal position is a value and not a time. The sample nearest to the
      // clicked pair is searched within the shown range, and the time follows from its index.
      const auto [xv, yv] = doc.PointToValue(x, y, curves > 1 ? 1 : 0);
      const std::uint64_t lo = doc.GetFirstSample(0, false), hi = doc.GetLastSample(0, true);
      r.index = doc.NearestXYSample(lo, hi, xv, yv);
      CInputfile* xf = doc.GetCurveFile(0);
      const double xr = xf->GetSampleRate(-1);
      // Sample i lies at (i - 1) / rate, so that the values below are read at that sample.
      r.time = r.index > 0 && xr > 0 ? (r.index - 1) / xr : 0;
    } else {
      r.time = (first.m_xScale > 0 ? w / first.m_xScale : 0) + doc.m_startTime;
      r.index = w >= pw ? file->GetSampleCount(-1) : static_cast<std::uint64_t>(rate * r.time + 1.5);
    }
    if (!withValues) return r;
    // The plot keeps its files without read buffers between loads, and a file without them
    // reads every sample as 0: each file holds them for this readout only.
    std::vector<CInputfile*> held;
    // The destructor frees the buffers also when a read throws. The guard is declared after the
    // list it refers to, so it is destroyed first.
    struct Release {
      std::vector<CInputfile*>& files;
      ~Release() {
        for (CInputfile* f : files) f->FreeBuffers();
      }
    } release{held};
    for (int c = 0; c < curves; ++c) {
      CInputfile* f = doc.GetCurveFile(c);
      // Curves can share a file; the search keeps its buffers from being allocated and freed
      // twice.
      if (f && std::find(held.begin(), held.end(), f) == held.end()) {
        f->AllocateBuffers(nullptr, 0, 0);
        held.push_back(f);
      }
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", r.time);
    r.text = QCoreApplication::translate("kolvar", "Koordinaten: %1s; ").arg(QString::fromLatin1(buffer)).toStdString();
    for (int c = 0; c < curves; ++c) {
      CInputfile* f = doc.GetCurveFile(c);
      const int cc = doc.SelectCurveChannel(c);
      // Each curve uses its own rate for the common time: at 0.25 s that is sample 26 at 100 per
      // second and 251 at 1000 per second. A file that ends earlier shows its last sample.
      std::uint64_t i = static_cast<std::uint64_t>(f->GetSampleRate(cc) * r.time + 1.5);
      i = std::min(i, f->GetSampleCount(cc));
      const double v = f->ReadValuePhysical(i, cc);
      r.values.push_back(v);
      r.units.push_back(TrimTrailingBlanks(f->GetChannelUnit(cc)));
      std::snprintf(buffer, sizeof buffer, "%.3f", v);
      r.text += std::string(buffer) + r.units.back() + "; ";
    }
  } catch (const std::exception& e) {
    // After the message the readout still goes back with what was gathered before the failure, so
    // it may hold fewer values than there are curves.
    Message(std::string(__FILE__) + " " + std::to_string(__LINE__) + "\n " + e.what(), "Error",
            static_cast<int>(kv::MsgIcon::Error));
  }
  return r;
}

void CTPlotView::SetStatusText(const std::string& text) {
  m_statusText = text;
  const QString t = QString::fromStdString(text);
  if (auto* main = qobject_cast<QMainWindow*>(window())) main->statusBar()->showMessage(t);
  emit statusTextChanged(t);
}

// The first readout stores its time and shows it for both cursors; a pair is measured from the
// stored time; otherwise a single time is shown. The status text is set even when there is no
// value pane.
void CTPlotView::ShowReadout(int x, int y, bool pair, bool first) {
  const Readout r = GetValuesAtPoint(x, y, true);
  CTPWert* pane = ValuePane();
  if (first) {
    m_dReadoutTime = r.time;
    if (pane) pane->ShowTwoCursorValues(plotDoc(), r.time, r.time, r.values);
  } else if (pair) {
    if (pane) pane->ShowTwoCursorValues(plotDoc(), m_dReadoutTime, r.time, r.values);
  } else if (pane) {
    pane->ShowPlotValues(plotDoc(), r.time, r.values);
  }
  SetStatusText(r.text);
}

// ---- left button ----

void CTPlotView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) LeftPress(event->position().toPoint());
  CMyPlotView::mousePressEvent(event);
}

void CTPlotView::mouseMoveEvent(QMouseEvent* event) {
  LeftMove(event->position().toPoint());
  CMyPlotView::mouseMoveEvent(event);
}

void CTPlotView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) LeftRelease(event->position().toPoint());
  CMyPlotView::mouseReleaseEvent(event);
}

void CTPlotView::LeftPress(QPoint at) {
  CTPlotDoc& doc = GetDocument();
  setFocus();
  int x = at.x();
  const int y = at.y();
  // The mode is copied because tools change it while they run, as the pull tools do when they
  // clear their bits. The rest of the press is decided by the mode it began with.
  const std::uint32_t mode = doc.m_flags;
  const int curves = doc.GetCurveCount();

  m_nMousePanel = 0;
  m_bLButtonDown = true;
  int panelHeight = std::max(height(), 1);
  // A press below the window starts one panel lower. With a height of 600 and three stacked
  // curves, y 450 gives panel 2, and y 650 gives -1 + 3, again 2.
  if (y > panelHeight) m_nMousePanel = -1;
  if (doc.m_layoutMode == kKindStacked && curves > 0) panelHeight = std::max(panelHeight / curves, 1);
  m_nMousePanel += y / panelHeight;
  // A press left of the plot area acts at its left edge.
  if (doc.m_sheet.XScale() * x - doc.m_sheet.Left() <= 0)
    x = static_cast<int>(doc.m_sheet.Left() / doc.m_sheet.XScale());
  // Cleared with each press, so that a request left over from before cannot swallow this press's
  // release.
  doc.m_bIgnoreButtonUp = false;

  if ((mode & kModeVideo) && m_bVideoOpen && doc.m_currentFile && !doc.m_plotInfos.empty()) {
    const double r = doc.m_currentFile->GetSampleRate(-1);
    if (r > 0) {
      const double index = std::trunc(r * doc.m_startTime) + doc.XToSample(x, *doc.m_plotInfos[0], 0);
      emit videoPositionRequested(index / r);
    }
  }
  if (mode & (kModePullAll | kModePullShown)) PullPress(x, y);
  if (mode & kModeMark) MarkPress(x);
  if (mode & kModeReadout) {
    // Dividing by the full height gives 0 inside the window, so the stacked readout and the tools
    // further down work with the first panel.
    if (doc.m_layoutMode == kKindStacked) m_nMousePanel = y / std::max(height(), 1);
    m_cursorX = x;
    update();
    ShowReadout(x, y, false, m_bFirstReadout);
    m_bFirstReadout = false;
  }
  if ((mode & kModeMovePoint) && MovePointPress(x, y)) return;
  // A zoom starts just on a valid plot. ZoomRelease clears that flag, which keeps a second drag
  // from using positions of the old range.
  if ((mode & kModeZoom) && m_bPlotValid) {
    const Readout r = GetValuesAtPoint(x, y, false);
    m_dZoomStartTime = r.time;
    SetStatusText(Format(QCoreApplication::translate("kolvar", "Zoom: von %.3fs bis %.3fs").toUtf8().constData(), r.time, r.time));
    m_ptTrackStart = m_ptTrackEnd = QPoint(x, y);
    m_bandVisible = true;
    update();
  }
  if (mode & kModeText) {
    AddTextAnnotation(QPoint(x, y));
    // With the button marked as up, LeftRelease stops before its other tools; a text drag is
    // finished ahead of that test.
    m_bLButtonDown = false;
    redrawAll();
  }
  if (mode & (kModeLine | kModeSpline | kModeCompoundLine)) LinePress(x, y);
  if (mode & kModeRubberBand) {
    if (m_bPlotValid) redrawAll();
    m_ptTrackStart = m_ptTrackEnd = QPoint(x, y);
    m_bandVisible = true;
  }
  // The equation box of an XY plot is dragged from anywhere inside it.
  if ((doc.m_layoutMode & kKindXY) && doc.m_bApproximation && doc.m_nApproxCount > 0) {
    // Here x and y count from the plot's corner in sheet units, with y growing upwards, which is
    // why the box's bottom is its smaller bound.
    const int px = static_cast<int>(doc.m_sheet.XScale() * x) - doc.m_sheet.Left();
    const int py = doc.m_sheet.Top() - static_cast<int>(doc.m_sheet.YScale() * y);
    const StripRect& b = m_rcLegendBox;
    if (b.left <= px && px <= b.right && b.bottom <= py && py <= b.top) {
      m_bDraggingLegend = true;
      m_ptLegendDragLast = at;
    }
  }
  if (mode & kModeText) {
    const int hit = HitTestAnnotation(x, y, doc.m_sheet, doc.m_texts);
    // The position is divided by x and y below, so neither may be 0.
    if (hit >= 0 && x != 0 && y != 0) {
      CGraphText3& item = *doc.m_texts[hit];
      m_bMovingText = true;
      // Keeps the ratio of stored position to pixel. A text at 0.4 grabbed at x 200 gives 0.002,
      // and letting go at x 300 puts it at 0.6.
      m_dTextScaleX = item.m_relX / x;
      m_dTextScaleY = item.m_relY / y;
      m_pMovingText = &item;
    }
    m_bLButtonDown = false;
  }
}

void CTPlotView::LeftMove(QPoint at) {
  CTPlotDoc& doc = GetDocument();
  const std::uint32_t mode = doc.m_flags;
  if (m_bLButtonDown) {
    if (mode & kModeRubberBand) {
      m_ptTrackEnd = at;
      update();
    }
    if ((mode & kModeReadout) && !(mode & kModeDrawingTool)) {
      m_cursorX = at.x();
      update();
      // The pair is measured from m_dReadoutTime, which the first readout or the last release has
      // stored, and not from each new press.
      ShowReadout(at.x(), at.y(), true, false);
    }
    // Called on every move with the button down; it returns at once unless a point has been
    // grabbed.
    EditMove(at.x(), at.y());
    if ((mode & kModeZoom) && doc.m_layoutMode != kKindXY && doc.m_layoutMode != kKindXYPairs && m_bPlotValid) {
      m_bShowDamage = false;
      const Readout r = GetValuesAtPoint(at.x(), at.y(), false);
      SetStatusText(Format(QCoreApplication::translate("kolvar", "Zoom von %.3fs bis %.3fs").toUtf8().constData(), m_dZoomStartTime, r.time));
      m_ptTrackEnd = at;
      update();
    }
  }
  if ((mode & (kModeZoom | kModeText)) || (mode & kModeDrawingTool))
    setCursor(Qt::CrossCursor);
  else
    unsetCursor();
  if (m_bDraggingLegend) {
    // The offset gathers the steps between moves; LeftRelease then draws the box in its new place.
    m_ptLegendOffset += at - m_ptLegendDragLast;
    m_ptLegendDragLast = at;
  }
}

void CTPlotView::LeftRelease(QPoint at) {
  CTPlotDoc& doc = GetDocument();
  const std::uint32_t mode = doc.m_flags;
  if (m_bDraggingLegend) {
    m_bDraggingLegend = false;
    redrawAll();
  }
  // Stands before the button test because the text tool has already marked the button as up.
  if (m_bMovingText && m_pMovingText) {
    m_pMovingText->m_relX = static_cast<float>(at.x() * m_dTextScaleX);
    m_pMovingText->m_relY = static_cast<float>(at.y() * m_dTextScaleY);
    m_dTextScaleX = m_dTextScaleY = 0;
    m_pMovingText = nullptr;
    m_bMovingText = false;
    redrawAll();
  }
  if (!m_bLButtonDown) return;
  m_bLButtonDown = false;
  if (doc.m_bIgnoreButtonUp) {
    doc.m_bIgnoreButtonUp = false;
    return;
  }
  if ((mode & kModeReadout) && !(mode & kModeDrawingTool)) {
    m_cursorX.reset();
    update();
    // This time is where the next two-cursor readout measures from.
    m_dReadoutTime = GetValuesAtPoint(at.x(), at.y(), true).time;
  }
  EditRelease();
  if ((mode & kModeZoom) && m_bPlotValid) ZoomRelease();
  if (mode & kModeCut) {
    const Readout r = GetValuesAtPoint(at.x(), at.y(), false);
    AddCutMark(r.index, r.time);
  }
  if (mode & kModeRubberBand) {
    m_bandVisible = false;
    update();
  }
}

void CTPlotView::ZoomRelease() {
  CTPlotDoc& doc = GetDocument();
  ++m_nZoomDepth;
  m_bPlotValid = false;
  doc.m_currentFile = doc.GetCurveFile(0);
  // The old range goes into the history before the new one is loaded, so that it can be returned
  // to.
  doc.PushZoom(doc.m_startTime, doc.m_endTime);
  m_bandVisible = false;
  update();
  if (doc.m_plotInfos.empty()) return;
  const CPlotInformation& r0 = *doc.m_plotInfos[0];
  std::uint64_t s = doc.XToSample(m_ptTrackStart.x(), r0, 0);
  if (s == 0) s = 1;
  const std::uint64_t e = doc.XToSample(m_ptTrackEnd.x(), r0, 0);
  // Sorting the two ends lets the band be dragged either way. A click without a drag gives equal
  // ends and so no zoom.
  const std::uint64_t lo = std::max<std::uint64_t>(std::min(s, e), 1);
  const std::uint64_t hi = std::min(std::max(s, e), doc.GetMaxSampleCount());
  const double rate = r0.m_sampleStep > 0 ? 0.5 * r0.m_sampleFactor / r0.m_sampleStep : 0;
  if (lo >= hi || rate <= 0) {
    // The range stays; the history keeps its entry. Drawing again lets the next drag zoom.
    redrawAll();
    return;
  }
  const double start = doc.m_startTime;
  // Sample 1 lies at the range start, hence the -1. From 10 s at 100 samples per second, samples
  // 51 to 150 give 10.5 s to 11.5 s.
  ReloadRange(start + (lo - 1) / rate, start + hi / rate);
}

void CTPlotView::MarkPress(int x) {
  CTPlotDoc& doc = GetDocument();
  if (doc.m_plotInfos.empty()) return;
  CMarkInfo mark;
  mark.position = doc.XToSample(x, *doc.m_plotInfos[0], 1);
  doc.m_marks.push_back(mark);
  redrawAll();
}

void CTPlotView::AddCutMark(std::uint64_t index, double time) {
  CTPlotDoc& doc = GetDocument();
  if (doc.GetCurveCount() == 0) return;
  doc.AddCutMark(index, time);
  // Tested after the document has taken the mark, since its answer to that mark is what counts.
  if (doc.m_bCutRangeStart) {
    // A range was closed: show it and take the cursor line away.
    m_cursorX.reset();
    redrawAll();
  }
}

// ---- context menu ----

void CTPlotView::contextMenuEvent(QContextMenuEvent* event) {
  CTPlotDoc& doc = GetDocument();
  const bool approx = doc.m_bApproximation && doc.m_nApproxCount > 0;
  const bool xy = (doc.m_layoutMode & kKindXY) != 0;
  const QPoint at = event->pos();
  // A click inside the visible equation box gets its own short menu and returns; elsewhere the
  // general menu follows.
  if (xy && approx && m_bShowApproxEquations) {
    const int px = static_cast<int>(doc.m_sheet.XScale() * at.x()) - doc.m_sheet.Left();
    const int py = doc.m_sheet.Top() - static_cast<int>(doc.m_sheet.YScale() * at.y());
    const StripRect& b = m_rcLegendBox;
    if (b.left <= px && px <= b.right && b.bottom <= py && py <= b.top) {
      QMenu menu(this);
      QAction* show = menu.addAction(QStringLiteral("Anzeigen"));
      show->setCheckable(true);
      show->setChecked(true);
      menu.addSeparator();
      QAction* font = menu.addAction(QStringLiteral("Font..."));
      QAction* chosen = menu.exec(event->globalPos());
      if (chosen == show) {
        m_bShowApproxEquations = false;
        redrawAll();
      } else if (chosen == font) {
        ChooseTextFont();
      }
      return;
    }
  }
  QMenu menu(this);
  QAction* close = menu.addAction(QStringLiteral("Schließen"));
  menu.addSeparator();
  QAction* colour = menu.addAction(QStringLiteral("Farbe..."));
  QAction* font = menu.addAction(QStringLiteral("Font..."));
  QAction* channels = menu.addAction(QStringLiteral("Kanäle..."));
  QAction* width = menu.addAction(QStringLiteral("Linienstärke..."));
  menu.addSeparator();
  QAction* headers = menu.addAction(QStringLiteral("Kopfzeile anzeigen"));
  headers->setCheckable(true);
  headers->setChecked((doc.m_flags & kPlotShowHeaders) != 0);
  QAction* section = menu.addAction(QStringLiteral("Messabschnitt anzeigen"));
  section->setCheckable(true);
  section->setChecked((doc.m_flags & kPlotShowSection) != 0);
  QAction* equations = nullptr;
  if (approx) {
    equations = menu.addAction(QStringLiteral("Approx-Gleichungen anzeigen"));
    equations->setCheckable(true);
    equations->setChecked(m_bShowApproxEquations);
  }
  QAction* approximation = nullptr;
  QAction* reciprocal = nullptr;
  if (xy) {
    menu.addSeparator();
    approximation = menu.addAction(QStringLiteral("Approximation..."));
    approximation->setCheckable(true);
    approximation->setChecked(approx && !doc.m_bApproxReciprocal);
    reciprocal = menu.addAction(QStringLiteral("Approx-Gleichungen reziprok ...."));
    reciprocal->setCheckable(true);
    reciprocal->setChecked(approx && doc.m_bApproxReciprocal);
  }
  QAction* chosen = menu.exec(event->globalPos());
  // This must come before the comparisons: entries that were not offered are null, and a cancelled
  // menu would otherwise match one of them.
  if (!chosen) return;
  if (chosen == close) {
    // An XY plot needs two curves, so one can be closed just when three or more are shown.
    if (xy && doc.GetCurveCount() < 3) return;
    RemoveCurveAt(doc.m_flags, at.x(), at.y());
  } else if (chosen == colour) {
    ChooseCurveColourAt(doc.m_flags, at.x(), at.y());
    redrawAll();
  } else if (chosen == font) {
    OnAxisFont();
  } else if (chosen == channels) {
    OnChannelSelection();
  } else if (chosen == width) {
    OnLineWidth();
  } else if (chosen == headers) {
    OnShowHeaders();
  } else if (chosen == section) {
    OnShowSection();
  } else if (chosen == equations) {
    m_bShowApproxEquations = !m_bShowApproxEquations;
    redrawAll();
  } else if (chosen == approximation) {
    m_bShowApproxEquations = true;
    doc.m_bApproxReciprocal = false;
    if (auto* d = document()) d->dispatch(32950);
  } else if (chosen == reciprocal) {
    // The flags are set before the command goes out, so it runs with the new choice. Turning the
    // reciprocal form off also hides the equations.
    doc.m_bApproxReciprocal = !doc.m_bApproxReciprocal;
    m_bShowApproxEquations = doc.m_bApproxReciprocal;
    if (auto* d = document()) d->dispatch(32950);
    redrawAll();
  }
}

// ---- keys, wheel ----

void CTPlotView::WheelZoom(QPoint at, int delta) {
  CTPlotDoc& doc = GetDocument();
  if (doc.GetCurveCount() == 0 || doc.m_plotInfos.empty()) return;
  m_nMousePanel = 0;
  // The sample under the pointer, the pointer moved onto the plot area.
  const int left = static_cast<int>(std::ceil(doc.m_sheet.Left() / doc.m_sheet.XScale()));
  const int right = static_cast<int>((doc.m_sheet.Left() + doc.m_sheet.PlotWidth()) / doc.m_sheet.XScale());
  const int x = std::clamp(at.x(), left, std::max(left, right));
  const std::uint64_t centre = GetValuesAtPoint(x, 100, false).index;
  const double first = static_cast<double>(doc.GetFirstSample(0, false));
  const double last = static_cast<double>(doc.GetLastSample(0, true));
  // At least 1, as the next line divides by it.
  const double span = std::max(last - first, 1.0);
  const double share = std::clamp((static_cast<double>(centre) - first) / span, 0.0, 1.0);
  const double wanted = delta >= 0 ? span / 1.5 : span * 1.5;
  // The sample under the pointer keeps its share of the width. With samples 1 to 301 shown and the
  // pointer on 101, zooming in wants 200 samples: the range becomes 34 to 234, and 101 still lies
  // a third of the way in.
  const double lo = std::max(1.0, std::round(centre - share * wanted));
  double hi = std::round(lo + wanted);
  const double largest = static_cast<double>(doc.GetMaxSampleCount());
  if (hi >= largest) hi = largest - 1;
  // At the limit nothing has been changed yet, so the plot and its history stay as they are.
  if (hi <= lo) {
    Beep();
    return;
  }
  m_bShowDamage = false;
  // The shown range is saved before the contents are deleted for the new load.
  doc.PushZoom(doc.m_startTime, doc.m_endTime);
  if (document()) document()->deleteContents();
  const double rate = doc.m_dRefSampleRate > 0 ? doc.m_dRefSampleRate : 1.0;
  doc.LoadChannelsByIndex(static_cast<std::uint64_t>(lo), static_cast<std::uint64_t>(hi), (lo - 1) / rate);
  redrawAll();
}

void CTPlotView::wheelEvent(QWheelEvent* event) {
  const QPoint at = event->position().toPoint();
  const int d = height() - at.y();
  const int delta = event->angleDelta().y();
  // Accepted even where the wheel does nothing, so the event does not go on to a parent widget.
  event->accept();
  if (delta == 0) return;
  setFocus();
  const bool leftStrip = at.x() >= 0 && at.x() < 30;
  // Over the plot area and the time axis the wheel zooms; beside the plot it steps channels.
  CTPlotDoc& doc = GetDocument();
  const double xs = doc.m_sheet.XScale() > 0 ? doc.m_sheet.XScale() : 1.0;
  const double left = doc.m_sheet.Left() / xs, right = (doc.m_sheet.Left() + doc.m_sheet.PlotWidth()) / xs;
  const bool overPlot = !doc.m_plotInfos.empty() && at.x() >= left && at.x() <= right;
  // The strip of 30 pixels at the left edge ignores the wheel, except in its lowest 49 pixels,
  // where it zooms.
  if (leftStrip && d > 49) return;
  if (overPlot || leftStrip || d <= 29) {
    WheelZoom(at, delta);
  } else {
    StepChannels(delta < 0 ? 1 : -1, true);
  }
}

// ---- file stepping and scrolling ----

void CTPlotView::StepProject(int direction) {
  CTPlotDoc& doc = GetDocument();
  m_bShowDamage = false;
  const std::vector<CInputfileinfo>* entries = doc.m_currentFileInfo;
  const int count = entries ? static_cast<int>(entries->size()) : 0;
  if (count <= 1) {
    Message("File-Scrolling ist nur bei einem Projekt mit mehr als einem File möglich!!", "INFORMATION",
            static_cast<int>(kv::MsgIcon::Warning));
    return;
  }
  // Stepping back requires exactly one file in the plot; stepping forward can move several
  // projects together.
  if (direction < 0 && doc.GetFileCount() != 1) {
    Message("Das File Scrolling bei mehreren dargestellten Files ist nicht möglich!!!\n", "INFORMATION",
            static_cast<int>(kv::MsgIcon::Warning));
    return;
  }
  // Stepping goes on from the file shown now: the one the plot was opened on, or the last step.
  m_nProjectEntry = std::clamp(doc.m_indexInGroup - 1, 0, count - 1);
  if (direction > 0) {
    // Steps wrap round with a beep: of five entries, the one after index 4 is index 0.
    m_nProjectEntry = (m_nProjectEntry + 1) % count;
    if (m_nProjectEntry == 0) Beep();
  } else if (m_nProjectEntry <= 0) {
    Beep();
    m_nProjectEntry = count - 1;
  } else {
    --m_nProjectEntry;
  }
  // Every project shown side by side steps to the same entry; the title follows the last.
  const int projects = direction > 0 ? std::max<int>(1, static_cast<int>(doc.m_fileInfoLists.size())) : 1;
  std::string title;
  for (int i = 0; i < projects && i < doc.GetFileCount(); ++i) {
    const std::vector<CInputfileinfo>& list =
        i < static_cast<int>(doc.m_fileInfoLists.size()) && doc.m_fileInfoLists[i] ? *doc.m_fileInfoLists[i] : *entries;
    // A project with a shorter list has no such entry and keeps its file.
    if (m_nProjectEntry >= static_cast<int>(list.size())) continue;
    const std::string name = list[m_nProjectEntry].GetPath();
    doc.m_fileNames[i] = name;
    title = std::string(CFilename(list[m_nProjectEntry].FileName).RemoveExtension(false)) + ".PLT";
  }
  if (document()) document()->deleteContents();
  doc.m_indexInGroup = m_nProjectEntry + 1;
  const CInputfileinfo& entry = (*entries)[m_nProjectEntry];
  if (doc.m_texts.size() >= 4 && doc.m_texts[3]) doc.m_texts[3]->m_text = entry.GetPath();
  // The files are closed after the names have been replaced and before the load, so that no old
  // file stays open under a new name.
  doc.CloseAllFiles();
  if (document() && !title.empty()) document()->setTitle(QString::fromStdString(title));
  doc.LoadChannelsByIndex(entry.StartSample, entry.EndSample, 0.0);
  redrawAll();
}

void CTPlotView::OnNextFile() { StepProject(+1); }
void CTPlotView::OnPreviousFile() { StepProject(-1); }

void CTPlotView::OnScrollRight() {
  CTPlotDoc& doc = GetDocument();
  // While a spike is shown, scrolling on means searching on from it.
  if (doc.m_bSpikeMode) {
    SearchSpike(doc.m_spikeFoundPos);
    return;
  }
  if (doc.GetOpenFileCount() > 0) doc.m_currentFile = doc.GetOpenFile(0);
  const double span = doc.m_endTime - doc.m_startTime;
  // The end stops at the longest duration, and the start follows so that the width is kept: 10 s
  // to 15 s in a plot of 18 s becomes 13 s to 18 s.
  const double end = std::min(doc.m_endTime + span, doc.GetMaxDuration());
  if (end == doc.m_endTime) {
    Beep();
    return;
  }
  m_bShowDamage = false;
  doc.PushZoom(doc.m_startTime, doc.m_endTime);
  ReloadRange(std::max(end - span, 0.0), end);
}

// ---- timers ----

void CTPlotView::OnAutoUpdate() {
  m_bAutoUpdate = !m_bAutoUpdate;
  if (m_bAutoUpdate) {
    // The first tick is run directly; it reloads at once and starts the timer itself.
    OnAutoUpdateTick();
  } else {
    m_autoUpdateTimer.stop();
  }
}

void CTPlotView::OnAutoUpdateTick() {
  m_autoUpdateTimer.stop();
  CTPlotDoc& doc = GetDocument();
  // A growing file is shown to its end unless the user has zoomed into it.
  const double end = (doc.m_flags & kModeZoom) ? doc.m_endTime : doc.GetMaxDuration();
  ReloadRange(doc.m_startTime, end);
  // The timer starts again after the reload, so a slow load cannot pile up ticks, and the pause of
  // 5000 ms counts from its end.
  if (m_bAutoUpdate) m_autoUpdateTimer.start(5000);
}

// The callback may be empty or return nothing; the next tick then takes the line away and stops
// following.
void CTPlotView::StartVideoFollow(std::function<std::optional<double>()> position) {
  m_videoPosition = std::move(position);
  GetDocument().m_flags |= kModeVideo;
  m_bVideoOpen = true;
  m_videoTimer.start(200);
}

void CTPlotView::StopVideoFollow() {
  m_videoTimer.stop();
  GetDocument().m_flags &= ~kModeVideo;
  m_bVideoOpen = false;
  m_videoX.reset();
  update();
}

void CTPlotView::OnVideoTick() {
  // The timer is started again at the end of the tick. Each early return below therefore ends the
  // following until StartVideoFollow is called again.
  m_videoTimer.stop();
  CTPlotDoc& doc = GetDocument();
  if (!(doc.m_flags & kModeVideo)) return;
  const std::optional<double> position = m_videoPosition ? m_videoPosition() : std::nullopt;
  if (!position) {
    m_videoX.reset();
    update();
    return;
  }
  if (!m_bVideoOpen) return;
  const double c = *position;
  const double dt = doc.GetSmallestSampleStep();
  double start = doc.m_startTime, end = doc.m_endTime;
  const double m = doc.GetMaxDuration();
  // A position before the range moves the range there with its width kept; the start is held at
  // one sample step or later.
  if (c < start) {
    const double span = std::max(end - start, dt);
    start = std::max(c, dt);
    end = std::max(start + span, 2 * dt);
    ReloadRange(start, end);
  } else if (c > end && c < m) {
    const double span = std::max(end - start, dt);
    // Past the end the plot pages on. With 0 s to 10 s shown and 25 s in all, position 18 gives 15
    // s to 25 s: the start moves back so that the page stays full.
    start = std::min(c, m - span);
    end = std::min(c + span, m);
    ReloadRange(start, end);
  }
  if (c > 0 && doc.GetCurveCount() > 0 && !doc.m_plotInfos.empty()) {
    // Calculated after a possible reload, since the line's place depends on the range now shown.
    const SheetPoint p = doc.ValueToPoint(c, 0.0, 0);
    m_videoX = static_cast<int>((doc.m_sheet.Left() + p.x) / doc.m_sheet.XScale());
    update();
  }
  m_videoTimer.start(200);
}

}  // namespace kvgui
