/*
 * Shows an error built from two table strings, copying the name first because %s needs a
 * terminated string.
 */
#include "platform/OutOfMemory.h"

#include <string>

#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kv {

void reportOutOfMemory(std::string_view file) {
  const std::string name(file);
  userReport().show(format(LoadString(39907).c_str(), name.c_str()), LoadString(35401), MsgIcon::Error);
}

}  // namespace kv
