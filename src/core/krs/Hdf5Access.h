#pragma once
// The typed HDF5 layer of the results files: one open file with whole-dataset, element and row
// reads and writes, groups and attributes, and the free attribute routines that work on any
// location id. Every layout operation of the results files goes through this layer, so the
// checks a file from outside needs (type class, rank, extents that size an allocation) are made
// once, here.
//
// Written against HDF5 1.10 with its current call forms. HDF5's automatic error printing is a
// switch of the whole process: it is muted when a file object is made and stays muted while the
// debug level is 0, so probing for a member that may be absent prints nothing.
#include <hdf5.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kv::krs {

// The Cancel and the progress of the results-file work of one thread (a worker behind a
// progress window). While one lives on a thread, every open of an existing file there probes
// it under the watch (the probe hears the Cancel and tells how far it read the file, in
// percent), and every dataset read asks it first and a large one between its pieces. A read it
// stopped fails as one that could not be done; `stopped()` tells the two apart. The innermost
// watch of a thread is the one asked.
class Hdf5ReadWatch {
 public:
  explicit Hdf5ReadWatch(std::function<bool()> cancelled, std::function<void(int percent)> probed = {});
  ~Hdf5ReadWatch();
  Hdf5ReadWatch(const Hdf5ReadWatch&) = delete;
  Hdf5ReadWatch& operator=(const Hdf5ReadWatch&) = delete;

  // Whether the work is to stop: the watch's Cancel, asked until it once said yes.
  bool stopNow();
  bool stopped() const { return m_stopped; }
  void tellProbed(int percent) const {
    if (m_probed) m_probed(percent);
  }
  // The thread's innermost watch, or null.
  static Hdf5ReadWatch* current();
  // stopNow() of the thread's watch; false without one.
  static bool StopNow();
  // Whether the thread's watch stopped a read; false without one.
  static bool Stopped();

 private:
  std::function<bool()> m_cancelled;
  std::function<void(int)> m_probed;
  bool m_stopped = false;
  Hdf5ReadWatch* m_outer = nullptr;
};

// The file layer's failure codes (the last one recorded wins; successes never clear it).
enum Hdf5FileError : int {
  kHdf5Ok = 0,
  kHdf5OpenFailed = 1,     // the file, or the dataset to read or to write a row, did not open
  kHdf5CreateFailed = 4,   // a dataspace or dataset could not be created
  kHdf5ElementOpen = 6,    // an element or variable-length write found no dataset
  kHdf5ElementSpace = 7,   // an element or variable-length write got no dataspace
  kHdf5ReadFailed = 8,     // the read itself failed, or the dataset is not what the read expects
};

// Result of the create-only-if-absent attribute writers. A results file keeps the first value
// an attribute got (merges rely on it), so writing an attribute that is already there changes
// nothing; the caller learns it from kKeptExisting instead of taking it for a success.
enum class AttrWrite { kWritten, kKeptExisting, kFailed };

// The read type of string attributes: 259 bytes, the longest text a results file stores in one.
inline constexpr std::size_t kStringAttributeSize = 259;

// Muting of HDF5's own error printing: off always; back on (to stderr) only at a debug level of
// 1 or more.
void setHdf5ErrorPrinting(bool on, int debugLevel);

// True when the run-time HDF5 library is 1.8.7 or later (H5get_libversion). The compile-time
// check of HDF5 (H5check_version) aborts the process on a mismatch, so it is not used.
bool checkHdf5Version();

// Existence of `path` below `loc`, following links: a dangling link or a missing intermediate
// group is "absent". Error printing stays muted at debug level 0.
bool hdf5PathExists(hid_t loc, const std::string& path, int debugLevel = 0);

// Extents of a dataset, checked before they size anything: the rank must be `rank` (1 or 2),
// every extent at most INT32_MAX, and a large read must be backed by stored bytes (a dataset that
// declares a billion elements over no storage would otherwise allocate gigabytes of fill values).
// Returns false and leaves `dims` empty when the dataset does not qualify.
bool checkedExtents(hid_t dataset, int rank, std::size_t elementSize, std::vector<hsize_t>& dims);

