/*
 * Writes and reads the material groups and the weld survival probabilities of a results file. A
 * write unlinks the old entry, builds it again with its attributes and datasets and ends with a
 * flush, so nothing of the earlier entry survives. A read takes an entry by its place in the
 * name-ordered member list, not by the number in its name; the zero-padded names make both orders
 * the same. Nothing is kept between calls, and failures go into the caller's Status.
 */
#include "core/krs/KrsMaterials.h"

#include <algorithm>
#include <cstdio>

#include "core/krs/KrsBlocks.h"

namespace kv::krs::layout {

namespace {

constexpr const char* kMaterials = "/Materials";
constexpr const char* kWeldDb = "/WeldDB";
constexpr const char* kSurvProb = "/WeldDB/SurvProb";

// Joins base, slash and padded number: "/Materials" with "%012d" and 7 gives
// "/Materials/000000000007". Only the formatted number goes through the buffer, so the base may
// have any length.
std::string numbered(const char* base, const char* format, int number) {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, number);
  return std::string(base) + "/" + buf;
}

// The name of member `index` of the group at `path` (names of at most 257 characters).
bool memberName(hid_t group, int index, std::string& name) {
  // One byte more than the longest accepted name, for the terminating zero.
  char buf[258] = {};
  if (index < 0) return false;
  const ssize_t len = H5Lget_name_by_idx(group, ".", H5_INDEX_NAME, H5_ITER_INC,
                                         static_cast<hsize_t>(index), buf, sizeof buf, H5P_DEFAULT);
  // HDF5 returns the full length of the name even when it had to cut it to the buffer. A length of
  // 258 or more therefore means a shortened name, which would address another member or none.
  if (len <= 0 || static_cast<std::size_t>(len) >= sizeof buf) return false;
  name.assign(buf, static_cast<std::size_t>(len));
  return true;
}

// Gives 0 both for an empty group and for one that does not open.
int memberCount(hid_t loc, const char* path) {
  Hdf5Id g(H5Gopen2(loc, path, H5P_DEFAULT));
  H5G_info_t info{};
  if (!g.valid() || H5Gget_info(g, &info) < 0) return 0;
  // The link count is a 64-bit unsigned number, so it is limited to the largest int before the
  // cast.
  return static_cast<int>(std::min<hsize_t>(info.nlinks, 2147483647));
}

bool readFloats(Hdf5File& f, const std::string& path, std::vector<float>& out, Status& st) {
  return readList(f, path, H5T_FLOAT, H5T_NATIVE_FLOAT, out, st);
}

bool writeFloats(Hdf5File& f, const std::string& path, const std::vector<float>& v, Status& st) {
  // An empty curve is passed on with extent 0 and a null pointer instead of being skipped, because
  // readMaterial asks for every curve dataset of a material that is not withheld.
  return createDataset(f, path, H5T_NATIVE_FLOAT, {v.size()}, H5T_NATIVE_FLOAT,
                       v.empty() ? nullptr : v.data(), st);
}

}  // namespace

