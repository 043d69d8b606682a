/*
 * Checks that the exception keeps its text and that a caught one is reported with module, number
 * and message.
 */
#include <gtest/gtest.h>

#include "core/general/KOLVARException.h"
#include "platform/UserReport.h"

TEST(KOLVARException, CarriesItsTextAndIsReportedWithModuleAndHandler) {
  // A null text becomes an empty message; the cast selects the pointer constructor.
  EXPECT_EQ(CKOLVARException(static_cast<const char*>(nullptr)).Message(), "");
  try {
    throw CKOLVARException("GetAt failed");
  } catch (const std::exception& e) {
    kv::ScriptedUserReport report;
    ReportCaughtException(report, "Source\\general\\STANDARD", 5444, e);
    ASSERT_EQ(report.requests().size(), 1u);
    EXPECT_EQ(report.requests()[0].text, "Source\\general\\STANDARD 5444\n GetAt failed");
    EXPECT_EQ(report.requests()[0].caption, "Error");
    EXPECT_EQ(report.requests()[0].icon, kv::MsgIcon::Warning);
  }
}
