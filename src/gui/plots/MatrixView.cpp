/*
 * Puts a plot of matrix spectra on screen and turns menu commands, mouse, wheel and keys into
 * changes of one shared plot object that the document owns. Most handlers follow the same path:
 * change a flag, range or element list on the plot, then either redraw, or reload the curves
 * through LoadRange when the data itself must be read again. The bits in m_flags decide what a
 * mouse press means, so each mode command first clears the competing modes. Dialogs sit behind
 * small Choose and Run methods that hand back plain values, which keeps the handlers free of
 * widget code. The document also feeds an optional zoom window, which is refreshed after loads and
 * axis changes and can itself ask for a new range.
 */
#include "gui/plots/MatrixView.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "core/dataio/Inputfile.h"
#include "core/general/NumberText.h"
#include "core/tables/ChannelSelModel.h"
#include "gui/filetools/FileListDialogs.h"
#include "gui/framework/Application.h"
#include "gui/framework/ChildFrame.h"
#include "gui/framework/Dibutil.h"
#include "gui/framework/MainWindow.h"
#include "gui/framework/QtUserReport.h"
#include "gui/processing/FilterType.h"
#include "gui/timeplot/ScaleDialogs.h"
#include "gui/timeplot/TPWert.h"
#include "gui/timeplot/ZoomView.h"
#include "gui/reports/ChannelSelGrid.h"
#include "gui/dialogs/ParameterDialogs.h"
#include "gui/dialogs/SelectColor.h"
#include "gui/framework/QtText.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"
#include "platform/FileFaults.h"

namespace kvgui {

namespace {

using kvgui::text::Q;
using kvgui::text::T;

// The element tabs of the selection dialog: one per file, rows and columns by their
// descriptions.
class MatrixElementSource : public CChannelSelDocument {
 public:
  MatrixElementSource(CMatrixPlot& doc, bool firstOnly) : m_doc(doc), m_firstOnly(firstOnly) {}
  std::string ClassName() const override { return "CMatrixPlot"; }
  // With firstOnly set, just the first name is offered; if the list is empty, the empty list goes
  // back unchanged, so element 0 is never touched.
  std::vector<std::string> FileNames() const override {
    if (m_firstOnly && !m_doc.m_fileNames.empty()) return {m_doc.m_fileNames[0]};
    return m_doc.m_fileNames;
  }
  bool SingleFileMode() const override { return m_firstOnly; }
  std::string RowDescription(int file, int row) const override {
    // The index is checked against the open files, not against the names, so a tab whose file is
    // not open gets empty descriptions instead of an access out of range.
    CInputfile* f = file >= 0 && file < m_doc.GetOpenFileCount() ? m_doc.GetOpenFile(file) : nullptr;
    return f ? f->GetRowDescription(row) : std::string();
  }
  std::string ColumnDescription(int file, int column) const override {
    CInputfile* f = file >= 0 && file < m_doc.GetOpenFileCount() ? m_doc.GetOpenFile(file) : nullptr;
    return f ? f->GetColumnDescription(column) : std::string();
  }