bool writeMaterial(Hdf5File& f, int number, const KrsMaterial& m, bool withSurvival, Status& st) {
  if (number < 0) return st.fail(kKrsCreate, "a negative material number");
  // Tested before the file is touched: curves that disagree leave the stored material as it was.
  // The curves of a withheld material are not written, so their lengths do not matter.
  if (!m.withheld && (m.snX.size() != m.snY.size() || m.haighX.size() != m.haighY.size()))
    return st.fail(kKrsReadFailed,
                   "the curve coordinates of material " + m.name + " differ in length");
  bool created = false;
  if (!openOrCreateGroup(f, kMaterials, created, st)) return false;
  {
    Hdf5Id g(H5Gopen2(f.getFileId(), kMaterials, H5P_DEFAULT));
    if (!g.valid() || writeIntAttribute(g, "MERGETYP", 1) == AttrWrite::kFailed)
      return st.fail(kKrsCreate, "MERGETYP of /Materials could not be written");
  }
  // A material is always written whole, never merged.
  const std::string path = numbered(kMaterials, "%012d", number);
  // Unlinking also drops datasets the new material will not have. A withheld material written over
  // an open one would otherwise leave the old WOEHLERX and its companions in the file.
  unlinkIfExists(f, path);
  if (!openOrCreateGroup(f, path.c_str(), created, st)) return false;
  Hdf5Id g(H5Gopen2(f.getFileId(), path.c_str(), H5P_DEFAULT));
  if (!g.valid() || writeStringAttribute(g, "NAME", m.name, 0) == AttrWrite::kFailed ||
      writeIntAttribute(g, "MATLABEL", m.label) == AttrWrite::kFailed ||
      writeIntAttribute(g, "ISCRYPTED", m.withheld ? 1 : 0) == AttrWrite::kFailed ||
      writeIntAttribute(g, "USERDEFINEDHAIGH", m.userHaigh ? 1 : 0) == AttrWrite::kFailed)
    return st.fail(kKrsCreate, "the attributes of " + path + " could not be written");
  if (!m.withheld) {
    if (!writeFloats(f, path + "/WOEHLERX", m.snX, st) ||
        !writeFloats(f, path + "/WOEHLERY", m.snY, st) ||
        !createDataset(f, path + "/WOEHLERPARAMS", H5T_NATIVE_FLOAT, {5}, H5T_NATIVE_FLOAT,
                       m.params, st) ||
        !writeFloats(f, path + "/HAIGHX", m.haighX, st) ||
        !writeFloats(f, path + "/HAIGHY", m.haighY, st))
      return false;
    // The file type is double while m.survival is a float; HDF5 converts between the two on
    // writing.
    if (withSurvival && !createDataset(f, path + "/SURVPROB", H5T_NATIVE_DOUBLE, {1},
                                       H5T_NATIVE_FLOAT, &m.survival, st))
      return false;
  }
  flushFile(f);
  return true;
}

bool readMaterial(Hdf5File& f, int index, KrsMaterial& m, bool withSurvival, int& paramCount,
                  Status& st) {
  // Reset first, so that every early return, the one for a withheld material included, reports no
  // parameters.
  paramCount = 0;
  if (!f.pathExists("/Materials/")) return st.fail(kKrsMissing, "the file has no materials");
  std::string member;
  {
    Hdf5Id g(H5Gopen2(f.getFileId(), kMaterials, H5P_DEFAULT));
    if (!g.valid() || !memberName(g, index, member))
      return st.fail(kKrsMissing, "material " + std::to_string(index) + " does not exist");
  }
  const std::string path = std::string(kMaterials) + "/" + member;
  Hdf5Id g(H5Gopen2(f.getFileId(), path.c_str(), H5P_DEFAULT));
  if (!g.valid()) return st.fail(kKrsMissing, path + " is not a material group");
  f.readStringAttribute(g, "NAME", m.name);
  readIntAttribute(g, "MATLABEL", m.label);
  int flag = 0;
  // Taken over only when the attribute exists, so a file without it leaves the caller's value.
  // Only 1 counts as withheld.
  if (readIntAttribute(g, "ISCRYPTED", flag)) m.withheld = flag == 1;
  flag = 0;
  if (readIntAttribute(g, "USERDEFINEDHAIGH", flag)) m.userHaigh = flag == 1;
  if (m.withheld) return true;
  // The curves are read into locals and moved into m once all lengths agree, so a failed read
  // leaves the caller's curves alone. Name, label and flags have already been set by then.
  std::vector<float> x, y, hx, hy, params;
  if (!readFloats(f, path + "/WOEHLERX", x, st) || !readFloats(f, path + "/WOEHLERY", y, st) ||
      !readFloats(f, path + "/WOEHLERPARAMS", params, st) ||
      !readFloats(f, path + "/HAIGHX", hx, st) || !readFloats(f, path + "/HAIGHY", hy, st))
    return false;
  if (x.size() != y.size() || hx.size() != hy.size())
    return st.fail(kKrsReadFailed, "the curves of " + path + " have coordinates of other lengths");
  // Older files hold as many parameters as the curve has points: at most five are ours.
  paramCount = static_cast<int>(std::min<std::size_t>(params.size(), 5));
  std::copy_n(params.begin(), paramCount, m.params);
  m.snX = std::move(x);
  m.snY = std::move(y);
  m.haighX = std::move(hx);
  m.haighY = std::move(hy);
  if (!withSurvival) return true;
  std::vector<hsize_t> dims;
  float survival = 0;
  // The extent is tested before the one-element read. Whatever code the helpers set is replaced by
  // kKrsMissing, so a SURVPROB that is absent, empty or unreadable gives the caller the same code.
  if (!datasetExtents(f, path + "/SURVPROB", H5T_FLOAT, 1, dims, st) || dims[0] < 1 ||
      !readBox(f, path + "/SURVPROB", H5T_FLOAT, H5T_NATIVE_FLOAT, {0}, {1}, &survival, st))
    return st.fail(kKrsMissing, path + " has no survival probability");
  m.survival = survival;
  return true;
}

