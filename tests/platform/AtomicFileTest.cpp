// Streaming a large file into place: the target keeps its old bytes until the commit, then has
// every new byte; a writer dropped without a commit leaves the target and no temporary behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

}  // namespace
