/*
 * Document and view of the time plot window: the view draws the sheet into a pixmap and answers
 * keys, drops and menu commands by changing the document and loading or drawing it again. OnDraw
 * lays down frames and axes first, then curves, then titles and legends; paintEvent copies the
 * pixmap and inverts the cursors and the tracking band over it. Selecting or stepping channels
 * rewrites m_curves and ends in Reload, which empties the document and loads the present time
 * range. An entry of m_curves holds the channel in its upper and the file number in its lower 16
 * bits.
 */
#include "gui/timeplot/TPlotView.h"
#include <optional>
#include <QMimeData>
#include <QDropEvent>
#include "core/project/ExplorerEntries.h"
#include "gui/explorer/DirTreeCtrl.h"
#include "core/services/MyWord.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "core/dataio/Inputfile.h"
#include "core/plots/PlotChannelSource.h"
#include "core/general/ColourTable.h"
#include "core/general/FileUtilities.h"
#include "core/general/NumberText.h"
#include "gui/framework/MainWindow.h"
#include "gui/framework/PlotPainting.h"
#include "gui/processing/Stoer.h"
#include "gui/timeplot/PlotSheet.h"
#include "gui/timeplot/TPlotCurves.h"
#include "gui/timeplot/TPlotTexts.h"
#include "gui/reports/ChannelSelGrid.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "gui/framework/QtText.h"
#include "platform/CLocale.h"

