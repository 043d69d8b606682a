#pragma once
// How the GUI-free layers put a question or a message in front of a person.
//
// Where the program shows a message box, core calls UserReport with the text, caption, icon and
// buttons and gets the answer back. The GUI shows a message box; a run without a display writes
// to stderr and takes the default button; a test scripts the answers and records the texts.
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

enum class MsgIcon { None, Error, Warning, Question, Information };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct MessageRequest {
  std::string text;
  std::string caption;
  MsgIcon icon = MsgIcon::None;
  MsgButtons buttons = MsgButtons::Ok;
  MsgAnswer defaultAnswer = MsgAnswer::Ok;  // the button that has the focus
};

// The first button of a button set (the default when none is named).
MsgAnswer firstAnswerOf(MsgButtons buttons);

class UserReport {
 public:
  virtual ~UserReport() = default;
  virtual MsgAnswer ask(const MessageRequest& request) = 0;

  // Shorthand; the default answer is the first button unless given.
  MsgAnswer show(std::string_view text, std::string_view caption, MsgIcon icon = MsgIcon::None,
                 MsgButtons buttons = MsgButtons::Ok);
  MsgAnswer show(std::string_view text, std::string_view caption, MsgIcon icon,
                 MsgButtons buttons, MsgAnswer defaultAnswer);
};

// Writes every message to stderr ("caption: text") and answers with the default button.
class StderrUserReport final : public UserReport {
 public:
  MsgAnswer ask(const MessageRequest& request) override;
};

// Passes every message on to another report and counts them: a caller that adds a message of its
// own on failure adds it only where the code it called said nothing.
class CountingUserReport final : public UserReport {
 public:
  explicit CountingUserReport(UserReport& next) : m_next(next) {}
  MsgAnswer ask(const MessageRequest& request) override;
  int count() const { return m_count; }

 private:
  UserReport& m_next;
  int m_count = 0;
};

// For tests: answers from a queue (the default button once it is empty) and keeps every request.
class ScriptedUserReport final : public UserReport {
 public:
  MsgAnswer ask(const MessageRequest& request) override;
  void queueAnswer(MsgAnswer a);
  std::vector<MessageRequest> requests() const;
  std::vector<std::string> texts() const;
  void clear();

 private:
  mutable std::mutex m_mutex;
  std::deque<MsgAnswer> m_answers;
  std::vector<MessageRequest> m_requests;
};

// The report used by code that has none handed to it: the calling thread's (ThreadUserReport)
// when one is installed, else the process-wide one, stderr until the program (or a test)
// installs another. setUserReport(nullptr) returns to stderr.
UserReport& userReport();
void setUserReport(UserReport* report);

// Installs a report for the lifetime of the object (tests).
class ScopedUserReport {
 public:
  explicit ScopedUserReport(UserReport& r);
  ~ScopedUserReport();
  ScopedUserReport(const ScopedUserReport&) = delete;
  ScopedUserReport& operator=(const ScopedUserReport&) = delete;

 private:
  UserReport* m_previous;
};

// Sends what the calling thread reports through userReport() to `r` for the lifetime of the
// object, ahead of the process-wide report: a run that was handed a report gets the messages of
// the code it calls that has none handed to it (the data-file layer), and other threads are not
// affected. Scopes nest.
class ThreadUserReport {
 public:
  explicit ThreadUserReport(UserReport& r);
  ~ThreadUserReport();
  ThreadUserReport(const ThreadUserReport&) = delete;
  ThreadUserReport& operator=(const ThreadUserReport&) = delete;

 private:
  UserReport* m_previous;
};

}  // namespace kv
