#pragma once
// What the results-file harnesses share: the input read as a stream of bytes, the HDF5 pieces
// they build their files from, and the library set up for many small files in one process.
//
// The files are made with the in-memory (core) driver and written out once when closed, into
// the scratch folder (memory under /dev/shm): the readers under test open a file by its path, as
// the program does, so the file must exist there; nothing else of an input touches the disk.
#include <hdf5.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "core/krs/Hdf5Probe.h"

namespace kvfuzz::krsfiles {

// The input taken in order; 0 once it runs out.
class Bytes {
 public:
  Bytes(const std::uint8_t* d, std::size_t n) : m_d(d), m_n(n) {}
  unsigned next() { return m_i < m_n ? m_d[m_i++] : 0u; }
  std::string text(std::size_t len) {
    std::string s;
    for (std::size_t i = 0; i < len; ++i) s += static_cast<char>(next());
    return s;
  }

 private:
  const std::uint8_t* m_d;
  std::size_t m_n;
  std::size_t m_i = 0;
};

inline void stringAttribute(hid_t loc, const char* name, const std::string& value) {
  hid_t type = H5Tcopy(H5T_C_S1);
  H5Tset_size(type, value.empty() ? 1 : value.size());
  hid_t space = H5Screate(H5S_SCALAR);
  hid_t attr = H5Acreate2(loc, name, type, space, H5P_DEFAULT, H5P_DEFAULT);
  std::string bytes = value;
  bytes.resize(value.empty() ? 1 : value.size(), '\0');
  if (attr >= 0) {
    H5Awrite(attr, type, bytes.data());
    H5Aclose(attr);
  }
  H5Sclose(space);
  H5Tclose(type);
}

// A one-dimensional dataset of `values`, stored as `type` (a native type matching T).
template <typename T>
void vectorDataset(hid_t loc, const char* name, hid_t type, const std::vector<T>& values) {
  hsize_t n = values.size();
  hid_t space = H5Screate_simple(1, &n, nullptr);
  hid_t ds = H5Dcreate2(loc, name, type, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  if (ds >= 0) {
    if (n) H5Dwrite(ds, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data());
    H5Dclose(ds);
  }
  H5Sclose(space);
}

inline void intDataset(hid_t loc, const char* name, const std::vector<int>& values) {
  vectorDataset(loc, name, H5T_NATIVE_INT, values);
}

inline void intAttribute(hid_t loc, const char* name, int value) {
  hid_t space = H5Screate(H5S_SCALAR);
  hid_t attr = H5Acreate2(loc, name, H5T_NATIVE_INT, space, H5P_DEFAULT, H5P_DEFAULT);
  if (attr >= 0) {
    H5Awrite(attr, H5T_NATIVE_INT, &value);
    H5Aclose(attr);
  }
  H5Sclose(space);
}

inline std::vector<int> ints(Bytes& in, unsigned count) {
  std::vector<int> v(count);
  for (int& x : v) x = static_cast<int>(in.next()) - 8;
  return v;
}

inline hid_t coreFile(const std::string& path) {
  hid_t fapl = H5Pcreate(H5P_FILE_ACCESS);
  H5Pset_fapl_core(fapl, 1 << 16, 1);
  hid_t file = H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, fapl);
  H5Pclose(fapl);
  return file;
}

inline void floatDataset(hid_t loc, const char* name, unsigned count, Bytes& in) {
  std::vector<float> v(count);
  for (float& x : v) x = static_cast<float>(in.next()) * 0.5f;
  vectorDataset(loc, name, H5T_NATIVE_FLOAT, v);
}

// Closes a file the harness made and tells the results-file probe so: its bytes are the
// library's own, and the readers' opens of it need no child (one child per input set the pace).
inline void closeWritten(hid_t file, const std::string& path) {
  H5Fclose(file);
  kv::krs::Hdf5FileWrittenHere(path);
}

// Called at the start of every input.
inline void beginInput() {
  kvfuzz::beginInput();
  // Every file opened keeps a metadata cache whose index (half a megabyte) HDF5 takes from its
  // free lists; past their default limits it goes back to the system, and the next open faults
  // in and zeroes fresh pages - a third of an input's time. Unlimited lists keep the blocks.
  static const bool limits = H5set_free_list_limits(-1, -1, -1, -1, -1, -1) >= 0;
  (void)limits;
  H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
}

}  // namespace kvfuzz::krsfiles
