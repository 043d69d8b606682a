// The multiaxial report of a damage file filled by hand, line by line.
#include <gtest/gtest.h>

#include <ctime>
#include <memory>

#include "../services/LuranFixture.h"
#include "CountingTestSupport.h"
#include "core/counting/DamCalc.h"
#include "core/counting/SchadFile.h"
#include "core/counting/Statistik.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/MainDamageParams.h"
#include "platform/UserReport.h"
#include "platform/Clock.h"
#include "platform/Codepage.h"
#include "support/TempDir.h"

namespace {

std::string localText(std::int64_t t, const char* fmt) { return kv::formatLocalTime(t, fmt); }

// Damages chosen so that the amplitudes are round: A = 100 * (5 D)^(1/4).
double damageFor(double amplitude) { return std::pow(amplitude / 100.0, 4.0) / 5.0; }

// Holds a damage file with four combinations of two axes and all that a report on it needs. The
// parameters, the clock and the measured file are set up before the damages go in; the tests then
// open the file and write the report, mostly through write().
struct ReportCase {
  kvtest::TempDir dir;
  std::vector<CMainDamageParams> params;
  CDamCalc settings;
  std::vector<CInputfileinfo> records;
  std::unique_ptr<CSchadFile> file;
  kv::ManualClock clock{1797408000};
  WeightTable weights;
  // Both lists start with a filler. The first axis is channel 3 and the second channel 1, so the
  // report must print Ch3 before Ch1 and cannot get by with the file's own order.
  std::vector<int> axes{0, 3, 1}, map{0, 1, 2};

  // amplitudes[f][e]: file f, combination e + 1 (four combinations of two axes).
  explicit ReportCase(const std::vector<std::vector<double>>& amplitudes) {
    // The clock is global and is set before anything is written, so the time in the report's head
    // is known.
    kv::setClock(&clock);
    svctest::writeLuran(dir / "m.RMS", 3, 10, [](std::uint64_t, int) { return 0.0; });
    CMainDamageParams p(nullptr);
    // damageFor depends on these three values. LC / 5 gives the 200000 cycles of the report, and
    // amplitude 200 stands for a damage of (200 / 100)^4 / 5 = 3.2. A change to ELim, LC or k
    // needs the same change there.
    p.ELim = 100.0;
    p.LC = 1e6;
    p.k = 4.0;
    p.TanaTen = 0.25;
    params.assign(4, p);
    // Three names, so a case can have at most three files. The second has a directory in front,
    // which the report has to drop.
    const char* names[] = {"a_MULTI.RMS", "dir\\b_MULTI.RMS", "c_MULTI.RMS"};
    for (std::size_t f = 0; f < amplitudes.size(); ++f) {
      CInputfileinfo r;
      r.FileName = names[f];
      r.Description = "cond " + std::to_string(f);
      r.FileKind = 2;
      r.StartSample = 1;
      // Length and rate grow with the file index, so the report's two file lines differ: 1000
      // points at 100 Hz and 2000 points at 200 Hz.
      r.EndSample = 1000 * (f + 1);
      r.SampleRate = 100.0 * (f + 1);
      records.push_back(r);
    }
    file = std::make_unique<CSchadFile>(CFilename((dir / "r.MFA").string()), 64, params, settings,
                                        records, "Obj", nullptr);
    // The class ranges of all four combinations go in and are closed before the first file begins.
    for (int g = 1; g <= 4; ++g) {
      CClassRange cr;
      cr.Channel = g;
      file->AddClassRange(cr);
    }
    file->SetClassRangesDone();
    for (const auto& file_amplitudes : amplitudes) {
      file->BeginFile(1000);
      // No combination number is passed along, so the order of the calls alone says which
      // combination a damage belongs to.
      for (double a : file_amplitudes) file->AddChannelDamage(damageFor(a));
      file->EndFile();
    }
    const double r = 1.0 / std::sqrt(2.0);
    // Row e holds the weights of combination e, and column 0 is a filler like row 0. The first two
    // rows are the pure axes, whose amplitudes come back in the [mainaxis] block.
    weights = {{}, {0, 1, 0}, {0, 0, 1}, {0, r, r}, {0, -r, r}};
  }
  // The global clock points at a member, so it is reset here, before the members are destroyed.
  ~ReportCase() { kv::setClock(nullptr); }

