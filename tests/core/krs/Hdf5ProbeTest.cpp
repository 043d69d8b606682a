// Results files whose bytes make HDF5 1.10 itself read outside its memory (found by the
// results-file fuzz harness; h5py dies on them too) are refused at their open, after a child
// has read them and died, and the program goes on: the well-formed file of the same harness
// still opens and reads, and a file this process wrote needs no child again.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "core/krs/Hdf5Access.h"
#include "core/krs/Hdf5FileRegistry.h"
#include "core/krs/Hdf5KrsWriter.h"
#include "core/krs/Hdf5Probe.h"
#include "support/TempDir.h"

namespace {

const std::filesystem::path kCorpus = KOLVAR_KRS_FUZZ_CORPUS;

TEST(Hdf5Probe, FilesThatKillTheLibraryAreRefusedAtTheirOpen) {
  kvtest::TempDir dir;
  for (const char* name : {"crash-vlen-native-read-segv", "crash-vlen-global-heap-segv"}) {
    SCOPED_TRACE(name);
    const std::filesystem::path file = dir / (std::string(name) + ".krs");
    std::filesystem::copy_file(kCorpus / name, file);
    kv::krs::Hdf5KrsWriter w(file.string(), false, false);
    EXPECT_NE(w.getOpenError(), 0);
    std::vector<int> flags;
    std::vector<std::string> texts, names;
    EXPECT_EQ(w.readResultDescriptionsFull(flags, texts, names), 0);
    EXPECT_TRUE(texts.empty());
    // The other interface refuses it as well, by its exception.
    EXPECT_THROW(kv::krs::Hdf5CppFile(file.string(), false, false), H5::Exception);
  }
  // The file the damaged ones were mutated from reads as ever.
  const std::filesystem::path good = dir / "good.krs";
  std::filesystem::copy_file(kCorpus / "seed-results", good);
  kv::krs::Hdf5KrsWriter w(good.string(), false, false);
  ASSERT_EQ(w.getOpenError(), 0);
  std::vector<int> flags;
  std::vector<std::string> texts, names;
  EXPECT_EQ(w.readResultDescriptionsFull(flags, texts, names), 5);
  EXPECT_EQ(texts.size(), 5u);
}

TEST(Hdf5Probe, TheChildsEndDecides) {
  EXPECT_FALSE(kv::krs::Hdf5ReadsInChild([]() -> hid_t {
    std::raise(SIGSEGV);
    return -1;
  }));
  // A file that does not open is no danger: the open in the program's process fails by itself.
  EXPECT_TRUE(kv::krs::Hdf5ReadsInChild([]() -> hid_t { return -1; }));
  EXPECT_TRUE(kv::krs::Hdf5FileIsSafeToOpen("/no/such/file.krs"));
  // A file this process made and closed is answered without a child: a child that could not
  // start (no more processes) would refuse it otherwise.
  kvtest::TempDir dir;
  const std::string made = (dir / "made.krs").string();
  {
    kv::krs::Hdf5File f(made, true, true);
    ASSERT_GE(f.getFileId(), 0);
    const int values[3] = {1, 2, 3};
    ASSERT_EQ(f.createIntArray(f.getFileId(), "A", values, 3), 3);
  }
  EXPECT_TRUE(kv::krs::Hdf5FileIsSafeToOpen(made));
  kv::krs::Hdf5File again(made, false, false);
  std::vector<int> read;
  EXPECT_EQ(again.readIntArray("/A", read), 3);
}

}  // namespace
