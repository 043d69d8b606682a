/*
 * Computes the spectra of one channel of a measurement file block by block and shows them as
 * slanted waterfall curves or as a Campbell diagram of squares. The document owns the computation
 * and the display settings; the view's commands change these and redraw. Recomputing is needed for
 * another channel or range, whereas a change of mode, scale or slant just draws the stored records
 * again. OnDraw first derives the scales from sheet and settings, and the drawing methods and the
 * arrow keys then work with that shared result.
 */
#include "gui/plots/WaterView.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrintPreviewDialog>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/general/ColourTable.h"
#include "core/general/NumberText.h"
#include "gui/framework/Application.h"
#include "gui/framework/DocTemplate.h"
#include "gui/framework/Dibutil.h"
#include "gui/framework/MainWindow.h"
#include "gui/framework/PlotPainting.h"
#include "gui/framework/QtText.h"
#include "gui/plots/WaterScaleDialog.h"
#include "gui/timeplot/PlotSheet.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace kvgui {

namespace {

// Bits of the flag word in the plot document. Values, text and move-point are mouse modes that the
// commands below switch off against each other.
constexpr std::uint32_t kWaterFlagValues = 0x1, kWaterFlagGrid = 0x4, kWaterFlagAxes = 0x8, kWaterFlagText = 0x20,
                        kWaterFlagMovePoint = 0x80, kWaterFlagCopyRect = 0x4000;
constexpr std::uint32_t kWaterWhite = 0xFFFFFF, kWaterBlack = 0;

using kvgui::text::Q;
using kvgui::text::QtFileFilter;
// A pen as the old device contexts gave it: never thinner than one device pixel.
void WaterPen(Painter& p, std::uint32_t colour, int widthLogical) {
  p.setPen(colour, p.toDeviceX(widthLogical) < 1.0 ? 0 : widthLogical);
}

std::string WaterTrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

}  // namespace

// ---- document ---------------------------------------------------------------------------------

CWaterDocument::CWaterDocument() : CMyPlotDocument(std::make_unique<CMyPlotDoc>("CWaterPlot")) {}
CWaterDocument::~CWaterDocument() = default;

// Has to succeed before Compute can do anything. If the work file cannot be written the plot
// object is dropped again, and Compute then returns false. No spectrum is computed here; that
// takes a separate call of Compute.
bool CWaterDocument::Start(const CFilename& directory, const CFilename& fileName, kv::UserReport& report) {
  m_directory = directory;
  m_fileName = fileName;
  plot().SetFileNames({std::string(fileName)});
  m_water = std::make_unique<CWaterPlot>(directory, fileName);
  if (!m_water->WriteWatFile(report)) {
    m_water.reset();
    return false;
  }
  return readFileInfo(report);
}

bool CWaterDocument::readFileInfo(kv::UserReport& report) {
  std::unique_ptr<CInputfile> in(OpenInputFile(CFilename(m_directory + m_fileName), 0, report));
  if (!in) return false;
  // Index 0 gets an empty entry so that channel c is found at index c: three channels give vectors
  // of four entries. If the file cannot be opened, the lists and the sample count of before
  // remain.
  m_names.assign(1, std::string());
  m_units.assign(1, std::string());
  for (int c = 1; c <= in->GetChannelCount(); ++c) {
    m_names.push_back(in->GetChannelName(c));
    m_units.push_back(in->GetChannelUnit(c));
  }
  m_samples = static_cast<std::int64_t>(in->GetSampleCount(-1));
  return true;
}

std::string CWaterDocument::channelName(int c) const {
  // Channel 0 and numbers outside the file give an empty string, so callers can build titles
  // without checking first.
  return c >= 0 && c < static_cast<int>(m_names.size()) ? m_names[c] : std::string();
}
std::string CWaterDocument::channelUnit(int c) const {
  return c >= 0 && c < static_cast<int>(m_units.size()) ? m_units[c] : std::string();
}

bool CWaterDocument::Compute(std::int64_t begin, std::int64_t end, kv::UserReport& report) {
  // The range is stored, so a later recomputation for another channel covers the same section.
  m_display.begin = begin;
  m_display.end = end;
  return Compute(report);
}

bool CWaterDocument::Compute(kv::UserReport& report) {
  if (!m_water) return false;
  // Cleared before the work starts: after a failed computation OnDraw finds nothing valid and
  // leaves the plot empty instead of mixing old settings with deleted pictures.
  m_display.computed = false;
  // A new computation replaces the pictures of the one before.
  m_water->DeleteContents();
  if (!m_water->ComputeWaterfall(m_display.begin, m_display.end, report)) return false;
  // The limits and line numbers used for drawing come from the finished computation, so this has
  // to follow ComputeWaterfall.
  AdoptWaterfall(m_display, *m_water);
  return true;
}

bool CWaterDocument::StepChannel(int step, kv::UserReport& report) {
  if (!m_water || channelCount() < 1) return false;
  const int n = channelCount();
  // Channels count from 1, so the step is done on a zero-based number and wraps round. With n = 4,
  // channel 4 and step 1 give (3 + 1 + 4) % 4 + 1 = 1; channel 1 and step -1 give (0 - 1 + 4) % 4
  // + 1 = 4. Adding n keeps the remainder from going negative. The new channel stays selected even
  // if computing fails.
  m_water->m_channel = (m_water->m_channel - 1 + step % n + n) % n + 1;
  return Compute(report);
}