 private:
  CMatrixPlot& m_doc;
  bool m_firstOnly;
};

// One menu line: popup is an index into kMatrixPopups, id is the command number that
// RegisterMatrixCommands binds, and the caption's part after the tab is text for display, which
// binds no key.
struct MatrixMenuEntry {
  int popup;
  int id;
  const char* caption;
};

// The order counts: the first number in each kMatrixMenu row is a position in this array, so
// inserting a title in the middle moves the entries of the later popups.
constexpr const char* kMatrixPopups[] = {"&Datei", "&Ansicht", "&Darstellung", "&Matrix", "&Ausgabe"};

// Rows appear within their popup in table order. A new row also needs a handler under the same id
// in this view or its base, and a popup number from 0 to 4, since BuildMenu indexes the list
// without a check.
constexpr MatrixMenuEntry kMatrixMenu[] = {
    {0, 32767, "Oe&ffnen...\tStrg-O"},
    {0, 33125, "Datei(en) schließen ..."},
    {0, 32969, "Export"},
    {0, 32771, "&Drucken\tStrg-D"},
    {0, 32772, "Druck - &Vorschau"},
    {1, 57634, "&Kopieren \tStrg+C"},
    {1, 32798, "&Zoom"},
    {1, 32802, "&Unzoom"},
    {1, 32805, "Unzoom &einfach"},
    {1, 32800, "&Werte"},
    {1, 32803, "&Neu zeichnen"},
    {1, 32806, "&Punkte"},
    {1, 32821, "&Text"},
    {1, 32801, "Beschriftung"},
    {1, 32799, "&Raster"},
    {1, 32865, "Kommentar Einfügen"},
    {1, 33074, "Kopfzeilen anzeigen"},
    {1, 33210, "Messabschnitt anzeigen"},
    {2, 32854, "Darstellung Amplitude und Phase"},
    {2, 32856, "Darstellung Real und Imag"},
    {2, 32855, "Darstellung Amplitude"},
    {2, 33200, "Darstellung X-Achse Upm"},
    {2, 32857, "Logarithmische Skalierung Y-Achse"},
    {2, 32860, "Logarithmische Skalierung X-Achse"},
    {2, 32864, "dB-Darstellung Y-Achse"},
    {2, 32845, "Skalierung X-Achse"},
    {2, 32847, "Skalierung Y-Achse"},
    {2, 32929, "dB-Basis"},
    {2, 32866, "Filtertype"},
    {2, 32968, "Integration/Diffentation"},
    {2, 32952, "Beilagebezeichnung"},
    {2, 33234, "Farbauswahl"},
    {2, 33088, "Linienstärke Frequenzdarstellung"},
    {2, 33218, "Font  für Achsbeschriftung"},
    {2, 32824, "&Hintergrundfarbe"},
    {3, 32848, "nach rechts"},
    {3, 32849, "nach links"},
    {3, 32850, "Diagonal nach unten"},
    {3, 32851, "Diagonal nach oben"},
    {3, 32852, "nach unten"},
    {3, 32853, "nach oben"},
    {3, 33282, "Def. Kanäle scrollen down"},
    {3, 33286, "Def. Kanäle scrollen up"},
    {3, 32956, "Matrix-Scan"},
    {3, 33312, "Matrixelememente NULLEN"},
    {4, 33066, "Graphik speichern &unter ..."},
    {4, 33152, "Graphik speichern  \tStrg-S"},
    {4, 33146, "Diagnonalelemente in  Graphikdatei speichern"},
    {4, 33205, "Diagonalelemente drucken"},
    {4, 33216, "Diagnonalelemente  in Winword speichern"},
    {4, 33321, "Matrixexlemente in Winword ausgeben"},
};

}  // namespace

// ---- document ----

CMatrixDocument::CMatrixDocument(kv::Profile* profile) : CMyPlotDocument(std::make_unique<CMatrixPlot>(profile)) {
  // The plot calls back after a load, so the zoom window follows no matter who asked for it. The
  // lambda holds a bare this, which holds good because the plot belongs to the document's base
  // part.
  matrix().m_afterLoad = [this] { UpdateZoomWindow(); };
}

CMatrixDocument::~CMatrixDocument() {
  // The zoom window is a separate widget and may still be open here. It is told to forget its
  // owner before it is closed, so that closing does not reach back into a document that is being
  // destroyed.
  if (m_zoomView) {
    m_zoomView->ForgetOwner();
    m_zoomView->close();
  }
}

bool CMatrixDocument::onOpenDocument(const QString& path) {
  Document::onOpenDocument(path);
  // Override cursors are stacked by Qt, so this call needs exactly one restoreOverrideCursor after
  // the load.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // A file that cannot be read gives a document without curves, as a file of no curves would.
  matrix().OpenFromFile(CFilename(path.toStdString()));
  QApplication::restoreOverrideCursor();
  return true;
}

// Saving means copying the first data file byte for byte; zoom, scales and other plot settings are
// not written. Saving onto a file that is already shown counts as done without touching it.
bool CMatrixDocument::onSaveDocument(const QString& path) {
  const CMatrixPlot& doc = matrix();
  // Made absolute and normalised so that different spellings compare equal: "data/../a.trn" and
  // "a.trn" in the same folder give one path.
  const std::filesystem::path target = std::filesystem::absolute(path.toStdString()).lexically_normal();
  for (const std::string& shown : doc.m_fileNames) {
    std::error_code ec;
    // equivalent() recognises the same file through links, but it fails when the target does not
    // exist yet; the error code form then returns false instead of throwing, and the comparison of
    // the path texts decides.
    if (std::filesystem::equivalent(target, shown, ec) ||
        target == std::filesystem::absolute(shown).lexically_normal()) {
      setModified(false);
      return true;  // the file is the plot's data: it stays exactly as it is
    }
  }
  if (doc.m_fileNames.empty()) return false;
  std::error_code ec;
  // Only the first of several files is copied. An existing target is replaced, and a failure is
  // reported to the user and leaves the document marked as it was.
  kv::copyFile(doc.m_fileNames[0], target, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) {
    kv::userReport().show(path.toStdString() + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  }
  setModified(false);
  return true;
}

// ---- view ----

CMatrixView::CMatrixView(CMatrixDocument* doc, QWidget* parent) : CMyPlotView(doc, parent, "CMatrixPlot") {
  // Strong focus lets the view take the keyboard by click or Tab; without it the arrow keys that
  // step through the elements would not arrive.
  setFocusPolicy(Qt::StrongFocus);
  setContextMenuPolicy(Qt::DefaultContextMenu);
  RegisterMatrixCommands();
}

CMatrixView::~CMatrixView() = default;

// Builds the popups first and then fills them, because each entry looks up its popup by index in
// the finished list.
QList<QMenu*> CMatrixView::BuildMenu(MainWindow& main) {
  QList<QMenu*> popups;
  for (const char* title : kMatrixPopups) popups << main.makePopup(T(title));
  for (const MatrixMenuEntry& e : kMatrixMenu) {
    // Stays empty for entries without a shortcut. The real keys are set here by id, so a changed
    // shortcut must be changed both here and in the caption, e.g. Ctrl+D here and "Strg-D" there
    // for 32771.
    QKeySequence key;
    if (e.id == 33152) key = QKeySequence(Qt::CTRL | Qt::Key_S);
    if (e.id == 32767) key = QKeySequence(Qt::CTRL | Qt::Key_O);
    if (e.id == 57634) key = QKeySequence(Qt::CTRL | Qt::Key_C);
    if (e.id == 32771) key = QKeySequence(Qt::CTRL | Qt::Key_D);
    main.addCommand(popups[e.popup], e.id, T(e.caption), key);
  }
  return popups;
}

void CMatrixView::onInitialUpdate() {
  if (Application* app = Application::instance())
    if (MainWindow* m = app->mainWindow()) m->showDocumentToolbar(231);
  document()->updateAllViews(nullptr);
}

void CMatrixView::onActivateView(bool active) {
  if (active)
    if (Application* app = Application::instance())
      if (MainWindow* m = app->mainWindow()) m->showDocumentToolbar(231);
  // The zoom window belongs to the document but is shown only while a view of it is active, so it
  // does not float above other plots.
  if (CZoomView* z = matrixDocument().m_zoomView) z->setVisible(active);
}

// Binds every command id to its action and, where needed, to a handler that sets its checked or
// enabled state. Several lambdas keep a reference to the plot, so the plot has to outlive this
// view's command table.
void CMatrixView::RegisterMatrixCommands() {
  CMatrixPlot& d = GetDocument();
  // Makes a command checkable; the condition is evaluated at each state update, so the tick
  // follows the flag even when something other than the menu changed it.
  const auto check = [this](int id, std::function<bool()> on) {
    CommandTarget::onUpdate(id, [on](CommandState& s) {
      s.checkable = true;
      s.checked = on();
    });
  };
  // Switches one mouse mode and ends the others. With kZoomMode on, choosing kValuesMode clears
  // zoom and sets values; choosing kValuesMode again clears it and leaves none of these modes on.
  // The result says whether the mode is now on.
  const auto modeSwitch = [&d](std::uint32_t bit) {
    const bool on = !(d.m_flags & bit);
    d.m_flags &= ~(kValuesMode | kZoomMode | kTextMode | kLocked | kMovePoint);
    if (on) d.m_flags |= bit;
    return on;
  };
  onCommand(32767, [this] { OnOpenFile(); });
  onCommand(33125, [this] { OnCloseFiles(); });
  onCommand(32969, [this] { OnExport(); });
  onCommand(57634, [this] {
    // The view's picture goes to the clipboard at once, and the flag starts the second way to
    // copy: a left drag marks a frame and the next right press copies just that part. The points
    // are reset so that no old frame is left.
    GetDocument().m_flags |= kCopyFrame;
    m_anchor = m_current = QPoint();
    CopyBitmapToClipboard(CaptureViewForCopy(this));
  });
  onCommand(32798, [this, modeSwitch] {
    modeSwitch(kZoomMode);
    redrawAll();
  });
  check(32798, [&d] { return (d.m_flags & kZoomMode) != 0; });
  onCommand(32802, [this] { UnzoomFull(); });
  onCommand(32805, [this] { UnzoomOneStep(); });
  onCommand(32800, [this, modeSwitch] {
    const bool on = modeSwitch(kValuesMode);
    if (CTPWert* pane = ValuePane()) {
      // The pane is nested inside a dock widget, so the parents are climbed until the first dock
      // is found; showing or hiding the pane alone would leave the dock as it was.
      for (QWidget* w = pane; w; w = w->parentWidget())
        if (auto* dock = qobject_cast<QDockWidget*>(w)) {
          dock->setVisible(on);
          break;
        }
      if (on) pane->setFocus();
    }
    redrawAll();
  });
  check(32800, [&d] { return (d.m_flags & kValuesMode) != 0; });
  onCommand(32803, [this] { redrawAll(); });
  onCommand(32806, [this] {
    GetDocument().m_showPoints = !GetDocument().m_showPoints;
    redrawAll();
  });
  CommandTarget::onUpdate(32806, [this](CommandState& s) {
    // The toolbar's spectrum choice is read here because state updates come round repeatedly; this
    // handler can therefore trigger a reload and not only set a tick.
    PollSpectrumKind();
    s.checkable = true;
    s.checked = GetDocument().m_showPoints && GetDocument().m_panel == 0;
  });
  onCommand(32845, [this] { OnScaleX(); });
  onCommand(32847, [this] { OnScaleY(); });
  const std::pair<int, int> modes[] = {{32854, kMatrixAmplitudePhase}, {32856, kMatrixRealImag},
                                       {32855, kMatrixAmplitude}, {33200, kMatrixRpm}};
  for (const auto& [id, mode] : modes) {
    // The value is captured as a copy under its own name, because a structured binding cannot be
    // captured directly before C++20.
    onCommand(id, [this, mode = mode] { SetDisplayMode(mode); });
    const int m = mode, command = id;
    CommandTarget::onUpdate(id, [&d, m, command](CommandState& s) {
      s.checkable = true;
      s.checked = (d.displayMode & m) != 0;
      // Real and imaginary parts can be negative, which a logarithmic Y axis cannot show; spectrum
      // kinds 3 and 4 rule this mode out as well, matching PollSpectrumKind.
      if (command == 32856) s.enabled = !d.m_logY && d.m_spectrumKind != 3 && d.m_spectrumKind != 4;
    });
  }
  onCommand(32857, [this] { ToggleLogY(); });
  // The tick is tied to the enabled state, so m_logY may stay set while real and imaginary parts
  // are shown without the menu claiming a logarithmic axis.
  CommandTarget::onUpdate(32857, [&d](CommandState& s) {
    s.checkable = true;
    s.enabled = d.displayMode != kMatrixRealImag;
    s.checked = s.enabled && d.m_logY;
  });
  onCommand(32860, [this] { ToggleLogX(); });
  check(32860, [&d] { return d.logFrequency != 0; });
  onCommand(32864, [this] { ToggleDecibel(); });
  check(32864, [&d] { return d.decibel != 0; });
  onCommand(32865, [this, &d] {
    d.m_flags ^= kInfoBox;
    redrawAll();
  });
  onCommand(32866, [this] { OnFilterType(); });
  // Each row gives a command with its row step and column step. The four straight moves are greyed
  // out when m_largestMatrixStore is 5, while the two diagonal ones stay available.
  const struct {
    int id, dr, dc;
    bool needsStore;
  } steps[] = {{32848, 0, 1, true},  {32849, 0, -1, true}, {32850, 1, 1, false},
               {32851, -1, -1, false}, {32852, 1, 0, true}, {32853, -1, 0, true}};
  for (const auto& s : steps) {
    onCommand(s.id, [this, dr = s.dr, dc = s.dc] { StepElement(dr, dc); });
    if (s.needsStore)
      CommandTarget::onUpdate(s.id, [&d](CommandState& st) { st.enabled = d.m_largestMatrixStore != 5; });
  }
  onCommand(33282, [this] { SelectChannelGroup(1); });
  onCommand(33286, [this] { SelectChannelGroup(-1); });
  // Group stepping takes its elements from the first open file alone, so it is offered only with
  // fewer than two files and at least one group defined.
  for (int id : {33282, 33286})
    CommandTarget::onUpdate(id, [this, &d](CommandState& s) { s.enabled = d.GetFileCount() < 2 && !channelGroups().empty(); });
  onCommand(32821, [this, modeSwitch] {
    modeSwitch(kTextMode);
    redrawAll();
  });
  check(32821, [&d] { return (d.m_flags & kTextMode) != 0; });
  onCommand(32956, [this] { ScanElements(); });
  onCommand(32929, [this] { OnDecibelBase(); });
  onCommand(32952, [this] { OnLabel(); });
  onCommand(32968, [this] { OnIntegration(); });
  // integrationDialog is a replaceable callback; while none is set the entry is greyed out, and
  // OnIntegration checks again for itself.
  CommandTarget::onUpdate(32968, [this](CommandState& s) { s.enabled = bool(integrationDialog); });
  onCommand(33312, [this] { OnZeroElements(); });
  onCommand(32801, [this, &d] {
    d.m_flags ^= kLabels;
    redrawAll();
  });
  check(32801, [&d] { return (d.m_flags & kLabels) != 0; });
  onCommand(32799, [this, &d] {
    d.m_flags ^= kGrid;
    redrawAll();
  });
  check(32799, [&d] { return (d.m_flags & kGrid) != 0; });
  onCommand(33234, [this] { OnColourTable(); });
  onCommand(33114, [this] { ToggleZoomWindow(); });
  check(33114, [this] { return !matrixDocument().m_zoomView.isNull(); });
  onCommand(32833, [this] { OnMovePoint(); });
  CommandTarget::onUpdate(32833, [&d](CommandState& s) {
    s.checkable = true;
    s.enabled = d.m_panel == 0;
    s.checked = s.enabled && (d.m_flags & kMovePoint) != 0;
  });
  onCommand(33223, [this] {
    CMatrixPlot& doc = GetDocument();
    const std::optional<QFont> f = ChooseFont(QFont(Q(doc.m_commentFont.faceName)));
    if (!f) return;
    // The height is negative and 35 units per point, so 10 points become -350. Qt reports a point
    // size of -1 for a font sized in pixels; the lower limit of 1 then gives -35 instead of a
    // positive height.
    MakeLogFont(&doc.m_commentFont, f->family().toStdString(), -std::max(1, f->pointSize()) * 35, 0,
                static_cast<int>(f->weight()));
    redrawAll();
  });
  onCommand(32771, [this] { RunPrint(); });
  onCommand(33152, [this] {
    CMatrixPlot& doc = GetDocument();
    // The flag and the emptied file name apply to this one save; the flag must drop afterwards, or
    // later output would still count as unattended.
    doc.m_unattendedOutput = 1;
    doc.m_pictureFile.clear();
    SaveMatrixPicture();
    doc.m_unattendedOutput = 0;
    redrawAll();
  });
  onCommand(33146, [this] { ExportDiagonal(); });
  onCommand(33205, [this] {
    // Printing shares ExportDiagonal with command 33146, and this flag is what tells the two
    // apart. It is cleared straight after, so that the next export is not taken for a print run.
    m_bLoopPrint = true;
    ExportDiagonal();
    m_bLoopPrint = false;
  });
  onCommand(33216, [this] { OnWordDiagonal(); });
  onCommand(33321, [this] { OnWordElements(); });
  for (int id : {33216, 33321}) CommandTarget::onUpdate(id, [this](CommandState& s) { s.enabled = bool(startWord); });
}

// ---- helpers ----

double CMatrixView::HorizontalFactor() const { return GetDocument().m_sheet.XScale(); }

void CMatrixView::Beep() {
  ++m_beeps;
  QApplication::beep();
}

void CMatrixView::Warn(const std::string& text) { kv::userReport().show(text, "WARNING", kv::MsgIcon::Warning); }

// The text is kept in m_statusText as well, so it is available even when the view sits in a window
// without a status bar.
void CMatrixView::SetStatusText(const std::string& text) {
  m_statusText = text;
  if (auto* main = qobject_cast<QMainWindow*>(window())) main->statusBar()->showMessage(Q(text));
}

// Reads the current range again with its present offset, for changes that affect the data but not
// the zoom, such as another element or display mode.
void CMatrixView::Reload() {
  const CMatrixPlot& doc = GetDocument();
  LoadRange(doc.fromFrequency, doc.toFrequency, doc.m_xOffset);
}

// The one way for this view to read curves for a range. Limits and offset are in Hz, so callers
// that hold line numbers multiply them by frequencyStep first.
void CMatrixView::LoadRange(double lower, double upper, double xOffset) {
  CMatrixPlot& doc = GetDocument();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  doc.DeleteContents();
  // Caught between setting and restoring the wait cursor, so a failed load still gives the normal
  // cursor back and redraws.
  try {
    doc.LoadMatrixData(lower, upper, xOffset);
  } catch (const std::exception&) {
    // No file could be opened, or an element names a file outside the list: the curves loaded
    // before stay, and the window goes on.
  }
  QApplication::restoreOverrideCursor();
  redrawAll();
}

// ---- readout ----

namespace {

// A status text in the window's language: `german` is looked up in the translation, whose texts
// take the same numbers in the same order (a third one is left unused by the zoom texts).
std::string Shown(const char* german, double a, double b, double c) {
  const QByteArray format = QCoreApplication::translate("kolvar", german).toUtf8();
  // The numbers go in as doubles, so a translated format may use only floating point conversions.
  // snprintf cuts longer texts at 159 characters and always ends them with a zero.
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, format.constData(), a, b, c);
  return buffer;
}

}  // namespace

double CMatrixView::FrequencyAtDevice(int x) {
  CMatrixPlot& doc = GetDocument();
  // Pixels are scaled to sheet units and counted from the plot's left edge. With a factor of 10
  // and Left() at 500, x = 60 gives 600 - 500 = 100, while x = 40 gives -100 and lies outside.
  const double u = std::trunc(x * HorizontalFactor()) - doc.m_sheet.Left();
  // Outside the plot there is no curve to read: left of it the answer is 0 Hz, right of it the
  // frequency of the last loaded line.
  if (u < 0 || u > doc.m_sheet.PlotWidth()) return u < 1 ? 0.0 : static_cast<double>(doc.lastLine) * doc.frequencyStep;
  return doc.XToFrequency(u);
}

std::string CMatrixView::FormatCursorText(int x, int, double& frequency, std::vector<double>& values1,
                                          std::vector<double>* values2) {
  CMatrixPlot& doc = GetDocument();
  // Set before the test for curves, so the caller gets a frequency even from an empty plot; the
  // value lists are then left as they were.
  frequency = FrequencyAtDevice(x);
  std::string text = kv::LoadString(4113);
  if (doc.CurveCount() == 0) return text;
  std::vector<double> second;
  doc.ReadoutAt(frequency, values1, &second);
  if (values2) *values2 = second;
  // The lists hold a value for each curve, but the status text has room for one, so the last curve
  // speaks for the plot.
  const int last = doc.CurveCount() - 1;
  const double a = values1[static_cast<std::size_t>(last)], b = second[static_cast<std::size_t>(last)];
  // Tested before the display modes, because decibels are an extra setting on top of an amplitude
  // mode and would otherwise never be reached. Only the amplitude is converted; the phase stays in
  // degrees.
  if (doc.decibel)
    return Shown("Koordinaten: %.3g Hz ;Amplitude %.4g dB Phase %.2g degree", frequency,
                 ToDecibel(a, doc.valueType, doc.Profile()), b);
  if (doc.displayMode & (kMatrixAmplitudePhase | kMatrixAmplitude))
    return Shown("Koordinaten: %.3g Hz ;Amplitude %.4g Phase %.2g degree", frequency, a, b);
  if (doc.displayMode & kMatrixRealImag)
    return Shown("Koordinaten: %.3g Hz ;Real %.4g Imaginary %.4g", frequency, a, b);
  // The axis is kept in Hz internally and only the text is converted: 25 Hz reads as 1500.0 Upm.
  if (doc.displayMode & kMatrixRpm)
    return Shown("Koordinaten: %.1f Upm ;Amplitude %.4g Phase %.2g degree", 60.0 * frequency, a, b);
  return text;
}

// Stores the readings in the document and shows them twice: all curves in the value pane, if there
// is one, and the last curve in the status bar.
void CMatrixView::ShowReadout(int x, int y) {
  CMatrixPlot& doc = GetDocument();
  double f = 0;
  const std::string text = FormatCursorText(x, y, f, doc.m_readout1, &doc.m_readout2);
  // An element whose file is not open is named in its line of the pane.
  if (CTPWert* pane = ValuePane())
    pane->ShowPlotValues(doc, f, {}, doc.m_readout1, doc.m_readout2, doc.decibel != 0, doc.m_spectrumKind);
  SetStatusText(text);
}

// ---- mouse and keys ----

void CMatrixView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // A right press only records what it hit. Whether it moves an annotation or opens the menu is
    // decided at release, so m_rightPoint and m_rightHit must survive until then.
    m_bRightButton = true;
    m_menuShownOnRelease = false;
    m_rightPoint = event->pos();
    m_rightHit = -1;
    CMatrixPlot& doc = GetDocument();
    if (doc.m_flags & kCopyFrame) {
      // The frame starts 5 pixels inside the anchor, and normalized() allows a drag in any
      // direction. From anchor (10,10) to (110,60) the copied area is (15,15) to (110,60), 96 by
      // 46 pixels, since QRect includes both corners.
      const QRect frame = QRect(m_anchor + QPoint(5, 5), m_current).normalized();
      CopyBitmapToClipboard(CopyScreenToBitmap(this, frame));
      // Copying ends frame mode and turns on value reading, so the next left press shows readings
      // instead of starting another frame.
      doc.m_flags &= ~kCopyFrame;
      doc.m_flags |= kValuesMode;
      redrawAll();
      m_bRightButton = false;  // the click that copies opens no menu
      return;
    }
    // A press on an annotation may start dragging it; the release decides (a click without
    // a drag opens the context menu).
    m_rightHit = HitTestAnnotation(m_rightPoint.x(), m_rightPoint.y(), doc.m_sheet, doc.m_texts);
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  setFocus();
  CMatrixPlot& doc = GetDocument();
  const QPoint p = event->pos();
  m_bButtonDown = true;
  if (doc.m_flags & (kValuesMode | kMovePoint)) {
    m_cursorX = p.x();
    ShowReadout(p.x(), p.y());
    update();
  }
  if (doc.m_flags & kZoomMode) {
    std::vector<double> v1, v2;
    // Writes the start frequency into m_dZoomStart through the reference; the status text shows it
    // as both limits because the band has no width yet.
    FormatCursorText(p.x(), p.y(), m_dZoomStart, v1, &v2);
    SetStatusText(Shown("Zoom: von %.3f Hz bis %.3f Hz", m_dZoomStart, m_dZoomStart, 0));
    m_anchor = m_current = p;
  } else if (doc.m_flags & kTextMode) {
    // Cleared before the annotation is added, so that mouse moves during or after it are not taken
    // for a drag.
    m_bButtonDown = false;
    AddTextAnnotation(p);
  }
  if (doc.m_flags & kCopyFrame) m_anchor = m_current = p;
  // The legend is dragged by any press inside its frame.
  const double sx = doc.m_sheet.XScale(), sy = doc.m_sheet.YScale();
  // The press is brought into the legend's own coordinates: sheet units from the plot origin, with
  // y growing upwards. With a scale of 10 and Top() at 200, y = 50 gives -(500 - 200) = -300.
  const int lx = static_cast<int>(p.x() * sx) - doc.m_sheet.Left();
  const int ly = -(static_cast<int>(p.y() * sy) - doc.m_sheet.Top());
  // The first comparison skips an empty rectangle. Since y grows upwards, top is the larger number
  // and bottom the smaller one, which is why the vertical tests look reversed.
  if (m_legendRect.left < m_legendRect.right && lx >= m_legendRect.left && lx <= m_legendRect.right &&
      ly <= m_legendRect.top && ly >= m_legendRect.bottom) {
    m_bLegendDrag = true;
    m_lastMouse = p;
  }
}

