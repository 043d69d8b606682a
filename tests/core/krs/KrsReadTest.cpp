// The load-mixing road of the results-file object against files written by h5py: node groups,
// analysis-group nodes, descriptions and every quantity, stored or derived, bit for bit against
// numpy's single-precision closed forms; and the broken files it must refuse without a crash.
#include <gtest/gtest.h>

#include <cstring>

#include "KrsFixtures.h"
#include "core/krs/Hdf5KrsWriter.h"

using kv::krs::Hdf5KrsWriter;
using kv::krs::KrsNodeGroup;

namespace {

// Copies the bytes of each float into an unsigned of the same four-byte size. Comparing bits is
// stricter than ==, which takes 0 and -0 as equal and would fail on two identical NaNs.
std::vector<unsigned> bitsOf(const std::vector<float>& v) {
  std::vector<unsigned> out(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) std::memcpy(&out[i], &v[i], 4);
  return out;
}

class KrsRead : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp keeps the test body from running, so a fixture script that failed is
  // reported once with its output instead of as a string of read errors.
  void SetUp() override {
    ASSERT_TRUE(krstest::fixtures().ok) << krstest::fixtures().output;
  }
  static std::string path(const char* name) { return krstest::fixtures().path(name); }
};

TEST_F(KrsRead, OpensReadOnlyAndTellsWhetherResultsExist) {
  Hdf5KrsWriter good(path("good"), false, false);
  EXPECT_EQ(good.getOpenError(), 0);
  EXPECT_TRUE(good.hasResults());

  // A file without results still opens with code 0. Callers have to ask hasResults, since the open
  // error does not tell them.
  Hdf5KrsWriter none(path("noresults"), false, false);
  EXPECT_EQ(none.getOpenError(), 0);
  EXPECT_FALSE(none.hasResults());
  std::vector<float> v;
  EXPECT_EQ(none.readResultColumn(0, 0, 1.0f, v), 0);

  // A missing file does not throw from the constructor. The object stays usable and holds code 1
  // and a text.
  Hdf5KrsWriter missing(path("no-such-file"), false, false);
  EXPECT_EQ(missing.getOpenError(), 1);
  EXPECT_FALSE(missing.hasResults());
  EXPECT_FALSE(missing.errorText().empty());
}

TEST_F(KrsRead, ListsNodeGroupsWithTheirNamesNodesAndElements) {
  Hdf5KrsWriter w(path("good"), false, false);
  std::vector<KrsNodeGroup> groups;
  ASSERT_TRUE(w.readGroups(groups)) << w.errorText();
  // The ids are 1, 2 and 4, so a group's place in the vector is not its id. Node lists keep the
  // order of the file and are not sorted.
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].id, 1);
  EXPECT_EQ(groups[0].name, "Left");
  EXPECT_EQ(groups[0].nodes, (std::vector<int>{4, 0, 2, 5, 1, 3}));
  EXPECT_EQ(groups[0].elements, (std::vector<int>{1, 3}));
  EXPECT_EQ(groups[1].id, 2);
  EXPECT_EQ(groups[1].name, "Right");
  EXPECT_TRUE(groups[1].hasNodes);
  EXPECT_FALSE(groups[1].hasElements);  // no ELEMENTS: none, the nodes still read
  EXPECT_TRUE(groups[1].elements.empty());
  EXPECT_EQ(groups[2].id, 4);
  EXPECT_EQ(groups[2].name, "");  // no NAME attribute
  EXPECT_FALSE(groups[2].hasNodes);
  EXPECT_EQ(groups[2].elements, (std::vector<int>{0}));
}

