// The result sets, element results and attributes of "/Results" through the results interface
// and the results-file object alike: what both write is what h5py reads, what h5py writes is what
// both read, and files whose extents disagree give an error instead of a read past a buffer.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "KrsDump.h"
#include "core/general/PythonCheck.h"
#include "core/krs/Hdf5FileRegistry.h"
#include "core/krs/Hdf5KrsWriter.h"
#include "core/krs/KrsResults.h"
#include "support/TempDir.h"

using namespace kv::krs;

namespace {

// Puts the dump on separate lines for the failure message of expectLines.
std::string joined(const std::set<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += l + "\n";
  return s;
}

// Checks that each expected line occurs in the dump, in any order. Further lines in the dump are
// accepted, so the absence of something needs a check of its own.
void expectLines(const std::set<std::string>& lines, const std::vector<std::string>& expected) {
  for (const std::string& e : expected) EXPECT_TRUE(lines.count(e)) << e << "\nfile:\n" << joined(lines);
}

// Group {4, 0, 2} with element {1}; quantities {1, 0, 2, 1}: a row {a, b, c, d} stores a and d.
template <typename R>
void writeSets(R& r) {
  // A template, so that the same calls run on the interface and on the writer. A failed ASSERT
  // leaves this helper but not the test that called it.
  const unsigned nodes[] = {4, 0, 2};
  const unsigned elements[] = {1};
  ASSERT_EQ(r.createAnalysisGroup(nodes, 3, elements, 1, "Left"), 1);
  // Four texts of eight bytes in one block, the shorter ones padded with zeros. ABCDEFGH fills its
  // eight bytes and has no terminator inside its field.
  const char descriptions[] = "Damage\0\0SF_B\0\0\0\0Inverse\0ABCDEFGH";
  const int flags[] = {1, 0, 2, 1};
  // Two names make two sets, Set000 and Set001. Each has three rows, one per group node, and two
  // columns, one per quantity with flag 1.
  ASSERT_EQ(r.createResultSets(descriptions, 8, flags, 4, {"first", "second"}, 1, {}), 0);
  const float row[] = {0.5f, 11.0f, 22.0f, 3.25f};
  // Node 0 is second in the group {4, 0, 2}, so this goes to row 1 of Set001. Of the four values
  // 0.5 and 3.25 are kept; 11 (absent) and 22 (derived) are dropped. ANALYSED gets a 1 in the same
  // row.
  EXPECT_TRUE(r.writeNodeResult(row, 0, 1, 1));
  const float stray[] = {9, 9, 9, 9};
  EXPECT_FALSE(r.writeNodeResult(stray, 3, 0, 1));  // node 3 is not in the group
  // Copies the result of node 0 to node 2, which is row 2. Rows 1 and 2 of Set001 are then equal
  // and ANALYSED ends as {0, 1, 1}.
  EXPECT_TRUE(r.copyNodeResult(0, 2, 1));
  EXPECT_EQ(r.flush(), 0);
}

TEST(KrsResultSets, WriterAndInterfaceWriteTheLayoutH5pyExpects) {
  for (const bool viaInterface : {false, true}) {
    SCOPED_TRACE(viaInterface ? "interface" : "writer");
    // A new directory for each round, so the second object cannot find the file of the first.
    kvtest::TempDir dir;
    const std::string path = (dir / "S.KRS").string();
    if (viaInterface) {
      CKrsResultsCImpl r(path, true, true);
      ASSERT_EQ(r.getErrorCode(), 0);
      writeSets(r);
    } else {
      Hdf5KrsWriter w(path, true, true);
      writeSets(w);
    }
    // The object has gone out of scope, and the registry must have let go of the path with it
    // before Python opens the file.
    EXPECT_FALSE(fileRegistry().isHeld(path));
    expectLines(krstest::dump(path),
                {"/Results/Set000 dataset <f4 [3, 2] [[0.0, 0.0], [0.0, 0.0], [0.0, 0.0]]",
                 "/Results/Set001 dataset <f4 [3, 2] [[0.0, 0.0], [0.5, 3.25], [0.5, 3.25]]",
                 "/Results/ANALYSED dataset <i4 [3] [0, 1, 1]",
                 "/Results/RESULT_SELECTIONS@MERGEFIT <i4 0",
                 "/Results/RESULT_DESCRIPTIONS@MERGETYP <i4 5",
                 "/Structure/Groups/000000000001/NODES dataset <u4 [3] [4, 0, 2]", "same True True"});
    // Needed on its own because expectLines does not notice extra entries.
    const std::set<std::string> lines = krstest::dump(path);
    for (const auto& l : lines) EXPECT_EQ(l.find("RESULT_DESCRIPTIONS_FULL"), std::string::npos) << l;
  }
}

TEST(KrsResultSets, InterfaceWritesAttributesAndTheElementTable) {
  kvtest::TempDir dir;
  const std::string path = (dir / "A.KRS").string();
  {
    // The two flags of the constructor, as used in these tests: true, true makes a new file, true,
    // false changes an existing one, and false, false reads.
    CKrsResultsCImpl r(path, true, true);
    // Nothing to write into yet: a failure, not a success.
    const int f[] = {1};
    const float v[] = {1};
    EXPECT_EQ(r.writeElementResultTable(f, 1, f, 1, v, 1), -1);
    EXPECT_EQ(r.getErrorCode(), 1);
    EXPECT_FALSE(r.writeResultsIntAttribute("MINTYP", 1));
    // Creates "/Results", without which the two writes above had to fail.
    writeSets(r);
    ResultAttributes a;
    a.maxMod = 2;
    a.minType = 1;
    a.isPwOn = 1;
    a.weldOn = 1;
    a.structFile = "model.fem";
    // The width sets the size of the stored string: nine characters in twelve bytes appear as |S12
    // in the dump. Reading it back gives "model.fem" without the padding.
    a.structFileWidth = 12;
    a.dstTst = 2.5f;
    a.statisticInfl = 3;
    a.survivalProbAnalysis = 0.9;
    a.spotDbProtected = 1;
    a.weldDbProtected = 0;
    EXPECT_TRUE(r.writeResultAttributes(a));
    // Replacing, unlike the create-only attribute writers, changes the value.
    EXPECT_TRUE(r.writeResultsIntAttribute("MINTYP", 2));
    const int flags[] = {1, 0, 1};
    const int analysed[] = {1, 0};
    const float values[] = {1.5f, 2.5f, 3.5f, 4.5f};
    // Flags {1, 0, 1} store two quantities, so two rows need four values, given row by row: {1.5,
    // 2.5} and {3.5, 4.5}.
    EXPECT_EQ(r.writeElementResultTable(flags, 3, analysed, 2, values, 2), 0);
    // A second table cannot be made over the first: reported, not flushed as a success.
    EXPECT_EQ(r.writeElementResultTable(flags, 3, analysed, 2, values, 2), -1);
    int minType = 0;
    // Read through the object that is still open for writing: the replaced value 2 has to be
    // visible before the file is closed.
    EXPECT_TRUE(r.readResultsIntAttribute("MINTYP", minType));
    EXPECT_EQ(minType, 2);
    std::string structFile;
    EXPECT_TRUE(r.readResultsStringAttribute("STRUCTFILE", structFile));
    EXPECT_EQ(structFile, "model.fem");
  }
  expectLines(krstest::dump(path),
              {"/Results@ISVALIDRESULT <i4 1", "/Results@MAXMOD <i4 2", "/Results@MINTYP <i4 2",
               "/Results@ISPWON <i4 1", "/Results@WELD_ON <i4 1",
               "/Results@STRUCTFILE |S12 b'model.fem'", "/Results@DSTTST <f4 2.5",
               "/Results@STATISTIC_INFL <i4 3", "/Results@SURVIVAL_PROB_ANALYSIS <f8 0.9",
               "/Results@SPOTDBPROTECTED <i4 1", "/Results@WELDDBPROTECTED <i4 0",
               "/Results/ELEMENTRESULTS dataset <f4 [2, 2] [[1.5, 2.5], [3.5, 4.5]]",
               "/Results/ELEMENTS_ANALYSED dataset <i4 [2] [1, 0]",
               "/Results/ELEMENT_RESULT_SELECTIONS dataset <i4 [3] [1, 0, 1]"});

  // The writer's analysis attributes are the first six only.
  {
    // Reopens the file without creating it anew, so attributes this call does not write must
    // survive. WELD_ON is still 1 afterwards, while MAXMOD goes from 2 to 6 and STRUCTFILE becomes
    // a string of nine bytes.
    Hdf5KrsWriter w(path, true, false);
    EXPECT_TRUE(w.writeResultAttributes(6, 0, 0, "other.fem", 0, 1.0f));
  }
  expectLines(krstest::dump(path), {"/Results@MAXMOD <i4 6", "/Results@STRUCTFILE |S9 b'other.fem'",
                                    "/Results@WELD_ON <i4 1"});
}

// Structure of 6 nodes (labels 101..106) and 5 elements (labels 1..5); the analysis group has the
// nodes {4, 0, 2} and the elements {3, 1}; Set000 stores quantities 0 and 1 of {1, 1, 2, 2},
// ANALYSED {1, 0, 2}; DSTTST 2 and MERGEFIT 1; element quantities {1, 0, 2} over two rows.
const char* kFixtures = R"PY(
import sys, os, numpy as np, h5py
d = sys.argv[1]
def make(name, edit=None):
    with h5py.File(os.path.join(d, name + '.krs'), 'w') as h:
        h.create_dataset('/Structure/Nodes/LABEL', data=np.arange(101, 107, dtype='i4'))
        h.create_dataset('/Structure/Elements/LABEL', data=np.arange(1, 6, dtype='i4'))
        g = h.create_group('/Structure/Groups/000000000001')
        g.create_dataset('NODES', data=np.array([4, 0, 2], 'i4'))
        g.create_dataset('ELEMENTS', data=np.array([3, 1], 'i4'))
        r = h.create_group('/Results')
        r['analysisGroup'] = g
        r['NODES'] = g['NODES']
        r['ELEMENTS'] = g['ELEMENTS']
        r.create_dataset('Set000', data=np.array([[0.5, 2.0], [1.5, 4.0], [2.5, 8.0]], 'f4'))
        r.create_dataset('ANALYSED', data=np.array([1, 0, 2], 'i4'))
        r.create_dataset('RESULT_DESCRIPTIONS', data=np.array([b'Damage', b'SF', b'1/D', b'1/SF'], 'S8'))
        s = r.create_dataset('RESULT_SELECTIONS', data=np.array([1, 1, 2, 2], 'i4'))
        s.attrs.create('MERGEFIT', 1, dtype='i4')
        r.attrs.create('DSTTST', 2.0, dtype='f4')
        r.attrs.create('MINTYP', 0, dtype='i4')
        r.create_dataset('ELEMENTRESULTS', data=np.array([[5.0], [0.25]], 'f4'))
        r.create_dataset('ELEMENT_RESULT_SELECTIONS', data=np.array([1, 0, 2], 'i4'))
        if edit: edit(h)
make('good')
def redo(path, data):
    def e(h):
        del h[path]; h[path] = data
    return e
make('noanalysed', lambda h: h['/Results'].__delitem__('ANALYSED'))
make('shortanalysed', redo('/Results/ANALYSED', np.array([1, 1], 'i4')))
make('nodebeyond', redo('/Structure/Groups/000000000001/NODES', np.array([4, 0, 9], 'i4')))
make('elementbeyond', redo('/Structure/Groups/000000000001/ELEMENTS', np.array([3, 7], 'i4')))
make('elementints', redo('/Results/ELEMENTRESULTS', np.array([5, 6], 'i4')))
make('longelementflags', lambda h: h['/Results'].create_dataset('ELEMENTS_ANALYSED', data=np.ones(3, 'i4')))
)PY";