void CMatrixView::mouseMoveEvent(QMouseEvent* event) {
  CMatrixPlot& doc = GetDocument();
  const QPoint p = event->pos();
  if (doc.m_flags & kZoomMode) setCursor(Qt::CrossCursor);
  else if (doc.m_flags & kTextMode) setCursor(Qt::IBeamCursor);
  else unsetCursor();
  if (!m_bButtonDown) return;
  // A legend drag wins over every mode. Only the offset in pixels is summed up here; the plot is
  // redrawn once, at release.
  if (m_bLegendDrag) {
    m_legendOffset += p - m_lastMouse;
    m_lastMouse = p;
    return;
  }
  if (doc.m_flags & kCopyFrame) {
    m_current = p;
    update();
  } else if (doc.m_flags & kValuesMode) {
    m_cursorX = p.x();
    ShowReadout(p.x(), p.y());
    update();
  } else if (doc.m_flags & kZoomMode) {
    // A local frequency is used so that m_dZoomStart keeps the start of the band while the text
    // follows the mouse.
    double f = 0;
    std::vector<double> v1;
    FormatCursorText(p.x(), p.y(), f, v1, nullptr);
    SetStatusText(Shown("Zoom: von %.3f Hz bis %.3f Hz", m_dZoomStart, f, 0));
    m_current = p;
    update();
  }
}

