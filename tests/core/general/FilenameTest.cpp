/*
 * Checks how CFilename splits, edits and joins path text in which Windows and Unix separators may
 * mix. Tables pair an input with the expected text and print the input on a mismatch. Several
 * calls change the object itself, so those checks look at the object after the call and not just
 * at a return value.
 */
#include <gtest/gtest.h>

#include "core/general/Filename.h"

// The cut falls behind the last separator of either kind, so a path ending in one has an empty
// name, and GetDirectory(true) plus the name gives the whole path again.
TEST(Filename, NameAndDirectoryWithEitherSeparator) {
  struct Case {
    const char* path;
    const char* name;
    const char* dirWith;
    const char* dirWithout;
  } cases[] = {
      {"C:\\a\\b.RMS", "b.RMS", "C:\\a\\", "C:\\a"},
      {"b.RMS", "b.RMS", "", ""},
      {"C:\\a\\", "", "C:\\a\\", "C:\\a"},
      {"/home/u/run.RMS", "run.RMS", "/home/u/", "/home/u"},
      {"C:\\data/mixed\\x.DTA", "x.DTA", "C:\\data/mixed\\", "C:\\data/mixed"},
  };
  for (const Case& c : cases) {
    CFilename f(c.path);
    EXPECT_EQ(f.GetFileName(), c.name) << c.path;
    EXPECT_EQ(f.GetDirectory(true), c.dirWith) << c.path;
    EXPECT_EQ(f.GetDirectory(false), c.dirWithout) << c.path;
  }
  // With '/' only the forward slash separates (paths on a remote host).
  EXPECT_EQ(CFilename("dir/a\\b").GetFileName('/'), "a\\b");
}

// A dot counts only behind the last separator: in C:\x.y\c it belongs to the folder. A leading
// dot, as in .profile, starts a name and not an extension.
TEST(Filename, ExtensionsBelongToTheFileNameNotToAFolder) {
  EXPECT_EQ(CFilename("C:\\x.y\\c").GetExtension(), "");
  EXPECT_EQ(CFilename("C:\\x.y\\c").RemoveExtension(), "C:\\x.y\\c");
  EXPECT_EQ(CFilename("c.RMS").RemoveExtension(), "c");
  // The flag keeps the dot, here on the stem and in GetExtension on the extension.
  EXPECT_EQ(CFilename("c.RMS").RemoveExtension(true), "c.");
  EXPECT_EQ(CFilename("c.RMS").GetExtension(), "RMS");
  EXPECT_EQ(CFilename("c.RMS").GetExtension(true), ".RMS");
  EXPECT_EQ(CFilename("c").GetExtension(), "");
  EXPECT_EQ(CFilename("/data/run.v2/file").GetExtension(), "");
  EXPECT_FALSE(CFilename(".profile").HasExtension());
  EXPECT_TRUE(CFilename("a.b").HasExtension());
  EXPECT_FALSE(CFilename("").HasExtension());
  EXPECT_FALSE(CFilename("C:\\x.y\\c").HasExtension());
}

// Only what follows the last dot of the argument is used, so other.name.RSP sets RSP. An empty
// path stays empty instead of becoming ".DTA".
TEST(Filename, SetAndInsertExtension) {
  struct Case {
    const char* path;
    const char* ext;
    const char* result;
  } cases[] = {
      {"run.RMS", "DTA", "run.DTA"},
      {"run", "DTA", "run.DTA"},
      {"C:\\x.y\\run", "DTA", "C:\\x.y\\run.DTA"},
      {"", "DTA", ""},
      {"run.RMS", ".INF", "run.INF"},
      {"run.RMS", "other.name.RSP", "run.RSP"},
      {"run.RMS", "", "run."},
      {"/data/Run.rms", "DTA", "/data/Run.DTA"},
  };
  for (const Case& c : cases) {
    CFilename f(c.path);
    f.SetExtension(c.ext);
    EXPECT_EQ(f, c.result) << c.path << " + " << c.ext;
  }
  // Unlike SetExtension, which turns an empty extension into "run.", this leaves the name alone.
  EXPECT_EQ(CFilename("run.RMS").WithExtension(""), "run.RMS");
  EXPECT_EQ(CFilename("run.RMS").WithExtension("RAI"), "run.RAI");

  CFilename a("run.RMS");
  EXPECT_TRUE(a.InsertBeforeExtension("_F"));
  EXPECT_EQ(a, "run_F.RMS");
  CFilename b("run");
  // The text is added either way; false says that there was no extension and it went to the end.
  EXPECT_FALSE(b.InsertBeforeExtension("_F"));
  EXPECT_EQ(b, "run_F");
  CFilename c("/x.y/run");
  EXPECT_FALSE(c.InsertBeforeExtension("_F"));
  EXPECT_EQ(c, "/x.y/run_F");
}

