/*
 * Keeps an enabled flag per tab and turns back any switch to a disabled tab. m_enabled runs
 * parallel to the tab indices, and m_previous remembers the tab to return to. Both have to be
 * right before Qt reports a change, because onCurrentChanged consults them.
 */
#include "gui/dialogs/XTabCtrl.h"

#include <QTabBar>

namespace kvgui {

CXTabCtrl::CXTabCtrl(QWidget* parent) : QTabWidget(parent) {
  connect(this, &QTabWidget::currentChanged, this, &CXTabCtrl::onCurrentChanged);
}

int CXTabCtrl::AddTab(QWidget* page, const QString& caption, int /*image*/) {
  // Adding the first tab makes it current and emits currentChanged at once, so its flag must
  // already exist.
  m_enabled.push_back(true);
  const int index = addTab(page, caption);
  if (count() == 1) m_previous = index;
  return index;
}

void CXTabCtrl::EnableTab(int index, bool enabled) {
  if (index < 0 || index >= static_cast<int>(m_enabled.size())) return;
  if (m_enabled[static_cast<std::size_t>(index)] == enabled) return;
  m_enabled[static_cast<std::size_t>(index)] = enabled;
  setTabEnabled(index, enabled);
  tabBar()->update();
}

bool CXTabCtrl::IsTabEnabled(int index) const {
  return index >= 0 && index < static_cast<int>(m_enabled.size()) && m_enabled[static_cast<std::size_t>(index)];
}

bool CXTabCtrl::DeleteTab(int index) {
  if (index < 0 || index >= static_cast<int>(m_enabled.size())) return false;
  m_enabled.erase(m_enabled.begin() + index);
  removeTab(index);
  // currentIndex() is -1 once the last tab is gone; m_previous then falls back to 0.
  m_previous = currentIndex() < 0 ? 0 : currentIndex();
  return true;
}

void CXTabCtrl::DeleteAllTabs() {
  m_enabled.clear();
  clear();
  m_previous = 0;
}

bool CXTabCtrl::SelectTab(int index) {
  if (!IsTabEnabled(index)) return false;
  if (currentIndex() == index) return true;
  setCurrentIndex(index);
  // The change handler may have switched back, so the result is checked again.
  return currentIndex() == index;
}

void CXTabCtrl::onCurrentChanged(int index) {
  if (m_reverting || index < 0) return;
  if (!IsTabEnabled(index)) {
    // Switching back emits currentChanged again; the flag makes that nested call return at once.
    m_reverting = true;
    setCurrentIndex(m_previous);
    m_reverting = false;
    return;
  }
  m_previous = index;
}

}  // namespace kvgui
