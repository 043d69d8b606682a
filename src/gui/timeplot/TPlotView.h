#pragma once
// CTPlotView: the window of a time plot. It draws the document's curves on the sheet in seven
// plot kinds (stacked panels, overlays, the same channels of several files, XY, XY pairs and
// envelopes), with frames, scales, titles, legends and the equation box, on the screen, into
// pictures and on the printer. The finished sheet is kept as a pixmap: the cursor line, the
// zoom band and the video line are drawn over it, so moving the mouse never redraws the plot.
//
// The view owns only its interaction state; what is drawn belongs to the document. A left
// press, move and release are dispatched by the document's mode word, bit by bit in a fixed
// order (video, pull to zero, mark, readout, move point, zoom, text, drawing tools, band).
#include <QElapsedTimer>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/timeplot/TPlotCommandTable.h"
#include "core/timeplot/TPlotDoc.h"
#include "core/general/Inputfileinfo.h"
#include "core/tables/ChannelSelModel.h"
#include "gui/timeplot/MyPlotView.h"
#include "platform/OutputSet.h"

class CCutFile;
class CMyWord;
class QMenu;

namespace kv {
class OutputSet;
}

struct TimeWindowStep;

namespace kvgui {
class CStoer;
}
class QPrinter;

namespace kvgui {
class MainWindow;
class CZoomView;
class CVideoDlg;
}

namespace kvgui {

// Mode word bits of the time plot's mouse tools and page switches.
inline constexpr std::uint32_t kModeReadout = 0x1;
inline constexpr std::uint32_t kModeZoom = 0x2;
inline constexpr std::uint32_t kModeGrid = 0x4;
inline constexpr std::uint32_t kModeAxes = 0x8;
inline constexpr std::uint32_t kModeText = 0x20;
inline constexpr std::uint32_t kModeCut = 0x40;
inline constexpr std::uint32_t kModeMovePoint = 0x80;
inline constexpr std::uint32_t kModeMark = 0x200;
inline constexpr std::uint32_t kModeLine = 0x400;
inline constexpr std::uint32_t kModePullAll = 0x800;
inline constexpr std::uint32_t kModeVideo = 0x1000;
inline constexpr std::uint32_t kModeCompoundLine = 0x2000;
inline constexpr std::uint32_t kModeRubberBand = 0x4000;
inline constexpr std::uint32_t kModePullShown = 0x20000;
inline constexpr std::uint32_t kModeSpline = 0x40000;
inline constexpr std::uint32_t kModeGps = 0x200000;
inline constexpr std::uint32_t kModeDrawingTool = kModeLine | kModeCompoundLine | kModeSpline;

// Plot kinds.
inline constexpr std::uint32_t kKindStacked = 1, kKindOverlay = 2, kKindOverlayAxes = 4,
                               kKindSameChannels = 8, kKindXY = 16, kKindXYPairs = 32,
                               kKindEnvelope = 64;

// The window-side document of a time plot.
class CTPlotDocument : public CMyPlotDocument {
  Q_OBJECT
 public:
  explicit CTPlotDocument(std::unique_ptr<CTPlotDoc> plot = nullptr);
  ~CTPlotDocument() override;
  CTPlotDoc& tplot() const { return static_cast<CTPlotDoc&>(plot()); }
  void deleteContents() override { tplot().DeleteContents(); }
  // Opening by the path of a data file: its first channel over the whole file. The title is
  // the file name followed by ".PLT"; a time plot is never written to a file of its own.
  bool onOpenDocument(const QString& path) override;
  void setPathName(const QString& path, bool addToRecent = true) override;
  bool saveModified() override { return true; }
  // The plot's overview window, made with the document when the last plot had one
  // ("Last_used"/"ShowZoomView"); null when there is none.
  CZoomView* zoomWindow() const;
  void createZoomWindow();
};

class CTPlotView : public CMyPlotView {
  Q_OBJECT
 public:
  explicit CTPlotView(CMyPlotDocument* doc, QWidget* parent = nullptr);
  ~CTPlotView() override;

  CTPlotDoc& GetDocument() const { return static_cast<CTPlotDoc&>(plotDoc()); }

  void onInitialUpdate() override;
  void onUpdate(View* sender, int hint) override;
  void onActivateView(bool active) override;

