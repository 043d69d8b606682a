// Created files: the contents reach the name only on Close, whether the name was free, held by
// an older file, or taken while the file was being written; an aborted file leaves no trace.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/dataio/File.h"
#include "support/TempDir.h"

namespace {

constexpr unsigned kCreateWriteOnly = CFile::modeCreate | CFile::modeWrite | CFile::typeBinary;

// Files in the folder besides `keep` (temporaries left behind).
int strayFiles(const std::filesystem::path& folder, const std::string& keep) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().filename() != keep) ++n;
  return n;
}

}  // namespace

TEST(CreatedFile, ContentsReachTheNameOnCloseOnly) {
  enum class Before { Free, Held, TakenWhileWriting };
  const struct {
    const char* name;
    Before before;
    bool abort;
    const char* expected;  // nullptr: the name holds nothing
  } cases[] = {
      {"new name", Before::Free, false, "new contents"},
      {"replaced", Before::Held, false, "new contents"},
      {"taken meanwhile", Before::TakenWhileWriting, false, "new contents"},
      {"new name, aborted", Before::Free, true, nullptr},
      {"replaced, aborted", Before::Held, true, "old"},
      {"taken meanwhile, aborted", Before::TakenWhileWriting, true, "old"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    kvtest::TempDir dir;
    const auto target = dir / "out.rsp";
    if (k.before == Before::Held) {
      kvtest::writeBytes(target, "old");
      ::chmod(target.c_str(), 0640);
    }
    CFile f;
    ASSERT_TRUE(f.Open(CFilename(target), kCreateWriteOnly));
    const std::string text = "new contents";
    f.Write(text.data(), text.size());
    if (k.before == Before::Held) EXPECT_EQ(kvtest::readBytes(target), "old");
    else EXPECT_FALSE(std::filesystem::exists(target));
    if (k.before == Before::TakenWhileWriting) kvtest::writeBytes(target, "old");
    if (k.abort) f.Abort();
    else f.Close();
    if (k.expected) EXPECT_EQ(kvtest::readBytes(target), k.expected);
    else EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_EQ(strayFiles(dir.path(), "out.rsp"), 0);
    if (k.before == Before::Held && !k.abort) {
      struct stat st {};
      ASSERT_EQ(::stat(target.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0640u);  // a replacement keeps the permissions
    }
  }
}
