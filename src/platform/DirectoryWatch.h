#pragma once
// Watching one folder (not its subfolders) for changes of the files in it, for threads that
// block until something happens: the file system's change notification (inotify) plus an
// eventfd through which any other thread wakes the reader, both waited for in one poll().
//
// On a folder of a network file system (NFS, CIFS/SMB) the notification sees only what this
// machine writes; a rig writing over the network would go unseen. There the watch adds a slow
// scan of the folder's names, sizes and modification times (every two seconds) and reports
// what changed between two scans as events of their own. Either way nothing busy-polls: the
// reader sleeps in poll() until an event, a wake or the next scan is due.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kv {

// What happened to a file of the folder, numbered as the monitor's log names them.
enum class DirectoryAction : int {
  Added = 1,
  Removed = 2,
  Modified = 3,
  RenamedOld = 4,
  RenamedNew = 5,
};

struct DirectoryEvent {
  std::string name;  // as on disk, without folder
  DirectoryAction action = DirectoryAction::Modified;
  // The last thing the event saw was a writer closing the file (the notification tells it; the
  // scan cannot, so a scanned folder never reports it).
  bool closedAfterWrite = false;
};

class DirectoryWatch {
 public:
  enum class Result { Events, Woken, Failed };
  enum class Mode { Automatic, NotifyOnly, WithScan, ScanOnly };

  DirectoryWatch();
  ~DirectoryWatch();
  DirectoryWatch(const DirectoryWatch&) = delete;
  DirectoryWatch& operator=(const DirectoryWatch&) = delete;

  // Starts watching `folder`; an open watch is closed first. Automatic adds the scan on a
  // network file system only (or when inotify refuses the folder); WithScan always adds it;
  // ScanOnly relies on the scan alone, as on a mount where only the scan sees remote writes
  // (the tests force that case with it). False when the folder cannot be watched.
  bool Open(const std::string& folder, Mode mode = Mode::Automatic, int scanIntervalMs = 2000);
  void Close();
  bool IsOpen() const { return m_notify >= 0; }
  bool Scanning() const { return m_scan; }

  // Blocks until at least one event (appended to `events`), a wake, or a failure (the folder
  // is gone or the handle broke). Once woken, every further Read returns Woken at once.
  Result Read(std::vector<DirectoryEvent>& events);

  // Thread-safe: makes a blocked (or the next) Read return Woken.
  void Wake();

  // Whether `folder` lies on a file system whose remote writes the notification misses.
  static bool IsNetworkFileSystem(const std::string& folder);

 private:
  struct Entry {
    std::uint64_t size = 0;
    std::int64_t mtimeNs = 0;
  };
  using Snapshot = std::map<std::string, Entry>;
  Snapshot TakeSnapshot() const;
  void CompareScan(std::vector<DirectoryEvent>& events);
  bool DrainNotify(std::vector<DirectoryEvent>& events);

  std::string m_folder;
  int m_notify = -1;
  int m_wake = -1;
  bool m_scan = false;
  int m_scanIntervalMs = 2000;
  std::int64_t m_nextScanMs = 0;
  Snapshot m_snapshot;
  std::vector<char> m_buffer;
};

}  // namespace kv
