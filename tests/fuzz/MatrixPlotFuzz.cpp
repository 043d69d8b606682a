// The matrix plot's build from a counting-result file: the input is the file; its class count
// and matrix type decide what is sized and walked, so every stored matrix is built with the
// damage, omitted by both methods, and its damage table formatted.
#include "FuzzSupport.h"

#include <memory>
#include <vector>

#include "core/counting/DamageTable.h"
#include "core/counting/MatrixPlotData.h"
#include "core/dataio/InputFactory.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const auto path = kvfuzz::put("F.RAI", std::string_view(reinterpret_cast<const char*>(data), size));
    std::unique_ptr<CInputfile> file(OpenInputFile(CFilename(path.string()), FT_RPC_RESULT));
    if (!file) return;
    const int channels = std::min(file->GetChannelCount(), 16);
    const std::vector<CMainDamageParams> params(static_cast<std::size_t>(std::max(1, channels)),
                                                CMainDamageParams(static_cast<const CMainDamageParams*>(nullptr)));
    for (int c = 1; c <= channels; ++c)
      for (int flags : {0, kOmitByDamageShare, kOmitByRange}) {
        MatrixBuildSettings s;
        s.matrix = c;
        s.rowChannel = c;
        s.colChannel = std::min(c + 1, channels);
        s.omissionFlags = flags;
        s.omission = 5.0;
        s.nextClass = c;
        CMatrixPlotData d;
        bool omitted = false;
        if (!BuildMatrixPlotData(*file, s, params, d, omitted, nullptr)) return;
        (void)FormatDamageTable(d);
        (void)EditedCountsToStore(d);
      }
    file->Close();
  });
}
