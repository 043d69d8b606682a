// Counting-result files (rainflow and time-at-level matrices) and matrix files of the RPC III
// family: the input is the file. It is opened as the counting-result document does and through
// the factory, and every stored matrix is read, converted and unpacked.
#include "FuzzSupport.h"

#include <memory>
#include <vector>

#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"
#include "core/project/RainSDoc.h"
#include "platform/UserReport.h"

namespace {

void readMatrices(CRPCFile& file) {
  file.AllocateBuffers(nullptr, 0, 0);
  const int n = file.GetChannelCount();
  if (file.Header().fileTypeText == "MATRIX") {
    for (int r = 1; r <= file.GetRows(); ++r) {
      file.GetRowDescription(r);
      file.GetRowUnit(r);
      for (int c = 1; c <= file.GetColumns(); ++c) {
        double* re = nullptr;
        double* im = nullptr;
        file.ReadCountMatrix(r, c, &re, &im, nullptr);
      }
    }
    for (int c = 1; c <= file.GetColumns(); ++c) {
      file.GetColumnDescription(c);
      file.GetColumnUnit(c);
    }
  } else {
    const std::size_t cells = static_cast<std::size_t>(file.CellCount());
    std::vector<std::uint64_t> stored(cells);
    std::vector<double> values(cells), unpacked(cells);
    for (int c = 1; c <= n; ++c) {
      file.ReadCountMatrix(c, 0, nullptr, nullptr, stored.data());
      double sum = 0.0;
      file.ReadCountMatrixDouble(c, 0, 0, 0, values.data(), &sum);
      std::int64_t nonZero = 0;
      file.UnpackRainflowMatrix(c, stored.data(), unpacked.data(), &nonZero);
      file.TimeAtLevelInfo(c);
    }
  }
  file.FreeBuffers();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    const auto path = kvfuzz::put("F.RAI", std::string_view(reinterpret_cast<const char*>(data), size));
    const CFilename name(path.string());
    {
      CRainSDoc doc;
      doc.OnOpenDocument(name, kv::userReport());
    }
    for (int code : {FT_RPC_RESULT, FT_RPC_MATRIX}) {
      std::unique_ptr<CInputfile> file(OpenInputFile(name, code));
      auto* rpc = dynamic_cast<CRPCFile*>(file.get());
      if (!rpc) continue;
      readMatrices(*rpc);
      rpc->Close();
    }
  });
}
