#include "core/krs/KrsDetailed.h"

#include <algorithm>

#include "core/krs/KrsBlocks.h"

namespace kv::krs {

namespace {

constexpr const char* kBase = "/Results/DetailedResults";
constexpr const char* kNodes = "/Results/DetailedResults/detailedResultsGroup/NODES";

}  // namespace

std::string DetailedResultsLayout::path(const std::string& name) const {
  return std::string(kBase) + "/" + name;
}

bool DetailedResultsLayout::exists() const {
  return m_file.pathExists("/Results/DetailedResults/");
}

int DetailedResultsLayout::nodeCount() const { return layout::labelCount(m_file, kNodes); }

void DetailedResultsLayout::buildNodeMap() {
  if (!m_rows.empty()) return;
  std::vector<int> labels;
  if (!readNodes(labels)) return;
  for (std::size_t i = 0; i < labels.size(); ++i) m_rows[labels[i]] = static_cast<int>(i);
}

int DetailedResultsLayout::rowOf(int label) {
  buildNodeMap();
  auto it = m_rows.find(label);
  return it == m_rows.end() ? -1 : it->second;
}

bool DetailedResultsLayout::readNodes(std::vector<int>& labels) {
  labels.clear();
  return m_file.pathExists(kNodes) && layout::readInts(m_file, kNodes, labels);
}

int DetailedResultsLayout::create(int groupId, int columns, int channels, bool early,
                                  std::string& why) {
  // A group that is not there leaves the detailed results as they are.
  const std::string group = layout::groupPath(groupId);
  if (!m_file.pathExists(group)) return why = "the node group " + group + " does not exist", 2;
  layout::unlinkIfExists(m_file, kBase);
  // A map of an earlier group would give this group's nodes the rows of that one.
  m_rows.clear();
  const hid_t file = m_file.getFileId();
  {
    Hdf5Id gcpl(H5Pcreate(H5P_GROUP_CREATE));
    H5Pset_local_heap_size_hint(gcpl, 1);
    m_file.setErrorPrinting(false);
    Hdf5Id g(H5Gcreate2(file, kBase, H5P_DEFAULT, gcpl, H5P_DEFAULT));
    m_file.setErrorPrinting(true);
    if (!g.valid()) return why = std::string(kBase) + " could not be created", 2;
  }
  if (H5Lcreate_hard(file, group.c_str(), file, path("detailedResultsGroup").c_str(), H5P_DEFAULT,
                     H5P_DEFAULT) < 0)
    return why = "the node group " + group + " could not be linked", 2;
  hsize_t n = 0;
  for (const char* list : {"NODES", "ELEMENTS"}) {
    const std::string source = group + "/" + list;
    if (!m_file.pathExists(source)) continue;
    Hdf5Id ds(H5Dopen2(file, source.c_str(), H5P_DEFAULT));
    std::vector<hsize_t> dims;
    if (!ds.valid() || !checkedExtents(ds, 1, 0, dims)) return why = source + " is not a list", 4;
    if (std::string(list) == "NODES") n = dims[0];
    writeIntAttribute(ds, "MERGETYP", 4);
    if (H5Lcreate_hard(file, source.c_str(), file, path(list).c_str(), H5P_DEFAULT, H5P_DEFAULT) <
        0)
      return why = source + " could not be linked", 4;
  }
  buildNodeMap();

  Hdf5Id dcpl(H5Pcreate(H5P_DATASET_CREATE));
  if (early) H5Pset_alloc_time(dcpl, H5D_ALLOC_TIME_EARLY);
  Hdf5Id vlen(H5Tvlen_create(H5T_NATIVE_FLOAT));
  auto make = [&](const char* name, hid_t type, std::vector<hsize_t> dims, bool plain) -> int {
    Hdf5Id space(H5Screate_simple(static_cast<int>(dims.size()), dims.data(), nullptr));
    if (!space.valid()) return why = std::string("no dataspace for ") + name, 3;
    Hdf5Id ds(H5Dcreate2(file, path(name).c_str(), type, space, H5P_DEFAULT,
                         plain ? H5P_DEFAULT : hid_t(dcpl), H5P_DEFAULT));
    if (!ds.valid()) return why = path(name) + " could not be created", 4;
    return 0;
  };
  struct Item {
    const char* name;
    hid_t type;
    std::vector<hsize_t> dims;
    bool plain;  // default creation properties
  };
  std::vector<Item> items;
  if (columns > 0) {
    hsize_t k = static_cast<hsize_t>(std::max(channels, 0));
    std::vector<hsize_t> dims;
    layout::Status ignored;
    if (layout::datasetExtents(m_file, "/Stresses/CHANNEL", H5T_FLOAT, 4, dims, ignored))
      k = dims[0];
    const hsize_t e = static_cast<hsize_t>(columns);
    items.insert(items.end(), {{"CUS", H5T_NATIVE_FLOAT, {n, k}, false},
                               {"CMS", H5T_NATIVE_FLOAT, {n, k}, false},
                               {"CRITPOS", H5T_NATIVE_INT, {n}, false},
                               {"EQSTRESS", H5T_NATIVE_FLOAT, {n, e}, false},
                               {"PARTDAMAGE", H5T_NATIVE_FLOAT, {n, e}, false},
                               {"STRESSTYPE", H5T_NATIVE_INT, {n}, false}});
  }
  items.insert(items.end(), {{"HAIGHX", vlen, {n}, true},
                             {"HAIGHY", vlen, {n}, true},
                             {"APX", vlen, {n}, true},
                             {"APY", vlen, {n}, true},
                             {"CRITHAIGHPOINTX", H5T_NATIVE_FLOAT, {n}, false},
                             {"CRITHAIGHPOINTY", H5T_NATIVE_FLOAT, {n}, false},
                             {"WOEHLERX", vlen, {n}, true},
                             {"WOEHLERY", vlen, {n}, true},
                             {"WOEHLERPARAMS", H5T_NATIVE_FLOAT, {n, 5}, false},
                             {"MESSAGECODE", H5T_NATIVE_INT, {n}, false},
                             {"MATINDEX", H5T_NATIVE_INT, {n}, false}});
  for (const Item& it : items)
    if (int code = make(it.name, it.type, it.dims, it.plain)) return code;
  layout::flushFile(m_file);
  return 0;
}

int DetailedResultsLayout::readInt(int label, const char* name, int& value) {
  const int row = rowOf(label);
  if (row < 0) return 0;
  int v = 0;
  if (m_file.readIntElement(row, path(name), v) <= 0) return 0;
  value = v;
  return 1;
}

int DetailedResultsLayout::writeInt(int label, const char* name, int value) {
  const int row = rowOf(label);
  return row < 0 ? 0 : m_file.writeIntElement(row, path(name), &value);
}

int DetailedResultsLayout::readRow(int label, const char* name, std::vector<float>& values) {
  const int row = rowOf(label);
  if (row < 0) return 0;
  std::vector<float> v;
  const int n = m_file.readFloatRow(row, path(name), v);
  if (n > 0) values = std::move(v);
  return n;
}

int DetailedResultsLayout::writeRow(int label, const char* name, int n, const float* values) {
  const int row = rowOf(label);
  if (row < 0 || !values) return 0;
  return m_file.writeFloatRow(row, path(name), values, n);
}

int DetailedResultsLayout::writeSnCurve(int label, const float params[5], int count, const float* x,
                                        const float* y) {
  const int row = rowOf(label);
  if (row < 0 || count < 0 || (count > 0 && (!x || !y))) return 0;
  const bool ok = m_file.writeFloatRow(row, path("WOEHLERPARAMS"), params, 5) == 5 &&
                  m_file.writeFloatVlenRow(row, path("WOEHLERX"), count, x) == 1 &&
                  m_file.writeFloatVlenRow(row, path("WOEHLERY"), count, y) == 1;
  return ok ? 1 : 0;
}

int DetailedResultsLayout::readSnCurve(int label, float params[5], std::vector<float>& x,
                                       std::vector<float>& y) {
  const int row = rowOf(label);
  if (row < 0) return 0;
  std::vector<float> p, px, py;
  // A row of any width: at most five parameters are ours.
  if (m_file.readFloatRow(row, path("WOEHLERPARAMS"), p) <= 0) return 0;
  std::copy_n(p.begin(), std::min<std::size_t>(p.size(), 5), params);
  m_file.readFloatVlenRow(path("WOEHLERX"), row, px);
  m_file.readFloatVlenRow(path("WOEHLERY"), row, py);
  const std::size_t n = std::min(px.size(), py.size());
  px.resize(n);
  py.resize(n);
  x = std::move(px);
  y = std::move(py);
  return 1;
}

int DetailedResultsLayout::writeHaigh(int label, int h, const float* hx, const float* hy, int a,
                                      const float* apx, const float* apy, const float* critX,
                                      const float* critY, bool writeEmpty) {
  const int row = rowOf(label);
  if (row < 0) return -1;
  if ((h > 0 && (!hx || !hy)) || (a > 0 && (!apx || !apy))) return 0;
  if (h > 0 || (writeEmpty && h == 0)) {
    m_file.writeFloatVlenRow(row, path("HAIGHX"), h, hx);
    m_file.writeFloatVlenRow(row, path("HAIGHY"), h, hy);
  }
  if (a > 0) {
    m_file.writeFloatVlenRow(row, path("APX"), a, apx);
    m_file.writeFloatVlenRow(row, path("APY"), a, apy);
  }
  if (!m_file.pathExists(path("CRITHAIGHPOINTX")) || !critX || !critY) return 0;
  return m_file.writeFloatElement(row, path("CRITHAIGHPOINTX"), critX) == 1 &&
                 m_file.writeFloatElement(row, path("CRITHAIGHPOINTY"), critY) == 1
             ? 1
             : 0;
}

int DetailedResultsLayout::readHaigh(int label, DetailedHaigh& out) {
  const int row = rowOf(label);
  if (row < 0) return 0;
  auto pair = [&](const char* xs, const char* ys, std::vector<float>& x, std::vector<float>& y) {
    x.clear();
    y.clear();
    if (!m_file.pathExists(path(xs))) return;
    m_file.readFloatVlenRow(path(xs), row, x);
    m_file.readFloatVlenRow(path(ys), row, y);
    const std::size_t n = std::min(x.size(), y.size());
    x.resize(n);
    y.resize(n);
  };
  pair("HAIGHX", "HAIGHY", out.x, out.y);
  pair("APX", "APY", out.apx, out.apy);
  m_file.readFloatAt(path("CRITHAIGHPOINTX"), row, out.critX);
  m_file.readFloatAt(path("CRITHAIGHPOINTY"), row, out.critY);
  return 1;
}

int DetailedResultsLayout::readMatrix(const std::string& name, std::vector<float>& values,
                                      int& columns, int& rows) {
  std::vector<float> m;
  int c = 0, r = 0;
  const std::string p = name.empty() || name[0] == '/' ? name : path(name);
  if (!m_file.pathExists(p) || m_file.readFloatMatrix(p, m, c, r) <= 0) return 0;
  const int nodes = nodeCount();
  if (nodes >= 0 && r != nodes) return 0;
  values = std::move(m);
  columns = c;
  rows = r;
  return r * c;
}

int DetailedResultsLayout::readInts(const char* name, std::vector<int>& values) {
  std::vector<int> v;
  if (!layout::readInts(m_file, path(name), v)) return 0;
  values = std::move(v);
  return static_cast<int>(values.size());
}

int DetailedResultsLayout::writeHistogramLabel(int label) {
  // Without the detailed results there is nothing to label: no success.
  if (!exists()) return 0;
  Hdf5Id g(H5Gopen2(m_file.getFileId(), kBase, H5P_DEFAULT));
  if (!g.valid()) return 0;
  deleteAttributeIfExists(g, "HISTGRPLBL");
  return writeIntAttribute(g, "HISTGRPLBL", label) == AttrWrite::kWritten ? 1 : 0;
}

int DetailedResultsLayout::readHistogramAttribute(const char* name) {
  int result = -1;
  if (!exists()) return result;
  Hdf5Id results(H5Gopen2(m_file.getFileId(), "/Results", H5P_DEFAULT));
  int maxmod = -1;
  if (!results.valid() || !readIntAttribute(results, "MAXMOD", maxmod)) return result;
  if (maxmod != 1 && maxmod != 2 && maxmod != 6) return result;
  Hdf5Id g(H5Gopen2(m_file.getFileId(), kBase, H5P_DEFAULT));
  if (g.valid()) readIntAttribute(g, name, result);
  return result;
}

bool DetailedResultsLayout::readMessageCodes(std::map<int, int>& codes) {
  std::vector<int> values, labels;
  // The codes belong to the detailed-results group's nodes, row for row.
  if (!layout::readInts(m_file, path("MESSAGECODE"), values) || !readNodes(labels) ||
      labels.size() != values.size())
    return false;
  for (std::size_t i = 0; i < labels.size(); ++i) codes[labels[i]] = values[i];
  return true;
}

int Hdf5DetailedResults::createDetailedResults(int groupId, int columns, int channels) {
  std::string why;
  const int code = m_layout.create(groupId, columns, channels, true, why);
  if (code != 0) {
    m_error = code;
    m_why = why;
  }
  return code;
}

int Hdf5DetailedResults::readDetailedResultNodes(std::vector<int>& labels) {
  return m_layout.readNodes(labels) ? static_cast<int>(labels.size()) : 0;
}

int Hdf5DetailedResults::writeDetailedStressType(int label, const int* v) {
  return v ? m_layout.writeInt(label, "STRESSTYPE", *v) : 0;
}

int Hdf5DetailedResults::writeDetailedMaterialIndex(int label, const int* v) {
  return v ? m_layout.writeInt(label, "MATINDEX", *v) : 0;
}

int Hdf5DetailedResults::writeDetailedCus(int label, int n, const float* v, int criticalPosition) {
  writeDetailedCriticalPosition(label, criticalPosition);
  return m_layout.writeRow(label, "CUS", n, v);
}

int Hdf5DetailedResults::writeDetailedHaigh(int label, int h, const float* hx, const float* hy,
                                            int a, const float* apx, const float* apy,
                                            const float* critX, const float* critY) {
  if (m_layout.writeHaigh(label, h, hx, hy, a, apx, apy, critX, critY, false) < 0) return 0;
  return m_file->pathExists("/Results/DetailedResults/CRITHAIGHPOINTX") ? 1 : 0;
}

}  // namespace kv::krs
