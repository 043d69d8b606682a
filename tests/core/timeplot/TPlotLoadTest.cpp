#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>

#include "../processing/ProcessingFixture.h"
#include "../plots/PlotFakes.h"
#include "core/dataio/RPCFile.h"
#include "core/project/ProjectFile.h"
#include "core/timeplot/TPlotDoc.h"
#include "platform/Parallel.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

using plottest::MakeFile;

struct TPlotLoad : ::testing::Test {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope{report};
  CTPlotDoc doc{&profile};

  // In-memory files stand in for the listed names: they are open already, so the load never
  // looks for them on disk.
  void Use(std::vector<std::unique_ptr<plottest::PlotFile>> files) {
    std::vector<std::string> names;
    for (auto& f : files) {
      names.push_back("mem" + std::to_string(names.size()));
      doc.AddOpenFile(std::move(f));
    }
    doc.SetFileNames(names);
  }
};

// The reduction by brute force: blocks of `step` samples from sample 1; per block the last
// largest and the first smallest sample, NaN passed over; the earlier of the two at the block
// start, the later at its middle when they differ.
std::vector<CPlot::Point> Expected(const std::vector<double>& v, std::uint64_t step, double rate) {
  std::vector<CPlot::Point> out;
  for (std::size_t pos = 0; pos < v.size(); pos += step) {
    std::size_t a = SIZE_MAX, b = SIZE_MAX;
    for (std::size_t k = pos; k < std::min(v.size(), pos + step); ++k) {
      if (std::isnan(v[k])) continue;
      if (a == SIZE_MAX || v[k] >= v[a]) a = k;
      if (b == SIZE_MAX || v[k] < v[b]) b = k;
    }
    if (a == SIZE_MAX) continue;
    const std::size_t early = std::min(a, b), late = std::max(a, b);
    out.push_back({static_cast<float>(pos / rate), static_cast<float>(v[early])});
    if (a != b) out.push_back({static_cast<float>((pos + step * 0.5) / rate), static_cast<float>(v[late])});
  }
  return out;
}

TEST_F(TPlotLoad, ReductionKeepsTheExtremePairOfEveryBlock) {
  struct Case {
    std::uint64_t samples, step;
  };
  for (const Case c : {Case{5999, 2}, Case{6000, 4}, Case{11998, 4}, Case{100000, 34}}) {
    SCOPED_TRACE(c.samples);
    CTPlotDoc d(&profile);
    std::mt19937 gen(static_cast<unsigned>(c.samples));
    std::uniform_int_distribution<int> dist(-50, 50);  // small range: many ties
    std::vector<double> v(c.samples);
    for (double& x : v) x = dist(gen) * 0.25;
    v[7] = std::numeric_limits<double>::quiet_NaN();
    for (std::size_t k = 0; k < std::min<std::size_t>(c.step, 40); ++k) v[40 + k] = std::nan("");
    auto f = MakeFile(1, c.samples, 10.0, [&](int, std::uint64_t k) { return v[k]; });
    d.AddOpenFile(std::move(f));
    d.SetFileNames({"mem"});
    d.AddFileChannel(1, 1);
    ASSERT_TRUE(d.LoadChannels(0, 1e9));
    EXPECT_EQ(CTPlotDoc::ReductionStep(1, c.samples), c.step);
    const CPlotInformation& p = *d.m_plotInfos.at(0);
    EXPECT_EQ(p.m_sampleFactor, static_cast<int>(c.step));
    EXPECT_DOUBLE_EQ(p.m_sampleStep, c.step * 0.5 / 10.0);
    EXPECT_EQ(p.m_firstSample, 1u);
    EXPECT_EQ(p.m_lastSample, c.samples);
    const auto want = Expected(v, c.step, 10.0);
    const auto& got = d.m_plots.at(0)->m_points;
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
      ASSERT_TRUE(got[k].has_value());
      EXPECT_EQ(got[k]->time, want[k].time) << k;
      EXPECT_EQ(got[k]->value, want[k].value) << k;
    }
    EXPECT_EQ(d.m_nMaxPointCount, static_cast<int>(want.size()));
    EXPECT_LE(want.size(), 6002u);
    EXPECT_EQ(p.m_dataMax, 12.5);
    EXPECT_EQ(p.m_dataMin, -12.5);
  }
}

