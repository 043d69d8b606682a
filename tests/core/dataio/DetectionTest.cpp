// Format detection, the raw recording import and the input factory.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "LuranBytes.h"
#include "core/dataio/Diadago.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/NCode.h"
#include "core/dataio/Luran.h"
#include "core/dataio/RPCFile.h"
#include "core/dataio/RawRecording.h"
#include "core/dataio/TestInputFormat.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

using namespace lurantest;

namespace {

std::uint16_t detect(const std::filesystem::path& p, CTestInputFormat* keep = nullptr) {
  CTestInputFormat local;
  CTestInputFormat& t = keep ? *keep : local;
  if (!t.CheckOpen(CFilename(p))) return 0;
  return t.TestFormat(true);
}

std::string rpcRecord(std::string_view key, std::string_view value) {
  std::string r(128, '\0');
  r.replace(0, key.size(), key);
  r.replace(32, value.size(), value);
  return r;
}

std::string luranPair(const std::filesystem::path& dir, std::string_view stem, int n) {
  std::vector<Channel> ch(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) {
    ch[k].name = "C" + std::to_string(k + 1);
    ch[k].position = k;
    ch[k].unitsPerStep = n;
    ch[k].samples = 2;
    ch[k].interval = 0.001f;
  }
  std::string rms = header(n, 1, 2 * n, 2, std::string(stem) + ".DTA", ch.data(), n);
  kvtest::writeBytes(dir / (std::string(stem) + ".RMS"), rms);
  kvtest::writeBytes(dir / (std::string(stem) + ".DTA"), std::string(4 * static_cast<std::size_t>(n), '\x01'));
  return rms;
}

TEST(FormatDetection, RulesInTheirOrder) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  kvtest::TempDir dir;
  luranPair(dir.path(), "LUR", 2);

  std::string rainflow = rpcRecord("FORMAT", "BINARY") + rpcRecord("file_type", "rainflow version 2.2");
  rainflow.resize(512, '\0');
  std::string matrix = rpcRecord("FORMAT", "BINARY") + rpcRecord("FILE_TYPE", "MATRIX");
  matrix.resize(512, '\0');
  // The RPC III time histories carry the records a reader needs to lay out their samples.
  const std::string layoutRecords =
      rpcRecord("CHANNELS", "1") + rpcRecord("PTS_PER_FRAME", "2") + rpcRecord("PTS_PER_GROUP", "2");
  std::string noType = rpcRecord("FORMAT", "BINARY") + rpcRecord("NUM_HEADER_BLOCKS", "1") + layoutRecords;
  noType.resize(600, '\0');  // read in 128-byte steps to the end, the last one short
  std::string history = rpcRecord("FORMAT", "BINARY") + rpcRecord("FILE_TYPE", "TIME_HISTORY") + layoutRecords;
  history.resize(1024, '\0');

  std::string dac(600, '\0');  // zero word at bytes 2..3, but the name says DAC
  dac[128] = 1;  // the DAC header's format marker
  std::string layout = rpcRecord("XY", "") + layoutRecords;  // zero word at bytes 2..3
  layout.resize(600, 'x');
  std::string diadem = "DIAEXTENDED  {@:ENGLISH\r\n#BEGINGLOBALHEADER\r\n#ENDGLOBALHEADER\r\n"
                       "#BEGINCHANNELHEADER\r\n210,EXPLICIT\r\n214,INT16\r\n#ENDCHANNELHEADER\r\n" +
                       std::string(600, ' ');
  std::string unknown(500, 'q');
  std::string shortText(300, 'q');

  // UTF-16 text with a byte-order mark that starts with FORMAT.
  std::string wide = "\xFF\xFE";
  for (char c : std::string("FORMAT")) wide += std::string{c, '\0'};
  wide.resize(1200, ' ');

  const struct {
    const char* name;
    std::string bytes;
    int code;
  } cases[] = {
      {"copy2.rms", kvtest::readBytes(dir / "LUR.RMS"), 100},
      {"rf.rsp", rainflow, 10320},
      {"mx.rsp", matrix, 10330},
      {"nt.rsp", noType, 300},
      {"th.rsp", history, 300},
      {"X.DAC", dac, 700},
      {"lay.bin", layout, 310},
      {"d.dat", diadem, 600},
      {"u.bin", unknown, 0},
      {"s.txt", shortText, 0},
  };
  for (const auto& c : cases) {
    kvtest::writeBytes(dir / c.name, c.bytes);
    EXPECT_EQ(detect(dir / c.name), c.code) << c.name;
  }
  // None of these is a file that cannot be read; only the formats without a class in this
  // build could have spoken, and detection itself does not.
  EXPECT_TRUE(report.requests().empty());
  // A UTF-16 text that begins with FORMAT is taken for RPC III, whose reader then refuses it.
  kvtest::writeBytes(dir / "w.txt", wide);
  CTestInputFormat t;
  EXPECT_EQ(detect(dir / "w.txt", &t), 0);
  EXPECT_TRUE(t.IsWideText());
  EXPECT_EQ(report.requests().size(), 1u);
}

