/*
 * Keeps typed settings in memory as nested maps and mirrors them in a text file. load parses the
 * file into the maps, the getters look values up through find, and put and the two remove methods
 * change the maps and then call save, which writes the whole store back. One mutex guards the maps
 * and the batch state; load, save and find do not lock it themselves, because it is not recursive
 * and their callers already hold it. While a batch is open, save only marks the store dirty.
 * Whatever escape writes, unescape has to read back, so the two change together.
 */
#include "platform/Profile.h"

#include <cstdlib>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "platform/AtomicFile.h"
#include "platform/Text.h"

namespace kv {
namespace {

// Starts with ';', so load skips it as a comment.
constexpr std::string_view kHeader = "; KOLVAR-Lab profile\n";

// Line breaks become two visible characters, so an entry stays on one line and load's cut at '\n'
// cannot split it. Only keys escape '=', since load ends the key at the first unescaped one: key
// "a=b" is written "a\=b", while a value "a=b" stays as it is.
std::string escape(std::string_view s, bool isKey) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '=':
        if (isKey) out += "\\=";
        else out += c;
        break;
      case ']':
        out += c;
        break;
      default:
        // Only the first character matters here: a key starting with '[' or ';' would otherwise be
        // read back as a section or a comment.
        if (isKey && out.empty() && (c == '[' || c == ';' || c == ' ' || c == '\t'))
          out += '\\';
        out += c;
    }
  }
  return out;
}

// Unescapes up to an unescaped stop character (or the end); returns the position after it.
std::size_t unescape(std::string_view s, std::size_t pos, char stop, std::string& out) {
  while (pos < s.size()) {
    char c = s[pos];
    if (c == '\\' && pos + 1 < s.size()) {
      char n = s[pos + 1];
      // Any escaped character other than n and r stands for itself, which covers "\\", "\=" and
      // "\]". A lone backslash at the very end is kept as a plain character.
      out += n == 'n' ? '\n' : n == 'r' ? '\r' : n;
      pos += 2;
      continue;
    }
    if (stop && c == stop) return pos + 1;
    out += c;
    ++pos;
  }
  return pos;
}

const char* kHex = "0123456789ABCDEF";

// The home folder of the account the process runs as, from the user database; empty when it
// has none.
std::string accountHome() {
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system states no limit, hence the fallback size.
  std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
  passwd entry{};
  passwd* found = nullptr;
  // getpwuid_r returns 0 with `found` null when the user has no entry, so both are checked. pw_dir
  // points into `buffer`; returning it as a std::string copies it before the buffer goes.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
    return {};
  return found->pw_dir;
}

}  // namespace

bool Profile::Less::operator()(std::string_view a, std::string_view b) const {
  return icompare(a, b) < 0;
}

// Loads without the lock: no other thread can know the object yet.
Profile::Profile(std::filesystem::path file) : m_path(std::move(file)) { load(); }

std::filesystem::path Profile::defaultPath() {
  if (const char* p = std::getenv("KOLVAR_PROFILE"); p && *p) return p;
  std::filesystem::path base;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x)
    base = x;
  else if (const char* h = std::getenv("HOME"); h && *h)
    base = std::filesystem::path(h) / ".config";
  else if (const std::string home = accountHome(); !home.empty())
    base = std::filesystem::path(home) / ".config";
  else
    // No home at all: the settings live for this run only. The shared temporary folder is no
    // place for them: another user could prepare the file or a link there and read or steer
    // what the program stores.
    return {};
  return base / "KOLVAR-Lab" / "profile.ini";
}

Profile& Profile::user() {
  // Built once, on the first call, so later changes of the environment variables do not move it.
  static Profile profile(defaultPath());
  return profile;
}

void Profile::reload() {
  std::lock_guard lock(m_mutex);
  load();
}

