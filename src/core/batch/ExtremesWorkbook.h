#pragma once
// The extremes export of a batch run with statistics and damage: a workbook with an information
// sheet, one sheet per file, an overall sheet, one sheet per characteristic value across all
// files and the damage-equivalent loads of the whole set.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

struct CStatTable;
class CKolvarDoc;

// The characteristic values of a diagnosis, numbered from 1 as its criteria: minimum, maximum,
// RMS, extreme (the larger magnitude with its sign), crest, range utilisation, slope, DC-signal
// duration, slope crest, mean, damage (times the file's multiplier), its damage-equivalent
// amplitude and full scale.
enum ExtremesCriterion : int {
  kCritMin = 1, kCritMax, kCritRms, kCritExtreme, kCritCrest, kCritRangeUsage, kCritSlope,
  kCritDcDuration, kCritSlopeCrest, kCritMean, kCritDamage, kCritDamageEquivalent, kCritFullScale,
  kCritEnd
};
// The label of criterion k (1 .. 13).
const char* ExtremesCriterionLabel(int k);

struct ExtremesValues {
  std::size_t files = 0, channels = 0;                  // N and M
  std::vector<std::vector<std::vector<double>>> value;  // [criterion][file 1..N][channel 1..M]
  std::vector<std::vector<double>> overall;             // [criterion][channel]: min (1) or max
  double at(int k, std::size_t f, std::size_t c) const { return value[k][f][c]; }
};
// The values of every criterion for the table's rows (row f from 1 belongs to file-list record
// rowFile[f - 1]) and the run's channel list (element 0 is not a channel).
ExtremesValues ComputeExtremesValues(const CKolvarDoc& doc, const CStatTable& table,
                                     const std::vector<std::size_t>& rowFile,
                                     const std::vector<unsigned>& channels);

// The workbook's name: beside the document, its title up to the last "." and ".xlsx".
std::filesystem::path ExtremesWorkbookPath(const CKolvarDoc& doc);

// Writes the workbook. Row f (from 1) of `table` belongs to file-list record rowFile[f - 1];
// its damage is found in that record's row of the damage column. `channels` is the run's
// channel list (element 0 is not a channel); names and units come from the document's lists of
// the first file. When "cc.txt" in the document's folder names channel groups, one comparison
// sheet per file follows; the groups are read afresh for every workbook, so writing it again
// lists each group once. With a template (.xlsx, or .xls whose values are taken) the workbook
// is the template with the export written into it: a sheet of the template with the name of
// an export sheet is written into (the template's other cells, formats and column widths
// stay), the other export sheets go in front of the template's. False (with `error`) when the
// template cannot be read or the file cannot be written.
bool WriteExtremesWorkbook(const std::filesystem::path& path, const CKolvarDoc& doc,
                           const CStatTable& table, const std::vector<std::size_t>& rowFile,
                           const std::vector<unsigned>& channels, std::string* error = nullptr,
                           const std::string& templatePath = {});
