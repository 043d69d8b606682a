#pragma once
// Running a modal dialog in a test as a person does: the test's actions run inside the
// dialog's own event loop once it is shown, and end by pressing a button.
#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <functional>

#include "gui/grid/GridChanCtrl.h"

namespace kvtest {

inline void settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

// `start` opens the dialog modally (doModal, DoModal) and returns its result.
template <class Dialog, class Start>
int runModal(Dialog& dlg, Start start, const std::function<void()>& act) {
  QTimer::singleShot(0, &dlg, [&] {
    (void)QTest::qWaitForWindowExposed(&dlg);
    settle();
    act();
  });
  return start();
}

// A left click in the middle of a channel-grid cell.
inline void clickCell(kvgui::CGridChanCtrl& grid, int row, int column) {
  const auto [x, y] = grid.CellOrigin(row, column);
  const int half = grid.GetLayout().cellSize / 2;
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(x + half, y + half));
}

}  // namespace kvtest
