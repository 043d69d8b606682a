#pragma once
// The scrolling text summary of the document windows: one line every 20 pixels from (10, 10)
// in the fixed-pitch font. The canvas is as wide as the window, or as the longest line when
// that is wider (then it scrolls), and as high as the lines.
#include <QScrollArea>
#include <QStringList>

#include "gui/framework/Document.h"

class QPainter;

// A summary line in the language in use (labels, yes/no and table headings).
QString TranslateSummaryLine(const QString& line);

class CSummaryPane : public QScrollArea {
  Q_OBJECT
 public:
  explicit CSummaryPane(QWidget* parent = nullptr);

  void SetLines(const QStringList& lines);
  const QStringList& Lines() const { return m_lines; }
  // The canvas size the lines need: the longest line's width with the margins, and the last
  // line's position + 20.
  QSize TextSize() const;
  // Page up/down and line up/down, as the arrow and page keys scroll.
  void ScrollPageUp();
  void ScrollPageDown();
  void ScrollLineUp();
  void ScrollLineDown();

  // Draws lines at x 10, y 10, 30, ... with `p`'s current pen in the fixed-pitch font; returns
  // the y of the line after the last.
  static int DrawLines(QPainter& p, const QStringList& lines);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void FitCanvas();
  QStringList m_lines;
};

// The view of the summary windows: the summary pane filling the view, the page and arrow keys
// scrolling it, and the toolbar of the document kind shown while the view is active.
class CSummaryView : public kvgui::View {
  Q_OBJECT
 public:
  // `toolbar` is the resource number of the main frame's toolbar of this kind.
  CSummaryView(kvgui::Document* doc, int toolbar);
  virtual QStringList SummaryLines() const = 0;
  void onInitialUpdate() override;
  void onUpdate(kvgui::View* sender, int hint) override;
  void onActivateView(bool active) override;
  // Room for the summary as it stands now, within reason.
  QSize sizeHint() const override;
  CSummaryPane* Pane() const { return m_pane; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  CSummaryPane* m_pane;
  int m_toolbar;
};
