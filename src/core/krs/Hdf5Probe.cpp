#include "core/krs/Hdf5Probe.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <tuple>
#include <vector>

#include "core/krs/Hdf5Access.h"
#include "office/LimitedChild.h"

namespace kv::krs {

namespace {

constexpr int kMostObjects = 1000000;
// Small enough that a slab of slow storage (a network share) comes in well within the parent's
// wait between two reports.
constexpr std::uint64_t kSlabBytes = 4u << 20;

// How far the child's read got: the stored bytes of the datasets read so far, and one for
// every object, told to the parent as it grows.
std::uint64_t g_done = 0;
void advance(std::uint64_t bytes) {
  g_done += bytes;
  office::ReportChildProgress(g_done);
}

// A read that failed because the file asked for more memory than the child has, or than its
// size allows: the same read in the program would take that memory, so the file is unsafe.
struct FailedForMemory {};

void failIfForMemory() {
  if (hdf5FailedForMemory()) throw FailedForMemory{};
}

// One attribute read whole in the memory type the library gives for its own (texts of any
// length, arrays): what the attribute readers allocate, at most. The readers' own memory types
// follow; a damaged attribute ends nothing, one that wants more memory than there is does.
void readAttributeWhole(hid_t object, const char* name) {
  Hdf5Id attr(H5Aopen(object, name, H5P_DEFAULT));
  Hdf5Id type(attr.valid() ? H5Aget_type(attr) : -1);
  Hdf5Id space(attr.valid() ? H5Aget_space(attr) : -1);
  if (!type.valid() || !space.valid() || H5Tequal(type, H5T_STD_REF_OBJ) > 0) return;
  Hdf5Id mem(H5Tget_class(type) == H5T_BITFIELD ? H5Tcopy(type) : H5Tget_native_type(type, H5T_DIR_DEFAULT));
  const hssize_t count = H5Sget_simple_extent_npoints(space);
  const std::size_t element = mem.valid() ? H5Tget_size(mem) : 0;
  // An attribute lives in its object's header: beyond a megabyte it is damage, not data.
  if (count < 0 || element == 0 || static_cast<std::uint64_t>(count) * element > (1u << 20)) return;
  std::vector<unsigned char> buffer(static_cast<std::size_t>(count) * element + 1, 0);
  if (H5Aread(attr, mem, buffer.data()) < 0) {
    failIfForMemory();
    return;
  }
  if (H5Tdetect_class(mem, H5T_VLEN) > 0 || H5Tis_variable_str(mem) > 0)
    H5Dvlen_reclaim(mem, space, H5P_DEFAULT, buffer.data());
}

// Every attribute by its index: a damaged one ends no iteration, the next is read all the same.
void readAttributes(hid_t object) {
  H5O_info_t info{};
  if (H5Oget_info2(object, &info, H5O_INFO_NUM_ATTRS) < 0) return;
  for (hsize_t i = 0; i < info.num_attrs && i < 4096; ++i) {
    char name[kStringAttributeSize + 1] = {};
    if (H5Aget_name_by_idx(object, ".", H5_INDEX_NAME, H5_ITER_NATIVE, i, name, sizeof name, H5P_DEFAULT) < 0)
      continue;
    readAttributeWhole(object, name);
    std::string text;
    int value = 0;
    float f = 0.0f;
    readStringAttribute(object, name, text);
    readIntAttribute(object, name, value);
    readFloatAttribute(object, name, f);
  }
}

// The memory types the readers read a dataset of this file type in (none for other kinds): the
// conversions differ, and so do the library's paths through the file's bytes.
std::vector<Hdf5Id> readerTypes(hid_t fileType) {
  std::vector<Hdf5Id> types;
  switch (H5Tget_class(fileType)) {
    case H5T_INTEGER:
      types.emplace_back(H5Tcopy(H5T_NATIVE_INT));
      types.emplace_back(H5Tcopy(H5T_NATIVE_UINT));
      break;
    case H5T_FLOAT: types.emplace_back(H5Tcopy(H5T_NATIVE_FLOAT)); break;
    case H5T_STRING:
      if (H5Tis_variable_str(fileType) > 0) {
        Hdf5Id t(H5Tcopy(H5T_C_S1));
        H5Tset_size(t, H5T_VARIABLE);
        types.push_back(std::move(t));
      } else {
        types.emplace_back(H5Tcopy(fileType));
      }
      break;
    case H5T_VLEN: {
      // Texts stored as variable-length characters in the file's own character type, and
      // variable-length rows of floats.
      types.emplace_back(H5Tget_native_type(fileType, H5T_DIR_DEFAULT));
      Hdf5Id base(H5Tget_super(fileType));
      if (base.valid() && H5Tget_class(base) == H5T_FLOAT) types.emplace_back(H5Tvlen_create(H5T_NATIVE_FLOAT));
      break;
    }
    default: break;
  }
  return types;
}

// One read of the dataset in `memType`: whole (as the readers read it) when it fits a slab,
// else slab by slab along its first extent. `storedElement`: the bytes of an element in the
// file, told as progress for each slab read (0: the dataset's bytes were told already).
void readAs(hid_t ds, hid_t memType, std::size_t storedElement) {
  const std::size_t element = std::max<std::size_t>(H5Tget_size(memType), 1);
  std::vector<hsize_t> dims;
  int rank = 1;
  if (!checkedExtents(ds, 1, element, dims)) {
    rank = 2;
    if (!checkedExtents(ds, 2, element, dims)) return;
  }
  if (dims[0] == 0) return;
  const std::uint64_t rowValues = rank == 2 ? std::max<hsize_t>(dims[1], 1) : 1;
  const std::uint64_t rowsPerSlab = std::max<std::uint64_t>(1, kSlabBytes / (rowValues * element));
  Hdf5Id fileSpace(H5Dget_space(ds));
  if (!fileSpace.valid()) return;
  const bool variable = H5Tdetect_class(memType, H5T_VLEN) > 0 || H5Tis_variable_str(memType) > 0;
  // Variable-length data under the readers' bound: what the file's size allows, no more.
  const Hdf5VlenBudget budget(ds);
  const hid_t dxpl = variable ? budget.dxpl() : H5P_DEFAULT;
  std::vector<unsigned char> buffer;
  if (dims[0] <= rowsPerSlab) {
    buffer.assign(static_cast<std::size_t>(dims[0] * rowValues * element), 0);
    if (H5Dread(ds, memType, H5S_ALL, H5S_ALL, dxpl, buffer.data()) < 0) {
      if (budget.refused()) throw FailedForMemory{};
      failIfForMemory();
    } else if (variable) {
      H5Dvlen_reclaim(memType, fileSpace, dxpl, buffer.data());
    }
    advance(dims[0] * rowValues * storedElement);
    return;
  }
  for (hsize_t first = 0; first < dims[0]; first += rowsPerSlab) {
    hsize_t start[2] = {first, 0};
    hsize_t count[2] = {std::min<hsize_t>(rowsPerSlab, dims[0] - first), rank == 2 ? dims[1] : 1};
    if (H5Sselect_hyperslab(fileSpace, H5S_SELECT_SET, start, nullptr, count, nullptr) < 0) return;
    Hdf5Id memSpace(H5Screate_simple(rank, count, nullptr));
    if (!memSpace.valid()) return;
    buffer.assign(static_cast<std::size_t>(count[0] * rowValues * element), 0);
    if (H5Dread(ds, memType, memSpace, fileSpace, dxpl, buffer.data()) < 0) {
      if (budget.refused()) throw FailedForMemory{};
      failIfForMemory();
      return;
    }
    if (variable) H5Dvlen_reclaim(memType, memSpace, dxpl, buffer.data());
    advance(count[0] * rowValues * storedElement);
  }
}

void readDataset(hid_t ds) {
  Hdf5Id fileType(H5Dget_type(ds));
  if (!fileType.valid()) return;
  std::size_t stored = H5Tget_size(fileType);
  for (const Hdf5Id& memType : readerTypes(fileType))
    if (memType.valid()) readAs(ds, memType, std::exchange(stored, 0));
}

struct Walk {
  int steps = 0;
  std::set<std::pair<unsigned long, haddr_t>> visited;  // (file number, address) of each object
};

// Every link of the group at `path` by its index, followed by path as the readers' paths are
// followed: a link, an object or an attribute that fails is passed over, not the end of the
// walk (an iteration of the library's own stops at the first damaged object), and a group whose
// own header does not open is still gone through, since a path through it may reach a dataset.
void readGroupAt(hid_t file, const std::string& path, Walk& walk, int depth) {
  H5G_info_t info{};
  if (depth > 32 || H5Gget_info_by_name(file, path.c_str(), &info, H5P_DEFAULT) < 0) return;
  for (hsize_t i = 0; i < info.nlinks && walk.steps < kMostObjects; ++i, ++walk.steps) {
    char name[1024] = {};
    const ssize_t length = H5Lget_name_by_idx(file, path.c_str(), H5_INDEX_NAME, H5_ITER_NATIVE, i, name,
                                              sizeof name, H5P_DEFAULT);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof name) continue;
    const std::string child = (path == "/" ? path : path + "/") + name;
    if (H5Oexists_by_name(file, child.c_str(), H5P_DEFAULT) <= 0) continue;
    Hdf5Id object(H5Oopen(file, child.c_str(), H5P_DEFAULT));
    H5O_info_t oi{};
    if (!object.valid() || H5Oget_info2(object, &oi, H5O_INFO_BASIC) < 0) {
      // The object's header is damaged: what the readers open by a path through it, a
      // dataset or the links below it, is read all the same (at most a few steps deep).
      if (depth < 8) {
        Hdf5Id ds(H5Dopen2(file, child.c_str(), H5P_DEFAULT));
        if (ds.valid()) readDataset(ds);
        readGroupAt(file, child, walk, depth + 4);
      }
      continue;
    }
    if (!walk.visited.insert({oi.fileno, oi.addr}).second) continue;
    advance(1);
    readAttributes(object);
    if (oi.type == H5O_TYPE_DATASET) readDataset(object);
    else if (oi.type == H5O_TYPE_GROUP) readGroupAt(file, child, walk, depth + 1);
  }
}

}  // namespace

