// The frequency-weighting file and the editor's table rules: the bytes written (checked
// against Python's "%.6g"), the reading of hand-made files, the 1024-pair bound, and that what
// the editor writes the FIR filter's reader takes in the same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../general/PythonCheck.h"
#include "core/processing/FirDesign.h"
#include "core/processing/FrfFile.h"
#include "support/TempDir.h"

namespace {

std::string Repr(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

FreqWeighting Pairs(std::vector<std::pair<double, double>> pairs) {
  FreqWeighting w;
  for (std::size_t i = 0; i < pairs.size(); ++i) w.freq[i] = pairs[i].first, w.ampl[i] = pairs[i].second;
  return w;
}

std::vector<std::pair<double, double>> PairsOf(const FreqWeighting& w) {
  std::vector<std::pair<double, double>> out;
  for (int i = 0; i < w.Count(); ++i) out.emplace_back(w.freq[i], w.ampl[i]);
  return out;
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t nl = text.find('\n', from);
    std::string line = text.substr(from, nl - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
    if (nl == std::string::npos) break;
    from = nl + 1;
  }
  return out;
}

TEST(FrfFile, WritesTheFileToTheByte) {
  FreqWeighting w = Pairs({{0.5, 1}, {1000, 0.25}, {12345.678, 1.2345678}});
  w.logY = true;
  const std::string text = FrfFileText(w);
  EXPECT_EQ(text,
            "/* Axis: linear (lin) or logarithmic (log)\r\n"
            "x:\tlin\r\n"
            "y:\tlog\r\n"
            "/* Filterdefinition: Frequency[Hz]\tAmplitude\r\n"
            "Freq:\tAmpl:\r\n"
            "0.5\t1\r\n"
            "1000\t0.25\r\n"
            "12345.7\t1.23457\r\n");
  // The pair lines as Python's "%.6g" writes them, over values of many magnitudes.
  const std::vector<double> values = {0, 1, 2.5, 3.14159265, 99999.9, 123456, 654321.5, 0.001, 0.000123456,
                                      1.0 / 3, 2.0 / 3, 9998.99, 7.0000004};
  FreqWeighting many;
  for (std::size_t i = 0; i < values.size(); ++i) many.freq[i] = values[i], many.ampl[i] = values[values.size() - 1 - i];
  kvtest::TempDir dir;
  std::string error;
  ASSERT_TRUE(WriteFrfFile(dir / "w.frf", many, error)) << error;
  std::vector<std::string> argv;
  for (double v : values) argv.push_back(Repr(v));
  const auto py = kvtest::runPython(
      "import sys\n"
      "v=[float(a) for a in sys.argv[1:]]\n"
      "sys.stdout.write(''.join('%.6g\\t%.6g\\r\\n' % (v[i], v[len(v)-1-i]) for i in range(len(v))))\n",
      argv);
  ASSERT_EQ(py.status, 0);
  const std::string written = kvtest::readBytes(dir / "w.frf");
  const std::size_t header = written.find("Freq:\tAmpl:\r\n") + 13;
  EXPECT_EQ(written.substr(header), py.out);
}

TEST(FrfFile, ReadsTheAxisLinesAndPairs) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    bool logX, logY;
    std::vector<std::pair<double, double>> pairs;
  } cases[] = {
      {"written", Split(FrfFileText([] {
         FreqWeighting w = Pairs({{1, 2}, {10, 0.5}, {100, 3}});
         w.logY = true;
         return w;
       }())),
       false, true, {{1, 2}, {10, 0.5}, {100, 3}}},
      {"upper-case LIN is logarithmic", {"x:\tLIN", "y:\tlin", "Freq:\tAmpl:", "1\t2"}, true, false, {{1, 2}}},
      // The line after the x line is the y line, even a blank one.
      {"blank y line", {"x:\tlin", "", "y:\tlin", "Freq:\tAmpl:", "1\t2"}, false, true, {{1, 2}}},
      {"comments around", {"/* c", "c", "x:\tlin", "y:\tlin", "noise 5\t6", "Freq:\tAmpl:", "3\t4"}, false, false, {{3, 4}}},
      {"no tab, empty, comma", {"x:\tlin", "y:\tlin", "Freq:", "100", "1,5\t2", ""}, false, false, {{0, 100}, {1, 2}, {0, 0}}},
      {"no x line", {"Freq:\tAmpl:", "1\t2"}, true, true, {}},
      {"no Freq line", {"x:\tlin", "y:\tlin", "1\t2"}, false, false, {}},
  };
  for (const auto& k : cases) {
    FreqWeighting w;
    EXPECT_TRUE(ParseFrfLines(k.lines, w));
    EXPECT_EQ(w.logX, k.logX) << k.name;
    EXPECT_EQ(w.logY, k.logY) << k.name;
    EXPECT_FALSE(w.power);
    EXPECT_EQ(PairsOf(w), k.pairs) << k.name;
  }
  // A -1 frequency ends the list, though the pairs after it were read.
  FreqWeighting w;
  ParseFrfLines({"x:\tlin", "y:\tlin", "Freq:", "1\t1", "-1\t5", "3\t3"}, w);
  EXPECT_EQ(w.Count(), 1);
  EXPECT_EQ(w.freq[2], 3);
  EXPECT_EQ(FrfTableRows(w, 1023).size(), 2u);  // the table shows every entry at least 0
}

