#pragma once
// The class-limit and matrix-damage routines of core/general, over a data file: the ranges and
// the class scheme come from the file's channel descriptions.
#include <cstdint>
#include <span>
#include <vector>

#include "core/general/Damage.h"
#include "core/general/MainClassInfo.h"

class CInputfile;

// Class limits with margin; without extremes the file's physical range of each channel is used
// (plus/minus 1000 without a file).
int SetClassLimitsWithMargin(unsigned classCount, const CInputfile* file,
                             std::vector<CMainClassInfo>& infos, const double* minima,
                             const double* maxima, float scalePercent);

// The rainflow layout of a counting-result file: 210 for "RAINFLOW VERSION 2.1", 220 for
// "RAINFLOW VERSION 2.2", 0 otherwise.
int RainflowLayoutOf(const CInputfile& file);

// Damage sum of a folded from-to matrix of channel c of a counting-result file: its class count,
// its class values (class boundaries of channel c) and its rainflow layout.
double CalcMatrixDamage(int c, std::uint16_t minerFlags, std::span<const std::uint64_t> matrix,
                        double* damage, std::span<const CMainDamageParams> params,
                        const CInputfile& resultFile);