  // Channel choice and channel steps.
  void OnChannelSelection();
  void SelectChannelGroup(int step) override;
  // Kinds 1 and -1 step every curve by one channel, 2 and -2 by a page (the curves of its file).
  void StepChannels(int kind, bool includeFirst);

  // Reloads the shown range (or the given one) and redraws every view.
  void Reload();
  void ReloadRange(double from, double to);

  // ---- readout, zoom, marks (mouse protocol) ----
  struct Readout {
    std::uint64_t index = 0;
    double time = 0;
    std::vector<double> values;
    std::vector<std::string> units;
    std::string text;
  };
  // The readout of a device point: sample index and time under it (in XY plots the nearest
  // shown sample, the earliest of equally near ones), and with `withValues` every curve's value
  // at that time, its unit and the status text.
  Readout GetValuesAtPoint(int x, int y, bool withValues);
  // Shows the readout in the status bar and the value pane (a pair from the last readout time).
  void ShowReadout(int x, int y, bool pair, bool first);
  void AddCutMark(std::uint64_t index, double time);
  std::string StatusText() const { return m_statusText; }

  // ---- cut ranges ----
  void OnSaveCutRanges();
  void OnMarkStaticRanges();
  void OnAutoSelect();

  // ---- editing tools (the samples of the file itself) ----
  void OnMovePoint();
  void OnDrawLine();
  void OnCompoundLine();
  void OnDrawSpline();
  void OnPullAllToZero();
  void OnPullShownToZero();
  void OnPullStartEndToZero();

  // ---- spike search and repair ----
  // "Spike": asks for the allowed difference and searches from the first sample.
  void OnSpike();
  // Finds the next single-sample spike of curve 0's channel from `start`, shows the samples
  // around it and asks again: the next spike, repair this one and go on, repair all, or stop.
  void SearchSpike(std::uint64_t start);
  // The spike dialog, kept from the first "Spike" until the search ends.
  std::unique_ptr<CStoer> m_pSpikeDlg;

  // ---- the time window (TPlotViewWindow.cpp) ----
  // Each pushes the range it leaves onto the zoom history and reloads; one that cannot move
  // beeps. "Unzoom einfach" takes the history back step by step.
  void OnUnzoom();
  void OnUnzoomStep();
  void OnScrollLeft();
  void OnScrollStart();
  void OnScrollEnd();
  void OnDoubleWindow();
  // A step of the four above: beeps when it cannot move, else pushes the range it leaves and
  // reloads; reaching the whole file ends point marking and the zoom depth.
  void TakeWindowStep(const TimeWindowStep& s);
  // Stored channel groups, or else the defined-channel step in kinds 1, 2, 4 and 16.
  void OnDefinedChannels(int direction);
  void StepDefinedChannels(int direction);

  // ---- the video window (TPlotViewDisplay.cpp) ----
  // "Multi-Media" on: the video window is shown and followed every 200 ms; closing it ends the
  // follow.
  void OpenVideo();
  void CloseVideo();
  QPointer<CVideoDlg> m_videoDlg;

  // ---- plot kinds and display switches (TPlotViewDisplay.cpp) ----
  // "&Kopieren ": the window's picture, 5 pixels in from every edge, on the clipboard.
  void OnEditCopy();
  void OnPlotKind(int id);
  void OnShowPoints();
  void OnConnectPoints();
  void OnShowExtremes();
  void OnRegressionLine();
  void OnDamping();
  void OnApproximation();
  void OnHalfFrames();
  void OnColourTable();

  // ---- outputs (TPlotViewOutputs.cpp) ----
  // "Graphik speichern  ": the page as a GIF under the name the plot proposes, no question.
  void OnSavePicture();
  // The approximation curves of the XY plot as an ".APX" table.
  void OnSaveApproximation();
  // The approximation coefficients as a workbook beside the data file.
  void OnSaveApproxParameters();
  // The GPS position at the time under a device point as a placemark the shell opens.
  void WriteGpsPlacemark(QPoint at);
  // The supplement label (the first header text).
  void OnEditSupplementLabel();
  // Where the last placemark was written.
  std::string m_gpsPlacemarkPath;

  // ---- evaluations of the shown data (TPlotViewEvaluate.cpp) ----
  // The time flags of the file's header become the marks.
  void OnReadEventFlags();
  // The value-axis scale dialog for all curves; OK reloads with its ranges, Cancel leaves the
  // ranges as they were.
  void OnScaleY();
  // Rainflow damage of every curve over the shown range, shown in the legend.
  void OnCalculateDamage();

