#include "core/krs/Hdf5KrsWriter.h"

#include "core/krs/KrsLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kv::krs {

using layout::groupPath;
using layout::labelCount;
using layout::positionsInRange;
using layout::readInts;

namespace {

constexpr const char* kResults = "/Results/";
constexpr const char* kGroups = "/Structure/Groups/";
constexpr const char* kDescriptions = "/Results/RESULT_DESCRIPTIONS";
constexpr const char* kDescriptionsFull = "/Results/RESULT_DESCRIPTIONS_FULL";
constexpr const char* kSelections = "/Results/RESULT_SELECTIONS";
constexpr const char* kAnalysed = "/Results/ANALYSED";
constexpr const char* kAnalysisNodes = "/Results/analysisGroup/NODES";

// The single-precision constants the derived quantities were always computed with.
constexpr float kTiny = 9.99999968e-21f;   // 1e-20
constexpr float kZero = 1.00000000e-30f;   // 1e-30
constexpr float kHuge = 1.00000002e30f;    // 1e30
constexpr double kSixthRoot = 0.1666666716337204;
constexpr float kDegrees = 57.29747f;
// Widest fixed description the reader accepts; the program writes a few dozen characters.
constexpr std::size_t kMaxDescriptionWidth = 1 << 16;

std::string setPath(int set) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "/Results/Set%03d", set);
  return buf;
}

}  // namespace

Hdf5KrsWriter::Hdf5KrsWriter(const std::string& path, bool write, bool create)
    : m_path(path), m_file(path, write, create) {
  if (m_file.getFileId() < 0) fail(kKrsMissing, "the results file " + path + " does not open");
}

Hdf5KrsWriter::~Hdf5KrsWriter() {
  closeResultSets();
  // Hdf5File closes the file (close degree strong: with every object still open in it).
}

void Hdf5KrsWriter::fail(int code, std::string text) {
  m_error = code;
  m_errorText = std::move(text);
}

bool Hdf5KrsWriter::hasResults() const { return m_file.pathExists(m_file.getFileId(), kResults); }

bool Hdf5KrsWriter::readGroups(std::vector<KrsNodeGroup>& groups) {
  layout::Status st;
  if (!layout::readNodeGroups(m_file, groups, true, st)) {
    fail(st.code, st.text);
    return false;
  }
  return true;
}

int Hdf5KrsWriter::readAnalysisGroupNodes(std::vector<int>& nodes) {
  nodes.clear();
  if (!m_file.pathExists(kAnalysisNodes)) {
    fail(kKrsMissing, "the results have no analysis group nodes");
    return 0;
  }
  std::vector<int> read;
  if (!readInts(m_file, kAnalysisNodes, read)) {
    fail(kKrsReadFailed, "the analysis group's NODES is not a list of ints");
    return 0;
  }
  if (!positionsInRange(read, labelCount(m_file, "/Structure/Nodes/LABEL"))) {
    fail(kKrsReadFailed, "the analysis group's NODES names a node beyond the structure");
    return 0;
  }
  nodes = std::move(read);
  return static_cast<int>(nodes.size());
}

bool Hdf5KrsWriter::readFlags(int n, std::vector<int>& flags) {
  std::vector<int> read;
  if (!m_file.pathExists(kSelections)) {
    fail(kKrsMissing, "the results have descriptions but no RESULT_SELECTIONS");
    return false;
  }
  if (!readInts(m_file, kSelections, read)) {
    fail(kKrsReadFailed, "RESULT_SELECTIONS is not a list of ints");
    return false;
  }
  if (static_cast<int>(read.size()) < n) {
    fail(kKrsReadFailed, "RESULT_SELECTIONS is shorter than the descriptions");
    return false;
  }
  read.resize(static_cast<std::size_t>(n));
  flags = std::move(read);
  return true;
}

int Hdf5KrsWriter::readResultDescriptions(std::vector<int>& flags, std::vector<std::string>& texts) {
  hid_t file = m_file.getFileId();
  if (!m_file.pathExists(file, kDescriptions)) return 0;
  Hdf5Id ds(H5Dopen2(file, kDescriptions, H5P_DEFAULT));
  Hdf5Id type(ds.valid() ? H5Dget_type(ds) : -1);
  if (!type.valid() || H5Tget_class(type) != H5T_STRING || H5Tis_variable_str(type) != 0) {
    fail(kKrsReadFailed, "RESULT_DESCRIPTIONS is not a dataset of fixed-length strings");
    return 0;
  }
  const std::size_t width = H5Tget_size(type);
  std::vector<hsize_t> dims;
  if (width == 0 || width > kMaxDescriptionWidth || !checkedExtents(ds, 1, width, dims)) {
    fail(kKrsReadFailed, "RESULT_DESCRIPTIONS has an unusable shape");
    return 0;
  }
  const std::size_t n = static_cast<std::size_t>(dims[0]);
  // The strings arrive packed, `width` bytes each; one of the full width carries no zero.
  std::vector<char> packed(n * width);
  if (n > 0 && H5Dread(ds, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, packed.data()) < 0) {
    fail(kKrsReadFailed, "RESULT_DESCRIPTIONS could not be read");
    return 0;
  }
  std::vector<int> f;
  if (!readFlags(static_cast<int>(n), f)) return 0;
  std::vector<std::string> t(n);
  for (std::size_t i = 0; i < n; ++i) {
    const char* s = packed.data() + i * width;
    t[i].assign(s, strnlen(s, width));
  }
  flags = std::move(f);
  texts = std::move(t);
  return static_cast<int>(n);
}

