/*
 * Follows a drive iteration by watching its folder in a thread and keeping just the latest finding
 * for a timer to collect. The thread filters changed names, works out step and response size, and
 * stores them with a pending flag under the process-wide lock. The monitor takes them when the
 * size exceeds the one last evaluated and puts the step into the document. Separately, the
 * project's file list can be rebuilt from the response files on disk, starting from a given step.
 */
#include "core/project/IterationWatch.h"

#include <filesystem>
#include <vector>

#include "core/dataio/File.h"
#include "core/project/ProjektDoc.h"
#include "core/general/FileUtilities.h"
#include "core/project/IterationFileNames.h"
#include "platform/Format.h"
#include "platform/Text.h"

std::atomic<int> CIterationWatcher::s_live{0};

// A function-local static is created on first use, and only once even when two threads arrive
// together.
std::mutex& IterationWatchLock() {
  static std::mutex lock;
  return lock;
}

std::string IterationResponseName(const std::string& firstFile, int step) {
  const std::string upper = kv::toUpper(firstFile);
  // For step 2, "run_des.tim" gives "RUN_2_RFL.TIM" and "run.des" gives "RUN_2.RSP". The marker
  // needs a base name before it; at position 0 the general rule applies.
  const std::size_t des = upper.find("_DES.TIM");
  if (des != std::string::npos && des > 0) return upper.substr(0, des) + kv::format("_%i_RFL.TIM", step);
  const std::string head = upper.size() >= 4 ? upper.substr(0, upper.size() - 4) : std::string();
  return head + kv::format("_%i.RSP", step);
}

namespace {

// The response name is built in upper case while the file may be stored in another case, so an
// exact lookup could miss it.
std::uint64_t lengthIgnoringCase(const CFilename& folder, const std::string& name) {
  const std::filesystem::path p = FindFileIgnoringCase(CFilename(folder + name).ToPath());
  return GetFileLength(CFilename(p.string()));
}

}  // namespace

int IterationStepAndSize(const CFilename& folder, const std::string& firstFile,
                         const std::string& fileName, std::uint64_t* size) {
  // The step comes from the changed file but the size from the response file of that step, so a
  // change to any file of a step is measured by the same file.
  const int step = IterationFileNames(folder + fileName, nullptr);
  if (size) *size = step >= 0 ? lengthIgnoringCase(folder, IterationResponseName(firstFile, step)) : 0;
  return step;
}

bool IsIterationFileName(const std::string& name) {
  if (name.size() <= 2) return false;
  const std::string upper = kv::toUpper(name);
  for (const char* ext : {".TIM", ".RSP", ".RFL"}) {
    const std::size_t at = upper.find(ext, 1);
    if (at != std::string::npos) return true;
  }
  return false;
}

// ---- watcher --------------------------------------------------------------------------------

CIterationWatcher::~CIterationWatcher() { Stop(); }

bool CIterationWatcher::Start(const CFilename& folder, StepOf stepOf) {
  Stop();
  const std::string dir = folder.ToPath().string();
  if (!m_watch.Open(dir.empty() ? "." : dir)) return false;
  {
    // Findings of an earlier watch are dropped before the new thread exists. The old size may
    // stay, because it is not taken until the pending flag is set again, together with a new size.
    std::lock_guard<std::mutex> g(IterationWatchLock());
    m_pending = false;
    m_step = -1;
    m_error.clear();
  }
  // This must precede the thread, whose loop ends at once when the flag is set.
  m_ended = false;
  ++s_live;
  m_thread = std::thread([this, stepOf = std::move(stepOf)] { Run(stepOf); });
  return true;
}

void CIterationWatcher::Stop() {
  // A thread that ended on its own is still joinable, so it is joined and its watch closed here as
  // well.
  if (!m_thread.joinable()) return;
  // The wake ends the thread's blocked read.
  m_watch.Wake();
  m_thread.join();
  // The watch is closed after the join because the thread may be inside a read until then.
  m_watch.Close();
}

void CIterationWatcher::Run(StepOf stepOf) {
  std::vector<kv::DirectoryEvent> events;
  while (!m_ended) {
    events.clear();
    if (m_watch.Read(events) != kv::DirectoryWatch::Result::Events) break;
    for (const kv::DirectoryEvent& e : events) {
      if (!IsIterationFileName(e.name)) continue;
      std::uint64_t size = 0;
      int step = -1;
      try {
        // The callback looks at files on disk, so it runs without the lock and does not hold up
        // the timer.
        step = stepOf ? stepOf(e.name, &size) : -1;
      } catch (const std::exception& ex) {
        // An exception must not leave the thread (that would end the program); the watch ends
        // and its window shows the text.
        std::lock_guard<std::mutex> g(IterationWatchLock());
        m_error = ex.what();
        // The break leaves just the event loop; this flag ends the outer one.
        m_ended = true;
        break;
      }
      if (step < 0) continue;
      // Each finding replaces the one before: when steps 3 and 4 both change between two timer
      // calls, only the later event is handed over.
      std::lock_guard<std::mutex> g(IterationWatchLock());
      m_step = step;
      m_newestSize = size;
      m_pending = true;
    }
  }
  m_ended = true;
  --s_live;
}