// The transfer list of a read of variable-length data (texts, rows of any length): the library
// asks it for each element's memory, and it refuses once the sum would pass what the file can
// hold (eight bytes of memory for each byte of the file, and a megabyte), so that a file that
// claims texts of gigabytes in a few kilobytes fails its read instead of taking the memory.
// Give the same list to H5Dvlen_reclaim. Not to be moved: the library holds its address.
class Hdf5VlenBudget {
 public:
  // `object`: any id in the file (the file, a dataset).
  explicit Hdf5VlenBudget(hid_t object);
  ~Hdf5VlenBudget();
  Hdf5VlenBudget(const Hdf5VlenBudget&) = delete;
  Hdf5VlenBudget& operator=(const Hdf5VlenBudget&) = delete;
  hid_t dxpl() const { return m_dxpl; }
  // Whether a request was refused: the read failed for the memory its file claims.
  bool refused() const { return m_refused; }

 private:
  static void* allocate(std::size_t size, void* budget);
  static void release(void* memory, void* budget);
  hid_t m_dxpl = -1;
  std::uint64_t m_left = 0;
  bool m_refused = false;
};

// Whether the library's error stack of the call that just failed holds a failed allocation:
// the file asked for more memory than there was to give.
bool hdf5FailedForMemory();

// True when the dataset's type belongs to `cls` (H5T_INTEGER, H5T_FLOAT, H5T_STRING).
bool datasetHasClass(hid_t dataset, H5T_class_t cls);

// Attribute routines on any location.
void deleteAttributeIfExists(hid_t loc, const char* name);
AttrWrite writeIntAttribute(hid_t loc, const char* name, int value);
AttrWrite writeFloatAttribute(hid_t loc, const char* name, float value);
AttrWrite writeDoubleAttribute(hid_t loc, const char* name, double value);
AttrWrite writeBoolAttribute(hid_t loc, const char* name, bool value);
// size > 0: the value is cut or padded with zero bytes to exactly `size` bytes; else the type is
// the value's length (no terminating zero).
AttrWrite writeStringAttribute(hid_t loc, const char* name, const std::string& value, int size);
// A missing attribute leaves the output unchanged and returns false, as does one whose type is not
// a number.
bool readIntAttribute(hid_t loc, const char* name, int& out);
bool readFloatAttribute(hid_t loc, const char* name, float& out);
// Fixed-length strings of at most 259 bytes and variable-length strings of at most 258
// characters; longer ones, and non-strings, are refused (false, output unchanged).
bool readStringAttribute(hid_t loc, const char* name, std::string& out, int debugLevel = 0);

// Dataset extents handed to the object-oriented layer.
struct Hdf5Dims {
  std::vector<hsize_t> extents;
  int rank = 0;
  Hdf5Dims() : extents(6) {}
  explicit Hdf5Dims(int n) : extents(static_cast<std::size_t>(n < 0 ? 0 : n)) {}
  hsize_t* reserve(int n) {
    extents.assign(static_cast<std::size_t>(n < 0 ? 0 : n), 0);
    rank = 0;
    return extents.data();
  }
};

// Closes an HDF5 id of any kind at scope end (negative ids are ignored).
class Hdf5Id {
 public:
  Hdf5Id() = default;
  explicit Hdf5Id(hid_t id) : m_id(id) {}
  ~Hdf5Id() { reset(); }
  Hdf5Id(const Hdf5Id&) = delete;
  Hdf5Id& operator=(const Hdf5Id&) = delete;
  Hdf5Id(Hdf5Id&& o) noexcept : m_id(o.m_id) { o.m_id = -1; }
  Hdf5Id& operator=(Hdf5Id&& o) noexcept {
    if (this != &o) {
      reset();
      m_id = o.m_id;
      o.m_id = -1;
    }
    return *this;
  }
  void reset(hid_t id = -1);
  hid_t get() const { return m_id; }
  operator hid_t() const { return m_id; }
  bool valid() const { return m_id >= 0; }
  hid_t release() {
    hid_t id = m_id;
    m_id = -1;
    return id;
  }

 private:
  hid_t m_id = -1;
};

// One HDF5 file, opened (read-only or read-write) or created (truncating) once.
class Hdf5File {
 public:
  Hdf5File(std::string path, bool write, bool create);
  ~Hdf5File();
  Hdf5File(const Hdf5File&) = delete;
  Hdf5File& operator=(const Hdf5File&) = delete;

  hid_t getFileId() const { return m_file; }
  int getErrorCode() const { return m_error; }
  const std::string& path() const { return m_path; }
  bool isWrite() const { return m_write; }
  bool isCreate() const { return m_create; }
  int debugLevel() const { return m_debug; }
  void setErrorCode(int code) { m_error = code; }
  void setErrorPrinting(bool on) const { setHdf5ErrorPrinting(on, m_debug); }

