// The structure over HDF5's object-oriented interface: its own layout read back by h5py, its
// exceptions, the group and new-group readers and the sizes.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "core/general/PythonCheck.h"
#include "core/krs/Hdf5KrsWriter.h"
#include "core/krs/KrsStructureCpp.h"
#include "support/TempDir.h"

using namespace kv::krs;

namespace {

// Prints one line per dataset with type, shape and values, and one line per attribute as
// path@name. Datasets of variable-length rows have the type kind 'O' and are turned into nested
// lists to give stable text. The root group is not visited, so its own attributes would not
// appear.
const char* kCppDump = R"PY(
import sys, h5py, numpy as np
with h5py.File(sys.argv[1], 'r') as h:
    def show(name, obj):
        if isinstance(obj, h5py.Dataset):
            v = obj[()]
            if obj.dtype.kind == 'O':
                v = [x.tolist() if isinstance(x, np.ndarray) else x for x in v]
            else:
                v = v.tolist()
            print('/' + name, obj.dtype.str if obj.dtype.kind != 'O' else 'O', list(obj.shape), v)
        for k in sorted(obj.attrs):
            print('/' + name + '@' + k, repr(obj.attrs[k].tolist()))
    h.visititems(show)
)PY";

std::set<std::string> cppDump(const std::string& path) {
  std::set<std::string> lines;
  // The exit status is not looked at: if the script fails, its lines are missing from the set and
  // the lookups in the test fail instead.
  std::istringstream in(kvtest::runPython(kCppDump, {path}).out);
  std::string line;
  while (std::getline(in, line)) lines.insert(line);
  return lines;
}

// The labels are unsorted with the largest in the middle, so code that takes the last label as the
// maximum, or a label for a position, gives a wrong answer.
KrsStructureData threeNodes() {
  KrsStructureData d;
  d.x = {0.1, 1.0, 2.0};
  d.y = {0, 0, 0};
  d.z = {0, 0, 1};
  d.nodeLabels = {3, 9, 5};
  d.nodeColors = {1, 1, 2};
  d.nodeIndex = {1, 2, 3};
  // Connectivity and its start offsets count from 1 here, while the file holds positions from 0:
  // {1, 3, 2} is stored and read back as {0, 2, 1}.
  d.connectivity = {1, 3, 2};
  d.nodesPerElement = {3};
  d.connectivityStart = {1};
  d.elementLabels = {11};
  d.elementTypes = {4};
  d.propertyIds = {2};
  d.elementColors = {6};
  d.materialIds = {7};
  d.numCsysDef = {0, 1, 0};
  return d;
}

TEST(KrsStructureCpp, WritesItsLayoutAndReadsItBack) {
  kvtest::TempDir dir;
  const std::string path = (dir / "S.KRS").string();
  {
    CKrsStructureCppImpl s(path, true, true);
    ASSERT_TRUE(s.writeStructure(threeNodes()));
    // One group has only nodes and the other only elements, to show that the unused kind is
    // reported as absent. The empty name is stored as a single space and comes back that way.
    CFeGroup named("Left", {3, 5}, {}), unnamed("", {}, {11});
    // The groups are passed by pointer, so they must outlive the call. The keys become the
    // zero-padded group names in the file, such as 000000000001.
    s.writeGroups({{1, &named}, {2, &unnamed}});
    KrsProperties p;
    p.labels = {1};
    p.descriptors = {20};
    p.ipnums = {3};
    p.names = {"Shell"};
    p.data = {{1.5f, 2.5f}};
    s.writeProperties(p);
    KrsProperties back;
    ASSERT_TRUE(s.readProperties(back));
    EXPECT_EQ(back.names, (std::vector<std::string>{"Shell"}));
    EXPECT_EQ(back.data, (std::vector<std::vector<float>>{{1.5f, 2.5f}}));

    KrsStructureRead r;
    ASSERT_TRUE(s.readStructure(r));
    EXPECT_EQ(r.elementNodes, (std::vector<std::vector<int>>{{0, 2, 1}}));
    // The file keeps coordinates as doubles, as the dump shows, but the reader delivers floats, so
    // the value to expect is 0.1f and not 0.1.
    EXPECT_EQ(r.x[0], 0.1f);
    std::vector<KrsNodeGroup> groups;
    ASSERT_TRUE(s.readGroups(groups));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].name, "Left");
    EXPECT_EQ(groups[0].nodes, (std::vector<int>{3, 5}));  // labels, as the group holds them
    EXPECT_FALSE(groups[0].hasElements);
    EXPECT_EQ(groups[1].name, " ");
    const KrsSizes sizes = s.getSizes();
    EXPECT_EQ(sizes.maxNodeLabel, 9);  // the largest of {3, 9, 5}, not the last
    EXPECT_EQ(sizes.maxElementLabel, 11);
    EXPECT_EQ(sizes.groupCount, 2);
    EXPECT_EQ(sizes.propertyCount, 1);
    // The nodes exist already: the structure cannot be written again.
    try {
      // The second write must throw rather than return false, so getting past this call is itself
      // recorded as a failure.
      s.writeStructure(threeNodes());
      ADD_FAILURE() << "no exception";
    } catch (const XHdf5KrsError& e) {
      EXPECT_STREQ(e.what(), "The FE-Structure cannot be written.");
      EXPECT_EQ(e.code(), 1002);
      EXPECT_NE(e.file().find("KrsStructureCpp.cpp"), std::string::npos);
    }
  }
  const std::set<std::string> lines = cppDump(path);
  for (const char* expected : {"/Structure@MERGETYP [4]", "/Structure/Nodes/XCOOR <f8 [3] [0.1, 1.0, 2.0]",
                               "/Structure/Nodes/NUMCSYSDEF <i4 [3] [0, 1, 0]",
                               "/Structure/Elements/NODES O [1] [[0, 2, 1]]",
                               "/Structure/Elements/LABEL <i4 [1] [11]",
                               "/Structure/Groups/000000000001@NAME [b'Left']",
                               "/Structure/Groups/000000000002@NAME [b' ']",
                               "/Structure/Groups/000000000002/ELEMENTS <i4 [1] [11]",
                               "/Structure/Properties/IPNUM <i4 [1] [3]"})
    EXPECT_TRUE(lines.count(expected)) << expected;
}

