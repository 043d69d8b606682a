// Materials and the weld database: written by us and read back by h5py, written
// by h5py (older and broken layouts included) and read by us.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/general/PythonCheck.h"
#include "core/krs/Hdf5FileRegistry.h"
#include "core/krs/Hdf5KrsWriter.h"
#include "core/krs/KrsMaterials.h"
#include "support/TempDir.h"

using namespace kv::krs;

namespace {

// Runs the script with the file path as its single argument. A non-zero exit status comes back as
// text starting with "python failed: ", so a broken script shows up in the caller's string
// comparison together with its own output.
std::string materialPy(const char *script, const std::string &path) {
  kvtest::PythonResult r = kvtest::runPython(script, {path});
  return r.status == 0 ? r.out : "python failed: " + r.out;
}

// Builds a valid material whose values depend on the number of curve points. steel("S355", 3) has
// label 43, curve x {1000, 2000, 3000}, y {500, 450, 400} and parameters 1.5 to 7.5 in steps of
// 1.5. These numbers are exact in single precision, so the h5py printout can be compared as text.
KrsMaterial steel(const std::string &name, int points) {
  KrsMaterial m;
  m.name = name;
  m.label = 40 + points;
  m.userHaigh = true;
  for (int i = 0; i < 5; ++i) m.params[i] = 1.5f * static_cast<float>(i + 1);
  for (int i = 0; i < points; ++i) {
    m.snX.push_back(1e3f * static_cast<float>(i + 1));
    m.snY.push_back(500.0f - 50.0f * static_cast<float>(i));
  }
  m.haighX = {-1, 0, 1};
  m.haighY = {100, 200, 100};
  // 0.975 has no exact binary form, and the file stores it as an 8-byte float. The Python check
  // therefore rounds to six digits before it prints.
  m.survival = 0.975f;
  return m;
}

TEST(KrsMaterials, WrittenMaterialsAreReadBackByH5py) {
  kvtest::TempDir dir;
  const std::string path = (dir / "m.krs").string();
  {
    Hdf5File f(path, true, true);
    layout::Status st;
    // Number 7 is written twice, and the second write must replace the first completely. The curve
    // shrinks from 4 points to 3 and the name from 5 characters to 4, so the dump expects three x
    // values and the string type |S4.
    ASSERT_TRUE(layout::writeMaterial(f, 7, steel("first", 4), true, st)) << st.text;
    ASSERT_TRUE(layout::writeMaterial(f, 7, steel("S355", 3), true, st)) << st.text;
    KrsMaterial hidden = steel("secret", 2);
    // A withheld material gets its four attributes, with ISCRYPTED set to 1, but no curve
    // datasets: the dump expects an empty key list for number 12.
    hidden.withheld = true;
    ASSERT_TRUE(layout::writeMaterial(f, 12, hidden, true, st));
    ASSERT_TRUE(layout::writeMaterial(f, 3, steel("Al", 6), true, st));
    KrsMaterial bad = steel("bad", 3);
    // Three x values against two y values must be refused with code 6. The group list in the dump
    // has no 000000000004, so the refused write may not leave a group behind.
    bad.snY.pop_back();
    EXPECT_FALSE(layout::writeMaterial(f, 4, bad, true, st));
    EXPECT_EQ(st.code, 6);
  }
  // Group names are the numbers padded to twelve digits, so listing them by name also gives
  // numeric order, whatever the order of writing (7, 12, 3).
  EXPECT_EQ(materialPy(R"PY(
import sys, h5py
with h5py.File(sys.argv[1], 'r') as h:
    m = h['/Materials']
    print(list(m.keys()), int(m.attrs['MERGETYP']))
    g = m['000000000007']
    print(g.attrs['NAME'], g.attrs.get_id('NAME').dtype.str, int(g.attrs['MATLABEL']),
          int(g.attrs['ISCRYPTED']), int(g.attrs['USERDEFINEDHAIGH']), sorted(g.keys()))
    print(g['WOEHLERX'][()].tolist(), g['WOEHLERPARAMS'].shape, g['WOEHLERPARAMS'][()].tolist(),
          g['SURVPROB'].dtype.str, round(float(g['SURVPROB'][0]), 6), g['HAIGHY'][()].tolist())
    s = m['000000000012']
    print(sorted(s.attrs.keys()), list(s.keys()), int(s.attrs['ISCRYPTED']))
)PY",
                       path),
            "['000000000003', '000000000007', '000000000012'] 1\n"
            "b'S355' |S4 43 0 1 ['HAIGHX', 'HAIGHY', 'SURVPROB', "
            "'WOEHLERPARAMS', 'WOEHLERX', "
            "'WOEHLERY']\n"
            "[1000.0, 2000.0, 3000.0] (5,) [1.5, 3.0, 4.5, 6.0, 7.5] <f8 0.975 "
            "[100.0, 200.0, 100.0]\n"
            "['ISCRYPTED', 'MATLABEL', 'NAME', 'USERDEFINEDHAIGH'] [] 1\n");

