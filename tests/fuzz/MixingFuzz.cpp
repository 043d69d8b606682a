// The load-mixing readers: by the first byte, the comparison file (`*.MFA`) of a project of
// three files and two channels, or the mixing log, every version of which is read with the
// project's ranges. The values read must be finite; a version read must lie in those ranges.
#include <cmath>
#include <cstdlib>

#include "FuzzSupport.h"
#include "core/general/MainDamageParams.h"
#include "core/mixing/FileComparison.h"
#include "core/mixing/MixingLog.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    if (size == 0) return;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0) {
      std::vector<CInputfileinfo> records(3);
      records[0].FileName = "A.rms";
      records[1].FileName = "B.rms";
      records[2].FileName = "C.rms";
      kv::mixing::CFileComparison c(records, 2);
      if (!c.LoadFromText(text, std::vector<CMainDamageParams>(2))) return;
      c.EvaluateFiles();
      c.ChooseCoveringFiles();
      const auto t = c.BuildTable();
      for (int f = 0; f < 3; ++f)
        for (int k = 0; k < 2; ++k) {
          if (!std::isfinite(c.Damage()[f][k]) || std::isnan(c.RelMin()[f][k])) std::abort();
          if (t.shade[f] < 105 || t.shade[f] > 255) std::abort();
        }
      const double cov = c.GetCoverage(c.optimal);
      if (std::isnan(cov) || cov > 1.0) std::abort();
      return;
    }
    const int files = 4, channels = 3;
    for (int k = 0; k <= 3; ++k) {
      kv::mixing::MixLogRecord r;
      std::string error;
      if (!kv::mixing::ParseLogRecord(text, k, files, channels, r, error)) continue;
      if (r.files.size() > static_cast<std::size_t>(files) || r.minimum.size() != r.files.size() ||
          r.channels.size() > static_cast<std::size_t>(channels))
        std::abort();
      for (unsigned f : r.files)
        if (f < 1 || f > static_cast<unsigned>(files)) std::abort();
      for (unsigned ch : r.channels)
        if (ch < 1 || ch > static_cast<unsigned>(channels)) std::abort();
    }
  });
}
