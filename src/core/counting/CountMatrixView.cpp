/*
 * Loads one channel's from-to matrix and answers single-cell queries on it. The class count is
 * range-checked and, for a CRPCFile, compared with the file's own cell count before the buffer is
 * sized, because the reader fills that buffer through a bare pointer.
 */
#include "core/counting/CountMatrixView.h"

#include <cmath>

#include "core/counting/CountingSettings.h"
#include "core/dataio/Inputfile.h"
#include "core/dataio/RPCFile.h"
#include "platform/Format.h"
#include "platform/StringTable.h"

bool CCountMatrixView::Read(CInputfile& file, int c) {
  error.clear();
  counts.clear();
  total = 0.0;
  occupied = 0;
  const int n = file.GetClassCount();
  if (n < 0 || n > kMaxClassCount) {
    error = kv::format(kv::LoadString(39855).c_str(), n,
                       kMaxClassCount);
    classCount = 0;
    return false;
  }
  const std::size_t cells = static_cast<std::size_t>(n + 1) * static_cast<std::size_t>(n + 1);
  // The reader fills as many cells as the file's matrices hold.
  if (const auto* rpc = dynamic_cast<const CRPCFile*>(&file); rpc && rpc->CellCount() != cells) {
    error = kv::LoadString(39856);
    classCount = 0;
    return false;
  }
  classCount = n;
  counts.assign(cells, 0.0);
  // A channel outside 1..GetChannelCount() still succeeds and leaves a matrix of zeros.
  if (c < 1 || c > file.GetChannelCount()) return true;
  occupied = file.ReadCountMatrixDouble(c, 0, 0, 0, counts.data(), &total);
  return true;
}

std::int64_t CCountMatrixView::Cell(int from, int to) const {
  const std::size_t e = static_cast<std::size_t>(classCount) + 1;
  if (from < 0 || to < 0 || static_cast<std::size_t>(from) >= e || static_cast<std::size_t>(to) >= e)
    return 0;
  const double v = counts[static_cast<std::size_t>(from) + static_cast<std::size_t>(to) * e];
  // The bound lies just under 2^63, beyond which the cast would be undefined; larger values, NaN
  // and infinities read as 0.
  return std::isfinite(v) && std::fabs(v) < 9.2e18 ? static_cast<std::int64_t>(v) : 0;
}
