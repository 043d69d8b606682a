#pragma once
// Message boxes for the GUI-free layers: kv::UserReport shown as a QMessageBox. A request from
// a worker thread is shown by the GUI thread, and the worker waits for the answer. Texts and
// captions pass through the translation, so a loaded language shows its own wording.
#include <QObject>

#include "platform/UserReport.h"

class QWidget;

namespace kvgui {

class QtUserReport final : public QObject, public kv::UserReport {
  Q_OBJECT
 public:
  explicit QtUserReport(QWidget* parent = nullptr);
  kv::MsgAnswer ask(const kv::MessageRequest& request) override;
  void setParentWidget(QWidget* w) { m_parent = w; }

 private:
  kv::MsgAnswer askHere(const kv::MessageRequest& request);
  QWidget* m_parent;
};

}  // namespace kvgui
