/*
 * Brings each message to one UserReport: show packs its arguments into a MessageRequest and calls
 * the virtual ask, where the classes differ. userReport picks the receiver, the calling thread's
 * pointer first and then the process-wide one. ScopedUserReport and ThreadUserReport swap one of
 * these pointers and put the earlier value back, so nested ones must end in reverse order. The
 * pointers own nothing: a report has to outlive its installation.
 */
#include "platform/UserReport.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace kv {
namespace {
StderrUserReport gStderrReport;
// Never null: it starts at the stderr report, and setUserReport turns null into that one, so
// userReport can dereference it untested. It is atomic because threads may read it while another
// installs a report.
std::atomic<UserReport*> gReport{&gStderrReport};
}  // namespace

MsgAnswer firstAnswerOf(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel: return MsgAnswer::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
    case MsgButtons::RetryCancel: return MsgAnswer::Retry;
    case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
  }
  // Reached only by a value outside the enumeration, since each button set has its case above.
  return MsgAnswer::Ok;
}

MsgAnswer UserReport::show(std::string_view text, std::string_view caption, MsgIcon icon,
                           MsgButtons buttons) {
  return show(text, caption, icon, buttons, firstAnswerOf(buttons));
}

MsgAnswer UserReport::show(std::string_view text, std::string_view caption, MsgIcon icon,
                           MsgButtons buttons, MsgAnswer defaultAnswer) {
  MessageRequest r;
  r.text = std::string(text);
  r.caption = std::string(caption);
  r.icon = icon;
  r.buttons = buttons;
  r.defaultAnswer = defaultAnswer;
  return ask(r);
}

MsgAnswer StderrUserReport::ask(const MessageRequest& request) {
  // One line per message, whatever line breaks the message box would show.
  std::string text = request.text;
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  std::string caption = request.caption;
  while (!caption.empty() && caption.back() == ' ') caption.pop_back();
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  return request.defaultAnswer;
}

MsgAnswer CountingUserReport::ask(const MessageRequest& request) {
  // Counted before it is passed on, so a message counts even if the next report throws.
  ++m_count;
  return m_next.ask(request);
}

MsgAnswer ScriptedUserReport::ask(const MessageRequest& request) {
  // One lock covers recording and answering, so with several threads the order of the requests
  // matches the order in which answers are taken.
  std::lock_guard lock(m_mutex);
  m_requests.push_back(request);
  // The request is recorded by now, so requests() also shows those that got the default answer.
  if (m_answers.empty()) return request.defaultAnswer;
  MsgAnswer a = m_answers.front();
  m_answers.pop_front();
  return a;
}

void ScriptedUserReport::queueAnswer(MsgAnswer a) {
  std::lock_guard lock(m_mutex);
  m_answers.push_back(a);
}

std::vector<MessageRequest> ScriptedUserReport::requests() const {
  std::lock_guard lock(m_mutex);
  // Returns a copy made under the lock; later messages do not change it.
  return m_requests;
}

std::vector<std::string> ScriptedUserReport::texts() const {
  std::lock_guard lock(m_mutex);
  std::vector<std::string> out;
  for (const auto& r : m_requests) out.push_back(r.text);
  return out;
}

void ScriptedUserReport::clear() {
  std::lock_guard lock(m_mutex);
  m_requests.clear();
  m_answers.clear();
}

namespace {
// Each thread has its own pointer, null at first, so a new thread does not inherit the report of
// the one that started it and uses the process-wide one.
thread_local UserReport* tThreadReport = nullptr;
}  // namespace

UserReport& userReport() { return tThreadReport ? *tThreadReport : *gReport.load(); }
void setUserReport(UserReport* report) { gReport.store(report ? report : &gStderrReport); }

// The old pointer is read before the new one is stored; the destructor needs it.
ScopedUserReport::ScopedUserReport(UserReport& r) : m_previous(gReport.load()) { setUserReport(&r); }
ScopedUserReport::~ScopedUserReport() { setUserReport(m_previous); }

// Touches only the pointer of the constructing thread, so the object must be destroyed on that
// same thread.
ThreadUserReport::ThreadUserReport(UserReport& r) : m_previous(tThreadReport) { tThreadReport = &r; }
ThreadUserReport::~ThreadUserReport() { tThreadReport = m_previous; }

}  // namespace kv
