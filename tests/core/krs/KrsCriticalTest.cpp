// Critical results: written through the accessor and read back by h5py; files made by h5py in
// the other weld-stress layout, with more S-N parameters than five, or broken, read by us.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/general/PythonCheck.h"
#include "core/krs/Hdf5KrsWriter.h"
#include "core/krs/KrsCritical.h"
#include "support/TempDir.h"

using namespace kv::krs;

namespace {

// Runs the script with the file path as its only argument. A failing script yields its output
// behind a prefix instead of an exception, so the caller's string comparison fails and shows what
// Python printed.
std::string criticalPy(const char* script, const std::string& path) {
  kvtest::PythonResult r = kvtest::runPython(script, {path});
  return r.status == 0 ? r.out : "python failed: " + r.out;
}

// The inner block matters: the accessor and the shared file object must both be gone before Python
// opens the same path.
TEST(KrsCritical, WrittenLayoutIsReadByH5py) {
  kvtest::TempDir dir;
  const std::string path = (dir / "c.krs").string();
  {
    auto file = std::make_shared<Hdf5File>(path, true, true);
    H5Gclose(H5Gcreate2(file->getFileId(), "/Results", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
    Hdf5CriticalResults c(file);
    EXPECT_EQ(c.writeCriticalRainflow({}), -1);  // no critical group yet
    // This call succeeds right after the rainflow write was refused with -1, so the node write is
    // what brings the critical group into being. The writes below depend on that.
    EXPECT_EQ(c.writeCriticalNode({17, 0.75f, 3, 1, 2, 4}), 0);
    // The first values stay, and the rewrite says it replaced nothing.
    EXPECT_EQ(c.writeCriticalNode({99, 9.0f, 9, 9, 9, 9}), kCriticalKept);
    // NUMWARNINGS is shared with the critical node: keeping it is no rewrite.
    EXPECT_EQ(c.writeCriticalMultiaxiality({5, 0.1f, 6, 0.9f, 5}), 0);
    EXPECT_EQ(c.writeCriticalMultiaxiality({1, 0.2f, 2, 0.8f, 1}), kCriticalKept);
    // Here 0 means written and 1 means not written. An empty array gives 1 and leaves no dataset
    // behind, or the next call could not return 0; the third call gives 1 because the dataset is
    // then there.
    const float eq[] = {100, 200, 300};
    EXPECT_EQ(c.writeCriticalEquivalentStress(eq, 0, 2), 1);
    EXPECT_EQ(c.writeCriticalEquivalentStress(eq, 3, 2), 0);
    EXPECT_EQ(c.writeCriticalEquivalentStress(eq, 3, 2), 1);
    const float params[5] = {1, 2, 3, 4, 5}, x[] = {1, 2, 3}, y[] = {9, 8, 7};
    EXPECT_EQ(c.writeCriticalSnCurve(params, 3, x, y), 0);
    CriticalWeldStress w;
    // Each stress equals its index, so a value in the wrong place would be visible.
    for (int i = 0; i < 12; ++i) w.stresses[i] = static_cast<float>(i);
    w.elementLabel = 44;
    EXPECT_EQ(c.writeCriticalWeldStress(w), 0);
    EXPECT_EQ(c.writeCriticalWeldStress(w), kCriticalKept);  // the dataset exists: no success
    // With two classes, amplitude and mean hold two values each and every matrix holds 2 x 2 = 4
    // values, row by row: load cycles {1, 2, 3, 4} appear in h5py as [[1, 2], [3, 4]].
    CriticalRainflow r;
    r.classes = 2;
    r.amplitude = {10, 20};
    r.mean = {0, 5};
    r.loadCycles = {1, 2, 3, 4};
    r.cycleLimit = {1e6f, 1e5f, 1e4f, 1e3f};
    r.damage = {1e-6f, 2e-5f, 3e-4f, 4e-3f};
    r.weldMaxDamagedComponent = 3;
    r.residuumLoadCycles = {0, 1, 1, 0};
    r.residuumCycleLimit = r.cycleLimit;
    r.residuumDamage = r.damage;
    // Written once; a second collective replaces nothing and says so.
    EXPECT_EQ(c.writeCriticalRainflow(r), 1) << c.errorText();
    EXPECT_EQ(c.writeCriticalRainflow(r), 0);
    // The collective and its residuum come from the same struct but are written by separate calls.
    // This one still returns 1 after the collective was stored, so the first call did not write
    // the residuum.
    EXPECT_EQ(c.writeCriticalResiduum(r), 1);
    EXPECT_EQ(c.writeCriticalResiduum(r), 0);  // there already: nothing replaced
    const float lines[] = {0.5f, 1.5f};
    EXPECT_EQ(c.writeSpectralLines(lines, 2), 1);

    // Starts at 7 so that the zeros expected below can only come from the reader. Of the five
    // parameters passed to the write, 1, 2 and 3 come back and the last two read as 0.
    float p[5] = {7, 7, 7, 7, 7};
    std::vector<float> bx, by;
    ASSERT_EQ(c.readCriticalSnCurve(p, bx, by), 0);
    EXPECT_EQ(std::vector<float>(p, p + 5), (std::vector<float>{1, 2, 3, 0, 0}));
    CriticalNode n;
    ASSERT_EQ(c.readCriticalNode(n), 0);
    EXPECT_EQ(n.label, 17);
    EXPECT_EQ(n.warnings, 2);
    CriticalRainflow back;
    // One read returns both the collective and the residuum, although two calls wrote them.
    ASSERT_EQ(c.readCriticalRainflow(back), 0) << c.errorText();
    EXPECT_EQ(back.loadCycles, r.loadCycles);
    EXPECT_EQ(back.residuumDamage, r.residuumDamage);
  }
  // The attributes show which write won: NODELABEL is 17 and not 99, and NUMWARNINGS is the 2 of
  // the node write, not the 5 passed with the multiaxiality. The numeric type is compared as well,
  // since a float stored in another width would still print the same value.
  EXPECT_EQ(criticalPy(R"PY(
import sys, h5py
with h5py.File(sys.argv[1], 'r') as h:
    c = h['/Results/Critical']
    print(sorted(c.attrs.keys()), int(c.attrs['MERGETYP']), int(c.attrs['NUMWARNINGS']),
          int(c.attrs['NODELABEL']), c.attrs.get_id('CRITRESULTVALUE').dtype.str)
    print(c['EQSTRESS'][()].tolist(), int(c['EQSTRESS'].attrs['STRESSTYPE']),
          c['WOEHLERPARAMS'].shape, c['WELDNODALSTRESS'].shape,
          int(c['WELDNODALSTRESS'].attrs['ELEMENTLABEL']), c['SPECTRAL_LINES'][()].tolist())
    r = c['Rainflow']
    print(sorted(r.keys()), r['LOADCYCLE'].dtype.str, r['LOADCYCLE'][()].tolist(),
          int(r.attrs['COLLECTIVECLASS']), int(r.attrs['WELD_MAX_DAMAGED_COMPONENT']),
          'MERGETYP' in r.attrs)
)PY",
                       path),
            "['CRITMATLABEL', 'CRITNODETYPE', 'CRITRESULTVALUE', 'MAXMULTIAXDEG', 'MAXNODELABEL', "
            "'MERGETYP', 'MINMULTIAXDEG', 'MINNODELABEL', 'MOSTDAMAGEDNODEGROUP', 'NODELABEL', "
            "'NUMWARNINGS'] 3 2 17 <f4\n"
            "[100.0, 200.0, 300.0] 2 (5,) (4, 3) 44 [0.5, 1.5]\n"
            "['AMPLITUDE', 'CYCLELIMIT', 'DAMAGE', 'LOADCYCLE', 'MEAN', 'RESIDUUMCYCLELIMIT', "
            "'RESIDUUMDAMAGE', 'RESIDUUMLOADCYCLE'] <i4 [[1, 2], [3, 4]] 2 3 False\n");
}

// Each dataset in this file departs from what our own writer produces in one respect, and the
// reads show which departures are accepted and which are refused.
TEST(KrsCritical, ReadsOtherLayoutsAndRefusesBrokenOnes) {
  kvtest::TempDir dir;
  const std::string path = (dir / "o.krs").string();
  ASSERT_EQ(kvtest::runPython(R"PY(
import sys, h5py, numpy as np
with h5py.File(sys.argv[1], 'w') as h:
    c = h.create_group('/Results/Critical')
    w = c.create_dataset('WELDNODALSTRESS', data=np.arange(12, dtype='f4').reshape(3, 4))
    w.attrs.create('RESULTPOSITION', 6, dtype='i4')
    c.create_dataset('WOEHLERX', data=np.arange(6, dtype='f4'))
    c.create_dataset('WOEHLERY', data=np.arange(6, dtype='f4'))
    c.create_dataset('WOEHLERPARAMS', data=np.arange(10, 16, dtype='f4'))
    c.create_dataset('EQSTRESS', data=np.arange(3, dtype='i4'))
    r = c.create_group('Rainflow')
    r.attrs.create('COLLECTIVECLASS', 3, dtype='i4')
    r.create_dataset('AMPLITUDE', data=np.zeros(3, 'f4'))
    r.create_dataset('MEAN', data=np.zeros(3, 'f4'))
    r.create_dataset('LOADCYCLE', data=np.zeros((3, 2), 'i4'))
    r.create_dataset('CYCLELIMIT', data=np.zeros((3, 3), 'f4'))
    r.create_dataset('DAMAGE', data=np.zeros((3, 3), 'f4'))
)PY",
                              {path})
                .status,
            0);
  Hdf5CriticalResults c(std::make_shared<Hdf5File>(path, false, false));
  CriticalWeldStress w;
  ASSERT_EQ(c.readCriticalWeldStress(w), 0);
  // The file holds 0 to 11 as 3 x 4, so the last value must land at index 11, just as it would
  // from a 4 x 3 dataset.
  EXPECT_EQ(w.stresses[11], 11);  // file order whatever the extents
  EXPECT_EQ(w.resultPosition, 6);
  float p[5] = {};
  std::vector<float> x, y;
  ASSERT_EQ(c.readCriticalSnCurve(p, x, y), 0);  // six stored parameters: five taken
  EXPECT_EQ(std::vector<float>(p, p + 5), (std::vector<float>{10, 11, 12, 13, 14}));
  // The 42 is a marker: a refused read must leave the caller's vector as it was, not cleared or
  // half filled.
  std::vector<float> eq{42};
  int type = -1;
  EXPECT_EQ(c.readCriticalEquivalentStress(eq, type), 1);  // ints are not stresses
  EXPECT_EQ(eq, std::vector<float>{42});
  CriticalRainflow r;
  // Another marker. COLLECTIVECLASS in the file is 3 and would replace the 99 if the reader stored
  // it before checking the matrix extents; LOADCYCLE is 3 x 2 where three classes need 3 x 3.
  r.classes = 99;
  EXPECT_EQ(c.readCriticalRainflow(r), 1);  // LOADCYCLE is not square
  EXPECT_EQ(r.classes, 99);
  std::vector<float> lines;
  // The file has no SPECTRAL_LINES dataset, and this read answers that with 0.
  EXPECT_EQ(c.readSpectralLines(lines), 0);
}

// The same twelve stresses get the extents (3, 4) through this class, while Hdf5CriticalResults
// stores them as (4, 3). Readers must therefore accept both.
TEST(KrsCritical, ResultsFileObjectStoresWeldStressesThreeByFour) {
  kvtest::TempDir dir;
  const std::string path = (dir / "w.krs").string();
  {
    Hdf5KrsWriter w(path, true, true);
    H5Gclose(H5Gcreate2(w.fileId(), "/Results", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
    CriticalWeldStress s;
    for (int i = 0; i < 12; ++i) s.stresses[i] = static_cast<float>(i) / 2;
    ASSERT_EQ(w.writeCriticalWeldStress(s), 0);
    // Differs from the stored set in one value only. Index 7 was written as 7 / 2 = 3.5, so
    // reading 3.5 and not 99 proves that the second write changed nothing.
    CriticalWeldStress other = s;
    other.stresses[7] = 99;
    EXPECT_EQ(w.writeCriticalWeldStress(other), kCriticalKept);  // kept, and no failure
    EXPECT_EQ(w.getOpenError(), 0);
    CriticalWeldStress back;
    ASSERT_EQ(w.readCriticalWeldStress(back), 0);
    EXPECT_EQ(back.stresses[7], 3.5f);
  }
  EXPECT_EQ(criticalPy(R"PY(
import sys, h5py
with h5py.File(sys.argv[1], 'r') as h:
    print(h['/Results/Critical/WELDNODALSTRESS'].shape)
)PY",
                       path),
            "(3, 4)\n");
}

}  // namespace

namespace {

// A critical group as another tool left it: damage parts, a Haigh diagram with its critical
// point, weld stresses, and a rainflow collective with its residuum.
const char* kMakeWritten = R"PY(
import sys, h5py, numpy as np
with h5py.File(sys.argv[1], 'w') as h:
    c = h.create_group('/Results/Critical')
    c.attrs.create('MERGETYP', 3, dtype='i4')
    c.attrs.create('MECHANICALDAMAGE', 0.5, dtype='f4')
    c.attrs.create('ENVIRONMENTALDAMAGE', 0.25, dtype='f4')
    c.attrs.create('CREEPDAMAGE', 0.125, dtype='f4')
    c.create_dataset('HAIGHX', data=np.array([1, 2], dtype='f4'))
    c.create_dataset('HAIGHY', data=np.array([3, 4], dtype='f4'))
    c.attrs.create('CRITHAIGHPOINTX', 7, dtype='f4')
    c.attrs.create('CRITHAIGHPOINTY', 8, dtype='f4')
    c.create_dataset('WELDNODALSTRESS', data=np.arange(12, dtype='f4').reshape(4, 3))
    r = c.create_group('Rainflow')
    for n in ('RESIDUUMCYCLELIMIT', 'RESIDUUMDAMAGE'):
        r.create_dataset(n, data=np.ones((1, 1), dtype='f4'))
    r.create_dataset('RESIDUUMLOADCYCLE', data=np.ones((1, 1), dtype='i4'))
)PY";

// Prints the attributes sorted by name, so the expected text does not depend on their order in the
// file. MERGETYP is left out because it is no result value.
const char* kReadWritten = R"PY(
import sys, h5py
with h5py.File(sys.argv[1], 'r') as h:
    c = h['/Results/Critical']
    print(sorted((k, float(v)) for k, v in c.attrs.items() if k != 'MERGETYP'))
    print(c['HAIGHX'][()].tolist(), 'APX' in c, c['WELDNODALSTRESS'][()].ravel().tolist()[:3])
    print(c['Rainflow/RESIDUUMLOADCYCLE'][()].tolist())
)PY";

}  // namespace

