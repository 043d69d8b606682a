#pragma once
// The critical results of a results file ("/Results/Critical", MERGETYP 3): the critical node's
// attributes, its equivalent stresses (EQSTRESS with STRESSTYPE), S-N curve (WOEHLERPARAMS {5},
// WOEHLERX/Y), Haigh diagram (HAIGHX/Y, APX/APY, CRITHAIGHPOINTX/Y), the stresses of a critical
// weld node (WELDNODALSTRESS, twelve values), the rainflow collective ("Rainflow": AMPLITUDE,
// MEAN {c}, LOADCYCLE int {c, c}, CYCLELIMIT, DAMAGE {c, c} and their residuum counterparts) and
// the spectral lines. Attributes and datasets keep the first value written (merges rely on it).
// Results: 0 success, 1 failure, kCriticalKept when values already there were kept, so that a
// rewrite that replaced nothing never reads as written.
#include <memory>
#include <string>
#include <vector>

#include "core/krs/Hdf5Access.h"
#include "core/krs/KrsLayout.h"

namespace kv::krs {

// A write found (some of) its values in the file already and left them as they were.
inline constexpr int kCriticalKept = 2;

struct CriticalNode {
  int label = 0;
  float resultValue = 0;
  int materialLabel = 0, nodeType = 0, warnings = 0, mostDamagedGroup = 0;
};
struct CriticalMultiaxiality {
  int minLabel = 0;
  float minDegree = 0;
  int maxLabel = 0;
  float maxDegree = 0;
  int warnings = 0;
};
struct CriticalWeldStress {
  int nodeColor = 0, elementLabel = 0, materialLabel = 0, resultPosition = 0;
  float stresses[12] = {};  // four rows of three, in file order
};
struct CriticalRainflow {
  int classes = 0;
  int weldMaxDamagedComponent = 0;
  std::vector<float> amplitude, mean;
  std::vector<int> loadCycles, residuumLoadCycles;  // c x c in row order
  std::vector<float> cycleLimit, damage, residuumCycleLimit, residuumDamage;
};

struct CriticalField;

class CriticalResultsLayout {
 public:
  explicit CriticalResultsLayout(Hdf5File& f) : m_file(f) {}

  bool hasCritical() const;
  bool hasCriticalRainflow() const;
  bool hasCriticalEquivalentStress() const;
  int writeCriticalNode(const CriticalNode& n);
  int readCriticalNode(CriticalNode& n);
  int writeCriticalDamageParts(float mechanical, float environmental, float creep);
  int readCriticalDamageParts(float& mechanical, float& environmental, float& creep);
  int writeCriticalNotchStress(float total, float limit, float gradient);
  int readCriticalNotchStress(float& total, float& limit, float& gradient);
  int writeCriticalMultiaxiality(const CriticalMultiaxiality& m);
  int readCriticalMultiaxiality(CriticalMultiaxiality& m);
  // 1 when n is not positive or EQSTRESS exists already.
  int writeCriticalEquivalentStress(const float* values, int n, int stressType);
  int readCriticalEquivalentStress(std::vector<float>& values, int& stressType);
  // Nothing is stored for a point count that is not positive.
  int writeCriticalSnCurve(const float params[5], int count, const float* x, const float* y);
  // For fewer than four points p4 = p5 = 0; at most five parameters whatever the file holds.
  int readCriticalSnCurve(float params[5], std::vector<float>& x, std::vector<float>& y);
  int writeCriticalHaigh(int h, const float* hx, const float* hy, int a, const float* apx,
                         const float* apy, float critX, float critY);
  int readCriticalHaigh(std::vector<float>& hx, std::vector<float>& hy, std::vector<float>& apx,
                        std::vector<float>& apy, float& critX, float& critY);
  // rows4x3: the dataset's extents {4, 3} (else {3, 4}). kCriticalKept when the dataset exists
  // (nothing written), 1 when it could not be made.
  int writeCriticalWeldStress(const CriticalWeldStress& w, bool rows4x3);
  // Either layout: the twelve values in file order.
  int readCriticalWeldStress(CriticalWeldStress& w);
  // 1 written; 0 when the rainflow group exists already (nothing is replaced); -1 for every
  // other failure (no critical group, lists of another class count, a dataset not made).
  int writeCriticalRainflow(const CriticalRainflow& r);
  // 1 written, 0 when the residuum exists already (nothing replaced), -1 failed.
  int writeCriticalResiduum(const CriticalRainflow& r);
  // The residuum is optional: without it the residuum lists stay empty.
  int readCriticalRainflow(CriticalRainflow& r);
  int writeSpectralLines(const float* lines, int count);
  int readSpectralLines(std::vector<float>& lines);

  // The critical group for the caller to close: -1 when it is missing (could not be made); a
  // group made here gets MERGETYP 3.
  hid_t openCriticalGroup() const;
  hid_t openOrCreateCriticalGroup() { return openOrCreate().release(); }

  const std::string& errorText() const { return m_why; }

 private:
  int fail(std::string why);
  Hdf5Id openOrCreate();
  int writeRecord(const std::vector<CriticalField>& fields);
  int readRecord(const std::vector<CriticalField>& fields);

  Hdf5File& m_file;
  std::string m_why;
};

// The critical-results accessor of the results interface, over a shared file; the weld stresses
// are stored {4, 3}.
class Hdf5CriticalResults : public CriticalResultsLayout {
 public:
  explicit Hdf5CriticalResults(std::shared_ptr<Hdf5File> file)
      : CriticalResultsLayout(*file), m_holder(std::move(file)) {}
  int writeCriticalWeldStress(const CriticalWeldStress& w) {
    return CriticalResultsLayout::writeCriticalWeldStress(w, true);
  }

 private:
  std::shared_ptr<Hdf5File> m_holder;
};

}  // namespace kv::krs