void CMatrixView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    // The press that copied a frame has already cleared this flag, so its release ends here and
    // opens no menu.
    if (!m_bRightButton) return;
    m_bRightButton = false;
    CMatrixPlot& doc = GetDocument();
    const QPoint at = event->pos();
    // Qt's drag threshold separates a click with a slightly shaky hand from a real move of the
    // annotation.
    const bool dragged = (at - m_rightPoint).manhattanLength() >= QApplication::startDragDistance();
    const int hit = std::exchange(m_rightHit, -1);
    // The hit is checked against the present list again, as annotations could have been removed
    // between press and release.
    if (dragged && hit >= 0 && hit < static_cast<int>(doc.m_texts.size())) {
      PlaceNewAnnotation(at.x(), at.y(), doc.m_sheet, *doc.m_texts[static_cast<std::size_t>(hit)]);
      redrawAll();
      return;
    }
    // Set before the menu opens, because running it blocks and the window system's own request for
    // the same click may arrive meanwhile or afterwards.
    m_menuShownOnRelease = true;
    ShowContextMenu(m_rightPoint);
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  CMatrixPlot& doc = GetDocument();
  m_bButtonDown = false;
  // Returns before the zoom branch, so dragging the legend in zoom mode moves it without also
  // zooming.
  if (m_bLegendDrag) {
    m_bLegendDrag = false;
    redrawAll();
    return;
  }
  if (doc.m_flags & kValuesMode) {
    m_cursorX.reset();
    update();
  }
  // Only the horizontal positions count; the height of the drawn band has no effect on the zoom.
  if (doc.m_flags & kZoomMode) ZoomDevice(m_anchor.x(), event->pos().x());
}

