// What the batch does with its results: statistics written back into LURAN headers, class
// ranges taken from the counted files, results handed to the program to show, the damage
// trend, the offered damage file, and the end-to-end run whose every result file is read back
// (counting results, FEST text, damage file, statistics database, extremes workbook).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

#include "../documents/SyntheticLuran.h"
#include "core/counting/RainflowN.h"
#include "core/dataio/RPCFile.h"
#include "core/batch/BatchAnalysis.h"
#include "core/project/BatchResultHost.h"
#include "core/project/ProjektDoc.h"
#include "core/general/PythonCheck.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

struct RecordingHost : CBatchResultHost {
  std::vector<std::string> opened;
  std::vector<std::pair<std::string, std::string>> projects;
  std::vector<CDamageTrend> trends;
  bool trendWindow = false;
  bool OpenResultDocument(const CFilename& path) override {
    opened.push_back(path.GetFileName('/'));
    return true;
  }
  std::vector<std::vector<std::string>> projectFiles;
  void OpenResultProject(CKolvarDoc&, const std::string& suffix, const std::string& extension,
                         const std::vector<std::string>& results) override {
    projects.emplace_back(suffix, extension);
    std::vector<std::string> names;
    for (const std::string& r : results) names.push_back(CFilename(r).GetFileName('/'));
    projectFiles.push_back(names);
  }
  bool HasTrendWindow() const override { return trendWindow; }
  void ShowDamageTrend(const CDamageTrend& t) override { trends.push_back(t); }
};

float F32At(const std::string& bytes, std::size_t offset) {
  float v = 0;
  if (offset + 4 <= bytes.size()) std::memcpy(&v, bytes.data() + offset, 4);
  return v;
}

// A LURAN header is 256 bytes, then one 168-byte record per channel; a record keeps the
// channel's minimum, maximum and mean as single floats at 140, 144 and 148.
std::size_t StatisticsOffset(int channel, int which) {
  return 256 + static_cast<std::size_t>(channel - 1) * 168 + 140 + 4 * static_cast<std::size_t>(which);
}

struct ResultsFixture : ::testing::Test {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::NullProgressSink sink;
  CProjektDoc doc;
  RecordingHost host;

  // Channel 1 of file i: a square wave between -(2 + i) and 2 + i, ten samples on each level;
  // channel 2: the constant 1.5.
  void MakeProject(int files, int flags) {
    std::vector<CInputfileinfo> list;
    for (int i = 0; i < files; ++i) {
      const std::string name = "RUN" + std::to_string(i + 1) + ".RMS";
      ASSERT_TRUE(doctest::WriteLuran(dir / name, 2, 1000, 100.0, 10.0,
                                      [i](int c, std::uint64_t k) {
                                        if (c == 2) return 1.5;
                                        return (k / 10) % 2 == 0 ? 2.0 + i : -(2.0 + i);
                                      }));
      CInputfileinfo r;
      r.FileName = name;
      r.FormatCode = 100;
      r.ChannelCount = 2;
      r.EndSample = r.SampleCount = 1000;
      r.SampleRate = 100.0;
      r.FileKind = flags;
      list.push_back(r);
    }
    doc.OnNewDocument();
    doc.m_folder = CFilename(dir.path().string() + "/");
    doc.m_title = "TEST.PRJ";
    ASSERT_TRUE(doc.TakeFileList(list));
    doc.m_classCount = 20;
    for (auto& c : doc.m_classInfos) {
      c.AutoRange = 0;
      c.Upper = 10.0;
      c.Lower = -10.0;
      c.ClassCount = 20;
      c.ClassWidth = 1.0;
    }
    doc.m_switches = {0, 0, 0, 0, 0};
  }
};

}  // namespace