void ReadHdf5Whole(hid_t file) {
  g_done = 0;
  Hdf5Id root(H5Oopen(file, "/", H5P_DEFAULT));
  if (root.valid()) readAttributes(root);
  Walk walk;
  readGroupAt(file, "/", walk, 0);
}

namespace {

// The child reads the file whole: its processor time goes with the file's size, without a
// ceiling (a damaged one that makes the library spin is stopped within seconds), and so does
// the memory it may take beyond a slab and the library's caches, up to what a large file needs.
office::ChildLimits limitsFor(std::uint64_t bytes) {
  office::ChildLimits limits;
  limits.seconds = static_cast<int>(std::min<std::uint64_t>(5 + bytes / (8u << 20), 1u << 30));
  limits.memoryBytes = std::clamp<std::uint64_t>((96ull << 20) + 16 * bytes, 96ull << 20, 512ull << 20);
  limits.outputBytes = 16;
  return limits;
}

office::ChildEnd readInChild(const std::function<hid_t()>& open, const office::ChildLimits& limits) {
  std::string out;
  return office::RunLimitedChild(
      [&](std::string&) {
        H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
        Hdf5Id file(open());
        if (file.valid()) ReadHdf5Whole(file);
        return true;
      },
      out, limits);
}

}  // namespace

