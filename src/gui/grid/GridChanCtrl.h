#pragma once
// CGridChanCtrl: the channel grid of the channel-selection dialogs, a scroll area over the
// CChannelGrid model. Square cells (row = channel, column = file) that the person selects by
// clicking, dragging, or through a row or column title; selected cells take the colours of
// the program's 16-colour table and show a check mark (sorted mode) or their place in the
// selection (ordered mode); unavailable cells are grey and crossed out. A cell's text up to
// its first line feed is its tool tip; the whole text goes to the information line.
//
//   grid.AddRow("Kraft"); ...; grid.AddColumn("a.rsp", true);   // lay out after the last one
//   grid.SelectCell(0, 0);
//   connect(&grid, &CGridChanCtrl::gridSelChanged, ...);         // with Notify set
//
// With EarlierForm set it is the earlier channel grid: colours without offset, notification
// always on, and a right click names the rows after a column's cells.
#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QPointer>

#include <array>

#include "core/tables/ChannelGrid.h"

#include <QLineEdit>

namespace kvgui {

class CGridChanCtrl : public QAbstractScrollArea, public CChannelGrid {
  Q_OBJECT
 public:
  explicit CGridChanCtrl(QWidget* parent = nullptr);
  ~CGridChanCtrl() override;

  void AddColumn(const std::string& title, bool layOut = false);
  void AddRow(const std::string& title, bool layOut = false);
  // Fonts, layout and palette; scrolls back to the start.
  void Initialize();
  void SetFontName(const QString& name);
  void SetFontHeight(int height);
  void ShiftPalette(int start);
  // The line that shows the text of the cell under the mouse.
  void SetInfoEdit(QLineEdit* edit) { m_infoEdit = edit; }
  // Kept for owners that name a second receiver; the signal reaches every connected one.
  void SetNotifyWindow(QObject* window) { m_notifyWindow = window; }
  std::string GetInfoText() const { return InfoText(); }
  // The table operations that change titles, rows or columns lay the grid out again.
  bool SetColumnTitle(int i, const std::string& text);
  bool SetRowTitle(int i, const std::string& text);
  bool RenameColumn(const std::string& from, const std::string& to);
  bool RenameRow(const std::string& from, const std::string& to);
  bool DeleteColumn(int i);
  bool DeleteColumnByTitle(const std::string& title);
  bool DeleteRow(int i);
  bool DeleteRowByTitle(const std::string& title);
  // The stored form with this window's font; a loaded grid is laid out in its font.
  std::string Serialize() const;
  bool Load(std::string_view bytes);
  const std::array<QColor, 16>& Palette() const { return m_palette; }

  // Paints the grid as the screen shows it (tests look at the pixels).
  void Draw(QPainter& painter);
  QImage renderImage();

  int FontHeight = 14;
  QString FontName = QStringLiteral("Arial");

 signals:
  // The selection list changed (an entry came or went).
  void gridSelChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void changeEvent(QEvent* event) override;

 private:
  void syncScrollBars();
  void createFonts();
  QFont m_textFont, m_titleFont;
  bool m_fontsMade = false;
  std::array<QColor, 16> m_palette;
  QPointer<QLineEdit> m_infoEdit;
  QPointer<QObject> m_notifyWindow;
  bool m_syncing = false;
};

}  // namespace kvgui