// ---- view -------------------------------------------------------------------------------------

CWaterView::CWaterView(CWaterDocument* doc, QWidget* parent) : CMyPlotView(doc, parent, "CWaterView") {
  // Without a focus policy the widget would not receive the arrow and Enter keys that move the
  // slant.
  setFocusPolicy(Qt::StrongFocus);
  RegisterCommands();
}

// The cast relies on the constructor, which accepts no other document type.
CWaterDocument& CWaterView::waterDocument() const { return *static_cast<CWaterDocument*>(document()); }

void CWaterView::beep() { QApplication::beep(); }

void CWaterView::onActivateView(bool active) {
  if (!active) return;
  MainWindow* m = Application::instance() ? Application::instance()->mainWindow() : nullptr;
  if (!m) return;
  // The toolbar's buttons are the menu's commands: the menu is made first.
  if (document() && document()->docTemplate()) document()->docTemplate()->menus(*m);
  m->showDocumentToolbar(229);
  // Gives the keyboard to the plot, so the arrow keys work as soon as the view is active.
  setFocus();
}

void CWaterView::RegisterCommands() {
  // Several handlers keep this reference to the document itself, so the document has to live as
  // long as the commands can be called.
  CWaterDocument& wd = waterDocument();
  auto redraw = [this] { redrawAll(); };
  // The helpers are captured by value in the handlers, since these local objects are gone once
  // registration ends.
  auto toggle = [this](std::uint32_t bit) {
    plotDoc().m_flags ^= bit;
    redrawAll();
  };
  auto checked = [this](std::uint32_t bit) {
    return [this, bit](CommandState& s) {
      s.checkable = true;
      s.checked = (plotDoc().m_flags & bit) != 0;
    };
  };
  onCommand(kUnzoom, [this] { OnUnzoom(); });
  onCommand(kAxes, [toggle] { toggle(kWaterFlagAxes); });
  CommandTarget::onUpdate(kAxes, checked(kWaterFlagAxes));
  onCommand(kGrid, [toggle] { toggle(kWaterFlagGrid); });
  CommandTarget::onUpdate(kGrid, checked(kWaterFlagGrid));
  for (int id : {kNextChannel, kPreviousChannel})
    onCommand(id, [this, id, redraw] {
      // The redraw follows whatever the result: after a failed computation it clears the old
      // channel's picture from the view.
      waterDocument().StepChannel(id == kNextChannel ? 1 : -1, kv::userReport());
      redraw();
    });
  // Mode 1 is the Campbell diagram and mode 2 the waterfall. Both are drawn from the same records,
  // so changing over needs no computation.
  onCommand(kCampbell, [&wd, redraw] { wd.display().mode = 1; redraw(); });
  CommandTarget::onUpdate(kCampbell, [&wd](CommandState& s) { s.checkable = true; s.checked = wd.display().mode == 1; });
  onCommand(kWaterfall, [&wd, redraw] { wd.display().mode = 2; redraw(); });
  CommandTarget::onUpdate(kWaterfall, [&wd](CommandState& s) { s.checkable = true; s.checked = wd.display().mode == 2; });
  onCommand(kAmplitude, [&wd, redraw] { wd.display().mode = 2; redraw(); });
  onCommand(kScale, [this] { OnScale(); });
  onCommand(kOrders, [this] { OnShowOrders(); });
  CommandTarget::onUpdate(kOrders, [&wd](CommandState& s) {
    // Order lines relate frequency to speed, so the command needs the Campbell mode and a chosen
    // speed channel; 0 stands for none.
    s.enabled = wd.display().mode == 1 && wd.water() && wd.water()->m_speedChannel != 0;
  });
  // In the waterfall this blanks what lies behind a curve; in the Campbell diagram it sorts the
  // squares into passes.
  onCommand(kHidden, [&wd, redraw] { wd.display().hidden = !wd.display().hidden; redraw(); });
  CommandTarget::onUpdate(kHidden, [&wd](CommandState& s) { s.checkable = true; s.checked = wd.display().hidden; });
  onCommand(kText, [this] {
    // Switching the text mode on clears the competing mouse modes, so that a click has one
    // meaning. Switching it off restores none of them.
    std::uint32_t& f = plotDoc().m_flags;
    if (f & kWaterFlagText) f &= ~kWaterFlagText;
    else f = (f | kWaterFlagText) & ~(kWaterFlagValues | 0x2u | 0x40u | kWaterFlagMovePoint);
  });
  CommandTarget::onUpdate(kText, checked(kWaterFlagText));
  // "Punkt verschieben" switches the move-point mode as in every plot (it ends the text mode);
  // the waterfall has no point list, so there is never a point to move and no warning.
  onCommand(kMovePoint, [this] {
    std::uint32_t& f = plotDoc().m_flags;
    if (f & kWaterFlagMovePoint) f &= ~kWaterFlagMovePoint;
    else f = (f | kWaterFlagMovePoint) & ~(kWaterFlagText | kWaterFlagValues);
  });
  CommandTarget::onUpdate(kMovePoint, checked(kWaterFlagMovePoint));
  // "Weiteren File fuer Plot öffnen": the file is chosen, but a waterfall shows one file only.
  onCommand(kFurtherFile, [this] { ChooseFurtherFile(); });
  onCommand(kCopy, [this] {
    // The whole view less a 5 pixel margin is copied at once. The flag stays set, so the user can
    // then drag a rectangle with the left button and copy it with a right click, which ends the
    // mode.
    plotDoc().m_flags |= kWaterFlagCopyRect;
    copyToClipboard(rect().adjusted(5, 5, -5, -5));
  });
  // Shown in the menu as in every plot; they do nothing in this view.
  for (int id : {32800, 32806, 32828, 32857}) onCommand(id, [] {});
  CommandTarget::onUpdate(32800, checked(kWaterFlagValues));
  CommandTarget::onUpdate(32857, [&wd](CommandState& s) {
    // In the waterfall mode the state is left as it was passed in.
    if (wd.display().mode == 1) {
      s.enabled = false;
      s.checked = false;
    }
  });
  onCommand(57607, [this] {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dlg(&printer, this);
    if (dlg.exec() == QDialog::Accepted) Print(printer);
  });
  onCommand(57609, [this] {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog dlg(&printer, this);
    // The preview may ask for its pages more than once, for example after a change of page format,
    // and each request draws the plot anew on the printer it hands over.
    connect(&dlg, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { Print(*p); });
    dlg.exec();
  });
}