// Trailing blanks and separators are stripped in any mixture, then one separator in the path's own
// style is added, or "/" if the path has none. A single letter, the root and the leading pair of a
// network path stay as they are.
TEST(Filename, NormalizeDirKeepsTheRootAndEndsInOneSeparator) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"C:\\data\\\\ ", "C:\\data\\"},
      {"C", "C"},
      {"", ""},
      {"  C:\\data \\ \\", "C:\\data\\"},
      {"/home/u/out//", "/home/u/out/"},
      {"/", "/"},
      {"\\\\server\\share\\", "\\\\server\\share\\"},
      {"relative", "relative/"},
  };
  for (const Case& c : cases) {
    CFilename f(c.in);
    f.NormalizeDir();
    EXPECT_EQ(f, c.out) << '"' << c.in << '"';
  }
}

TEST(Filename, SetDirectoryAndCombineKeepTheCase) {
  CFilename f("C:\\in\\Run.RMS");
  f.SetDirectory(CFilename("D:\\Out"));
  EXPECT_EQ(f, "D:\\Out\\Run.RMS");
  CFilename g("Run.RMS");
  g.SetDirectory(CFilename("/tmp/Out/"));
  EXPECT_EQ(g, "/tmp/Out/Run.RMS");

  EXPECT_EQ(CFilename::Combine(CFilename("C:\\Out\\"), CFilename("\\Run.RMS ")), "C:\\Out\\Run.RMS");
  // A blank name gives an empty result, not the bare folder, which could be mistaken for a file
  // path.
  EXPECT_EQ(CFilename::Combine(CFilename("/data/"), CFilename("  ")), "");
  EXPECT_EQ(CFilename::Combine(CFilename("/data/"), CFilename("/Sub/A.dta")), "/data/Sub/A.dta");
}

TEST(Filename, DriveSlashesAndPath) {
  CFilename a("  C:\\data\\x.RMS ");
  EXPECT_EQ(a.GetDrive(), "C:\\");
  EXPECT_EQ(a, "C:\\data\\x.RMS");  // trimmed in place
  EXPECT_EQ(CFilename("C:").GetDrive(), "C:");
  // For a network path, server and share together act as the drive.
  EXPECT_EQ(CFilename("\\\\srv\\share\\x").GetDrive(), "\\\\srv\\share\\");
  EXPECT_EQ(CFilename("/home/x").GetDrive(), "/");
  EXPECT_EQ(CFilename("").GetDrive(), "");
  EXPECT_EQ(CFilename("rel/x").GetDrive(), "/");  // the root of the current folder

  CFilename s("a\\b\\c");
  EXPECT_EQ(s.ToForwardSlashes(), 2);
  EXPECT_EQ(s, "a/b/c");
  EXPECT_EQ(s.ToBackslashes(), 2);
  // The object holds backslashes again here, so the conversion to a path must turn them round
  // itself.
  EXPECT_EQ(s.ToPath(), std::filesystem::path("a/b/c"));
  EXPECT_TRUE(CFilename("x\\").EndsWith('\\'));
  EXPECT_FALSE(CFilename("").EndsWith('\\'));
  EXPECT_EQ(CFilename(L"M\u00fcnchen.RMS"), "München.RMS");
}
