// The scratch file (*.KTS) of the results-file tools: the input decides a short name, the
// temperature data, path records of up to 1024 raw bytes with references of the right kind or
// not, and raw scan records; the file is built with the in-memory (core) driver and read
// through its path-name system and scan table, every path looked up, its scans listed (texts
// must end inside their fields) and the first scan's values read.
//
// Input: a stream of bytes taken in order (0 once it runs out):
//   short-name length (mod 20) and bytes, the value count (mod 5) and values, the path count
//   (mod 3); per path: its length (up to 1024), bytes and reference kind (mod 3: the group, the
//   data, none); then the scan count (mod 4); per scan: its raw record and reference kind.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "KrsFuzzFiles.h"
#include "core/krs/KolvarScratch.h"
#include "core/krs/KrsErrors.h"

namespace {

using namespace kvfuzz::krsfiles;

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
  closeWritten(file, path);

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    beginInput();
    Bytes in(data, size);
    scratch((kvfuzz::scratch() / "S.KTS").string(), in);
  });
}