TEST_F(ResultsFixture, LuranFloatChannelsGetTheirStatisticsInTheHeader) {
  // Channel 1 single float (a sine around 1 of amplitude 3), channel 2 16-bit.
  ASSERT_TRUE(doctest::WriteLuran(
      dir / "FLT.RMS", 2, 1000, 100.0, 10.0,
      [](int c, std::uint64_t k) { return c == 1 ? 1.0 + 3.0 * std::sin(2 * M_PI * k / 100.0) : 2.0; },
      [](int c) { return c == 1 ? 2 : 1; }));
  const std::string before = kvtest::readBytes(dir / "FLT.RMS");
  CInputfileinfo r;
  r.FileName = "FLT.RMS";
  r.FormatCode = 100;
  r.ChannelCount = 2;
  r.EndSample = r.SampleCount = 1000;
  r.FileKind = ANALYSIS_STATISTICS;
  doc.OnNewDocument();
  doc.m_folder = CFilename(dir.path().string() + "/");
  doc.m_title = "F.PRJ";
  ASSERT_TRUE(doc.TakeFileList({r}));
  doc.m_switches = {0, 1, 0, 0, 0};
  RunDataProcessing(doc, sink, report);
  ASSERT_EQ(doc.m_runAborted, 0);
  EXPECT_TRUE(report.texts().empty()) << report.texts()[0];
  const std::string after = kvtest::readBytes(dir / "FLT.RMS");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_NEAR(F32At(after, StatisticsOffset(1, 0)), -2.0, 1e-5);
  EXPECT_NEAR(F32At(after, StatisticsOffset(1, 1)), 4.0, 1e-5);
  EXPECT_NEAR(F32At(after, StatisticsOffset(1, 2)), 1.0, 1e-5);  // ten whole periods
  // The 16-bit channel's record is left as it was.
  EXPECT_EQ(after.substr(StatisticsOffset(2, 0), 12), before.substr(StatisticsOffset(2, 0), 12));
}

TEST_F(ResultsFixture, ClassRangesFollowTheCountedFilesWhenTheFirstRecordAsks) {
  MakeProject(3, ANALYSIS_COUNTING);
  doc.m_files[2].FileKind = ANALYSIS_STATISTICS;  // not counted: its amplitude 4 is not looked at
  doc.m_switches[2] = RF_OUT_RAINFLOW;
  doc.m_classInfos[0].AutoRange = 1;
  for (auto& c : doc.m_classInfos) c.EmptyMarginPercent = 10.0;
  RunDataProcessing(doc, sink, report);
  ASSERT_EQ(doc.m_runAborted, 0);
  // Channel 1 spans -3..3 over the counted files (16-bit steps of 10 / 32767), 10 % margin.
  const CMainClassInfo& c1 = doc.m_classInfos[0];
  EXPECT_NEAR(c1.Lower, -3.6, 1e-3);
  EXPECT_NEAR(c1.Upper, 3.6, 1e-3);
  EXPECT_EQ(c1.ClassCount, 20);
  EXPECT_NEAR(c1.ClassWidth, 7.2 / 20, 1e-4);
  // A constant channel gets a range around its value rather than a width of 0.
  EXPECT_GT(doc.m_classInfos[1].ClassWidth, 0.0);
  EXPECT_LT(doc.m_classInfos[1].Lower, 1.5);
  EXPECT_GT(doc.m_classInfos[1].Upper, 1.5);
}

TEST_F(ResultsFixture, ResultsAreHandedToTheProgramToShow) {
  // One file: its own counting result is shown, no project and no combined result.
  MakeProject(1, ANALYSIS_COUNTING);
  doc.m_switches[2] = 1 | RF_OUT_RAINFLOW;
  RunDataProcessing(doc, sink, report, &host);
  ASSERT_EQ(doc.m_runAborted, 0);
  EXPECT_EQ(host.opened, (std::vector<std::string>{"RUN1.RAI"}));
  EXPECT_EQ(host.projects, (std::vector<std::pair<std::string, std::string>>{{"_RAI", ".RAI"}}));
  EXPECT_TRUE(host.trends.empty());

  // Three files and a trend window: the result project, the combined result and the trend.
  RecordingHost three;
  three.trendWindow = true;
  CProjektDoc fresh;
  std::swap(doc.m_files, fresh.m_files);
  MakeProject(3, ANALYSIS_COUNTING);
  doc.m_switches[2] = 1 | RF_OUT_RAINFLOW;
  RunDataProcessing(doc, sink, report, &three);
  ASSERT_EQ(doc.m_runAborted, 0);
  EXPECT_EQ(three.opened, (std::vector<std::string>{"TEST.RAI"}));
  EXPECT_EQ(three.projects.size(), 1u);
  ASSERT_EQ(three.trends.size(), 1u);
  const CDamageTrend& t = three.trends[0];
  EXPECT_EQ(t.fileNames, (std::vector<std::string>{"RUN1.RMS", "RUN2.RMS", "RUN3.RMS"}));
  EXPECT_EQ(t.title, "Relativer Schädigungswert");
  EXPECT_EQ(t.stepCount, 1);  // a project's steps -1 and 5 give no positive count
  ASSERT_EQ(t.channelNames.size(), 3u);
  EXPECT_EQ(t.channelNames[1], "Kanal1");
  ASSERT_EQ(t.damages.size(), 3u);
  // Larger amplitudes, larger damage; the constant channel none.
  EXPECT_GT(t.damages[1][1], t.damages[0][1]);
  EXPECT_GT(t.damages[2][1], t.damages[1][1]);
  EXPECT_EQ(t.damages[0][2], 0.0);

  // Without "Show"/"Rainflow" nothing opens; without the last file counted no project.
  RecordingHost quiet;
  doc.m_files.back().FileKind = ANALYSIS_STATISTICS;
  RunDataProcessing(doc, sink, report, &quiet);
  EXPECT_TRUE(quiet.projects.empty());
}

