/*
 * Shows counting results as curves on a plot sheet and handles the commands, mouse input, printing
 * and batch output for them. Commands change the state of the C1DimPlot document and then either
 * repaint or first have the counts loaded again; OnDraw() paints from that document. Display kind,
 * flags and curve list live in the document, while the panel position and the values cursor belong
 * to the view. Batch output drives the same document through channel groups and files, so it
 * alters what the window shows. The static functions at the end create a document, fill it in a
 * fixed order and then update its views.
 */
#include "gui/plots/OneDimView.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QTemporaryFile>
#include <QScreen>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QStatusBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "core/counting/OneDimGeometry.h"
#include "core/counting/OneDimTexts.h"
#include "core/dataio/Inputfile.h"
#include "core/project/ExplorerEntries.h"
#include "core/general/ColourTable.h"
#include "gui/counting/Woehler.h"
#include "gui/framework/DocTemplate.h"
#include "gui/framework/QtText.h"
#include "gui/framework/MainWindow.h"
#include "gui/framework/PlotPainting.h"
#include "gui/reports/Autoplot.h"
#include "gui/timeplot/PlotSheet.h"
#include "core/plots/PlotChannelSource.h"
#include "gui/reports/ChannelSelGrid.h"
#include "gui/explorer/DirTreeCtrl.h"
#include "core/services/MyWord.h"
#include "platform/Format.h"
#include "gui/timeplot/ScaleDialogs.h"
#include "gui/pictures/PictureDialogs.h"
#include "gui/dialogs/SelectColor.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "platform/CLocale.h"