bool CIterationWatcher::TakePending(int& step, std::uint64_t& newestSize, std::uint64_t above) {
  std::lock_guard<std::mutex> g(IterationWatchLock());
  // A size that is not above the limit leaves the finding pending: with a limit of 5000, a size of
  // 5000 is refused and 5001 is taken.
  if (!m_pending || m_newestSize <= above) return false;
  m_pending = false;
  step = m_step;
  newestSize = m_newestSize;
  return true;
}

std::string CIterationWatcher::TakeError() {
  std::lock_guard<std::mutex> g(IterationWatchLock());
  std::string e;
  e.swap(m_error);
  return e;
}

bool CIterationWatcher::Pending() const {
  std::lock_guard<std::mutex> g(IterationWatchLock());
  return m_pending;
}

std::uint64_t CIterationWatcher::NewestSize() const {
  std::lock_guard<std::mutex> g(IterationWatchLock());
  return m_newestSize;
}

// ---- monitor --------------------------------------------------------------------------------

int CIterationMonitor::FirstFileStep(const CProjektDoc& doc) {
  if (doc.m_files.empty()) return -1;
  const std::string first = doc.m_files.front().FileName;
  std::uint64_t size = 0;
  const int step = IterationStepAndSize(doc.m_folder, first, first, &size);
  // Without a valid step the size is 0, so any non-empty response counts as growth afterwards.
  m_lastEvaluated = size;
  return step;
}

bool CIterationMonitor::Watch(CProjektDoc& doc) {
  if (doc.m_files.empty()) return false;
  // Folder and name are copied into the callback because it runs in the watcher thread, which must
  // not read the document while the window changes it.
  const CFilename folder = doc.m_folder;
  const std::string first = doc.m_files.front().FileName;
  return m_watcher.Start(folder, [folder, first](const std::string& name, std::uint64_t* size) {
    return IterationStepAndSize(folder, first, name, size);
  });
}

bool CIterationMonitor::TimerDue(CProjektDoc& doc) {
  int step = -1;
  std::uint64_t size = 0;
  if (!m_watcher.TakePending(step, size, m_lastEvaluated)) return false;
  m_lastEvaluated = size;
  doc.m_trendFirst = step;
  return true;
}

// ---- the project's iteration files ----------------------------------------------------------

bool CProjektDoc::CollectIterationFiles(int start) {
  if (start < 0) return false;
  m_trendFirst = start;
  if (m_files.size() > 1) {
    m_files.erase(m_files.begin() + 1, m_files.end());
    if (m_fileMissing.size() > 1) m_fileMissing.resize(1);
    m_modified = true;
  }
  if (m_files.empty()) return true;
  const std::string first = m_files.front().FileName;
  // Without gaps the list ends up with the first file plus steps 0 to start: for start = 3, wanted
  // is 4 and the loop goes on until there are 5 entries. Missing or empty files are passed over,
  // and the bound of 1000 ends the search when too few exist.
  const std::size_t wanted = static_cast<std::size_t>(start) + 1;
  for (int i = 0; i < 1000 && m_files.size() <= wanted; ++i) {
    const std::string candidate = IterationResponseName(first, i);
    // Files written by the iteration may be named in another case than the pattern.
    const std::filesystem::path found = FindFileIgnoringCase(CFilename(m_folder + candidate).ToPath());
    if (GetFileLength(CFilename(found.string())) == 0) continue;
    AddDataFile(CFilename(found.filename().string()));
  }
  // The first file stays and the earliest responses go, until at most m_trendLast of them remain.
  // With steps 0 to 3 listed and m_trendLast = 2, keep is 3 and steps 0 and 1 are erased. The
  // missing flags are erased at the same index to stay in line with the files.
  const std::size_t keep = static_cast<std::size_t>(std::max(0, m_trendLast)) + 1;
  while (m_files.size() > keep && m_files.size() > 1) {
    m_files.erase(m_files.begin() + 1);
    if (m_fileMissing.size() > 1) m_fileMissing.erase(m_fileMissing.begin() + 1);
    m_modified = true;
  }
  return true;
}
