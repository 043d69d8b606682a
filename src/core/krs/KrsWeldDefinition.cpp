/*
 * Stores weld seams as numbered HDF5 groups and reads them back, along with the names of the weld
 * database and the definition file. The layout functions work on an open file; the class methods
 * check that the shared file is usable, call them and keep the status and error text of writes and
 * reads. Reading, counting and the per-seam attribute lists all go through seamPaths, so they
 * share one order. Writing replaces the whole definition. On a usable file a write or read
 * overwrites the status of the one before it, so getStatus has to be asked in between.
 */
#include "core/krs/KrsWeldDefinition.h"

#include <cstdio>

#include "core/krs/KrsBlocks.h"

namespace kv::krs {

namespace layout {

namespace {

constexpr const char* kDefinition = "/WeldDefinition";
constexpr const char* kSeams = "/WeldDefinition/Seams";
constexpr int kSeamNameSize = 25;

// Eight digits with leading zeros make name order equal to number order, which seamPaths relies on
// to return the seams as they were written: 00000002 comes before 00000010, whereas a plain 2
// would sort after 10. Index 12 gives /WeldDefinition/Seams/00000012.
std::string seamPath(int i) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "/%08d", i);
  return kSeams + std::string(buf);
}

// The seam groups' paths in name order.
std::vector<std::string> seamPaths(Hdf5File& f) {
  std::vector<std::string> out;
  // A file without seams gives an empty list, not an error, so readWeldDefinition returns 0 for it
  // with no seams.
  if (!f.pathExists("/WeldDefinition/Seams/")) return out;
  Hdf5Id g(H5Gopen2(f.getFileId(), kSeams, H5P_DEFAULT));
  H5G_info_t info{};
  if (!g.valid() || H5Gget_info(g, &info) < 0) return out;
  for (hsize_t i = 0; i < info.nlinks; ++i) {
    char name[258] = {};
    const ssize_t len =
        H5Lget_name_by_idx(g, ".", H5_INDEX_NAME, H5_ITER_INC, i, name, sizeof name, H5P_DEFAULT);
    // The length HDF5 returns leaves out the terminator and is the full one even when the buffer
    // was too short, so names of up to 257 bytes are taken and longer ones passed over. A failed
    // query gives a negative length and is passed over too.
    if (len > 0 && static_cast<std::size_t>(len) < sizeof name)
      out.push_back(std::string(kSeams) + "/" + name);
  }
  return out;
}

// One value per seam group in name order, read by `read` from the open group; a group that does
// not open, or lacks the value, keeps the default.
template <typename T, typename Read>
void eachSeam(Hdf5File& f, std::vector<T>& out, Read read) {
  out.clear();
  for (const std::string& p : seamPaths(f)) {
    Hdf5Id g(H5Gopen2(f.getFileId(), p.c_str(), H5P_DEFAULT));
    // Value-initialised to 0 or an empty text. The entry is added even when nothing was read,
    // because entry i of every attribute list has to belong to seam i of seamPaths.
    T v{};
    if (g.valid()) read(g, v);
    out.push_back(v);
  }
}

// The node lists have one entry per node, the element lists one per element.
bool listsAgree(const WeldSeam& s) {
  // Entry i of each list describes the same node or element, so 8 node indices need 8 labels and 8
  // colors. Empty lists agree with each other; the two parameter lists are not compared.
  return s.nodeLabels.size() == s.nodeIndices.size() &&
         s.nodeColors.size() == s.nodeIndices.size() &&
         s.elementLabels.size() == s.elementIndices.size() &&
         s.elementMaterials.size() == s.elementIndices.size();
}

}  // namespace

