// LURAN files: reading hand-made headers and data, the data-file search, bad input, writing new
// headers and samples, and the statistics.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "OpenModes.h"
#include "LuranBytes.h"
#include "PositionalReads.h"
#include "core/dataio/Luran.h"
#include "core/dataio/StepMove.h"
#include "core/dataio/RPCFile.h"
#include "platform/Parallel.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

using namespace lurantest;

namespace {

using dataiotest::kRead;
using dataiotest::kCreate;

// ok becomes true only when both the opening and the header reading succeeded. file is set in
// either case, so a failed attempt still leaves an object that owns its handles until it is
// destroyed or reset.
struct Opened {
  std::unique_ptr<CLuran> file;
  bool ok = false;
};

Opened openLuran(const std::filesystem::path& rms) {
  Opened o;
  // The object lives on the heap, so an Opened can be returned and moved while the CLuran itself
  // stays at its address.
  o.file = std::make_unique<CLuran>(CFilename(rms), 100);
  // The && keeps ReadHeader from running on a file that did not open. Buffers are allocated only
  // after the header is read, so a test has to check ok before it reads any sample.
  o.ok = o.file->Open(kRead, true) && o.file->ReadHeader(0);
  if (o.ok) o.file->AllocateBuffers(nullptr, 0, 0);
  return o;
}

// Three channels of three storage kinds in one 12-byte step: a 16-bit channel at word 0, a
// 32-bit integer at word 1 and a float at float position 2.
std::string mixedHeader(std::uint32_t samples) {
  // position and unitsPerStep count in units of the channel's own kind. The 16-bit and the 32-bit
  // integer channel count 16-bit words (6 * 2 = 12 bytes a step, position 1 is byte 2), the float
  // channel counts floats (3 * 4 = 12 bytes, position 2 is byte 8).
  Channel ch[3];
  ch[0].name = "Force";
  ch[0].position = 0;
  ch[0].unitsPerStep = 6;
  ch[0].scale = 0.5f;
  ch[0].offset = 1.0f;
  ch[0].samples = samples;
  ch[0].interval = 0.5f;
  ch[0].timeUnit = "ms      ";
  ch[1].name = "Count";
  ch[1].position = 1;
  ch[1].unitsPerStep = 6;
  ch[1].bits = 32;
  ch[1].mask = 0xFFFFFFFF;
  ch[1].scale = 2.0f;
  ch[1].samples = samples;
  ch[2].name = "Temp";
  ch[2].unit = "degC";
  ch[2].position = 2;
  ch[2].unitsPerStep = 3;
  ch[2].bits = -32;
  ch[2].mask = 0xFFFFFFFF;
  ch[2].samples = samples;
  // These limits are stored in the record and do not come from the samples: -4 occurs nowhere in
  // mixedData, so a reader that returned computed values would differ from them.
  ch[2].statMin = -4.0f;
  ch[2].statMax = 9.5f;
  return header(3, 1, 12, samples, "MIXED.DTA", ch, 3);
}

std::string mixedData() {
  // The bytes of one step must follow the positions given in mixedHeader. Changing one of the two
  // functions alone shifts each later channel.
  std::string d;
  const std::int16_t a[] = {100, -200, 32767};
  const std::int32_t b[] = {70000, -5, 0};
  const float c[] = {1.5f, -2.25f, 9.5f};
  for (int s = 0; s < 3; ++s) {
    append(d, a[s]);
    append(d, b[s]);
    // The integer covers bytes 2 to 5, so this filler word takes bytes 6 and 7 and brings the
    // float to byte 8, which is float position 2.
    append<std::int16_t>(d, 0);
    append(d, c[s]);
  }
  return d;
}

TEST(LuranRead, MixedStorageFromHandMadeBytes) {
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "MIXED.RMS", mixedHeader(3));
  kvtest::writeBytes(dir / "MIXED.DTA", mixedData());
  Opened o = openLuran(dir / "MIXED.RMS");
  ASSERT_TRUE(o.ok);
  CLuran& f = *o.file;
  EXPECT_EQ(f.GetChannelCount(), 3);
  // The type reported for a file that mixes storage kinds is 256, as it is in
  // RoundTripOfEveryStorageKind, which mixes the same three kinds.
  EXPECT_EQ(f.GetDataType(), 256);
  EXPECT_EQ(f.BytesPerStep(), 12u);
  EXPECT_EQ(f.GetChannelStorageType(1), DS_STORE_INT16);
  EXPECT_EQ(f.GetChannelStorageType(2), DS_STORE_INT32);
  EXPECT_EQ(f.GetChannelStorageType(3), DS_STORE_FLOAT32);
  EXPECT_EQ(f.GetChannelName(1), "Force");
  EXPECT_EQ(f.GetChannelUnit(3), "degC");
  EXPECT_EQ(f.GetSampleCount(-1), 3u);
  // Record 1 in ms with interval 0.5 gives 2000 per second; channels in seconds take the file
  // rate, not their own interval.
  EXPECT_DOUBLE_EQ(f.GetSampleRate(1), 2000.0);
  EXPECT_DOUBLE_EQ(f.GetSampleRate(2), 2000.0);
  EXPECT_EQ(f.GetTimeAxisUnit(1), "s");
  EXPECT_DOUBLE_EQ(f.Channel(3)->statMax, 9.5);

  // Column 0 is filler, because rows of physical values are indexed by channel numbers that start
  // at 1. Raw 100 in channel 1 becomes 100 * 0.5 + 1 = 51, raw 70000 in channel 2 becomes 70000 *
  // 2 = 140000.
  const double expected[3][4] = {{0, 100 * 0.5 + 1, 140000, 1.5},
                                 {0, -200 * 0.5 + 1, -10, -2.25},
                                 {0, 32767 * 0.5 + 1, 0, 9.5}};
  for (int s = 1; s <= 3; ++s) {
    // The row comes back as a pointer that the test does not free. It is compared at once, before
    // the next call asks for another step.
    double* phys = f.ReadStepPhysical(static_cast<std::uint64_t>(s));
    for (int c = 1; c <= 3; ++c) EXPECT_DOUBLE_EQ(phys[c], expected[s - 1][c]) << s << "," << c;
  }
  // ReadValue gives the stored number without scale and offset: -5 here, where the physical value
  // is -10.
  EXPECT_EQ(f.ReadValue(2, 2), -5.0);
  // Reading step 0 reads step 1; beyond the last step reads the last.
  EXPECT_EQ(f.ReadValue(0, 1), 100.0);
  EXPECT_EQ(f.ReadValue(99, 1), 32767.0);

  std::vector<double> a(3), b(3), c(3);
  // ReadBlockPhysical takes one output array per channel, with channel 1 at index 0. That differs
  // from ReadStepPhysical, whose row has channel 1 at index 1.
  double* outs[] = {a.data(), b.data(), c.data()};
  ASSERT_EQ(f.ReadBlockPhysical(1, 3, outs), 3u);
  for (int s = 0; s < 3; ++s) {
    EXPECT_DOUBLE_EQ(a[s], expected[s][1]);
    EXPECT_DOUBLE_EQ(b[s], expected[s][2]);
    EXPECT_DOUBLE_EQ(c[s], expected[s][3]);
  }
}

TEST(LuranRead, MaskedAndShiftedSixteenBitChannels) {
  kvtest::TempDir dir;
  Channel ch[2];
  ch[0].name = "A";
  ch[0].bits = 16;
  // Only the low 12 bits belong to the value; the upper four bits of the word must not reach the
  // reader.
  ch[0].mask = 0x0FFF;
  ch[0].unitsPerStep = 2;
  ch[0].samples = 2;
  ch[1].name = "B";
  ch[1].bits = -16;
  // This mask leaves out the low four bits, so a value has to be shifted down after masking.
  ch[1].mask = 0xFFF0;
  ch[1].position = 1;
  ch[1].unitsPerStep = 2;
  ch[1].samples = 2;
  kvtest::writeBytes(dir / "M.RMS", header(2, 1, 4, 2, "M.DTA", ch, 2));
  std::string d;
  // The words alternate between the channels: step 1 is 0xF123 for A and 0xFFF7 for B, step 2 is
  // 0x0005 and 0x0010.
  append<std::uint16_t>(d, 0xF123);
  append<std::uint16_t>(d, 0xFFF7);
  append<std::uint16_t>(d, 0x0005);
  append<std::uint16_t>(d, 0x0010);
  kvtest::writeBytes(dir / "M.DTA", d);
  Opened o = openLuran(dir / "M.RMS");
  ASSERT_TRUE(o.ok);
  const DS_Typ& a = *o.file->Channel(1);
  // The limits of A follow the 12 bits of its mask and not its bits code of 16: 2^11 - 1 = 2047
  // and -2^11 = -2048.
  EXPECT_EQ(a.rawMax, 2047);
  EXPECT_EQ(a.rawMin, -2048);
  const DS_Typ& b = *o.file->Channel(2);
  // A negative bits code of -16 means unsigned 16-bit data, while -32 in mixedHeader stands for a
  // float.
  EXPECT_EQ(b.isSigned, 0);
  // The shift is the number of zero bits below the mask, four for 0xFFF0. rawMax still spans the
  // whole 16-bit word.
  EXPECT_EQ(b.bitShift, 4);
  EXPECT_EQ(b.rawMax, 65535);
  // 0xF123 & 0x0FFF leaves 0x123, which is 291. Bit 11, the sign bit of a 12-bit value, is clear,
  // so the result is positive.
  EXPECT_EQ(o.file->ReadValue(1, 1), 0x123);
  EXPECT_EQ(o.file->ReadValue(1, 2), 4095.0);  // 0xFFF7 & 0xFFF0 >> 4
  // 0x0010 passes the mask unchanged and is shifted right by four, which gives 1.
  EXPECT_EQ(o.file->ReadValue(2, 2), 1.0);
}

