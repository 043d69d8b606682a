#pragma once
// The values that options of the command line take: a number only when the whole word is a
// finite number in the option's range, never the number its first characters make (as
// kv::parseDouble reads them), and the one message that refuses any other word. The
// conversions' options and the desktop program's start-up switches follow the same rule.
#include <optional>
#include <string>

// The value of `word` when the whole word is a number from `lowest` to `highest` (a whole
// number where `integral`); none for "5l2", "abc", "inf", "nan", an empty word, or a number
// outside the range.
std::optional<double> OptionNumber(const std::string& word, double lowest, double highest, bool integral);

// What a refused value is told as: the option as typed and the word, with the range in its
// shortest form ("1e-06", "1"); an empty word is an option without its value.
std::string OptionNumberRefusal(const std::string& option, const std::string& word, double lowest, double highest);

// An option that needs a value and was given none.
std::string OptionWithoutValue(const std::string& option);