TEST_F(ResultsFixture, DamageFileIsOfferedOnlyWhenItsOptionAsks) {
  MakeProject(2, ANALYSIS_COUNTING);
  doc.m_switches[2] = 1 | RF_OUT_RAINFLOW;
  CFilename name;
  doc.m_damCalc.Flags = 130;  // values 2 and 128: a damage file, not offered
  RunDataProcessing(doc, sink, report);
  EXPECT_TRUE(std::filesystem::exists(dir / "TEST.FAT"));
  EXPECT_FALSE(GetNextFatigueFile(doc, name));
  doc.m_damCalc.Flags = 162;  // with 32: offered
  RunDataProcessing(doc, sink, report);
  ASSERT_TRUE(GetNextFatigueFile(doc, name));
  EXPECT_EQ(name.GetFileName('/'), "TEST.FAT");
  EXPECT_EQ(doc.m_damCalc.Flags, 162);
}

// Every result of one run over synthetic files, each read back by a reader of its own.
TEST_F(ResultsFixture, EndToEndEveryResultFileReadsBack) {
  MakeProject(3, ANALYSIS_STATISTICS | ANALYSIS_COUNTING);
  doc.m_switches[1] = 1 | 2 | 4;  // .STC, offered, database and workbook with damage at the end
  doc.m_switches[2] = 1 | RF_OUT_RAINFLOW | RF_OUT_FIXED;
  doc.m_damCalc.Flags = 2 | 32;
  doc.m_reportFlags = 1;
  RunDataProcessing(doc, sink, report);
  ASSERT_EQ(doc.m_runAborted, 0) << (report.texts().empty() ? "" : report.texts()[0]);
  EXPECT_TRUE(report.texts().empty()) << report.texts()[0];

  // Counting results: every file's cycles on channel 1 lie between the classes of its two
  // levels; the combined result holds the sum of the three.
  std::uint64_t perFileSum = 0;
  std::vector<std::uint64_t> combinedCells;
  const std::size_t cells = 21 * 21;
  for (const char* name : {"RUN1.RAI", "RUN2.RAI", "RUN3.RAI", "TEST.RAI"}) {
    CRPCFile f(CFilename((dir / name).string()));
    ASSERT_TRUE(f.Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true)) << name;
    ASSERT_TRUE(f.ReadHeader(0)) << name;
    EXPECT_EQ(f.GetClassCount(), 20) << name;
    std::vector<std::uint64_t> m(cells, 0);
    f.ReadCountMatrix(1, 0, nullptr, nullptr, m.data());
    std::uint64_t total = 0;
    for (std::uint64_t v : m) total += v;
    if (std::string(name) == "TEST.RAI") {
      EXPECT_EQ(total, perFileSum);
    } else {
      // 50 periods: 49 closed cycles and the residue, whichever way the residue is kept.
      EXPECT_GE(total, 49u) << name;
      EXPECT_LE(total, 50u) << name;
      perFileSum += total;
    }
    f.Close();
  }
  // The header of the combined result, read with Python: RPC III keys in 128-byte records.
  const auto keys = kvtest::runPython(
      "import sys\n"
      "b = open(sys.argv[1], 'rb').read()\n"
      "h = {}\n"
      "for i in range(0, 128 * 200, 128):\n"
      "    k = b[i:i+32].split(b'\\0')[0].decode('latin-1').strip()\n"
      "    if not k: break\n"
      "    h[k] = b[i+32:i+128].split(b'\\0')[0].decode('latin-1').strip()\n"
      "print(h.get('FILE_TYPE'), h.get('CHANNELS'))\n",
      {(dir / "TEST.RAI").string()});
  EXPECT_EQ(keys.status, 0) << keys.out;
  EXPECT_NE(keys.out.find(" 2"), std::string::npos) << keys.out;

  // FEST text beside each result: CR LF lines that name the channel.
  std::vector<std::filesystem::path> fest;
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    if (e.path().stem() == "RUN1" && e.path().extension() != ".RMS" &&
        e.path().extension() != ".DTA" && e.path().extension() != ".RAI" &&
        e.path().extension() != ".STC")
      fest.push_back(e.path());
  ASSERT_FALSE(fest.empty());
  bool namesChannel = false;
  for (const auto& p : fest) {
    const std::string text = kvtest::readBytes(p);
    if (text.find("Kanal1") != std::string::npos) namesChannel = true;
    EXPECT_EQ(text.find("\n"), text.find("\r\n") + 1) << p;
  }
  EXPECT_TRUE(namesChannel);

  // The damage file lists the three files and the sum block.
  const std::string fat = kvtest::readBytes(dir / "TEST.FAT");
  for (const char* s : {"RUN1.RMS", "RUN2.RMS", "RUN3.RMS", "SUM  "})
    EXPECT_NE(fat.find(s), std::string::npos) << s;

  // The database: one table per file, the damage of channel 1 growing with the amplitude as
  // its fifth power (S-N slope 5), none for the constant channel.
  const auto db = kvtest::runPython(
      "import sqlite3, sys\n"
      "c = sqlite3.connect(sys.argv[1])\n"
      "for t in ('RUN1_RMS', 'RUN2_RMS', 'RUN3_RMS'):\n"
      "    r = c.execute('select ChanNo, max, damage from ' + t + ' order by ChanNo').fetchall()\n"
      "    print(t, r[0][1], r[0][2], r[1][2])\n",
      {(dir / "statistics.db").string()});
  ASSERT_EQ(db.status, 0) << db.out;
  std::map<std::string, std::vector<double>> rows;
  {
    std::istringstream in(db.out);
    std::string t;
    double mx, d1, d2;
    while (in >> t >> mx >> d1 >> d2) rows[t] = {mx, d1, d2};
  }
  ASSERT_EQ(rows.size(), 3u) << db.out;
  EXPECT_NEAR(rows["RUN3_RMS"][0], 4.0, 1e-3);
  EXPECT_GT(rows["RUN1_RMS"][1], 0.0);
  EXPECT_EQ(rows["RUN1_RMS"][2], 0.0);
  const double ratio = rows["RUN3_RMS"][1] / rows["RUN1_RMS"][1];
  EXPECT_NEAR(ratio, std::pow(4.0 / 2.0, 5), 0.25 * std::pow(2.0, 5)) << db.out;

  // The extremes workbook, read with openpyxl: its sheets, the overall maximum and the damage
  // sums, which agree with the database.
  const auto wb = kvtest::runPython(
      "import openpyxl, sys\n"
      "w = openpyxl.load_workbook(sys.argv[1])\n"
      "print('|'.join(w.sheetnames))\n"
      "o = w['Overall']\n"
      "print(o.cell(4, 4).value, o.cell(5, 2).value, o.cell(5, 4).value)\n"
      "s = w['Schädigung']\n"
      "print(s.cell(8, 1).value, s.cell(8, 3).value, s.cell(5, 3).value)\n",
      {(dir / "TEST.xlsx").string()});
  ASSERT_EQ(wb.status, 0) << wb.out;
  EXPECT_NE(wb.out.find("Information|RUN1.RMS|RUN2.RMS|RUN3.RMS|Overall|Min|Max|Max-Min|Mean|RMS|"
                        "Crest|% of full scale|Schädigung|Overall DEL"),
            std::string::npos)
      << wb.out;
  EXPECT_NE(wb.out.find("Max Kanal1 3.999"), std::string::npos) << wb.out;  // 16-bit steps
  std::istringstream lines(wb.out);
  std::string line;
  std::getline(lines, line);
  std::getline(lines, line);
  std::getline(lines, line);
  std::istringstream third(line);
  std::string summe;
  double sum = 0, first = 0;
  third >> summe >> sum >> first;
  EXPECT_EQ(summe, "Summe");
  EXPECT_NEAR(first, rows["RUN1_RMS"][1], 1e-6 * first + 1e-12);
  EXPECT_NEAR(sum, rows["RUN1_RMS"][1] + rows["RUN2_RMS"][1] + rows["RUN3_RMS"][1],
              1e-6 * sum);

  // The analysis log names every step.
  const std::string log = kvtest::readBytes(dir / "TEST.PRJ.LOG");
  EXPECT_NE(log.find("Statistics :"), std::string::npos);
  EXPECT_NE(log.find("Rainflow-Counting"), std::string::npos);
}

