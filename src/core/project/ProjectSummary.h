#pragma once
// The text lines of a project's summary as the project view shows and prints them.
#include <string>
#include <vector>

class CKolvarDoc;

std::vector<std::string> ProjectSummaryLines(const CKolvarDoc& doc);

// The calibration warning and the table of the project's files with their ranges, as every
// project summary ends; a missing file is marked " (fehlt)".
void AppendProjectFileTable(const CKolvarDoc& doc, std::vector<std::string>& lines);