int materialCount(Hdf5File& f) {
  return f.pathExists("/Materials/") ? memberCount(f.getFileId(), kMaterials) : 0;
}

bool writeWeldSurvivalProbabilities(Hdf5File& f, const float* values, unsigned count, Status& st) {
  // A seventh digit would end the agreement of name order and number order, on which the reader
  // relies to put entry i at index i.
  if (count > 999999) return st.fail(kKrsCreate, "more weld entries than six digits can number");
  if (count > 0 && !values) return st.fail(kKrsCreate, "no survival probabilities given");
  // The weld database is always replaced as a whole.
  unlinkIfExists(f, kWeldDb);
  bool created = false;
  if (!openOrCreateGroup(f, kWeldDb, created, st) || !openOrCreateGroup(f, kSurvProb, created, st))
    return false;
  {
    Hdf5Id g(H5Gopen2(f.getFileId(), kSurvProb, H5P_DEFAULT));
    if (!g.valid() || writeIntAttribute(g, "MERGETYP", 1) == AttrWrite::kFailed)
      return st.fail(kKrsCreate, "MERGETYP of /WeldDB/SurvProb could not be written");
  }
  for (unsigned i = 0; i < count; ++i) {
    // With count 3, entry 1 is named "000001" and takes values[1] and values[4].
    const std::string path = numbered(kSurvProb, "%06d", static_cast<int>(i));
    if (!openOrCreateGroup(f, path.c_str(), created, st)) return false;
    Hdf5Id g(H5Gopen2(f.getFileId(), path.c_str(), H5P_DEFAULT));
    if (!g.valid() || writeFloatAttribute(g, "MID_NODE", values[i]) == AttrWrite::kFailed ||
        writeFloatAttribute(g, "END_NODE", values[count + i]) == AttrWrite::kFailed)
      return st.fail(kKrsCreate, "the values of " + path + " could not be written");
  }
  flushFile(f);
  return true;
}

int readWeldSurvivalProbabilities(Hdf5File& f, std::vector<float>& values, Status& st) {
  // Cleared at once and filled only after every entry has been read, so a failure leaves an empty
  // list and no partial one.
  values.clear();
  if (!f.pathExists("/WeldDB/SurvProb/"))
    return st.fail(kKrsMissing, "the file has no weld database"), 0;
  Hdf5Id g(H5Gopen2(f.getFileId(), kSurvProb, H5P_DEFAULT));
  const int n = memberCount(f.getFileId(), kSurvProb);
  // Both halves are sized up front, since entry i fills out[i] and out[n + i] in the same turn.
  std::vector<float> out(2 * static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    std::string member;
    if (!g.valid() || !memberName(g, i, member))
      return st.fail(kKrsMissing, "weld entry " + std::to_string(i) + " has no name"), 0;
    Hdf5Id e(H5Gopen2(g, member.c_str(), H5P_DEFAULT));
    if (!e.valid() || !readFloatAttribute(e, "MID_NODE", out[static_cast<std::size_t>(i)]) ||
        !readFloatAttribute(e, "END_NODE", out[static_cast<std::size_t>(n + i)]))
      return st.fail(kKrsMissing, "weld entry " + member + " lacks its survival probabilities"), 0;
  }
  values = std::move(out);
  return n;
}

}  // namespace kv::krs::layout