TEST(KrsStructureCpp, FailuresReachTheCaller) {
  kvtest::TempDir dir;
  const std::string path = (dir / "F.KRS").string();
  {
    CKrsStructureCppImpl s(path, true, true);
    std::vector<KrsNodeGroup> groups;
    // A missing groups node surfaces as the HDF5 library's own exception, not as XHdf5KrsError, so
    // callers have to be ready for both types.
    EXPECT_THROW(s.readGroups(groups), H5::GroupIException);
    // The same absence is reported in two ways: the summary of sizes returns -1 without throwing,
    // while the direct query below throws with code 10. A missing node list is no error and counts
    // as 0.
    EXPECT_EQ(s.getSizes().propertyCount, -1);
    try {
      s.getPropertyCount();
      ADD_FAILURE() << "no exception";
    } catch (const XHdf5KrsError& e) {
      EXPECT_EQ(e.code(), 10);
    }
    EXPECT_EQ(s.getNodeCount(), 0);
  }
  // A structure without coordinates is not read as an empty one.
  {
    // This object must be gone before the file is opened below, because the flags differ there and
    // a file still held with other flags is refused.
    Hdf5File f(path, true, false);
    f.createGroup(f.getFileId(), "/Structure");
    f.createGroup(f.getFileId(), "/Structure/Nodes");
    const int labels[] = {1, 2};
    f.createIntArray(f.getFileId(), "/Structure/Nodes/LABEL", labels, 2);
  }
  {
    CKrsStructureCppImpl s(path, false, false);
    KrsStructureRead r;
    // The label 42 is a marker: it survives only if the reader fills the caller's structure after
    // everything has been read, not piece by piece.
    r.nodeLabels = {42};
    EXPECT_THROW(s.readStructure(r), XHdf5KrsError);
    EXPECT_EQ(r.nodeLabels, (std::vector<int>{42}));  // untouched
    try {
      s.writeStructure(threeNodes());
      ADD_FAILURE() << "no exception";
    } catch (const XHdf5KrsError& e) {
      // The text differs from the one for existing nodes. This file has a node group too, so the
      // access mode must be tested first for the caller to learn the real cause.
      EXPECT_STREQ(e.what(), "The KRS file is read-only so the FE-Structure cannot be written.");
    }
  }
}

TEST(KrsStructureCpp, NewGroupsBecomePositionsAndUnmatchedLabelsAreReported) {
  kvtest::TempDir dir;
  const std::string path = (dir / "N.KRS").string();
  {
    Hdf5KrsWriter w(path, true, true);
    KrsStructureData d;
    d.x = d.y = d.z = {0, 0, 0};
    d.nodeLabels = {5, 10, 20};
    d.nodeColors = {0, 0, 0};
    ASSERT_TRUE(w.writeStructure(d));
    // The file's labels {5, 10, 20} sit at positions 0, 1 and 2. Label 10 becomes 1, label 5
    // becomes 0 and label 99 matches nothing, so the group is read as {1, 0}: in the order given,
    // with the unknown label left out and listed separately.
    const int labels[] = {10, 99, 5};
    ASSERT_EQ(w.addNewGroup("Bolts", labels, 3), 0);
    std::vector<std::string> names;
    std::vector<std::vector<int>> members;
    w.readNewGroups(names, members);  // delivered: the structure reader takes them all the same
  }
  CKrsStructureCppImpl s(path, false, false);
  std::vector<std::string> names;
  std::vector<std::vector<int>> members;
  // The result is the number of groups delivered, and the unmatched label does not make the read
  // fail, so a caller has to ask for `unmatchedLabels` to notice the loss.
  EXPECT_EQ(s.readNewGroups(names, members), 1);
  EXPECT_EQ(names, (std::vector<std::string>{"Bolts"}));
  EXPECT_EQ(members, (std::vector<std::vector<int>>{{1, 0}}));
  EXPECT_EQ(s.unmatchedLabels(), (std::vector<int>{99}));
}

}  // namespace