// The statistics workbook on an Excel template: the template's sheet of an export sheet's name
// is written into and keeps its own texts, fills and column widths; the other export sheets
// come in front of the template's; the template itself is not changed. A template that cannot
// be read is reported and no workbook is written.
TEST_F(ResultsFixture, StatisticsWorkbookIsWrittenIntoTheExcelTemplate) {
  MakeProject(2, ANALYSIS_STATISTICS);
  doc.m_switches[1] = 4;
  const auto made = kvtest::runPython(
      "import sys, openpyxl\n"
      "from openpyxl.styles import Font, PatternFill\n"
      "w = openpyxl.Workbook()\n"
      "o = w.active\n"
      "o.title = 'Overall'\n"
      "o['H1'] = 'Firma Muster'\n"
      "o['H1'].font = Font(bold=True, size=16)\n"
      "o['D4'].fill = PatternFill('solid', fgColor='FFFFC000')\n"
      "o.column_dimensions['B'].width = 30\n"
      "w.create_sheet('Deckblatt')['A1'] = 'Bericht'\n"
      "w.save(sys.argv[1])\n",
      {(dir / "Vorlage.xlsx").string()});
  ASSERT_EQ(made.status, 0) << made.out;
  const std::string templateBytes = kvtest::readBytes(dir / "Vorlage.xlsx");
  doc.m_excelTemplate = (dir / "Vorlage.xlsx").string();
  doc.m_excelTemplateFlag = 1;
  RunDataProcessing(doc, sink, report);
  EXPECT_TRUE(report.texts().empty()) << report.texts()[0];
  const auto wb = kvtest::runPython(
      "import openpyxl, sys\n"
      "w = openpyxl.load_workbook(sys.argv[1])\n"
      "print('|'.join(w.sheetnames))\n"
      "o = w['Overall']\n"
      "print(o['H1'].value, o['H1'].font.b, o['H1'].font.sz)\n"
      "print(o['D4'].value, o['D4'].font.b, o['D4'].fill.fgColor.rgb, round(o.column_dimensions['B'].width))\n"
      "print(o.cell(5, 2).value, w['Deckblatt']['A1'].value)\n",
      {(dir / "TEST.xlsx").string()});
  ASSERT_EQ(wb.status, 0) << wb.out;
  EXPECT_EQ(wb.out,
            "Information|RUN1.RMS|RUN2.RMS|Min|Max|Max-Min|Mean|RMS|Crest|% of full scale|Schädigung|"
            "Overall DEL|Overall|Deckblatt\n"
            "Firma Muster True 16.0\n"
            "Max True FFFFC000 30\n"
            "Kanal1 Bericht\n");
  EXPECT_EQ(kvtest::readBytes(dir / "Vorlage.xlsx"), templateBytes);

  std::filesystem::remove(dir / "TEST.xlsx");
  doc.m_excelTemplate = (dir / "Fehlt.xlsx").string();
  RunDataProcessing(doc, sink, report);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_NE(report.texts()[0].find("Fehlt.xlsx"), std::string::npos) << report.texts()[0];
  EXPECT_FALSE(std::filesystem::exists(dir / "TEST.xlsx"));
}

