/*
 * Checks how CSchadFile derives its output path, collects damages and durations over a series of
 * input files, holds the channel list and writes its text. The tests build the object from input
 * records and the shared Fixture, then drive it in the order an evaluation does: BeginFile,
 * AddChannelDamage with AdvanceChannelCounter per channel, EndFile. The records decide which files
 * count and how long each one lasts. The output tests work in a temporary folder and catch the
 * error message with a scripted user report.
 */
#include "core/counting/SchadFile.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/counting/DamCalc.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/MainDamageParams.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

// FileKind 2 marks a record that takes part, 0 one that does not. The tests pass one sample more
// than the intervals they want: 1001 samples at 100 Hz last 10 s.
CInputfileinfo record(const char* name, bool takesPart, std::uint64_t samples, double rate,
                      double factor) {
  CInputfileinfo r;
  r.FileName = name;
  r.FileKind = takesPart ? 2 : 0;
  r.SampleCount = samples;
  r.SampleRate = rate;
  r.Factor = factor;
  return r;
}

struct Fixture {
  std::vector<CMainDamageParams> params{CMainDamageParams(nullptr)};
  CDamCalc settings = CDamCalc::ForNewDocument();
};

// PRJ is replaced by FAT, while MFA and FOV paths stay as given. A dot in a folder name must not
// pass for the start of an extension, hence the data.old cases with both kinds of separator.
TEST(SchadFile, PathRule) {
  struct Case {
    const char* given;
    const char* path;
  } cases[] = {
      {"D:\\proj\\test.PRJ", "D:\\proj\\test.FAT"},
      {"D:\\proj\\axis.MFA", "D:\\proj\\axis.MFA"},
      {"D:\\proj\\run.FOV", "D:\\proj\\run.FOV"},
      {"D:\\proj\\run.fov", "D:\\proj\\run.FAT"},        // the kept names are matched exactly
      {"D:\\proj\\data.old\\test", "D:\\proj\\data.old\\test.FAT"},
      {"/home/u/data.old/test", "/home/u/data.old/test.FAT"},
  };
  for (const Case& c : cases) EXPECT_EQ(CSchadFile::DamageFilePath(c.given), CFilename(c.path));
}

TEST(SchadFile, BeginFileTakesTheRecordsThatTakePartAndSumsWeightedDurations) {
  Fixture fx;
  const std::vector<CInputfileinfo> records = {record("a.RMS", true, 1001, 100.0, 2.0),
                                               record("b.RMS", false, 11, 1.0, 1.0),
                                               record("c.RMS", true, 201, 50.0, 1.0)};
  CSchadFile f("x.PRJ", 64, fx.params, fx.settings, records, "Objekt", nullptr);
  EXPECT_EQ(f.GetFileLabels(), (std::vector<std::string>{"a.RMS", "c.RMS"}));
  // Indices into the records as passed in, counted from 0; record 1 does not take part and is
  // skipped.
  EXPECT_EQ(f.GetTakingPart(), (std::vector<unsigned>{0, 2}));

  f.BeginFile(500.0);                 // record 0: 500 / 100 * 2
  EXPECT_DOUBLE_EQ(f.GetCurrentFileDuration(), 10.0);
  f.AddChannelDamage(1e-3);
  f.AdvanceChannelCounter();
  f.AddChannelDamage(2e-3);
  f.AdvanceChannelCounter();
  EXPECT_EQ(f.GetChannelCounter(), 2);
  f.EndFile();
  EXPECT_EQ(f.GetChannelCounter(), 0);

  f.BeginFile(100.0);                 // record 2: 100 / 50 * 1
  // The current duration is that of the whole file, (201 - 1) / 50 = 4 s, without the factor. The
  // evaluated and weighted time, 100 / 50 * 1 = 2 s, goes into the file durations checked below.
  EXPECT_DOUBLE_EQ(f.GetCurrentFileDuration(), 4.0);
  // The damages of the previous file must not leak into this one.
  EXPECT_TRUE(f.GetCurrentDamages().empty());
  f.AddChannelDamage(5e-4);
  f.EndFile();

  EXPECT_EQ(f.GetFileDurations(), (std::vector<double>{10.0, 2.0}));
  EXPECT_DOUBLE_EQ(f.GetTotalDuration(), 12.0);
  ASSERT_EQ(f.GetFileDamages().size(), 2u);
  ASSERT_EQ(f.GetFileDamages()[0].size(), 2u);
  EXPECT_EQ(f.GetFileDamages()[0][1].Damage, 2e-3);
  EXPECT_EQ(f.GetFileDamages()[1][0].Damage, 5e-4);

  // Both records that take part are used up. The refused call must leave the counter and the
  // durations as they were.
  EXPECT_THROW(f.BeginFile(1.0), std::invalid_argument);
  EXPECT_EQ(f.GetFileCounter(), 2);
  EXPECT_EQ(f.GetFileDurations().size(), 2u);
}

