#pragma once
// CGenDockablePane: a dockable pane of the main frame that hosts one ordinary window (the
// values window, the explorer, the endurance monitor) and keeps it filling the pane.
#include <QDockWidget>

class CGenDockablePane : public QDockWidget {
  Q_OBJECT
 public:
  CGenDockablePane(const QString& caption, int id, QWidget* parent);
  // The pane takes the hosted window's size.
  void SetHostedWindow(QWidget* w);
  QWidget* HostedWindow() const { return widget(); }
  // Shows the pane when hidden (a floating pane comes forward) and gives its window the focus.
  void ShowAndFocus();
  int Id() const { return m_id; }

 private:
  int m_id;
};
