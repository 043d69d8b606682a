// DIAdem-style files: hand-written headers with byte-made channel files of every type in both
// storage kinds, the header rules, bad headers, and new files written and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "../OpenModes.h"
#include "DiademBytes.h"
#include "core/dataio/Diadago.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

using namespace diademtest;

namespace {

using dataiotest::kRead;
using dataiotest::kCreate;

// Keeps the outcome of the two opening stages apart, so that a test can tell a file refused by
// Open from one refused by ReadHeader. The object is there after a failure too.
struct Opened {
  std::unique_ptr<CDiadago> file;
  bool open = false;
  bool header = false;
};

// The stages depend on each other: ReadHeader runs only after a successful Open, and the buffers
// are allocated only once the header has been accepted. Samples may be read only when header is
// true.
Opened openDiadem(const std::filesystem::path& dat) {
  Opened o;
  o.file = std::make_unique<CDiadago>(CFilename(dat));
  o.open = o.file->Open(kRead, true);
  o.header = o.open && o.file->ReadHeader(0);
  if (o.header) o.file->AllocateBuffers(nullptr, 0, 0);
  return o;
}

// Pre-fills the result with -999 so that entries a short read leaves untouched stand out in the
// comparisons. EXPECT rather than ASSERT is used because an ASSERT cannot return from a function
// that yields a value. Channel and first sample count from 1.
std::vector<double> readPhysical(CInputfile& f, int c, std::uint64_t first, std::uint64_t count) {
  std::vector<double> v(count, -999.0);
  EXPECT_EQ(f.ReadChannelPhysical(c, first, count, v.data()), count);
  return v;
}

// One binary type: its keyword, its values as stored and the bytes that store them.
struct TypeCase {
  const char* keyword;
  const char* ext;
  std::vector<double> raw;
  bool scaled;  // integer types are scaled by factor and offset
  // The keyword selects the cast, and thereby the width, of the stored values; exactly one branch
  // matches for each keyword in typeCases(). The bytes come out in the host's order, which the
  // tests take to be low byte first.
  std::string bytes(const std::vector<double>& values) const {
    std::string out;
    const std::string k = keyword;
    for (double v : values) {
      if (k == "WORD8") append<std::uint8_t>(out, static_cast<std::uint8_t>(v));
      if (k == "INT16") append<std::int16_t>(out, static_cast<std::int16_t>(v));
      if (k == "WORD16") append<std::uint16_t>(out, static_cast<std::uint16_t>(v));
      if (k == "INT32") append<std::int32_t>(out, static_cast<std::int32_t>(v));
      if (k == "WORD32") append<std::uint32_t>(out, static_cast<std::uint32_t>(v));
      if (k == "REAL32") append<float>(out, static_cast<float>(v));
      if (k == "REAL64") append<double>(out, v);
    }
    return out;
  }
};

// The integer rows hold both limits of their type, and the unsigned ones also a value above the
// signed range, such as 40000 for WORD16, which would turn negative if read as INT16. In the
// REAL32 row, 1e30 has no exact float form, so the tests compare with double(1e30f) instead.
const std::vector<TypeCase>& typeCases() {
  static const std::vector<TypeCase> cases = {
      {"WORD8", ".W8", {0, 200, 255, 17}, true},
      {"INT16", ".I16", {-32768, -1, 32767, 12}, true},
      {"WORD16", ".W16", {0, 40000, 65535, 3}, true},
      {"INT32", ".I32", {-2147483648.0, -5, 2147483647.0, 70000}, true},
      {"WORD32", ".W32", {0, 3000000000.0, 4294967295.0, 9}, true},
      {"REAL32", ".R32", {1.5, -2.25, 1e30, 0.125}, false},
      {"REAL64", ".R64", {1.0 / 3.0, -1e300, 2.5, 7.0}, false},
  };
  return cases;
}

// Mirrors the factor 0.5 and offset 10 that the two type tests write into their headers: a stored
// WORD8 of 200 becomes 200 * 0.5 + 10 = 110. REAL32 and REAL64 values are expected unchanged
// although their headers carry the same factor and offset.
double physical(const TypeCase& t, double raw) { return t.scaled ? raw * 0.5 + 10.0 : raw; }

}  // namespace

TEST(DiadagoRead, EveryTypeStoredChannelWise) {
  for (const TypeCase& t : typeCases()) {
    SCOPED_TRACE(t.keyword);
    kvtest::TempDir dir;
    ExplicitChannel ch;
    ch.name = "Force";
    ch.file = std::string("D") + t.ext;
    ch.type = t.keyword;
    ch.count = 4;
    // The exponent has three digits here; the block-wise test writes the same two numbers as plain
    // "10" and "0.5", so both spellings are parsed.
    ch.offset = "1.000000E+001";
    ch.factor = "5.000000E-001";
    kvtest::writeBytes(dir / "M.DAT", globalHeader() + implicitTime(0.01, 4) + explicitChannel(ch));
    kvtest::writeBytes(dir / ch.file, t.bytes(t.raw));
    Opened o = openDiadem(dir / "M.DAT");
    ASSERT_TRUE(o.header);
    CDiadago& f = *o.file;
    EXPECT_EQ(f.GetChannelCount(), 1);
    EXPECT_EQ(f.GetSampleCount(1), 4u);
    EXPECT_EQ(f.GetChannelName(1), "Force");
    const std::vector<double> v = readPhysical(f, 1, 1, 4);
    for (int s = 0; s < 4; ++s) {
      // ReadValue gives the stored number before scaling, while readPhysical above gives the
      // scaled one, so each sample is compared in both forms.
      EXPECT_DOUBLE_EQ(f.ReadValue(static_cast<std::uint64_t>(s) + 1, 1), t.raw[s] == 1e30 ? double(1e30f) : t.raw[s]);
      const double expected = physical(t, t.raw[s] == 1e30 ? double(1e30f) : t.raw[s]);
      EXPECT_DOUBLE_EQ(v[s], expected);
    }
    EXPECT_DOUBLE_EQ(f.ReadValue(5, 1), 0.0);  // past the channel's end
  }
}