namespace kvgui {

namespace {

using kvgui::text::Q;
using kvgui::text::S;
using kvgui::text::T;

// These are bits of the document's m_flags. The word also holds kPlotShowHeaders and
// kPlotShowSection, so code here sets, clears or flips its own bits and does not assign a fresh
// value.
constexpr std::uint32_t kOneDimPanelFlag = 0x100;
constexpr std::uint32_t kOneDimGridFlag = 0x4;
constexpr std::uint32_t kOneDimCaptionFlag = 0x8;
constexpr std::uint32_t kOneDimTextFlag = 0x20;
constexpr std::uint32_t kOneDimValuesFlag = 0x1;
constexpr std::uint32_t kOneDimZoomFlag = 0x2;
constexpr std::uint32_t kOneDimPointerFlag = 0x40;
// Mask 0x63 covers the mouse modes, which exclude one another: a command clears the mask before it
// sets its own bit. With values mode on and flags 0x10D, choosing zoom gives (0x10D & ~0x63) | 0x2
// = 0x10E.
constexpr std::uint32_t kOneDimPointerModes = kOneDimValuesFlag | kOneDimZoomFlag | kOneDimTextFlag | kOneDimPointerFlag;

// While this holds, the update handlers grey out range counts, level crossings, cumulative damage
// and the logarithmic Y axis, and they enable the split cumulation.
bool OneDimTimeDisplay(std::uint32_t d) { return d == kShowTimeAtLevel || d == kShowRevolutions; }

// The painter whose logical (0, 0) is the top left corner of the plot area.
Painter OneDimAreaPainter(QPainter& q, const CBlattInfo& sheet) {
  // XScale() and YScale() are sheet units per device pixel, so dividing by them gives the origin
  // in pixels: Left() 2000 at a scale of 20 puts it at pixel 100. Inside the plot area y is 0 at
  // the top and negative downwards.
  return Painter(q, 2540.0 / sheet.XScale(), 2540.0 / sheet.YScale(),
                 QPointF(sheet.Left() / sheet.XScale(), sheet.Top() / sheet.YScale()));
}

void OneDimDrawPolyline(Painter& p, const OneDimPolyline& line) {
  // front() needs at least one point. A line of one point moves the pen and draws nothing.
  if (line.empty()) return;
  p.moveTo(line.front().x, line.front().y);
  for (std::size_t i = 1; i < line.size(); ++i) p.lineTo(line[i].x, line[i].y);
}

}  // namespace

// ---- document ---------------------------------------------------------------------------------

C1DimDocument::C1DimDocument(std::unique_ptr<C1DimPlot> plot)
    : CMyPlotDocument(plot ? std::move(plot) : std::make_unique<C1DimPlot>()) {}

bool C1DimDocument::onOpenDocument(const QString& path) {
  // Only a failure of the base class makes opening fail.
  if (!Document::onOpenDocument(path)) return false;
  // A file the plot cannot read leaves the document empty, as an empty plot.
  oneDim().OpenCountingResult(path.toStdString());
  // Set last, so this title stands over one set while the file was opened.
  setTitle(QStringLiteral("1-dim Plot"));
  return true;
}

bool C1DimDocument::onSaveDocument(const QString& path) {
  // The counting result shown is never written over; the settings need a name of their own.
  return oneDim().StoreSettings(path.toStdString());
}

// ---- view -------------------------------------------------------------------------------------

C1DimView::C1DimView(CMyPlotDocument* doc, QWidget* parent) : CMyPlotView(doc, parent, "C1DimView") {
  // Without keyboard focus the arrow keys would not reach keyPressEvent().
  setFocusPolicy(Qt::StrongFocus);
  // Qt sends the drag and drop events below only to widgets that accept drops.
  setAcceptDrops(true);
  RegisterOneDimCommands();
}

C1DimView::~C1DimView() = default;

// Height, in sheet units, of the strips kept free above and below the curves. Font heights may be
// negative, hence abs(): -350 gives 600. Frame, scales, curves and clipping all use this value and
// would no longer line up if one of them used another.
int C1DimView::LabelHeight() const { return std::abs(GetDocument().m_axisFont.height) + 250; }

// For changes that affect the curves themselves, such as the display kind, the channels or the
// slice. The counts are loaded before the repaint, because painting works from the loaded curves.
// Changes of appearance call redrawAll() alone.
void C1DimView::ReloadAndRedraw() {
  GetDocument().LoadCountFile();
  redrawAll();
}

void C1DimView::SetDisplay(std::uint32_t display, bool clearCumulative) {
  C1DimPlot& doc = GetDocument();
  // The whole display word is replaced, so an S-N curve bit added by OnShowSNCurve() goes as well.
  doc.m_display = display;
  if (clearCumulative) doc.m_cumulative = 0;
  ReloadAndRedraw();
}

// Called once by the constructor. It ties command ids to handlers and, for many of them, to update
// handlers that set the enabled and checked state of the entry. Two update handlers, for values
// and for cumulation, also change the document, so asking for the state of an entry is not free of
// side effects.
void C1DimView::RegisterOneDimCommands() {
  auto& doc = GetDocument();
  // The returned handlers outlive this call. They therefore copy the bit and fetch the document
  // each time they run.
  auto flagToggle = [this](std::uint32_t bit) {
    return [this, bit] {
      GetDocument().m_flags ^= bit;
      redrawAll();
    };
  };
  auto checkedFlag = [this](std::uint32_t bit) {
    return [this, bit](CommandState& s) {
      s.checkable = true;
      s.checked = (GetDocument().m_flags & bit) != 0;
    };
  };
  // Choosing zoom again switches it off and leaves no mouse mode set. Nothing is repainted, since
  // the mode matters to the mouse handlers only.
  onCommand(kCmd1Zoom, [this] {
    auto& f = GetDocument().m_flags;
    if (f & kOneDimZoomFlag) f &= ~kOneDimZoomFlag;
    else f = (f & ~kOneDimPointerModes) | kOneDimZoomFlag;
  });
  CommandTarget::onUpdate(kCmd1Zoom, checkedFlag(kOneDimZoomFlag));
  // No zoom step is recorded in this plot, so there is nothing to undo.
  onCommand(kCmd1Unzoom, [] { QApplication::beep(); });
  onCommand(kCmd1UnzoomStep, [] { QApplication::beep(); });
  // Unlike zoom and text this is no toggle: choosing it again keeps it on, and another mode has to
  // be picked to leave it.
  onCommand(kCmd1Values, [this] {
    auto& f = GetDocument().m_flags;
    f = (f & ~kOneDimPointerModes) | kOneDimValuesFlag;
  });
  CommandTarget::onUpdate(kCmd1Values, [this](CommandState& s) {
    auto& d = GetDocument();
    // Values mode does not go with a logarithmic X axis. The mode is ended here, when the state is
    // asked for, and not in the handler that switches the axis.
    if (d.m_logX) d.m_flags &= ~kOneDimValuesFlag;
    s.enabled = !d.m_logX;
    s.checkable = true;
    s.checked = (d.m_flags & kOneDimValuesFlag) != 0;
  });
  onCommand(kCmd1Redraw, [this] { redrawAll(); });
  onCommand(kCmd1ScaleX, [this] { OnScale(true); });
  onCommand(kCmd1ScaleY, [this] { OnScale(false); });
  onCommand(kCmd1RangeCount, [this] { SetDisplay(kShowRangeCounts, true); });
  CommandTarget::onUpdate(kCmd1RangeCount, [this](CommandState& s) {
    auto& d = GetDocument();
    s.enabled = !OneDimTimeDisplay(d.m_display);
    s.checkable = true;
    // Cumulation keeps the same display kind, so the check mark moves from this entry to the
    // cumulative one.
    s.checked = d.m_display == kShowRangeCounts && !d.m_cumulative;
  });
  onCommand(kCmd1RangeGoodman, [this] { SetDisplay(kShowRangeGoodman, true); });
  onCommand(kCmd1LevelCrossing, [this] { SetDisplay(kShowLevelCrossings, false); });
  onCommand(kCmd1LevelAndRange, [this] { SetDisplay(kShowLevelCrossings | kShowRangeCounts, false); });
  // The whole display word must match. Once the S-N curve bit is added to it, neither entry is
  // checked.
  for (auto [id, value] : {std::pair{kCmd1LevelCrossing, 0x100u}, std::pair{kCmd1LevelAndRange, 0x120u}})
    CommandTarget::onUpdate(id, [this, value](CommandState& s) {
      auto& d = GetDocument();
      // Level crossings are off while the Y axis is logarithmic, and the logarithmic Y axis is off
      // while level crossings show, so each has to be left before the other can be chosen.
      s.enabled = !d.m_logY && !OneDimTimeDisplay(d.m_display);
      s.checkable = true;
      s.checked = d.m_display == value;
    });
  // The handler does nothing: this kind follows from the matrix type of the opened result, and the
  // entry serves as an indicator.
  onCommand(kCmd1TimeAtLevel, [] {});
  CommandTarget::onUpdate(kCmd1TimeAtLevel, [this](CommandState& s) {
    s.enabled = OneDimTimeDisplay(GetDocument().m_display);
    s.checkable = true;
    s.checked = s.enabled;
  });
  onCommand(kCmd1CumulativeDamage, [this] { SetDisplay(kShowCumulativeDamage, true); });
  CommandTarget::onUpdate(kCmd1CumulativeDamage, [this](CommandState& s) {
    auto& d = GetDocument();
    s.enabled = !OneDimTimeDisplay(d.m_display);
    s.checkable = true;
    s.checked = d.m_display == kShowCumulativeDamage;
  });
  onCommand(kCmd1Cumulative, [this] {
    auto& d = GetDocument();
    // With the split on, the first choice removes the split alone and cumulation stays. From
    // cumulative 1 and split 1 the steps are 1/0, then 0/0, then 1/0.
    if (d.m_cumulativeSplit) d.m_cumulativeSplit = 0;
    else d.m_cumulative = !d.m_cumulative;
    ReloadAndRedraw();
  });
  CommandTarget::onUpdate(kCmd1Cumulative, [this](CommandState& s) {
    auto& d = GetDocument();
    // These kinds have no cumulative form. Besides greying the entry, the query resets the stored
    // switch, so it is off when another kind is chosen later.
    if (d.m_display == 0x100 || d.m_display == 0x120 || d.m_display == kShowCumulativeDamage) {
      d.m_cumulative = 0;
      s.enabled = false;
    }
    s.checkable = true;
    s.checked = d.m_cumulative && !d.m_cumulativeSplit;
  });
  onCommand(kCmd1CumulativeSplit, [this] {
    auto& d = GetDocument();
    d.m_cumulativeSplit = !d.m_cumulativeSplit;
    // The split is a form of cumulation, so switching it on brings cumulation with it. Switching
    // it off leaves cumulation on.
    if (d.m_cumulativeSplit) d.m_cumulative = 1;
    ReloadAndRedraw();
  });
  CommandTarget::onUpdate(kCmd1CumulativeSplit, [this](CommandState& s) {
    auto& d = GetDocument();
    s.enabled = OneDimTimeDisplay(d.m_display);
    s.checkable = true;
    s.checked = d.m_cumulative && d.m_cumulativeSplit;
  });
  onCommand(kCmd1LogY, [this] {
    // A repaint is enough, because the logarithm flags are read when the axes are built during
    // drawing.
    GetDocument().m_logY = !GetDocument().m_logY;
    redrawAll();
  });
  CommandTarget::onUpdate(kCmd1LogY, [this](CommandState& s) {
    auto& d = GetDocument();
    s.enabled = !(d.m_display & kShowLevelCrossings) && !OneDimTimeDisplay(d.m_display);
    s.checkable = true;
    s.checked = d.m_logY;
  });
  onCommand(kCmd1LogX, [this] {
    GetDocument().m_logX = !GetDocument().m_logX;
    redrawAll();
  });
  CommandTarget::onUpdate(kCmd1LogX, [this](CommandState& s) {
    s.checkable = true;
    s.checked = GetDocument().m_logX;
  });
  onCommand(kCmd1DamagePanel, flagToggle(kOneDimPanelFlag));
  CommandTarget::onUpdate(kCmd1DamagePanel, [this](CommandState& s) {
    s.enabled = GetDocument().m_display != kShowTimeAtLevel;
    s.checkable = true;
    s.checked = (GetDocument().m_flags & kOneDimPanelFlag) != 0;
  });
  onCommand(kCmd1ChannelDown, [this] { StepChannel(+1); });
  onCommand(kCmd1ChannelUp, [this] { StepChannel(-1); });
  onCommand(33282, [this] { if (!channelGroups().empty()) SelectChannelGroup(+1); });
  onCommand(33286, [this] { if (!channelGroups().empty()) SelectChannelGroup(-1); });
  // Group scrolling is offered for a single file only. The two handlers test for groups themselves
  // as well, so they do nothing when run without any.
  for (int id : {33282, 33286})
    CommandTarget::onUpdate(id, [this](CommandState& s) {
      s.enabled = GetDocument().GetFileCount() < 2 && !channelGroups().empty();
    });
  onCommand(kCmd1NextClass, [this] {
    // The slice index is applied when the counts are loaded, so the step needs a reload and not
    // just a repaint.
    ++GetDocument().m_sliceIndex;
    ReloadAndRedraw();
  });
  CommandTarget::onUpdate(kCmd1NextClass, [this](CommandState& s) {
    s.enabled = GetDocument().ResultType() == 503 && GetDocument().GetOpenFileCount() > 0;
  });
  onCommand(kCmd1Text, [this] {
    auto& f = GetDocument().m_flags;
    if (f & kOneDimTextFlag) f &= ~kOneDimTextFlag;
    else f = (f & ~kOneDimPointerModes) | kOneDimTextFlag;
  });
  CommandTarget::onUpdate(kCmd1Text, checkedFlag(kOneDimTextFlag));
  onCommand(kCmd1SnCurve, [this] { OnShowSNCurve(); });
  // One of these values replaces the other in m_drawMode. They are single bits, and DrawCurves()
  // tests them one by one.
  for (auto [id, mode] : {std::pair{kCmd1Envelope, 2}, std::pair{kCmd1Bars, 4}, std::pair{kCmd1Points, 1},
                          std::pair{kCmd1Line, 8}}) {
    onCommand(id, [this, mode] {
      GetDocument().m_drawMode = mode;
      redrawAll();
    });
    if (id != kCmd1Points)
      CommandTarget::onUpdate(id, [this, mode](CommandState& s) {
        s.checkable = true;
        s.checked = GetDocument().m_drawMode == mode;
      });
  }
  onCommand(kCmd1Grid, flagToggle(kOneDimGridFlag));
  CommandTarget::onUpdate(kCmd1Grid, checkedFlag(kOneDimGridFlag));
  onCommand(kCmd1Captions, flagToggle(kOneDimCaptionFlag));
  CommandTarget::onUpdate(kCmd1Captions, checkedFlag(kOneDimCaptionFlag));
  onCommand(kCmd1Colours, [this] {
    // The curves take their colours from the table again.
    CSelectColor dialog(this);
    if (dialog.doModal() == QDialog::Accepted) ReloadAndRedraw();
  });
  onCommand(kCmd1CommentFont, [this] { OnCommentFont(); });
  onCommand(kCmd1Channels, [this] { OnChannelSelection(); });
  CommandTarget::onUpdate(kCmd1Channels, [this](CommandState& s) { s.enabled = GetDocument().m_display != kShowRevolutions; });
  onCommand(kCmd1NextFile, [this] { OnNextFile(); });
  onCommand(kCmd1PreviousFile, [this] { OnPreviousFile(); });
  for (int id : {kCmd1NextFile, kCmd1PreviousFile})
    CommandTarget::onUpdate(id, [this](CommandState& s) {
      const auto& g = GetDocument().m_fileGroups;
      s.enabled = !g.empty() && g.front().size() > 1;
    });
  onCommand(kCmd1BlockProgram, [this] { OnBlockProgram(); });
  onCommand(kCmd1Open, [this] { OnOpenFile(); });
  onCommand(kCmd1Copy, [this] { OnCopy(); });
  onCommand(kCmd1SavePicture, [this] { OnSaveGraphic(); });
  onCommand(kCmdSaveGraphicAs, [this] { SaveGraphicAs(); });
  onCommand(kCmd1Output, [this] { OnOutputWordOrGraphic(); });
  onCommand(kCmd1Print, [this] {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) Print(printer);
  });
  // The preview asks for its pages through paintRequested, possibly several times, for instance
  // after a change of page setup. Print() must therefore give the same result when repeated.
  onCommand(kCmd1PrintPreview, [this] {
    QPrintPreviewDialog preview(this);
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) { Print(*printer); });
    preview.exec();
  });
  (void)doc;
}

