// The weld definition: seams written by us and read back by h5py and by us; seams made by h5py
// with missing or disagreeing lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/general/PythonCheck.h"
#include "core/krs/Hdf5KrsWriter.h"
#include "core/krs/KrsWeldDefinition.h"
#include "support/TempDir.h"

using namespace kv::krs;

namespace {

// Builds a seam whose lists agree: the three node lists get `nodes` entries and the three element
// lists one. With nodes = 3 the indices are 0, 1, 2 and the labels 100, 101, 102. The expected
// texts below depend on these numbers, so a change here has to be carried over to them.
WeldSeam seam(const std::string& name, unsigned nodes, std::vector<float> geometry,
              std::vector<float> notch) {
  WeldSeam s;
  s.name = name;
  s.type = 3;
  s.baseNodes = 2;
  for (unsigned i = 0; i < nodes; ++i) {
    s.nodeIndices.push_back(i);
    s.nodeLabels.push_back(100 + i);
    s.nodeColors.push_back(7);
  }
  s.elementIndices = {5};
  s.elementLabels = {55};
  s.elementMaterials = {2};
  s.geometryParams = std::move(geometry);
  s.notchParams = std::move(notch);
  s.finish = 0.5f;
  s.assessment = 1;
  s.position = 4;
  s.rotation = 90;
  return s;
}

// A failed script comes back as text rather than as an empty string, so the comparison in the test
// shows what Python printed.
std::string weldPy(const char* script, const std::string& path) {
  kvtest::PythonResult r = kvtest::runPython(script, {path});
  return r.status == 0 ? r.out : "python failed: " + r.out;
}

// The write calls return false on success, hence EXPECT_FALSE on the good writes and EXPECT_TRUE
// on the refused one.
TEST(KrsWeldDefinition, SeamsRoundTripAndAreReadByH5py) {
  kvtest::TempDir dir;
  const std::string path = (dir / "w.krs").string();
  std::vector<WeldSeam> seams;
  for (int i = 0; i < 8; ++i) seams.push_back(seam("s" + std::to_string(i), 2, {}, {}));
  // The name has 30 characters and the file keeps 25 of them, which both readers confirm below.
  seams[0] = seam(std::string(30, 'L'), 3, {1, 2}, {});
  seams[1] = seam("abc", 1, {}, {0.25f, 0.5f, 0.75f});  // notch factors without geometry
  {
    // The block ends the writer's life before h5py opens the same path.
    CWdfWeldDefinitionCImpl w(path, true, true);
    // Nine seams go in first and eight replace them. If the second write only overwrote, a group
    // 00000008 would remain and show up in the key list that Python prints.
    EXPECT_FALSE(w.writeWeldDefinition(
        {seam("old", 1, {}, {}), seam("old", 1, {}, {}), seam("old", 1, {}, {}),
         seam("old", 1, {}, {}), seam("old", 1, {}, {}), seam("old", 1, {}, {}),
         seam("old", 1, {}, {}), seam("old", 1, {}, {}), seam("old", 1, {}, {})},
        "first.db"));
    EXPECT_FALSE(w.writeWeldDefinition(seams, "welds.db")) << w.errorText();
    // One colour for two nodes: the lists disagree, so the write is refused with status 6. The
    // file still holds the eight seams and the name welds.db afterwards, as the script's output
    // proves.
    WeldSeam bad = seam("bad", 2, {}, {});
    bad.nodeColors.pop_back();
    EXPECT_TRUE(w.writeWeldDefinition({bad}, "x"));
    EXPECT_EQ(w.getStatus(), 6);
  }
  EXPECT_EQ(weldPy(R"PY(
import sys, h5py
with h5py.File(sys.argv[1], 'r') as h:
    s = h['/WeldDefinition/Seams']
    print(list(s.keys()), h['/WeldDefinition'].attrs['WELD_DBS_NAME'])
    a = s['00000000']
    print(a.attrs['NAME'], a.attrs.get_id('NAME').dtype.str, s['00000001'].attrs['NAME'],
          a['NODE_LABELS'].dtype.str, a['NODE_LABELS'][()].tolist(), sorted(a.keys()))
    print(sorted(s['00000001'].keys()), int(s['00000007'].attrs['ROTATION']),
          float(a.attrs['GEN_WELD_FINISH']))
)PY",
                   path),
            "['00000000', '00000001', '00000002', '00000003', '00000004', '00000005', '00000006', "
            "'00000007'] b'welds.db'\n"
            "b'LLLLLLLLLLLLLLLLLLLLLLLLL' |S25 b'abc' <u4 [100, 101, 102] ['ELEM_INDICES', "
            "'ELEM_LABELS', 'ELEM_MAT', 'NODE_COLORS', 'NODE_INDICES', 'NODE_LABELS', "
            "'SSZ_GEOM_PARAMS']\n"
            "['ELEM_INDICES', 'ELEM_LABELS', 'ELEM_MAT', 'NODE_COLORS', 'NODE_INDICES', "
            "'NODE_LABELS', 'SSZ_KERBF_PARAMS'] 90 0.5\n");