// A file whose format reads blocks concurrently is split over the workers in whole blocks:
// the points are those of one sequential pass.
TEST_F(TPlotLoad, ConcurrentReadsGiveTheSamePoints) {
  for (int code : {FT_RPC, FT_LURAN}) {
    SCOPED_TRACE(code);
    proctest::SignalSpec spec;
    spec.code = code;
    spec.channels = 3;
    spec.samples = 150000;
    spec.range = 1000;
    const std::string name = code == FT_RPC ? "big.rsp" : "big.RMS";
    proctest::writeSignal(dir.path(), name, spec, [](std::uint64_t s, int c) {
      return static_cast<double>((s * 7919u * static_cast<std::uint64_t>(c)) % 1999) * 0.25 - 200.0;
    });
    CTPlotDoc d(&profile);
    d.SetFileNames({(dir / name).string()});
    d.AddFileChannel(1, 3);
    d.AddFileChannel(1, 1);
    ASSERT_TRUE(d.LoadChannels(0, 1e9));
    for (int i = 0; i < 2; ++i) {
      const auto v = proctest::channel(dir / name, i == 0 ? 3 : 1);
      const std::uint64_t step = static_cast<std::uint64_t>(d.m_plotInfos.at(i)->m_sampleFactor);
      EXPECT_EQ(step, CTPlotDoc::ReductionStep(1, v.size()));
      const auto want = Expected(v, step, d.m_dRefSampleRate);  // the file's own rate (LURAN keeps a time step)
      const auto& got = d.m_plots.at(i)->m_points;
      ASSERT_EQ(got.size(), want.size());
      for (std::size_t k = 0; k < want.size(); ++k) {
        ASSERT_EQ(got[k]->time, want[k].time) << k;
        ASSERT_EQ(got[k]->value, want[k].value) << k;
      }
    }
  }
}

// The file object of a float RPC III file that does not offer its floats: the load scans it
// as doubles, in the same pieces and blocks as the floats of the same file.
struct DoublesOnlyRpc : CRPCFile {
  using CRPCFile::CRPCFile;
  bool ReadsFloatBlocksConcurrently() const override { return false; }
};

