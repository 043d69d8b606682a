/*
 * Derives a channel's scale and offset from its physical range and raw limits. Integer channels
 * are scaled, while other storage codes get the identity.
 */
#include "core/general/DS_Typ.h"

bool DS_IsScaledInteger(std::int32_t storageCode) {
  switch (storageCode) {
    case DS_STORE_INT16:
    case DS_STORE_UINT16:
    case DS_STORE_INT32:
    case DS_STORE_UINT32:
    case DS_STORE_UINT8:
      return true;
    default:
      return false;
  }
}

DS_Typ::DS_Typ() {
  fullScale = RawSpan() * scale;
  preLoad = 0.0;
}

double DS_Typ::RawSpan() const {
  return static_cast<double>(static_cast<__int128>(rawMax) - rawMin + 1);
}

std::int64_t DS_Typ::RawCentre() const {
  // Division truncates toward zero: limits 0 and 254 give 127 here but 127.5 from RawMidpoint.
  return static_cast<std::int64_t>((static_cast<__int128>(rawMin) + rawMax + 1) / 2);
}

double DS_Typ::RawMidpoint() const {
  return static_cast<double>(static_cast<__int128>(rawMin) + rawMax + 1) * 0.5;
}

void DS_Typ::UpdateScale() {
  if (DS_IsScaledInteger(storageCode)) {
    // The difference modulo 2^64: the bits the signed difference has wherever it fits.
    std::uint64_t masked =
        (static_cast<std::uint64_t>(rawMax) - static_cast<std::uint64_t>(rawMin)) & bitMask;
    double span = static_cast<double>(masked) + 1.0;
    if (span < 1.0) span = 1.0;
    scale = fullScale / span;
    // Places preLoad at the raw midpoint: limits 0 and 65535 with scale 0.5 and preLoad 0 give
    // offset -16384.
    offset = preLoad - RawMidpoint() * scale;
  } else {
    scale = 1.0;
    offset = 0.0;
  }
}
