// The grammar: grouping, tie-breaks, signs, keywords, error positions, folding, evaluation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/formula/Formel.h"
#include "core/formula/FlatFormula.h"
#include "platform/UserReport.h"

namespace {

struct Outcome {
  int status = 1;
  int messageId = 0;
  std::size_t position = 0;
  double value = 0.0;
};

// Builds the formula against 4 channels and evaluates it on the row given (row[0] the point).
Outcome run(const char* text, std::vector<double> row = {7, 1.5, -2, 3, 10}, int angle = 0) {
  Outcome o;
  int status = 1;
  CFormel f(nullptr, angle, nullptr, (4u << 16) | 4u, "", text, &status, 0, nullptr);
  o.status = status;
  o.messageId = f.Error().messageId;
  o.position = f.Error().position;
  if (status != 0) {
    f.SetValueRow(row.data());
    o.value = static_cast<double>(f.Evaluate(angle));
  }
  return o;
}

TEST(FormulaGrammar, ValuesOfTheGrammarTable) {
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"2^3^2", 64},           {"8/4/2", 1},         {"-2^2", -4},
      {"2*(-3)", -6},          {"#1+#2*#3", 1.5 - 6}, {"#1-#2-#3", 1.5 + 2 - 3},
      {"#4/#2*#3", -15},       {"#4-#3+#1", 8.5},     {"SIN #1", 1.5},
      {"PIX", 3.1415926535},   {"PI", 3.1415926535},  {"(#1)", 1.5},
      {"sin(#1)", std::sin(1.5)}, {"Sin(#1)", std::sin(1.5)}, {"5#1", 1.5},
      {"ID#1", 1.5},           {"#p", 7},             {"#P*0.001", 0.007},
      {"#0", 7},               {"#", 7},              {"+#1", 1.5},
      {"-#1", -1.5},           {"1E5", 1e5},          {"2.5E2/5", 50},
      {"SGN(0)", 0},           {"SGN(-0.5)", -1},     {"SIGN(#2)", -1},
      {"ABS(#2)", 2},          {"DEG(1)", 57.29577949905367}, {"LOG(100)", 2},
      {"LN(1)", 0},            {"EXP(0)", 1},         {"ATN(1)", std::atan(1.0)},
      {"(-2)^2", 4},           {"(-2)^(-1)", -0.5},   {"4^0.5", 2},
      {"IF #1>0 THEN 1 ELSE 2", 1},
      {"IF #2>0 THEN 1 ELSE 2", 2},
      {"IF #2>0 THEN 1 ELSE IF #2<0 THEN -1 ELSE 0", -1},
      {"IF #1>0 THEN IF #2>0 THEN 10 ELSE 20 ELSE 30", 20},
      {"IF #2>0 THEN IF #1>0 THEN 10 ELSE 20 ELSE 30", 30},
      {"IF(#1>0)THEN 1 ELSE 0", 1},
      {"IF NOT #1>0 THEN 1 ELSE 0", 0},
      {"IF NOT(#1>0) THEN 1 ELSE 0", 0},
      {"IF #1 > 0 AND #2 > 0 THEN 1 ELSE 0", 0},
      {"IF #1 > 0 OR #2 > 0 THEN 1 ELSE 0", 1},
      {"IF 0 OR 1 AND 0 THEN 1 ELSE 0", 0},   // (0 OR 1) AND 0
      {"IF #1>=1.5 THEN 1 ELSE 0", 1},         {"IF #1<=1 THEN 1 ELSE 0", 0},
      {"IF #1==1.5 THEN 1 ELSE 0", 1},         {"IF #1!=1.5 THEN 1 ELSE 0", 0},
      {"IF #1 THEN 4 ELSE 5", 4},
      {"#1/0", 0},             {"LOG(0)", 0},          {"LN(-1)", 0},
  };
  for (const auto& c : cases) {
    const Outcome o = run(c.text);
    EXPECT_NE(o.status, 0) << c.text << " message " << o.messageId;
    EXPECT_NEAR(o.value, c.expected, 1e-12 * std::max(1.0, std::fabs(c.expected))) << c.text;
  }
}