  // Reading goes by position in the sorted list, not by material number: 0 is number 3, 1 is
  // number 7, 2 is number 12, and 3 is already past the end.
  Hdf5KrsWriter w(path, false, false);
  EXPECT_EQ(w.getMaterialCount(), 3);
  KrsMaterial m;
  int params = 0;
  ASSERT_TRUE(w.readMaterial(0, m, params)) << w.errorText();  // number 3 comes first
  EXPECT_EQ(m.name, "Al");
  EXPECT_EQ(m.snX.size(), 6u);
  EXPECT_EQ(params, 5);
  KrsMaterial hidden;
  hidden.snX = {42};
  ASSERT_TRUE(w.readMaterial(2, hidden, params));
  EXPECT_TRUE(hidden.withheld);
  EXPECT_EQ(hidden.snX, std::vector<float>{42});  // the curves stay as the caller had them
  EXPECT_FALSE(w.readMaterial(3, m, params));
}

TEST(KrsMaterials, ReadsOlderAndBrokenMaterials) {
  kvtest::TempDir dir;
  const std::string path = (dir / "old.krs").string();
  // WOEHLERPARAMS in the extent of the curve: 8 parameters over a five-value
  // record, and 3.
  ASSERT_EQ(kvtest::runPython(R"PY(
import sys, h5py, numpy as np
with h5py.File(sys.argv[1], 'w') as h:
    def mat(num, points, name, **over):
        g = h.create_group('/Materials/%012d' % num)
        g.attrs.create('NAME', np.bytes_(name))
        g.attrs.create('MATLABEL', num, dtype='i4')
        g.attrs.create('ISCRYPTED', 0, dtype='i4')
        data = dict(WOEHLERX=np.arange(points, dtype='f4'), WOEHLERY=np.arange(points, dtype='f4'),
                    WOEHLERPARAMS=np.arange(1, points + 1, dtype='f4') * 10,
                    HAIGHX=np.zeros(2, 'f4'), HAIGHY=np.zeros(2, 'f4'))
        data.update(over)
        for k, v in data.items():
            if v is not None: g.create_dataset(k, data=v)
    mat(1, 8, 'eight')
    mat(2, 3, 'three')
    mat(3, 3, 'short y', WOEHLERY=np.zeros(2, 'f4'))
    mat(4, 3, 'int x', WOEHLERX=np.zeros(3, 'i4'))
    mat(5, 3, 'no haigh', HAIGHY=None)
    mat(6, 3, 'matrix', WOEHLERPARAMS=np.zeros((3, 3), 'f4'))
)PY",
                              {path})
                .status,
            0);
  // Index i in the cases below is material i + 1 of the script, because the padded names sort by
  // number.
  Hdf5File f(path, false, false);
  struct Case {
    int index;
    bool ok;
    int params;
    std::vector<float> first;  // p1 to p5 after the read, the caller's 99 where not in the file
  };
  // Material 1 has eight parameters, 10 to 80: five are taken and 60 to 80 are dropped. Material 2
  // has three, so the last two slots keep 99. The others are refused for a y curve shorter than x,
  // an integer x curve, a missing HAIGHY and a two-dimensional parameter set.
  const Case cases[] = {{0, true, 5, {10, 20, 30, 40, 50}},
                        {1, true, 3, {10, 20, 30, 99, 99}},
                        {2, false, 0, {}},
                        {3, false, 0, {}},
                        {4, false, 0, {}},
                        {5, false, 0, {}}};
  for (const Case &c : cases) {
    KrsMaterial m;
    std::fill(m.params, m.params + 5, 99.0f);
    layout::Status st;
    // Starting at -1 shows that a refused read also sets the count, to 0.
    int params = -1;
    EXPECT_EQ(layout::readMaterial(f, c.index, m, false, params, st), c.ok) << c.index;
    EXPECT_EQ(params, c.params) << c.index;
    if (c.ok)
      EXPECT_EQ(std::vector<float>(m.params, m.params + 5), c.first) << c.index;
    else
      EXPECT_NE(st.code, 0) << c.index;
  }
  // Written without a survival probability: read through the results interface
  // that is a failure.
  KrsMaterial m;
  // The flag after the material decides whether SURVPROB is required: the same material 1 was read
  // with false above and fails with true here. The name is already filled in at that point, so a
  // failed read can leave the material partly changed.
  layout::Status st;
  int params = 0;
  EXPECT_FALSE(layout::readMaterial(f, 0, m, true, params, st));
  EXPECT_EQ(st.code, 1);
  EXPECT_EQ(m.name, "eight");
}