// With no record marked as taking part, all of them count: 100 / 10 * 1 = 10 s and 40 / 20 * 3 = 6
// s. A third file is still refused.
TEST(SchadFile, WithoutTakingPartTheRecordsCountInTheirOwnOrder) {
  Fixture fx;
  const std::vector<CInputfileinfo> records = {record("a", false, 101, 10.0, 1.0),
                                               record("b", false, 41, 20.0, 3.0)};
  CSchadFile f("x.PRJ", 64, fx.params, fx.settings, records, "", nullptr);
  f.BeginFile(100.0);
  f.EndFile();
  f.BeginFile(40.0);
  EXPECT_DOUBLE_EQ(f.GetCurrentFileDuration(), 2.0);
  f.EndFile();
  EXPECT_EQ(f.GetFileDurations(), (std::vector<double>{10.0, 6.0}));
  EXPECT_THROW(f.BeginFile(1.0), std::invalid_argument);
}

TEST(SchadFile, ChannelListIsFilledOnce) {
  Fixture fx;
  const std::vector<CInputfileinfo> records = {record("a", true, 2, 1.0, 1.0)};
  CSchadFile f("x.PRJ", 64, fx.params, fx.settings, records, "", nullptr);
  // What each rainflow evaluation built on the file does before counting.
  for (int evaluation = 0; evaluation < 2; ++evaluation) {
    // The second evaluation finds the list done and skips the filling; without this guard the list
    // would hold four entries instead of two.
    if (!f.HasClassRanges()) {
      for (int ch : {1, 3}) {
        CClassRange r;
        r.Channel = ch;
        r.Name = "K" + std::to_string(ch);
        f.AddClassRange(r);
      }
      f.SetClassRangesDone();
      f.SetEvaluationName("Rainflow");
    }
  }
  ASSERT_EQ(f.GetClassRanges().size(), 2u);
  EXPECT_EQ(f.GetClassRanges()[1].Name, "K3");
  EXPECT_EQ(f.GetEvaluationName(), "Rainflow");
}

TEST(SchadFile, WritesWindows1252WithCrLfOnClose) {
  Fixture fx;
  kvtest::TempDir dir;
  const std::vector<CInputfileinfo> records = {record("a", true, 2, 1.0, 1.0)};
  CSchadFile f(CFilename((dir / "proj.PRJ").string()), 64, fx.params, fx.settings, records, "",
               nullptr);
  ASSERT_EQ(f.OpenForWrite(), 1);
  f.Write("Schädigung\n");
  // The text is held back until Close, so nothing may be on disk yet.
  EXPECT_FALSE(std::filesystem::exists(dir / "proj.FAT"));
  ASSERT_TRUE(f.Close());
  // The literal is split after \xE4 because a hex escape takes in every hex digit that follows,
  // and the d of "digung" is one.
  EXPECT_EQ(kvtest::readBytes(dir / "proj.FAT"), "Sch\xE4" "digung\r\n");
}

TEST(SchadFile, OpenFailureNamesPathAndCause) {
  Fixture fx;
  kvtest::TempDir dir;
  const std::vector<CInputfileinfo> records = {record("a", true, 2, 1.0, 1.0)};
  std::filesystem::create_directory(dir / "busy.FAT");  // a folder where the file should be
  struct Case {
    std::filesystem::path given;
    const char* cause;
  } cases[] = {{dir / "missing" / "p.PRJ", "\nDatei nicht gefunden!"},
               {dir / "busy.PRJ", "\nZugriff verweigert!"}};
  for (const Case& c : cases) {
    kv::ScriptedUserReport report;
    kv::ScopedUserReport scope(report);
    CSchadFile f(CFilename(c.given.string()), 64, fx.params, fx.settings, records, "", nullptr);
    EXPECT_EQ(f.OpenForWrite(), 0);
    const auto requests = report.requests();
    ASSERT_EQ(requests.size(), 1u);
    // One message with path and cause per failed open, with just an OK button, so there is no
    // retry here.
    EXPECT_EQ(requests[0].text, f.GetPath() + ": konnte Datei nicht öffnen !!\nCause: " + c.cause);
    EXPECT_EQ(requests[0].caption, "Fehler! ");
    EXPECT_EQ(requests[0].buttons, kv::MsgButtons::Ok);
    EXPECT_EQ(requests[0].icon, kv::MsgIcon::Error);
  }
}

}  // namespace