// Rewrites of values that the critical group holds already keep them (merges rely on the first
// value) and say so with their own result; values that were not there are still added.
TEST(KrsCritical, RewritesKeepTheFileValuesAndSaySo) {
  kvtest::TempDir dir;
  const std::string path = (dir / "k.krs").string();
  ASSERT_EQ(kvtest::runPython(kMakeWritten, {path}).status, 0);
  {
    Hdf5KrsWriter w(path, true, false);
    ASSERT_EQ(w.getOpenError(), 0);
    // All three parts are in the file already, so none of the nines may arrive; the read further
    // down still finds 0.5.
    EXPECT_EQ(w.writeCriticalDamageParts(9, 9, 9), kCriticalKept);
    EXPECT_EQ(w.writeCriticalNotchStress(1, 2, 3), 0);  // not there before: written
    EXPECT_EQ(w.writeCriticalNotchStress(4, 5, 6), kCriticalKept);
    // Three points against the two in the file: had the diagram been replaced, HAIGHX would print
    // three values and not [1.0, 2.0].
    const float x[] = {5, 6, 7}, apx[] = {0.5f};
    // The diagram and its point are kept; the second point list is new and is added.
    EXPECT_EQ(w.writeCriticalHaigh(3, x, x, 1, apx, apx, 1, 1), kCriticalKept);
    // Null arrays are passed together with zero counts. The result is still kCriticalKept, because
    // the critical point in the file is kept even when no diagram is offered.
    EXPECT_EQ(w.writeCriticalHaigh(0, nullptr, nullptr, 0, nullptr, nullptr, 1, 1), kCriticalKept);
    CriticalWeldStress s;
    EXPECT_EQ(w.writeCriticalWeldStress(s), kCriticalKept);
    EXPECT_EQ(w.getOpenError(), 0);
    CriticalRainflow r;
    // One class makes each residuum matrix 1 x 1, the extents already in the file. The write
    // returns 0 and the stored load cycle stays 1 instead of becoming 5.
    r.classes = 1;
    r.residuumLoadCycles = {5};
    r.residuumCycleLimit = r.residuumDamage = {5};
    EXPECT_EQ(w.writeCriticalResiduum(r), 0);
    float m = 0, e = 0, cr = 0;
    ASSERT_EQ(w.readCriticalDamageParts(m, e, cr), 0);
    EXPECT_EQ(m, 0.5f);
  }
  // The notch values are those of the first call, 1, 2 and 3, and APX is the one dataset added by
  // the Haigh write.
  EXPECT_EQ(criticalPy(kReadWritten, path),
            "[('CREEPDAMAGE', 0.125), ('CRITHAIGHPOINTX', 7.0), ('CRITHAIGHPOINTY', 8.0), "
            "('ENVIRONMENTALDAMAGE', 0.25), ('MECHANICALDAMAGE', 0.5), ('NOTCHSTRESSLIMIT', 2.0), "
            "('RELATIVESTRESSGRAD', 3.0), ('TOTALFESTRESS', 1.0)]\n"
            "[1.0, 2.0] True [0.0, 1.0, 2.0]\n"
            "[[1]]\n");
}

