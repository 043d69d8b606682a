// Detailed results: the layout as h5py reads it, the node map across groups, the per-node reads
// and writes of both parties, and older or broken layouts made by h5py.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/general/PythonCheck.h"
#include "core/krs/Hdf5KrsWriter.h"
#include "core/krs/KrsDetailed.h"
#include "core/krs/KrsResults.h"
#include "support/TempDir.h"

using namespace kv::krs;

namespace {

// Node groups 1 {10, 20, 30} and 2 {30, 40}; the analysis group is group 2; seven stress
// channels; MAXMOD 2. `kind` adds an older or broken detailed-results group for group 1.
const char* kMakeDetailed = R"PY(
import sys, h5py, numpy as np
path, kind = sys.argv[1], sys.argv[2]
with h5py.File(path, 'w') as h:
    g1 = h.create_group('/Structure/Groups/000000000001')
    g1.create_dataset('NODES', data=np.array([10, 20, 30], dtype='i4'))
    g2 = h.create_group('/Structure/Groups/000000000002')
    g2.create_dataset('NODES', data=np.array([30, 40], dtype='i4'))
    r = h.create_group('/Results')
    r['analysisGroup'] = g2
    r.attrs.create('MAXMOD', 2, dtype='i4')
    h.create_dataset('/Stresses/CHANNEL', data=np.zeros((7, 2, 3, 6), dtype='f4'))
    if kind == 'plain':
        sys.exit(0)
    d = r.create_group('DetailedResults')
    d['detailedResultsGroup'] = g1
    d['NODES'] = g1['NODES']
    vl = h5py.vlen_dtype(np.dtype('f4'))
    def vlen(name, rows):
        a = np.empty(len(rows), dtype=object)
        for i, x in enumerate(rows): a[i] = np.array(x, dtype='f4')
        d.create_dataset(name, data=a, dtype=vl)
    vlen('WOEHLERX', [[1, 2, 3], [], []]); vlen('WOEHLERY', [[9, 8, 7], [], []])
    vlen('HAIGHX', [[1, 2, 3, 4, 5], [], []]); vlen('HAIGHY', [[5, 6, 7, 8], [], []])
    d.create_dataset('CRITHAIGHPOINTX', data=np.array([0.5, 0, 0], dtype='f4'))
    d.create_dataset('CRITHAIGHPOINTY', data=np.array([0.25, 0, 0], dtype='f4'))
    width = {'wide': 8, 'narrow': 3}.get(kind, 5)
    d.create_dataset('WOEHLERPARAMS', data=np.arange(3 * width, dtype='f4').reshape(3, width))
    rows = 2 if kind == 'rows' else 3
    d.create_dataset('EQSTRESS', data=np.arange(rows * 2, dtype='f4').reshape(rows, 2))
    d.create_dataset('CUS', data=np.arange(rows * 4, dtype='f4').reshape(rows, 4))
    d.create_dataset('MESSAGECODE', data=np.array([3, 0, 5][:rows], dtype='i4'))
)PY";

// One test's results file and the folder that holds it. dir must stay declared before path:
// members are built in declaration order, and the initialiser of path reads dir.
struct DetailedFile {
  kvtest::TempDir dir;
  std::string path = (dir / "D.KRS").string();
  explicit DetailedFile(const char* kind) {
    // A fatal gtest assertion cannot be used in a constructor, so a failing script is recorded as
    // a failure here and the test body still runs. The kind in the message tells which variant was
    // not made.
    EXPECT_EQ(kvtest::runPython(kMakeDetailed, {path, kind}).status, 0) << kind;
  }
  // Runs a reading script on the file and returns its printed text. A script that exits with an
  // error yields a fixed text instead, which equals none of the expected listings, so partial
  // output can never pass for a result.
  std::string dump(const char* script) const {
    kvtest::PythonResult r = kvtest::runPython(script, {path});
    return r.status == 0 ? r.out : "python failed";
  }
};