  std::string head() const {
    static const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // Month names come from the table because those of the C library depend on the locale. The
    // text "08" is read as decimal 8 and picks "AUG" at index 7.
    const int month = std::stoi(localText(clock.now(), "%m"));
    return localText(clock.now(), "%d-") + months[month - 1] + localText(clock.now(), "-%y") +
           " " + localText(clock.now(), "%H:%M:%S") + "\t";
  }
  std::string write(const std::vector<const CStatistik*>* stats, int expected = 1) {
    CInputfileinfo measured;
    measured.Directory = dir.path().string() + "/";
    measured.FileName = "m.RMS";
    EXPECT_EQ(file->OpenForWrite(), 1);
    EXPECT_EQ(file->WriteMultiaxialReport(measured, axes, weights, map, 2, 4, stats), expected);
    // The damage file object is still alive here, so the report must be on disk by the time the
    // writing returns.
    return kv::cp1252ToUtf8(kvtest::readBytes(dir / "r.MFA"));
  }
};

TEST(MultiaxialReport, TwoFilesGiveEveryBlockInOrder) {
  // The inner lists are files, but the report has one line per combination: CH#1 takes the first
  // value of both lists and reads 200 and 100.
  ReportCase c({{200, 50, 100, 0}, {100, 100, 25, 80}});
  const std::string text = c.write(nullptr);
  const std::string expected = cttest::crlf({
      "Multiaxial Rainflow-Counting KOLVAR-Lab",
      c.head(),
      "Dimensions:\t 2",
      "Combinations:\t 4",
      "",
      "Endurance stress:\t 100.0",
      "Cycles at endurance stress:\t1000000.0",
      "Meanstress influence tension:\t0.25",
      "Gradient S/N-curve:\t4.00",
      "No. of cycles for amplitude calculation:\t200000",
      "",
      "[beginfile]",
      "a_MULTI.RMS\t1000\tData points\t100.00\tHz",
      "b_MULTI.RMS" + std::string(26, ' ') + "\t2000\tData points\t200.00\tHz",
      "[endfile]",
      "",
      "[begincond]",
      "cond 0",
      "cond 1",
      "[endcond]",
      "",
      "[begindata]",
      "\tCh3\tCh1\tcond 0\tcond 1\t",
      "CH#1\t1.000\t0.000\t200\t100\t",
      "CH#2\t0.000\t1.000\t50\t100\t",
      "CH#3\t0.707\t0.707\t100\t25\t",
      "CH#4\t-0.707\t0.707\t0\t80\t",
      "[enddata]",
      "",
      "[mainaxis]",
      "Ch3\t\t\t200\t100\t",
      "Ch1\t\t\t50\t100\t",
      "[endmainaxis]",
      "",
      // Ratios 2, 0.5, 4 and 0: the largest at combination 3, the smallest at 4.
      "[extremratio]",
      "CH#3\t0.70711\t0.70711\t100\t25\t",
      "CH#4\t-0.70711\t0.70711\t0\t80\t",
      "[endextremratio]",
      "",
  });
  EXPECT_EQ(text, expected);
}

TEST(MultiaxialReport, OneFileHasNoRatiosAndStatisticsFillTheExtremeBlocks) {
  // The values test the number format of eight significant digits. 0.0012345678 stays in plain
  // notation, while 3e-7 is too small for it and 123456789 has nine digits, so both get an
  // exponent.
  ReportCase c({{1.2345678e-3, 3e-7, 123456789.0, 7}});
  // The statistics of the measured file's three channels.
  auto f = svctest::openLuran(c.dir / "m.RMS", svctest::kRead);
  ASSERT_TRUE(f);
  std::vector<unsigned> list{0, 1, 2, 3};
  CStatistik st(f.get(), list, "o", "p", "t", 1);
  // Index 0 is a filler and channels 1 to 3 follow; only these three are printed. The statistics
  // use five significant digits, so 123456.7 becomes 1.2346e+005.
  st.Minimum = {0, -1.5, -2e-7, 3, 0};
  st.Maximum = {0, 1.5, 123456.7, 4, 0};
  std::vector<const CStatistik*> stats{&st};
  const std::vector<std::string> lines = [&] {
    std::vector<std::string> out;
    const std::string text = c.write(&stats);
    std::size_t at = 0;
    // Only text closed by a carriage return and line feed counts as a line; a remainder after the
    // last one would be dropped.
    for (std::size_t e; (e = text.find("\r\n", at)) != std::string::npos; at = e + 2)
      out.push_back(text.substr(at, e - at));
    return out;
  }();
  // The lines that follow are found by their distance from this one: the head at 1, the four
  // combinations at 2 to 5, [enddata] at 6.
  const auto data = std::find(lines.begin(), lines.end(), "[begindata]");
  ASSERT_NE(data, lines.end());
  EXPECT_EQ(*(data + 1), "\tCh3\tCh1\tcond 0\t");
  // Two-digit exponents followed by a blank.
  EXPECT_EQ(*(data + 2), "CH#1\t1.000\t0.000\t0.0012345678\t");
  EXPECT_EQ(*(data + 3), "CH#2\t0.000\t1.000\t3e-07 \t");
  EXPECT_EQ(*(data + 4), "CH#3\t0.707\t0.707\t1.2345679e+08 \t");
  // A ratio compares two files, so with a single one the whole block is missing, not just its
  // values.
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "[extremratio]"), 0);
  EXPECT_EQ(*(data + 6), "[enddata]");
  const std::vector<std::string> tail(data + 7, lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "",
                      "[mainaxis]",
                      "Ch3\t\t\t0.0012345678\t",
                      "Ch1\t\t\t3e-07 \t",
                      "[endmainaxis]",
                      "",
                      "[min]",
                      "-1.5\t",
                      "-2e-007\t",  // as the C runtime prints them: three exponent digits
                      "3\t",
                      "[endmin]",
                      "",
                      "[max]",
                      "1.5\t",
                      "1.2346e+005\t",
                      "4\t",
                      "[endmax]",
                      "",
                  }));
}

