// The base operations of CInputfile, over an in-memory format.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MemoryFormat.h"
#include "core/general/Abort.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

// Each value becomes a row of its own, so column({3, 7}) is {{3}, {7}}: two steps of one channel,
// in the step-by-channel layout the in-memory format takes.
std::vector<std::vector<double>> column(std::initializer_list<double> values) {
  std::vector<std::vector<double>> rows;
  for (double v : values) rows.push_back({v});
  return rows;
}

// The fraction is dropped towards zero first, then the low 16 bits are kept as a signed number.
// 40000 is 0x9C40, which reads back as 40000 - 65536 = -25536; nothing is clipped to 32767.
TEST(SampleBuffers, Int16StoresLow16BitsOfTheTruncatedValue) {
  CInputfile::MESSWERTE_INT16 buffer(4);
  const struct { double in; std::int16_t out; } cases[] = {
      {1.9, 1}, {-1.9, -1}, {32768.0, -32768}, {40000.0, -25536}, {-1.7, -1}};
  for (const auto& c : cases) {
    buffer.SetValue(0, c.in);
    EXPECT_EQ(buffer.GetRaw(0), c.out) << c.in;
    EXPECT_EQ(buffer.GetValue(0), c.out) << c.in;
  }
}

TEST(SampleBuffers, FloatRoundsToNearestSingle) {
  CInputfile::MESSWERTE_FLOAT buffer(1);
  buffer.SetValue(0, 0.1);
  // Widening a float to double is exact, so the value read back can be compared for equality with
  // 0.1f.
  EXPECT_EQ(buffer.GetValue(0), static_cast<double>(0.1f));
  EXPECT_NEAR(buffer.GetValue(0), 0.100000001490116, 1e-15);
}

TEST(SampleBuffers, ReadFromStopsAtTheEndOfTheArray) {
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "b.bin", std::string(1000, '\x01'));
  CFile f;
  ASSERT_TRUE(f.Open(CFilename(dir / "b.bin"), CFile::modeRead));
  CInputfile::MESSWERTE_INT16 buffer(10);
  // The result counts bytes: only elements 8 and 9 are left of the ten, at two bytes each, so 4.
  EXPECT_EQ(buffer.ReadFrom(f, 8, 8), 4u);  // two elements fit from element 8
  EXPECT_EQ(buffer.GetRaw(9), 0x0101);
  // A start past the last element, index 9, stores nothing and returns 0 instead of failing.
  EXPECT_EQ(buffer.ReadFrom(f, 100, 10), 0u);

  // This buffer has no size of its own beforehand, so the whole request is read: 100 elements of
  // two bytes give 200.
  CInputfile::DATA_VALUES_IMPL<std::int16_t> values;
  f.SeekToBegin();
  EXPECT_EQ(values.ReadFrom(f, 100), 200u);
}

TEST(SampleBuffers, DataValuesAllocateOnFirstStore) {
  CInputfile::DATA_VALUES_IMPL<std::uint32_t> u32;
  // The third argument is the element count to allocate. The first store fixes it, which is why
  // Count() is 10 after element 3 alone was set.
  u32.SetValue(3, 4294967295.0, 10);
  EXPECT_EQ(u32.Count(), 10u);
  EXPECT_EQ(u32.TypedData()[3], 0xFFFFFFFFu);
  EXPECT_EQ(u32.GetValue(3), 4294967295.0);
  CInputfile::DATA_VALUES_IMPL<std::int16_t> i16;
  i16.SetValue(0, 40000.0, 1);
  EXPECT_EQ(i16.GetValue(0), -25536.0);
  // 2^30 floats of four bytes come to 2^32 bytes. Such a request has to end in std::bad_alloc and
  // not in a buffer smaller than asked for.
  EXPECT_THROW(CInputfile::MESSWERTE_FLOAT(std::size_t{1} << 30), std::bad_alloc);
}