TEST(FrfFile, StopsAtTheTablesEnd) {
  std::vector<std::string> lines = {"x:\tlin", "y:\tlin", "Freq:\tAmpl:"};
  for (int i = 0; i < 1025; ++i) lines.push_back(std::to_string(i) + "\t" + std::to_string(i + 1));
  FreqWeighting w;
  EXPECT_FALSE(ParseFrfLines(lines, w));
  EXPECT_EQ(w.Count(), 1024);
  EXPECT_EQ(w.ampl[1023], 1024);
  lines.pop_back();
  FreqWeighting exact;
  EXPECT_TRUE(ParseFrfLines(lines, exact));
  // The table has 1023 rows under its header: the 1024th pair is dropped on the next reading.
  const auto rows = FrfTableRows(exact, 1023);
  EXPECT_EQ(rows.size(), 1023u);
  ReadFrfTable(rows, exact);
  EXPECT_EQ(exact.Count(), 1023);
}

TEST(FrfFile, TableRowsSortedSquaredAndBounded) {
  using Rows = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* name;
    bool power;
    Rows typed;
    std::vector<std::pair<double, double>> pairs;
    Rows shown;
  } cases[] = {
      {"sorted, duplicate dropped", false, {{"200", "1"}, {"100", "2"}, {"100", "3"}}, {{100, 2}, {200, 1}},
       {{"100", "2"}, {"200", "1"}}},
      {"top frequency", false, {{"10000", "1"}, {"9998.5", "2"}, {"9999", "3"}}, {{9998.5, 2}}, {{"9998.5", "2"}}},
      {"power read as square root", true, {{"5", "16"}}, {{5, 4}}, {{"5", "16"}}},
      {"empty and negative cells", false, {{"", "1"}, {"3", ""}, {"-2", "1"}, {"4", "-1"}, {"6", "1"}}, {{6, 1}},
       {{"6", "1"}}},
      {"five digits shown", false, {{"1", "1.234567"}}, {{1, 1.234567}}, {{"1", "1.2346"}}},
      {"comma cuts", false, {{"1,5", "2"}}, {{1, 2}}, {{"1", "2"}}},
  };
  for (const auto& k : cases) {
    FreqWeighting w;
    w.power = k.power;
    ReadFrfTable(k.typed, w);
    EXPECT_EQ(PairsOf(w), k.pairs) << k.name;
    EXPECT_EQ(FrfTableRows(w, 1023), k.shown) << k.name;
    for (int i = w.Count(); i < FreqWeighting::kPairs; ++i) ASSERT_EQ(w.freq[i], -1) << k.name;
  }
  // The amplitude 3 shows as 9 with power; read back as amplitude rows it is 3 again.
  FreqWeighting w = Pairs({{10, 3}});
  w.power = true;
  EXPECT_EQ(FrfTableRows(w, 1023), (Rows{{"10", "9"}}));
  // Saved after the table was read, 1.234567 is written as shown: 1.2346.
  FreqWeighting shown = Pairs({{1, 1.234567}});
  ReadFrfTable(FrfTableRows(shown, 1023), shown);
  EXPECT_NE(FrfFileText(shown).find("1\t1.2346\r\n"), std::string::npos);
}

TEST(FrfFile, PreviewPointsInSinglePrecision) {
  FreqWeighting w = Pairs({{0, 0}, {100, 3}, {0.1, 0.5}});
  EXPECT_EQ(FrfPreviewPoints(w), (std::vector<std::pair<double, double>>{
                                     {0, 0}, {100, 3}, {static_cast<float>(0.1), 0.5}}));
  w.logX = w.logY = w.power = true;
  const auto p = FrfPreviewPoints(w);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0], (std::pair<double, double>{static_cast<float>(0.000001), static_cast<float>(0.000001)}));
  EXPECT_EQ(p[1].first, 2);
  EXPECT_EQ(p[1].second, static_cast<float>(std::log10(9.0)));
  // A negative amplitude from a file has no logarithm: left out.
  FreqWeighting neg = Pairs({{1, -2}, {2, 1}});
  neg.logY = true;
  EXPECT_EQ(FrfPreviewPoints(neg).size(), 1u);
}

TEST(FrfFile, SavedFilesReadBackAndReachTheFirReader) {
  kvtest::TempDir dir;
  FreqWeighting w = Pairs({{0, 1}, {50, 0.5}, {100, 0.25}, {200, 0}});
  std::string error;
  ASSERT_TRUE(WriteFrfFile(dir / "a.frf", w, error));
  FreqWeighting back;
  bool truncated = true;
  ASSERT_TRUE(ReadFrfFile(dir / "a.frf", back, truncated));
  EXPECT_FALSE(truncated);
  EXPECT_EQ(PairsOf(back), PairsOf(w));
  // The FIR filter's reader samples the same amplitudes at the pairs' frequencies.
  std::vector<double> a;
  ASSERT_TRUE(ReadResponseCurve((dir / "a.frf").string(), 200, 5, false, a));
  EXPECT_EQ(a, (std::vector<double>{1, 0.5, 0.25, 0.125, 0}));
  // A folder that does not exist: an error and no file.
  EXPECT_FALSE(WriteFrfFile(dir / "missing" / "b.frf", w, error));
  EXPECT_FALSE(error.empty());
  // A file with no pairs is the five header lines.
  EXPECT_EQ(Split(FrfFileText(FreqWeighting())).size(), 5u);
  FreqWeighting none;
  EXPECT_FALSE(ReadFrfFile(dir / "nothing.frf", none, truncated));
}

}  // namespace