bool Hdf5ReadsInChild(const std::function<hid_t()>& open, std::uint64_t bytes) {
  return readInChild(open, limitsFor(bytes)) == office::ChildEnd::Done;
}

namespace {

using FileKey = std::tuple<dev_t, ino_t, off_t, std::int64_t, std::int64_t>;

// The file as it is now; false when the path names no regular file.
bool keyOf(const std::string& path, FileKey& key) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  key = FileKey{st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
  return true;
}

std::mutex g_mutex;
std::map<FileKey, bool> g_answers;

}  // namespace

// How long the parent waits for the child's next report: a slab of slow storage, a network
// share's, comes in within it; a child that no longer reads (storage that hangs) is stopped.
constexpr int kQuietSeconds = 60;

Hdf5ProbeAnswer Hdf5ProbeFile(const std::string& path, const std::function<bool()>& cancelled,
                              const std::function<void(int)>& progress) {
  FileKey key;
  if (!keyOf(path, key)) return Hdf5ProbeAnswer::Safe;
  {
    std::lock_guard lock(g_mutex);
    if (auto it = g_answers.find(key); it != g_answers.end())
      return it->second ? Hdf5ProbeAnswer::Safe : Hdf5ProbeAnswer::Unsafe;
  }
  const auto bytes = static_cast<std::uint64_t>(std::get<2>(key));
  office::ChildLimits limits = limitsFor(bytes);
  limits.cancelled = cancelled;
  // The wait follows the child's reading: a good file on slow storage takes what its reading
  // takes, never a time set by its size.
  limits.quietSeconds = kQuietSeconds;
  limits.progress = [&](std::uint64_t done) {
    if (progress) progress(static_cast<int>(std::min<std::uint64_t>(99, bytes > 0 ? done * 100 / bytes : 0)));
  };
  const office::ChildEnd end = readInChild([&] {
    Hdf5Id fapl(H5Pcreate(H5P_FILE_ACCESS));
    H5Pset_fclose_degree(fapl, H5F_CLOSE_STRONG);
    return H5Fopen(path.c_str(), H5F_ACC_RDONLY, fapl);
  }, limits);
  // A cancelled read said nothing about the file: the next open reads it again.
  if (end == office::ChildEnd::Cancelled) return Hdf5ProbeAnswer::Cancelled;
  const bool safe = end == office::ChildEnd::Done;
  std::lock_guard lock(g_mutex);
  g_answers[key] = safe;
  return safe ? Hdf5ProbeAnswer::Safe : Hdf5ProbeAnswer::Unsafe;
}

bool Hdf5FileIsSafeToOpen(const std::string& path) {
  Hdf5ReadWatch* watch = Hdf5ReadWatch::current();
  if (!watch) return Hdf5ProbeFile(path) == Hdf5ProbeAnswer::Safe;
  return Hdf5ProbeFile(path, [watch] { return watch->stopNow(); }, [watch](int p) { watch->tellProbed(p); }) ==
         Hdf5ProbeAnswer::Safe;
}

void Hdf5FileWrittenHere(const std::string& path) {
  FileKey key;
  if (!keyOf(path, key)) return;
  std::lock_guard lock(g_mutex);
  // A file written again and again (a harness's, a results file filled session by session)
  // keeps one answer, that of its bytes now.
  static std::map<std::string, FileKey> written;
  if (auto it = written.find(path); it != written.end() && it->second != key) g_answers.erase(it->second);
  written[path] = key;
  g_answers[key] = true;
}

}  // namespace kv::krs