TEST(FormatDetection, SummaryOfALuranFile) {
  kvtest::TempDir dir;
  luranPair(dir.path(), "SUM", 3);
  CTestInputFormat t;
  ASSERT_EQ(detect(dir / "SUM.RMS", &t), 100);
  EXPECT_EQ(t.GetChannelCount(), 3);
  EXPECT_EQ(t.GetSampleCount(-1), 2u);
  EXPECT_NEAR(t.GetSampleRate(2), 1000.0, 1e-3);
  ASSERT_EQ(t.PhysicalMaxima().size(), 4u);
  EXPECT_DOUBLE_EQ(t.PhysicalMaxima()[1], 32768.0);
}

TEST(FormatDetection, UnreadablePathIsReportedOnce) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  kvtest::TempDir dir;
  const CFilename missing(dir / "none.RMS");
  EXPECT_EQ(CreateInputFile(missing, 0), nullptr);
  EXPECT_EQ(report.texts(), std::vector<std::string>{missing + ": konnte Datei nicht öffnen !!"});
}

TEST(InputFactory, CodesToClasses) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  kvtest::TempDir dir;
  const CFilename p(dir / "a.RMS");
  for (int code : {100, 500}) {
    std::unique_ptr<CInputfile> f(CreateInputFile(p, code));
    ASSERT_NE(dynamic_cast<CLuran*>(f.get()), nullptr) << code;
    EXPECT_EQ(f->GetFileType(), 100);
  }
  EXPECT_EQ(CreateInputFile(p, 400), nullptr);
  EXPECT_EQ(CreateInputFile(p, 12345), nullptr);
  for (int code : {300, 310, 10320, 10330}) {
    std::unique_ptr<CInputfile> f(CreateInputFile(p, code));
    ASSERT_NE(dynamic_cast<CRPCFile*>(f.get()), nullptr) << code;
  }
  EXPECT_TRUE(report.requests().empty());
  {
    std::unique_ptr<CInputfile> d(CreateInputFile(p, 600)), n(CreateInputFile(p, 700));
    EXPECT_NE(dynamic_cast<CDiadago*>(d.get()), nullptr);
    EXPECT_NE(dynamic_cast<CNCode*>(n.get()), nullptr);
    EXPECT_TRUE(report.requests().empty());
  }
}

TEST(InputFactory, OpenInputFileReadsTheHeaderOrReports) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  kvtest::TempDir dir;
  luranPair(dir.path(), "OK", 2);
  std::unique_ptr<CInputfile> f(OpenInputFile(CFilename(dir / "OK.RMS"), 0));
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->GetChannelCount(), 2);
  EXPECT_EQ(f->GetChannelName(2), "C2");
  EXPECT_TRUE(report.requests().empty());

  // One message per failure, the format's own with its cause: a header cut off, a missing
  // file, a file that is no LURAN file at all.
  kvtest::writeBytes(dir / "CUT.RMS", kvtest::readBytes(dir / "OK.RMS").substr(0, 300));
  kvtest::writeBytes(dir / "CUT.DTA", "xxxx");
  kvtest::writeBytes(dir / "OTHER.RMS", std::string(600, 'x'));
  const CFilename cut(dir / "CUT.RMS"), missing(dir / "MISSING.RMS"), other(dir / "OTHER.RMS");
  struct Case {
    const CFilename& path;
    std::string text;
  };
  for (const Case& c : {Case{cut, cut + ": Der Header bricht bei Byte 300 ab, er hat 592 Bytes"},
                        Case{missing, missing + ": konnte Datei nicht öffnen !!\nDatei nicht gefunden!"},
                        Case{other, other + ": Die Datei ist keine LURAN-Datei (sie beginnt nicht mit LURAN RMS 01.00)"}}) {
    SCOPED_TRACE(c.path);
    report.clear();
    EXPECT_EQ(OpenInputFile(c.path, FT_LURAN), nullptr);
    const std::vector<kv::MessageRequest> shown = report.requests();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, c.text);
    EXPECT_EQ(shown[0].caption, "Fehler! ");
    EXPECT_EQ(shown[0].icon, kv::MsgIcon::Error);
  }

  // An unrecognised file: no box of the factory's own.
  report.clear();
  kvtest::writeBytes(dir / "junk.bin", std::string(500, 'j'));
  EXPECT_EQ(OpenInputFile(CFilename(dir / "junk.bin"), 0), nullptr);
  EXPECT_TRUE(report.requests().empty());
}