namespace kvgui {

namespace {

constexpr std::uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kBlack = 0,
                        kWhite = 0xFFFFFF;

using kvgui::text::Q;

// "file:line\n text" of a guarded step that failed.
std::string GuardText(const char* file, int line, const char* what) {
  std::ostringstream s;
  s << file << " " << line << "\n " << what;
  return s.str();
}

std::string FileNameOf(const std::string& path) {
  // Both separators are looked for, so a path written with either is cut; a bare name comes back
  // as it is.
  const std::size_t at = path.find_last_of("\\/");
  return at == std::string::npos ? path : path.substr(at + 1);
}

}  // namespace

// ---- document ----

CTPlotDocument::CTPlotDocument(std::unique_ptr<CTPlotDoc> plot)
    : CMyPlotDocument(plot ? std::move(plot) : std::make_unique<CTPlotDoc>()) {
  tplot().m_updateAllViews = [this] { updateAllViews(nullptr); };
  // A time plot starts with one panel per curve.
  if (tplot().m_layoutMode == 0) tplot().m_layoutMode = kKindStacked;
  // The setting counts as on when the profile has no entry.
  if (tplot().Profile().getInt("Last_used", "ShowZoomView", 1) != 0) createZoomWindow();
}

bool CTPlotDocument::onOpenDocument(const QString& path) {
  return tplot().OpenByPath(path.toStdString());
}

void CTPlotDocument::setPathName(const QString& path, bool addToRecent) {
  // The suffix goes on the title as it stands after the base call, so the order matters.
  Document::setPathName(path, addToRecent);
  setTitle(title() + ".PLT");
}

// ---- view: life cycle ----

CTPlotView::CTPlotView(CMyPlotDocument* doc, QWidget* parent) : CMyPlotView(doc, parent, "CTPlotView") {
  setFocusPolicy(Qt::StrongFocus);
  // Each tick stops its timer and starts it again at its end, so a slow reload never stacks.
  m_autoUpdateTimer.setSingleShot(true);
  m_videoTimer.setSingleShot(true);
  connect(&m_autoUpdateTimer, &QTimer::timeout, this, &CTPlotView::OnAutoUpdateTick);
  connect(&m_videoTimer, &QTimer::timeout, this, &CTPlotView::OnVideoTick);
  RegisterTimePlotCommands();
  setAcceptDrops(true);
}

namespace {

// A time history (or one of its channels) dragged from the explorer.
std::optional<ExplorerDragEntry> TimeHistoryEntry(const QMimeData* mime) {
  std::optional<ExplorerDragEntry> entry = ExplorerEntryOf(mime);
  if (!entry) return std::nullopt;
  const int format = DetectedFormat(entry->path.toStdString());
  if (format != 100 && format != 300) return std::nullopt;
  return entry;
}

}  // namespace

// Enter, move and drop all ask TimeHistoryEntry, so the pointer shows a drop as possible only for
// entries that dropEvent would take.
void CTPlotView::dragEnterEvent(QDragEnterEvent* e) {
  if (TimeHistoryEntry(e->mimeData())) e->acceptProposedAction();
  else e->ignore();
}

void CTPlotView::dragMoveEvent(QDragMoveEvent* e) {
  if (TimeHistoryEntry(e->mimeData())) e->acceptProposedAction();
  else e->ignore();
}

void CTPlotView::dropEvent(QDropEvent* e) {
  const std::optional<ExplorerDragEntry> entry = TimeHistoryEntry(e->mimeData());
  if (!entry) {
    e->ignore();
    return;
  }
  e->acceptProposedAction();
  // An entry with a channel of 0 or less passes true as the last argument. The sheet is drawn
  // again only if the document returns true.
  if (GetDocument().AddDroppedChannel(entry->path.toStdString(), entry->channel, entry->channel <= 0)) redrawAll();
}

CTPlotView::~CTPlotView() {
  CloseVideo();
  // A report still being filled is saved as far as it got.
  CloseSeriesReport();
  // The files stay open only while a view shows them.
  GetDocument().CloseAllFiles();
}

void CTPlotView::onInitialUpdate() { onUpdate(nullptr, 0); }

void CTPlotView::onUpdate(View*, int) {
  // Clearing m_cacheValid is what makes the next paint draw the curves anew; update() alone would
  // only copy the cached sheet.
  RefreshZoomWindow();
  m_cacheValid = false;
  update();
}

void CTPlotView::onActivateView(bool active) {
  ShowZoomWindow(active);
  if (active) {
    setFocus();
    redrawAll();
  }
}

void CTPlotView::Beep() {
  ++m_beeps;
  QApplication::beep();
}

void CTPlotView::Message(const std::string& text, const std::string& caption, int icon) {
  kv::userReport().show(text, caption, static_cast<kv::MsgIcon>(icon));
}

std::uint32_t CTPlotView::CurveColour(int i) const {
  // Colours kept with the document come first, and the colour table serves every index they do not
  // cover.
  const CTPlotDoc& doc = GetDocument();
  if (i >= 0 && i < static_cast<int>(doc.m_curveColours.size())) return doc.m_curveColours[i];
  return GetColourTableEntry(i);
}

void CTPlotView::SelectAxisFont(Painter& p) const {
  const CMyPlotDoc& doc = plotDoc();
  p.setFont(SheetFace(doc.m_axisFont.faceName), doc.m_axisFont.height, doc.m_axisFont.weight);
}

int CTPlotView::PanelCount() const {
  const CTPlotDoc& doc = GetDocument();
  const int curves = doc.GetCurveCount();
  // Six curves from two files in kind kKindSameChannels make three panels. The result is 0 without
  // curves, so callers must divide by it only inside a loop over the panels, as the frame and axis
  // routines do.
  switch (doc.m_layoutMode) {
    case kKindStacked:
    case kKindEnvelope: return curves;
    case kKindSameChannels: return doc.GetFileCount() > 0 ? curves / doc.GetFileCount() : 0;
    default: return 1;
  }
}

Painter CTPlotView::PanelPainter(QPainter& p, const CBlattInfo& sheet, SheetPoint o) {
  return Painter(p, 2540.0 / sheet.XScale(), 2540.0 / sheet.YScale(),
                 QPointF(-o.x / sheet.XScale(), o.y / sheet.YScale()));
}

// ---- cached sheet and overlays ----

void CTPlotView::paintEvent(QPaintEvent*) {
  const qreal dpr = devicePixelRatioF();
  // The pixmap is kept in device pixels: a view of 800 by 600 at a ratio of 1.5 needs 1200 by 900.
  // A change of size or of the screen's ratio therefore redraws the sheet even if nothing cleared
  // the flag.
  if (!m_cacheValid || m_sheetCache.size() != size() * dpr) {
    m_sheetCache = QPixmap(size() * dpr);
    m_sheetCache.setDevicePixelRatio(dpr);
    m_sheetCache.fill(Qt::white);
    QPainter p(&m_sheetCache);
    DrawSheet(p, false, size());
    m_cacheValid = true;
    // A plot opened to be kept as a picture writes it once, as soon as its curves are drawn,
    // through the picture output (without a dialog when its picture output value is set).
    if (m_bPlotValid && GetDocument().m_pictureSwitch) {
      // The switch is cleared before the call is queued, so a further paint cannot ask for a
      // second picture. Queuing lets this paint event finish before SaveGraphicAs runs.
      GetDocument().m_pictureSwitch = 0;
      QMetaObject::invokeMethod(this, [this] { SaveGraphicAs(); }, Qt::QueuedConnection);
    }
  }
  QPainter w(this);
  w.drawPixmap(0, 0, m_sheetCache);
  // What moves with the mouse is inverted over the sheet, as it always was, so that it stays
  // visible on any curve colour; erasing it is drawing the cached sheet again.
  w.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  w.setPen(QPen(Qt::white, 1));
  if (m_cursorX) w.drawLine(*m_cursorX, 0, *m_cursorX, height());
  if (m_videoX) w.fillRect(QRect(*m_videoX, 2, 2, std::max(0, height() - 4)), Qt::white);
  if (m_bandVisible) {
    w.setPen(QPen(Qt::white, 1, Qt::DotLine));
    w.setBrush(Qt::NoBrush);
    // normalized() lets the band be dragged in any direction from its start.
    w.drawRect(QRect(m_ptTrackStart, m_ptTrackEnd).normalized());
  }
}

void CTPlotView::resizeEvent(QResizeEvent* event) {
  m_cacheValid = false;
  CMyPlotView::resizeEvent(event);
}

// ---- page drawing ----

void CTPlotView::OnDraw(PlotDrawing& d) {
  CTPlotDoc& doc = GetDocument();
  if (doc.GetOpenFileCount() == 0) return;
  QPainter& q = d.qpainter;

  // Frames, axes, curves and texts all measure from this offset, so it is set before any of them
  // is drawn. An axis font height of -300 gives 500.
  doc.m_stripOffset = std::abs(doc.m_axisFont.height) + 200;
  // Makes room at the sides for the extra value axes: four curves with an offset of 500 take 2 *
  // (750 * 2 + 500) = 4000 off the width. The sheet's width is changed in place, so it has to be
  // laid out afresh before each OnDraw or the plot would shrink with every draw.
  if (doc.m_layoutMode == kKindOverlayAxes)
    doc.m_sheet.PlotWidth() -= 2 * (750 * std::max(doc.GetCurveCount() - 2, 0) + doc.m_stripOffset);

  // DrawPanelFrames fills the panels with the background colour, so it must come before the
  // curves, which it would otherwise cover.
  if (doc.m_flags & kModeGrid) {
    DrawPanelFrames(d);
    DrawValueAxes(d);
  }
  if (doc.m_bDamping && doc.m_layoutMode == kKindXY) {
    // The static stiffness is the slope of the first fitted line (0 before a fit).
    const double stiffness = doc.m_nApproxCount > 0 ? doc.m_approximation[0][1] : 0.0;
    DrawDampingBox(d, stiffness, doc.m_fDynamicStiffness, doc.m_fDelta);
  }

  bool curvesDone = false;
  // A plot whose load a read error cut short (told there) has no curves to draw.
  if (doc.m_plotInfos.empty() && doc.GetCurveCount() > 0) {
  } else try {
    doc.m_currentFile = doc.GetCurveFile(0);
    // The flag is cleared before the check runs, so the check is not tried again on a later draw
    // even when it throws.
    if (m_bFirstDraw) {
      m_bFirstDraw = false;
      DrawFirstDrawCheck();
    }
    DrawCurves(d);
    curvesDone = true;
  } catch (const std::exception& e) {
    Message(GuardText(__FILE__, __LINE__, e.what()), "Error", static_cast<int>(kv::MsgIcon::Error));
  }
  // A failed draw leaves m_bPlotValid as it was. While it is false, paintEvent does not start the
  // automatic picture; the axes and texts below are drawn in either case.
  if (curvesDone) m_bPlotValid = true;
  if (doc.m_flags & kModeAxes) DrawAxesAndLegend(d);
  (void)q;
}

void CTPlotView::DrawFirstDrawCheck() {
  CTPlotDoc& doc = GetDocument();
  CInputfile* file = doc.m_currentFile;
  if (!file) return;
  const int ch = doc.SelectCurveChannel(0);
  // Shown samples are compared with the file's count after rounding: at rate 100 the range 0 to
  // 9.99 shows 999 + 1 = 1000 samples, so a file of 1000 counts as shown in full and the zoom
  // depth stays as it is.
  const std::uint64_t n = file->GetSampleCount(-1);
  const double r = file->GetSampleRate(ch);
  // A plot that opens on part of its file starts one zoom step deep, so that a single unzoom
  // shows the whole file.
  const double shown = (doc.m_endTime - doc.m_startTime) * r + 1;
  if (std::llround(shown) != static_cast<long long>(n)) m_nZoomDepth = 1;
}

void CTPlotView::DrawCurves(PlotDrawing& d) {
  CTPlotDoc& doc = GetDocument();
  CurveStyle style;
  style.penWidth = doc.m_lineWidth;
  style.markColour = doc.m_markColour;
  // The curve routines get their colours through this callback, so lines, legends and axes all
  // follow CurveColour.
  style.colour = [this](int i) { return CurveColour(i); };
  style.showPoints = doc.m_bShowPoints;
  style.connectPoints = doc.m_bConnectPoints;
  const int curves = doc.GetCurveCount();
  double shown = 0;
  if (doc.m_currentFile && curves > 0)
    shown = std::round((doc.m_endTime - doc.m_startTime) * doc.m_currentFile->GetSampleRate(doc.SelectCurveChannel(0)));
  // Told once while m_reduceWarningPending is set; the flag is cleared before the message, so a
  // redraw during the message does not bring it up again. The XY kind passes one more than the
  // pairs do: with 5998 shown, XY warns and the pairs do not.
  const auto warnReduced = [&](double samples) {
    if (doc.m_bReduced && samples >= 5999 && doc.m_reduceWarningPending) {
      doc.m_reduceWarningPending = false;
      Message("Aufgrund der Datenreduktion \n moeglicher Darstellungsfehler!!!", "INFORMATION",
              static_cast<int>(kv::MsgIcon::Warning));
    }
  };
  switch (doc.m_layoutMode) {
    case kKindStacked:
    case kKindOverlay:
    case kKindOverlayAxes:
    case kKindSameChannels:
      for (int i = 0; i < curves; ++i) DrawTimeCurve(d.qpainter, doc, i, style);
      break;
    case kKindXY:
      warnReduced(shown + 1);
      DrawXYCurves(d.qpainter, doc, style);
      break;
    case kKindXYPairs:
      warnReduced(shown);
      DrawXYPairCurves(d.qpainter, doc, style);
      break;
    case kKindEnvelope:
      // With a single curve this loop does not run, and that curve is drawn as a plain time curve.
      for (int i = 0; i + 1 < curves; ++i) DrawEnvelopeCurve(d.qpainter, doc, i, style);
      if (curves > 0) DrawTimeCurve(d.qpainter, doc, curves - 1, style);
      break;
    default: break;
  }
}

void CTPlotView::DrawPanelFrames(PlotDrawing& d) {
  CTPlotDoc& doc = GetDocument();
  double a = 0, b = 0;
  QString unit;
  try {
    // The horizontal range comes from curve 0 and serves all panels. The reads are done before any
    // painting, so a read error leaves no half-drawn frames. The XY kinds get no time unit, as
    // their horizontal axis is a channel.
    doc.m_currentFile = doc.GetCurveFile(0);
    a = doc.GetTimeMin(0);
    b = doc.GetTimeMax(0);
    if (doc.m_layoutMode != kKindXY && doc.m_layoutMode != kKindXYPairs && doc.m_currentFile)
      unit = Q(" [" + doc.m_currentFile->GetTimeAxisUnit(1) + "] ");
  } catch (const std::exception& e) {
    Message(GuardText(__FILE__, __LINE__, e.what()), "Error", static_cast<int>(kv::MsgIcon::Error));
    return;
  }
  const int n = PanelCount();
  const int lh = doc.m_stripOffset, pw = doc.m_sheet.PlotWidth(), ph = doc.m_sheet.PlotHeight();
  for (int i = 0; i < n; ++i) {
    Painter p = PanelPainter(d.qpainter, doc.m_sheet, doc.GetStripOrigin(i, 0));
    SelectAxisFont(p);
    p.setPen(kBlack, 0);
    p.setBrush(doc.m_background);
    // Sheet y falls towards the bottom. With a height of 12000, three panels and an offset of 500,
    // the frame runs from -500 to -3500, which is the 3000 units that PanelRoom in the curve
    // drawing allows.
    p.rectangle(0, -lh, pw, lh - ph / n);
    p.setNoBrush();
    const int y = lh - ph / n;
    DrawAxisScale(p, 0, y, pw, y, a, b, ph / n - 2 * lh, 270, QString(), unit);
  }
}

void CTPlotView::DrawValueAxes(PlotDrawing& d) {
  CTPlotDoc& doc = GetDocument();
  const int n = PanelCount();
  const int lh = doc.m_stripOffset, pw = doc.m_sheet.PlotWidth(), ph = doc.m_sheet.PlotHeight();
  for (int i = 0; i < n; ++i) {
    Painter p = PanelPainter(d.qpainter, doc.m_sheet, doc.GetStripOrigin(i, 0));
    SelectAxisFont(p);
    p.setPen(kBlack, 0);
    // The axis spans the frame's height, from lh - ph / n at the bottom to -lh at the top, at the
    // left edge of each panel.
    DrawAxisScale(p, 0, lh - ph / n, 0, -lh, static_cast<float>(doc.GetValueMin(i)),
                  static_cast<float>(doc.GetValueMax(i)), pw, 180, QString(), QString());
  }
  if (doc.m_layoutMode == kKindOverlayAxes) DrawOverlayValueAxes(d);
}

void CTPlotView::DrawOverlayValueAxes(PlotDrawing& d) {
  CTPlotDoc& doc = GetDocument();
  const int lh = doc.m_stripOffset, pw = doc.m_sheet.PlotWidth(), ph = doc.m_sheet.PlotHeight();
  Painter p = PanelPainter(d.qpainter, doc.m_sheet, doc.GetStripOrigin(0, 0));
  SelectAxisFont(p);
  for (int k = 1; k < doc.GetCurveCount(); ++k) {
    // Records may be fewer than curves after a load that was cut short, so the loop ends at the
    // last record.
    if (k >= static_cast<int>(doc.m_plotInfos.size())) break;
    const CPlotInformation& r = *doc.m_plotInfos[k];
    p.setPen(CurveColour(k), 20);
    // Curve 0 already has its axis from DrawValueAxes. Curve 1 goes to the right edge and the
    // others to the left, 1500 apart: curve 2 at -1500, curve 3 at -3000. That step matches the 2
    // * 750 per further curve which OnDraw takes off the width, so the two numbers must change
    // together.
    const int x = k == 1 ? pw + 200 : -(k - 1) * 1500;
    DrawAxisScale(p, x, lh - ph, x, -lh, r.m_min, r.m_max, 1, k == 1 ? 0 : 180, QString(), QString());
  }
}

void CTPlotView::DrawDampingBox(PlotDrawing& d, double stiffness, float dynamic, float delta) {
  CTPlotDoc& doc = GetDocument();
  Painter p = PanelPainter(d.qpainter, doc.m_sheet, SheetPoint{-doc.m_sheet.Left(), doc.m_sheet.Top()});
  p.setFont(SheetFace("Times New Roman"), -400, 400);
  p.setPen(kBlack, 0);
  p.setNoBrush();
  p.rectangle(200, -1000, 6000, -3500);
  p.fillRect(250, -1050, 5950, -3450, kWhite);
  p.setTextAlign(kTextLeft);
  const int h = p.charHeight();
  const auto value = [](double v) {
    char buffer[64];
    // A negative precision would count as none given and print six decimals, so it is held at 0 or
    // above.
    kv::snprintfC(buffer, sizeof buffer, "%.*f", std::max(0, GetDecimalPlaces(v / 100)), v);
    return QString::fromLatin1(buffer);
  };
  p.text(400, -1000 - h, QStringLiteral("Stiffness:"));
  p.text(3000, -1000 - h, value(stiffness));
  p.text(400, -2 * h - 1200, QStringLiteral("dyn. stiffness:"));
  p.text(3000, -2 * h - 1200, value(dynamic));
  p.text(400, -3 * h - 1400, QStringLiteral("delta:"));
  p.text(3000, -3 * h - 1400, value(delta));
}

// ---- titles and legends ----

// Space between neighbouring legend entries and file names of the XY kinds: the names are
// shown without their trailing blanks, so without it the entries ran into one another.
constexpr int kLegendGap = 200;

void CTPlotView::DrawAxesAndLegend(PlotDrawing& d) {
  CTPlotDoc& doc = GetDocument();
  QPainter& q = d.qpainter;
  // Widths are measured with the font the texts are drawn in and on the same device; the running
  // positions below rely on that to keep entries apart.
  const QFont font = SheetFont(doc.m_axisFont, doc.m_sheet.YScale());
  const QtSheetMeasure measure(font, q.device(), doc.m_sheet.XScale(), doc.m_sheet.YScale());
  const int t = measure.TextHeight();
  const int lh = doc.m_stripOffset, pw = doc.m_sheet.PlotWidth(), ph = doc.m_sheet.PlotHeight();
  const int curves = doc.GetCurveCount();
  const std::uint32_t kind = doc.m_layoutMode;
  const auto width = [&](const std::string& s) { return measure.TextWidth(s); };
  const auto write = [&](Painter& p, int align, int x, int y, const std::string& s, std::uint32_t colour) {
    // Right alignment is done here by moving x left by the measured width, so callers pass the
    // right edge of the text.
    p.setTextAlign(align);
    DrawSheetText(p, Q(s), font, align == kTextRight ? x - width(s) : x, y, 0, colour);
  };
  // File numbers count from 1, the names from 0.
  const auto fileName = [&](int i) { return FileNameOf(doc.m_fileNames.at(doc.GetCurveFileNumber(i) - 1)); };
  const auto nameOf = [&](int i) {
    CInputfile* f = doc.GetCurveFile(i);
    doc.m_currentFile = f;
    return f->GetChannelName(doc.SelectCurveChannel(i));
  };
  const auto unitOf = [&](int i) {
    CInputfile* f = doc.GetCurveFile(i);
    doc.m_currentFile = f;
    return f->GetChannelUnit(doc.SelectCurveChannel(i));
  };
  // "name - [unit]" of the overlay and XY legends, both without trailing blanks.
  const auto legendText = [&](int i) {
    return TrimTrailingBlanks(nameOf(i)) + " - [" + TrimTrailingBlanks(unitOf(i)) + "]";
  };

  if (kind == kKindStacked || kind == kKindEnvelope) {
    const int n = PanelCount();
    for (int i = 0; i < curves; ++i) {
      Painter p = PanelPainter(q, doc.m_sheet, doc.GetStripOrigin(i, 0));
      const int ch = doc.SelectCurveChannel(i);
      const std::string title = PanelTitle(ch, nameOf(i));
      const std::string unit = UnitBracket(unitOf(i));
      const std::uint32_t colour = CurveColour(i);
      // In the envelope kind the last curve is a plain time curve, so it gets an ordinary title
      // and its extreme values in its own colour.
      const bool envelope = kind == kKindEnvelope && i + 1 < curves;
      write(p, kTextLeft, 100, -100, unit, colour);
      write(p, kTextRight, pw, -100, fileName(i), colour);
      if (!envelope) {
        write(p, kTextLeft, 6000, -100, title, colour);
      } else {
        const std::string cut = CutAtDoubleBlank(title);
        write(p, kTextLeft, 6000, -100, cut, colour);
        // The three words follow the cut title in the colours of the three envelope lines, each
        // starting where the one before it ended.
        int x = 6000 + width(cut) + 1600;
        const struct { const char* text; std::uint32_t colour; } entries[] = {
            {" - Max", kRed}, {" - Min", kGreen}, {" - Amplitude", kBlue}};
        for (const auto& e : entries) {
          write(p, kTextLeft, x, -100, e.text, e.colour);
          x += width(e.text) + 100;
        }
      }
      if (doc.m_bShowExtremes && i < static_cast<int>(doc.m_plotInfos.size())) {
        const CPlotInformation& r = *doc.m_plotInfos[i];
        // Damage values are used only while they are switched on and reach as far as this curve; a
        // null pointer leaves the damage text out.
        const double* damage = m_bShowDamage && i < static_cast<int>(m_pDamageValues.size()) ? &m_pDamageValues[i] : nullptr;
        const ExtremeTexts e = BuildExtremeTexts(r.m_max, r.m_min, unit, damage);
        const std::uint32_t c = envelope ? kBlack : colour;
        write(p, kTextLeft, 100, -100 - lh, e.max, c);
        // Measured up from the bottom of the panel: with a text height of 300, a panel of 4000 and
        // an offset of 500, y is -3100, which is the text height plus 100 above the frame's bottom
        // at -3500.
        write(p, kTextLeft, 100, t - ph / n + lh + 100, e.min, c);
        write(p, kTextLeft, pw - 100 - width(e.peakToPeak), -100 - lh, e.peakToPeak, c);
      }
    }
  } else if (kind == kKindSameChannels) {
    const int files = doc.GetFileCount();
    const int n = PanelCount();
    for (int i = 0; i < n; ++i) {
      Painter p = PanelPainter(q, doc.m_sheet, doc.GetStripOrigin(i, 0));
      // The first n curves are those of file 1, as OnChannelSelection lists them before the other
      // files', so curve i gives the channel of panel i for every file.
      const int c = doc.SelectCurveChannel(i);
      int a = 0, b = 0, dd = 0;
      // One entry per file, set side by side: titles and units run to the right with a and b, file
      // names to the left from the edge with dd. The colour goes by file, as it does for the lines
      // of this kind.
      for (int j = 0; j < files && j < doc.GetOpenFileCount(); ++j) {
        CInputfile* f = doc.GetOpenFile(j);
        doc.m_currentFile = f;
        char number[16];
        kv::snprintfC(number, sizeof number, "CH%02d", c);
        const std::string title = std::string(number) + " - " + f->GetChannelName(c) + " ";
        const std::string unit = UnitBracket(f->GetChannelUnit(c)) + " ";
        const std::string name = FileNameOf(doc.m_fileNames.at(j));
        const std::uint32_t colour = CurveColour(j);
        write(p, kTextLeft, 6000 + a, -100, title, colour);
        a += width(title);
        write(p, kTextLeft, 100 + b, -100, unit, colour);
        b += width(unit);
        write(p, kTextRight, pw - dd, -100, name, colour);
        dd += width(name) + kLegendGap;
      }
    }
  } else if (kind == kKindOverlay || kind == kKindOverlayAxes) {
    Painter p = PanelPainter(q, doc.m_sheet, doc.GetStripOrigin(0, 0));
    int x = 400;
    // Two channel legend lines start the entries at 400 * 2 + 400 = 1200; with m_legendLines at 1
    // that drops to 400.
    int y = 400 * static_cast<int>(doc.m_channelLegendLines) + 400;
    if (doc.m_legendLines == 1) y -= 800;
    for (int u = 0; u < curves; ++u) {
      const std::string text = legendText(u);
      const std::uint32_t colour = CurveColour(u);
      p.setPen(colour, 1);
      DrawMarker(p, doc.m_standard, x - 200, y - 150, static_cast<unsigned>(u % 4));
      write(p, kTextLeft, x, y, text, colour);
      x += width(text) + 400;
      // The width of the entry just written is used to judge whether another one fits in the row;
      // if not, the next starts a new row at the left.
      if (pw < x + width(text)) {
        y += 400;
        x = 400;
      }
    }
    x = pw;
    y = 0;
    std::string previous;
    // Names are set from the right edge leftwards, so going from the last curve to the first
    // leaves them in curve order. Only neighbouring curves with the same file name share one
    // entry.
    for (int k = curves - 1; k >= 0; --k) {
      const std::string name = fileName(k);
      if (name == previous) continue;
      previous = name;
      if (x < width(name)) {
        x = pw;
        y += 400;
      }
      write(p, kTextRight, x, y, name, CurveColour(k));
      x -= width(name);
    }
  } else if (kind == kKindXY && curves > 0) {
    Painter p = PanelPainter(q, doc.m_sheet, SheetPoint{-doc.m_sheet.Left(), doc.m_sheet.Top()});
    if (m_bShowApproxEquations) {
      std::array<bool, 10> terms{};
      std::copy(std::begin(doc.m_abApproxTerms), std::end(doc.m_abApproxTerms), terms.begin());
      const bool shown = doc.m_bApproximation && doc.m_nApproxCount > 0;
      const std::vector<std::string> lines =
          shown ? ApproxEquationLines(doc.m_approximation, terms, doc.m_bApproxReciprocal) : std::vector<std::string>{};
      if (!lines.empty()) {
        const QFont boxFont = SheetFont(doc.m_commentFont, doc.m_sheet.YScale());
        const QtSheetMeasure boxMeasure(boxFont, q.device(), doc.m_sheet.XScale(), doc.m_sheet.YScale());
        // The longest line is chosen by its number of characters, and only that one is measured
        // for the width of the box.
        std::size_t longest = 0;
        for (std::size_t k = 1; k < lines.size(); ++k)
          if (lines[k].size() > lines[longest].size()) longest = k;
        const int w = boxMeasure.TextWidth(lines[longest]), h = boxMeasure.TextHeight();
        const int m = static_cast<int>(lines.size());
        // The offset is held in device units and is turned into sheet units here. It is added to x
        // but taken from y, because sheet y grows upwards.
        const double ox = doc.m_sheet.XScale() * m_ptLegendOffset.x(), oy = doc.m_sheet.YScale() * m_ptLegendOffset.y();
        StripRect box;
        box.left = static_cast<int>(pw - 700 - w + ox);
        box.right = static_cast<int>(pw - 100 + ox);
        box.top = static_cast<int>(h * m - ph + 1000 - oy);
        box.bottom = static_cast<int>(700 - ph - oy);
        p.setPen(kBlack, 10);
        p.setBrush(kWhite);
        p.rectangle(box.left, box.top, box.right, box.bottom);
        p.setNoBrush();
        m_rcLegendBox = box;
        for (int k = m - 1; k >= 0; --k)
          DrawSheetText(p, Q(lines[k]), boxFont, box.left + 200, box.bottom + 150 + (k + 1) * h, 0, CurveColour(m - k));
      }
    }
    std::string x = CutAtDoubleBlank(nameOf(0)) + " - [" + CutAtDoubleBlank(unitOf(0)) + "]";
    // The file name is added only when several files are open and the x channel alone would not
    // tell its source.
    if (doc.GetOpenFileCount() > 1) x = fileName(0) + " - " + x;
    write(p, kTextRight, pw, -ph, x, CurveColour(0));
    int a = 0;
    for (int u = 1; u < curves; ++u) {
      const std::string text = legendText(u);
      write(p, kTextLeft, 100 + a, -100, text, CurveColour(u));
      a += width(text) + kLegendGap;
    }
    int dd = 0;
    std::string previous;
    for (int u = 0; u < curves; ++u) {
      const std::string name = fileName(u);
      if (name == previous) continue;
      previous = name;
      write(p, kTextRight, pw - dd, -100, name, CurveColour(u));
      dd += width(name) + kLegendGap;
    }
  } else if (kind == kKindXYPairs) {
    Painter p = PanelPainter(q, doc.m_sheet, SheetPoint{-doc.m_sheet.Left(), doc.m_sheet.Top()});
    int a = 0, b = 0, dd = 0;
    // The x channel of a pair is written in the colour of its y curve, 2 * k + 1, the one
    // DrawXYPairCurves uses for the line. The test on u + 1 leaves out an odd last curve, which is
    // not drawn either.
    for (int u = 0, k = 0; u + 1 < curves; u += 2, ++k) {
      const std::string text = legendText(u);
      write(p, kTextLeft, pw - 3000 - a, -ph, text, CurveColour(2 * k + 1));
      a += width(text) + kLegendGap;
    }
    for (int u = 1, k = 0; u < curves; u += 2, ++k) {
      const std::string text = legendText(u);
      write(p, kTextLeft, b, -100, text, CurveColour(2 * k + 1));
      b += width(text) + kLegendGap;
      const std::string name = fileName(u);
      write(p, kTextRight, pw - dd, -100, name, CurveColour(2 * k + 1));
      dd += width(name) + kLegendGap;
    }
  }
}

// ---- channels ----

bool CTPlotView::RunChannelDialog(std::vector<CChannelSelModel::SelectionMatrix>& matrices,
                                  const std::vector<CChannelSelModel::ChannelCounts>& counts,
                                  std::vector<std::uint32_t>& list) {
  CPlotChannelSource source(plotDoc());
  CChannelSelGrid dlg(&source, matrices, counts, &list, 1, "", nullptr, this);
  dlg.SetFileNames(plotDoc().m_fileNames);
  // The first matrix has one row per file: fewer than six files get the staircase titles, six or
  // more the vertical ones.
  dlg.Grid().TitleLayoutKind =
      matrices.empty() || matrices[0].size() < 6 ? CChannelGrid::kStaircase : CChannelGrid::kVertical;
  dlg.Grid().FixedTitles = true;
  return dlg.DoModal() == QDialog::Accepted;
}

void CTPlotView::OnChannelSelection() {
  CTPlotDoc& doc = GetDocument();
  // New curves need new fits, and DrawApproximations computes them only while the count is too
  // low. This happens before the dialog, so a cancelled selection also leads to a new fit at the
  // next draw.
  doc.m_nApproxCount = 0;
  const bool sameChannels = doc.m_layoutMode == kKindSameChannels;
  // When all files show the same channels, only file 1 is offered; its choice is copied to the
  // others afterwards.
  const int files = sameChannels ? 1 : doc.GetFileCount();
  if (doc.GetOpenFileCount() < files || files == 0) return;
  CChannelSelModel::ChannelCounts counts;
  unsigned largest = 0;
  for (int f = 0; f < files; ++f) {
    counts.push_back(static_cast<unsigned>(doc.GetOpenFile(f)->GetChannelCount()));
    largest = std::max(largest, counts.back());
  }
  // One row per file, each as wide as the largest channel count, so a file with fewer channels has
  // unused cells at its end.
  CChannelSelModel::SelectionMatrix matrix(static_cast<std::size_t>(files), std::vector<std::uint16_t>(largest, 0));
  std::vector<std::uint32_t> list;
  for (int i = 0; i < doc.GetCurveCount(); ++i) {
    const int f = doc.GetCurveFileNumber(i);
    const int c = doc.SelectCurveChannel(i);
    if (sameChannels && f > 1) continue;
    // A curve whose file or channel lies outside the matrix is not handed to the dialog, which
    // also protects the indexing below.
    if (f < 1 || f > files || c < 1 || c > static_cast<int>(largest)) continue;
    matrix[f - 1][c - 1] = 1;
    list.push_back(doc.m_curves[static_cast<std::size_t>(i)]);
  }
  std::vector<CChannelSelModel::SelectionMatrix> matrices{matrix};
  const std::vector<CChannelSelModel::ChannelCounts> allCounts{counts};
  if (!RunChannelDialog(matrices, allCounts, list)) return;
  // The damage values belong to the curves shown until now and would stand beside the wrong
  // channels.
  m_bShowDamage = false;
  doc.m_curves.clear();
  for (std::uint32_t v : list) doc.m_curves.push_back(v);
  // Only the file part of each code is exchanged: channel 3 of file 1 is 0x00030001 and becomes
  // 0x00030002 for file 2.
  if (sameChannels) {
    // Every further file shows the same channels as file 1.
    for (int j = 2; j <= doc.GetFileCount(); ++j)
      for (std::uint32_t v : list) doc.m_curves.push_back((v & 0xFFFF0000u) | static_cast<std::uint32_t>(j));
  }
  // The XY kinds need an x and a y curve; with fewer than two the plot goes back to stacked
  // panels.
  if ((doc.m_layoutMode == kKindXY || doc.m_layoutMode == kKindXYPairs) && doc.GetCurveCount() < 2)
    doc.m_layoutMode = kKindStacked;
  Reload();
}

void CTPlotView::SelectChannelGroup(int step) {
  CMyPlotView::SelectChannelGroup(step);
  Reload();
}

void CTPlotView::StepChannels(int kind, bool includeFirst) {
  CTPlotDoc& doc = GetDocument();
  m_bShowDamage = false;
  const int curves = doc.GetCurveCount();
  const auto scaleOf = [&doc](int i) -> CScaleInfo* {
    return static_cast<std::size_t>(i) < doc.m_scaleInfos.size() ? doc.m_scaleInfos[static_cast<std::size_t>(i)].get() : nullptr;
  };
  // Hand-set ranges of all curves are stored before any curve moves. With channels 3 and 4 shown,
  // a step of one moves curve 0 to channel 4, whose range must already be known although it still
  // belongs to curve 1. A curve on automatic scaling, or with an empty range, has its stored entry
  // removed.
  for (int i = 0; i < curves; ++i) {
    const std::uint32_t code = doc.m_curves[static_cast<std::size_t>(i)];
    const CScaleInfo* s = scaleOf(i);
    if (s && !s->yAuto && s->yMax != s->yMin)
      m_handScales[code] = {s->yMax, s->yMin};
    else
      m_handScales.erase(code);
  }
  for (int i = 0; i < curves; ++i) {
    if (!includeFirst && i == 0) continue;
    const int f = doc.GetCurveFileNumber(i);
    const int c = doc.SelectCurveChannel(i);
    CInputfile* file = doc.GetCurveFile(i);
    doc.m_currentFile = file;
    const int n = file->GetChannelCount();
    if (n < 1) continue;
    // A page is the number GetChannelsOfFile returns for this curve's file, so each file pages by
    // its own amount.
    const int page = doc.GetChannelsOfFile(f, nullptr);
    const int s = kind == 1 ? 1 : kind == -1 ? -1 : kind == 2 ? page : -page;
    // With 8 channels, channel 7 plus 3 is 10 and wraps to 2, and channel 1 minus 3 is -2 and
    // wraps to 6. Adding n between the two remainders is needed because % keeps the sign of a
    // negative number.
    int next = c + s;
    // Wrapping at both ends, however far a page reaches.
    next = ((next - 1) % n + n) % n + 1;
    const std::uint32_t code = static_cast<std::uint32_t>(next) << 16 | static_cast<std::uint32_t>(f);
    doc.m_curves[static_cast<std::size_t>(i)] = code;
    // The scale record stays with the curve's place, not with the channel, so it is rewritten for
    // the new channel: its stored hand range, or automatic scaling with both limits at 0.
    if (CScaleInfo* s = scaleOf(i)) {
      const auto hand = m_handScales.find(code);
      s->yAuto = hand == m_handScales.end() ? 1 : 0;
      s->yMax = hand == m_handScales.end() ? 0 : hand->second.first;
      s->yMin = hand == m_handScales.end() ? 0 : hand->second.second;
    }
  }
  Reload();
}

void CTPlotView::Reload() { ReloadRange(GetDocument().m_startTime, GetDocument().m_endTime); }

void CTPlotView::ReloadRange(double from, double to) {
  // The old contents go before the load. `from` and `to` are copies, so the range that Reload
  // takes from the document survives the deletion.
  CTPlotDoc& doc = GetDocument();
  if (document()) document()->deleteContents();
  else doc.DeleteContents();
  doc.LoadChannels(from, to, 0);
  redrawAll();
}

// ---- printing ----

bool CTPlotView::PrintPlot(QPrinter& printer) {
  CTPlotDoc& doc = GetDocument();
  // Any stored value other than 1 or 2 is treated as 1.
  int format = static_cast<int>(doc.Profile().getInt("Last_used", "Format_Plot", 1));
  if (format != 1 && format != 2) format = 1;
  // The orientation is this job's: the printer object carries it, the program's default
  // printer settings stay as they were.
  doc.m_orientation = format;
  return Print(printer);
}

void CTPlotView::OnFilePrint() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dlg(&printer, this);
  if (dlg.exec() != QDialog::Accepted) return;
  PrintPlot(printer);
}

