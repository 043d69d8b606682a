// What the explorer shows inside data files and projects, and which drops onto a project count.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/project/ExplorerEntries.h"
#include "core/filetools/FiletoolsFixture.h"
#include "support/TempDir.h"

namespace {

// Both the format code and the project's extension must fit, and the extension may be in either
// case. Format 0 is refused even with a fitting extension; it is what DetectedFormat returns for a
// file it can't recognise. A subfolder of the project's folder counts as a different folder.
TEST(ExplorerEntries, DropsCountOnlyOntoAProjectOfTheSameFolderAndKind) {
  struct {
    const char* dragged;
    int format;
    const char* project;
    ProjectDrop drop;
  } cases[] = {
      {"/d/a.RMS", 100, "/d/p.PRJ", ProjectDrop::TimeProject},
      {"/d/a.RSP", 300, "/d/p.prj", ProjectDrop::TimeProject},
      {"/d/a.DES", 600, "/d/p.PRJ", ProjectDrop::TimeProject},
      {"/d/a.RAI", 10320, "/d/p.PRJ", ProjectDrop::None},
      {"/d/a.RAI", 10320, "/d/p.PRC", ProjectDrop::CountingProject},
      {"/d/a.RMS", 100, "/d/p.PRC", ProjectDrop::None},
      {"/d/a.RMS", 100, "/e/p.PRJ", ProjectDrop::None},
      {"/d/sub/a.RMS", 100, "/d/p.PRJ", ProjectDrop::None},
      {"/d/a.RMS", 0, "/d/p.PRJ", ProjectDrop::None},
      {"/d/a.RMS", 100, "/d/x.TXT", ProjectDrop::None},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClassifyProjectDrop(c.dragged, c.format, c.project), c.drop) << c.dragged << " -> " << c.project;
}

TEST(ExplorerEntries, ChannelsAndMembersOfTheExampleAndNothingForBrokenFiles) {
  const auto drive = std::filesystem::path(KOLVAR_EXAMPLES) / "test-drive";
  const auto channels = ListChannelEntries((drive / "FAHRT1.RMS").string());
  // Stops the test here if the example can't be read, since front() needs at least one entry.
  ASSERT_FALSE(channels.empty());
  // An entry begins with the channel number padded to three digits.
  EXPECT_EQ(channels.front().substr(0, 4), "001_");
  EXPECT_EQ(channels.front().back(), ']');
  EXPECT_EQ(DetectedFormat((drive / "FAHRT1.RMS").string()), 100);
  EXPECT_EQ(ListProjectMembers((drive / "FAHRT.PRJ").string(), false),
            (std::vector<std::string>{"FAHRT1.RMS", "FAHRT2.RMS", "FAHRT3.RMS"}));

  kvtest::TempDir dir;
  // The temporary stream is closed at the end of the statement, so the bytes are on disk before
  // the functions below read the file.
  std::ofstream(dir / "bad.RMS") << "not a header";
  std::ofstream(dir / "bad.PRJ") << "\x01\x02";
  EXPECT_TRUE(ListChannelEntries((dir / "bad.RMS").string()).empty());
  EXPECT_TRUE(ListChannelEntries((dir / "missing.RMS").string()).empty());
  // Broken projects are tried with both values of the flag, and each must give an empty list
  // rather than an exception.
  EXPECT_TRUE(ListProjectMembers((dir / "bad.PRJ").string(), false).empty());
  EXPECT_TRUE(ListProjectMembers((dir / "bad.PRJ").string(), true).empty());
  EXPECT_EQ(DetectedFormat((dir / "bad.RMS").string()), 0);
}

// Format 300 puts a line with the kind of data before the counts, while format 100 gives the
// counts alone. The empty name in the last loop stands for the folder itself.
TEST(ExplorerEntries, DescriptionNamesTheFormatAndCountsOfADataFile) {
  kvtest::TempDir dir;
  // Three channels of 2048 points, the two numbers that the description must repeat.
  ftest::writeSeries(dir / "three.RSP", 300, 3, 2048, [](std::uint64_t s, int c) { return double(s % 7) * c; });
  ftest::writeSeries(dir / "two.RMS", 100, 2, 40, [](std::uint64_t, int) { return 1.0; });
  std::ofstream(dir / "note.txt") << "plain text";
  EXPECT_EQ(DescribeFileEntry((dir / "three.RSP").string()),
            "RPC Daten\nAnzahl Kanäle: 3\nAnzahl Punkte: 2048\n");
  EXPECT_EQ(DescribeFileEntry((dir / "two.RMS").string()), "Anzahl Kanäle: 2\nAnzahl Punkte: 40\n");
  // Folders, other files and missing paths are not described.
  for (const char* other : {"", "note.txt", "missing.RSP"})
    EXPECT_EQ(DescribeFileEntry((dir / other).string()), "") << other;
}

}  // namespace