// Turns two pixel columns into a range of whole spectrum lines and loads it. The columns may come
// in either order.
void CMatrixView::ZoomDevice(int x1, int x2) {
  CMatrixPlot& doc = GetDocument();
  if (x1 > x2) std::swap(x1, x2);
  ++m_nZoomDepth;
  m_bOneStepUnzoom = true;
  // FrequencyAtDevice answers 0 Hz left of the plot, which would open an already zoomed range down
  // to zero. With Left() at 500 and a factor of 8, x = 30 is at 240 and becomes ceil(62.5) = 63,
  // which lies at 504, just inside.
  const double sx = HorizontalFactor();
  // A band that starts left of the plot starts at its left edge.
  for (int* x : {&x1, &x2})
    if (*x * sx < doc.m_sheet.Left()) *x = static_cast<int>(std::ceil(doc.m_sheet.Left() / sx));
  // Must be saved before LoadRange replaces them. There is one set only, so each further zoom
  // overwrites it and a single step back is all that UnzoomOneStep can offer.
  doc.m_savedFirstLine = doc.firstLine;
  doc.m_savedEndLine = doc.lastLine;
  doc.m_savedXOffset = doc.m_xOffset;
  m_anchor = m_current = QPoint();
  std::vector<double> v;
  double f1 = 0, f2 = 0;
  FormatCursorText(x1, 0, f1, v, nullptr);
  FormatCursorText(x2, 0, f2, v, nullptr);
  // A plot without data has a step of 0; 1.0 avoids dividing by it.
  const double df = doc.frequencyStep > 0 ? doc.frequencyStep : 1.0;
  std::uint64_t kl = static_cast<std::uint64_t>(std::max(0.0, f1 / df));
  std::uint64_t kr = static_cast<std::uint64_t>(std::max(0.0, f2 / df));
  if (kl >= kr) kl = kr;
  if (kl == kr) kr = kl + 1;
  LoadRange(kl * df, kr * df, kl * df);
  redrawAll();
}

void CMatrixView::UnzoomFull() {
  CMatrixPlot& doc = GetDocument();
  // The zoom window loads its range through the document and does not raise m_nZoomDepth, so its
  // own state has to be asked too.
  const bool zoomWindowZoomed = matrixDocument().m_zoomView && matrixDocument().m_zoomView->model().m_zoomed;
  if (m_nZoomDepth == 0 && !zoomWindowZoomed) {
    Beep();
    return;
  }
  LoadRange(0.0, doc.GetMaxFrequency(), 0.0);
  doc.m_showPoints = 0;
  redrawAll();
  m_nZoomDepth = 0;
}

void CMatrixView::UnzoomOneStep() {
  CMatrixPlot& doc = GetDocument();
  if (!m_bOneStepUnzoom) {
    Beep();
    return;
  }
  LoadRange(doc.m_savedFirstLine * doc.frequencyStep, doc.m_savedEndLine * doc.frequencyStep, doc.m_savedXOffset);
  redrawAll();
  // UnzoomFull sets the depth to 0 but leaves the single step available, so the count could fall
  // below zero without this limit.
  m_nZoomDepth = std::max(0, m_nZoomDepth - 1);
  m_bOneStepUnzoom = false;
  if (m_nZoomDepth == 0) doc.m_showPoints = 0;
}

void CMatrixView::mouseDoubleClickEvent(QMouseEvent* event) {
  setFocus();
  CMatrixPlot& doc = GetDocument();
  // The double click edits the first entry of the colour list, so a plot without colours is left
  // alone, as is a locked one.
  if (event->button() != Qt::LeftButton || (doc.m_flags & kLocked) || doc.m_colours.empty()) return;
  if (const std::optional<std::uint32_t> c = ChooseColour(doc.m_colours[0])) doc.m_colours[0] = *c;
}

void CMatrixView::wheelEvent(QWheelEvent* event) {
  setFocus();
  // Turning down moves one element along the diagonal and turning up moves back, the same as the
  // arrow keys. Only the sign counts, so each event is one step however large its angle.
  if (event->angleDelta().y() < 0) StepElement(1, 1);
  else if (event->angleDelta().y() > 0) StepElement(-1, -1);
  event->accept();
}

void CMatrixView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Down) StepElement(1, 1);
  else if (event->key() == Qt::Key_Up) StepElement(-1, -1);
  else CMyPlotView::keyPressEvent(event);
}

void CMatrixView::contextMenuEvent(QContextMenuEvent* event) {
  // A right click opens the menu when the button is released (a drag moves an annotation), so
  // the window system's menu request of that click is left out, whether it comes before the
  // release or after it; the keyboard's menu key, or a request without a click, opens it at once.
  event->accept();
  if (event->reason() == QContextMenuEvent::Mouse) {
    if (m_bRightButton) return;
    // The mark is used up by this request, so a later one that belongs to no click opens the menu
    // again.
    if (std::exchange(m_menuShownOnRelease, false)) return;
  }
  ShowContextMenu(event->pos());
}

// Blocks until the menu closes and returns null when it was dismissed without a choice, which
// ShowContextMenu tests for.
QAction* CMatrixView::RunContextMenu(QMenu& menu, QPoint globalPos) { return menu.exec(globalPos); }

void CMatrixView::ShowContextMenu(QPoint at) {
  CMatrixPlot& doc = GetDocument();
  QMenu menu(this);
  // Hides the outer T within this method: here texts come from the string table by number, not
  // from a literal that is translated.
  const auto T = [](int id) { return Q(kv::LoadString(id)); };
  // Disabled entries serve as headings for the groups beneath them and can never be the chosen
  // action.
  menu.addAction(T(35783))->setEnabled(false);
  QAction* info = menu.addAction(T(35804));
  info->setCheckable(true);
  info->setChecked(doc.m_flags & kInfoBox);
  menu.addSeparator();
  menu.addAction(T(35805))->setEnabled(false);
  QAction* grid = menu.addAction(T(35806));
  grid->setCheckable(true);
  grid->setChecked(doc.m_flags & kGrid);
  QAction* axisFont = menu.addAction(T(35793));
  QAction* commentFont = menu.addAction(T(35794));
  QAction* width = menu.addAction(T(35787));
  menu.addSeparator();
  QAction* headers = menu.addAction(T(35788));
  headers->setCheckable(true);
  headers->setChecked(doc.m_flags & kPlotShowHeaders);
  QAction* section = menu.addAction(T(35789));
  section->setCheckable(true);
  section->setChecked(doc.m_flags & kPlotShowSection);
  QAction* chosen = RunContextMenu(menu, mapToGlobal(at));
  // Where a command already exists, the choice is sent through dispatch, so menu bar and context
  // menu share one handler. A menu closed without a choice beeps, unless the click was on an
  // annotation.
  if (chosen == info) dispatch(32865);
  else if (chosen == grid) dispatch(32799);
  else if (chosen == axisFont) OnAxisFont();
  else if (chosen == commentFont) dispatch(33223);
  else if (chosen == headers) OnShowHeaders();
  else if (chosen == section) OnShowSection();
  else if (chosen == width) OnLineWidth();
  else if (!chosen && HitTestAnnotation(at.x(), at.y(), doc.m_sheet, doc.m_texts) < 0) Beep();
}

// ---- stepping ----

void CMatrixView::StepElement(int dr, int dc) {
  // A step that throws stops here without a reload, so the picture on screen stays as it is.
  try {
    GetDocument().StepElements(dr, dc);
  } catch (const std::exception&) {
    return;
  }
  Reload();
}

