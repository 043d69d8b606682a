// The load cycle creation's spectrum readers (rainflow collective, level-crossing dataset,
// time-at-level table) and the reading of a hand-typed collective file: the input is the file.
// Whatever was read is then evaluated as a run does, short of the sequence and reconstruction,
// whose work grows with the counts.
#include "FuzzSupport.h"

#include <string_view>

#include "core/counting/LoadCycleData.h"
#include "core/counting/LoadCycleFiles.h"
#include "core/counting/LoadCycleInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CLCRDaten d;
    if (ReadLcrInputText(d, bytes) > 0) {
      d.methodKolvar = 1;
      d.TransformMeanStress();
      (void)d.CalcDamage(1);
      for (int method = 0; method < 3; ++method) (void)d.CalcIrregularity(method);
      d.ScaleCrossings(d.classCount, 1, 1);
    }
    CLcrCollectiveInput in;
    if (ParseLcrCollective(bytes, in) == LcrLoadResult::Ok && in.classCount > 0 && in.classCount < 1024) {
      in.FitLimits();
      for (const CBelastungsdaten& b : in.blocks) (void)in.Grid(b);
      (void)in.FileText();
    }
  });
}