TEST(LuranRead, SmallPreLoadReadsAsZero) {
  kvtest::TempDir dir;
  Channel ch[1];
  ch[0].name = "U";
  ch[0].bits = -16;
  ch[0].scale = 1.0f;
  // Unsigned: pre-load = offset + full scale / 2; choose the offset so that the pre-load is
  // 0.00005 of the full scale of 65536.
  ch[0].offset = static_cast<float>(-32768.0 + 0.00005 * 65536.0);
  // The header's sample count is 0 although the data file holds two bytes. A data file longer than
  // the header asks for still opens, while an empty one is refused in BadInputIsReportedNotRead.
  kvtest::writeBytes(dir / "P.RMS", header(1, 1, 2, 0, "P.DTA", ch, 1));
  kvtest::writeBytes(dir / "P.DTA", std::string(2, '\0'));
  Opened o = openLuran(dir / "P.RMS");
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.file->Channel(1)->preLoad, 0.0);
}

TEST(LuranRead, MagicMustMatchExactly) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  kvtest::TempDir dir;
  Channel ch[1];
  ch[0].name = "A";
  const std::string good = header(1, 1, 2, 1, "X.DTA", ch, 1);
  kvtest::writeBytes(dir / "X.DTA", std::string(2, '\0'));
  // The magic takes 16 bytes including the blank at its end. The second text has 17 characters,
  // one more than the field, whose neighbour at byte 16 is the header size. The third has the
  // right length but another version.
  const struct { const char* magic; bool ok; } cases[] = {
      {"LURAN RMS 01.00 ", true}, {"LURAN RMS 01.00  ", false}, {"LURAN RMS 02.00 ", false}};
  for (const auto& c : cases) {
    std::string b = good;
    putText(b, 0, c.magic);
    kvtest::writeBytes(dir / "X.RMS", b);
    Opened o = openLuran(dir / "X.RMS");
    EXPECT_EQ(o.ok, c.ok) << c.magic;
  }
}

TEST(LuranRead, DataFileSearchFallsBackToDatThenStoredName) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  kvtest::TempDir dir;
  Channel ch[1];
  ch[0].name = "A";
  ch[0].samples = 1;
  std::string data;
  append<std::int16_t>(data, 77);

  // The stored name OTHER.BIN does not exist yet and neither does RUN.DTA, so the data can be
  // found only under the header's own base name with the extension DAT.
  kvtest::writeBytes(dir / "RUN.RMS", header(1, 1, 2, 1, "OTHER.BIN", ch, 1));
  kvtest::writeBytes(dir / "RUN.DAT", data);
  Opened dat = openLuran(dir / "RUN.RMS");
  ASSERT_TRUE(dat.ok);
  EXPECT_EQ(dat.file->GetDataPath().GetFileName(), "RUN.DAT");
  EXPECT_EQ(dat.file->ReadValue(1, 1), 77.0);
  // The object is destroyed before its data file is removed, because an open handle can make the
  // removal fail on Windows.
  dat.file.reset();

  std::filesystem::remove(dir / "RUN.DAT");
  // With RUN.DAT gone, no data file carries the header's base name any more and the name stored in
  // the header is the one left to try.
  kvtest::writeBytes(dir / "OTHER.BIN", data);
  Opened stored = openLuran(dir / "RUN.RMS");
  ASSERT_TRUE(stored.ok);
  EXPECT_EQ(stored.file->GetDataPath().GetFileName(), "OTHER.BIN");
  stored.file.reset();

  // A stored name with folders is taken as its bare file name, in the header's folder.
  std::filesystem::create_directories(dir / "sub");
  // OTHER.BIN does exist one folder up, so following the stored path as written would open it. The
  // failure expected below shows that the folder part was dropped and only sub was searched.
  kvtest::writeBytes(dir / "sub" / "R2.RMS", header(1, 1, 2, 1, "../OTHER.BIN", ch, 1));
  Opened escaped = openLuran(dir / "sub" / "R2.RMS");
  EXPECT_FALSE(escaped.ok);
  // back() on an empty vector is undefined, so the test has to stop here when nothing was
  // reported.
  ASSERT_FALSE(report.texts().empty());
  EXPECT_NE(report.texts().back().find("OTHER.BIN: konnte Datei nicht öffnen !!\nDatei nicht gefunden!"),
            std::string::npos);
  EXPECT_NE(report.texts().back().find("sub"), std::string::npos);
}

TEST(LuranRead, BadInputIsReportedNotRead) {
  Channel ch[1];
  ch[0].name = "A";
  ch[0].samples = 4;
  // The intact file has a 256-byte header, one 168-byte record (424 bytes together) and four
  // samples of two bytes. Each case below spoils one thing in it.
  const std::string good = header(1, 1, 2, 4, "BAD.DTA", ch, 1);
  std::string data;
  for (std::int16_t v : {1, 2, 3, 4}) append(data, v);
  // Returns a copy of the intact header with one 32-bit field replaced. Offsets below 256 lie in
  // the file header, such as 20 for the record size, 24 for the channel count and 80 for the
  // sample count. Offsets written as 256 + n lie in the first channel record.
  auto withField = [&](std::size_t at, std::uint32_t v) {
    std::string b = good;
    put32(b, at, v);
    return b;
  };
  // The limits behind the cases are small sums. 30000 channels pass the count check that 40000
  // fail, but need 256 + 30000 * 168 = 5040256 header bytes. Five samples need 10 bytes where the
  // data file has 8. 4000000000 samples need 8000000000 bytes, more than 32 bits hold, so that
  // size has to be computed in 64 bits.
  const struct {
    const char* what;
    std::string header;
    std::string data;
    const char* message;  // expected end of the message; empty: none
  } cases[] = {
      {"empty header", std::string(), data, "BAD.RMS: Die Datei ist leer!"},
      {"not a LURAN header", std::string(300, 'x'), data,
       "BAD.RMS: Die Datei ist keine LURAN-Datei (sie beginnt nicht mit LURAN RMS 01.00)"},
      {"truncated header", good.substr(0, 100), data, "BAD.RMS: Der Header bricht bei Byte 100 ab, er hat 256 Bytes"},
      {"truncated records", good.substr(0, 300), data, "BAD.RMS: Der Header bricht bei Byte 300 ab, er hat 424 Bytes"},
      {"no channels", withField(24, 0), data,
       "BAD.RMS: Der Header nennt 0 Kanäle mit Sätzen zu 168 Bytes, das passt nicht zu dieser Datei"},
      {"too many channels", withField(24, 40000), data,
       "BAD.RMS: Der Header nennt 40000 Kanäle mit Sätzen zu 168 Bytes, das passt nicht zu dieser Datei"},
      {"negative channel count", withField(24, 0xFFFFFFFF), data,
       "BAD.RMS: Der Header nennt -1 Kanäle mit Sätzen zu 168 Bytes, das passt nicht zu dieser Datei"},
      {"foreign record size", withField(20, 200), data,
       "BAD.RMS: Der Header nennt 1 Kanäle mit Sätzen zu 200 Bytes, das passt nicht zu dieser Datei"},
      {"position outside the step", withField(256 + 16, 5), data, ": Fehler beim Lesen der Datei"},
      {"empty data file", good, std::string(), "Filegröße beträgt 0 Bytes!!!"},
      // Header fields that would size buffers and loops beyond what the files hold.
      {"more channels than records", withField(24, 30000), data,
       "BAD.RMS: Der Header bricht bei Byte 424 ab, er hat 5040256 Bytes"},
      {"more samples than the data file holds", withField(80, 4000000000u), data,
       "BAD.DTA: konnte Datei nicht öffnen !!\nDateiende erreicht!"},
      {"a channel with more samples than the data file holds", withField(256 + 32, 5), data,
       "BAD.DTA: konnte Datei nicht öffnen !!\nDateiende erreicht!"},
      {"a step larger than the data file", withField(256 + 20, 0x08000000), data,
       "BAD.DTA: konnte Datei nicht öffnen !!\nDateiende erreicht!"},
      {"data offset beyond the data", withField(72, 100), data,
       "BAD.DTA: konnte Datei nicht öffnen !!\nDateiende erreicht!"},
  };
  for (const auto& c : cases) {
    // Report and folder are new for every case, so the count of one request below belongs to this
    // case alone and no file of an earlier case can be found.
    kv::ScriptedUserReport report;
    kv::ScopedUserReport scope(report);
    kvtest::TempDir dir;
    kvtest::writeBytes(dir / "BAD.RMS", c.header);
    kvtest::writeBytes(dir / "BAD.DTA", c.data);
    Opened o = openLuran(dir / "BAD.RMS");
    EXPECT_FALSE(o.ok) << c.what;
    // Exactly one message is expected: a refused file must not be reported a second time by the
    // steps after the failing one. The ASSERT also guards the access to requests()[0].
    ASSERT_EQ(report.requests().size(), 1u) << c.what;
    EXPECT_EQ(report.requests()[0].caption, "Fehler! ") << c.what;
    const std::string text = report.requests()[0].text;
    // Only the end of the text is compared, because the start may carry the path of the temporary
    // folder. The size is checked first: without it the subtraction would wrap round for a short
    // text and compare would throw.
    EXPECT_TRUE(text.size() >= std::strlen(c.message) &&
                text.compare(text.size() - std::strlen(c.message), std::string::npos, c.message) == 0)
        << c.what << ": " << text;
  }
}