TEST(KrsDetailed, LayoutIsReadByH5py) {
  DetailedFile f("plain");
  {
    // The block ends the accessor's life before h5py, running as a separate process, opens the
    // same file.
    Hdf5DetailedResults d(std::make_shared<Hdf5File>(f.path, true, false));
    // Success is 0 for this class, while the method of the same name in Hdf5KrsWriter returns 1
    // for it. The first extent of 3 expected below is the node count of group 1, and the 7 of CUS
    // and CMS matches the first extent of /Stresses/CHANNEL.
    ASSERT_EQ(d.createDetailedResults(1, 2, 3), 0) << d.errorText();
  }
  // The last number of each dataset line is HDF5's space allocation time: 1 is early, 2 is late.
  // The variable-length curves are expected late and the fixed-size tables early. The True in the
  // last line means that NODES is the very dataset of group 1 reached by a second link, not a copy
  // of it.
  EXPECT_EQ(f.dump(R"PY(
import sys, h5py
with h5py.File(sys.argv[1], 'r') as h:
    d = h['/Results/DetailedResults']
    for k in sorted(d.keys()):
        o = d[k]
        if isinstance(o, h5py.Dataset):
            vl = h5py.check_vlen_dtype(o.dtype)
            print(k, o.shape, vl.str if vl is not None else o.dtype.str,
                  o.id.get_create_plist().get_alloc_time())
    print(d['NODES'] == h['/Structure/Groups/000000000001/NODES'],
          int(h['/Structure/Groups/000000000001/NODES'].attrs['MERGETYP']))
)PY"),
            "APX (3,) <f4 2\nAPY (3,) <f4 2\nCMS (3, 7) <f4 1\nCRITHAIGHPOINTX (3,) <f4 1\n"
            "CRITHAIGHPOINTY (3,) <f4 1\nCRITPOS (3,) <i4 1\nCUS (3, 7) <f4 1\n"
            "EQSTRESS (3, 2) <f4 1\nHAIGHX (3,) <f4 2\nHAIGHY (3,) <f4 2\nMATINDEX (3,) <i4 1\n"
            "MESSAGECODE (3,) <i4 1\nNODES (3,) <i4 2\nPARTDAMAGE (3, 2) <f4 1\n"
            "STRESSTYPE (3,) <i4 1\nWOEHLERPARAMS (3, 5) <f4 1\nWOEHLERX (3,) <f4 2\n"
            "WOEHLERY (3,) <f4 2\nTrue 4\n");
  {
    // Here 1 means created and 2 is the answer for group 9, which the file does not have. The
    // listing afterwards still shows the nodes 30 and 40, so the refused call leaves the results
    // made just before it in place.
    Hdf5KrsWriter w(f.path, true, false);
    ASSERT_EQ(w.createDetailedResults(2, 0, 3), 1) << w.errorText();
    EXPECT_EQ(w.createDetailedResults(9, 0, 3), 2);
  }
  // With 0 as the second argument, CMS, CRITPOS, CUS and EQSTRESS are not made: each would sort
  // before HAIGHX and so appear among these first five names.
  EXPECT_EQ(f.dump(R"PY(
import sys, h5py
with h5py.File(sys.argv[1], 'r') as h:
    d = h['/Results/DetailedResults']
    print(sorted(d.keys())[:5], d['NODES'][()].tolist())
)PY"),
            "['APX', 'APY', 'CRITHAIGHPOINTX', 'CRITHAIGHPOINTY', 'HAIGHX'] [30, 40]\n");
}

