// Stresses and strain gauges: files written through the interface implementations and the
// results-file object read back by h5py, files made by h5py read by us, and broken files that
// must give an error instead of a crash or a read beyond a buffer.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/general/PythonCheck.h"
#include "core/krs/Hdf5KrsWriter.h"
#include "core/krs/KrsStrain.h"
#include "core/krs/KrsStress.h"
#include "support/TempDir.h"

using namespace kv::krs;

namespace {

// make PATH KIND: a structure of five nodes with group 1 {4, 1} and group 2 {0, 2, 3}, and the
// variant KIND of stresses or gauges; dump PATH EXPR: prints the value of a Python expression
// over the open file `h`.
const char* kPy = R"PY(
import sys, h5py, numpy as np
cmd, path, kind = sys.argv[1], sys.argv[2], sys.argv[3]
if cmd == 'dump':
    with h5py.File(path, 'r') as h:
        for e in kind.split(';'):
            print(eval(e))
    sys.exit(0)
f32 = np.float32
with h5py.File(path, 'w') as h:
    h.create_dataset('/Structure/Nodes/LABEL', data=np.arange(101, 106, dtype='i4'))
    g1 = h.create_group('/Structure/Groups/000000000001')
    g1.create_dataset('NODES', data=np.array([4, 1], dtype='i4'))
    g2 = h.create_group('/Structure/Groups/000000000002')
    g2.create_dataset('NODES', data=np.array([0, 2, 3], dtype='i4'))
    if kind == 'plain':
        pass
    elif kind.startswith('stress'):
        s = h.create_group('/Stresses')
        s.attrs.create('MERGETYP', 4, dtype='i4')
        s['stressGroup'] = g2
        basic = np.arange(6 * 3 * 6, dtype=f32).reshape(6, 3, 6)
        chan = -np.arange(2 * 2 * 3 * 6, dtype=f32).reshape(2, 2, 3, 6)
        if kind == 'stress':
            s.create_dataset('BASIC', data=basic)
            s.create_dataset('CHANNEL', data=chan)
            s.create_dataset('CHANNELHISTORY', data=np.array([[1, 2, 3], [4, 5, 6]], dtype=f32))
            s.create_dataset('CHANNELFACTORS', data=np.array([0.5, 2.0], dtype=f32))
        elif kind == 'stress-rows':       # BASIC with two rows for a group of three
            s.create_dataset('BASIC', data=basic[:, :2, :])
        elif kind == 'stress-int':
            s.create_dataset('BASIC', data=basic.astype('i4'))
        elif kind == 'stress-rank':
            s.create_dataset('CHANNEL', data=chan[0])
        elif kind == 'stress-width':      # five components
            s.create_dataset('BASIC', data=basic[:, :, :5])
        elif kind == 'stress-huge':       # declares 6 x 2^28 x 6 floats over no storage
            s.create_dataset('BASIC', shape=(6, 1 << 28, 6), dtype=f32, chunks=(1, 4096, 6))
        elif kind == 'stress-nogroup':
            del s['stressGroup']
            s.create_dataset('BASIC', data=basic)
        elif kind == 'stress-outside':    # the group names node 7 of five
            del s['stressGroup']
            g3 = h.create_group('/Structure/Groups/000000000003')
            g3.create_dataset('NODES', data=np.array([0, 7, 1], dtype='i4'))
            s['stressGroup'] = g3
            s.create_dataset('BASIC', data=basic)
    elif kind.startswith('strain'):
        s = h.create_group('/Strain')
        fh = np.arange(2 * 2 * 3 * 4 * 5, dtype='f8').reshape(2, 2, 3, 4, 5) / 8
        if kind == 'strain':
            s.create_dataset('FHIST', data=fh)   # double: read converted to float
            s.create_dataset('TIMESTEPS', data=np.arange(10, dtype=f32).reshape(2, 5))
        elif kind == 'strain-rank':
            s.create_dataset('FHIST', data=fh[0])
        elif kind == 'strain-stressonly':
            s.create_dataset('STRESS', data=np.zeros((1, 1, 1, 6), dtype=f32))
)PY";