// Channel numbers start at 1 and record 0 belongs to no channel, so the vector holds one entry
// more than there are channels. A number past the end gives a null pointer, and the largest count
// over no channels is 0.
TEST(InputfileModel, NewFileWithoutChannelsHasOnlyRecordZero) {
  CMemoryFormat f(0, {});
  EXPECT_EQ(f.Header().channels.size(), 1u);
  EXPECT_NE(f.Channel(0), nullptr);
  EXPECT_EQ(f.Channel(1), nullptr);
  EXPECT_EQ(f.GetSampleCount(-1), 0u);
}

// Channel -1 asks for the largest value over the channels, here 20 out of 10, 20 and 15.
TEST(InputfileModel, LargestCountAndRateOverChannels) {
  CMemoryFormat f(3, {});
  f.Channel(1)->sampleCount = 10;
  f.Channel(2)->sampleCount = 20;
  f.Channel(3)->sampleCount = 15;
  EXPECT_EQ(f.GetSampleCount(-1), 20u);
  EXPECT_EQ(f.GetSampleCount(3), 15u);
  // With no rate in the header and every channel below 1, the answer is 1.0 and not the largest
  // rate, 0.5. As soon as channel 3 has 400, that maximum is returned, while asking for channel 2
  // still gives its own 0.25.
  f.Header().sampleRate = 0.0;
  f.Channel(1)->sampleRate = 0.5;
  f.Channel(2)->sampleRate = 0.25;
  f.Channel(3)->sampleRate = 0.25;
  EXPECT_EQ(f.GetSampleRate(0), 1.0);
  f.Channel(3)->sampleRate = 400.0;
  EXPECT_EQ(f.GetSampleRate(-1), 400.0);
  EXPECT_EQ(f.GetSampleRate(2), 0.25);
}

// Without a width the trailing blanks go; with one the text is padded or cut to exactly that many
// characters. The second name takes seven bytes in UTF-8 but six characters, so a width counted in
// bytes would split its last letter.
TEST(InputfileModel, ChannelTextsTrimmedOrFittedToWidth) {
  CMemoryFormat f(2, {});
  f.SetChannelName(1, "Force  ");
  f.SetChannelName(2, "Kraft\xC3\xA4");  // "Kraftä": the width counts the 8-bit characters
  EXPECT_EQ(f.GetChannelName(1), "Force");
  EXPECT_EQ(f.GetChannelName(1, 8), "Force   ");
  EXPECT_EQ(f.GetChannelName(1, 3), "For");
  EXPECT_EQ(f.GetChannelName(2, 6), "Kraft\xC3\xA4");
  EXPECT_EQ(f.GetChannelName(3), "");
}

// A name is listed when it differs from that of the channel before, so a, a, b, b, c gives three.
// The list starts with an empty entry, which puts the names at 1 to the returned count.
TEST(InputfileModel, DataFileNamesListEachChangeOnce) {
  CMemoryFormat f(5, {});
  const char* names[] = {"a", "a", "b", "b", "c"};
  for (int c = 1; c <= 5; ++c) f.Channel(c)->dataFileName = names[c - 1];
  std::vector<std::string> list;
  EXPECT_EQ(f.GetDataFileNames(list), 3);
  EXPECT_EQ(list, (std::vector<std::string>{"", "a", "b", "c"}));
  CMemoryFormat one(1, {});
  one.Channel(1)->dataFileName = "a";
  // The same list is passed again: its four old entries must be replaced, not added to.
  EXPECT_EQ(one.GetDataFileNames(list), 1);
  EXPECT_EQ(list, (std::vector<std::string>{"", "a"}));
}

// Steps count from 1 and a frame covers 2048 of them, so the frame is (index - 1) / 2048: step
// 2048 is still in frame 0, and 4097 gives 4096 / 2048 = 2. Index 0 is taken as frame 0 and must
// not wrap around.
TEST(InputfileModel, ReadPositionCountsFramesOfOneGroup) {
  CMemoryFormat f(1, {});
  const struct { std::uint64_t index; std::int64_t frame; } cases[] = {
      {0, 0}, {1, 0}, {2048, 0}, {2049, 1}, {4097, 2}};
  for (const auto& c : cases) EXPECT_EQ(f.SetReadPosition(c.index), c.frame) << c.index;
}

