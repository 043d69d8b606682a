#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <pwd.h>
#include <unistd.h>

#include "platform/Profile.h"
#include "support/TempDir.h"

TEST(Profile, ValuesSurviveReopeningWithNamesInAnyCase) {
  kvtest::TempDir dir;
  const auto file = dir / "sub" / "profile.ini";
  {
    kv::Profile p(file);
    EXPECT_TRUE(p.writeString("Standard", "Standard_k", "7.5"));
    EXPECT_TRUE(p.writeInt("Last_used", "Count", -42));
    EXPECT_TRUE(p.writeBinary("Colors", "Table", {0x00, 0xFF, 0x10}));
    EXPECT_TRUE(p.writeString("Odd", "key=with [specials]", "line1\nline2 \\ end  "));
  }
  kv::Profile p(file);
  EXPECT_EQ(p.getString("STANDARD", "standard_K"), "7.5");
  EXPECT_EQ(p.getInt("last_used", "COUNT", 0), -42);
  EXPECT_EQ(p.getBinary("colors", "table"), (kv::Profile::Binary{0x00, 0xFF, 0x10}));
  EXPECT_EQ(p.getString("odd", "KEY=WITH [SPECIALS]"), "line1\nline2 \\ end  ");
  // names keep the case they were first written with
  EXPECT_EQ(p.keys("standard"), (std::vector<std::string>{"Standard_k"}));
}

TEST(Profile, MissingKeysGiveDefaultsAndTypesConvertLikeTheRegistry) {
  kvtest::TempDir dir;
  kv::Profile p(dir / "p.ini");
  EXPECT_EQ(p.getString("Standard", "Standard_LC", "dummy"), "dummy");
  EXPECT_EQ(p.getInt("Standard", "x", 5), 5);
  EXPECT_FALSE(p.getBinary("Standard", "x").has_value());
  p.writeInt("S", "n", 12);
  p.writeString("S", "t", "34");
  EXPECT_EQ(p.getString("S", "n"), "12");
  EXPECT_EQ(p.getInt("S", "t", 0), 34);
  // a later write with other case changes the value of the same key
  p.writeString("s", "N", "x");
  EXPECT_EQ(p.keys("S").size(), 2u);
  EXPECT_EQ(p.getString("S", "n"), "x");
}

TEST(Profile, RemovingAndRewritingLeavesNoTemporaryFiles) {
  kvtest::TempDir dir;
  kv::Profile p(dir / "p.ini");
  p.writeString("A", "a", "1");
  p.writeString("A", "b", "2");
  p.writeString("B", "c", "3");
  EXPECT_TRUE(p.removeKey("a", "A"));
  EXPECT_TRUE(p.removeSection("b"));
  kv::Profile again(dir / "p.ini");
  EXPECT_FALSE(again.hasKey("A", "a"));
  EXPECT_TRUE(again.hasKey("A", "b"));
  EXPECT_EQ(again.sections(), (std::vector<std::string>{"A"}));
  int files = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST(Profile, TheProcessProfileIsTheOneTheEnvironmentNames) {
  // The test main points KOLVAR_PROFILE at a private file; nothing touches a real profile.
  const char* env = std::getenv("KOLVAR_PROFILE");
  ASSERT_NE(env, nullptr);
  EXPECT_EQ(kv::Profile::defaultPath(), std::filesystem::path(env));
  EXPECT_EQ(kv::Profile::user().path(), std::filesystem::path(env));
}

// Without HOME (a service, a cron job) the profile is the account's own, never a file in the
// shared temporary folder, where another user could prepare it or a link in its place.
TEST(Profile, WithoutHomeTheProfileIsNotInTheSharedTemporaryFolder) {
  kvtest::TempDir tmp;
  struct Saved {
    std::string name;
    std::optional<std::string> value;
  };
  std::vector<Saved> saved;
  for (const char* name : {"KOLVAR_PROFILE", "XDG_CONFIG_HOME", "HOME", "TMPDIR"}) {
    const char* v = std::getenv(name);
    saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    ::unsetenv(name);
  }
  ::setenv("TMPDIR", tmp.path().c_str(), 1);
  const std::filesystem::path path = kv::Profile::defaultPath();
  const std::filesystem::path shared = std::filesystem::temp_directory_path();
  for (const Saved& s : saved) {
    if (s.value) ::setenv(s.name.c_str(), s.value->c_str(), 1);
    else ::unsetenv(s.name.c_str());
  }
  ASSERT_EQ(shared, tmp.path());
  const std::string text = path.string();
  EXPECT_NE(text.rfind(tmp.path().string(), 0), 0u) << text;
  EXPECT_NE(text.rfind("/tmp/", 0), 0u) << text;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir)
    EXPECT_EQ(path, std::filesystem::path(pw->pw_dir) / ".config" / "KOLVAR-Lab" / "profile.ini");
  else
    EXPECT_TRUE(path.empty()) << text;
  // A profile without a file keeps its values for the run and says that it stored none.
  kv::Profile transient{std::filesystem::path()};
  EXPECT_FALSE(transient.writeString("A", "a", "1"));
  EXPECT_EQ(transient.getString("A", "a"), "1");
}

