#include <gtest/gtest.h>

#include <cmath>

#include "../processing/ProcessingFixture.h"
#include "../plots/PlotFakes.h"
#include "core/timeplot/TPlotDoc.h"
#include "core/tables/ReportSettings.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using plottest::MakeFile;
using Ranges = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

struct TPlotMarks : ::testing::Test {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope{report};
  CTPlotDoc doc{&profile};
  plottest::PlotFile* file = nullptr;

  void Use(std::uint64_t n, double rate, const std::function<double(int, std::uint64_t)>& value, int channels = 1) {
    auto f = MakeFile(channels, n, rate, value);
    file = f.get();
    doc.AddOpenFile(std::move(f));
    doc.SetFileNames({"mem"});
    for (int c = 1; c <= channels; ++c) doc.AddFileChannel(1, c);
    ASSERT_TRUE(doc.LoadChannels(0, 1e9));
  }
  std::vector<std::pair<std::uint64_t, std::uint64_t>> Cuts() const {
    std::vector<std::pair<std::uint64_t, std::uint64_t>> r;
    for (const CCutInfo& c : doc.m_cutRanges) r.emplace_back(c.start, c.end);
    return r;
  }
};

TEST_F(TPlotMarks, StepSpikesAndTheEndOfTheFile) {
  // A spike up at 20..21 that comes back at 22, and a step at the very end whose way back
  // would lie past the last sample.
  Use(40, 1.0, [](int, std::uint64_t k) { return k == 20 ? 9.0 : (k >= 38 ? -9.0 : 0.0); });
  std::uint64_t search = 1, start = 0;
  ASSERT_TRUE(doc.FindStepSpike(95, 5, search, start));
  EXPECT_EQ(start, 20u);   // sample 20 -> 21 rises (k = 20 is sample 21)
  EXPECT_EQ(search, 22u);
  file->highestIndex = 0;
  EXPECT_FALSE(doc.FindStepSpike(95, 5, search, start));
  EXPECT_LE(file->highestIndex, 40u);
  EXPECT_FALSE(doc.FindStepSpike(100, 5, search, start));
  ASSERT_FALSE(report.texts().empty());
  EXPECT_EQ(report.texts().back().rfind("Error in ", 0), 0u);
}

TEST_F(TPlotMarks, XYReadoutTakesTheNearestAndTheEarliestOfATie) {
  // x = 0, 1, 2, 1, 0 ... and y = x: samples 2 and 4 (x = 1) are equally near to (1, 1).
  Use(10, 1.0, [](int, std::uint64_t k) { return static_cast<double>(k % 4 < 3 ? k % 4 : 1); }, 2);
  EXPECT_EQ(doc.NearestXYSample(1, 10, 1.0, 1.0), 2u);
  EXPECT_EQ(doc.NearestXYSample(1, 10, 2.1, 2.0), 3u);
  EXPECT_EQ(doc.NearestXYSample(3, 10, 1.0, 1.0), 4u);
}

TEST_F(TPlotMarks, CutRangesByClicks) {
  Use(1000, 100.0, [](int, std::uint64_t k) { return std::sin(k * 0.1); });
  // Each case: clicks from an empty list, then the ranges.
  struct Case {
    std::vector<std::uint64_t> clicks;
    Ranges want;
  };
  const std::vector<Case> cases = {
      {{100, 200}, {{100, 201}}},
      {{200, 100}, {{101, 201}}},                    // closed before the opening: ends swapped
      {{300, 300}, {}},                              // one sample: dropped
      {{1000, 1000}, {{999, 1000}}},                 // on the last loaded sample: kept
      {{0, 0}, {{1, 2}}},                            // on sample 0 at the start: kept
      {{100, 200, 500, 600, 150}, {{500, 601}}},     // a mark inside a range deletes it
      {{500, 600, 100, 200}, {{100, 201}, {500, 601}}},  // moved to its place
      {{100, 200, 300, 400, 50, 450}, {{50, 451}}},  // ranges within the new one go
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.clicks));
    doc.m_cutRanges.clear();
    doc.m_bCutRangeStart = true;
    doc.m_bCutRangesModified = false;
    for (std::uint64_t i : c.clicks) doc.AddCutMark(i, i / 100.0);
    if (c.clicks.size() % 2 == 1) {
      // An odd click leaves the last range open.
      EXPECT_FALSE(doc.m_bCutRangeStart);
      ASSERT_FALSE(doc.m_cutRanges.empty());
      EXPECT_EQ(doc.m_cutRanges.back().end, 0u);
      doc.m_cutRanges.pop_back();
    }
    EXPECT_EQ(Cuts(), c.want);
  }
  EXPECT_TRUE(doc.m_bCutRangesModified);
}

