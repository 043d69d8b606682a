#pragma once
// The matrix files of the identification: the header every one of them gets (channels taken
// from the noise files, LINES/ROWS/COLUMNS, type, window, operation, parents), the names of the
// six FRF result files derived from the output name, and the writing of one spectral cell.
//
// Cells: cell (row, column), both from 1, lies at 512·(header blocks) +
// ((column − 1)·ROWS + (row − 1))·LINES·8 bytes, LINES pairs of float (re, im): column-major,
// which is what CRPCFile's matrix cell writer does.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/general/Filename.h"

class CInputfile;
class CRPCFile;
namespace kv {
class UserReport;
}

namespace kv::vi {

// One channel record of a matrix file: the channel `channel` (from 1) of `file`.
using MatrixSource = std::pair<CInputfile*, int>;

struct MatrixFileSpec {
  CFilename path;
  std::vector<MatrixSource> channels;  // the row channels, then the column channels
  CInputfile* recordZero = nullptr;    // channel 1 of it describes the file; also the rate
  int lines = 0, rows = 0, columns = 0;
  int matrixType = 0;
  std::string window;  // empty: no WINDOWTYPE value
  int numBlocks = 0;
  std::string operation;
  std::vector<std::string> parents;
};

// Creates the file (an existing one is replaced) and writes its matrix header. Null after
// "<path>: konnte Datei nicht öffnen !!" (caption "Fehler! ") when it cannot be created.
std::unique_ptr<CRPCFile> CreateMatrixFile(const MatrixFileSpec& spec, kv::UserReport& report);

// Writes `lines` float lines of one element as cell (row, column) (from 1).
void WriteMatrixCell(CRPCFile& file, int row, int column, const float* re, const float* im, int lines);

// The six result names of the FRF page.
struct FrfNames {
  CFilename psd, rsd, csd, trn, inv, exp;
  bool operator==(const FrfNames&) const = default;
};

// From the output (inverse) name: the others with the extensions "PSD", "RSD", "CSD", "TRN",
// "EXP"; the inverse name stays as given. False (nothing changed) for an empty name.
bool BuildFrfFileNames(const CFilename& output, FrfNames& names);

// The output name that follows a response name: up to its last '.' plus `extension`
// ("inv" when typed, "INV" when chosen), the whole name when it has none; "" for "".
CFilename OutputNameFromResponse(const CFilename& response, const char* extension);

}  // namespace kv::vi