TEST(KrsDetailed, NodeMapFollowsTheCurrentGroup) {
  DetailedFile f("plain");
  auto file = std::make_shared<Hdf5File>(f.path, true, false);
  Hdf5DetailedResults d(file);
  // The rows follow the order of the group's NODES: in group 1 node 10 is row 0, 20 is row 1 and
  // 30 is row 2. In group 2 node 30 becomes row 0 and 40 becomes row 1, so a map kept from the
  // first group would address the wrong rows.
  ASSERT_EQ(d.createDetailedResults(1, 2, 3), 0);
  EXPECT_TRUE(d.isDetailedResultNode(20));
  const int type = 7;
  EXPECT_EQ(d.writeDetailedStressType(20, &type), 1);
  // The second group: its nodes get its rows, the first group's nodes are no longer members.
  ASSERT_EQ(d.createDetailedResults(2, 2, 3), 0);
  EXPECT_FALSE(d.isDetailedResultNode(20));
  EXPECT_TRUE(d.isDetailedResultNode(40));
  const float eq[] = {1.5f, 2.5f};
  // The accessor returns the number of values written, whereas the writer's method of this name
  // returns 1 for a whole row.
  EXPECT_EQ(d.writeDetailedEquivalentStress(40, 2, eq), 2);
  std::vector<float> m;
  int columns = 0, rows = 0;
  // Four is two rows of two columns. Node 40 is row 1 of group 2, so its values stand at indices 2
  // and 3 behind the zeros of node 30.
  ASSERT_EQ(d.readDetailedEquivalentStresses(m, columns, rows), 4);
  EXPECT_EQ(m, (std::vector<float>{0, 0, 1.5f, 2.5f}));
  int out = -1;
  // Node 10 belonged to the first group only. The read returns 0 and leaves the caller's variable
  // as it was, hence the -1 below.
  EXPECT_EQ(d.readDetailedStressType(10, out), 0);
  EXPECT_EQ(out, -1);

  // Message codes pair with the detailed-results group's nodes, not the analysis group's.
  Hdf5KrsWriter w(f.path, true, false);
  // Group 1 is made current again while the analysis group stays group 2. Node 40 is therefore an
  // analysis node but not a detailed one, and its flag is refused. Pairing the codes with the
  // analysis group would put 30 and 40 into the map instead of 10, 20 and 30.
  ASSERT_EQ(w.createDetailedResults(1, 2, 3), 1);
  EXPECT_EQ(w.flagDetailedMessage(30), 1);
  EXPECT_EQ(w.flagDetailedMessage(40), 0);
  std::map<int, int> codes;
  ASSERT_EQ(w.readDetailedMessageCodes(codes), 1);
  EXPECT_EQ(codes, (std::map<int, int>{{10, 0}, {20, 0}, {30, 1}}));
  // The writer's own map was built for group 1 too.
  testing::internal::CaptureStderr();
  const float cus[] = {1, 2, 3, 4, 5, 6, 7};
  // One refused call prints two messages, first for the critical position and then for the row.
  // The expected text fixes both their order and the function names in them, which are not the
  // name of the method called here.
  EXPECT_EQ(w.writeDetailedCus(40, 7, cus, 2), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Hdf5KrsWriter::writeDetailResultsStressCritPos(): Analysed Node (40) is not in the "
            "act. detailed Result Group !!!\n"
            "Hdf5KrsWriter::writeCusCms(): Analysed Node (40) is not in the act. detailed Result "
            "Group !!!\n");
  EXPECT_EQ(w.writeDetailedCus(20, 7, cus, 2), 1);
}