TEST(Profile, AFileThatCannotBeWrittenReportsFailure) {
  kvtest::TempDir dir;
  std::filesystem::create_directories(dir / "blocked");
  kv::Profile p(dir / "blocked");  // a folder where the file should be
  EXPECT_FALSE(p.writeString("A", "a", "1"));
  EXPECT_EQ(p.getString("A", "a"), "1");  // kept in memory for this run
}

TEST(Profile, ABatchRewritesTheFileOnceWhenItsLastLevelEnds) {
  kvtest::TempDir dir;
  const auto file = dir / "profile.ini";
  kv::Profile p(file);
  ASSERT_TRUE(p.writeString("Recent File List", "File1", "a"));
  const auto before = kvtest::readBytes(file);
  {
    const kv::Profile::Batch outer(p);
    {
      const kv::Profile::Batch inner(p);
      EXPECT_TRUE(p.writeString("Recent File List", "File1", "b"));
      EXPECT_TRUE(p.writeString("Recent File List", "File2", "a"));
      EXPECT_TRUE(p.removeKey("Recent File List", "File3"));
    }
    // Read back from memory at once; the file waits for the outer batch.
    EXPECT_EQ(p.getString("Recent File List", "File1"), "b");
    EXPECT_EQ(kvtest::readBytes(file), before);
  }
  kv::Profile reread(file);
  EXPECT_EQ(reread.getString("Recent File List", "File1"), "b");
  EXPECT_EQ(reread.getString("Recent File List", "File2"), "a");
}

// A value written again unchanged leaves the file as it is (here: as someone else left it), a
// changed one rewrites it with every value; the first write always reaches the file, whatever
// it held before.
TEST(Profile, OnlyAChangedValueRewritesTheFile) {
  kvtest::TempDir dir;
  const auto file = dir / "p.ini";
  const auto text = [&] {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  {
    std::ofstream(file) << "[S]\nn=i:12\n";
  }
  kv::Profile p(file);
  ASSERT_EQ(p.getInt("S", "n", 0), 12);
  EXPECT_TRUE(p.writeInt("S", "n", 12));
  const std::string written = text();
  EXPECT_NE(written, "[S]\nn=i:12\n");  // the first write saves, header and all
  std::ofstream(file) << "changed elsewhere";
  EXPECT_TRUE(p.writeInt("S", "n", 12));
  EXPECT_EQ(text(), "changed elsewhere");
  EXPECT_TRUE(p.writeInt("S", "n", 13));
  EXPECT_EQ(kv::Profile(file).getInt("S", "n", 0), 13);
}
