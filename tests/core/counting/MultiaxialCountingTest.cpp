/*
 * Checks how channels are combined under a weight table, from the file name and window length
 * helpers to the combined files on disk. A project holds the input files, and ScanChannelRanges
 * fills the tables mx and mn from them. WriteCombinedFiles then takes its full scales from those
 * tables, so the scan has to run first. In both tables row 0 covers all files together, row k + 1
 * covers project file k, and column g is combination g counted from 1. The expected values are
 * computed here from the raw channels and the same weights.
 */
#include "core/counting/MultiaxialCounting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "MultiaxialTestSupport.h"
#include "core/general/ChannelCombinations.h"
#include "core/services/OfficeConversions.h"
#include "platform/Format.h"

namespace {

using namespace mxtest;

TEST(MakeMultiFileName, PutsMultiBeforeTheLastPoint) {
  // A name without a point gets the insertion at its front, so "noextension" turns into
  // "_MULTInoextension" and the empty name into "_MULTI".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"run.RMS", "run_MULTI.RMS"},
      {"a.b.rsp", "a.b_MULTI.rsp"},
      {"sub/run.RMS", "sub/run_MULTI.RMS"},
      {"noextension", "_MULTInoextension"},
      {"", "_MULTI"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(MakeMultiFileName(in), out) << in;
  // The number fills four places before the tab, set to the right with true and to the left with
  // false.
  EXPECT_EQ(FormatChannelCell(7, true), "   7\t");
  EXPECT_EQ(FormatChannelCell(7, false), "7   \t");
}

TEST(WindowLength, RoundsRateTimesDurationToTheNearestSample) {
  struct Case {
    double rate;
    float seconds;
    std::uint32_t samples;
  };
  // 100 * 0.025 is 2.5 and gives 3, while 100 * 0.004 is 0.4 and gives no sample at all. A
  // negative duration must give 0, because the result is unsigned and -100 would wrap to a huge
  // window.
  const std::vector<Case> cases = {
      {100.0, 3.0f, 300}, {100.0, 0.025f, 3}, {100.0, 0.01f, 1}, {100.0, 0.004f, 0},
      {2048.0, 0.5f, 1024}, {100.0, -1.0f, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CRain_Multi::WindowLength(c.rate, c.seconds), c.samples) << c.rate << " " << c.seconds;
}

// Three listed channels of a five-channel file, order 2: the nine combinations in table order.
const double r2 = 1.0 / std::sqrt(2.0);
// Row g - 1 holds combination g: first the three single channels, then for each pair the sum and
// the difference, with the minus on the first channel of the pair. The factor r2 keeps each weight
// vector at length 1. The tests index this table by combination number, so the order of the rows
// matters.
const std::vector<std::vector<double>> kNine = {
    {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {r2, r2, 0}, {-r2, r2, 0},
    {r2, 0, r2}, {-r2, 0, r2}, {0, r2, r2}, {0, -r2, r2},
};

// The waves sit in channels 1, 3 and 4, which list A combines; channels 2 and 5 are plain ramps,
// so a carried channel that is mixed up or shifted by a step shows at once.
double sample(std::uint64_t s, int c) {
  const double t = static_cast<double>(s);
  switch (c) {
    case 1: return 800.0 * std::sin(t * 0.21) + 100.0;
    case 2: return 50.0 * c + t;  // carried over unchanged
    case 3: return 600.0 * std::cos(t * 0.37) - 200.0;
    case 4: return 400.0 * std::sin(t * 0.05) * std::cos(t * 0.9);
    default: return -t;
  }
}
// The second file: every combination of channels 1 and 3 positive, channel 4 a constant.
double positive(std::uint64_t s, int c) {
  const double t = static_cast<double>(s);
  if (c == 4) return 0.0;
  // Channel 1 stays within 200 to 400 and channel 3 within 950 to 1050, so even their difference
  // is at least 550 * 0.707, about 389. Channels 2 and 5 take the cosine as well.
  return c == 1 ? 300.0 + 100.0 * std::sin(t * 0.3) : 1000.0 + 50.0 * std::cos(t * 0.7);
}

struct NineCase {
  Project pr;
  std::unique_ptr<Combination> c;
  // Element 0 is a filler in both lists, so position h is read as listA[h] with h from 1; position
  // 2 is channel 3 of the file.
  std::vector<int> listA{0, 1, 3, 4};
  std::vector<int> listB{0, 2, 5};

  explicit NineCase(int keep) {
    pr.addFile("first.RMS", 5, 600, sample);
    // Only samples 3 to 480 of the 500 are evaluated, which makes 478. An offset lost between the
    // input and the combined file would show up in this file, not in the first.
    pr.addFile("second.RMS", 5, 500, positive, 3, 480);
    c = std::make_unique<Combination>(pr, listA, listB, 2, 0.0, keep);
  }
  // Channel h of list A (positions 1..3) of project file k over its evaluated range.
  std::vector<Signal> positions(std::size_t k) const {
    const CInputfileinfo& r = pr.p.files[k];
    std::vector<Signal> x;
    for (int h = 1; h <= 3; ++h) {
      // StartSample and EndSample count from 1 and both belong to the range. For 3 to 480 the copy
      // runs from element 2 up to, but not including, element 480.
      Signal ch = readChannel(pr.path(r.FileName), listA[h]);
      x.emplace_back(ch.begin() + static_cast<std::ptrdiff_t>(r.StartSample - 1),
                     ch.begin() + static_cast<std::ptrdiff_t>(r.EndSample));
    }
    return x;
  }
};

TEST(MultiaxialCombination, RangesAreSeededWidenedAndIncludeZeroOverAllFiles) {
  NineCase nc(0);
  ASSERT_EQ(nc.c->w, 9u);
  ASSERT_EQ(nc.c->multi->ScanChannelRanges(nc.c->mx, nc.c->mn), 1);
  const std::vector<Signal> x0 = nc.positions(0), x1 = nc.positions(1);
  for (unsigned g = 1; g <= 9; ++g) {
    const Signal y0 = combine(x0, kNine[g - 1]), y1 = combine(x1, kNine[g - 1]);
    // The seed is itself a value of the first file, so hi0 and lo0 need no extra term. The second
    // file's row has to span the seed as well as its own values, even where its own values never
    // reach it.
    const double seed = y0.front();
    // Every file's row starts from the first file's first step.
    double hi1 = std::max(seed, *std::max_element(y1.begin(), y1.end()));
    double lo1 = std::min(seed, *std::min_element(y1.begin(), y1.end()));
    double hi0 = *std::max_element(y0.begin(), y0.end()), lo0 = *std::min_element(y0.begin(), y0.end());
    // Taken before the rows are widened, since the range over all files is widened once from the
    // raw extremes. Built from the widened rows it would come out too large.
    double all_hi = std::max({0.0, hi0, hi1}), all_lo = std::min({0.0, lo0, lo1});
    // Both ends move out by 3 percent of the span: 100 and -100 give d = 6 and so 106 and -106.
    auto widened = [](double& hi, double& lo) {
      const double d = std::fabs(0.03 * (hi - lo));
      hi += d;
      lo -= d;
    };
    widened(hi0, lo0);
    widened(hi1, lo1);
    widened(all_hi, all_lo);
    EXPECT_NEAR(nc.c->mx[1][g], hi0, 1e-9) << g;
    EXPECT_NEAR(nc.c->mn[1][g], lo0, 1e-9) << g;
    EXPECT_NEAR(nc.c->mx[2][g], hi1, 1e-9) << g;
    EXPECT_NEAR(nc.c->mn[2][g], lo1, 1e-9) << g;
    EXPECT_NEAR(nc.c->mx[0][g], all_hi, 1e-9) << g;
    EXPECT_NEAR(nc.c->mn[0][g], all_lo, 1e-9) << g;
  }
}

TEST(MultiaxialCombination, CombinedFilesHoldTheWeightedSumsNamesAndFullScales) {
  NineCase nc(1);
  ASSERT_EQ(nc.c->multi->ScanChannelRanges(nc.c->mx, nc.c->mn), 1);
  ASSERT_EQ(nc.c->multi->WriteCombinedFiles(nc.c->mx, nc.c->mn, "Berechne Kombinationen"), 1);
  for (std::size_t k = 0; k < 2; ++k) {
    const CInputfileinfo& r = nc.pr.p.files[k];
    const auto rms = nc.pr.path(MakeMultiFileName(r.FileName));
    auto f = svctest::openLuran(rms, svctest::kRead);
    ASSERT_TRUE(f) << rms;
    // Nine combinations are followed by channels 2 and 5 of list B, because the keep switch is 1;
    // channel 10 is therefore listB[1].
    ASSERT_EQ(f->GetChannelCount(), 11);
    const std::uint64_t samples = r.EndSample - r.StartSample + 1;
    EXPECT_EQ(f->GetSampleCount(), samples);
    EXPECT_NEAR(f->GetSampleRate(-1), 100.0, 1e-4);  // the header keeps a single float
    const std::vector<Signal> x = nc.positions(k);
    for (int g = 1; g <= 11; ++g) {
      const std::string name = f->GetChannelName(g), unit = f->GetChannelUnit(g);
      // The first three combinations have a single weight of 1 and keep the name and unit of their
      // channel. The others get numbered names, but the cut to 8 characters takes the digit off
      // the unit, so all six read "Einheit_".
      if (g <= 3) {
        EXPECT_EQ(name, "Ch" + std::to_string(nc.listA[g])) << g;
        EXPECT_EQ(unit, "kN");
      } else if (g <= 9) {
        EXPECT_EQ(name, kv::format("Kanal %d", g));
        EXPECT_EQ(unit, kv::format("Einheit_%d", g).substr(0, 8));  // LURAN units hold 8
      } else {
        EXPECT_EQ(name, "Ch" + std::to_string(nc.listB[g - 9]));
      }
      // The scale comes from the file's own row, not from row 0. A largest magnitude of 990 gives
      // m = 100 and a full scale of 1000, so the extreme stays 1 percent below the limit. A range
      // of zero would give no usable scale, hence the 1.
      double m = std::max(std::fabs(nc.c->mx[k + 1][g]), std::fabs(nc.c->mn[k + 1][g])) / 9.9;
      if (m == 0.0) m = 1.0;
      EXPECT_NEAR(f->GetPhysicalMax(g, true), 10.0 * m, 1e-6 * m) << g;
      EXPECT_NEAR(f->GetPhysicalMin(g, true), -10.0 * m, 1e-3 * m) << g;

      Signal expected;
      if (g <= 9) {
        expected = combine(x, kNine[static_cast<std::size_t>(g - 1)]);
      } else {
        const Signal c = readChannel(nc.pr.path(r.FileName), nc.listB[g - 9]);
        expected.assign(c.begin() + static_cast<std::ptrdiff_t>(r.StartSample - 1),
                        c.begin() + static_cast<std::ptrdiff_t>(r.EndSample));
      }
      const Signal got = readChannel(rms, g);
      ASSERT_EQ(got.size(), expected.size());
      // One raw step, and the header's single-precision scale.
      const double quantum = 20.0 * m / 65535.0;
      // The full scale of 20 * m is divided into 65535 steps, so with m = 100 a value read back
      // may be off by about 0.03. The relative term covers the rounding of the scale for large
      // values.
      for (std::size_t s = 0; s < got.size(); ++s)
        ASSERT_NEAR(got[s], expected[s], quantum + 1e-6 * std::fabs(expected[s])) << "file " << k << " channel " << g << " step " << s;
    }
  }
  // The records of the combined files, as the evaluations read them.
  const auto& rec = nc.c->multi->CombinedRecords();
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_EQ(rec[1].FileName, "second_MULTI.RMS");
  EXPECT_EQ(rec[1].StartSample, 1u);
  // The combined file holds just the evaluated range, so samples 3 to 480 of the input are
  // numbered 1 to 478.
  EXPECT_EQ(rec[1].EndSample, 478u);
  EXPECT_EQ(rec[1].SampleCount, 480u);
  EXPECT_EQ(rec[1].FileKind, 2);
  EXPECT_EQ(rec[1].Description, "Text second.RMS");
  // One record for each combination; the two carried channels get none.
  ASSERT_EQ(nc.c->multi->ClassRecords().size(), 9u);
  ASSERT_TRUE(nc.c->multi->ResultDamageSettings());
  EXPECT_EQ(nc.c->multi->ResultDamageSettings()->Flags, 0x82);
  EXPECT_EQ(nc.c->multi->ResultDamageSettings()->TimeBase, 1.0);
}

TEST(MultiaxialCombination, AZeroCombinationGetsTheUnitFullScaleAndPositiveOnesReachZero) {
  Project pr;
  pr.addFile("zero.RMS", 2, 50,
             [](std::uint64_t s, int c) { return c == 1 ? 0.0 : 2.0 + std::sin(s * 0.3); });
  Combination c(pr, {0, 1, 2}, {0}, 1, 0.0, 1);
  ASSERT_TRUE(c.combineAll());
  auto f = svctest::openLuran(pr.path("zero_MULTI.RMS"), svctest::kRead);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->GetChannelCount(), 2);  // keep switch with an empty list B: W channels
  // Both ends of the range are 0, so the factor falls back to 1 and the full scale is 10.
  EXPECT_NEAR(f->GetPhysicalMax(1, true), 10.0, 1e-6);
  // A channel above 0 throughout: the range over all files still starts at 0.
  const Signal x = readChannel(pr.path("zero.RMS"), 2);
  const double hi = *std::max_element(x.begin(), x.end());
  // The lower end is 0 and not the channel's minimum of about 1, so the span is hi itself. With hi
  // near 3 the range runs from about -0.09 to 3.09.
  EXPECT_NEAR(c.mn[0][2], -0.03 * hi, 1e-12);
  EXPECT_NEAR(c.mx[0][2], 1.03 * hi, 1e-12);
}

TEST(MultiaxialCombination, UnreadableFilesAreLoggedAndLeftOutOfRangesAndFiles) {
  NineCase nc(0);
  std::filesystem::remove(nc.pr.path("second.DTA"));
  std::filesystem::remove(nc.pr.path("second.RMS"));
  // One readable file is enough for the scan to succeed; the other is only entered in the list of
  // skipped files.
  ASSERT_EQ(nc.c->multi->ScanChannelRanges(nc.c->mx, nc.c->mn), 1);
  ASSERT_EQ(nc.c->multi->SkippedFiles().size(), 1u);
  // Row 0 is the first file's range and 0; the missing file's row keeps its seed.
  const Signal y0 = combine(nc.positions(0), kNine[0]);
  double hi = std::max(0.0, *std::max_element(y0.begin(), y0.end()));
  double lo = std::min(0.0, *std::min_element(y0.begin(), y0.end()));
  const double d = 0.03 * (hi - lo);
  EXPECT_NEAR(nc.c->mx[0][1], hi + d, 1e-9);
  EXPECT_NEAR(nc.c->mn[0][1], lo - d, 1e-9);
  // With nothing read, both ends still equal the seed, and 3 percent of a zero span widens
  // nothing.
  EXPECT_EQ(nc.c->mx[2][1], nc.c->mn[2][1]);
  // The result is 0 although the first file is written, so a 0 does not mean that no output
  // exists.
  EXPECT_EQ(nc.c->multi->WriteCombinedFiles(nc.c->mx, nc.c->mn, "t"), 0);
  EXPECT_TRUE(std::filesystem::exists(nc.pr.path("first_MULTI.RMS")));
  EXPECT_FALSE(std::filesystem::exists(nc.pr.path("second_MULTI.RMS")));
  // The missing file keeps its place in the records, so index 1 still belongs to project file 1;
  // kind 0 sets it apart from a written file, which has kind 2.
  EXPECT_EQ(nc.c->multi->CombinedRecords().at(1).FileKind, 0);

  // Nothing is readable at all: the scan fails before any file is written.
  std::filesystem::remove(nc.pr.path("first.DTA"));
  std::filesystem::remove(nc.pr.path("first.RMS"));
  EXPECT_EQ(nc.c->multi->ScanChannelRanges(nc.c->mx, nc.c->mn), 0);
}

TEST(MultiaxialCombination, MoreCombinationsThanTheFormatHoldsAreRefusedBeforeWriting) {
  Project pr;
  pr.addFile("wide.RMS", 2, 20, sample);
  // 32768 rows, one more than a LURAN file has channels.
  const unsigned w = CombinedChannelLimit(100) + 1;
  // Row 0 is a filler, so w combinations need w + 1 rows. The limit is 32767, which makes w the
  // 32768 that ends the message below.
  WeightTable table(w + 1, std::vector<double>{0.0, 1.0});
  std::vector<int> map{0, 1};
  const std::vector<int> listA{0, 1}, listB{0};
  RangeTable mx = MakeRangeTable(1, w), mn = MakeRangeTable(1, w);
  CRain_Multi multi(pr.p, &pr.progress, table, map, listA, listB, w, 0.0, 0);
  EXPECT_EQ(multi.ScanChannelRanges(mx, mn), 0);
  ASSERT_EQ(pr.report.texts().size(), 1u);
  EXPECT_EQ(pr.report.texts()[0], "Maximal erlaubte Kanalanzahl überschritten\n32768");
  EXPECT_FALSE(std::filesystem::exists(pr.path("wide_MULTI.RMS")));
}

TEST(MultiaxialCombination, CancelStopsTheScanAndTheWriting) {
  NineCase nc(0);
  nc.pr.report.queueAnswer(kv::MsgAnswer::Yes);
  // The cancel is set for the next event call counted from here, and the Yes is queued beforehand
  // because the scan runs to its end within one call.
  nc.pr.sink.cancelAtEvent(nc.pr.sink.eventCalls + 1);
  EXPECT_EQ(nc.c->multi->ScanChannelRanges(nc.c->mx, nc.c->mn), 0);

  // A fresh project, so the first cancel has no effect here. The event count is read after the
  // scan has succeeded, which places this cancel in the writing.
  NineCase writing(0);
  ASSERT_EQ(writing.c->multi->ScanChannelRanges(writing.c->mx, writing.c->mn), 1);
  writing.pr.report.queueAnswer(kv::MsgAnswer::Yes);
  writing.pr.sink.cancelAtEvent(writing.pr.sink.eventCalls + 1);
  EXPECT_EQ(writing.c->multi->WriteCombinedFiles(writing.c->mx, writing.c->mn, "t"), 0);
  EXPECT_FALSE(std::filesystem::exists(writing.pr.path("second_MULTI.RMS")));
}

}  // namespace