TEST(DiadagoRead, EveryTypeStoredBlockWise) {
  // Two channels of one type interleaved row by row: rows (a1 b1) (a2 b2) ...
  for (const TypeCase& t : typeCases()) {
    SCOPED_TRACE(t.keyword);
    kvtest::TempDir dir;
    // The second channel is the first one reversed, so swapped columns or a wrong row stride give
    // different numbers. For WORD8 the file holds 0 17, 200 255, 255 200, 17 0.
    std::vector<double> a = t.raw, b(t.raw.rbegin(), t.raw.rend());
    std::vector<double> rows;
    for (std::size_t s = 0; s < a.size(); ++s) {
      rows.push_back(a[s]);
      rows.push_back(b[s]);
    }
    ExplicitChannel c1, c2;
    c1.name = "A";
    c2.name = "B";
    c1.file = c2.file = std::string("B") + t.ext;
    c1.storage = c2.storage = "BLOCK";
    c1.type = c2.type = t.keyword;
    c1.count = c2.count = 4;
    // With BLOCK storage this key is the channel's place within a row, not a position in the whole
    // file: 1 is the first value of each row, 2 the second.
    c1.first = 1;
    c2.first = 2;
    c1.offset = c2.offset = "10";
    c1.factor = c2.factor = "0.5";
    kvtest::writeBytes(dir / "M.DAT", globalHeader() + implicitTime(0.01, 4) + explicitChannel(c1) + explicitChannel(c2));
    kvtest::writeBytes(dir / c1.file, t.bytes(rows));
    Opened o = openDiadem(dir / "M.DAT");
    ASSERT_TRUE(o.header);
    const std::vector<double> va = readPhysical(*o.file, 1, 1, 4), vb = readPhysical(*o.file, 2, 1, 4);
    for (int s = 0; s < 4; ++s) {
      const double ra = a[s] == 1e30 ? double(1e30f) : a[s], rb = b[s] == 1e30 ? double(1e30f) : b[s];
      EXPECT_DOUBLE_EQ(va[s], physical(t, ra));
      EXPECT_DOUBLE_EQ(vb[s], physical(t, rb));
      // ReadStep returns a whole row indexed by channel number, so element 2 is channel B, in
      // stored form without factor and offset.
      EXPECT_DOUBLE_EQ(o.file->ReadStep(static_cast<std::uint64_t>(s) + 1)[2], rb);
    }
  }
}

TEST(DiadagoRead, FirstValuePositionsInASharedFileAndLargeBlockReads) {
  // Two INT16 channels one after the other in one file, the second from value 300001: the
  // reads cross the 262,144-value blocks of the 524,288-byte cache.
  kvtest::TempDir dir;
  constexpr unsigned kCount = 300000;
  std::string bytes;
  // The pattern runs through the INT16 range in steps of 7 and wraps: k = 0 gives -32768 and k = 1
  // gives -32761. The lambda below repeats the formula, so a value can be predicted from its
  // position alone.
  for (unsigned k = 0; k < 2 * kCount; ++k) append<std::int16_t>(bytes, static_cast<std::int16_t>((k * 7) % 65536 - 32768));
  ExplicitChannel c1, c2;
  c1.name = "first";
  c2.name = "second";
  c1.count = c2.count = kCount;
  c1.first = 1;
  // File positions count from 1, so the second channel begins right after the 300000 values of the
  // first.
  c2.first = kCount + 1;
  kvtest::writeBytes(dir / "M.DAT", globalHeader() + implicitTime(0.001, kCount) + explicitChannel(c1) + explicitChannel(c2));
  kvtest::writeBytes(dir / "DATA.I16", bytes);
  Opened o = openDiadem(dir / "M.DAT");
  ASSERT_TRUE(o.header);
  auto expected = [](unsigned k) { return static_cast<double>(static_cast<std::int16_t>((k * 7) % 65536 - 32768)); };
  std::vector<double> a(kCount), b(kCount);
  double* outs[2] = {a.data(), b.data()};
  // Five samples more than exist are requested; the read is cut to the channel's length and
  // returns 300000, which also keeps it within the two output vectors.
  EXPECT_EQ(o.file->ReadBlockPhysical(1, kCount + 5, outs), kCount);
  // Indices 262143 and 262144 lie on either side of the first block edge of channel one; the other
  // two are the ends of the range. Channel two sits 300000 values further into the file, so its
  // own block edges fall elsewhere.
  for (unsigned k : {0u, 262143u, 262144u, kCount - 1}) {
    EXPECT_DOUBLE_EQ(a[k], expected(k));
    EXPECT_DOUBLE_EQ(b[k], expected(kCount + k));
  }
  // ReadValue counts samples from 1 and the pattern from 0, so sample 262145 is index 262144.
  EXPECT_DOUBLE_EQ(o.file->ReadValue(262145, 2), expected(kCount + 262144));
  EXPECT_DOUBLE_EQ(o.file->ReadValue(262144, 1), expected(262143));
}