// Writes through the accessor, reads back through it, then opens the same file with Hdf5KrsWriter.
// The two classes differ in return values, in the layout of whole tables and in what an empty
// Haigh diagram does, and each difference is pinned down here.
TEST(KrsDetailed, PerNodeValuesOfBothParties) {
  DetailedFile f("plain");
  auto file = std::make_shared<Hdf5File>(f.path, true, false);
  Hdf5DetailedResults d(file);
  ASSERT_EQ(d.createDetailedResults(1, 2, 3), 0);
  const float params[5] = {1, 2, 3, 4, 5};
  const float x[] = {1e3f, 1e6f, 1e9f}, y[] = {300, 200, 150};
  ASSERT_EQ(d.writeDetailedSnCurve(30, params, 3, x, y), 1);
  // The five parameters go into a plain array that the caller must provide, while the curve's
  // points come back in vectors sized by the read.
  float back[5] = {};
  std::vector<float> bx, by;
  ASSERT_EQ(d.readDetailedSnCurve(30, back, bx, by), 1);
  EXPECT_EQ(std::vector<float>(back, back + 5), std::vector<float>(params, params + 5));
  EXPECT_EQ(by, std::vector<float>(y, y + 3));

  // CUS: the accessor hands out N rows of K values, the writer K rows of N.
  const float r0[] = {1, 2, 3, 4, 5, 6, 7}, r2[] = {10, 20, 30, 40, 50, 60, 70};
  // The return value is the number of values in the row, and the fourth argument is the critical
  // position stored along with it. Node 20 gets no row, so the zeros of row 1 show up between the
  // other two in the whole read.
  ASSERT_EQ(d.writeDetailedCus(10, 7, r0, 4), 7);
  ASSERT_EQ(d.writeDetailedCus(30, 7, r2, 5), 7);
  int pos = 0;
  ASSERT_EQ(d.readDetailedCriticalPosition(30, pos), 1);
  EXPECT_EQ(pos, 5);
  std::vector<float> m;
  int columns = 0, rows = 0;
  ASSERT_EQ(d.readDetailedCus(m, columns, rows), 21);
  EXPECT_EQ(columns, 7);
  // Row-major access: node 30 is row 2, so its values start at 2 * 7 = 14, and the second of them
  // is r2[1] = 20.
  EXPECT_EQ(m[14 + 1], 20);
  const float hx[] = {-1, 0, 1}, hy[] = {1, 2, 1}, cx = 0.5f, cy = 1.5f;
  EXPECT_EQ(d.writeDetailedHaigh(20, 3, hx, hy, 0, nullptr, nullptr, &cx, &cy), 1);
  // The accessor keeps a diagram for h = 0, the writer replaces it by an empty one.
  EXPECT_EQ(d.writeDetailedHaigh(20, 0, nullptr, nullptr, 0, nullptr, nullptr, &cx, &cy), 1);
  DetailedHaigh haigh;
  ASSERT_EQ(d.readDetailedHaigh(20, haigh), 1);
  EXPECT_EQ(haigh.x.size(), 3u);
  EXPECT_EQ(haigh.critY, 1.5f);
  file.reset();
  { Hdf5DetailedResults gone(std::make_shared<Hdf5File>(f.path, false, false)); }
  Hdf5KrsWriter w(f.path, true, false);
  // The writer returns 1 for success where the accessor returned 21. Value k of node row n now
  // stands at k * rows + n: for k = 1 and n = 2 that is index 5, which holds 20. The counts keep
  // their meaning, 7 columns and 3 rows, although the order of the data is transposed.
  ASSERT_EQ(w.readDetailedCus(m, columns, rows), 1);
  EXPECT_EQ(columns, 7);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(m, (std::vector<float>{1,  0, 10, 2,  0, 20, 3,  0, 30, 4, 0,
                                   40, 5, 0,  50, 6, 0,  60, 7, 0,  70}));
  EXPECT_EQ(w.writeDetailedHaigh(20, 0, nullptr, nullptr, 0, nullptr, nullptr, &cx, &cy), 1);
  ASSERT_EQ(w.readDetailedHaigh(20, haigh), 1);
  EXPECT_TRUE(haigh.x.empty());
}

