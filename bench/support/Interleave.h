// The rounds of every benchmark of a program shuffled among each other, unless the command
// line says otherwise: the programs that judge each side by its best round need the rounds of
// both sides spread over the same spells of the host.
#pragma once

#include <cstring>
#include <vector>

namespace kvbench {

// Adds Google Benchmark's random interleaving to `args` (argv as it will be passed on) when
// no argument sets it already.
inline void InterleaveRounds(std::vector<char*>& args) {
  static char flag[] = "--benchmark_enable_random_interleaving=true";
  constexpr std::size_t kName = sizeof("--benchmark_enable_random_interleaving") - 1;
  for (const char* a : args)
    if (a && std::strncmp(a, flag, kName) == 0) return;
  args.push_back(flag);
}

}  // namespace kvbench