QList<QMenu*> CWaterView::BuildMenu(MainWindow& main) {
  // The German texts are the keys for the translation lookup. Altering one, even the double space
  // in "Font  für Achsbeschriftung", loses its translation unless the catalogue changes with it.
  const auto T = [](const char* s) { return QCoreApplication::translate("kolvar", s); };
  QMenu* file = main.makePopup(T("&Datei"));
  main.addCommand(file, 57607, T("&Drucken"));
  main.addCommand(file, 57609, T("Druck - &Vorschau"));
  main.addCommand(file, kCmdSaveGraphicAs, T("Graphik speichern &unter ..."));
  main.addCommand(file, kFurtherFile, T("Weiteren File fuer Plot öffnen"));
  QMenu* edit = main.makePopup(T("&Bearbeiten"));
  main.addCommand(edit, kCopy, T("&Kopieren"));
  main.addCommand(edit, kText, T("&Text"));
  main.addCommand(edit, kMovePoint, T("Punkt verschieben"));
  QMenu* view = main.makePopup(T("&Ansicht"));
  main.addCommand(view, kUnzoom, T("&Unzoom"));
  main.addCommand(view, kAxes, T("A&chsen"));
  main.addCommand(view, kGrid, T("&Raster"));
  main.addCommand(view, 32800, T("&Werte"));
  main.addCommand(view, 32857, T("Logarithmische Skalierung Y-Achse"));
  main.addCommand(view, kCmdShowHeaders, T("Kopfzeilen anzeigen"));
  main.addCommand(view, kCmdAxisFont, T("Font  für Achsbeschriftung"));
  main.addCommand(view, kCmdLineWidth, T("Linienstärke für Zeitdarstellung"));
  QMenu* channels = main.makePopup(T("&Kanal-Scrollen"));
  main.addCommand(channels, kNextChannel, T("&Nächster Kanal"));
  main.addCommand(channels, kPreviousChannel, T("&Kanal vorher"));
  QMenu* water = main.makePopup(T("Waterfall"));
  main.addCommand(water, kCampbell, T("Campell-Darstellung"));
  main.addCommand(water, kWaterfall, T("Waterfall-Darstellung"));
  main.addCommand(water, kAmplitude, T("Darstellung Amplitude"));
  main.addCommand(water, kScale, T("Skalierung"));
  main.addCommand(water, kOrders, T("Anzeige der Ordnung"));
  main.addCommand(water, kHidden, T("Hidden-Darstellung"));
  // The order of this list is the order in which the menus are handed back to the caller.
  return {file, edit, view, channels, water};
}

QString CWaterView::ChooseFurtherFile() {
  QFileDialog dlg(this);
  dlg.setFileMode(QFileDialog::ExistingFile);
  // Qt separates filters in one string by two semicolons, while setNameFilters wants a list.
  // Cancelling gives an empty string.
  dlg.setNameFilters(QtFileFilter(kv::LoadString(35395)).split(QStringLiteral(";;")));
  dlg.setDefaultSuffix(QStringLiteral("RMS"));
  return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().front() : QString();
}

// The page orientation chosen last in the options applies to every drawing.
void CWaterView::BeforeLayout() { plotDoc().ReadPageOrientation(); }

void CWaterView::OnUnzoom() {
  // Without a zoom there is nothing to undo, and the costly computation is skipped.
  if (m_zoomDepth == 0) {
    beep();
    return;
  }
  // The whole file again. The computation opens and closes its data file itself, so a
  // repeated unzoom holds no file and no buffer of the one before.
  CWaterDocument& wd = waterDocument();
  // Samples count from 1. The maximum keeps the end from falling below the beginning when the file
  // reports no samples.
  wd.Compute(1, std::max<std::int64_t>(wd.sampleCount(), 1), kv::userReport());
  plotDoc().m_flags &= ~kWaterFlagMovePoint;
  m_zoomDepth = 0;
  redrawAll();
}

