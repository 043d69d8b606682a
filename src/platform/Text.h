#pragma once
// Small text helpers on UTF-8 strings: trimming, splitting, case-insensitive comparison and the
// forgiving number parsing of the C runtime (leading number, rest ignored).
#include <string>
#include <string_view>
#include <vector>

namespace kv {

bool isSpace(char c);  // blank, tab, CR, LF, vertical tab, form feed

std::string_view trimView(std::string_view s);
std::string trim(std::string_view s);
std::string trimLeft(std::string_view s);
std::string trimRight(std::string_view s);

// Splits at every occurrence of the separator; empty fields are kept ("a;;b" gives 3 fields).
std::vector<std::string> split(std::string_view s, char separator);
// Splits at any of the separator characters, dropping empty fields (token-wise).
std::vector<std::string> splitTokens(std::string_view s, std::string_view separators);

// Case folding of letters of the Latin-1 and Windows-1252 range (ä/Ä, ß stays), on UTF-8 text.
std::string toLower(std::string_view s);
std::string toUpper(std::string_view s);

// Case-insensitive comparison in the sense of the folding above; <0, 0, >0.
int icompare(std::string_view a, std::string_view b);
bool iequals(std::string_view a, std::string_view b);
bool istartsWith(std::string_view s, std::string_view prefix);

bool startsWith(std::string_view s, std::string_view prefix);
bool endsWith(std::string_view s, std::string_view suffix);
std::string replaceAll(std::string s, std::string_view from, std::string_view to);

// The C runtime's atof/atoi: leading white space, then the longest number; 0 when none. Never
// throws and never reads the locale's decimal separator (always '.').
double parseDouble(std::string_view s);
long long parseInt(std::string_view s);

}  // namespace kv
