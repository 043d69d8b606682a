#pragma once
// The damage sums of the counted channels and the damage reports written into a damage result
// file (CSchadFile):
//   WriteDamageList           one channel's damage of the current file, from its from-to matrix
//                             (with the damage of every cell in the analysis log);
//   WriteMinerReport          the report head: date, title, Miner rule, object, computer,
//                             folder and the table of evaluated files;
//   WriteSnCurveTable         the S-N parameters of the counted channels;
//   WriteDamageSumTable       the tab-separated table of every channel's damage in every file;
//   WriteChannelDamageReport  the whole per-channel damage report with its ".EFA" table and the
//                             workbook made from it.
//
// Stored damages are the counted damage times the file's multiplier; a time base (method flag
// 0x08) is applied once, by the reports, with the file's weighted duration from BeginFile.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/counting/ClassRange.h"
#include "core/general/Filename.h"

class CSchadFile;
class CInputfile;
class CMainDamageParams;
class CResultTextFile;

// Appends the damage of the next channel of the current file (not with method flag 0x80, where
// only the channel counter advances). `resultFile` converts class positions of the counting
// result of list position p into values; without one the channel's class range does. Throws
// std::invalid_argument for a channel without parameters, a channel counter outside the list
// or a file counter outside the files taking part. Returns 1. A caller that knows the matrix's
// non-zero cells may give their indices, ascending (every other cell must be 0), so that the
// matrix is not searched for them.
int WriteDamageList(CSchadFile& file, std::span<const std::uint64_t> matrix, int channel,
                    CInputfile* resultFile, std::span<const std::size_t> occupiedCells = {});

// The same from the occupied cells alone, for a caller that holds no matrix: `cells` are the
// ascending indices of the occupied cells of a matrix of `matrixCells` cells, counts[k] the
// count of cells[k]. `resultFile` is one whose header the caller has read and not changed
// since: a composition lists every channel of every file, and reading each file's header
// again for every channel cost more than its damage. Throws std::invalid_argument as
// WriteDamageList does, and for counts of another length than cells.
int WriteDamageListOfCells(CSchadFile& file, std::size_t matrixCells,
                           std::span<const std::size_t> cells, std::span<const std::uint64_t> counts,
                           int channel, CInputfile* resultFile);

// Returns 1. Throws std::invalid_argument when the file has no file records or the reference
// file lies outside them. `times`, when given, holds the time of file record i at i + 1.
int WriteMinerReport(CSchadFile& file, int withReference, int overrolling, const double* times);

void WriteSnCurveTable(CSchadFile& file, const std::vector<CClassRange>& channels,
                       std::span<const CMainDamageParams> params, unsigned n);

// Writes into `out`. fileTexts (or null) holds one number text per project file.
void WriteDamageSumTable(CSchadFile& file, CResultTextFile& out,
                         const std::vector<std::string>* fileTexts,
                         const std::vector<CClassRange>& channels, const double* channelSums,
                         int n);

// 0 when the file holds no counted file or no channel (nothing written), else 1; -1 when the
// ".EFA" table or its workbook could not be written (said already): both are then as they were,
// and the damage file must not take its place beside an older table.
int WriteChannelDamageReport(CSchadFile& file, const std::vector<std::string>* fileTexts,
                             std::string sumText, int reserved);

// Report-text helpers, counted in characters (texts are UTF-8, the files one byte each).
namespace damage_report {
std::size_t CharCount(std::string_view s);
std::string Left(std::string_view s, std::size_t n);  // the first n characters
std::string Fit(std::string_view s, std::size_t w);   // padded with blanks, then cut to w
std::string Center(std::string_view text, int width = 84);
// "0.0" below 1e-100 (negative values too), else the format's text with a two-digit exponent.
std::string DamageText(double value, const char* format);
}  // namespace damage_report
