#pragma once
// Formula files (*.FML): the compiler's channel table as Windows-1252 text with CR LF. The
// writer produces version 1.2; the reader takes 1.2, 1.1 (full scale in tenths) and the older
// fixed-width form without a version line.
#include <string>
#include <string_view>
#include <vector>

#include "core/formula/Konvertierung.h"

// What a formula file holds.
struct CFormulaFileContent {
  std::string Version;            // the first line (empty for the fixed-width form)
  int InputChannels = 0;          // 0 in the fixed-width form, which does not state it
  int OutputChannels = 0;
  int AngleMode = -1;             // 1 DEGREE, 0 RADIANT, -1 not stated
  std::vector<CFormulaChannelRow> Rows;  // name, unit, full scale; source numbers 1, 2, ...
  std::vector<std::string> Formulas;
};

// Most output channels a file may declare.
inline constexpr int kMaxFormulaFileChannels = 10000;

// The full-scale text: decimals by the size of the value, blanks trimmed.
std::string FormatFullScale(double value);
// The bytes of a version 1.2 file for the record's table.
std::string FormatFormulaFile(const CKonvertierung& k);
// Reads a file's bytes. 0 on success, else the string id of the fault: 35442 a count line
// outside 1..10000 or a file that ends inside its records, 4100 counts that do not fit a
// document of `inputChannels` channels.
int ParseFormulaFile(std::string_view bytes, int inputChannels, CFormulaFileContent& out);

// The dialog's "&Speichern": writes FormulaFileName (in the data directory unless it has a
// folder); asks before overwriting outside batch mode. 1 written, 0 not.
int SaveFormulaFile(CKonvertierung& k);
// The dialog's "&Laden" after the file was chosen: reads FormulaFileName into the table, checks
// every formula against `inputFile` (null: against the channel counts only) and says so.
// False when nothing was loaded (the messages have been shown).
bool LoadFormulaFile(CKonvertierung& k, CInputfile* inputFile);
