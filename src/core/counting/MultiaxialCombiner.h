#pragma once
// The block arithmetic of the multiaxial counting: the measured channels a run needs are read a
// block at a time, and each combination is formed over the whole block as a sum of weighted
// member channels (only the members whose weight is not 0), in the order of the list positions.
// The combinations of a block are split over the worker pool; every worker writes only its own
// combinations, so results do not depend on the worker count.
#include <cstdint>
#include <utility>
#include <vector>

#include "core/counting/MultiaxialCounting.h"

struct CRain_Multi::Combiner {
  // listA and listB indexed from 1; listB holds the channels carried over unchanged (empty
  // without the keep switch).
  Combiner(const WeightTable& weights, unsigned combinations, const std::vector<int>& listA,
           const std::vector<int>& listB);

  std::uint64_t BlockLength() const { return m_block; }
  unsigned Columns() const { return m_w + static_cast<unsigned>(m_carried.size()); }

  // Samples first..first+count-1 (count <= BlockLength) of the needed channels; samples the
  // file does not deliver, and channels it does not have, read as 0.
  void Read(CInputfile& file, std::uint64_t first, std::uint64_t count);
  // values[1..Columns()] of sample s of the block read last.
  void CombineStep(std::size_t s, double* values) const;
  // Widens mx[1..Columns()] and mn[1..Columns()] by the first `count` samples of the block.
  void Extremes(std::size_t count, double* mx, double* mn);
  // Forms every column of the first `count` samples; Outputs()[col - 1] then holds column col.
  void Combine(std::size_t count);
  const double* const* Outputs() const { return m_outPtrs.data(); }

 private:
  void combineInto(unsigned g, std::size_t count, double* y) const;
  std::size_t chunkCount() const;

  unsigned m_w;
  std::uint64_t m_block = 0;
  std::vector<int> m_channels;                                   // measured channel of a slot
  std::vector<std::vector<double>> m_inputs;                     // slot -> block of samples
  std::vector<std::vector<std::pair<std::size_t, double>>> m_members;  // g - 1 -> (slot, weight)
  std::vector<std::size_t> m_carried;                            // list-B j - 1 -> slot
  std::vector<std::vector<double>> m_outputs;                    // g - 1 -> combined block
  std::vector<const double*> m_outPtrs;                          // column - 1 -> its block
  std::vector<double*> m_readPtrs;                               // file channel - 1 -> slot
  std::vector<std::vector<double>> m_scratch;                    // per chunk, for Extremes
};
