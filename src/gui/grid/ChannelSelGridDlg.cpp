/*
 * Stretches the channel grid over the whole widget at each resize and relays its selection signal
 * under the same name.
 */
#include "gui/grid/ChannelSelGridDlg.h"

namespace kvgui {

CChannelSelGridDlg::CChannelSelGridDlg(QWidget* parent) : QWidget(parent), m_grid(new CGridChanCtrl(this)) {
  connect(m_grid, &CGridChanCtrl::gridSelChanged, this, &CChannelSelGridDlg::gridSelChanged);
}

void CChannelSelGridDlg::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  m_grid->setGeometry(rect());
}

}  // namespace kvgui