// A float file is scanned as its floats: the points are those of the doubles to the bit, also
// where a block's extreme is zero and its samples hold both -0 and +0 (which of them shows
// depends on how the scan combines its lanes), and where NaN fills part of a block or all of
// it.
TEST_F(TPlotLoad, FloatScanGivesTheDoublesPoints) {
  const auto value = [](std::uint64_t s, int c) {
    const double v = static_cast<double>((s * 7919u * static_cast<std::uint64_t>(c)) % 1999) * 0.25 - 250.0;
    if (s % 997 == 3 || (s >= 90000 && s < 95000)) return std::nan("");
    if (s >= 40000 && s < 60000) {  // nothing above zero, zeros of both signs
      if (s % 5 == 0) return -0.0;
      if (s % 7 == 0) return 0.0;
      return -std::fabs(v) - 0.25;
    }
    if (s >= 60000 && s < 80000) {  // nothing below zero
      if (s % 3 == 0) return 0.0;
      if (s % 11 == 0) return -0.0;
      return std::fabs(v) + 0.25;
    }
    return v;
  };
  proctest::SignalSpec spec;
  spec.code = FT_RPC;
  spec.channels = 3;
  spec.samples = 150000;
  spec.range = 1000;
  proctest::writeSignal(dir.path(), "zeros.rsp", spec, value);
  const auto path = dir / "zeros.rsp";
  const auto v = proctest::channel(path, 3);
  ASSERT_TRUE(std::signbit(v[44999]) && v[44999] == 0.0 && !std::signbit(v[42006]) && v[42006] == 0.0);
  kv::setWorkerCount(4);
  std::vector<std::vector<std::optional<CPlot::Point>>> points[2];
  std::vector<double> extremes[2];
  for (int i = 0; i < 2; ++i) {
    CTPlotDoc d(&profile);
    if (i == 1) {
      auto f = std::make_unique<DoublesOnlyRpc>(CFilename(path.string()));
      ASSERT_TRUE(f->Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true) && f->ReadHeader(1));
      d.AddOpenFile(std::move(f));
    }
    d.SetFileNames({path.string()});
    d.AddFileChannel(1, 3);
    d.AddFileChannel(1, 1);
    ASSERT_TRUE(d.LoadChannels(0, 1e9));
    for (int k = 0; k < 2; ++k) {
      points[i].push_back(d.m_plots.at(k)->m_points);
      extremes[i].push_back(d.m_plotInfos.at(k)->m_dataMax);
      extremes[i].push_back(d.m_plotInfos.at(k)->m_dataMin);
    }
  }
  kv::setWorkerCount(0);
  for (std::size_t k = 0; k < 2; ++k) {
    ASSERT_EQ(points[0][k].size(), points[1][k].size()) << k;
    std::size_t zeros = 0;
    for (std::size_t j = 0; j < points[0][k].size(); ++j) {
      ASSERT_EQ(points[0][k][j].has_value(), points[1][k][j].has_value()) << k << ", " << j;
      if (!points[0][k][j]) continue;
      EXPECT_EQ(points[0][k][j]->time, points[1][k][j]->time) << "curve " << k << ", point " << j;
      ASSERT_EQ(std::bit_cast<std::uint32_t>(points[0][k][j]->value), std::bit_cast<std::uint32_t>(points[1][k][j]->value))
          << "curve " << k << ", point " << j;
      zeros += points[0][k][j]->value == 0.0f;
    }
    EXPECT_GT(zeros, 100u) << k;  // the zero blocks are there
  }
  for (std::size_t k = 0; k < 4; ++k)
    EXPECT_EQ(std::bit_cast<std::uint64_t>(extremes[0][k]), std::bit_cast<std::uint64_t>(extremes[1][k])) << k;
}