// The bytes 01 02 show the meaning of the key: "High -> Low" puts the low byte first, 0x0201 =
// 513, and "Low -> High" the high byte first, 0x0102 = 258. Neither letter case nor the spaces
// around the arrow matter.
TEST(DiadagoRead, ByteOrderOfTheHeader) {
  struct Case {
    const char* order;
    double value;
  } cases[] = {{"High -> Low", 513.0}, {"high->LOW", 513.0}, {"Low -> High", 258.0}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.order);
    kvtest::TempDir dir;
    ExplicitChannel ch;
    ch.count = 1;
    kvtest::writeBytes(dir / "M.DAT", globalHeader(std::string("112,") + k.order + "\n") + explicitChannel(ch));
    kvtest::writeBytes(dir / "DATA.I16", std::string("\x01\x02", 2));
    Opened o = openDiadem(dir / "M.DAT");
    ASSERT_TRUE(o.header);
    EXPECT_DOUBLE_EQ(o.file->ReadValue(1, 1), k.value);
  }
}

// A key is three characters, padded with blanks, with its comma in the fourth place. A 102 line
// counts only directly after a "106,Memo" line, and each Memo admits one, so "second" is lost in
// the fourth case. The one-letter text x is not taken over either. The comment keeps a line feed
// after each line; the description drops the last one and, if the text has quotes, is just the
// first quoted part.
TEST(DiadagoHeader, GlobalKeysAndTheDescription) {
  struct Case {
    std::string keys;
    std::string origin, comment, description;
  } cases[] = {
      {"  1,ORIG\n", "ORIG", "", ""},
      {"1,ORIG\n", "", "", ""},  // no comma in the fourth place: not a key line
      {"102,lost\n", "", "", ""},
      {"106,Memo\n102,first line\n102,second\n", "", "first line\n", "first line"},
      {"106,Memo\n102,\"Messung 1\"\n", "", "\"Messung 1\"\n", "Messung 1"},
      {"106,Memo\n102,plain text\n106,Memo\n102,x\n106,Memo\n102,more\n", "", "plain text\nmore\n",
       "plain text\nmore"},
      {"106,Memo\n102,\"A\" and \"B\"\n", "", "\"A\" and \"B\"\n", "A"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.keys);
    kvtest::TempDir dir;
    ExplicitChannel ch;
    ch.count = 1;
    kvtest::writeBytes(dir / "M.DAT", globalHeader(k.keys) + explicitChannel(ch));
    // Two bytes are one INT16 value, exactly what the single channel claims; a shorter file would
    // be refused by ReadHeader and hide what is tested here.
    kvtest::writeBytes(dir / "DATA.I16", std::string(2, '\0'));
    Opened o = openDiadem(dir / "M.DAT");
    ASSERT_TRUE(o.header);
    EXPECT_EQ(o.file->GlobalHeader().origin, k.origin);
    EXPECT_EQ(o.file->GlobalHeader().comment, k.comment);
    EXPECT_EQ(o.file->Header().description, k.description);
  }
}

// Three sources of a rate meet here. Force has none of its own and takes the implicit step, 1 /
// 0.002 = 500. Zeit_1 is explicit and takes its rate from its minimum and maximum, keys 250 and
// 251. Timestamp takes it from its stored values, which lie 0.01 apart.
TEST(DiadagoHeader, RatesComeFromTheImplicitTimeChannel) {
  kvtest::TempDir dir;
  ExplicitChannel force, zeit, stamp;
  force.name = "Force";
  force.factor = "0.5";  // a scale, not a rate
  force.count = 3;
  zeit.name = "Zeit_1";
  zeit.count = 3;
  zeit.extra = "250,0\n251,0.004\n";
  stamp.name = "Timestamp";
  stamp.type = "REAL64";
  stamp.file = "TS.R64";
  stamp.count = 3;
  kvtest::writeBytes(dir / "M.DAT", globalHeader() + explicitChannel(force) + implicitTime(0.002, 3) +
                                        explicitChannel(zeit) + explicitChannel(stamp));
  // Force and Zeit_1 both start at value 1 of this file, so they share its first three values.
  kvtest::writeBytes(dir / "DATA.I16", std::string(12, '\0'));
  std::string ts;
  for (double t : {5.0, 5.01, 5.02}) append<double>(ts, t);
  kvtest::writeBytes(dir / "TS.R64", ts);
  Opened o = openDiadem(dir / "M.DAT");
  ASSERT_TRUE(o.header);
  CDiadago& f = *o.file;
  ASSERT_EQ(f.GetChannelCount(), 3);  // the implicit channel is no channel
  EXPECT_EQ(f.ImplicitCount(), 1);
  EXPECT_DOUBLE_EQ(f.GetSampleRate(1), 500.0);
  EXPECT_DOUBLE_EQ(f.GetChannelScale(1), 0.5);
  EXPECT_DOUBLE_EQ(f.GetSampleRate(2), 500.0);  // (3 - 1) / 0.004
  // 5.01 and 5.02 have no exact binary form, so the rate derived from them is only close to 100.
  EXPECT_NEAR(f.GetSampleRate(3), 100.0, 1e-9);
  EXPECT_DOUBLE_EQ(f.Header().sampleRate, 500.0);
  EXPECT_EQ(f.Channel(3)->diademTimestamp, 1);
  EXPECT_EQ(f.Channel(2)->diademTimestamp, 0);
}

