/*
 * Looks texts up by number in two layers: a built-in array sorted by number, and a map of
 * overrides that LoadString asks first. One Table, built on first use, holds both. The array does
 * not change after construction and is read without a lock; the mutex guards the overrides alone.
 */
#include "platform/StringTable.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Text.h"

namespace kv {
namespace {

struct Entry {
  int id;
  const char* text;
};

// Generated at configure time from strings/*.inc.
#include "AllStrings.inc"

struct Table {
  std::vector<Entry> builtin;
  std::map<int, std::string> overrides;
  std::mutex mutex;
  Table() {
    builtin.assign(std::begin(kBuiltinStrings), std::end(kBuiltinStrings));
    // The binary search in LoadBuiltinString and the neighbour comparisons elsewhere need this
    // order. The stable sort keeps entries of equal number as they were listed, so the first one
    // listed is the one found.
    std::stable_sort(builtin.begin(), builtin.end(),
                     [](const Entry& a, const Entry& b) { return a.id < b.id; });
  }
};

Table& table() {
  static Table t;
  return t;
}

}  // namespace

std::string LoadString(int id) {
  Table& t = table();
  {
    std::lock_guard lock(t.mutex);
    auto o = t.overrides.find(id);
    // The text is copied while the lock is held, so a later change of the override cannot touch
    // what the caller got.
    if (o != t.overrides.end()) return o->second;
  }
  return LoadBuiltinString(id);
}

std::string LoadBuiltinString(int id) {
  const Table& t = table();
  auto it = std::lower_bound(t.builtin.begin(), t.builtin.end(), id,
                             [](const Entry& e, int v) { return e.id < v; });
  // lower_bound stops at the first number not below id, which may be a larger one or the end; both
  // mean there is no such text.
  if (it != t.builtin.end() && it->id == id) return it->text;
  return {};
}

std::vector<int> DuplicateStringIds() {
  const Table& t = table();
  std::vector<int> ids;
  // Equal numbers are neighbours after the sort. Of 5, 5, 5, 7 the second 5 is added and the third
  // is passed over, because 5 is already at the back of ids.
  for (std::size_t i = 1; i < t.builtin.size(); ++i)
    if (t.builtin[i].id == t.builtin[i - 1].id && (ids.empty() || ids.back() != t.builtin[i].id))
      ids.push_back(t.builtin[i].id);
  return ids;
}

int LoadStringOverrides(const std::filesystem::path& file) {
  std::string text;
  if (!readWholeFile(file, text)) return -1;
  int taken = 0;
  for (std::string line : split(text, '\n')) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    std::string_view number = trimView(std::string_view(line).substr(0, tab));
    // Lines without a tab or with anything but digits in the number, a minus sign included, are
    // skipped and not counted.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) continue;
    std::string value;
    for (std::size_t i = tab + 1; i < line.size(); ++i) {
      if (line[i] == '\\' && i + 1 < line.size()) {
        char n = line[++i];
        // After a backslash, n and t become a line feed and a tab, and another character stands
        // for itself. A backslash that ends the line is kept.
        value += n == 'n' ? '\n' : n == 't' ? '\t' : n;
      } else {
        value += line[i];
      }
    }
    SetStringOverride(static_cast<int>(parseInt(number)), value);
    // A number listed twice counts twice, and its later text wins.
    ++taken;
  }
  return taken;
}

void SetStringOverride(int id, std::string_view text) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  t.overrides[id] = std::string(text);
}

void RemoveStringOverride(int id) {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  t.overrides.erase(id);
}

void ForEachBuiltinString(const std::function<void(int id, const char* text)>& fn) {
  int last = -1;
  for (const Entry& e : table().builtin) {
    // A number listed by two subsystems is the same text; it is handed out once.
    if (e.id == last) continue;
    last = e.id;
    fn(e.id, e.text);
  }
}

void ClearStringOverrides() {
  Table& t = table();
  std::lock_guard lock(t.mutex);
  t.overrides.clear();
}

}  // namespace kv
