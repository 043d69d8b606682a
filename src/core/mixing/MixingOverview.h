#pragma once
// The texts of the overview sheet "Overview" of a page's mixing results: column 1 the row
// labels ("File%i" per repeat count of the first result, then the eight value labels), one
// column per result (its repeat counts, then total time "%f [h]", standard deviation,
// determination measure, minimum, maximum and mean ratio "%3g", files and channels used "%i").
#include <string>
#include <vector>

#include "core/mixing/MixResult.h"

namespace kv::mixing {

// Columns of cells from the top; empty for an empty list.
std::vector<std::vector<std::string>> OverviewColumns(const std::vector<CMixResult>& results);

// The workbook's name: always the current format, in the project's folder.
std::string OverviewWorkbookPath(const std::string& projectPath);

// "Zusammenfassung in Excel": the results on sheet 1 "Overview" of a new workbook, saved as
// OverviewWorkbookPath and shown. An old overview is removed first; while it is held by another
// program the person is asked (Retry/Cancel; Cancel goes on without removing it). 1 when
// written, 0 when the workbook could not be started or saved.
int WriteOverviewWorkbook(const std::vector<CMixResult>& results, const std::string& projectPath);

}  // namespace kv::mixing
