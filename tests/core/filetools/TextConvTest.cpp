// Converting column texts into time histories: channels, ranges, header files, cancelling, and
// the samples against an independent reader of the same texts (numpy.loadtxt).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "FiletoolsFixture.h"
#include "core/filetools/TextConv.h"
#include "office/PythonReader.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/Parallel.h"
#include "platform/ProgressSink.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

using ftest::readSeries;

// Half a quantisation step of a 16-bit channel over -range..range.
using ftest::halfStep;

std::string rows(int n, const std::function<std::string(int)>& row) {
  std::string text;
  for (int i = 0; i < n; ++i) text += row(i) + "\r\n";
  return text;
}

TEST(TextConvert, TimeColumnIsDroppedAndRangesComeFromTheData) {
  kvtest::TempDir dir;
  // Time 0..100, data up to 1000: the range of the data channel must not follow the time.
  const std::string text = "Zeit Kraft Weg\r\n" + rows(101, [](int i) {
    return kv::format("%d %g %g", i, 10.0 * i, -0.5 * i);
  });
  kvtest::writeBytes(dir / "run.txt", text);
  CTextConv conv;
  conv.AddInputFile((dir / "run.txt").string());
  conv.SetSampleRate(256.0);
  ASSERT_TRUE(conv.ConvertFiles(300, 1, ".RSP", 0, 0, 0, 1));
  EXPECT_EQ(conv.LastOutcome(), CTextConv::Outcome::Done);
  const auto out = readSeries(dir / "run.RSP");
  ASSERT_EQ(out.channels, 2);
  EXPECT_EQ(out.code, 300);
  EXPECT_NEAR(out.rate, 256.0, 1e-4);
  EXPECT_EQ(out.timeType, "RESPONSE");
  // 1000 * 1.05 = 1050 rounded out to a readable grid (a range from the time column would be
  // about 100); 50 * 1.05 likewise.
  EXPECT_NEAR(out.ranges[0], 1500.0, 1e-3);
  EXPECT_NEAR(out.ranges[1], 60.0, 1e-4);
  ASSERT_EQ(out.values[0].size(), ftest::rpcLength(101));
  for (int i = 0; i <= 100; ++i) {
    EXPECT_NEAR(out.values[0][i], 10.0 * i, halfStep(out.ranges[0]));
    EXPECT_NEAR(out.values[1][i], -0.5 * i, halfStep(out.ranges[1]));
  }
}

TEST(TextConvert, FirstColumnAsDataDriveFilesAndLuran) {
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "a.txt", rows(50, [](int i) { return kv::format("%d;%d", i, 2 * i); }));
  {
    CTextConv conv;
    conv.AddInputFile((dir / "a.txt").string());
    conv.SetNoTimeColumn(1);
    ASSERT_TRUE(conv.ConvertFiles(300, 1, ".DRV", 0, 0, 1, 1));
    const auto out = readSeries(dir / "a.DRV");
    ASSERT_EQ(out.channels, 2);
    EXPECT_EQ(out.timeType, "DRIVE");
    EXPECT_EQ(out.halfFrames, 1);
  }
  {
    CTextConv conv;
    conv.AddInputFile((dir / "a.txt").string());
    ASSERT_TRUE(conv.ConvertFiles(100, 1, ".RMS", 0, 0, 0, 1));
    const auto out = readSeries(dir / "a.RMS");
    EXPECT_EQ(out.code, 100);
    ASSERT_EQ(out.channels, 1);
    ASSERT_EQ(out.values[0].size(), 50u);
    EXPECT_NEAR(out.values[0][10], 20.0, halfStep(out.ranges[0]));
    EXPECT_NEAR(out.values[0][49], 98.0, halfStep(out.ranges[0]));
  }
}

