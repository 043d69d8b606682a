#pragma once
// C1DimView: the window of the one-dimensional counting plot (C1DimPlot). It draws the plot
// frame with the file names, the count and class scales, the curves, the annotations and a
// text panel at the top right (the legend, or the damage panel), and carries the plot's menu:
// display kinds, line styles, logarithmic axes, scales, the S-N curve, channels, files and
// classes, the block program, colours and fonts, clipboard, pictures, printing and the output
// of chosen channels as a series of pictures. One drawing serves the screen, pictures and the
// printer.
#include <QPoint>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/plots/OneDimPlot.h"
#include "core/tables/ChannelSelModel.h"
#include "gui/timeplot/MyPlotView.h"

class QMenu;
class CWoehler;
namespace kvgui {
class MainWindow;
class DocTemplate;
class CAutoplot;
}

namespace kvgui {

// The window-side document: File Open of a counting result shows it; saving writes the plot's
// settings record, and only under a name other than the counting file's.
class C1DimDocument : public CMyPlotDocument {
  Q_OBJECT
 public:
  explicit C1DimDocument(std::unique_ptr<C1DimPlot> plot = nullptr);
  C1DimPlot& oneDim() const { return static_cast<C1DimPlot&>(plot()); }
  bool onOpenDocument(const QString& path) override;
  bool onSaveDocument(const QString& path) override;
  bool saveModified() override { return true; }
};

// What the batch output makes: groups of channels, one plot per group, as picture files.
struct OneDimOutputSettings {
  std::vector<int> channels;   // the chosen channels, plot after plot
  int perPlot = 1;             // channels per plot
  bool allPerFile = true;      // every plot of a file before the next file
  bool pictures = true;        // write picture files
  std::string folder;          // where the pictures go (the first file's folder when empty)
  std::string extension = "gif";
  // Word output: each plot's picture at the key of copies of the template (stem + "_<i>").
  bool word = false;
  bool severalWordFiles = false;  // one document per project file (or per plot), else one
  std::string wordTemplate, wordKey;
  double pictureWidthMm = 160, pictureHeightMm = 110;
  CMyWord* report = nullptr;  // set: the pictures go into this report, which its owner saves
  bool printer = false;   // each plot to the printer
  std::string printFile;  // set: the printer writes PDF files <printFile>_<i>.pdf instead
};

// What the "Auto-Plot" dialog chose, as the plot's output takes it; `folder` is where the
// pictures go.
OneDimOutputSettings AutoPlotOutput(CAutoplot& dialog, const std::string& folder);

// Menu command numbers of the plot.
enum OneDimCommand : int {
  kCmd1Zoom = 32798, kCmd1Unzoom = 32802, kCmd1UnzoomStep = 32805, kCmd1Values = 32800,
  kCmd1Redraw = 32803, kCmd1ScaleX = 32845, kCmd1ScaleY = 32847, kCmd1RangeCount = 32948,
  kCmd1RangeGoodman = 33336, kCmd1LevelCrossing = 32949, kCmd1LevelAndRange = 32947,
  kCmd1TimeAtLevel = 33243, kCmd1CumulativeDamage = 33236, kCmd1Cumulative = 33242,
  kCmd1CumulativeSplit = 33257, kCmd1LogY = 32857, kCmd1LogX = 32860, kCmd1DamagePanel = 32865,
  kCmd1ChannelDown = 32852, kCmd1ChannelUp = 32853, kCmd1NextClass = 32911, kCmd1Text = 32821,
  kCmd1SnCurve = 32963, kCmd1Envelope = 33099, kCmd1Bars = 33101, kCmd1Points = 33104,
  kCmd1Line = 33105, kCmd1CommentFont = 33223, kCmd1Grid = 32799, kCmd1Captions = 32801,
  kCmd1Colours = 33234, kCmd1PreviousFile = 32931, kCmd1NextFile = 32880,
  kCmd1BlockProgram = 33245, kCmd1Open = 32767, kCmd1Copy = 57634, kCmd1SavePicture = 33152,
  kCmd1Output = 33213, kCmd1Channels = 32888, kCmd1Print = 57607, kCmd1PrintPreview = 32772,
};

class C1DimView : public CMyPlotView {
  Q_OBJECT
 public:
  explicit C1DimView(CMyPlotDocument* doc, QWidget* parent = nullptr);
  ~C1DimView() override;