void CMatrixView::SelectChannelGroup(int step) {
  CMatrixPlot& doc = GetDocument();
  const std::vector<CCompChan>& groups = channelGroups();
  if (groups.empty()) return;
  static_cast<void>(step);
  // The base class moves the group index; the result is then clamped, since the number of groups
  // may be smaller than the index it holds.
  CMyPlotView::SelectChannelGroup(step);
  const int index = std::clamp(groupIndex(), 0, static_cast<int>(groups.size()) - 1);
  CInputfile* f = doc.GetOpenFileCount() > 0 ? doc.GetOpenFile(0) : nullptr;
  if (!f) return;
  // Cleared only once a group and an open file are certain, so a failed attempt keeps the elements
  // on show.
  doc.ClearElements();
  for (unsigned c : groups[static_cast<std::size_t>(index)].channels) {
    // Channels are limited to the matrix and used as both row and column, so each element lies on
    // the diagonal. Channel 12 in a matrix of 8 rows and 10 columns becomes element 8,8.
    const int n = std::min({static_cast<int>(c), f->GetRows(), f->GetColumns()});
    doc.AddElement(1, n, n);
  }
  Reload();
}

// One selection dialog serves three purposes. Normally the choice replaces the plot's elements; in
// zeroing or Word mode it is collected in m_selection for the caller and the plot stays as it is.
void CMatrixView::ScanElements() {
  CMatrixPlot& doc = GetDocument();
  doc.m_selectionReady = 1;
  // Word mode works on the first file only, matching the single tab that RunElementDialog then
  // offers.
  const int files = doc.m_wordMode ? std::min(1, doc.GetOpenFileCount()) : doc.GetOpenFileCount();
  std::vector<std::vector<std::vector<std::uint16_t>>> matrices;
  std::vector<std::vector<unsigned>> counts;
  int rows = 0, columns = 0;
  for (int f = 0; f < files; ++f) {
    CInputfile* file = doc.GetOpenFile(f);
    if (file) {
      // The sizes carry over from file to file, so each grid is at least as large as those before
      // it, and a file that is not open gets the size reached so far.
      rows = std::max(rows, file->GetRows());
      columns = std::max(columns, file->GetColumns());
    }
    // Indexed by column first and then row, both from 0, while elements count from 1. Row 2,
    // column 3 is therefore m[2][1]; all loops below rely on this order.
    std::vector<std::vector<std::uint16_t>> m(static_cast<std::size_t>(columns),
                                              std::vector<std::uint16_t>(static_cast<std::size_t>(rows), 0));
    for (int i = 0; i < doc.ElementCount(); ++i) {
      const CPlotM& e = doc.Element(i);
      // The low 16 bits hold the file number counted from 1, so the rest is masked off before the
      // comparison.
      if ((e.m_fileNumber & 0xFFFF) != f + 1) continue;
      // Elements outside the grid are skipped; they start unmarked in the dialog instead of being
      // written past its end.
      if (e.m_columnChannel >= 1 && e.m_columnChannel <= columns && e.m_rowChannel >= 1 && e.m_rowChannel <= rows)
        m[static_cast<std::size_t>(e.m_columnChannel - 1)][static_cast<std::size_t>(e.m_rowChannel - 1)] = 1;
    }
    matrices.push_back(std::move(m));
    counts.emplace_back(static_cast<std::size_t>(columns), static_cast<unsigned>(rows));
  }
  std::string wordTemplate, keyword;
  // The dialog edits the marks in place. Without an open file it is not run, and the case is
  // handled like a cancel.
  const bool ok = !matrices.empty() && RunElementDialog(matrices, counts, wordTemplate, keyword);
  if (!ok) {
    // The selection was declared ready at the start; a cancel takes that back, so that the zeroing
    // or Word output that follows knows nothing was chosen.
    if (doc.m_zeroingMode) doc.m_selectionReady = 0;
    if (doc.m_wordMode) doc.m_wordOutput = 0;
  } else if (doc.m_zeroingMode || doc.m_wordMode) {
    // Turns the marks back into numbers from 1 in the order file, row, column; the mark m[2][1] of
    // the first file becomes (1, 2, 3). Entries are appended to whatever m_selection already
    // holds.
    for (std::size_t f = 0; f < matrices.size(); ++f)
      for (std::size_t j = 0; j < matrices[f].size(); ++j)
        for (std::size_t k = 0; k < matrices[f][j].size(); ++k)
          if (matrices[f][j][k])
            doc.m_selection.emplace_back(static_cast<int>(f) + 1, static_cast<int>(k) + 1, static_cast<int>(j) + 1);
    if (doc.m_wordMode) {
      doc.m_wordTemplate = wordTemplate;
      doc.m_wordKey = keyword;
    }
  } else {
    doc.ClearElements();
    for (std::size_t f = 0; f < matrices.size(); ++f)
      for (std::size_t j = 0; j < matrices[f].size(); ++j)
        for (std::size_t k = 0; k < matrices[f][j].size(); ++k)
          if (matrices[f][j][k]) doc.AddElement(static_cast<int>(f) + 1, static_cast<int>(k) + 1, static_cast<int>(j) + 1);
  }
  if (!doc.m_zeroingMode && !doc.m_wordMode) Reload();
}

// ---- display ----

void CMatrixView::SetDisplayMode(int mode) {
  GetDocument().displayMode = mode;
  Reload();
}

void CMatrixView::ToggleDecibel() {
  CMatrixPlot& doc = GetDocument();
  // With the real and imaginary bit masked out, anything left is a mode that shows an amplitude,
  // and only that can be given in decibels.
  const int m = doc.displayMode & ~kMatrixRealImag;
  if (m != 0) {
    if (!doc.decibel) {
      // Decibels always go with a logarithmic Y axis, so both are set together. Switching decibels
      // off leaves the axis logarithmic.
      doc.decibel = 1;
      doc.m_logY = 1;
    } else {
      doc.decibel = 0;
    }
  } else if (!doc.decibel) {
    // Decibels of real and imaginary parts mean nothing: the amplitude and phase are shown.
    doc.displayMode = kMatrixAmplitudePhase;
    doc.decibel = 1;
    doc.m_logY = 1;
    Reload();
    return;
  }
  redrawAll();
}

void CMatrixView::ToggleLogY() {
  CMatrixPlot& doc = GetDocument();
  doc.m_logY = !doc.m_logY;
  // Keeps the same pairing from the other side: decibels cannot stay on once the axis is linear.
  if (!doc.m_logY) doc.decibel = 0;
  UpdateZoomWindow();
  redrawAll();
}

void CMatrixView::ToggleLogX() {
  CMatrixPlot& doc = GetDocument();
  doc.logFrequency = !doc.logFrequency;
  UpdateZoomWindow();
  redrawAll();
}

// Takes over the spectrum kind chosen in the toolbar. It runs on each state update, so it must
// stay cheap and reload only when something really changed.
void CMatrixView::PollSpectrumKind() {
  if (!spectrumKindText) return;
  CMatrixPlot& doc = GetDocument();
  // The choice is recognised by its text, compared with the same string table, so the toolbar's
  // texts must come from these entries.
  const std::string text = spectrumKindText().toStdString();
  int kind = 0;
  if (text == kv::LoadString(35473)) kind = 4;
  else if (text == kv::LoadString(35474)) kind = 3;
  else if (text == kv::LoadString(35471)) kind = 2;
  else if (text == kv::LoadString(35472)) kind = 1;
  // No choice shown (the toolbar's box not made yet): the document keeps its kind.
  if (kind == 0) return;
  if (kind != doc.m_spectrumKind) {
    doc.m_spectrumKind = kind;
    Reload();
  }
  // Kinds 3 and 4 are shown only as amplitude or over Upm. Any other mode is switched to
  // amplitude, which may mean a second reload after a change of kind.
  if ((kind == 3 || kind == 4) && doc.displayMode != kMatrixAmplitude && doc.displayMode != kMatrixRpm) {
    doc.displayMode = kMatrixAmplitude;
    Reload();
  }
}

void CMatrixView::OnFilterType() {
  CMatrixPlot& doc = GetDocument();
  const std::optional<std::pair<int, int>> chosen = ChooseFilter();
  if (!chosen) {
    // Cancelling switches the filter off; it does not keep the previous one.
    doc.m_vdiFilter = 0;
    return;
  }
  doc.m_vdiFilter = chosen->first;
  doc.m_unitInG = chosen->second;
  // The fixed range from 1 to 80 Hz counts as a zoom, so UnzoomFull can lead back to the whole
  // spectrum and does not just beep.
  m_nZoomDepth = 1;
  doc.m_flags |= kInfoBox;
  doc.displayMode = kMatrixAmplitude;
  doc.m_spectrumKind = 4;
  LoadRange(1.0, 80.0, 1.0);
  redrawAll();
}

