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

// The workbook's name: beside the document, its title up to the last "." and ".xlsx".
std::filesystem::path ExtremesWorkbookPath(const CKolvarDoc& doc);

// Writes the workbook. Row f (from 1) of `table` belongs to file-list record rowFile[f - 1];
// its damage is found in that record's row of the damage column. `channels` is the run's
// channel list (element 0 is not a channel); names and units come from the document's lists of
// the first file. False (with `error`) when the file cannot be written.
bool WriteExtremesWorkbook(const std::filesystem::path& path, const CKolvarDoc& doc,
                           const CStatTable& table, const std::vector<std::size_t>& rowFile,
                           const std::vector<unsigned>& channels, std::string* error = nullptr);