int writeWeldDefinition(Hdf5File& f, const std::vector<WeldSeam>& seams, const std::string& dbsName,
                        std::string& why) {
  // All seams are checked before the old definition is unlinked, so a mismatch returns 6 with the
  // file unchanged. The comma expression sets the text first, then returns the number after it.
  for (const WeldSeam& s : seams)
    if (!listsAgree(s)) return why = "the lists of seam " + s.name + " differ in length", 6;
  // The old seams go with their parent group. If they stayed, replacing five seams by three would
  // leave 00000003 and 00000004 to be read as part of the new definition.
  unlinkIfExists(f, kDefinition);
  Status st;
  bool created = false;
  if (!openOrCreateGroup(f, kDefinition, created, st)) return why = st.text, 2;
  {
    Hdf5Id g(H5Gopen2(f.getFileId(), kDefinition, H5P_DEFAULT));
    writeStringAttribute(g, "WELD_DBS_NAME", dbsName, 0);
  }
  if (!openOrCreateGroup(f, kSeams, created, st)) return why = st.text, 2;
  int status = 0;
  // Later failures change neither code nor text: when the group of seam 1 fails (2) and then a
  // dataset of seam 3 (4), the function returns 2 with the text of seam 1.
  auto record = [&](int code, const std::string& text) {
    if (status == 0) {
      status = code;
      why = text;
    }
  };
  for (std::size_t i = 0; i < seams.size(); ++i) {
    const WeldSeam& s = seams[i];
    const std::string path = seamPath(static_cast<int>(i));
    if (!openOrCreateGroup(f, path.c_str(), created, st)) {
      record(2, st.text);
      continue;
    }
    Hdf5Id g(H5Gopen2(f.getFileId(), path.c_str(), H5P_DEFAULT));
    writeStringAttribute(g, "NAME", s.name, kSeamNameSize);
    writeIntAttribute(g, "WELDSEAM_TYPE", s.type);
    writeFloatAttribute(g, "GEN_WELD_FINISH", s.finish);
    writeIntAttribute(g, "ASSESSMENT", s.assessment);
    writeIntAttribute(g, "WELDPOSITION", s.position);
    writeIntAttribute(g, "ROTATION", s.rotation);
    writeIntAttribute(g, "NUM_BASE_NODES", s.baseNodes);
    const struct {
      const char* name;
      const std::vector<unsigned>& values;
    } lists[] = {{"NODE_INDICES", s.nodeIndices},  {"NODE_LABELS", s.nodeLabels},
                 {"NODE_COLORS", s.nodeColors},    {"ELEM_INDICES", s.elementIndices},
                 {"ELEM_LABELS", s.elementLabels}, {"ELEM_MAT", s.elementMaterials}};
    // The reader asks for all six lists by name, so an empty list still gets its dataset, with
    // extent 0 and no data pointer.
    for (const auto& l : lists) {
      Status one;
      if (!createDataset(f, path + "/" + l.name, H5T_NATIVE_UINT, {l.values.size()},
                         H5T_NATIVE_UINT, l.values.empty() ? nullptr : l.values.data(), one))
        record(4, one.text);
    }
    // An empty parameter list gets no dataset, and the reader tests for the path before reading.
    // The pairs hold references, so the float vectors are not copied.
    for (const auto& [name, values] :
         {std::pair<const char*, const std::vector<float>&>{"SSZ_GEOM_PARAMS", s.geometryParams},
          {"SSZ_KERBF_PARAMS", s.notchParams}}) {
      Status one;
      if (!values.empty() && !createDataset(f, path + "/" + name, H5T_NATIVE_FLOAT, {values.size()},
                                            H5T_NATIVE_FLOAT, values.data(), one))
        record(4, one.text);
    }
  }
  flushFile(f);
  return status;
}

int readWeldDefinition(Hdf5File& f, std::vector<WeldSeam>& seams, int& status, std::string& why) {
  seams.clear();
  for (const std::string& path : seamPaths(f)) {
    Hdf5Id g(H5Gopen2(f.getFileId(), path.c_str(), H5P_DEFAULT));
    if (!g.valid()) return status = 4, why = path + " is not a seam group", 4;
    WeldSeam s;
    f.readStringAttribute(g, "NAME", s.name);
    readIntAttribute(g, "WELDSEAM_TYPE", s.type);
    readFloatAttribute(g, "GEN_WELD_FINISH", s.finish);
    readIntAttribute(g, "ASSESSMENT", s.assessment);
    readIntAttribute(g, "WELDPOSITION", s.position);
    readIntAttribute(g, "ROTATION", s.rotation);
    readIntAttribute(g, "NUM_BASE_NODES", s.baseNodes);
    Status st;
    // The two arrays are matched by index. Reordering one without the other would put, say, labels
    // into the colors, and no type or length check would notice.
    std::vector<unsigned>* lists[] = {&s.nodeIndices,    &s.nodeLabels,    &s.nodeColors,
                                      &s.elementIndices, &s.elementLabels, &s.elementMaterials};
    const char* names[] = {"NODE_INDICES", "NODE_LABELS", "NODE_COLORS",
                           "ELEM_INDICES", "ELEM_LABELS", "ELEM_MAT"};
    for (int i = 0; i < 6; ++i)
      if (!readList(f, path + "/" + names[i], H5T_INTEGER, H5T_NATIVE_UINT, *lists[i], st))
        return status = 4, why = st.text, 4;
    if (!listsAgree(s)) return status = 4, why = "the lists of " + path + " differ in length", 4;
    // Each parameter list on its own: a seam may have notch factors without geometry.
    if (f.pathExists(path + "/SSZ_GEOM_PARAMS")) {
      if (!readList(f, path + "/SSZ_GEOM_PARAMS", H5T_FLOAT, H5T_NATIVE_FLOAT, s.geometryParams,
                    st))
        return status = 4, why = st.text, 4;
    } else {
      // Only the status changes; the loop goes on and the function can still return 0. A complete
      // seam after this one does not set the status back.
      status = 4;
    }
    if (f.pathExists(path + "/SSZ_KERBF_PARAMS") &&
        !readList(f, path + "/SSZ_KERBF_PARAMS", H5T_FLOAT, H5T_NATIVE_FLOAT, s.notchParams, st))
      return status = 4, why = st.text, 4;
    seams.push_back(std::move(s));
  }
  return 0;
}

