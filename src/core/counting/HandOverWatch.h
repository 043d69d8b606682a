#pragma once
// An observer of the counting run's first pass at the places where its workers hand blocks and
// parts of blocks to one another (see RainflowWorkers.h). A test installs one on a run
// (CRainflowN::m_handOverWatch) to hold a worker at such a place while the others run on, or
// to make the workers give up their processors there at random, so that interleavings a
// loaded machine makes only now and then come every time. A run without one is built without
// any of these calls.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace rainflow {

enum class HandOverPoint {
  // A block just published by the worker that read it, before that worker works on it.
  Published,
  // A channel held for its parts in order, its next part's slot found, before that part is taken.
  BeforeTurn,
  // Inside a part taken in order: claimed, not yet worked on.
  InOrderPart,
  // A part taken in order, its channel's turn handed on, its slot not yet told.
  TurnHandedOn,
  // Inside a part worked on ahead of its turn: claimed, not yet done.
  AheadPart,
  // A worker with nothing of its own to do has chosen the earliest block to help with, before
  // it claims a part of it.
  HelpChosen,
};

class HandOverWatch {
 public:
  virtual ~HandOverWatch() = default;
  // Worker `worker` (0 .. workers - 1) is at `point` with block `block`.
  virtual void At(HandOverPoint point, std::size_t worker, std::uint64_t block) = 0;
  // The worker found nothing to do and waits until `events` is no longer `seen`: while it is,
  // the worker does nothing more.
  virtual void Idle(std::size_t worker, std::uint32_t seen,
                    const std::atomic<std::uint32_t>& events) = 0;
  // The worker woke from that wait.
  virtual void Woken(std::size_t worker) = 0;
  // The worker's part of the pass is over (the pass is done, or stopped).
  virtual void Left(std::size_t worker) = 0;
};

}  // namespace rainflow
