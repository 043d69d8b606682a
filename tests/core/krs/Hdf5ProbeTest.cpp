// Results files whose bytes make HDF5 1.10 itself read outside its memory (found by the
// results-file fuzz harness; h5py dies on them too) are refused at their open, after a child
// has read them and died, and the program goes on: the well-formed file of the same harness
// still opens and reads, and a file this process wrote needs no child again.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <vector>

#include "core/krs/Hdf5Access.h"
#include "core/krs/Hdf5FileRegistry.h"
#include "core/krs/Hdf5KrsWriter.h"
#include "core/krs/Hdf5Probe.h"
#include "support/SlowStorage.h"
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

// What a child of this test reports: whether the open was refused, and how much memory it held
// at most (its own pages, the ones it inherited included).
struct OpenInChild {
  bool refused = false;
  bool ended = false;
  long maxResidentKb = 0;
  std::chrono::steady_clock::duration took{};
};

// Opens the results file as the load-mixing page does (the open, then the full descriptions) in a
// child that works in `folder`, so that every process it starts is found there. The child's
// address space is capped far above the bound the callers check, so that a reader that takes
// what the file claims fails there rather than taking the machine's memory.
OpenInChild openInChild(const std::filesystem::path& file, const std::filesystem::path& folder) {
  OpenInChild r;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(3);
    rlimit cap{4ull << 30, 4ull << 30};
    ::setrlimit(RLIMIT_AS, &cap);
    kv::krs::Hdf5KrsWriter w(file.string(), false, false);
    std::vector<int> flags;
    std::vector<std::string> texts, names;
    const bool read = w.getOpenError() == 0 && w.readResultDescriptionsFull(flags, texts, names) > 0;
    ::_exit(read ? 1 : 0);
  }
  int status = 0;
  rusage usage{};
  if (pid > 0 && ::wait4(pid, &status, 0, &usage) == pid) {
    r.ended = WIFEXITED(status);
    r.refused = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    r.maxResidentKb = usage.ru_maxrss;
  }
  r.took = std::chrono::steady_clock::now() - start;
  return r;
}

long residentKb() {
  rusage self{};
  ::getrusage(RUSAGE_SELF, &self);
  return self.ru_maxrss;
}

// A file of 17 KB whose variable-length texts claim 128 MB each, and one whose global heap holds
// an object of size 0 that the library reads without end: each open is refused within seconds,
// the memory of the process that opens stays within 100 MB of what it began with, and no
// process of the open is left behind.
TEST(Hdf5Probe, FilesThatClaimHugeTextsOrSpinAreRefusedQuicklyAndSmall) {
  for (const char* name : {"texts-claim-128mb-each", "spin-heap-free-object-of-size-0"}) {
    SCOPED_TRACE(name);
    kvtest::TempDir dir;
    const std::filesystem::path file = dir / (std::string(name) + ".krs");
    std::filesystem::copy_file(kCorpus / name, file);
    const long before = residentKb();
    const OpenInChild r = openInChild(file, dir.path());
    ASSERT_TRUE(r.ended) << "the opening process died";
    EXPECT_TRUE(r.refused);
    EXPECT_LT(r.maxResidentKb, before + 100 * 1024) << "KB at most";
    EXPECT_LT(r.took, std::chrono::seconds(30));
    EXPECT_EQ(kvtest::processesLeftIn(dir.path()), std::vector<int>{});
  }
  // The file they were made from still opens and reads.
  kvtest::TempDir dir;
  std::filesystem::copy_file(kCorpus / "seed-results", dir / "good.krs");
  const OpenInChild good = openInChild(dir / "good.krs", dir.path());
  EXPECT_TRUE(good.ended && !good.refused);
}

// The probe of a file that spins can be cancelled (from a worker's Cancel), answers Cancelled
// within a moment and keeps no answer for the file; and when the process that opens such a file
// is killed, the probe's child dies with it instead of spinning out its limit alone.
TEST(Hdf5Probe, TheProbeIsCancelledOrDiesWithItsParent) {
  kvtest::TempDir dir;
  const std::filesystem::path file = dir / "spin.krs";
  std::filesystem::copy_file(kCorpus / "spin-heap-free-object-of-size-0", file);
  for (int round = 0; round < 2; ++round) {
    const auto start = std::chrono::steady_clock::now();
    const auto cancel = [&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(200); };
    EXPECT_EQ(kv::krs::Hdf5ProbeFile(file.string(), cancel), kv::krs::Hdf5ProbeAnswer::Cancelled) << round;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3)) << round;
  }

  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t opener = ::fork();
  ASSERT_GE(opener, 0);
  if (opener == 0) {
    ::close(ready[0]);
    if (::chdir(dir.path().c_str()) != 0 || ::write(ready[1], "r", 1) != 1) ::_exit(3);
    kv::krs::Hdf5KrsWriter w(file.string(), false, false);
    ::_exit(0);
  }
  ::close(ready[1]);
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::close(ready[0]);
  // The opener and its probe's child, both in the folder.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (kvtest::processesLeftIn(dir.path(), 0).size() < 2 && std::chrono::steady_clock::now() < until) {
  }
  ASSERT_EQ(kvtest::processesLeftIn(dir.path(), 0).size(), 2u);
  ::kill(opener, SIGKILL);
  int status = 0;
  ASSERT_EQ(::waitpid(opener, &status, 0), opener);
  const std::vector<int> left = kvtest::processesLeftIn(dir.path(), 3000);
  EXPECT_EQ(left, std::vector<int>{});
  for (int pid : left) ::kill(pid, SIGKILL);
}

// A good file on storage as slow as a network share's: the probe reads it as long as its reading
// takes, longer than a limit set by the file's size allows (5 s for a file this small), and
// finds it safe; it tells how far it got on the way.
TEST(Hdf5Probe, AGoodFileOnSlowStorageIsNeverRefusedForItsSize) {
  kvtest::TempDir dir;
  const std::string file = (dir / "slow.krs").string();
  {
    // Written by the library outside this program's writers, so that the open must probe it.
    kv::krs::Hdf5Id f(H5Fcreate(file.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, H5P_DEFAULT));
    ASSERT_TRUE(f.valid());
    const hsize_t n = 1u << 18;
    std::vector<float> values(n, 0.5f);
    for (const char* name : {"A", "B", "C"}) {
      kv::krs::Hdf5Id space(H5Screate_simple(1, &n, nullptr));
      kv::krs::Hdf5Id ds(H5Dcreate2(f, name, H5T_NATIVE_FLOAT, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
      ASSERT_GE(H5Dwrite(ds, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data()), 0);
    }
  }
  std::vector<int> told;
  const auto begun = std::chrono::steady_clock::now();
  kv::krs::Hdf5ProbeAnswer answer;
  {
    // 3 MiB at 480 KB/s: more than six seconds.
    kvtest::SlowStorage slow(dir.path(), 480e3);
    answer = kv::krs::Hdf5ProbeFile(file, {}, [&](int percent) { told.push_back(percent); });
  }
  const auto took = std::chrono::steady_clock::now() - begun;
  EXPECT_EQ(answer, kv::krs::Hdf5ProbeAnswer::Safe);
  EXPECT_GT(took, std::chrono::seconds(6)) << "the storage was not slow";
  ASSERT_GE(told.size(), 2u);
  EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
  EXPECT_GE(told.back(), 60);
  EXPECT_LE(told.back(), 99);
}

}  // namespace
