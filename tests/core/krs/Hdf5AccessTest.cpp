// The typed HDF5 layer: attribute rules, the element, row and variable-length routines, and the
// failure codes and results that callers depend on.
#include <gtest/gtest.h>

#include <cstring>

#include "core/krs/Hdf5Access.h"
#include "support/TempDir.h"

using namespace kv::krs;

namespace {

// A failed open throws nothing: the object stays usable, its error code tells what happened, and
// later probes and reads answer false or 0.
TEST(Hdf5Access, AMissingFileGivesErrorOneAndNoFile) {
  kvtest::TempDir dir;
  Hdf5File f((dir / "none.h5").string(), false, false);
  EXPECT_EQ(f.getErrorCode(), 1);
  EXPECT_LT(f.getFileId(), 0);
  EXPECT_FALSE(f.pathExists("/"));
  std::vector<int> v;
  EXPECT_EQ(f.readIntArray("/x", v), 0);
  EXPECT_TRUE(checkHdf5Version());
}

// A path exists when every step of it is a link to an object and the last names one: a
// dataset in the middle, a dangling soft link, a missing group or a doubled separator say no.
TEST(Hdf5Access, PathsExistOnlyWhenEveryStepDoes) {
  kvtest::TempDir dir;
  Hdf5File f((dir / "p.h5").string(), true, true);
  ASSERT_EQ(f.getErrorCode(), 0);
  const hid_t file = f.getFileId();
  ASSERT_EQ(f.createGroup(file, "/G"), 0);
  ASSERT_EQ(f.createGroup(file, "/G/H"), 0);
  {
    const hsize_t two = 2;
    Hdf5Id space(H5Screate_simple(1, &two, nullptr));
    Hdf5Id d(H5Dcreate2(file, "/G/D", H5T_NATIVE_INT, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
    ASSERT_TRUE(d.valid());
  }
  // The link leads back to the group that holds it, so "/G/S/S/H" passes through it twice and
  // still has to end at "/G/H".
  ASSERT_GE(H5Lcreate_soft("/G", file, "/G/S", H5P_DEFAULT, H5P_DEFAULT), 0);
  // HDF5 creates a soft link without looking for its target, which is how this dangling one comes
  // about.
  ASSERT_GE(H5Lcreate_soft("/nowhere", file, "/G/X", H5P_DEFAULT, H5P_DEFAULT), 0);
  Hdf5Id g(f.openGroup(file, "/G"));
  ASSERT_TRUE(g.valid());
  // A path without a leading slash starts at loc: "D" from g is "/G/D", while "Y/D" from g fails
  // at its first step. One trailing slash is accepted, a doubled one is not.
  const struct {
    hid_t loc;
    const char* path;
    bool exists;
  } cases[] = {
      {file, "/", true},       {file, "/G", true},       {file, "/G/H", true},
      {file, "/G/D", true},    {file, "/G/D/", true},    {file, "G/D", true},
      {g, "D", true},          {g, "H", true},           {file, "/G/S/D", true},
      {file, "/G/S/S/H", true}, {file, "/G/D/x", false}, {file, "/G/X", false},
      {file, "/G/X/y", false}, {file, "/G/Y", false},    {file, "/Y/D", false},
      {file, "/G//D", false},  {file, "//G", false},     {g, "Y/D", false},
  };
  for (const auto& c : cases) EXPECT_EQ(f.pathExists(c.loc, c.path), c.exists) << c.path;
}

// Attributes of an object and of the file follow opposite rules. writeIntAttribute leaves a value
// that is there and returns kKeptExisting, while setFileAttribute overwrites. A caller that has to
// change an object's attribute can't do so by writing it again.
TEST(Hdf5Access, AttributesKeepTheirFirstValueAndSaySo) {
  kvtest::TempDir dir;
  Hdf5File f((dir / "a.h5").string(), true, true);
  ASSERT_EQ(f.getErrorCode(), 0);
  EXPECT_TRUE(f.pathExists(f.getFileId(), "/"));
  EXPECT_EQ(f.createGroup(f.getFileId(), "/G"), 0);
  EXPECT_EQ(f.createGroup(f.getFileId(), "/G"), 0);  // exists: left as it is
  Hdf5Id g(f.openGroup(f.getFileId(), "/G"));
  ASSERT_TRUE(g.valid());
  EXPECT_EQ(writeIntAttribute(g, "MERGETYP", 4), AttrWrite::kWritten);
  EXPECT_EQ(writeIntAttribute(g, "MERGETYP", 5), AttrWrite::kKeptExisting);
  int v = 0;
  ASSERT_TRUE(readIntAttribute(g, "MERGETYP", v));
  EXPECT_EQ(v, 4);
  // The 7 is a marker: a failed read must leave the caller's value alone, so a default set
  // beforehand survives.
  float x = 7.0f;
  EXPECT_FALSE(readFloatAttribute(g, "ABSENT", x));
  EXPECT_EQ(x, 7.0f);  // unchanged

  // File attributes are replaced: the second value wins.
  EXPECT_TRUE(f.setFileAttribute("CREATOR", "one"));
  // The new text is longer than the old one, six characters against three, so a value squeezed
  // into the old fixed-length type would come back cut.
  EXPECT_TRUE(f.setFileAttribute("CREATOR", "second"));
  std::string creator;
  f.getFileAttribute("CREATOR", creator);
  EXPECT_EQ(creator, "second");

  // A width cuts or pads with zero bytes; without one the type is the value's length.
  struct Case {
    const char* name;
    const char* value;
    int size;
    std::size_t typeSize;
    const char* bytes;
  };
  // Width 5 stores "abc" and two zero bytes, width 2 stores "ab", and width 0 takes the length of
  // the value, 3.
  for (const Case& c : {Case{"W5", "abc", 5, 5, "abc\0\0"}, Case{"W0", "abc", 0, 3, "abc"},
                        Case{"W2", "abc", 2, 2, "ab"}}) {
    ASSERT_EQ(writeStringAttribute(g, c.name, c.value, c.size), AttrWrite::kWritten);
    Hdf5Id a(H5Aopen(g, c.name, H5P_DEFAULT));
    Hdf5Id t(H5Aget_type(a));
    EXPECT_EQ(H5Tget_size(t), c.typeSize) << c.name;
    std::vector<char> buf(c.typeSize);
    // Reading with the attribute's own type converts nothing, so the comparison sees the stored
    // bytes, padding included.
    H5Aread(a, t, buf.data());
    EXPECT_EQ(std::memcmp(buf.data(), c.bytes, c.typeSize), 0) << c.name;
    std::string back;
    ASSERT_TRUE(readStringAttribute(g, c.name, back));
    // The padding must not reach the caller: for W5 the expected text is "abc", three characters
    // and not five.
    EXPECT_EQ(back, std::string(c.value).substr(0, c.size > 0 ? c.size : 3));
  }
}

TEST(Hdf5Access, ElementsRowsAndSequencesReadBackAndFailuresAreReported) {
  kvtest::TempDir dir;
  Hdf5File f((dir / "d.h5").string(), true, true);
  hid_t file = f.getFileId();
  const float m[] = {1, 2, 3, 4, 5, 6};
  // The column count comes before the row count, so 3, 2 makes two rows of three. The result is
  // the number of values, 6.
  EXPECT_EQ(f.createFloatMatrix(file, "M", m, 3, 2), 6);
  std::vector<float> all;
  int cols = 0, rows = 0;
  EXPECT_EQ(f.readFloatMatrix("/M", all, cols, rows), 6);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(cols, 3);
  std::vector<float> row;
  // Rows count from 0: row 1 of the six values is 4, 5, 6.
  EXPECT_EQ(f.readFloatRow(1, "/M", row), 3);
  EXPECT_EQ(row, (std::vector<float>{4, 5, 6}));
  const float r0[] = {9, 8, 7};
  EXPECT_EQ(f.writeFloatRow(0, "/M", r0, 3), 3);
  EXPECT_EQ(f.readFloatRow(0, "/M", row), 3);
  EXPECT_EQ(row, (std::vector<float>{9, 8, 7}));

  const int ints[] = {10, 20, 30};
  EXPECT_EQ(f.createIntArray(file, "I", ints, 3), 3);
  const int twenty2 = 22;
  EXPECT_EQ(f.writeIntElement(1, "/I", &twenty2), 1);
  int e = 0;
  EXPECT_EQ(f.readIntElement(1, "/I", e), 1);
  EXPECT_EQ(e, 22);
  EXPECT_EQ(f.writeIntElement(3, "/I", &twenty2), 0);  // beyond the extent: not written

  const float fl[] = {0.5f, 1.5f};
  // This routine answers 1 for success, not the number of values as createIntArray does, so the
  // two results can't be checked in the same way.
  EXPECT_EQ(f.createFloatArrayInFile("/F", fl, 2), 1);
  float at = 0;
  EXPECT_EQ(f.readFloatAt("/F", 1, at), 1);
  EXPECT_EQ(at, 1.5f);
  // The code is 0 here although the write beyond the extent returned 0 above, so callers have to
  // look at results as well as at the code.
  EXPECT_EQ(f.getErrorCode(), 0);

  // Failures: each with its code, none reported as a success.
  struct Fail {
    const char* what;
    int result;
    int code;
  };
  std::vector<int> iv;
  float fv = 3.0f;
  // The calls run from left to right while the array is being built, so each result is captured
  // before the loop looks at it.
  const Fail fails[] = {
      {"int row beyond", f.readIntRow(5, "/M", iv), 8},   // also a float dataset
      {"float row beyond", f.readFloatRow(2, "/M", row), 8},
      {"float at beyond", f.readFloatAt("/F", 2, fv), 8},
      {"int array of floats", f.readIntArray("/F", iv), 8},
      {"float element missing", f.writeFloatElement(0, "/none", &fv), 6},
      {"row of missing", f.writeFloatRow(0, "/none", r0, 3), 1},
      {"read missing", f.readFloatArray("/none", all), 1},
  };
  for (const Fail& c : fails) {
    EXPECT_EQ(c.result, 0) << c.what;
  }
  // The file object holds one code at a time, so each code is read right after the call that sets
  // it. A missing path gives 6 from the element writer but 1 from the row writer.
  f.setErrorCode(0);
  f.readFloatRow(2, "/M", row);
  EXPECT_EQ(f.getErrorCode(), 8);
  f.writeFloatElement(0, "/none", &fv);
  EXPECT_EQ(f.getErrorCode(), 6);
  f.writeFloatRow(0, "/none", r0, 3);
  EXPECT_EQ(f.getErrorCode(), 1);

  // Variable-length floats: one sequence per element, an empty one included.
  {
    hsize_t n = 3;
    Hdf5Id space(H5Screate_simple(1, &n, nullptr));
    Hdf5Id type(H5Tvlen_create(H5T_NATIVE_FLOAT));
    Hdf5Id ds(H5Dcreate2(file, "V", type, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
    ASSERT_TRUE(ds.valid());
  }
  const float seq[] = {1.25f, 2.5f, 3.75f};
  // The writer returns 1 for a stored row whatever its length, so the empty row 2 also gives 1.
  // Row 3 lies beyond the three elements and gives 0.
  EXPECT_EQ(f.writeFloatVlenRow(0, "/V", 3, seq), 1);
  EXPECT_EQ(f.writeFloatVlenRow(2, "/V", 0, nullptr), 1);
  EXPECT_EQ(f.writeFloatVlenRow(3, "/V", 1, seq), 0);
  std::vector<float> back;
  EXPECT_EQ(f.readFloatVlenRow("/V", 0, back), 3);
  EXPECT_EQ(back, (std::vector<float>{1.25f, 2.5f, 3.75f}));
  // The vector still holds three floats from the read before. An empty sequence must clear it, and
  // the 0 returned here means no values, not a failure.
  EXPECT_EQ(f.readFloatVlenRow("/V", 2, back), 0);
  EXPECT_TRUE(back.empty());
}

}  // namespace