// ---- drawing ----------------------------------------------------------------------------------

void C1DimView::OnDraw(PlotDrawing& d) {
  C1DimPlot& doc = GetDocument();
  if (doc.GetOpenFileCount() == 0) return;
  Painter p = OneDimAreaPainter(d.qpainter, doc.m_sheet);
  p.setFont(SheetFace(doc.m_axisFont.faceName), doc.m_axisFont.height);
  p.setPen(0, 0);
  // Captions come first because they fill the plot area with the background colour; drawn later
  // they would cover the grid and the curves. The legend or panel comes last and lies on top.
  if (doc.m_flags & kOneDimCaptionFlag) DrawCaptions(p);
  if (doc.m_flags & kOneDimGridFlag) {
    DrawScaleX(p);
    DrawScaleY(p);
  }
  DrawCurves(p);
  p.setPen(0, 0);
  // One of the two boxes is drawn, and both record their place in m_panelRect, so the same mouse
  // code drags either of them.
  if (doc.m_flags & kOneDimPanelFlag) DrawDamageInfo(p, d.device.isPrinter);
  else DrawLegend(p, d.device.isPrinter);
}

namespace {

// A channel entry of the explorer dragged over the plot.
bool IsExplorerChannel(const QMimeData* mime) {
  const std::optional<ExplorerDragEntry> entry = ExplorerEntryOf(mime);
  return entry && entry->channel > 0;
}

}  // namespace

// Unless the enter event is accepted, Qt sends no move or drop events for this drag.
void C1DimView::dragEnterEvent(QDragEnterEvent* e) {
  if (IsExplorerChannel(e->mimeData())) e->acceptProposedAction();
  else e->ignore();
}

void C1DimView::dragMoveEvent(QDragMoveEvent* e) {
  if (IsExplorerChannel(e->mimeData())) e->acceptProposedAction();
  else e->ignore();
}

// A channel of a counting result dropped from the explorer joins the plot as a further curve.
void C1DimView::dropEvent(QDropEvent* e) {
  const std::optional<ExplorerDragEntry> entry = ExplorerEntryOf(e->mimeData());
  if (!entry || entry->channel <= 0) {
    e->ignore();
    return;
  }
  // The drop is accepted before the file is looked at. A file of another format thus ends the drag
  // normally and leaves the plot as it was.
  e->acceptProposedAction();
  if (DetectedFormat(S(entry->path)) != 10320) return;
  // If the channel is not added, there is nothing new to paint.
  if (GetDocument().AddCountingChannel(S(entry->path), entry->channel, kv::userReport())) redrawAll();
}

// The page format chosen in the main window's print set-up applies to an open plot from its
// next drawing on.
void C1DimView::BeforeLayout() { GetDocument().ReadPageOrientation(); }

void C1DimView::DrawCaptions(Painter& p) {
  C1DimPlot& doc = GetDocument();
  const int a = LabelHeight(), W = doc.m_sheet.PlotWidth(), H = doc.m_sheet.PlotHeight();
  p.setPen(0, 0);
  p.setBrush(doc.m_background);
  // The frame leaves a strip of height a free above and below. With a = 600 and H = 10000 it runs
  // from -600 to -9400.
  p.rectangle(0, -a, W, a - H);
  p.setNoBrush();
  p.setTextAlign(kTextLeft | kTextTop);
  // With the S-N curve shown the frame is drawn, but no file or channel names.
  if (doc.m_display & kShowSnCurve) return;
  // Measures on the device being painted and in sheet units, so the widths can be used directly as
  // coordinates below.
  const QtSheetMeasure measure(SheetFont(doc.m_axisFont, doc.m_sheet.YScale()), p.qpainter().device(),
                               doc.m_sheet.XScale(), doc.m_sheet.YScale());
  int s = 0;
  // The names are set flush right, from the last file to the first, with s as the width used so
  // far. With W = 10000 and widths of 1200 and 1500 for two files, the last starts at 8500 and the
  // first at 7300, so they read in file order.
  for (int i = doc.GetOpenFileCount() - 1; i >= 0; --i) {
    // Cutting at both separators gives the bare name for either style of path.
    const std::string name = " " + std::string(CFilename(doc.GetOpenFile(i)->GetMainPath()).GetFileName('/').GetFileName('\\')) + " ";
    s += measure.TextWidth(name);
    p.setPen(GetColourTableEntry(i), 0);
    p.text(W - s, -100, Q(name));
  }
  if (doc.m_flags & kOneDimPanelFlag) {
    int left = 100;
    for (int k = 0; k < doc.GetCurveCount(); ++k) {
      int channel = 0;
      CInputfile* f = doc.selectCurve(k, &channel);
      // A curve without a file gets no text and takes up no width.
      if (!f) continue;
      char number[16];
      kv::snprintfC(number, sizeof number, "CH%02u", static_cast<unsigned>(channel));
      const std::string text = std::string(number) + " " + f->GetChannelName(doc.m_yColumn) + " - [" +
                               f->GetChannelUnit(doc.m_yColumn) + "] ";
      // Curves beyond the end of the colour list are written with colour 0.
      p.setPen(static_cast<std::size_t>(k) < doc.m_colours.size() ? doc.m_colours[static_cast<std::size_t>(k)] : 0, 0);
      p.text(left, -100, Q(text));
      // The next channel starts where this text ends, so the names run on from the left, towards
      // the file names.
      left += measure.TextWidth(text);
    }
  }
  p.setPen(0, 0);
}

// The axis lies on the lower edge of the plot area, at y = a - H. H - 2 * a is the height of that
// area: 8800 for H = 10000 and a = 600.
void C1DimView::DrawScaleX(Painter& p) {
  C1DimPlot& doc = GetDocument();
  const int a = LabelHeight(), W = doc.m_sheet.PlotWidth(), H = doc.m_sheet.PlotHeight();
  const QString caption = Q(OneDimCountCaption(doc.m_display, doc.m_cumulative != 0, doc.m_refDamage));
  p.setPen(0, 0);
  if (doc.m_logX)
    DrawAxisScaleDb(p, 0, a - H, W, a - H, doc.GetMinX(0), doc.GetMaxX(0), H - 2 * a, 270, caption, 0, 0, 0);
  else
    DrawAxisScale(p, 0, a - H, W, a - H, doc.GetMinX(0), doc.GetMaxX(0), H - 2 * a, 270, caption, QString());
}

// The axis runs up the left edge of the plot area, from the minimum at y = a - H to the maximum at
// y = -a.
void C1DimView::DrawScaleY(Painter& p) {
  C1DimPlot& doc = GetDocument();
  const int a = LabelHeight(), W = doc.m_sheet.PlotWidth(), H = doc.m_sheet.PlotHeight();
  p.setPen(0, 0);
  if (doc.m_logY)
    DrawAxisScaleDb(p, 0, a - H, 0, -a, doc.GetMinY(0), doc.GetMaxY(0), W, 180, QString(), 0, 0, 0);
  else
    DrawAxisScale(p, 0, a - H, 0, -a, doc.GetMinY(0), doc.GetMaxY(0), W, 180, QString(), QString());
}