void CWaterView::ShiftSlant(int key) {
  CWaterDocument& wd = waterDocument();
  // Uses the plot width found by the last OnDraw and the number of blocks, which is 0 before a
  // plot exists. The key is -1 for left, 1 for right and 0 for Enter.
  const std::size_t count = wd.water() ? wd.water()->Blocks().size() : 0;
  ShiftWaterfall(wd.display(), key, m_scales.W, count);
  redrawAll();
}

bool CWaterView::RunScaleDialog() {
  CWaterDocument& wd = waterDocument();
  CWaterPlot* w = wd.water();
  if (!w) return false;
  // The dialog writes into the display itself when confirmed, so no values have to be copied back
  // here.
  CWaterScale dlg(wd.display(), w->LineSpacing(), w->BlockSize(), w->m_speedChannel != 0, this);
  return dlg.doModal() == QDialog::Accepted;
}

bool CWaterView::OnScale() {
  if (!RunScaleDialog()) return false;
  redrawAll();
  return true;
}

bool CWaterView::AskOrder(float& order) {
  // On Cancel the caller's order stays unchanged.
  COrdnungDia dlg(order, this);
  if (dlg.doModal() != QDialog::Accepted) return false;
  order = dlg.order();
  return true;
}

void CWaterView::OnShowOrders() {
  float order = 1.0f;
  // The dialog comes up again with the order entered last until the user cancels. Each stored
  // order is drawn at once, so the line can be seen behind the next question.
  while (AskOrder(order)) {
    // Beyond the twentieth order nothing more is stored.
    if (AddWaterfallOrder(waterDocument().display(), order)) redrawAll();
  }
}

// ---- drawing ----------------------------------------------------------------------------------

void CWaterView::OnDraw(PlotDrawing& d) {
  CWaterDocument& wd = waterDocument();
  CWaterPlot* w = wd.water();
  if (!w || !wd.display().computed) return;
  WaterfallDisplay& disp = wd.display();
  CMyPlotDoc& doc = plotDoc();
  CBlattInfo& sheet = doc.m_sheet;
  const int lineHeight = std::abs(doc.m_axisFont.height) + 250;
  // Makes room below the Campbell diagram for the maximum box and the legend, whose caption starts
  // 3200 units under the plot. Bottom() refers to the sheet itself, so the margin stays changed
  // after this drawing.
  if (disp.mode == 1) sheet.Bottom() = 4000;
  int W = sheet.PageWidth() - sheet.Right() - sheet.Left();
  // A very small window could give a zero or negative width, by which drawLegend would divide.
  if (!d.device.isPrinter) W = std::max(W, 10);
  int plotHeight = sheet.PageHeight() - sheet.Bottom() - sheet.Top();
  int H = 0;
  // The waterfall needs H, the height of a single curve, in addition to the plot height. On paper
  // the plot gets half a page and H an eighth of it; on the screen H is a fifth, so a page height
  // of 20000 gives 4000.
  if (disp.mode == 2) {
    if (d.device.isPrinter) {
      plotHeight = sheet.PageHeight() / 2 - sheet.Bottom() - sheet.Top();
      H = sheet.PageHeight() / 8;
    } else {
      H = sheet.PageHeight() / 5;
    }
  }
  const std::size_t count = w->Blocks().size();
  // Must come before all drawing below, as the helper methods read m_scales. ShiftSlant uses the
  // result too, between two drawings.
  m_scales = ComputeWaterfallScales(disp, count, w->BlockSize() / 2, W, plotHeight, H);
  m_left = sheet.Left();
  m_top = sheet.Top();

  // The plot's own frame: (0, 0) at its bottom-left corner, y upwards.
  Painter p(d.qpainter, 2540.0 / sheet.XScale(), 2540.0 / sheet.YScale(),
            QPointF(sheet.Left() / sheet.XScale(), (plotHeight + sheet.Top()) / sheet.YScale()));
  p.setFont(SheetFace(doc.m_axisFont.faceName), doc.m_axisFont.height, doc.m_axisFont.weight);
  const QString unit = Q(WaterTrimRight(wd.channelUnit(w->m_channel)));

  // The panels are filled areas, so they are painted first and the axes and curves land on top.
  if (disp.mode == 2) drawSidePanels(p, lineHeight);
  if (doc.m_flags & kWaterFlagAxes) drawTitleLine(p);
  if (doc.m_flags & kWaterFlagGrid) {
    if (disp.mode == 1) {
      drawAxes(p, lineHeight);
      drawLegend(p, unit);
    } else if (!disp.logarithmic) {
      drawAxes(p, lineHeight);
    }
  }
  // Reset for each drawing. The curve methods raise the maximum while they run, and the box at the
  // end prints it.
  m_drawnMax = m_drawnMin = 0.0;
  {
    QPainter& q = d.qpainter;
    q.save();
    // Keeps the curves 600 units away from the upper and lower edge. Device y runs downwards, so
    // the two corners need normalizing to form a valid rectangle.
    const QPointF a = p.toDevice(0, plotHeight - 600), b = p.toDevice(W, 600);
    q.setClipRect(QRectF(a, b).normalized());
    // One picture per element of the plot list, its index choosing the colour.
    for (std::size_t i = 0; i < w->Plots().size(); ++i) {
      if (disp.mode == 2) drawWaterfall(p, static_cast<int>(i));
      else drawCampbell(p, static_cast<int>(i));
    }
    if (disp.mode == 1) drawOrderLines(p);
    q.restore();
  }
  // Drawn after the clip is lifted, because the box lies below the plot, and after the squares,
  // because it shows the maximum they found.
  if (disp.mode == 1) drawMaximumBox(p, unit);
}