  // ---- stepping and timers ----
  void OnNextFile();
  void OnPreviousFile();
  void OnScrollRight();
  void OnAutoUpdate();
  void OnAutoUpdateTick();
  // The video follow: on while `position` gives the player's position in seconds.
  void StartVideoFollow(std::function<std::optional<double>()> position);
  void StopVideoFollow();
  void OnVideoTick();
  // The index of the project entry shown.
  int m_nProjectEntry = 0;
  QTimer m_autoUpdateTimer, m_videoTimer;

  // The overview window follows every load (TPlotViewZoom.cpp): the loaded range, and its
  // series from the loaded curves when they cover the whole file, else from the files when due.
  // It is shown while the view is active and goes in plot kinds other than stacked panels.
  void RefreshZoomWindow();
  void ShowZoomWindow(bool show);

  // ---- the plot's files and curves (TPlotViewFiles.cpp) ----
  // "Oe&ffnen...": a further data file, a project or a cut file into this plot.
  void OnOpenTimeFiles();
  // "Datei(en) schließen ...": the chosen files leave the plot; all of them close its window.
  void OnCloseFiles();
  // "Delete Bereiche Sichern": changed cut ranges go into the data file's ".DEL" and are cleared.
  void OnSaveDeleteRanges();
  // The curve whose panel lies at device y is closed / gets a colour of the person's choice
  // (flags and x are not used; nothing happens while the cut tool is on).
  void RemoveCurveAt(std::uint32_t flags, int x, int y);
  void ChooseCurveColourAt(std::uint32_t flags, int x, int y);
  // The font of the equation box.
  void ChooseTextFont();
  enum class CloseChoice { Cancelled, Some, All };

  // ---- the page series (TPlotViewReports.cpp) ----
  // Steps through the document's page table over the passes (project files) in the table's
  // order: each page loads its channels of every open file, is titled by its file and printed
  // or saved as a picture; between passes the next project file is loaded. The window answers
  // between steps; a series that lasts shows its progress in a window of `caption` with
  // "Abbrechen", and a cancelled one leaves no report, template copy or picture of its own
  // (what it replaced is put back) and gives the plot back.
  void RunAutoPlot(const std::string& caption = "Auto-Plot");
  // 331 "Auto-Plot": the series planned in the Auto-Plot dialog over the channels of the first
  // curve's file, printed, saved as pictures or put into copies of a Word template.
  void OnAutoPlot();
  // 33298 "Kanal-Vergleich": a page per stored channel group, into the template and key chosen
  // in the Word output dialog.
  void OnChannelComparison() override;
  // 33226 "Kalibrierprotokoll in Winword": the calibration sheet with the template and texts
  // of the calibration dialog.
  void OnCalibrationProtocol();
  // One page of the series: table row `row`, titled after `titleSource`.
  // Every page alike: the recording over its whole range (its project entry's samples, or the
  // whole file without one) and its title or file name as subtitle.
  void ShowAutoPlotPage(int row, const std::string& titleSource, const CInputfileinfo* entry);
  // The calibration sheet: the page saved as a picture, the template's keys filled from the
  // curves (the first curve's channel is the reference of the others), the picture at
  // "#+plot+#", saved beside the template as "<template>_<first channel>.docx". The texts are
  // the load cell, lever arm, measuring system and technician. False (reported) when the
  // picture, the template or the saved document fails; the path written is kept.
  bool WriteWordReport(const std::string& templatePath, const std::string& loadCell, const std::string& lever,
                       const std::string& system, const std::string& technician);
  std::string m_lastReportPath;
  // The report document a page series fills (the document's report points at it), and where
  // it is saved when finished.
  // An earlier report under the copy's name is kept aside (m_reportOutputs) while the template
  // is copied over it, and comes back unless the new report is saved whole.
  std::unique_ptr<CMyWord> m_report;
  std::string m_reportPath;
  kv::OutputSet m_reportOutputs;
  bool OpenSeriesReport(const std::string& path, int pages);
  void CloseSeriesReport();
  // A series that ends by a failure or a cancel: its report and working copy go, nothing is
  // saved.
  void AbandonSeriesReport();
  // While a series runs: the files it writes, put back as they were when it is cancelled.
  kv::OutputSet* m_seriesOutputs = nullptr;
  // The reports a series saved, told to the person when it ends (they lie beside the template).
  std::vector<std::string> m_savedReports;
  void TellSavedReports();