TEST(MultiaxialReport, NoAmplitudeInTheSecondFileLeavesNoRatio) {
  // A zero in the second file would be the divisor, so no combination has a ratio and both lines
  // show a dash. A zero in the first file alone is different: it gives the ratio 0 and counts as
  // the smallest.
  ReportCase c({{200, 50, 100, 80}, {0, 0, 0, 0}});
  const std::string text = c.write(nullptr);
  EXPECT_NE(text.find("[extremratio]\r\n-\t\r\n-\t\r\n[endextremratio]\r\n"), std::string::npos) << text;
}

TEST(MultiaxialReport, AnUnreadableMeasuredFileEndsTheReportAndFails) {
  ReportCase c({{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}});
  // Removed only after the constructor has built the damage file, so it is the opening of the
  // measured file during the report that fails.
  std::filesystem::remove(c.dir / "m.DTA");
  std::filesystem::remove(c.dir / "m.RMS");
  kv::ScriptedUserReport report;
  // The scripted report takes the messages of the failing call for the rest of this test.
  kv::ScopedUserReport scoped(report);
  EXPECT_EQ(c.file->OpenForWrite(), 1);
  CInputfileinfo measured;
  measured.Directory = c.dir.path().string() + "/";
  measured.FileName = "m.RMS";
  EXPECT_EQ(c.file->WriteMultiaxialReport(measured, c.axes, c.weights, c.map, 2, 4, nullptr), 0);
  // The damage file is still open and unwritten; nothing looks like a finished report.
  EXPECT_FALSE(std::filesystem::exists(c.dir / "r.MFA"));
}

TEST(MultiaxialReport, InconsistentTablesAreRefused) {
  ReportCase c({{1, 2, 3, 4}});
  CInputfileinfo measured;
  measured.Directory = c.dir.path().string() + "/";
  measured.FileName = "m.RMS";
  ASSERT_EQ(c.file->OpenForWrite(), 1);
  // The 9 lies beyond both the two axes and the four combinations.
  std::vector<int> badMap{0, 1, 9};
  EXPECT_THROW(c.file->WriteMultiaxialReport(measured, c.axes, c.weights, badMap, 2, 4, nullptr),
               std::invalid_argument);
  // Keeps the filler row and combinations 1 and 2, while the call still announces four. It runs on
  // the same open file, so the first refusal must leave the object usable.
  WeightTable shortTable(c.weights.begin(), c.weights.begin() + 3);
  EXPECT_THROW(c.file->WriteMultiaxialReport(measured, c.axes, shortTable, c.map, 2, 4, nullptr),
               std::invalid_argument);
}

}  // namespace