void CWaterView::drawWaterfall(Painter& p, int picture) {
  CWaterDocument& wd = waterDocument();
  CWaterPlot& w = *wd.water();
  const WaterfallDisplay& disp = wd.display();
  const WaterfallScales& s = m_scales;
  const int lines = static_cast<int>(w.BlockSize() / 2);
  // Lines count from 1 and record elements from 0, so line n is rec[n - 1]. With a block size of
  // 512 there are 256 lines; first = 1 and last = 257 then start at rec[0] and end with rec[255].
  const int first = std::max(disp.firstLine, 1), last = std::min(disp.lastLine, lines + 1);
  const std::uint32_t colour = GetColourTableEntry(picture);
  // Distance of the blanking strokes, a little under one device pixel so that they leave no gaps:
  // an XScale of 22 gives 20. It is at least 1, which keeps the loop below moving.
  const int step0 = std::max(1, static_cast<int>(plotDoc().m_sheet.XScale() / 1.1));
  // Protects the access to rec[first - 1] when the chosen range begins beyond the last line.
  if (first - 1 >= lines) return;
  // From the rear block to the front one, so that nearer curves cover those behind them.
  for (int b = static_cast<int>(w.Blocks().size()) - 1; b >= 0; --b) {
    const std::vector<double> rec = w.ReadRecord(static_cast<std::size_t>(b));
    if (rec.empty()) continue;
    WaterPen(p, colour, 5);
    WaterfallPoint p0 = MapWaterfallPoint(s, disp, 1, b, rec[first - 1]);
    m_drawnMax = std::max(m_drawnMax, rec[first - 1]);
    p.moveTo(p0.x, p0.y);
    for (int j = first; j <= last - 2; ++j) {
      const WaterfallPoint p1 = MapWaterfallPoint(s, disp, j - first + 2, b, rec[j]);
      // A point outside the plot is left out without touching p0 or the pen position, so the next
      // valid point is joined to the last valid one.
      if (p1.x < 0 || p1.x > s.W) continue;
      p.lineTo(p1.x, p1.y);
      m_drawnMax = std::max(m_drawnMax, rec[j]);
      // A segment that does not advance in x encloses no area to blank, and the interpolation
      // would divide by zero.
      if (disp.hidden && p1.x > p0.x) {
        // Hides what lies below this curve of the curves behind it (drawn before).
        const int e = std::min(step0, p1.x - p0.x);
        for (int x = p0.x; x <= p1.x; x += e) {
          // Height of the curve at x: between (100, 1000) and (140, 1200), x = 120 gives 1000 +
          // 200 * 20 / 40 = 1100.
          const int y = p0.y + static_cast<int>(std::lround(static_cast<double>(p1.y - p0.y) * (x - p0.x) / (p1.x - p0.x)));
          WaterPen(p, kWaterWhite, 1);
          // The stroke begins 40 units above the curve, so no rest of a rear line shows just over
          // it, and ends at 650, near the lower clip edge at 600.
          p.line(x, y + 40, x, 650);
        }
        WaterPen(p, colour, 5);
        // The white strokes ran across the segment just drawn, so it is drawn a second time in its
        // own colour.
        p.line(p0.x, p0.y, p1.x, p1.y);
      }
      p.moveTo(p1.x, p1.y);
      p0 = p1;
    }
  }
}

