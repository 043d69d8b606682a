// Results files written by the results-file object, read back by h5py: every object's name,
// type, extent, value and attributes; the node writers' row rules; the group ids and names.
#include <gtest/gtest.h>
#include <hdf5.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <sstream>

#include "core/general/PythonCheck.h"
#include "core/krs/Hdf5Access.h"
#include "core/krs/Hdf5KrsWriter.h"
#include "core/krs/KrsStructure.h"
#include "KrsDump.h"
#include "support/TempDir.h"

using kv::krs::Hdf5KrsWriter;
using krstest::dump;

namespace {

// A results file with structure group 1 {4, 0, 2} and elements {1}, sets of quantities
// {1, 0, 2, 1} (stored columns: quantities 0 and 3).
struct Written {
  // Members are initialised in the order of their declaration, so `dir` has to stay above `path`,
  // whose initialiser uses it.
  kvtest::TempDir dir;
  std::string path = (dir / "W.KRS").string();
};

// Returns void because gtest's ASSERT macros need that. A failed ASSERT leaves only this helper,
// and the calling test carries on.
void makeResults(Hdf5KrsWriter& w) {
  // The order of this list fixes the rows of each result set: node 4 is row 0, node 0 is row 1 and
  // node 2 is row 2. The writers take node numbers, not rows.
  const unsigned nodes[] = {4, 0, 2};
  const unsigned elements[] = {1};
  ASSERT_EQ(w.createAnalysisGroup(nodes, 3, elements, 1, "Left"), 1);
  // Four descriptions of 8 bytes, the last of the full width (no zero in the file).
  const char descriptions[] = "Damage\0\0SF_B\0\0\0\0Inverse\0ABCDEFGH";
  // One flag per quantity. A 1 gives the quantity a column in the sets; the 2 gives it none, yet
  // its full name is still delivered on reading; the 0 gives neither. Two columns remain, for
  // quantities 0 and 3.
  const int flags[] = {1, 0, 2, 1};
  // The 1 after the set names is the id of the analysis group created just above, so that call has
  // to come first; its three nodes give the sets their three rows.
  ASSERT_EQ(w.createResultSets(descriptions, 8, flags, 4, {"first", "second"}, 1,
                               {"Damage", "Safety Factor B", "Inverse(Damage)", "Full"}),
            0);
}

// Checks the file twice: through the h5py dump for names, types and values, then through the
// class's own reader.
TEST(KrsWrite, ResultSetsHaveTheLayoutAnIndependentReaderExpects) {
  Written f;
  {
    Hdf5KrsWriter w(f.path, true, true);
    ASSERT_EQ(w.getOpenError(), 0);
    makeResults(w);
    // A row holds one value per quantity, not per stored column. Positions 0 and 3 are picked, so
    // 0.5 and 3.25 reach the file and 11 and 22 are dropped.
    const float row[] = {0.5f, 11.0f, 22.0f, 3.25f};
    // The arguments are node number, zero-based set and the value that ANALYSED takes for the row.
    // Here ANALYSED gets 1 in row 1, and the next call puts 2 in row 2, which gives [0, 1, 2].
    EXPECT_TRUE(w.writeNodeResult(row, 0, 1, 1));  // node 0 is row 1
    const float other[] = {7.0f, 0.0f, 0.0f, 8.0f};
    EXPECT_TRUE(w.writeNodeResult(other, 2, 0, 2));
    EXPECT_EQ(w.flush(), 0);
  }
  // The dump is a set of whole lines, so each expectation must match a line exactly while the
  // order of objects in the file plays no part.
  const std::set<std::string> lines = dump(f.path);
  for (const char* expected : {
           "/Structure/Groups/000000000001 group",
           "/Structure/Groups/000000000001@NAME |S4 b'Left'",
           "/Structure/Groups/000000000001/NODES dataset <u4 [3] [4, 0, 2]",
           "/Structure/Groups/000000000001/NODES@MERGETYP <i4 4",
           "/Structure/Groups/000000000001/ELEMENTS dataset <u4 [1] [1]",
           "/Structure/Groups/000000000001/ELEMENTS@MERGETYP <i4 4",
           "/Structure/Groups/000000000001@MERGETYP <i4 4",
           "/Results/Set000 dataset <f4 [3, 2] [[0.0, 0.0], [0.0, 0.0], [7.0, 8.0]]",
           "/Results/Set000@NAME |S5 b'first'",
           "/Results/Set001 dataset <f4 [3, 2] [[0.0, 0.0], [0.5, 3.25], [0.0, 0.0]]",
           "/Results/Set001@NAME |S6 b'second'",
           "/Results/ANALYSED dataset <i4 [3] [0, 1, 2]",
           "/Results/RESULT_DESCRIPTIONS dataset |S8 [4] [b'Damage', b'SF_B', b'Inverse', "
           "b'ABCDEFGH']",
           "/Results/RESULT_DESCRIPTIONS@MERGETYP <i4 5",
           "/Results/RESULT_DESCRIPTIONS_FULL dataset vlen(|S1) [4] [b'Damage\\x00',"
           "b'Safety Factor B\\x00',b'Inverse(Damage)\\x00',b'Full\\x00']",
           "/Results/RESULT_DESCRIPTIONS_FULL@MERGETYP <i4 5",
           "/Results/RESULT_SELECTIONS dataset <i4 [4] [1, 0, 2, 1]",
           "/Results/RESULT_SELECTIONS@MERGETYP <i4 6",
           "/Results/RESULT_SELECTIONS@MERGEFIT <i4 0",
           "same True True",
       })
    EXPECT_TRUE(lines.count(expected)) << expected << "\nwritten:\n"
                                       << [&] {
                                            std::string s;
                                            for (const auto& l : lines) s += l + "\n";
                                            return s;
                                          }();

  // And our own reader gets back what was written.
  Hdf5KrsWriter r(f.path, false, false);
  std::vector<int> flags;
  std::vector<std::string> texts, names;
  // The result, 4, counts all quantities, but `names` has three entries: quantity 1 with flag 0 is
  // left out. An index into `texts` therefore doesn't fit `names`.
  ASSERT_EQ(r.readResultDescriptionsFull(flags, texts, names), 4);
  EXPECT_EQ(texts[3], "ABCDEFGH");
  EXPECT_EQ(names, (std::vector<std::string>{"Damage", "Inverse(Damage)", "Full"}));
  std::vector<float> q3;
  // The 3 is the quantity's number among all four, not its column. Quantity 3 sits in column 1 of
  // the set, and row 1 holds the 3.25 written for node 0.
  ASSERT_EQ(r.readResultColumn(1, 3, 1.0f, q3), 3);
  EXPECT_EQ(q3, (std::vector<float>{0.0f, 3.25f, 0.0f}));
}

TEST(KrsWrite, NodeWritersTouchOnlyRowsOfTheAnalysisGroup) {
  Written f;
  {
    Hdf5KrsWriter w(f.path, true, true);
    makeResults(w);
    const float row0[] = {1.0f, 0.0f, 0.0f, 2.0f};
    const float row2[] = {5.0f, 0.0f, 0.0f, 6.0f};
    ASSERT_TRUE(w.writeNodeResult(row0, 4, 0, 1));  // row 0
    ASSERT_TRUE(w.writeNodeResult(row2, 2, 0, 1));  // row 2
    // The 9s occur nowhere else, so a stray write would show up in the dumped set.
    const float stray[] = {9.0f, 9.0f, 9.0f, 9.0f};
    EXPECT_FALSE(w.writeNodeResult(stray, 3, 0, 1));  // not in the group
    EXPECT_FALSE(w.writeNodeResult(stray, 4, 2, 1));  // no set 2
    // A position outside the group, as source or target, copies nothing (row 0 stays).
    EXPECT_FALSE(w.copyNodeResult(7, 4, 0));
    EXPECT_FALSE(w.copyNodeResult(2, 7, 0));
    // The source comes first, then the target, both as node numbers. Row 2 with {5, 6} lands in
    // row 1, which no writeNodeResult call filled.
    EXPECT_TRUE(w.copyNodeResult(2, 0, 0));  // row 2 -> row 1
    w.flush();
  }
  const std::set<std::string> lines = dump(f.path);
  EXPECT_TRUE(lines.count("/Results/Set000 dataset <f4 [3, 2] [[1.0, 2.0], [5.0, 6.0], [5.0, 6.0]]"));
  // Row 1 is marked as analysed although it was filled by a copy alone.
  EXPECT_TRUE(lines.count("/Results/ANALYSED dataset <i4 [3] [1, 1, 1]"));
}

// A second call replaces the whole result group: sets and full names of the first call must not
// survive when the new call has fewer or none.
TEST(KrsWrite, CreatingResultSetsAgainStartsOver) {
  Written f;
  Hdf5KrsWriter w(f.path, true, true);
  makeResults(w);
  const int flags[] = {1};
  // One quantity, one set and an empty list of full names, against four, two and four in
  // makeResults. Whatever is left over from the first call is then visible by its path.
  ASSERT_EQ(w.createResultSets("Damage\0\0", 8, flags, 1, {"only"}, 1, {}), 0);
  w.flush();
  EXPECT_TRUE(w.pathExists(w.fileId(), "/Results/Set000"));
  EXPECT_FALSE(w.pathExists(w.fileId(), "/Results/Set001"));
  EXPECT_FALSE(w.pathExists(w.fileId(), "/Results/RESULT_DESCRIPTIONS_FULL"));  // no full names
  // Group 9 does not exist: the sets cannot be made.
  EXPECT_EQ(w.createResultSets("Damage\0\0", 8, flags, 1, {"only"}, 9, {}), -1);
  EXPECT_EQ(w.getOpenError(), 1);
}

// The damage is read from the first set and divided by the DSTTST attribute of /Results. Each
// stage uses a writer object of its own, so the values pass through the file and not through
// members kept in memory.
TEST(KrsWrite, DamageForMergeDividesByDsttstAndReportsAFittedMerge) {
  Written f;
  {
    Hdf5KrsWriter w(f.path, true, true);
    makeResults(w);
    const float row[] = {8.0f, 0.0f, 0.0f, 1.0f};
    // Node 0 is row 1, so the 8 comes back as 8 / 4 = 2 in the middle of the three values.
    w.writeNodeResult(row, 0, 0, 1);
    w.flush();
    hid_t results = H5Gopen2(w.fileId(), "/Results", H5P_DEFAULT);
    // makeResults leaves no DSTTST behind, so kWritten is expected for a new attribute. The handle
    // is closed before the writer goes.
    EXPECT_EQ(kv::krs::writeFloatAttribute(results, "DSTTST", 4.0f), kv::krs::AttrWrite::kWritten);
    H5Gclose(results);
  }
  {
    Hdf5KrsWriter r(f.path, false, false);
    std::vector<float> damage;
    EXPECT_EQ(r.readDamageForMerge(damage), 1);
    EXPECT_EQ(damage, (std::vector<float>{0.0f, 2.0f, 0.0f}));
  }
  {
    Hdf5KrsWriter w(f.path, true, false);
    hid_t sel = H5Dopen2(w.fileId(), "/Results/RESULT_SELECTIONS", H5P_DEFAULT);
    // createResultSets has already stored MERGEFIT with 0. It is deleted and created anew with 1,
    // which turns the file into one with a fitted merge.
    H5Adelete(sel, "MERGEFIT");
    kv::krs::writeIntAttribute(sel, "MERGEFIT", 1);
    H5Dclose(sel);
  }
  Hdf5KrsWriter r(f.path, false, false);
  std::vector<float> damage;
  // A return of 0 does not mean that there is no data here: the error code is set and the vector
  // is filled as well. Callers have to look at both.
  EXPECT_EQ(r.readDamageForMerge(damage), 0);
  EXPECT_EQ(r.getOpenError(), 11512);
  EXPECT_EQ(damage.size(), 3u);  // delivered all the same
}

// Every subset of the ids 1..6 as groups: the first free id and the name suffixes by enumeration.
TEST(KrsWrite, NextGroupIdIsTheLowestFreeIdForEverySetOfGroups) {
  // Bit id - 1 of the mask says whether group id exists. Mask 5 has groups 1 and 3, so the next id
  // is 2; mask 63 has all six, so it is 7.
  kvtest::TempDir dir;
  for (unsigned mask = 0; mask < 64; ++mask) {
    const std::string path = (dir / ("G" + std::to_string(mask) + ".KRS")).string();
    Hdf5KrsWriter w(path, true, true);
    hid_t file = w.fileId();
    // HDF5 does not create missing parent groups with default properties, so /Structure has to
    // exist before /Structure/Groups, and both before the numbered groups.
    H5Gclose(H5Gcreate2(file, "/Structure", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
    H5Gclose(H5Gcreate2(file, "/Structure/Groups", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
    int expected = 0;
    for (int id = 1; id <= 6; ++id) {
      if (mask & (1u << (id - 1))) {
        char name[48];
        // The id is padded with zeros to twelve digits, the form in which createAnalysisGroup
        // names its groups too.
        std::snprintf(name, sizeof name, "/Structure/Groups/%012d", id);
        hid_t g = H5Gcreate2(file, name, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
        // Ids 1, 3 and 5 share the name "Left", while 2, 4 and 6 get Left1, Left2 and Left3.
        // Duplicate names and gaps in the suffixes thus both occur among the masks.
        kv::krs::writeStringAttribute(g, "NAME", id % 2 ? "Left" : "Left" + std::to_string(id / 2), 0);
        H5Gclose(g);
      } else if (expected == 0) {
        // Only the first gap counts; the condition above keeps later free ids from replacing it.
        expected = id;
      }
    }
    EXPECT_EQ(w.nextGroupId(), expected == 0 ? 7 : expected) << mask;
    // Names present: "Left" for odd ids, "Left<id/2>" for even ones; the first free of
    // Left, Left1, Left2, ... must come back.
    std::set<std::string> taken;
    for (int id = 1; id <= 6; ++id)
      if (mask & (1u << (id - 1))) taken.insert(id % 2 ? "Left" : "Left" + std::to_string(id / 2));
    std::string want = "Left";
    // For mask 3 the names Left and Left1 are taken, so Left2 is wanted. For mask 2 only Left1 is
    // taken, and plain Left is still free. The loop ends because at most four different names are
    // taken.
    for (int c = 1; taken.count(want); ++c) want = "Left" + std::to_string(c);
    EXPECT_EQ(w.makeUniqueGroupName("Left"), want) << mask;
  }
  Written empty;
  // This file has no /Structure/Groups at all, which must count as no groups and not as a failure.
  Hdf5KrsWriter w(empty.path, true, true);
  EXPECT_EQ(w.nextGroupId(), 1);
  EXPECT_EQ(w.makeUniqueGroupName("Left"), "Left");
}

// A null element list with count 0 is valid input. It must leave neither an ELEMENTS dataset in
// the group nor a link to one under /Results.
TEST(KrsWrite, AnAnalysisGroupWithoutElementsLinksNone) {
  Written f;
  {
    Hdf5KrsWriter w(f.path, true, true);
    const unsigned nodes[] = {3, 1};
    EXPECT_EQ(w.createAnalysisGroup(nodes, 2, nullptr, 0, "Bolt"), 1);
    // The group is made, but the file keeps its first analysis group: not a success.
    EXPECT_EQ(w.createAnalysisGroup(nodes, 1, nullptr, 0, "Bolt"), -2);
  }
  const std::set<std::string> lines = dump(f.path);
  EXPECT_TRUE(lines.count("/Structure/Groups/000000000002@NAME |S5 b'Bolt1'"));
  EXPECT_TRUE(lines.count("/Results/NODES dataset <u4 [2] [3, 1]"));  // the first link stays
  for (const auto& l : lines) EXPECT_EQ(l.find("ELEMENTS"), std::string::npos) << l;
}

// The copy brings the structure and the attributes of the root and of /Results, but not the result
// sets.
TEST(KrsWrite, CopyStructureTakesTheStructureAndTheAttributes) {
  Written src, dst;
  {
    // The source is complete and closed before the target's writer opens it by path.
    Hdf5KrsWriter w(src.path, true, true);
    makeResults(w);
    w.flush();
    hid_t root = H5Gopen2(w.fileId(), "/", H5P_DEFAULT);
    kv::krs::writeStringAttribute(root, "CREATOR", "tester", 0);
    H5Gclose(root);
    hid_t results = H5Gopen2(w.fileId(), "/Results", H5P_DEFAULT);
    kv::krs::writeIntAttribute(results, "MINTYP", 1);
    H5Gclose(results);
  }
  {
    Hdf5KrsWriter w(dst.path, true, true);
    ASSERT_TRUE(w.copyStructureFrom(src.path)) << w.errorText();
  }
  const std::set<std::string> lines = dump(dst.path);
  EXPECT_TRUE(lines.count("/Structure/Groups/000000000001/NODES dataset <u4 [3] [4, 0, 2]"));
  EXPECT_TRUE(lines.count("/@CREATOR |S6 b'tester'"));
  EXPECT_TRUE(lines.count("/Results@MINTYP <i4 1"));
  // The source holds exactly this line, since makeResults writes no node rows. Its absence in the
  // target shows that the set was not copied.
  EXPECT_FALSE(lines.count("/Results/Set000 dataset <f4 [3, 2] [[0.0, 0.0], [0.0, 0.0], [0.0, 0.0]]"));
}

}  // namespace

namespace {

// Reading marks an entry as delivered in the file, seen below as NOTREADABLE = 1, so each entry
// comes out once while its data stays.
TEST(KrsNewGroups, EntriesAreNumberedAndDeliveredOnce) {
  Written f;
  {
    Hdf5KrsWriter w(f.path, true, true);
    const int a[] = {10, 99}, b[] = {3};
    EXPECT_EQ(w.addNewGroup("Bolts", a, 2), 0);
    // A group without members is still an entry: it takes number 1, gets a dataset of extent 0 and
    // is delivered with an empty list.
    EXPECT_EQ(w.addNewGroup("Empty", nullptr, 0), 0);
    EXPECT_EQ(w.addNewGroup("Weld", b, 1), 0);
    std::vector<std::string> names;
    std::vector<std::vector<int>> members;
    EXPECT_EQ(w.readNewGroups(names, members), 3);
    EXPECT_EQ(names, (std::vector<std::string>{"Bolts", "Empty", "Weld"}));
    EXPECT_EQ(members, (std::vector<std::vector<int>>{{10, 99}, {}, {3}}));
    EXPECT_EQ(w.readNewGroups(names, members), 0);  // delivered already
    EXPECT_EQ(w.addNewGroup("Late", b, 1), 0);
    // The output vectors are replaced, not extended: only Late is in them. Its number continues at
    // 3, because delivered entries keep theirs.
    EXPECT_EQ(w.readNewGroups(names, members), 1);
    EXPECT_EQ(names, (std::vector<std::string>{"Late"}));
  }
  const std::set<std::string> lines = dump(f.path);
  for (const char* expected : {"/NewGroups/Group0000 dataset <i4 [2] [10, 99]",
                               "/NewGroups/Group0000@NAME |S5 b'Bolts'",
                               "/NewGroups/Group0000@NOTREADABLE <i4 1",
                               "/NewGroups/Group0001 dataset <i4 [0] []",
                               "/NewGroups/Group0003@NAME |S4 b'Late'"})
    EXPECT_TRUE(lines.count(expected)) << expected;
  Written none;
  Hdf5KrsWriter w(none.path, true, true);
  std::vector<std::string> names;
  std::vector<std::vector<int>> members;
  // A file that never got a new group has nothing to deliver, which is a plain 0.
  EXPECT_EQ(w.readNewGroups(names, members), 0);
}

}  // namespace

namespace {

// Nodes numbered 20, 21, 22 (labels 3, 9, 5) and two elements: a line 21-22 and a triangle
// 22-20-21; the node index maps node number n to its one-based position.
kv::krs::KrsStructureData sampleStructure() {
  kv::krs::KrsStructureData d;
  d.x = {0.0, 1.0, 2.5};
  d.y = {0.0, 0.1, 0.2};
  d.z = {1.0 / 3.0, 0.0, -1.0};
  d.nodeLabels = {3, 9, 5};
  d.nodeColors = {1, 2, 3};
  // The entry for node n is at n - 1, so 22 entries reach just up to node 22. A 0 means that the
  // node has no position.
  d.nodeIndex.assign(22, 0);
  d.nodeIndex[19] = 1;
  d.nodeIndex[20] = 2;
  d.nodeIndex[21] = 3;
  // The node numbers of all elements in a row. With the one-based starts 1 and 3 and the counts 2
  // and 3, the line takes 21, 22 and the triangle 22, 20, 21. Through nodeIndex these become
  // positions 2, 3 and 3, 1, 2, which the file stores zero-based as [1, 2] and [2, 0, 1].
  d.connectivity = {21, 22, 22, 20, 21};
  d.nodesPerElement = {2, 3};
  d.connectivityStart = {1, 3};
  d.elementLabels = {100, 7};
  d.elementTypes = {2, 3};
  d.propertyIds = {1, 1};
  d.elementColors = {4, 5};
  d.materialIds = {8, 9};
  return d;
}

// Writes with CKrsStructureCImpl and reads with h5py and Hdf5KrsWriter. Coordinates go in as
// double and are stored as 4-byte floats, so 1/3 comes back as 0.3333333432674408.
TEST(KrsStructure, WrittenStructureReadsBackThroughBothReaders) {
  Written f;
  {
    kv::krs::CKrsStructureCImpl s(f.path, true, true);
    ASSERT_EQ(s.getErrorCode(), 0) << s.errorText();
    ASSERT_TRUE(s.writeStructure(sampleStructure())) << s.errorText();
    EXPECT_TRUE(s.hasStructure());
    EXPECT_EQ(s.getNodeCount(), 3);
    EXPECT_EQ(s.getElementCount(), 2);
    const kv::krs::KrsSizes sizes = s.getSizes();
    EXPECT_EQ(sizes.maxNodeLabel, 9);  // the largest label, not the last one
    EXPECT_EQ(sizes.maxElementLabel, 100);

    // Arrays that disagree are refused and the structure stays.
    kv::krs::KrsStructureData bad = sampleStructure();
    // nodeIndex ends at node 22, so 23 is one past its end and must be caught before the lookup.
    // The refusal leaves the three nodes written before in place.
    bad.connectivity[4] = 23;  // no index for node 23
    EXPECT_FALSE(s.writeStructure(bad));
    EXPECT_EQ(s.getErrorCode(), 6);
    EXPECT_EQ(s.getNodeCount(), 3);
  }
  const std::set<std::string> lines = dump(f.path);
  for (const char* expected : {"/Structure@MERGETYP <i4 4",
                               "/Structure/Nodes/XCOOR dataset <f4 [3] [0.0, 1.0, 2.5]",
                               "/Structure/Nodes/ZCOOR dataset <f4 [3] [0.3333333432674408, 0.0, -1.0]",
                               "/Structure/Nodes/LABEL dataset <i4 [3] [3, 9, 5]",
                               "/Structure/Elements/NODES dataset vlen(<u4) [2] [[1, 2],[2, 0, 1]]",
                               "/Structure/Elements/LABEL dataset <u4 [2] [100, 7]",
                               "/Structure/Elements/MATID dataset <u4 [2] [8, 9]"})
    EXPECT_TRUE(lines.count(expected)) << expected;

  Hdf5KrsWriter w(f.path, true, false);
  // Taking the link away makes a file without material ids, to show that the reader treats them as
  // optional and fills in one 0 per element.
  H5Ldelete(w.fileId(), "/Structure/Elements/MATID", H5P_DEFAULT);
  kv::krs::KrsStructureRead r;
  ASSERT_TRUE(w.readStructure(r)) << w.errorText();
  EXPECT_EQ(r.elementNodes, (std::vector<std::vector<int>>{{1, 2}, {2, 0, 1}}));
  EXPECT_EQ(r.materialIds, (std::vector<int>{0, 0}));  // no MATID: all 0
  EXPECT_EQ(r.x[2], 2.5f);

  // Without elements there is no Elements group.
  kv::krs::KrsStructureData nodesOnly = sampleStructure();
  // These per-element lists are emptied, while `connectivity` keeps its five entries. Without
  // elements nothing refers to them, and the write must still succeed.
  for (auto* v : {&nodesOnly.elementLabels, &nodesOnly.elementTypes, &nodesOnly.propertyIds,
                  &nodesOnly.elementColors, &nodesOnly.materialIds, &nodesOnly.nodesPerElement,
                  &nodesOnly.connectivityStart})
    v->clear();
  // The file still has the Elements group of the first write at this point, so the next check also
  // proves that a new structure removes the old one.
  ASSERT_TRUE(w.writeStructure(nodesOnly));
  EXPECT_FALSE(w.pathExists(w.fileId(), "/Structure/Elements"));
  EXPECT_TRUE(w.pathExists(w.fileId(), "/Structure/Nodes/COLOR"));
}

}  // namespace

namespace {

// The members of all groups lie one after another in `kinds` and `numbers`, and memberCounts cuts
// them up: the first five belong to group 42, the last one to group 7.
TEST(KrsStructure, PackedGroupsKeepOnlyMembersWithAPosition) {
  Written f;
  {
    Hdf5KrsWriter w(f.path, true, true);
    kv::krs::KrsPackedGroups g;
    g.names = {"Left", "Nothing"};
    g.nameLength = 6;
    g.ids = {42, 7};
    g.memberCounts = {5, 1};
    // The two literals join to six characters, one per member. N looks up nodeIndex and E
    // elementIndex; the X entry ends up in neither list.
    g.kinds = "NNEXN" "N";
    g.numbers = {2, 10, 1, 1, 3, 10};
    // Group 42 as an example: N 2 finds 4 and is stored as 3, N 10 lies past the nine entries and
    // is dropped, E 1 finds 5 and is stored as 4, N 3 finds 1 and is stored as 0.
    g.nodeIndex = {0, 4, 1, 2, 3, 6, 7, 8, 9};  // numbers 1..9; number 1 has no position
    g.elementIndex = {5};
    ASSERT_TRUE(w.writeGroups(g)) << w.errorText();
    std::vector<KrsNodeGroup> groups;
    ASSERT_TRUE(w.readGroups(groups)) << w.errorText();
    ASSERT_EQ(groups.size(), 2u);
    // Groups are read in the order of their padded names, not in the order in which they were
    // written, so 7 comes before 42.
    EXPECT_EQ(groups[1].id, 42);  // "000000000042" sorts after "000000000007"
    EXPECT_EQ(groups[1].nodes, (std::vector<int>{3, 0}));  // 2 -> 4, 3 -> 1; 10 is beyond 9
    EXPECT_EQ(groups[1].elements, (std::vector<int>{4}));
    // The only member of group 7 is node 10, which has no entry in nodeIndex. The group itself is
    // kept.
    EXPECT_FALSE(groups[0].hasNodes);  // both lists empty: only its NAME
    EXPECT_FALSE(groups[0].hasElements);

    // The counts now add up to 7 while `kinds` has 6 characters. The write is refused, and the
    // groups of the first write are still in the file for the dump below.
    g.memberCounts = {5, 2};  // more members than kinds
    EXPECT_FALSE(w.writeGroups(g));
  }
  const std::set<std::string> lines = dump(f.path);
  EXPECT_TRUE(lines.count("/Structure/Groups/000000000042@NAME |S6 b'Left'"));
  // nameLength is the stored width: "Nothing" has seven letters and loses its last, while "Left"
  // is shorter and still takes a field of 6.
  EXPECT_TRUE(lines.count("/Structure/Groups/000000000007@NAME |S6 b'Nothin'"));
  EXPECT_TRUE(lines.count("/Structure/Groups/000000000042/NODES dataset <u4 [2] [3, 0]"));
}

}  // namespace

namespace {

// h5py writes texts as variable-length strings by default; copying the attributes keeps them.
const char* kVariableTexts = R"PY(
import sys
import numpy as np, h5py
with h5py.File(sys.argv[1], 'w') as h:
    h.create_dataset('/Structure/Nodes/LABEL', data=np.arange(1, 4, dtype='i4'))
    h.attrs['CREATOR'] = 'h5py tester'
    h.attrs['NOTES'] = ['first', 'second line']
    h.attrs['COUNT'] = np.int32(7)
    r = h.create_group('Results')
    r.attrs['STRUCTFILE'] = 'model.fem'
    r.attrs['MINTYP'] = np.int32(1)
)PY";

// tolist turns numpy arrays and scalars into plain Python values, and sorting fixes the order, so
// the output can be compared as one text.
const char* kReadAttributes = R"PY(
import sys, h5py
with h5py.File(sys.argv[1], 'r') as h:
    for where in ('/', '/Results'):
        for k in sorted(h[where].attrs):
            v = h[where].attrs[k]
            print(where, k, v.tolist() if hasattr(v, 'tolist') else v)
)PY";

TEST(KrsWrite, CopiedAttributesKeepVariableLengthTexts) {
  Written src, dst;
  ASSERT_EQ(kvtest::runPython(kVariableTexts, {src.path}).status, 0);
  {
    Hdf5KrsWriter w(dst.path, true, true);
    ASSERT_TRUE(w.copyStructureFrom(src.path)) << w.errorText();
  }
  const kvtest::PythonResult r = kvtest::runPython(kReadAttributes, {dst.path});
  ASSERT_EQ(r.status, 0);
  // h5py gives variable-length texts as str and fixed-length ones as bytes, which would print as
  // b'...'. The plain texts here therefore show that the string type survived the copy.
  EXPECT_EQ(r.out,
            "/ COUNT 7\n/ CREATOR h5py tester\n/ NOTES ['first', 'second line']\n"
            "/Results MINTYP 1\n/Results STRUCTFILE model.fem\n");
}

}  // namespace

namespace {

// The labels differ from the positions on purpose, so a reader that returned indices would fail.
// TITLE exists already and ORIGIN does not, which gives setFileAttribute one attribute to replace
// and one to create.
const char* kLabelledStructure = R"PY(
import sys
import numpy as np, h5py
with h5py.File(sys.argv[1], 'w') as h:
    h.create_dataset('/Structure/Nodes/LABEL', data=np.array([101, 102, 205], dtype='i4'))
    h.create_dataset('/Structure/Elements/LABEL', data=np.array([9, 11], dtype='i4'))
    g = h.create_group('/Structure/Groups/000000000001')
    g.create_dataset('NODES', data=np.array([0, 2], dtype='i4'))
    h.attrs['TITLE'] = 'old'
)PY";

// TITLE may come back as str or bytes, so both are accepted. ORIGIN is decoded without a check: a
// new attribute has to be a fixed-length text, which h5py delivers as bytes.
const char* kReadLabelled = R"PY(
import sys, h5py
with h5py.File(sys.argv[1], 'r') as h:
    t = h.attrs['TITLE']
    print(t.decode() if isinstance(t, bytes) else t, h.attrs['ORIGIN'].decode(), 'Groups' in h['/Structure'])
)PY";

}  // namespace

TEST(KrsWrite, StructureMembersOfTheWriterOnAFileMadeByH5py) {
  Written f;
  ASSERT_EQ(kvtest::runPython(kLabelledStructure, {f.path}).status, 0);
  {
    // The last argument is false here, so the file made by h5py is opened and not started afresh.
    Hdf5KrsWriter w(f.path, true, false);
    EXPECT_EQ(w.getNodeCount(), 3);
    std::vector<int> labels;
    ASSERT_EQ(w.readNodeLabels(labels), 3);
    EXPECT_EQ(labels, (std::vector<int>{101, 102, 205}));
    // The same vector is used again: three node labels are replaced by two element labels, with
    // nothing left from the first call.
    ASSERT_EQ(w.readElementLabels(labels), 2);
    EXPECT_EQ(labels, (std::vector<int>{9, 11}));
    EXPECT_TRUE(w.setFileAttribute("TITLE", "new title"));
    EXPECT_TRUE(w.setFileAttribute("ORIGIN", "kolvar"));
    // The first call removes the Groups group itself, as the script's False shows. A negative
    // result then tells that there was none to delete.
    EXPECT_GE(w.deleteGroups(), 0);
    EXPECT_LT(w.deleteGroups(), 0);  // nothing left to remove
  }
  const kvtest::PythonResult r = kvtest::runPython(kReadLabelled, {f.path});
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "new title kolvar False\n");
  // A file without a structure has no labels.
  Written empty;
  Hdf5KrsWriter w(empty.path, true, true);
  // The vector starts with one entry to show that the reader empties it even when it finds no
  // labels.
  std::vector<int> labels{1};
  EXPECT_EQ(w.getNodeCount(), 0);
  EXPECT_EQ(w.readElementLabels(labels), 0);
  EXPECT_TRUE(labels.empty());
}