void C1DimView::DrawCurves(Painter& p) {
  C1DimPlot& doc = GetDocument();
  const int a = LabelHeight(), W = doc.m_sheet.PlotWidth(), H = doc.m_sheet.PlotHeight();
  // Limits, logarithm flags and label height must be the same as in DrawScaleX() and DrawScaleY();
  // otherwise the curves would not match the scales.
  const OneDimAxes axes = MakeOneDimAxes(doc.m_logX, doc.m_logY, doc.GetMinX(0), doc.GetMaxX(0),
                                         doc.GetMinY(0), doc.GetMaxY(0), W, H, a);
  QPainter& q = p.qpainter();
  // Saved so that the clipping ends with the curves. The file names lie in the strip above the
  // plot area, and the legend can be dragged out of it.
  q.save();
  // Curves may run past a fixed scale and are cut off at the frame. normalized() puts the corners
  // in order whichever way they come.
  q.setClipRect(QRectF(p.toDevice(0, -a), p.toDevice(W, a - H)).normalized());
  for (std::size_t k = 0; k < doc.m_curveInfos.size(); ++k) {
    const OneDimCurve& c = doc.m_curveInfos[k];
    // The S-N curve is an entry in the curve list, but its line is computed from the damage
    // parameters. It ignores the draw mode and the curve's own colour.
    if (c.kind == kShowSnCurve) {
      p.setPen(0x0000FF, doc.m_lineWidth);
      OneDimDrawPolyline(p, SnCurvePolyline(axes, doc.m_damageParams, doc.m_minerMode));
      continue;
    }
    p.setPen(c.colour, doc.m_lineWidth);
    // More than one style bit may be set. The styles are then drawn over one another in this
    // order, with the points on top.
    for (int style : {kStyleLine, kStyleBars, kStyleEnvelope, kStylePoints}) {
      if (!(doc.m_drawMode & style)) continue;
      // A block program has a line builder of its own for every style, points included, so this
      // test comes before the one for points.
      if (c.kind == kShowBlockProgram) {
        for (const OneDimPolyline& line : BlockProgramPolylines(axes, style, c)) OneDimDrawPolyline(p, line);
      } else if (style == kStylePoints) {
        for (const OneDimPoint& pt : OneDimMarkerPoints(axes, c))
          DrawMarker(p, doc.m_standard, pt.x, pt.y, static_cast<unsigned>(k));
      } else {
        for (const OneDimPolyline& line : OneDimStylePolylines(axes, style, c)) OneDimDrawPolyline(p, line);
      }
    }
  }
  q.restore();
}

QPoint C1DimView::PanelShift(bool printing) {
  C1DimPlot& doc = GetDocument();
  const int W = doc.m_sheet.PlotWidth(), H = doc.m_sheet.PlotHeight();
  // An offset in screen pixels means nothing on paper, so the ratios of the last screen drawing
  // are used. With W = 20000 and a shift of 5000 on the screen the ratio is 4, and a paper plot
  // 28000 wide shifts the panel by 7000. A ratio of 0 stands for no shift, which also avoids a
  // division by zero.
  if (printing)
    return QPoint(m_panelRatioX != 0 ? static_cast<int>(W / m_panelRatioX) : 0,
                  m_panelRatioY != 0 ? static_cast<int>(H / m_panelRatioY) : 0);
  // m_panelOffset is in pixels as dragged; the scale turns it into sheet units.
  const int dx = static_cast<int>(doc.m_sheet.XScale()) * m_panelOffset.x();
  const int dy = static_cast<int>(doc.m_sheet.YScale()) * m_panelOffset.y();
  // Kept so that paper shows the panel at the same place relative to the plot.
  m_panelRatioX = dx != 0 ? static_cast<float>(W) / dx : 0.0f;
  m_panelRatioY = dy != 0 ? static_cast<float>(H) / dy : 0.0f;
  return QPoint(dx, dy);
}

void C1DimView::DrawLegend(Painter& p, bool printing) {
  C1DimPlot& doc = GetDocument();
  const std::vector<std::string> lines = doc.LegendLines();
  if (lines.empty()) return;
  const int W = doc.m_sheet.PlotWidth();
  const QPoint shift = PanelShift(printing);
  const int dx = shift.x(), dy = shift.y();
  // The comment font is set on the painter and given to the measure below as well, so the box fits
  // the text that is drawn.
  p.setFont(SheetFace(doc.m_commentFont.faceName), doc.m_commentFont.height);
  const QtSheetMeasure measure(SheetFont(doc.m_commentFont, doc.m_sheet.YScale()), p.qpainter().device(),
                               doc.m_sheet.XScale(), doc.m_sheet.YScale());
  int e = 0;
  // The widest line sets the width of the box.
  for (const std::string& l : lines) e = std::max(e, measure.TextWidth(l));
  const int h = measure.TextHeight(), n = static_cast<int>(lines.size());
  p.setPen(0, 0);
  p.setBrush(0xFFFFFF);
  // The box ends 200 units left of the right edge and adds 200 units to the text in both
  // directions. With W = 20000, e = 3000, h = 400, three lines and no shift it covers x 16600 to
  // 19800 and y -1000 to -2400.
  p.rectangle(W + dx - e - 400, -dy - 1000, W + dx - 200, -dy - n * h - 1200);
  p.setNoBrush();
  // Kept in the same coordinates as the drawing, for the hit test in mousePressEvent(). It must
  // follow any change of the rectangle above. The second corner has the smaller y, so the
  // rectangle is normalized before use.
  m_panelRect = QRect(QPoint(W + dx - e - 400, -dy - 1000), QPoint(W + dx - 200, -dy - n * h - 1200));
  p.setTextAlign(kTextLeft | kTextTop);
  for (int k = 0; k < n; ++k) {
    p.setPen(static_cast<std::size_t>(k) < doc.m_colours.size() ? doc.m_colours[static_cast<std::size_t>(k)] : 0, 0);
    p.text(W + dx - e - 350, -dy - k * h - 1050, Q(lines[static_cast<std::size_t>(k)]));
  }
  p.setPen(0, 0);
  // What is drawn after this expects the axis font again.
  p.setFont(SheetFace(doc.m_axisFont.faceName), doc.m_axisFont.height);
}

void C1DimView::DrawDamageInfo(Painter& p, bool printing) {
  C1DimPlot& doc = GetDocument();
  const std::vector<std::string> lines = doc.DamagePanelLines();
  const int W = doc.m_sheet.PlotWidth();
  const QPoint shift = PanelShift(printing);
  const int dx = shift.x(), dy = shift.y();
  p.setFont(SheetFace(doc.m_commentFont.faceName), doc.m_commentFont.height);
  const QtSheetMeasure measure(SheetFont(doc.m_commentFont, doc.m_sheet.YScale()), p.qpainter().device(),
                               doc.m_sheet.XScale(), doc.m_sheet.YScale());
  int widest = 0;
  for (const std::string& l : lines) widest = std::max(widest, measure.TextWidth(l));
  // The box has room for one row per curve and seven more. With two curves and h = 400 it reaches
  // from -1000 down to -4500.
  const int o = 500 + widest, h = measure.TextHeight(), n = doc.GetCurveCount();
  p.setPen(0, 0);
  p.rectangle(W + dx - o - 200, -dy - 1000, W + dx - 200, -dy - (n + 7) * h - 900);
  // The white area is 50 units smaller than the frame on every side. It hides the curves under the
  // panel and leaves the frame visible.
  p.fillRect(W + dx - o - 150, -dy - 1050, W + dx - 250, -dy - (n + 7) * h - 850, 0xFFFFFF);
  m_panelRect = QRect(QPoint(W + dx - o - 200, -dy - 1000), QPoint(W + dx - 200, -dy - (n + 7) * h - 900));
  p.setTextAlign(kTextLeft | kTextTop);
  for (std::size_t t = 0; t < lines.size(); ++t) {
    // The first six lines are general and take the first colour. The lines after them belong to
    // the curves in order, so index 6 gets colour 0 and index 7 gets colour 1.
    const std::size_t colour = t < 6 ? 0 : t - 6;
    p.setPen(colour < doc.m_colours.size() ? doc.m_colours[colour] : 0, 0);
    p.text(W + dx - o, -dy - static_cast<int>(t + 1) * h - 700, Q(lines[t]));
  }
  p.setPen(0, 0);
  p.setFont(SheetFace(doc.m_axisFont.faceName), doc.m_axisFont.height);
}

// ---- commands ---------------------------------------------------------------------------------