  // Printing: one page in the plot's orientation, which is set for this job only.
  bool PrintPlot(QPrinter& printer);
  // The menus of the time-plot document kind, with the keys that bind.
  static QList<QMenu*> BuildMenu(MainWindow& main);
  TPlotCommandContext CommandContext() const;
  // A mouse-tool switch of the command table (32800 "&Werte", 32798 "&Zoom", ...).
  void OnModeSwitch(int id);
  // The value window closed: the drawing tools go.
  void OnValueWindowClosed() override;
  void OnRedraw();
  void OnToggleZoomWindow();
  void OnFilePrint();
  void OnFilePrintPreview();

  // The drawing steps (exposed for the printing and the tests).
  void DrawPanelFrames(PlotDrawing& d);
  void DrawValueAxes(PlotDrawing& d);
  void DrawOverlayValueAxes(PlotDrawing& d);
  void DrawDampingBox(PlotDrawing& d, double stiffness, float dynamicStiffness, float delta);
  void DrawAxesAndLegend(PlotDrawing& d);
  void DrawCurves(PlotDrawing& d);

  // The number of panels of the plot kind.
  int PanelCount() const;
  // The painter whose logical (0, 0) is the sheet point `origin` from the strip origins.
  static Painter PanelPainter(QPainter& p, const CBlattInfo& sheet, SheetPoint origin);

  // ---- state (what the mouse tools, the drawing switches and the timers keep) ----
  bool m_bLButtonDown = false;
  bool m_bFirstDraw = true;
  bool m_bMovingPoint = false;
  bool m_bFirstLinePoint = true;
  std::int32_t m_nLineLastIndex = 0;
  double m_dLineLastValue = 0;
  std::int32_t m_nZoomDepth = 0;
  std::int32_t m_nMousePanel = 0;
  QPoint m_ptTrackStart{0, 0};
  QPoint m_ptTrackEnd{0, 0};
  double m_dAnchorIndex = 0;
  double m_dMoveStartValue = 0;
  std::int32_t m_nMoveStartY = 0;
  double m_dZoomStartTime = 0;
  std::uint64_t m_nSpikeSearchPos = 0;
  std::uint64_t m_nSpikeFoundPos = 0;
  double m_dSpikeConfidence = 2.0;
  double m_dSpikeThreshold = 0;
  bool m_bSpikeFirstCorrection = true;
  double m_dReadoutTime = 0;
  bool m_bFirstReadout = true;
  bool m_bAutoUpdate = false;
  bool m_bShowDamage = false;
  // The value ranges set by hand, by curve code (channel << 16 | file): a stepped channel takes
  // its own range along, and finds it again when it comes back.
  std::map<std::uint32_t, std::pair<double, double>> m_handScales;
  std::vector<double> m_pDamageValues;
  StripRect m_rcLegendBox{};
  bool m_bDraggingLegend = false;
  QPoint m_ptLegendOffset{0, 0};
  QPoint m_ptLegendDragLast{0, 0};
  bool m_bVideoOpen = false;
  bool m_bMovingText = false;
  double m_dTextScaleX = 0, m_dTextScaleY = 0;
  CGraphText3* m_pMovingText = nullptr;
  bool m_bShowApproxEquations = true;
  bool m_bPlotValid = true;
  bool m_bGpsArmed = true, m_bGpsChannelsUnknown = true;
  std::int32_t m_aGpsChannels[4] = {0, 0, 0, 0};

  // Overlays drawn over the cached sheet: the cursor line of the readout, the zoom or copy
  // band, the video position line (device x, or none).
  std::optional<int> m_cursorX;
  std::optional<int> m_videoX;
  bool m_bandVisible = false;

  // How often a refused command beeped (also for the tests).
  int m_beeps = 0;

 protected:
  void OnDraw(PlotDrawing& d) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Files and channels dragged from the explorer join the plot.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