  // Hdf5KrsWriter reads the definition that CWdfWeldDefinitionCImpl wrote, so both classes have to
  // agree on the layout.
  Hdf5KrsWriter w(path, false, false);
  std::vector<WeldSeam> back;
  EXPECT_EQ(w.readWeldDefinition(back), 0);
  ASSERT_EQ(back.size(), 8u);
  EXPECT_EQ(back[1].name, "abc");
  EXPECT_EQ(back[0].name, std::string(25, 'L'));
  EXPECT_EQ(back[1].notchParams, (std::vector<float>{0.25f, 0.5f, 0.75f}));
  EXPECT_EQ(back[0].geometryParams, (std::vector<float>{1, 2}));
  EXPECT_EQ(back[0].nodeLabels, (std::vector<unsigned>{100, 101, 102}));
  EXPECT_EQ(back[7].rotation, 90);
  EXPECT_EQ(w.getWeldDbsName(), "welds.db");
  std::vector<bool> flags;
  // `seam` sets assessment to 1 for each seam, which must arrive as eight true flags, one per seam
  // in file order.
  w.readSeamFlagAttribute("ASSESSMENT", flags);
  EXPECT_EQ(flags, std::vector<bool>(8, true));
  std::vector<std::string> names;
  w.readSeamStringAttribute("NAME", names);
  EXPECT_EQ(names[2], "s2");
}

// Reading stops at the first seam that lacks a list: the seams before it are delivered, the good
// one after it is not.
TEST(KrsWeldDefinition, BrokenSeamsKeepWhatWasRead) {
  kvtest::TempDir dir;
  const std::string path = (dir / "b.krs").string();
  // The third seam, index 2, has no NODE_LABELS; its other lists are complete, so that one absence
  // decides the result.
  ASSERT_EQ(kvtest::runPython(R"PY(
import sys, h5py, numpy as np
with h5py.File(sys.argv[1], 'w') as h:
    for i, kind in enumerate(['good', 'good', 'nolabels', 'good']):
        g = h.create_group('/WeldDefinition/Seams/%08d' % i)
        g.attrs.create('NAME', np.bytes_('seam%d' % i))
        for k in ['NODE_INDICES', 'NODE_LABELS', 'NODE_COLORS', 'ELEM_INDICES', 'ELEM_LABELS',
                  'ELEM_MAT']:
            if kind == 'nolabels' and k == 'NODE_LABELS': continue
            g.create_dataset(k, data=np.arange(3 if i != 1 or k != 'NODE_COLORS' else 3, dtype='u4'))
    g = h.create_group('/WeldDefinition/Seams2')
)PY",
                              {path})
                .status,
            0);
  CWdfWeldDefinitionCImpl w(path, false, false);
  std::vector<WeldSeam> seams;
  // The return value and getStatus carry the same code, here 4 for the absent list.
  EXPECT_EQ(w.readWeldDefinition(seams), 4);
  EXPECT_EQ(w.getStatus(), 4);
  // The seams before the broken one, and their count.
  ASSERT_EQ(seams.size(), 2u);
  EXPECT_EQ(seams[1].name, "seam1");
  // This count covers the four seam groups in the file, not the two seams delivered in the vector.
  EXPECT_EQ(w.getSeamCount(), 4);
}

}  // namespace
