#pragma once
// The user's profile: what the Windows program kept in the registry of the current user.
//
// A store of sections and keys with string, integer and binary values. Section and key names
// compare without regard to case, as registry names do, and keep the case they were first
// written with. The store lives in one text file under the user's configuration folder
// ($XDG_CONFIG_HOME/KOLVAR-Lab/profile.ini, else ~/.config/KOLVAR-Lab/profile.ini); the
// environment variable KOLVAR_PROFILE names another file, so that tests never touch a real
// profile. Every write rewrites the file atomically.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kv {

class Profile {
 public:
  using Binary = std::vector<std::uint8_t>;
  using Value = std::variant<std::string, std::int64_t, Binary>;

  // A store kept in `file`; the file is read now when it exists.
  explicit Profile(std::filesystem::path file);

  // The process-wide profile at the default place (see above); opened on first use.
  static Profile& user();
  // Where the process-wide profile lives.
  static std::filesystem::path defaultPath();

  const std::filesystem::path& path() const { return m_path; }

  // Reads. A missing key gives the default; a value of another type converts where that is
  // meaningful (an integer read as text gives its decimal digits, a decimal text read as an
  // integer gives its number), as the registry access of the old framework did.
  std::string getString(std::string_view section, std::string_view key,
                        std::string_view defaultValue = {}) const;
  std::int64_t getInt(std::string_view section, std::string_view key,
                      std::int64_t defaultValue) const;
  std::optional<Binary> getBinary(std::string_view section, std::string_view key) const;
  bool hasKey(std::string_view section, std::string_view key) const;
  std::vector<std::string> keys(std::string_view section) const;
  std::vector<std::string> sections() const;

  // Writes; false when the file could not be rewritten (the value stays in memory).
  bool writeString(std::string_view section, std::string_view key, std::string_view value);
  bool writeInt(std::string_view section, std::string_view key, std::int64_t value);
  bool writeBinary(std::string_view section, std::string_view key, const Binary& value);
  bool removeKey(std::string_view section, std::string_view key);
  bool removeSection(std::string_view section);

  // Reads the file again (another process may have written it).
  void reload();

  // While a batch lives, writes stay in memory and the file is rewritten once, when the last
  // batch ends: storing a list of many keys costs one rewrite, not one per key.
  class Batch {
   public:
    explicit Batch(Profile& p);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    Profile& m_profile;
  };

 private:
  struct Less {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  struct Entry {
    std::string name;  // as first written
    Value value;
  };
  struct Section {
    std::string name;
    std::map<std::string, Entry, Less> keys;
  };

  bool save();  // caller holds the lock
  void load();
  bool put(std::string_view section, std::string_view key, Value value);
  const Entry* find(std::string_view section, std::string_view key) const;

  std::filesystem::path m_path;
  mutable std::mutex m_mutex;
  int m_batches = 0;
  bool m_dirty = false;
  // Whether the last save wrote the file, which then holds every value kept here.
  bool m_written = false;
  std::map<std::string, Section, Less> m_sections;
};

}  // namespace kv
