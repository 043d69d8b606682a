#include "core/general/KOLVARException.h"

#include "platform/Format.h"
#include "platform/UserReport.h"

void ReportCaughtException(kv::UserReport& report, std::string_view module, int handler,
                           const std::exception& e, bool warningIcon) {
  std::string m(module);
  report.show(kv::format("%s %d\n %s", m.c_str(), handler, e.what()), "Error",
              warningIcon ? kv::MsgIcon::Warning : kv::MsgIcon::None);
}

void ReportCaughtException(std::string_view module, int handler, const std::exception& e,
                           bool warningIcon) {
  ReportCaughtException(kv::userReport(), module, handler, e, warningIcon);
}