int seamCount(Hdf5File& f) { return static_cast<int>(seamPaths(f).size()); }

void readSeamStringAttribute(Hdf5File& f, const char* name, std::vector<std::string>& out) {
  eachSeam(f, out, [&](hid_t g, std::string& v) { f.readStringAttribute(g, name, v); });
}

void readSeamIntAttribute(Hdf5File& f, const char* name, std::vector<int>& out) {
  eachSeam(f, out, [&](hid_t g, int& v) { readIntAttribute(g, name, v); });
}

void readSeamFloatAttribute(Hdf5File& f, const char* name, std::vector<float>& out) {
  eachSeam(f, out, [&](hid_t g, float& v) { readFloatAttribute(g, name, v); });
}

bool setWdfName(Hdf5File& f, const std::string& name) {
  Hdf5Id g(f.openGroup(f.getFileId(), "/Structure"));
  if (!g.valid()) return false;
  // An HDF5 attribute keeps the size it was created with, so the old one is removed before a name
  // of another length is written.
  deleteAttributeIfExists(g, "WDF_NAME");
  const bool ok = writeStringAttribute(g, "WDF_NAME", name, 0) == AttrWrite::kWritten;
  flushFile(f);
  return ok;
}

std::string weldDbsName(Hdf5File& f) {
  std::string name;
  Hdf5Id g(f.openGroup(f.getFileId(), kDefinition));
  if (g.valid()) f.readStringAttribute(g, "WELD_DBS_NAME", name);
  return name;
}

}  // namespace layout

bool CWdfWeldDefinitionCImpl::writeWeldDefinition(const std::vector<WeldSeam>& seams,
                                                  const std::string& dbsName) {
  // Without a usable file nothing is attempted: true reports the failure and m_status keeps its
  // earlier value.
  if (!m_.usable()) return true;
  m_status = layout::writeWeldDefinition(*m_.file, seams, dbsName, m_why);
  return m_status != 0;
}

int CWdfWeldDefinitionCImpl::readWeldDefinition(std::vector<WeldSeam>& seams) {
  seams.clear();
  if (!m_.usable()) return 4;
  // The layout function sets the status only on a problem, so an earlier failure would otherwise
  // outlast a good read.
  m_status = 0;
  return layout::readWeldDefinition(*m_.file, seams, m_status, m_why);
}

void CWdfWeldDefinitionCImpl::setWdfName(const std::string& name) {
  if (m_.usable()) layout::setWdfName(*m_.file, name);
}

std::string CWdfWeldDefinitionCImpl::getWeldDbsName() {
  return m_.usable() ? layout::weldDbsName(*m_.file) : std::string();
}

void CWdfWeldDefinitionCImpl::readSeamStringAttribute(const char* name,
                                                      std::vector<std::string>& out) {
  // The layout function clears the list too, but runs only with a usable file. Without this line
  // the caller's old entries would pass for seam values.
  out.clear();
  if (m_.usable()) layout::readSeamStringAttribute(*m_.file, name, out);
}

// Reads the attribute as int and turns every value other than 0 into true: 0, 2, 1 become false,
// true, true. A seam without the attribute gives false.
void CWdfWeldDefinitionCImpl::readSeamFlagAttribute(const char* name, std::vector<bool>& out) {
  std::vector<int> v;
  readSeamIntAttribute(name, v);
  out.assign(v.begin(), v.end());
}

void CWdfWeldDefinitionCImpl::readSeamIntAttribute(const char* name, std::vector<int>& out) {
  out.clear();
  if (m_.usable()) layout::readSeamIntAttribute(*m_.file, name, out);
}

void CWdfWeldDefinitionCImpl::readSeamFloatAttribute(const char* name, std::vector<float>& out) {
  out.clear();
  if (m_.usable()) layout::readSeamFloatAttribute(*m_.file, name, out);
}

int CWdfWeldDefinitionCImpl::getSeamCount() {
  return m_.usable() ? layout::seamCount(*m_.file) : 0;
}

}  // namespace kv::krs
