#pragma once
// CGridDlg: the table that dialogs embed. A borderless child widget holding one GridWidget
// (`Grid`), laid over a placeholder widget of the owning dialog; the owner fills and reads it
// through the typed accessors of CGridTable (or the grid itself) and learns of the person's
// changes through `gridNotify`, which passes on three of the grid's notifications (cell
// modified 0x300, focus leaving -100, double click -130) under the placeholder's control id.
//
// Calling order of an owner:
//   CGridDlg m_table;                                  // a member, no parent
//   m_table.CreateOnControl(placeholder, this);        // in the owner's set-up
//   m_table.InitGrid(rows, columns, 1, 1);
//   m_table.SetItemText(0, 1, "Kanal"); ...            // headings, types, values
//   m_table.Grid->AutoSize();
//   connect(&m_table, &CGridDlg::gridNotify, ...);     // re-read on 0x300
//
// The table follows the placeholder's geometry by itself (a placeholder in a layout moves the
// table with it); owners that place controls by hand may call MoveTo from their resizeEvent.
//
// Return and Escape pressed inside the table stay in the table (they end an edit) and never
// reach the owner's default or cancel button.
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include "core/tables/GridTable.h"
#include "gui/grid/GridWidget.h"

namespace kvgui {

// Control ids stand where the old dialog templates numbered their controls: a widget carries
// its id as the property "controlId"; -1 when it has none.
int ControlIdOf(const QWidget* widget);
void SetControlId(QWidget* widget, int id);
// A push button of a dialog with its control id; never the default button by itself.
QPushButton* MakeDialogButton(QWidget* parent, int id, const QString& text);

class CGridDlg : public QWidget, public CGridTable {
  Q_OBJECT
 public:
  static constexpr int kGridControlId = 683;

  explicit CGridDlg(QWidget* parent = nullptr);
  ~CGridDlg() override;

  // Lays the table over the placeholder as a child of `parent` and shows it; true, and
  // nothing else, when it is placed already. The placeholder stays where it is (hidden
  // behind the table).
  bool CreateOnControl(QWidget* placeholder, QWidget* parent);
  // The same over a rectangle of the parent, without a placeholder.
  bool CreateAt(const QRect& rect, QWidget* parent);
  bool IsCreated() const { return m_created; }
  // Moves the table onto the control's rectangle (in the parent's coordinates).
  void MoveToControl(QWidget* control);
  // Moves `second` (the placeholder, when given), then the table, onto the rectangle. Owners
  // call it from their resizeEvent.
  void MoveTo(const QRect& rect, QWidget* second = nullptr);

  GridWidget* const Grid;
  int PlaceholderId = -1;
  QPointer<QWidget> PlaceholderWnd;

 signals:
  // The forwarded notification: the placeholder's id (or this widget's own id without one),
  // the grid's code, the cell, and the sender (the placeholder, or this widget).
  void gridNotify(int controlId, int code, CCellID cell, QWidget* sender);

 protected:
  void Repaint() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void onGridNotification(int code, CCellID cell);
  bool m_created = false;
};

}  // namespace kvgui
