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

// What each real control keeps of the grid's control: a link the grid cuts before that
// control goes, so that nothing the real control still does reaches it afterwards.
class CellControlLink {
 public:
  explicit CellControlLink(CGridCellControl& control) : m_control(&control) {}
  CGridCellControl* model() const { return m_control; }
  void detach() { m_control = nullptr; }

 protected:
  CGridCellControl* m_control;
};

class CCellCombo : public QComboBox, public CellControlLink {
  Q_OBJECT
 public:
  CCellCombo(GridWidget* grid, QWidget* parent, CGridCellControl& control);

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  bool endKey(QKeyEvent* event);
  void lostFocus();
  GridWidget* m_grid;
};

class CCellCheck : public QCheckBox, public CellControlLink {
  Q_OBJECT
 public:
  CCellCheck(QWidget* parent, CGridCellControl& control);
};

class CCellButton : public QPushButton, public CellControlLink {
  Q_OBJECT
 public:
  CCellButton(QWidget* parent, CGridCellControl& control);
};

// Qt key and modifiers as the grid's key code (0 when the grid has no code for it) and bits.
int GridKeyOf(int qtKey);
unsigned GridModifiersOf(Qt::KeyboardModifiers modifiers);

}  // namespace kvgui
