#pragma once
// RunBlocks: one pass over a sample range of a time-history file in blocks of a fixed size,
// worked on by several workers at a time.
//
// A file object is not shared between threads, so the blocks are read strictly one after the
// other, in order, under one lock, each into the buffers of the worker that takes it; the work
// on a block then runs outside the lock while the next worker reads. Reading and working thus
// overlap, and the work spreads over the cores. Blocks are numbered from 0 and handed out in
// order, so when the run stops early (cancel, fault) the blocks worked on are always the first
// ones. Runs that must not depend on the worker count keep per-block partial results and fold
// them in block order (`fold` is called on the calling thread with consecutive block ranges),
// or keep results that do not depend on the order at all (counts).
#include "platform/CpuFeatures.h"
#include <cstdint>
#include <functional>
#include <vector>

class CInputfile;

// The AVX2 forms of the block loops are chosen at run time; KOLVAR_PLAIN_KERNELS builds only
// the plain forms (they give the same results).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(KOLVAR_PLAIN_KERNELS)
#define KV_AVX2_KERNELS 1
using kv::ProcessorHasAvx2;
#else
#define KV_AVX2_KERNELS 0
#endif

struct CBlockView {
  unsigned worker;         // 0 .. workers - 1; the buffers and any scratch state are its own
  std::uint64_t index;     // block number, from 0
  std::size_t slot;        // index within the current group (from the `from` of its fold)
  std::uint64_t first;     // sample number of its first sample
  std::uint64_t count;     // samples in the block; those beyond the end of the file are zeros
  double* const* data;     // data[c - 1]: channel c, null for channels not read
  const double* previous;  // previous[c - 1]: the sample before the block (block 0: its first)
};

struct CBlockRunSetup {
  std::uint64_t first = 1, last = 0;  // sample range, both included (empty when last < first)
  std::uint64_t blockSize = 8192;
  std::size_t groupBlocks = 256;      // blocks between two calls of fold, at most
  unsigned workers = 1;
  std::vector<bool> channels;         // channels[c - 1]: channel c is read
};

// `work` runs on any worker; `fold(from, to)` on the calling thread after blocks [from, to)
// are done; `progress(samplesDone)` on the calling thread only (it may draw a window and
// process events) and returns true to cancel. The exception of the lowest block that threw is
// rethrown after every started block has finished. Returns true when cancelled.
bool RunBlocks(CInputfile& file, const CBlockRunSetup& setup,
               const std::function<void(const CBlockView&)>& work,
               const std::function<void(std::uint64_t from, std::uint64_t to)>& fold,
               const std::function<bool(std::uint64_t samplesDone)>& progress);