TEST(KrsDetailed, OlderAndBrokenLayouts) {
  struct Case {
    const char* kind;
    // Node 20 is row 1 of a table filled with 0, 1, 2 and so on, so its row starts at the table's
    // width. Width 8 gives 8 to 12 with 13, 14 and 15 dropped; width 3 gives 3, 4, 5 and leaves
    // the last two places alone.
    std::vector<float> params;  // after a read over {99, ...}
  };
  // WOEHLERPARAMS rows of 8 values (more than the five a caller has room for) and of 3.
  const Case cases[] = {
      {"good", {5, 6, 7, 8, 9}}, {"wide", {8, 9, 10, 11, 12}}, {"narrow", {3, 4, 5, 99, 99}}};
  for (const Case& c : cases) {
    DetailedFile f(c.kind);
    Hdf5KrsWriter w(f.path, false, false);
    // Set anew for each kind, so that a 99 left after the read marks a place the read did not
    // write.
    float p[5] = {99, 99, 99, 99, 99};
    std::vector<float> x, y;
    ASSERT_EQ(w.readDetailedSNParam(20, p, x, y), 1) << c.kind;
    EXPECT_EQ(std::vector<float>(p, p + 5), c.params) << c.kind;
    // An empty curve is a valid row: the read succeeds and gives vectors without elements.
    EXPECT_EQ(x.size(), 0u);
    ASSERT_EQ(w.readDetailedSNParam(10, p, x, y), 1);
    EXPECT_EQ(y, (std::vector<float>{9, 8, 7}));
    DetailedHaigh haigh;
    ASSERT_EQ(w.readDetailedHaigh(10, haigh), 1);
    EXPECT_EQ(haigh.x.size(), 4u);  // five abscissae over four ordinates
    EXPECT_EQ(haigh.critX, 0.5f);
  }
  {
    // Rows that are not the group's nodes: whole reads and the message codes refuse them.
    DetailedFile f("rows");
    Hdf5KrsWriter w(f.path, false, false);
    std::vector<float> m;
    int k = 0, n = 0;
    EXPECT_EQ(w.readDetailedCus(m, k, n), 0);
    std::map<int, int> codes;
    EXPECT_EQ(w.readDetailedMessageCodes(codes), 0);
    EXPECT_TRUE(codes.empty());
    std::vector<float> row;
    // A read for one node needs just that node's row, so the short table still serves node 20 in
    // row 1.
    Hdf5DetailedResults d(std::make_shared<Hdf5File>(f.path, false, false));
    EXPECT_EQ(d.readDetailedEquivalentStress(30, row), 0);  // row 2 of two
    EXPECT_EQ(d.readDetailedEquivalentStress(20, row), 2);
    // The script writes no histogram label, and -1 is the answer for that.
    EXPECT_EQ(w.readHistogramGroupLabel(), -1);
  }
}

}  // namespace

namespace {

// Prints whole columns rather than single entries, so a value written to a neighbouring row would
// show up as well.
const char* kReadPerNode = R"PY(
import sys, h5py
with h5py.File(sys.argv[1], 'r') as h:
    d = h['/Results/DetailedResults']
    print(d['STRESSTYPE'][:].tolist(), d['MATINDEX'][:].tolist(), d['CRITPOS'][:].tolist())
    print(d['EQSTRESS'][:].tolist(), d['PARTDAMAGE'][:].tolist())
)PY";

}  // namespace

