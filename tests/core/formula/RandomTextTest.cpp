// No text crashes, hangs or exhausts the stack: random token strings and mutations of real
// formulas, parsed and, when they build, evaluated. The seed is printed; KOLVAR_FORMULA_SEED
// replays one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <random>
#include <vector>

#include "core/formula/FlatFormula.h"
#include "core/formula/Formel.h"

namespace {

const std::vector<std::string> kTokens = {
    "#", "1", "2", "9", "0", "(", ")", "+", "-", "*", "/", "^", "!", "&", "IF ", " THEN ", " ELSE ",
    " AND ", " OR ", "NOT ", ">", "<", "=", "==", ">=", "SIN", "ASIN", "LOG", "LN", "D", "I", " ",
    "P", ".", "E", "LINEAR", "INT", "DIF", "HUELLE", "FDC", ",", "MAX", "MID", "PI", "\xC3\xA4",
    "\t", "SGN", "DEG", "#P", "(((", ")))", "1E5", "\xFF"};

const std::vector<std::string> kSeeds = {
    "#1*2+SIN(#3)", "IF #1>0 THEN 1 ELSE IF #1<0 THEN -1 ELSE 0", "(#1+#3)/2+1/2^0.5*((#1-#2)^2+(#3-#2)^2)^0.5",
    "INT(#2)", "DIF(#1)", "HUELLE(MAX,#2,0.5)", "FDC(#1,5,2,0.01)", "2^3^2", "I#1/D#2", "LINEAR(T.TXT,#1)",
    "IF NOT(#1>0) AND #2<=3 OR #3!=1 THEN LOG(#1) ELSE LN(#2)"};

TEST(FormulaRandomTexts, NeverCrashOrHang) {
  unsigned seed = std::random_device{}();
  if (const char* s = std::getenv("KOLVAR_FORMULA_SEED")) seed = static_cast<unsigned>(std::strtoul(s, nullptr, 10));
  std::cout << "formula text seed " << seed << std::endl;
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 g(seed);
  std::vector<double> row(9, 1.0);
  std::vector<long double> scratch;
  int built = 0;
  for (int n = 0; n < 100000; ++n) {
    std::string text;
    if (n % 2 == 0) {
      const int len = static_cast<int>(g() % 24);
      for (int t = 0; t < len; ++t) text += kTokens[g() % kTokens.size()];
    } else {
      text = kSeeds[g() % kSeeds.size()];
      const int edits = 1 + static_cast<int>(g() % 4);
      for (int e = 0; e < edits; ++e) {
        const std::size_t at = text.empty() ? 0 : g() % (text.size() + 1);
        switch (g() % 3) {
          case 0: text.insert(at, kTokens[g() % kTokens.size()]); break;
          case 1: if (at < text.size()) text.erase(at, 1 + g() % 3); break;
          default: if (at < text.size()) text[at] = static_cast<char>(g() % 256); break;
        }
      }
    }
    int status = 1;
    CFormel f(nullptr, static_cast<int>(n % 2), nullptr, (8u << 16) | 8u, "/nonexistent/", text, &status, 0,
              nullptr);
    if (status == 0) {
      ASSERT_NE(f.Error().messageId, 0) << text;
      ASSERT_LE(f.Error().position, text.size()) << text;
      continue;
    }
    ++built;
    f.SetValueRow(row.data());
    if (f.IsEnvelope || f.IsFdc) {
      f.Start(1, nullptr, nullptr);
    } else {
      f.Evaluate(0);
      if (const CFlatFormula* flat = f.Flat()) {
        std::vector<const double*> cols(9, row.data());
        double out = 0;
        flat->Run(cols.data(), 1, &out, 0, scratch);
      }
    }
  }
  EXPECT_GT(built, 1000);  // the mutations keep enough texts valid to reach evaluation
}

std::string nested(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "ABS(";
  return s + "1" + std::string(static_cast<std::size_t>(n), ')');
}

TEST(FormulaRandomTexts, DeepTextsEndWithTheirOwnMessage) {
  const struct {
    std::string text;
    int message;
  } cases[] = {{std::string(3000, '('), 35438},       {std::string(4097, '1'), 35970},
               {std::string(1000, '-') + "1", 35971}, {"IF " + nested(700) + " THEN 1 ELSE 2", 35971}};
  for (const auto& c : cases) {
    int status = 1;
    CFormel f(nullptr, 0, nullptr, 8, "", c.text, &status, 0, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(f.Error().messageId, c.message) << c.text.substr(0, 20);
  }
}

}  // namespace
