// The one save road of the workbooks: an old workbook is never deleted first, one held open by a
// spreadsheet program (LibreOffice's lock file, a lock) is reported as open, and one the user
// may not write is refused and never replaced, whichever writer saves it.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/services/Excel_Test.h"
#include "core/services/OfficeConversions.h"
#include "core/services/WorkbookSave.h"
#include "office/Workbook.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The writers of the road, each saving a small workbook under `target`.
struct Writer {
  const char* name;
  std::function<bool(const fs::path& target)> save;
};

std::vector<Writer> Writers(const fs::path& dir) {
  return {
      {"SaveWorkbookFile",
       [](const fs::path& t) {
         kv::office::Workbook book;
         book.addSheet("S").setNumber(0, 0, 1.0);
         return SaveWorkbookFile(book, t, kv::userReport()) == kWorkbookSaved;
       }},
      {"CExcel_Test::SaveWorkbookAs",
       [](const fs::path& t) {
         CExcel_Test xl;
         xl.StartExcel();
         xl.NewWorkbook(1);
         xl.WriteCellInt(1, 1, 7, 0, 0);
         return xl.SaveWorkbookAs(t.string(), false) == kWorkbookSaved;
       }},
      {"ConvertTextToExcel",
       [dir](const fs::path& t) {
         kvtest::writeBytes(dir / "res.txt", "a\tb\r\n1\t2\r\n");
         const CFilename out = ConvertTextToExcel((dir / "res.txt").string(), "", 0);
         EXPECT_TRUE(out.empty() || out.ToPath() == t);
         return !out.empty();
       }},
  };
}

struct Case {
  const char* name;
  std::function<void(const fs::path& target)> hold;   // makes the target busy or read-only
  std::function<void(const fs::path& target)> free;   // undoes it
  std::string text;                                   // what the road says, the target's name before it
};

TEST(WorkbookSaveRoad, OpenOrReadOnlyWorkbooksAreReportedAndKeptOnCancelAndWrittenOnRetryWhenFree) {
  kvtest::TempDir dir;
  const fs::path target = dir / "res_txt.XLSX";
  int fd = -1;
  const std::vector<Case> cases{
      {"LibreOffice lock file",
       [](const fs::path& t) { kvtest::writeBytes(SpreadsheetLockFile(t), ",user,host,01.01.2026 10:00,file:///;"); },
       [](const fs::path& t) { fs::remove(SpreadsheetLockFile(t)); },
       " ist in einem Tabellenprogramm geöffnet. Bitte dort schließen."},
      {"lock on the file",
       [&](const fs::path& t) {
         fd = ::open(t.c_str(), O_RDWR);
         ASSERT_EQ(::flock(fd, LOCK_EX), 0);
       },
       [&](const fs::path&) { ::close(fd); },
       ": konnte Datei nicht öffnen !!"},
      {"read-only file",
       [](const fs::path& t) { fs::permissions(t, fs::perms::owner_read | fs::perms::group_read); },
       [](const fs::path& t) { fs::permissions(t, fs::perms::owner_read | fs::perms::owner_write); },
       ": Sie dürfen diese Datei nicht schreiben; sie wird nicht ersetzt."},
  };
  EXPECT_EQ(SpreadsheetLockFile("/x/a b.xlsx"), fs::path("/x/.~lock.a b.xlsx#"));
  for (const Writer& w : Writers(dir.path())) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(w.name) + ", " + c.name);
      kvtest::writeBytes(target, "the old workbook");
      c.hold(target);
      kv::ScriptedUserReport report;
      kv::ScopedUserReport scoped(report);
      // Retry while it is held asks again; Cancel leaves the old file and writes nothing.
      report.queueAnswer(kv::MsgAnswer::Retry);
      report.queueAnswer(kv::MsgAnswer::Cancel);
      EXPECT_FALSE(w.save(target));
      ASSERT_GE(report.texts().size(), 2u);
      EXPECT_EQ(report.texts()[0], target.string() + c.text);
      EXPECT_EQ(report.texts()[1], report.texts()[0]);
      EXPECT_EQ(report.requests()[0].buttons, kv::MsgButtons::RetryCancel);
      EXPECT_EQ(kvtest::readBytes(target), "the old workbook");
      EXPECT_TRUE(fs::exists(target));
      c.free(target);

      // Freed while the message is up: Retry writes the new workbook in the old one's place.
      kvtest::writeBytes(target, "the old workbook");
      report.clear();
      struct FreeOnRetry final : kv::UserReport {
        std::function<void()> free;
        int asked = 0;
        kv::MsgAnswer ask(const kv::MessageRequest&) override {
          ++asked;
          free();
          return kv::MsgAnswer::Retry;
        }
      } freeing;
      c.hold(target);
      freeing.free = [&] { c.free(target); };
      kv::ScopedUserReport scoped2(freeing);
      EXPECT_TRUE(w.save(target));
      EXPECT_EQ(freeing.asked, 1);
      EXPECT_NE(kvtest::readBytes(target), "the old workbook");
      EXPECT_TRUE(kv::office::Workbook::load(target).has_value());
      fs::remove(target);
    }
  }
}

TEST(WorkbookSaveRoad, AFailedWriteKeepsTheOldWorkbookAndLeavesNoTemporaryFile) {
  kvtest::TempDir dir;
  const fs::path target = dir / "keep.xlsx";
  kvtest::writeBytes(target, "the old workbook");
  kv::office::Workbook book;
  book.addSheet("bad[name]");  // refused by the writer
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped(report);
  std::string error;
  EXPECT_EQ(SaveWorkbookFile(book, target, report, {}, &error), kWorkbookSaveFailed);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(kvtest::readBytes(target), "the old workbook");
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.path())) ++files;
  EXPECT_EQ(files, 1);
  EXPECT_TRUE(report.requests().empty());
}

}  // namespace