TEST(InputfileModel, SettersIgnoreChannelsAboveN) {
  CMemoryFormat f(2, {});
  // This is a copy, not a reference, so the loop at the end can tell whether a setter for channel
  // 3 wrote into one of the existing records.
  const std::vector<DS_Typ> before = f.Header().channels;
  f.SetChannelBitShift(3, 4);
  f.SetChannelFullScale(3, 10, -10);
  f.SetChannelRange(3, 10, -10, 1);
  f.SetChannelName(3, "x");
  f.SetChannelPreLoad(3, 1.0);
  f.SetChannelScale(3, 2.0, 1.0);
  ASSERT_EQ(f.Header().channels.size(), before.size());
  // Getters for a channel that does not exist answer with defaults: shift 0, scale 1 and 16 bits.
  EXPECT_EQ(f.GetChannelBitShift(3), 0);
  EXPECT_EQ(f.GetChannelScale(3), 1.0);
  EXPECT_EQ(f.GetChannelBits(3), 16);
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(f.Header().channels[i].scale, before[i].scale);
    EXPECT_EQ(f.Header().channels[i].name, before[i].name);
  }
}

// The target starts without channels and grows to records 0 to 3. The source has only two
// channels, so the third is filled from channel 1 and is named "A" too. The map number 7 is left
// behind and the default stays. A null target is refused with false.
TEST(InputfileModel, CopyHeaderFillsMissingChannelsFromChannelOne) {
  CMemoryFormat src(2, {});
  src.SetChannelName(1, "A");
  src.SetChannelName(2, "B");
  src.SetChannelMapNumber(2, 7);
  src.Header().sampleRate = 50.0;
  CMemoryFormat dst(0, {});
  ASSERT_TRUE(dst.CopyHeader(&dst.Header(), &src.Header(), 3));
  ASSERT_EQ(dst.Header().channels.size(), 4u);
  EXPECT_EQ(dst.Header().channels[1].name, "A");
  EXPECT_EQ(dst.Header().channels[2].name, "B");
  EXPECT_EQ(dst.Header().channels[3].name, "A");
  EXPECT_EQ(dst.Header().channels[2].mapNumber, DS_Typ().mapNumber);  // not carried
  EXPECT_EQ(dst.Header().sampleRate, 50.0);
  EXPECT_FALSE(dst.CopyHeader(nullptr, &src.Header(), 1));
}

TEST(InputfileModel, OpenFailureShowsThePathAndTheCause) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  kvtest::TempDir dir;
  CMemoryFormat f(1, {});
  CFilename missing(dir / "nothing.RMS");
  f.SetMainPath(missing);
  EXPECT_FALSE(f.Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true));
  // This has to be an ASSERT, because the lines below index the first request.
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].caption, "Fehler! ");
  EXPECT_EQ(report.requests()[0].icon, kv::MsgIcon::Error);
  EXPECT_EQ(report.requests()[0].text,
            missing + ": konnte Datei nicht öffnen !!\nDatei nicht gefunden!");
}

// ---- Scaling ---------------------------------------------------------------------------------

TEST(ChannelScaling, RangeGivesScaleOffsetAndPreLoad) {
  // Type 1 has raw values from -32768 to 32767, type 4 from 0 to 65535. For the range 10 to 0 both
  // get the scale 10 / 65536, but the offset is the value at raw 0: the middle, 5, when signed,
  // and the lower limit, 0, when unsigned. The preload is the middle of the range for either type,
  // such as (12 + 2) / 2 = 7.
  const struct {
    int type;
    double a, b;
    double scale, offset, fullScale, preLoad;
  } cases[] = {
      {1, 10, -10, 20.0 / 65536, 0.0, 20.0, 0.0},
      {1, 10, 0, 10.0 / 65536, 5.0, 10.0, 5.0},
      {4, 10, 0, 10.0 / 65536, 0.0, 10.0, 5.0},
      {4, 12, 2, 10.0 / 65536, 2.0, 10.0, 7.0},
  };
  for (const auto& c : cases) {
    CMemoryFormat f(1, {});
    f.SetChannelDataType(1, c.type);
    f.SetChannelRange(1, c.a, c.b, 1.0);
    const DS_Typ& d = *f.Channel(1);
    EXPECT_DOUBLE_EQ(d.scale, c.scale) << c.type << " " << c.a << " " << c.b;
    EXPECT_DOUBLE_EQ(d.offset, c.offset) << c.type << " " << c.a << " " << c.b;
    EXPECT_DOUBLE_EQ(d.fullScale, c.fullScale);
    EXPECT_DOUBLE_EQ(d.preLoad, c.preLoad);
    // The range maps onto the raw range: its ends are the physical values of raw min and max + 1.
    EXPECT_NEAR(f.RawToPhysical(1, static_cast<double>(d.rawMin)), c.b, 1e-12);
    EXPECT_NEAR(f.RawToPhysical(1, static_cast<double>(d.rawMax + 1)), c.a, 1e-12);
  }
}

