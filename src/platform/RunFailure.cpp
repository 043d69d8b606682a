/*
 * Turns a caught exception into one message for the person. tellFailure takes its text from
 * failureText, which rethrows the exception to learn its type and asks fileErrorCause for the
 * reason behind a file system error.
 */
#include "platform/RunFailure.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace kv {

std::string fileErrorCause(const std::error_code& code) {
  int id = 0;
  // The value is an errno number only in these two categories; codes of others keep their own
  // message.
  if (code.category() == std::generic_category() || code.category() == std::system_category()) {
    switch (code.value()) {
      case ENOSPC:
      case EDQUOT:
      case EFBIG: id = 35637; break;
      case EIO: id = 35636; break;
      case EACCES:
      case EPERM:
      case EROFS: id = 35635; break;
      case ENOENT: id = 35632; break;
      default: break;
    }
  }
  return id != 0 ? kv::trim(LoadString(id)) : code.message();
}

std::string failureText(const std::exception_ptr& failure) {
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const std::filesystem::filesystem_error& e) {
    const std::string file = e.path1().empty() ? std::string() : e.path1().string();
    return format(LoadString(65801).c_str(), file.c_str(), fileErrorCause(e.code()).c_str());
  } catch (const std::bad_alloc&) {
    return LoadString(65800);
  } catch (const std::exception& e) {
    const char* what = e.what();
    return what && *what ? std::string(what) : LoadString(65802);
  } catch (...) {
  }
  // Reached for a null pointer and for thrown objects that are not a std::exception.
  return LoadString(65802);
}

void tellFailure(const std::exception_ptr& failure, UserReport& report) {
  report.show(failureText(failure), LoadString(35401), MsgIcon::Error);
}

}  // namespace kv
