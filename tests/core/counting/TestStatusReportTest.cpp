/*
 * Runs WriteTestStatusReport on small damage files and compares both of its outputs exactly: the
 * tab-separated .STR table and the text added to the damage file. The fixture pins clock and time
 * zone, damageFile fills a file with chosen sums, and report closes it and returns its text. Each
 * test therefore calls WriteTestStatusReport between those two helpers. The table stays on disk
 * between calls, which is how a test supplies REF rows for a later comparison.
 */
#include "core/counting/TestStatusReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "CountingTestSupport.h"
#include "core/counting/DamCalc.h"
#include "core/counting/SchadFile.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/MainDamageParams.h"
#include "platform/Clock.h"
#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/TextFile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using cttest::crlf;

// `t` padded with blanks to `w` characters.
std::string col(std::string t, std::size_t w) {
  // Text longer than `w` is cut, so an expected cell keeps its column width either way.
  t.resize(std::max(w, t.size()), ' ');
  return t.substr(0, w);
}

class StatusReportTest : public ::testing::Test {
 protected:
  // The table prints wall-clock times, so the zone is fixed to UTC and tzset makes the C library
  // take it over.
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    kv::setClock(&m_clock);
    for (int i = 0; i < 2; ++i) {
      CInputfileinfo r;
      r.FileName = i ? "b.RMS" : "a.RMS";
      r.FileKind = 2;
      r.SampleCount = 100;
      r.SampleRate = 10.0;
      r.Factor = 1.0;
      m_records.push_back(r);
    }
  }
  // The installed clock is a fixture member; the global pointer has to be cleared before that
  // member is destroyed.
  void TearDown() override { kv::setClock(nullptr); }

  // A damage file over two files and two channels with the given per-file damages.
  std::unique_ptr<CSchadFile> damageFile(const std::string& path,
                                         std::vector<std::vector<double>> damages) {
    auto f = std::make_unique<CSchadFile>(CFilename(path), 64, m_params, m_settings, m_records,
                                          "Objekt", nullptr);
    // gtest's ASSERT macros need a void function, so a failed open is only recorded here and the
    // helper carries on.
    EXPECT_EQ(f->OpenForWrite(), 1);
    CClassRange a, b;
    a.Channel = 3;
    a.Name = "Achse";
    b.Channel = 7;
    b.Name = "Rad";
    f->AddClassRange(a);
    f->AddClassRange(b);
    f->SetClassRangesDone();
    // Damages follow the order of the class ranges: the first value belongs to channel 3, the
    // second to channel 7. The report shows the sum over the files, so {1e-3, 0} and {2e-3, 0}
    // give 0.003 and 0. An empty list leaves the ranges defined but no file counted.
    for (const auto& d : damages) {
      f->BeginFile(100.0);
      for (double x : d) f->AddChannelDamage(x);
      f->EndFile();
    }
    return f;
  }
  std::string path(const char* name) const { return (m_dir / name).string(); }
  // Closes the file before reading it, so call it after the last write. The conversion from code
  // page 1252 lets the umlauts match the UTF-8 literals in the tests.
  std::string report(CSchadFile& f) {
    EXPECT_TRUE(f.Close());
    return kv::cp1252ToUtf8(kvtest::readBytes(f.GetPath().ToPath()));
  }

  kv::ManualClock m_clock{1772892309};  // 7 March 2026, 14:05:09 UTC
  kvtest::TempDir m_dir;
  // Eight entries, so the highest channel number used here, 7, is still a valid index.
  std::vector<CMainDamageParams> m_params = std::vector<CMainDamageParams>(8, CMainDamageParams(nullptr));
  CDamCalc m_settings = CDamCalc::ForNewDocument();
  std::vector<CInputfileinfo> m_records;
};

