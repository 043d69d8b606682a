/*
 * Searches one folder by file name patterns and later deletes those found names that the caller
 * kept. SearchResultFiles gathers names through FindMatchingFiles, and its CDeleteSearch is the
 * list against which DeleteFoundFiles checks each kept name, so a search must come first.
 */
#include "core/filetools/ResultFileDeletion.h"

#include <fnmatch.h>

#include <algorithm>
#include <set>
#include <system_error>

const std::vector<CDeleteCategory>& ResultFileCategories() {
  // The captions are shown as they stand; the third column is what is searched.
  static const std::vector<CDeleteCategory> categories = {
      {485, "*.DBF;*.STC;*.LOG", {"*.stc", "*.dbf", "*.log"}},
      {486, "*.RAI;*.EKO;*.FKO;*.FAT;*.EFA;*.FIN", {"*.rai", "*.eko", "*.fko", "*.fat", "*.fin", "*.efa"}},
      {487, "*.VW*;*.EV*,*.FV*", {"*.VW*", "*.ev*"}},
      {489, "*.TRN;*PSD,*.MTX,*.INV etc", {"*.inv", "*.exp", "*.psd", "*.trn", "*.mtx", "*.fil"}},
      {488, "*.PRJ;*.RPJ", {"*.prj", "*.prc", "*.txp"}},
  };
  return categories;
}

bool PatternNamesAFolder(const std::string& pattern) {
  return pattern.find('/') != std::string::npos || pattern.find('\\') != std::string::npos ||
         pattern == "." || pattern == "..";
}

namespace {

// Whether `name` is a plain entry of the folder: no separator, not "." or "..".
bool isPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

}  // namespace

// FNM_PERIOD makes a leading dot match only a dot in the pattern: "*.log" finds "RUN.LOG" but not
// ".log". A folder that cannot be read gives an empty list, with no error reported.
std::vector<std::string> FindMatchingFiles(const std::filesystem::path& folder,
                                           const std::string& pattern) {
  std::vector<std::string> out;
  if (pattern.empty() || PatternNamesAFolder(pattern)) return out;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code sec;
    // symlink_status looks at the link itself, so a link to a folder or a dangling link is listed
    // too.
    const auto status = it->symlink_status(sec);
    if (sec || !(std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status))) continue;
    const std::string name = it->path().filename().string();
    // Backslashes in a pattern were refused above; FNM_NOESCAPE keeps every other character
    // literal as the old file finder did.
    if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD | FNM_NOESCAPE | FNM_PERIOD) == 0)
      out.push_back(name);
  }
  // Directory order is unspecified; sorting makes the list repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

CDeleteSearch SearchResultFiles(const std::filesystem::path& folder, const std::string& userPattern,
                                const std::array<bool, 5>& ticked) {
  CDeleteSearch s;
  s.folder = folder;
  auto add = [&](const std::string& pattern) {
    for (std::string& n : FindMatchingFiles(folder, pattern)) s.names.push_back(std::move(n));
  };
  add(userPattern);
  const auto& categories = ResultFileCategories();
  // ticked goes by position, not by check box number: ticked[3] belongs to 489 and ticked[4] to
  // 488. A new category needs a larger array as well.
  for (std::size_t k = 0; k < categories.size(); ++k)
    if (ticked[k])
      for (const char* p : categories[k].patterns) add(p);
  if (s.names.empty()) {
    s.names.push_back(kNoFilesFound);
    s.nothingFound = true;
  }
  return s;
}

CDeleteOutcome DeleteFoundFiles(const CDeleteSearch& search, const std::vector<std::string>& kept) {
  CDeleteOutcome outcome;
  if (search.nothingFound) return outcome;
  const std::set<std::string> found(search.names.begin(), search.names.end());
  std::set<std::string> done;
  for (const std::string& name : kept) {
    // The name is recorded in done last, after both other tests. Without done, a repeated name
    // whose removal fails would appear in failed once per repeat.
    if (!found.count(name) || !isPlainName(name) || !done.insert(name).second) continue;
    const std::filesystem::path path = search.folder / name;
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    // The type is tested again because the folder may have changed since the search, and remove()
    // would also delete an empty folder. A name skipped here counts neither as deleted nor as
    // failed.
    if (ec || !(std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status))) continue;
    // A link is removed itself; what it points to is never touched.
    if (std::filesystem::remove(path, ec) && !ec)
      ++outcome.deleted;
    else
      outcome.failed.push_back(name);
  }
  return outcome;
}