TEST_F(TPlotMarks, StaticRangesAndAutomaticSelection) {
  // 100 Hz: flat for 150 samples, a ramp, flat again for 60 samples (too short for 1 s), then
  // flat to the end.
  Use(600, 100.0, [](int, std::uint64_t k) {
    if (k < 150) return 0.0;
    if (k < 250) return (k - 149) * 1.0;
    if (k < 310) return 100.0;
    return 200.0;
  });
  doc.MarkStaticRanges(0.5, 1.0);
  // Samples 1..150 are 0; the range ends at the last sample within the band. The tail
  // (samples 311..600) ends one sample before the end of the shown range.
  EXPECT_EQ(Cuts(), (Ranges{{1, 150}, {311, 599}}));
  EXPECT_TRUE(doc.m_bCutRangeStart);
  EXPECT_TRUE(doc.m_bCutRangesModified);

  // Positive stretches: a signal that starts positive opens at 1; one that ends positive
  // leaves the last range open.
  CTPlotDoc other(&profile);
  other.AddOpenFile(MakeFile(1, 50, 1.0, [](int, std::uint64_t k) { return (k < 10 || k >= 40) ? 1.0 : -1.0; }));
  other.SetFileNames({"mem"});
  other.AddFileChannel(1, 1);
  ASSERT_TRUE(other.LoadChannels(0, 1e9));
  other.AutoSelect();
  ASSERT_EQ(other.m_cutRanges.size(), 2u);
  EXPECT_EQ(other.m_cutRanges[0].start, 1u);
  EXPECT_EQ(other.m_cutRanges[0].end, 12u);
  EXPECT_EQ(other.m_cutRanges[1].start, 41u);
  EXPECT_EQ(other.m_cutRanges[1].end, 0u);
  EXPECT_FALSE(other.m_bCutRangeStart);
}

// The searches read a real data file, whose samples are only delivered while its read buffers
// are held: a flat start and end around a large swing give two static ranges, and a positive
// stretch of the other channel one selected range.
TEST_F(TPlotMarks, SearchesOverADataFileSeeItsSamples) {
  proctest::SignalSpec spec;
  spec.channels = 2;
  spec.samples = 600;
  spec.range = 1000;
  proctest::writeSignal(dir.path(), "run1.RMS", spec, [](std::uint64_t s, int c) {
    if (c == 2) return s > 100 && s <= 300 ? 5.0 : -5.0;
    return s <= 200 ? 1.0 : s <= 450 ? 4 * std::sin(s * 0.3) : -2.0;
  });
  const auto open = [&](CTPlotDoc& d, int channel) {
    d.SetFileNames({(dir / "run1.RMS").string()});
    d.AddFileChannel(1, channel);
    ASSERT_TRUE(d.LoadChannels(0, 1e9));
  };
  open(doc, 1);
  doc.MarkStaticRanges(0.5, 1.0);
  EXPECT_EQ(Cuts(), (Ranges{{1, 200}, {451, 599}}));

  CTPlotDoc other(&profile);
  open(other, 2);
  other.AutoSelect();
  ASSERT_EQ(other.m_cutRanges.size(), 1u);
  EXPECT_EQ(other.m_cutRanges[0].start, 101u);
  EXPECT_EQ(other.m_cutRanges[0].end, 302u);
  EXPECT_TRUE(other.m_bCutRangeStart);
}

TEST_F(TPlotMarks, XmlKeepsTheCurves) {
  Use(10, 1.0, [](int, std::uint64_t) { return 0.0; }, 2);
  CXXMLFile xml;
  CXXMLFile::CElement* root = xml.AddElement(xml.GetRoot(), "Reporting");
  ASSERT_TRUE(doc.WriteXml(xml, root, "TPlot"));
  CTPlotDoc back(&profile);
  ASSERT_TRUE(back.ReadXml(xml, root, "TPlot"));
  EXPECT_EQ(std::vector<std::uint32_t>(back.m_curves), std::vector<std::uint32_t>(doc.m_curves));
  EXPECT_FALSE(back.ReadXml(xml, root, "Other"));
  EXPECT_FALSE(doc.WriteXml(xml, nullptr, "TPlot"));

  // The report's time page carries the plot's curves through its configuration file.
  CGrid grid;
  CGridTable table(&grid);
  CReportTimeModel page(table);
  page.InitTable();
  AttachTimePlot(page, doc);
  const std::string path = (dir / "Reporting.xml").string();
  ASSERT_TRUE(SaveReportingConfiguration(path, {&page}));
  CTPlotDoc loaded(&profile);
  CGrid grid2;
  CGridTable table2(&grid2);
  CReportTimeModel page2(table2);
  page2.InitTable();
  AttachTimePlot(page2, loaded);
  ASSERT_TRUE(LoadReportingConfiguration(path, {&page2}));
  EXPECT_EQ(std::vector<std::uint32_t>(loaded.m_curves), std::vector<std::uint32_t>(doc.m_curves));
}

}  // namespace
