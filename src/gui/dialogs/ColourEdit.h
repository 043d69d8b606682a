#pragma once
// An edit field with a background colour of the caller's choice (the iteration pages mark
// their state with it). Until a colour is set it looks like any edit; the text colour is never
// changed.
#include <QColor>
#include <QLineEdit>

class CColourEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit CColourEdit(QWidget* parent = nullptr);
  void SetBkColor(const QColor& colour);
  // Whether a colour was set; without one the parent's colouring applies.
  bool HasBrush() const { return m_hasBrush; }
  QColor BkColor() const { return m_colour; }

 private:
  QColor m_colour;
  bool m_hasBrush = false;
};
