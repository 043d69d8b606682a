// The open-file registry: shared objects per path and flags, no object freed under a holder,
// clear errors for conflicting opens; and the object-oriented file's routines.
#include <gtest/gtest.h>

#include "core/krs/Hdf5FileRegistry.h"
#include "support/TempDir.h"

using namespace kv::krs;

namespace {

// The local file object is gone when the function returns, so the registry later opens a finished
// file that nobody else holds.
void makeFile(const std::string& path) {
  Hdf5File f(path, true, true);
  const int v[] = {7, 8, 9};
  f.createIntArray(f.getFileId(), "I", v, 3);
}

TEST(Hdf5FileRegistry, HoldersShareOneObjectThatOutlivesClosePath) {
  kvtest::TempDir dir;
  const std::string path = (dir / "R.KRS").string();
  makeFile(path);
  Hdf5FileRegistry reg;
  auto a = reg.openFile(path, false, false);
  auto b = reg.openFile(path, false, false);
  ASSERT_TRUE(a);
  EXPECT_EQ(a.get(), b.get());
  EXPECT_EQ(a->getErrorCode(), 0);

  std::string why;
  // A conflict is answered with a null pointer and a reason, not with an exception, so callers
  // must test the pointer before they use it.
  EXPECT_EQ(reg.openFile(path, true, false, &why), nullptr);  // other flags while held
  EXPECT_NE(why.find("other flags"), std::string::npos);
  EXPECT_EQ(reg.openCppFile(path, false, false, &why), nullptr);  // other interface while held
  EXPECT_NE(why.find("core interface"), std::string::npos);

  // closePath doesn't take the file away from its holders: b still reads. The path counts as free
  // only after both pointers are reset, and the other interface can have it only then.
  reg.closePath(path);
  std::vector<int> v;
  EXPECT_EQ(b->readIntArray("/I", v), 3);  // still open for its holders
  EXPECT_EQ(v, (std::vector<int>{7, 8, 9}));
  a.reset();
  b.reset();
  EXPECT_FALSE(reg.isHeld(path));

  // Released: the object-oriented interface may have it now, and then the core one not.
  auto cpp = reg.openCppFile(path, false, false);
  ASSERT_TRUE(cpp);
  EXPECT_EQ(cpp->readIntArray("/I"), (std::vector<int>{7, 8, 9}));
  EXPECT_EQ(cpp->readIntAt("/I", 2), 9);
  EXPECT_EQ(reg.openFile(path, false, false, &why), nullptr);
  EXPECT_EQ(reg.openCppFile(path, false, false).get(), cpp.get());
  cpp.reset();
  // Write access succeeds because cpp was released first; while it was held, the core interface
  // was refused.
  auto again = reg.openFile(path, true, false);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->getErrorCode(), 0);
  EXPECT_TRUE(again->isWrite());
}

TEST(Hdf5FileRegistry, FilesThatDoNotOpenAreReportedByEachInterfaceInItsWay) {
  kvtest::TempDir dir;
  const std::string path = (dir / "none.KRS").string();
  Hdf5FileRegistry reg;
  auto f = reg.openFile(path, false, false);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->getErrorCode(), 1);
  // The core interface returns an object even for a missing file, and that object holds the path.
  // Without this reset the next call would meet a conflict and return null instead of throwing.
  f.reset();
  EXPECT_THROW(reg.openCppFile(path, false, false), H5::Exception);
  EXPECT_FALSE(reg.isHeld(path));
  reg.closePath("never opened");
  EXPECT_EQ(&fileRegistry(), &fileRegistry());
}

TEST(Hdf5FileRegistry, ObjectFileRoutinesWriteAndProbe) {
  kvtest::TempDir dir;
  const std::string path = (dir / "C.KRS").string();
  Hdf5CppFile f(path, true, true);
  EXPECT_TRUE(f.exists("/"));
  EXPECT_FALSE(f.exists("/Structure/Nodes"));
  H5::Group g = f.createGroup("/G");
  // A second creation throws here, unlike Hdf5File::createGroup, which returns 0 and leaves the
  // group as it is.
  EXPECT_THROW(f.createGroup("/G"), H5::Exception);
  setStringAttribute(g, "NAME", "Longer name");
  // The shorter text must also shrink the stored type, from 11 bytes to 2, so replacing a value
  // has to replace its type too.
  setStringAttribute(g, "NAME", "AB");
  std::string name;
  ASSERT_TRUE(getStringAttribute(g, "NAME", name));
  EXPECT_EQ(name, "AB");
  EXPECT_EQ(g.openAttribute("NAME").getDataType().getSize(), 2u);
  setIntAttribute(g, "MERGETYP", 4);
  setIntAttribute(g, "MERGETYP", 5);
  int v = 0;
  ASSERT_TRUE(readIntAttribute(g.getId(), "MERGETYP", v));
  EXPECT_EQ(v, 5);
  const double d[] = {1.5, 2.5};
  f.writeDoubleArray(d, "/G/D", 2);
  Hdf5Dims dims = f.getDims("/G/D");
  EXPECT_EQ(dims.rank, 1);
  EXPECT_EQ(dims.extents[0], 2u);
  EXPECT_TRUE(f.setRootAttribute("CREATOR", "me"));
  f.unlinkIfExists("/G/D");
  // Removing a path that is already gone must do nothing, so callers need not probe first.
  f.unlinkIfExists("/G/D");
  EXPECT_FALSE(f.exists("/G/D"));
}

}  // namespace