TEST(LuranRead, ShortDataFileIsRefusedAndStatisticsStopWhenTheFileShrinks) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  kvtest::TempDir dir;
  Channel ch[1];
  ch[0].name = "A";
  ch[0].bits = -32;
  ch[0].mask = 0xFFFFFFFF;
  ch[0].samples = 1000;  // the header promises more than the file holds
  // 1000 samples of four bytes call for 4000 bytes, while the first data file written below has
  // 12.
  kvtest::writeBytes(dir / "S.RMS", header(1, 2, 4, 1000, "S.DTA", ch, 1));
  std::string data;
  for (float v : {5.0f, 6.0f, 7.0f}) append(data, v);
  kvtest::writeBytes(dir / "S.DTA", data);
  // The temporary Opened dies at the end of this statement, so no object still holds S.DTA when it
  // is rewritten below.
  EXPECT_FALSE(openLuran(dir / "S.RMS").ok);
  ASSERT_EQ(report.texts().size(), 1u);

  // A file that matched its header when it was opened and lost data since is not scanned.
  for (int k = 3; k < 1000; ++k) append(data, 1.0f);
  kvtest::writeBytes(dir / "S.DTA", data);
  Opened o = openLuran(dir / "S.RMS");
  ASSERT_TRUE(o.ok);
  // The file is cut to two samples behind the back of the open object, which still goes by the
  // 1000 samples it accepted.
  std::filesystem::resize_file(dir / "S.DTA", 8);
  // Index 0 is filler, as channels count from 1. The -1 marks values that CalcStatistics must
  // leave alone when it cannot read the whole range, so no result from half the data gets out.
  double mx[2] = {-1, -1}, mn[2] = {-1, -1}, mean[2] = {-1, -1};
  o.file->CalcStatistics(mx, mn, mean);
  EXPECT_EQ(mx[1], -1.0);
  EXPECT_EQ(mean[1], -1.0);
  EXPECT_NE(report.texts().back().find("Dateiende erreicht!"), std::string::npos);
}

// Raw limits of every bits code a record may hold, also those beyond the format's own codes,
// stay inside what 64-bit integers hold, and everything computed from them is finite.
TEST(LuranRead, RawLimitsOfAnyBitsCodeStayInRange) {
  // The size of the code is capped. Signed codes use at most 63 bits, so 64 gives 2^62 - 1, while
  // 62 is below the cap and gives 2^61 - 1. Unsigned codes use at most 62 bits and start at 0. The
  // smallest 32-bit integer is listed because its negation does not fit in 32 bits, so a plain
  // sign change would overflow.
  const struct {
    std::int32_t bits;
    std::int64_t rawMax, rawMin;
  } cases[] = {
      {64, (std::int64_t{1} << 62) - 1, -(std::int64_t{1} << 62)},
      {62, (std::int64_t{1} << 61) - 1, -(std::int64_t{1} << 61)},
      {-64, (std::int64_t{1} << 62) - 1, 0},
      {std::numeric_limits<std::int32_t>::min(), (std::int64_t{1} << 62) - 1, 0},
      {std::numeric_limits<std::int32_t>::max(), (std::int64_t{1} << 62) - 1, -(std::int64_t{1} << 62)},
  };
  for (const auto& c : cases) {
    kvtest::TempDir dir;
    Channel ch[1];
    ch[0].name = "W";
    ch[0].bits = c.bits;
    ch[0].mask = 0xFFFFFFFF;
    ch[0].samples = 2;
    // A step is two 16-bit words, four bytes, whatever the bits code says. That matches the 32-bit
    // integers written below.
    ch[0].unitsPerStep = 2;
    kvtest::writeBytes(dir / "W.RMS", header(1, 1, 4, 2, "W.DTA", ch, 1));
    std::string data;
    for (std::int32_t v : {7, -7}) append(data, v);
    kvtest::writeBytes(dir / "W.DTA", data);
    Opened o = openLuran(dir / "W.RMS");
    ASSERT_TRUE(o.ok) << c.bits;
    const DS_Typ* d = o.file->Channel(1);
    EXPECT_EQ(d->rawMax, c.rawMax) << c.bits;
    EXPECT_EQ(d->rawMin, c.rawMin) << c.bits;
    // The span has to be formed in floating point. For code 64 it is 2^62 - 1 + 2^62 + 1 = 2^63,
    // one more than a signed 64-bit integer can hold.
    EXPECT_EQ(d->RawSpan(), static_cast<double>(c.rawMax) - static_cast<double>(c.rawMin) + 1.0) << c.bits;
    EXPECT_TRUE(std::isfinite(d->fullScale)) << c.bits;
    EXPECT_TRUE(std::isfinite(o.file->GetPhysicalMax(1)) && std::isfinite(o.file->GetPhysicalMin(1))) << c.bits;
    EXPECT_TRUE(std::isfinite(o.file->GetRangeTenth(1))) << c.bits;
    o.file->GetRawCentre(1);
    // The upper limit comes before the lower one here, the reverse of SetChannelFullScale. Setting
    // a range divides by the raw span, so the new scale is finite only if the span is finite and
    // not zero.
    o.file->SetChannelRange(1, 10.0, -10.0, 1.0);
    EXPECT_TRUE(std::isfinite(o.file->GetChannelScale(1))) << c.bits;
  }
}

TEST(LuranRead, WindowCapacityFollowsTheBudget) {
  kvtest::TempDir dir;
  Channel ch[3];
  for (int k = 0; k < 3; ++k) {
    ch[k].name = "C";
    ch[k].position = k;
    ch[k].unitsPerStep = 3;
    ch[k].samples = 100000;
  }
  kvtest::writeBytes(dir / "W.RMS", header(3, 1, 6, 100000, "W.DTA", ch, 3));
  // 600000 bytes are exactly 100000 steps of three 16-bit channels, the least the header lets
  // pass.
  kvtest::writeBytes(dir / "W.DTA", std::string(600000, '\0'));
  Opened o = openLuran(dir / "W.RMS");
  ASSERT_TRUE(o.ok);
  EXPECT_EQ(o.file->BytesPerStep(), 6u);
  // The step has 6 bytes but the budget is divided by 7. 524288 / 7 is 74898 in whole numbers,
  // less one gives 74897. The file has 100000 steps, so the budget sets the limit and not the file
  // length.
  EXPECT_EQ(o.file->WindowCapacity(), 74897u);  // 524288 / 7 - 1
}

// ---- Writing ---------------------------------------------------------------------------------

