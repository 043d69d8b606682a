#pragma once
// A shown grid with known sizes, whose context menu and drags are answered by the test, and
// whose notifications are recorded.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <functional>
#include <vector>

#include "gui/grid/GridWidget.h"

namespace kvtest {

struct GridNotice {
  int code;
  CCellID cell;
  bool operator==(const GridNotice&) const = default;
};

class TestGrid : public kvgui::GridWidget {
 public:
  // rows x columns with the given headings; rows 20 and columns 60 pixels, shown 400 x 300.
  TestGrid(int rows, int columns, int fixedRows = 1, int fixedColumns = 1) : GridWidget(nullptr) {
    SetRowCount(rows);
    SetColumnCount(columns);
    SetFixedRowCount(fixedRows);
    SetFixedColumnCount(fixedColumns);
    for (int r = 0; r < rows; ++r) SetRowHeight(r, 20);
    for (int c = 0; c < columns; ++c) SetColumnWidth(c, 60);
    QObject::connect(this, &GridWidget::notification, [this](int code, CCellID cell) { notices.push_back({code, cell}); });
    QObject::connect(this, &GridWidget::clicked, [this] { ++clicks; });
    resize(400, 300);
    show();
    QApplication::setActiveWindow(this);
    activateWindow();
    setFocus();
    (void)QTest::qWaitForWindowExposed(this);
    ResetScrollBars();
  }

  std::vector<GridNotice> notices;
  int clicks = 0;
  // The context menu: its texts and enabled states, and which one the "person" picks.
  bool menuShown = false;
  QStringList menuTexts;
  std::vector<bool> menuEnabled;
  QString pick;
  // A drag from the grid: the text and the effect to report.
  QString dragged;
  int dragEffect = kDropNone;

  int count(int code) const {
    int n = 0;
    for (const GridNotice& g : notices) n += g.code == code;
    return n;
  }
  // The centre of a cell, in viewport coordinates.
  QPoint centre(int row, int column) const {
    CGridRect r;
    if (!GetCellRect(row, column, r)) return {-1, -1};
    return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
  QRect cellRect(int row, int column) const {
    CGridRect r;
    if (!GetCellRect(row, column, r)) return {};
    return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom));
  }
  void click(int row, int column, Qt::KeyboardModifiers m = {}) {
    QTest::mouseClick(viewport(), Qt::LeftButton, m, centre(row, column));
  }
  // As the window system delivers it: press, release, double click, release.
  void doubleClick(const QPoint& p) {
    QTest::mouseClick(viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(viewport(), Qt::LeftButton, {}, p);
  }

 protected:
  QAction* execContextMenu(QMenu& menu, const QPoint&) override {
    menuShown = true;
    menuTexts.clear();
    menuEnabled.clear();
    QAction* chosen = nullptr;
    for (QAction* a : menu.actions()) {
      menuTexts << a->text();
      menuEnabled.push_back(a->isEnabled());
      if (!pick.isEmpty() && a->text() == pick) chosen = a;
    }
    return chosen;
  }
  int execTextDrag(const QString& text) override {
    dragged = text;
    return dragEffect;
  }
};

}  // namespace kvtest
