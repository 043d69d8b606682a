#pragma once
// The plot document and view bases of the windows. CMyPlotDocument is the window-side document
// of a plot and owns its CMyPlotDoc; CMyPlotView is the base of every plot view: it lays out
// and paints the sheet on the screen, into pictures and on the printer, and serves the display
// commands that all plots share (header and section texts, axis font, line width, background
// and mark colour, text annotations, picture saving, removing a file, channel groups).
#include <QPointer>
#include <QPrinter>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/plots/MyPlotDoc.h"
#include "core/plots/PlotPageLayout.h"
#include "core/general/ChannelSelection.h"
#include "gui/framework/Document.h"
#include "gui/framework/Painter.h"

class QDockWidget;

namespace kvgui {

class CTPWert;

class CMyPlotDocument : public Document {
  Q_OBJECT
 public:
  explicit CMyPlotDocument(std::unique_ptr<CMyPlotDoc> plot);
  ~CMyPlotDocument() override;
  CMyPlotDoc& plot() const { return *m_plot; }
  QStringList shownFiles() const override;

 private:
  std::unique_ptr<CMyPlotDoc> m_plot;
};

// One drawing of the sheet: the painter on the device and the device's description.
struct PlotDrawing {
  QPainter& qpainter;
  Painter& sheet;
  PlotDevice device;
};

// Command numbers of the shared display commands.
enum PlotCommand : int {
  kCmdShowHeaders = 33074,
  kCmdShowSection = 33210,
  kCmdAxisFont = 33218,
  kCmdLineWidth = 33088,
  kCmdBackgroundColour = 32824,
  kCmdMarkColour = 33268,
  kCmdSaveGraphicAs = 33066,
  kCmdChannelCompare = 33298,
};

class CMyPlotView : public View {
  Q_OBJECT
 public:
  explicit CMyPlotView(CMyPlotDocument* doc, QWidget* parent = nullptr, std::string kind = {});
  ~CMyPlotView() override;

  CMyPlotDoc& plotDoc() const;
  const std::string& kind() const { return m_kind; }

  // The compound-channel groups ("cc.txt" beside the plot's first file).
  void LoadChannelGroups();
  const std::vector<CCompChan>& channelGroups() const { return m_groups; }
  int groupIndex() const { return m_groupIndex; }
  virtual void SelectChannelGroup(int step);
  // "Kanal-Vergleich": a page per stored channel group; plots that have no such output keep
  // the command without effect.
  virtual void OnChannelComparison() {}

  // The first step of every drawing: the sheet laid out for this device.
  void LayoutPage(PlotDrawing& d);
  // The whole sheet on a device: background, then the derived view's drawing.
  void DrawSheet(QPainter& p, bool isPrinter, QSize client);
  QImage RenderImage(QSize size);
  // Prints one page on the printer in the document's orientation; false when it cannot paint.
  bool Print(QPrinter& printer);

  // Edits the annotation under the device point or adds a new one there; the item, or null
  // when a new one was cancelled.
  CGraphText3* AddTextAnnotation(QPoint devicePoint);

  bool RemoveFile(int index);
  // Saves the plot as a picture, asking for the name unless the output is unattended. A plot
  // that names its pictures otherwise overrides it ("Graphik speichern unter" calls it).
  virtual bool SaveGraphicAs();
  // The writing half: the picture at the document's size (or the window's) to `path`.
  bool SavePicture(const QString& path, const std::string& encoderKey);

  void OnShowHeaders();
  void OnShowSection();
  void OnAxisFont();
  void OnLineWidth();
  void OnBackgroundColour();
  void OnMarkColour();

  // The main window's value pane; when its value window is closed every view that shows it
  // hears of it (OnValueWindowClosed).
  void SetValuePane(CTPWert* pane, QDockWidget* dock);
  CTPWert* ValuePane() const;
  virtual void OnValueWindowClosed() {}

 protected:
  // What the derived view draws after LayoutPage (axes, texts, curves).
  virtual void OnDraw(PlotDrawing& d) = 0;
  // Runs before every drawing and print, ahead of the page layout; a plot that follows
  // settings changed elsewhere reads them here.
  virtual void BeforeLayout() {}
  // The dialogs of the commands; tests replace them.
  virtual std::optional<QFont> ChooseFont(const QFont& initial);
  // A sheet font through the font dialog, its size in points on this screen; false on cancel.
  bool ChooseSheetFont(LogFontDesc& font);
  virtual std::optional<std::uint32_t> ChooseColour(std::uint32_t initial);
  virtual std::optional<int> ChooseLineWidth(int initial);
  virtual bool EditText(std::string& text, int& angle, std::uint32_t& colour);

  void paintEvent(QPaintEvent* event) override;
  void redrawAll();

 private:
  void RegisterCommands();
  std::string m_kind;
  std::vector<CCompChan> m_groups;
  int m_groupIndex = -1;
  bool m_hasGroups = false;
  QPointer<CTPWert> m_valuePane;
  QPointer<QDockWidget> m_valueDock;
};

}  // namespace kvgui
