#pragma once
// The scrolling text summary of the counting-result windows: one line every 20 pixels from
// (10, 10) in the fixed-pitch font, on a canvas of a given width and the lines' height.
#include <QScrollArea>
#include <QStringList>

#include "gui/framework/Document.h"

class QPainter;

class CCountingSummaryPane : public QScrollArea {
  Q_OBJECT
 public:
  explicit CCountingSummaryPane(QWidget* parent = nullptr);

  // The lines and the canvas width; the height is the last line's position + 20.
  void SetLines(const QStringList& lines, int width);
  const QStringList& Lines() const { return m_lines; }
  // Page up/down and line up/down, as the arrow and page keys scroll.
  void ScrollPageUp();
  void ScrollPageDown();
  void ScrollLineUp();
  void ScrollLineDown();

  // Draws lines at x 10, y 10, 30, ... with `p`'s current pen in the fixed-pitch font.
  static void DrawLines(QPainter& p, const QStringList& lines);

 private:
  QStringList m_lines;
};

// The view of the counting-result windows: the summary pane filling the view, the page and
// arrow keys scrolling it, and the counting toolbar shown while the view is active.
class CCountingSummaryView : public kvgui::View {
  Q_OBJECT
 public:
  // `width` is the canvas width of the summary.
  CCountingSummaryView(kvgui::Document* doc, int width);
  virtual QStringList SummaryLines() const = 0;
  void onInitialUpdate() override;
  void onUpdate(kvgui::View* sender, int hint) override;
  void onActivateView(bool active) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  CCountingSummaryPane* Pane() const { return m_pane; }

 private:
  CCountingSummaryPane* m_pane;
  int m_width;
};