TEST(KrsDetailed, WriterPerNodeMembersAsH5pyReadsThem) {
  DetailedFile f("plain");
  {
    Hdf5KrsWriter w(f.path, true, false);
    // Nodes 10, 20 and 30 are rows 0, 1 and 2. Different nodes are used for different members
    // below, so a wrong row shows in the listing at the end.
    ASSERT_EQ(w.createDetailedResults(1, 2, 3), 1) << w.errorText();
    const int type = 4, material = 7;
    const float eq[] = {120.5f, 80.25f}, part[] = {1e-3f, 2e-4f}, wrong[] = {1, 2, 3};
    EXPECT_EQ(w.writeDetailedStressType(20, &type), 1);
    EXPECT_EQ(w.writeDetailedMaterialIndex(20, &material), 1);
    EXPECT_EQ(w.writeDetailResultsStressCritPos(30, 2), 1);
    // Writing a row returns 1, but reading it back returns the number of its values, here 2.
    EXPECT_EQ(w.writeDetailedEquivalentStress(20, 2, eq), 1);
    EXPECT_EQ(w.writeDetailedPartDamage(10, 2, part), 1);
    // A node outside the group, a row of another width, no value: nothing written.
    EXPECT_EQ(w.writeDetailedStressType(40, &type), 0);
    EXPECT_EQ(w.writeDetailedEquivalentStress(20, 3, wrong), 0);
    EXPECT_EQ(w.writeDetailedMaterialIndex(20, nullptr), 0);
    // These reads come after the refused writes, so they also show that the refusals left the
    // stored values as they were.
    int v = -1;
    ASSERT_EQ(w.readDetailedStressType(20, v), 1);
    EXPECT_EQ(v, 4);
    ASSERT_EQ(w.readDetailedMaterialIndex(20, v), 1);
    EXPECT_EQ(v, 7);
    ASSERT_EQ(w.readDetailedCriticalPosition(30, v), 1);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(w.readDetailedCriticalPosition(40, v), 0);
    std::vector<float> row;
    ASSERT_EQ(w.readDetailedEquivalentStress(20, row), 2);
    EXPECT_EQ(row, (std::vector<float>{120.5f, 80.25f}));
    ASSERT_EQ(w.readDetailedPartDamage(10, row), 2);
    EXPECT_EQ(row, (std::vector<float>{1e-3f, 2e-4f}));
  }
  // h5py hands the 32-bit floats over as Python doubles, so 1e-3f prints as 0.0010000000474974513.
  // Rounding the expected text to 0.001 would break the comparison.
  EXPECT_EQ(f.dump(kReadPerNode),
            "[0, 4, 0] [0, 7, 0] [0, 0, 2]\n"
            "[[0.0, 0.0], [120.5, 80.25], [0.0, 0.0]] "
            "[[0.0010000000474974513, 0.00019999999494757503], [0.0, 0.0], [0.0, 0.0]]\n");
}

namespace {

// Row 1 is node 20, whose curve is written. Row 0 of WOEHLERX is read too: it must stay empty, and
// it must be readable although nothing was stored in it.
const char* kReadSnCurve = R"PY(
import sys, h5py
with h5py.File(sys.argv[1], 'r') as h:
    d = h['/Results/DetailedResults']
    print(d['WOEHLERPARAMS'][1].tolist(), d['WOEHLERX'][1].tolist(), d['WOEHLERY'][1].tolist(),
          d['WOEHLERX'][0].tolist(), d['CUS'][0].tolist())
)PY";

// Mode 'a' keeps what the file already holds. h5py stores a Python str as a variable-length
// string, not as one of fixed size.
const char* kAddRootText = R"PY(
import sys, h5py
with h5py.File(sys.argv[1], 'a') as h:
    h.attrs['CREATOR'] = 'other tool'
)PY";

}  // namespace

