// What the editor colours and which parenthesis it marks.
#include <gtest/gtest.h>

#include "core/formula/FormulaSyntax.h"

namespace {

// One letter per character: . plain, o operator, f function, c conditional, n channel.
std::string classes(std::string_view text) {
  std::string s;
  for (FormulaColour c : ColourFormula(text)) s += ".ofcn"[static_cast<int>(c)];
  return s;
}

TEST(FormulaSyntax, ColoursOfTheTokens) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"SIN(#3)+d#1", "fff.nn.oonn"},
      {"asin(x)", "ffff..."},
      {"#12.5", "nnn.."},
      {"#p+#P", "nnonn"},
      {"diff", "...."},
      {"if #1>0 then pi else 2", "cc.nno..cccc.oo.cccc.."},
      {"i(#1) or not x", "o.nn..oo.ooo.."},
      {"int(dif(x),3^2!1&0|y)", "ooo.ooo.....o.o.o.o.."},
      {"ln(2)*log(3)", "ff...offf..."},
      {"#", "n"},
  };
  for (const auto& c : cases) EXPECT_EQ(classes(c.text), c.expected) << c.text;
}

TEST(FormulaSyntax, MatchingParenthesisBeforeTheCaret) {
  const std::string t = "(a+(b+c))";
  EXPECT_EQ(MatchingParenthesis(t, 9), std::make_pair(std::size_t{0}, std::size_t{8}));
  EXPECT_EQ(MatchingParenthesis(t, 8), std::make_pair(std::size_t{3}, std::size_t{7}));
  EXPECT_EQ(MatchingParenthesis(t, 7), std::nullopt);
  EXPECT_EQ(MatchingParenthesis(")", 1), std::nullopt);
  EXPECT_EQ(MatchingParenthesis("", 0), std::nullopt);
}

}  // namespace
