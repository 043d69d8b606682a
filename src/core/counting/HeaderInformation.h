#pragma once
// CHeaderInformation: the header of one channel as the dialogs that list channels show and
// hand around (number text and name in the base, scale, offset, range, unit, SIM_ID, storage
// code). Plain data with fixed defaults, because many dialogs build these records and rely on
// an untouched field meaning "not known": scale 1, SIM_ID "0", everything else 0 or empty.
// Header only, so a library that lists channels needs no link to the counting engine.
#include <string>

#include "core/general/ScaleInfo.h"

class CHeaderInformation : public CChannelInfo {
 public:
  CHeaderInformation() = default;
  ~CHeaderInformation() override = default;

  // numberText and name of the base are used; its text3 stays empty.
  double scale = 1.0;
  double offset = 0.0;
  double halfRange = 0.0;  // (physical maximum - physical minimum) / 2
  double physicalMin = 0.0;
  double centre = 0.0;     // the middle of the physical range (pre-load)
  std::string unit;
  double further1 = 0.0;   // carried along when a record is copied; filled by their owners
  double further2 = 0.0;
  int mapNumber = 0;
  std::string simId = "0";
  int storageType = 0;     // the channel's storage code (1, 2, 16, 32, 128)
};