// The full scale is twice the larger magnitude, so the range is symmetric around zero: -3 and 2
// give 2 * 3 = 6. Two zero limits would give a scale of zero, so 20 is used instead.
TEST(ChannelScaling, FullScaleFromTheLargerLimit) {
  CMemoryFormat f(1, {});
  f.SetChannelDataType(1, 1);
  f.SetChannelFullScale(1, -3, 2);
  EXPECT_DOUBLE_EQ(f.Channel(1)->fullScale, 6.0);
  EXPECT_DOUBLE_EQ(f.Channel(1)->scale, 6.0 / 65536);
  f.SetChannelFullScale(1, 0, 0);
  EXPECT_DOUBLE_EQ(f.Channel(1)->fullScale, 20.0);
}

// One raw step is 20 / 65536, so 5.0 becomes 16384 and 15.0 becomes 49152, which is above the
// signed maximum. With clipping the result is 32767. Without it the value comes back as computed,
// and the overflow and its channel are remembered if tracking is on.
TEST(ChannelScaling, PhysicalToRawClipsAndTracksOverflow) {
  CMemoryFormat f(1, {});
  f.SetChannelDataType(1, 1);
  f.SetChannelRange(1, 10, -10, 1.0);
  EXPECT_DOUBLE_EQ(f.PhysicalToRaw(1, 15.0, true), 32767.0);
  f.EnableOverflowTracking(true);
  EXPECT_DOUBLE_EQ(f.PhysicalToRaw(1, 5.0, false), 16384.0);
  EXPECT_FALSE(f.HasOverflow());
  EXPECT_DOUBLE_EQ(f.PhysicalToRaw(1, 15.0, false), 49152.0);
  EXPECT_TRUE(f.HasOverflow());
  EXPECT_EQ(f.OverflowChannel(), 1);
}

// The upper limit is taken at raw max + 1, hence 32768 * 0.5 + 1 = 16385. File type 300 starts 15
// raw steps higher, at -32753, and for type 10330 both limits shrink to the offset.
TEST(ChannelScaling, PhysicalLimitsByFileKind) {
  CMemoryFormat f(1, {});
  f.SetChannelDataType(1, 1);
  f.SetChannelScale(1, 0.5, 1.0);
  EXPECT_DOUBLE_EQ(f.GetPhysicalMax(1), 32768 * 0.5 + 1.0);
  EXPECT_DOUBLE_EQ(f.GetPhysicalMin(1), -32768 * 0.5 + 1.0);
  f.SetFileType(300);
  EXPECT_DOUBLE_EQ(f.GetPhysicalMax(1), 32768 * 0.5 + 1.0);
  EXPECT_DOUBLE_EQ(f.GetPhysicalMin(1), -32753 * 0.5 + 1.0);
  f.SetFileType(10330);
  EXPECT_DOUBLE_EQ(f.GetPhysicalMax(1), 1.0);
  EXPECT_DOUBLE_EQ(f.GetPhysicalMin(1), 1.0);
  // A negative scale is reported with its sign turned unless the sign is kept.
  f.SetFileType(100);
  f.SetChannelScale(1, -0.5, 0.0);
  EXPECT_DOUBLE_EQ(f.GetPhysicalMax(1, true), -16384.0);
  EXPECT_DOUBLE_EQ(f.GetPhysicalMax(1, false), 16384.0);
}

