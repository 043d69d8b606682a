#pragma once
// What the formula editor shows of a text: the colour class of every character and the
// parenthesis that opens the one just before the caret. Text positions are character positions
// of the shown text (one byte per character; the editor passes Latin-1 or '?' per character).
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

enum class FormulaColour : unsigned char { Plain, Operator, Function, Conditional, Channel };

// One class per character; later matches at a position override earlier ones.
std::vector<FormulaColour> ColourFormula(std::string_view text);
// With the caret right after a ")", the positions of its "(" and of that ")"; none otherwise.
std::optional<std::pair<std::size_t, std::size_t>> MatchingParenthesis(std::string_view text,
                                                                       std::size_t caret);