// The S-N curve and the CUS row of one node as h5py reads them, and the whole-table readers.
TEST(KrsDetailed, WriterSnCurveAndTablesAsH5pyReadsThem) {
  DetailedFile f("plain");
  {
    Hdf5KrsWriter w(f.path, true, false);
    ASSERT_EQ(w.createDetailedResults(1, 2, 3), 1) << w.errorText();
    const float params[5] = {1, 2, 3, 4, 5}, x[] = {10, 100, 1000}, y[] = {300, 200, 100};
    EXPECT_EQ(w.writeDetailedSnCurve(20, params, 3, x, y), 1);
    EXPECT_EQ(w.writeDetailedSnCurve(40, params, 3, x, y), 0);  // not a detailed-results node
    float back[5] = {};
    std::vector<float> bx, by;
    ASSERT_EQ(w.readDetailedSNParam(20, back, bx, by), 1);
    EXPECT_EQ(std::vector<float>(back, back + 5), (std::vector<float>{1, 2, 3, 4, 5}));
    EXPECT_EQ(by, (std::vector<float>{300, 200, 100}));
    // Seven channels: the stresses of the file have seven.
    const float cus[] = {0.5f, 1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f}, eq[] = {7, 8};
    ASSERT_EQ(w.writeDetailedCus(10, 7, cus, 1), 1);
    ASSERT_EQ(w.writeDetailedEquivalentStress(30, 2, eq), 1);
    std::vector<float> row;
    EXPECT_EQ(w.readDetailedCusRow(10, row), 7);
    EXPECT_EQ(row, std::vector<float>(cus, cus + 7));
    // No CMS row was written, yet the read gives seven values: the dataset exists from the
    // creation on and its untouched rows read as zeros.
    EXPECT_EQ(w.readDetailedCmsRow(10, row), 7);
    EXPECT_EQ(row, std::vector<float>(7, 0.0f));
    int rows = 0, columns = 0;
    std::vector<float> table;
    // The rows come first here and the table last, while readDetailedCus takes the table first and
    // the columns before the rows. Both counts are ints, so the compiler does not catch a swap.
    ASSERT_EQ(w.readDetailedEquivalentStresses(rows, columns, table), 1);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(columns, 2);
    EXPECT_EQ(table, (std::vector<float>{0, 0, 0, 0, 7, 8}));
    ASSERT_EQ(w.readDetailedPartDamages(rows, columns, table), 1);
    EXPECT_EQ(table, std::vector<float>(6, 0.0f));
  }
  EXPECT_EQ(f.dump(kReadSnCurve),
            "[1.0, 2.0, 3.0, 4.0, 5.0] [10.0, 100.0, 1000.0] [300.0, 200.0, 100.0] [] "
            "[0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5]\n");
}

