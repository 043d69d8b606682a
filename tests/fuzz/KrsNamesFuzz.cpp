// Results files (*.KRS): the HDF5 library's own byte format is not fuzzed; the input decides what
// a results file holds - group names, string attributes, description strings, flags and
// extents - and the file is built with the in-memory (core) driver, kept in the scratch folder,
// and read along the load-mixing road: groups, analysis-group nodes, descriptions and every
// quantity of two sets with two factors; then the analysed flags by node, the listing of the
// first nodes, a quantity matrix and a column spread to node positions; last the results-file
// page's reader (every group chosen, group means), which must leave no file open.
//
// Input: a stream of bytes taken in order (0 once it runs out):
//   node count, group count (mod 6); per group: name kind (even: twelve digits of the next byte,
//   odd: a raw name), name bytes, NAME length (up to 300) and bytes, NODES count and entries,
//   ELEMENTS count and entries; then the quantity count (mod 20), the description width (mod 40),
//   the description bytes, the selection count, the flags (mod 4), full-name count and texts,
//   the set count (mod 3), rows, columns (mod 24) and the values.
// The materials and weld seams of such a file, and the scratch file, have harnesses of their own
// (KrsMaterialsFuzz.cpp, KrsScratchFuzz.cpp), so that a mutation here moves no byte of theirs.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "KrsFuzzFiles.h"
#include "KrsMixingRoad.h"
#include "KrsReadRoads.h"
#include "core/krs/Hdf5KrsWriter.h"

namespace {

using namespace kvfuzz::krsfiles;

void build(const std::string& path, Bytes& in) {
  hid_t file = coreFile(path);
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
  intAttribute(results, "MINTYP", minType);
  H5Gclose(results);
  closeWritten(file, path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    beginInput();
    const std::string path = (kvfuzz::scratch() / "F.KRS").string();
    Bytes in(data, size);
    build(path, in);
    {
      kv::krs::Hdf5KrsWriter w(path, false, false);
      if (w.getOpenError() == 0 && w.hasResults()) kvfuzz::ReadResultsRoad(w);
    }
    kvfuzz::CheckMixingRoad(path);
  });
}