// Three different steps mean two changes, yet one message is expected, and only with the flag set.
// The rate does not depend on the flag: the last step counts, 1 / 0.04 = 25.
TEST(DiadagoHeader, DifferentImplicitStepsWarnOnceWhenAsked) {
  kvtest::TempDir dir;
  ExplicitChannel ch;
  ch.count = 1;
  kvtest::writeBytes(dir / "M.DAT", globalHeader() + implicitTime(0.01, 1) + implicitTime(0.02, 1) +
                                        implicitTime(0.04, 1) + explicitChannel(ch));
  kvtest::writeBytes(dir / "DATA.I16", std::string(2, '\0'));
  for (int flag : {0, 1}) {
    kv::ScriptedUserReport report;
    // The report is declared before the scope that refers to it, so it is destroyed after it.
    kv::ScopedUserReport scope(report);
    CDiadago f{CFilename(dir / "M.DAT")};
    ASSERT_TRUE(f.Open(kRead, true));
    // The flag must be set before ReadHeader, since the steps are compared while the header is
    // read. That is why this test does not use openDiadem.
    f.SetHeaderReadFlag(flag);
    ASSERT_TRUE(f.ReadHeader(0));
    ASSERT_EQ(report.requests().size(), flag ? 1u : 0u);
    if (flag) {
      EXPECT_EQ(report.requests()[0].caption, "INFORMATION");
    }
    EXPECT_DOUBLE_EQ(f.GetSampleRate(1), 25.0);  // the last implicit step
  }
}

// Four channel headers go in and two channels come out. The one without an end line is dropped
// when the next header begins, and the one with a lower-case type is dropped as unknown. The
// lower-case kind "explicit" is accepted, and text between headers is skipped. The remaining
// channels are numbered without gaps.
TEST(DiadagoHeader, ChannelKeysAndDroppedHeaders) {
  kvtest::TempDir dir;
  ExplicitChannel a, b, c, d;
  a.name = "interrupted";
  b.name = "second";
  // These keys follow the regular ones, so the second 240 line replaces the offset "0" written
  // before it. With the comma as decimal sign, 1,5E+000 reads as 1.5.
  b.extra = "231,,\n240,1,5E+000\n";  // the decimal sign holds for the keys after it
  b.count = 2;
  c.name = "lower";
  c.type = "int16";  // keywords are compared exactly
  d.name = "fourth";
  d.count = 2;
  std::string interrupted = explicitChannel(a);
  // The end line is the last part of the text that explicitChannel builds, so erasing from there
  // to the end removes nothing else.
  interrupted.erase(interrupted.find("#ENDCHANNELHEADER"));
  std::string kindLower = explicitChannel(d);
  // 12 is the length of "210,EXPLICIT"; the replacement has the same length.
  kindLower.replace(kindLower.find("210,EXPLICIT"), 12, "210,explicit");
  kvtest::writeBytes(dir / "M.DAT", globalHeader() + interrupted + explicitChannel(b) + explicitChannel(c) +
                                        "ignored between headers\n" + kindLower);
  kvtest::writeBytes(dir / "DATA.I16", std::string(8, '\0'));
  Opened o = openDiadem(dir / "M.DAT");
  ASSERT_TRUE(o.header);
  CDiadago& f = *o.file;
  ASSERT_EQ(f.GetChannelCount(), 2);
  EXPECT_EQ(f.GetChannelName(1), "second");
  EXPECT_DOUBLE_EQ(f.GetChannelOffset(1), 1.5);
  EXPECT_EQ(f.GetChannelName(2), "fourth");
}

// Separates two kinds of refusal: with opens false Open itself fails, with true it succeeds and
// ReadHeader fails. The noise case gives its length of 12 explicitly because its leading zero byte
// would otherwise end the string at once.
TEST(DiadagoHeader, MalformedHeadersFailCleanly) {
  ExplicitChannel ok;
  ok.count = 1;
  ExplicitChannel ascii = ok;
  ascii.type = "ASCII";
  ExplicitChannel unknownKind = ok;
  std::string noKind = explicitChannel(unknownKind);
  noKind.replace(noKind.find("210,EXPLICIT"), 12, "210,SOMETHING");
  std::string unterminated = explicitChannel(ok);
  unterminated.erase(unterminated.find("#ENDCHANNELHEADER"));
  struct Case {
    const char* what;
    std::string text;
    bool opens;
  } cases[] = {
      {"empty file", "", false},
      {"no channel header", globalHeader(), false},
      {"binary noise", std::string("\x00\xff\x13\x37garbage\x00", 12), false},
      {"no global end", "DIAEXTENDED\n#BEGINGLOBALHEADER\n  1,X\n" + explicitChannel(ok), true},
      {"no global begin", "DIAEXTENDED\n#ENDGLOBALHEADER\n" + explicitChannel(ok), true},
      {"ASCII channel", globalHeader() + explicitChannel(ascii), true},
      {"implicit channels only", globalHeader() + implicitTime(0.1, 5) + implicitTime(0.1, 5), true},
      {"unknown kind", globalHeader() + noKind, true},
      {"unterminated channel", globalHeader() + unterminated, true},
      {"key lines of nonsense", globalHeader() + "#BEGINCHANNELHEADER\n,,,,\n999,\nabc,def\n#ENDCHANNELHEADER\n", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    kvtest::TempDir dir;
    kvtest::writeBytes(dir / "M.DAT", k.text);
    // The data file is present and long enough for one INT16 value, so a refusal comes from the
    // header text and not from absent data.
    kvtest::writeBytes(dir / "DATA.I16", std::string(2, '\0'));
    kv::ScriptedUserReport report;
    kv::ScopedUserReport scope(report);
    Opened o = openDiadem(dir / "M.DAT");
    EXPECT_EQ(o.open, k.opens);
    EXPECT_FALSE(o.header);
    // A message is required here only for files that Open refuses.
    if (!k.opens) {
      EXPECT_FALSE(report.texts().empty());
    }
  }
}

// Implicit channels describe a time axis but are not counted as channels, so a header with nothing
// else has none to offer. ReadHeader must fail with exactly one message.
TEST(DiadagoHeader, OnlyImplicitChannelsNameTheFailure) {
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "M.DAT", globalHeader() + implicitTime(0.1, 5));
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  Opened o = openDiadem(dir / "M.DAT");
  EXPECT_TRUE(o.open);
  EXPECT_FALSE(o.header);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_NE(report.texts()[0].find(": Fehler beim Lesen der Datei"), std::string::npos);
}

