// Raw <-> physical conversion, measuring ranges, class limits and the time axis of a channel.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/dataio/Inputfile.h"
#include "platform/Text.h"

// Sets how raw values are stored. Scale, offset and full scale stay as they were, and an unlisted
// type code is treated as signed 16-bit.
void CInputfile::SetChannelDataType(int c, int typeCode) {
  DS_Typ* d = Channel(c);
  if (!d) return;
  auto integer = [d](int storage, int isSigned, int bytes, std::int64_t rawMax, std::int64_t rawMin,
                     std::uint64_t mask, int bits) {
    d->storageCode = storage;
    d->isSigned = isSigned;
    d->bytesPerValue = bytes;
    d->rawMax = rawMax;
    d->rawMin = rawMin;
    d->bitMask = mask;
    d->bitCount = bits;
  };
  switch (typeCode) {
    // Shares its storage code with the signed 16-bit default, so only isSigned and the raw limits
    // tell the two apart.
    case 4: integer(DS_STORE_INT16, 0, 2, 65535, 0, 0xFFFF, -16); break;
    case 16: integer(DS_STORE_INT32, 1, 4, 2147483647LL, -2147483648LL, 0xFFFFFFFFULL, 32); break;
    case 32: integer(DS_STORE_UINT32, 0, 4, 4294967295LL, 0, 0xFFFFFFFFULL, 32); break;
    case 2:
      d->storageCode = DS_STORE_FLOAT32;
      d->bytesPerValue = 4;
      d->bitMask = 0xFFFFFFFFULL;
      d->bitCount = -32;
      break;
    case 128:
      d->storageCode = DS_STORE_FLOAT64;
      d->bytesPerValue = 8;
      d->bitMask = ~0ULL;
      d->bitCount = -64;
      break;
    case 8:
      d->storageCode = DS_STORE_TEXT;
      d->bytesPerValue = 0;
      break;
    default: integer(DS_STORE_INT16, 1, 2, 32767, -32768, 0xFFFF, 16); break;
  }
}

// Takes scale and offset as given and derives the full scale and preload from them. The preload is
// the physical value at mid-range: the offset itself for a signed channel, half the full scale
// higher for an unsigned one. An unsigned channel with offset -5 and full scale 10 has preload 0.
void CInputfile::SetChannelScale(int c, double scale, double offset) {
  if (c > m_header.channelCount) return;
  DS_Typ* d = Channel(c);
  if (!d) return;
  d->scale = scale;
  d->offset = offset;
  d->fullScale = d->RawSpan() * scale;
  d->preLoad = d->isSigned ? offset : offset + d->fullScale * 0.5;
  // A preload within a ten-thousandth of the full scale counts as rounding noise: 0.001 on a full
  // scale of 20 becomes 0. The offset keeps its exact value.
  if (d->fullScale != 0.0 && std::fabs(d->preLoad / d->fullScale) <= 0.0001) d->preLoad = 0.0;
  if (d->fullScale == 0.0 && d->preLoad == 0.0) d->preLoad = 0.0;
}

// Here a is the top of the range and b the bottom. The factor stretches the scale only, not the
// offset. For a = 10 and b = 0, a signed channel gets offset 5 and an unsigned one offset 0.
void CInputfile::SetChannelRange(int c, double a, double b, double factor) {
  if (c > m_header.channelCount) return;
  DS_Typ* d = Channel(c);
  if (!d) return;
  double scale = (a - b) * factor / d->RawSpan();
  // Raw 0 is the middle of a signed range and the bottom of an unsigned one, so the offset is
  // the physical value found there.
  double offset = d->isSigned ? (a + b) * 0.5 : b;
  SetChannelScale(c, scale, offset);
}

void CInputfile::SetChannelFullScale(int c, double a, double b) {
  if (c > m_header.channelCount) return;
  DS_Typ* d = Channel(c);
  if (!d) return;
  double m = std::max(std::fabs(a), std::fabs(b));
  // The range is made symmetric about zero from the larger magnitude: -3 and 5 give a full scale
  // of 10. Two zeros fall back to 20, so the full scale is never zero for finite limits.
  d->fullScale = m == 0.0 ? 20.0 : 2.0 * m;
  d->offset = 0.0;
  d->preLoad = 0.0;
  d->UpdateScale();
}

