#pragma once
// The frequency plot window: CMatrixDocument owns the CMatrixPlot of a spectrum matrix file
// (.PSD, .TRN, ...), CMatrixView shows it and carries its commands (display modes, logarithmic
// and decibel axes, zoom, element stepping, weighting filter, scales, labels, colours, export,
// zeroed copy, pictures, the diagonal loop and Word reports), the value readout with its cursor
// line, zoom by dragging, text annotations and the legend drag.
//
// What changes the plot sets fields of the document, reloads it (CMatrixPlot::Reload) and
// redraws every view. The dialogs each command needs are virtual, so tests answer them.
#include <QPointer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/plots/MatrixPlot.h"
#include "gui/timeplot/MyPlotView.h"

class QMenu;

namespace kvgui {

class CZoomView;
class MainWindow;

class CMatrixDocument : public CMyPlotDocument {
  Q_OBJECT
 public:
  explicit CMatrixDocument(kv::Profile* profile = nullptr);
  ~CMatrixDocument() override;
  CMatrixPlot& matrix() const { return static_cast<CMatrixPlot&>(plot()); }

  bool onOpenDocument(const QString& path) override;
  // The plot holds no data of its own: it never writes into a file it shows. Saving onto one of
  // them keeps the file as it is; another path gets a copy of the first file.
  bool onSaveDocument(const QString& path) override;

  // The zoom window, while it exists, and its rebuild after every load of the plot.
  QPointer<CZoomView> m_zoomView;
  void UpdateZoomWindow();
};

class CMatrixView : public CMyPlotView {
  Q_OBJECT
 public:
  explicit CMatrixView(CMatrixDocument* doc, QWidget* parent = nullptr);
  ~CMatrixView() override;

  CMatrixDocument& matrixDocument() const { return *static_cast<CMatrixDocument*>(document()); }
  CMatrixPlot& GetDocument() const { return matrixDocument().matrix(); }

  // Menu 6 of the frequency plot.
  static QList<QMenu*> BuildMenu(MainWindow& main);

  void onInitialUpdate() override;
  void onActivateView(bool active) override;

  // ---- operations ----
  // The readout at device x: the frequency, the values of every curve and the text.
  std::string FormatCursorText(int x, int y, double& frequency, std::vector<double>& values1,
                               std::vector<double>* values2);
  void ShowReadout(int x, int y);
  void StepElement(int dr, int dc);
  void ScanElements();
  void SelectChannelGroup(int step) override;
  void Reload();
  // DeleteContents, then the range loaded; a load the document refuses leaves what it loaded.
  void LoadRange(double lower, double upper, double xOffset);
  void UnzoomFull();
  void UnzoomOneStep();
  // The zoom of a drag from device x1 to x2.
  void ZoomDevice(int x1, int x2);
  void SetDisplayMode(int mode);
  void ToggleDecibel();
  void ToggleLogY();
  void ToggleLogX();
  void PollSpectrumKind();
  void OnFilterType();
  void OnScaleX();
  void OnScaleY();
  void OnDecibelBase();
  void OnLabel();
  void OnIntegration();
  void OnColourTable();
  void OnZeroElements();
  void OnExport();
  void OnOpenFile();
  void OnCloseFiles();
  void OnMovePoint();
  void ToggleZoomWindow();
  void UpdateZoomWindow();

  // ---- outputs ----
  // Saves the shown plot as a picture: with the picture dialog, or under the document's
  // picture path (its default name + ".GIF" when empty) while the export flag is set.
  bool SaveMatrixPicture();
  bool SaveGraphicAs() override { return SaveMatrixPicture(); }
  // One picture (or printed page) per diagonal element common to all files.
  void ExportDiagonal();
  // The Word reports of the diagonal elements and of chosen elements.
  void OnWordDiagonal();
  void OnWordElements();

  // ---- painting (exposed for printing and tests) ----
  void DrawFileLabels(PlotDrawing& d);
  void DrawPanels(PlotDrawing& d);
  void DrawAxes(PlotDrawing& d);
  void DrawCurve(PlotDrawing& d, int i);
  void DrawInfoBox(PlotDrawing& d);
  void DrawLegend(PlotDrawing& d);
  // The legend line of curve i.
  std::string LegendText(int i);