// Files made by h5py read through the whole-table and element readers; a dataset that does not
// open is error 1, one that cannot be read as asked error 6.
TEST(KrsDetailed, WriterReadsTablesAndElementsOfFilesMadeByH5py) {
  // The script has no branch for this kind, so its defaults apply: five parameters per row and
  // three rows in each table, the same as for "good".
  DetailedFile f("full");
  ASSERT_EQ(kvtest::runPython(kAddRootText, {f.path}).status, 0);
  Hdf5KrsWriter w(f.path, false, false);
  ASSERT_EQ(w.getOpenError(), 0);
  int rows = 0, columns = 0;
  std::vector<float> table;
  // The path is given in full and the extents come from the dataset, here 4 columns, although the
  // file's stresses have seven channels. Element 5 is row 1, column 1, since 1 * 4 + 1 = 5.
  ASSERT_EQ(w.readDetailedMatrix("/Results/DetailedResults/CUS", rows, columns, table), 1);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(columns, 4);
  EXPECT_EQ(table.size(), 12u);
  EXPECT_EQ(table[5], 5.0f);
  ASSERT_EQ(w.readDetailedEquivalentStresses(rows, columns, table), 1);
  EXPECT_EQ(table, (std::vector<float>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(w.readDetailedPartDamages(rows, columns, table), 0);  // none in the file
  EXPECT_EQ(w.readDetailedMatrix("/Results/DetailedResults/NONE", rows, columns, table), 0);
  std::vector<float> row;
  EXPECT_EQ(w.readDetailedCusRow(20, row), 4);
  EXPECT_EQ(row, (std::vector<float>{4, 5, 6, 7}));
  EXPECT_EQ(w.readDetailedCmsRow(20, row), 0);  // no CMS
  // Missing tables and rows are an ordinary answer of 0 and leave the error code at 0. The element
  // readers in the table below differ: for them a missing dataset sets the code.
  EXPECT_EQ(w.getOpenError(), 0);

  // One read with its expected return value and error code. A single element counts as 1 and an
  // array or row as its length, so a result of 0 goes with an error in these cases.
  struct Case {
    const char* what;
    std::function<int(Hdf5KrsWriter&)> read;
    int result, error;
  };
  float at = -1;
  std::vector<float> values;
  std::vector<int> ints;
  const std::string d = "/Results/DetailedResults/";
  // The lambdas hold references to at, values, ints and d, so those must be declared before this
  // table and outlive it. Index 3 in "beyond" is the first one past a dataset of three values.
  const std::vector<Case> cases = {
      {"element", [&](Hdf5KrsWriter& r) { return r.readFloatAt(d + "CRITHAIGHPOINTX", 0, at); }, 1, 0},
      {"array", [&](Hdf5KrsWriter& r) { return r.readFloatArray(d + "CRITHAIGHPOINTY", values); }, 3, 0},
      {"ints", [&](Hdf5KrsWriter& r) { return r.readIntArray(d + "MESSAGECODE", ints); }, 3, 0},
      {"vlen", [&](Hdf5KrsWriter& r) { return r.readFloatVlenRow(d + "HAIGHX", 0, values); }, 5, 0},
      {"missing", [&](Hdf5KrsWriter& r) { return r.readFloatAt(d + "NONE", 0, at); }, 0, 1},
      {"beyond", [&](Hdf5KrsWriter& r) { return r.readFloatAt(d + "CRITHAIGHPOINTX", 3, at); }, 0, 6},
      {"notvlen",
       [&](Hdf5KrsWriter& r) { return r.readFloatVlenRow(d + "CRITHAIGHPOINTX", 0, values); }, 0, 6},
      {"notints", [&](Hdf5KrsWriter& r) { return r.readIntArray(d + "CRITHAIGHPOINTX", ints); }, 0, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new object for each case, so that the code checked comes from this one read and not from
    // an earlier one.
    Hdf5KrsWriter r(f.path, false, false);
    EXPECT_EQ(c.read(r), c.result);
    EXPECT_EQ(r.getOpenError(), c.error);
  }
  // The cases above check return values and codes only, and several share one target. The reads
  // are repeated here to check the numbers themselves.
  w.readFloatAt(d + "CRITHAIGHPOINTX", 0, at);
  EXPECT_EQ(at, 0.5f);
  w.readFloatVlenRow(d + "HAIGHX", 0, values);
  EXPECT_EQ(values, (std::vector<float>{1, 2, 3, 4, 5}));
  std::string creator = "unchanged";
  w.getFileAttribute("CREATOR", creator);
  EXPECT_EQ(creator, "other tool");
  // An absent attribute leaves the string as it was, so it still holds the text of the read
  // before.
  w.getFileAttribute("ABSENT", creator);
  EXPECT_EQ(creator, "other tool");
}

// The histogram label needs the detailed results: without them nothing is written and the
// result says so (it was 1 before); with them every write replaces the label.
TEST(KrsDetailed, HistogramLabelIsWrittenOnlyWithDetailedResults) {
  DetailedFile f("plain");
  {
    // Each step opens the file in a block of its own, so the next class, and h5py at the end, meet
    // a file that the previous one has let go.
    CKrsResultsCImpl r(f.path, true, false);
    EXPECT_EQ(r.writeHistogramGroupLabel(5), 0);
  }
  {
    Hdf5KrsWriter w(f.path, true, false);
    ASSERT_EQ(w.createDetailedResults(1, 2, 3), 1) << w.errorText();
  }
  {
    CKrsResultsCImpl r(f.path, true, false);
    EXPECT_EQ(r.writeHistogramGroupLabel(5), 1);
    EXPECT_EQ(r.writeHistogramGroupLabel(6), 1);
  }
  EXPECT_EQ(f.dump(R"PY(
import sys, h5py
with h5py.File(sys.argv[1], 'r') as h:
    print(int(h['/Results/DetailedResults'].attrs['HISTGRPLBL']))
)PY"),
            "6\n");
}