std::unique_ptr<CLuran> newFile(const std::filesystem::path& path, int n, std::uint64_t samples,
                                const std::vector<int>& types) {
  // Creates a file with n channels in which layout, header and buffers are still missing. Callers
  // may change ranges and rates first, then call PrepareLayout and WriteHeader, then
  // AllocateBuffers if they write samples, and Close at the end.
  auto f = std::make_unique<CLuran>(CFilename(path), 100);
  // EXPECT is used because ASSERT returns without a value, which does not compile in a function
  // that returns a pointer.
  EXPECT_TRUE(f->Open(kCreate, true));
  f->InitNewFile(0, nullptr, n, samples, 0, 0, 1);
  DS_Typ templ;
  // Record 0 is the pattern for the others, so it must be set up before the loop copies it.
  f->InitChannel(0, &templ);
  for (int k = 1; k <= n; ++k) {
    f->InitChannel(k, f->Channel(0));
    f->SetChannelName(k, "Ch" + std::to_string(k));
    f->SetChannelUnit(k, "kN");
    // The codes used in these tests are 1 for 16-bit integers, 2 for floats and 16 for 32-bit
    // integers. types starts at index 0 for channel 1 and needs at least n entries.
    f->SetChannelDataType(k, types[static_cast<std::size_t>(k - 1)]);
  }
  return f;
}

// Channels set up from a signed 16-bit source keep their negative samples: a LURAN channel made
// from a plain channel record is unsigned, which clipped them all to the bottom of the range.
TEST(LuranWrite, ChannelsCopiedFromASignedSourceStaySigned) {
  kvtest::TempDir dir;
  // The source serves only for its channel records. It is never opened here, and InitNewFile
  // together with InitChannel fills them in memory.
  CRPCFile source(CFilename(dir / "S.RSP"));
  source.InitNewFile(0, nullptr, 2, 3, 0, 0, 1);
  DS_Typ templ;
  for (int c = 1; c <= 2; ++c) {
    source.InitChannel(c, &templ, 0, 0);
    // A step of 0.01 gives a signed 16-bit channel about 327 in either direction, so the test
    // values of -300 and 300 (raw -30000 and 30000) fit without clipping.
    source.SetChannelScaleNoOffset(c, 0.01);
    source.SetChannelName(c, "S" + std::to_string(c));
  }
  {
    auto f = std::make_unique<CLuran>(CFilename(dir / "C.RMS"), 100);
    ASSERT_TRUE(f->Open(kCreate, true));
    f->InitNewFile(0, nullptr, 2, 3, 0, 0, 1);
    // This takes the place of the InitChannel calls in newFile: names, scales and the signed flag
    // all come from the source's records.
    f->CopyChannelsFrom(&source);
    EXPECT_EQ(f->Channel(1)->isSigned, 1);
    EXPECT_EQ(f->GetChannelName(2), "S2");
    // The order matters. The layout fixes positions and step size, the header stores them, and the
    // buffers are sized from them.
    f->PrepareLayout();
    f->WriteHeader(0, 0);
    f->AllocateBuffers(nullptr, 0, 0);
    std::vector<double> a = {-5.0, 0.0, 3.0}, b = {-300.0, -0.01, 300.0};
    const double* in[] = {a.data(), b.data()};
    f->WriteSteps(1, 3, in, 0);
    f->Close();
  }
  Opened o = openLuran(dir / "C.RMS");
  ASSERT_TRUE(o.ok);
  const double expected[2][3] = {{-5.0, 0.0, 3.0}, {-300.0, -0.01, 300.0}};
  // The tolerance is a little over one step of 0.01, because a value may be cut off toward zero
  // and so lose nearly a whole step. A channel turned unsigned would miss -300 by far more.
  for (int c = 1; c <= 2; ++c)
    for (std::uint64_t s = 1; s <= 3; ++s)
      EXPECT_NEAR(o.file->ReadValuePhysical(s, c), expected[c - 1][s - 1], 0.0101) << c << " " << s;
}

TEST(LuranWrite, LayoutOfSixteenBitAndMixedSteps) {
  kvtest::TempDir dir;
  {
    // Files with 0 samples are enough here, since the layout depends on the channels alone.
    auto f = newFile(dir / "A.RMS", 3, 0, {1, 1, 1});
    f->PrepareLayout();
    // Three 16-bit channels are packed without gaps: 3 * 2 = 6 bytes.
    EXPECT_EQ(f->BytesPerStep(), 6u);
    for (int k = 1; k <= 3; ++k) {
      // Byte 16 of a record holds the position and byte 20 the units per step. Both are read from
      // the raw record and not from the DS_Typ fields, so the bytes that go into the header are
      // what is checked.
      EXPECT_EQ(get32(std::string(reinterpret_cast<const char*>(f->RawRecord(k)->data()), 168), 16),
                static_cast<std::uint32_t>(k - 1));
      EXPECT_EQ(get32(std::string(reinterpret_cast<const char*>(f->RawRecord(k)->data()), 168), 20), 3u);
    }
    f->WriteHeader(0, 0);
    f->Close();
  }
  auto f = newFile(dir / "B.RMS", 3, 0, {1, 2, 1});
  f->PrepareLayout();
  // The float has to start at a multiple of four bytes and the step is filled up to one as well:
  // bytes 0 to 1 for channel 1, 4 to 7 for the float, 8 to 9 for channel 3, which makes 10 and is
  // rounded up to 12.
  EXPECT_EQ(f->BytesPerStep(), 12u);
  EXPECT_EQ(f->Channel(1)->positionInStep, 0);
  // Position 1 counts floats and means byte 4, while position 4 of channel 3 counts 16-bit words
  // and means byte 8.
  EXPECT_EQ(f->Channel(2)->positionInStep, 1);
  EXPECT_EQ(f->Channel(3)->positionInStep, 4);
}

TEST(LuranWrite, FreshHeaderBytes) {
  kvtest::TempDir dir;
  auto f = newFile(dir / "H.RMS", 2, 5, {1, 1});
  // The name has 40 characters for a field of 32 bytes, so it is cut and must not run into the
  // next field at byte 60.
  f->SetDataFileName(std::string(40, 'N'));
  f->SetSampleRate(2000.0, -1);
  f->PrepareLayout();
  f->WriteHeader(0, 0);
  f->Close();
  const std::string b = kvtest::readBytes(dir / "H.RMS");
  // 256 bytes of file header and two records of 168 make 592; nothing follows the last record.
  ASSERT_EQ(b.size(), 256u + 2 * 168);
  EXPECT_EQ(b.substr(0, 16), "LURAN RMS 01.00 ");
  EXPECT_EQ(get32(b, 16), 256u);
  EXPECT_EQ(get32(b, 20), 168u);
  EXPECT_EQ(get32(b, 24), 2u);
  EXPECT_EQ(b.substr(28, 32), std::string(32, 'N'));  // no terminator when full
  EXPECT_EQ(get32(b, 60), 1u);
  EXPECT_EQ(get32(b, 64), 1u);
  // Two 16-bit channels make a step of four bytes, followed at byte 80 by the five samples.
  EXPECT_EQ(get32(b, 76), 4u);
  EXPECT_EQ(get32(b, 80), 5u);
  // The unused rest of the file header, bytes 108 to 255, is filled with blanks and not with
  // zeros.
  EXPECT_EQ(b.substr(108, 148), std::string(148, ' '));
  const std::size_t r1 = 256;
  // Texts end in two ways within a record: names and units with a zero byte, the time axis fields
  // below by padding with blanks to their full width.
  EXPECT_EQ(b.substr(r1, 4), std::string("Ch1\0", 4));
  EXPECT_EQ(b.substr(r1 + 40, 4), std::string("Ch1\0", 4));
  EXPECT_EQ(b.substr(r1 + 56, 3), std::string("kN\0", 3));
  EXPECT_EQ(b.substr(r1 + 88, 16), "Zeit            ");
  EXPECT_EQ(b.substr(r1 + 104, 16), std::string(16, ' '));
  EXPECT_EQ(b.substr(r1 + 120, 8), "ms      ");
  // 2000 samples per second are stored as an interval in milliseconds, 1000 / 2000 = 0.5.
  EXPECT_FLOAT_EQ(getF(b, r1 + 80), 0.5f);
  EXPECT_EQ(get32(b, r1 + 32), 5u);
}

