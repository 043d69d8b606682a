/*
 * Colours a formula's text for display and finds the bracket pair at the caret. ColourFormula
 * works on a lower-case copy of the same length, so positions in its result are positions in the
 * caller's text; one pass from left to right paints operators, channel references and then whole
 * words. Neither function keeps state between calls, and both take unfinished formulas as they
 * are.
 */
#include "core/formula/FormulaSyntax.h"

#include <array>
#include <string>

namespace {

// Letters, digits, the point and the comma are not in the set: in "2sin(#1)" the "sin" follows a
// digit and stays Plain.
bool isDelimiter(char c) {
  static constexpr std::string_view kDelimiters = " !#&()*+-/<=>[]^{|}";
  return kDelimiters.find(c) != std::string_view::npos;
}

// The start and the end of the text count as delimiters. The "if" inside "dif(#1)" has a "d"
// before it and is refused, so it does not repaint part of the longer word.
bool wordAt(std::string_view t, std::size_t p, std::size_t n) {
  return (p == 0 || isDelimiter(t[p - 1])) && (p + n >= t.size() || isDelimiter(t[p + n]));
}

// Changes A to Z only, independent of the locale, so bytes above 127 and the text's length stay as
// they are.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

struct Word {
  std::string_view text;
  FormulaColour colour;
};

}  // namespace

std::vector<FormulaColour> ColourFormula(std::string_view text) {
  std::string t(text);
  for (char& c : t) c = lower(c);
  const std::size_t L = t.size();
  std::vector<FormulaColour> out(L, FormulaColour::Plain);
  auto paint = [&](std::size_t from, std::size_t n, FormulaColour c) {
    for (std::size_t k = from; k < from + n && k < L; ++k) out[k] = c;
  };
  static constexpr std::string_view kOperators = "+-*/^&!><=|";
  static const std::array<Word, 4> two = {{{"if", FormulaColour::Conditional},
                                           {"ln", FormulaColour::Function},
                                           {"pi", FormulaColour::Operator},
                                           {"or", FormulaColour::Operator}}};
  static const std::array<Word, 10> three = {{{"sin", FormulaColour::Function},
                                              {"cos", FormulaColour::Function},
                                              {"tan", FormulaColour::Function},
                                              {"exp", FormulaColour::Function},
                                              {"log", FormulaColour::Function},
                                              {"abs", FormulaColour::Function},
                                              {"and", FormulaColour::Operator},
                                              {"not", FormulaColour::Operator},
                                              {"int", FormulaColour::Operator},
                                              {"dif", FormulaColour::Operator}}};
  static const std::array<Word, 6> four = {{{"asin", FormulaColour::Function},
                                            {"acos", FormulaColour::Function},
                                            {"atan", FormulaColour::Function},
                                            {"sign", FormulaColour::Function},
                                            {"then", FormulaColour::Conditional},
                                            {"else", FormulaColour::Conditional}}};
  const std::string_view v(t);
  for (std::size_t i = 0; i < L; ++i) {
    const char c = t[i];
    if (kOperators.find(c) != std::string_view::npos) paint(i, 1, FormulaColour::Operator);
    if ((c == 'd' || c == 'i') && wordAt(v, i, 1)) paint(i, 1, FormulaColour::Operator);
    // A "#" without digits is painted alone. The scan still visits the characters after it, so in
    // "#pi" the "#" stays Channel while "pi" is repainted as Operator.
    if (c == '#') {
      if (i + 1 < L && t[i + 1] == 'p') {
        paint(i, 2, FormulaColour::Channel);
      } else {
        std::size_t n = 1;
        while (i + n < L && t[i + n] >= '0' && t[i + n] <= '9') ++n;
        paint(i, n, FormulaColour::Channel);
      }
    }
    // Near the end substr returns fewer characters, which equal no word, so no length check is
    // needed.
    for (const Word& w : two)
      if (v.substr(i, 2) == w.text && wordAt(v, i, 2)) paint(i, 2, w.colour);
    for (const Word& w : three)
      if (v.substr(i, 3) == w.text && wordAt(v, i, 3)) paint(i, 3, w.colour);
    for (const Word& w : four)
      if (v.substr(i, 4) == w.text && wordAt(v, i, 4)) paint(i, 4, w.colour);
  }
  return out;
}

std::optional<std::pair<std::size_t, std::size_t>> MatchingParenthesis(std::string_view text,
                                                                       std::size_t caret) {
  // The test for 0 comes first because caret - 1 would wrap around.
  if (caret == 0 || caret > text.size() || text[caret - 1] != ')') return std::nullopt;
  int depth = 1;
  // Walks left from the character before the ")". In "(a+(b))" with the caret at 7, the ")" at 5
  // raises depth to 2, the "(" at 3 lowers it to 1 and the "(" at 0 ends the search with 0 and 6.
  for (std::size_t n = caret - 1; n-- > 0;) {
    if (text[n] == ')') ++depth;
    if (text[n] == '(' && --depth == 0) return std::make_pair(n, caret - 1);
  }
  return std::nullopt;
}
