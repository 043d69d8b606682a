#pragma once
// Files made from the frequency plot's matrix files: the copy with chosen elements set to zero
// ("_DEL" before the extension) and the spectra as text (".SMA").
#include <string>
#include <utility>
#include <vector>

#include "core/frequency/SpectrumDisplay.h"
#include "core/general/Filename.h"

namespace kv {
class UserReport;
}

// One element of a matrix file: row and column, 1-based.
using MatrixElement = std::pair<int, int>;

// The copy name of a matrix file: X.PSD gives X_DEL.PSD in the same folder.
CFilename ZeroedCopyName(const CFilename& source);

// Copies `source` to its "_DEL" name (an existing file is replaced) and sets every line of the
// listed elements to 0 + 0i. 1 when the copy was written, 0 when the copy could not be made or
// read (reported; a copy that could not be zeroed is removed, so it cannot pass for one).
int WriteZeroedCopy(const CFilename& source, const std::vector<MatrixElement>& elements, kv::UserReport& report,
                    CFilename* copyPath = nullptr);

// The spectra as text: for every file one "<name up to its last '.'>.SMA" (replaced when it
// exists) holding one block per element, each element read from that file, weighted
// (`filter`) and converted as the plot shows it: a title by spectrum kind, a column line by
// display mode, then "frequency<TAB>value 1<TAB>value 2" per line ("%.8G"). A file that cannot
// be created ends the export with the warning box; files written before stay. Returns the
// number of files written.
int ExportSpectra(const std::vector<CFilename>& files, const std::vector<MatrixElement>& elements,
                  const SpectrumDisplay& display, int filter, kv::UserReport& report);