  bool pathExists(hid_t loc, const std::string& path) const {
    return hdf5PathExists(loc, path, m_debug);
  }
  bool pathExists(const std::string& path) const { return pathExists(m_file, path); }
  // 0 when the group exists or was made, 2 when making it failed.
  int createGroup(hid_t loc, const std::string& name);
  // -1 when absent; else the open group (the caller closes it).
  hid_t openGroup(hid_t loc, const std::string& name) const;
  bool setFileAttribute(const char* name, const std::string& value);
  void getFileAttribute(const char* name, std::string& out) const;
  bool readStringAttribute(hid_t loc, const char* name, std::string& out) const {
    return kv::krs::readStringAttribute(loc, name, out, m_debug);
  }

  // Whole one-dimensional datasets. On a missing dataset error 1, on a failed read (or a type or
  // rank that is not the expected one) error 8; both return 0 and leave `out` empty.
  int readIntArray(const std::string& path, std::vector<int>& out);
  int readUIntArray(const std::string& path, std::vector<unsigned>& out);
  int readFloatArray(const std::string& path, std::vector<float>& out);
  // Whole two-dimensional datasets in row order; returns rows x columns.
  int readIntMatrix(const std::string& path, std::vector<int>& out, int& columns, int& rows);
  int readFloatMatrix(const std::string& path, std::vector<float>& out, int& columns, int& rows);
  int readIntRow(int row, const std::string& path, std::vector<int>& out);
  int readFloatRow(int row, const std::string& path, std::vector<float>& out);
  int readIntElement(int index, const std::string& path, int& out);
  int readFloatElement(int index, const std::string& path, float& out);
  // 1 when read, 0 when not (a failed read is no longer reported as a success).
  int readFloatAt(const std::string& path, int index, float& out);
  int readStringElement(int index, const std::string& path, std::string& out);
  int readFloatVlenRow(const std::string& path, int row, std::vector<float>& out);

  // Writers into existing datasets: 1 (or the count) when written, 0 when not.
  int writeIntElement(int index, const std::string& path, const int* value);
  int writeFloatElement(int index, const std::string& path, const float* value);
  int writeIntRow(int row, const std::string& path, const int* values, int count);
  int writeFloatRow(int row, const std::string& path, const float* values, int count);
  int writeFloatVlenRow(int row, const std::string& path, int count, const float* values);

  // Creators: a new contiguous dataset written whole; the count (rows x columns) or 0.
  int createIntArray(hid_t loc, const std::string& name, const int* values, int count);
  int createUIntArray(hid_t loc, const std::string& name, const unsigned* values, int count);
  int createFloatArray(hid_t loc, const std::string& name, const float* values, int count);
  int createFloatArrayInFile(const std::string& path, const float* values, int count);
  int createIntMatrix(hid_t loc, const std::string& name, const int* values, int columns, int rows);
  int createFloatMatrix(hid_t loc, const std::string& name, const float* values, int columns,
                        int rows);

 private:
  // The dataset at `path`, or an invalid id with `failCode` recorded.
  Hdf5Id openDataset(const std::string& path, int failCode);
  // The dataset at `path` when it has type class `cls`, rank `rank` and a first extent above
  // `index`; else an invalid id with error 1 or 8 recorded.
  Hdf5Id openAt(const std::string& path, H5T_class_t cls, int rank, int index,
                std::vector<hsize_t>& dims);
  template <typename T>
  int readWhole(const std::string& path, hid_t memType, H5T_class_t cls, int rank,
                std::vector<T>& out, std::vector<hsize_t>& dims);
  template <typename T>
  int readMatrix(const std::string& path, hid_t memType, H5T_class_t cls, std::vector<T>& out,
                 int& columns, int& rows);
  template <typename T>
  int readRow(int row, const std::string& path, hid_t memType, H5T_class_t cls,
              std::vector<T>& out);
  template <typename T>
  int readElement(int index, const std::string& path, hid_t memType, H5T_class_t cls, T& out);
  int writeElement(int index, const std::string& path, hid_t memType, const void* value);
  int writeRow(int row, const std::string& path, hid_t memType, const void* values, int count);
  int createDataset(hid_t loc, const std::string& name, hid_t type, int rank,
                    const hsize_t* dims, const void* values, int datasetFailCode);

  bool m_write;
  bool m_create;
  hid_t m_file = 0;
  int m_debug = 0;
  int m_error = 0;
  std::string m_path;
};

}  // namespace kv::krs