void CTPlotView::OnFilePrintPreview() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog dlg(&printer, this);
  // The preview may ask for its pages more than once, and each time the plot is drawn through
  // PrintPlot, as for a real print job.
  connect(&dlg, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintPlot(*p); });
  dlg.exec();
}

// ---- keys and wheel ----

void CTPlotView::keyPressEvent(QKeyEvent* event) {
  // Page keys move by a page and arrow keys by one channel, with Up and Page Up going to lower
  // channel numbers. Other keys go to the base class and return before accept(), which leaves the
  // decision on the event to it.
  switch (event->key()) {
    case Qt::Key_PageUp: StepChannels(-2, true); break;
    case Qt::Key_PageDown: StepChannels(2, true); break;
    case Qt::Key_Up: StepChannels(-1, true); break;
    case Qt::Key_Down: StepChannels(1, true); break;
    default: CMyPlotView::keyPressEvent(event); return;
  }
  event->accept();
}

void CTPlotView::RegisterTimePlotCommands() {
  // The mouse-tool switches and every enable and check rule come from the command table.
  RegisterCommandRules();
  onCommand(32888, [this] { OnChannelSelection(); });
  onCommand(32831, [this] { OnSaveCutRanges(); });
  onCommand(33092, [this] { OnMarkStaticRanges(); });
  onCommand(35879, [this] { OnAutoSelect(); });
  onCommand(32833, [this] { OnMovePoint(); });
  onCommand(32918, [this] { OnDrawLine(); });
  onCommand(33057, [this] { OnCompoundLine(); });
  onCommand(33195, [this] { OnDrawSpline(); });
  onCommand(32924, [this] { OnPullAllToZero(); });
  onCommand(33080, [this] { OnPullShownToZero(); });
  onCommand(33082, [this] { OnPullStartEndToZero(); });
  onCommand(32938, [this] { OnSpike(); });
  onCommand(32880, [this] { OnNextFile(); });
  onCommand(32931, [this] { OnPreviousFile(); });
  onCommand(32814, [this] { OnScrollRight(); });
  onCommand(32953, [this] { OnAutoUpdate(); });
  // The four step commands do the same as the keys handled in keyPressEvent, so a change to one
  // belongs in the other.
  onCommand(32807, [this] { StepChannels(-2, true); });
  onCommand(32808, [this] { StepChannels(2, true); });
  onCommand(32809, [this] { StepChannels(-1, true); });
  onCommand(32810, [this] { StepChannels(1, true); });
  // Printing and the preview are each reachable under two command numbers with the same handler.
  onCommand(57607, [this] { OnFilePrint(); });
  onCommand(32771, [this] { OnFilePrint(); });
  onCommand(57609, [this] { OnFilePrintPreview(); });
  onCommand(32772, [this] { OnFilePrintPreview(); });
  onCommand(32802, [this] { OnUnzoom(); });
  onCommand(32805, [this] { OnUnzoomStep(); });
  onCommand(32815, [this] { OnScrollLeft(); });
  onCommand(32819, [this] { OnScrollStart(); });
  onCommand(32818, [this] { OnScrollEnd(); });
  onCommand(35886, [this] { OnDoubleWindow(); });
  onCommand(33282, [this] { OnDefinedChannels(1); });
  onCommand(33286, [this] { OnDefinedChannels(-1); });
  onCommand(33090, [this] { OnCalculateDamage(); });
  onCommand(32957, [this] { OnReadEventFlags(); });
  onCommand(32875, [this] { OnScaleY(); });
  onCommand(33152, [this] { OnSavePicture(); });
  onCommand(32951, [this] { OnSaveApproximation(); });
  onCommand(33347, [this] { OnSaveApproxParameters(); });
  onCommand(32952, [this] { OnEditSupplementLabel(); });
  onCommand(57634, [this] { OnEditCopy(); });
  // The number is captured by value, since the loop variable is gone by the time a command runs.
  for (int id : {32827, 32892, 32828, 32899, 33233, 33079}) onCommand(id, [this, id] { OnPlotKind(id); });
  onCommand(32806, [this] { OnShowPoints(); });
  onCommand(33115, [this] { OnConnectPoints(); });
  onCommand(32877, [this] { OnShowExtremes(); });
  onCommand(32884, [this] { OnRegressionLine(); });
  onCommand(32933, [this] { OnDamping(); });
  onCommand(32950, [this] { OnApproximation(); });
  onCommand(32906, [this] { OnHalfFrames(); });
  onCommand(33234, [this] { OnColourTable(); });
  onCommand(32767, [this] { OnOpenTimeFiles(); });
  onCommand(33125, [this] { OnCloseFiles(); });
  onCommand(32946, [this] { OnSaveDeleteRanges(); });
  onCommand(331, [this] { OnAutoPlot(); });
  onCommand(33226, [this] { OnCalibrationProtocol(); });
}

}  // namespace kvgui
