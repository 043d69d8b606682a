// Streaming a large file into place: the target keeps its old bytes until the commit, then has
// every new byte; a writer dropped without a commit leaves the target and no temporary behind;
// a large file replaced is let go of soon after, so that its space comes back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/AtomicFile.h"
#include "support/TempDir.h"

namespace {

std::string pattern(std::size_t size, char seed) {
  std::string s(size, '\0');
  for (std::size_t k = 0; k < size; ++k) s[k] = static_cast<char>(seed + static_cast<char>(k * 131 % 251));
  return s;
}

std::size_t filesIn(const std::filesystem::path& dir) {
  return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

// Larger than the pieces the writer sends to the disk while it writes, in uneven pieces.
TEST(AtomicFileWriter, LargeFileReplacesTheTargetOnlyAtTheCommit) {
  kvtest::TempDir dir;
  const auto target = dir / "data.bin";
  kvtest::writeBytes(target, "old");
  const std::string bytes = pattern(21u << 20, 'a');
  {
    kv::AtomicFileWriter out(target);
    ASSERT_TRUE(out.ok());
    for (std::size_t at = 0; at < bytes.size(); at += 3u << 20)
      ASSERT_TRUE(out.write(bytes.data() + at, std::min<std::size_t>(3u << 20, bytes.size() - at)));
    EXPECT_EQ(kvtest::readBytes(target), "old");
    ASSERT_TRUE(out.commit());
  }
  EXPECT_TRUE(kvtest::readBytes(target) == bytes);
  EXPECT_EQ(filesIn(dir.path()), 1u);

  {
    kv::AtomicFileWriter dropped(target);
    ASSERT_TRUE(dropped.write(bytes.data(), 9u << 20));
  }
  EXPECT_TRUE(kvtest::readBytes(target) == bytes);
  EXPECT_EQ(filesIn(dir.path()), 1u);
}

// Descriptors of this process that still point at a removed file of that name.
int openDeletedFiles(const std::string& name) {
  int count = 0;
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    char link[4096];
    const ssize_t n = ::readlink(fd.path().c_str(), link, sizeof link - 1);
    if (n <= 0) continue;
    const std::string to(link, static_cast<std::size_t>(n));
    if (to.find(name) != std::string::npos && to.find("(deleted)") != std::string::npos) ++count;
  }
  return count;
}

TEST(AtomicFileWriter, LargeReplacedFileIsReleasedAfterTheCommit) {
  kvtest::TempDir dir;
  const auto target = dir / "series.bin";
  const std::string before = pattern(20u << 20, 'a'), after = pattern(17u << 20, 'k');
  ASSERT_TRUE(kv::writeFileAtomically(target, before));
  ASSERT_TRUE(kv::writeFileAtomically(target, after));
  EXPECT_TRUE(kvtest::readBytes(target) == after);
  EXPECT_EQ(filesIn(dir.path()), 1u);
  // Freed by a thread of its own: give it time, but it must not stay open.
  for (int wait = 0; wait < 200 && openDeletedFiles("series.bin") > 0; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(openDeletedFiles("series.bin"), 0);
}

}  // namespace