// Each test makes its own file in its own directory through a separate Python process, which has
// ended before any class under test opens the path. `dir` must stay declared ahead of `path`,
// because the initializer of `path` uses it. The tests keep the writing objects in inner blocks so
// that they are destroyed, and the file let go, before `dump` opens it from another process.
struct File {
  kvtest::TempDir dir;
  std::string path = (dir / "S.KRS").string();
  explicit File(const std::string& kind) {
    // A constructor cannot use the fatal ASSERT macros of GoogleTest, as they return from the
    // function, so a failed script is recorded with its kind and the test carries on.
    EXPECT_EQ(kvtest::runPython(kPy, {"make", path, kind}).status, 0) << kind;
  }
  // The script splits `exprs` at semicolons and prints one result per line, so an expression must
  // not contain a semicolon itself and every expected text ends in a newline. A script that fails
  // yields a fixed text that no expected output equals, so the comparison fails too.
  std::string dump(const std::string& exprs) const {
    kvtest::PythonResult r = kvtest::runPython(kPy, {"dump", path, exprs});
    return r.status == 0 ? r.out : "python failed";
  }
};

// Stresses of the whole structure: node n, component c has the value 10 n + c (+ offset).
std::vector<float> byNode(float offset) {
  // Five nodes by six components, the size of the structure that the script makes. Callers hand
  // over rows for the whole structure and the writers pick those of the stress group. The offset
  // tells the two sides apart: node 4, component 0 is 40 without an offset and 40.5 with 0.5.
  std::vector<float> v(5 * 6);
  for (int n = 0; n < 5; ++n)
    for (int c = 0; c < 6; ++c) v[static_cast<std::size_t>(n * 6 + c)] = 10.0f * n + c + offset;
  return v;
}

TEST(KrsStress, RowsFollowTheGroupsNodeOrderInEveryDataset) {
  // Group 1 lists node 4 before node 1: row 0 must hold node 4 in BASIC as in CHANNEL and TRANS.
  File f("plain");
  {
    CKrsStressCImpl s(f.path, true, false);
    ASSERT_TRUE(s.createStresses(1)) << s.errorText();
    // Only layer 2 is written. The dump below expects layer 0 to sum to 0.0, so creating the
    // dataset must leave unwritten layers at zero.
    ASSERT_TRUE(s.writeBasicStresses(byNode(0).data(), 2)) << s.errorText();
    // Two channels for group 1 give the shape (2, 2, 2, 6): channel, side, group node, component.
    ASSERT_TRUE(s.createChannelStresses(2, 1)) << s.errorText();
    // The two arrays are the two sides of channel 1. The second one carries the offset 0.5 and
    // must land at side index 1, where the dump finds 40.5 first.
    ASSERT_TRUE(s.writeChannelStresses(1, byNode(0).data(), byNode(0.5f).data())) << s.errorText();
  }
  EXPECT_EQ(f.dump("h['/Stresses/BASIC'].shape;h['/Stresses/BASIC'].dtype.str;"
                   "h['/Stresses/BASIC'][2].tolist();h['/Stresses/CHANNEL'].shape;"
                   "h['/Stresses/CHANNEL'][1, 0].tolist();h['/Stresses/CHANNEL'][1, 1, 0].tolist();"
                   "int(h['/Stresses'].attrs['MERGETYP']);"
                   "h['/Stresses/stressGroup'] == h['/Structure/Groups/000000000001'];"
                   "float(abs(h['/Stresses/BASIC'][0]).sum())"),
            "(6, 2, 6)\n<f4\n"
            "[[40.0, 41.0, 42.0, 43.0, 44.0, 45.0], [10.0, 11.0, 12.0, 13.0, 14.0, 15.0]]\n"
            "(2, 2, 2, 6)\n"
            "[[40.0, 41.0, 42.0, 43.0, 44.0, 45.0], [10.0, 11.0, 12.0, 13.0, 14.0, 15.0]]\n"
            "[40.5, 41.5, 42.5, 43.5, 44.5, 45.5]\n4\nTrue\n0.0\n");

  {
    Hdf5KrsWriter w(f.path, true, false);
    // Making transfer stresses removes BASIC and CHANNEL from the block before; the last dump of
    // this test finds only TRANS and the group link.
    ASSERT_TRUE(w.createTransferStresses(3, 1)) << w.errorText();
    ASSERT_TRUE(w.writeTransferStresses(2, byNode(1).data(), byNode(2).data())) << w.errorText();
    EXPECT_EQ(w.getStressKind(), 3);
    // The count is that of the transfer cases created, three, although only case 2 gets values.
    EXPECT_EQ(w.getStressCount(), 3);
    std::vector<int> nodes;
    EXPECT_EQ(w.readStressGroupNodes(nodes), 2);
    EXPECT_EQ(nodes, (std::vector<int>{4, 1}));
    std::vector<float> rows;
    // Case 2, second side, mode 1, which keeps components 0, 2 and 5. With offset 2, node 4 gives
    // 40 + 2 = 42, then 44 and 47, and node 1 gives 12, 14 and 17. The result 2 counts nodes, not
    // floats.
    ASSERT_EQ(w.readTransferStresses(rows, 2, true, 1, 0), 2);
    EXPECT_EQ(rows, (std::vector<float>{42, 44, 47, 12, 14, 17}));
  }
  // Side 0 holds the first array, whose offset is 1, so component 0 of nodes 4 and 1 reads 41 and
  // 11.
  EXPECT_EQ(f.dump("sorted(h['/Stresses'].keys());h['/Stresses/TRANS'][2, 0, :, 0].tolist()"),
            "['TRANS', 'stressGroup']\n[41.0, 11.0]\n");
}