namespace {

// Source and target of an attribute copy, both made by h5py: the target holds attributes of the
// same names with another type (MINTYP as text) or shape (LIMITS as one value) than the source.
const char* kMakeCopyPair = R"PY(
import sys, h5py, numpy as np
with h5py.File(sys.argv[1], 'w') as h:
    r = h.create_group('Results')
    r.attrs.create('MINTYP', 1, dtype='i4')
    r.attrs.create('LIMITS', np.array([1.5, 2.5, 3.5], dtype='f4'))
    r.attrs['STRUCTFILE'] = 'model.bdf'
with h5py.File(sys.argv[2], 'w') as h:
    r = h.create_group('Results')
    r.attrs['MINTYP'] = 'none'
    r.attrs.create('LIMITS', 9, dtype='f4')
    r.attrs.create('KEEP', 4, dtype='i4')
)PY";

}  // namespace

// A copy onto attributes of another type or shape replaces them (before, the write into them
// failed or read past the source's values, and the copy still reported success).
TEST(KrsWrite, AttributeCopyReplacesAttributesOfAnotherTypeOrShape) {
  Written src, dst;
  ASSERT_EQ(kvtest::runPython(kMakeCopyPair, {src.path, dst.path}).status, 0);
  {
    Hdf5KrsWriter w(dst.path, true, false);
    // MINTYP changes from text to integer and LIMITS from one value to three. STRUCTFILE is new in
    // the target, and KEEP, which the source lacks, must stay as it is.
    EXPECT_TRUE(w.copyResultsAttributesFrom(src.path)) << w.errorText();
    EXPECT_EQ(w.getOpenError(), 0);
  }
  const std::set<std::string> lines = dump(dst.path);
  EXPECT_TRUE(lines.count("/Results@MINTYP <i4 1")) << *lines.begin();
  EXPECT_TRUE(lines.count("/Results@LIMITS <f4 [1.5, 2.5, 3.5]"));
  // h5py reports a variable-length text as type |O, so the text was not turned into a fixed-length
  // one on the way.
  EXPECT_TRUE(lines.count("/Results@STRUCTFILE |O 'model.bdf'"));
  EXPECT_TRUE(lines.count("/Results@KEEP <i4 4"));
}

