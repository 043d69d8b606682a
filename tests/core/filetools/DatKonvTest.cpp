// Converting time histories between formats: names, channel map and mask, rates, failures,
// cancelling, and the samples unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <vector>

#include "FiletoolsFixture.h"
#include "core/documents/KolvarDoc.h"
#include "core/dataio/Luran.h"
#include "core/filetools/DatKonv.h"
#include "core/filetools/NearestStep.h"
#include "platform/Parallel.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"

namespace {

using ftest::readSeries;

double konvWave(std::uint64_t s, int c) { return std::fmod(static_cast<double>(s) * 0.37 * c, 90.0) - 45.0; }

using ftest::halfStep;

TEST(DataConvert, SingleFileToLuranKeepsEverySample) {
  kvtest::TempDir dir;
  ftest::writeSeries(dir / "TEST.RSP", 300, 3, 5000, konvWave, 50.0, 512.0);
  std::filesystem::create_directory(dir / "OUT");
  CDatKonv conv;
  conv.SetInputOutput((dir / "TEST.RSP").string(), (dir / "OUT" / "RESULT.RMS").string(), 100, false);
  EXPECT_EQ(conv.Convert(nullptr), 1);
  EXPECT_EQ(conv.LastOutcome(), CDatKonv::Outcome::Done);
  EXPECT_TRUE(std::filesystem::exists(dir / "OUT" / "RESULT.DTA"));
  const auto in = readSeries(dir / "TEST.RSP");
  const auto out = readSeries(dir / "OUT" / "RESULT.RMS");
  ASSERT_EQ(out.code, 100);
  ASSERT_EQ(out.channels, 3);
  EXPECT_DOUBLE_EQ(out.rate, 512.0);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(out.names[c], in.names[c]);
    ASSERT_EQ(out.values[c].size(), ftest::rpcLength(5000));
    for (std::size_t s = 0; s < out.values[c].size(); ++s)
      ASSERT_NEAR(out.values[c][s], in.values[c][s], halfStep(out.ranges[c])) << c << " " << s;
  }
}

TEST(DataConvert, MaskRateAndTextExport) {
  kvtest::TempDir dir;
  ftest::writeSeries(dir / "M.RMS", 100, 3, 300, konvWave, 50.0, 512.0);
  CDatKonv conv;
  conv.SetInputOutput((dir / "M.RMS").string(), (dir / "M.RSP").string(), 300, false);
  conv.m_keepInputRate = 0;
  conv.m_outputRate = 204.8;
  // Only channel 2 kept; a mask shorter than the channel count leaves the rest as read.
  const std::vector<unsigned> mask{0, 0, 1};
  EXPECT_EQ(conv.Convert(&mask), 1);
  const auto out = readSeries(dir / "M.RSP");
  ASSERT_EQ(out.channels, 3);
  EXPECT_NEAR(out.rate, 204.8, 1e-3);
  ASSERT_EQ(out.values[0].size(), ftest::rpcLength(300));
  const auto in = readSeries(dir / "M.RMS");
  for (std::size_t s = 0; s < 300; ++s) {
    ASSERT_EQ(out.values[0][s], 0.0);
    ASSERT_NEAR(out.values[1][s], in.values[1][s], halfStep(out.ranges[1]));
    ASSERT_NEAR(out.values[2][s], in.values[2][s], halfStep(out.ranges[2]));
  }

  CDatKonv text;
  text.SetInputOutput((dir / "M.RMS").string(), (dir / "M.txt").string(), 400, true);
  EXPECT_EQ(text.Convert(nullptr), 1);
  const std::string rows = kvtest::readBytes(dir / "M.TXT");
  EXPECT_TRUE(std::filesystem::exists(dir / "M.THE"));
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 300);
  EXPECT_EQ(rows.substr(0, 9), "0.000000\t");
}

