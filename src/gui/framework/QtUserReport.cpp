/*
 * Shows a message request as a modal QMessageBox and turns the pressed button back into a
 * kv::MsgAnswer. ask() picks the thread, askHere() builds and runs the box, and the helpers map
 * answers, button sets and icons between the two vocabularies. The mappings towards Qt end in a
 * plain return after the switch, so a value outside the enumeration still gives a usable button or
 * icon.
 */
#include "gui/framework/QtUserReport.h"

#include <QApplication>
#include <QAbstractButton>
#include <QMessageBox>
#include <QThread>

namespace kvgui {

namespace {

QMessageBox::StandardButton toButton(kv::MsgAnswer a) {
  switch (a) {
    case kv::MsgAnswer::Ok: return QMessageBox::Ok;
    case kv::MsgAnswer::Cancel: return QMessageBox::Cancel;
    case kv::MsgAnswer::Yes: return QMessageBox::Yes;
    case kv::MsgAnswer::No: return QMessageBox::No;
    case kv::MsgAnswer::Retry: return QMessageBox::Retry;
    case kv::MsgAnswer::Abort: return QMessageBox::Abort;
    case kv::MsgAnswer::Ignore: return QMessageBox::Ignore;
  }
  return QMessageBox::Ok;
}

QMessageBox::StandardButtons toButtons(kv::MsgButtons b) {
  switch (b) {
    case kv::MsgButtons::Ok: return QMessageBox::Ok;
    case kv::MsgButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case kv::MsgButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case kv::MsgButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case kv::MsgButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case kv::MsgButtons::AbortRetryIgnore:
      return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon toIcon(kv::MsgIcon i) {
  switch (i) {
    case kv::MsgIcon::None: return QMessageBox::NoIcon;
    case kv::MsgIcon::Error: return QMessageBox::Critical;
    case kv::MsgIcon::Warning: return QMessageBox::Warning;
    case kv::MsgIcon::Question: return QMessageBox::Question;
    case kv::MsgIcon::Information: return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

// b is the int that exec() returns; a value that is none of the seven buttons gives the caller's
// fallback.
kv::MsgAnswer fromButton(int b, kv::MsgAnswer fallback) {
  switch (b) {
    case QMessageBox::Ok: return kv::MsgAnswer::Ok;
    case QMessageBox::Cancel: return kv::MsgAnswer::Cancel;
    case QMessageBox::Yes: return kv::MsgAnswer::Yes;
    case QMessageBox::No: return kv::MsgAnswer::No;
    case QMessageBox::Retry: return kv::MsgAnswer::Retry;
    case QMessageBox::Abort: return kv::MsgAnswer::Abort;
    case QMessageBox::Ignore: return kv::MsgAnswer::Ignore;
    default: return fallback;
  }
}

// translate() returns the source text itself when it finds no translation, so such a caption
// passes unchanged.
QString translated(const std::string& s) {
  return QCoreApplication::translate("kolvar", s.c_str());
}

}  // namespace

QtUserReport::QtUserReport(QWidget* parent) : m_parent(parent) {}

kv::MsgAnswer QtUserReport::askHere(const kv::MessageRequest& r) {
  QMessageBox box(toIcon(r.icon), translated(r.caption), translated(r.text), toButtons(r.buttons),
                  m_parent);
  box.setDefaultButton(toButton(r.defaultAnswer));
  // The buttons speak the program's language, not that of the Qt library.
  const std::pair<QMessageBox::StandardButton, const char*> names[] = {
      {QMessageBox::Ok, "OK"},          {QMessageBox::Cancel, "Abbrechen"},
      {QMessageBox::Yes, "&Ja"},        {QMessageBox::No, "&Nein"},
      {QMessageBox::Retry, "&Wiederholen"}, {QMessageBox::Abort, "&Abbrechen"},
      {QMessageBox::Ignore, "&Ignorieren"}};
  // button() returns null for a button that is not in the box, so one list serves every button
  // set: with YesNo only "&Ja" and "&Nein" are applied.
  for (const auto& [button, name] : names)
    if (QAbstractButton* b = box.button(button)) b->setText(translated(name));
  // Closing the box with Escape or its close button counts as Cancel or No where offered.
  const int result = box.exec();
  // For YesNo the fallback is No, so a result without a known button is not taken as consent.
  kv::MsgAnswer fallback = r.buttons == kv::MsgButtons::YesNo ? kv::MsgAnswer::No
                                                              : kv::firstAnswerOf(r.buttons);
  return fromButton(result, fallback);
}

kv::MsgAnswer QtUserReport::ask(const kv::MessageRequest& request) {
  // A blocking queued call to the caller's own thread would deadlock, so the GUI thread takes the
  // direct way.
  if (!qApp || QThread::currentThread() == qApp->thread()) return askHere(request);
  kv::MsgAnswer answer = request.defaultAnswer;
  // The lambda runs in the thread this object lives in, which has to be the GUI thread, with its
  // event loop running to take the call. request and answer can be captured by reference because
  // the worker stays in this call until the lambda has returned.
  QMetaObject::invokeMethod(
      this, [&] { answer = askHere(request); }, Qt::BlockingQueuedConnection);
  return answer;
}

}  // namespace kvgui
