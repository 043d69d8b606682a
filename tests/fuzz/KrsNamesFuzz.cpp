// Results files (*.KRS): the HDF5 library's own byte format is not fuzzed; the input decides what
// a results file holds - group names, string attributes, description strings, flags and
// extents - and the file is built with the in-memory (core) driver, kept in the scratch folder,
// and read along the load-mixing road: groups, analysis-group nodes, descriptions and every
// quantity of two sets with two factors; then the analysed flags by node, the listing of the
// first nodes, a quantity matrix and a column spread to node positions.
//
// Input: a stream of bytes taken in order (0 once it runs out):
//   node count, group count (mod 6); per group: name kind (even: twelve digits of the next byte,
//   odd: a raw name), name bytes, NAME length (up to 300) and bytes, NODES count and entries,
//   ELEMENTS count and entries; then the quantity count (mod 20), the description width (mod 40),
//   the description bytes, the selection count, the flags (mod 4), full-name count and texts,
//   the set count (mod 3), rows, columns (mod 24) and the values.
// The bytes left then make a file of materials (names, flags, curve and parameter extents) and
// weld seams (names, lists), read material by material and seam by seam, and a scratch file (path records of up to 1024 raw bytes, references of
// the right kind or not, raw scan records), read through its path-name system and scan table.
#include <hdf5.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "KrsMixingRoad.h"
#include "core/krs/Hdf5KrsWriter.h"
#include "core/krs/KolvarScratch.h"
#include "core/krs/KrsErrors.h"
#include "core/krs/KrsMaterials.h"
#include "core/krs/KrsWeldDefinition.h"