void CWaterView::drawCampbell(Painter& p, int picture) {
  CWaterDocument& wd = waterDocument();
  CWaterPlot& w = *wd.water();
  const WaterfallDisplay& disp = wd.display();
  const int lines = static_cast<int>(w.BlockSize() / 2);
  const int first = std::max(disp.firstLine, 1), last = std::min(disp.lastLine, lines + 1);
  // With hiding on, the amplitudes are spread over 200 classes, one per pass, so squares of a
  // higher class are painted later and lie on top. This reads each record again in every pass.
  const int passes = disp.hidden ? 200 : 1;
  const std::uint32_t colour = GetColourTableEntry(picture);
  WaterPen(p, colour, 5);
  p.setNoBrush();
  const double top = disp.ampMax;
  for (int pass = 0; pass < passes; ++pass) {
    for (std::size_t b = 0; b < w.Blocks().size(); ++b) {
      const std::vector<double> rec = w.ReadRecord(b);
      if (rec.empty()) continue;
      for (int j = first - 1; j <= last - 2 && j < lines; ++j) {
        const double a = rec[static_cast<std::size_t>(j)];
        // Taken before the filters below, so the maximum also covers values in the line range that
        // are not drawn.
        m_drawnMax = std::max(m_drawnMax, a);
        if (CampbellClass(a, disp.pictureMax, passes) != pass) continue;
        const WaterfallPoint c = MapCampbellPoint(m_scales, disp, j - first + 2, w.Blocks()[b].x);
        // Leaves out points beside the plot and amplitudes below the display depth. With ampMax =
        // 5 and a depth of 100, values under 0.05 are dropped. The test of top stands before the
        // division by it.
        if (c.x < 0 || c.x > m_scales.W || !(top > 0.0) || a / top < 1.0 / disp.depth) continue;
        // The size is proportional to the amplitude: full scale gives a half side of 500, so a =
        // 2.5 with top = 5 gives 250 and a square 500 wide.
        const int half = static_cast<int>(a * 500.0 / top);
        p.rectangle(c.x - half, c.y - half, c.x + half, c.y + half);
      }
    }
  }
}

void CWaterView::drawOrderLines(Painter& p) {
  CWaterDocument& wd = waterDocument();
  const WaterfallDisplay& disp = wd.display();
  const double df = wd.water()->LineSpacing();
  WaterPen(p, kWaterBlack, 5);
  for (float o : disp.orders) {
    // The line's ends and label position come as frequency line and speed, and go through the same
    // mapping as the squares, so they match at any scale.
    const WaterfallOrderLine l = ComputeOrderLine(disp, o, df);
    const WaterfallPoint a = MapCampbellPoint(m_scales, disp, l.fromLine, l.fromSpeed);
    const WaterfallPoint b = MapCampbellPoint(m_scales, disp, l.toLine, l.toSpeed);
    p.line(a.x, a.y, b.x, b.y);
    const WaterfallPoint t = MapCampbellPoint(m_scales, disp, l.labelLine, l.labelSpeed);
    const QString label = Q(kv::format("%.4g Ord.", static_cast<double>(o)));
    // Text is measured in pixels, and XScale turns that into sheet units: 80 pixels at a scale of
    // 10 are 800. The label is moved left by this width so that it ends at its point.
    const int width = static_cast<int>(QFontMetricsF(p.qpainter().font()).horizontalAdvance(label) *
                                       plotDoc().m_sheet.XScale());
    p.setTextAlign(kTextLeft | kTextTop);
    p.text(t.x - width, t.y - 100, label);
  }
}

void CWaterView::drawSidePanels(Painter& p, int s) {
  CWaterDocument& wd = waterDocument();
  // The number of steps between the first and last block; without any block there is no depth to
  // draw.
  const int K = static_cast<int>(wd.water()->Blocks().size()) - 1;
  if (K < 0) return;
  const WaterfallScales& sc = m_scales;
  // The offset of the rear block against the front one: 10 blocks with dx = 100 give 900.
  const int kx = static_cast<int>(K * sc.dx), ky = static_cast<int>(K * sc.dy);
  p.setPen(kWaterBlack, 0);
  p.setBrush(0x80FFFF);
  QPainter& q = p.qpainter();
  // A parallelogram from the front left edge to the rear block. The inset s at top and bottom is
  // the same as in drawAxes, so panel and amplitude axis have equal length.
  const QPointF left[] = {p.toDevice(0, s), p.toDevice(0, sc.H - s), p.toDevice(kx, ky + sc.H - s),
                          p.toDevice(kx, ky + s)};
  q.drawPolygon(left, 4);
  const QPointF rear[] = {p.toDevice(kx, ky + s), p.toDevice(kx, ky + sc.H - s),
                          p.toDevice(sc.W, ky + sc.H - s), p.toDevice(sc.W, ky + s)};
  q.drawPolygon(rear, 4);
  // The brush would otherwise fill shapes drawn later with the same painter.
  p.setNoBrush();
}

void CWaterView::drawAxes(Painter& p, int s) {
  CWaterDocument& wd = waterDocument();
  CWaterPlot& w = *wd.water();
  const WaterfallDisplay& disp = wd.display();
  const WaterfallScales& sc = m_scales;
  const double df = w.LineSpacing();
  p.setPen(kWaterBlack, 0);
  if (disp.mode == 2) {
    const int K = std::max(static_cast<int>(w.Blocks().size()) - 1, 0);
    const int kx = static_cast<int>(K * sc.dx), ky = static_cast<int>(K * sc.dy);
    // Without a sideways slant the amplitude axis is raised to the height of the rear block;
    // otherwise it stands at the front.
    const int y0 = sc.dx == 0.0 ? ky : 0;
    DrawAxisScale(p, 0, y0 + s, 0, y0 + sc.H - s, disp.ampMin, disp.ampMax, 0, 180,
                  Q("[" + WaterTrimRight(wd.channelUnit(w.m_channel)) + "]"), QString());
    DrawAxisScale(p, 0, s, sc.W - kx, s, (disp.firstLine - 1) * df, disp.lastLine * df, 0, 270,
                  "Frequency - [Hz]", QString());
    // Runs along the slant from the front right corner to the rear one, from the first block's
    // time to the last.
    DrawAxisScale(p, sc.W - kx, s, sc.W, s + ky, w.FirstBlockTime(), w.LastBlockTime(), 0, 0, "Time",
                  QString());
  } else {
    DrawAxisScale(p, 0, s, sc.W, s, (disp.firstLine - 1) * df, (disp.lastLine - 1) * df,
                  sc.plotHeight - 1200, 270, "Frequency - [Hz]", QString());
    // The vertical axis carries the name of the speed channel, or shows time when none is chosen.
    const std::string title = w.m_speedChannel ? wd.channelName(w.m_speedChannel) : std::string("Time");
    DrawAxisScale(p, 0, s, 0, sc.plotHeight - s, disp.xMin, disp.xMax, sc.W, 180, Q(WaterTrimRight(title)),
                  QString());
  }
}