TEST(LuranWrite, RateAndTimeUnitSetters) {
  kvtest::TempDir dir;
  auto f = newFile(dir / "R.RMS", 2, 0, {1, 1});
  // Copies len bytes out of the raw record of channel k in memory, so the setters can be checked
  // without writing the file. k = 0 is the pattern record.
  auto field = [&](int k, int off, int len) {
    return std::string(reinterpret_cast<const char*>(f->RawRecord(k)->data()) + off, static_cast<std::size_t>(len));
  };
  f->SetSampleRate(2000.0, -1);
  // Channel -1 reaches all channels and the pattern record 0 too, hence the loop from 0.
  for (int k = 0; k <= 2; ++k) {
    EXPECT_EQ(field(k, 120, 8), "ms      ");
    EXPECT_FLOAT_EQ(getF(field(k, 80, 4), 0), 0.5f);
  }
  // At this lower rate the setter changes to seconds: the unit becomes sec and the interval 1 /
  // 100 = 0.01. Unit and interval must change together, or the rate read back would be wrong by a
  // factor of 1000.
  f->SetSampleRate(100.0, -1);
  EXPECT_EQ(field(1, 120, 8), "sec     ");
  EXPECT_FLOAT_EQ(getF(field(2, 80, 4), 0), 0.01f);
  f->SetTimeUnit(-1, "Passes");
  // A unit of the caller's own leaves the interval at 0.01, so the rate is still 1 / 0.01 = 100
  // per unit.
  EXPECT_DOUBLE_EQ(f->GetSampleRate(1), 100.0);
  EXPECT_EQ(field(1, 120, 8), "Passes  ");
  f->SetTimeUnit(-1, "sec");
  // Setting sec behaves differently from a free text: the rate goes from 100 to 1, so a rate set
  // earlier does not survive this call.
  EXPECT_DOUBLE_EQ(f->GetSampleRate(1), 1.0);
}

TEST(LuranWrite, RoundTripOfEveryStorageKind) {
  kvtest::TempDir dir;
  {
    auto f = newFile(dir / "T.RMS", 3, 4, {1, 2, 16});
    // The range has to be set before WriteHeader, as the record written there carries the scale
    // derived from it.
    f->SetChannelFullScale(1, -10, 10);
    f->SetSampleRate(50.0, -1);
    f->PrepareLayout();
    f->WriteHeader(0, 0);
    f->AllocateBuffers(nullptr, 0, 0);
    // WriteStep takes raw numbers, which are stored without scaling. Column 0 is filler for the
    // channel numbers from 1.
    const double rows[4][4] = {{0, 1000, 1.25, -70000},
                               {0, -1.7, -3.5, 5},
                               {0, 65535, 1e6, 2147483647},
                               {0, 0, 0, -2147483647}};
    for (int s = 1; s <= 4; ++s) ASSERT_TRUE(f->WriteStep(static_cast<std::uint64_t>(s), rows[s - 1]));
    f->FreeBuffers();
    f->Close();
  }
  // A step is 2 bytes for the integer, 2 of filler, 4 for the float and 4 for the 32-bit integer,
  // 12 together.
  EXPECT_EQ(kvtest::readBytes(dir / "T.DTA").size(), 4u * 12);
  Opened o = openLuran(dir / "T.RMS");
  ASSERT_TRUE(o.ok);
  CLuran& f = *o.file;
  EXPECT_EQ(f.GetDataType(), 256);
  EXPECT_EQ(f.GetChannelName(2), "Ch2");
  EXPECT_NEAR(f.GetSampleRate(-1), 50.0, 1e-5);  // the interval is stored as a float
  EXPECT_EQ(f.ReadValue(1, 1), 1000.0);
  EXPECT_EQ(f.ReadValue(2, 1), -1.0);  // -1.7 truncates toward zero
  EXPECT_EQ(f.ReadValue(3, 1), -1.0);  // 65535 keeps its low 16 bits
  EXPECT_EQ(f.ReadValue(2, 2), -3.5);
  EXPECT_EQ(f.ReadValue(3, 2), 1e6);
  EXPECT_EQ(f.ReadValue(1, 3), -70000.0);
  // 2147483647 needs 31 bits and would be rounded in a float, so an exact result shows that the
  // value did not pass through one.
  EXPECT_EQ(f.ReadValue(3, 3), 2147483647.0);
  EXPECT_EQ(f.ReadValue(4, 3), -2147483647.0);
  // The 16-bit channel keeps its range of plus/minus 10.
  EXPECT_NEAR(f.GetPhysicalMax(1), 10.0, 1e-4);
  EXPECT_NEAR(f.GetPhysicalMin(1), -10.0, 1e-4);
  // The range of 20 is spread over 65536 raw steps, so raw 1000 is about 0.305.
  EXPECT_NEAR(f.ReadValuePhysical(1, 1), 1000 * 20.0 / 65536, 1e-6);
}

TEST(LuranWrite, RewrittenFileReplacesTheOldOneOnlyWhenClosed) {
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "O.RMS", "old header");
  auto f = newFile(dir / "O.RMS", 1, 0, {1});
  f->PrepareLayout();
  f->WriteHeader(0, 0);
  // Until Close the new header is kept apart from the old file, so the name still shows the old
  // content even after WriteHeader.
  EXPECT_EQ(kvtest::readBytes(dir / "O.RMS"), "old header");
  // Abort has to let go of its files here. The next assignment to f creates the new object before
  // the old one is destroyed, so both exist for a moment with the same target name.
  f->Abort();
  EXPECT_EQ(kvtest::readBytes(dir / "O.RMS"), "old header");
  // One directory entry means that only O.RMS is left: no temporary header and no data file stay
  // behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  // An object given up without Close (as when an exception unwinds) leaves the original too.
  f = newFile(dir / "O.RMS", 1, 0, {1});
  f->PrepareLayout();
  f->WriteHeader(0, 0);
  // Destroying the object without Close must count as giving up and not as finishing, otherwise an
  // error halfway would replace a good file with an incomplete one.
  f.reset();
  EXPECT_EQ(kvtest::readBytes(dir / "O.RMS"), "old header");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);

  f = newFile(dir / "O.RMS", 1, 0, {1});
  f->PrepareLayout();
  f->WriteHeader(0, 0);
  f->Close();
  EXPECT_EQ(kvtest::readBytes(dir / "O.RMS").size(), 256u + 168);
  // The data file is created by Close as well, even though no sample was written.
  EXPECT_TRUE(std::filesystem::exists(dir / "O.DTA"));
}

// A LURAN pair NAME.RMS / NAME.DTA of one float channel holding `values`.
void writeFloatFile(const kvtest::TempDir& dir, const std::string& name, const std::vector<float>& values) {
  Channel ch[1];
  ch[0].name = "F";
  ch[0].bits = -32;
  ch[0].mask = 0xFFFFFFFF;
  // The count comes from the vector and goes into both the record and the file header. The two
  // must agree with the data written below, or the file is refused on opening.
  ch[0].samples = static_cast<std::uint32_t>(values.size());
  kvtest::writeBytes(dir / (name + ".RMS"), header(1, 2, 4, ch[0].samples, name + ".DTA", ch, 1));
  std::string d;
  for (float v : values) append(d, v);
  kvtest::writeBytes(dir / (name + ".DTA"), d);
}

TEST(LuranStatistics, FloatFileRecordsItsStatistics) {
  kvtest::TempDir dir;
  writeFloatFile(dir, "F", {1.0f, 5.0f, 3.0f});
  {
    Opened o = openLuran(dir / "F.RMS");
    ASSERT_TRUE(o.ok);
    // The object was opened for reading only. It is closed and opened again for reading and
    // writing, because the statistics are to be stored in the header.
    o.file->Close();
    // The qualified name calls the base class directly, past any Open of CLuran. That is why
    // CheckFormat has to follow before the object is used as a LURAN file again.
    ASSERT_TRUE(o.file->CFile::Open(CFilename(dir / "F.RMS"), CFile::modeReadWrite));
    ASSERT_TRUE(o.file->CheckFormat(CFile::modeRead, true));
    double mx[2] = {}, mn[2] = {}, mean[2] = {};
    // The 1 asks for the results to be written into the records; RangeOfSamples passes 0 and only
    // uses the arrays.
    o.file->CalcStatistics(mx, mn, mean, 1);
    EXPECT_EQ(mx[1], 5.0);
    EXPECT_EQ(mn[1], 1.0);
    EXPECT_EQ(mean[1], 3.0);
    o.file->Close();
  }
  // The bytes are read only after Close, so they show what reached the disk. Within the record the
  // minimum is at 140, the maximum at 144 and the mean at 148.
  const std::string b = kvtest::readBytes(dir / "F.RMS");
  EXPECT_EQ(getF(b, 256 + 144), 5.0f);
  EXPECT_EQ(getF(b, 256 + 140), 1.0f);
  EXPECT_EQ(getF(b, 256 + 148), 3.0f);
}