void CMatrixView::OnScaleX() {
  // The dialog works on the plot itself, so after it is accepted Reload already finds the new
  // limits there.
  if (!RunScaleX()) return;
  m_nZoomDepth = 1;
  Reload();
}

void CMatrixView::OnScaleY() {
  CMatrixPlot& doc = GetDocument();
  // The records must be filled before the dialog opens, as it is built on m_scaleInfos.
  doc.FillScaleRecords();
  std::unique_ptr<CScaleInfo> merged;
  if (!RunScaleY(merged) || !merged) return;
  // Each plot gets its own copy of the merged scale, so a later change to one does not alter the
  // others. The scale list has to be at least as long as the plot list.
  for (std::size_t i = 0; i < doc.m_plotInfos.size(); ++i) doc.m_scaleInfos[i] = std::make_unique<CScaleInfo>(*merged);
  Reload();
}

void CMatrixView::OnDecibelBase() {
  kv::Profile& p = GetDocument().Profile();
  float constant = static_cast<float>(kv::parseDouble(p.getString("Dezibel", "Konstante", "20")));
  float base = static_cast<float>(kv::parseDouble(p.getString("Dezibel", "Basis", "0.000001")));
  if (!RunDecibel(constant, base)) return;
  // Five significant digits are written, so the default base is stored as 1e-06 and reading must
  // accept an exponent. Redrawing is enough, since ToDecibel receives the profile when it
  // converts.
  p.writeString("Dezibel", "Basis", kv::format("%.5g", static_cast<double>(base)));
  p.writeString("Dezibel", "Konstante", kv::format("%.5g", static_cast<double>(constant)));
  redrawAll();
}

void CMatrixView::OnLabel() {
  std::string label = GetDocument().m_header1;
  if (RunLabel(label)) GetDocument().m_header1 = label;
  redrawAll();
}

void CMatrixView::OnIntegration() {
  if (!integrationDialog) return;
  CMatrixPlot& doc = GetDocument();
  m_bRelabel = false;
  int mode = doc.m_integration;
  float factor = doc.m_integrationFactor;
  std::string name = m_newName, unit = m_newUnit;
  const int before = doc.m_integration;
  // Cancel hands back the values it was given: nothing changes and the channel texts return.
  if (integrationDialog(mode, factor, name, unit)) {
    doc.m_integration = mode;
    doc.m_integrationFactor = factor;
    m_newName = name;
    m_newUnit = unit;
  }
  // Only a changed mode reads the data again; new names are applied together with it, and
  // m_bRelabel records whether there are any.
  if (doc.m_integration != before) {
    m_bRelabel = !m_newName.empty() || !m_newUnit.empty();
    Reload();
  }
}

void CMatrixView::OnColourTable() {
  if (!RunColourTable()) return;
  CMatrixPlot& doc = GetDocument();
  LoadRange(doc.fromFrequency, doc.toFrequency, doc.fromFrequency);
  redrawAll();
}

void CMatrixView::OnZeroElements() {
  CMatrixPlot& doc = GetDocument();
  // Raised before the scan, so that the choice goes to m_selection and the plot is not reloaded,
  // and lowered only after the copy is written. Left on, the next matrix scan would be taken for a
  // zeroing.
  doc.m_zeroingMode = 1;
  ScanElements();
  CFilename copy;
  if (doc.WriteZeroedCopy(kv::userReport(), &copy) == 1) {
    try {
      // The zeroed copy joins the plot as one more file. If it cannot be added, the plot goes on
      // with the files it had.
      doc.AddMatrixFile(copy);
    } catch (const std::exception&) {
    }
    redrawAll();
  }
  doc.m_zeroingMode = 0;
}

void CMatrixView::OnExport() { GetDocument().ExportSpectra(kv::userReport()); }

void CMatrixView::OnOpenFile() {
  const QString path = ChooseMatrixFile();
  if (path.isEmpty()) return;
  // A spectrum joins this plot; a document of another kind (a chart, a recording, a project)
  // opens in a window of its own, as it would from the frame's Open.
  if (!IsSpectrumFile(path)) {
    if (kvgui::Application* app = kvgui::Application::instance()) app->openDocumentFile(path);
    return;
  }
  // Success is judged by the number of files, which covers both a thrown error and a file that was
  // turned down quietly.
  const int before = GetDocument().GetFileCount();
  try {
    GetDocument().AddMatrixFile(CFilename(path.toStdString()));
  } catch (const std::exception&) {
  }
  if (GetDocument().GetFileCount() == before)
    kv::userReport().show(kv::LoadString(35590) + "\n" + path.toStdString(), "KOLVAR-Lab", kv::MsgIcon::Warning);
  redrawAll();
}

bool CMatrixView::IsSpectrumFile(const QString& path) {
  // The extensions of the spectrum filter: the kinds this plot draws.
  const QStringList parts = Q(kv::LoadBuiltinString(35467)).split('|', Qt::SkipEmptyParts);
  const QString suffix = "*." + QFileInfo(path).suffix();
  // The string alternates label and pattern, so the patterns sit at the odd positions. The entry
  // for all files is skipped, or every path would count as a spectrum; case is ignored, so "*.trn"
  // matches "*.TRN".
  for (int k = 1; k < parts.size(); k += 2)
    if (parts[k].trimmed() != "*.*" && parts[k].trimmed().compare(suffix, Qt::CaseInsensitive) == 0) return true;
  return false;
}

void CMatrixView::OnCloseFiles() {
  const std::optional<std::vector<int>> chosen = ChooseFilesToClose();
  if (!chosen || chosen->empty()) return;
  // A plot without files is not kept: when every file is chosen, the window closes instead, and
  // nothing more is done with the view.
  if (static_cast<int>(chosen->size()) >= GetDocument().GetFileCount()) {
    if (ChildFrame* f = frame()) f->close();
    return;
  }
  std::vector<int> indices = *chosen;
  // Sorted from high to low, because removing a file shifts those after it. For 0 and 2, index 2
  // goes first and 0 still names the right file.
  std::sort(indices.rbegin(), indices.rend());
  for (int index : indices) RemoveFile(index);
  Reload();
}

void CMatrixView::OnMovePoint() {
  CMatrixPlot& doc = GetDocument();
  // Points can be moved only while at most 199 lines are shown. With 200 the warning appears and
  // the view goes to value reading, as it does when the mode is switched off.
  if (!(doc.m_flags & kMovePoint) && doc.lineCount <= 199) {
    doc.m_flags &= ~(kValuesMode | kZoomMode | kTextMode | kLocked);
    doc.m_flags |= kMovePoint;
    doc.m_showPoints = 1;
    redrawAll();
    return;
  }
  if (doc.lineCount > 199 && !(doc.m_flags & kMovePoint)) Warn(kv::LoadString(141));
  doc.m_flags &= ~kMovePoint;
  doc.m_flags |= kValuesMode;
}

// ---- zoom window ----

void CMatrixView::ToggleZoomWindow() {
  CMatrixDocument& owner = matrixDocument();
  if (owner.m_zoomView) {
    owner.m_zoomView->close();
    owner.m_zoomView = nullptr;
  } else {
    CMatrixPlot& doc = GetDocument();
    // The window may outlive this view (another view of the document): it reloads through the
    // document and redraws every view that is left.
    QPointer<CMatrixDocument> target(&owner);
    auto* z = new CZoomView(
        [target](std::uint64_t first, std::uint64_t last) {
          // The document may be gone by the time the zoom window reports a range; the guarded
          // pointer is then null and the request is dropped.
          if (!target) return;
          CMatrixPlot& d = target->matrix();
          // The zoom window speaks in line numbers, which are turned into Hz here; the offset is
          // the start of the new range.
          const double df = d.frequencyStep;
          d.DeleteContents();
          try {
            d.LoadMatrixData(first * df, last * df, first * df);
          } catch (const std::exception&) {
          }
          target->updateAllViews(nullptr);
        },
        doc.Profile());
    // Assigned before the update, because UpdateZoomWindow finds the window through this member
    // and does nothing while it is null.
    owner.m_zoomView = z;
    UpdateZoomWindow();
    z->show();
    // Showing the window may take the focus; it is fetched back so that the keys go on working in
    // the plot.
    setFocus();
  }
  redrawAll();
}