TEST_F(KrsRead, ReadsTheAnalysisGroupAndTheDescriptions) {
  Hdf5KrsWriter w(path("good"), false, false);
  std::vector<int> nodes;
  EXPECT_EQ(w.readAnalysisGroupNodes(nodes), 6);
  EXPECT_EQ(nodes, (std::vector<int>{4, 0, 2, 5, 1, 3}));

  std::vector<int> flags;
  std::vector<std::string> texts, names;
  // In the flags, 0 marks an absent quantity, 1 a stored one and 2 one derived on reading.
  ASSERT_EQ(w.readResultDescriptionsFull(flags, texts, names), 14);
  EXPECT_EQ(flags, (std::vector<int>{1, 1, 2, 2, 0, 1, 2, 2, 2, 1, 1, 2, 2, 0}));
  EXPECT_EQ(texts[0], "   Damage");
  // The full width of the string type: stored without a zero, read back whole and terminated.
  EXPECT_EQ(texts[5], "SPOT det.Result!");
  EXPECT_EQ(std::strlen(texts[5].c_str()), 16u);
  EXPECT_EQ(texts[6], " Log10");
  // Full names of the available quantities only (4 and 13 are absent), untrimmed, in order.
  ASSERT_EQ(names.size(), 12u);
  // Leaving out absent quantities shifts the index of the names: quantity 5 is names[4] because 4
  // is absent, and quantity 12 is names[11].
  EXPECT_EQ(names[0], "Damage");
  EXPECT_EQ(names[4], "SPOT - Detailed Result");
  EXPECT_EQ(names[11], "arctan(Mean Stress/Amplitude Stress)");

  // Without the full descriptions the names come from the short ones, again for the 12 available
  // quantities, so "   Damage" becomes "Damage".
  Hdf5KrsWriter noFull(path("nofull"), false, false);
  ASSERT_EQ(noFull.readResultDescriptionsFull(flags, texts, names), 14);
  ASSERT_EQ(names.size(), 12u);
  EXPECT_EQ(names[0], "Damage");  // leading blanks skipped
  EXPECT_EQ(names[1], "SF_B");
  EXPECT_EQ(names[9], "Mean Stress");
}

TEST_F(KrsRead, EveryQuantityMatchesTheSinglePrecisionClosedForm) {
  // The factor is held as text and as number because the text is part of the lookup key.
  // std::to_string would turn 1.0f into "1.000000", which does not match a key such as "good 2.0 0
  // 7".
  struct Case {
    const char* file;
    const char* factorText;
    float factor;
    int set;
  };
  for (const Case& c : {Case{"good", "1.0", 1.0f, 0}, Case{"good", "2.0", 2.0f, 0},
                        Case{"mintyp1", "1.0", 1.0f, 2}}) {
    Hdf5KrsWriter w(path(c.file), false, false);
    for (int q : {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12}) {
      const std::string key = std::string(c.file) + " " + c.factorText + " " +
                              std::to_string(c.set) + " " + std::to_string(q);
      // at() throws for a key the fixtures do not have, so a quantity without reference values
      // fails the test instead of being passed over.
      const auto& expected = krstest::fixtures().expected.at(key);
      std::vector<float> values;
      EXPECT_EQ(w.readResultColumn(c.set, q, c.factor, values), 6) << key;
      EXPECT_EQ(bitsOf(values), expected) << key;
    }
    std::vector<float> values;
    EXPECT_EQ(w.readResultColumn(c.set, 4, c.factor, values), 0);   // absent
    EXPECT_EQ(w.readResultColumn(c.set, 13, c.factor, values), 0);  // absent
    EXPECT_TRUE(values.empty());
  }
}

TEST_F(KrsRead, DerivedQuantitiesKeepTheirSignRules) {
  // Rows of good.krs: amplitude/mean (0, 0), (3, -3), (0, -1).
  Hdf5KrsWriter w(path("good"), false, false);
  std::vector<float> r, t;
  // Both rows would divide by zero in a plain ratio: row 0 is all zero, and in row 1 amplitude 3
  // and mean -3 add up to 0. The results must still be these finite values.
  ASSERT_EQ(w.readResultColumn(0, 11, 1.0f, r), 6);
  EXPECT_EQ(r[0], -9.99999968e-21f);
  EXPECT_EQ(r[1], -1.00000002e30f);
  ASSERT_EQ(w.readResultColumn(0, 12, 1.0f, t), 6);
  // With amplitude 0 the sign of the mean picks the angle: mean 0 counts as positive and gives 90,
  // mean -1 gives -90.
  EXPECT_EQ(t[0], 90.0f);
  EXPECT_EQ(t[2], -90.0f);
  std::vector<float> d, s;
  // MAXVAL 100 clips 350; factor 2 halves what is above 1e-30 and leaves 1e-31 alone.
  ASSERT_EQ(w.readResultColumn(0, 0, 2.0f, d), 6);
  EXPECT_EQ(d[1], 1.0e-31f);
  EXPECT_EQ(d[2], 100.0f);
  EXPECT_EQ(d[0], 2.5e-3f / 2.0f);
  // MINTYP 1 hands quantity 1 over unchanged as quantity 3.
  Hdf5KrsWriter m(path("mintyp1"), false, false);
  ASSERT_EQ(m.readResultColumn(0, 3, 1.0f, s), 6);
  ASSERT_EQ(m.readResultColumn(0, 1, 1.0f, d), 6);
  EXPECT_EQ(s, d);
  // Without MAXVAL the bound is 1e30, so 350 stays.
  Hdf5KrsWriter noMax(path("nomaxval"), false, false);
  ASSERT_EQ(noMax.readResultColumn(0, 0, 1.0f, d), 6);
  EXPECT_EQ(d[2], 350.0f);
}