int Hdf5KrsWriter::readResultDescriptionsFull(std::vector<int>& flags,
                                              std::vector<std::string>& texts,
                                              std::vector<std::string>& names) {
  std::vector<int> f;
  std::vector<std::string> t;
  const int n = readResultDescriptions(f, t);
  if (n == 0) return 0;
  std::vector<std::string> out;
  hid_t file = m_file.getFileId();
  if (m_file.pathExists(file, kDescriptionsFull)) {
    Hdf5Id ds(H5Dopen2(file, kDescriptionsFull, H5P_DEFAULT));
    Hdf5Id type(ds.valid() ? H5Dget_type(ds) : -1);
    std::vector<hsize_t> dims;
    const bool sequence = type.valid() && H5Tget_class(type) == H5T_VLEN;
    const bool vlenString = type.valid() && H5Tget_class(type) == H5T_STRING &&
                            H5Tis_variable_str(type) > 0;
    Hdf5Id super(sequence ? H5Tget_super(type) : -1);
    if ((!vlenString && (!super.valid() || H5Tget_size(super) != 1 ||
                         (H5Tget_class(super) != H5T_STRING &&
                          H5Tget_class(super) != H5T_INTEGER))) ||
        !checkedExtents(ds, 1, sizeof(hvl_t), dims)) {
      fail(kKrsReadFailed, "RESULT_DESCRIPTIONS_FULL is not a dataset of variable-length texts");
      return 0;
    }
    if (dims[0] > static_cast<hsize_t>(n)) {
      fail(kKrsReadFailed, "RESULT_DESCRIPTIONS_FULL is longer than the descriptions");
      return 0;
    }
    const std::size_t m = static_cast<std::size_t>(dims[0]);
    Hdf5Id space(H5Dget_space(ds));
    if (vlenString) {
      Hdf5Id mem(H5Tcopy(H5T_C_S1));
      H5Tset_size(mem, H5T_VARIABLE);
      std::vector<char*> recs(m, nullptr);
      if (m > 0 && H5Dread(ds, mem, H5S_ALL, H5S_ALL, H5P_DEFAULT, recs.data()) < 0) {
        fail(kKrsReadFailed, "RESULT_DESCRIPTIONS_FULL could not be read");
        return 0;
      }
      for (std::size_t i = 0; i < m; ++i)
        if (recs[i] && f[i] != 0) out.emplace_back(recs[i]);
      if (m > 0) H5Dvlen_reclaim(mem, space, H5P_DEFAULT, recs.data());
    } else {
      // The file's own character type: converting into another string type could blank the
      // characters (a one-byte null-terminated string holds nothing but its zero).
      Hdf5Id mem(H5Tget_native_type(type, H5T_DIR_DEFAULT));
      std::vector<hvl_t> recs(m, hvl_t{0, nullptr});
      if (m > 0 && H5Dread(ds, mem, H5S_ALL, H5S_ALL, H5P_DEFAULT, recs.data()) < 0) {
        fail(kKrsReadFailed, "RESULT_DESCRIPTIONS_FULL could not be read");
        return 0;
      }
      for (std::size_t i = 0; i < m; ++i) {
        if (!recs[i].p || f[i] == 0) continue;
        // The stored length counts the terminating zero; a text without one ends at the length.
        const char* s = static_cast<const char*>(recs[i].p);
        out.emplace_back(s, strnlen(s, recs[i].len));
      }
      if (m > 0) H5Dvlen_reclaim(mem, space, H5P_DEFAULT, recs.data());
    }
  } else {
    for (int i = 0; i < n; ++i) {
      if (f[static_cast<std::size_t>(i)] == 0) continue;
      const std::string& s = t[static_cast<std::size_t>(i)];
      std::size_t b = s.find_first_not_of(" \t\r\n\v\f");
      out.push_back(b == std::string::npos ? std::string() : s.substr(b));
    }
  }
  flags = std::move(f);
  texts = std::move(t);
  names = std::move(out);
  return n;
}

bool Hdf5KrsWriter::readResultsFloatAttribute(const char* name, float& out) const {
  if (!hasResults()) return false;
  Hdf5Id g(H5Gopen2(m_file.getFileId(), kResults, H5P_DEFAULT));
  return g.valid() && readFloatAttribute(g, name, out);
}

bool Hdf5KrsWriter::readResultsIntAttribute(const char* name, int& out) const {
  if (!hasResults()) return false;
  Hdf5Id g(H5Gopen2(m_file.getFileId(), kResults, H5P_DEFAULT));
  return g.valid() && readIntAttribute(g, name, out);
}

int Hdf5KrsWriter::readMinType() const {
  // A file without MINTYP is read as 0: quantity 3 is then the inverse of quantity 1.
  int v = 0;
  readResultsIntAttribute("MINTYP", v);
  return v;
}

int Hdf5KrsWriter::readStoredColumn(hid_t set, int column, int columns, int rows,
                                    std::vector<float>& values) {
  values.resize(static_cast<std::size_t>(rows));
  if (rows == 0) return 0;
  // Whole rows in blocks of about 1 MiB, the column picked out here: HDF5 reads a full-width
  // block straight into the buffer, where a one-column selection goes through its sieve buffer
  // and a gather per element (half again as slow for a set of 20 columns).
  const hsize_t width = static_cast<hsize_t>(columns);
  const hsize_t blockRows = std::max<hsize_t>(1, (hsize_t{1} << 20) / (width * sizeof(float)));
  std::vector<float> block(static_cast<std::size_t>(std::min<hsize_t>(blockRows, rows) * width));
  Hdf5Id space(H5Dget_space(set));
  for (hsize_t first = 0; first < static_cast<hsize_t>(rows); first += blockRows) {
    const hsize_t n = std::min<hsize_t>(blockRows, static_cast<hsize_t>(rows) - first);
    hsize_t start[2] = {first, 0};
    hsize_t count[2] = {n, width};
    Hdf5Id mem(H5Screate_simple(2, count, nullptr));
    if (H5Sselect_hyperslab(space, H5S_SELECT_SET, start, nullptr, count, nullptr) < 0 ||
        H5Dread(set, H5T_NATIVE_FLOAT, mem, space, H5P_DEFAULT, block.data()) < 0) {
      values.clear();
      fail(kKrsReadFailed, "a result set could not be read");
      return 0;
    }
    const float* src = block.data() + column;
    float* dst = values.data() + first;
    for (hsize_t r = 0; r < n; ++r) dst[r] = src[r * width];
  }
  return rows;
}

