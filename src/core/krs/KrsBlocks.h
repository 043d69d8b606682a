#pragma once
// Block transfers of the results files' multi-dimensional datasets (stresses, strain gauges): a
// dataset is created with its extents, and a box of it (start and count per dimension) is written
// or read as one contiguous block in row order. The dataset's type class, rank and extents are
// checked before a box is selected, so a file from outside with other extents gives an error
// with a text instead of an HDF5 failure deep in a selection or a read beyond a buffer.
#include <string>
#include <vector>

#include "core/krs/Hdf5Access.h"
#include "core/krs/KrsLayout.h"

namespace kv::krs::layout {

// The extents of the dataset at `path` when it exists, has type class `cls` and rank `rank`
// (checkedExtents: none beyond INT32_MAX, large ones backed by storage). Code 1 when the dataset
// is missing, 6 when it is not of that kind.
bool datasetExtents(Hdf5File& f, const std::string& path, H5T_class_t cls, int rank,
                    std::vector<hsize_t>& dims, Status& st);

// A new contiguous dataset `path` of file type `type` with the extents `dims`, written whole from
// `values` when given (memory type `memType`), else left at HDF5's fill value. Code 4 on failure.
bool createDataset(Hdf5File& f, const std::string& path, hid_t type,
                   const std::vector<hsize_t>& dims, hid_t memType, const void* values, Status& st);

// Box `start`/`count` of the dataset at `path` (class `cls`, rank start.size()) written from or
// read into `data`, which holds the product of `count` values of `memType` in row order. Code 1
// when the dataset is missing, 6 when its kind or extents do not hold the box or the transfer
// fails.
bool writeBox(Hdf5File& f, const std::string& path, H5T_class_t cls, hid_t memType,
              const std::vector<hsize_t>& start, const std::vector<hsize_t>& count,
              const void* data, Status& st);
bool readBox(Hdf5File& f, const std::string& path, H5T_class_t cls, hid_t memType,
             const std::vector<hsize_t>& start, const std::vector<hsize_t>& count, void* data,
             Status& st);

// A whole one-dimensional dataset of class `cls` read as `memType`; `out` is left unchanged on
// failure.
template <typename T>
bool readList(Hdf5File& f, const std::string& path, H5T_class_t cls, hid_t memType,
              std::vector<T>& out, Status& st) {
  std::vector<hsize_t> dims;
  if (!datasetExtents(f, path, cls, 1, dims, st)) return false;
  std::vector<T> v(static_cast<std::size_t>(dims[0]));
  if (!v.empty() && !readBox(f, path, cls, memType, {0}, {dims[0]}, v.data(), st)) return false;
  out = std::move(v);
  return true;
}

// The group `path` (e.g. "/Stresses"), made with a local-heap size hint of 1 when it is absent;
// `created` says which. Code 4 when it cannot be made.
bool openOrCreateGroup(Hdf5File& f, const char* path, bool& created, Status& st);
// Flushes the whole file (global scope).
void flushFile(Hdf5File& f);

// Removes the link `path` when it exists (nothing printed when it does not).
void unlinkIfExists(Hdf5File& f, const std::string& path);

}  // namespace kv::krs::layout