TEST_F(TPlotLoad, RangesRatesAndMargins) {
  // Curve 0 at 1000 Hz, then 1020 (kept), 1005 and 995 Hz (snapped to 1.0); channel 2 of the
  // first file is constant.
  std::vector<std::unique_ptr<plottest::PlotFile>> files;
  files.push_back(MakeFile(2, 3000, 1000.0, [](int c, std::uint64_t k) { return c == 1 ? k * 0.001 : 4.0; }));
  for (double r : {1020.0, 1005.0, 995.0})
    files.push_back(MakeFile(1, 3000, r, [](int, std::uint64_t k) { return std::sin(k * 0.01); }));
  Use(std::move(files));
  doc.AddFileChannel(1, 1);
  doc.AddFileChannel(1, 2);
  doc.AddFileChannel(2, 1);
  doc.AddFileChannel(3, 1);
  doc.AddFileChannel(4, 1);
  ASSERT_TRUE(doc.LoadChannels(-1.0, 1e9));
  EXPECT_EQ(doc.m_startTime, 0.0);                              // a negative start becomes 0
  EXPECT_DOUBLE_EQ(doc.m_endTime, 3000.0 / 995.0);              // cut to the longest file
  EXPECT_DOUBLE_EQ(doc.m_plotInfos[2]->m_rateRatio, 1.02);
  EXPECT_EQ(doc.m_plotInfos[3]->m_rateRatio, 1.0);
  EXPECT_EQ(doc.m_plotInfos[4]->m_rateRatio, 1.0);
  EXPECT_TRUE(doc.m_bMixedRates);
  EXPECT_EQ(doc.m_dRefSampleRate, 1000.0);
  // Automatic scale: 3 % margins; a constant curve gets +-0.01.
  const CPlotInformation& flat = *doc.m_plotInfos[1];
  EXPECT_DOUBLE_EQ(flat.m_max, 4.01);
  EXPECT_DOUBLE_EQ(flat.m_min, 3.99);
  const CPlotInformation& ramp = *doc.m_plotInfos[0];
  EXPECT_NEAR(ramp.m_max, 2.999 + 2.999 * 0.03, 1e-6);
  EXPECT_NEAR(ramp.m_min, -2.999 * 0.03, 1e-6);
  EXPECT_EQ(doc.m_scaleInfos.size(), 5u);
  EXPECT_EQ(doc.m_curveColours.size(), 5u);

  // A manual scale holds; one whose maximum equals its minimum counts as automatic.
  doc.m_scaleInfos[0]->yAuto = 0, doc.m_scaleInfos[0]->yMax = 10, doc.m_scaleInfos[0]->yMin = -10;
  doc.m_scaleInfos[1]->yAuto = 0, doc.m_scaleInfos[1]->yMax = 5, doc.m_scaleInfos[1]->yMin = 5;
  doc.DeleteContents();
  ASSERT_TRUE(doc.LoadChannels(0.5, 1.0));
  EXPECT_EQ(doc.m_plotInfos[0]->m_max, 10);
  EXPECT_EQ(doc.m_plotInfos[0]->m_min, -10);
  EXPECT_EQ(doc.m_plotInfos[0]->m_flag, 0);
  EXPECT_DOUBLE_EQ(doc.m_plotInfos[1]->m_max, 4.01);
  EXPECT_EQ(doc.m_scaleInfos[1]->yAuto, 1);
  // The first sample of a range is trunc(rate * from + 1).
  EXPECT_EQ(doc.m_plotInfos[0]->m_firstSample, 501u);
  EXPECT_EQ(doc.m_plotInfos[0]->m_lastSample, 1001u);
}

TEST_F(TPlotLoad, EmptyAndReversedRangesShowOneSampleInterval) {
  std::vector<std::unique_ptr<plottest::PlotFile>> files;
  files.push_back(MakeFile(1, 100, 10.0, [](int, std::uint64_t k) { return static_cast<double>(k); }));
  Use(std::move(files));
  doc.AddFileChannel(1, 1);
  ASSERT_TRUE(doc.LoadChannels(3.0, 2.0));
  EXPECT_TRUE(doc.m_bSingleSample);
  EXPECT_DOUBLE_EQ(doc.m_endTime, 3.1);
  const auto& pts = doc.m_plots[0]->m_points;
  ASSERT_EQ(pts.size(), 2u);
  EXPECT_EQ(pts[0]->value, pts[1]->value);
  // A start past the end of the file shows its last interval instead of nothing.
  doc.DeleteContents();
  ASSERT_TRUE(doc.LoadChannels(50.0, 60.0));
  EXPECT_LE(doc.m_plotInfos[0]->m_firstSample, doc.m_plotInfos[0]->m_lastSample);
  EXPECT_EQ(doc.m_plotInfos[0]->m_lastSample, 100u);
}

TEST_F(TPlotLoad, IndexRanges) {
  std::vector<std::unique_ptr<plottest::PlotFile>> files;
  files.push_back(MakeFile(1, 500, 100.0, [](int, std::uint64_t k) { return static_cast<double>(k); }));
  Use(std::move(files));
  doc.AddFileChannel(1, 1);
  struct Case {
    std::uint64_t first, last, wantFirst, wantLast;
  };
  for (const Case c : {Case{0, 0, 1, 500}, Case{0, 40, 1, 40}, Case{30, 30, 30, 31}, Case{20, 5000, 20, 500}}) {
    SCOPED_TRACE(c.first * 10000 + c.last);
    doc.DeleteContents();
    ASSERT_TRUE(doc.LoadChannelsByIndex(c.first, c.last));
    EXPECT_EQ(doc.m_plotInfos[0]->m_firstSample, c.wantFirst);
    EXPECT_EQ(doc.m_plotInfos[0]->m_lastSample, c.wantLast);
    EXPECT_EQ(doc.m_nIndexFrom, c.wantFirst);
    EXPECT_DOUBLE_EQ(doc.m_startTime, (c.wantFirst - 1) / 100.0);
  }
}

