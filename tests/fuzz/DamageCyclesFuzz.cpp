// The cycles file of kolvar-cli's damage sum: the lines read as the command reads them; a file
// that reads is evaluated cycle by cycle as the command evaluates it. Every value the reader
// takes is in its setting's range, so the damage routines never refuse it.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/general/DamageCycles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < size; ++i) {
      const char c = static_cast<char>(data[i]);
      if (c == '\n') {
        lines.push_back(line);
        line.clear();
      } else {
        line += c;
      }
    }
    lines.push_back(line);
    DamageCyclesInput in;
    if (ReadDamageCycles("F.txt", lines, in)) return;
    if (in.classes.ClassCount < 1 || in.classes.ClassCount > 65535) std::abort();
    if (!(in.classes.Upper > in.classes.Lower)) std::abort();
    try {
      ValidateDamageParams(in.sn, 1);
    } catch (const std::exception&) {
      std::abort();  // a setting the reader let through that the damage sum refuses
    }
    const double width = in.classes.ComputeClassWidth();
    const std::vector<CMainDamageParams> params{in.sn};
    const auto n = static_cast<std::uint16_t>(in.classes.ClassCount);
    std::size_t k = 0;
    for (auto [a, b] : in.cycles) {
      if (!std::isfinite(a) || !std::isfinite(b)) std::abort();
      (void)GetClassIndex(nullptr, n, in.classes.Upper, in.classes.Lower, width, a);
      (void)CalcCycleDamage(a, b, 1, in.miner, params);
      if (++k == 4096) break;  // the evaluation is the same for every further cycle
    }
  });
}