TEST(KrsStress, CreatorsReplaceWhatTheyOwn) {
  File f("stress");  // BASIC, CHANNEL, history and factors for group 2
  {
    CKrsStressCImpl s(f.path, true, false);
    // The file's CHANNEL has two channels over the three nodes of group 2. Four channels over the
    // two nodes of group 1 need another shape, so the dataset has to be replaced and not merely
    // rewritten.
    ASSERT_TRUE(s.createChannelStresses(4, 1)) << s.errorText();
  }
  // The channel stresses are new (for group 1), the rest stays.
  EXPECT_EQ(f.dump("sorted(h['/Stresses'].keys());h['/Stresses/CHANNEL'].shape"),
            "['BASIC', 'CHANNEL', 'CHANNELFACTORS', 'CHANNELHISTORY', 'stressGroup']\n"
            "(4, 2, 2, 6)\n");
  {
    CKrsStressCImpl s(f.path, true, false);
    // Unlike the channel creator, this one clears the other stress datasets as well: CHANNEL, its
    // history and its factors are gone in the dump below. Group 2 has three nodes, hence the shape
    // (6, 3, 6).
    ASSERT_TRUE(s.createStresses(2)) << s.errorText();
    // A group that does not exist is reported, and the stresses made before stay.
    EXPECT_FALSE(s.createStresses(9));
    EXPECT_EQ(s.getErrorCode(), 1);
    // The negative count is paired with a group that exists, so the count alone causes the
    // refusal. It has to come before anything is deleted, since BASIC must still be there
    // afterwards.
    EXPECT_FALSE(s.createTransferStresses(-1, 2));
  }
  EXPECT_EQ(f.dump("sorted(h['/Stresses'].keys());h['/Stresses/BASIC'].shape;"
                   "int(h['/Stresses'].attrs['MERGETYP'])"),
            "['BASIC', 'stressGroup']\n(6, 3, 6)\n4\n");
}

TEST(KrsStress, ReadsRowsOfFilesMadeByAnotherWriter) {
  File f(
      "stress");  // BASIC[l, r, c] = 18 l + 6 r + c; CHANNEL[k, s, r, c] = -(36 k + 18 s + 6 r + c)
  CKrsStressCImpl s(f.path, false, false);
  ASSERT_TRUE(s.hasStresses());
  // Mode 0 returns all six components of a node, mode 1 returns components 0, 2 and 5, and mode 2
  // returns just `component`, which the first two modes ignore. For layer 5 and component 4 the
  // first row is 18 * 5 + 4 = 94, and each further node adds 6.
  struct Case {
    int layer, mode, component;
    std::vector<float> rows;
  };
  const Case cases[] = {
      {1, 0, 0, {18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35}},
      {0, 1, 0, {0, 2, 5, 6, 8, 11, 12, 14, 17}},
      {5, 2, 4, {94, 100, 106}},
  };
  for (const Case& c : cases) {
    std::vector<float> rows;
    // The result is the number of group nodes in every mode, while the vector holds 18, 9 or 3
    // floats.
    EXPECT_EQ(s.readBasicStresses(rows, c.layer, c.mode, c.component), 3);
    EXPECT_EQ(rows, c.rows) << c.layer << " " << c.mode;
  }
  std::vector<float> rows;
  // Mode 7 acts like mode 2 and selects the single component 3. Channel 1, second side, gives -(36
  // + 18 + 3) = -57 for the first node.
  EXPECT_EQ(s.readChannelStresses(rows, 1, true, 7, 3), 3);
  EXPECT_EQ(rows, (std::vector<float>{-57, -63, -69}));
  EXPECT_EQ(s.readChannelHistory(rows, 1), 3);
  EXPECT_EQ(rows, (std::vector<float>{4, 5, 6}));
  EXPECT_EQ(s.readChannelFactors(rows), 2);
  EXPECT_EQ(rows, (std::vector<float>{0.5f, 2.0f}));
  // Indices outside the datasets and components that do not exist are errors, not reads.
  EXPECT_EQ(s.readBasicStresses(rows, 6, 0, 0), 0);
  EXPECT_EQ(s.readChannelStresses(rows, 2, false, 0, 0), 0);
  // Component 6 is the first invalid one, and it is checked in the mode that uses it.
  EXPECT_EQ(s.readBasicStresses(rows, 0, 2, 6), 0);
  EXPECT_EQ(s.readChannelHistory(rows, 2), 0);
  // The vector still held the two factors when the failing reads began, so a failed read must
  // clear it rather than leave old values that look like a result.
  EXPECT_TRUE(rows.empty());
}