TEST_F(TPlotLoad, UnreducedAndEnvelopeLoads) {
  std::vector<std::unique_ptr<plottest::PlotFile>> files;
  files.push_back(MakeFile(2, 1000, 100.0, [](int c, std::uint64_t k) { return c * std::sin(k * 0.05); }));
  Use(std::move(files));
  doc.AddFileChannel(1, 1);
  doc.AddFileChannel(1, 2);
  doc.m_layoutMode = kLayoutXY;  // XY plots read the file when drawing: no points
  ASSERT_TRUE(doc.LoadChannels(0, 1e9));
  EXPECT_FALSE(doc.m_bReduced);
  EXPECT_TRUE(doc.m_plots[0]->m_points.empty());
  EXPECT_NEAR(doc.m_plotInfos[1]->m_dataMax, 2.0, 1e-3);
  EXPECT_NEAR(doc.m_plotInfos[1]->m_dataMin, -2.0, 1e-3);

  // Envelope: one block per second, and every curve but the last shows its half range.
  doc.DeleteContents();
  doc.m_layoutMode = 0x40;
  ASSERT_TRUE(doc.LoadChannels(0, 1e9));
  EXPECT_EQ(doc.m_plotInfos[0]->m_sampleFactor, 100);
  EXPECT_EQ(doc.m_plots[0]->m_points.size(), 20u);
  EXPECT_LE(doc.m_plotInfos[0]->m_min, 0.0);
}

TEST_F(TPlotLoad, ZoomHistoryDropsTheOldestWhenFull) {
  for (int k = 0; k < CTPlotDoc::kZoomHistorySize + 5; ++k) doc.PushZoom(k, k + 1);
  EXPECT_EQ(doc.ZoomCount(), CTPlotDoc::kZoomHistorySize);
  double from = 0, to = 0;
  ASSERT_TRUE(doc.PopZoom(from, to));
  EXPECT_EQ(from, CTPlotDoc::kZoomHistorySize + 4);
  int left = 1;
  while (doc.PopZoom(from, to)) ++left;
  EXPECT_EQ(left, CTPlotDoc::kZoomHistorySize);
  EXPECT_EQ(from, 5);  // the five oldest went
  EXPECT_FALSE(doc.PopZoom(from, to));
}

TEST_F(TPlotLoad, OpeningByPathRefusesUnreadableAndEmptyFiles) {
  // A missing file and one that is no data file each give one message naming the file.
  kvtest::writeBytes(dir / "garbage.RSP", "no header here\n");
  for (const char* name : {"missing.RMS", "garbage.RSP"}) {
    SCOPED_TRACE(name);
    report.clear();
    CTPlotDoc fresh{&profile};
    EXPECT_FALSE(fresh.OpenByPath((dir / name).string()));
    EXPECT_TRUE(fresh.m_bOpenFailed);
    ASSERT_EQ(report.texts().size(), 1u);
    EXPECT_NE(report.texts()[0].find(name), std::string::npos) << report.texts()[0];
  }
  report.clear();
  EXPECT_FALSE(doc.OpenByPath((dir / "missing.RMS").string()));
  EXPECT_TRUE(doc.m_bOpenFailed);
  EXPECT_EQ(doc.OpenTimeFiles("a:"), 0);
  EXPECT_EQ(doc.OpenTimeFiles((dir / "missing.RMS").string()), 0);
  // A cut file replaces the cut ranges.
  kvtest::writeBytes(dir / "run.DEL", "CutFile V1.0\n10;20\n30;45\n");
  doc.m_cutRanges.push_back({});
  EXPECT_EQ(doc.OpenTimeFiles((dir / "run.DEL").string()), 1);
  ASSERT_EQ(doc.m_cutRanges.size(), 2u);
  EXPECT_EQ(doc.m_cutRanges[1].start, 30u);
  EXPECT_EQ(doc.m_cutRanges[1].end, 45u);
  EXPECT_EQ(doc.LastPlotFile(), (dir / "run.DEL").string());

  // The file choice starts with the extension chosen last.
  EXPECT_EQ(doc.TimeFileFilter().rfind("LURAN-DATEI (*.RMS)|*.RMS|", 0), 0u);
  doc.RememberTimeExtension(".DEL");
  EXPECT_EQ(doc.TimeFileFilter().rfind("DELETE-DATEI (*.DEL)|*.DEL|", 0), 0u);
}

