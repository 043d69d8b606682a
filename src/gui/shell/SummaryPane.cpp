#include "gui/shell/SummaryPane.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include "gui/shell/KolvarApp.h"
#include "gui/shell/MainFrame.h"

namespace {

constexpr int kMargin = 10;
constexpr int kLineStep = 20;

class Canvas : public QWidget {
 public:
  explicit Canvas(CSummaryPane* pane) : m_pane(pane) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    CSummaryPane::DrawLines(p, m_pane->Lines());
  }

 private:
  CSummaryPane* m_pane;
};

QFont SummaryFont() { return QFontDatabase::systemFont(QFontDatabase::FixedFont); }

QString Summary(const QString& s) {
  return QCoreApplication::translate("summary", s.toUtf8().constData());
}

}  // namespace

QString TranslateSummaryLine(const QString& line) {
  // A whole line, else its label up to ": " and a yes/no or a word as its value; the labels'
  // translations keep their width, so the values stay in their column.
  const QString whole = Summary(line);
  if (whole != line) return whole;
  const int colon = line.indexOf(": ");
  if (colon >= 0) return Summary(line.left(colon + 2)) + Summary(line.mid(colon + 2));
  // A table heading: each word in its own column, the first left, the others right aligned.
  QString out = line;
  static const QRegularExpression word("\\S+");
  bool first = true;
  for (auto it = word.globalMatch(line); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    const QString t = Summary(m.captured());
    // The last word (a missing file's mark) has no column after it to keep.
    if (t.size() <= m.capturedLength() || m.capturedEnd() == line.size())
      out.replace(m.capturedStart(), m.capturedLength(),
                  first ? t.leftJustified(m.capturedLength()) : t.rightJustified(m.capturedLength()));
    first = false;
  }
  return out;
}

CSummaryPane::CSummaryPane(QWidget* parent) : QScrollArea(parent) {
  setWidget(new Canvas(this));
  setWidgetResizable(false);
  setFocusPolicy(Qt::NoFocus);
  setFrameShape(QFrame::NoFrame);
  verticalScrollBar()->setSingleStep(kLineStep);
  horizontalScrollBar()->setSingleStep(kLineStep);
  FitCanvas();
}

void CSummaryPane::SetLines(const QStringList& lines) {
  m_lines = lines;
  FitCanvas();
  widget()->update();
}

QSize CSummaryPane::TextSize() const {
  const QFontMetrics fm(SummaryFont());
  int width = 0;
  for (const QString& line : m_lines) width = std::max(width, fm.horizontalAdvance(line));
  return {kMargin + width + kMargin, kMargin + kLineStep * static_cast<int>(m_lines.size()) + kLineStep};
}

void CSummaryPane::FitCanvas() {
  // The window's width when the text fits, the text's when it does not.
  const QSize text = TextSize();
  const QSize room = maximumViewportSize();
  widget()->resize(std::max(text.width(), room.width()), std::max(text.height(), room.height()));
}

void CSummaryPane::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  FitCanvas();
}

int CSummaryPane::DrawLines(QPainter& p, const QStringList& lines) {
  p.setFont(SummaryFont());
  const int ascent = p.fontMetrics().ascent();
  int y = kMargin;
  for (const QString& line : lines) {
    p.drawText(kMargin, y + ascent, line);
    y += kLineStep;
  }
  return y;
}

void CSummaryPane::ScrollPageUp() { verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepSub); }
void CSummaryPane::ScrollPageDown() { verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd); }
void CSummaryPane::ScrollLineUp() { verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub); }
void CSummaryPane::ScrollLineDown() { verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); }

CSummaryView::CSummaryView(kvgui::Document* doc, int toolbar)
    : kvgui::View(doc), m_pane(new CSummaryPane(this)), m_toolbar(toolbar) {
  setFocusPolicy(Qt::StrongFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_pane);
}

void CSummaryView::onInitialUpdate() { onUpdate(nullptr, 0); }

void CSummaryView::onUpdate(kvgui::View*, int) {
  QStringList lines = SummaryLines();
  for (QString& line : lines) line = TranslateSummaryLine(line);
  m_pane->SetLines(lines);
  update();
}

QSize CSummaryView::sizeHint() const {
  // The whole text when it is small; long file tables scroll.
  const QSize text = m_pane->TextSize();
  return {std::clamp(text.width(), 320, 900), std::clamp(text.height(), 160, 480)};
}

void CSummaryView::onActivateView(bool active) {
  if (!active) return;
  if (CKolvarApp* app = CKolvarApp::instance())
    if (CMainFrame* main = app->MainFrame()) main->ShowDocToolbar(m_toolbar);
  setFocus();
}

void CSummaryView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_PageUp: m_pane->ScrollPageUp(); break;
    case Qt::Key_PageDown: m_pane->ScrollPageDown(); break;
    case Qt::Key_Up: m_pane->ScrollLineUp(); break;
    case Qt::Key_Down: m_pane->ScrollLineDown(); break;
    default: break;
  }
  kvgui::View::keyPressEvent(event);
}