void CInputfile::SetChannelRangeAndPreLoad(int c, double fullScale, double preLoad) {
  if (c > m_header.channelCount) return;
  DS_Typ* d = Channel(c);
  if (!d) return;
  d->fullScale = fullScale;
  d->preLoad = preLoad;
  // A one-bit channel converts its raw 0 and 1 unchanged; the full scale and preload are stored
  // but do not affect the conversion.
  if (d->bitMask == 1) {
    d->scale = 1.0;
    d->offset = 0.0;
  } else {
    d->scale = fullScale / d->RawSpan();
    // Solves midpoint * scale + offset = preLoad for the offset. With midpoint 32768, scale 0.001
    // and preload 0, the offset is -32.768.
    d->offset = preLoad - d->RawMidpoint() * d->scale;
  }
}

// Integer storage is converted linearly and float storage already holds physical values. The mode
// matters only for rainflow classes, where it chooses between boundary, half-class and centre
// values.
double CInputfile::RawToPhysical(int c, double raw, int mode) const {
  if (c > m_header.channelCount) return 0.0;
  const DS_Typ* d = Channel(c);
  if (!d) return 0.0;
  switch (d->storageCode) {
    case DS_STORE_INT16:
    case DS_STORE_UINT16:
    case DS_STORE_INT32:
    case DS_STORE_UINT32:
    case DS_STORE_UINT8: return raw * d->scale + d->offset;
    case DS_STORE_FLOAT32:
    case DS_STORE_FLOAT64: return raw;
    case DS_STORE_CLASS_INDEX: {
      const double n = m_header.classCount;
      double v = std::clamp(raw, 0.0, n + 0.5);
      if (v == 0.0) return GetClassLowerLimit(c);
      return GetClassLowerLimit(c) + v * GetClassWidth(c, 0);
    }
    case DS_STORE_RAINFLOW_CLASS: {
      const double n = m_header.classCount;
      double f, g;
      const std::string& type = m_header.fileTypeText;
      if (kv::startsWith(type, "RAINFLOW VERSION 2.1")) {
        // For this storage GetRangeTenth returns a tenth of the distance between the limits, so t
        // is that distance divided by 100. Limits of -50 and 50 give t = 1.
        double t = GetRangeTenth(c, false) * 10.0 / 100.0;
        f = GetClassLowerLimit(c) * t + d->preLoad;
        g = (GetClassUpperLimit(c) * t - GetClassLowerLimit(c) * t) / n;
      } else if (kv::startsWith(type, "RAINFLOW VERSION 2.2")) {
        f = d->lowerLimit + d->preLoad;
        g = (d->upperLimit - d->lowerLimit) / n;
      } else {
        f = d->lowerLimit;
        g = (d->upperLimit - d->lowerLimit) / n;
      }
      // Boundary value: raw 0 is the bottom of class 1 and raw n the top of the last class. With f
      // = -50, g = 10 and n = 10, raw 10 gives 50.
      if (mode == 256 || mode == 2) return raw <= 0.0 ? f : f + raw * g;
      if (mode == 32) {
        double k = std::max(1.0, std::min(n, raw));
        // The centre of class k when classes are half as wide and counted from zero, so f is not
        // added. With g = 4, classes 1 and 2 give 1 and 3.
        return k * g / 2.0 - g / 4.0;
      }
      // Class centre, with classes numbered from 1: f = -50 and g = 10 put class 1 at -45.
      return (raw - 1.0) * g + f + g / 2.0;
    }
    default: return 0.0;
  }
}

bool CInputfile::StoresRawValues(int storageCode) {
  switch (storageCode) {
    case DS_STORE_INT16:
    case DS_STORE_UINT16:
    case DS_STORE_INT32:
    case DS_STORE_UINT32:
    case DS_STORE_UINT8: return true;
    default: return false;
  }
}

// Inverts the integer branch of RawToPhysical; other storage passes through unchanged. The result
// is not rounded, so the caller must do that before storing an integer. A zero scale yields raw 0.
double CInputfile::PhysicalToRaw(int c, double value, bool clip) {
  const DS_Typ* d = Channel(c);
  if (!d || c > m_header.channelCount || !StoresRawValues(d->storageCode)) return value;
  double r = d->scale != 0.0 ? (value - d->offset) / d->scale : 0.0;
  const double upper = static_cast<double>(GetRawUpper(c));
  const double lower = static_cast<double>(GetRawLower(c));
  // Tested before clipping, so a clipped value is still reported. The flag is only set here, not
  // cleared, and the channel number is that of the latest overflow.
  if (m_trackOverflow && (r > upper || r < lower)) {
    m_overflow = true;
    m_overflowChannel = c;
  }
  if (clip) r = std::clamp(r, lower, upper);
  return r;
}

