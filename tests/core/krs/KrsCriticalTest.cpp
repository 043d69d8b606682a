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

std::string criticalPy(const char* script, const std::string& path) {
  kvtest::PythonResult r = kvtest::runPython(script, {path});
  return r.status == 0 ? r.out : "python failed: " + r.out;
}

TEST(KrsCritical, WrittenLayoutIsReadByH5py) {
  kvtest::TempDir dir;
  const std::string path = (dir / "c.krs").string();
  {
    auto file = std::make_shared<Hdf5File>(path, true, true);
    H5Gclose(H5Gcreate2(file->getFileId(), "/Results", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
    Hdf5CriticalResults c(file);
    EXPECT_EQ(c.writeCriticalRainflow({}), -1);  // no critical group yet
    EXPECT_EQ(c.writeCriticalNode({17, 0.75f, 3, 1, 2, 4}), 0);
    EXPECT_EQ(c.writeCriticalNode({99, 9.0f, 9, 9, 9, 9}), 0);  // the first values stay
    EXPECT_EQ(c.writeCriticalMultiaxiality({5, 0.1f, 6, 0.9f, 5}), 0);
    const float eq[] = {100, 200, 300};
    EXPECT_EQ(c.writeCriticalEquivalentStress(eq, 0, 2), 1);
    EXPECT_EQ(c.writeCriticalEquivalentStress(eq, 3, 2), 0);
    EXPECT_EQ(c.writeCriticalEquivalentStress(eq, 3, 2), 1);
    const float params[5] = {1, 2, 3, 4, 5}, x[] = {1, 2, 3}, y[] = {9, 8, 7};
    EXPECT_EQ(c.writeCriticalSnCurve(params, 3, x, y), 0);
    CriticalWeldStress w;
    for (int i = 0; i < 12; ++i) w.stresses[i] = static_cast<float>(i);
    w.elementLabel = 44;
    EXPECT_EQ(c.writeCriticalWeldStress(w), 0);
    EXPECT_EQ(c.writeCriticalWeldStress(w), 1);  // the dataset exists: a failure, not a success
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
    EXPECT_EQ(c.writeCriticalResiduum(r), 1);
    const float lines[] = {0.5f, 1.5f};
    EXPECT_EQ(c.writeSpectralLines(lines, 2), 1);

    float p[5] = {7, 7, 7, 7, 7};
    std::vector<float> bx, by;
    ASSERT_EQ(c.readCriticalSnCurve(p, bx, by), 0);
    EXPECT_EQ(std::vector<float>(p, p + 5), (std::vector<float>{1, 2, 3, 0, 0}));
    CriticalNode n;
    ASSERT_EQ(c.readCriticalNode(n), 0);
    EXPECT_EQ(n.label, 17);
    EXPECT_EQ(n.warnings, 2);
    CriticalRainflow back;
    ASSERT_EQ(c.readCriticalRainflow(back), 0) << c.errorText();
    EXPECT_EQ(back.loadCycles, r.loadCycles);
    EXPECT_EQ(back.residuumDamage, r.residuumDamage);
  }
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
  EXPECT_EQ(w.stresses[11], 11);  // file order whatever the extents
  EXPECT_EQ(w.resultPosition, 6);
  float p[5] = {};
  std::vector<float> x, y;
  ASSERT_EQ(c.readCriticalSnCurve(p, x, y), 0);  // six stored parameters: five taken
  EXPECT_EQ(std::vector<float>(p, p + 5), (std::vector<float>{10, 11, 12, 13, 14}));
  std::vector<float> eq{42};
  int type = -1;
  EXPECT_EQ(c.readCriticalEquivalentStress(eq, type), 1);  // ints are not stresses
  EXPECT_EQ(eq, std::vector<float>{42});
  CriticalRainflow r;
  r.classes = 99;
  EXPECT_EQ(c.readCriticalRainflow(r), 1);  // LOADCYCLE is not square
  EXPECT_EQ(r.classes, 99);
  std::vector<float> lines;
  EXPECT_EQ(c.readSpectralLines(lines), 0);
}

TEST(KrsCritical, ResultsFileObjectStoresWeldStressesThreeByFour) {
  kvtest::TempDir dir;
  const std::string path = (dir / "w.krs").string();
  {
    Hdf5KrsWriter w(path, true, true);
    H5Gclose(H5Gcreate2(w.fileId(), "/Results", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
    CriticalWeldStress s;
    for (int i = 0; i < 12; ++i) s.stresses[i] = static_cast<float>(i) / 2;
    ASSERT_EQ(w.writeCriticalWeldStress(s), 0);
    EXPECT_EQ(w.writeCriticalWeldStress(s), 1);
    EXPECT_EQ(w.getOpenError(), 4);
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
