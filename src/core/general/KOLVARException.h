#pragma once
// CKOLVARException: the program's exception for internal errors that have no better exception
// type; it carries one message text. Thrown by value, caught as std::exception (or by its own
// type) at the command level, where ReportCaughtException shows it.
#include <exception>
#include <string>
#include <string_view>

namespace kv {
class UserReport;
}

class CKOLVARException : public std::exception {
 public:
  explicit CKOLVARException(const char* message) : m_strMessage(message ? message : "") {}
  explicit CKOLVARException(std::string message) : m_strMessage(std::move(message)) {}
  const char* what() const noexcept override { return m_strMessage.c_str(); }
  const std::string& Message() const noexcept { return m_strMessage; }

 private:
  std::string m_strMessage;
};

// The system-wide report of a caught exception: a message box captioned "Error" with the text
// "%s %d\n %s" of the module that caught it ("Source\general\STANDARD"), a number that names
// the handler, and the exception's message. Exceptions of other types report their what().
void ReportCaughtException(kv::UserReport& report, std::string_view module, int handler,
                           const std::exception& e, bool warningIcon = true);
void ReportCaughtException(std::string_view module, int handler, const std::exception& e,
                           bool warningIcon = true);