void C1DimView::StepChannel(int step) {
  C1DimPlot& doc = GetDocument();
  if (doc.GetCurveCount() == 0 || doc.GetOpenFileCount() == 0) return;
  doc.StepChannel(step);
  redrawAll();
}

void C1DimView::SelectChannelGroup(int step) {
  CMyPlotView::SelectChannelGroup(step);
  // The base class changes the selection; the counts of the new channels still have to be loaded.
  ReloadAndRedraw();
}

void C1DimView::ShowMessage(const QString& text, const QString& caption) {
  kv::userReport().show(text.toStdString(), caption.toStdString(), kv::MsgIcon::Warning);
}

void C1DimView::OnNextFile() {
  // The document does the step and reports whether it was possible. On false the user gets a
  // message and the plot is not repainted.
  if (!GetDocument().StepFile(+1)) {
    ShowMessage(T("File-Scrolling ist nur bei einem Projekt mit mehr als einem File möglich!!"), T("Information:"));
    return;
  }
  redrawAll();
}

void C1DimView::OnPreviousFile() {
  if (!GetDocument().StepFile(-1)) {
    ShowMessage(T("File-Scrolling ist nur bei einem Projekt mit mehr als einem File möglich!!"), T("Information:"));
    return;
  }
  redrawAll();
}

bool C1DimView::RunSnDialog(CWoehler& dialog) { return dialog.exec() == QDialog::Accepted; }

void C1DimView::OnShowSNCurve() {
  C1DimPlot& doc = GetDocument();
  // The dialog works on a copy, so Cancel leaves the parameters of the document untouched.
  CMainDamageParams edited = doc.m_damageParams;
  double omission = 0.0;
  int draw = (doc.m_display & kShowSnCurve) ? 1 : 0;
  CWoehler dialog(edited, &omission, CWoehler::Options{true, false, true, false}, &draw, doc.Profile(), this);
  if (!RunSnDialog(dialog)) return;
  doc.m_minerMode = static_cast<std::uint16_t>(dialog.MinerBits());
  // These six fields are taken over one by one. Whatever else the dialog changes in the copy is
  // dropped.
  doc.m_damageParams.LC = edited.LC;
  doc.m_damageParams.ELim = edited.ELim;
  doc.m_damageParams.k = edited.k;
  doc.m_damageParams.TanaTen = edited.TanaTen;
  doc.m_damageParams.TanaComp = edited.TanaComp;
  doc.m_damageParams.MeanStress = edited.MeanStress;
  // The curve is one bit of the display word, so the counting kind shown beneath it is kept.
  if (dialog.DrawFlag()) doc.m_display |= kShowSnCurve;
  else doc.m_display &= ~static_cast<std::uint32_t>(kShowSnCurve);
  ReloadAndRedraw();
}

void C1DimView::OnBlockProgram() {
  // The block program shows at the next repaint.
  GetDocument().BuildBlockProgramCurve();
}

QString C1DimView::ChooseCountingFile() {
  C1DimPlot& doc = GetDocument();
  const QString last = Q(doc.Profile().getString("Last_used", "Rainflow_File", ""));
  return QFileDialog::getOpenFileName(
      this, QString(), last,
      T("Rainflow-Datei (*.RAI);;Verweildauer-Datei  (*.VW*);;Alle Dateien (*.*)"));
}

void C1DimView::OnOpenFile() {
  const QString path = ChooseCountingFile();
  // Qt returns an empty string when the user cancels.
  if (path.isEmpty()) return;
  kvgui::C1DimView* self = this;
  // Unless the document answers with 2, the view is not repainted.
  if (GetDocument().OpenRainflowFile(path.toStdString(), kv::userReport()) == 2) self->redrawAll();
}

// The picture has the pixel size of the view, so a larger window gives a larger copy.
void C1DimView::OnCopy() { QApplication::clipboard()->setImage(RenderImage(size())); }

void C1DimView::OnSaveGraphic() {
  C1DimPlot& doc = GetDocument();
  // Cleared first, so that SaveGraphicAs() does not find the name of an earlier picture.
  doc.m_pictureFile = CFilename();
  SaveGraphicAs();
  doc.m_wordOutput = 0;
  doc.m_wordOutput2 = 0;
  redrawAll();
}

void C1DimView::OnScale(bool xAxis) {
  C1DimPlot& doc = GetDocument();
  while (doc.m_scaleInfos.size() < doc.m_curveInfos.size()) doc.m_scaleInfos.push_back(std::make_unique<CScaleInfo>());
  // Each curve has a scale info at the same index; the line before the loop adds missing ones and
  // removes none. The dialog thus starts from the present limits of the curves.
  for (std::size_t i = 0; i < doc.m_curveInfos.size(); ++i) {
    const OneDimCurve& c = doc.m_curveInfos[i];
    CScaleInfo& s = *doc.m_scaleInfos[i];
    s.xAuto = 1;
    s.xMax = c.valueAxisMax;
    // The X axis shows the curve's value axis and the Y axis its argument axis; the two pairs must
    // not be swapped.
    s.xMin = c.valueAxisMin;
    s.xLogMax = c.valueAxisLogMax;
    s.xLogMin = c.valueAxisLogMin;
    s.yAuto = 1;
    s.yMax = c.argAxisMax;
    s.yMin = c.argAxisMin;
    s.yLogMax = c.argAxisLogMax;
    s.yLogMin = c.argAxisLogMin;
  }
  CScaleX_Allg dialog(doc.m_scaleInfos, xAxis ? doc.m_logX : doc.m_logY, xAxis, this);
  if (dialog.exec() != QDialog::Accepted) return;
  (xAxis ? doc.m_logX : doc.m_logY) = dialog.Logarithmic();
  // The one scale from the dialog is copied into every entry, so all curves share the same limits
  // afterwards.
  const std::unique_ptr<CScaleInfo> chosen = dialog.GetScaleInfo();
  for (auto& s : doc.m_scaleInfos) {
    *s = *chosen;
    // The axis the dialog set is fixed; the other keeps following the curves.
    if (xAxis) s->xAuto = 0, s->yAuto = 1;
    else s->yAuto = 0, s->xAuto = 1;
  }
  ReloadAndRedraw();
}

void C1DimView::OnCommentFont() {
  // ChooseSheetFont() works on the font of the document itself, so a repaint is all that remains
  // to be done.
  if (ChooseSheetFont(GetDocument().m_commentFont)) redrawAll();
}

bool C1DimView::RunChannelDialog(std::vector<CChannelSelModel::SelectionMatrix>& matrices,
                                 const std::vector<CChannelSelModel::ChannelCounts>& counts,
                                 std::vector<std::uint32_t>& list) {
  // The dialog keeps a pointer to this source, so the source is declared first and is destroyed
  // after the dialog.
  CPlotChannelSource source(plotDoc());
  CChannelSelGrid dlg(&source, matrices, counts, &list, 1, "", nullptr, this);
  dlg.SetFileNames(plotDoc().m_fileNames);
  // From six files on the titles stand upright, otherwise they are laid out as a staircase.
  dlg.Grid().TitleLayoutKind = GetDocument().GetFileCount() >= 6 ? CChannelGrid::kVertical : CChannelGrid::kStaircase;
  dlg.Grid().FixedTitles = true;
  return dlg.DoModal() == QDialog::Accepted;
}

// Turns the curve list into a matrix of files by channels for the dialog and builds the curve list
// again from its answer. Cancel leaves the curves as they are.
void C1DimView::OnChannelSelection() {
  C1DimPlot& doc = GetDocument();
  const int files = doc.GetOpenFileCount();
  if (files == 0) return;
  // Time-at-level results of two or three axes offer their matrices, not their axis channels.
  CChannelSelModel::ChannelCounts counts;
  unsigned largest = 0;
  for (int f = 0; f < files; ++f) {
    int c = doc.GetOpenFile(f)->GetChannelCount();
    // Two channels make one matrix here, so six channels are offered as three; the three-axis kind
    // offers two.
    if (doc.m_display == kShowRevolutions) c /= 2;
    if (doc.m_display == kShowThreeAxis) c /= 3;
    counts.push_back(static_cast<unsigned>(std::max(0, c)));
    largest = std::max(largest, counts.back());
  }
  // Every row gets the largest channel count, so the matrix is rectangular even if the files
  // differ.
  CChannelSelModel::SelectionMatrix matrix(static_cast<std::size_t>(files), std::vector<std::uint16_t>(largest, 0));
  std::vector<std::uint32_t> list;
  for (std::size_t i = 0; i < doc.m_curves.size(); ++i) {
    // A curve packs the file number into the low 16 bits and the channel into the high ones, both
    // counted from 1. 0x00030002 is channel 3 of file 2 and sets matrix[1][2].
    const int f = static_cast<int>(doc.m_curves[i] & 0xFFFF), c = static_cast<int>(doc.m_curves[i] >> 16);
    // Entries that do not fit the open files are left out, since they would index outside the
    // matrix.
    if (f < 1 || f > files || c < 1 || c > static_cast<int>(largest)) continue;
    matrix[static_cast<std::size_t>(f - 1)][static_cast<std::size_t>(c - 1)] = 1;
    list.push_back(doc.m_curves[i]);
  }
  std::vector<CChannelSelModel::SelectionMatrix> matrices{matrix};
  if (!RunChannelDialog(matrices, {counts}, list)) return;
  doc.m_curves.clear();
  // Curves are added in the order of the dialog's list, which may differ from the earlier order.
  for (std::uint32_t v : list) doc.AddFileChannel(static_cast<int>(v & 0xFFFF), static_cast<int>(v >> 16));
  ReloadAndRedraw();
}