// Runs the script once per object and keeps the directory with its files. ok gets its default
// before the constructor body runs, so the result assigned there is not overwritten. Tests must
// check ok before they use a path.
struct Fixtures {
  kvtest::TempDir dir;
  Fixtures() { ok = kvtest::runPython(kFixtures, {dir.path().string()}).status == 0; }
  std::string path(const char* name) const { return (dir / (std::string(name) + ".krs")).string(); }
  bool ok = false;
};

TEST(KrsResultSets, InterfaceReadersFollowTheRowsAndFlags) {
  Fixtures f;
  ASSERT_TRUE(f.ok);
  CKrsResultsCImpl r(f.path("good"), false, false);
  ASSERT_EQ(r.getErrorCode(), 0);

  // Three rows at node positions 4, 0, 2 of six: only the analysed node (flag 1) gets its value.
  std::vector<float> damage;
  std::map<int, int> analysed;
  // The returned 1 counts the nodes that got a value, not the size of the array, which has one
  // place for each of the six nodes. Node 2 has a row with 2.5, but its flag 2 means filtered, so
  // it reads as 0 in the array and in the map.
  EXPECT_EQ(r.readResultColumnByNodeWithMap(0, 0, 1.0f, damage, analysed), 1);
  EXPECT_EQ(damage, (std::vector<float>{0, 0, 0, 0, 0.5f, 0}));
  EXPECT_EQ(analysed, (std::map<int, int>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 1}, {5, 0}}));
  std::vector<int> positions;
  int rows = 0;
  analysed.clear();
  EXPECT_EQ(r.readAnalysedNodeMap(analysed, positions, rows), 1);
  // positions leads from a row to its node: row 0 is node 4, row 1 node 0, row 2 node 2. The row
  // count of 3 includes rows that were not analysed.
  EXPECT_EQ(positions, (std::vector<int>{4, 0, 2}));
  EXPECT_EQ(rows, 3);
  int nodeCount = 0;
  EXPECT_EQ(r.readAnalysedNodeIndices(positions, nodeCount, rows), 1);
  EXPECT_EQ(nodeCount, 6);

  // The writer keeps the filtered flag in its by-node array.
  Hdf5KrsWriter w(f.path("good"), false, false);
  std::vector<int> byNode;
  // ANALYSED {1, 0, 2} spread over the nodes {4, 0, 2}: node 4 gets 1, node 0 gets 0 and node 2
  // keeps its 2. Here the returned number is the node count.
  EXPECT_EQ(w.readAnalysedFlagsByNode(byNode, positions, rows), 6);
  EXPECT_EQ(byNode, (std::vector<int>{0, 0, 2, 0, 1, 0}));

  // Only Set000: the matrix falls back from set 1, the -1 column stays zero.
  std::vector<float> matrix;
  int set = 1;
  bool fromSet1 = true;
  // The set number goes in and out: 1 is asked for, 0 comes back and fromSet1 is cleared. Quantity
  // 3 is derived as 1/SF, so 2, 4 and 8 become 0.5, 0.25 and 0.125. Rows with flag 0 or 2 are
  // delivered as well.
  EXPECT_EQ(r.readResultMatrix(matrix, 1.0f, {0, -1, 3}, set, fromSet1), 3);
  EXPECT_EQ(set, 0);
  EXPECT_FALSE(fromSet1);
  EXPECT_EQ(matrix, (std::vector<float>{0.5f, 0, 0.5f, 1.5f, 0, 0.25f, 2.5f, 0, 0.125f}));

  // A fitted merge: the interface delivers with its flag cleared, the writer reports 11512.
  std::vector<float> merge;
  bool notFitted = true;
  // The damage is divided by DSTTST, which is 2: 0.5, 1.5 and 2.5 become 0.25, 0.75 and 1.25.
  EXPECT_EQ(r.readDamageForMerge(merge, notFitted), 1);
  EXPECT_FALSE(notFitted);
  EXPECT_EQ(merge, (std::vector<float>{0.25f, 0.75f, 1.25f}));
  // With the writer a return of 0 does not mean that the vector is empty: the values are there,
  // and the code tells that the merge was fitted.
  EXPECT_EQ(w.readDamageForMerge(merge), 0);
  EXPECT_EQ(w.getOpenError(), 11512);
  EXPECT_EQ(merge, (std::vector<float>{0.25f, 0.75f, 1.25f}));

  // Rows of width 2 kept when analysed or filtered, their positions with them.
  std::vector<int> rowValues{1, 1, 2, 2, 3, 3};
  positions = {4, 0, 2};
  // Works in place using the file's flags {1, 0, 2}: row 1 is dropped and row 2 moves up. The
  // returned 2 says how many rows count, and the checks look no further than those.
  EXPECT_EQ(r.compactAnalysedRows(rowValues, positions, 2, 3), 2);
  EXPECT_EQ(std::vector<int>(rowValues.begin(), rowValues.begin() + 4), (std::vector<int>{1, 1, 3, 3}));
  EXPECT_EQ(std::vector<int>(positions.begin(), positions.begin() + 2), (std::vector<int>{4, 2}));

  // Element results by element position, derived quantities, flags without ELEMENTS_ANALYSED.
  std::vector<float> element;
  // With true the values go to element positions: the rows belong to elements {3, 1}, so 5.0 lands
  // at index 3 and 0.25 at index 1 of five.
  EXPECT_EQ(r.readElementResultColumn(0, 1.0f, element, true), 5);
  EXPECT_EQ(element, (std::vector<float>{0, 0.25f, 0, 5.0f, 0}));
  // With false the values stay in row order. Quantity 2 is derived as the reciprocal: 1 / 5 = 0.2
  // and 1 / 0.25 = 4.
  EXPECT_EQ(r.readElementResultColumn(2, 1.0f, element, false), 2);
  EXPECT_EQ(element, (std::vector<float>{0.2f, 4.0f}));
  EXPECT_EQ(r.readElementResultColumn(1, 1.0f, element, false), 0);  // absent
  std::vector<int> flags;
  EXPECT_TRUE(r.readElementAnalysedFlags(flags));
  EXPECT_EQ(flags, (std::vector<int>{1, 1}));
  float value = 0;
  EXPECT_EQ(r.readElementResultValue(1, value), 1);
  EXPECT_EQ(value, 0.25f);
  EXPECT_EQ(r.readElementResultFirstColumn(element), 2);
  // As in the node matrix, column -1 is a placeholder that is filled with zeros.
  EXPECT_EQ(r.readElementResultMatrix(matrix, 1.0f, {2, -1}), 2);
  EXPECT_EQ(matrix, (std::vector<float>{0.2f, 0, 4.0f, 0}));

  // Labels of the analysis group's nodes and elements.
  std::vector<int> labels;
  // The second argument is the length wanted. Three nodes give 105, 101 and 103, the rest is
  // filled with zeros, and the result is 5 rather than the number of nodes.
  EXPECT_EQ(r.readResultNodeLabels(labels, 5), 5);
  EXPECT_EQ(labels, (std::vector<int>{105, 101, 103, 0, 0}));
  // Without a length the result has one label per element. Labels start at 1, so positions 3 and 1
  // give 4 and 2.
  EXPECT_EQ(r.readResultElementLabels(labels), 2);
  EXPECT_EQ(labels, (std::vector<int>{4, 2}));
  std::vector<std::string> texts;
  EXPECT_EQ(r.readResultDescriptionTable(texts), 4);
  EXPECT_EQ(texts[3], "1/SF");
  // The code is 0 here although absent quantity 1 was asked for above: a return of 0 is not by
  // itself an error.
  EXPECT_EQ(r.getErrorCode(), 0) << r.errorText();
  // A row beyond the table is a failure with the value untouched.
  EXPECT_EQ(r.readElementResultValue(2, value), 0);
  EXPECT_EQ(value, 0.25f);
  EXPECT_EQ(r.getErrorCode(), 6);
}