  // ---- hooks ----
  // The text of the main window's spectrum-kind box ("Power Spectrum Density", ...); the
  // program's main window sets it, without it the document's kind stays.
  std::function<QString()> spectrumKindText;
  // The matrix-value editing ("Integration/Diffentation"): returns false when cancelled, else
  // sets the integration mode, factor and the new channel name and unit. Until it is set the
  // command stays disabled.
  std::function<bool(int& mode, float& factor, std::string& name, std::string& unit)> integrationDialog;
  // Starts the Word report document for a template; the view fills it. Without it the Word
  // commands stay disabled.
  std::function<CMyWord*(const std::string& templatePath, const std::string& keyword, int copies)> startWord;

  // ---- state ----
  bool m_bButtonDown = false;
  bool m_bRightButton = false;
  bool m_bOneStepUnzoom = false;
  int m_nZoomDepth = 0;
  std::optional<int> m_cursorX;  // the inverted readout line (device x)
  QPoint m_anchor, m_current, m_rightPoint;
  int m_rightHit = -1;  // the annotation the right button was pressed on, or -1
  bool m_menuShownOnRelease = false;
  double m_dZoomStart = 0;
  bool m_bRelabel = false;
  std::string m_newName, m_newUnit;
  bool m_bLoopPrint = false;
  struct LegendRect {
    int left = 0, top = 0, right = 0, bottom = 0;
  } m_legendRect;
  bool m_bLegendDrag = false;
  QPoint m_legendOffset, m_lastMouse;
  float m_legendScaleX = 0, m_legendScaleY = 0;
  std::string m_statusText;
  int m_beeps = 0;

 protected:
  void OnDraw(PlotDrawing& d) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

  // Dialog hooks.
  virtual QString ChooseMatrixFile();
  // Whether the file is of a kind the plot draws (by its extension), not another document.
  static bool IsSpectrumFile(const QString& path);
  virtual std::optional<std::pair<int, int>> ChooseFilter();  // (filter, unit in g)
  virtual bool RunScaleX();
  virtual bool RunScaleY(std::unique_ptr<CScaleInfo>& merged);
  virtual bool RunDecibel(float& constant, float& base);
  virtual bool RunLabel(std::string& label);
  virtual bool RunColourTable();
  // The element selection: matrices [column][row] per file, changed on OK.
  virtual bool RunElementDialog(std::vector<std::vector<std::vector<std::uint16_t>>>& matrices,
                                const std::vector<std::vector<unsigned>>& counts, std::string& wordTemplate,
                                std::string& keyword);
  // Which files to close: empty when cancelled; all of them closes the window.
  virtual std::optional<std::vector<int>> ChooseFilesToClose();
  // The Word report's template, key and picture size (mm, 0 x 0: the window's size); false when
  // cancelled.
  virtual bool RunWordDialog(std::string& wordTemplate, std::string& keyword, int& widthMm, int& heightMm);
  virtual bool RunPrint();
  // Runs the context menu at a global point; the chosen action or null. Tests choose.
  virtual QAction* RunContextMenu(QMenu& menu, QPoint globalPos);
  // The context menu at a device point of the view.
  void ShowContextMenu(QPoint at);
  virtual void Beep();
  virtual void Warn(const std::string& text);
  void SetStatusText(const std::string& text);

 private:
  // The bits of the plot's state word that the window sets and the painting reads.
  static constexpr std::uint32_t kValuesMode = 0x1, kZoomMode = 0x2, kGrid = 0x4, kLabels = 0x8,
                                 kTextMode = 0x20, kLocked = 0x40, kMovePoint = 0x80, kInfoBox = 0x100,
                                 kCopyFrame = 0x4000;
  void RegisterMatrixCommands();
  double HorizontalFactor() const;
  double FrequencyAtDevice(int x);
};

}  // namespace kvgui