TEST(KrsMaterials, WeldDatabaseIsReplacedWhole) {
  kvtest::TempDir dir;
  const std::string path = (dir / "w.krs").string();
  {
    Hdf5File f(path, true, true);
    layout::Status st;
    std::vector<float> values;
    // A file without the weld database gives a count of 0 and code 1.
    EXPECT_EQ(layout::readWeldSurvivalProbabilities(f, values, st), 0);
    EXPECT_EQ(st.code, 1);
    // The count is in entries of two floats each, one for MID_NODE and one for END_NODE, so 3
    // entries need six values.
    const float three[] = {0.1f, 0.2f, 0.3f, 0.7f, 0.8f, 0.9f};
    ASSERT_TRUE(layout::writeWeldSurvivalProbabilities(f, three, 3, st)) << st.text;
    ASSERT_EQ(layout::readWeldSurvivalProbabilities(f, values, st), 3);
    EXPECT_EQ(values, std::vector<float>(three, three + 6));
    const float one[] = {0.5f, 0.6f};
    ASSERT_TRUE(layout::writeWeldSurvivalProbabilities(f, one, 1, st));
    // A null pointer is accepted with a count of 0 and empties the database. The read after it
    // must also clear the six values still held in the vector.
    ASSERT_TRUE(layout::writeWeldSurvivalProbabilities(f, nullptr, 0, st));
    EXPECT_EQ(layout::readWeldSurvivalProbabilities(f, values, st), 0);
    EXPECT_TRUE(values.empty());
    // An emptied database can be filled again. The dump then lists the single entry 000000, with
    // none of the three earlier ones left.
    ASSERT_TRUE(layout::writeWeldSurvivalProbabilities(f, one, 1, st));
  }
  EXPECT_EQ(materialPy(R"PY(
import sys, h5py
with h5py.File(sys.argv[1], 'r') as h:
    s = h['/WeldDB/SurvProb']
    print(list(s.keys()), int(s.attrs['MERGETYP']), float(s['000000'].attrs['MID_NODE']),
          float(s['000000'].attrs['END_NODE']), s['000000'].attrs.get_id('MID_NODE').dtype.str)
)PY",
                       path),
            "['000000'] 1 0.5 0.6000000238418579 <f4\n");
}

}  // namespace
