#pragma once
// CTitleTip: the small pop-up that shows the whole text of a cell whose text is cut off. It
// stays while the pointer is inside its hover area and lets clicks through to the cell below.
#include <QFont>
#include <QRect>
#include <QWidget>

namespace kvgui {

class CTitleTip : public QWidget {
  Q_OBJECT
 public:
  // The tip belongs to `owner` (the grid's viewport), whose client coordinates Show takes.
  explicit CTitleTip(QWidget* owner);

  // Shows the text over the title rectangle when it does not fit into it; the hover area
  // (the title rectangle when empty) is where the pointer may move without hiding it.
  void Show(const QRect& title, const QString& text, int xOffset, const QRect& hover, const QFont& font);
  void Hide();
  // The pointer moved to this point of the owner: hides the tip once it leaves the hover area.
  void PointerMoved(const QPoint& ownerPoint);
  const QString& shownText() const { return m_text; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* m_owner;
  QRect m_hover;
  QString m_text;
  QFont m_font;
};

}  // namespace kvgui