// ---- input ------------------------------------------------------------------------------------

void C1DimView::contextMenuEvent(QContextMenuEvent* e) {
  const C1DimPlot& doc = GetDocument();
  QMenu menu(this);
  // The entries go through dispatch(), so they run the same handlers as the main menu.
  const auto add = [&](const char* text, int command) {
    QAction* a = menu.addAction(T(text));
    connect(a, &QAction::triggered, this, [this, command] { dispatch(command); });
    return a;
  };
  add("Wöhlerlinie", kCmd1SnCurve);
  menu.addAction(T("Schließen"))->setEnabled(false);
  menu.addSeparator();
  add("Font Achsbeschriftung...", kCmdAxisFont);
  // Legend and damage panel share one font; the text of the entry names whichever box is shown.
  add((doc.m_flags & kOneDimPanelFlag) ? "Font Kommentar..." : "Font Kanalbeschreibung...", kCmd1CommentFont);
  add("Linienstärke...", kCmdLineWidth);
  add("Kanäle...", kCmd1Channels);
  menu.addSeparator();
  QAction* headers = add("Kopfzeile anzeigen", kCmdShowHeaders);
  headers->setCheckable(true);
  headers->setChecked((doc.m_flags & kPlotShowHeaders) != 0);
  QAction* section = add("Messabschnitt anzeigen", kCmdShowSection);
  section->setCheckable(true);
  section->setChecked((doc.m_flags & kPlotShowSection) != 0);
  // exec() returns after the menu has closed, so the menu on the stack lives as long as its
  // actions are needed.
  menu.exec(e->globalPos());
}

void C1DimView::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Down) StepChannel(+1);
  else if (e->key() == Qt::Key_Up) StepChannel(-1);
  // The base class gets the key as well, even when it has stepped the channel.
  CMyPlotView::keyPressEvent(e);
}

void C1DimView::wheelEvent(QWheelEvent* e) {
  // Only the direction counts: turning the wheel towards the user gives the next channel, however
  // large the step.
  StepChannel(e->angleDelta().y() < 0 ? +1 : -1);
  e->accept();
}

void C1DimView::PlaceCursor(int x, int y) {
  // One row of the screen's height at a time, as the values cursor has always been drawn.
  const QScreen* sc = screen();
  // At least 2, so the strip height below cannot become negative. A screen height of 1000 gives
  // rows of 900 pixels.
  const int rowHeight = std::max(2, static_cast<int>(0.9 * (sc ? sc->availableGeometry().height() : 1000)));
  // A negative y keeps the row, which mouseMoveEvent() uses to let the cursor follow in x alone.
  // With rows of 900, y = 950 falls into row 1, and the strip starts at 901 and is 898 high.
  if (y >= 0) m_cursorRow = y / rowHeight;
  m_cursorStrip = QRect(x, m_cursorRow * rowHeight + 1, 1, rowHeight - 2);
  update();
  // A counting plot has no readout of its own for the status bar.
  if (auto* main = qobject_cast<QMainWindow*>(window())) main->statusBar()->clearMessage();
}

void C1DimView::paintEvent(QPaintEvent* e) {
  CMyPlotView::paintEvent(e);
  if (m_cursorStrip.isNull()) return;
  QPainter p(this);
  // Combining white with the picture by exclusive or inverts the pixels beneath, so the line can
  // be seen on dark and light ground alike.
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.fillRect(m_cursorStrip, Qt::white);
}

void C1DimView::mousePressEvent(QMouseEvent* e) {
  C1DimPlot& doc = GetDocument();
  setFocus();
  if (e->button() != Qt::LeftButton) return CMyPlotView::mousePressEvent(e);
  // Values and text mode use up the click. In zoom mode, or with no mode set, it goes on to the
  // hit test of the legend or panel.
  if (doc.m_flags & kOneDimValuesFlag) {
    PlaceCursor(e->position().toPoint().x(), e->position().toPoint().y());
    return;
  }
  if (doc.m_flags & kOneDimTextFlag) {
    AddTextAnnotation(e->position().toPoint());
    redrawAll();
    return;
  }
  const QPointF at = e->position();
  // Turns pixels into the coordinates used by the drawing code, measured from the top left corner
  // of the plot area. At a scale of 20 and Left() 2000, pixel 600 becomes 10000.
  const int x = static_cast<int>(doc.m_sheet.XScale() * at.x()) - doc.m_sheet.Left();
  const int y = doc.m_sheet.Top() - static_cast<int>(doc.m_sheet.YScale() * at.y());
  const QRect r = m_panelRect.normalized();
  if (x >= r.left() && x <= r.right() && y >= r.top() && y <= r.bottom()) {
    m_dragPanel = true;
    m_lastMouse = at.toPoint();
  }
}

void C1DimView::mouseMoveEvent(QMouseEvent* e) {
  const C1DimPlot& doc = GetDocument();
  if (doc.m_flags & kOneDimZoomFlag) setCursor(Qt::CrossCursor);
  else if (doc.m_flags & kOneDimTextFlag) setCursor(Qt::IBeamCursor);
  else unsetCursor();
  // The strip exists only between press and release in values mode, so this does not start a
  // cursor by itself.
  if (!m_cursorStrip.isNull() && (e->buttons() & Qt::LeftButton)) PlaceCursor(e->position().toPoint().x(), -1);
  if (!m_dragPanel) return;
  const QPoint now = e->position().toPoint();
  // The offsets of successive drags add up in pixels; PanelShift() converts them when drawing.
  m_panelOffset += now - m_lastMouse;
  m_lastMouse = now;
  update();
}

void C1DimView::mouseReleaseEvent(QMouseEvent* e) {
  // The values cursor is visible while the button is held; a null rectangle makes paintEvent()
  // skip it.
  if (!m_cursorStrip.isNull()) {
    m_cursorStrip = QRect();
    update();
  }
  if (m_dragPanel) {
    m_dragPanel = false;
    redrawAll();
  }
  CMyPlotView::mouseReleaseEvent(e);
}

// ---- batch output -----------------------------------------------------------------------------

std::optional<OneDimOutputSettings> C1DimView::ChooseOutput() {
  C1DimPlot& doc = GetDocument();
  // The file with the most channels names the channels offered.
  CInputfile* widest = nullptr;
  // With equal channel counts the later file wins. Without an open file there is no result and no
  // dialog appears.
  for (int i = 0; i < doc.GetOpenFileCount(); ++i)
    if (!widest || doc.GetOpenFile(i)->GetChannelCount() >= widest->GetChannelCount()) widest = doc.GetOpenFile(i);
  if (!widest) return std::nullopt;
  std::vector<std::string> names;
  for (int c = 1; c <= widest->GetChannelCount(); ++c) names.push_back(widest->GetChannelName(c));
  const std::string folder = std::string(widest->GetMainPath().GetDirectory(true, '/'));
  CAutoplot dialog(doc.m_currentFileInfo, names, true, folder, doc.Profile(), this);
  // One Word document for the whole output; the order of plots and files may be chosen.
  dialog.m_bShowSeveralWordFiles = false;
  dialog.m_bShowAllChannelsPerFile = true;
  dialog.m_bAllChannelsPerFile = true;
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  // The settings are read from the widgets' object, so this has to happen while the dialog still
  // exists.
  return AutoPlotOutput(dialog, folder);
}

