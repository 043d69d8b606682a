#pragma once
// The text lines of a project's summary as the project view shows and prints them.
#include <string>
#include <vector>

class CKolvarDoc;

std::vector<std::string> ProjectSummaryLines(const CKolvarDoc& doc);
