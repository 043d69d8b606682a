#pragma once
// Files for the rainflow tests: a float time history in memory that answers block reads
// itself (so a test sees every read the counting makes), and a counting-result file that keeps
// the matrices written to it.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "core/counting/RainflowN.h"
#include "core/dataio/MemoryFormat.h"
#include "core/general/MainDamageParams.h"

namespace rftest {

// The damage line the counting tests give their channels.
inline CMainDamageParams DamageLine() {
  CMainDamageParams p(nullptr);
  p.ELim = 3.0;
  p.LC = 1e6;
  p.k = 5.0;
  p.ks = 9.0;
  p.MeanStress = 0;
  p.ModK = 0;
  p.ELimProc = 10.0;
  return p;
}

// What a counting run gives beside its result file and damages: its code, the turning-point
// status and the cycle total.
struct RunTotals {
  int code = -99;
  int status = 0;
  std::uint64_t cycles = 0;
};
// `rf` run over samples 1 .. last, its log to `log`, a damage per listed channel to `damages`.
inline RunTotals CountRange(CRainflowN& rf, std::uint64_t last, CReportFile& log,
                            double* damages) {
  CEvaluationArgs a;
  a.First = 1;
  a.Last = last;
  a.Log = &log;
  a.Damages = damages;
  RunTotals t;
  t.code = rf.ProcessChannel(a);
  t.status = rf.GetTurningPointStatus();
  t.cycles = rf.GetCycleTotal();
  return t;
}

// Channels of float samples: channels[c - 1][s - 1].
class BlockInput : public CMemoryFormat {
 public:
  explicit BlockInput(const std::vector<std::vector<double>>& channels)
      : CMemoryFormat(static_cast<int>(channels.size()), transpose(channels), 2),
        m_channels(channels) {}
  std::uint64_t ReadBlockPhysical(std::uint64_t first, std::uint64_t count,
                                  double* const* out) override {
    ++blockReads;
    const std::uint64_t total = m_channels.empty() ? 0 : m_channels[0].size();
    if (first == 0 || first > total) return 0;
    count = std::min(count, total - first + 1);
    for (std::size_t c = 0; c < m_channels.size(); ++c) {
      if (!out[c]) continue;
      samplesDelivered += count;
      std::copy_n(m_channels[c].begin() + static_cast<std::ptrdiff_t>(first - 1), count, out[c]);
    }
    return count;
  }
  // With `concurrent`, blocks may also be read by several threads at once, as a format that
  // reads positionally allows.
  bool ReadsBlocksConcurrently() const override { return concurrent; }
  std::uint64_t ReadBlockPhysicalAt(std::uint64_t first, std::uint64_t count, double* const* out,
                                    std::vector<unsigned char>&) const override {
    failIfAsked(first);
    const std::uint64_t total = m_channels.empty() ? 0 : m_channels[0].size();
    if (first == 0 || first > total) return 0;
    count = std::min(count, total - first + 1);
    for (std::size_t c = 0; c < m_channels.size(); ++c)
      if (out[c])
        std::copy_n(m_channels[c].begin() + static_cast<std::ptrdiff_t>(first - 1), count, out[c]);
    return count;
  }
  // With `floats` as well, concurrent blocks may be read as floats, as a float file allows; the
  // samples must then be exact in single precision.
  bool ReadsFloatBlocksConcurrently() const override { return concurrent && floats; }
  std::uint64_t ReadBlockPhysicalFloatAt(std::uint64_t first, std::uint64_t count,
                                         float* const* out,
                                         std::vector<unsigned char>&) const override {
    failIfAsked(first);
    return floatsInto(first, count, out);
  }
  // The floats through the file object, as one worker reads a float file.
  std::uint64_t ReadBlockPhysicalFloat(std::uint64_t first, std::uint64_t count,
                                       float* const* out) override {
    if (!floats) return CMemoryFormat::ReadBlockPhysicalFloat(first, count, out);
    return floatsInto(first, count, out);
  }
  int blockReads = 0;
  std::uint64_t samplesDelivered = 0;
  bool concurrent = false;
  bool floats = false;
  mutable std::atomic<int> floatReads{0};
  mutable std::atomic<int> positionalReads{0};
  // A positional read of a block from this sample on throws, as a failing disk makes it.
  std::uint64_t failFrom = 0;

 private:
  static std::vector<std::vector<double>> transpose(const std::vector<std::vector<double>>& ch) {
    std::vector<std::vector<double>> steps(ch.empty() ? 0 : ch[0].size(),
                                           std::vector<double>(ch.size()));
    for (std::size_t c = 0; c < ch.size(); ++c)
      for (std::size_t s = 0; s < ch[c].size(); ++s) steps[s][c] = ch[c][s];
    return steps;
  }
  // The block as floats, counted as a float read.
  std::uint64_t floatsInto(std::uint64_t first, std::uint64_t count, float* const* out) const {
    floatReads.fetch_add(1, std::memory_order_relaxed);
    const std::uint64_t total = m_channels.empty() ? 0 : m_channels[0].size();
    if (first == 0 || first > total) return 0;
    count = std::min(count, total - first + 1);
    for (std::size_t c = 0; c < m_channels.size(); ++c)
      if (out[c])
        for (std::uint64_t s = 0; s < count; ++s)
          out[c][s] = static_cast<float>(m_channels[c][first - 1 + s]);
    return count;
  }
  void failIfAsked(std::uint64_t first) const {
    positionalReads.fetch_add(1, std::memory_order_relaxed);
    if (failFrom != 0 && first >= failFrom) throw std::runtime_error("read failed");
  }
  std::vector<std::vector<double>> m_channels;
};

// A rainflow counting-result file: n classes, per list position a class range.
class ResultFile : public CMemoryFormat {
 public:
  struct Range {
    double lower, upper;
  };
  ResultFile(int n, std::vector<Range> ranges, const CFilename& path)
      : CMemoryFormat(static_cast<int>(ranges.size()), {{0.0}}, 2), m_n(n), m_ranges(ranges) {
    SetMainPath(path);
    Header().classCount = n;
  }
  void WriteCountMatrix(int c, int, const double*, const double*,
                        const std::uint64_t* cells) override {
    channelsWritten.push_back(c);
    matrices.emplace_back(cells, cells + static_cast<std::size_t>(m_n + 1) * (m_n + 1));
  }
  void ReadCountMatrix(int c, int, double**, double**, std::uint64_t* cells) override {
    const auto& m = matrices.at(static_cast<std::size_t>(c - 1));
    std::copy(m.begin(), m.end(), cells);
  }
  std::int64_t UnpackRainflowMatrix(int, const std::uint64_t* cells, double* values,
                                    std::int64_t* nonZero) override {
    const std::size_t size = static_cast<std::size_t>(m_n + 1) * (m_n + 1);
    std::int64_t k = 0;
    for (std::size_t i = 0; i < size; ++i) {
      values[i] = static_cast<double>(cells[i]);
      if (cells[i]) ++k;
    }
    if (nonZero) *nonZero = k;
    return k;
  }
  int GetMatrixType() override { return 400; }
  double RawToPhysical(int c, double raw, int mode) const override {
    const Range& r = m_ranges.at(static_cast<std::size_t>(c - 1));
    if (mode != 2) return raw;
    return raw <= 0.0 ? r.lower : r.lower + raw * (r.upper - r.lower) / m_n;
  }
  std::vector<int> channelsWritten;
  std::vector<std::vector<std::uint64_t>> matrices;

 private:
  int m_n;
  std::vector<Range> m_ranges;
};

}  // namespace rftest
