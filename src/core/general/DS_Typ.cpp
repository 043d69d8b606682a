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
  fullScale = static_cast<double>(rawMax - rawMin + 1) * scale;
  preLoad = 0.0;
}

void DS_Typ::UpdateScale() {
  if (DS_IsScaledInteger(storageCode)) {
    std::uint64_t masked = static_cast<std::uint64_t>(rawMax - rawMin) & bitMask;
    double span = static_cast<double>(masked) + 1.0;
    if (span < 1.0) span = 1.0;
    scale = fullScale / span;
    offset = preLoad - static_cast<double>(rawMin + rawMax + 1) * 0.5 * scale;
  } else {
    scale = 1.0;
    offset = 0.0;
  }
}
