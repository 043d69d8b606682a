#include "core/processing/Spike.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/dataio/Inputfile.h"

namespace {

// Samples of one channel served from blocks: at(s) is sample s, read when first needed. The
// detectors move forwards, so a block is read once.
class ChannelReader {
 public:
  static constexpr std::uint64_t kBlock = 65536;
  ChannelReader(CInputfile& f, int c) : m_file(f), m_channel(c), m_count(f.GetSampleCount()) {}

  std::uint64_t count() const { return m_count; }
  // Samples s..s+len-1 (all inside the file), contiguous.
  const double* span(std::uint64_t s, std::uint64_t len) {
    if (s < m_first || s + len > m_first + m_buffer.size()) {
      const std::uint64_t want = std::min<std::uint64_t>(std::max(len, kBlock), m_count - s + 1);
      m_buffer.assign(want, 0.0);
      const std::uint64_t got = m_file.ReadChannelPhysical(m_channel, s, want, m_buffer.data());
      // A file shorter than its header says: the last sample delivered repeats.
      std::fill(m_buffer.begin() + static_cast<std::ptrdiff_t>(got), m_buffer.end(),
                got ? m_buffer[got - 1] : 0.0);
      m_first = s;
    }
    return m_buffer.data() + (s - m_first);
  }

 private:
  CInputfile& m_file;
  int m_channel;
  std::uint64_t m_count;
  std::uint64_t m_first = 0;
  std::vector<double> m_buffer;
};

}  // namespace

bool CSpike::FindFault(int c, CInputfile& file, std::uint64_t& start, std::uint64_t& end) const {
  ChannelReader reader(file, c);
  const std::uint64_t n = reader.count();
  std::uint64_t d = std::max<std::uint64_t>(start, 1);
  double diff[kWindow];
  for (; d + kWindow <= n; d += kStep) {
    const double* x = reader.span(d, kWindow + 1);
    for (std::uint64_t k = 0; k < kWindow; ++k) diff[k] = x[k + 1] - x[k];
    // Positions are sample numbers of a difference's first sample, the first one included.
    double largest = diff[0], smallest = diff[0], sum = diff[0];
    std::uint64_t atLargest = d, atSmallest = d;
    for (std::uint64_t k = 1; k < kWindow; ++k) {
      sum += diff[k];
      if (diff[k] > largest) largest = diff[k], atLargest = d + k;
      if (diff[k] < smallest) smallest = diff[k], atSmallest = d + k;
    }
    const double mean = sum / static_cast<double>(kWindow);
    double squares = 0.0;
    for (double v : diff) squares += (v - mean) * (v - mean);
    const double sigma = std::sqrt(squares / static_cast<double>(kWindow - 1));
    // Differences in the outer thirds of a 60-class histogram over [smallest, largest]. A
    // window of equal differences has no width to divide: all of them are in class 0.
    int outer = static_cast<int>(kWindow);
    if (largest > smallest) {
      const double width = (largest - smallest) / 59.0;
      outer = 0;
      for (double v : diff) {
        const int cls = std::min(59, static_cast<int>((v - smallest) / width));
        if (cls <= 20 || cls >= 40) ++outer;
      }
    }
    const bool suspicious =
        largest > mean + 4.5 * sigma || smallest < mean - 4.5 * sigma || outer < 3;
    if (!suspicious) continue;
    const std::uint64_t first = std::min(atLargest, atSmallest);
    const std::uint64_t later = std::max(atLargest, atSmallest);
    if (later - first <= 5 && later < d + kWindow - 1) {
      start = first;
      end = later + 1;
      return true;
    }
  }
  start = d;
  return false;
}

bool CSpike::FindSpike(int c, CInputfile& file, std::uint64_t& start, std::uint64_t& end,
                       double threshold) const {
  const double g = std::fabs(threshold);
  ChannelReader reader(file, c);
  const std::uint64_t n = reader.count();
  const std::uint64_t b = std::max<std::uint64_t>(start, 1);
  for (std::uint64_t j0 = b; j0 + 2 <= n;) {
    // One block of triples: samples j0..j0+len+1 give the triples starting at j0..j0+len-1.
    const std::uint64_t len = std::min<std::uint64_t>(ChannelReader::kBlock - 2, n - j0 - 1);
    const double* x = reader.span(j0, len + 2);
    for (std::uint64_t k = 0; k < len; ++k) {
      const double up = x[k + 1] - x[k], down = x[k + 1] - x[k + 2];
      // Both steps beyond the threshold and of one sign: the middle sample is a peak or trough.
      if (std::fabs(up) > g && std::fabs(down) > g && up / down >= 0.0) {
        start = j0 + k;
        end = j0 + k + 2;
        return true;
      }
    }
    j0 += len;
  }
  return false;
}
