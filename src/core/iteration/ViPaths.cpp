/*
 * Joins, resolves and shortens paths as text, turning backslashes into '/' and keeping letter
 * case; the disk is consulted in ResolveInFolder. ResolveStoredName drops a foreign folder and
 * passes the rest there, where JoinKeepCase builds the candidate for the search. RelativeOrFull
 * goes the other way, from a full path to the text to store.
 */
#include "core/iteration/ViPaths.h"

#include <filesystem>

#include "core/dataio/File.h"
#include "platform/Text.h"

namespace kv::vi {

namespace {
bool isSeparator(char c) { return c == '/' || c == '\\'; }

std::string forwardSlashes(std::string s) {
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}
}  // namespace

CFilename JoinKeepCase(const CFilename& folder, const CFilename& name) {
  if (name.empty()) return {};
  if (name.front() == '/') return name;
  std::string f = forwardSlashes(folder);
  // A leading backslash does not make the name absolute: "\sub\a.dde" becomes "/sub/a.dde", loses
  // its slash and lands below the folder.
  std::string n = forwardSlashes(name);
  while (!n.empty() && n.front() == '/') n.erase(0, 1);
  if (f.empty()) return CFilename(n);
  if (f.back() != '/') f += '/';
  return CFilename(f + n);
}

CFilename ResolveInFolder(const CFilename& folder, const CFilename& name) {
  CFilename joined = JoinKeepCase(folder, name);
  if (joined.empty()) return joined;
  return CFilename(FindFileIgnoringCase(std::filesystem::path(std::string(joined))));
}

CFilename ResolveStoredName(const CFilename& folder, const std::string& stored) {
  const std::string value = kv::trim(stored);
  if (value.empty()) return {};
  const bool driveLetter = value.size() >= 2 && value[1] == ':';
  if (driveLetter || value.front() == '\\')
    return ResolveInFolder(folder, CFilename(value).GetFileName());
  return ResolveInFolder(folder, CFilename(value));
}

std::string RelativeOrFull(const CFilename& folder, const CFilename& path) {
  if (path.empty()) return {};
  std::string f = forwardSlashes(folder);
  // The closing '/' keeps a sibling out: for folder "/a/b" the prefix is "/a/b/", which
  // "/a/bc/x.dde" lacks.
  if (!f.empty() && f.back() != '/') f += '/';
  const std::string p = forwardSlashes(path);
  if (!f.empty() && p.size() > f.size() && p.compare(0, f.size(), f) == 0)
    return p.substr(f.size());
  return p;
}

CFilename FolderOf(const CFilename& path) {
  std::size_t cut = std::string::npos;
  for (std::size_t i = path.size(); i-- > 0;) {
    if (isSeparator(path[i])) {
      cut = i;
      break;
    }
  }
  if (cut == std::string::npos) return {};
  return CFilename(forwardSlashes(path.substr(0, cut + 1)));
}

bool SamePathIgnoringCase(const CFilename& a, const CFilename& b, bool ignoreExtension) {
  std::string x = forwardSlashes(ignoreExtension ? a.RemoveExtension(false) : a);
  std::string y = forwardSlashes(ignoreExtension ? b.RemoveExtension(false) : b);
  return kv::iequals(x, y);
}

}  // namespace kv::vi
