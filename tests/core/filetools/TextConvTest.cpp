// Converting column texts into time histories: channels, ranges, header files, cancelling, and
// the samples against an independent reader of the same texts (numpy.loadtxt).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>

#include "FiletoolsFixture.h"
#include "core/filetools/TextConv.h"
#include "office/PythonReader.h"
#include "platform/Format.h"
#include "platform/ProgressSink.h"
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

TEST(TextConvert, ScratchFileOfTheSameNameIsNeitherReadNorDestroyed) {
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "s.txt", rows(3000, [](int i) { return kv::format("%d %d", i, i % 100); }));
  const std::string stale(8 * 3 * 5000, '\x7f');
  kvtest::writeBytes(dir / "s.~tmp", stale);
  // Rows kept in memory, rows that go to the scratch file once the first piece has used the
  // memory, and rows that all go there: the same output.
  std::vector<std::string> outputs;
  for (std::size_t memory : {std::size_t{1} << 20, std::size_t{40000}, std::size_t{0}}) {
    CTextConv conv;
    conv.SetScratchMemory(memory);
    conv.AddInputFile((dir / "s.txt").string());
    ASSERT_TRUE(conv.ConvertFiles(100, 1, ".RMS", 0, 0, 0, 1));
    const auto out = readSeries(dir / "s.RMS");
    ASSERT_EQ(out.values[0].size(), 3000u);
    EXPECT_NEAR(out.values[0][2999], 99.0, halfStep(out.ranges[0]));
    outputs.push_back(kvtest::readBytes(dir / "s.DTA"));
  }
  EXPECT_EQ(outputs[0], outputs[1]);
  EXPECT_EQ(outputs[0], outputs[2]);
  EXPECT_EQ(kvtest::readBytes(dir / "s.~tmp"), stale);
  // Nothing else is left beside the text.
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 4);  // the text, the old file, the header and its data file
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
  kv::ScriptedProgressSink sink;
  // Pass 1 reports about 100 percent steps over both files; the cancel comes in pass 2.
  sink.cancelAtEvent(140);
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
