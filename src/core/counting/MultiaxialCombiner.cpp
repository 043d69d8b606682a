/*
 * Turns blocks of measured samples into blocks of combined channels and keeps the buffers and
 * pointers for this between calls. The constructor reduces the weight table to a short member list
 * per combination and gives each distinct measured channel one slot, so a channel used by many
 * combinations is read once. Read fills the slots; CombineStep, Extremes and Combine work on what
 * the last Read left there, so it must come first and cover at least the samples they ask for.
 * Combinations count from 0 inside, while the values and extremes handed out start at index 1.
 */
#include "core/counting/MultiaxialCombiner.h"

#include <algorithm>
#include <limits>

#include "core/dataio/Inputfile.h"
#include "platform/Parallel.h"

namespace {

// Doubles the block buffers of a run may hold together; the block shrinks as combinations grow.
constexpr std::uint64_t kBlockBudget = std::uint64_t{1} << 22;

}  // namespace

CRain_Multi::Combiner::Combiner(const WeightTable& weights, unsigned combinations,
                                const std::vector<int>& listA, const std::vector<int>& listB)
    : m_w(combinations) {
  auto slotOf = [this](int channel) {
    for (std::size_t i = 0; i < m_channels.size(); ++i)
      if (m_channels[i] == channel) return i;
    m_channels.push_back(channel);
    return m_channels.size() - 1;
  };
  std::vector<std::size_t> slotA(listA.size(), 0);
  for (std::size_t h = 1; h < listA.size(); ++h) slotA[h] = slotOf(listA[h]);
  for (std::size_t j = 1; j < listB.size(); ++j) m_carried.push_back(slotOf(listB[j]));
  m_members.resize(m_w);
  for (unsigned g = 1; g <= m_w; ++g) {
    // A combination without a weight row keeps no members and comes out as 0.
    if (g >= weights.size()) break;
    const std::vector<double>& row = weights[g];
    for (std::size_t h = 1; h < listA.size() && h < row.size(); ++h)
      if (row[h] != 0.0) m_members[g - 1].emplace_back(slotA[h], row[h]);
  }
  const std::uint64_t buffers = m_w + m_channels.size() + 1;
  // More buffers mean shorter blocks: 100 combinations and 27 channels make 128 buffers and
  // 4194304 / 128 = 32768 samples. Up to 64 buffers give the upper limit of 65536.
  m_block = std::clamp<std::uint64_t>(kBlockBudget / buffers, 1024, 65536);
  m_inputs.assign(m_channels.size(), std::vector<double>(m_block, 0.0));
  m_outputs.assign(m_w, std::vector<double>());
  m_outPtrs.assign(Columns(), nullptr);
  // Carried columns point straight into their input slot and need no copy, so m_inputs must not be
  // resized after this.
  for (std::size_t j = 0; j < m_carried.size(); ++j)
    m_outPtrs[m_w + j] = m_inputs[m_carried[j]].data();
  m_scratch.assign(chunkCount(), std::vector<double>());
}

// The constructor sizes m_scratch by this once, so the worker count must not grow afterwards.
std::size_t CRain_Multi::Combiner::chunkCount() const {
  return std::max<std::size_t>(1, std::min<std::size_t>(m_w, 4 * std::max(1u, kv::workerCount())));
}

void CRain_Multi::Combiner::Read(CInputfile& file, std::uint64_t first, std::uint64_t count) {
  count = std::min(count, m_block);
  const int n = file.GetChannelCount();
  m_readPtrs.assign(static_cast<std::size_t>(std::max(n, 0)), nullptr);
  // The slots hold distinct channels, so each file channel feeds at most one slot.
  for (std::size_t i = 0; i < m_channels.size(); ++i) {
    const int c = m_channels[i];
    if (c >= 1 && c <= n) m_readPtrs[static_cast<std::size_t>(c - 1)] = m_inputs[i].data();
  }
  std::uint64_t got = n > 0 ? file.ReadBlockPhysical(first, count, m_readPtrs.data()) : 0;
  got = std::min(got, count);
  for (std::size_t i = 0; i < m_channels.size(); ++i) {
    const int c = m_channels[i];
    double* slot = m_inputs[i].data();
    // Blanks the tail the file did not deliver, or the whole slot of a missing channel, so no
    // sample of the previous block survives.
    std::fill(slot + (c >= 1 && c <= n ? got : 0), slot + count, 0.0);
  }
}