OneDimOutputSettings AutoPlotOutput(CAutoplot& dialog, const std::string& folder) {
  OneDimOutputSettings s;
  int lastPlot = 0;
  // CountPlots() writes the number of channels per plot through its first argument; the second
  // result is not used here.
  dialog.CountPlots(s.perPlot, lastPlot);
  // Page after page; fixed positions repeat on every page, an empty position ends the last one.
  for (const std::vector<int>& page : dialog.GetChannelTable())
    for (int channel : page)
      if (channel > 0) s.channels.push_back(channel);
  // The pages are now one flat list that OutputChannels() cuts again every perPlot entries. Pages
  // {1,2}, {1,3} and {1,0} give 1,2,1,3,1, and with two per plot the last one holds a single
  // channel.
  s.allPerFile = dialog.m_bAllChannelsPerFile;
  s.pictures = dialog.m_bGraphicsFile;
  s.printer = dialog.m_bPrinter;
  s.folder = folder;
  s.word = dialog.m_bWord;
  s.severalWordFiles = dialog.m_bSeveralWordFiles;
  s.wordTemplate = dialog.GetTemplatePath();
  s.wordKey = dialog.GetKey();
  const auto [w, h] = dialog.GetPictureSize();
  // Both sides must be positive, otherwise the size preset in the settings stays.
  if (w > 0 && h > 0) s.pictureWidthMm = w, s.pictureHeightMm = h;
  return s;
}

void C1DimView::OnOutputWordOrGraphic() {
  const std::optional<OneDimOutputSettings> s = ChooseOutput();
  // Cancel and an empty choice both end here, with nothing put out.
  if (!s || s->channels.empty()) return;
  OutputChannels(*s);
}

namespace {

// The Word documents of one output: reports from the template named stem + "_<i>.docx", each
// filled with pictures at the key, one after another.
class OneDimWordOutput {
 public:
  // Keeps a reference, so the settings must outlive this object. OutputChannels() ensures that by
  // holding both during its run.
  explicit OneDimWordOutput(const OneDimOutputSettings& s) : m_s(s) {}
  bool Start(int number) {
    if (m_s.report) return true;  // a report of its owner's
    // The report before is saved under its own number, so this must come before m_number changes.
    Finish();
    m_number = number;
    return m_report.StartWord(m_s.wordTemplate, 0, "");
  }
  void AddPicture(const QImage& image) {
    CMyWord& report = m_s.report ? *m_s.report : m_report;
    // If no report could be started, the pictures are skipped without a message.
    if (!report.IsOpen()) return;
    // The picture goes in as a file, as a plot picture always has.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/kolvar-plot-XXXXXX.png"));
    // open() creates the file and its unique name, and the picture is written through it. Closing
    // it makes the data complete for the report. The file is deleted when this function ends, so
    // the report has to take in the picture during the call.
    if (!file.open() || !image.save(&file, "PNG")) return;
    file.close();
    report.InsertPicture(m_s.wordKey, file.fileName().toStdString());
  }
  std::string Finish() {
    // Also covers a report that belongs to someone else: m_report was then not opened, and the
    // owner's document is neither saved nor closed here.
    if (!m_report.IsOpen()) return {};
    std::string saved = m_report.SaveDocument(m_s.wordTemplate, m_number);
    m_report.CloseAndQuit();
    return saved;
  }

 private:
  const OneDimOutputSettings& m_s;
  CMyWord m_report;
  int m_number = 1;
};

}  // namespace

// Puts out the chosen channels plot by plot and file by file and returns the paths of the pictures
// and Word documents that were saved. Prints and PDF files are not in the list. It works on the
// visible document, whose curve selection is replaced by that of the last plot.
std::vector<std::string> C1DimView::OutputChannels(const OneDimOutputSettings& s) {
  C1DimPlot& doc = GetDocument();
  std::vector<std::string> written;
  // perPlot is the divisor below, so values under 1 are refused.
  if (s.channels.empty() || doc.m_fileNames.empty() || s.perPlot < 1) return written;
  const int k = s.perPlot;
  // Rounds up: five channels with two per plot make three plots.
  const int plots = (static_cast<int>(s.channels.size()) + k - 1) / k;
  // A plot without a file group counts as one file.
  const int files = doc.m_fileGroups.empty() ? 1 : std::max<int>(1, static_cast<int>(doc.m_fileGroups.front().size()));
  const CFilename first(doc.m_fileNames.front());
  std::string folder = s.folder.empty() ? std::string(first.GetDirectory(true, '/')) : s.folder;
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  // Taken once from the first file. Pictures of later files bear the same stem and differ by their
  // running number.
  const std::string stem = std::string(first.GetFileName('/').GetFileName('\\').RemoveExtension(false));
  std::string ext = std::string(first.GetExtension(false));
  // Word output needs the template and the key as well; if either is missing it is left out and
  // the rest goes on.
  const bool word = s.word && !s.wordTemplate.empty() && !s.wordKey.empty();
  OneDimWordOutput out(s);
  auto finishWord = [&] {
    // An empty name means that no document was open or saved, so nothing is added to the list.
    if (const std::string saved = out.Finish(); !saved.empty()) written.push_back(saved);
  };
  if (word && !s.severalWordFiles) out.Start(1);
  int index = 0;
  // Shows plot p for the current file and sends it to the chosen targets. The curves must be set
  // before the counts are loaded, and both must be done before a picture is rendered.
  auto plot = [&](int p) {
    doc.m_curves.clear();
    for (int i = 0; i < k; ++i) {
      // With k = 2, plot 1 takes entries 2 and 3 of the list. The last plot may run out of entries
      // and then has fewer channels.
      const std::size_t j = static_cast<std::size_t>(p * k + i);
      if (j >= s.channels.size()) break;
      for (int f = 1; f <= doc.GetOpenFileCount(); ++f) doc.AddFileChannel(f, s.channels[j]);
    }
    doc.LoadCountFile();
    redrawAll();
    // Runs on across plots and files and starts at 1, so no two names in one output are the same.
    ++index;
    if (word) {
      const QScreen* sc = screen();
      const double dpi = sc ? sc->logicalDotsPerInchX() : 96;
      // Millimetres become pixels at the screen's resolution: 160 mm at 96 dpi give 604 pixels
      // after truncation.
      out.AddPicture(RenderImage(QSize(static_cast<int>(s.pictureWidthMm * dpi / 25.4),
                                       static_cast<int>(s.pictureHeightMm * dpi / 25.4))));
    }
    if (s.printer) {
      QPrinter printer;
      // With a file name every plot becomes a PDF of its own, numbered like the pictures. Without
      // one the plot goes to the default printer and no dialog appears.
      if (!s.printFile.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(Q(s.printFile + kv::format("_%i.pdf", index)));
      }
      Print(printer);
    }
    if (!s.pictures) return;
    // Each plot has a name of its own, numbered in output order.
    char number[16];
    kv::snprintfC(number, sizeof number, "_%i", index);
    const std::string path = folder + stem + "_" + ext + number + "." + s.extension;
    // A picture that could not be saved is missing from the result, and the output goes on.
    if (SavePicture(Q(path), s.extension)) written.push_back(path);
  };
  // With two files and three plots this order shows all three plots of the first file before the
  // second. The other order shows plot 1 of both files, then plot 2 of both.
  if (s.allPerFile) {
    for (int f = 0; f < files; ++f) {
      if (word && s.severalWordFiles) out.Start(f + 1);
      for (int p = 0; p < plots; ++p) plot(p);
      if (word && s.severalWordFiles) finishWord();
      // Skipped for a single file, where OnNextFile() could show its message in the middle of the
      // output.
      if (files > 1) OnNextFile();
    }
  } else {
    for (int p = 0; p < plots; ++p) {
      if (word && s.severalWordFiles) out.Start(p + 1);
      for (int f = 0; f < files; ++f) {
        plot(p);
        // The files are run through once for each plot, so this order needs the step after the
        // last file to lead back to the first.
        if (files > 1) OnNextFile();
      }
      if (word && s.severalWordFiles) finishWord();
    }
  }
  if (word && !s.severalWordFiles) finishWord();
  return written;
}

// ---- menu and template ------------------------------------------------------------------------

