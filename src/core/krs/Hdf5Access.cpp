/*
 * Opens HDF5 files and moves attributes, arrays, matrices, rows and single elements between them
 * and memory. The typed methods choose a memory type and a type class and pass them to shared
 * templates, which open the dataset, check class, rank and extents, and then read. Handles are
 * held in Hdf5Id, whose reset picks the close call by the kind of handle. The dataset readers
 * return 0 on failure and leave a code in m_error; an empty dataset also gives 0, but without a
 * code. A watch registered for the thread lets a cancel interrupt long whole reads.
 */
#include "core/krs/Hdf5Access.h"
#include "core/krs/Hdf5Probe.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

namespace kv::krs {

namespace {
// The innermost watch of this thread, or null. A watch made on another thread has no effect on
// reads here.
thread_local Hdf5ReadWatch* t_watch = nullptr;
// A dataset read of more than this goes piece by piece under a watch.
constexpr std::size_t kWatchedPieceBytes = 1u << 20;
}  // namespace

// Watches nest like a stack: the new one remembers the current one and takes its place, and the
// destructor puts the outer one back. They must therefore be destroyed in reverse order and on the
// thread that made them. While an inner watch lives, its outer one is not asked.
Hdf5ReadWatch::Hdf5ReadWatch(std::function<bool()> cancelled, std::function<void(int)> probed)
    : m_cancelled(std::move(cancelled)), m_probed(std::move(probed)), m_outer(t_watch) {
  t_watch = this;
}

Hdf5ReadWatch::~Hdf5ReadWatch() { t_watch = m_outer; }

// The answer latches: after the first yes the callback is not asked again, so a read that was
// stopped once stays stopped under this watch. An empty callback counts as not cancelled.
bool Hdf5ReadWatch::stopNow() {
  if (!m_stopped && m_cancelled && m_cancelled()) m_stopped = true;
  return m_stopped;
}

Hdf5ReadWatch* Hdf5ReadWatch::current() { return t_watch; }
// Without a watch on the thread this and Stopped answer false, so callers need no check of their
// own.
bool Hdf5ReadWatch::StopNow() { return t_watch && t_watch->stopNow(); }
bool Hdf5ReadWatch::Stopped() { return t_watch && t_watch->stopped(); }


namespace {

// Reads above this size must be backed by stored bytes: deflate packs at most about 1032:1, so
// a dataset whose storage is a thousandth of what it declares is not a file we wrote.
constexpr std::uint64_t kUncheckedReadBytes = 16u << 20;
// Kept a little above the packing limit so that a dataset of constant values, which deflate packs
// best, still passes.
constexpr std::uint64_t kMaxPackRatio = 1100;

// A failed query becomes 0 points, which fails the callers' test for exactly one.
hsize_t onePoints(hid_t space) {
  hssize_t n = H5Sget_simple_extent_npoints(space);
  return n < 0 ? 0 : static_cast<hsize_t>(n);
}

// One element of a numeric attribute; refuses arrays (they would overrun the single value)
// and types that do not convert to a number.
bool readNumericAttribute(hid_t loc, const char* name, hid_t memType, void* out) {
  setHdf5ErrorPrinting(false, 0);
  if (H5Aexists(loc, name) <= 0) return false;
  Hdf5Id attr(H5Aopen(loc, name, H5P_DEFAULT));
  if (!attr.valid()) return false;
  Hdf5Id type(H5Aget_type(attr));
  Hdf5Id space(H5Aget_space(attr));
  if (!type.valid() || !space.valid()) return false;
  H5T_class_t cls = H5Tget_class(type);
  // Both number classes pass whatever memory type was asked for, since HDF5 converts between
  // integers and floats while reading.
  if (cls != H5T_INTEGER && cls != H5T_FLOAT) return false;
  // A scalar and an array of one element both count one point, so either is accepted.
  if (onePoints(space) != 1) return false;
  return H5Aread(attr, memType, out) >= 0;
}

// Selects element `index` of a one-dimensional file dataspace.
bool selectElement(hid_t space, int index) {
  // Cast to the unsigned hsize_t, a negative index would turn into a huge offset. An index past
  // the end is not noticed here; HDF5 refuses it at the read or write that uses the selection.
  if (index < 0) return false;
  hsize_t start = static_cast<hsize_t>(index), one = 1;
  return H5Sselect_hyperslab(space, H5S_SELECT_SET, &start, nullptr, &one, nullptr) >= 0;
}

// The memory side of a single-element transfer. The caller owns the returned id and has to close
// it.
hid_t oneElementSpace() {
  hsize_t one = 1;
  return H5Screate_simple(1, &one, nullptr);
}

// An existing attribute is left alone, whatever its value or type. To replace one, delete it
// first, as setFileAttribute does. A negative answer from H5Aexists is an error and not an
// absence, so it must not lead on to the creation.
AttrWrite writeScalarAttribute(hid_t loc, const char* name, hid_t fileType, hid_t memType,
                               const void* value) {
  htri_t exists = H5Aexists(loc, name);
  if (exists > 0) return AttrWrite::kKeptExisting;
  if (exists < 0) return AttrWrite::kFailed;
  Hdf5Id space(H5Screate(H5S_SCALAR));
  if (!space.valid()) return AttrWrite::kFailed;
  Hdf5Id attr(H5Acreate2(loc, name, fileType, space, H5P_DEFAULT, H5P_DEFAULT));
  if (!attr.valid()) return AttrWrite::kFailed;
  return H5Awrite(attr, memType, value) >= 0 ? AttrWrite::kWritten : AttrWrite::kFailed;
}

}  // namespace

// Closes the held id with the call that fits its kind, then takes over the new one. A negative id
// counts as empty and is skipped. The new id must not be the one already held, because that one is
// closed first.
void Hdf5Id::reset(hid_t id) {
  if (m_id >= 0) {
    switch (H5Iget_type(m_id)) {
      case H5I_FILE: H5Fclose(m_id); break;
      case H5I_GROUP: H5Gclose(m_id); break;
      case H5I_DATASET: H5Dclose(m_id); break;
      case H5I_DATASPACE: H5Sclose(m_id); break;
      case H5I_DATATYPE: H5Tclose(m_id); break;
      case H5I_ATTR: H5Aclose(m_id); break;
      case H5I_GENPROP_LST: H5Pclose(m_id); break;
      default: break;
    }
  }
  m_id = id;
}

// Works on HDF5's default error stack. Asking for output has an effect just with a positive debug
// level: at level 0 the "on" call that ends a quiet section keeps printing off. The cast is needed
// because H5Eprint2 takes a FILE pointer where the callback type has a void pointer; stderr is
// passed through as that argument.
void setHdf5ErrorPrinting(bool on, int debugLevel) {
  if (on && debugLevel > 0)
    H5Eset_auto2(H5E_DEFAULT, reinterpret_cast<H5E_auto2_t>(H5Eprint2), stderr);
  else
    H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
}

// Accepts 1.8.7 and later. A later part of the number counts just when the earlier ones are equal:
// 1.8.6 is refused, while 1.10.0 passes on its minor number although its release is 0.
bool checkHdf5Version() {
  unsigned major = 0, minor = 0, release = 0;
  if (H5get_libversion(&major, &minor, &release) < 0) return false;
  if (major != 1) return major > 1;
  if (minor != 8) return minor > 8;
  return release >= 7;
}

// Trailing separators are dropped before the test, so "/a/b//" is looked up as "/a/b", whereas
// "/a//b" is refused. An empty path means the root. Printing is off during the probes, as a
// missing name is an ordinary answer here.
bool hdf5PathExists(hid_t loc, const std::string& path, int debugLevel) {
  setHdf5ErrorPrinting(false, debugLevel);
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  bool ok = false;
  if (p.empty() || p == "/") {
    // The root is not reached through a named link, so the handle and the root object are tested
    // instead.
    ok = H5Iis_valid(loc) > 0 && H5Oexists_by_name(loc, "/", H5P_DEFAULT) > 0;
  } else {
    // A doubled separator names nothing. The last step is probed as a link and as an object;
    // HDF5 reaches it only through steps that are links to groups, answering no (or failing)
    // at a missing, dangling or non-group step, so the steps before it need no probes of their
    // own - except "." steps, which HDF5 passes over, probed one by one as ever.
    bool doubled = false, dotStep = false;
    // The scan starts behind a leading '/', which would otherwise count as an empty step.
    for (std::size_t pos = p[0] == '/' ? 1 : 0;;) {
      const std::size_t slash = p.find('/', pos);
      const std::string_view step = std::string_view(p).substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
      doubled = doubled || step.empty();
      dotStep = dotStep || step == ".";
      if (slash == std::string::npos) break;
      pos = slash + 1;
    }
    ok = !doubled;
    if (ok && !dotStep) {
      // Both probes are needed: a dangling soft link exists as a link but leads to no object.
      ok = H5Lexists(loc, p.c_str(), H5P_DEFAULT) > 0 && H5Oexists_by_name(loc, p.c_str(), H5P_DEFAULT) > 0;
    } else if (ok) {
      // Tests growing prefixes: "/a/./b" is probed as "/a", "/a/." and "/a/./b", and the first
      // failure ends the loop.
      for (std::size_t pos = p[0] == '/' ? 1 : 0; ok;) {
        const std::size_t slash = p.find('/', pos);
        const std::string prefix = p.substr(0, slash);
        ok = H5Lexists(loc, prefix.c_str(), H5P_DEFAULT) > 0 &&
             H5Oexists_by_name(loc, prefix.c_str(), H5P_DEFAULT) > 0;
        if (slash == std::string::npos) break;
        pos = slash + 1;
      }
    }
  }
  setHdf5ErrorPrinting(true, debugLevel);
  return ok;
}

// Accepts a simple dataspace of exactly the given rank whose element count fits an int, because
// the readers return counts as int. dims is filled on success and left empty otherwise. An
// elementSize of 0 makes the byte total 0 and so switches the storage check off, for callers that
// read one row or element.
bool checkedExtents(hid_t dataset, int rank, std::size_t elementSize, std::vector<hsize_t>& dims) {
  dims.clear();
  Hdf5Id space(H5Dget_space(dataset));
  if (!space.valid()) return false;
  if (H5Sget_simple_extent_type(space) != H5S_SIMPLE) return false;
  if (H5Sget_simple_extent_ndims(space) != rank) return false;
  std::vector<hsize_t> d(static_cast<std::size_t>(rank));
  if (H5Sget_simple_extent_dims(space, d.data(), nullptr) != rank) return false;
  std::uint64_t total = 1;
  for (hsize_t e : d) {
    if (e > static_cast<hsize_t>(std::numeric_limits<int>::max())) return false;
    // Cannot overflow: both factors are at most 2^31 - 1 here, so the product stays below 2^62
    // before it is compared.
    total *= e;
    if (total > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
  }
  std::uint64_t bytes = total * elementSize;
  // 32 MiB of declared data, for example, needs at least 30505 stored bytes. A large dataset
  // without allocated storage is refused too, although HDF5 could deliver fill values for it.
  if (bytes > kUncheckedReadBytes) {
    std::uint64_t stored = H5Dget_storage_size(dataset);
    if (stored * kMaxPackRatio < bytes) return false;
  }
  dims = std::move(d);
  return true;
}

// Limits the memory HDF5 may take for variable-length records, whose lengths come from the file.
// The allowance is eight times the file size plus 1 MiB: a file of 2 MiB allows 17 MiB, and if the
// size cannot be found 1 MiB remains. The transfer list keeps a pointer to this object, so it must
// stay in place while the list is in use.
Hdf5VlenBudget::Hdf5VlenBudget(hid_t object) {
  hsize_t size = 0;
  const hid_t file = H5Iget_file_id(object);
  if (file >= 0) {
    if (H5Fget_filesize(file, &size) < 0) size = 0;
    // H5Iget_file_id hands out a reference of its own, which has to be given back.
    H5Fclose(file);
  }
  m_left = 8 * static_cast<std::uint64_t>(size) + (1u << 20);
  m_dxpl = H5Pcreate(H5P_DATASET_XFER);
  if (m_dxpl >= 0) H5Pset_vlen_mem_manager(m_dxpl, &Hdf5VlenBudget::allocate, this, &Hdf5VlenBudget::release, this);
}

Hdf5VlenBudget::~Hdf5VlenBudget() {
  if (m_dxpl >= 0) H5Pclose(m_dxpl);
}

// Called by HDF5 for each variable-length buffer. Returning null makes the read fail, and
// m_refused records that the budget was the cause.
void* Hdf5VlenBudget::allocate(std::size_t size, void* budget) {
  auto* b = static_cast<Hdf5VlenBudget*>(budget);
  if (size > b->m_left) {
    b->m_refused = true;
    return nullptr;
  }
  // malloc(0) may return null, which would look like a failed allocation, so an empty request gets
  // one byte and costs nothing.
  void* p = std::malloc(size > 0 ? size : 1);
  if (p) b->m_left -= size;
  return p;
}

// Freed memory is not credited back: the budget limits the sum of what is allocated over its
// lifetime, not the amount held at one moment.
void Hdf5VlenBudget::release(void* memory, void*) { std::free(memory); }

// Looks through the error stack of the last failed call for a memory error. HDF5 calls generally
// clear that stack on entry, so ask directly after the failure, before another call such as
// closing a handle. The callback returns 0 to let the walk go on.
bool hdf5FailedForMemory() {
  bool memory = false;
  H5Ewalk2(H5E_DEFAULT, H5E_WALK_DOWNWARD,
           [](unsigned, const H5E_error2_t* e, void* found) -> herr_t {
             if (e->maj_num == H5E_RESOURCE || e->min_num == H5E_CANTALLOC || e->min_num == H5E_NOSPACE)
               *static_cast<bool*>(found) = true;
             return 0;
           },
           &memory);
  return memory;
}

bool datasetHasClass(hid_t dataset, H5T_class_t cls) {
  Hdf5Id type(H5Dget_type(dataset));
  return type.valid() && H5Tget_class(type) == cls;
}

void deleteAttributeIfExists(hid_t loc, const char* name) {
  if (H5Aexists(loc, name) > 0) H5Adelete(loc, name);
}

AttrWrite writeIntAttribute(hid_t loc, const char* name, int value) {
  return writeScalarAttribute(loc, name, H5T_NATIVE_INT, H5T_NATIVE_INT, &value);
}

AttrWrite writeFloatAttribute(hid_t loc, const char* name, float value) {
  return writeScalarAttribute(loc, name, H5T_NATIVE_FLOAT, H5T_NATIVE_FLOAT, &value);
}

AttrWrite writeDoubleAttribute(hid_t loc, const char* name, double value) {
  return writeScalarAttribute(loc, name, H5T_NATIVE_DOUBLE, H5T_NATIVE_DOUBLE, &value);
}

// Stored as an integer 0 or 1, so readIntAttribute reads it back.
AttrWrite writeBoolAttribute(hid_t loc, const char* name, bool value) {
  return writeIntAttribute(loc, name, value ? 1 : 0);
}

// A positive size fixes the stored length: "abc" with size 5 is padded with zero bytes, with size
// 2 it is cut to "ab". With size 0 the type is as long as the text and has no byte left for a
// terminator, so a reader must limit the length itself, as readStringAttribute does with strnlen.
AttrWrite writeStringAttribute(hid_t loc, const char* name, const std::string& value, int size) {
  std::string bytes = value;
  if (size > 0) bytes.resize(static_cast<std::size_t>(size), '\0');
  // HDF5 has no string type of zero bytes: an empty value is stored as one zero byte.
  std::size_t typeSize = std::max<std::size_t>(bytes.size(), 1);
  bytes.resize(typeSize, '\0');
  Hdf5Id type(H5Tcopy(H5T_C_S1));
  if (!type.valid() || H5Tset_size(type, typeSize) < 0 ||
      H5Tset_strpad(type, H5T_STR_NULLTERM) < 0)
    return AttrWrite::kFailed;
  return writeScalarAttribute(loc, name, type, type, bytes.data());
}

// Reads into a local first, so a missing or unsuitable attribute leaves the caller's value, such
// as a default, untouched. readFloatAttribute does the same.
bool readIntAttribute(hid_t loc, const char* name, int& out) {
  int v = 0;
  if (!readNumericAttribute(loc, name, H5T_NATIVE_INT, &v)) return false;
  out = v;
  return true;
}

bool readFloatAttribute(hid_t loc, const char* name, float& out) {
  float v = 0;
  if (!readNumericAttribute(loc, name, H5T_NATIVE_FLOAT, &v)) return false;
  out = v;
  return true;
}

// Accepts one string of fixed or variable length and leaves out unchanged when it returns false.
// Text beyond the size limit is refused instead of being cut.
bool readStringAttribute(hid_t loc, const char* name, std::string& out, int debugLevel) {
  setHdf5ErrorPrinting(false, debugLevel);
  bool ok = false;
  if (H5Aexists(loc, name) > 0) {
    Hdf5Id attr(H5Aopen(loc, name, H5P_DEFAULT));
    Hdf5Id type(attr.valid() ? H5Aget_type(attr) : -1);
    Hdf5Id space(attr.valid() ? H5Aget_space(attr) : -1);
    if (type.valid() && space.valid() && H5Tget_class(type) == H5T_STRING &&
        onePoints(space) == 1) {
      // The memory type takes the file's character set: HDF5 converts no text between ASCII
      // and UTF-8 (h5py's default for text), so an ASCII type would refuse every such name.
      const H5T_cset_t cset = H5Tget_cset(type);
      if (H5Tis_variable_str(type) > 0) {
        Hdf5Id mem(H5Tcopy(H5T_C_S1));
        // HDF5 allocates this text during the read, so it has to go back through H5free_memory,
        // also when it proves too long.
        char* text = nullptr;
        if (H5Tset_size(mem, H5T_VARIABLE) >= 0 && cset >= 0 && H5Tset_cset(mem, cset) >= 0 &&
            H5Aread(attr, mem, &text) >= 0 && text) {
          std::size_t n = std::strlen(text);
          if (n < kStringAttributeSize) {
            out.assign(text, n);
            ok = true;
          }
          H5free_memory(text);
        }
      } else if (H5Tget_size(type) <= kStringAttributeSize) {
        Hdf5Id mem(H5Tcopy(H5T_C_S1));
        // The extra byte stays zero, so the buffer is terminated even if the text fills the whole
        // memory type.
        char buf[kStringAttributeSize + 1] = {};
        if (H5Tset_size(mem, kStringAttributeSize) >= 0 && cset >= 0 &&
            H5Tset_cset(mem, cset) >= 0 && H5Aread(attr, mem, buf) >= 0) {
          out.assign(buf, strnlen(buf, kStringAttributeSize));
          ok = true;
        }
      }
    }
  }
  setHdf5ErrorPrinting(true, debugLevel);
  return ok;
}

// --- Hdf5File -------------------------------------------------------------------------------

Hdf5File::Hdf5File(std::string path, bool write, bool create)
    : m_write(write), m_create(create), m_path(std::move(path)) {
  // The constructor does not throw: a refused version, probe or open leaves a negative m_file and
  // a code in m_error, which the caller has to check before using the object.
  setHdf5ErrorPrinting(false, m_debug);
  if (!checkHdf5Version()) {
    m_file = -1;
    m_error = kHdf5OpenFailed;
    return;
  }
  // An existing file's bytes reach HDF5's parser here: read whole in a child first (Hdf5Probe.h).
  if (!create && !Hdf5FileIsSafeToOpen(m_path)) {
    m_file = -1;
    m_error = kHdf5OpenFailed;
    return;
  }
  Hdf5Id fapl(H5Pcreate(H5P_FILE_ACCESS));
  // With the strong degree, closing the file also closes objects still open in it, so a forgotten
  // handle cannot keep the file open. Ids obtained from openGroup become invalid at that moment.
  H5Pset_fclose_degree(fapl, H5F_CLOSE_STRONG);
  if (!write)
    m_file = H5Fopen(m_path.c_str(), H5F_ACC_RDONLY, fapl);
  else if (create)
    m_file = H5Fcreate(m_path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, fapl);
  else
    m_file = H5Fopen(m_path.c_str(), H5F_ACC_RDWR, fapl);
  if (m_file < 0) m_error = kHdf5OpenFailed;
}

Hdf5File::~Hdf5File() {
  if (m_file >= 0) {
    if (m_debug > 1) {
      ssize_t count = H5Fget_obj_count(m_file, H5F_OBJ_ALL);
      // The count includes the file itself, so more than one means that other objects are still
      // open. They are listed before the close, which invalidates their ids.
      if (count > 1) {
        std::fprintf(stderr, "\nClosing HDF5 file %s\nwith %ld open Objects\nOpen Objects are:\n",
                     m_path.c_str(), static_cast<long>(count));
        std::vector<hid_t> ids(static_cast<std::size_t>(count));
        ssize_t got = H5Fget_obj_ids(m_file, H5F_OBJ_ALL, ids.size(), ids.data());
        for (ssize_t i = 0; i < got; ++i) {
          char name[kStringAttributeSize + 1] = {};
          H5Iget_name(ids[static_cast<std::size_t>(i)], name, kStringAttributeSize);
          std::fprintf(stderr, "\t- %s\n", name);
        }
      }
    }
    const bool closed = H5Fclose(m_file) >= 0;
    // Reported after the close, and just when it succeeded, since data may still be waiting in
    // HDF5's buffers until then.
    if (closed && m_write) Hdf5FileWrittenHere(m_path);
  }
  m_path.clear();
}

// Returns 0 when the name already exists or the group was made, 2 when creation failed. Missing
// parent groups are not created, so nested groups have to be made from the outside in.
int Hdf5File::createGroup(hid_t loc, const std::string& name) {
  if (pathExists(loc, name)) return 0;
  Hdf5Id g(H5Gcreate2(loc, name.c_str(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
  return g.valid() ? 0 : 2;
}

// Returns a plain id that the caller must close, or a negative value when the group is missing or
// cannot be opened.
hid_t Hdf5File::openGroup(hid_t loc, const std::string& name) const {
  if (!pathExists(loc, name)) return -1;
  return H5Gopen2(loc, name.c_str(), H5P_DEFAULT);
}

bool Hdf5File::setFileAttribute(const char* name, const std::string& value) {
  if (!pathExists(m_file, "/")) return false;
  Hdf5Id root(H5Gopen2(m_file, "/", H5P_DEFAULT));
  if (!root.valid()) return false;
  setErrorPrinting(false);
  // The write keeps an existing attribute, so the old one has to go first for the new value to be
  // stored.
  deleteAttributeIfExists(root, name);
  setErrorPrinting(true);
  AttrWrite w = writeStringAttribute(root, name, value, 0);
  root.reset();
  H5Fflush(m_file, H5F_SCOPE_GLOBAL);
  return w == AttrWrite::kWritten;
}

// There is no result to test: out simply keeps its value when the attribute is missing or
// unreadable.
void Hdf5File::getFileAttribute(const char* name, std::string& out) const {
  if (!pathExists(m_file, "/")) return;
  Hdf5Id root(H5Gopen2(m_file, "/", H5P_DEFAULT));
  if (root.valid()) readStringAttribute(root, name, out);
}

Hdf5Id Hdf5File::openDataset(const std::string& path, int failCode) {
  setErrorPrinting(false);
  Hdf5Id ds(H5Dopen2(m_file, path.c_str(), H5P_DEFAULT));
  setErrorPrinting(true);
  if (!ds.valid()) m_error = failCode;
  return ds;
}

// Opens a dataset for reading one row or element and checks the index against the first extent.
// rank must be at least 1. On failure the returned handle is invalid and m_error is set, so
// callers just test the handle.
Hdf5Id Hdf5File::openAt(const std::string& path, H5T_class_t cls, int rank, int index,
                        std::vector<hsize_t>& dims) {
  Hdf5Id ds = openDataset(path, kHdf5OpenFailed);
  if (!ds.valid()) return ds;
  // Only one row or element is allocated, so the storage check is made for nothing more.
  if (!datasetHasClass(ds, cls) || !checkedExtents(ds, rank, 0, dims) || index < 0 ||
      static_cast<hsize_t>(index) >= dims[0]) {
    m_error = kHdf5ReadFailed;
    ds.reset();
  }
  return ds;
}

// Reads a whole dataset into out, row after row for a matrix, and returns the number of values. On
// failure or cancel out is empty, the result is 0 and m_error is set.
template <typename T>
int Hdf5File::readWhole(const std::string& path, hid_t memType, H5T_class_t cls, int rank,
                        std::vector<T>& out, std::vector<hsize_t>& dims) {
  out.clear();
  Hdf5Id ds = openDataset(path, kHdf5OpenFailed);
  if (!ds.valid()) return 0;
  if (!datasetHasClass(ds, cls) || !checkedExtents(ds, rank, sizeof(T), dims)) {
    m_error = kHdf5ReadFailed;
    return 0;
  }
  std::size_t n = 1;
  for (hsize_t e : dims) n *= static_cast<std::size_t>(e);
  Hdf5ReadWatch* watch = Hdf5ReadWatch::current();
  // Asked before the buffer is sized, so a cancelled read allocates nothing.
  if (watch && watch->stopNow()) {
    m_error = kHdf5ReadFailed;
    return 0;
  }
  out.resize(n);
  if (n == 0) return 0;
  const std::size_t rowValues = n / static_cast<std::size_t>(dims[0]);
  // Rows are not split: 100 floats take 400 bytes, which gives 2621 rows per piece, while a row
  // longer than 1 MiB forms a piece of its own. The return for n == 0 above keeps both divisors
  // from being zero.
  const std::size_t rowsPerPiece = std::max<std::size_t>(1, kWatchedPieceBytes / (rowValues * sizeof(T)));
  bool ok = true;
  if (!watch || static_cast<std::size_t>(dims[0]) <= rowsPerPiece) {
    ok = H5Dread(ds, memType, H5S_ALL, H5S_ALL, H5P_DEFAULT, out.data()) >= 0;
  } else {
    // Piece by piece along the first extent, the watch asked between pieces: a Cancel is heard
    // within one piece of slow storage.
    Hdf5Id space(H5Dget_space(ds));
    for (hsize_t first = 0; ok && first < dims[0]; first += rowsPerPiece) {
      // The first piece does not ask, because the watch was asked just before the allocation.
      if (first > 0 && watch->stopNow()) ok = false;
      hsize_t start[2] = {first, 0};
      // The last piece is cut to the rows that remain. For rank 1 HDF5 looks at the first entry of
      // start and count alone.
      hsize_t count[2] = {std::min<hsize_t>(rowsPerPiece, dims[0] - first), rank == 2 ? dims[1] : 1};
      Hdf5Id mem(H5Screate_simple(rank, count, nullptr));
      ok = ok && space.valid() && mem.valid() &&
           H5Sselect_hyperslab(space, H5S_SELECT_SET, start, nullptr, count, nullptr) >= 0 &&
           H5Dread(ds, memType, mem, space, H5P_DEFAULT, out.data() + first * rowValues) >= 0;
    }
  }
  if (!ok) {
    // Pieces that were already read are dropped, so a caller does not see a partly filled array.
    out.clear();
    m_error = kHdf5ReadFailed;
    return 0;
  }
  return static_cast<int>(n);
}

// Integers of another width are converted by HDF5, but a float dataset is refused by the class
// check and not rounded.
int Hdf5File::readIntArray(const std::string& path, std::vector<int>& out) {
  std::vector<hsize_t> dims;
  return readWhole(path, H5T_NATIVE_INT, H5T_INTEGER, 1, out, dims);
}

int Hdf5File::readUIntArray(const std::string& path, std::vector<unsigned>& out) {
  std::vector<hsize_t> dims;
  return readWhole(path, H5T_NATIVE_UINT, H5T_INTEGER, 1, out, dims);
}

int Hdf5File::readFloatArray(const std::string& path, std::vector<float>& out) {
  std::vector<hsize_t> dims;
  return readWhole(path, H5T_NATIVE_FLOAT, H5T_FLOAT, 1, out, dims);
}

template <typename T>
int Hdf5File::readMatrix(const std::string& path, hid_t memType, H5T_class_t cls,
                         std::vector<T>& out, int& columns, int& rows) {
  std::vector<hsize_t> dims;
  int n = readWhole(path, memType, cls, 2, out, dims);
  // dims can be filled although the read failed afterwards, so out is tested as well. A matrix of
  // 3 rows and 0 columns is reported as 0 by 0.
  const bool ok = dims.size() == 2 && !out.empty();
  rows = ok ? static_cast<int>(dims[0]) : 0;
  columns = ok ? static_cast<int>(dims[1]) : 0;
  return n;
}

int Hdf5File::readIntMatrix(const std::string& path, std::vector<int>& out, int& columns,
                            int& rows) {
  return readMatrix(path, H5T_NATIVE_INT, H5T_INTEGER, out, columns, rows);
}

int Hdf5File::readFloatMatrix(const std::string& path, std::vector<float>& out, int& columns,
                              int& rows) {
  return readMatrix(path, H5T_NATIVE_FLOAT, H5T_FLOAT, out, columns, rows);
}

template <typename T>
int Hdf5File::readRow(int row, const std::string& path, hid_t memType, H5T_class_t cls,
                      std::vector<T>& out) {
  out.clear();
  std::vector<hsize_t> dims;
  Hdf5Id ds = openAt(path, cls, 2, row, dims);
  if (!ds.valid()) return 0;
  Hdf5Id space(H5Dget_space(ds));
  hsize_t start[2] = {static_cast<hsize_t>(row), 0};
  hsize_t count[2] = {1, dims[1]};
  // The memory side is one-dimensional although the selection in the file has two dimensions; HDF5
  // just requires the same number of points on both sides.
  Hdf5Id mem(H5Screate_simple(1, &dims[1], nullptr));
  out.resize(static_cast<std::size_t>(dims[1]));
  if (dims[1] == 0) return 0;
  if (H5Sselect_hyperslab(space, H5S_SELECT_SET, start, nullptr, count, nullptr) < 0 ||
      H5Dread(ds, memType, mem, space, H5P_DEFAULT, out.data()) < 0) {
    out.clear();
    m_error = kHdf5ReadFailed;
    return 0;
  }
  return static_cast<int>(dims[1]);
}

int Hdf5File::readIntRow(int row, const std::string& path, std::vector<int>& out) {
  return readRow(row, path, H5T_NATIVE_INT, H5T_INTEGER, out);
}

int Hdf5File::readFloatRow(int row, const std::string& path, std::vector<float>& out) {
  return readRow(row, path, H5T_NATIVE_FLOAT, H5T_FLOAT, out);
}

template <typename T>
int Hdf5File::readElement(int index, const std::string& path, hid_t memType, H5T_class_t cls,
                          T& out) {
  std::vector<hsize_t> dims;
  Hdf5Id ds = openAt(path, cls, 1, index, dims);
  if (!ds.valid()) return 0;
  Hdf5Id space(H5Dget_space(ds));
  Hdf5Id mem(oneElementSpace());
  // Read into a local so that out changes on success alone.
  T v{};
  if (!selectElement(space, index) ||
      H5Dread(ds, memType, mem, space, H5P_DEFAULT, &v) < 0) {
    m_error = kHdf5ReadFailed;
    return 0;
  }
  out = v;
  return 1;
}

int Hdf5File::readIntElement(int index, const std::string& path, int& out) {
  out = 0;
  return readElement(index, path, H5T_NATIVE_INT, H5T_INTEGER, out);
}

int Hdf5File::readFloatElement(int index, const std::string& path, float& out) {
  out = 0;
  return readElement(index, path, H5T_NATIVE_FLOAT, H5T_FLOAT, out);
}

// Unlike readFloatElement, which sets out to 0 first, this leaves the caller's value in place on
// failure.
int Hdf5File::readFloatAt(const std::string& path, int index, float& out) {
  return readElement(index, path, H5T_NATIVE_FLOAT, H5T_FLOAT, out);
}

// Reads one entry of a one-dimensional dataset of fixed-length strings; variable-length strings
// are refused, and so is a failed query of that property. out is changed on success alone.
int Hdf5File::readStringElement(int index, const std::string& path, std::string& out) {
  Hdf5Id ds = openDataset(path, kHdf5OpenFailed);
  if (!ds.valid()) return 0;
  Hdf5Id type(H5Dget_type(ds));
  std::vector<hsize_t> dims;
  if (!type.valid() || H5Tget_class(type) != H5T_STRING || H5Tis_variable_str(type) != 0 ||
      !checkedExtents(ds, 1, 0, dims) || index < 0 || static_cast<hsize_t>(index) >= dims[0]) {
    m_error = kHdf5ReadFailed;
    return 0;
  }
  std::size_t size = H5Tget_size(type);
  Hdf5Id mem(H5Tcopy(H5T_C_S1));
  // One byte more than the stored size: a null-terminated memory type reserves its last byte, so
  // "abc" filling a 3-byte entry would otherwise lose its "c".
  std::vector<char> buf(size + 1, '\0');
  Hdf5Id space(H5Dget_space(ds));
  Hdf5Id memSpace(oneElementSpace());
  if (H5Tset_size(mem, size + 1) < 0 ||
      !selectElement(space, index) ||
      H5Dread(ds, mem, memSpace, space, H5P_DEFAULT, buf.data()) < 0) {
    m_error = kHdf5ReadFailed;
    return 0;
  }
  out.assign(buf.data(), strnlen(buf.data(), size));
  return 1;
}

int Hdf5File::readFloatVlenRow(const std::string& path, int row, std::vector<float>& out) {
  out.clear();
  Hdf5Id ds = openDataset(path, kHdf5OpenFailed);
  if (!ds.valid()) return 0;
  std::vector<hsize_t> dims;
  Hdf5Id type(H5Dget_type(ds));
  // The element type is looked up just for a variable-length type; for another class the handle
  // stays invalid and the next check refuses the dataset.
  Hdf5Id super(type.valid() && H5Tget_class(type) == H5T_VLEN ? H5Tget_super(type) : -1);
  if (!super.valid() || H5Tget_class(super) != H5T_FLOAT || !checkedExtents(ds, 1, 0, dims) ||
      row < 0 || static_cast<hsize_t>(row) >= dims[0]) {
    m_error = kHdf5ReadFailed;
    return 0;
  }
  Hdf5Id mem(H5Tvlen_create(H5T_NATIVE_FLOAT));
  Hdf5Id space(H5Dget_space(ds));
  Hdf5Id memSpace(oneElementSpace());
  hvl_t rec{0, nullptr};
  // Must outlive both the read and the reclaim: both use its transfer list, so the buffer is freed
  // by the counterpart of the function that allocated it.
  const Hdf5VlenBudget budget(ds);
  if (!selectElement(space, row) ||
      H5Dread(ds, mem, memSpace, space, budget.dxpl(), &rec) < 0) {
    m_error = kHdf5ReadFailed;
    return 0;
  }
  const float* p = static_cast<const float*>(rec.p);
  // An empty record has no buffer and gives an empty out and the result 0, without an error code.
  if (p) out.assign(p, p + rec.len);
  H5Dvlen_reclaim(mem, memSpace, budget.dxpl(), &rec);
  return static_cast<int>(out.size());
}

// A dataset that cannot be opened and one without a readable dataspace get different codes. A
// refused selection or write returns 0 and leaves m_error as it was, so the result is what callers
// should test.
int Hdf5File::writeElement(int index, const std::string& path, hid_t memType, const void* value) {
  Hdf5Id ds = openDataset(path, kHdf5ElementOpen);
  if (!ds.valid()) return 0;
  Hdf5Id space(H5Dget_space(ds));
  if (!space.valid()) {
    m_error = kHdf5ElementSpace;
    return 0;
  }
  Hdf5Id mem(oneElementSpace());
  if (!selectElement(space, index) || H5Dwrite(ds, memType, mem, space, H5P_DEFAULT, value) < 0)
    return 0;
  return 1;
}

int Hdf5File::writeIntElement(int index, const std::string& path, const int* value) {
  return writeElement(index, path, H5T_NATIVE_INT, value);
}

int Hdf5File::writeFloatElement(int index, const std::string& path, const float* value) {
  return writeElement(index, path, H5T_NATIVE_FLOAT, value);
}

// Writes the first count columns of a row in an existing matrix; further columns keep their
// values. Returns count, or 0 when nothing was written.
int Hdf5File::writeRow(int row, const std::string& path, hid_t memType, const void* values,
                       int count) {
  Hdf5Id ds = openDataset(path, kHdf5OpenFailed);
  if (!ds.valid()) return 0;
  if (row < 0 || count <= 0) return 0;
  Hdf5Id space(H5Dget_space(ds));
  hsize_t start[2] = {static_cast<hsize_t>(row), 0};
  hsize_t block[2] = {1, static_cast<hsize_t>(count)};
  Hdf5Id mem(H5Screate_simple(2, block, nullptr));
  if (H5Sselect_hyperslab(space, H5S_SELECT_SET, start, nullptr, block, nullptr) < 0 ||
      H5Dwrite(ds, memType, mem, space, H5P_DEFAULT, values) < 0)
    return 0;
  return count;
}

int Hdf5File::writeIntRow(int row, const std::string& path, const int* values, int count) {
  return writeRow(row, path, H5T_NATIVE_INT, values, count);
}

int Hdf5File::writeFloatRow(int row, const std::string& path, const float* values, int count) {
  return writeRow(row, path, H5T_NATIVE_FLOAT, values, count);
}

int Hdf5File::writeFloatVlenRow(int row, const std::string& path, int count, const float* values) {
  Hdf5Id type(H5Tvlen_create(H5T_NATIVE_FLOAT));
  // hvl_t has no const pointer, hence the cast; the write just reads the values. A negative count
  // is stored as an empty record.
  hvl_t rec{static_cast<std::size_t>(count < 0 ? 0 : count), const_cast<float*>(values)};
  return writeElement(row, path, type, &rec);
}

// The one type describes both the file and the memory side, so values must hold elements of
// exactly that type. A zero extent still creates the dataset, yet the result is 0 as on failure.
int Hdf5File::createDataset(hid_t loc, const std::string& name, hid_t type, int rank,
                            const hsize_t* dims, const void* values, int datasetFailCode) {
  Hdf5Id space(H5Screate_simple(rank, dims, nullptr));
  if (!space.valid()) {
    m_error = kHdf5CreateFailed;
    return 0;
  }
  Hdf5Id ds(H5Dcreate2(loc, name.c_str(), type, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
  if (!ds.valid()) {
    m_error = datasetFailCode;
    return 0;
  }
  hsize_t n = 1;
  for (int i = 0; i < rank; ++i) n *= dims[i];
  // Skipping the write for an empty dataset means values is not read then and may be null.
  if (n > 0 && H5Dwrite(ds, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, values) < 0) return 0;
  return static_cast<int>(n);
}

int Hdf5File::createIntArray(hid_t loc, const std::string& name, const int* values, int count) {
  hsize_t d = static_cast<hsize_t>(count < 0 ? 0 : count);
  return createDataset(loc, name, H5T_NATIVE_INT, 1, &d, values, kHdf5CreateFailed);
}

int Hdf5File::createUIntArray(hid_t loc, const std::string& name, const unsigned* values,
                              int count) {
  hsize_t d = static_cast<hsize_t>(count < 0 ? 0 : count);
  return createDataset(loc, name, H5T_NATIVE_UINT, 1, &d, values, kHdf5CreateFailed);
}

int Hdf5File::createFloatArray(hid_t loc, const std::string& name, const float* values,
                               int count) {
  hsize_t d = static_cast<hsize_t>(count < 0 ? 0 : count);
  return createDataset(loc, name, H5T_NATIVE_FLOAT, 1, &d, values, kHdf5CreateFailed);
}

int Hdf5File::createFloatArrayInFile(const std::string& path, const float* values, int count) {
  hsize_t d = static_cast<hsize_t>(count < 0 ? 0 : count);
  // Reports success as 1 instead of the count; an empty array therefore gives 0 although the
  // dataset is created.
  return createDataset(m_file, path, H5T_NATIVE_FLOAT, 1, &d, values, kHdf5OpenFailed) > 0
             ? 1
             : 0;
}

int Hdf5File::createIntMatrix(hid_t loc, const std::string& name, const int* values, int columns,
                              int rows) {
  // The parameters come as columns, rows, but the extents are stored rows first. With 3 columns
  // and 2 rows the dataset is 2 by 3, and row r, column c is values[r * 3 + c].
  hsize_t d[2] = {static_cast<hsize_t>(rows < 0 ? 0 : rows),
                  static_cast<hsize_t>(columns < 0 ? 0 : columns)};
  return createDataset(loc, name, H5T_NATIVE_INT, 2, d, values, kHdf5CreateFailed);
}

int Hdf5File::createFloatMatrix(hid_t loc, const std::string& name, const float* values,
                                int columns, int rows) {
  hsize_t d[2] = {static_cast<hsize_t>(rows < 0 ? 0 : rows),
                  static_cast<hsize_t>(columns < 0 ? 0 : columns)};
  return createDataset(loc, name, H5T_NATIVE_FLOAT, 2, d, values, kHdf5CreateFailed);
}

}  // namespace kv::krs
