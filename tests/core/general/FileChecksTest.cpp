/*
 * Exercises the file copy, the folder write probe and the project-info transfer in a fresh
 * temporary folder, checking both the return code and the message the user would see. A scripted
 * reporter takes the place of the dialogs: a test queues an answer where a question is expected,
 * makes the call and then reads the recorded requests. Requests pile up until cleared, so a count
 * of one also proves that earlier calls in the same test stayed silent.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "core/general/FileChecks.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

// Member order matters: scoped is built from report, so report must be declared before it, and is
// then also destroyed after it.
class FileChecks : public ::testing::Test {
 protected:
  FileChecks() : scoped(report) {}
  CFilename at(const char* name) const { return (dir / name).string(); }
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped;
};

TEST_F(FileChecks, CopyCopiesNewTargetsAndLeavesExistingOnes) {
  kvtest::writeBytes(dir / "src.dat", "abcdef");
  EXPECT_EQ(CopyFileChecked(at("src.dat"), at("new.dat")), 1);
  EXPECT_EQ(kvtest::readBytes(dir / "new.dat"), "abcdef");

  kvtest::writeBytes(dir / "other.dat", "xy");  // another size: kept as it is
  // An existing target counts as success, so 1 does not prove that the target holds the source's
  // bytes.
  EXPECT_EQ(CopyFileChecked(at("src.dat"), at("other.dat")), 1);
  EXPECT_EQ(kvtest::readBytes(dir / "other.dat"), "xy");
  EXPECT_TRUE(report.requests().empty());

  kvtest::writeBytes(dir / "empty.dat", "");  // an empty source is still copied
  EXPECT_EQ(CopyFileChecked(at("empty.dat"), at("empty-copy.dat")), 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "empty-copy.dat"));
}

TEST_F(FileChecks, CopyReportsAMissingSourceInsteadOfSucceeding) {
  EXPECT_EQ(CopyFileChecked(at("missing.dat"), at("target.dat")), 0);
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].text, at("missing.dat") + ": konnte Datei nicht öffnen !!");
  EXPECT_EQ(report.requests()[0].caption, "Fehler! ");
  // No empty target may stay behind, because a later copy would find it and leave it as it is.
  EXPECT_FALSE(std::filesystem::exists(dir / "target.dat"));
}

TEST_F(FileChecks, FailedCopyAsksWhetherToGoOn) {
  kvtest::writeBytes(dir / "src.dat", "abc");
  // The missing parent folders make the copy fail both times; the answer alone decides the result,
  // so Yes gives 1 although no file was written. Without the clear, the second round would count
  // two requests.
  for (auto [answer, result] : {std::pair{kv::MsgAnswer::Yes, 1}, std::pair{kv::MsgAnswer::No, 0}}) {
    report.clear();
    report.queueAnswer(answer);
    EXPECT_EQ(CopyFileChecked(at("src.dat"), at("no/such/folder/t.dat")), result);
    ASSERT_EQ(report.requests().size(), 1u);
    EXPECT_EQ(report.requests()[0].text,
              "Freier Speicherplatz zu wenig\nBefehl wird nicht durchgeführt!");
    EXPECT_EQ(report.requests()[0].caption, "WARNING");
    EXPECT_EQ(report.requests()[0].buttons, kv::MsgButtons::YesNo);
  }
}

TEST_F(FileChecks, WritableFolderLeavesAnExistingDummyFileAlone) {
  kvtest::writeBytes(dir / "dummy.tmp", "keep me");
  std::string cause = "unchanged";
  EXPECT_EQ(CheckDirectoryWritable(&cause, dir.path().string()), 1);
  // The cause is written only on failure, so a caller must not read it after a 1.
  EXPECT_EQ(cause, "unchanged");
  EXPECT_EQ(kvtest::readBytes(dir / "dummy.tmp"), "keep me");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);  // the probe file is gone again
  // A null cause and a trailing separator are both accepted.
  EXPECT_EQ(CheckDirectoryWritable(nullptr, dir.path().string() + "/"), 1);
  EXPECT_TRUE(report.requests().empty());
}

TEST_F(FileChecks, UnwritableFoldersAreReportedWithTheirCause) {
  std::string cause;
  EXPECT_EQ(CheckDirectoryWritable(&cause, at("does-not-exist")), 0);
  // The cause starts with its own line break because it is appended to the fixed sentence, which
  // ends in another; together they form the blank line in the message.
  EXPECT_EQ(cause, "\nDatei nicht gefunden!");
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].text,
            "Das Arbeitsverzeichnis ist nicht beschreibbar!!!\n\nDatei nicht gefunden!");
  EXPECT_EQ(report.requests()[0].icon, kv::MsgIcon::Error);

  // Root may write despite the mode bits, so only the second half is skipped; the missing folder
  // has been checked by now.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
  std::filesystem::create_directory(dir / "ro");
  ::chmod((dir / "ro").c_str(), 0555);
  EXPECT_EQ(CheckDirectoryWritable(&cause, at("ro")), 0);
  // The variable still held the first cause, so this also shows that the text is replaced, not
  // appended.
  EXPECT_EQ(cause, "\nZugriff verweigert!");
  ::chmod((dir / "ro").c_str(), 0755);
}

TEST_F(FileChecks, CopyProjectInfoOverwritesAppendsAndEmptiesTheSource) {
  // Two source entries meet one target entry: index 0 is overwritten and index 1 appended. The
  // last argument 0 keeps the source, 1 empties it.
  std::vector<CInputfileinfo> source(2), dest(1);
  source[0].FileName = "a.RMS";
  source[0].ChannelNames = {"F1", "F2"};
  source[0].SampleRate = 512.0;
  source[1].FileName = "b.RMS";
  source[1].ChannelRates = {0.0, 100.0};
  dest[0].FileName = "old.RMS";
  EXPECT_EQ(CopyProjectInfo(&source, &dest, 0), 1);
  ASSERT_EQ(dest.size(), 2u);
  EXPECT_EQ(dest[0].FileName, "a.RMS");
  EXPECT_EQ(dest[0].ChannelNames, (std::vector<std::string>{"F1", "F2"}));
  EXPECT_EQ(dest[0].SampleRate, 512.0);
  EXPECT_EQ(dest[1].ChannelRates, (std::vector<double>{0.0, 100.0}));
  EXPECT_EQ(source.size(), 2u);

  std::vector<CInputfileinfo> empty;
  EXPECT_EQ(CopyProjectInfo(&source, &empty, 1), 1);
  EXPECT_EQ(empty.size(), 2u);
  EXPECT_TRUE(source.empty());

  EXPECT_EQ(CopyProjectInfo(nullptr, &dest, 0), 0);
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].text, "Could not copy Project-Info");
  EXPECT_EQ(report.requests()[0].caption, "INFORMATION");
  EXPECT_EQ(report.requests()[0].icon, kv::MsgIcon::Warning);
}

}  // namespace
