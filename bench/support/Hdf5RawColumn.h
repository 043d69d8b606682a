#pragma once
// The yardstick of the results-file benchmarks: one column of "/Results/Set000" read through
// HDF5's C interface alone (open, one-column hyperslab, close).
#include <hdf5.h>

#include <string>
#include <vector>

namespace kvbench {

inline void ReadRawColumn(const std::string& path, hsize_t rows, hsize_t column, std::vector<float>& out) {
  out.resize(rows);
  hid_t file = H5Fopen(path.c_str(), H5F_ACC_RDONLY, H5P_DEFAULT);
  hid_t ds = H5Dopen2(file, "/Results/Set000", H5P_DEFAULT);
  hid_t space = H5Dget_space(ds);
  hsize_t start[2] = {0, column}, count[2] = {rows, 1};
  H5Sselect_hyperslab(space, H5S_SELECT_SET, start, nullptr, count, nullptr);
  hid_t mem = H5Screate_simple(1, &rows, nullptr);
  H5Dread(ds, H5T_NATIVE_FLOAT, mem, space, H5P_DEFAULT, out.data());
  H5Sclose(mem);
  H5Sclose(space);
  H5Dclose(ds);
  H5Fclose(file);
}

}  // namespace kvbench