TEST_F(StatusReportTest, FirstCallWritesTheReferenceRow) {
  auto f = damageFile(path("test.PRJ"), {{1e-3, 0.0}, {2e-3, 0.0}});
  // The entry at index 1 appears on the line of the first class range, Achse; Rad has no entry at
  // index 2 and its line ends without a note.
  const std::vector<std::string> notes = {"", "vorn"};
  f->SetChannelNotes(&notes);
  EXPECT_EQ(WriteTestStatusReport(*f, "", 0, 0.0, 20.0, 720.0, nullptr), path("test.STR"));
  EXPECT_EQ(kvtest::readBytes(m_dir / "test.STR"),
            crlf({"Date\tTime\tPasses\tRuntime\tAchse\tRad\t\t",
                  "07-MAR-26\t14:05:09\tREF\t0.0\t0.003\t0\t"}));
  const std::string text = report(*f);
  const std::string expected = crlf({
      "",
      "  Status:        0 Passes von 20 absolviert =    0.0%",
      "                 Laufzeit   0.00 [h]",
      "",
      "                     Dauerlaufschädigungsüberwachung",
      "",
      "       Kanalbezeichnung       Referenz    Aktuell    Verhältnis  Mutliplikator",
      "   " + std::string(76, '-'),
      col("     3 Achse", 29) + col("0.003", 11) + col("0.003", 11) + col("   1", 14) +
          col(" 1", 7) + " vorn",
      // No damage in reference and now: neither ratio nor multiplier.
      col("     7 Rad", 29) + col("0", 11) + col("0", 11) + col("     -", 14) + "     - ",
      "",
  });
  const std::size_t at = text.find(expected);
  // Must stop the test here: the size check below adds to `at`, which would wrap around from npos.
  ASSERT_NE(at, std::string::npos) << text;
  // The report head comes before the status, the S-N table after the comparison.
  EXPECT_GT(at, 0u);
  EXPECT_GT(text.size(), at + expected.size());
  // The trend files beside the table.
  EXPECT_TRUE(std::filesystem::exists(m_dir / "test_abs.RMS"));
  EXPECT_TRUE(std::filesystem::exists(m_dir / "test_rel.RMS"));
}

TEST_F(StatusReportTest, LaterCallsCompareWithTheReference) {
  {
    // Leaves a REF row with 0.003 and 0.0004 in test.STR; the scope ends this file before the same
    // path is opened again.
    auto f = damageFile(path("test.PRJ"), {{1e-3, 0.0}, {2e-3, 4e-4}});
    WriteTestStatusReport(*f, "", 0, 0.0, 20.0, 720.0, nullptr);
    report(*f);
  }
  auto f = damageFile(path("test.PRJ"), {{6e-3, 0.0}, {0.0, 0.0}});
  WriteTestStatusReport(*f, "", 5, 5.0, 20.0, 720.0, nullptr);
  EXPECT_EQ(kvtest::readBytes(m_dir / "test.STR"),
            crlf({"Date\tTime\tPasses\tRuntime\tAchse\tRad\t\t",
                  "07-MAR-26\t14:05:09\tREF\t0.0\t0.003\t0.0004\t",
                  "07-MAR-26\t14:05:09\t5\t 1.0\t0.006\t0\t"}));
  const std::string text = report(*f);
  // 5 of 20 passes are 25 %, and 5 passes of 720 s make 3600 s, or 1.00 h.
  EXPECT_NE(text.find("  Status:        5 Passes von 20 absolviert =   25.0%\r\n"
                      "                 Laufzeit   1.00 [h]\r\n"),
            std::string::npos);
  // Twice the reference: ratio 2, multiplier 0.5^0.2. A reference but no damage now: ratio 0
  // and no finite multiplier.
  EXPECT_NE(text.find(col("     3 Achse", 29) + col("0.003", 11) + col("0.006", 11) +
                      col("   2", 14) + col(kv::format(" %.3g", std::pow(0.5, 0.2)), 7) + "\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(col("     7 Rad", 29) + col("0.0004", 11) + col("0", 11) + col("   0", 14) +
                      "     - \r\n"),
            std::string::npos)
      << text;
}

TEST_F(StatusReportTest, SeveralReferencesGiveTheBand) {
  struct Case {
    int refRows;
    std::string head;
  } cases[] = {{2, "       Kanalbezeichnung      1.Referenz 2.Referenz   Aktuell     Verhältnis  "
                   "Mutliplikator"},
               {11, "   Anzahl der Referenzdateien: 10"}};
  for (const Case& c : cases) {
    std::string table = "Date\tTime\tPasses\tRuntime\tAchse\tRad\t\t\r\n";
    // Odd and even rows alternate between 0.002 and 0.003, so two rows and eleven rows span the
    // same band for channel 3. For channel 7 only the first row is 0, which is enough to make its
    // lower bound 0.
    for (int r = 0; r < c.refRows; ++r)
      table += kv::format("01-MAR-26\t10:00:00\tREF\t0.0\t%g\t%g\t\r\n", 0.002 + 0.001 * (r % 2),
                          r == 0 ? 0.0 : 1.0);
    // Rewrites the whole table, so the row appended in the previous case does not carry over.
    kvtest::writeBytes(m_dir / "test.STR", table);
    // Channel 3 at the lower bound (ratio 1); channel 7 has a zero reference.
    auto f = damageFile(path("test.PRJ"), {{2e-3, 5.0}});
    WriteTestStatusReport(*f, "", 1, 1.0, 2.0, 3600.0, nullptr);
    const std::string text = report(*f);
    EXPECT_NE(text.find(c.head + "\r\n"), std::string::npos) << c.refRows;
    EXPECT_NE(text.find(col("     3 Achse", 29) + col("0.002", 11) + col("0.003", 11) +
                        col("0.002", 11) + col("     1", 10) + col("   1", 10) + "\r\n"),
              std::string::npos)
        << text;
    // With a lower bound of 0 no ratio is printed, even though 5 lies above the upper bound of 1.
    EXPECT_NE(text.find(col("     7 Rad", 29) + col("0", 11) + col("1", 11) + col("5", 11) +
                        "     -" + std::string(10, ' ') + "\r\n"),
              std::string::npos)
        << text;
    std::vector<std::string> lines;
    ASSERT_TRUE(kv::readTextLines(m_dir / "test.STR", lines));
    // The new row goes behind the existing REF rows.
    EXPECT_EQ(lines.back(), "07-MAR-26\t14:05:09\t1\t 1.0\t0.002\t5\t");
  }
}

