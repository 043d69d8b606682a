#pragma once
// File-dialog filter lists: "description|pattern|description|pattern|...", each pair followed by
// a "|", as the program's filter texts are written.
#include <string>
#include <string_view>

// Moves the pair that holds `pattern` to the front of the list, so that the file dialog shows it
// first. Both are compared in capital letters; a pattern found only at the list's first
// character does not count. The list comes back in capital letters in either case; an empty
// list gives an empty result.
std::string PutFilterFirst(std::string_view filter, std::string_view pattern);

// The name the file-compare dialog knows it by.
inline std::string SplitBarList(std::string_view filter, std::string_view extension) {
  return PutFilterFirst(filter, extension);
}
