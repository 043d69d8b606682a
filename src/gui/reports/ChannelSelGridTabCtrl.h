#pragma once
// CChannelSelGridTabCtrl: the tab control of the channel selection's family; a CXTabCtrl
// with one further value that its owner may set.
#include "gui/dialogs/XTabCtrl.h"

namespace kvgui {

class CChannelSelGridTabCtrl : public CXTabCtrl {
  Q_OBJECT
 public:
  using CXTabCtrl::CXTabCtrl;
  void SetValue(int value) { m_value = value; }

 private:
  int m_value = 0;
};

}  // namespace kvgui