TEST(TextConvert, HeaderFilePrescribesNamesRangesAndRate) {
  kvtest::TempDir dir;
  ftest::writeSeries(dir / "ref.rsp", 300, 2, 10, [](std::uint64_t, int) { return 0.0; }, 50.0, 409.6);
  // Header names the rows; the two data columns follow a time column.
  kvtest::writeBytes(dir / "h.txt", "t a b\n" + rows(30, [](int i) {
    return kv::format("%d %d %d", i, i, -i);
  }));
  CTextConv conv;
  ASSERT_TRUE(conv.SetHeaderFile((dir / "ref.rsp").string()));
  conv.AddInputFile((dir / "h.txt").string());
  // A limit of 0 takes every row; lines to skip leave rows out at the start.
  ASSERT_TRUE(conv.ConvertFiles(300, 1, ".RSP", 2, 0, 0, 1));
  const auto out = readSeries(dir / "h.RSP");
  ASSERT_EQ(out.channels, 2);
  EXPECT_EQ(out.names[0], "Ch1");
  EXPECT_EQ(out.units[1], "kN");
  EXPECT_NEAR(out.rate, 409.6, 1e-3);
  EXPECT_NEAR(out.ranges[0], 50.0, 0.01);  // the header file's range, no margin
  ASSERT_EQ(out.values[0].size(), ftest::rpcLength(28));
  EXPECT_NEAR(out.values[0][0], 2.0, halfStep(50.0));
  EXPECT_NEAR(out.values[1][27], -29.0, halfStep(50.0));

  // A sample limit cuts the rows.
  CTextConv cut;
  ASSERT_TRUE(cut.SetHeaderFile((dir / "ref.rsp").string()));
  cut.AddInputFile((dir / "h.txt").string());
  ASSERT_TRUE(cut.ConvertFiles(100, 1, ".RMS", 0, 7, 0, 1));
  EXPECT_EQ(readSeries(dir / "h.RMS").values[0].size(), 7u);

  // A header file with fewer channels than the text has data columns is refused.
  kvtest::writeBytes(dir / "w.txt", rows(5, [](int i) { return kv::format("%d 1 2 3", i); }));
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  CTextConv narrow;
  ASSERT_TRUE(narrow.SetHeaderFile((dir / "ref.rsp").string()));
  narrow.AddInputFile((dir / "w.txt").string());
  EXPECT_FALSE(narrow.ConvertFiles(300, 1, ".RSP", 0, 0, 0, 1));
  EXPECT_FALSE(std::filesystem::exists(dir / "w.RSP"));
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_NE(report.requests()[0].text.find("Zu wenig"), std::string::npos);
}

// A text of several megabytes is split over the workers in pieces of whole lines. In its first
// half every line takes 64 bytes, so that pieces begin where lines begin; in its second half
// lines of every length let piece ends fall anywhere in a line. LF and CR LF, lines to clean,
// lines without data in between and, near the end, a line with too few fields that ends the
// data: the rows are those one reader gives, in order, for any worker count.
TEST(TextConvert, PiecesOfALargeTextGiveTheRowsOfOneReader) {
  kvtest::TempDir dir;
  std::string text = "Zeit;Kraft;Weg\n[s];[N];[mm]\n";
  std::vector<double> force, path;
  const int n = 120000;
  for (int i = 0; i < n; ++i) {
    const bool aligned = i < n / 2;
    const auto width = [&](std::size_t used, std::size_t otherwise) {
      return static_cast<int>(aligned ? 64 - used : otherwise);
    };
    if (i == n - 500) text += "1;2\n";  // too few fields: the data ends here
    if (i % 997 == 13) text += "Pause " + std::string(static_cast<std::size_t>(width(7, i % 300)), '=') + "\n";
    const double f = std::sin(0.001 * i) * 900.0, w = static_cast<double>(i % 4001) * 0.25;
    // The last field zero-padded to fill the line (any length in the second half).
    const bool cleaned = i % 7 == 3;
    const char* end = cleaned ? ";\r\n" : i % 3 ? "\n" : "\r\n";
    const std::string head = kv::format(cleaned ? "%d; %.4f;" : "%d;%.4f;", i, f);
    const int digits = width(head.size() + std::strlen(end), 4 + static_cast<std::size_t>(i % 41));
    text += head + kv::format("%0*.2f", digits, w) + end;
    if (i < n - 500) {
      force.push_back(std::stod(kv::format("%.4f", f)));
      path.push_back(std::stod(kv::format("%.2f", w)));
    }
  }
  kvtest::writeBytes(dir / "big.txt", text);
  // A file of the name older versions gave their scratch file is neither read nor touched.
  const std::string stale(8 * 3 * 5000, '\x7f');
  kvtest::writeBytes(dir / "big.~tmp", stale);

  // One reader over the same text through the public line interface.
  CTextConv single;
  ASSERT_TRUE(single.OpenInputFiles(CFilename((dir / "big.txt").string())));
  int headerLines = 0;
  ASSERT_EQ(single.AnalyseText(headerLines), 3);
  EXPECT_EQ(headerLines, 2);
  single.SkipLines(headerLines);
  single.SetSeparator(";");
  std::vector<double> v;
  std::size_t parsed = 0;
  while (single.ParseLine(v)) {
    ASSERT_LT(parsed, force.size());
    ASSERT_EQ(v[2], force[parsed]) << parsed;
    ASSERT_EQ(v[3], path[parsed]) << parsed;
    ++parsed;
  }
  EXPECT_EQ(parsed, force.size());
  single.CloseInputFiles();

  // The header's DATE holds the minute of the conversion; on a loaded machine the three runs
  // can straddle one, so they run at a fixed time and any other difference is the pieces'.
  kv::ManualClock fixedTime{1797413400};
  kv::setClock(&fixedTime);
  struct ClockBack { ~ClockBack() { kv::setClock(nullptr); } } clockBack;
  std::vector<std::string> outputs;
  for (unsigned workers : {1u, 3u, 8u}) {
    kv::setWorkerCount(workers);
    CTextConv conv;
    conv.AddInputFile((dir / "big.txt").string());
    const bool ok = conv.ConvertFiles(300, 1, ".RSP", 0, 0, 0, 1);
    kv::setWorkerCount(0);
    ASSERT_TRUE(ok) << workers;
    EXPECT_EQ(conv.RowsOfFile(0), force.size()) << workers;
    outputs.push_back(kvtest::readBytes(dir / "big.RSP"));
  }
  EXPECT_EQ(outputs[0], outputs[1]);
  EXPECT_EQ(outputs[0], outputs[2]);
  const auto out = readSeries(dir / "big.RSP");
  ASSERT_EQ(out.channels, 2);
  ASSERT_GE(out.values[0].size(), force.size());
  // Half a step, and the rounding of the scale the header stores (values up to full scale).
  const double tolerance0 = out.ranges[0] / 32752.0 * 0.51, tolerance1 = out.ranges[1] / 32752.0 * 0.51;
  for (std::size_t i = 0; i < force.size(); ++i) {
    ASSERT_NEAR(out.values[0][i], force[i], tolerance0) << i;
    ASSERT_NEAR(out.values[1][i], path[i], tolerance1) << i;
  }
  EXPECT_EQ(kvtest::readBytes(dir / "big.~tmp"), stale);
  // Nothing else is left beside the text.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 3);  // the text, the old file and the output
}

