#pragma once
// The fatigue damage of every curve of a time plot over the range it shows: a rainflow count of
// the curve's channel alone, with the default counting classes and the default S-N parameters,
// whose damage sum (Miner's rule over every closed cycle) is the curve's value.
#include <cstdint>
#include <vector>

class CInputfile;
class CTPlotDoc;

// Damage of channel c of `file` over samples first..last (1-based, inclusive).
double RangeDamage(CInputfile& file, int channel, std::uint64_t first, std::uint64_t last);
// One value per curve over its shown samples; a curve without a loaded range gives 0.
std::vector<double> CurveDamages(CTPlotDoc& doc);
