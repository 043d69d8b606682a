/*
 * A frameless tool-tip window laid over a cell whose text does not fit. Show decides whether it is
 * needed and places it, PointerMoved closes it once the pointer leaves the hover area, and
 * paintEvent draws the text and font that Show kept.
 */
#include "gui/grid/TitleTip.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>

#include "core/tables/GridGeometry.h"

namespace kvgui {

CTitleTip::CTitleTip(QWidget* owner)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus), m_owner(owner) {
  setObjectName(QStringLiteral("CTitleTip"));
  // Clicks go through to the cell below; showing the tip never takes the focus.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::ToolTipBase);
  setForegroundRole(QPalette::ToolTipText);
}

void CTitleTip::Show(const QRect& title, const QString& text, int xOffset, const QRect& hover, const QFont& font) {
  if (title.isEmpty()) return;
  m_hover = hover.isEmpty() ? title : hover;
  // The hover area is renewed even while a tip is up, but its text and place then stay; with no
  // focused widget in the program no tip opens.
  if (isVisible() || !QApplication::focusWidget()) return;
  const QString shown = QLatin1Char(' ') + text + QLatin1Char(' ');
  const QFontMetrics fm(font);
  const int width = fm.horizontalAdvance(shown);
  if (!TitleTipNeeded(title.left(), title.right(), xOffset, width, 0)) return;
  m_text = shown;
  m_font = font;
  const QPoint at = m_owner->mapToGlobal(QPoint(title.left() + xOffset, title.top()));
  setGeometry(at.x(), at.y(), width + xOffset, title.height());
  show();
  raise();
}

void CTitleTip::Hide() {
  if (isVisible()) hide();
}

void CTitleTip::PointerMoved(const QPoint& ownerPoint) {
  if (isVisible() && !m_hover.contains(ownerPoint)) Hide();
}

void CTitleTip::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setFont(m_font);
  p.setPen(palette().color(QPalette::ToolTipText));
  // A one-pixel pen draws the right and bottom edges just outside the given size, so the frame is
  // one pixel smaller to stay visible.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

}  // namespace kvgui
