#include "core/general/MainClassInfo.h"

#include <cmath>

#include "core/general/KOLVARException.h"
#include "platform/Format.h"
#include "platform/StringTable.h"

CMainClassInfo::CMainClassInfo(bool setClassCount) : ClassCount(setClassCount ? 64 : 0) {}

double CMainClassInfo::ComputeClassWidth() const {
  if (ClassCount < 1)
    throw CKOLVARException(kv::format(kv::LoadString(39822).c_str(), ClassCount));
  if (!(Upper > Lower) || !std::isfinite(Upper) || !std::isfinite(Lower))
    throw CKOLVARException(kv::format(kv::LoadString(39823).c_str(), Upper, Lower));
  return (Upper - Lower) / ClassCount;
}

int SetClassLimitsWithMargin(unsigned n, std::vector<CMainClassInfo>& infos, const double* minima,
                             const double* maxima, float x, const ChannelRangeFn& fileRange) {
  if (n == 0) throw CKOLVARException(kv::format(kv::LoadString(39822).c_str(), 0));
  for (std::size_t i = 0; i < infos.size(); ++i) {
    CMainClassInfo& info = infos[i];
    const int c = static_cast<int>(i) + 1;
    std::pair<double, double> range{-1000.0, 1000.0};
    if ((!maxima || !minima) && fileRange) range = fileRange(c);
    const double U = maxima ? maxima[c] : range.second;
    const double L = minima ? minima[c] : range.first;
    if (!std::isfinite(U) || !std::isfinite(L))
      throw CKOLVARException(kv::format(kv::LoadString(39824).c_str(), c));
    double m = (U - L) * info.EmptyMarginPercent / 100.0;
    if (m == 0.0) m = (U - L) * 0.01;
    // A constant channel has no range to take a margin of; give it one around its value so
    // that its classes have a width.
    if (m == 0.0) m = U != 0.0 ? std::fabs(U) * 0.01 : 1.0;
    // A scale percent widens both ends further by that share of the range. Scaling the limits
    // themselves (by n * x / 100) would shrink or shift the classes away from the data, so that
    // cycles fall outside them.
    const double extra = x >= 0.01f ? (U - L) * static_cast<double>(x) / 100.0 : 0.0;
    double hi = U + m + extra, lo = L - m - extra;
    if (lo > hi) std::swap(lo, hi);
    info.ClassCount = static_cast<std::int32_t>(n);
    info.Upper = hi;
    info.Lower = lo;
    info.ClassWidth = (info.Upper - info.Lower) / n;
  }
  return 1;
}