// The 24 bytes hold the three REAL64 values that the count claims, so the header is accepted; only
// the row position of four billion is out of reach. The read must then return 0 samples and report
// once, not once per sample.
TEST(DiadagoData, AnAbsurdBlockPositionFailsTheRead) {
  kvtest::TempDir dir;
  ExplicitChannel ch;
  ch.count = 3;
  ch.storage = "BLOCK";
  ch.type = "REAL64";
  ch.first = 4000000000u;
  kvtest::writeBytes(dir / "M.DAT", globalHeader() + explicitChannel(ch));
  kvtest::writeBytes(dir / "DATA.I16", std::string(24, '\0'));
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  Opened o = openDiadem(dir / "M.DAT");
  ASSERT_TRUE(o.header);
  std::vector<double> v(3);
  EXPECT_EQ(o.file->ReadChannelPhysical(1, 1, 3, v.data()), 0u);
  EXPECT_EQ(report.texts().size(), 1u);
}

// A channel whose data file is missing is refused with the file when the header is read, named
// in the message: four billion claimed samples never size a pass over values that do not exist,
// also when another channel's data file is there.
TEST(DiadagoData, AMissingDataFileRefusesTheFile) {
  for (bool withOther : {false, true}) {
    SCOPED_TRACE(withOther);
    kvtest::TempDir dir;
    ExplicitChannel here, gone;
    here.count = 2;
    here.type = "REAL32";
    here.file = "HERE.R32";
    gone.count = 4000000000u;
    gone.type = "REAL32";
    gone.file = "GONE.R32";
    gone.name = "Zweiter";
    kvtest::writeBytes(dir / "HERE.R32", std::string(8, '\0'));
    kvtest::writeBytes(dir / "M.DAT",
                       globalHeader() + (withOther ? explicitChannel(here) : std::string()) + explicitChannel(gone));
    kv::ScriptedUserReport report;
    kv::ScopedUserReport scope(report);
    Opened o = openDiadem(dir / "M.DAT");
    ASSERT_TRUE(o.open);
    EXPECT_FALSE(o.header);
    ASSERT_EQ(report.texts().size(), 1u);
    EXPECT_NE(report.texts()[0].find("GONE.R32"), std::string::npos) << report.texts()[0];
  }
}

// The counts are outside input: a data file shorter than its channels claim is refused when the
// header is read, named in the message; one that holds them exactly opens.
TEST(DiadagoData, ADataFileShorterThanItsCountsIsRefused) {
  // The field first is used only by the CHANNEL cases; the BLOCK cases set positions 1 and 2
  // themselves, hence the 0 in their rows.
  struct Case {
    const char* storage;
    unsigned first;
    std::size_t bytes;  // of the data file
    bool opens;
  };
  // Channel-wise: 4 values from position 3 need 12 bytes. Block-wise: two channels of 3 rows of
  // 4 bytes, the second at byte 2 of its row, need 12 bytes.
  for (const Case& c : {Case{"CHANNEL", 3, 12, true}, Case{"CHANNEL", 3, 11, false},
                        Case{"BLOCK", 0, 12, true}, Case{"BLOCK", 0, 11, false}}) {
    SCOPED_TRACE(std::string(c.storage) + " " + std::to_string(c.bytes));
    kvtest::TempDir dir;
    ExplicitChannel a, b;
    a.storage = b.storage = c.storage;
    if (std::string(c.storage) == "CHANNEL") {
      a.count = 4;
      a.first = c.first;
      kvtest::writeBytes(dir / "M.DAT", globalHeader() + explicitChannel(a));
    } else {
      a.count = b.count = 3;
      a.first = 1;
      b.first = 2;
      b.name = "Zweiter";
      kvtest::writeBytes(dir / "M.DAT", globalHeader() + explicitChannel(a) + explicitChannel(b));
    }
    kvtest::writeBytes(dir / "DATA.I16", std::string(c.bytes, '\x01'));
    kv::ScriptedUserReport report;
    kv::ScopedUserReport scope(report);
    Opened o = openDiadem(dir / "M.DAT");
    ASSERT_TRUE(o.open);
    EXPECT_EQ(o.header, c.opens);
    if (c.opens) {
      EXPECT_TRUE(report.texts().empty());
    } else {
      ASSERT_EQ(report.texts().size(), 1u);
      EXPECT_NE(report.texts()[0].find("DATA.I16"), std::string::npos) << report.texts()[0];
    }
  }
}