TEST(TextConvert, FailuresWriteNothingAndSayWhy) {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"empty.txt", ""},
      {"oneline.txt", "1 2 3"},
      {"short.txt", "Titel\n1 2\n"},
  };
  for (const Case& c : cases) {
    kvtest::writeBytes(dir / c.name, c.text);
    CTextConv conv;
    conv.AddInputFile((dir / c.name).string());
    EXPECT_FALSE(conv.ConvertFiles(300, 1, ".RSP", 0, 0, 0, 1)) << c.name;
    EXPECT_EQ(conv.LastOutcome(), CTextConv::Outcome::Failed) << c.name;
    EXPECT_TRUE(conv.WrittenFiles().empty()) << c.name;
  }
  CTextConv missing;
  missing.AddInputFile((dir / "none.txt").string());
  EXPECT_FALSE(missing.ConvertFiles(300, 1, ".RSP", 0, 0, 0, 1));
  for (const auto& e : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(e.path().extension(), ".txt") << e.path();
}

TEST(TextConvert, CancelInPassTwoIsNotSuccessAndTheCutFileStatesItsRows) {
  kvtest::TempDir dir;
  const int n = 200000;
  kvtest::writeBytes(dir / "big.txt", rows(n, [](int i) { return kv::format("%d %d", i, i % 1000); }));
  kvtest::writeBytes(dir / "next.txt", rows(10, [](int i) { return kv::format("%d %d", i, i); }));
  kv::ScriptedUserReport report;
  report.queueAnswer(kv::MsgAnswer::Yes);
  kv::ScopedUserReport scope(report);
  // The cancel comes in pass 2, at the 40th event after its caption.
  struct PassTwoCancel final : kv::ProgressSink {
    void setCaption(std::string_view text) override { writing = writing || text == kv::LoadString(35523); }
    bool processEvents() override { return writing && ++events == 40; }
    bool writing = false;
    int events = 0;
  } sink;
  CTextConv conv;
  conv.SetProgressSink(&sink);
  conv.AddInputFile((dir / "big.txt").string());
  conv.AddInputFile((dir / "next.txt").string());
  EXPECT_FALSE(conv.ConvertFiles(100, 1, ".RMS", 0, 0, 0, 1));
  EXPECT_EQ(conv.LastOutcome(), CTextConv::Outcome::Cancelled);
  ASSERT_EQ(conv.WrittenFiles().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(dir / "next.RMS"));
  const auto out = readSeries(dir / "big.RMS");
  ASSERT_EQ(out.channels, 1);
  const std::size_t written = out.values[0].size();
  EXPECT_GT(written, 0u);
  EXPECT_LT(written, static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < written; ++i)
    ASSERT_NEAR(out.values[0][i], static_cast<double>(i % 1000), halfStep(out.ranges[0])) << i;
}

