/*
 * Feeds hand-made files, class ranges and damages to CSchadFile and compares the resulting
 * reports, damage lists and logs with literal texts and sums. The report tests skip the counting:
 * they push damages per channel between BeginFile and EndFile, open, write and close the file,
 * then read the report, the tab table and the workbook back from a temporary folder. The damage
 * list tests start one step earlier and turn a cycle matrix, or a list of its occupied cells, into
 * the damage of the current channel. Clock and program title are process-wide, so a test that sets
 * them puts them back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CountingTestSupport.h"
#include "core/counting/DamCalc.h"
#include "core/counting/DamageReport.h"
#include "core/counting/SchadFile.h"
#include "core/general/Globals.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/MainDamageParams.h"
#include "core/general/ReportFile.h"
#include "platform/Clock.h"
#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/SystemInfo.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

CMainDamageParams sn(double sd, double nd, double k, double ks) {
  CMainDamageParams p(nullptr);
  p.ELim = sd;
  p.LC = nd;
  p.k = k;
  p.ks = ks;
  p.MeanStress = 0;
  p.ModK = 0;
  p.TanaTen = 0.25;
  p.TanaComp = 0.5;
  return p;
}

// The factor is the file's multiplier. It stretches the time, 2000 samples / 10 Hz * 2 = 400 s,
// and also multiplies the damages that WriteDamageList sums.
CInputfileinfo record(const char* name, double rate, double factor, const char* description) {
  CInputfileinfo r;
  r.FileName = name;
  r.FileKind = 2;
  r.SampleRate = rate;
  r.Factor = factor;
  r.Description = description;
  return r;
}

// The class width is a quarter of the span whatever class count the evaluation has: 0 to 8 gives
// 2. The test that works out its damages by hand therefore uses 4 classes.
CClassRange range(int channel, const char* name, const char* unit, double lower, double upper) {
  CClassRange r;
  r.Channel = channel;
  r.Name = name;
  r.Unit = unit;
  r.Lower = lower;
  r.Upper = upper;
  r.ClassWidth = (upper - lower) / 4;
  return r;
}

// The text of a report file as UTF-8.
std::string textOf(const std::filesystem::path& p) { return kv::cp1252ToUtf8(kvtest::readBytes(p)); }

// A damage evaluation of two channels (1 and 3) over two files, filled by hand:
// file A: 1000 samples at 10 Hz, multiplier 1 -> 100 s; file B: 2000 samples, multiplier 2
// -> 400 s.
struct TwoChannelCase {
  kvtest::TempDir dir;
  // A channel finds its set at index channel - 1, so channels 1 and 3 need three sets. As the sets
  // are equal, the S/N table shows a single row headed "all".
  std::vector<CMainDamageParams> params{sn(100, 2e6, 5, 9), sn(100, 2e6, 5, 9),
                                        sn(100, 2e6, 5, 9)};
  // The evaluation looks at this object and not at a copy: tests set Relative and TimeBase after
  // the constructor has run and expect them in the report. It must stay declared before file, so
  // that it outlives it.
  CDamCalc settings;
  std::vector<CInputfileinfo> records{record("A.RMS", 10, 1, "first"),
                                      record("B.RMS", 10, 2, "second")};
  std::unique_ptr<CSchadFile> file;
  kv::ManualClock clock{1797408000};  // 2026-12-16 08:00:00 UTC

  // damages holds one row per file and in it one damage per class range, in the order the ranges
  // were added. The array counted has two entries, so at most two rows may be given. With no rows
  // no file is begun, and a test can begin its own.
  explicit TwoChannelCase(std::uint16_t flags, std::vector<std::vector<double>> damages = {
                                                   {1.5e-3, 0.0}, {2.5e-5, 1e-120}}) {
    settings.Flags = flags;
    // Installs a pointer to a member of this object. The destructor has to take it out again, and
    // one case must be gone before the next is made.
    kv::setClock(&clock);
    file = std::make_unique<CSchadFile>(CFilename((dir / "PROJ").string()), 4, params, settings,
                                        records, "Bracket", nullptr);
    file->AddClassRange(range(1, "Force", "kN", -10, 10));
    file->AddClassRange(range(3, "Moment", "Nm", -5, 5));
    file->SetClassRangesDone();
    file->SetEvaluationName("Eval");
    const double counted[] = {1000, 2000};
    for (std::size_t f = 0; f < damages.size(); ++f) {
      file->BeginFile(counted[f]);
      for (double d : damages[f]) file->AddChannelDamage(d);
      file->EndFile();
    }
  }
  ~TwoChannelCase() { kv::setClock(nullptr); }

  // Reads the text after Close, when it is complete on disk. The checks are EXPECT because ASSERT
  // cannot be used in a function that returns a value. The label, SUM and two blanks, goes
  // unchanged into the table and the workbook.
  std::string report(int expectedResult = 1) {
    EXPECT_EQ(file->OpenForWrite(), 1);
    EXPECT_EQ(WriteChannelDamageReport(*file, nullptr, "SUM  ", 0), expectedResult);
    EXPECT_TRUE(file->Close());
    return textOf(dir / "PROJ.FAT");
  }
};

// Uses the machine's local time zone, as the report does, so the expected date holds wherever the
// test runs. The result must fit the 64 characters, or strftime leaves the buffer undefined.
std::string localDate(std::int64_t t, const char* fmt) {
  std::time_t tt = static_cast<std::time_t>(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  char buf[64];
  std::strftime(buf, sizeof buf, fmt, &tm);
  return buf;
}

TEST(ChannelDamageReport, TwoChannelsTwoFilesGiveTheWholeReportAndTable) {
  const std::string title = GetProgramTitle();
  SetProgramTitle("KOLVAR-Lab 9.9");
  TwoChannelCase c(0x02);
  const std::string text = c.report();
  SetProgramTitle(title);

  static const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  // The month name comes from a fixed table because strftime's own names follow the locale. stoi
  // reads base 10, so "08" gives 8, and month - 1 is the index.
  const int month = std::stoi(localDate(c.clock.now(), "%m"));
  const std::string date = localDate(c.clock.now(), "%d-") + months[month - 1] +
                           localDate(c.clock.now(), "-%y");
  const std::string folder = c.dir.path().string();
  const std::string B = "   ";
  // Watch the damage 1e-120: the line of B.RMS shows it as 0.0 and the sum line as 1e-120, while
  // the table and the workbook show zero in both places. Columns are padded on the right, so the
  // trailing blanks in these literals count.
  const std::string expected = cttest::crlf({
      "",
      "",
      B + date + std::string(44, ' ') + "Eval",
      B + localDate(c.clock.now(), "%H:%M:%S"),
      "",
      std::string(22, ' ') + "R A I N F L O W -  Schädigungsrechnung",
      std::string(22, ' ') + std::string(38, '='),
      "",
      std::string(27, ' ') + "M I N E R  E L E M E N T A R",
      std::string(27, ' ') + "Absolute Schädigungsrechnung",
      std::string(24, ' ') + "Program:  KOLVAR-Lab 9.9 (FATIGUE)",
      "",
      B + "Objekt               : Bracket",
      B + "Computer: " + kv::computerName(),
      B + "Pfad    : " + folder,
      B + "Datei                                 Mult.  Beschreibung ",
      B + std::string(57, '-'),
      B + "01 A.RMS                              1      first",
      B + "02 B.RMS                              2      second",
      "",
      std::string(32, ' ') + "Kanalbeschreibung",
      "",
      B + "  1 Force [kN]                        " + B + "  3 Moment [Nm]                       ",
      std::string(31, ' ') + "S/N-curve definition",
      "",
      B + "Chnl   Endur.str. at cycles  k      k'     tg-ten. tg-comp.",
      B + std::string(76, '-'),
      B + "all    100.00     2000000    5.00   9.00   0.00    0.00   ",
      "",
      B + std::string(27, ' ') + "absolute damage value for channel",
      B + "File           Time     1         3         ",
      B + std::string(79, '-'),
      "   A.RMS       100.0s 0.0015    0.0       ",
      "   B.RMS       400.0s 2.5e-05   0.0       ",
      B + "SUM           500.0s 0.001525  1e-120    ",
      "",
      "",
      B + std::string(27, ' ') + "counting range full scale [EU]",
      B + "      1            3            ",
      B + std::string(79, '-'),
      B + "-10.0\\10.0   -5.0\\5.0     ",
      "",
  });
  EXPECT_EQ(text, expected);

  // The first line names the report file. Times are plain seconds here, and an exponent has a
  // capital E and a blank after it, unlike the report's 2.5e-05.
  const std::string table = textOf(c.dir / "PROJ.EFA");
  EXPECT_EQ(table, cttest::crlf({
                       (c.dir / "PROJ.FAT").string(),
                       "File\tTime\tForce\tMoment\t",
                       "A.RMS\t100\t0.0015\t0.0\t",
                       "B.RMS\t400\t2.5E-05 \t0.0\t",
                       "SUM  \t500\t0.001525\t0.0\t",
                   }));

  // The workbook beside it, read by a reader that is not ours.
  const auto script = c.dir / "read.py";
  // The temporary stream is destroyed at the end of this statement, which closes the script before
  // Python starts. repr puts quotes around strings but not around numbers, so the output tells
  // whether a damage was stored as a number or as text.
  std::ofstream(script) << "import openpyxl, sys\n"
                           "wb = openpyxl.load_workbook(sys.argv[1])\n"
                           "ws = wb.active\n"
                           "print(ws.title)\n"
                           "for row in ws.iter_rows(min_row=2, values_only=True):\n"
                           "    print('|'.join('' if v is None else repr(v) for v in row))\n";
  const auto out = c.dir / "out.txt";
  ASSERT_TRUE(cttest::runPython({script.string(), (c.dir / "PROJ_EFA.XLSX").string()}, out));
  EXPECT_EQ(kvtest::readBytes(out),
            "Damage Values absolut\n"
            "'File'|'Time'|'Force'|'Moment'\n"
            "'A.RMS'|100|0.0015|0\n"
            "'B.RMS'|400|2.5e-05|0\n"
            "'SUM  '|500|0.001525|0\n");
}

TEST(ChannelDamageReport, RelativeTimeBaseAndZeroCases) {
  // One evaluation and what its report must show. An entry of lines has to be a whole line, as it
  // is searched with the line ends around it; an entry of absent must not occur even as part of a
  // line.
  struct Case {
    const char* name;
    std::uint16_t flags;
    int relative;
    double timeBase;
    std::vector<std::vector<double>> damages;
    std::vector<std::string> lines;      // lines that must be there
    std::vector<std::string> absent;     // texts that must not
  };
  // In the relative case B's Force is 1e-3 / 2e-3 = 0.5, while its Moment damage of 4e-4 has a
  // reference of 0 and shows a dash. In the time base case A's 1e-5 becomes 1e-5 * 800 / 100 =
  // 8e-05.
  const std::vector<Case> cases = {
      // Relative to file A: A's own line is 1 where its damage is not 0, "-" where it is.
      {"relative", 0x02, 1, 0.0, {{2e-3, 0.0}, {1e-3, 4e-4}},
       {"   " + std::string(27, ' ') + "relative damage value for channel",
        "   A.RMS       100.0s 1         -         ", "   B.RMS       400.0s 0.5       -         ",
        "   Ref. file : A.RMS"},
       {"SUM     "}},
      // A time base of 800 s: file A (100 s) times 8, file B (400 s) times 2; no sum line.
      {"time base", 0x0A, 0, 800.0, {{1e-3, 1e-5}, {1e-3, 0.0}},
       {std::string(31, ' ') + "Zeitbasis 800.000 [s]", "   A.RMS       100.0s 0.008     8e-05     ",
        "   B.RMS       400.0s 0.002     0.0       "},
       {"SUM     "}},
      // Damage from the time data: no counting-range table.
      {"time data", 0x82, 0, 0.0, {{1e-3, 1e-5}, {1e-3, 0.0}},
       {std::string(24, ' ') + "Berechnung auf Basis der Zeitdaten!",
        "   SUM           500.0s 0.002     1e-05     "},
       {"counting range"}},
  };
  for (const Case& k : cases) {
    TwoChannelCase c(k.flags, k.damages);
    c.settings.Relative = k.relative;
    c.settings.TimeBase = k.timeBase;
    const std::string text = c.report();
    for (const std::string& l : k.lines)
      EXPECT_NE(text.find("\r\n" + l + "\r\n"), std::string::npos) << k.name << ": " << l << "\n"
                                                                   << text;
    for (const std::string& a : k.absent)
      EXPECT_EQ(text.find(a), std::string::npos) << k.name << ": " << a;
  }
}

TEST(ChannelDamageReport, TimeBaseWithoutDurationShowsADash) {
  // The empty list keeps the constructor from beginning a file, so the one begun below takes the
  // first record, A.RMS. With 0 samples it lasts 0 s, the factor 100 / 0 does not exist, and both
  // damages appear as dashes.
  TwoChannelCase c(0x0A, {});
  c.settings.TimeBase = 100.0;
  c.file->BeginFile(0.0);
  c.file->AddChannelDamage(1e-3);
  c.file->AddChannelDamage(2e-3);
  c.file->EndFile();
  const std::string text = c.report();
  EXPECT_NE(text.find("\r\n   A.RMS       0ms    -         -         \r\n"), std::string::npos)
      << text;
  // The table gives the time base, 100, as the time, where the report gives the file's own 0ms.
  EXPECT_NE(textOf(c.dir / "PROJ.EFA").find("A.RMS\t100\t-\t-\t"), std::string::npos);
}

TEST(ChannelDamageReport, NothingCountedWritesNothing) {
  TwoChannelCase c(0x02, {});
  // No file was begun, so the writer returns 0, the report stays empty and no table is made beside
  // it.
  EXPECT_EQ(c.report(0), "");
  EXPECT_FALSE(std::filesystem::exists(c.dir / "PROJ.EFA"));
}

TEST(ChannelDamageReport, SevenChannelsMakeBlocksOfSixAndOne) {
  kvtest::TempDir dir;
  std::vector<CMainDamageParams> params(7, sn(100, 2e6, 5, 101));
  params[6].ks = 100;
  CDamCalc settings;
  settings.Flags = 2;
  std::vector<CInputfileinfo> records{record("A_LONG_NAME_14.RMS", 10, 1, "")};
  CSchadFile file(CFilename((dir / "P").string()), 4, params, settings, records, "", nullptr);
  for (int ch = 1; ch <= 7; ++ch) file.AddClassRange(range(ch, "C", "u", -1, 1));
  file.BeginFile(20);
  // The damages 0.001 to 0.007 differ by channel, so a value in the wrong column or block would
  // show.
  for (int ch = 1; ch <= 7; ++ch) file.AddChannelDamage(1e-3 * ch);
  file.EndFile();
  ASSERT_EQ(file.OpenForWrite(), 1);
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped(report);
  ASSERT_EQ(WriteChannelDamageReport(file, nullptr, "SUM  ", 0), 1);
  ASSERT_TRUE(file.Close());
  const std::string text = textOf(dir / "P.FAT");
  const std::string e = "  1 C [u]" + std::string(29, ' ');
  // Description rows pair positions 0/4, 1/5, 2/6; position 3 stands alone.
  EXPECT_NE(text.find("\r\n   " + e + "   " + "  5 C [u]" + std::string(29, ' ') + "\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("\r\n   " + std::string("  4 C [u]") + std::string(29, ' ') + "\r\n"),
            std::string::npos);
  // k' differs in channel 7 only: one row per channel; 101 is INV, 100 is printed.
  EXPECT_NE(text.find("\r\n     1    100.00     2000000    5.00   INV    0.00    0.00   \r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\r\n     7    100.00     2000000    5.00   100.00 0.00    0.00   \r\n"),
            std::string::npos);
  // The file label longer than 13 characters becomes "File 01"; one file: no sum line.
  EXPECT_NE(text.find("\r\n   File 01       2.0s   0.001     0.002     0.003     0.004     0.005     "
                      "0.006     \r\n   " +
                      std::string(27, ' ') + "absolut"),
            std::string::npos)
      << text;
  // The seventh damage stands in a second block under the same file label and time. The empty line
  // right after it proves that no sum line follows.
  EXPECT_NE(text.find("\r\n   File 01       2.0s   0.007     \r\n\r\n"), std::string::npos);
  EXPECT_NE(text.find("\r\n         7            \r\n"), std::string::npos);
}

// ---- Damage list ---------------------------------------------------------------------------

double basquin(double a, double b, const CMainDamageParams& p) {
  // Damage of one cycle between a and b: half the range is the amplitude. For 7 and 3 with ELim 1,
  // LC 1000 and k 3 that is 2^3 / 1000 = 0.008. The second slope ks is left out, so the formula
  // serves for curves where ks equals k, as in these tests.
  return std::pow(std::fabs(a - b) / 2.0 / p.ELim, p.k) / p.LC;
}

TEST(DamageList, SumsEveryCellButTheLastWithTheMultiplierAndLogsEachCell) {
  kvtest::TempDir dir;
  std::vector<CMainDamageParams> params{sn(1.0, 1000, 3, 3), sn(1.0, 1000, 3, 3)};
  CDamCalc settings;
  settings.Flags = 2;
  // The multiplier 2 must scale the sum and the log's Summary column, but not its damage column:
  // the first line has 2 * p13 and then 2.0 * 2 * p13.
  std::vector<CInputfileinfo> records{record("A.RMS", 1, 2.0, "")};
  CReportFile log;
  const CFilename logPath((dir / "a.log").string());
  log.OpenLog(logPath, 1);
  CSchadFile file(CFilename((dir / "P").string()), 4, params, settings, records, "", &log);
  file.AddClassRange(range(2, "X", "u", 0, 8));  // class width 2
  file.SetKindText("Rainflow");
  file.BeginFile(10);
  const std::vector<std::uint64_t> m = cttest::matrix(
      4, {{1, 3, 2}, {2, 2, 1}, {4, 4, 7}, {4, 3, 2}, {3, 0, 5000000000ULL}, {4, 0, 1}, {4, 1, 1}});
  EXPECT_EQ(WriteDamageList(file, m, 2, nullptr), 1);
  // Cycle ends at lower + (class + 0.5) * width; "from" is the earlier end.
  const double p13 = basquin(7.0, 3.0, params[1]), p30 = basquin(1.0, 7.0, params[1]),
               p40 = basquin(1.0, 9.0, params[1]), p41 = basquin(3.0, 9.0, params[1]),
               p43 = basquin(7.0, 9.0, params[1]);
  // One cycle of each kind costs 0.008, 0.027, 0.064, 0.027 and 0.001, so the total is 2 *
  // 135000000.109. Cell (2, 2) has no range and adds 0. The corner (4, 4) would add 0 as well, so
  // that it is left out can be seen in the log but not in this number.
  const double expected = 2.0 * (2 * p13 + 5e9 * p30 + p40 + p41 + 2 * p43);
  ASSERT_EQ(file.GetCurrentDamages().size(), 1u);
  // The tolerance is about 2.7e-6, still far below the 0.218 that comes from the cells with small
  // counts.
  EXPECT_NEAR(file.GetCurrentDamages()[0].Damage, expected, 1e-14 * expected);
  EXPECT_TRUE(log.Close());
  const std::string text = kvtest::readBytes(logPath.ToPath());
  const std::string head = "\r\nClass from\tto\tCycles\tDamage val.\tSummary\r\n";
  ASSERT_NE(text.find(head), std::string::npos) << text;
  const std::string body = text.substr(text.find(head) + head.size());
  // One line per non-empty cell, "from" class outer; the (4, 4) cell is left out.
  EXPECT_EQ(body.substr(0, body.find("\r\n")),
            "  1 \t   3 \t2 \t " + kv::format("%20.10e", 2 * p13) + " \t " +
                kv::format("%20.10e", 2.0 * 2 * p13) + " ");
  // A cycle from a class to itself does no damage but is listed all the same.
  EXPECT_NE(body.find("  2 \t   2 \t1 \t "), std::string::npos);
  EXPECT_NE(body.find("  3 \t   0 \t5000000000 \t " + kv::format("%20.10e", 5e9 * p30)),
            std::string::npos);
  EXPECT_EQ(body.find("  4 \t   4 \t"), std::string::npos);
  // Row by row, each row's cells by ascending "to" class, however they are stored.
  std::vector<std::string> order;
  // The first 9 characters of a line are the from class in three columns, a blank, a tab and the
  // to class in four. A line that does not begin with a blank ends the list.
  for (std::size_t at = 0; at + 9 <= body.size() && body[at] == ' ';) {
    order.push_back(body.substr(at, 9));
    at = body.find("\r\n", at) + 2;
  }
  EXPECT_EQ(order, (std::vector<std::string>{"  1 \t   3", "  2 \t   2", "  3 \t   0",
                                             "  4 \t   0", "  4 \t   1", "  4 \t   3"}));
}

TEST(DamageList, GivenOccupiedCellsGiveTheSumAndLinesOfTheSearch) {
  // A caller's list of the non-empty cells must not change the sum or the log's order.
  kvtest::TempDir dir;
  std::vector<CMainDamageParams> params{sn(1.0, 1000, 3, 3)};
  CDamCalc settings;
  settings.Flags = 2;
  std::vector<CInputfileinfo> records{record("A.RMS", 1, 3.0, "")};
  const int n = 30;
  std::vector<std::uint64_t> m(static_cast<std::size_t>((n + 1) * (n + 1)), 0);
  std::vector<std::size_t> occupied;
  for (std::size_t k = 0; k < m.size(); k += 1 + k % 7) m[k] = 1 + k % 4;
  m.back() = 5;  // the corner, left out either way
  for (std::size_t k = 0; k < m.size(); ++k)
    if (m[k] != 0) occupied.push_back(k);
  // Each run has a log and an evaluation of its own, so nothing carries over. An empty span makes
  // WriteDamageList search the matrix itself.
  auto run = [&](const char* name, std::span<const std::size_t> given, double& damage) {
    CReportFile log;
    const CFilename logPath((dir / name).string());
    log.OpenLog(logPath, 1);
    CSchadFile file(CFilename((dir / name).string() + "P"), n, params, settings, records, "", &log);
    file.AddClassRange(range(1, "X", "u", -50, 70));
    file.SetKindText("Rainflow");
    file.BeginFile(10);
    EXPECT_EQ(WriteDamageList(file, m, 1, nullptr, given), 1);
    damage = file.GetCurrentDamages().at(0).Damage;
    EXPECT_TRUE(log.Close());
    return kvtest::readBytes(logPath.ToPath());
  };
  double searched = 0, given = 0;
  const std::string a = run("searched.log", {}, searched), b = run("given.log", occupied, given);
  EXPECT_GT(searched, 0.0);
  // Exact equality is meant: a floating point sum depends on the order of its additions, so a
  // given list has to be added up in the order of the search. The check above keeps two zeros from
  // passing as equal.
  EXPECT_EQ(given, searched);
  EXPECT_EQ(b.substr(b.find("Class from")), a.substr(a.find("Class from")));
}

TEST(DamageList, CellsWithTheirCountsGiveTheSumAndLinesOfTheMatrix) {
  // A composition hands over only the occupied cells and their counts, no matrix: the sum and
  // the log must be those of the matrix, and counts that do not match the cells are refused.
  kvtest::TempDir dir;
  std::vector<CMainDamageParams> params{sn(1.0, 1000, 3, 3)};
  CDamCalc settings;
  settings.Flags = 2;
  std::vector<CInputfileinfo> records{record("A.RMS", 1, 3.0, "")};
  const int n = 30;
  std::vector<std::uint64_t> m(static_cast<std::size_t>((n + 1) * (n + 1)), 0);
  for (std::size_t k = 0; k < m.size(); k += 1 + k % 5) m[k] = 1 + k % 6;
  m.back() = 3;  // the corner, left out either way
  std::vector<std::size_t> cells;
  std::vector<std::uint64_t> counts;
  for (std::size_t k = 0; k < m.size(); ++k)
    if (m[k] != 0) cells.push_back(k), counts.push_back(m[k]);
  auto run = [&](const char* name, bool fromCells, double& damage) {
    CReportFile log;
    const CFilename logPath((dir / name).string());
    log.OpenLog(logPath, 1);
    CSchadFile file(CFilename((dir / name).string() + "P"), n, params, settings, records, "", &log);
    file.AddClassRange(range(1, "X", "u", -50, 70));
    file.SetKindText("Kollektiv");
    file.BeginFile(10);
    // The two lists run in parallel, counts[i] belonging to cells[i]. Of the matrix itself just
    // its size, 31 * 31 = 961, is handed over.
    EXPECT_EQ(fromCells ? WriteDamageListOfCells(file, m.size(), cells, counts, 1, nullptr)
                        : WriteDamageList(file, m, 1, nullptr),
              1);
    damage = file.GetCurrentDamages().at(0).Damage;
    EXPECT_TRUE(log.Close());
    return kvtest::readBytes(logPath.ToPath());
  };
  double fromMatrix = 0, fromCells = 0;
  const std::string a = run("matrix.log", false, fromMatrix), b = run("cells.log", true, fromCells);
  EXPECT_GT(fromMatrix, 0.0);
  EXPECT_EQ(fromCells, fromMatrix);
  EXPECT_EQ(b.substr(b.find("Class from")), a.substr(a.find("Class from")));

  CSchadFile file(CFilename((dir / "Q").string()), n, params, settings, records, "", nullptr);
  file.AddClassRange(range(1, "X", "u", -50, 70));
  file.BeginFile(10);
  // One count fewer than cells. The refused call must leave the channel open, as the next call
  // still has to fill the one channel this file has.
  counts.pop_back();
  EXPECT_THROW(WriteDamageListOfCells(file, m.size(), cells, counts, 1, nullptr), std::invalid_argument);
  // No cells: nothing to add, the channel's damage is 0.
  EXPECT_EQ(WriteDamageListOfCells(file, m.size(), {}, {}, 1, nullptr), 1);
  EXPECT_EQ(file.GetCurrentDamages().at(0).Damage, 0.0);
}

TEST(DamageList, EmptyMatrixTimeDataAndBadChannels) {
  kvtest::TempDir dir;
  std::vector<CMainDamageParams> params{sn(1.0, 1000, 3, 3)};
  CDamCalc settings;
  settings.Flags = 2;
  std::vector<CInputfileinfo> records{record("A.RMS", 1, 1.0, "")};
  CSchadFile file(CFilename((dir / "P").string()), 2, params, settings, records, "", nullptr);
  file.AddClassRange(range(1, "X", "u", 0, 8));
  file.AddClassRange(range(1, "Y", "u", 0, 8));
  file.BeginFile(10);
  EXPECT_EQ(WriteDamageList(file, std::vector<std::uint64_t>(9, 0), 1, nullptr), 1);
  ASSERT_EQ(file.GetCurrentDamages().size(), 1u);
  EXPECT_EQ(file.GetCurrentDamages()[0].Damage, 0.0);
  // The counter stands at the second range, which belongs to channel 1 too. Channel 2 does not
  // match it, so the call throws and the counter stays.
  EXPECT_THROW(WriteDamageList(file, std::vector<std::uint64_t>(9, 0), 2, nullptr),
               std::invalid_argument);
  settings.Flags = 0x82;  // damage from the time data: the counter moves, nothing is added
  EXPECT_EQ(WriteDamageList(file, std::vector<std::uint64_t>(9, 1), 1, nullptr), 1);
  // One step came from the empty matrix and one from the time data; the refused call does not
  // count.
  EXPECT_EQ(file.GetChannelCounter(), 2);
  EXPECT_EQ(file.GetCurrentDamages().size(), 1u);
  EXPECT_THROW(WriteDamageList(file, std::vector<std::uint64_t>(9, 0), 1, nullptr),
               std::invalid_argument);  // past the channel list
}

}  // namespace
