#pragma once
// The materials of a results file and its weld database.
//
//   /Materials                 group, int attribute MERGETYP = 1
//   /Materials/%012d           one material by number: attributes NAME (string of the name's
//                              length), MATLABEL, ISCRYPTED, USERDEFINEDHAIGH; unless withheld the
//                              float datasets WOEHLERX, WOEHLERY {p}, WOEHLERPARAMS {5}, HAIGHX,
//                              HAIGHY {h} and, written from the results interface, SURVPROB
//                              double {1}
//   /WeldDB/SurvProb           group, MERGETYP = 1
//   /WeldDB/SurvProb/%06d      one entry, float attributes MID_NODE and END_NODE
//
// The S-N parameters are five: WOEHLERPARAMS has its own extent of five, and a reader takes at
// most five of whatever a file holds.
#include <string>
#include <vector>

#include "core/krs/Hdf5Access.h"
#include "core/krs/KrsLayout.h"

namespace kv::krs {

struct KrsMaterial {
  std::string name;
  int label = 0;
  bool withheld = false;   // ISCRYPTED: the curves are not in the file
  bool userHaigh = false;  // USERDEFINEDHAIGH
  float params[5] = {};
  std::vector<float> snX, snY, haighX, haighY;
  float survival = 0;
};

namespace layout {

// Replaces material `number` (code 3 group, 4 dataset, 6 the caller's curves disagree in length).
// `withSurvival`: SURVPROB is written too.
bool writeMaterial(Hdf5File& f, int number, const KrsMaterial& m, bool withSurvival, Status& st);
// Material `index` in number order. Outputs not in the file keep the caller's values: a withheld
// material leaves the curves, an older file with fewer than five parameters leaves the rest.
// `withSurvival`: a missing SURVPROB is a failure (code 1) after everything else was read.
// Returns the number of parameters read in `paramCount`.
bool readMaterial(Hdf5File& f, int index, KrsMaterial& m, bool withSurvival, int& paramCount,
                  Status& st);
int materialCount(Hdf5File& f);

// Replaces the weld database by `count` entries: entry i gets MID_NODE values[i] and END_NODE
// values[count + i].
bool writeWeldSurvivalProbabilities(Hdf5File& f, const float* values, unsigned count, Status& st);
// The n MID_NODE values, then the n END_NODE values, in entry order; returns n (0 with code 1
// when the database is missing or an entry lacks a value).
int readWeldSurvivalProbabilities(Hdf5File& f, std::vector<float>& values, Status& st);

}  // namespace layout
}  // namespace kv::krs
