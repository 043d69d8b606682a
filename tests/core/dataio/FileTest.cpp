// Created files: the contents reach the name only on Close, whether the name was free, held by
// an older file, or taken while the file was being written; an aborted file leaves no trace.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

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

// A gathered write puts the pieces one after the other where the file position is, as one
// Write of them all would: more pieces than one system call takes, empty pieces, a piece
// larger than the rest together, and text files with their line ends translated.
TEST(GatheredWrite, GivesTheBytesOfOneWriteOfThePieces) {
  const struct {
    const char* name;
    unsigned textFlag;
    std::size_t pieces, size;  // `pieces` pieces of about `size` bytes
  } cases[] = {
      {"few", CFile::typeBinary, 3, 100},
      {"more than one call takes", CFile::typeBinary, 3000, 7},
      {"text", CFile::typeText, 40, 9},
  };
  kvtest::TempDir dir;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<std::string> parts;
    std::string joined;
    for (std::size_t i = 0; i < k.pieces; ++i) {
      // Every fifth piece is empty, the second is large; each holds a line end.
      std::string p = i % 5 == 4 ? std::string() : std::string(i == 1 ? 20000 : k.size + i % 3, char('a' + i % 26));
      if (!p.empty()) p[p.size() / 2] = '\n';
      joined += p;
      parts.push_back(std::move(p));
    }
    std::vector<CFile::WritePiece> pieces;
    for (const std::string& p : parts) pieces.push_back({p.data(), p.size()});
    const auto path = [&](const char* name) { return dir / (std::string(k.name) + name); };
    const unsigned flags = CFile::modeCreate | CFile::modeWrite | k.textFlag;
    {
      CFile whole;
      ASSERT_TRUE(whole.Open(CFilename(path(".one").string()), flags));
      whole.Write("head", 4);
      whole.Write(joined.data(), joined.size());
      whole.Close();
    }
    CFile gathered;
    ASSERT_TRUE(gathered.Open(CFilename(path(".all").string()), flags));
    gathered.Write("head", 4);
    gathered.WriteGathered(pieces.data(), pieces.size());
    const std::uint64_t at = gathered.GetPosition();
    gathered.Close();
    const std::string expected = kvtest::readBytes(path(".one"));
    EXPECT_EQ(at, expected.size());
    EXPECT_TRUE(expected == kvtest::readBytes(path(".all")));
  }
}

// A failed gathered write is reported as a failed Write is.
TEST(GatheredWrite, AFailureThrowsTheFileException) {
  kvtest::TempDir dir;
  CFile f;
  ASSERT_TRUE(f.Open(CFilename((dir / "r.bin").string()), kCreateWriteOnly));
  f.Close();
  ASSERT_TRUE(f.Open(CFilename((dir / "r.bin").string()), CFile::modeRead | CFile::typeBinary));
  const char bytes[] = "abc";
  const CFile::WritePiece piece{bytes, 3};
  EXPECT_THROW(f.WriteGathered(&piece, 1), CFileException);
  EXPECT_THROW(f.Write(bytes, 3), CFileException);
}
