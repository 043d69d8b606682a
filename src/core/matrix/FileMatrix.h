#pragma once
// CFileMatrix: the matrix file (*.MFF) over the section reader. It checks the signature line
// ("ZDL-MFF" and a version "V1.x") on opening, reads numeric sections into row-major arrays and
// text sections into lists, and writes whole files.
//
// File layout as written (version V1.2, CR LF line ends, never an empty line since the reader
// takes one for the end of the file):
//   ZDL-MFF V1.2
//   [TRANSFORM] Rows=R Cols=F, R rows of F tab-separated values (strain i = sum T(i,j) force j)
//   [WEIGHT]    Rows=R Cols=R, the weighting over the strain channels
//   [CHANNUMS]  Rows=R Cols=1, the data-file channel index (from 0) of each strain row
//   [CHANDESC]  Rows=F Cols=1, the unit of each force
//   [FORCES]    Rows=F Cols=1, the name of each force
//   [END]
// V1.1 files carry "UnitSrc=" and "UnitDest=" lines after "Cols=" in their numeric sections.
//
// Numbers are written in the short "%f" form (trailing zeros and a trailing "." removed; weights
// "%.2f") whenever that text reads back as the same double, else in the shortest text that does,
// so no coefficient is ever lost to six decimals.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/matrix/FileASCII.h"

class CFileMatrix : public CFileASCII {
 public:
  CFileMatrix() = default;
  explicit CFileMatrix(const std::string& path);

  const std::string& GetVersion() const { return m_version; }
  // The section's Rows x Cols values, row-major; false (nothing read) when the dimensions are
  // missing, negative or larger than the file's lines can hold. A missing row reads as zeros.
  bool ReadMatrixFile(std::string_view section, std::vector<double>& values, int& rows, int& cols);
  // The section's Rows texts, each its whole line trimmed; none when Rows cannot be read.
  std::optional<std::vector<std::string>> ReadStringColumn(std::string_view section);
  // "Rows" / "Cols" of the section, -1 when it cannot be read.
  int GetRows(std::string_view section);
  int GetCols(std::string_view section);
  // The unit lines of a V1.1 section; empty for every other version.
  std::string GetUnitSrc(std::string_view section);
  std::string GetUnitDest(std::string_view section);
  // Every section name from the first on, up to "END" or the end of the file.
  std::vector<std::string> SectionNames();

 private:
  bool readDimensions(std::string_view section, int& rows, int& cols);
  std::string m_version;
};

// What a complete matrix file holds.
struct MatrixFileContents {
  int rows = 0;                          // R
  int cols = 0;                          // F
  std::vector<double> transform;         // R x F, row-major
  std::vector<double> weights;           // R x R, row-major
  std::vector<int> channelNumbers;       // R channel indices from 0
  std::vector<std::string> units;        // F units
  std::vector<std::string> forceNames;   // F names
  std::string folder;                    // ends with a separator
  std::string fileName;
};

// One section of a matrix file as written: numbers (rows x cols) or, for the text sections,
// one text per row.
struct MatrixFileSection {
  std::string name;
  int rows = 0;
  int cols = 0;
  std::vector<double> values;
  std::vector<std::string> texts;  // used instead of values when not empty or when isText
  bool isText = false;
  // The unit lines of a numeric section of a V1.1 file. A file holding one such section is
  // written as V1.1, every numeric section with its two unit lines (empty for sections that
  // had none), so that the units survive a save and the file reads the same everywhere.
  bool hasUnits = false;
  std::string unitSrc, unitDest;
};

// The text a matrix value is stored as: "%f" shortened, when it reads back as the value.
std::string MatrixValueText(double v);
// The text a weight is stored as: "%.2f", when it reads back as the value.
std::string MatrixWeightText(double v);

// Writes a V1.2 file: beside the target first, then renamed over it. 1 when written; 0 when the
// contents do not fit together or the file could not be written (`error` then says why).
int WriteMatrixFile(const MatrixFileContents& contents, std::string* error = nullptr);
// The same for sections of the caller's choice, in their order, followed by "[END]".
int WriteMatrixSections(const std::string& path, const std::vector<MatrixFileSection>& sections,
                        std::string* error = nullptr);

// Every section of an open matrix file as read (text sections for "CHANDESC" and "FORCES",
// numbers for the others, with their unit lines in a V1.1 file); none when the file is no
// matrix file or a section cannot be read.
std::optional<std::vector<MatrixFileSection>> ReadMatrixSections(const std::string& path);

// Replaces the sections of the matrix file at `path` that have the replacements' names (and adds
// the others at the end), keeping every other section and the unit lines of a replaced section
// (unless the replacement brings its own); a file that does not exist yet is made of the
// replacements. 1 when written, 0 otherwise.
int ReplaceMatrixSections(const std::string& path, const std::vector<MatrixFileSection>& replacements,
                          std::string* error = nullptr);
// The same with the sections taken from the file at `from` and the result written to `to` (a
// matrix file saved under another name keeps what the one it came from held).
int ReplaceMatrixSections(const std::string& from, const std::string& to,
                          const std::vector<MatrixFileSection>& replacements, std::string* error = nullptr);

// What the equivalent-forces table shows of a matrix file: the transformation, the diagonal of
// the weighting, the channel indices, the force units and names.
struct MatrixTableContents {
  int rows = 0;
  int cols = 0;
  std::vector<double> transform;        // rows x cols
  std::vector<double> weightDiagonal;   // rows
  std::vector<int> channelNumbers;      // rows
  std::vector<std::string> units;       // cols
  std::vector<std::string> forceNames;  // cols
  // False when the table's weights are not the file's (its weighting had another shape): the
  // weighting section is then left as it is.
  bool weightsShown = true;
};

// Updates the matrix file at `path` in place from the table: the transformation section, the
// diagonal of the weighting section (its other elements stay while its size is unchanged), the
// channel indices, units and names. Every other section is kept; a missing file is made.
// 1 when written, 0 otherwise.
int UpdateMatrixFile(const std::string& path, std::string_view transformSection,
                     std::string_view weightSection, const MatrixTableContents& table,
                     std::string* error = nullptr);