// After closeElementSpace the writer can no longer store node rows. It has to say so through the
// return value and error 4.
TEST(KrsWrite, NodeRowsAfterTheElementSpaceIsClosedAreRefused) {
  Written f;
  {
    Hdf5KrsWriter w(f.path, true, true);
    makeResults(w);
    w.closeElementSpace();
    const float row[] = {0.5f, 11.0f, 22.0f, 3.25f};
    EXPECT_FALSE(w.writeNodeResult(row, 0, 0, 1));
    EXPECT_EQ(w.getOpenError(), 4);
    w.flush();
  }
  const std::set<std::string> lines = dump(f.path);
  EXPECT_TRUE(lines.count("/Results/Set000 dataset <f4 [3, 2] [[0.0, 0.0], [0.0, 0.0], [0.0, 0.0]]"));
  // ANALYSED must stay 0 too: a row marked as analysed without its values would mislead whoever
  // reads the file.
  EXPECT_TRUE(lines.count("/Results/ANALYSED dataset <i4 [3] [0, 0, 0]"));
}

namespace {

// Group names as h5py writes text by default (variable-length UTF-8) and as fixed UTF-8 bytes.
const char* kMakeUtf8Names = R"PY(
import sys, h5py, numpy as np
with h5py.File(sys.argv[1], 'w') as h:
    h.attrs['TITLE'] = 'Längsträger'
    g = h.create_group('/Structure/Groups/000000000001')
    g.attrs['NAME'] = 'Schweißnaht'
    g.create_dataset('NODES', data=np.array([0], dtype='i4'))
    g = h.create_group('/Structure/Groups/000000000002')
    t = h5py.string_dtype('utf-8', 6)
    g.attrs.create('NAME', np.array('Träger'.encode('utf-8')[:6], dtype=t), dtype=t)
    h.create_dataset('/Structure/Nodes/LABEL', data=np.array([7], dtype='i4'))
)PY";

}  // namespace

