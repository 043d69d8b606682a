#pragma once
// CChildFrameTab: the MDI child window of the tabbed document; it adds nothing to the
// framework's child frame.
#include "gui/framework/ChildFrame.h"

class CChildFrameTab : public kvgui::ChildFrame {
  Q_OBJECT
 public:
  using kvgui::ChildFrame::ChildFrame;
};