int Hdf5KrsWriter::readResultColumn(int set, int q, float factor, std::vector<float>& values) {
  values.clear();
  const std::string path = setPath(set);
  if (set < 0 || !m_file.pathExists(path)) return 0;
  const int minType = readMinType();
  std::vector<int> flags;
  std::vector<std::string> texts;
  const int n = readResultDescriptions(flags, texts);
  if (n == 0) return 0;
  if (q < 0 || q >= n) {
    fail(kKrsReadFailed, "quantity " + std::to_string(q) + " is not described in the results");
    return 0;
  }
  const int flag = flags[static_cast<std::size_t>(q)];
  if (flag == 1) {
    int column = 0, storedTotal = 0;
    for (int i = 0; i < n; ++i) {
      if (flags[static_cast<std::size_t>(i)] != 1) continue;
      if (i < q) ++column;
      ++storedTotal;
    }
    Hdf5Id ds(H5Dopen2(m_file.getFileId(), path.c_str(), H5P_DEFAULT));
    std::vector<hsize_t> dims;
    if (!ds.valid() || !datasetHasClass(ds, H5T_FLOAT) ||
        !checkedExtents(ds, 2, sizeof(float), dims)) {
      fail(kKrsReadFailed, path + " is not a two-dimensional float dataset");
      return 0;
    }
    if (dims[1] < static_cast<hsize_t>(storedTotal)) {
      fail(kKrsReadFailed, "RESULT_SELECTIONS stores more quantities than " + path + " has columns");
      return 0;
    }
    const int rows = static_cast<int>(dims[0]);
    // Load mixing takes value r for the node at entry r of the analysis group.
    if (m_file.pathExists(kAnalysisNodes)) {
      Hdf5Id nodes(H5Dopen2(m_file.getFileId(), kAnalysisNodes, H5P_DEFAULT));
      std::vector<hsize_t> nd;
      if (!nodes.valid() || !checkedExtents(nodes, 1, 0, nd) || nd[0] != dims[0]) {
        fail(kKrsReadFailed, path + " has not one row per node of the analysis group");
        return 0;
      }
    }
    if (readStoredColumn(ds, column, static_cast<int>(dims[1]), rows, values) == 0) return 0;
    if (q == 0 || q == 1 || q == 5) {
      float maxVal = kHuge;
      readResultsFloatAttribute("MAXVAL", maxVal);
      // One pass: divide (x / 1 is x, so factor 1 skips it), then clip.
      const bool divide = q != 1 && factor > kZero && factor != 1.0f;
      for (float& v : values) {
        if (divide && std::fabs(v) > kZero) v = v / factor;
        v = v > maxVal ? maxVal : v;
      }
    }
    return rows;
  }
  if (flag != 2) return 0;
  switch (q) {
    case 2: case 6: case 7: case 8: {
      const int rows = readResultColumn(set, 0, factor, values);
      for (float& v : values) {
        switch (q) {
          case 2: v = std::max(1.0f / std::max(v, kTiny), kTiny); break;
          case 6: v = static_cast<float>(std::log10(static_cast<double>(std::max(v, kTiny)))); break;
          case 7: v = static_cast<float>(std::log10(static_cast<double>(1.0f / std::max(v, kTiny)))); break;
          default: v = static_cast<float>(std::pow(static_cast<double>(v), kSixthRoot)); break;
        }
      }
      return rows;
    }
    case 3: {
      const int rows = readResultColumn(set, 1, factor, values);
      if (minType < 1)
        for (float& v : values) v = std::max(1.0f / std::max(v, kZero), kTiny);
      return rows;
    }
    case 11: case 12: {
      std::vector<float> mean;
      readResultColumn(set, 10, factor, mean);
      const int rows = readResultColumn(set, 9, factor, values);
      if (mean.size() != values.size()) {
        values.clear();
        return 0;
      }
      for (std::size_t i = 0; i < values.size(); ++i) {
        const float a = values[i], m = mean[i];
        if (q == 11) {
          const float sum = m + a, diff = m - a;
          if (std::fabs(sum) < kZero) {
            const float prod = sum * diff;
            if (prod > 0) values[i] = kHuge;
            else if (prod < 0) values[i] = -kHuge;
            else if (diff > 0) values[i] = kHuge;
            else if (diff < 0) values[i] = -kHuge;
            else values[i] = -kTiny;
          } else {
            values[i] = diff / sum;
          }
        } else {
          values[i] = a != 0.0f
                          ? static_cast<float>(std::atan2(static_cast<double>(m),
                                                          static_cast<double>(a)) * kDegrees)
                          : (m >= 0.0f ? 90.0f : -90.0f);
        }
      }
      return rows;
    }
    default:
      return 0;
  }
}

// --- result sets ------------------------------------------------------------------------------