// Opening never creates the group, and creating needs "/Results" first. The steps run in that
// order so that each failure is seen before its cause is removed.
TEST(KrsCritical, WriterOpensOrCreatesTheCriticalGroup) {
  kvtest::TempDir dir;
  const std::string path = (dir / "g.krs").string();
  {
    Hdf5KrsWriter w(path, true, true);
    EXPECT_LT(w.openCriticalGroup(), 0);
    EXPECT_LT(w.openOrCreateCriticalGroup(), 0);  // no "/Results" to make it in
    EXPECT_EQ(w.getOpenError(), 4);
    H5Gclose(H5Gcreate2(w.fileId(), "/Results", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
    // The returned id belongs to the caller. It is closed before the next step because an open
    // HDF5 object can keep the file open after its owner has gone.
    const hid_t made = w.openOrCreateCriticalGroup();
    ASSERT_GE(made, 0);
    H5Gclose(made);
    const hid_t opened = w.openCriticalGroup();
    ASSERT_GE(opened, 0);
    H5Gclose(opened);
  }
  // Nothing here writes MERGETYP explicitly, so the 3 was set while the group was created.
  EXPECT_EQ(criticalPy(R"PY(
import sys, h5py
with h5py.File(sys.argv[1], 'r') as h:
    print(int(h['/Results/Critical'].attrs['MERGETYP']))
)PY", path),
            "3\n");
}