TEST(KrsStress, HistoryIsStoredOneRowPerChannel) {
  File f("plain");
  const float values[] = {1, 10, 2, 20, 3, 30};  // {a0, b0, a1, b1, a2, b2}
  {
    Hdf5KrsWriter w(f.path, true, false);
    // The caller's values run channel by channel within each step, while the file keeps one row
    // per channel, so the writer transposes them. Channel 1 at step 2 is values[2 * 2 + 1] = 30,
    // the end of the second row. The plain file has no /Stresses group, so the writer also has to
    // make it.
    ASSERT_TRUE(w.writeChannelHistory(2, 3, values)) << w.errorText();
    const float factors[] = {0.25f, 4};
    ASSERT_TRUE(w.writeChannelFactors(2, factors));
    // History and factors alone do not count as stresses, so the kind stays 0 although /Stresses
    // now exists.
    EXPECT_EQ(w.getStressKind(), 0);
  }
  EXPECT_EQ(
      f.dump("h['/Stresses/CHANNELHISTORY'][()].tolist();"
             "h['/Stresses/CHANNELFACTORS'][()].tolist();int(h['/Stresses'].attrs['MERGETYP'])"),
      "[[1.0, 2.0, 3.0], [10.0, 20.0, 30.0]]\n[0.25, 4.0]\n4\n");
  {
    // A rewrite replaces the dataset: one channel, so the steps are the first two values.
    CKrsStressCImpl s(f.path, true, false);
    ASSERT_TRUE(s.writeChannelHistory(1, 2, values));
  }
  EXPECT_EQ(f.dump("h['/Stresses/CHANNELHISTORY'][()].tolist()"), "[[1.0, 10.0]]\n");
}

TEST(KrsStress, BrokenFilesGiveErrorsNotReads) {
  struct Case {
    const char* kind;
    int code;
  };
  // Code 1 stands for something absent, here the dataset or the group link, and code 6 for a
  // dataset whose type or shape does not fit. In "stress-huge" a single layer declares 2^28 * 6
  // floats, which is 6 GiB, so the row count must be compared with the group's three nodes before
  // a buffer is sized from the file.
  const Case cases[] = {{"plain", 1},        {"stress-rows", 6}, {"stress-int", 6},
                        {"stress-width", 6}, {"stress-huge", 6}, {"stress-nogroup", 1}};
  for (const Case& c : cases) {
    File f(c.kind);
    CKrsStressCImpl s(f.path, true, false);
    // One element is put in beforehand, otherwise the check for an empty vector would pass even if
    // the failing read never touched it.
    std::vector<float> rows{1};
    EXPECT_EQ(s.readBasicStresses(rows, 0, 0, 0), 0) << c.kind;
    EXPECT_TRUE(rows.empty()) << c.kind;
    EXPECT_EQ(s.getErrorCode(), c.code) << c.kind;
    // The file is open for writing, so the refusal comes from the checks on its content and not
    // from the access mode.
    EXPECT_FALSE(s.writeBasicStresses(byNode(0).data(), 0)) << c.kind;
  }
  {
    File f("stress-rank");
    CKrsStressCImpl s(f.path, true, false);
    std::vector<float> rows;
    // This CHANNEL has three dimensions instead of four, so the rank has to be checked before any
    // extent is taken by its position.
    EXPECT_EQ(s.readChannelStresses(rows, 0, false, 0, 0), 0);
    EXPECT_EQ(s.getErrorCode(), 6);
    EXPECT_FALSE(s.writeChannelStresses(0, byNode(0).data(), byNode(0).data()));
  }
  {
    // A group naming a node the structure does not have would read beyond the caller's N x 6.
    File f("stress-outside");
    CKrsStressCImpl s(f.path, true, false);
    // Three group nodes match the three rows of BASIC, so the shape check passes and only a check
    // of the node numbers can stop this. Node 7 would start at float 42 of an array of 30.
    EXPECT_FALSE(s.writeBasicStresses(byNode(0).data(), 0));
    EXPECT_EQ(s.getErrorCode(), 6);
    EXPECT_NE(s.errorText().find("outside"), std::string::npos) << s.errorText();
  }
  {
    File f("plain");
    Hdf5KrsWriter w(f.path, false, false);
    std::vector<float> v;
    EXPECT_FALSE(w.hasStresses());
    EXPECT_EQ(w.readChannelFactors(v) + w.readChannelHistory(v, 0) +
                  w.readChannelStresses(v, 0, false, 0, 0) + w.getStressCount(),
              0);
    EXPECT_EQ(w.getOpenError(), 1);
  }
}

