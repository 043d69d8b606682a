/*
 * Colours the field through the Base role of its own palette, leaving the other roles alone.
 */
#include "gui/dialogs/ColourEdit.h"

CColourEdit::CColourEdit(QWidget* parent) : QLineEdit(parent) {}

void CColourEdit::SetBkColor(const QColor& colour) {
  m_colour = colour;
  m_hasBrush = true;
  QPalette p = palette();
  p.setColor(QPalette::Base, colour);
  setPalette(p);
  update();
}
