#pragma once
// The results-file page's reader on a results file built by a harness: every group chosen, then
// the group means. The reader must hold no HDF5 file open after either step, and the means
// fill no more entries than there are groups.
#include <hdf5.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/mixing/KrsGroupReader.h"

namespace kvfuzz {

inline void CheckMixingRoad(const std::string& path) {
  const ssize_t open = H5Fget_obj_count(H5F_OBJ_ALL, H5F_OBJ_ALL);
  std::vector<CInputfileinfo> records(1);
  records[0].FileName = "F.rsp";
  const std::vector<unsigned> listed = {0};
  int channels = 0;
  std::vector<std::vector<double>> damage(1);
  std::vector<double> targets;
  std::vector<std::string> names;
  kv::mixing::CAbmischungKrsReader reader(&records, &listed, &channels, &damage, &targets, &names);
  const int chosen = reader.SelectGroups(path, [](std::vector<kv::mixing::KrsGroupEntry>& list) {
    for (auto& g : list) g.selected = 1;
    return true;
  });
  if (H5Fget_obj_count(H5F_OBJ_ALL, H5F_OBJ_ALL) != open) std::abort();
  // The names of the groups left out make a text whatever the file named them.
  if (chosen == 1 && reader.SkippedGroups().size() > 0 && kv::mixing::SkippedGroupsText(reader.SkippedGroups()).empty())
    std::abort();
  if (chosen != 1) return;
  if (channels != static_cast<int>(names.size()) || channels != static_cast<int>(reader.Groups().size()))
    std::abort();
  std::vector<double> out;
  const int read = reader.ReadGroupDamage(path, out);
  if (H5Fget_obj_count(H5F_OBJ_ALL, H5F_OBJ_ALL) != open) std::abort();
  if (read != 0 && read != 1) std::abort();
  if (out.size() > reader.Groups().size()) std::abort();
}

}  // namespace kvfuzz
