/*
 * Checks that scripted reports and progress sinks give prepared replies, and that a report can be
 * swapped in for one scope.
 */
#include <gtest/gtest.h>

#include "platform/ProgressSink.h"
#include "platform/UserReport.h"

TEST(UserReport, ScriptedAnswersThenDefaultButton) {
  kv::ScriptedUserReport r;
  r.queueAnswer(kv::MsgAnswer::No);
  EXPECT_EQ(r.show("q1", "c", kv::MsgIcon::Question, kv::MsgButtons::YesNo), kv::MsgAnswer::No);
  // The one queued answer is used up, so the default button decides: Yes unless the call names
  // another.
  EXPECT_EQ(r.show("q2", "c", kv::MsgIcon::Question, kv::MsgButtons::YesNo), kv::MsgAnswer::Yes);
  EXPECT_EQ(r.show("q3", "c", kv::MsgIcon::Question, kv::MsgButtons::YesNo, kv::MsgAnswer::No),
            kv::MsgAnswer::No);
  EXPECT_EQ(r.texts(), (std::vector<std::string>{"q1", "q2", "q3"}));
  EXPECT_EQ(r.requests()[0].icon, kv::MsgIcon::Question);
}

TEST(UserReport, ScopedReportIsInstalledAndRestored) {
  kv::UserReport* before = &kv::userReport();
  {
    kv::ScriptedUserReport r;
    // Declared after r, so the earlier report is back before r is destroyed.
    kv::ScopedUserReport scope(r);
    kv::userReport().show("x", "y");
    EXPECT_EQ(r.texts().size(), 1u);
  }
  EXPECT_EQ(&kv::userReport(), before);
}

TEST(ProgressSink, ScriptedSinkCancelsAtTheChosenEvent) {
  kv::ScriptedProgressSink s;
  s.cancelAtEvent(3);
  EXPECT_FALSE(s.processEvents());
  EXPECT_FALSE(s.processEvents());
  // Events count from 1; only the third cancels.
  EXPECT_TRUE(s.processEvents());
  EXPECT_FALSE(s.processEvents());
}