void CWaterView::drawLegend(Painter& p, const QString& unit) {
  const WaterfallDisplay& disp = waterDocument().display();
  const int W = m_scales.W;
  // Below the plot and below the maximum box (which reaches about 1400 down), so the box never
  // covers the legend's frame or its largest square.
  const int o = -3000;
  p.setPen(kWaterBlack, 0);
  p.setNoBrush();
  p.rectangle(0, o + 450, W, o + 1550);
  const double u = disp.ampMax != 0.0 ? disp.ampMax : 1e-10;
  // Amplitude per sheet unit. The factor 1.1 leaves room to the right of full scale: with ampMin =
  // 0, u = 10 and W = 11000, A is 0.001 and full scale lies at x = 10000.
  double A = (1.1 * u - disp.ampMin) / W;
  // A is a divisor below, so zero and non-finite values are replaced.
  if (A == 0.0 || !std::isfinite(A)) A = 1e-10;
  const double dd = (u - disp.ampMin) / 5.0 * 1.5;
  // An empty or reversed range gets no ticks, as its logarithm would be undefined.
  if (dd > 0.0 && std::isfinite(dd)) {
    const double base = std::pow(10.0, std::floor(std::log10(dd)));
    const double r = dd / base;
    // Rounds to a step of 1, 2 or 5 times a power of ten. A range from 0 to 10 gives dd = 3, base
    // = 1 and r = 3, so step = 2 and ticks at 0, 2, 4, 6, 8 and 10.
    const double step = base * (r < 1.6 ? 1.0 : r < 3.6 ? 2.0 : 5.0);
    const int decimals = GetDecimalPlaces(step);
    p.setTextAlign(kTextCentre | kTextTop);
    // Starts at the first multiple of the step that is not below ampMin and goes on into the spare
    // tenth on the right.
    for (double v = std::ceil(disp.ampMin / step) * step; (v - disp.ampMin) / A <= W; v += step) {
      const int x = static_cast<int>((v - disp.ampMin) / A);
      p.line(x, o + 250, x, o + 450);
      // Four short ticks divide each step into fifths. Those after the last main tick may pass the
      // frame, hence the test against W.
      for (int m = 1; m < 5; ++m) {
        const int xm = static_cast<int>((v + m * step / 5.0 - disp.ampMin) / A);
        if (xm <= W) p.line(xm, o + 350, xm, o + 450);
      }
      p.text(x, o + 200, Q(kv::format(("%." + std::to_string(decimals) + "f").c_str(), v)));
    }
  }
  WaterPen(p, GetColourTableEntry(0), 5);
  // Sample squares of the size drawCampbell uses for these fractions: half sides of 500, 250, 100
  // and 50. The largest spans -2500 to -1500 and fits the frame from -2550 to -1450. Fractions at
  // or below ampMin are left out.
  for (double f : {1.0, 0.5, 0.2, 0.1}) {
    const double a = u * f;
    if (!(a > disp.ampMin)) continue;
    const int x = static_cast<int>((a - disp.ampMin) / A), half = static_cast<int>(f * 500.0);
    p.rectangle(x - half, o + 1000 - half, x + half, o + 1000 + half);
  }
  p.setPen(kWaterBlack, 0);
  p.setTextAlign(kTextCentre | kTextTop);
  p.text(W / 2, o - 200, "Amplitude [" + unit + "]");
}

void CWaterView::drawMaximumBox(Painter& p, const QString& unit) {
  const QString text = Q(WaterTrimRight(kv::format("Max. Amplitude:%4g", m_drawnMax))) + " [" + unit + "]";
  // The font has to be set before the text is measured. It is not put back, which does no harm as
  // OnDraw calls this method last.
  p.setFont("Times New Roman", 350, 400);
  const QFontMetricsF fm(p.qpainter().font());
  const double sx = plotDoc().m_sheet.XScale(), sy = plotDoc().m_sheet.YScale();
  // Pixel sizes become sheet units here, so the white background fits the text at any zoom and on
  // any device.
  const int tw = static_cast<int>(fm.horizontalAdvance(text) * sx), th = static_cast<int>(fm.height() * sy);
  const int W = m_scales.W;
  p.fillRect(W - tw - 500, -1000, W, -th - 1000, kWaterWhite);
  p.setPen(kWaterBlack, 0);
  p.setTextAlign(kTextLeft | kTextTop);
  p.text(W - tw - 200, -(std::abs(plotDoc().m_axisFont.height) + 250) - 400, text);
}

