#include "core/krs/KrsStrain.h"

#include <cstring>

#include "core/krs/KrsBlocks.h"

namespace kv::krs {

namespace layout {

namespace {

constexpr const char* kFhist = "/Strain/FHIST";
constexpr const char* kTimeSteps = "/Strain/TIMESTEPS";
constexpr const char* kLabel = "/Strain/GAGE_LABEL";
constexpr const char* kName = "/Strain/GAGE_NAME";
constexpr const char* kType = "/Strain/GAGE_TYPE";
constexpr const char* kResultType = "/Strain/GAGE_RESULTTYPE";
constexpr const char* kStress = "/Strain/STRESS";

// An index as a box start; a negative one becomes a start no extent holds.
hsize_t at(int i) { return i < 0 ? ~hsize_t{0} : static_cast<hsize_t>(i); }

void flush(Hdf5File& f) { flushFile(f); }

bool openStrain(Hdf5File& f, Status& st) {
  bool created = false;
  return openOrCreateGroup(f, "/Strain", created, st);
}

// The fixed-length string type of the gauge names.
Hdf5Id nameType(int nameLength) {
  Hdf5Id t(H5Tcopy(H5T_C_S1));
  if (t.valid() && H5Tset_size(t, static_cast<std::size_t>(nameLength)) < 0) t.reset();
  return t;
}

bool badDims(std::initializer_list<int> extents, Status& st) {
  for (int e : extents)
    if (e < 0) return !st.fail(kKrsCreate, "a negative strain-gauge extent");
  return false;
}

// A whole one-dimensional dataset of G ints, G being the first extent of FHIST.
bool gageCount(Hdf5File& f, hsize_t& g, Status& st) {
  std::vector<hsize_t> dims;
  if (!datasetExtents(f, kFhist, H5T_FLOAT, 5, dims, st)) return false;
  g = dims[0];
  return true;
}

bool readWholeInts(Hdf5File& f, const std::string& path, std::vector<int>& out, Status& st) {
  out.clear();
  return readList(f, path, H5T_INTEGER, H5T_NATIVE_INT, out, st);
}

}  // namespace

bool hasStrain(const Hdf5File& f) { return f.pathExists(kFhist); }

bool createStrain(Hdf5File& f, const StrainDims& d, const char* names, int nameLength,
                  const int* labels, const int* types, int resultType, Status& st) {
  if (badDims({d.g, d.s, d.a, d.b, d.t}, st)) return false;
  if (nameLength <= 0) return st.fail(kKrsCreate, "gauge names need a length");
  if (d.g > 0 && (!names || !labels || !types))
    return st.fail(kKrsCreate, "gauge names, labels or types missing");
  if (!openStrain(f, st)) return false;
  const hsize_t g = static_cast<hsize_t>(d.g);
  const hsize_t t = static_cast<hsize_t>(d.t);
  Hdf5Id names_t = nameType(nameLength);
  if (!names_t.valid()) return st.fail(kKrsCreate, "no string type for the gauge names");
  const hid_t fi = H5T_NATIVE_FLOAT, in = H5T_NATIVE_INT;
  // Each dataset is tried, so a file that has some of them gets the others; the first failure
  // is the one reported.
  Status first;
  bool ok = true;
  auto make = [&](const char* path, hid_t type, std::vector<hsize_t> dims, const void* values) {
    Status one;
    if (!createDataset(f, path, type, dims, type, values, one) && ok) {
      ok = false;
      first = one;
    }
  };
  make(kFhist, fi,
       {g, static_cast<hsize_t>(d.s), static_cast<hsize_t>(d.a), static_cast<hsize_t>(d.b), t},
       nullptr);
  make(kTimeSteps, fi, {g, t}, nullptr);
  make("/Strain/SIDES_PER_GAGE", in, {g}, nullptr);
  make(kLabel, in, {g}, labels);
  make(kName, names_t, {g}, names);
  make(kType, in, {g}, types);
  make("/Strain/GAGE_NUMBER_STEPS", in, {g}, nullptr);
  make(kResultType, in, {1}, &resultType);
  flush(f);
  if (!ok) st = first;
  return ok;
}

bool readGageInfo(Hdf5File& f, int nameLength, std::vector<std::string>& names,
                  std::vector<int>& labels, std::vector<int>& types, std::vector<int>& sides,
                  Status& st) {
  names.clear();
  if (nameLength <= 0) return st.fail(kKrsReadFailed, "gauge names need a length");
  if (!readWholeInts(f, kLabel, labels, st) || !readWholeInts(f, kType, types, st) ||
      !readWholeInts(f, std::string("/Strain/") + kSidesPerGage, sides, st))
    return false;
  std::vector<hsize_t> dims;
  if (!datasetExtents(f, kName, H5T_STRING, 1, dims, st)) return false;
  if (dims[0] != labels.size() || types.size() != labels.size() || sides.size() != labels.size())
    return st.fail(kKrsReadFailed, "the gauge lists have different lengths");
  Hdf5Id type = nameType(nameLength);
  const std::size_t width = static_cast<std::size_t>(nameLength);
  std::vector<char> buf(static_cast<std::size_t>(dims[0]) * width);
  if (!buf.empty() && !readBox(f, kName, H5T_STRING, type, {0}, {dims[0]}, buf.data(), st))
    return false;
  for (std::size_t i = 0; i < dims[0]; ++i) {
    const char* s = buf.data() + i * width;
    names.emplace_back(s, strnlen(s, width));
  }
  flush(f);
  return true;
}

bool readResultType(Hdf5File& f, int& resultType, Status& st) {
  std::vector<int> v;
  if (!readWholeInts(f, kResultType, v, st)) return false;
  if (v.empty()) return st.fail(kKrsReadFailed, std::string(kResultType) + " is empty");
  resultType = v[0];
  return true;
}

bool getHistoryDims(Hdf5File& f, StrainDims& d, Status& st) {
  std::vector<hsize_t> dims;
  if (!datasetExtents(f, kFhist, H5T_FLOAT, 5, dims, st)) return false;
  d = {static_cast<int>(dims[0]), static_cast<int>(dims[1]), static_cast<int>(dims[2]),
       static_cast<int>(dims[3]), static_cast<int>(dims[4])};
  return true;
}

bool writeGageInts(Hdf5File& f, const char* name, const int* values, Status& st) {
  hsize_t g = 0;
  if (!gageCount(f, g, st)) return false;
  if (!values && g > 0) return st.fail(kKrsReadFailed, "no values given");
  const bool ok = g == 0 || writeBox(f, std::string("/Strain/") + name, H5T_INTEGER, H5T_NATIVE_INT,
                                     {0}, {g}, values, st);
  flush(f);
  return ok;
}

bool readGageInts(Hdf5File& f, const char* name, std::vector<int>& values, Status& st) {
  const bool ok = readWholeInts(f, std::string("/Strain/") + name, values, st);
  flush(f);
  return ok;
}

bool writeGageHistory(Hdf5File& f, int gage, int side, const float* block, Status& st) {
  StrainDims d;
  if (!getHistoryDims(f, d, st)) return false;
  if (!block) return st.fail(kKrsReadFailed, "no history given");
  const bool ok = writeBox(f, kFhist, H5T_FLOAT, H5T_NATIVE_FLOAT, {at(gage), at(side), 0, 0, 0},
                           {1, 1, at(d.a), at(d.b), at(d.t)}, block, st);
  flush(f);
  return ok;
}

bool readGageHistory(Hdf5File& f, int gage, int side, std::vector<float>& block, Status& st) {
  block.clear();
  StrainDims d;
  if (!getHistoryDims(f, d, st)) return false;
  std::vector<float> v(static_cast<std::size_t>(d.a) * static_cast<std::size_t>(d.b) *
                       static_cast<std::size_t>(d.t));
  if (!readBox(f, kFhist, H5T_FLOAT, H5T_NATIVE_FLOAT, {at(gage), at(side), 0, 0, 0},
               {1, 1, at(d.a), at(d.b), at(d.t)}, v.data(), st))
    return false;
  block = std::move(v);
  return true;
}

bool readGageSeries(Hdf5File& f, int gage, int side, int a, int b, std::vector<float>& series,
                    Status& st) {
  series.clear();
  StrainDims d;
  if (!getHistoryDims(f, d, st)) return false;
  std::vector<float> v(static_cast<std::size_t>(d.t));
  if (!readBox(f, kFhist, H5T_FLOAT, H5T_NATIVE_FLOAT, {at(gage), at(side), at(a), at(b), 0},
               {1, 1, 1, 1, at(d.t)}, v.data(), st))
    return false;
  series = std::move(v);
  return true;
}

bool writeTimeSteps(Hdf5File& f, int gage, const float* times, Status& st) {
  std::vector<hsize_t> dims;
  if (!datasetExtents(f, kTimeSteps, H5T_FLOAT, 2, dims, st)) return false;
  if (!times) return st.fail(kKrsReadFailed, "no time values given");
  const bool ok =
      writeBox(f, kTimeSteps, H5T_FLOAT, H5T_NATIVE_FLOAT, {at(gage), 0}, {1, dims[1]}, times, st);
  flush(f);
  return ok;
}

bool readTimeSteps(Hdf5File& f, int gage, std::vector<float>& times, Status& st) {
  times.clear();
  std::vector<hsize_t> dims;
  if (!datasetExtents(f, kTimeSteps, H5T_FLOAT, 2, dims, st)) return false;
  std::vector<float> v(static_cast<std::size_t>(dims[1]));
  if (!readBox(f, kTimeSteps, H5T_FLOAT, H5T_NATIVE_FLOAT, {at(gage), 0}, {1, dims[1]}, v.data(),
               st))
    return false;
  times = std::move(v);
  return true;
}

bool createStrainStress(Hdf5File& f, int g, int p, int q, Status& st) {
  if (badDims({g, p, q}, st) || !openStrain(f, st)) return false;
  const bool ok = createDataset(f, kStress, H5T_NATIVE_FLOAT, {at(g), at(p), at(q), 6},
                                H5T_NATIVE_FLOAT, nullptr, st);
  flush(f);
  return ok;
}

bool writeStrainStress(Hdf5File& f, int gage, int p, const float* values, Status& st) {
  std::vector<hsize_t> dims;
  if (!datasetExtents(f, kStress, H5T_FLOAT, 4, dims, st)) return false;
  if (!values) return st.fail(kKrsReadFailed, "no stresses given");
  const bool ok = writeBox(f, kStress, H5T_FLOAT, H5T_NATIVE_FLOAT, {at(gage), at(p), 0, 0},
                           {1, 1, dims[2], 6}, values, st);
  flush(f);
  return ok;
}

bool readStrainStress(Hdf5File& f, int gage, int p, std::vector<float>& values, Status& st) {
  values.clear();
  std::vector<hsize_t> dims;
  if (!datasetExtents(f, kStress, H5T_FLOAT, 4, dims, st)) return false;
  std::vector<float> v(static_cast<std::size_t>(dims[2]) * 6);
  if (!readBox(f, kStress, H5T_FLOAT, H5T_NATIVE_FLOAT, {at(gage), at(p), 0, 0}, {1, 1, dims[2], 6},
               v.data(), st))
    return false;
  values = std::move(v);
  return true;
}

bool readStrainStressTensor(Hdf5File& f, int gage, int p, int q, float tensor[6], Status& st) {
  if (!tensor) return st.fail(kKrsReadFailed, "no tensor given");
  return readBox(f, kStress, H5T_FLOAT, H5T_NATIVE_FLOAT, {at(gage), at(p), at(q), 0}, {1, 1, 1, 6},
                 tensor, st);
}

}  // namespace layout

bool CKrsStrainCImpl::createStrain(int g, int s, int a, int b, int t, const char* names,
                                   int nameLength, const int* labels, const int* types,
                                   int resultType) {
  return m_.usable() && layout::createStrain(*m_.file, {g, s, a, b, t}, names, nameLength, labels,
                                             types, resultType, m_.status);
}
bool CKrsStrainCImpl::readGageInfo(std::vector<std::string>& names, int nameLength,
                                   std::vector<int>& labels, std::vector<int>& types,
                                   std::vector<int>& sidesPerGage) {
  return m_.usable() &&
         layout::readGageInfo(*m_.file, nameLength, names, labels, types, sidesPerGage, m_.status);
}
bool CKrsStrainCImpl::readResultType(int& resultType) {
  return m_.usable() && layout::readResultType(*m_.file, resultType, m_.status);
}
bool CKrsStrainCImpl::getHistoryExtent(int& b) {
  StrainDims d;
  if (!m_.usable() || !layout::getHistoryDims(*m_.file, d, m_.status)) return false;
  b = d.b;
  return true;
}
bool CKrsStrainCImpl::writeNumberOfSteps(const int* steps) {
  return m_.usable() && layout::writeGageInts(*m_.file, kGageNumberSteps, steps, m_.status);
}
bool CKrsStrainCImpl::readNumberOfSteps(std::vector<int>& steps) {
  return m_.usable() && layout::readGageInts(*m_.file, kGageNumberSteps, steps, m_.status);
}
bool CKrsStrainCImpl::writeSidesPerGage(const int* sides) {
  return m_.usable() && layout::writeGageInts(*m_.file, kSidesPerGage, sides, m_.status);
}
bool CKrsStrainCImpl::readSidesPerGage(std::vector<int>& sides) {
  return m_.usable() && layout::readGageInts(*m_.file, kSidesPerGage, sides, m_.status);
}
bool CKrsStrainCImpl::writeGageHistory(int gage, int side, const float* history) {
  return m_.usable() && layout::writeGageHistory(*m_.file, gage, side, history, m_.status);
}
bool CKrsStrainCImpl::writeTimeSteps(int gage, const float* times) {
  return m_.usable() && layout::writeTimeSteps(*m_.file, gage, times, m_.status);
}
bool CKrsStrainCImpl::readTimeSteps(int gage, std::vector<float>& times) {
  return m_.usable() && layout::readTimeSteps(*m_.file, gage, times, m_.status);
}
bool CKrsStrainCImpl::getHistoryDims(int& g, int& s, int& a, int& b, int& t) {
  StrainDims d;
  if (!m_.usable() || !layout::getHistoryDims(*m_.file, d, m_.status)) return false;
  g = d.g, s = d.s, a = d.a, b = d.b, t = d.t;
  return true;
}
bool CKrsStrainCImpl::readGageHistory(int gage, int side, std::vector<float>& history) {
  return m_.usable() && layout::readGageHistory(*m_.file, gage, side, history, m_.status);
}
bool CKrsStrainCImpl::readGageSeries(int gage, int side, int a, int b, std::vector<float>& series) {
  return m_.usable() && layout::readGageSeries(*m_.file, gage, side, a, b, series, m_.status);
}
bool CKrsStrainCImpl::createStress(int g, int p, int q) {
  return m_.usable() && layout::createStrainStress(*m_.file, g, p, q, m_.status);
}
bool CKrsStrainCImpl::writeStress(int gage, int p, const float* values) {
  return m_.usable() && layout::writeStrainStress(*m_.file, gage, p, values, m_.status);
}
bool CKrsStrainCImpl::readStress(int gage, int p, std::vector<float>& values) {
  return m_.usable() && layout::readStrainStress(*m_.file, gage, p, values, m_.status);
}
bool CKrsStrainCImpl::readStressTensor(int gage, int p, int q, float tensor[6]) {
  return m_.usable() && layout::readStrainStressTensor(*m_.file, gage, p, q, tensor, m_.status);
}
bool CKrsStrainCImpl::hasStrain() { return m_.usable() && layout::hasStrain(*m_.file); }

}  // namespace kv::krs
