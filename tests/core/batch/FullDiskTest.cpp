// The batch analysis of the example project on a disk that fills up in the middle of the run:
// the run fails and the project folder holds what it held before, the results of the earlier
// run included. The disk is a small tmpfs the test mounts, so it runs as root only (as it does
// in the test containers and in CI) and is skipped otherwise.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/batch/BatchAnalysis.h"
#include "core/project/ProjektDoc.h"
#include "platform/Clock.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "support/FolderContents.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// A tmpfs of `bytes` over `at`, unmounted again when the test ends, also when it fails.
class SmallDisk {
 public:
  SmallDisk(const fs::path& at, std::size_t bytes) : m_at(at) {
    if (::geteuid() != 0) return;
    const std::string options = "size=" + std::to_string(bytes);
    m_mounted = ::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~SmallDisk() {
    if (m_mounted) ::umount2(m_at.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  bool mounted() const { return m_mounted; }

 private:
  fs::path m_at;
  bool m_mounted = false;
};

// Takes every free block of the disk and gives `left` bytes of it back.
bool FillLeaving(const fs::path& filler, std::size_t left) {
  const int fd = ::open(filler.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
  if (fd < 0) return false;
  std::vector<char> block(1 << 16, 'x');
  off_t size = 0;
  for (;;) {
    const ssize_t n = ::write(fd, block.data(), block.size());
    if (n <= 0) break;
    size += n;
  }
  const bool ok = errno == ENOSPC && size > static_cast<off_t>(left) &&
                  ::ftruncate(fd, size - static_cast<off_t>(left)) == 0;
  ::close(fd);
  return ok;
}

std::size_t Bytes(const std::map<std::string, std::string>& files) {
  std::size_t n = 0;
  for (const auto& [name, bytes] : files) n += bytes.size();
  return n;
}

TEST(FullDisk, ABatchThatFailsOnAFullDiskLeavesTheProjectFolderAsItWas) {
  kvtest::TempDir dir;
  SmallDisk disk(dir.path(), 4u << 20);
  if (!disk.mounted()) GTEST_SKIP() << "no tmpfs could be mounted (the test needs root)";
  const fs::path project = dir.path() / "test-drive";
  fs::create_directory(project);
  for (const auto& e : fs::directory_iterator(KOLVAR_EXAMPLES "/test-drive"))
    fs::copy_file(e.path(), project / e.path().filename());
  kv::ManualClock clock{1767000000, 0};
  kv::setClock(&clock);
  struct ClockBack {
    ~ClockBack() { kv::setClock(nullptr); }
  } clockBack;

  // A first run writes every result: these are what the user has.
  const auto inputs = kvtest::folderContents(project);
  {
    kv::ScriptedUserReport report;
    kv::NullProgressSink sink;
    CProjektDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(CFilename((project / "FAHRT.PRJ").string()), report));
    RunDataProcessing(doc, sink, report);
    ASSERT_EQ(doc.m_runAborted, 0) << (report.texts().empty() ? "" : report.texts()[0]);
  }
  const auto before = kvtest::folderContents(project);
  const std::size_t results = Bytes(before) - Bytes(inputs);
  ASSERT_GT(results, 0u);

  // Again, with room for a few statistics files but not for a counting result.
  ASSERT_TRUE(FillLeaving(dir.path() / "filler", 12u << 10));
  kv::ScriptedUserReport report;
  kv::NullProgressSink sink;
  CProjektDoc doc;
  ASSERT_TRUE(doc.OnOpenDocument(CFilename((project / "FAHRT.PRJ").string()), report));
  RunDataProcessing(doc, sink, report);
  EXPECT_EQ(doc.m_runAborted, 1);
  EXPECT_FALSE(report.texts().empty()) << "the failure was not told";
  kvtest::expectFolderAsBefore(before, project);
}

}  // namespace