TEST(ChannelScaling, UnsignedChannelsReachTheTopOfTheirRange) {
  CMemoryFormat f(1, {});
  f.SetChannelDataType(1, 4);  // 0..65535, mask 0xFFFF
  f.SetChannelScale(1, 0.001, 2.0);
  EXPECT_DOUBLE_EQ(f.GetPhysicalMax(1), 65536 * 0.001 + 2.0);
  EXPECT_DOUBLE_EQ(f.GetPhysicalMin(1), 2.0);
}

TEST(ChannelScaling, FloatChannelsUseStatisticsAboveThreshold) {
  CMemoryFormat f(1, {}, 2);
  f.Channel(1)->statMax = 0.0005;
  f.Channel(1)->statMin = -0.0005;
  EXPECT_DOUBLE_EQ(f.GetPhysicalMax(1, true, true), 3.4e38);
  EXPECT_DOUBLE_EQ(f.GetPhysicalMin(1, true, true), -0.0005);
  f.Channel(1)->statMax = 7.0;
  EXPECT_DOUBLE_EQ(f.GetPhysicalMax(1, true, true), 7.0);
  EXPECT_DOUBLE_EQ(f.GetPhysicalMax(1, true, false), 3.4e38);
  EXPECT_DOUBLE_EQ(f.GetPhysicalMin(1, true, false), -3.4e38);
}

TEST(ChannelScaling, TimeToSampleAndMaskShift) {
  CMemoryFormat f(1, std::vector<std::vector<double>>(500, {0.0}));
  f.Channel(1)->sampleRate = 100.0;
  // The step is the whole part of t * rate + 1, held within 1 to 500: 0.005 s gives 1.5 and so
  // step 1, 0.01 s gives step 2. Negative and very late times end at the first and last step.
  const struct { double t; std::uint64_t s; } cases[] = {
      {0.005, 1}, {0.01, 2}, {-1.0, 1}, {4.99, 500}, {1e9, 500}};
  for (const auto& c : cases) EXPECT_EQ(f.TimeToSample(1, c.t), c.s) << c.t;
  // The shift is the number of zero bits below the lowest set bit: 0xFFF0 gives 4, 0x8000 gives
  // 15. A mask with no bit among the low 16, such as 0x10000 or 0, gives 0.
  const struct { std::int64_t mask; int shift; } masks[] = {
      {0xFFF0, 4}, {0xFFFF, 0}, {0x10000, 0}, {0x8000, 15}, {0, 0}};
  for (const auto& m : masks) EXPECT_EQ(f.GetMaskShift(m.mask), m.shift) << m.mask;
}

// The 64 classes between -32 and 32 are one unit wide, so raw 10 means -32 + 10 = -22. Raw values
// are held within 0 and 64.5 first: -3 reads as the lower limit and 70 as 32.5.
TEST(ChannelScaling, ClassIndexChannelsGiveClassValues) {
  CMemoryFormat f(1, {});
  f.Header().fileTypeText = "VERWEILDAUER VERSION 2.2";
  f.Header().classCount = 64;
  f.Channel(1)->storageCode = DS_STORE_CLASS_INDEX;
  f.Channel(1)->lowerLimit = -32.0;
  f.Channel(1)->upperLimit = 32.0;
  EXPECT_DOUBLE_EQ(f.RawToPhysical(1, -3.0), -32.0);
  EXPECT_DOUBLE_EQ(f.RawToPhysical(1, 70.0), -32.0 + 64.5);
  EXPECT_DOUBLE_EQ(f.RawToPhysical(1, 10.0), -22.0);
  // Rainflow classes: boundaries (mode 2) and centres (mode 0).
  f.Header().fileTypeText = "RAINFLOW VERSION 2.2";
  f.Channel(1)->storageCode = DS_STORE_RAINFLOW_CLASS;
  // The preload is added to what RawToPhysical returns but not to the class functions. Class 1 has
  // its centre at -31.5 and its upper edge at -31, while raw 1 in mode 0 gives -31.5 + 1 = -30.5.
  f.Channel(1)->preLoad = 1.0;
  EXPECT_DOUBLE_EQ(f.RawToPhysical(1, 0.0, 2), -31.0);
  EXPECT_DOUBLE_EQ(f.RawToPhysical(1, 64.0, 2), 33.0);
  EXPECT_DOUBLE_EQ(f.RawToPhysical(1, 1.0, 0), -30.5);
  EXPECT_DOUBLE_EQ(f.GetClassCenter(1, 1), -31.5);
  EXPECT_DOUBLE_EQ(f.GetClassUpperEdge(1, 1), -31.0);
}

