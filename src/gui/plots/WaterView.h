#pragma once
// The waterfall and Campbell diagrams of one channel: the document holds the computation
// (core's CWaterPlot with its scratch file) and what the pictures show (WaterfallDisplay); the
// view draws the block spectra as slanted curves (waterfall) or as squares over frequency and
// time or speed (Campbell, with lines of constant order), and serves the diagram's commands.
#include <memory>
#include <string>
#include <vector>

#include "core/frequency/Waterfall.h"
#include "core/frequency/WaterfallDisplay.h"
#include "gui/timeplot/MyPlotView.h"

class QMenu;
namespace kvgui {
class MainWindow;

class CWaterDocument : public CMyPlotDocument {
  Q_OBJECT
 public:
  CWaterDocument();
  ~CWaterDocument() override;

  // The file analysed (directory ends in a separator) and the computation's parameters, before
  // the first computation. False (after the open-error box) when the scratch file cannot be
  // made; the window then stays empty.
  bool Start(const CFilename& directory, const CFilename& fileName, kv::UserReport& report);
  CWaterPlot* water() const { return m_water.get(); }
  WaterfallDisplay& display() { return m_display; }
  const WaterfallDisplay& display() const { return m_display; }

  // Computes the spectra of the stored range again (a changed channel) and takes them into the
  // display. False when nothing could be computed; the window then shows no spectra.
  bool Compute(kv::UserReport& report);
  bool Compute(std::int64_t begin, std::int64_t end, kv::UserReport& report);
  // Steps the analysed channel by +1 or -1 within 1 .. the file's channels, and recomputes.
  bool StepChannel(int step, kv::UserReport& report);

  // What the labels show of the analysed file: channel names and units from 1, largest
  // sample count.
  int channelCount() const { return static_cast<int>(m_names.size()) - 1; }
  std::string channelName(int c) const;
  std::string channelUnit(int c) const;
  std::int64_t sampleCount() const { return m_samples; }

 private:
  bool readFileInfo(kv::UserReport& report);
  std::unique_ptr<CWaterPlot> m_water;
  WaterfallDisplay m_display;
  CFilename m_directory, m_fileName;
  std::vector<std::string> m_names{""}, m_units{""};
  std::int64_t m_samples = 0;
};

class CWaterView : public CMyPlotView {
  Q_OBJECT
 public:
  explicit CWaterView(CWaterDocument* doc, QWidget* parent = nullptr);

  CWaterDocument& waterDocument() const;
  // The waterfall toolbar (229) while the window is active.
  void onActivateView(bool active) override;
  // The command numbers of the view's menu.
  enum : int {
    kUnzoom = 32802, kAxes = 32801, kGrid = 32799, kNextChannel = 32852, kPreviousChannel = 32853,
    kCampbell = 32861, kWaterfall = 32896, kAmplitude = 32855, kScale = 33053, kOrders = 32901,
    kHidden = 32903, kText = 32821, kMovePoint = 32833, kCopy = 57634, kFurtherFile = 32842
  };
  static QList<QMenu*> BuildMenu(MainWindow& main);

  int zoomDepth() const { return m_zoomDepth; }
  void setZoomDepth(int depth) { m_zoomDepth = depth; }
  // "&Unzoom": the whole file again when zoomed; a beep otherwise.
  void OnUnzoom();
  // The slant keys (Left, Right, Return).
  void ShiftSlant(int key);
  // The scale dialog; true after OK.
  bool OnScale();
  // The order dialog loop: orders until "Ende".
  void OnShowOrders();

  // What the last drawing used (for tests and the mouse).
  const WaterfallScales& lastScales() const { return m_scales; }
  double drawnMaximum() const { return m_drawnMax; }

 protected:
  void OnDraw(PlotDrawing& d) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  // The dialogs; tests replace them.
  virtual bool RunScaleDialog();
  virtual bool AskOrder(float& order);
  // "Weiteren File fuer Plot öffnen": an existing file of a kind the program reads; its path or
  // empty.
  virtual QString ChooseFurtherFile();
  void BeforeLayout() override;

 private:
  void RegisterCommands();
  void beep();
  void drawWaterfall(Painter& p, int picture);
  void drawCampbell(Painter& p, int picture);
  void drawOrderLines(Painter& p);
  void drawSidePanels(Painter& p, int lineHeight);
  void drawAxes(Painter& p, int lineHeight);
  void drawLegend(Painter& p, const QString& unit);
  void drawMaximumBox(Painter& p, const QString& unit);
  void drawTitleLine(Painter& p);
  void copyToClipboard(QRect r);

  int m_zoomDepth = 0;
  WaterfallScales m_scales;
  double m_drawnMax = 0.0, m_drawnMin = 0.0;
  int m_left = 0, m_top = 0;  // margins of the last drawing
  bool m_selecting = false;
  QPoint m_selectStart, m_selectNow, m_rightPress;
  int m_rightHit = -1;
};

}  // namespace kvgui
