/*
 * Fills three parallel text columns for a fixed number of rows and compares old rates with that of
 * row 0.
 */
#include "core/tables/ResamplingReport.h"

bool CResamplingReport::SetColumns(const std::vector<std::string>& fileNames,
                                   const std::vector<std::string>& oldRates,
                                   const std::vector<std::string>& newRates) {
  const auto n = static_cast<std::size_t>(m_rows);
  // All sizes are checked before the first assignment, so no column is replaced alone.
  if (fileNames.size() < n || oldRates.size() < n || newRates.size() < n) return false;
  FileNames.assign(fileNames.begin(), fileNames.begin() + static_cast<long>(n));
  OldRates.assign(oldRates.begin(), oldRates.begin() + static_cast<long>(n));
  NewRates.assign(newRates.begin(), newRates.begin() + static_cast<long>(n));
  return true;
}

bool CResamplingReport::OldRateDiffers(int i) const {
  // Row 0 is the reference itself, so it gives false, as do rows outside the column.
  if (i <= 0 || i >= static_cast<int>(OldRates.size())) return false;
  return OldRates[static_cast<std::size_t>(i)] != OldRates[0];
}