TEST(FormulaGrammar, FaultsWithMessageAndPosition) {
  const struct {
    const char* text;
    int message;
    std::size_t position;
  } cases[] = {
      {"2*-3", 290, 2},        // the empty operand after "*"
      {"1E-5", 290, 0},        // "1E" is not a number
      {"((#1))", 290, 1},      // one pair goes, the inner pair makes the rest unreadable
      {"*#1", 290, 0},
      {"", 290, 0},
      {"#1+(#2", 35438, 3},
      {"#1+#2)", 35438, 5},
      {"SINH(#1)", 290, 3},
      {"(#1>0)*5", 35439, 1},  // relations stand only in IF conditions
      {"IF #1>0 THEN 1", 35439, 3},
      {"IF #1>0 ELSE 1", 35436, 0},
      {"IF 1 THEN 2 IF ELSE 3", 35437, 0},  // the only ELSE belongs to the inner IF
      {"#5", 35406, 0},
      {"#1+#X", 35439, 3},
      {"#1+ÄB", 290, 3},
  };
  for (const auto& c : cases) {
    const Outcome o = run(c.text);
    EXPECT_EQ(o.status, 0) << c.text;
    EXPECT_EQ(o.messageId, c.message) << c.text;
    EXPECT_EQ(o.position, c.position) << c.text;
  }
}

TEST(FormulaGrammar, FaultIsReportedOnceWithPrefixPositionAndPiece) {
  kv::ScriptedUserReport report;
  int status = 3;
  CFormel f(nullptr, 0, nullptr, 4, "", "#1+#9", &status, 0, &report);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].caption, "Fehler! ");
  EXPECT_EQ(report.requests()[0].text,
            "Channel  3:\nUngültige Kanalauswahl !\nGültige Kanäle: 1- 4\nPosition 4: \"#9\"");
  // Both operands wrong: still one message, the first fault's.
  report.clear();
  status = 1;
  CFormel g(nullptr, 0, nullptr, 4, "", "FOO+(", &status, 0, &report);
  EXPECT_EQ(report.requests().size(), 1u);
}

TEST(FormulaGrammar, PowerFailsForNegativeBaseWithFraction) {
  EXPECT_EQ(run("(-4)^0.5").value, 0.0);
  EXPECT_EQ(run("(-8)^(1/3)").value, 0.0);
  EXPECT_EQ(run("(-8)^3").value, -512.0);
}

TEST(FormulaGrammar, DegreesUseTheProgramsPi) {
  EXPECT_NEAR(run("SIN(90)", {0, 0}, 1).value, 1.0, 1e-12);
  EXPECT_NEAR(run("ASIN(2)", {0, 0}, 1).value, 90.0, 1e-7);
  EXPECT_EQ(run("DEG(1)", {0, 0}, 1).value, run("DEG(1)", {0, 0}, 0).value);
  EXPECT_NEAR(run("SIN(30)", {0, 0}, 1).value, std::sin(30 * 3.141592654359 / 180), 1e-15);
}

TEST(FormulaGrammar, BoundsOnLengthAndDepth) {
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "SIN(";
  deep += "1";
  for (int i = 0; i < 5000; ++i) deep += ")";
  Outcome o = run(deep.c_str());
  EXPECT_EQ(o.messageId, 35970);
  std::string nested;
  for (int i = 0; i < 300; ++i) nested += "ABS(";
  nested += "1";
  for (int i = 0; i < 300; ++i) nested += ")";
  o = run(nested.c_str());
  EXPECT_EQ(o.messageId, 35971);
  std::string sum = "1";
  for (int i = 0; i < 150; ++i) sum += "+1";
  EXPECT_EQ(run(sum.c_str()).value, 151.0);
}

}  // namespace