std::int64_t CInputfile::GetRawUpper(int c) const {
  const DS_Typ* d = Channel(c);
  if (!d) return 0;
  // The negated lower limit of a range that reaches the smallest 64-bit value saturates.
  if (GetScaleSign(c, 0) > 0.0) return d->rawMax;
  return d->rawMin == std::numeric_limits<std::int64_t>::min() ? std::numeric_limits<std::int64_t>::max()
                                                                : -d->rawMin;
}

std::int64_t CInputfile::GetRawLower(int c) const {
  const DS_Typ* d = Channel(c);
  if (!d) return 0;
  // A range without positive scale sign is mirrored: a raw maximum of 32767 gives -32768.
  // Subtracting from -1 rather than negating cannot overflow for any 64-bit value.
  return GetScaleSign(c, 0) > 0.0 ? d->rawMin : -1 - d->rawMax;
}

std::int64_t CInputfile::GetRawCentre(int c) const {
  // The sum is formed in 128 bits because two 64-bit limits can overflow. Limits 0 and 65535 give
  // 32768; -32768 and 32767 give 0.
  return static_cast<std::int64_t>((static_cast<__int128>(GetRawLower(c)) + GetRawUpper(c) + 1) / 2);
}

double CInputfile::GetPhysicalMax(int c, bool keepSign, bool useStatistics) const {
  if (c > m_header.channelCount) return 0.0;
  const DS_Typ* d = Channel(c);
  if (!d) return 0.0;
  const int code = m_header.fileTypeCode;
  const bool isFloat = d->storageCode == DS_STORE_FLOAT32 || d->storageCode == DS_STORE_FLOAT64;
  double v;
  if ((code == FT_RPC || code == FT_RPC_LAYOUT) && d->storageCode != DS_STORE_FLOAT32) {
    v = (static_cast<double>(d->rawMax) + 1.0) * d->scale;
  } else if (code == FT_RPC_RESULT) {
    v = d->upperLimit;
  } else if (code == FT_RPC_MATRIX) {
    v = 0.0;
  } else if (!isFloat) {
    // The top of the range is one raw step above the largest raw value. Masking that with the
    // bit mask keeps a signed channel's width, but for an unsigned channel whose largest value
    // is the mask itself it wraps to 0; such a channel still reaches (raw max + 1) * scale.
    std::uint64_t top = static_cast<std::uint64_t>(d->rawMax) + 1;
    std::uint64_t masked = top & d->bitMask;
    // Signed 16-bit: 32768 & 0xFFFF stays 32768. Unsigned 16-bit: 65536 & 0xFFFF is 0, so the
    // unmasked 65536 is used.
    v = static_cast<double>(masked == 0 ? top : masked) * d->scale;
  } else {
    // Float channels have no raw limits to go by. A statistical maximum of 0.001 or less is not
    // used, and the value falls back to nearly the largest 32-bit float.
    v = (useStatistics && d->statMax > 0.001) ? d->statMax : 3.4e38;
  }
  v += d->offset;
  if (!keepSign && d->scale <= 0.0) v = -v;
  return v;
}

double CInputfile::GetPhysicalMin(int c, bool keepSign, bool useStatistics) const {
  if (c > m_header.channelCount) return 0.0;
  const DS_Typ* d = Channel(c);
  if (!d) return 0.0;
  const int code = m_header.fileTypeCode;
  const bool isFloat = d->storageCode == DS_STORE_FLOAT32 || d->storageCode == DS_STORE_FLOAT64;
  double v;
  if ((code == FT_RPC || code == FT_RPC_LAYOUT) && d->storageCode != DS_STORE_FLOAT32) {
    v = -32753.0 * d->scale;
  } else if (isFloat) {
    v = useStatistics ? d->statMin : -3.4e38;
  } else if (code == FT_RPC_RESULT) {
    v = d->lowerLimit;
  } else if (code == FT_RPC_MATRIX) {
    v = 0.0;
  } else {
    v = static_cast<double>(d->rawMin) * d->scale;
  }
  v += d->offset;
  // Mirrors the sign change in GetPhysicalMax. With raw limits -32768 and 32767, scale -0.001 and
  // offset 0, the minimum turns from 32.768 into -32.768 and stays below the maximum.
  if (!keepSign && d->scale <= 0.0) v = -v;
  return v;
}

