/*
 * Reports changes to the files of one folder from two sources: inotify events and, where needed,
 * the difference between two directory snapshots. Open chooses the sources and takes the first
 * snapshot; Read then sleeps in poll, drains inotify, runs a scan when one is due and returns once
 * it has something to report. An eventfd shared with Wake ends the wait from another thread. A
 * valid m_notify is what marks the watch as open, even when only the scan is in use.
 */
#include "platform/DirectoryWatch.h"

#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kv {

namespace {

// The monotonic clock keeps the scan deadline unaffected when the calendar time is set; 5 s and
// 250000000 ns give 5250.
std::int64_t monotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Magic numbers of statfs(2) for the network file systems whose remote writes inotify misses.
constexpr long kNfsMagic = 0x6969;
constexpr long kSmbMagic = 0x517B;
constexpr long kCifsMagic = 0xFF534D42;
constexpr long kSmb2Magic = 0xFE534D42;
constexpr long kFuseMagic = 0x65735546;  // sshfs and other user-space mounts
constexpr long kCodaMagic = 0x73757245;
constexpr long kAfsMagic = 0x5346414F;
constexpr long kNcpMagic = 0x564C;

// IN_ONLYDIR is no event but a condition: adding the watch fails when the path is not a folder.
constexpr std::uint32_t kMask = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB |
                                IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                IN_ONLYDIR;

}  // namespace

DirectoryWatch::DirectoryWatch() : m_buffer(16384) {}

DirectoryWatch::~DirectoryWatch() { Close(); }

bool DirectoryWatch::IsNetworkFileSystem(const std::string& folder) {
  struct statfs s {};
  if (statfs(folder.empty() ? "." : folder.c_str(), &s) != 0) return false;
  const long type = static_cast<long>(s.f_type);
  // Keeps the low 32 bits, so that a type that was sign-extended to a negative long still matches
  // a constant such as 0xFF534D42.
  switch (type & 0xFFFFFFFFL) {
    case kNfsMagic: case kSmbMagic: case kCifsMagic: case kSmb2Magic: case kFuseMagic:
    case kCodaMagic: case kAfsMagic: case kNcpMagic:
      return true;
    default:
      return false;
  }
}

