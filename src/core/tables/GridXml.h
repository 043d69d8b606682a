#pragma once
// The table control's files: the grid as a subtree of an XML document (counts, colours,
// switches, column widths, row heights and every cell), and the comma-separated text file.
//
// Comma-separated files quote a value that holds a comma, a quote or a line break, and double
// its quotes, as RFC 4180 does; lines end in CR LF; text is Windows-1252 in the file. A line
// may be as long as it needs to be.
#include <string>
#include <string_view>
#include <vector>

#include "core/general/XXMLFile.h"

class CGrid;

bool SaveGridXml(const CGrid& grid, CXXMLFile& document, CXXMLFile::CElementPart* parent,
                 std::string_view name);
// True when the layout was found and read to the end; stops with false at the first missing
// container or indexed child, leaving what was read. Negative counts, and counts that ask for
// more cells than the file itself holds beyond the few of kMaxGridCellsWithoutCells, are
// refused before anything changes: a small file never makes a large table (one that would
// save as megabytes of empty cells).
bool LoadGridXml(CGrid& grid, CXXMLFile& document, CXXMLFile::CElementPart* parent,
                 std::string_view name);
// The cells a file may make beyond those it holds: what a hand-made layout names for its owner
// to fill, or the short lines of a comma-separated file leave empty.
constexpr long long kMaxGridCellsWithoutCells = 1024;

// One line of a comma-separated file (without its line end).
std::string FormatCsvLine(const std::vector<std::string>& values);
// The lines of comma-separated text, each cut into its values (quotes removed, doubled quotes
// made single; a quoted value may hold line breaks). An empty value between two commas is
// kept; a comma at the end of a line gives one more, empty value; CR LF and LF end lines.
std::vector<std::vector<std::string>> ParseCsvText(std::string_view text);

// The file is written through a temporary file and a rename. Errors are reported to the person
// and give false.
bool SaveCommaSeparated(const CGrid& grid, const std::string& path);
// Replaces the grid's contents: the first line gives the column headings, each further line a
// row whose first value heads it. A file that would make more cells than it holds values, beyond
// the few of kMaxGridCellsWithoutCells, is refused.
bool LoadCommaSeparated(CGrid& grid, const std::string& path);
// The same from the file's bytes; false (grid unchanged) for too many cells.
bool LoadCommaSeparatedText(CGrid& grid, std::string_view bytes);