TEST(DataConvert, ProjectRecordsGetNamesOfTheirOwn) {
  kvtest::TempDir dir;
  ftest::writeSeries(dir / "A.RMS", 100, 2, 100, konvWave);
  ftest::writeSeries(dir / "B.RMS", 100, 2, 100, konvWave);
  CKolvarDoc doc;
  doc.m_folder = dir.path().string() + "/";
  for (const char* name : {"A.RMS", "MISSING.RMS", "B.RMS"}) {
    CInputfileinfo r;
    r.FileName = name;
    r.FormatCode = 100;
    r.StartSample = 1;
    r.EndSample = 100;
    doc.m_files.push_back(r);
  }
  doc.m_channels = {0, 2, 1};
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  CDatKonv conv(&doc);
  conv.m_formatCode = 300;
  conv.SetExtensionsFor(300);
  conv.m_outputName = "IGNORED.RSP";
  // One record could not be read: the others are converted, and the run says so.
  EXPECT_EQ(conv.Convert(nullptr), 0);
  EXPECT_EQ(conv.LastOutcome(), CDatKonv::Outcome::Partial);
  ASSERT_EQ(conv.WrittenFiles().size(), 2u);
  const auto a = readSeries(dir / "A_RMS.RSP");
  ASSERT_EQ(a.channels, 2);
  EXPECT_EQ(a.names[0], "Ch2");  // the channel map puts channel 2 first
  EXPECT_TRUE(std::filesystem::exists(dir / "B_RMS.RSP"));
  EXPECT_FALSE(std::filesystem::exists(dir / "IGNORED.RSP"));
}

TEST(DataConvert, FailuresAreNotSuccess) {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  {
    CDatKonv conv;
    conv.SetInputOutput((dir / "none.rsp").string(), (dir / "none.RMS").string(), 100, false);
    EXPECT_TRUE(conv.Files().empty());
    EXPECT_EQ(conv.Convert(nullptr), 0);
    EXPECT_EQ(conv.LastOutcome(), CDatKonv::Outcome::Failed);
  }
  ftest::writeSeries(dir / "in.rsp", 300, 1, 100, konvWave);
  // A folder that cannot be made: its place is taken by a file.
  kvtest::writeBytes(dir / "taken", "x");
  CDatKonv conv;
  conv.SetInputOutput((dir / "in.rsp").string(), (dir / "taken" / "out.RMS").string(), 100, false);
  EXPECT_EQ(conv.Convert(nullptr), 0);
  EXPECT_EQ(conv.LastOutcome(), CDatKonv::Outcome::Failed);
  EXPECT_TRUE(conv.WrittenFiles().empty());
}

