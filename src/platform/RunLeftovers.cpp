#include "platform/RunLeftovers.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/DirectoryWatch.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kv {

namespace {

// The largest process id Linux hands out (pid_max at most 2^22).
constexpr long kLargestPid = 4194304;

int pidOf(std::string_view digits) {
  if (digits.empty() || digits.size() > 7) return 0;
  long v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    v = v * 10 + (c - '0');
  }
  return v > 0 && v <= kLargestPid ? static_cast<int>(v) : 0;
}

bool allDigits(std::string_view s, std::size_t most) {
  return !s.empty() && s.size() <= most && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool alphanumeric(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  });
}

// The rest of a hidden name after its marker ("." + target + marker + rest), or npos.
std::size_t afterMarker(std::string_view name, std::string_view marker) {
  if (name.size() < 2 || name.front() != '.') return std::string_view::npos;
  const std::size_t at = name.rfind(marker);
  if (at == std::string_view::npos || at < 2) return std::string_view::npos;
  return at + marker.size();
}

// Nanoseconds since the epoch at which process `pid` began, from its start in clock ticks after
// boot; false when that cannot be read (or the process is a zombie: `ended`).
bool processStart(int pid, std::int64_t& startNs, bool& ended) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  // The command name in parentheses may hold blanks: the fields follow its last ')'.
  const std::size_t close = line.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream fields(line.substr(close + 1));
  std::string state;
  fields >> state;
  ended = state == "Z" || state == "X";
  // Field 22 is the start; the state is field 3.
  std::string value;
  for (int field = 4; field <= 22 && fields >> value; ++field) {
  }
  if (!fields) return false;
  static const std::int64_t boot = [] {
    std::ifstream in("/proc/stat");
    for (std::string key; in >> key;) {
      if (key == "btime") {
        std::int64_t seconds = 0;
        in >> seconds;
        return seconds;
      }
      std::string rest;
      std::getline(in, rest);
    }
    return std::int64_t{0};
  }();
  const long ticks = ::sysconf(_SC_CLK_TCK);
  if (boot == 0 || ticks <= 0) return false;
  const std::int64_t since = std::strtoll(value.c_str(), nullptr, 10);
  startNs = boot * 1000000000LL + since / ticks * 1000000000LL + since % ticks * 1000000000LL / ticks;
  return true;
}

}  // namespace

int runLeftoverOwner(std::string_view name) {
  if (std::size_t rest = afterMarker(name, ".kvkeep-"); rest != std::string_view::npos) {
    const std::string_view tail = name.substr(rest);
    const std::size_t dash = tail.find('-');
    if (dash == std::string_view::npos || !allDigits(tail.substr(dash + 1), 10)) return 0;
    return pidOf(tail.substr(0, dash));
  }
  if (std::size_t rest = afterMarker(name, ".kvrun-"); rest != std::string_view::npos) {
    std::string_view tail = name.substr(rest);
    // SQLite's side files of the copy carry its name with a suffix.
    for (std::string_view side : {"-journal", "-wal", "-shm"})
      if (tail.size() > side.size() && tail.substr(tail.size() - side.size()) == side)
        tail.remove_suffix(side.size());
    return pidOf(tail);
  }
  if (std::size_t rest = afterMarker(name, ".kvtmp-"); rest != std::string_view::npos) {
    const std::string_view tail = name.substr(rest);
    const std::size_t dash = tail.find('-');
    if (dash == std::string_view::npos || tail.size() - dash - 1 != 6 || !alphanumeric(tail.substr(dash + 1))) return 0;
    return pidOf(tail.substr(0, dash));
  }
  // KOLVAR-diagnose-<pid>.RAI, the diagnosis's counting of one file after another
  if (constexpr std::string_view diagnosis = "KOLVAR-diagnose-"; name.substr(0, diagnosis.size()) == diagnosis &&
                                                                  name.size() > diagnosis.size() + 4 &&
                                                                  name.substr(name.size() - 4) == ".RAI")
    return pidOf(name.substr(diagnosis.size(), name.size() - diagnosis.size() - 4));
  if (name.size() > 4 && name.substr(name.size() - 4) == ".tmp") {
    // <name>.~<pid>.tmp
    const std::string_view stem = name.substr(0, name.size() - 4);
    const std::size_t at = stem.rfind(".~");
    if (at != std::string_view::npos && at > 0) return pidOf(stem.substr(at + 2));
    return 0;
  }
  // <name>.tmp<pid>_<n>
  const std::size_t at = name.rfind(".tmp");
  if (at == std::string_view::npos || at == 0) return 0;
  const std::string_view tail = name.substr(at + 4);
  const std::size_t underscore = tail.find('_');
  if (underscore == std::string_view::npos || !allDigits(tail.substr(underscore + 1), 8)) return 0;
  return pidOf(tail.substr(0, underscore));
}

bool processMayOwn(int pid, std::int64_t changedNs) {
  if (pid <= 0) return false;
  if (pid == ::getpid()) return true;
  if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
  std::int64_t startNs = 0;
  bool ended = false;
  // A process whose start cannot be read (a /proc that hides other users' processes) is taken
  // to be the owner: nothing of a run that may still be going on is removed.
  if (!processStart(pid, startNs, ended)) return true;
  if (ended) return false;
  // The boot time is known to the second: a process that began up to two seconds after the
  // change still counts as one that may have made it.
  return startNs <= changedNs + 2000000000LL;
}

std::vector<std::string> findRunLeftovers(const std::filesystem::path& folder) {
  std::vector<std::string> out;
  const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
  if (DirectoryWatch::IsNetworkFileSystem(where.string())) return out;
  std::error_code ec;
  for (std::filesystem::directory_iterator it(where, std::filesystem::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const int pid = runLeftoverOwner(name);
    if (pid == 0) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    const std::int64_t changed = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000LL + st.st_ctim.tv_nsec;
    if (!processMayOwn(pid, changed)) out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> removeRunLeftovers(const std::filesystem::path& folder) {
  std::vector<std::string> removed;
  const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
  for (const std::string& name : findRunLeftovers(where))
    if (::unlink((where / name).c_str()) == 0) removed.push_back(name);
  return removed;
}

std::vector<std::string> clearCutShortRun(const std::filesystem::path& folder, UserReport& report) {
  std::vector<std::string> removed = removeRunLeftovers(folder);
  if (removed.empty()) return removed;
  // A long list is cut: the message says what happened, not every name.
  constexpr std::size_t kListed = 12;
  std::string names;
  for (std::size_t i = 0; i < removed.size() && i < kListed; ++i) names += (i ? "\n" : "") + removed[i];
  if (removed.size() > kListed) names += "\n...";
  const std::string where = folder.empty() ? std::string(".") : folder.string();
  report.show(format(LoadString(65790).c_str(), where.c_str(), names.c_str()), "KOLVAR-Lab", MsgIcon::Information);
  return removed;
}

std::string ownedTemporaryPattern(const std::filesystem::path& target) {
  return (target.parent_path() / ("." + target.filename().string() + ".kvtmp-" + std::to_string(::getpid()) + "-XXXXXX"))
      .string();
}

}  // namespace kv