double CInputfile::GetHalfRange(int c, bool keepSign, bool useStatistics) const {
  // The offset cancels out in the difference. With keepSign and a negative scale the result can be
  // negative.
  return (GetPhysicalMax(c, keepSign, useStatistics) - GetPhysicalMin(c, keepSign, useStatistics)) * 0.5;
}

double CInputfile::GetAbsMax(int c) const {
  return std::max(std::fabs(GetPhysicalMax(c, true, true)), std::fabs(GetPhysicalMin(c, true, true)));
}

// One tenth of the half range for integer channels: a full scale of 20 gives 1. Class storage uses
// a tenth of the whole distance between its limits instead.
double CInputfile::GetRangeTenth(int c, bool keepSign) const {
  if (c < 1 || c > m_header.channelCount) return 1.0;
  const DS_Typ* d = Channel(c);
  if (!d) return 1.0;
  double v;
  switch (d->storageCode) {
    case DS_STORE_INT16:
    case DS_STORE_INT32:
    case DS_STORE_UINT32:
      v = d->RawSpan() * d->scale / 20.0;
      break;
    case DS_STORE_FLOAT32:
    case DS_STORE_FLOAT64: {
      double mx = GetPhysicalMax(c, true, true), mn = GetPhysicalMin(c, true, true);
      // The larger magnitude plus ten percent headroom: 50 gives 5.5.
      v = (std::fabs(mx) >= std::fabs(mn) ? std::fabs(mx) : std::fabs(mn)) / 10.0 * 1.1;
      break;
    }
    case DS_STORE_RAINFLOW_CLASS:
    case DS_STORE_CLASS_INDEX: v = (d->upperLimit - d->lowerLimit) / 10.0; break;
    default: v = 0.0; break;
  }
  return keepSign ? v : std::fabs(v);
}

bool CInputfile::IsCountingResult() const {
  const std::string& t = m_header.fileTypeText;
  return kv::startsWith(t, "RAINFLOW VERSION") || kv::startsWith(t, "VERWEILDAUER") ||
         kv::startsWith(t, "TIME AT LEVEL");
}

double CInputfile::GetClassUpperLimit(int c) const {
  const DS_Typ* d = c <= m_header.channelCount ? Channel(c) : nullptr;
  if (!d) return 100.0;
  // Counting results carry their own limits; other files use a percentage that GetClassLowerLimit
  // negates, so their classes lie symmetrically about zero.
  return IsCountingResult() ? d->upperLimit : d->classPercent;
}

double CInputfile::GetClassLowerLimit(int c) const {
  const DS_Typ* d = c <= m_header.channelCount ? Channel(c) : nullptr;
  if (!d) return -100.0;
  return IsCountingResult() ? d->lowerLimit : -d->classPercent;
}

double CInputfile::GetClassWidth(int c, int mode) const {
  // Returning 0 without classes avoids the division, and GetClassCenter then yields the lower
  // limit.
  if (c > m_header.channelCount || !Channel(c) || m_header.classCount <= 0) return 0.0;
  double w = (GetClassUpperLimit(c) - GetClassLowerLimit(c)) / m_header.classCount;
  return mode == 32 ? w / 2.0 : w;
}

double CInputfile::GetClassCenter(int c, unsigned classNumber) const {
  if (c > m_header.channelCount || !Channel(c)) return 0.0;
  double w = GetClassWidth(c, 0);
  // Classes count from 1. Limits of -100 and 100 with 10 classes give width 20, so class 1 is
  // centred at -90 and class 10 at 90.
  return GetClassLowerLimit(c) + classNumber * w - w / 2.0;
}

double CInputfile::GetClassUpperEdge(int c, unsigned classNumber) const {
  if (c > m_header.channelCount || !Channel(c)) return 0.0;
  // Class 0 gives the lower limit of the whole range, so edges 0 to n enclose all n classes.
  return GetClassCenter(c, classNumber) + GetClassWidth(c, 0) / 2.0;
}

// Sample numbers start at 1: at 100 samples per second, 0.5 s is sample 51. Fractions are cut off
// and negative times count as 0.
std::uint64_t CInputfile::TimeToSample(int c, double seconds) const {
  if (seconds < 0.0) seconds = 0.0;
  double x = seconds * GetSampleRate(c) + 1.0;
  std::uint64_t count = GetSampleCount(c);
  // Written as a negated comparison so that NaN also ends at the last sample, and the cast below
  // never sees a value too large. An empty channel returns 0.
  if (!(x < static_cast<double>(count))) return count;
  return static_cast<std::uint64_t>(x);
}