// The statistics keep to the range they are given: from a later sample on they go on from the
// caller's values, and a last sample beyond the file stops at its end.
TEST(LuranStatistics, RangeOfSamples) {
  kvtest::TempDir dir;
  writeFloatFile(dir, "R", {1.0f, 5.0f, 3.0f, 8.0f, 2.0f});
  Opened o = openLuran(dir / "R.RMS");
  ASSERT_TRUE(o.ok);
  // Last = 0 means up to the end, so 0 and 0 cover all five samples with mean 19 / 5. A range from
  // sample 1 ignores the caller's values: the minimum is 1 and not the 0 passed in. From 4 to 9000
  // only 8 and 2 exist, and the caller's mean of 1 is added to theirs: 1 + 10 / 2 = 6.
  const struct {
    std::uint64_t first, last;
    double inMax, inMin, inMean, max, min, mean;
  } cases[] = {
      {0, 0, 0, 0, 0, 8, 1, 19.0 / 5},
      {1, 3, 0, 0, 0, 5, 1, 3},
      {2, 4, -100, 100, 0, 8, 3, 16.0 / 3},
      {4, 9000, 4, 4, 1, 8, 2, 1 + 10.0 / 2},
  };
  for (const auto& c : cases) {
    // The arrays are both input and output, so they are filled anew for every case.
    double mx[2] = {0, c.inMax}, mn[2] = {0, c.inMin}, mean[2] = {0, c.inMean};
    o.file->CalcStatistics(mx, mn, mean, 0, c.first, c.last);
    EXPECT_EQ(mx[1], c.max) << c.first << ".." << c.last;
    EXPECT_EQ(mn[1], c.min) << c.first << ".." << c.last;
    EXPECT_DOUBLE_EQ(mean[1], c.mean) << c.first << ".." << c.last;
  }
}

}  // namespace

namespace {

// Blocks from both ends of the file, its middle and just past its end.
void expectPositionalReadsMatch(CLuran& f, const std::string& label) {
  // The starts are formed from the total without a lower check. A file needs at least two steps,
  // or total / 2 and total - 1 would give 0, while steps count from 1.
  const std::uint64_t total = f.GetSampleCount(-1);
  std::vector<dataiotest::BlockRequest> requests;
  // For the three-step file this gives the starts 1, 2, 1, 2, 3 and 4. The last lies past the end,
  // and most counts reach beyond it.
  for (std::uint64_t first : {std::uint64_t{1}, std::uint64_t{2}, total / 2, total - 1, total, total + 1})
    for (std::uint64_t count : {1u, 7u, 4096u, 50000u}) requests.push_back({first, count});
  dataiotest::expectPositionalReadsMatch(f, requests, label);
}

TEST(LuranRead, PositionalReadsOfMixedStorage) {
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "MIXED.RMS", mixedHeader(3));
  kvtest::writeBytes(dir / "MIXED.DTA", mixedData());
  Opened o = openLuran(dir / "MIXED.RMS");
  ASSERT_TRUE(o.ok);
  expectPositionalReadsMatch(*o.file, "mixed");
}

// Block reads of the common 16-bit layout agree with single values across window boundaries,
// for channel counts that do and do not fill blocks of four.
TEST(LuranRead, BlockReadAgreesWithSingleValues) {
  for (int n : {16, 5}) {
    kvtest::TempDir dir;
    const std::uint32_t samples = 40000;
    std::vector<Channel> ch(static_cast<std::size_t>(n));
    for (int k = 0; k < n; ++k) {
      ch[k].name = "C";
      ch[k].position = k;
      // Each channel steps over all n words to its next sample, so n is also the number of words
      // in a step.
      ch[k].unitsPerStep = n;
      ch[k].samples = samples;
      // Scales and offsets that are not powers of two, so the sums round.
      ch[k].scale = 0.1f * static_cast<float>(k + 1) + 0.0123f;
      ch[k].offset = 0.37f * static_cast<float>(k) - 2.1f;
    }
    kvtest::writeBytes(dir / "B.RMS", header(n, 1, 2 * n, samples, "B.DTA", ch.data(), n));
    std::string d;
    // The multipliers spread neighbouring steps and channels over the whole 16-bit range, so a
    // value taken from a wrong place is unlikely to match. The sum is unsigned, where wrapping is
    // defined, and the mask keeps its low 16 bits.
    for (std::uint32_t s = 0; s < samples; ++s)
      for (int k = 0; k < n; ++k) append(d, static_cast<std::int16_t>((s * 7919u + static_cast<unsigned>(k) * 104729u) & 0xFFFF));
    kvtest::writeBytes(dir / "B.DTA", d);
    Opened o = openLuran(dir / "B.RMS");
    ASSERT_TRUE(o.ok);
    std::vector<std::vector<double>> block(static_cast<std::size_t>(n), std::vector<double>(samples));
    std::vector<double*> outs;
    for (auto& b : block) outs.push_back(b.data());
    // The block starts at step 3 and ends at step 39997, so neither end lies on the edge of the
    // file.
    const std::uint64_t first = 3, count = samples - 5;
    ASSERT_EQ(o.file->ReadBlockPhysical(first, count, outs.data()), count);
    // Equality is exact and not near. The block path must multiply, add and round just as the
    // single path does, otherwise the scales chosen above show a difference in the last bit.
    for (std::uint64_t j = 0; j < count; ++j)
      for (int c = 1; c <= n; ++c)
        ASSERT_EQ(block[static_cast<std::size_t>(c - 1)][j], o.file->ReadValuePhysical(first + j, c)) << n << " " << j << " " << c;
    for (int c = 1; c <= n; ++c)
      ASSERT_EQ(block[static_cast<std::size_t>(c - 1)][count - 1], o.file->ReadValuePhysical(first + count - 1, c));
    expectPositionalReadsMatch(*o.file, "16-bit");
  }
}

}  // namespace

