/*
 * Moves rectangular boxes of values between memory and the datasets of a results file, and makes
 * or removes the datasets, groups and links around them. writeBox and readBox share one path:
 * selectBox opens the dataset, checks its class, rank and extents and sets the file selection,
 * then the caller adds a memory space of the box's shape and transfers. Failures put a code and a
 * text into the Status that the caller passes in.
 */
#include "core/krs/KrsBlocks.h"

namespace kv::krs::layout {

namespace {

// Gives start+count per dimension for error texts: start {0, 5} with count {2, 3} becomes "{0+2,
// 5+3}". The loop runs over start alone, so count must be at least as long.
std::string boxText(const std::vector<hsize_t>& start, const std::vector<hsize_t>& count) {
  std::string s = "{";
  for (std::size_t i = 0; i < start.size(); ++i) {
    if (i) s += ", ";
    s += std::to_string(start[i]) + "+" + std::to_string(count[i]);
  }
  return s + "}";
}

// The dataset opened with its file selection set to the box; checks that the box lies inside.
bool selectBox(Hdf5File& f, const std::string& path, H5T_class_t cls,
               const std::vector<hsize_t>& start, const std::vector<hsize_t>& count, Hdf5Id& ds,
               Hdf5Id& space, Status& st) {
  // Comes first because the loops below use one index for both lists.
  if (start.size() != count.size() || start.empty())
    return st.fail(kKrsReadFailed, "a box of " + path + " with no extents");
  if (!f.pathExists(path)) return st.fail(kKrsMissing, path + " is missing");
  ds.reset(H5Dopen2(f.getFileId(), path.c_str(), H5P_DEFAULT));
  std::vector<hsize_t> dims;
  if (!ds.valid() || !datasetHasClass(ds, cls) ||
      !checkedExtents(ds, static_cast<int>(start.size()), 0, dims))
    return st.fail(kKrsReadFailed, path + " is not a dataset of the expected type and rank");
  // Testing count first keeps the unsigned subtraction from wrapping, and no sum start + count is
  // formed that could overflow. With an extent of 10 and a count of 4, start may be at most 6.
  for (std::size_t i = 0; i < dims.size(); ++i)
    if (count[i] > dims[i] || start[i] > dims[i] - count[i])
      return st.fail(kKrsReadFailed, "box " + boxText(start, count) + " lies outside " + path);
  space.reset(H5Dget_space(ds));
  if (!space.valid() ||
      H5Sselect_hyperslab(space, H5S_SELECT_SET, start.data(), nullptr, count.data(), nullptr) < 0)
    return st.fail(kKrsReadFailed,
                   "box " + boxText(start, count) + " of " + path + " not selected");
  return true;
}

}  // namespace

bool datasetExtents(Hdf5File& f, const std::string& path, H5T_class_t cls, int rank,
                    std::vector<hsize_t>& dims, Status& st) {
  dims.clear();
  if (!f.pathExists(path)) return st.fail(kKrsMissing, path + " is missing");
  Hdf5Id ds(H5Dopen2(f.getFileId(), path.c_str(), H5P_DEFAULT));
  if (!ds.valid() || !datasetHasClass(ds, cls) || !checkedExtents(ds, rank, 0, dims))
    return st.fail(kKrsReadFailed, path + " is not a dataset of the expected type and rank");
  return true;
}

// The dataspace has no separate maximum, so the extents are fixed for good. An object already at
// the path makes the creation fail; nothing is replaced.
bool createDataset(Hdf5File& f, const std::string& path, hid_t type,
                   const std::vector<hsize_t>& dims, hid_t memType, const void* values,
                   Status& st) {
  Hdf5Id space(H5Screate_simple(static_cast<int>(dims.size()), dims.data(), nullptr));
  if (!space.valid()) return st.fail(kKrsCreate, "no dataspace for " + path);
  f.setErrorPrinting(false);
  Hdf5Id ds(
      H5Dcreate2(f.getFileId(), path.c_str(), type, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
  // Switched back before the result is tested, so the failing return leaves printing on too.
  f.setErrorPrinting(true);
  if (!ds.valid()) return st.fail(kKrsCreate, path + " could not be created");
  // The number of values, 12 for {3, 4}. One extent of zero makes it 0, and the write is skipped.
  hsize_t n = 1;
  for (hsize_t e : dims) n *= e;
  if (values && n > 0 && H5Dwrite(ds, memType, H5S_ALL, H5S_ALL, H5P_DEFAULT, values) < 0)
    return st.fail(kKrsCreate, path + " could not be written");
  return true;
}

bool writeBox(Hdf5File& f, const std::string& path, H5T_class_t cls, hid_t memType,
              const std::vector<hsize_t>& start, const std::vector<hsize_t>& count,
              const void* data, Status& st) {
  Hdf5Id ds, space;
  if (!selectBox(f, path, cls, start, count, ds, space, st)) return false;
  // The memory space has the shape of the box alone, so data is packed: a count of {2, 3} takes
  // six values wherever the box lies in the file.
  Hdf5Id mem(H5Screate_simple(static_cast<int>(count.size()), count.data(), nullptr));
  if (!mem.valid() || H5Dwrite(ds, memType, mem, space, H5P_DEFAULT, data) < 0)
    return st.fail(kKrsReadFailed, "writing " + boxText(start, count) + " of " + path + " failed");
  return true;
}

bool readBox(Hdf5File& f, const std::string& path, H5T_class_t cls, hid_t memType,
             const std::vector<hsize_t>& start, const std::vector<hsize_t>& count, void* data,
             Status& st) {
  Hdf5Id ds, space;
  if (!selectBox(f, path, cls, start, count, ds, space, st)) return false;
  Hdf5Id mem(H5Screate_simple(static_cast<int>(count.size()), count.data(), nullptr));
  if (!mem.valid() || H5Dread(ds, memType, mem, space, H5P_DEFAULT, data) < 0)
    return st.fail(kKrsReadFailed, "reading " + boxText(start, count) + " of " + path + " failed");
  return true;
}

// Hands back no handle, so a caller opens the group itself afterwards. The parent group must
// exist, since missing intermediate groups are not made.
bool openOrCreateGroup(Hdf5File& f, const char* path, bool& created, Status& st) {
  created = false;
  if (f.pathExists(std::string(path) + "/")) return true;
  Hdf5Id gcpl(H5Pcreate(H5P_GROUP_CREATE));
  H5Pset_local_heap_size_hint(gcpl, 1);
  Hdf5Id g(H5Gcreate2(f.getFileId(), path, H5P_DEFAULT, gcpl, H5P_DEFAULT));
  if (!g.valid())
    return st.fail(kKrsCreate, std::string("the group ") + path + " could not be created");
  created = true;
  return true;
}

void flushFile(Hdf5File& f) { H5Fflush(f.getFileId(), H5F_SCOPE_GLOBAL); }

void unlinkIfExists(Hdf5File& f, const std::string& path) {
  // Trailing slashes go, so "/A/B/" names the link "/A/B"; the size test keeps a lone "/" whole.
  std::string p = path;
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  // H5Lexists also sees a dangling soft link, which must go as well; a missing parent group makes
  // it fail, which is "absent".
  f.setErrorPrinting(false);
  if (H5Lexists(f.getFileId(), p.c_str(), H5P_DEFAULT) > 0)
    H5Ldelete(f.getFileId(), p.c_str(), H5P_DEFAULT);
  f.setErrorPrinting(true);
}

}  // namespace kv::krs::layout