// A run that hands its own report to the factory gets every message of the call, the data-file
// layer's included; the process-wide report and the report of another thread get none.
TEST(InputFactory, OpenInputFileReportsToTheCallersReport) {
  kv::ScriptedUserReport processWide, callers, otherThread;
  kv::ScopedUserReport scope(processWide);
  kvtest::TempDir dir;
  EXPECT_EQ(OpenInputFile(CFilename(dir / "MISSING.RMS"), FT_LURAN, callers), nullptr);
  const std::vector<std::string> texts = callers.texts();
  ASSERT_EQ(texts.size(), 1u);  // the open error with its cause
  EXPECT_EQ(texts[0], CFilename(dir / "MISSING.RMS") + ": konnte Datei nicht öffnen !!\nDatei nicht gefunden!");
  EXPECT_TRUE(processWide.requests().empty());

  // Scopes nest, and end with the call: afterwards the process-wide report is in force again.
  std::thread t([&] {
    kv::ThreadUserReport own(otherThread);
    EXPECT_EQ(OpenInputFile(CFilename(dir / "OTHER.RMS"), FT_LURAN, callers), nullptr);
    kv::userReport().show("after", "x");
  });
  t.join();
  EXPECT_EQ(callers.texts().size(), 2u);
  ASSERT_EQ(otherThread.texts().size(), 1u);
  EXPECT_EQ(otherThread.texts()[0], "after");
  EXPECT_EQ(OpenInputFile(CFilename(dir / "MISSING.RMS"), FT_LURAN), nullptr);
  EXPECT_EQ(processWide.texts().size(), 1u);
}

// ---- Raw recordings --------------------------------------------------------------------------

std::string rawRecording(int activeChannels, std::int32_t total, std::uint16_t exponent,
                         const std::vector<std::int16_t>& samples) {
  std::string b(3072, '\0');
  b[2] = 0x00;
  b[3] = 0x04;
  put32(b, 1040, static_cast<std::uint32_t>(total));
  b[2016] = static_cast<char>(exponent & 0xFF);
  b[2017] = static_cast<char>(exponent >> 8);
  for (int i = 0; i < activeChannels; ++i) {
    const std::size_t d = 2048 + 4 * static_cast<std::size_t>(i);
    b[d] = 0x0C;                       // range code, not used
    b[d + 2] = 0x01;                   // bit 0
    b[d + 3] = static_cast<char>(0x80);  // bit 15
  }
  for (std::int16_t v : samples) append(b, v);
  return b;
}

TEST(RawRecording, StepOrderTakesFourPasses) {
  std::vector<bool> active(256, false);
  for (int i = 0; i < 8; ++i) active[static_cast<std::size_t>(i)] = true;
  EXPECT_EQ(RawRecordingStepOrder(active), (std::vector<int>{0, 4, 1, 5, 2, 6, 3, 7}));
  EXPECT_EQ(RawRecordingCachePath(CFilename("C:\\m\\ABCDEF.DAT")), "C:\\m\\ABCD.PK");
  EXPECT_EQ(RawRecordingCachePath(CFilename("C:\\m\\AB.DAT")), "C:\\m\\AB.PK");
}