void CMatrixView::UpdateZoomWindow() { matrixDocument().UpdateZoomWindow(); }

// Hands the zoom window whole spectra, not just the range on show, together with the display mode,
// the axes and the visible lines. Without a window it does nothing.
void CMatrixDocument::UpdateZoomWindow() {
  CZoomView* z = m_zoomView;
  if (!z) return;
  CMatrixPlot& doc = matrix();
  std::vector<ZoomSpectrum> spectra;
  for (int i = 0; i < doc.ElementCount(); ++i) {
    CInputfile* f = nullptr;
    try {
      f = doc.ElementFile(i);
    } catch (const std::exception&) {
    }
    // An element whose file cannot be reached is left out, so positions in this list may differ
    // from the element numbers.
    if (!f) continue;
    ZoomSpectrum s;
    // A negative line count is taken as 0, since it would become a huge number once unsigned.
    s.lines = static_cast<std::uint64_t>(std::max(0, f->GetLines()));
    s.rate = f->GetSampleRate(-1);
    double *re = nullptr, *im = nullptr;
    f->ReadCountMatrix(doc.Element(i).m_rowChannel, doc.Element(i).m_columnChannel, &re, &im, nullptr);
    // Both parts are copied, so the window does not depend on the file's buffers. If either is
    // missing, the spectrum still goes in, with its line count but no values.
    if (re && im) {
      s.re.assign(re, re + s.lines);
      s.im.assign(im, im + s.lines);
    }
    spectra.push_back(std::move(s));
  }
  z->model().m_rebuild = 1;
  const int m = doc.displayMode;
  const bool lx = doc.logFrequency != 0, ly = doc.m_logY != 0;
  // The four flags stand for amplitude, phase, real and imaginary part. Real and imaginary parts
  // always get a linear Y axis, whatever m_logY says, and a mode that matches none of these falls
  // back to amplitude and phase on linear axes.
  if (m == kMatrixAmplitude || m == kMatrixRpm) z->UpdateCurves(spectra, true, false, false, false, lx, ly);
  else if (m == kMatrixRealImag) z->UpdateCurves(spectra, false, false, true, true, lx, false);
  else if (m == kMatrixAmplitudePhase) z->UpdateCurves(spectra, true, true, false, false, lx, ly);
  else z->UpdateCurves(spectra, true, true, false, false, false, false);
  z->SetRange(doc.firstLine, doc.lastLine);
  z->Refresh();
}

// ---- dialogs ----

QString CMatrixView::ChooseMatrixFile() {
  kv::Profile& p = GetDocument().Profile();
  // The filter pairs of the string, the last used extension first.
  const QStringList parts = Q(kv::LoadString(35467)).split('|', Qt::SkipEmptyParts);
  const QString last = Q(p.getString("Last_used", "Matrix_Extension", "*.TRN"));
  QStringList filters;
  for (int k = 0; k + 1 < parts.size(); k += 2) {
    const QString f = parts[k].trimmed();
    if (parts[k + 1].trimmed() == "*.*") continue;  // all files stay last
    // The file dialog starts with the first filter in its list, so the last used one is put in
    // front.
    if (parts[k + 1].compare(last, Qt::CaseInsensitive) == 0) filters.prepend(f);
    else filters.append(f);
  }
  // The other documents the program opens follow the spectra.
  if (kvgui::Application* app = kvgui::Application::instance())
    for (std::size_t i = 0; i < app->templateCount(); ++i) {
      const QString f = QCoreApplication::translate("kolvar", app->docTemplate(i)->fileDialogFilter().toUtf8().constData());
      if (!f.isEmpty() && !filters.contains(f)) filters << f;
    }
  for (int k = 0; k + 1 < parts.size(); k += 2)
    if (parts[k + 1].trimmed() == "*.*") filters << parts[k].trimmed();
  // Starts in the folder of the first file in the plot; without one the path is empty and Qt uses
  // the current directory.
  const QString folder =
      GetDocument().m_fileNames.empty() ? QString() : QFileInfo(Q(GetDocument().m_fileNames[0])).absolutePath();
  return QFileDialog::getOpenFileName(this, {}, folder, filters.join(";;"));
}

std::optional<std::pair<int, int>> CMatrixView::ChooseFilter() {
  CFilterType dlg(this);
  if (dlg.doModal() != QDialog::Accepted) return std::nullopt;
  return std::pair{dlg.GetFilterType(), dlg.GetUnitInG()};
}

bool CMatrixView::RunScaleX() {
  CScaleX dlg(GetDocument(), this);
  return dlg.doModal() == QDialog::Accepted;
}

// An accepted dialog may still hand back no scale, which is why OnScaleY tests the pointer as well
// as the result.
bool CMatrixView::RunScaleY(std::unique_ptr<CScaleInfo>& merged) {
  CMatrixPlot& doc = GetDocument();
  CScaleY dlg(doc.m_scaleInfos, doc, doc.Profile(), this);
  if (dlg.doModal() != QDialog::Accepted) return false;
  merged = dlg.GetScaleInfo();
  return true;
}

// The two numbers serve as start values and are overwritten only on acceptance, so a cancel leaves
// the caller's values intact.
bool CMatrixView::RunDecibel(float& constant, float& base) {
  CDezibel dlg(constant, base, this);
  if (dlg.doModal() != QDialog::Accepted) return false;
  constant = dlg.m_fConstant;
  base = dlg.m_fBase;
  return true;
}

bool CMatrixView::RunLabel(std::string& label) {
  CBeilage dlg(Q(label), this);
  dlg.m_strGiven = Q(label);
  if (dlg.doModal() != QDialog::Accepted) return false;
  label = dlg.m_strLabel.toStdString();
  return true;
}

bool CMatrixView::RunColourTable() {
  CSelectColor dlg(this);
  return dlg.doModal() == QDialog::Accepted;
}

bool CMatrixView::RunElementDialog(std::vector<std::vector<std::vector<std::uint16_t>>>& matrices,
                                   const std::vector<std::vector<unsigned>>& counts, std::string& wordTemplate,
                                   std::string& keyword) {
  CMatrixPlot& doc = GetDocument();
  // The source lives on the stack and is passed by address, so it has to be declared before the
  // dialog and outlast it.
  MatrixElementSource source(doc, doc.m_wordMode != 0);
  CChannelSelGrid dlg(&source, matrices, counts, nullptr, 0, "", nullptr, this);
  dlg.m_bWordOptions = doc.m_wordMode;
  if (dlg.DoModal() != QDialog::Accepted) return false;
  wordTemplate = dlg.GetWordTemplate();
  keyword = dlg.GetKeyword();
  return true;
}

std::optional<std::vector<int>> CMatrixView::ChooseFilesToClose() {
  std::vector<int> removed;
  // The dialog reports each removal as it happens. The indices are only gathered here, so a cancel
  // discards them and no file has been closed yet.
  CCloseFileDlg dlg([&removed](int index) { removed.push_back(index); }, this);
  for (const std::string& n : GetDocument().m_fileNames) dlg.AddFile(n);
  if (dlg.doModal() != QDialog::Accepted) return std::nullopt;
  if (dlg.CloseAll()) {
    // Closing all is expressed as the full list of indices, which OnCloseFiles recognises by its
    // length and answers by closing the window.
    std::vector<int> all(static_cast<std::size_t>(GetDocument().GetFileCount()));
    for (std::size_t k = 0; k < all.size(); ++k) all[k] = static_cast<int>(k);
    return all;
  }
  return removed;
}

// Returns false for a cancelled dialog and otherwise the result of Print; the menu command does
// not use it.
bool CMatrixView::RunPrint() {
  QPrinter printer;
  QPrintDialog dlg(&printer, this);
  if (dlg.exec() != QDialog::Accepted) return false;
  return Print(printer);
}

}  // namespace kvgui
