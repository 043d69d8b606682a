#pragma once
// The real controls over List, Check, Button and ListText cells. Each shows a
// CGridCellControl of the grid and hands the person's actions back to it; the grid keeps the
// control's value and place.
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

class CGridCellControl;

namespace kvgui {

class GridWidget;

class CCellCombo : public QComboBox {
  Q_OBJECT
 public:
  CCellCombo(GridWidget* grid, QWidget* parent, CGridCellControl& control);
  CGridCellControl& model() const { return *m_control; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool endKey(QKeyEvent* event);
  GridWidget* m_grid;
  CGridCellControl* m_control;
};

class CCellCheck : public QCheckBox {
  Q_OBJECT
 public:
  CCellCheck(QWidget* parent, CGridCellControl& control);
  CGridCellControl& model() const { return *m_control; }

 private:
  CGridCellControl* m_control;
};

class CCellButton : public QPushButton {
  Q_OBJECT
 public:
  CCellButton(QWidget* parent, CGridCellControl& control);
  CGridCellControl& model() const { return *m_control; }

 private:
  CGridCellControl* m_control;
};

// Qt key and modifiers as the grid's key code (0 when the grid has no code for it) and bits.
int GridKeyOf(int qtKey);
unsigned GridModifiersOf(Qt::KeyboardModifiers modifiers);

}  // namespace kvgui