// The readers the command line does not convert, as the program's conversion meets them: a
// data file that ends before its header's count is refused with one message naming it, and the
// folder keeps every byte it held (no output appears).
TEST(DataConvert, TruncatedDacAndDiademRecordingsAreRefusedAndWriteNothing) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  const auto listing = [](const std::filesystem::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      out[e.path().filename().string()] = kvtest::readBytes(e.path());
    return out;
  };
  // A DAC channel file: 512 bytes of header (format marker, rate, count), then 32-bit floats.
  const auto dac = [](std::int32_t count, std::size_t held) {
    std::string bytes(512 + 4 * held, '\0');
    const std::int16_t marker = 1;
    const float rate = 100.0f;
    std::memcpy(bytes.data() + 128, &marker, 2);
    std::memcpy(bytes.data() + 4, &rate, 4);
    std::memcpy(bytes.data() + 124, &count, 4);
    for (std::size_t k = 0; k < held; ++k) {
      const float v = static_cast<float>(k % 7);
      std::memcpy(bytes.data() + 512 + 4 * k, &v, 4);
    }
    return bytes;
  };
  struct Row {
    const char* what;
    std::string input;  // the file the conversion is given
    std::function<void(const std::filesystem::path&)> make;
    const char* named;  // the file the one message names
  };
  const std::vector<Row> rows = {
      {"DAC data shorter than its count", "F.DAC",
       [&](const std::filesystem::path& d) { kvtest::writeBytes(d / "F.DAC", dac(1000, 500)); }, "F.DAC"},
      {"DAC huge count", "F.DAC",
       [&](const std::filesystem::path& d) { kvtest::writeBytes(d / "F.DAC", dac(0x7FFFFFFF, 10)); }, "F.DAC"},
      {"DIAdem channel file shorter than its count", "T.DAT",
       [&](const std::filesystem::path& d) {
         ftest::writeSeries(d / "in.rsp", 300, 2, 3000, konvWave);
         CDatKonv make;
         make.SetInputOutput((d / "in.rsp").string(), (d / "T.DAT").string(), 600, false);
         ASSERT_EQ(make.Convert(nullptr), 1);
         std::filesystem::remove(d / "in.rsp");
         for (const auto& e : std::filesystem::directory_iterator(d))
           if (e.path().filename() != "T.DAT") std::filesystem::resize_file(e.path(), std::filesystem::file_size(e.path()) / 2);
       },
       "T"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    kvtest::TempDir dir;
    row.make(dir.path());
    const auto before = listing(dir.path());
    report.clear();
    CDatKonv conv;
    conv.SetInputOutput((dir / row.input).string(), (dir / "OUT.RSP").string(), 300, false);
    EXPECT_EQ(conv.Convert(nullptr), 0);
    EXPECT_NE(conv.LastOutcome(), CDatKonv::Outcome::Done);
    const auto texts = report.texts();
    ASSERT_EQ(texts.size(), 1u) << texts.back();
    EXPECT_NE(texts[0].find(row.named), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("Dateiende erreicht!"), std::string::npos) << texts[0];
    EXPECT_EQ(listing(dir.path()), before);
  }
}

TEST(DataConvert, CancelledOutputStatesTheSamplesItHolds) {
  kvtest::TempDir dir;
  ftest::writeSeries(dir / "long.rsp", 300, 2, 200000, konvWave);
  kv::ScriptedUserReport report;
  report.queueAnswer(kv::MsgAnswer::Yes);
  kv::ScopedUserReport scope(report);
  kv::ScriptedProgressSink sink;
  sink.cancelAtEvent(3);
  CDatKonv conv;
  conv.SetProgressSink(&sink);
  conv.SetInputOutput((dir / "long.rsp").string(), (dir / "long.RMS").string(), 100, false);
  EXPECT_EQ(conv.Convert(nullptr), 0);
  EXPECT_EQ(conv.LastOutcome(), CDatKonv::Outcome::Cancelled);
  const auto out = readSeries(dir / "long.RMS");
  ASSERT_EQ(out.channels, 2);
  const std::size_t held = out.values[0].size();
  EXPECT_GT(held, 0u);
  EXPECT_LT(held, 200000u);
  // The header's count is what the data file holds.
  EXPECT_EQ(kvtest::readBytes(dir / "long.DTA").size(), held * 2 * 2);
  const auto in = readSeries(dir / "long.rsp");
  for (std::size_t s = 0; s < held; ++s) ASSERT_NEAR(out.values[1][s], in.values[1][s], halfStep(out.ranges[1]));
}

