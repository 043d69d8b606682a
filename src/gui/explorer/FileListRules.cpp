/*
 * Filters typed paths by length and existence, and expands wildcard texts against the disk. Each
 * text takes one route: dropped when short, replaced by what Matches finds, or kept after an
 * existence check. File system errors lead to missing entries instead of exceptions.
 */
#include "gui/explorer/FileListRules.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Matches(const std::string& pattern) {
  std::vector<std::string> out;
  const fs::path p(pattern);
  const std::string namePattern = p.filename().string();
  // Wildcards only in the name part: the folder is taken as it stands.
  if (p.parent_path().string().find_first_of("*?") != std::string::npos) return out;
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  std::error_code ec;
  fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    std::error_code e2;
    if (!it->is_regular_file(e2)) continue;
    const std::string name = it->path().filename().string();
    // FNM_PERIOD lets a leading dot match only a literal dot, so "*.dat" passes over ".x.dat".
    if (fnmatch(namePattern.c_str(), name.c_str(), FNM_PERIOD) == 0)
      out.push_back((p.has_parent_path() ? (p.parent_path() / name) : fs::path(name)).string());
  }
  // Directory iteration has no specified order; sorting makes the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

std::vector<std::string> AcceptFileListEntries(const std::vector<std::string>& texts) {
  std::vector<std::string> out;
  for (const std::string& t : texts) {
    // "a.txt" has 5 characters and is dropped, "ab.txt" has 6 and goes on. The test comes before
    // the wildcard check, so "*.txt" is dropped too.
    if (t.size() <= 5) continue;
    if (t.find_first_of("*?") != std::string::npos) {
      for (std::string& m : Matches(t)) out.push_back(std::move(m));
      continue;
    }
    std::error_code ec;
    if (fs::exists(fs::path(t), ec)) out.push_back(t);
  }
  return out;
}