// ---- New files -------------------------------------------------------------------------------

namespace {

// A source of another format: two 16-bit channels with a scale.
CInputfile::HEADER otherSource() {
  CInputfile::HEADER h;
  h.channelCount = 2;
  h.sampleCount = 10;
  h.fileTypeCode = FT_LURAN;
  // Entry 0 is not a channel; numbering starts at 1, so two channels need three entries.
  h.channels.resize(3);
  h.channels[1].name = "Force";
  h.channels[1].unit = "kN";
  h.channels[2].name = "Moment";
  return h;
}

}  // namespace

// Follows a new file through its whole life: the source is converted to REAL32, both channels are
// written one after the other into a single data file, and the result is compared first as raw
// bytes and then through a fresh reader.
TEST(DiadagoWrite, NewFileFromAnotherFormatRoundTrip) {
  kvtest::TempDir dir;
  constexpr std::uint64_t kCount = 140000;  // more values than one 131,072-float block
  {
    CDiadago f(CFilename(dir / "TEST.DAT"));
    ASSERT_TRUE(f.Open(kCreate, true));
    CInputfile::HEADER src = otherSource();
    f.InitNewFile(0, &src, 2, kCount, FT_LURAN, 0, 1);
    EXPECT_EQ(f.GetDataType(), 2);
    EXPECT_DOUBLE_EQ(f.Header().sampleRate, 1.0);
    EXPECT_EQ(f.Channel(1)->dataFileName, "TEST.R32");
    EXPECT_EQ(f.Channel(2)->dataFileName, "TEST.R32");
    // The rate is 1.0 after InitNewFile and has to be set before WriteHeader, which stores it as
    // the implicit channel's step.
    f.SetSampleRate(3000.0);
    // PrepareLayout assigns each channel its first position in the data file: 1, and 140001 after
    // the 140000 values of channel 1. It comes before WriteHeader because the header records these
    // positions.
    f.PrepareLayout();
    EXPECT_EQ(f.Channel(1)->diademFirstValue, 1);
    EXPECT_EQ(f.Channel(2)->diademFirstValue, static_cast<std::int64_t>(kCount) + 1);
    f.WriteHeader(0, 0);
    f.AllocateBuffers(nullptr, 0, 0);
    std::vector<double> step(3);
    for (std::uint64_t s = 1; s <= kCount; ++s) {
      step[1] = static_cast<double>(s) * 0.5;
      step[2] = -static_cast<double>(s);
      ASSERT_TRUE(f.WriteStepPhysical(s, step.data()));
    }
    // The extremes are known only once the samples are written, so the header is written a second
    // time; this is how 140000 * 0.5 = 70000 and -140000 get into keys 251 and 250.
    f.CalcStatistics(nullptr, nullptr, nullptr);
    f.WriteHeader(0, 0);
    // Closing inside this block finishes the files before the test reads their bytes.
    f.Close();
  }
  const std::string data = kvtest::readBytes(dir / "TEST.R32");
  ASSERT_EQ(data.size(), 2 * kCount * 4);
  EXPECT_EQ(at<float>(data, 0), 0.5f);
  // The last value of channel 1 starts at byte 559996, and channel 2 follows at 560000.
  EXPECT_EQ(at<float>(data, (kCount - 1) * 4), static_cast<float>(kCount) * 0.5f);
  EXPECT_EQ(at<float>(data, kCount * 4), -1.0f);
  const std::string header = kvtest::readBytes(dir / "TEST.DAT");
  EXPECT_EQ(header.rfind("DIAEXTENDED  {@:ENGLISH\r\n#BEGINGLOBALHEADER\r\n102,created by KOLVAR-Lab\r\n", 0), 0u);
  // 1 / 3000 is written with 17 significant digits so that the reader gets the rate of 3000 back
  // exactly; the six decimals used for other keys would lose it.
  EXPECT_NE(header.find("\r\n241,3.3333333333333332E-004\r\n"), std::string::npos);
  EXPECT_NE(header.find("\r\n251,7.000000E+004\r\n"), std::string::npos);   // statistics maximum
  EXPECT_NE(header.find("\r\n250,-1.400000E+005\r\n"), std::string::npos);
  EXPECT_NE(header.find("\r\n241,1.000000E+000\r\n"), std::string::npos);
  EXPECT_EQ(header.find("\n\n"), std::string::npos);  // every line ends in CR LF

  Opened o = openDiadem(dir / "TEST.DAT");
  ASSERT_TRUE(o.header);
  EXPECT_EQ(o.file->GetChannelCount(), 2);
  EXPECT_EQ(o.file->GetChannelName(1), "Force");
  EXPECT_DOUBLE_EQ(o.file->GetSampleRate(-1), 3000.0);
  const std::vector<double> a = readPhysical(*o.file, 1, 1, kCount), b = readPhysical(*o.file, 2, 1, kCount);
  // Samples 131072 and 131073 are the last of the first block of floats and the first of the next.
  for (std::uint64_t s : {1u, 131072u, 131073u, 140000u}) {
    EXPECT_DOUBLE_EQ(a[s - 1], static_cast<double>(s) * 0.5);
    EXPECT_DOUBLE_EQ(b[s - 1], -static_cast<double>(s));
  }
}