// With statistics and damage, a row of the database belongs to a file that got statistics while
// the damages are kept by the files' places in the list: a file counted without statistics
// before it must not hand its damage to the next file's row.
TEST_F(ResultsFixture, DatabaseDamageBelongsToTheFileOfItsRow) {
  MakeProject(2, ANALYSIS_STATISTICS | ANALYSIS_COUNTING);
  doc.m_files[0].FileKind = ANALYSIS_COUNTING;  // amplitude 2, no statistics
  doc.m_switches[1] = 4;
  doc.m_switches[2] = 1 | RF_OUT_RAINFLOW;
  host.trendWindow = true;
  RunDataProcessing(doc, sink, report, &host);
  ASSERT_EQ(doc.m_runAborted, 0);
  ASSERT_EQ(host.trends.size(), 1u);
  const double run2 = host.trends[0].damages[1][1];
  ASSERT_GT(run2, host.trends[0].damages[0][1]);
  const auto db = kvtest::runPython(
      "import sqlite3, sys\n"
      "c = sqlite3.connect(sys.argv[1])\n"
      "print(repr(c.execute('select damage from RUN2_RMS where ChanNo = 1').fetchone()[0]))\n",
      {(dir / "statistics.db").string()});
  ASSERT_EQ(db.status, 0) << db.out;
  EXPECT_NEAR(std::stod(db.out), run2, 1e-3 * run2) << db.out;
}