TEST(KrsResultSets, AnalysedFlagsWithoutAnalysedAreAllOne) {
  Fixtures f;
  ASSERT_TRUE(f.ok);
  CKrsResultsCImpl r(f.path("noanalysed"), false, false);
  std::vector<int> flags;
  // The number of ones comes from the three rows of the result set, as there is no flag dataset to
  // take it from.
  EXPECT_TRUE(r.readAnalysedFlags(flags));
  EXPECT_EQ(flags, (std::vector<int>{1, 1, 1}));
  // No ANALYSED: no row positions either, and no read beyond anything.
  std::map<int, int> analysed;
  std::vector<int> positions;
  int rows = 0;
  // Unlike the flag reader, this one does not fill in ones for the missing dataset; it returns 0.
  EXPECT_EQ(r.readAnalysedNodeMap(analysed, positions, rows), 0);
}

TEST(KrsResultSets, DisagreeingExtentsAreErrorsNotReadsPastABuffer) {
  Fixtures f;
  ASSERT_TRUE(f.ok);
  // fails returns true when the reader refused the file in the expected way. It takes the
  // interface type, so the cases do not depend on the class behind it.
  struct Case {
    const char* file;
    std::function<bool(CKrsResults&)> fails;
  };
  const std::vector<Case> cases = {
      {"shortanalysed",
       [](CKrsResults& r) {
         // Two flags for three result rows.
         std::vector<int> flags;
         return !r.readAnalysedFlags(flags) && flags.empty();
       }},
      {"nodebeyond",
       [](CKrsResults& r) {
         // Node position 9 in a structure of six nodes. Used as an index unchecked, it would write
         // past the by-node array.
         std::vector<int> positions;
         int n = 0, rows = 0;
         std::vector<float> v;
         std::map<int, int> m;
         return r.readResultColumnByNodeWithMap(0, 0, 1.0f, v, m) == 0 && m.empty() &&
                r.readAnalysedNodeIndices(positions, n, rows) == 0;
       }},
      {"elementbeyond",
       [](CKrsResults& r) {
         // Element position 7 with five elements. The scattered column and the plain element list
         // both have to refuse it.
         std::vector<float> v;
         std::vector<int> elements;
         return r.readElementResultColumn(0, 1.0f, v, true) == 0 && v.empty() &&
                r.readAnalysisGroupElements(elements) == 0 && elements.empty();
       }},
      {"elementints",
       [](CKrsResults& r) {
         // The table holds integers where floats are expected. The start value -1 shows that a
         // refused read leaves the caller's value alone.
         float v = -1;
         std::vector<float> column;
         return r.readElementResultValue(0, v) == 0 && v == -1 &&
                r.readElementResultFirstColumn(column) == 0 &&
                r.readElementResultColumn(0, 1.0f, column, false) == 0;
       }},
      {"longelementflags",
       [](CKrsResults& r) {
         // Three flags for a table of two rows: too many is refused just like too few.
         std::vector<int> flags;
         return !r.readElementAnalysedFlags(flags);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    CKrsResultsCImpl r(f.path(c.file), false, false);
    ASSERT_EQ(r.getErrorCode(), 0);
    EXPECT_TRUE(c.fails(r));
    // Disagreeing extents and wrong types are both reported as code 6, whereas a missing file or
    // dataset gives 1.
    EXPECT_EQ(r.getErrorCode(), 6) << r.errorText();
  }
}

TEST(KrsResultSets, InterfaceCopiesTheStructureOfAnotherFile) {
  Fixtures f;
  ASSERT_TRUE(f.ok);
  kvtest::TempDir dir;
  const std::string path = (dir / "C.KRS").string();
  {
    CKrsResultsCImpl r(path, true, true);
    EXPECT_TRUE(r.copyStructureFrom(f.path("good")));
    float dsttst = 0;
    // The copy brings more than the structure: DSTTST is an attribute of "/Results" and must have
    // arrived too.
    EXPECT_TRUE(r.readResultsFloatAttribute("DSTTST", dsttst));
    EXPECT_EQ(dsttst, 2.0f);
    std::vector<int> labels;
    EXPECT_EQ(r.readNodeLabels(labels), 6);
    // A missing source gives false and code 1. What was copied before stays, as the node labels in
    // the final dump show.
    EXPECT_FALSE(r.copyStructureFrom((dir / "missing.krs").string()));
    EXPECT_EQ(r.getErrorCode(), 1);
  }
  // Both files close with their last holder.
  EXPECT_FALSE(fileRegistry().isHeld(path));
  EXPECT_FALSE(fileRegistry().isHeld(f.path("good")));
  {
    // The results-file object's copy overwrites an attribute the file has already.
    Hdf5KrsWriter w(path, true, false);
    // Set to 9 first, so that the 2.0 in the dump can only come from the copy that follows.
    ASSERT_TRUE(w.writeResultsFloatAttribute("DSTTST", 9.0f));
    EXPECT_TRUE(w.copyResultsAttributesFrom(f.path("good")));
    EXPECT_FALSE(w.copyRootAttributesFrom((dir / "missing.krs").string()));
    EXPECT_EQ(w.getOpenError(), 1);
  }
  expectLines(krstest::dump(path), {"/Structure/Nodes/LABEL dataset <i4 [6] [101, 102, 103, 104, 105, 106]",
                                    "/Results@DSTTST <f4 2.0"});
}

TEST(KrsResultSets, WriterCriticalMembersReportFailuresAsError4) {
  kvtest::TempDir dir;
  const std::string path = (dir / "K.KRS").string();
  Hdf5KrsWriter w(path, true, true);
  CriticalNode none;
  // The critical members called here return 0 for success and 1 for failure, the reverse of the
  // bool methods of the same class.
  EXPECT_EQ(w.readCriticalNode(none), 1);  // no critical group yet
  EXPECT_EQ(w.getOpenError(), 4);
  const unsigned nodes[] = {0};
  // A null element list is accepted with a count of 0.
  ASSERT_EQ(w.createAnalysisGroup(nodes, 1, nullptr, 0, "G"), 1);  // makes "/Results"
  ASSERT_EQ(w.writeCriticalNode({7, 0.5f, 1, 2, 3, 4}), 0);
  const float eq[] = {1, 2, 3};
  EXPECT_EQ(w.writeCriticalEquivalentStress(eq, 3, 2), 0);
  // The second write is refused, and the values and the type 2 read back below are those of the
  // first.
  EXPECT_EQ(w.writeCriticalEquivalentStress(eq, 3, 2), 1);  // written once per file
  EXPECT_TRUE(w.hasCriticalEquivalentStress());
  std::vector<float> back;
  int type = 0;
  EXPECT_EQ(w.readCriticalEquivalentStress(back, type), 0);
  EXPECT_EQ(back, (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(type, 2);
  EXPECT_EQ(w.readSpectralLines(back), 0);  // none written
  CriticalNode n;
  EXPECT_EQ(w.readCriticalNode(n), 0);
  EXPECT_EQ(n.label, 7);
}

}  // namespace

namespace {

// Nodes {4, 0, 2} of six, ANALYSED {1, 0, 2}; quantities Damage (stored), SF (stored), 1/D
// (derived) and CritLoadComb (stored).
const char* kListing = R"PY(
import sys, numpy as np, h5py
with h5py.File(sys.argv[1], 'w') as h:
    h.create_dataset('/Structure/Nodes/LABEL', data=np.arange(101, 107, dtype='i4'))
    g = h.create_group('/Structure/Groups/000000000001')
    g.create_dataset('NODES', data=np.array([4, 0, 2], 'i4'))
    r = h.create_group('/Results')
    r['analysisGroup'] = g
    r['NODES'] = g['NODES']
    r.create_dataset('Set000', data=np.array([[0.000123456, 2.0, 2.0], [1, 1, 1], [3, 3, 3]], 'f4'))
    r.create_dataset('ANALYSED', data=np.array([1, 0, 2], 'i4'))
    r.create_dataset('RESULT_DESCRIPTIONS',
                     data=np.array([b'  Damage', b'SF', b'1/D', b'CritLoadComb'], 'S12'))
    r.create_dataset('RESULT_SELECTIONS', data=np.array([1, 1, 2, 1], 'i4'))
    r.create_dataset('OTHER', data=np.array([[1, 2, 3], [4, 5, 6]], 'f4'))
)PY";

TEST(KrsResultSets, WriterListsANodeAndReadsRowsInsideTheirTables) {
  kvtest::TempDir dir;
  const std::string path = (dir / "L.KRS").string();
  ASSERT_EQ(kvtest::runPython(kListing, {path}).status, 0);
  {
    // Opened for writing because the end of this scope replaces the result set and the selections.
    Hdf5KrsWriter w(path, true, false);
    struct Case {
      int node;
      int result;
      std::vector<std::string> lines;
    };
    // Node 4 is row 0 with flag 1. Its 1/D is derived: 1 / 0.000123456 is about 8100, shown as
    // 8.1e+03. SF and CritLoadComb both hold 2.0 but are printed differently, and the blanks
    // before Damage are gone. The result is 1 for a listed node and -1 for one that is not
    // analysed or does not exist.
    for (const Case& c : std::vector<Case>{
             {4, 1, {"Damage: 0.000123", "SF: 2", "1/D: 8.1e+03", "CritLoadComb: 2.000"}},
             {0, -1, {"Not Analysed"}},
             {2, -1, {"Not Analysed (filtered)"}},
             {3, -1, {"Not Analysed"}},  // no row: not analysed
             {9, -1, {}},                // beyond the structure
         }) {
      SCOPED_TRACE(c.node);
      std::vector<std::string> lines;
      EXPECT_EQ(w.describeNodeResults(c.node, 1.0f, 0, lines), c.result);
      EXPECT_EQ(lines, c.lines);
    }
    std::vector<std::string> none;
    // A missing set returns 0, which keeps it apart from the -1 of a node without results.
    EXPECT_EQ(w.describeNodeResults(4, 1.0f, 1, none), 0);  // no set 1
    EXPECT_TRUE(none.empty());

    std::vector<float> row;
    // Returns the number of values in the row. The table has rows 0 and 1, so row 2 fails with
    // code 6, while a path that does not exist gives code 1.
    EXPECT_EQ(w.readDatasetRow("/Results/OTHER", 1, row), 3);
    EXPECT_EQ(row, (std::vector<float>{4, 5, 6}));
    EXPECT_EQ(w.readDatasetRow("/Results/OTHER", 2, row), 0);
    EXPECT_EQ(w.getOpenError(), 6);
    EXPECT_EQ(w.readDatasetRow("/Results/MISSING", 0, row), 0);
    EXPECT_EQ(w.getOpenError(), 1);

    double buffer[6] = {};
    // readResultRow works on the set chosen by openResultSet, so it fails until that has been
    // called.
    EXPECT_EQ(w.readResultRow(buffer, 0, 1), -1);  // nothing open
    ASSERT_EQ(w.openResultSet(0), 3);
    // Starts at row 1 and reads two rows of three columns, which fills the six doubles: 1, 1, 1,
    // 3, 3, 3.
    EXPECT_EQ(w.readResultRow(buffer, 1, 2), 0);
    EXPECT_EQ(buffer[0], 1.0);
    EXPECT_EQ(buffer[5], 3.0);
    // Rows 2 and 3 are asked for, but the set ends at row 2. The request is refused as a whole.
    EXPECT_EQ(w.readResultRow(buffer, 2, 2), -1);  // one row past the set

    // A whole set from every quantity per row: only the stored ones reach the file.
    const std::vector<float> values{1, 2, 99, 3, 4, 5, 99, 6, 7, 8, 99, 9};
    // Three rows and four quantities need twelve values, so three are refused.
    EXPECT_FALSE(w.writeResultSetFromMatrix({1, 2, 3}, {1, 1, 1}, 0));  // not R x n
    EXPECT_TRUE(w.writeResultSetFromMatrix(values, {1, 1, 0}, 0));
    // The selections need one flag for each of the four quantities. The accepted list turns
    // quantity 2 from derived to absent; the number of stored quantities stays 3 and still fits
    // the width of the set.
    EXPECT_FALSE(w.writeResultSelections({1, 1}));
    EXPECT_TRUE(w.writeResultSelections({1, 1, 0, 1}));
  }
  const auto r = kvtest::runPython(R"PY(
import sys, h5py
with h5py.File(sys.argv[1], 'r') as h:
    print(h['/Results/Set000'][()].tolist(), h['/Results/ANALYSED'][()].tolist(),
          h['/Results/RESULT_SELECTIONS'][()].tolist())
)PY",
                                   {path});
  // Shows the accepted writes and no trace of the two refused ones. ANALYSED is now {1, 1, 0},
  // taken from the matrix call.
  EXPECT_EQ(r.out,
            "[[1.0, 2.0, 3.0], [4.0, 5.0, 6.0], [7.0, 8.0, 9.0]] [1, 1, 0] [1, 1, 0, 1]\n");
}

}  // namespace