// The first member assigns and the others add, so y needs no clearing. Members are summed in the
// same order as in CombineStep.
void CRain_Multi::Combiner::combineInto(unsigned g, std::size_t count, double* y) const {
  const auto& m = m_members[g];
  if (m.empty()) {
    std::fill_n(y, count, 0.0);
    return;
  }
  const double* x = m_inputs[m[0].first].data();
  const double w0 = m[0].second;
  for (std::size_t s = 0; s < count; ++s) y[s] = w0 * x[s];
  for (std::size_t i = 1; i < m.size(); ++i) {
    const double* xi = m_inputs[m[i].first].data();
    const double wi = m[i].second;
    for (std::size_t s = 0; s < count; ++s) y[s] += wi * xi[s];
  }
}

void CRain_Multi::Combiner::CombineStep(std::size_t s, double* values) const {
  for (unsigned g = 0; g < m_w; ++g) {
    double y = 0.0;
    const auto& m = m_members[g];
    if (!m.empty()) {
      y = m[0].second * m_inputs[m[0].first][s];
      for (std::size_t i = 1; i < m.size(); ++i) y += m[i].second * m_inputs[m[i].first][s];
    }
    values[g + 1] = y;
  }
  for (std::size_t j = 0; j < m_carried.size(); ++j)
    values[m_w + 1 + j] = m_inputs[m_carried[j]][s];
}

void CRain_Multi::Combiner::Extremes(std::size_t count, double* mx, double* mn) {
  if (count == 0) return;
  const std::size_t chunks = chunkCount();
  kv::parallelFor(chunks, [&](std::size_t c) {
    std::vector<double>& y = m_scratch[c];
    if (y.size() < m_block) y.resize(m_block);
    // With 8 chunks, chunk 1 takes combinations 1, 9, 17 and so on, so no two chunks touch the
    // same entry or scratch buffer.
    for (unsigned g = static_cast<unsigned>(c); g < m_w; g += static_cast<unsigned>(chunks)) {
      combineInto(g, count, y.data());
      double hi = mx[g + 1], lo = mn[g + 1];
      for (std::size_t s = 0; s < count; ++s) {
        hi = y[s] > hi ? y[s] : hi;
        lo = y[s] < lo ? y[s] : lo;
      }
      mx[g + 1] = hi;
      mn[g + 1] = lo;
    }
  });
  for (std::size_t j = 0; j < m_carried.size(); ++j) {
    const double* x = m_inputs[m_carried[j]].data();
    double hi = mx[m_w + 1 + j], lo = mn[m_w + 1 + j];
    for (std::size_t s = 0; s < count; ++s) {
      hi = x[s] > hi ? x[s] : hi;
      lo = x[s] < lo ? x[s] : lo;
    }
    mx[m_w + 1 + j] = hi;
    mn[m_w + 1 + j] = lo;
  }
}

void CRain_Multi::Combiner::Combine(std::size_t count) {
  const std::size_t chunks = chunkCount();
  kv::parallelFor(chunks, [&](std::size_t c) {
    for (unsigned g = static_cast<unsigned>(c); g < m_w; g += static_cast<unsigned>(chunks)) {
      std::vector<double>& y = m_outputs[g];
      // Allocated on first use, so a run that only scans extremes holds no output blocks.
      if (y.size() < m_block) y.resize(m_block);
      combineInto(g, count, y.data());
    }
  });
  for (unsigned g = 0; g < m_w; ++g) m_outPtrs[g] = m_outputs[g].data();
}