namespace {

// Writing many steps at once gives the same bytes as writing them one by one.
TEST(LuranWrite, BlockWriteEqualsStepWrites) {
  kvtest::TempDir dir;
  const std::uint64_t samples = 50000;  // more than one write buffer
  // Two more values than steps are needed, because WriteSteps is told below to start at index 2 of
  // the arrays.
  std::vector<std::vector<double>> values(3, std::vector<double>(samples + 2));
  for (std::uint64_t j = 0; j < samples + 2; ++j) {
    values[0][j] = std::sin(0.001 * static_cast<double>(j)) * 12.0;  // beyond the range: clipped
    values[1][j] = 0.5 * static_cast<double>(j);
    values[2][j] = -3.0 * static_cast<double>(j);
  }
  const double* in[] = {values[0].data(), values[1].data(), values[2].data()};
  // Writes the same values in either way under the given name. Everything before the samples is
  // identical, so a difference in the data files comes from the write path alone.
  auto make = [&](const char* name, bool block) {
    auto f = newFile(dir / name, 3, samples, {1, 2, 16});
    f->SetChannelFullScale(1, -10, 10);
    f->PrepareLayout();
    f->WriteHeader(0, 0);
    f->AllocateBuffers(nullptr, 0, 0);
    if (block) {
      f->WriteSteps(1, samples, in, 2);
    } else {
      std::vector<double> step(4);
      for (std::uint64_t k = 0; k < samples; ++k) {
        // The index 2 + k repeats the start offset given to WriteSteps: step 1 takes value 2 in
        // both ways.
        for (int c = 1; c <= 3; ++c) step[c] = in[c - 1][2 + k];
        ASSERT_TRUE(f->WriteStepPhysical(k + 1, step.data(), 0, 0, true));
      }
    }
    f->Close();
  };
  make("ONE.RMS", false);
  make("ALL.RMS", true);
  const std::string one = kvtest::readBytes(dir / "ONE.DTA");
  EXPECT_EQ(one.size(), samples * 12);
  // Comparing with == inside EXPECT_TRUE keeps a failure from printing two files of 600000 bytes
  // each.
  EXPECT_TRUE(one == kvtest::readBytes(dir / "ALL.DTA"));
  Opened o = openLuran(dir / "ALL.RMS");
  ASSERT_TRUE(o.ok);
  // Step 50000 takes index 2 + 49999 = 50001, which is samples + 1, hence the value.
  EXPECT_EQ(o.file->ReadValue(samples, 3), -3.0 * static_cast<double>(samples + 1));
  // Step 1572 takes index 1573, where sin(1.573) is almost 1. The value of nearly 12 lies beyond
  // the range of 10 and ends at the largest raw number.
  EXPECT_EQ(o.file->ReadValue(1571 + 1, 1), 32767.0);  // sin peak * 12 clipped to the range
}

// Values moved to their nearest steps come out the same whether the writer is handed whole
// rows, fetches the steps piece by piece from a source, or gets one moved step at a time; a
// source that delivers short and a progress that stops end the output at a step boundary.
TEST(LuranWrite, StepsFromASourceEqualBlockAndStepWrites) {
  kvtest::TempDir dir;
  const std::uint64_t samples = 70000;  // several write buffers
  // The size of one raw step of channel 1 under the range of plus/minus 10 set below. If that
  // range changes, the ties built from it are no longer ties.
  const double scale = 20.0 / 65536.0;
  std::vector<std::vector<double>> values(3, std::vector<double>(samples));
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (std::uint64_t j = 0; j < samples; ++j) {
    const double x = static_cast<double>(j);
    // Ties between steps, 0 of either sign, beyond the range and values with no step.
    const double special[] = {0.0, -0.0, 0.5 * scale, -0.5 * scale, 1.5 * scale, 12.0, -12.0, nan, inf, -inf};
    // The first ten steps take the special values and the rest stay just inside the range.
    values[0][j] = j < 10 ? special[j] : std::sin(0.001 * x) * 9.99;
    // Quarters up to 17500 are exact in a float, and the third channel holds whole numbers.
    // Neither channel depends on rounding, so the comparison turns on channel 1.
    values[1][j] = 0.25 * x;
    values[2][j] = -3.0 * x;
  }
  const double* in[] = {values[0].data(), values[1].data(), values[2].data()};
  enum class Way { Steps, Block, Source, ShortSource, Stopped };
  auto make = [&](const char* name, Way way) -> std::uint64_t {
    auto f = newFile(dir / name, 3, samples, {1, 2, 16});
    f->SetChannelFullScale(1, -10, 10);
    f->PrepareLayout();
    f->WriteHeader(0, 0);
    f->AllocateBuffers(nullptr, 0, 0);
    // With this the writer moves values to the nearest step instead of cutting them off. It has to
    // be set before the first sample is written.
    f->SetNearestStepMove(true);
    // Stays at the full count for the two ways that do not report a number of steps.
    std::uint64_t written = samples;
    const CLuran::StepSource source = [&](std::uint64_t first, std::size_t count, const double** rows,
                                          CLuran::SourcePiece& piece) -> std::uint64_t {
      // The piece owns the values and rows only points into it, so the resize must come before the
      // pointers are taken. first counts from 1, the arrays from 0.
      piece.values.resize(3 * count);
      for (int c = 0; c < 3; ++c) {
        std::copy_n(in[c] + (first - 1), count, piece.values.data() + c * count);
        rows[c] = piece.values.data() + c * count;
      }
      // The piece that contains step 40001 delivers only the steps before it. If it began at
      // 32769, that would be 7232 steps, and 32768 + 7232 = 40000 whatever the piece size is.
      if (way == Way::ShortSource && first <= 40001 && 40001 < first + count) return 40001 - first;
      return count;
    };
    std::uint64_t told = 0;
    // Returns false on its first call, which asks the writer to stop. told keeps the number given
    // there, and it must equal the number of steps returned at the end.
    const CLuran::StepProgress stop = [&](std::uint64_t encoded) {
      told = encoded;
      return false;
    };
    switch (way) {
      case Way::Steps: {
        std::vector<double> step(4);
        for (std::uint64_t k = 0; k < samples; ++k) {
          for (int c = 1; c <= 3; ++c) step[c] = in[c - 1][k];
          // The first channel stores 16-bit steps: moved as the writer moves them.
          MoveValuesToNearestStep(&step[1], &step[1], 1, f->Channel(1)->scale, f->Channel(1)->offset);
          // The writer's own move is on as well, so a value already on a step must stay there when
          // it is moved again.
          EXPECT_TRUE(f->WriteStepPhysical(k + 1, step.data(), 0, 0, true));
        }
        break;
      }
      case Way::Block: f->WriteSteps(1, samples, in, 0); break;
      case Way::Source: written = f->WriteStepsFrom(1, samples, source); break;
      case Way::ShortSource: written = f->WriteStepsFrom(1, samples, source); break;
      case Way::Stopped:
        written = f->WriteStepsFrom(1, samples, source, stop);
        EXPECT_EQ(told, written);
        break;
    }
    f->Close();
    return written;
  };
  make("ONE.RMS", Way::Steps);
  make("ALL.RMS", Way::Block);
  EXPECT_EQ(make("SRC.RMS", Way::Source), samples);
  // The steps before the gap are kept: step 40001 is the first one missing.
  EXPECT_EQ(make("SHORT.RMS", Way::ShortSource), 40000u);
  const std::uint64_t stopped = make("STOP.RMS", Way::Stopped);
  EXPECT_GT(stopped, 0u);
  EXPECT_LT(stopped, samples);
  const std::string one = kvtest::readBytes(dir / "ONE.DTA");
  // An ASSERT, because the prefixes cut out below only mean something when the reference file is
  // complete.
  ASSERT_EQ(one.size(), samples * 12);
  EXPECT_TRUE(one == kvtest::readBytes(dir / "ALL.DTA"));
  EXPECT_TRUE(one == kvtest::readBytes(dir / "SRC.DTA"));
  EXPECT_TRUE(one.substr(0, 40000 * 12) == kvtest::readBytes(dir / "SHORT.DTA"));
  EXPECT_TRUE(one.substr(0, stopped * 12) == kvtest::readBytes(dir / "STOP.DTA"));
}

// The memory a source fills is reused from piece to piece, so two pieces encoded at the same time
// must never be handed the same one: the values of one would be encoded as the other's.
TEST(LuranWrite, PiecesFetchedAtTheSameTimeHaveMemoriesOfTheirOwn) {
  kvtest::TempDir dir;
  // The worker count is shared by the whole program, so it is set back to 0 before the checks that
  // could leave the test early.
  kv::setWorkerCount(4);
  const std::uint64_t samples = 150000;  // several windows of many pieces
  std::vector<std::vector<double>> values(2, std::vector<double>(samples));
  for (std::uint64_t j = 0; j < samples; ++j) {
    values[0][j] = std::sin(0.01 * static_cast<double>(j)) * 9.0;
    values[1][j] = std::fmod(0.37 * static_cast<double>(j), 20.0) - 10.0;
  }
  const double* in[] = {values[0].data(), values[1].data()};
  std::mutex lock;
  // Holds the addresses of the pieces being filled at this moment and is guarded by lock, as the
  // source runs on several threads.
  std::set<const CLuran::SourcePiece*> active;
  bool shared = false;
  const CLuran::StepSource source = [&](std::uint64_t first, std::size_t count, const double** rows,
                                        CLuran::SourcePiece& piece) -> std::uint64_t {
    {
      const std::lock_guard<std::mutex> hold(lock);
      // insert reports false when the address is already in the set, which means that another call
      // is still filling the same piece.
      shared = shared || !active.insert(&piece).second;
    }
    // The copying is done without the lock. Holding it would make the calls run one after another,
    // and the overlap under test could not occur.
    piece.values.resize(2 * count);
    for (int c = 0; c < 2; ++c) {
      std::copy_n(in[c] + (first - 1), count, piece.values.data() + c * count);
      rows[c] = piece.values.data() + c * count;
      // Giving up the processor between the channels makes it likelier that calls overlap.
      std::this_thread::yield();
    }
    const std::lock_guard<std::mutex> hold(lock);
    // The address is taken out before the piece is encoded, so the set only covers the filling.
    // Reuse during encoding would show up in the comparison of the files below.
    active.erase(&piece);
    return count;
  };
  for (const char* name : {"BLOCK.RMS", "SOURCE.RMS"}) {
    auto f = newFile(dir / name, 2, samples, {1, 1});
    f->SetChannelFullScale(1, -10, 10);
    f->SetChannelFullScale(2, -10, 10);
    f->PrepareLayout();
    f->WriteHeader(0, 0);
    f->AllocateBuffers(nullptr, 0, 0);
    f->SetNearestStepMove(true);
    if (name[0] == 'B') f->WriteSteps(1, samples, in, 0);
    else EXPECT_EQ(f->WriteStepsFrom(1, samples, source), samples);
    f->Close();
  }
  kv::setWorkerCount(0);
  EXPECT_FALSE(shared);
  const std::string block = kvtest::readBytes(dir / "BLOCK.DTA");
  ASSERT_EQ(block.size(), samples * 4);
  EXPECT_TRUE(block == kvtest::readBytes(dir / "SOURCE.DTA"));
}

// Windows are encoded by all workers and written in order by whichever finds the next one
// complete, through a ring of windows. With any worker count, for runs that fit the ring and
// runs that go round it many times, every step is written, in its place, and the caller is
// told of the windows in order, ending with the last step; a source that fails ends the run
// with its error instead of leaving the others waiting.
TEST(LuranWrite, StepsFromASourceWithAnyWorkerCountAreAllWrittenAndTold) {
  // 3 * 32768 + 5 is three full windows and a short one, 40 * 32768 + 777 is forty and a short
  // one. Neither is a multiple, so the last window is incomplete in both runs.
  for (const std::uint64_t samples :
       {std::uint64_t{3 * 32768 + 5}, std::uint64_t{40 * 32768 + 777}}) {
    SCOPED_TRACE(samples);
    kvtest::TempDir dir;
    std::vector<std::vector<double>> values(2, std::vector<double>(samples));
    for (std::uint64_t j = 0; j < samples; ++j) {
      values[0][j] = std::sin(0.001 * static_cast<double>(j)) * 9.5;
      values[1][j] = std::fmod(0.37 * static_cast<double>(j), 20.0) - 10.0;
    }
    const double* in[] = {values[0].data(), values[1].data()};
    auto make = [&](const std::string& name) {
      auto f = newFile(dir / name, 2, samples, {1, 1});
      f->SetChannelFullScale(1, -10, 10);
      f->SetChannelFullScale(2, -10, 10);
      f->PrepareLayout();
      f->WriteHeader(0, 0);
      f->AllocateBuffers(nullptr, 0, 0);
      f->SetNearestStepMove(true);
      return f;
    };
    // The reference is written with a single worker, so it does not depend on the handling of
    // several.
    kv::setWorkerCount(1);
    {
      auto f = make("BLOCK.RMS");
      f->WriteSteps(1, samples, in, 0);
      f->Close();
    }
    const std::string block = kvtest::readBytes(dir / "BLOCK.DTA");
    ASSERT_EQ(block.size(), samples * 4);
    const std::uint64_t failAt = samples / 2;
    for (const unsigned workers : {1u, 2u, 5u, 9u}) {
      SCOPED_TRACE(workers);
      kv::setWorkerCount(workers);
      for (const bool failing : {false, true}) {
        const CLuran::StepSource source = [&](std::uint64_t first, std::size_t count,
                                              const double** rows,
                                              CLuran::SourcePiece& piece) -> std::uint64_t {
          // Pieces do not overlap, so one piece holds this step and the error is raised in the
          // middle of the run, with windows before and after it.
          if (failing && first <= failAt && failAt < first + count)
            throw std::runtime_error("read failed");
          piece.values.resize(2 * count);
          for (int c = 0; c < 2; ++c) {
            std::copy_n(in[c] + (first - 1), count, piece.values.data() + c * count);
            rows[c] = piece.values.data() + c * count;
          }
          return count;
        };
        std::vector<std::uint64_t> told;
        // told has no lock, so these calls must come one after another even when different workers
        // make them.
        const CLuran::StepProgress progress = [&](std::uint64_t encoded) {
          told.push_back(encoded);
          return true;
        };
        const std::string name =
            std::string(failing ? "FAIL" : "SRC") + std::to_string(workers) + ".RMS";
        auto f = make(name);
        if (failing) {
          // The error has to reach the calling thread with its type. If a worker kept waiting for
          // the failed window, this call would not return.
          EXPECT_THROW(f->WriteStepsFrom(1, samples, source, progress), std::runtime_error);
          // Close is still called after the error. What the file then holds is not compared, and
          // its name keeps it apart from the SRC files.
          f->Close();
          continue;
        }
        EXPECT_EQ(f->WriteStepsFrom(1, samples, source, progress), samples);
        f->Close();
        EXPECT_TRUE(block == kvtest::readBytes(
                                 dir / (std::string("SRC") + std::to_string(workers) + ".DTA")));
        ASSERT_FALSE(told.empty());
        EXPECT_EQ(told.back(), samples);
        // All reports but the last fall on full windows. With 98309 steps they can be 32768, 65536
        // and 98304, then 98309. Writing k + 1 < size() avoids a subtraction that would wrap for
        // an empty list.
        for (std::size_t k = 0; k + 1 < told.size(); ++k) {
          EXPECT_LT(told[k], told[k + 1]);
          EXPECT_EQ(told[k] % 32768, 0u);
        }
      }
    }
  }
  kv::setWorkerCount(0);
}

}  // namespace