// Files handed to an open plot: a data file with fewer channels shows its channel 1 in place of
// the missing ones, once; a project goes side by side with the current group when it has as
// many members.
TEST_F(TPlotLoad, FurtherFilesAndProjects) {
  proctest::SignalSpec two;
  two.channels = 3;
  two.samples = 300;
  for (const char* name : {"a1.RMS", "a2.RMS", "b1.RMS", "b2.RMS"})
    proctest::writeSignal(dir.path(), name, two, [](std::uint64_t s, int c) { return s * 0.1 * c; });
  proctest::SignalSpec one = two;
  one.channels = 1;
  proctest::writeSignal(dir.path(), "c.RMS", one, [](std::uint64_t s, int) { return s * 1.0; });

  ASSERT_TRUE(doc.OpenByPath((dir / "a1.RMS").string() + ";" + (dir / "a2.RMS").string()));
  EXPECT_EQ(doc.m_title, "a1.PLT");
  ASSERT_EQ(doc.m_fileGroups.size(), 1u);
  EXPECT_EQ(doc.m_fileGroups[0].size(), 2u);
  doc.m_curves.push_back(3u << 16 | 1u);
  doc.m_curves.push_back(2u << 16 | 1u);  // file 1 shows channels 1, 3 and 2

  EXPECT_EQ(doc.OpenTimeFiles((dir / "c.RMS").string()), 2);
  ASSERT_EQ(doc.GetFileCount(), 3);
  std::vector<unsigned> added;
  doc.GetChannelsOfFile(3, &added);
  EXPECT_EQ(added, (std::vector<unsigned>{1}));
  EXPECT_EQ(doc.m_plots.size(), doc.m_curves.size());

  // A project of two members fits the group of two; one of three would not.
  const auto project = [&](const std::string& prj, std::vector<std::string> names) {
    CKolvarDoc p;
    p.m_folder = CFilename(dir.path().string() + "/");
    for (const std::string& n : names) p.m_files.push_back(proctest::record(n, FT_LURAN, 1, 300));
    for (auto& r : p.m_files) r.ChannelCount = 3;
    ASSERT_TRUE(WriteProjectFile(p, CFilename((dir / prj).string()), ProjectKind::TimeData));
  };
  project("B.PRJ", {"b1.RMS", "b2.RMS"});
  project("C.PRJ", {"b1.RMS", "b2.RMS", "a1.RMS"});
  EXPECT_EQ(doc.OpenTimeFiles((dir / "C.PRJ").string()), 0);
  EXPECT_EQ(doc.GetFileCount(), 3);
  EXPECT_EQ(doc.OpenTimeFiles((dir / "B.PRJ").string()), 2);
  ASSERT_EQ(doc.GetFileCount(), 4);
  EXPECT_EQ(doc.m_fileNames.back(), (dir / "b1.RMS").string());
  ASSERT_EQ(doc.m_fileGroups.size(), 2u);
  EXPECT_EQ(doc.m_fileGroups[1].back(), (dir / "b2.RMS").string());
  doc.GetChannelsOfFile(4, &added);
  EXPECT_EQ(added, (std::vector<unsigned>{1, 3, 2}));
}

}  // namespace