// ---- Steps and statistics --------------------------------------------------------------------

TEST(StepOperations, ReadStepsConvertsAndCountZeroReadsNothing) {
  CMemoryFormat f(2, {{1, 10}, {2, 20}, {3, 30}});
  f.SetChannelScale(2, 0.5, 1.0);
  std::vector<double> a(5, -1.0), b(5, -1.0);
  double* out[] = {a.data(), b.data()};
  f.ReadSteps(1, 0, out, 0);
  EXPECT_EQ(f.stepReads, 0);
  // Steps 2 to 4 go to the places from 1 on, so the -1 at either end must survive. Channel 2 is
  // converted on the way: 20 * 0.5 + 1 = 11.
  f.ReadSteps(2, 3, out, 1);  // the index past the end reads as the last step
  EXPECT_EQ(a, (std::vector<double>{-1, 2, 3, 3, -1}));
  EXPECT_EQ(b, (std::vector<double>{-1, 11, 16, 16, -1}));
}

// Unlike ReadSteps, a block read does not repeat the last step: from step 2 only two values are
// left, and the rest of the buffer stays untouched. Step 0 and a channel that does not exist read
// nothing.
TEST(StepOperations, BlockReadStopsAtTheEnd) {
  CMemoryFormat f(2, {{1, 10}, {2, 20}, {3, 30}});
  std::vector<double> b(4, -1.0);
  EXPECT_EQ(f.ReadChannelPhysical(2, 2, 4, b.data()), 2u);
  EXPECT_EQ(b, (std::vector<double>{20, 30, -1, -1}));
  EXPECT_EQ(f.ReadChannelPhysical(2, 0, 4, b.data()), 0u);
  EXPECT_EQ(f.ReadChannelPhysical(3, 1, 4, b.data()), 0u);
}

// Half of 5 is 2 in whole numbers. The old tail is added to the first two values, 1 + 10 and -5 +
// 20, and the next two, 3 and 4, become the tail for the following block. The odd fifth value
// takes no part.
TEST(StepOperations, OverlapAddOfHalfBlocks) {
  CMemoryFormat f(1, {});
  std::vector<double> target = {1, -5, 3, 4, 9}, tail = {10, 20};
  double* t[] = {target.data()};
  double* l[] = {tail.data()};
  double peak = 0.0;
  f.AddBuffersPeak(t, l, 5, &peak);
  EXPECT_EQ(target, (std::vector<double>{11, 15, 3, 4, 9}));
  EXPECT_EQ(tail, (std::vector<double>{3, 4}));
  EXPECT_EQ(peak, 15.0);
}

// Ties are settled differently: 7 stands at steps 2 and 4 and the later one counts, 1 stands at
// steps 3 and 5 and the earlier one counts.
TEST(StepOperations, ExtremePositionsLastMaximumFirstMinimum) {
  CMemoryFormat f(1, column({3, 7, 1, 7, 1}));
  std::uint64_t mx = 0, mn = 0;
  f.FindExtremePositions(1, 5, 1, &mx, &mn);
  EXPECT_EQ(mx, 4u);
  EXPECT_EQ(mn, 3u);
}