  C1DimPlot& GetDocument() const { return static_cast<C1DimPlot&>(plotDoc()); }

  static QList<QMenu*> BuildMenu(MainWindow& main);
  // The template also takes the time-at-level results (*.VW1, *.VW2, *.VW3), which no other
  // document type shows.
  static std::unique_ptr<DocTemplate> MakeTemplate(int resource, const char* docString);
  // A new plot of `t` showing the counting result at `path` with the spectrum of its kind, as
  // the counting-result windows open it; null when the template makes no such document.
  static Document* ShowCountingResult(DocTemplate& t, const QString& path);
  // The same for a counting-result project: its files are the plot's file group, the first shown.
  static Document* ShowCountingProject(DocTemplate& t, const std::vector<std::string>& files);
  // A new plot of `t` from what a counting-result window hands it: its files, their records
  // and header texts, the channel (group) to show.
  static Document* ShowCountingPlot(DocTemplate& t, const CountingPlotSource& source);
  // The explorer's plot of one channel of a counting result; null when the file is no counting
  // result the plot shows (the person is told when it is of another kind).
  static Document* ShowCountingChannel(DocTemplate& t, const QString& path, int channel);

  void StepChannel(int step);
  void OnNextFile();
  void OnPreviousFile();
  void OnShowSNCurve();
  void OnBlockProgram();
  void OnOpenFile();
  void OnCopy();
  void OnSaveGraphic();
  void OnScale(bool xAxis);
  void OnOutputWordOrGraphic();
  // The font of the legend and the damage panel.
  void OnCommentFont();
  // "Kanalauswahl": the channels of every file shown, chosen in the channel grid.
  void OnChannelSelection();
  // Writes one picture per plot and/or fills the Word documents; returns the files written.
  std::vector<std::string> OutputChannels(const OneDimOutputSettings& s);

  // Where the text panel was drawn last (plot-area units) and its drag offset (pixels).
  const QRect& panelRect() const { return m_panelRect; }
  QPoint panelOffset() const { return m_panelOffset; }
  // The values mode's cursor: a one-pixel vertical strip over the screen row clicked, in window
  // pixels; empty when none is shown.
  QRect cursorStrip() const { return m_cursorStrip; }

 protected:
  void OnDraw(PlotDrawing& d) override;
  void BeforeLayout() override;
  void SelectChannelGroup(int step) override;
  // Dialogs; tests replace them.
  virtual bool RunSnDialog(CWoehler& dialog);
  virtual QString ChooseCountingFile();
  virtual std::optional<OneDimOutputSettings> ChooseOutput();
  virtual void ShowMessage(const QString& text, const QString& caption);
  virtual bool RunChannelDialog(std::vector<CChannelSelModel::SelectionMatrix>& matrices,
                                const std::vector<CChannelSelModel::ChannelCounts>& counts,
                                std::vector<std::uint32_t>& list);

  void keyPressEvent(QKeyEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void wheelEvent(QWheelEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  void RegisterOneDimCommands();
  void ReloadAndRedraw();
  void SetDisplay(std::uint32_t display, bool clearCumulative);
  void DrawCaptions(Painter& p);
  void DrawScaleX(Painter& p);
  void DrawScaleY(Painter& p);
  void DrawCurves(Painter& p);
  void DrawLegend(Painter& p, bool printing);
  void DrawDamageInfo(Painter& p, bool printing);
  QPoint PanelShift(bool printing);
  int LabelHeight() const;

  QRect m_panelRect;
  QPoint m_panelOffset;
  bool m_dragPanel = false;
  QPoint m_lastMouse;
  float m_panelRatioX = 0, m_panelRatioY = 0;
  QRect m_cursorStrip;
  int m_cursorRow = 0;
  void PlaceCursor(int x, int y);
};

}  // namespace kvgui