namespace {

// A DIAdem-style source of every type, stored as `storage` (1 CHANNEL, 2 BLOCK).
CInputfile::HEADER everyType(int storage) {
  CInputfile::HEADER h;
  const int codes[] = {DS_STORE_UINT8, DS_STORE_INT16, DS_STORE_UINT16, DS_STORE_INT32,
                       DS_STORE_UINT32, DS_STORE_FLOAT32, DS_STORE_FLOAT64, DS_STORE_INT32};
  h.channelCount = 8;
  h.fileTypeCode = FT_DIADEM;
  h.channels.resize(9);
  for (int c = 1; c <= 8; ++c) {
    DS_Typ& d = h.channels[static_cast<std::size_t>(c)];
    CDiadago::ApplyStorage(d, codes[c - 1]);
    d.diademStorage = storage;
    d.name = c == 3 ? "" : "channel name of twenty";
    d.scale = 0.5;
    d.offset = 10.0;
  }
  auto global = std::make_unique<DIADAGO_GLOBALHEADER>();
  global->origin = "RIG 7";
  global->comment = "line one\nline two";
  // The header owns the global part through this pointer, so origin and comment travel with the
  // source.
  h.additional = std::move(global);
  return h;
}

// Gives the stored value for a channel and a sample counted from 1. The 1- and 2-byte types wrap
// by modulo; the 4-byte integers start next to a limit of their range and move inwards, which
// holds for counts far above the 70000 used here. Channel 5 stays above the signed range, and s /
// 3 fills the whole mantissa of a REAL64.
double rawValue(int c, std::uint64_t s) {
  switch (c) {
    case 1: return static_cast<double>(s % 256);
    case 2: return static_cast<double>(static_cast<std::int64_t>(s % 65536) - 32768);
    case 3: return static_cast<double>(65535 - s % 65536);
    case 4: return -2147483648.0 + static_cast<double>(s);
    case 5: return 4294967295.0 - static_cast<double>(s);
    case 6: return static_cast<double>(s) * 0.25;
    case 7: return static_cast<double>(s) / 3.0;
    default: return 2147483647.0 - static_cast<double>(s);
  }
}

// The order of calls matters: InitNewFile sets up the channels, then rate and layout are fixed,
// then the header is written, and only then buffers and samples follow. WriteStep takes stored
// values, without scaling. The return type is void because ASSERT_TRUE leaves the function with a
// plain return.
void writeEveryType(const std::filesystem::path& path, int storage, std::uint64_t count) {
  CDiadago f{CFilename(path)};
  ASSERT_TRUE(f.Open(kCreate, true));
  CInputfile::HEADER src = everyType(storage);
  f.InitNewFile(0, &src, 8, count, FT_DIADEM, 0, 256);
  f.SetSampleRate(100.0);
  f.PrepareLayout();
  f.WriteHeader(0, 0);
  f.AllocateBuffers(nullptr, 0, 0);
  std::vector<double> step(9);
  for (std::uint64_t s = 1; s <= count; ++s) {
    for (int c = 1; c <= 8; ++c) step[static_cast<std::size_t>(c)] = rawValue(c, s);
    ASSERT_TRUE(f.WriteStep(s, step.data()));
  }
  f.Close();
}

}  // namespace

TEST(DiadagoWrite, EveryTypeInBothStorageKindsRoundTrip) {
  constexpr std::uint64_t kCount = 70000;  // several blocks for the 1- and 2-byte types
  for (int storage : {1, 2}) {
    SCOPED_TRACE(storage == 1 ? "CHANNEL" : "BLOCK");
    kvtest::TempDir dir;
    writeEveryType(dir / "ALL.DAT", storage, kCount);
    // A file with one channel must hold a whole number of bytes per sample: 70000 for WORD8,
    // 560000 for REAL64.
    for (const char* ext : {".W8", ".I16", ".W16", ".W32", ".R32", ".R64"})
      EXPECT_EQ(kvtest::readBytes(dir / (std::string("ALL") + ext)).size() % kCount, 0u) << ext;
    // The two INT32 channels share ALL.I32: one after the other, or interleaved.
    const std::string i32 = kvtest::readBytes(dir / "ALL.I32");
    ASSERT_EQ(i32.size(), 2 * kCount * 4);
    // Channel 8 starts after the 280000 bytes of channel 4, or, when interleaved, right after its
    // first 4-byte value.
    const std::size_t second = storage == 1 ? kCount * 4 : 4;
    EXPECT_EQ(at<std::int32_t>(i32, 0), static_cast<std::int32_t>(rawValue(4, 1)));
    EXPECT_EQ(at<std::int32_t>(i32, second), static_cast<std::int32_t>(rawValue(8, 1)));

    Opened o = openDiadem(dir / "ALL.DAT");
    ASSERT_TRUE(o.header);
    CDiadago& f = *o.file;
    ASSERT_EQ(f.GetChannelCount(), 8);
    EXPECT_EQ(f.GetDataType(), 256);
    EXPECT_EQ(f.GetChannelName(3), "CH 3:");
    // The first 16 characters end in a blank, which the written header line still has and the
    // reader removes.
    EXPECT_EQ(f.GetChannelName(1), "channel name of");  // cut to 16 characters
    EXPECT_EQ(f.GlobalHeader().origin, "RIG 7");
    for (int c = 1; c <= 8; ++c) {
      SCOPED_TRACE(c);
      EXPECT_DOUBLE_EQ(f.GetChannelOffset(c), 10.0);
      // 32768 and 65537 lie around the wrap of the 16-bit patterns, and 70000 is the last sample.
      for (std::uint64_t s : {1u, 2u, 32768u, 65537u, 70000u})
        EXPECT_DOUBLE_EQ(f.ReadValue(s, c), rawValue(c, s)) << s;
    }
  }
}