QList<QMenu*> C1DimView::BuildMenu(MainWindow& main) {
  // The menus give ids and texts; what an entry does and whether it is enabled or checked is
  // decided by the handlers registered for the same id. An id without a handler would give a dead
  // entry.
  QMenu* file = main.makePopup(T("&Datei"));
  main.addCommand(file, kCmd1Open, T("Oe&ffnen..."), QKeySequence(Qt::CTRL | Qt::Key_O));
  main.addCommand(file, kCmdSaveGraphicAs, T("Graphik speichern &unter ..."));
  main.addCommand(file, kCmd1SavePicture, T("Graphik speichern"), QKeySequence(Qt::CTRL | Qt::Key_S));
  main.addCommand(file, kCmd1Output, T("Ausgabe in Winword od. Graphik"));
  main.addCommand(file, kCmd1Print, T("&Drucken"), QKeySequence(Qt::CTRL | Qt::Key_D));
  main.addCommand(file, kCmd1PrintPreview, T("Druck - &Vorschau"));
  main.addCommand(file, kCmd1Copy, T("&Kopieren "), QKeySequence(Qt::CTRL | Qt::Key_C));
  QMenu* view = main.makePopup(T("&Ansicht"));
  main.addCommand(view, kCmd1Zoom, T("&Zoom"));
  main.addCommand(view, kCmd1Unzoom, T("&Unzoom"));
  main.addCommand(view, kCmd1UnzoomStep, T("Unzoom &einfach"));
  main.addCommand(view, kCmd1Values, T("&Werte"));
  main.addCommand(view, kCmd1Text, T("&Text"));
  main.addCommand(view, kCmd1Redraw, T("&Neu zeichnen"));
  main.addCommand(view, kCmd1Grid, T("&Raster"));
  main.addCommand(view, kCmd1Captions, T("Beschriftung"));
  main.addCommand(view, kCmd1DamagePanel, T("Kommentar Einfügen"));
  main.addCommand(view, kCmdShowHeaders, T("Kopfzeilen anzeigen"));
  main.addCommand(view, kCmd1ScaleX, T("Skalierung X-Achse"));
  main.addCommand(view, kCmd1ScaleY, T("Skalierung Y-Achse"));
  main.addCommand(view, kCmd1LogX, T("Logarithmische Skalierung X-Achse"));
  main.addCommand(view, kCmd1LogY, T("Logarithmische Skalierung Y-Achse"));
  QMenu* kind = main.makePopup(T("&Klassierung"));
  main.addCommand(kind, kCmd1RangeCount, T("Range-Count"));
  main.addCommand(kind, kCmd1RangeGoodman, T("Range-Count (Mittelspannungsk. Goodman)"));
  main.addCommand(kind, kCmd1LevelCrossing, T("Levelcrossing"));
  main.addCommand(kind, kCmd1LevelAndRange, T("Levelcrossing und Range-Count"));
  main.addCommand(kind, kCmd1TimeAtLevel, T("Verweildauer"));
  main.addCommand(kind, kCmd1CumulativeDamage, T("Summenschädigung"));
  main.addCommand(kind, kCmd1Cumulative, T("Summenhäufigkeit"));
  main.addCommand(kind, kCmd1CumulativeSplit, T("Summenhäufigkeit (pos/neg)"));
  main.addCommand(kind, kCmd1SnCurve, T("Wöhlerlinie"));
  main.addCommand(kind, kCmd1BlockProgram, T("Stufenkollektiv"));
  main.addCommand(kind, kCmd1NextClass, T("Nächste Klasse"));
  QMenu* style = main.makePopup(T("Darstellungsart"));
  main.addCommand(style, kCmd1Envelope, T("Hüllkurve"));
  main.addCommand(style, kCmd1Bars, T("Balken"));
  main.addCommand(style, kCmd1Points, T("Punkte"));
  main.addCommand(style, kCmd1Line, T("Linie"));
  QMenu* channels = main.makePopup(T("&Kanäle"));
  main.addCommand(channels, kCmd1Channels, T("Kanalauswahl"));
  main.addCommand(channels, kCmd1ChannelDown, T("nach unten"));
  main.addCommand(channels, kCmd1ChannelUp, T("nach oben"));
  // The two numbers must match the literal ids in RegisterOneDimCommands().
  main.addCommand(channels, 33282, T("Def. Kanäle scrollen down"));
  main.addCommand(channels, 33286, T("Def. Kanäle scrollen up"));
  main.addCommand(channels, kCmd1PreviousFile, T("Datei vorher im Projekt"));
  main.addCommand(channels, kCmd1NextFile, T("Nächste Datei im Projekt"));
  QMenu* options = main.makePopup(T("&Optionen"));
  main.addCommand(options, kCmdAxisFont, T("Font  für Achsbeschriftung"));
  main.addCommand(options, kCmd1CommentFont, T("Font  für Kommentar"));
  main.addCommand(options, kCmdLineWidth, T("Linienstärke Klassierung "));
  main.addCommand(options, kCmdBackgroundColour, T("&Hintergrund-Farbe"));
  main.addCommand(options, kCmdMarkColour, T("Farbe für Markierung"));
  main.addCommand(options, kCmd1Colours, T("Farbauswahl"));
  return {file, view, kind, style, channels, options};
}

namespace {

class C1DimDocTemplate : public DocTemplate {
 public:
  using DocTemplate::DocTemplate;
  Confidence matchDocType(const QString& path, Document*& open) const override {
    const Confidence c = DocTemplate::matchDocType(path, open);
    // The base class decides first, and a match of that strength or better stands. The suffix is
    // looked at only after that.
    if (c >= YesAttempt) return c;
    // Compared in upper case, so "result.vw1" matches too.
    const QString suffix = QFileInfo(path).suffix().toUpper();
    if (suffix == QLatin1String("VW1") || suffix == QLatin1String("VW2") || suffix == QLatin1String("VW3"))
      return YesAttempt;
    return c;
  }
};

}  // namespace

// The short form for one file: it passes through ShowCountingProject() to ShowCountingPlot(),
// where the document is made.
Document* C1DimView::ShowCountingResult(DocTemplate& t, const QString& path) {
  return ShowCountingProject(t, {path.toStdString()});
}

Document* C1DimView::ShowCountingProject(DocTemplate& t, const std::vector<std::string>& files) {
  CountingPlotSource source;
  source.files = files;
  return ShowCountingPlot(t, source);
}

Document* C1DimView::ShowCountingPlot(DocTemplate& t, const CountingPlotSource& s) {
  if (s.files.empty()) return nullptr;
  // An empty path asks the template for a new document without a file. The cast gives null if the
  // template makes another kind of document.
  auto* doc = qobject_cast<C1DimDocument*>(t.openDocumentFile(QString()));
  if (!doc) return nullptr;
  C1DimPlot& plot = doc->oneDim();
  if (!s.records.empty()) plot.SetFileList(&s.records, nullptr);
  doc->setTitle(QStringLiteral("1DIM_PLOT"));
  plot.m_header1 = s.header1;
  plot.m_header2 = s.header2;
  plot.m_header3 = s.header3;
  // Only the first file is opened. The whole list goes into a group when there are several, and
  // that group is what file stepping and batch output run through.
  plot.m_fileNames = {s.files.front()};
  plot.m_sourcePath = s.files.front();
  if (s.files.size() > 1) plot.m_fileGroups = {s.files};
  // The order matters from here on: the file names must be set before opening, the display kind is
  // read from the opened file, and the counts are loaded once kind and channel are known.
  plot.OpenCountFiles();
  plot.m_display = plot.GetOpenFileCount() > 0 ? DisplayForMatrixType(plot.GetOpenFile(0)->GetMatrixType())
                                               : kShowRangeCounts;
  // File and channel numbers start at 1, so a channel of 0 or less becomes 1.
  plot.AddFileChannel(1, std::max(1, s.channel));
  plot.LoadCountFile();
  // The document was filled after openDocumentFile() had returned, so its views have to be told
  // now.
  doc->updateAllViews(nullptr);
  return doc;
}

Document* C1DimView::ShowCountingChannel(DocTemplate& t, const QString& path, int channel) {
  const std::optional<CountingPlotSource> source = ReadCountingChannelSource(S(path), channel, kv::userReport());
  // If the channel cannot be read there is no source, and no empty plot window is opened.
  return source ? ShowCountingPlot(t, *source) : nullptr;
}

std::unique_ptr<DocTemplate> C1DimView::MakeTemplate(int resource, const char* docString) {
  // The first function makes the documents that the second one receives, which is why the cast to
  // CMyPlotDocument holds.
  auto t = std::make_unique<C1DimDocTemplate>(
      resource, docString, [] { return new C1DimDocument; },
      [](Document* d) { return new C1DimView(static_cast<CMyPlotDocument*>(d)); });
  t->setMenuFactory(&C1DimView::BuildMenu);
  return t;
}

}  // namespace kvgui
