#pragma once
// What a run throws, told at its edge. Every command, macro step, timer step and worker job of
// the program ends in one of these: a file that could not be written or read (the file and the
// cause: "FAHRT1F.RMS: Dateifehler 13: Festplatte voll!"), memory that ran out, or any other
// failure, each told in one message in the program's language, after which the program goes on.
// The run's outputs are put back by its own OutputSet as the exception leaves it.
#include <exception>
#include <string>
#include <system_error>

namespace kv {

class UserReport;

// The text of a caught failure: a std::exception's own text (the file layer's exceptions name
// the file and the cause), a file system error's path and cause, memory that ran out.
std::string failureText(const std::exception_ptr& failure);

// The program's words for the errors a file operation meets most (a full disk, a failing disk,
// no right to write, no such file), else the system's.
std::string fileErrorCause(const std::error_code& code);

// Tells the failure as one error message through `report`.
void tellFailure(const std::exception_ptr& failure, UserReport& report);

// Runs `run`; what it throws is told through `report`. False when it threw.
template <typename Run>
bool runTellingFailure(UserReport& report, Run&& run) noexcept {
  try {
    run();
    return true;
  } catch (...) {
    tellFailure(std::current_exception(), report);
    return false;
  }
}

}  // namespace kv