namespace {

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

void stringAttribute(hid_t loc, const char* name, const std::string& value) {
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

void intDataset(hid_t loc, const char* name, const std::vector<int>& values) {
  hsize_t n = values.size();
  hid_t space = H5Screate_simple(1, &n, nullptr);
  hid_t ds = H5Dcreate2(loc, name, H5T_NATIVE_INT, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  if (ds >= 0) {
    if (n) H5Dwrite(ds, H5T_NATIVE_INT, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data());
    H5Dclose(ds);
  }
  H5Sclose(space);
}

std::vector<int> ints(Bytes& in, unsigned count) {
  std::vector<int> v(count);
  for (int& x : v) x = static_cast<int>(in.next()) - 8;
  return v;
}

void build(const std::string& path, Bytes& in) {
  hid_t fapl = H5Pcreate(H5P_FILE_ACCESS);
  H5Pset_fapl_core(fapl, 1 << 16, 1);
  hid_t file = H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, fapl);
  H5Pclose(fapl);
  if (file < 0) return;
  const unsigned nodes = in.next();
  hid_t structure = H5Gcreate2(file, "/Structure", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  H5Gclose(H5Gcreate2(file, "/Structure/Nodes", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
  intDataset(file, "/Structure/Nodes/LABEL", std::vector<int>(nodes, 1));
  hid_t groups = H5Gcreate2(structure, "Groups", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  std::string firstGroup;
  const unsigned groupCount = in.next() % 6;
  for (unsigned g = 0; g < groupCount; ++g) {
    std::string name;
    if (in.next() % 2 == 0) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%012u", in.next());
      name = buf;
    } else {
      name = in.text(in.next() % 16);
    }
    hid_t grp = H5Gcreate2(groups, name.c_str(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    if (grp < 0) continue;
    if (firstGroup.empty()) firstGroup = "/Structure/Groups/" + name;
    const unsigned nameLength = in.next() * 300 / 255;
    stringAttribute(grp, "NAME", in.text(nameLength));
    if (unsigned c = in.next(); c % 2) intDataset(grp, "NODES", ints(in, c / 2 % 40));
    if (unsigned c = in.next(); c % 2) intDataset(grp, "ELEMENTS", ints(in, c / 2 % 40));
    H5Gclose(grp);
  }
  H5Gclose(groups);
  H5Gclose(structure);

  hid_t results = H5Gcreate2(file, "/Results", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  if (!firstGroup.empty() && in.next() % 4 != 0) {
    H5Lcreate_hard(file, firstGroup.c_str(), results, "analysisGroup", H5P_DEFAULT, H5P_DEFAULT);
  }
  const unsigned n = in.next() % 20;
  const unsigned width = in.next() % 40 + 1;
  {
    std::string packed = in.text(static_cast<std::size_t>(n) * width);
    hsize_t d = n;
    hid_t type = H5Tcopy(H5T_C_S1);
    H5Tset_size(type, width);
    hid_t space = H5Screate_simple(1, &d, nullptr);
    hid_t ds = H5Dcreate2(results, "RESULT_DESCRIPTIONS", type, space, H5P_DEFAULT, H5P_DEFAULT,
                          H5P_DEFAULT);
    if (ds >= 0) {
      if (n) H5Dwrite(ds, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, packed.data());
      H5Dclose(ds);
    }
    H5Sclose(space);
    H5Tclose(type);
  }
  std::vector<int> flags(in.next() % 24);
  for (int& f : flags) f = static_cast<int>(in.next() % 4);
  intDataset(results, "RESULT_SELECTIONS", flags);
  if (unsigned m = in.next(); m % 2) {
    std::vector<std::string> texts(m / 2 % 24);
    std::vector<hvl_t> recs(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      texts[i] = in.text(in.next() % 30);
      recs[i].len = texts[i].size();
      recs[i].p = texts[i].data();
    }
    hid_t base = H5Tcopy(H5T_C_S1);
    hid_t type = H5Tvlen_create(base);
    hsize_t d = recs.size();
    hid_t space = H5Screate_simple(1, &d, nullptr);
    hid_t ds = H5Dcreate2(results, "RESULT_DESCRIPTIONS_FULL", type, space, H5P_DEFAULT,
                          H5P_DEFAULT, H5P_DEFAULT);
    if (ds >= 0) {
      if (d) H5Dwrite(ds, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, recs.data());
      H5Dclose(ds);
    }
    H5Sclose(space);
    H5Tclose(type);
    H5Tclose(base);
  }
  const unsigned sets = in.next() % 3;
  hsize_t firstRows = 0;
  for (unsigned k = 0; k < sets; ++k) {
    hsize_t d[2] = {in.next(), in.next() % 24};
    if (k == 0) firstRows = d[0];
    std::vector<float> values(static_cast<std::size_t>(d[0] * d[1]));
    for (float& v : values) v = static_cast<float>(static_cast<int>(in.next()) - 100) * 0.37f;
    char name[16];
    std::snprintf(name, sizeof name, "Set%03u", k);
    hid_t space = H5Screate_simple(2, d, nullptr);
    hid_t ds = H5Dcreate2(results, name, H5T_NATIVE_FLOAT, space, H5P_DEFAULT, H5P_DEFAULT,
                          H5P_DEFAULT);
    if (ds >= 0) {
      if (!values.empty())
        H5Dwrite(ds, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data());
      H5Dclose(ds);
    }
    H5Sclose(space);
  }
  int minType = static_cast<int>(in.next() % 3);
  // ANALYSED from what was read already (no input of its own): flags 0, 1, 2 by row, one flag
  // too many when MINTYP is 2, so the readers meet both agreeing and disagreeing extents.
  if (sets > 0) {
    std::vector<int> analysed(static_cast<std::size_t>(firstRows + (minType == 2 ? 1 : 0)));
    for (std::size_t i = 0; i < analysed.size(); ++i) analysed[i] = static_cast<int>(i % 3);
    intDataset(results, "ANALYSED", analysed);
  }
  hid_t space = H5Screate(H5S_SCALAR);
  hid_t attr = H5Acreate2(results, "MINTYP", H5T_NATIVE_INT, space, H5P_DEFAULT, H5P_DEFAULT);
  if (attr >= 0) {
    H5Awrite(attr, H5T_NATIVE_INT, &minType);
    H5Aclose(attr);
  }
  H5Sclose(space);
  H5Gclose(results);
  H5Fclose(file);
}

hid_t coreFile(const std::string& path) {
  hid_t fapl = H5Pcreate(H5P_FILE_ACCESS);
  H5Pset_fapl_core(fapl, 1 << 16, 1);
  hid_t file = H5Fcreate(path.c_str(), H5F_ACC_TRUNC, H5P_DEFAULT, fapl);
  H5Pclose(fapl);
  return file;
}

void floatDataset(hid_t loc, const char* name, unsigned count, Bytes& in) {
  std::vector<float> v(count);
  for (float& x : v) x = static_cast<float>(in.next()) * 0.5f;
  hsize_t n = count;
  hid_t space = H5Screate_simple(1, &n, nullptr);
  hid_t ds = H5Dcreate2(loc, name, H5T_NATIVE_FLOAT, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
  if (ds >= 0) {
    if (n) H5Dwrite(ds, H5T_NATIVE_FLOAT, H5S_ALL, H5S_ALL, H5P_DEFAULT, v.data());
    H5Dclose(ds);
  }
  H5Sclose(space);
}

void materials(const std::string& path, Bytes& in) {
  hid_t file = coreFile(path);
  if (file < 0) return;
  const unsigned count = in.next() % 3;
  for (unsigned m = 0; m < count; ++m) {
    char name[32];
    std::snprintf(name, sizeof name, "/Materials/%012u", in.next());
    hid_t lcpl = H5Pcreate(H5P_LINK_CREATE);
    H5Pset_create_intermediate_group(lcpl, 1);
    hid_t g = H5Gcreate2(file, name, lcpl, H5P_DEFAULT, H5P_DEFAULT);
    H5Pclose(lcpl);
    if (g < 0) continue;
    stringAttribute(g, "NAME", in.text(in.next() * 300 / 255));
    if (in.next() % 2) {
      int one = 1;
      hid_t space = H5Screate(H5S_SCALAR);
      hid_t attr = H5Acreate2(g, "ISCRYPTED", H5T_NATIVE_INT, space, H5P_DEFAULT, H5P_DEFAULT);
      if (attr >= 0) {
        H5Awrite(attr, H5T_NATIVE_INT, &one);
        H5Aclose(attr);
      }
      H5Sclose(space);
    }
    for (const char* d : {"WOEHLERX", "WOEHLERY", "WOEHLERPARAMS", "HAIGHX", "HAIGHY", "SURVPROB"})
      if (unsigned c = in.next(); c % 5 != 0) floatDataset(g, d, c % 12, in);
    H5Gclose(g);
  }
  // Seams: raw names and lists of the input's lengths (some missing).
  const unsigned seams = in.next() % 4;
  for (unsigned i = 0; i < seams; ++i) {
    char name[48];
    std::snprintf(name, sizeof name, "/WeldDefinition/Seams/%08u", in.next() % 4 ? i : in.next());
    hid_t lcpl = H5Pcreate(H5P_LINK_CREATE);
    H5Pset_create_intermediate_group(lcpl, 1);
    hid_t g = H5Gcreate2(file, name, lcpl, H5P_DEFAULT, H5P_DEFAULT);
    H5Pclose(lcpl);
    if (g < 0) continue;
    stringAttribute(g, "NAME", in.text(in.next() % 40));
    for (const char* d : {"NODE_INDICES", "NODE_LABELS", "NODE_COLORS", "ELEM_INDICES",
                          "ELEM_LABELS", "ELEM_MAT"})
      if (unsigned c = in.next(); c % 7 != 0) intDataset(g, d, ints(in, c % 6));
    if (unsigned c = in.next(); c % 2) floatDataset(g, "SSZ_GEOM_PARAMS", c % 9, in);
    H5Gclose(g);
  }
  H5Fclose(file);
  kv::krs::Hdf5File f(path, false, false);
  {
    std::vector<kv::krs::WeldSeam> read;
    int status = 0;
    std::string why;
    kv::krs::layout::readWeldDefinition(f, read, status, why);
    for (const auto& s : read)
      if (s.nodeLabels.size() != s.nodeIndices.size() || s.name.size() > 258) std::abort();
  }
  for (int i = -1; i <= static_cast<int>(count); ++i)
    for (bool survival : {false, true}) {
      kv::krs::KrsMaterial m;
      kv::krs::layout::Status st;
      int params = 0;
      if (kv::krs::layout::readMaterial(f, i, m, survival, params, st) &&
          (params < 0 || params > 5 || m.snX.size() != m.snY.size() ||
           m.haighX.size() != m.haighY.size()))
        std::abort();
    }
}

void scratch(const std::string& path, Bytes& in) {
  using namespace kv::krs::scratch_types;
  hid_t file = coreFile(path);
  if (file < 0) return;
  std::string shortName = in.text(in.next() % 20);
  hid_t lcpl = H5Pcreate(H5P_LINK_CREATE);
  H5Pset_create_intermediate_group(lcpl, 1);
  std::string group = "/FeAdapter/" + shortName;
  hid_t g = H5Gcreate2(file, (group + "/Temperature").c_str(), lcpl, H5P_DEFAULT, H5P_DEFAULT);
  if (g < 0) {
    group = "/FeAdapter/ID1_x";
    g = H5Gcreate2(file, (group + "/Temperature").c_str(), lcpl, H5P_DEFAULT, H5P_DEFAULT);
  }
  H5Pclose(lcpl);
  if (g < 0) {
    H5Fclose(file);
    return;
  }
  const std::string data = group + "/Temperature/DATA00000";
  {
    hid_t type = createScalarDataType();
    std::vector<kv::krs::NodalScalar> v(in.next() % 5);
    for (auto& x : v) x = {static_cast<std::int32_t>(in.next()), static_cast<float>(in.next())};
    hsize_t n = v.size();
    hid_t space = H5Screate_simple(1, &n, nullptr);
    hid_t ds = H5Dcreate2(file, data.c_str(), type, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    if (ds >= 0) {
      if (n) H5Dwrite(ds, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, v.data());
      H5Dclose(ds);
    }
    H5Sclose(space);
    H5Tclose(type);
  }
  // A reference to the group, to the data, or none, as the input says.
  auto reference = [&](hobj_ref_t& ref) {
    const unsigned k = in.next() % 3;
    ref = 0;
    if (k < 2) H5Rcreate(&ref, file, k == 0 ? group.c_str() : data.c_str(), H5R_OBJECT, -1);
  };
  std::vector<kv::krs::PathRecord> paths(in.next() % 3);
  for (auto& p : paths) {
    const std::string raw = in.text(in.next() * 1024 / 255);
    std::memcpy(p.path, raw.data(), raw.size());
    reference(p.ref);
  }
  if (!paths.empty()) {
    hid_t type = createPathType();
    hsize_t n = paths.size();
    hid_t space = H5Screate_simple(1, &n, nullptr);
    hid_t ds = H5Dcreate2(file, "/INTERN_PATH_NAME_SYSTEM", type, space, H5P_DEFAULT, H5P_DEFAULT,
                          H5P_DEFAULT);
    if (ds >= 0) {
      H5Dwrite(ds, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, paths.data());
      H5Dclose(ds);
    }
    H5Sclose(space);
    H5Tclose(type);
  }
  std::vector<kv::krs::WrappedScanInfo> scans(in.next() % 4);
  for (auto& s : scans) {
    const std::string raw = in.text(sizeof s.info);
    std::memcpy(&s.info, raw.data(), raw.size());
    reference(s.ref);
  }
  {
    hid_t type = createWrappedScanInfoType();
    hsize_t n = scans.size();
    hid_t space = H5Screate_simple(1, &n, nullptr);
    hid_t ds = H5Dcreate2(g, "SCANINFO", type, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT);
    if (ds >= 0) {
      if (n) H5Dwrite(ds, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, scans.data());
      H5Dclose(ds);
    }
    H5Sclose(space);
    H5Tclose(type);
  }
  H5Gclose(g);
  H5Fclose(file);

  kv::krs::CKolvarTemporaryScratch s(path, false, false);
  for (const auto& p : paths) {
    const std::string longPath(p.path, strnlen(p.path, sizeof p.path));
    try {
      s.lookupShortNameInPNS(longPath);
      std::vector<kv::krs::ScanInfo> infos;
      s.getScanInfos(infos, longPath, 2, 4);
      for (const auto& i : infos)
        if (strnlen(i.subtitle, sizeof i.subtitle) == sizeof i.subtitle ||
            strnlen(i.text2, sizeof i.text2) == sizeof i.text2)
          std::abort();
      std::vector<kv::krs::NodalScalar> values;
      if (!infos.empty())
        s.readScalarData(longPath, 2, 4, infos[0].step, infos[0].increment, values);
    } catch (const kv::krs::XHdf5KrsError&) {
    }
  }
  s.closeScratch();
}

void readResults(kv::krs::Hdf5KrsWriter& w) {
  std::vector<kv::krs::KrsNodeGroup> groups;
  if (w.readGroups(groups))
    for (const auto& g : groups)
      if (g.id < 0 || (!g.hasNodes && !g.nodes.empty())) std::abort();
  std::vector<int> nodes, flags;
  std::vector<std::string> texts, names;
  w.readAnalysisGroupNodes(nodes);
  const int n = w.readResultDescriptionsFull(flags, texts, names);
  if (n < 0 || (n > 0 && (flags.size() != static_cast<std::size_t>(n) || texts.size() != flags.size())))
    std::abort();
  for (int set = 0; set < 2; ++set)
    for (int q = -1; q <= n + 1; ++q)
      for (float f : {1.0f, 2.0f}) {
        std::vector<float> values;
        const int rows = w.readResultColumn(set, q, f, values);
        if (rows < 0 || static_cast<std::size_t>(rows) != values.size()) std::abort();
      }
  // Positions and flags from the file index the by-node arrays and the listing's texts.
  std::vector<int> byNode, positions;
  int rows = 0;
  const int count = w.readAnalysedFlagsByNode(byNode, positions, rows);
  if (count < 0 || byNode.size() != static_cast<std::size_t>(count)) std::abort();
  // At most one line per description (the short ones: the full names may be unreadable).
  std::vector<int> shortFlags;
  std::vector<std::string> shortTexts;
  const std::size_t described =
      static_cast<std::size_t>(std::max(w.readResultDescriptions(shortFlags, shortTexts), 1));
  for (int node = -1; node < 8; ++node) {
    std::vector<std::string> lines;
    const int r = w.describeNodeResults(node, 2.0f, 0, lines);
    if (r < -1 || r > 1 || lines.size() > described) std::abort();
  }
  std::vector<float> matrix;
  int set = 1;
  bool fromSet1 = false;
  if (w.readResultMatrix(matrix, 1.0f, {0, -1, 2, 11}, set, fromSet1) < 0 || matrix.size() % 4)
    std::abort();
  std::vector<float> spread;
  w.readResultColumnByNode(0, 0, 1.0f, spread);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    // Every file opened keeps a metadata cache whose index (half a megabyte) HDF5 takes from its
    // free lists; past their default limits it goes back to the system, and the next open faults
    // in and zeroes fresh pages - a third of an input's time. Unlimited lists keep the blocks.
    static const bool limits = H5set_free_list_limits(-1, -1, -1, -1, -1, -1) >= 0;
    (void)limits;
    H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
    const std::string path = (kvfuzz::scratch() / "F.KRS").string();
    Bytes in(data, size);
    build(path, in);
    {
      kv::krs::Hdf5KrsWriter w(path, false, false);
      if (w.getOpenError() == 0 && w.hasResults()) readResults(w);
    }
    kvfuzz::CheckMixingRoad(path);
    materials((kvfuzz::scratch() / "M.KRS").string(), in);
    scratch((kvfuzz::scratch() / "S.KTS").string(), in);
  });
}
