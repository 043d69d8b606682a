#pragma once
// The MDI child window of a document's view. Closing the last frame of a modified document asks
// whether to save it; the document goes away with its last frame.
#include <QMdiSubWindow>
#include <QPointer>

#include "gui/framework/Document.h"

namespace kvgui {

class View;

class ChildFrame : public QMdiSubWindow {
  Q_OBJECT
 public:
  explicit ChildFrame(QWidget* parent = nullptr);
  void setView(View* view);
  View* view() const { return m_view; }
  // Closes without the save question (the caller has already asked).
  void closeWithoutAsking();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  QPointer<View> m_view;
  bool m_asked = false;
};

}  // namespace kvgui