TEST_F(StatusReportTest, DamageOutsideTheBand) {
  // Rows count as references by their REF mark even with placeholder date and time. The bands are
  // 0.002 to 0.004 for Achse and 0.5 to 1 for Rad; 0.008 / 0.004 gives the ratio 2, where the
  // lower bound would give 4.
  kvtest::writeBytes(m_dir / "test.STR",
                     "Date\tTime\tPasses\tRuntime\tAchse\tRad\t\t\r\n"
                     "x\ty\tREF\t0.0\t0.002\t0.5\t\r\n"
                     "x\ty\tREF\t0.0\t0.004\t1\t\r\n");
  auto f = damageFile(path("test.PRJ"), {{8e-3, 0.0}});
  WriteTestStatusReport(*f, "", 1, 1.0, 0.0, 3600.0, nullptr);
  const std::string text = report(*f);
  // No target: no percentage.
  EXPECT_NE(text.find("  Status:        1 Passes von 0 absolviert =      -%\r\n"), std::string::npos)
      << text;
  // Above the band: ratio to its top; no damage: ratio 0, the multiplier has no value.
  EXPECT_NE(text.find(col("0.008", 11) + col("     2", 10) +
                      col(kv::format("   %.3g", std::pow(0.5, 0.2)), 10) + "\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find(col("0", 11) + col("     0", 10) + col("   -", 10) + "\r\n"),
            std::string::npos)
      << text;
}

TEST_F(StatusReportTest, NothingToReportWritesNothing) {
  auto f = damageFile(path("empty.PRJ"), {});
  EXPECT_EQ(WriteTestStatusReport(*f, "", 1, 1.0, 2.0, 3.0, nullptr), "");
  EXPECT_FALSE(std::filesystem::exists(m_dir / "empty.STR"));
  EXPECT_EQ(report(*f), "");
}

TEST_F(StatusReportTest, FolderOnlyForAPathWithoutOne) {
  {
    auto f = damageFile(path("a.PRJ"), {{1.0, 1.0}});
    // The folder "none" does not exist; the table still lands beside a.PRJ because that path has
    // its own folder.
    WriteTestStatusReport(*f, (m_dir / "none").string() + "/", 1, 1.0, 2.0, 3.0, nullptr);
    report(*f);
    EXPECT_TRUE(std::filesystem::exists(m_dir / "a.STR"));
  }
  // A bare name goes into the folder.
  const std::filesystem::path previous = std::filesystem::current_path();
  // The working directory belongs to the whole process. It is restored only after report, which
  // reopens b.PRJ by its relative name, and before the checks.
  std::filesystem::current_path(m_dir.path());
  auto f = damageFile("b.PRJ", {{1.0, 1.0}});
  std::filesystem::create_directory(m_dir / "rig");
  const std::string table =
      WriteTestStatusReport(*f, (m_dir / "rig").string() + "/", 1, 1.0, 2.0, 3.0, nullptr);
  report(*f);
  std::filesystem::current_path(previous);
  EXPECT_EQ(table, (m_dir / "rig" / "b.STR").string());
  EXPECT_TRUE(std::filesystem::exists(m_dir / "rig" / "b.STR"));
}

TEST_F(StatusReportTest, TableThatCannotBeCreatedIsReported) {
  kv::ScriptedUserReport user;
  kv::ScopedUserReport scoped(user);
  // A directory that already has the table's name makes opening it as a file fail.
  std::filesystem::create_directory(m_dir / "test.STR");
  auto f = damageFile(path("test.PRJ"), {{1.0, 1.0}});
  EXPECT_EQ(WriteTestStatusReport(*f, "", 1, 1.0, 2.0, 3.0, nullptr), "");
  // Guards the access to element 0 below.
  ASSERT_EQ(user.requests().size(), 1u);
  EXPECT_EQ(user.requests()[0].text, path("test.STR") + ": konnte Datei nicht öffnen !!");
  EXPECT_EQ(user.requests()[0].buttons, kv::MsgButtons::Ok);
  // The report itself still compares with the current sums.
  EXPECT_NE(report(*f).find("Dauerlaufschädigungsüberwachung"), std::string::npos);
}

}  // namespace