bool DirectoryWatch::Open(const std::string& folder, Mode mode, int scanIntervalMs) {
  Close();
  m_folder = folder.empty() ? std::string(".") : folder;
  while (m_folder.size() > 1 && (m_folder.back() == '/' || m_folder.back() == '\\')) m_folder.pop_back();
  // Created for ScanOnly too, because IsOpen and Read go by this handle; without a watch added it
  // simply never becomes readable. Non-blocking, so that DrainNotify can read until nothing is
  // left.
  m_notify = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (m_notify < 0) return false;
  // A folder that inotify cannot watch (some user-space mounts) is still scanned when it can
  // be read; ScanOnly leaves inotify out on purpose.
  const bool notified = mode != Mode::ScanOnly && inotify_add_watch(m_notify, m_folder.c_str(), kMask) >= 0;
  struct stat st {};
  if (!notified && (stat(m_folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || mode == Mode::NotifyOnly)) {
    close(m_notify);
    m_notify = -1;
    return false;
  }
  m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (m_wake < 0) {
    close(m_notify);
    m_notify = -1;
    return false;
  }
  // The scan runs when inotify is not watching, when it was asked for, or when Automatic meets a
  // network file system. NotifyOnly without a watch has already failed above.
  m_scan = !notified || mode == Mode::WithScan ||
           (mode == Mode::Automatic && IsNetworkFileSystem(m_folder));
  m_scanIntervalMs = scanIntervalMs > 0 ? scanIntervalMs : 2000;
  if (m_scan) {
    // The snapshot is the baseline: files already present are not reported as added. It is taken
    // after the inotify watch is in place, so a change between the two steps still raises an
    // event.
    m_snapshot = TakeSnapshot();
    m_nextScanMs = monotonicMs() + m_scanIntervalMs;
  }
  return true;
}

void DirectoryWatch::Close() {
  if (m_notify >= 0) close(m_notify);
  if (m_wake >= 0) close(m_wake);
  // The -1 makes a second Close harmless, a later Read fail and a later Wake do nothing.
  m_notify = m_wake = -1;
  m_snapshot.clear();
  m_scan = false;
}

void DirectoryWatch::Wake() {
  if (m_wake < 0) return;
  // An eventfd takes an 8-byte number and adds it to its counter; poll sees it as readable while
  // the counter is above zero. The result can be ignored, since a counter too full to add to is
  // readable already.
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = write(m_wake, &one, sizeof one);
}

DirectoryWatch::Snapshot DirectoryWatch::TakeSnapshot() const {
  Snapshot snap;
  DIR* d = opendir(m_folder.c_str());
  if (!d) return snap;
  while (dirent* e = readdir(d)) {
    if (e->d_name[0] == '.' && (e->d_name[1] == 0 || (e->d_name[1] == '.' && e->d_name[2] == 0))) continue;
    struct stat st {};
    // Flag 0 follows symbolic links, so a link to a regular file counts as a file. A name deleted
    // since readdir fails here and is left out.
    if (fstatat(dirfd(d), e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    snap[e->d_name] = Entry{static_cast<std::uint64_t>(st.st_size),
                            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
  }
  closedir(d);
  return snap;
}

// Walks both snapshots side by side, which relies on the map's name order. From {a, b} to {b, c},
// a is Removed, b is compared and c is Added. A rename therefore shows as one Removed and one
// Added.
void DirectoryWatch::CompareScan(std::vector<DirectoryEvent>& events) {
  Snapshot now = TakeSnapshot();
  auto a = m_snapshot.begin();
  auto b = now.begin();
  while (a != m_snapshot.end() || b != now.end()) {
    if (b == now.end() || (a != m_snapshot.end() && a->first < b->first)) {
      events.push_back({a->first, DirectoryAction::Removed});
      ++a;
    } else if (a == m_snapshot.end() || b->first < a->first) {
      events.push_back({b->first, DirectoryAction::Added});
      ++b;
    } else {
      // A rewrite that keeps both the size and the modification time goes unnoticed by the scan.
      if (a->second.size != b->second.size || a->second.mtimeNs != b->second.mtimeNs)
        events.push_back({b->first, DirectoryAction::Modified});
      ++a;
      ++b;
    }
  }
  m_snapshot = std::move(now);
}

// Reads what inotify holds; false when the folder itself went away or the handle broke.
bool DirectoryWatch::DrainNotify(std::vector<DirectoryEvent>& events) {
  for (;;) {
    const ssize_t got = read(m_notify, m_buffer.data(), m_buffer.size());
    // EAGAIN is the normal way out: the queue is empty. After EINTR the rest stays queued, and the
    // next poll reports it.
    if (got < 0) return errno == EAGAIN || errno == EINTR;
    if (got == 0) return false;
    for (ssize_t off = 0; off + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
      inotify_event e;
      std::memcpy(&e, m_buffer.data() + off, sizeof e);
      const char* name = m_buffer.data() + off + sizeof(inotify_event);
      // Moved on before the checks below, so that each continue goes to the next record. e.len
      // counts the padding zeros after the name, hence strnlen further down.
      off += static_cast<ssize_t>(sizeof(inotify_event) + e.len);
      if (e.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) return false;
      if (e.mask & IN_Q_OVERFLOW) {
        // The kernel dropped events: every file of the folder may have changed meanwhile.
        for (const auto& entry : TakeSnapshot()) events.push_back({entry.first, DirectoryAction::Modified});
        continue;
      }
      // A record without a name concerns the watched folder itself; IN_ISDIR marks a subfolder.
      // Neither is a file change.
      if (e.len == 0 || (e.mask & IN_ISDIR)) continue;
      DirectoryAction action = DirectoryAction::Modified;
      if (e.mask & IN_CREATE) action = DirectoryAction::Added;
      else if (e.mask & IN_DELETE) action = DirectoryAction::Removed;
      else if (e.mask & IN_MOVED_FROM) action = DirectoryAction::RenamedOld;
      else if (e.mask & IN_MOVED_TO) action = DirectoryAction::RenamedNew;
      std::string n(name, strnlen(name, e.len));
      const bool closed = (e.mask & IN_CLOSE_WRITE) != 0;
      // A write in many pieces gives one modification per piece; they say the same, apart from
      // whether the writer had closed the file by the last of them.
      if (!events.empty() && events.back().name == n && events.back().action == action &&
          action == DirectoryAction::Modified) {
        // Two modifications and a close of the same file become one Modified with the flag set; a
        // further write to it clears the flag again.
        events.back().closedAfterWrite = closed;
        continue;
      }
      events.push_back({std::move(n), action, closed});
    }
  }
}

// Wake takes precedence over waiting events, which then stay unread. The loop goes round again
// when a wake-up yields nothing to report, for example only subfolder events.
DirectoryWatch::Result DirectoryWatch::Read(std::vector<DirectoryEvent>& events) {
  if (m_notify < 0) return Result::Failed;
  const std::size_t before = events.size();
  for (;;) {
    // Without the scan poll waits without limit; with it, no longer than the next scan is away,
    // and an overdue scan gives 0.
    int timeout = -1;
    if (m_scan) {
      const std::int64_t left = m_nextScanMs - monotonicMs();
      timeout = left > 0 ? static_cast<int>(left) : 0;
    }
    pollfd fds[2] = {{m_notify, POLLIN, 0}, {m_wake, POLLIN, 0}};
    const int r = poll(fds, 2, timeout);
    if (r < 0) {
      // The timeout is worked out anew from m_nextScanMs, so signals do not push the scan back.
      if (errno == EINTR) continue;
      return Result::Failed;
    }
    // The eventfd is never read: once woken the watch stays woken.
    if (fds[1].revents & POLLIN) return Result::Woken;
    if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return Result::Failed;
    if ((fds[0].revents & POLLIN) && !DrainNotify(events)) return Result::Failed;
    // Checked after inotify events as well, so a busy folder cannot hold off the scan.
    if (m_scan && monotonicMs() >= m_nextScanMs) {
      // Changes that inotify has already reported come again from the scan only when the
      // file changed once more; the reader treats a repeated report as the same change.
      std::vector<DirectoryEvent> scanned;
      CompareScan(scanned);
      for (auto& e : scanned) {
        bool seen = false;
        for (std::size_t i = before; i < events.size() && !seen; ++i)
          seen = events[i].name == e.name && events[i].action == e.action;
        if (!seen) events.push_back(std::move(e));
      }
      // Counted from the end of the scan, so a slow one is still followed by a full pause.
      m_nextScanMs = monotonicMs() + m_scanIntervalMs;
    }
    if (events.size() > before) return Result::Events;
  }
}

}  // namespace kv
