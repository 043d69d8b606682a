#pragma once
// Strain-gauge rosettes: five output channels with ready-made formulas (the two principal
// strains, the principal direction, the two principal stresses) from three gauge channels,
// Young's modulus and Poisson's ratio, for the 0/45/90 and the 0/60/120 layout.
#include <string>

#include "core/formula/Konvertierung.h"

struct CRosetteInput {
  std::string A, B, C;             // gauge channels as typed ("1" ... input count)
  std::string Poisson = "0.3";     // used in the formulas as typed
  std::string Modulus = "2.06";    // in 10^5 N/mm^2, used as typed and as a number
  bool Rectangular = true;         // 0/45/90; else 0/60/120
};

// The five formula texts of a layout; h1 and h2 are the channel numbers of the two principal
// strains that the stresses read.
struct CRosetteTexts {
  std::string Strain1, Strain2, Angle, Stress1, Stress2;
};
CRosetteTexts RosetteFormulaTexts(const CRosetteInput& in, int h1, int h2);

// The largest principal strain magnitude over the document's files, as the ranges use it
// (10 x the integer part of 0.11 x the largest magnitude).
double RosetteStrainRange(const CKonvertierung& k, const CRosetteInput& in);

// Switches the record to radians, checks the input (messages 35443, 35444, 35463 through
// kv::userReport()) and appends the five channels. 0 when they were added, else the fault's id.
int makeRosetteFormulas(CKonvertierung& k, const CRosetteInput& in);
