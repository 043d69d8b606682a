#pragma once
// GridWidget: the program's table control, a scroll area over a CGrid. Dialogs place it like
// any widget and fill it through the CGrid operations; it paints only the cells inside the
// area to repaint, follows the mouse state machine (select, resize borders, drag), the keys,
// the wheel and the context menu, hosts the in-place editor, the title tip and the real
// in-cell controls, takes text drops, and prints itself.
//
// The owner learns of the user's actions through `notification` (the code and the cell, see
// GridNotifyCode) and, after every click on a cell, through `clicked`, delivered once the
// click has been handled.
#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QList>
#include <QPixmap>
#include <QPointer>

#include <map>
#include <memory>
#include <vector>

#include "core/tables/Grid.h"
#include "gui/framework/WindowTexts.h"
#include "gui/grid/InPlaceEdit.h"

class QMenu;
class QAction;
class QPagedPaintDevice;
class QPainter;
class QRubberBand;

namespace kvgui {

class CTitleTip;

class GridWidget : public QAbstractScrollArea, public CGrid, public FixedTexts {
  Q_OBJECT
 public:
  explicit GridWidget(QWidget* parent = nullptr, int rows = 0, int columns = 0, int fixedRows = 0,
                      int fixedColumns = 0);
  ~GridWidget() override;

  // A table's headings are its fixed rows; its fixed columns hold data (channel names), which
  // stay as they are.
  void TranslateFixedTexts(const std::function<QString(const QString&)>& translated) override;

  // Pictures for the cells' image indices.
  void setImages(const QList<QPixmap>& images);
  // The font of the grid and every cell; sets the margin and the default sizes.
  void setGridFont(const QFont& font);

  // Prints on a printer the person chooses; the page count printed, 0 when cancelled.
  int Print();
  // Prints every page on the device (a printer or a PDF writer).
  int printTo(QPagedPaintDevice& device);
  // Printing in steps, for devices of any kind: the page count for a paper of that many
  // device pixels (0: nothing to print), and one page painted on it.
  int beginPrinting(const QSize& paperPixels);
  void printPage(QPainter& painter, int page);
  void endPrinting();

  // The cells the last paint drew (headings included).
  int paintedCellCount() const { return m_paintedCells; }
  // The real control that shows an in-cell control, for tests and for owners that style it.
  QWidget* controlWidget(int row, int column) const;
  CInPlaceEdit* inPlaceEditor() const { return m_editor; }
  CTitleTip* titleTip() const { return m_titleTip; }
  // A picture of the focus cell as it is drawn, for dragging it; `hotSpot` becomes the cell's
  // size. A null pixmap when there is no focus cell or it has no rectangle.
  virtual QPixmap CreateDragImage(QPoint* hotSpot);

  // Conversions between the grid's colours and fonts and Qt's.
  static QColor toQColor(GridColour colour);
  static GridColour fromQColor(const QColor& colour);
  QFont toQFont(const CGridFont& font) const;
  static CGridFont fromQFont(const QFont& font);

 signals:
  void notification(int code, CCellID cell);
  void clicked();

 protected:
  // Painting; virtual so that a grid with cells of its own look can draw them.
  virtual void OnDraw(QPainter& painter, const QRect& clip);
  virtual bool DrawFixedCell(QPainter& painter, int row, int column, const CGridRect& rect, bool printing);
  virtual bool DrawCell(QPainter& painter, int row, int column, const CGridRect& rect, bool printing);
  // Printing steps.
  virtual void PrintHeader(QPainter& painter, const QRect& rect, int page);
  virtual void PrintColumnHeadings(QPainter& painter);
  virtual void PrintFooter(QPainter& painter, const QRect& rect, int page);
  // Runs the context menu; the chosen action or nullptr. Tests answer it without a screen.
  virtual QAction* execContextMenu(QMenu& menu, const QPoint& globalPos);
  // Runs a drag of text from the grid; the effect the drop reported.
  virtual int execTextDrag(const QString& text);

  // The window's part of CGrid.
  void InvalidateRect(const CGridRect& rect) override;
  void InvalidateAll() override;
  void ScrollArea(int dx, int dy, const CGridRect& area) override;
  void ScrollBarsChanged() override;
  void ControlCreated(CGridCellControl& control) override;
  void ControlDestroyed(CGridCellControl& control) override;
  void ControlChanged(CGridCellControl& control) override;
  void TakeFocus() override;
  void HideTitleTip() override;
  void BeginWaitCursor() override;
  void EndWaitCursor() override;
  bool MeasureText(std::string_view text, const CGridFont& font, CGridSize& size) const override;
  int ComboFieldHeight() const override;
  void CreateInPlaceEditControl(const CGridRect& rect, unsigned style, int id, int row, int column,
                                const std::string& text, int key, std::string_view typed) override;
  bool SetClipboardText(const std::string& text) override;
  bool GetClipboardText(std::string& text) const override;
  bool ClipboardHasText() const override;
  int DoDragDrop(const std::string& text) override;
  void SendMessageToParent(int row, int column, int code) override;

  // Qt events.
  bool event(QEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 public:
  // The auto-scroll step the timer takes every TimerInterval ms while a selection is dragged
  // beyond the window (public so that tests can take it without waiting).
  void autoScrollStep();
  bool autoScrollRunning() const { return m_timerId != 0; }

 private:
  friend class CInPlaceEdit;
  void syncControl(CGridCellControl& control, QWidget* widget);
  void hoverDividers(CGridPoint point);
  void showTrackingLine(bool vertical, int at);
  void hideTrackingLine();
  void stopAutoScroll();
  void releaseCapture();
  CGridSystemColours systemColours() const;
  void drawText(QPainter& painter, const QRect& rect, const std::string& text, unsigned format) const;
  void drawImage(QPainter& painter, QRect& rect, int image) const;
  void printRows(QPainter& painter, int first, int last, int pageHeight);
  void printGridLines(QPainter& painter, const CGridRect& rect, int row, int column, bool firstRowOfPage);
  static unsigned modifiersOf(Qt::KeyboardModifiers m);

  std::map<CGridCellControl*, QWidget*> m_controlWidgets;
  QList<QPixmap> m_images;
  QPointer<CInPlaceEdit> m_editor;
  CTitleTip* m_titleTip = nullptr;
  QRubberBand* m_trackingLine = nullptr;
  QPoint m_leftClickDownPoint, m_lastMousePoint, m_cursorPos;
  QRect m_clamp;  // where the pointer is held while a border is dragged
  bool m_clamped = false;
  int m_timerId = 0;
  int m_paintedCells = 0;
  bool m_syncingScrollBars = false;
  bool m_printing = false;
  bool m_waitCursor = false;
  mutable int m_comboFieldHeight = 0;
  mutable CGridFont m_measureFont;
  mutable std::unique_ptr<QFontMetrics> m_measure;
  // Printing state between beginPrinting and endPrinting.
  struct PrintState {
    QFont font;
    QSize charSize;
    QSize logicalPage;
    QSize paper;
    int pageHeight = 0;
    std::vector<std::pair<int, int>> pages;
  } m_print;
};

}  // namespace kvgui

Q_DECLARE_METATYPE(CCellID)