// Texts in UTF-8 were refused (HDF5 converts none between ASCII and UTF-8), so such groups
// came without their names; they read as the bytes h5py stored.
TEST(KrsWrite, TextsInUtf8ReadAsStored) {
  Written f;
  ASSERT_EQ(kvtest::runPython(kMakeUtf8Names, {f.path}).status, 0);
  Hdf5KrsWriter w(f.path, false, false);
  std::vector<kv::krs::KrsNodeGroup> groups;
  ASSERT_TRUE(w.readGroups(groups)) << w.errorText();
  ASSERT_EQ(groups.size(), 2u);
  // The escapes are the UTF-8 bytes of one letter. A C++ hex escape takes in every hex digit that
  // follows, so this works only because the next letter is not one of a to f; otherwise the
  // literal would have to be split.
  EXPECT_EQ(groups[0].name, "Schwei\xc3\x9fnaht");
  // The word has seven bytes in UTF-8 and the field six, so the last letter is cut off. A text
  // that fills its field has no closing zero and must still be read to its end.
  EXPECT_EQ(groups[1].name, "Tr\xc3\xa4ge");
  std::string title;
  // File attributes are read by another method than group names, so the variable-length UTF-8 case
  // is checked here as well.
  w.getFileAttribute("TITLE", title);
  EXPECT_EQ(title, "L\xc3\xa4ngstr\xc3\xa4ger");
}