TEST(RawRecording, ImportedHeaderReadsTheSamplesInPlace) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  kvtest::TempDir dir;
  // 8 channels, 3 steps; in a step the raw channels lie as 0, 4, 1, 5, 2, 6, 3, 7.
  std::vector<std::int16_t> samples;
  const int place[8] = {0, 2, 4, 6, 1, 3, 5, 7};  // step position of raw channel i
  for (int s = 0; s < 3; ++s) {
    std::int16_t step[8];
    for (int raw = 0; raw < 8; ++raw) step[place[raw]] = static_cast<std::int16_t>(100 * s + raw);
    samples.insert(samples.end(), step, step + 8);
  }
  kvtest::writeBytes(dir / "ABCDEF.DAT", rawRecording(8, 24, 3, samples));
  CTestInputFormat t;
  ASSERT_EQ(detect(dir / "ABCDEF.DAT", &t), 500);
  EXPECT_TRUE(std::filesystem::exists(dir / "ABCDEF.RMS"));
  EXPECT_TRUE(std::filesystem::exists(dir / "ABCD.PK"));
  EXPECT_FALSE(std::filesystem::exists(dir / "ABCDEF.DTA"));

  std::unique_ptr<CInputfile> f(OpenInputFile(CFilename(dir / "ABCDEF.DAT"), 500));
  ASSERT_NE(f, nullptr) << (report.texts().empty() ? "" : report.texts().back());
  EXPECT_EQ(f->GetChannelCount(), 8);
  EXPECT_EQ(f->GetSampleCount(-1), 3u);
  EXPECT_FLOAT_EQ(static_cast<float>(f->GetSampleRate(1)), 1250.0f);  // 2^3 / 10000 s
  EXPECT_EQ(f->GetChannelName(1), "Channel_ 1");
  EXPECT_EQ(f->GetChannelUnit(1), "VOLT");
  EXPECT_EQ(f->Channel(2)->positionInStep, 2);
  f->AllocateBuffers(nullptr, 0, 0);
  for (int s = 1; s <= 3; ++s)
    for (int c = 1; c <= 8; ++c)
      EXPECT_EQ(f->ReadValue(static_cast<std::uint64_t>(s), c), 100.0 * (s - 1) + (c - 1)) << s << "," << c;
  // Plus/minus 5 V over the 16-bit range.
  EXPECT_NEAR(f->GetPhysicalMax(1) - f->GetPhysicalMin(1), 10.0, 1e-4);
}

TEST(RawRecording, SeriesTakesNamesFromTheCacheWhenCountsMatch) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "RUN1.DAT", rawRecording(2, 100000, 0, std::vector<std::int16_t>(100000, 0)));
  ASSERT_EQ(detect(dir / "RUN1.DAT"), 500);
  // Name the channels of the series through its cache.
  {
    std::string pk = kvtest::readBytes(dir / "RUN1.PK");
    putText(pk, 256 + 40, std::string("Force\0\0\0", 8));
    putF(pk, 256 + 64, 0.25f);
    kvtest::writeBytes(dir / "RUN1.PK", pk);
  }
  kvtest::writeBytes(dir / "RUN1B.DAT", rawRecording(2, 100000, 0, std::vector<std::int16_t>(100000, 0)));
  ASSERT_EQ(detect(dir / "RUN1B.DAT"), 500);
  std::unique_ptr<CInputfile> b(OpenInputFile(CFilename(dir / "RUN1B.DAT"), 500));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetChannelName(1), "Force");
  EXPECT_FLOAT_EQ(static_cast<float>(b->GetChannelScale(1)), 0.25f);
  EXPECT_EQ(b->GetSampleCount(-1), 50000u);
  EXPECT_NEAR(b->GetSampleRate(1), 10000.0, 1e-3);

  // Another channel count: default names, and the cache is made anew.
  kvtest::writeBytes(dir / "RUN1C.DAT", rawRecording(3, 9, 0, std::vector<std::int16_t>(9, 0)));
  ASSERT_EQ(detect(dir / "RUN1C.DAT"), 500);
  std::unique_ptr<CInputfile> c(OpenInputFile(CFilename(dir / "RUN1C.DAT"), 500));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetChannelName(1), "Channel_ 1");
  EXPECT_EQ(get32(kvtest::readBytes(dir / "RUN1.PK"), 24), 3u);
}

TEST(RawRecording, TruncatedRecordingIsReportedNotRead) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  kvtest::TempDir dir;
  // The layout's mark, but the file ends long before the channel descriptors.
  std::string b(600, '\0');
  b[3] = 0x04;
  kvtest::writeBytes(dir / "CUT.DAT", b);
  // The header made for it has no channels: detection cannot read it back and says so.
  EXPECT_EQ(detect(dir / "CUT.DAT"), 0);
  EXPECT_FALSE(report.requests().empty());
  report.clear();
  EXPECT_EQ(OpenInputFile(CFilename(dir / "CUT.DAT"), 500), nullptr);
  EXPECT_FALSE(report.requests().empty());
}

}  // namespace
