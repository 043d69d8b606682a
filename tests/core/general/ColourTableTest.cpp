#include "core/general/ColourTable.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "platform/Profile.h"
#include "support/TempDir.h"

namespace {

constexpr std::uint32_t rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16;
}

TEST(ColourTable, FreshProfileGetsBothDefaultSets) {
  kvtest::TempDir dir;
  kv::Profile profile(dir / "p.ini");
  ColourTableState state;
  EXPECT_EQ(GetColourTableEntry(6, profile, state), rgb(255, 255, 0));
  EXPECT_EQ(profile.getString("DefaultColors", "Col6"), "255;105;000;Orange");
  EXPECT_EQ(profile.getString("Colors", "Col6"), "255;255;000;Yellow");
  EXPECT_EQ(profile.getString("Colors", "Col15"), "230;230;250;light grey");
  EXPECT_EQ(profile.getString("DefaultColors", "Col15"), "080;000;080;Violett");
  EXPECT_EQ(profile.getString("Colors", "Col0"), "000;000;000;Black");
  EXPECT_EQ(state.loaded, 1);
  EXPECT_EQ(GetColourTableEntry(17, profile, state), rgb(255, 0, 0));
  EXPECT_EQ(GetColourTableEntry(16, profile, state), rgb(0, 0, 0));
  EXPECT_EQ(GetColourTableEntry(14, profile, state), rgb(192, 192, 192));
}

// The file of a fresh profile, rewritten as the two default sets are restored at the first
// colour asked for: once for all their keys, not once (with its sync) for each, which on a busy
// disk held the plot's window for half a second.
TEST(ColourTable, TheDefaultSetsAreRestoredInOneRewriteOfTheProfile) {
  kvtest::TempDir dir;
  kv::Profile profile(dir / "p.ini");
  const int watch = ::inotify_init1(IN_NONBLOCK);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, dir.path().c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
  ColourTableState state;
  EXPECT_EQ(GetColourTableEntry(6, profile, state), rgb(255, 255, 0));
  // Every rewrite puts the whole file in place under its name.
  int rewrites = 0;
  alignas(inotify_event) char buffer[65536];
  for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
    for (char* at = buffer; at < buffer + n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(at);
      if (e->len > 0 && std::strcmp(e->name, "p.ini") == 0) ++rewrites;
      at += sizeof(inotify_event) + e->len;
    }
  ::close(watch);
  EXPECT_EQ(rewrites, 1);
  EXPECT_EQ(kv::Profile(dir / "p.ini").getString("DefaultColors", "Col15"), "080;000;080;Violett");
}

TEST(ColourTable, ReadsTheUsersValues) {
  kvtest::TempDir dir;
  kv::Profile profile(dir / "p.ini");
  profile.writeString("Colors", "Col2", "010;020;030;Dark");
  profile.writeString("Colors", "Col3", " 7;x;300;Odd");
  ColourTableState state;
  ReadColourTable(profile, state);
  EXPECT_EQ(state.colours[2], rgb(10, 20, 30));
  EXPECT_EQ(state.colours[3], 7u + 0u * 256u + 300u * 65536u);  // taken as written
  EXPECT_EQ(state.colours[4], 0u);                             // missing key: black
}

// One missing key restores that colour only; the user's other colours stay.
TEST(ColourTable, MissingKeyIsFilledWithoutResettingTheOthers) {
  kvtest::TempDir dir;
  kv::Profile profile(dir / "p.ini");
  ColourTableState state;
  GetColourTableEntry(0, profile, state);
  profile.writeString("Colors", "Col5", "001;002;003;Mine");
  profile.removeKey("Colors", "Col3");
  ColourTableState fresh;
  EXPECT_EQ(GetColourTableEntry(3, profile, fresh), rgb(0, 0, 255));
  EXPECT_EQ(profile.getString("Colors", "Col3"), "000;000;255;Blue");
  EXPECT_EQ(profile.getString("Colors", "Col5"), "001;002;003;Mine");
  EXPECT_EQ(GetColourTableEntry(5, profile, fresh), rgb(1, 2, 3));
}

}  // namespace
