#include "platform/OutputSet.h"

#include <unistd.h>

#include <atomic>
#include <string>
#include <system_error>

namespace kv {

namespace {
std::filesystem::path savedName(const std::filesystem::path& target) {
  static std::atomic<unsigned> serial{0};
  return target.parent_path() / ("." + target.filename().string() + ".kvkeep-" +
                                 std::to_string(::getpid()) + "-" + std::to_string(++serial));
}
}  // namespace

OutputSet::~OutputSet() { restore(); }

void OutputSet::add(const std::filesystem::path& target) {
  if (target.empty()) return;
  for (const Target& t : m_targets)
    if (t.path == target) return;
  Target t{target, {}};
  std::error_code ec;
  if (std::filesystem::is_regular_file(std::filesystem::symlink_status(target, ec))) {
    t.saved = savedName(target);
    std::filesystem::create_hard_link(target, t.saved, ec);
    // Without a link (a file system that has none) the old contents cannot be put back; the
    // writers' own temporary files still keep each file whole.
    if (ec) return;
  } else if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) {
    return;  // a folder or a device is nothing a run writes over
  }
  m_targets.push_back(std::move(t));
}

void OutputSet::keep() {
  std::error_code ec;
  for (const Target& t : m_targets)
    if (!t.saved.empty()) std::filesystem::remove(t.saved, ec);
  m_targets.clear();
}

void OutputSet::restore() {
  std::error_code ec;
  for (auto it = m_targets.rbegin(); it != m_targets.rend(); ++it) {
    if (it->saved.empty()) {
      std::filesystem::remove(it->path, ec);
    } else if (std::filesystem::equivalent(it->saved, it->path, ec)) {
      // Never replaced: a rename between two links of one file would do nothing at all.
      std::filesystem::remove(it->saved, ec);
    } else {
      std::filesystem::rename(it->saved, it->path, ec);
    }
  }
  m_targets.clear();
}

}  // namespace kv