  // The system beep of a command that cannot act.
  virtual void Beep();
  // A message box through the program's report (tests script it).
  void Message(const std::string& text, const std::string& caption, int icon);
  // The channel-selection dialog over the offered files; true on OK with the chosen curve
  // values left in `list`. Tests answer it.
  virtual bool RunChannelDialog(std::vector<CChannelSelModel::SelectionMatrix>& matrices,
                                const std::vector<CChannelSelModel::ChannelCounts>& counts,
                                std::vector<std::uint32_t>& list);
  void SetStatusText(const std::string& text);
  // The backup question before a tool writes into the file; false: the tool stays off.
  virtual bool AskBackup();
  // The cut-range dialog; true on OK with the record filled.
  virtual bool RunCutDialog(CCutFile& command);
  // "Max. Amplitude" and "Fenstergröße [s]" of the static-range search; none when cancelled.
  virtual std::optional<std::pair<double, double>> AskStaticRange();
  // The orders of the approximation (ten switches); none when cancelled (tests answer it).
  virtual std::optional<std::array<bool, 10>> AskApproximationTerms(const std::array<bool, 10>& terms);
  // The video window of this view (tests give one that answers its questions).
  virtual CVideoDlg* MakeVideoDialog();
  // The colour-table dialog; true on OK.
  virtual bool RunColourTable();
  // The save dialog of the approximation table; none when cancelled (tests answer it).
  virtual std::optional<std::string> AskApproximationPath(const std::string& proposed);
  // The shell's opening of a file; false when nothing could open it (tests answer it).
  virtual bool OpenWithShell(const std::string& path);
  // The supplement label dialog; none when cancelled.
  virtual std::optional<std::string> AskSupplementLabel(const std::string& label);
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // The value-axis scale dialog over the records; true on OK (tests answer it).
  virtual bool RunScaleDialog(const CInputfileinfo& file, const std::vector<CChannelInfo*>& channels,
                              const std::vector<CScaleInfo*>& scales);
  // The transition length of "Anfang und Ende auf Null ziehen"; none when cancelled.
  virtual std::optional<std::uint32_t> AskTransitionPoints();
  // Shows the spike dialog modally; false when it was left with "Abbruch".
  virtual bool RunSpikeDialog();
  // A page of the series is printed, or saved as a picture (false when that failed).
  virtual bool OutputAutoPlotPage();
  // The file to open into the plot; none when cancelled (tests answer it).
  virtual std::optional<std::string> AskTimeFile(const std::string& filter, const std::string& last);
  // The GPS position channels of `file` (the dialog "GPS Kanäle" over m_aGpsChannels); true on OK.
  virtual bool AskGpsChannels(CInputfile& file);
  // The close-files dialog over the plot's file names; it removes the chosen files through
  // `remove`, highest index first (tests answer it).
  virtual CloseChoice RunCloseFilesDialog(const std::vector<std::string>& names,
                                          const std::function<void(int)>& remove);

 signals:
  // The video is to show this position (seconds); the video dialog listens.
  void videoPositionRequested(double seconds);
  void statusTextChanged(const QString& text);

 private:
  void RegisterTimePlotCommands();
  // The command table (TPlotViewCommands.cpp): the rules' snapshot of this plot, the
  // update handlers of every command the table decides and the mode switches.
  void RegisterCommandRules();
  void DrawFirstDrawCheck();
  void LeftPress(QPoint at);
  void LeftMove(QPoint at);
  void LeftRelease(QPoint at);
  void ZoomRelease();
  void WheelZoom(QPoint at, int delta);
  void MarkPress(int x);
  struct ClickPoint {
    std::uint64_t index = 0;
    double value = 0;
  };
  ClickPoint ClickPointAt(int x, int y);
  void ToggleDrawingTool(std::uint32_t bit, std::uint32_t clears);
  void TogglePull(std::uint32_t bit);
  void PullPress(int x, int y);
  // True when the press handling ends here (more than one curve shown).
  bool MovePointPress(int x, int y);
  void LinePress(int x, int y);
  void EditMove(int x, int y);
  void EditRelease();
  void StepProject(int direction);
  void EndSpikeSearch();
  // Replaces the spike between the two positions by the line between them; false when the
  // backup asked for first could not be made.
  bool RepairSpike(std::uint64_t before, std::uint64_t after);
  void ShowSamples(std::uint64_t first, std::uint64_t last);
  std::string m_statusText;
  std::function<std::optional<double>()> m_videoPosition;
  std::uint32_t CurveColour(int i) const;
  void SelectAxisFont(Painter& p) const;

  QPixmap m_sheetCache;
  bool m_cacheValid = false;
};

}  // namespace kvgui
