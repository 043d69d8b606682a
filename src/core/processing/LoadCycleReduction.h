#pragma once
// Reductions over linear combinations of a file's channels: the load-cycle reduction (only the
// samples at the turning points that the multiaxial counting of the combined signals keeps,
// "Lastspiel Reduktion") and the damage-based reduction in time windows ("Datenreduktion im
// Zeitbereich"). Both combine the chosen channels with CRain_Multi and work on the combined
// files beside the data files.
#include <cstdint>
#include <string>
#include <vector>

#include "core/counting/MultiaxialCounting.h"
#include "core/general/Filename.h"
#include "core/general/Inputfileinfo.h"

class CAbort;
class CKolvarDoc;

// What the multiaxial calculator reads of a data document.
CMultiaxialProject MultiaxialProjectOf(const CKolvarDoc& doc);

// "_<p>P_<o>K_MRFR" (with linear combinations) or "_<p>P_<o>K_RFR"; p truncated toward zero.
std::string LoadCycleSuffix(double suppressionPercent, int order, bool linear);

struct CLoadCycleReduction {
  int mode = 0;                   // 0 load cycles (peak-valley slices), 1 damage in time windows
  bool linear = false;            // "Linear-Kombinationen berechnen"
  std::vector<int> channels{0};   // the combined channels, entries 1..t
  int order = 1;                  // highest combination order
  double suppressionPercent = 1;  // mode 0: amplitudes below this share of the range are dropped
  bool eachFile = true;           // mode 0: every file its own class ranges
  float windowSeconds = 1.0f;     // mode 1
  DamageReduction reduction;      // mode 1: the threshold step after each window-damage file
};

struct CLoadCycleOutcome {
  bool complete = false;              // every step ran and every output was written
  std::string suffix;                 // mode 0: the outputs' suffix
  std::vector<CInputfileinfo> done;   // the records whose output was written
  std::vector<CFilename> outputs;     // their outputs, names in the document's folder
  CFilename result;                   // mode 1: the reduction's result name
};

// Runs the reduction over every file of the document. Combined and marker files of mode 0 are
// deleted after each file; a failed step ends the run (the calculator has said why).
CLoadCycleOutcome ReduceLoadCycles(CKolvarDoc& doc, CLoadCycleReduction settings, CAbort& progress);
