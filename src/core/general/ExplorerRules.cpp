/*
 * Works on names and texts alone, without touching the file system. File types are recognised by
 * comparing upper-cased endings with fixed upper-case lists, so case in a name does not matter.
 * The list class changes its items in place, and sorting, filtering and grouping can follow one
 * another because the first and last are stable and the filter only removes. The remaining
 * functions build or split the texts of tree entries, paths and filters.
 */
#include "core/general/ExplorerRules.h"

#include <algorithm>
#include <array>

#include "platform/Format.h"
#include "platform/Text.h"

namespace {

// The size must match the number of entries: a missing one would leave a null pointer for the
// search to compare with.
constexpr std::array<const char*, 34> kKnown = {
    ".RMS", ".PRJ", ".TIM", ".RSP", ".DRV", ".WDR", ".DAT", ".RAI", ".MFF", ".STC", ".FML", ".EKO",
    ".LOG", ".FAT", ".TXT", ".JPG", ".GIF", ".FKO", ".PSD", ".TRN", ".INV", ".EXP", ".EFA", ".TXP",
    ".FIL", ".PRC", ".DES", ".VW1", ".VW2", ".VW3", ".EV1", ".EV2", ".EV3", ".FLEX"};

// A text shorter than `n` is taken whole.
std::string LastUpper(std::string_view s, std::size_t n) {
  return kv::toUpper(s.size() <= n ? s : s.substr(s.size() - n));
}

}  // namespace

// The last dot may lie in a folder name: "a.b/file" gives ".B/FILE", which is not in the list.
bool IsKnownFileType(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return false;
  const std::string ext = kv::toUpper(path.substr(dot));
  return std::find(kKnown.begin(), kKnown.end(), ext) != kKnown.end();
}

ExplorerKind KindOfFile(std::string_view path) {
  if (!IsKnownFileType(path)) return ExplorerKind::Other;
  // Four characters hold a dot and three letters, so ".FLEX" is a known type but ends in "FLEX"
  // here and gives Other.
  const std::string last = LastUpper(path, 4);
  for (const char* e : {".RMS", ".RAI", ".TIM", ".RSP", ".DES", ".DRV", ".WDR"})
    if (last == e) return ExplorerKind::DataFile;
  if (last == ".PRJ") return ExplorerKind::Project;
  if (last == ".PRC") return ExplorerKind::CountingProject;
  return ExplorerKind::Other;
}

const char* PlaceholderFor(ExplorerKind kind) {
  switch (kind) {
    case ExplorerKind::DataFile: return kPlaceholderDataFile;
    case ExplorerKind::Project: return kPlaceholderProject;
    case ExplorerKind::CountingProject: return kPlaceholderCountingProject;
    default: return "";
  }
}

void CSortStringArray::Sort() {
  std::stable_sort(m_items.begin(), m_items.end(),
                   [](const std::string& a, const std::string& b) { return kv::icompare(a, b) < 0; });
}

void CSortStringArray::FilterByPattern(std::string_view filter) {
  if (filter == "*.*") return;
  const std::string f = kv::toUpper(filter);
  // The three characters carry no dot. With the filter "*.rms*.rsp", "a.RMS" stays because "RMS"
  // occurs in the upper-cased filter, and "a.txt" goes.
  std::erase_if(m_items, [&](const std::string& s) { return f.find(LastUpper(s, 3)) == std::string::npos; });
}

const std::vector<std::string>& CSortStringArray::TypeOrder() {
  static const std::vector<std::string> order = {
      ".PRJ", ".RMS", ".RSP", ".DRV", ".WDR", ".TIM", ".PRC", ".RAI", ".PSD", ".TRN", ".INV",
      ".EXP", ".FAT", ".FML", ".STC", ".TXT", ".DAT", ".EFA", ".FIL", ".MFF", ".LOG"};
  return order;
}

void CSortStringArray::GroupByType() {
  std::vector<std::string> grouped;
  grouped.reserve(m_items.size());
  // Marks what has been placed, so the last pass can append the rest in their old order: b.txt, x,
  // a.prj, c.TXT becomes a.prj, b.txt, c.TXT, x.
  std::vector<bool> taken(m_items.size(), false);
  for (const std::string& ext : TypeOrder())
    for (std::size_t i = 0; i < m_items.size(); ++i)
      if (!taken[i] && LastUpper(m_items[i], 4) == ext) {
        grouped.push_back(m_items[i]);
        taken[i] = true;
      }
  for (std::size_t i = 0; i < m_items.size(); ++i)
    if (!taken[i]) grouped.push_back(m_items[i]);
  m_items = std::move(grouped);
}

std::string MakeTreeFilter(std::string_view text) {
  if (text == "*.*" || text.find("*.") == std::string_view::npos) return "*.*";
  std::string out;
  std::size_t pos = 0;
  while ((pos = text.find("*.", pos)) != std::string_view::npos) {
    // The five characters include the "*." itself, so "*.rms, *.FLEX" gives "*.rms*.FLE". A part
    // has at least two characters, so the search always advances.
    const std::string_view part = text.substr(pos, 5);
    out += part;
    pos += part.size();
  }
  return out;
}

std::string JoinEntryPath(const std::vector<std::string>& texts, char separator) {
  std::string path;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // A root entry that is itself the separator gets no second one: "/", "home", "a" gives
    // "/home/a".
    if (i > 0 && !(path.size() == 1 && path[0] == separator)) path += separator;
    path += texts[i];
  }
  while (path.size() > 1 && path.back() == separator) path.pop_back();
  return path;
}

std::string ChannelEntryText(int channel, std::string_view name, std::string_view unit) {
  // A string_view need not end in a null character, so the lengths are passed along. Channel 7
  // with "Fx" and "kN" gives "007_Fx [kN]".
  return kv::format("%03d_%.*s [%.*s]", channel, static_cast<int>(name.size()), name.data(),
                    static_cast<int>(unit.size()), unit.data());
}

PathAndFilter SplitPathText(std::string_view text) {
  const std::size_t star = text.find('*');
  if (star == std::string_view::npos) return {std::string(text), "*.*"};
  return {std::string(text.substr(0, star == 0 ? 0 : star - 1)), std::string(text.substr(star))};
}