// Replaces everything in memory; if the file cannot be read the store is left empty. Lines that do
// not parse are passed over, and the rest still loads.
void Profile::load() {
  m_sections.clear();
  std::string text;
  if (!readWholeFile(m_path, text)) return;
  Section* current = nullptr;
  for (const std::string& raw : split(text, '\n')) {
    std::string_view line = raw;
    // Accepts files with CR LF line ends. A '\r' that belongs to a value is stored escaped, so it
    // is not lost here.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      std::string name;
      unescape(line, 1, ']', name);
      // A section that appears twice is merged into one and keeps its first spelling. `current`
      // stays valid as more sections come in, since map nodes do not move.
      auto [it, inserted] = m_sections.try_emplace(name);
      if (inserted) it->second.name = name;
      current = &it->second;
      continue;
    }
    if (!current) continue;
    std::string key;
    std::size_t pos = unescape(line, 0, '=', key);
    // unescape returns the line's length both when it ran out of text and when '=' was the last
    // character, so the character before `pos` tells whether a separator was met.
    if (pos > line.size() || pos < 1 || line[pos - 1] != '=') continue;
    std::string_view rest = line.substr(pos);
    // A value is a type letter, a colon and the data: "Width=i:120" gives key "Width", type 'i'
    // and data "120".
    if (rest.size() < 2 || rest[1] != ':') continue;
    Value value;
    std::string_view data = rest.substr(2);
    switch (rest[0]) {
      case 's': {
        std::string s;
        unescape(data, 0, 0, s);
        value = std::move(s);
        break;
      }
      case 'i':
        value = static_cast<std::int64_t>(parseInt(data));
        break;
      case 'b': {
        Binary bytes;
        // Two digits make a byte, "0AFF" giving 10 and 255; an odd digit at the end is ignored.
        for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
          auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            return 0;
          };
          bytes.push_back(static_cast<std::uint8_t>(hex(data[i]) * 16 + hex(data[i + 1])));
        }
        value = std::move(bytes);
        break;
      }
      default:
        // Continues the loop over lines, so an entry of unknown type is not stored.
        continue;
    }
    // For a repeated key the last value wins, under the first spelling.
    auto [it, inserted] = current->keys.try_emplace(key);
    if (inserted) it->second.name = key;
    it->second.value = std::move(value);
  }
}

bool Profile::save() {
  if (m_path.empty()) return false;  // a profile of this run only
  // True here means only that the change is held in memory; the file is written when the last
  // batch ends.
  if (m_batches > 0) {
    m_dirty = true;
    return true;
  }
  std::string text(kHeader);
  for (const auto& [_, section] : m_sections) {
    text += '[';
    for (char c : section.name) {
      // load ends the name at the first unescaped ']', so "a]b" is written "[a\]b]".
      if (c == ']' || c == '\\') text += '\\';
      if (c == '\n') {
        text += "\\n";
        continue;
      }
      text += c;
    }
    text += "]\n";
    for (const auto& [__, entry] : section.keys) {
      text += escape(entry.name, true);
      text += '=';
      if (auto* s = std::get_if<std::string>(&entry.value)) {
        text += "s:" + escape(*s, false);
      } else if (auto* i = std::get_if<std::int64_t>(&entry.value)) {
        text += "i:" + std::to_string(*i);
      } else {
        text += "b:";
        // The last branch takes Binary for granted: std::get would throw for a further type added
        // to Value. Byte 171 gives indexes 10 and 11, thus "AB".
        for (std::uint8_t b : std::get<Binary>(entry.value)) {
          text += kHex[b >> 4];
          text += kHex[b & 15];
        }
      }
      text += '\n';
    }
  }
  // After a failed write m_written is false, so put does not skip an unchanged value and tries the
  // file again.
  m_written = writeFileAtomically(m_path, text);
  return m_written;
}

// The pointer leads into the maps, so callers use it only while they hold the lock and return
// copies.
const Profile::Entry* Profile::find(std::string_view section, std::string_view key) const {
  auto s = m_sections.find(section);
  if (s == m_sections.end()) return nullptr;
  auto k = s->second.keys.find(key);
  return k == s->second.keys.end() ? nullptr : &k->second;
}

std::string Profile::getString(std::string_view section, std::string_view key,
                               std::string_view defaultValue) const {
  std::lock_guard lock(m_mutex);
  const Entry* e = find(section, key);
  if (!e) return std::string(defaultValue);
  if (auto* s = std::get_if<std::string>(&e->value)) return *s;
  if (auto* i = std::get_if<std::int64_t>(&e->value)) return std::to_string(*i);
  // A binary value has no text form and gives the default.
  return std::string(defaultValue);
}