// With several workers each one reads the steps it encodes; the output must be the one a
// single thread writes, byte for byte, with a channel map that repeats and drops channels, a
// mask, and an input cut off in the middle of its samples.
TEST(DataConvert, WorkersReadingTheirOwnStepsWriteTheBytesOfOneThread) {
  kvtest::TempDir dir;
  struct Case {
    const char* name;
    std::uintmax_t cutTo;  // 0: whole file
  };
  for (const Case& k : {Case{"whole", 0}, Case{"cut", 200000}}) {
    SCOPED_TRACE(k.name);
    const auto input = dir / (std::string(k.name) + ".rsp");
    ftest::writeSeries(input, 300, 3, 90000, konvWave, 50.0);
    if (k.cutTo) std::filesystem::resize_file(input, k.cutTo);
    std::string bytes[2];
    std::size_t held[2] = {0, 0};
    for (const unsigned workers : {1u, 4u}) {
      kv::setWorkerCount(workers);
      const std::string stem = std::string(k.name) + "_" + std::to_string(workers);
      CDatKonv conv;
      conv.SetInputOutput(input.string(), (dir / (stem + ".RMS")).string(), 100, false);
      conv.ChannelMap() = {0, 3, 1, 3, 2};
      const std::vector<unsigned> mask{0, 1, 0, 1, 1};
      conv.Convert(&mask);
      kv::setWorkerCount(0);
      const std::size_t i = workers == 1 ? 0 : 1;
      bytes[i] = kvtest::readBytes(dir / (stem + ".DTA"));
      const auto out = readSeries(dir / (stem + ".RMS"));
      ASSERT_EQ(out.channels, 4);
      held[i] = out.values[0].size();
      EXPECT_EQ(bytes[i].size(), held[i] * 4 * 2);
      const auto in = readSeries(input);
      ASSERT_LE(held[i], in.values[2].size());
      for (std::size_t s = 0; s < held[i]; ++s) {
        ASSERT_NEAR(out.values[0][s], in.values[2][s], halfStep(out.ranges[0])) << s;
        ASSERT_EQ(out.values[1][s], 0.0) << s;
        ASSERT_NEAR(out.values[3][s], in.values[1][s], halfStep(out.ranges[3])) << s;
      }
    }
    EXPECT_EQ(held[0], held[1]);
    EXPECT_TRUE(bytes[0] == bytes[1]);
    if (k.cutTo) EXPECT_LT(held[0], 90000u);
    else EXPECT_EQ(held[0], ftest::rpcLength(90000));
  }
}

}  // namespace

// The block loop that moves values to the middle of their nearest step gives exactly what the
// plain formula gives, at the values where a branch-free form could go wrong: 0 of either sign,
// ties of nearbyint, negative steps, and values with no finite step (left as they are).
TEST(DataConvert, NearestStepMatchesThePlainFormula) {
  kvtest::TempDir dir;
  CLuran out(CFilename(dir / "N.RMS"), 100);
  out.InitNewFile(0, nullptr, 2, 1, 0, 0, 1);
  DS_Typ templ;
  out.InitChannel(0, &templ);
  for (int c = 1; c <= 2; ++c) {
    out.InitChannel(c, out.Channel(0));
    out.SetChannelDataType(c, 1);
  }
  out.SetChannelScale(1, 0.01, 0.0);
  out.SetChannelScale(2, -0.25, 3.0);
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<double> values = {0.0, -0.0, 0.005, -0.005, 0.015, -0.015, 0.004, -1.2345,
                                      327.67, 1e300, -1e300, inf, -inf,
                                      std::numeric_limits<double>::quiet_NaN(), 3.0, 3.125, 2.875};
  std::vector<std::vector<double>> v(2, values);
  double* rows[] = {v[0].data(), v[1].data()};
  MoveToNearestStep(out, rows, 2, values.size());
  for (int c = 1; c <= 2; ++c) {
    const double scale = out.Channel(c)->scale, offset = out.Channel(c)->offset;
    for (std::size_t k = 0; k < values.size(); ++k) {
      const double step = std::nearbyint((values[k] - offset) / scale);
      const double middle = step > 0.0 ? step + 0.5 : step < 0.0 ? step - 0.5 : 0.0;
      const double expected = std::isfinite(step) ? offset + middle * scale : values[k];
      const double got = v[static_cast<std::size_t>(c - 1)][k];
      EXPECT_TRUE(std::memcmp(&expected, &got, sizeof got) == 0) << c << " " << values[k] << " " << got;
    }
  }
}
