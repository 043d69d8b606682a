// The switch that fails the Nth file operation, over the platform's own writers: each writer is
// run once for every N until it completes; a failed run says so and leaves the target with its
// old bytes and no temporary beside it; a run that completes has written every byte. A failing
// read says so as well, and a disk that stays full fails every later write but no read.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/FileFaults.h"
#include "platform/TextFile.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

struct WriterRoad {
  const char* name;
  // Writes "new text" over `target` (which holds "old"); true when the writer says it did.
  std::function<bool(const fs::path& target)> write;
  std::string expected;
};
void PrintTo(const WriterRoad& r, std::ostream* os) { *os << r.name; }

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  return names;
}

class FailingWrites : public ::testing::TestWithParam<WriterRoad> {};

TEST_P(FailingWrites, EveryOperationFailedOnceLeavesTheOldFileOrTheWholeNewOne) {
  const WriterRoad& road = GetParam();
  kvtest::TempDir dir;
  const fs::path target = dir / "out.txt";
  long n = 1;
  for (; n < 50; ++n) {
    kvtest::writeBytes(target, "old");
    bool written = false;
    {
      kv::ScopedFileFault fault(kv::FileOp::Write, n);
      written = road.write(target);
      if (!kv::fileFaultFired()) {
        EXPECT_TRUE(written);
        EXPECT_EQ(kvtest::readBytes(target), road.expected);
        break;
      }
    }
    SCOPED_TRACE("failed at write " + std::to_string(n));
    EXPECT_FALSE(written) << "a failed write was reported as done";
    EXPECT_EQ(kvtest::readBytes(target), "old");
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"out.txt"});
  }
  EXPECT_GT(n, 1) << "the writer makes no counted operation";
  EXPECT_LT(n, 50);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, FailingWrites,
    ::testing::Values(
        WriterRoad{"atomic", [](const fs::path& t) { return kv::writeFileAtomically(t, "new text"); }, "new text"},
        WriterRoad{"streamed",
                   [](const fs::path& t) {
                     kv::AtomicFileWriter w(t);
                     return w.write("new ", 4) && w.write("text", 4) && w.commit();
                   },
                   "new text"},
        WriterRoad{"text",
                   [](const fs::path& t) {
                     kv::TextFileWriter w;
                     if (!w.open(t, kv::TextFileWriter::Mode::Replace)) return false;
                     const bool ok = w.write("new\n") && w.flush() && w.write("text");
                     return w.close() && ok;
                   },
                   "new\r\ntext"},
        WriterRoad{"copy",
                   [](const fs::path& t) {
                     kvtest::writeBytes(t.parent_path() / ".source", "copied");
                     std::error_code ec;
                     const fs::path part = t.parent_path() / ".part";
                     const bool ok = kv::copyFile(t.parent_path() / ".source", part, fs::copy_options::none, ec);
                     if (ok) kv::renameFile(part, t, ec);
                     fs::remove(part);
                     fs::remove(t.parent_path() / ".source");
                     return ok && !ec;
                   },
                   "copied"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileFaults, AReadFailsAsAFailingDiskAndTheNextOneReadsAgain) {
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "in.txt", "a\r\nb\n");
  std::vector<std::string> lines;
  std::string bytes;
  {
    kv::ScopedFileFault fault(kv::FileOp::Read, 2);
    EXPECT_TRUE(kv::readWholeFile(dir / "in.txt", bytes));
    EXPECT_FALSE(kv::readTextLines(dir / "in.txt", lines));
    EXPECT_TRUE(kv::fileFaultFired());
    EXPECT_TRUE(kv::readTextLines(dir / "in.txt", lines));
    EXPECT_EQ(kv::fileOperationsSeen(kv::FileOp::Read), 3);
    EXPECT_EQ(kv::fileOperationsSeen(kv::FileOp::Write), 0);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
}

TEST(FileFaults, ADiskThatStaysFullFailsEveryLaterWriteButNoRead) {
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "a.txt", "a");
  std::string bytes;
  {
    kv::ScopedFileFault fault(kv::FileOp::Write, 2, /*sticky=*/true);
    EXPECT_FALSE(kv::writeFileAtomically(dir / "b.txt", "b"));  // made, then its write fails
    EXPECT_FALSE(fs::exists(dir / "b.txt"));
    EXPECT_FALSE(kv::writeFileAtomically(dir / "c.txt", "c"));
    EXPECT_TRUE(kv::readWholeFile(dir / "a.txt", bytes));
  }
  EXPECT_TRUE(kv::writeFileAtomically(dir / "c.txt", "c"));
  EXPECT_EQ(bytes, "a");
}

}  // namespace
