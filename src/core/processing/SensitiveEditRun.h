#pragma once
// "Rainflow Sensitive Edit" and "Schädigungsanpassung" of a single-file document: every file
// record edited into a copy beside it ("_amp" added, same format: each counted channel's range
// scaled by its Mul.Max, then its rainflow damage multiplied by its Mul.Schad), and that copy
// counted by the rainflow evaluation in its sensitive-edit mode into "<file>.RAI" beside
// it (the data file's own extension kept: run7.RSP gives run7.RSP.RAI), with the ".PEAK" marker
// file of the counted turning points, and optionally logged to "<title>.LOG". The damage fit
// writes each file's damage-check file ("_schad") before it is counted.
//
// The report keeps what earlier runs wrote (a second run appends); the counting results are
// replaced. A count that is cancelled or fails leaves the previous result of that file as it
// was.
#include <utility>
#include <vector>

#include "core/general/Filename.h"

class CAbort;
class CKolvarDoc;
namespace kv {
class UserReport;
}

struct CSensitiveEditSettings {
  enum class Kind { SensitiveEdit, DamageFit };
  Kind kind = Kind::SensitiveEdit;
  // Per channel in channel order (entry channel - 1): the range multiplier ("Mul.Max") and the
  // damage multiplier ("Mul.Schad"), handed to the counter as they are.
  std::vector<std::pair<double, double>> multipliers;
};

struct CSensitiveEditOutcome {
  std::vector<CFilename> results;  // counting results written, in record order
  std::vector<CFilename> edited;   // the edited copies counted, in record order
  bool stopped = false;            // a file could not be read or its result not be created
  bool cancelled = false;          // at least one count was cancelled
};

// Runs over the document's file records under `progress`; messages go to `report`.
CSensitiveEditOutcome RunSensitiveEdit(CKolvarDoc& doc, const CSensitiveEditSettings& settings,
                                       CAbort& progress, kv::UserReport& report);

// The counting result of a data file: the file's path with ".RAI" appended.
CFilename SensitiveEditResultName(const CFilename& dataPath);