void CWaterView::drawTitleLine(Painter& p) {
  CWaterDocument& wd = waterDocument();
  const CWaterPlot& w = *wd.water();
  std::string names;
  for (const std::string& n : plotDoc().m_fileNames) names += n + " ";
  p.setPen(kWaterBlack, 0);
  p.setTextAlign(kTextRight | kTextTop);
  p.text(m_scales.W, -100, Q(names));
  // The channel number has at least two digits, as in "CH03 - ". The waterfall adds the unit here,
  // while the Campbell diagram names it in its legend.
  std::string title = kv::format("CH%02u - ", static_cast<unsigned>(w.m_channel)) + wd.channelName(w.m_channel);
  if (wd.display().mode == 2) title += "    -    [" + WaterTrimRight(wd.channelUnit(w.m_channel)) + "]";
  p.setTextAlign(kTextLeft | kTextTop);
  p.text(100, -100, Q(title));
}

// ---- keys and mouse ---------------------------------------------------------------------------

void CWaterView::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Left: ShiftSlant(-1); break;
    case Qt::Key_Right: ShiftSlant(1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: ShiftSlant(0); break;
    // Keys this view does not use go on to the general plot view.
    default: CMyPlotView::keyPressEvent(e); return;
  }
}

void CWaterView::copyToClipboard(QRect r) {
  // Dragging up or to the left gives a rectangle with negative sides, which normalized() puts
  // right.
  CopyBitmapToClipboard(CopyScreenToBitmap(this, r.normalized()));
}

void CWaterView::mousePressEvent(QMouseEvent* e) {
  CMyPlotDoc& doc = plotDoc();
  const QPoint at = e->position().toPoint();
  if (e->button() == Qt::LeftButton) {
    // The text mode is tested first and so wins while a copy selection is still pending.
    if (doc.m_flags & kWaterFlagText) {
      AddTextAnnotation(at);
      redrawAll();
    } else if (doc.m_flags & kWaterFlagCopyRect) {
      m_selecting = true;
      m_selectStart = m_selectNow = at;
    }
    return;
  }
  if (e->button() != Qt::RightButton) return;
  m_rightPress = at;
  // Remembered before the menu opens, because the release handler needs to know which text was
  // under the press; a negative value means none.
  m_rightHit = HitTestAnnotation(at.x(), at.y(), doc.m_sheet, doc.m_texts);
  QMenu menu(this);
  QAction* close = menu.addAction(QString::fromUtf8("Schließen"));
  close->setEnabled(false);
  QAction* font = menu.addAction(QString::fromUtf8("Font Achsbeschriftung..."));
  menu.addSeparator();
  QAction* headers = menu.addAction("Kopfzeile anzeigen");
  headers->setCheckable(true);
  headers->setChecked(doc.m_flags & kPlotShowHeaders);
  QAction* section = menu.addAction("Messabschnitt anzeigen");
  section->setCheckable(true);
  section->setChecked(doc.m_flags & kPlotShowSection);
  if (QAction* chosen = menu.exec(mapToGlobal(at))) {
    if (chosen == font) OnAxisFont();
    else if (chosen == headers) OnShowHeaders();
    else if (chosen == section) OnShowSection();
  }
  // Runs after the menu has closed, whether or not an entry was chosen. The selected rectangle is
  // copied less 5 pixels on each side, and the mode ends.
  if (doc.m_flags & kWaterFlagCopyRect) {
    copyToClipboard(QRect(m_selectStart, m_selectNow).adjusted(5, 5, -5, -5));
    doc.m_flags &= ~kWaterFlagCopyRect;
    redrawAll();
  } else if (m_rightHit < 0) {
    beep();
  }
}

void CWaterView::mouseMoveEvent(QMouseEvent* e) {
  CMyPlotDoc& doc = plotDoc();
  setCursor((doc.m_flags & kWaterFlagText) ? Qt::IBeamCursor : Qt::ArrowCursor);
  // The selection grows just while a drag begun in copy mode is still held; update() queues the
  // repaint.
  if (m_selecting && (doc.m_flags & kWaterFlagCopyRect) && (e->buttons() & Qt::LeftButton)) {
    m_selectNow = e->position().toPoint();
    update();
  }
}

void CWaterView::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    // Ends the drag but keeps both corner points, which the right click later uses for copying.
    m_selecting = false;
    return;
  }
  if (e->button() != Qt::RightButton || m_rightHit < 0) return;
  CMyPlotDoc& doc = plotDoc();
  // The index dates from the button press, and the menu ran in between, so it is checked against
  // the present list before the text is moved to the release point.
  if (m_rightHit < static_cast<int>(doc.m_texts.size())) {
    const QPoint at = e->position().toPoint();
    PlaceNewAnnotation(at.x(), at.y(), doc.m_sheet, *doc.m_texts[static_cast<std::size_t>(m_rightHit)]);
    redrawAll();
  }
  // Forgets the text, so a later release without a new hit moves nothing.
  m_rightHit = -1;
}

}  // namespace kvgui