namespace {

// Rescale mode: samples are read for a new gain, and the record's scale keeps their physical
// values.
TEST(LuranRead, RescaleModeKeepsPhysicalValuesThroughTheRecord) {
  kvtest::TempDir dir;
  Channel ch[1];
  ch[0].name = "A";
  ch[0].samples = 1;
  ch[0].scale = static_cast<float>(20.0 / 65536.0);
  kvtest::writeBytes(dir / "G.RMS", header(1, 1, 2, 1, "G.DTA", ch, 1));
  std::string d;
  append<std::int16_t>(d, 1000);
  kvtest::writeBytes(dir / "G.DTA", d);
  Opened o = openLuran(dir / "G.RMS");
  ASSERT_TRUE(o.ok);
  const double gains[2] = {0.0, 2.0};
  // This second call replaces the buffers made by openLuran. The gains are indexed by channel
  // number, so entry 0 is filler, and the 1 turns the rescaling on.
  o.file->AllocateBuffers(gains, 1, 0);
  EXPECT_EQ(o.file->ReadValue(1, 1), 500.0);  // gain 20 / 20 over the new gain 2
  // The record is copied after AllocateBuffers because that call changes the scale in it.
  const std::string record(reinterpret_cast<const char*>(o.file->RawRecord(1)->data()), 168);
  // Bytes 64 and 68 hold scale and offset. The raw value was halved, so the scale must have
  // doubled to 40 / 65536: 500 * 40 / 65536 is again about 0.305.
  EXPECT_NEAR(500.0 * getF(record, 64) + getF(record, 68), 1000.0 * 20.0 / 65536.0, 1e-6);
}

}  // namespace

namespace {

// Runs of 16-bit channels next to each other (here six, then a float, then one more) are
// stored several words a step at once: the bytes are those of moving and writing one step at
// a time, whatever the channels' scales and however the run is broken.
TEST(LuranWrite, NeighbouringSixteenBitChannelsGiveTheBytesOfStepWrites) {
  kvtest::TempDir dir;
  const std::uint64_t samples = 5000;
  const std::vector<int> types = {1, 1, 1, 1, 1, 1, 2, 1};
  const int n = static_cast<int>(types.size());
  std::vector<std::vector<double>> values(static_cast<std::size_t>(n), std::vector<double>(samples));
  // The amplitude grows faster than the range set below. Channel 1 reaches at most 1.7 in a range
  // of 2, while channel 8 reaches 9.6 in a range of 9, so both fitting and clipped values occur.
  // The added 0.5 on each seventh step breaks the smooth course.
  for (int c = 0; c < n; ++c)
    for (std::uint64_t j = 0; j < samples; ++j)
      values[c][j] = std::sin(0.003 * static_cast<double>(j) * (c + 1)) * (c + 1) * 1.2 + (j % 7 == 0 ? 0.5 : 0.0);
  std::vector<const double*> in;
  for (const auto& v : values) in.push_back(v.data());
  auto make = [&](const char* name, bool stepwise) {
    auto f = newFile(dir / name, n, samples, types);
    // Every channel gets another range and so another scale, which shows up a scale applied to the
    // wrong neighbour.
    for (int c = 1; c <= n; ++c) f->SetChannelFullScale(c, -1.0 * (c + 1), 1.0 * (c + 1));
    f->PrepareLayout();
    f->WriteHeader(0, 0);
    f->AllocateBuffers(nullptr, 0, 0);
    f->SetNearestStepMove(true);
    if (stepwise) {
      std::vector<double> step(static_cast<std::size_t>(n) + 1);
      for (std::uint64_t k = 0; k < samples; ++k) {
        for (int c = 1; c <= n; ++c) {
          step[c] = in[c - 1][k];
          // Only 16-bit channels are moved by hand. The float channel has no raw steps to move to
          // and must go in unchanged.
          if (types[c - 1] == 1)
            MoveValuesToNearestStep(&step[c], &step[c], 1, f->Channel(c)->scale, f->Channel(c)->offset);
        }
        EXPECT_TRUE(f->WriteStepPhysical(k + 1, step.data(), 0, 0, true));
      }
    } else {
      f->WriteSteps(1, samples, in.data(), 0);
    }
    f->Close();
  };
  make("ONE.RMS", true);
  make("ALL.RMS", false);
  const std::string one = kvtest::readBytes(dir / "ONE.DTA");
  // Seven integers and a float need 18 bytes. The step may be longer through filling, so this is a
  // lower limit, and it also rules out that two empty files compare as equal.
  ASSERT_GE(one.size(), samples * (7 * 2 + 4));
  EXPECT_TRUE(one == kvtest::readBytes(dir / "ALL.DTA"));
}

}  // namespace