// With four samples, the second INT32 channel starts at value 5, hence "221,5". The extremes read
// NOT CALCULATED because writeEveryType does not call CalcStatistics, and the rate of 100 appears
// as the step 0.01.
TEST(DiadagoWrite, HeaderTextOfANewFile) {
  kvtest::TempDir dir;
  writeEveryType(dir / "ALL.DAT", 1, 4);
  const std::string h = kvtest::readBytes(dir / "ALL.DAT");
  for (const char* line : {"\r\n  1,RIG 7\r\n", "\r\n102,line one\r\n", "\r\n102,line two\r\n",
                           "\r\n112,High -> Low\r\n", "\r\n#ENDGLOBALHEADER\r\n", "\r\n200,CH 3: \r\n",
                           "\r\n200,channel name of \r\n", "\r\n214,WORD8\r\n", "\r\n211,ALL.W8\r\n",
                           "\r\n240,1.000000E+001\r\n", "\r\n241,5.000000E-001\r\n", "\r\n222,8\r\n",
                           "\r\n221,5\r\n", "\r\n253,NOT CALCULATED\r\n", "\r\n210,IMPLICIT\r\n",
                           "\r\n241,1.0000000000000000E-002\r\n"})
    EXPECT_NE(h.find(line), std::string::npos) << line;
}

// WriteStepPhysical must undo the scaling before it stores: (30 - 10) / 0.5 = 40. Reading in both
// forms shows that the file holds 40 and that the header still carries the factor and offset. Only
// the five integer types are compared.
TEST(DiadagoWrite, UnsignedChannelsKeepTheirScalingThroughPhysicalValues) {
  kvtest::TempDir dir;
  {
    CDiadago f(CFilename(dir / "U.DAT"));
    ASSERT_TRUE(f.Open(kCreate, true));
    CInputfile::HEADER src = everyType(1);
    f.InitNewFile(0, &src, 8, 3, FT_DIADEM, 0, 256);
    f.PrepareLayout();
    f.WriteHeader(0, 0);
    f.AllocateBuffers(nullptr, 0, 0);
    for (std::uint64_t s = 1; s <= 3; ++s) {
      std::vector<double> step(9, 30.0);  // physical 30 = raw 40 * 0.5 + 10
      ASSERT_TRUE(f.WriteStepPhysical(s, step.data()));
    }
    f.Close();
  }
  Opened o = openDiadem(dir / "U.DAT");
  ASSERT_TRUE(o.header);
  for (int c : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE(c);
    EXPECT_DOUBLE_EQ(o.file->ReadValue(2, c), 40.0);
    EXPECT_DOUBLE_EQ(o.file->ReadValuePhysical(2, c), 30.0);
  }
}

// Nothing is opened or written; names and positions result from InitNewFile, the type changes and
// PrepareLayout alone. The name is the header file's stem with an extension that follows the
// storage type, so a change of type also moves the channel to another data file.
TEST(DiadagoWrite, DataFileNamesPerType) {
  kvtest::TempDir dir;
  CDiadago f(CFilename(dir / "TEST.DAT"));
  CInputfile::HEADER src = everyType(1);
  f.InitNewFile(0, &src, 8, 5, FT_DIADEM, 0, 256);
  const char* names[] = {"TEST.W8", "TEST.I16", "TEST.W16", "TEST.I32", "TEST.W32", "TEST.R32", "TEST.R64", "TEST.I32"};
  for (int c = 1; c <= 8; ++c) EXPECT_EQ(f.Channel(c)->dataFileName, names[c - 1]);
  f.SetChannelDataType(2, 2048);
  EXPECT_EQ(f.GetChannelStorageType(2), DS_STORE_FLOAT32);
  EXPECT_EQ(f.Channel(2)->dataFileName, "TEST.R32");
  DS_Typ templ;
  templ.name = "Template";
  templ.unit = "mm";
  // A template from a DIAdem-style source passes on its name and unit. From another format, as in
  // the second call, the channel gets the defaults and REAL32 storage.
  f.InitChannel(1, &templ, FT_DIADEM, 0);
  EXPECT_EQ(f.GetChannelName(1), "Template");
  EXPECT_EQ(f.GetChannelUnit(1), "mm");
  f.InitChannel(1, &templ, FT_LURAN, 0);
  EXPECT_EQ(f.GetChannelName(1), "Kanal");
  EXPECT_EQ(f.GetChannelUnit(1), "Einheit");
  EXPECT_EQ(f.Channel(1)->dataFileName, "TEST.R32");
  f.PrepareLayout();
  // CHANNEL storage: each type's channels follow each other in that type's file.
  EXPECT_EQ(f.Channel(1)->diademFirstValue, 1);
  // Channels 1, 2 and 6 are now REAL32 with five samples each and start at 1, 6 and 11. Channel 8
  // is the second INT32 channel after channel 4, so it starts at 6 in its own file.
  EXPECT_EQ(f.Channel(2)->diademFirstValue, 6);
  EXPECT_EQ(f.Channel(6)->diademFirstValue, 11);
  EXPECT_EQ(f.Channel(8)->diademFirstValue, 6);
}