// Generated texts in the forms people export: decimal comma with ';', irregular blanks, tabs.
TEST(TextConvert, SamplesAgreeWithNumpy) {
  if (!kvtest::havePython("numpy")) GTEST_SKIP() << "numpy is not installed";
  kvtest::TempDir dir;
  struct Form {
    const char* name;
    std::function<std::string(int)> row;
    const char* loadtxt;  // how numpy reads the same text
  };
  auto value = [](int i, int c) { return std::sin(0.01 * i * (c + 1)) * 100.0 * (c + 1) + 0.125 * c; };
  const Form forms[] = {
      {"comma.txt",
       [&](int i) {
         std::string r = kv::format("%.4f;%.6f;%.6f", 0.001 * i, value(i, 0), value(i, 1));
         std::replace(r.begin(), r.end(), '.', ',');
         return r;
       },
       "delimiter=';', converters={k: (lambda s: float((s.decode() if isinstance(s, bytes) else s).replace(',', '.'))) for k in range(3)}, skiprows=2"},
      {"blanks.txt",
       [&](int i) { return kv::format("  %.4f   %.6f %s%.6f", 0.001 * i, value(i, 0), i % 3 ? "    " : " ", value(i, 1)); },
       "skiprows=2"},
      {"tabs.txt", [&](int i) { return kv::format("%.4f\t%.6e\t%.6e", 0.001 * i, value(i, 0), value(i, 1)); },
       "delimiter='\\t', skiprows=2"},
  };
  for (const Form& f : forms) {
    kvtest::writeBytes(dir / f.name, "Messung 12\r\nZeit;Kraft;Weg\r\n" + rows(3000, f.row));
    CTextConv conv;
    conv.AddInputFile((dir / f.name).string());
    ASSERT_TRUE(conv.ConvertFiles(100, 1, ".RMS", 0, 0, 0, 1)) << f.name;
    const auto out = readSeries(CFilename((dir / f.name).string()).RemoveExtension(false) + ".RMS");
    ASSERT_EQ(out.channels, 2) << f.name;
    const std::string script = std::string("import sys, numpy\n") +
                               "a = numpy.loadtxt(sys.argv[1], " + f.loadtxt + ")\n"
                               "print(a.shape[0])\n"
                               "for r in a: print(repr(r[1]), repr(r[2]))\n";
    const auto printed = kvtest::runPython(script, {(dir / f.name).string()});
    ASSERT_TRUE(printed) << f.name;
    std::istringstream in(*printed);
    std::size_t count = 0;
    in >> count;
    ASSERT_EQ(out.values[0].size(), count) << f.name;
    for (std::size_t i = 0; i < count; ++i) {
      double a = 0, b = 0;
      in >> a >> b;
      ASSERT_NEAR(out.values[0][i], a, halfStep(out.ranges[0])) << f.name << " row " << i;
      ASSERT_NEAR(out.values[1][i], b, halfStep(out.ranges[1])) << f.name << " row " << i;
    }
  }
}

}  // namespace

namespace {

// A text of several pieces (the workers' unit of parsing) whose data ends at a short line in
// a middle piece, on one and on two workers: pass 2 writes the rows pass 1 parsed, exactly the
// rows before the short line, whichever pieces it kept.
TEST(TextConvert, ManyPiecesEndAtTheShortLineOnAnyWorkerCount) {
  kvtest::TempDir dir;
  constexpr int kRows = 60'000, kEnd = 41'234;
  std::string text;
  for (int i = 0; i < kRows; ++i) {
    if (i == kEnd) text += "7 8\r\n";
    text += kv::format("%d %.5f %.5f\r\n", i, 100.0 * std::sin(i * 1e-3), (i % 997) - 498.0);
  }
  ASSERT_GT(text.size(), std::size_t{3} << 20 >> 2);  // more than three pieces of 256 KiB
  kvtest::writeBytes(dir / "long.txt", text);
  std::string first;
  for (unsigned workers : {1u, 2u}) {
    kv::setWorkerCount(workers);
    CTextConv conv;
    conv.AddInputFile((dir / "long.txt").string());
    ASSERT_TRUE(conv.ConvertFiles(300, 1, ".RSP", 0, 0, 0, 1));
    kv::setWorkerCount(0);
    const auto out = readSeries(dir / "long.RSP");
    ASSERT_EQ(out.channels, 2);
    ASSERT_EQ(out.values[0].size(), ftest::rpcLength(kEnd));
    // Within one quantisation step (the row order is what is checked here).
    for (int i = 0; i < kEnd; i += 97) {
      EXPECT_NEAR(out.values[0][i], 100.0 * std::sin(i * 1e-3), 2 * halfStep(out.ranges[0])) << i;
      EXPECT_NEAR(out.values[1][i], (i % 997) - 498.0, 2 * halfStep(out.ranges[1])) << i;
    }
    const std::string bytes = kvtest::readBytes(dir / "long.RSP");
    if (workers == 1) first = bytes;
    else EXPECT_TRUE(bytes == first) << "the output depends on the worker count";
  }
}

}  // namespace
