#pragma once
// A small fixed pool of worker threads for runs whose work splits into independent items
// (channels of a recording, files of a project). Every result must be the same for any
// worker count; callers keep per-item state and combine it in item order.
#include <cstddef>
#include <functional>

namespace kv {

// Workers a parallel run uses, at least 1. The default is the processors the process may run
// on (its CPU affinity); the environment variable KOLVAR_THREADS overrides it.
unsigned workerCount();

// Sets the worker count for later runs; 0 restores the default.
void setWorkerCount(unsigned count);

// Calls fn(i) for every i in [0, n) across the workers and returns when all calls have
// finished. The calling thread works too. A call from inside fn, or while another thread's
// run holds the pool, runs its items on the calling thread. The first exception thrown by
// fn is rethrown here after every started item has finished; items not yet started are
// skipped.
void parallelFor(std::size_t n, const std::function<void(std::size_t)>& fn);

}  // namespace kv