TEST(KrsStrain, GaugesWrittenAreReadBackByH5py) {
  File f("plain");
  const int labels[] = {7, 9};
  const int types[] = {3, 1};
  {
    CKrsStrainCImpl s(f.path, true, false);
    // The five numbers are the extents of FHIST in file order. The names come as one text without
    // separators, cut into cells of two characters, so "abcd" names the gauges "ab" and "cd". The
    // last argument ends up in GAGE_RESULTTYPE.
    ASSERT_TRUE(s.createStrain(2, 2, 3, 4, 5, "abcd", 2, labels, types, 11)) << s.errorText();
    int g = 0, sd = 0, a = 0, b = 0, t = 0;
    ASSERT_TRUE(s.getHistoryDims(g, sd, a, b, t));
    EXPECT_EQ(std::vector<int>({g, sd, a, b, t}), std::vector<int>({2, 2, 3, 4, 5}));
    // One side of one gauge is a block of 3 * 4 * 5 = 60 floats with the time step running
    // fastest. As each value equals its index, position [2, 3] starts at (2 * 4 + 3) * 5 = 55,
    // which the dump checks.
    std::vector<float> block(3 * 4 * 5);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<float>(i);
    ASSERT_TRUE(s.writeGageHistory(1, 1, block.data())) << s.errorText();
    const float times[] = {0, 0.5f, 1, 1.5f, 2};
    ASSERT_TRUE(s.writeTimeSteps(1, times));
    const int steps[] = {5, 4};
    ASSERT_TRUE(s.writeNumberOfSteps(steps));
    ASSERT_TRUE(s.createStress(2, 1, 2));
    const float st[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    // The twelve floats are two tensors of six components for gauge 1, so tensor 1, read back
    // below, starts at the seventh value.
    ASSERT_TRUE(s.writeStress(1, 0, st));
    float tensor[6] = {};
    ASSERT_TRUE(s.readStressTensor(1, 0, 1, tensor));
    EXPECT_EQ(std::vector<float>(tensor, tensor + 6), std::vector<float>({7, 8, 9, 10, 11, 12}));
  }
  EXPECT_EQ(f.dump("h['/Strain/GAGE_NAME'][()].tolist();h['/Strain/GAGE_NAME'].dtype.str;"
                   "h['/Strain/GAGE_LABEL'][()].tolist();h['/Strain/GAGE_TYPE'][()].tolist();"
                   "h['/Strain/GAGE_RESULTTYPE'][()].tolist();"
                   "h['/Strain/SIDES_PER_GAGE'][()].tolist();"
                   "h['/Strain/GAGE_NUMBER_STEPS'][()].tolist();"
                   "h['/Strain/FHIST'].shape;h['/Strain/FHIST'][1, 1, 2, 3].tolist();"
                   "float(abs(h['/Strain/FHIST'][0]).sum() + abs(h['/Strain/FHIST'][1, 0]).sum());"
                   "h['/Strain/TIMESTEPS'][()].tolist();h['/Strain/STRESS'].shape"),
            "[b'ab', b'cd']\n|S2\n[7, 9]\n[3, 1]\n[11]\n[0, 0]\n[5, 4]\n(2, 2, 3, 4, 5)\n"
            "[55.0, 56.0, 57.0, 58.0, 59.0]\n0.0\n"
            "[[0.0, 0.0, 0.0, 0.0, 0.0], [0.0, 0.5, 1.0, 1.5, 2.0]]\n(2, 1, 2, 6)\n");

  Hdf5KrsWriter w(f.path, false, false);
  std::vector<std::string> names;
  std::vector<int> l, ty, sides;
  ASSERT_TRUE(w.readGageInfo(names, 2, l, ty, sides)) << w.errorText();
  EXPECT_EQ(names, (std::vector<std::string>{"ab", "cd"}));
  EXPECT_EQ(l, (std::vector<int>{7, 9}));
  int rt = 0;
  ASSERT_TRUE(w.readResultType(rt));
  EXPECT_EQ(rt, 11);
  EXPECT_TRUE(w.hasStrain());
}

TEST(KrsStrain, SeriesAgreesWithTheBlockOfAnotherWriter) {
  File f("strain");  // FHIST[g, s, a, b, t] = (((g*2 + s)*3 + a)*4 + b)*5 + t, over 8, as doubles
  CKrsStrainCImpl s(f.path, false, false);
  std::vector<float> block, series, times;
  // The file holds doubles and the reader returns floats. All values are multiples of 1/8 below
  // 30, which a float holds exactly, so the comparisons need no tolerance.
  ASSERT_TRUE(s.readGageHistory(0, 1, block)) << s.errorText();
  ASSERT_EQ(block.size(), 60u);
  ASSERT_TRUE(s.readGageSeries(0, 1, 2, 3, series));
  ASSERT_EQ(series.size(), 5u);
  for (int t = 0; t < 5; ++t) {
    // The series is checked against its place in the block, and on the next line against the
    // file's formula, so an index error shared by both readers would still show. For t = 0 these
    // are block[55] and 115 / 8 = 14.375.
    EXPECT_EQ(series[t], block[static_cast<std::size_t>((2 * 4 + 3) * 5 + t)]);
    EXPECT_EQ(series[t], static_cast<float>(((1 * 3 + 2) * 4 + 3) * 5 + t) / 8);
  }
  ASSERT_TRUE(s.readTimeSteps(1, times));
  EXPECT_EQ(times, (std::vector<float>{5, 6, 7, 8, 9}));
  int b = 0;
  ASSERT_TRUE(s.getHistoryExtent(b));
  EXPECT_EQ(b, 4);
}

TEST(KrsStrain, FailuresAreReported) {
  {
    File f("strain");
    CKrsStrainCImpl s(f.path, true, false);
    std::vector<float> v;
    float tensor[6];
    const float block[60] = {};
    // Indices outside the extents, and datasets the file lacks.
    EXPECT_FALSE(s.readGageSeries(2, 0, 0, 0, v));
    EXPECT_FALSE(s.readGageSeries(0, 0, 0, 4, v));
    // HDF5 offsets are unsigned, so a negative index has to be caught while it is still signed;
    // converted, it would become a huge offset.
    EXPECT_FALSE(s.readGageHistory(-1, 0, v));
    EXPECT_FALSE(s.writeGageHistory(0, 2, block));
    EXPECT_FALSE(s.writeTimeSteps(2, block));
    EXPECT_FALSE(s.readStressTensor(0, 0, 0, tensor));
    EXPECT_EQ(s.getErrorCode(), 1);
    std::vector<int> steps;
    EXPECT_FALSE(s.readNumberOfSteps(steps));
    EXPECT_TRUE(v.empty());
    // The datasets of a second create are there already: reported, the old history stays.
    const int labels[] = {1, 2};
    // The call asks for one time step and the file has five, so reading 5 below proves that the
    // old FHIST was not replaced.
    EXPECT_FALSE(s.createStrain(2, 1, 1, 1, 1, "abcd", 2, labels, labels, 0));
    EXPECT_EQ(s.getErrorCode(), 4);
    int g = 0, sd = 0, a = 0, bb = 0, t = 0;
    ASSERT_TRUE(s.getHistoryDims(g, sd, a, bb, t));
    EXPECT_EQ(t, 5);
  }
  {
    File f("strain-rank");
    CKrsStrainCImpl s(f.path, false, false);
    int b = 0;
    EXPECT_FALSE(s.getHistoryExtent(b));
    EXPECT_EQ(s.getErrorCode(), 6);
    // This only asks whether the history is there, not whether it can be read, so a wrong rank
    // still gives true. The next file has /Strain with nothing but STRESS, and that gives false.
    EXPECT_TRUE(s.hasStrain());
  }
  {
    File f("strain-stressonly");
    CKrsStrainCImpl s(f.path, false, false);
    EXPECT_FALSE(s.hasStrain());
  }
}

}  // namespace