TEST_F(KrsRead, AMissingSetOrQuantityReadsNothing) {
  Hdf5KrsWriter w(path("good"), false, false);
  std::vector<float> v;
  // Set and quantity are both tried below and above their range. Each attempt returns 0 and leaves
  // the vector empty, and the code and text checked afterwards belong to the last one, quantity
  // -1.
  EXPECT_EQ(w.readResultColumn(1, 0, 1.0f, v), 0);  // only Set000 exists
  EXPECT_EQ(w.readResultColumn(-1, 0, 1.0f, v), 0);
  EXPECT_EQ(w.readResultColumn(0, 50, 1.0f, v), 0);
  EXPECT_EQ(w.readResultColumn(0, -1, 1.0f, v), 0);
  EXPECT_TRUE(v.empty());
  EXPECT_EQ(w.getOpenError(), 6);
  EXPECT_NE(w.errorText().find("quantity"), std::string::npos);
  // This file does have a set 1, so the same call succeeds here.
  Hdf5KrsWriter three(path("mintyp1"), false, false);
  EXPECT_EQ(three.readResultColumn(1, 0, 1.0f, v), 6);
}

// Each broken file: which read must fail, and a word its error text carries.
TEST_F(KrsRead, BrokenFilesGiveAClearErrorAndNoCrash) {
  // Selects which reader the switch below calls for a case.
  enum Read { Groups, Nodes, Descriptions, Column };
  struct Case {
    const char* file;
    Read read;
    const char* word;
  };
  // A file can appear under several readers because each has to find the damage itself. The word
  // may differ too: a node position past the structure is "beyond" for the analysis group and
  // "outside" for the group list.
  const Case cases[] = {
      {"short_selections", Descriptions, "shorter"},
      {"short_selections", Column, "shorter"},
      {"stored_beyond_columns", Column, "columns"},
      {"node_beyond", Nodes, "beyond"},
      {"node_beyond", Groups, "outside"},
      {"bad_group_name", Groups, "twelve-digit"},
      {"long_name", Groups, "NAME"},
      {"array_name", Groups, "NAME"},
      {"dangling", Groups, "dangling"},
      {"group_is_dataset", Groups, "not a group"},
      {"float_nodes", Nodes, "ints"},
      {"float_nodes", Groups, "ints"},
      {"int_set", Column, "float"},
      {"int_descriptions", Descriptions, "fixed-length"},
      {"huge_nodes", Nodes, "ints"},
      {"huge_set", Column, "float"},
      {"rows_disagree", Column, "row"},
      {"full_longer", Descriptions, "longer"},
  };
  for (const Case& c : cases) {
    // A new object for each case keeps the error of one file from being taken for that of the
    // next.
    Hdf5KrsWriter w(path(c.file), false, false);
    // These files open without error; the damage is noticed when the affected data is read.
    ASSERT_EQ(w.getOpenError(), 0) << c.file;
    bool failed = false;
    std::vector<KrsNodeGroup> groups;
    std::vector<int> ints, flags;
    std::vector<std::string> texts, names;
    std::vector<float> values;
    // For groups, nodes and columns, failing also means that the output is empty, so no half-read
    // data reaches the caller. Descriptions are judged by the returned count.
    switch (c.read) {
      case Groups: failed = !w.readGroups(groups) && groups.empty(); break;
      case Nodes: failed = w.readAnalysisGroupNodes(ints) == 0 && ints.empty(); break;
      case Descriptions: failed = w.readResultDescriptionsFull(flags, texts, names) == 0; break;
      case Column: failed = w.readResultColumn(0, 0, 1.0f, values) == 0 && values.empty(); break;
    }
    EXPECT_TRUE(failed) << c.file;
    EXPECT_NE(w.getOpenError(), 0) << c.file;
    EXPECT_NE(w.errorText().find(c.word), std::string::npos) << c.file << ": " << w.errorText();
  }
}

}  // namespace