std::int64_t Profile::getInt(std::string_view section, std::string_view key,
                             std::int64_t defaultValue) const {
  std::lock_guard lock(m_mutex);
  const Entry* e = find(section, key);
  if (!e) return defaultValue;
  if (auto* i = std::get_if<std::int64_t>(&e->value)) return *i;
  if (auto* s = std::get_if<std::string>(&e->value)) return parseInt(*s);
  return defaultValue;
}

std::optional<Profile::Binary> Profile::getBinary(std::string_view section,
                                                  std::string_view key) const {
  std::lock_guard lock(m_mutex);
  const Entry* e = find(section, key);
  if (!e) return std::nullopt;
  if (auto* b = std::get_if<Binary>(&e->value)) return *b;
  return std::nullopt;
}

bool Profile::hasKey(std::string_view section, std::string_view key) const {
  std::lock_guard lock(m_mutex);
  return find(section, key) != nullptr;
}

std::vector<std::string> Profile::keys(std::string_view section) const {
  std::lock_guard lock(m_mutex);
  std::vector<std::string> out;
  auto s = m_sections.find(section);
  // Gives the names as first written, in the map's case-blind order; an unknown section gives an
  // empty list.
  if (s != m_sections.end())
    for (const auto& [_, e] : s->second.keys) out.push_back(e.name);
  return out;
}

std::vector<std::string> Profile::sections() const {
  std::lock_guard lock(m_mutex);
  std::vector<std::string> out;
  for (const auto& [_, s] : m_sections) out.push_back(s.name);
  return out;
}

bool Profile::put(std::string_view section, std::string_view key, Value value) {
  std::lock_guard lock(m_mutex);
  auto [s, newSection] = m_sections.try_emplace(std::string(section));
  if (newSection) s->second.name = std::string(section);
  auto [k, newKey] = s->second.keys.try_emplace(std::string(key));
  if (newKey) k->second.name = std::string(key);
  // A value written again unchanged leaves the file as it is, once it holds what is here:
  // documents store their settings as they close, most of them unchanged, and each rewrite of
  // the file took about a millisecond and a half.
  else if (m_written && k->second.value == value)
    return true;
  // Stored before saving, so the new value stays in memory even when save returns false.
  k->second.value = std::move(value);
  return save();
}

// Batches may nest, as they are counted. The lock is held only for the counting, so that writes
// made during the batch can take it. The profile must outlive the batch.
Profile::Batch::Batch(Profile& p) : m_profile(p) {
  std::lock_guard lock(p.m_mutex);
  ++p.m_batches;
}

Profile::Batch::~Batch() {
  std::lock_guard lock(m_profile.m_mutex);
  // The count has to reach 0 before save is called, or save would only mark the store dirty again.
  if (--m_profile.m_batches == 0 && m_profile.m_dirty) {
    m_profile.m_dirty = false;
    m_profile.save();
  }
}

bool Profile::writeString(std::string_view section, std::string_view key, std::string_view value) {
  return put(section, key, std::string(value));
}

bool Profile::writeInt(std::string_view section, std::string_view key, std::int64_t value) {
  return put(section, key, value);
}

bool Profile::writeBinary(std::string_view section, std::string_view key, const Binary& value) {
  return put(section, key, value);
}

bool Profile::removeKey(std::string_view section, std::string_view key) {
  std::lock_guard lock(m_mutex);
  auto s = m_sections.find(section);
  // Removing what is not there counts as success and leaves the file alone.
  if (s == m_sections.end()) return true;
  auto k = s->second.keys.find(key);
  if (k == s->second.keys.end()) return true;
  // The section stays, even when this was its last key.
  s->second.keys.erase(k);
  return save();
}

bool Profile::removeSection(std::string_view section) {
  std::lock_guard lock(m_mutex);
  auto s = m_sections.find(section);
  if (s == m_sections.end()) return true;
  m_sections.erase(s);
  return save();
}

}  // namespace kv