int Hdf5KrsWriter::createResultSets(const char* descriptions, int width, const int* flags, int n,
                                    const std::vector<std::string>& setNames, int groupId,
                                    const std::vector<std::string>& fullNames) {
  hid_t file = m_file.getFileId();
  closeResultSets();
  m_nodeRow.clear();
  m_storedIndices.clear();
  m_quantities = n < 0 ? 0 : n;
  setHdf5ErrorPrinting(false, 0);
  H5Ldelete(file, "/Results", H5P_DEFAULT);
  Hdf5Id results(H5Gcreate2(file, "/Results", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
  if (!results.valid()) {
    fail(kKrsResultsGroup, "the group /Results/ could not be created");
    return -1;
  }
  const std::string group = groupPath(groupId);
  if (!m_file.pathExists(group + "/NODES")) {
    fail(kKrsMissing, "node group " + std::to_string(groupId) + " has no NODES");
    return -1;
  }
  for (const char* member : {"NODES", "ELEMENTS"}) {
    if (!m_file.pathExists(group + "/" + member)) continue;
    Hdf5Id ds(H5Dopen2(file, (group + "/" + member).c_str(), H5P_DEFAULT));
    writeIntAttribute(ds, "MERGETYP", 4);
    H5Olink(ds, results, member, H5P_DEFAULT, H5P_DEFAULT);
  }
  H5Lcreate_hard(file, group.c_str(), results, "analysisGroup", H5P_DEFAULT, H5P_DEFAULT);
  std::vector<int> nodes;
  readInts(m_file, kAnalysisNodes, nodes);
  m_rows = nodes.size();
  for (std::size_t r = 0; r < nodes.size(); ++r) m_nodeRow[nodes[r]] = static_cast<int>(r);
  {
    Hdf5Id ag(H5Gopen2(file, "/Results/analysisGroup", H5P_DEFAULT));
    writeIntAttribute(ag, "MERGETYP", 4);
  }
  for (int j = 0; j < m_quantities; ++j)
    if (flags[j] == 1) m_storedIndices.push_back(static_cast<hsize_t>(j));
  m_stored = m_storedIndices.size();

  hsize_t dims[2] = {m_rows, m_stored};
  Hdf5Id setSpace(H5Screate_simple(2, dims, nullptr));
  for (std::size_t k = 0; k < setNames.size(); ++k) {
    Hdf5Id ds(H5Dcreate2(file, setPath(static_cast<int>(k)).c_str(), H5T_NATIVE_FLOAT, setSpace,
                         H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
    writeStringAttribute(ds, "NAME", setNames[k], 0);
    m_sets.push_back(std::move(ds));
  }
  std::vector<int> zeros(static_cast<std::size_t>(m_rows), 0);
  m_file.createIntArray(results, "ANALYSED", zeros.data(), static_cast<int>(m_rows));

  {
    hsize_t nd = static_cast<hsize_t>(m_quantities);
    Hdf5Id space(H5Screate_simple(1, &nd, nullptr));
    Hdf5Id type(H5Tcopy(H5T_C_S1));
    H5Tset_size(type, static_cast<std::size_t>(std::max(width, 1)));
    H5Tset_strpad(type, H5T_STR_NULLTERM);
    Hdf5Id ds(H5Dcreate2(results, "RESULT_DESCRIPTIONS", type, space, H5P_DEFAULT, H5P_DEFAULT,
                         H5P_DEFAULT));
    if (nd > 0 && width > 0) H5Dwrite(ds, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, descriptions);
    writeIntAttribute(ds, "MERGETYP", 5);
  }
  m_file.createIntArray(results, "RESULT_SELECTIONS", flags, m_quantities);
  {
    Hdf5Id ds(H5Dopen2(results, "RESULT_SELECTIONS", H5P_DEFAULT));
    writeIntAttribute(ds, "MERGETYP", 6);
    writeIntAttribute(ds, "MERGEFIT", 0);
  }
  H5Fflush(file, H5F_SCOPE_GLOBAL);

  hsize_t nq = static_cast<hsize_t>(m_quantities);
  m_selection.reset(H5Screate_simple(1, &nq, nullptr));
  if (m_stored > 0)
    H5Sselect_elements(m_selection, H5S_SELECT_SET, m_stored, m_storedIndices.data());
  else
    H5Sselect_none(m_selection);

  if (!fullNames.empty()) {
    Hdf5Id base(H5Tcopy(H5T_C_S1));
    Hdf5Id type(H5Tvlen_create(base));
    std::vector<hvl_t> recs(fullNames.size());
    for (std::size_t i = 0; i < fullNames.size(); ++i) {
      recs[i].len = fullNames[i].size() + 1;
      recs[i].p = const_cast<char*>(fullNames[i].c_str());
    }
    hsize_t m = fullNames.size();
    Hdf5Id space(H5Screate_simple(1, &m, nullptr));
    Hdf5Id ds(H5Dcreate2(results, "RESULT_DESCRIPTIONS_FULL", type, space, H5P_DEFAULT,
                         H5P_DEFAULT, H5P_DEFAULT));
    if (!ds.valid() || H5Dwrite(ds, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, recs.data()) < 0) {
      fail(kKrsCreate, "RESULT_DESCRIPTIONS_FULL could not be written");
      return 0;
    }
    writeIntAttribute(ds, "MERGETYP", 5);
  }
  return 0;
}

bool Hdf5KrsWriter::writeNodeResult(const float* values, int node, int set, int analysed) {
  auto it = m_nodeRow.find(node);
  if (it == m_nodeRow.end() || set < 0 || static_cast<std::size_t>(set) >= m_sets.size())
    return false;
  const hsize_t row = static_cast<hsize_t>(it->second);
  if (m_stored > 0) {
    Hdf5Id space(H5Dget_space(m_sets[static_cast<std::size_t>(set)]));
    hsize_t start[2] = {row, 0};
    hsize_t count[2] = {1, m_stored};
    if (H5Sselect_hyperslab(space, H5S_SELECT_SET, start, nullptr, count, nullptr) < 0 ||
        H5Dwrite(m_sets[static_cast<std::size_t>(set)], H5T_NATIVE_FLOAT, m_selection, space,
                 H5P_DEFAULT, values) < 0) {
      fail(kKrsCreate, "a node row could not be written");
      return false;
    }
  }
  const bool ok = m_file.writeIntElement(static_cast<int>(row), kAnalysed, &analysed) == 1;
  H5Fflush(m_file.getFileId(), H5F_SCOPE_GLOBAL);
  return ok;
}

bool Hdf5KrsWriter::copyNodeResult(int from, int to, int set) {
  // A position outside the analysis group has no row; looking it up must not invent row 0.
  auto src = m_nodeRow.find(from);
  auto dst = m_nodeRow.find(to);
  if (src == m_nodeRow.end() || dst == m_nodeRow.end() || set < 0 ||
      static_cast<std::size_t>(set) >= m_sets.size())
    return false;
  hid_t ds = m_sets[static_cast<std::size_t>(set)];
  if (m_stored > 0) {
    std::vector<float> row(static_cast<std::size_t>(m_stored));
    hsize_t count[2] = {1, m_stored};
    Hdf5Id mem(H5Screate_simple(2, count, nullptr));
    Hdf5Id space(H5Dget_space(ds));
    hsize_t start[2] = {static_cast<hsize_t>(src->second), 0};
    if (H5Sselect_hyperslab(space, H5S_SELECT_SET, start, nullptr, count, nullptr) < 0 ||
        H5Dread(ds, H5T_NATIVE_FLOAT, mem, space, H5P_DEFAULT, row.data()) < 0)
      return false;
    start[0] = static_cast<hsize_t>(dst->second);
    if (H5Sselect_hyperslab(space, H5S_SELECT_SET, start, nullptr, count, nullptr) < 0 ||
        H5Dwrite(ds, H5T_NATIVE_FLOAT, mem, space, H5P_DEFAULT, row.data()) < 0)
      return false;
  }
  int flag = 0;
  bool ok = m_file.readIntElement(src->second, kAnalysed, flag) == 1 &&
            m_file.writeIntElement(dst->second, kAnalysed, &flag) == 1;
  H5Fflush(m_file.getFileId(), H5F_SCOPE_GLOBAL);
  return ok;
}

void Hdf5KrsWriter::closeResultSets() {
  m_sets.clear();
  m_selection.reset();
}

herr_t Hdf5KrsWriter::flush() {
  closeResultSets();
  return H5Fflush(m_file.getFileId(), H5F_SCOPE_GLOBAL);
}

int Hdf5KrsWriter::readDamageForMerge(std::vector<float>& values) {
  values.clear();
  if (!m_file.pathExists(kDescriptions)) return 0;
  std::vector<int> flags;
  std::vector<std::string> texts;
  if (readResultDescriptions(flags, texts) == 0) {
    if (m_error == 0) fail(kKrsMissing, "RESULT_SELECTIONS does not open");
    return 0;
  }
  int fit = 0;
  {
    Hdf5Id sel(H5Dopen2(m_file.getFileId(), kSelections, H5P_DEFAULT));
    readIntAttribute(sel, "MERGEFIT", fit);
  }
  if (flags[0] == 1) {
    const int set = m_file.pathExists(setPath(2)) ? 2 : 0;
    // A file that stores the main result carries DSTTST; without it the values stay undivided.
    float divisor = 1.0f;
    if (!readResultsFloatAttribute("DSTTST", divisor) && !hasResults()) {
      fail(kKrsMissing, "/Results does not open");
      return 0;
    }
    readResultColumn(set, 0, divisor, values);
  }
  if (fit == 1) {
    fail(kKrsMergeFitted, "the results were fitted by a merge");
    return 0;
  }
  return 1;
}

// --- analysis group ---------------------------------------------------------------------------

int Hdf5KrsWriter::nextGroupId() {
  hid_t file = m_file.getFileId();
  if (!m_file.pathExists(file, kGroups)) return 1;
  Hdf5Id root(H5Gopen2(file, kGroups, H5P_DEFAULT));
  H5G_info_t info{};
  if (!root.valid() || H5Gget_info(root, &info) < 0) return 1;
  for (hsize_t j = 0; j < info.nlinks; ++j) {
    char name[258] = {};
    H5Lget_name_by_idx(root, ".", H5_INDEX_NAME, H5_ITER_INC, j, name, sizeof name, H5P_DEFAULT);
    if (std::strtoll(name, nullptr, 10) != static_cast<long long>(j + 1))
      return static_cast<int>(j + 1);
  }
  return static_cast<int>(info.nlinks + 1);
}

std::string Hdf5KrsWriter::makeUniqueGroupName(const std::string& name) {
  hid_t file = m_file.getFileId();
  if (!m_file.pathExists(file, kGroups)) return name;
  Hdf5Id root(H5Gopen2(file, kGroups, H5P_DEFAULT));
  H5G_info_t info{};
  if (!root.valid() || H5Gget_info(root, &info) < 0) return name;
  std::vector<std::string> taken;
  for (hsize_t j = 0; j < info.nlinks; ++j) {
    char member[258] = {};
    H5Lget_name_by_idx(root, ".", H5_INDEX_NAME, H5_ITER_INC, j, member, sizeof member,
                       H5P_DEFAULT);
    Hdf5Id g(H5Gopen2(root, member, H5P_DEFAULT));
    std::string n;
    if (g.valid()) m_file.readStringAttribute(g, "NAME", n);
    taken.push_back(n);
  }
  std::string candidate = name;
  for (int counter = 1;
       std::find(taken.begin(), taken.end(), candidate) != taken.end(); ++counter)
    candidate = name + std::to_string(counter);
  return candidate;
}

int Hdf5KrsWriter::createAnalysisGroup(const unsigned* nodes, int nodeCount,
                                       const unsigned* elements, int elementCount,
                                       const std::string& name) {
  hid_t file = m_file.getFileId();
  const int id = nextGroupId();
  const std::string unique = makeUniqueGroupName(name);
  for (const char* g : {"/Structure", "/Structure/Groups"})
    if (m_file.createGroup(file, g) != 0) {
      fail(kKrsCreate, std::string("the group ") + g + " could not be created");
      return 0;
    }
  const std::string path = groupPath(id);
  Hdf5Id group(H5Gcreate2(file, path.c_str(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
  if (!group.valid()) {
    fail(kKrsCreate, "the node group " + path + " could not be created");
    return 0;
  }
  writeStringAttribute(group, "NAME", unique, 0);
  if (m_file.createUIntArray(group, "NODES", nodes, nodeCount) != nodeCount) {
    fail(kKrsCreate, "the NODES of " + path + " could not be written");
    return 0;
  }
  const bool withElements = elementCount > 0 && m_error == 0;
  if (withElements && m_file.createUIntArray(group, "ELEMENTS", elements, elementCount) != elementCount) {
    fail(kKrsCreate, "the ELEMENTS of " + path + " could not be written");
    return 0;
  }
  group.reset();
  Hdf5Id results(m_file.pathExists(file, kResults)
                     ? H5Gopen2(file, kResults, H5P_DEFAULT)
                     : H5Gcreate2(file, "/Results", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
  // Links that exist already stay: a file keeps the analysis group it was first given.
  setHdf5ErrorPrinting(false, 0);
  H5Lcreate_hard(file, path.c_str(), results, "analysisGroup", H5P_DEFAULT, H5P_DEFAULT);
  for (const char* member : {"NODES", "ELEMENTS"}) {
    if (std::strcmp(member, "ELEMENTS") == 0 && !withElements) continue;
    Hdf5Id ds(H5Dopen2(results, (std::string("analysisGroup/") + member).c_str(), H5P_DEFAULT));
    if (ds.valid()) H5Olink(ds, results, member, H5P_DEFAULT, H5P_DEFAULT);
  }
  if (m_error == 0) H5Fflush(file, H5F_SCOPE_GLOBAL);
  return id;
}

bool Hdf5KrsWriter::copyStructureFrom(const std::string& otherPath) {
  hid_t file = m_file.getFileId();
  Hdf5File other(otherPath, false, false);
  if (other.getFileId() < 0) {
    fail(kKrsMissing, "the results file " + otherPath + " does not open");
    return false;
  }
  if (H5Ocopy(other.getFileId(), "/Structure", file, "/Structure", H5P_DEFAULT, H5P_DEFAULT) < 0) {
    fail(kKrsCreate, "the structure of " + otherPath + " could not be copied");
    return false;
  }
  H5Fflush(file, H5F_SCOPE_GLOBAL);
  auto copyAttributes = [](hid_t from, hid_t to) {
    H5O_info_t info{};
    if (H5Oget_info(from, &info) < 0) return;
    for (hsize_t i = 0; i < info.num_attrs; ++i) {
      Hdf5Id a(H5Aopen_by_idx(from, ".", H5_INDEX_CRT_ORDER, H5_ITER_INC, i, H5P_DEFAULT,
                              H5P_DEFAULT));
      if (!a.valid())
        a.reset(H5Aopen_by_idx(from, ".", H5_INDEX_NAME, H5_ITER_INC, i, H5P_DEFAULT, H5P_DEFAULT));
      if (!a.valid()) continue;
      char name[256] = {};
      H5Aget_name(a, sizeof name, name);
      Hdf5Id type(H5Aget_type(a));
      Hdf5Id space(H5Aget_space(a));
      if (H5Tequal(type, H5T_STD_REF_OBJ) > 0) continue;
      // Variable-length attributes would need their memory reclaimed; the files carry none.
      if (H5Tdetect_class(type, H5T_VLEN) > 0 || H5Tis_variable_str(type) > 0) continue;
      Hdf5Id mem(H5Tget_class(type) == H5T_BITFIELD ? H5Tcopy(type)
                                                     : H5Tget_native_type(type, H5T_DIR_DEFAULT));
      hssize_t count = H5Sget_simple_extent_npoints(space);
      if (count < 0 || !mem.valid()) continue;
      std::vector<unsigned char> buf(static_cast<std::size_t>(count) * H5Tget_size(mem) + 1);
      if (H5Aread(a, mem, buf.data()) < 0) continue;
      Hdf5Id t(H5Aexists(to, name) > 0 ? H5Aopen(to, name, H5P_DEFAULT)
                                       : H5Acreate2(to, name, type, space, H5P_DEFAULT,
                                                    H5P_DEFAULT));
      if (t.valid()) H5Awrite(t, mem, buf.data());
    }
  };
  {
    Hdf5Id from(H5Gopen2(other.getFileId(), "/", H5P_DEFAULT));
    Hdf5Id to(H5Gopen2(file, "/", H5P_DEFAULT));
    if (from.valid() && to.valid()) copyAttributes(from, to);
  }
  if (other.pathExists("/Results") && !m_file.pathExists("/Results")) {
    Hdf5Id from(H5Gopen2(other.getFileId(), "/Results", H5P_DEFAULT));
    Hdf5Id to(H5Gcreate2(file, "/Results", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
    if (from.valid() && to.valid()) copyAttributes(from, to);
  }
  H5Fflush(file, H5F_SCOPE_GLOBAL);
  return true;
}

// --- structure --------------------------------------------------------------------------------

bool Hdf5KrsWriter::writeStructure(const KrsStructureData& data) {
  layout::Status st;
  if (layout::writeStructure(m_file, data, st)) return true;
  fail(st.code, st.text);
  return false;
}

bool Hdf5KrsWriter::readStructure(KrsStructureRead& out) {
  layout::Status st;
  if (layout::readStructure(m_file, out, st)) return true;
  fail(st.code, st.text);
  return false;
}

bool Hdf5KrsWriter::writeGroups(const KrsPackedGroups& g) {
  fail(kKrsOk, "");
  hid_t file = m_file.getFileId();
  const std::size_t count = g.ids.size();
  std::size_t members = 0;
  for (int c : g.memberCounts) members += static_cast<std::size_t>(std::max(c, 0));
  if (g.names.size() != count || g.memberCounts.size() != count || g.kinds.size() < members ||
      g.numbers.size() < members) {
    fail(kKrsReadFailed, "the packed group lists disagree");
    return false;
  }
  if (m_file.createGroup(file, "/Structure") != 0 ||
      m_file.createGroup(file, "/Structure/Groups") != 0) {
    fail(kKrsResultsGroup, "the group /Structure/Groups could not be created");
    return false;
  }
  std::size_t offset = 0;
  for (std::size_t k = 0; k < count; ++k) {
    std::vector<unsigned> nodes, elements;
    for (int m = 0; m < g.memberCounts[k]; ++m, ++offset) {
      const int number = g.numbers[offset];
      const std::vector<int>& index = g.kinds[offset] == 'N' ? g.nodeIndex : g.elementIndex;
      if (g.kinds[offset] != 'N' && g.kinds[offset] != 'E') continue;
      if (number < 1 || number > static_cast<int>(index.size())) continue;
      const int position = index[static_cast<std::size_t>(number - 1)];
      if (position == 0) continue;
      (g.kinds[offset] == 'N' ? nodes : elements).push_back(static_cast<unsigned>(position - 1));
    }
    const std::string path = groupPath(g.ids[k]);
    Hdf5Id grp(H5Gcreate2(file, path.c_str(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
    if (!grp.valid()) {
      fail(kKrsResultsGroup, "the group " + path + " could not be created");
      continue;
    }
    writeStringAttribute(grp, "NAME", g.names[k], g.nameLength);
    for (auto [name, list] : {std::pair{"NODES", &nodes}, std::pair{"ELEMENTS", &elements}}) {
      if (list->empty() || m_error != 0) continue;
      if (m_file.createUIntArray(grp, name, list->data(), static_cast<int>(list->size())) !=
          static_cast<int>(list->size()))
        fail(kKrsCreate, std::string("the ") + name + " of " + path + " could not be written");
    }
    if (m_error == 0) H5Fflush(file, H5F_SCOPE_GLOBAL);
  }
  return m_error == 0;
}

// --- new groups -------------------------------------------------------------------------------

int Hdf5KrsWriter::addNewGroup(const std::string& name, const int* members, int count) {
  hid_t file = m_file.getFileId();
  if (m_file.createGroup(file, "/NewGroups") != 0) {
    fail(kKrsCreate, "the group /NewGroups could not be created");
    return 1;
  }
  H5G_info_t info{};
  {
    Hdf5Id g(H5Gopen2(file, "/NewGroups", H5P_DEFAULT));
    if (!g.valid() || H5Gget_info(g, &info) < 0) return 1;
  }
  char path[48];
  std::snprintf(path, sizeof path, "/NewGroups/Group%4.4ld", static_cast<long>(info.nlinks));
  std::vector<int> none;
  if (m_file.createIntArray(file, path, count > 0 ? members : none.data(), std::max(count, 0)) !=
      std::max(count, 0)) {
    fail(kKrsCreate, std::string("the entry ") + path + " could not be written");
    return 1;
  }
  Hdf5Id ds(H5Dopen2(file, path, H5P_DEFAULT));
  writeStringAttribute(ds, "NAME", name, 0);
  return 0;
}

int Hdf5KrsWriter::readNewGroups(std::vector<std::string>& names,
                                 std::vector<std::vector<int>>& members) {
  names.clear();
  members.clear();
  hid_t file = m_file.getFileId();
  if (!m_file.pathExists(file, "/NewGroups")) return 0;
  Hdf5Id g(H5Gopen2(file, "/NewGroups", H5P_DEFAULT));
  H5G_info_t info{};
  if (!g.valid() || H5Gget_info(g, &info) < 0) return 0;
  for (hsize_t i = 0; i < info.nlinks; ++i) {
    char name[258] = {};
    if (H5Lget_name_by_idx(g, ".", H5_INDEX_NAME, H5_ITER_INC, i, name, sizeof name,
                           H5P_DEFAULT) < 0)
      continue;
    const std::string path = std::string("/NewGroups/") + name;
    if (!m_file.pathExists(path)) continue;  // a dangling link delivers nothing
    Hdf5Id ds(H5Dopen2(file, path.c_str(), H5P_DEFAULT));
    if (!ds.valid()) continue;  // groups are the structure reader's form
    int delivered = 0;
    readIntAttribute(ds, "NOTREADABLE", delivered);
    if (delivered != 0) continue;
    std::vector<int> values;
    if (!readInts(m_file, path, values)) {
      fail(kKrsReadFailed, path + " is not a list of ints");
      continue;
    }
    std::string entryName;
    readStringAttribute(ds, "NAME", entryName);
    names.push_back(std::move(entryName));
    members.push_back(std::move(values));
    writeIntAttribute(ds, "NOTREADABLE", 1);
  }
  return static_cast<int>(names.size());
}

}  // namespace kv::krs

namespace kv::krs {

bool Hdf5KrsWriter::report(bool ok, const layout::Status& st) {
  if (!ok) fail(st.code, st.text);
  return ok;
}

int Hdf5KrsWriter::report(int n, const layout::Status& st) {
  if (st.code != 0) fail(st.code, st.text);
  return n;
}

// --- stresses ---

bool Hdf5KrsWriter::createStresses(int groupId) {
  layout::Status st;
  return report(layout::createStresses(m_file, groupId, st), st);
}
bool Hdf5KrsWriter::writeBasicStresses(const float* values, int layer) {
  layout::Status st;
  return report(layout::writeStressRows(m_file, StressSet::kBasic, layer, values, nullptr, st), st);
}
bool Hdf5KrsWriter::createChannelStresses(int channelCount, int groupId) {
  layout::Status st;
  return report(layout::createChannelStresses(m_file, channelCount, groupId, st), st);
}
bool Hdf5KrsWriter::writeChannelStresses(int channel, const float* side0, const float* side1) {
  layout::Status st;
  return report(layout::writeStressRows(m_file, StressSet::kChannel, channel, side0, side1, st), st);
}
bool Hdf5KrsWriter::createTransferStresses(int count, int groupId) {
  layout::Status st;
  return report(layout::createTransferStresses(m_file, count, groupId, st), st);
}
bool Hdf5KrsWriter::writeTransferStresses(int index, const float* side0, const float* side1) {
  layout::Status st;
  return report(layout::writeStressRows(m_file, StressSet::kTransfer, index, side0, side1, st), st);
}
bool Hdf5KrsWriter::writeChannelHistory(int channelCount, int stepCount, const float* values) {
  layout::Status st;
  return report(layout::writeChannelHistory(m_file, channelCount, stepCount, values, st), st);
}
bool Hdf5KrsWriter::writeChannelFactors(int count, const float* factors) {
  layout::Status st;
  return report(layout::writeChannelFactors(m_file, count, factors, st), st);
}
bool Hdf5KrsWriter::hasStresses() const { return layout::hasStresses(m_file); }
int Hdf5KrsWriter::readBasicStresses(std::vector<float>& rows, int layer, int mode, int component) {
  layout::Status st;
  return report(
      layout::readStressRows(m_file, StressSet::kBasic, layer, false, mode, component, rows, st), st);
}
int Hdf5KrsWriter::readChannelStresses(std::vector<float>& rows, int channel, bool side, int mode,
                                       int component) {
  layout::Status st;
  return report(
      layout::readStressRows(m_file, StressSet::kChannel, channel, side, mode, component, rows, st),
      st);
}
int Hdf5KrsWriter::readTransferStresses(std::vector<float>& rows, int index, bool side, int mode,
                                        int component) {
  layout::Status st;
  return report(
      layout::readStressRows(m_file, StressSet::kTransfer, index, side, mode, component, rows, st),
      st);
}
int Hdf5KrsWriter::readChannelHistory(std::vector<float>& values, int channel) {
  layout::Status st;
  return report(layout::readChannelHistory(m_file, channel, values, st), st);
}
int Hdf5KrsWriter::readChannelFactors(std::vector<float>& factors) {
  layout::Status st;
  return report(layout::readChannelFactors(m_file, factors, st), st);
}
int Hdf5KrsWriter::getStressKind() const { return layout::stressKind(m_file); }
int Hdf5KrsWriter::getStressCount() { return layout::stressCount(m_file); }
int Hdf5KrsWriter::readStressGroupNodes(std::vector<int>& nodes) {
  layout::Status st;
  return report(layout::readStressGroupNodes(m_file, nodes, st), st);
}

// --- strain gauges ---

bool Hdf5KrsWriter::createStrain(int g, int s, int a, int b, int t, const char* names,
                                 int nameLength, const int* labels, const int* types,
                                 int resultType) {
  layout::Status st;
  return report(layout::createStrain(m_file, {g, s, a, b, t}, names, nameLength, labels, types,
                                     resultType, st),
                st);
}
bool Hdf5KrsWriter::readGageInfo(std::vector<std::string>& names, int nameLength,
                                 std::vector<int>& labels, std::vector<int>& types,
                                 std::vector<int>& sidesPerGage) {
  layout::Status st;
  return report(layout::readGageInfo(m_file, nameLength, names, labels, types, sidesPerGage, st),
                st);
}
bool Hdf5KrsWriter::readResultType(int& resultType) {
  layout::Status st;
  return report(layout::readResultType(m_file, resultType, st), st);
}
bool Hdf5KrsWriter::getHistoryExtent(int& b) {
  int g, s, a, t;
  return getHistoryDims(g, s, a, b, t);
}
bool Hdf5KrsWriter::writeNumberOfSteps(const int* steps) {
  layout::Status st;
  return report(layout::writeGageInts(m_file, kGageNumberSteps, steps, st), st);
}
bool Hdf5KrsWriter::readNumberOfSteps(std::vector<int>& steps) {
  layout::Status st;
  return report(layout::readGageInts(m_file, kGageNumberSteps, steps, st), st);
}
bool Hdf5KrsWriter::writeSidesPerGage(const int* sides) {
  layout::Status st;
  return report(layout::writeGageInts(m_file, kSidesPerGage, sides, st), st);
}
bool Hdf5KrsWriter::readSidesPerGage(std::vector<int>& sides) {
  layout::Status st;
  return report(layout::readGageInts(m_file, kSidesPerGage, sides, st), st);
}
bool Hdf5KrsWriter::writeGageHistory(int gage, int side, const float* history) {
  layout::Status st;
  return report(layout::writeGageHistory(m_file, gage, side, history, st), st);
}
bool Hdf5KrsWriter::writeTimeSteps(int gage, const float* times) {
  layout::Status st;
  return report(layout::writeTimeSteps(m_file, gage, times, st), st);
}
bool Hdf5KrsWriter::readTimeSteps(int gage, std::vector<float>& times) {
  layout::Status st;
  return report(layout::readTimeSteps(m_file, gage, times, st), st);
}
bool Hdf5KrsWriter::getHistoryDims(int& g, int& s, int& a, int& b, int& t) {
  layout::Status st;
  StrainDims d;
  if (!report(layout::getHistoryDims(m_file, d, st), st)) return false;
  g = d.g, s = d.s, a = d.a, b = d.b, t = d.t;
  return true;
}
bool Hdf5KrsWriter::readGageHistory(int gage, int side, std::vector<float>& history) {
  layout::Status st;
  return report(layout::readGageHistory(m_file, gage, side, history, st), st);
}
bool Hdf5KrsWriter::readGageSeries(int gage, int side, int a, int b, std::vector<float>& series) {
  layout::Status st;
  return report(layout::readGageSeries(m_file, gage, side, a, b, series, st), st);
}
bool Hdf5KrsWriter::createStress(int g, int p, int q) {
  layout::Status st;
  return report(layout::createStrainStress(m_file, g, p, q, st), st);
}
bool Hdf5KrsWriter::writeStress(int gage, int p, const float* values) {
  layout::Status st;
  return report(layout::writeStrainStress(m_file, gage, p, values, st), st);
}
bool Hdf5KrsWriter::readStress(int gage, int p, std::vector<float>& values) {
  layout::Status st;
  return report(layout::readStrainStress(m_file, gage, p, values, st), st);
}
bool Hdf5KrsWriter::readStressTensor(int gage, int p, int q, float tensor[6]) {
  layout::Status st;
  return report(layout::readStrainStressTensor(m_file, gage, p, q, tensor, st), st);
}
bool Hdf5KrsWriter::hasStrain() const { return layout::hasStrain(m_file); }

}  // namespace kv::krs

namespace kv::krs {

bool Hdf5KrsWriter::writeMaterial(int number, const KrsMaterial& material) {
  layout::Status st;
  return report(layout::writeMaterial(m_file, number, material, false, st), st);
}
bool Hdf5KrsWriter::readMaterial(int index, KrsMaterial& material, int& paramCount) {
  layout::Status st;
  return report(layout::readMaterial(m_file, index, material, false, paramCount, st), st);
}
int Hdf5KrsWriter::getMaterialCount() { return layout::materialCount(m_file); }

}  // namespace kv::krs

namespace kv::krs {

int Hdf5KrsWriter::createDetailedResults(int groupId, int columns, int channels) {
  std::string why;
  const int code = m_detailed.create(groupId, columns, channels, false, why);
  if (code == 0) return 1;
  fail(code, why);
  return code == 2 ? 2 : 0;
}

int Hdf5KrsWriter::readDetailedResultNodes(std::vector<int>& labels) {
  return m_detailed.readNodes(labels) ? static_cast<int>(labels.size()) : 0;
}

int Hdf5KrsWriter::readDetailedMessageCodes(std::map<int, int>& codes) {
  if (m_detailed.readMessageCodes(codes)) return 1;
  fail(kKrsReadFailed, "the message codes are not one per detailed-results node");
  return 0;
}

int Hdf5KrsWriter::writeDetailResultsStressCritPos(int label, int value) {
  if (!isDetailedResultNode(label)) {
    std::fprintf(stderr,
                 "Hdf5KrsWriter::writeDetailResultsStressCritPos(): Analysed Node (%d) is not in "
                 "the act. detailed Result Group !!!\n",
                 label);
    return 0;
  }
  return m_detailed.writeInt(label, "CRITPOS", value);
}

int Hdf5KrsWriter::writeCusCms(int label, const char* name, int n, const float* values) {
  if (!isDetailedResultNode(label)) {
    std::fprintf(stderr,
                 "Hdf5KrsWriter::writeCusCms(): Analysed Node (%d) is not in the act. detailed "
                 "Result Group !!!\n",
                 label);
    return 0;
  }
  return m_detailed.writeRow(label, name, n, values) > 0 ? 1 : 0;
}

int Hdf5KrsWriter::writeDetailedCus(int label, int n, const float* values, int criticalPosition) {
  writeDetailResultsStressCritPos(label, criticalPosition);
  return writeCusCms(label, "CUS", n, values);
}

int Hdf5KrsWriter::readDetailedSNParam(int label, float params[5], std::vector<float>& x,
                                       std::vector<float>& y) {
  if (!isDetailedResultNode(label)) {
    std::fprintf(stderr,
                 "Hdf5KrsWriter::readDetailedSNParam(): Global Node Index is not in the act. "
                 "analysis Group !!!\n");
    return 0;
  }
  return m_detailed.readSnCurve(label, params, x, y);
}

int Hdf5KrsWriter::readCusCmsTable(const char* name, std::vector<float>& rows, int& channels,
                                   int& nodes) {
  std::vector<float> table;
  int k = 0, n = 0;
  if (m_detailed.readMatrix(name, table, k, n) <= 0) return 0;
  rows.assign(table.size(), 0.0f);
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < k; ++c)
      rows[static_cast<std::size_t>(c) * n + i] = table[static_cast<std::size_t>(i) * k + c];
  channels = k;
  nodes = n;
  return 1;
}

int Hdf5KrsWriter::readDetailedCus(std::vector<float>& rows, int& channels, int& nodes) {
  return readCusCmsTable("CUS", rows, channels, nodes);
}

int Hdf5KrsWriter::readDetailedCms(std::vector<float>& rows, int& channels, int& nodes) {
  return readCusCmsTable("CMS", rows, channels, nodes);
}

int Hdf5KrsWriter::writeDetailedHaigh(int label, int h, const float* hx, const float* hy, int a,
                                      const float* apx, const float* apy, const float* critX,
                                      const float* critY) {
  return std::max(m_detailed.writeHaigh(label, h, hx, hy, a, apx, apy, critX, critY, true), 0);
}

}  // namespace kv::krs

namespace kv::krs {

bool Hdf5KrsWriter::writeWeldDefinition(const std::vector<WeldSeam>& seams,
                                        const std::string& dbsName) {
  std::string why;
  const int status = layout::writeWeldDefinition(m_file, seams, dbsName, why);
  if (status != 0) fail(status, why);
  return status != 0;
}

int Hdf5KrsWriter::readWeldDefinition(std::vector<WeldSeam>& seams) {
  seams.clear();
  if (getSeamCount() == 0) return 1;
  int status = 0;
  std::string why;
  const int result = layout::readWeldDefinition(m_file, seams, status, why);
  if (result != 0) fail(result, why);
  return result;
}

void Hdf5KrsWriter::readSeamFlagAttribute(const char* name, std::vector<bool>& out) {
  std::vector<int> v;
  readSeamIntAttribute(name, v);
  out.assign(v.begin(), v.end());
}

}  // namespace kv::krs