// SumSteps leaves out its first index, so 0 to 10 covers all ten steps and 1 to 10 misses the
// first: 55 - 1 = 54. ChannelMean includes both ends, 55 / 10 = 5.5. Passing the same indexes to
// both would be off by one step.
TEST(StepOperations, SumStepsStartsAfterTheFirstIndex) {
  CMemoryFormat f(1, column({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  double sums[2] = {0, 0};
  f.SumSteps(0, 10, sums, nullptr);
  EXPECT_EQ(sums[1], 55.0);
  sums[1] = 0;
  f.SumSteps(1, 10, sums, nullptr);
  EXPECT_EQ(sums[1], 54.0);
  double mean = 0;
  f.ChannelMean(1, 10, 1, &mean);
  EXPECT_DOUBLE_EQ(mean, 5.5);
}

TEST(StepOperations, MinMaxSwapsForNegativeScale) {
  CMemoryFormat f(2, {{1, 5}, {-4, 9}, {2, -3}});
  f.SetChannelScale(2, -1.0, 0.0);
  // The results are indexed by channel number, so two channels need three places.
  double mx[3] = {}, mn[3] = {};
  std::uint64_t px[3] = {}, pn[3] = {};
  EXPECT_EQ(f.ReadMinMaxRaw(1, 3, mx, mn, nullptr, px, pn), 0);
  EXPECT_EQ(mx[1], 2.0);
  EXPECT_EQ(mn[1], -4.0);
  EXPECT_EQ(px[1], 3u);
  EXPECT_EQ(pn[1], 2u);
  EXPECT_EQ(mx[2], -3.0);  // raw minimum is the physical maximum
  EXPECT_EQ(px[2], 3u);
  EXPECT_EQ(f.ReadMinMax(1, 3, mx, mn, nullptr), 0);
  EXPECT_EQ(mx[2], 3.0);
  EXPECT_EQ(mn[2], -9.0);
}

// The extremes read by blocks are those of the step-by-step rule: the first position of each
// raw extreme, for rising and falling scales, over ranges inside the file and ranges the reads
// clamp, with the trace of the physical values.
TEST(StepOperations, MinMaxByBlocksKeepsTheStepRule) {
  std::vector<std::vector<double>> rows;
  // A fixed seed and unsigned arithmetic, which wraps by definition, give the same rows on each
  // run. Only 61 different values over 5000 steps make repeated extremes certain, and those show
  // whether the first position is kept.
  std::uint32_t x = 12345;
  for (int i = 0; i < 5000; ++i) {
    x = x * 1103515245u + 12345u;
    const double a = static_cast<double>((x >> 16) % 61) - 30.0;  // many ties
    rows.push_back({a, -a, static_cast<double>(i % 7)});
  }
  CMemoryFormat f(3, rows);
  f.SetChannelScale(2, -0.5, 3.0);
  f.SetChannelScale(3, 0.25, 1.0);
  const struct {
    std::uint64_t first, last;
  } ranges[] = {{1, 5000}, {17, 4321}, {4999, 5000}, {100, 100}, {0, 10}, {4990, 6000}};
  for (const auto& r : ranges) {
    // The rule written out: raw values, strictly greater or smaller moves the position.
    double hi[4], lo[4];
    std::uint64_t hiPos[4], loPos[4];
    for (int c = 1; c <= 3; ++c) {
      const std::uint64_t k0 = std::clamp<std::uint64_t>(r.first, 1, 5000);
      hi[c] = lo[c] = rows[k0 - 1][c - 1];
      // The position starts at the index asked for, not the clamped one. For the range 0 to 10 the
      // value is that of step 1 but the position is 0, and step 1 itself then only ties and does
      // not move it.
      hiPos[c] = loPos[c] = r.first;
      for (std::uint64_t k = r.first + 1; k <= r.last; ++k) {
        // Past the end the last row is read again. It can only tie, so no position above 5000 is
        // reported for 4990 to 6000.
        const double v = rows[std::min<std::uint64_t>(k, 5000) - 1][c - 1];
        if (v > hi[c]) { hi[c] = v; hiPos[c] = k; }
        if (v < lo[c]) { lo[c] = v; loPos[c] = k; }
      }
    }
    // The traces need one place per step of the range and must be there before the scan that fills
    // them.
    f.SetKeepTrace(true);
    f.AllocateTraces(r.last - r.first + 1);
    double mx[4] = {}, mn[4] = {};
    std::uint64_t px[4] = {}, pn[4] = {};
    ASSERT_EQ(f.ReadMinMaxRaw(r.first, r.last, mx, mn, nullptr, px, pn), 0);
    for (int c = 1; c <= 3; ++c) {
      // A falling scale hands the raw minimum out as the maximum.
      const bool falling = c == 2;
      EXPECT_EQ(mx[c], falling ? lo[c] : hi[c]) << r.first << ".." << r.last << " " << c;
      EXPECT_EQ(mn[c], falling ? hi[c] : lo[c]) << r.first << ".." << r.last << " " << c;
      EXPECT_EQ(px[c], falling ? loPos[c] : hiPos[c]) << r.first << ".." << r.last << " " << c;
      EXPECT_EQ(pn[c], falling ? hiPos[c] : loPos[c]) << r.first << ".." << r.last << " " << c;
    }
    if (r.first >= 1 && r.last <= 5000) {
      EXPECT_TRUE(f.TraceFilled());
      EXPECT_EQ(f.Trace(2).back(), f.RawToPhysical(2, rows[r.last - 1][1], 2));
    }
  }
}

// The -7 stands for what the caller had before. A cancelled scan returns 1 and must not hand out
// the extremes of the part it got through.
TEST(StepOperations, CancelledMinMaxLeavesOutputsAlone) {
  kv::ScriptedUserReport report;
  report.queueAnswer(kv::MsgAnswer::Yes);
  kv::ScriptedProgressSink sink;
  sink.cancelAtEvent(2);
  CAbort abort(sink, report);
  std::vector<std::vector<double>> rows;
  for (int i = 0; i < 200; ++i) rows.push_back({static_cast<double>(i)});
  CMemoryFormat f(1, rows);
  double mx[2] = {-7, -7}, mn[2] = {-7, -7};
  EXPECT_EQ(f.ReadMinMaxRaw(1, 200, mx, mn, &abort, nullptr, nullptr), 1);
  EXPECT_EQ(mx[1], -7.0);
  EXPECT_EQ(mn[1], -7.0);
}

TEST(StepOperations, StatisticsOnlyScanFloatFiles) {
  CMemoryFormat ints(1, column({1, 5, 3}), 1);
  ints.Channel(1)->statMax = 42.0;
  double mx[3] = {}, mn[3] = {}, mean[3] = {};  // index 1..N of the larger file below
  ints.CalcStatistics(mx, mn, mean);
  // The integer file is not read at all and keeps its stored maximum of 42. The float file is read
  // once per step, three times for both channels together.
  EXPECT_EQ(ints.stepReads, 0);
  EXPECT_EQ(ints.Channel(1)->statMax, 42.0);

  CMemoryFormat floats(2, {{1, 0}, {5, 0}, {3, 0}}, 2);
  floats.CalcStatistics(mx, mn, mean, 0, 0, 5000);
  EXPECT_EQ(floats.stepReads, 3);
  EXPECT_EQ(mx[1], 5.0);
  EXPECT_EQ(mn[1], 1.0);
  EXPECT_DOUBLE_EQ(mean[1], 3.0);
  EXPECT_EQ(floats.Channel(1)->statMax, 5.0);
  // Channel 2 is zero throughout. Its stored statistics are widened to both sides of zero, so they
  // never describe an empty range.
  EXPECT_DOUBLE_EQ(floats.Channel(2)->statMax, 9.09090909090909);
  EXPECT_DOUBLE_EQ(floats.Channel(2)->statMin, -9.09090909090909);
}

TEST(StepOperations, WriteStepsConvertsWithClipping) {
  CMemoryFormat f(1, {});
  f.SetChannelRange(1, 10, -10, 1.0);
  std::vector<double> v = {5.0, 15.0};
  const double* in[] = {v.data()};
  f.WriteSteps(1, 2, in, 0);
  ASSERT_EQ(f.written.size(), 2u);
  // The format receives raw values: 5.0 is 16384 steps of 20 / 65536, and 15.0 would be 49152 but
  // is clipped to 32767.
  EXPECT_DOUBLE_EQ(f.written[0][0], 16384.0);
  EXPECT_DOUBLE_EQ(f.written[1][0], 32767.0);
}

}  // namespace
