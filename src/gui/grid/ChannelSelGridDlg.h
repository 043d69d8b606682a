#pragma once
// CChannelSelGridDlg: one page of the channel selection of a matrix plot, a child widget
// whose only content is a channel grid that fills it. The grid's selection-changed signal is
// passed on as the page's own.
#include <QWidget>

#include "gui/grid/GridChanCtrl.h"

namespace kvgui {

class CChannelSelGridDlg : public QWidget {
  Q_OBJECT
 public:
  explicit CChannelSelGridDlg(QWidget* parent = nullptr);
  CGridChanCtrl& Grid() { return *m_grid; }
  // The tab control the page was put in (kept for the owner; not read).
  QWidget* TabControl = nullptr;

 signals:
  void gridSelChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  CGridChanCtrl* m_grid;
};

}  // namespace kvgui
