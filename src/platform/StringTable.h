#pragma once
// The program's texts by number, in German as the program was written; a translation file
// beside the program (or named by the caller) overrides single texts.
//
// The built-in texts live in src/platform/strings/*.inc, one file per subsystem, each a list of
//   { number, "UTF-8 text" },
// entries; the build collects every such file into the table.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// The text of string `id`; empty when the program has no such text.
std::string LoadString(int id);

// The built-in text of string `id`, whatever translation is loaded: for the words an exchange
// file carries (its readers know only these), which must not follow the user's language.
std::string LoadBuiltinString(int id);

// The numbers that the built-in table defines more than once. One text per number: a second
// definition is only ever found by whichever file the build happens to collect first.
std::vector<int> DuplicateStringIds();

// Reads overrides from a text file of lines "number<TAB>text" (UTF-8; "\n", "\t" and "\\"
// escapes in the text; lines starting with '#' are comments). Returns the number of texts
// taken, or -1 when the file cannot be read.
int LoadStringOverrides(const std::filesystem::path& file);
// Sets or clears (empty optional) one override; for translations built in code and for tests.
void SetStringOverride(int id, std::string_view text);
void RemoveStringOverride(int id);
void ClearStringOverrides();

// Calls `fn` with the number and the built-in (German) text of every string of the program, in
// ascending number order; a translation walks them to override the texts it has.
void ForEachBuiltinString(const std::function<void(int id, const char* text)>& fn);

}  // namespace kv
