/*
 * Keeps calculation results in an HDF5 scratch file, in a tree /FeAdapter/short
 * name/quantity/kind, with one dataset per scan (DATA00000, DATA00001 and so on) and a SCANINFO
 * table whose rows refer to those datasets. A table of path records links each long path to its
 * group by an object reference, and the short name is read back from that group. An init method
 * must run first: it creates the groups, the path record, the empty datasets and last the scan
 * table. The write and read methods then find a dataset through the table by step and increment,
 * and a successful write marks it with AVAILABLE = 1. All access goes through the handle held in
 * m_file, and failures are thrown as XHdf5KrsError.
 */
#include "core/krs/KolvarScratch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/krs/Hdf5FileRegistry.h"
#include "core/krs/KrsErrors.h"

namespace kv::krs {

namespace {

// The path table lies beside the /FeAdapter tree, not in it. Both names are part of the file
// format: files already written are not found under changed ones.
constexpr const char* kPns = "/INTERN_PATH_NAME_SYSTEM";
constexpr const char* kRoot = "/FeAdapter";
constexpr hsize_t kChunk = 10000;
constexpr hsize_t kBlock = 50000;
constexpr int kCreateFailure = 1002;
constexpr int kAccessFailure = 1003;

// Being noreturn, it lets the code after a SCRATCH_FAIL count on the check having passed, without
// a return of its own.
[[noreturn]] void raise(const std::string& message, const char* function, int code,
                        const char* file, int line) {
  // The function argument is the bare method name; the class prefix is added here, so callers must
  // not pass it themselves.
  throw XHdf5KrsError(message, std::string("CKolvarTemporaryScratch::") + function, file, line,
                      code);
}
// A macro, so that __FILE__ and __LINE__ are those of the failing check and not of raise.
#define SCRATCH_FAIL(message, function, code) \
  raise((message), (function), (code), __FILE__, __LINE__)

// initData creates the datasets under these names and writeScanTable refers to them by the same
// ones, so both must use this function. Index 7 gives group/DATA00007; from 100000 on the number
// simply takes more digits, and 16 bytes hold any int.
std::string dataName(const std::string& group, int index) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%05d", index);
  return group + "/DATA" + buf;
}

// The object a stored reference names, when it resolves within this file to an object of the
// kind wanted; an invalid id otherwise (a dangling reference, or one to something else).
Hdf5Id dereference(hid_t loc, const hobj_ref_t& ref, H5I_type_t kind) {
  // A zero reference is taken as naming nothing, and the library is not asked.
  if (ref == 0) return {};
  // A reference that does not resolve is an expected answer here, so error printing is off for
  // this one call and is switched on again before any return.
  setHdf5ErrorPrinting(false, 0);
  Hdf5Id obj(H5Rdereference2(loc, H5P_DEFAULT, H5R_OBJECT, &ref));
  setHdf5ErrorPrinting(true, 0);
  if (!obj.valid() || H5Iget_type(obj) != kind) return {};
  return obj;
}

// Gives the object's absolute path in the file, or an empty string when the library knows no name
// for it.
std::string objectName(hid_t obj) {
  // The first call, without a buffer, only tells the length, which leaves out the terminating
  // zero. For /FeAdapter/ID1_a it is 16: the buffer gets 17 bytes for the second call, and the
  // resize then drops the zero.
  ssize_t n = H5Iget_name(obj, nullptr, 0);
  if (n <= 0) return {};
  std::string name(static_cast<std::size_t>(n) + 1, '\0');
  H5Iget_name(obj, name.data(), name.size());
  name.resize(static_cast<std::size_t>(n));
  return name;
}

// The size counts the terminating zero when the padding is NULLTERM: 129 holds 128 characters. The
// caller owns the returned type and must close it.
hid_t fixedString(std::size_t size, H5T_str_t pad = H5T_STR_NULLTERM) {
  hid_t t = H5Tcopy(H5T_C_S1);
  H5Tset_size(t, size);
  H5Tset_strpad(t, pad);
  return t;
}

// The path record; read with NULLPAD, so the path's bytes come as they are stored (a
// zero-terminated read type would cut a path that fills its field and so hide that it has no
// terminating zero).
hid_t pathRecordType(H5T_str_t pad) {
  // The offsets are those of the C++ struct, so records are read and written straight from memory.
  // HDF5 matches compound members by name, so "Path" and "Ref" must stay as they are for existing
  // files to be readable.
  hid_t t = H5Tcreate(H5T_COMPOUND, sizeof(PathRecord));
  Hdf5Id text(fixedString(sizeof(PathRecord::path), pad));
  H5Tinsert(t, "Path", offsetof(PathRecord, path), text);
  H5Tinsert(t, "Ref", offsetof(PathRecord, ref), H5T_STD_REF_OBJ);
  return t;
}

// A dataset of one-record extent that may grow, chunked in 10000 records.
Hdf5Id growableDataset(hid_t loc, const std::string& name, hid_t type, hsize_t extent) {
  // HDF5 allows an unlimited extent only for a chunked dataset, so the chunk setting below is
  // required and not just a matter of speed.
  const hsize_t maxDims = H5S_UNLIMITED;
  Hdf5Id space(H5Screate_simple(1, &extent, &maxDims));
  Hdf5Id dcpl(H5Pcreate(H5P_DATASET_CREATE));
  if (!space.valid() || !dcpl.valid() || H5Pset_chunk(dcpl, 1, &kChunk) < 0) return {};
  // A failed create is reported by the caller, from the invalid id returned here, so the library's
  // own error output is kept quiet.
  setHdf5ErrorPrinting(false, 0);
  Hdf5Id ds(H5Dcreate2(loc, name.c_str(), type, space, H5P_DEFAULT, dcpl, H5P_DEFAULT));
  setHdf5ErrorPrinting(true, 0);
  return ds;
}

// The extent of a one-dimensional dataset, refused when it could size an unbacked allocation.
bool extentOf(hid_t ds, std::size_t recordSize, hsize_t& n) {
  // Only rank 1 is accepted. The count in n is set on success alone; callers must not use it after
  // false.
  std::vector<hsize_t> dims;
  if (!checkedExtents(ds, 1, recordSize, dims)) return false;
  n = dims[0];
  return true;
}

}  // namespace

// Each name brings its own leading slash, so that levels can be joined without a separator. An
// unknown number gives an empty string, which drops the level from the path.
std::string scratchQuantityName(int quantity) {
  switch (quantity) {
    case 0:
      return "/Stress";
    case 1:
      return "/Strain";
    case 2:
      return "/Temperature";
    case 4:
      return "/DeformationDegree";
    case 8:
      return "/ShellThickness";
    default:
      return "";
  }
}

// Temperatures and shell thickness are stored without a kind level, so their tables are reached
// with a kind other than 0 and 1: quantity 2 with kind -1 gives /Temperature/SCANINFO.
std::string scratchKindName(int kind) {
  switch (kind) {
    case 0:
      return "/ElementNodal";
    case 1:
      return "/Nodal";
    default:
      return "";
  }
}

std::string scratchFileNameOf(const std::string& longPath) {
  // Either separator ends a folder: a slash after the last backslash must not reach the group
  // name, where it would make a path of groups.
  const std::size_t sep = longPath.find_last_of("\\/");
  // C:\runs/a.krs gives a.krs; a name without a separator is returned whole, and a path that ends
  // in a separator gives an empty name.
  return sep == std::string::npos ? longPath : longPath.substr(sep + 1);
}

namespace scratch_types {

hid_t createElementTypeEnum() {
  hid_t t = H5Tenum_create(H5T_NATIVE_INT);
  const struct {
    const char* name;
    int value;
  } values[] = {{"CBar", 21},       {"CQuad4_axi", 84},   {"CQuad8_axi", 85},  {"CTria3_axi", 81},
                {"CTria6_axi", 82}, {"CHexa20_axi", 116}, {"CHexa8_axi", 115}, {"Penta15", 113},
                {"Penta6", 112},    {"Quad4", 94},        {"Quad4_2d", 44},    {"Quad8", 95},
                {"Quad8_2d", 45},   {"RBE1", 121},        {"RBE2", 122},       {"RBE3", 181},
                {"Tetra10", 118},   {"Tetra4", 111},      {"Tria3", 91},       {"Tria3_2d", 41},
                {"Tria6", 92},      {"Tria6_2d", 42},     {"Unknown", 0}};
  // The library reads the value through the pointer as the enum's base type, native int, so the
  // value member must remain an int.
  for (const auto& v : values) H5Tenum_insert(t, v.name, &v.value);
  return t;
}

// Strain datasets are created with this type as well, so strain components are also stored under
// the "Sigma" names.
hid_t createStressTensorType() {
  hid_t t = H5Tcreate(H5T_COMPOUND, sizeof(StressTensor));
  H5Tinsert(t, "Sigma XX", offsetof(StressTensor, xx), H5T_NATIVE_FLOAT);
  H5Tinsert(t, "Sigma XY", offsetof(StressTensor, xy), H5T_NATIVE_FLOAT);
  H5Tinsert(t, "Sigma XZ", offsetof(StressTensor, xz), H5T_NATIVE_FLOAT);
  H5Tinsert(t, "Sigma YY", offsetof(StressTensor, yy), H5T_NATIVE_FLOAT);
  H5Tinsert(t, "Sigma YZ", offsetof(StressTensor, yz), H5T_NATIVE_FLOAT);
  H5Tinsert(t, "Sigma ZZ", offsetof(StressTensor, zz), H5T_NATIVE_FLOAT);
  return t;
}

// H5Tinsert copies the member type, so the caller keeps tensorType and still has to close it.
hid_t createNodeTensorType(hid_t tensorType) {
  hid_t t = H5Tcreate(H5T_COMPOUND, sizeof(NodeTensor));
  H5Tinsert(t, "Node Label", offsetof(NodeTensor, label), H5T_NATIVE_INT32);
  H5Tinsert(t, "Tensor", offsetof(NodeTensor, tensor), tensorType);
  return t;
}

hid_t createNodeScalarType() {
  hid_t t = H5Tcreate(H5T_COMPOUND, sizeof(NodeScalar));
  H5Tinsert(t, "Node Label", offsetof(NodeScalar, label), H5T_NATIVE_INT32);
  H5Tinsert(t, "Value", offsetof(NodeScalar, value), H5T_NATIVE_FLOAT);
  return t;
}

namespace {
// The nodes member is a variable-length sequence, a length and a pointer in memory, so the record
// has a fixed size however many nodes an element has. Only the sequence type and the member's name
// tell tensor records from scalar ones.
hid_t elementType(hid_t enumType, hid_t nodeSequenceType, const char* member) {
  hid_t t = H5Tcreate(H5T_COMPOUND, sizeof(ElementRecord));
  H5Tinsert(t, "Element Label", offsetof(ElementRecord, label), H5T_NATIVE_INT32);
  H5Tinsert(t, "Element Type", offsetof(ElementRecord, type), enumType);
  H5Tinsert(t, member, offsetof(ElementRecord, nodes), nodeSequenceType);
  return t;
}
}  // namespace

hid_t createElementTensorType(hid_t enumType, hid_t nodeSequenceType) {
  return elementType(enumType, nodeSequenceType, "Node Tensors");
}

hid_t createElementScalarType(hid_t enumType, hid_t nodeSequenceType) {
  return elementType(enumType, nodeSequenceType, "Node Scalars");
}

// The inner types are closed on return. That is allowed because HDF5 copies them into the sequence
// and the compound; only the returned id is left for the caller to close.
hid_t createElementNodalTensorTypes() {
  Hdf5Id tensor(createStressTensorType());
  Hdf5Id node(createNodeTensorType(tensor));
  Hdf5Id seq(H5Tvlen_create(node));
  Hdf5Id en(createElementTypeEnum());
  return createElementTensorType(en, seq);
}

hid_t createElementNodalScalarTypes() {
  Hdf5Id node(createNodeScalarType());
  Hdf5Id seq(H5Tvlen_create(node));
  Hdf5Id en(createElementTypeEnum());
  return createElementScalarType(en, seq);
}

hid_t createScalarDataType() {
  hid_t t = H5Tcreate(H5T_COMPOUND, sizeof(NodalScalar));
  // A failed create is handed back as a negative id, which initData then turns into an exception.
  if (t < 0) return t;
  H5Tinsert(t, "Label", offsetof(NodalScalar, label), H5T_NATIVE_INT32);
  H5Tinsert(t, "Value", offsetof(NodalScalar, value), H5T_NATIVE_FLOAT);
  return t;
}

hid_t createScanInfoType() {
  hid_t t = H5Tcreate(H5T_COMPOUND, sizeof(ScanInfo));
  // 128 characters and the terminating zero; readScanInfo relies on the same width when it sets
  // the byte at index 128.
  Hdf5Id text(fixedString(129));
  H5Tinsert(t, "Position", offsetof(ScanInfo, position), H5T_NATIVE_INT32);
  H5Tinsert(t, "Step", offsetof(ScanInfo, step), H5T_NATIVE_INT32);
  H5Tinsert(t, "Increment", offsetof(ScanInfo, increment), H5T_NATIVE_INT32);
  H5Tinsert(t, "Subtitle", offsetof(ScanInfo, subtitle), text);
  H5Tinsert(t, "Text1", offsetof(ScanInfo, text1), text);
  H5Tinsert(t, "Text2", offsetof(ScanInfo, text2), text);
  H5Tinsert(t, "Loadcase Nr", offsetof(ScanInfo, loadcase), H5T_NATIVE_INT32);
  H5Tinsert(t, "Time", offsetof(ScanInfo, time), H5T_NATIVE_FLOAT);
  return t;
}

// Unlike the other type builders this one throws on failure, so its callers do not check the id
// they get.
hid_t createWrappedScanInfoType() {
  Hdf5Id info(createScanInfoType());
  hid_t t = H5Tcreate(H5T_COMPOUND, sizeof(WrappedScanInfo));
  if (t < 0 || !info.valid() ||
      H5Tinsert(t, "ScanInfo", offsetof(WrappedScanInfo, info), info) < 0 ||
      H5Tinsert(t, "DS-Ref", offsetof(WrappedScanInfo, ref), H5T_STD_REF_OBJ) < 0) {
    // t is a plain id without an owner, so it has to be closed before the exception leaves.
    if (t >= 0) H5Tclose(t);
    SCRATCH_FAIL("Error by creating hdf5-Compound Data Type for ScanInfo",
                 "createWrappedScanInfoType", kCreateFailure);
  }
  return t;
}

// Used for creating the path table and writing to it; readPathRecords takes the zero-padded
// variant instead.
hid_t createPathType() { return pathRecordType(H5T_STR_NULLTERM); }

}  // namespace scratch_types

using namespace scratch_types;

CKolvarTemporaryScratch::CKolvarTemporaryScratch(const std::string& path, bool write, bool create)
    : m_path(path) {
  // A file that does not open is not reported by an exception here but kept in m_openError; later
  // calls then fail in file() when there is no valid id.
  m_file = fileRegistry().openFile(path, write, create);
  m_openError = !m_file || m_file->getErrorCode() > 0;
}

// Mode 1 opens for writing, mode 2 for writing with create, and any other value read-only.
hid_t CKolvarTemporaryScratch::openScratch(int mode) {
  // This object's own handle is dropped before the registry is told to close the path, so the file
  // is not held from here while it is opened again in another mode.
  m_file.reset();
  fileRegistry().closePath(m_path);
  m_file = fileRegistry().openFile(m_path, mode == 1 || mode == 2, mode == 2);
  m_openError = !m_file || m_file->getErrorCode() > 0;
  return fileId();
}

// The path is forgotten too. After this, file() throws, and with it every method that needs the
// file.
void CKolvarTemporaryScratch::closeScratch() {
  m_file.reset();
  fileRegistry().closePath(m_path);
  m_path.clear();
}

// Methods take the id from here for each use instead of keeping it, so a closed or unopened
// scratch file ends in an exception and not in an HDF5 call on an invalid id.
hid_t CKolvarTemporaryScratch::file() const {
  if (!m_file || m_file->getFileId() < 0)
    throw XHdf5KrsError("The scratch file is not open", "CKolvarTemporaryScratch::file", __FILE__,
                        __LINE__, kAccessFailure);
  return m_file->getFileId();
}

// --- the path-name system ---

std::vector<PathRecord> CKolvarTemporaryScratch::readPathRecords(const char* function) {
  std::vector<PathRecord> records;
  // A file without a path table is a normal state, that of one where no path was entered yet, and
  // counts as an empty list.
  if (!hdf5PathExists(file(), kPns)) return records;
  Hdf5Id ds(H5Dopen2(file(), kPns, H5P_DEFAULT));
  if (!ds.valid())
    SCRATCH_FAIL(std::string("Error by opening '") + kPns + "' hdf5-DataSet", function,
                 kAccessFailure);
  hsize_t n = 0;
  Hdf5Id fileType(H5Dget_type(ds));
  // The stored record must have exactly the size of the struct. A table with another layout is
  // refused here, before memory is sized by its extent.
  if (!extentOf(ds, sizeof(PathRecord), n) || !fileType.valid() ||
      H5Tget_class(fileType) != H5T_COMPOUND || H5Tget_size(fileType) != sizeof(PathRecord))
    SCRATCH_FAIL("Error by opening hdf5 dataspace", function, kAccessFailure);
  records.resize(static_cast<std::size_t>(n));
  Hdf5Id type(pathRecordType(H5T_STR_NULLPAD));
  if (n > 0 && H5Dread(ds, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, records.data()) < 0)
    SCRATCH_FAIL(std::string("Error by reading '") + kPns + "' data", function, kAccessFailure);
  // Callers compare r.path as a C string, which reads up to the first zero; without one inside the
  // field the comparison would run on past it.
  for (const PathRecord& r : records)
    if (!std::memchr(r.path, '\0', sizeof r.path))
      SCRATCH_FAIL(std::string("A path record of '") + kPns + "' has no terminating zero", function,
                   kAccessFailure);
  return records;
}

// The result is the number of path records, 0 when there is no table. createPathNameSystem adds
// one to it to get the table's new extent.
int CKolvarTemporaryScratch::getLastPNSFileID() {
  if (!hdf5PathExists(file(), kPns)) return 0;
  Hdf5Id ds(H5Dopen2(file(), kPns, H5P_DEFAULT));
  if (!ds.valid())
    SCRATCH_FAIL(std::string("Error by opening '") + kPns + "' hdf5-DataSet", "getLastPNSFileID",
                 kAccessFailure);
  hsize_t n = 0;
  // Record size 0, since no records are read here and just the count is wanted.
  if (!extentOf(ds, 0, n))
    SCRATCH_FAIL("Error by opening hdf5 dataspace", "getLastPNSFileID", kAccessFailure);
  return static_cast<int>(n);
}

bool CKolvarTemporaryScratch::isLongPathExistInPNS(const std::string& longPath) {
  // Paths are compared byte by byte: the same file spelled with another case or another separator
  // is a different path and gets a record of its own.
  for (const PathRecord& r : readPathRecords("isLongPathExistInPNS"))
    if (longPath == r.path) return true;
  return false;
}

// An empty result means that the path has no record. A record whose group can't be found throws
// instead: taken as empty, it would make shortNameOf hand out a second name for a known path.
std::string CKolvarTemporaryScratch::lookupShortNameInPNS(const std::string& longPath) {
  for (const PathRecord& r : readPathRecords("getLastPNSFileID")) {
    if (longPath != r.path) continue;
    Hdf5Id group = dereference(file(), r.ref, H5I_GROUP);
    const std::string name = group.valid() ? objectName(group) : std::string();
    if (name.empty())
      SCRATCH_FAIL("The dereferenced hdf5-object is not found", "getLastPNSFileID", kAccessFailure);
    // The short name is not stored in the record; it is the last part of the group's path, so
    // /FeAdapter/ID3_run.krs gives ID3_run.krs.
    return name.substr(name.find_last_of('/') + 1);
  }
  return {};
}

bool CKolvarTemporaryScratch::hasShortNameInPNS(const std::string& longPath, std::string& name) {
  name = lookupShortNameInPNS(longPath);
  return !name.empty();
}

// A new name is only composed here, not entered: with file id 3, C:\runs\run.krs becomes
// ID3_run.krs. createGroups and createPathNameSystem each call this for the same path and must get
// the same name, so no path record may be added between the two calls.
std::string CKolvarTemporaryScratch::shortNameOf(const std::string& longPath) {
  std::string name = lookupShortNameInPNS(longPath);
  if (!name.empty()) return name;
  return "ID" + nextFileId() + "_" + scratchFileNameOf(longPath);
}

// The group of this path must exist already, because the record holds a reference to it;
// createGroups therefore calls this last.
bool CKolvarTemporaryScratch::createPathNameSystem(const std::string& longPath) {
  // The comparison is >= to leave room for the terminating zero: with a field of 1024 bytes, 1023
  // characters pass and 1024 are refused, not cut.
  if (longPath.size() >= sizeof(PathRecord::path))
    SCRATCH_FAIL("The long path is longer than 1023 characters", "createPathNameSystem",
                 kAccessFailure);
  PathRecord record;
  // No terminating zero is copied along. It has to come from the record's initial bytes, since
  // readPathRecords refuses a record without one.
  std::memcpy(record.path, longPath.data(), longPath.size());
  const std::string group = std::string(kRoot) + "/" + shortNameOf(longPath);
  // An object reference has no dataspace, hence the -1. The call fails when the group does not
  // exist.
  if (H5Rcreate(&record.ref, file(), group.c_str(), H5R_OBJECT, -1) < 0)
    SCRATCH_FAIL("Error by creating a reference dataset", "createPathNameSystem", kAccessFailure);
  Hdf5Id type(createPathType());
  if (!type.valid())
    SCRATCH_FAIL("Error by creating a hdf5 datatype", "createPathNameSystem", kAccessFailure);
  Hdf5Id ds;
  hsize_t n = 1;
  if (hdf5PathExists(file(), kPns)) {
    // One record per path: when a second quantity is set up for the same file, the path is already
    // entered and the table stays as it is.
    if (isLongPathExistInPNS(longPath)) return true;
    ds.reset(H5Dopen2(file(), kPns, H5P_DEFAULT));
    if (!ds.valid())
      SCRATCH_FAIL(std::string("Error by opening '") + kPns + "' hdf5-DataSet",
                   "createPathNameSystem", kAccessFailure);
    // The table grows by one and only the new last row is written. With 3 records, n becomes 4 and
    // the write starts at row 3; a new table has n = 1 and starts at row 0.
    n = static_cast<hsize_t>(getLastPNSFileID()) + 1;
    if (H5Dset_extent(ds, &n) < 0)
      SCRATCH_FAIL("Error by extending a hdf5-dataset to store a long filename and path",
                   "createPathNameSystem", kAccessFailure);
  } else {
    ds = growableDataset(file(), kPns, type, 1);
    if (!ds.valid())
      SCRATCH_FAIL(std::string("Error by creating '") + kPns + "' hdf5-DataSet",
                   "createPathNameSystem", kAccessFailure);
  }
  // Taken after the extent has changed, because a dataspace fetched earlier would still have the
  // old size and the new row would lie outside it.
  Hdf5Id space(H5Dget_space(ds));
  const hsize_t start = n - 1, one = 1;
  Hdf5Id mem(H5Screate_simple(1, &one, nullptr));
  if (!space.valid() || !mem.valid() ||
      H5Sselect_hyperslab(space, H5S_SELECT_SET, &start, nullptr, &one, nullptr) < 0)
    SCRATCH_FAIL("Error by selecting a hdf5-hyperslab for long filename with path",
                 "createPathNameSystem", kAccessFailure);
  if (H5Dwrite(ds, type, mem, space, H5P_DEFAULT, &record) < 0)
    SCRATCH_FAIL("Error by writing the PNS data (Path Name System) in KTS", "createPathNameSystem",
                 kAccessFailure);
  H5Fflush(file(), H5F_SCOPE_GLOBAL);
  return true;
}

// --- groups, data datasets and scan tables ---

bool CKolvarTemporaryScratch::createGroups(const std::string& longPath, const std::string& quantity,
                                           const std::string& kind, std::string& groupPath) {
  // Builds the path one level at a time, since each group is created in its parent: /FeAdapter,
  // then /FeAdapter/ID1_a.krs, then /Stress and /ElementNodal below it. On return groupPath is the
  // deepest level, which initQuantity passes on.
  groupPath = kRoot;
  if (m_file->createGroup(file(), groupPath) != 0) return false;
  // The short name is worked out once, before the loop creates any of these groups. An empty kind
  // repeats the previous path, so createGroup has to return 0 for a group that is already there.
  for (const std::string& part : {"/" + shortNameOf(longPath), quantity, kind}) {
    groupPath += part;
    if (m_file->createGroup(file(), groupPath) != 0) return false;
  }
  H5Fflush(file(), H5F_SCOPE_GLOBAL);
  // Only now does the group exist to which the path record refers.
  return createPathNameSystem(longPath);
}

// Creates one dataset per scan with the record type of its data kind, but no data yet. With a
// count of 0 nothing is created.
void CKolvarTemporaryScratch::initData(const std::string& group, int count, DataKind data) {
  const char* function = data == DataKind::kScalar ? "initScalarData" : "initTensorData";
  Hdf5Id g(m_file->openGroup(file(), group));
  if (!g.valid())
    SCRATCH_FAIL("Error by opening '" + group + "' hdf5-Group ",
                 data == DataKind::kScalar ? "initElementNodalStresses" : function, kCreateFailure);
  Hdf5Id type(data == DataKind::kTensor          ? createElementNodalTensorTypes()
              : data == DataKind::kElementScalar ? createElementNodalScalarTypes()
                                                 : createScalarDataType());
  if (!type.valid())
    SCRATCH_FAIL("Error by creating hdf5-Compound data type for Scalar Data", "initScalarData",
                 kCreateFailure);
  for (int i = 0; i < count; ++i) {
    const std::string name = dataName(group, i);
    // An existing dataset is never replaced, so a quantity can be set up only once for each path.
    if (hdf5PathExists(file(), name))
      SCRATCH_FAIL("SCANINFO already exist in kts file for the given file", function,
                   kCreateFailure);
    // The single record is a placeholder; each write sets the real extent.
    Hdf5Id ds = growableDataset(file(), name, type, 1);
    if (!ds.valid())
      SCRATCH_FAIL((data == DataKind::kScalar ? "Error by creating hdf5-dataset '"
                                              : "Error by creating hdf5-Dataset '") +
                       name + "'",
                   function, kCreateFailure);
    // 0 marks the dataset as not yet filled. isDatasetAvailable reads this attribute, and
    // finishWrite replaces it with 1.
    writeIntAttribute(ds, "AVAILABLE", 0);
  }
}

// Must follow initData with the same group and the same number of scans, because a reference can
// only be made to a dataset that exists.
void CKolvarTemporaryScratch::writeScanTable(const std::string& group,
                                             const std::vector<ScanInfo>& scans) {
  Hdf5Id g(m_file->openGroup(file(), group));
  if (!g.valid())
    SCRATCH_FAIL("Error by opening '" + group + "' hdf5-Group ", "writeScanInfo", kCreateFailure);
  std::vector<WrappedScanInfo> records(scans.size());
  for (std::size_t i = 0; i < scans.size(); ++i) {
    records[i].info = scans[i];
    // Row and dataset belong together by index: scan 2 refers to DATA00002.
    const std::string name = dataName(group, static_cast<int>(i));
    if (H5Rcreate(&records[i].ref, file(), name.c_str(), H5R_OBJECT, -1) < 0)
      SCRATCH_FAIL("Error by writing scaninfo", "writeScanInfo", kCreateFailure);
  }
  Hdf5Id type(createWrappedScanInfoType());
  // The table has a fixed extent, so scans can't be added to it later. An empty list gives a table
  // without rows, which readScanInfo answers with an exception.
  const hsize_t n = records.size();
  Hdf5Id space(H5Screate_simple(1, &n, nullptr));
  if (!space.valid())
    SCRATCH_FAIL("Error by creating hdf5 data space", "writeScanInfo", kCreateFailure);
  setHdf5ErrorPrinting(false, 0);
  // Creation also fails when the group already has a SCANINFO, so a table is not overwritten.
  Hdf5Id ds(H5Dcreate2(g, "SCANINFO", type, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
  setHdf5ErrorPrinting(true, 0);
  if (!ds.valid())
    SCRATCH_FAIL("Error by creating hdf5-dataset for ScanInfo", "writeScanInfo", kCreateFailure);
  if (n > 0 && H5Dwrite(ds, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, records.data()) < 0)
    SCRATCH_FAIL("Error by writing hdf5-dataset for ScanInfo", "writeScanInfo", kCreateFailure);
}

void CKolvarTemporaryScratch::initQuantity(const std::string& longPath, const char* quantity,
                                           const char* kind, DataKind data,
                                           const std::vector<ScanInfo>& scans, const char* function,
                                           const char* groupError) {
  // The order matters: groups and path record, then datasets, then the table that refers to them.
  // Lookups start at the table, so they find no scans if an earlier step has thrown.
  std::string group;
  if (!createGroups(longPath, quantity, kind, group))
    SCRATCH_FAIL(groupError, function, kCreateFailure);
  initData(group, static_cast<int>(scans.size()), data);
  writeScanTable(group, scans);
  H5Fflush(file(), H5F_SCOPE_GLOBAL);
}

void CKolvarTemporaryScratch::initElementNodalStresses(const std::string& longPath,
                                                       const std::vector<ScanInfo>& scans) {
  initQuantity(longPath, "/Stress", "/ElementNodal", DataKind::kTensor, scans,
               "initElementNodalStresses",
               "Error by creating hdf5-Groups for Element Nodal Stresses");
}
// Averaged stresses are plain label and value records, to be written with writeScalarData, and not
// element records with node lists as in the ElementNodal branch.
void CKolvarTemporaryScratch::initNodeAtAverageStresses(const std::string& longPath,
                                                        const std::vector<ScanInfo>& scans) {
  initQuantity(longPath, "/Stress", "/Nodal", DataKind::kScalar, scans, "initNodeAtAverageStresses",
               "Error by creating hdf5-Groups");
}
void CKolvarTemporaryScratch::initElementNodalStrains(const std::string& longPath,
                                                      const std::vector<ScanInfo>& scans) {
  initQuantity(longPath, "/Strain", "/ElementNodal", DataKind::kTensor, scans,
               "initElementNodalStrains",
               "Error by creating hdf5-Groups for Element Nodal Strains");
}
// The empty kind puts the datasets and the table directly under /Temperature.
void CKolvarTemporaryScratch::initTemperatures(const std::string& longPath,
                                               const std::vector<ScanInfo>& scans) {
  initQuantity(longPath, "/Temperature", "", DataKind::kScalar, scans, "initTemperatures",
               "Error by creating hdf5-Groups for Temperatures");
}
void CKolvarTemporaryScratch::initShellThickness(const std::string& longPath,
                                                 const std::vector<ScanInfo>& scans) {
  initQuantity(longPath, "/ShellThickness", "", DataKind::kScalar, scans, "initShellThickness",
               "Error by creating hdf5-Groups for Shell Thickness");
}
// Here the records are elements with one scalar per node, so they go through
// writeElementNodalScalarData and not through writeScalarData.
void CKolvarTemporaryScratch::initDeformationDegree(const std::string& longPath,
                                                    const std::vector<ScanInfo>& scans) {
  initQuantity(longPath, "/DeformationDegree", "/ElementNodal", DataKind::kElementScalar, scans,
               "initDeformationDegree", "");
}

// --- scan tables ---

std::string CKolvarTemporaryScratch::scanInfoPath(const std::string& longPath, int quantity,
                                                  int kind) {
  // For a path without a record the short name is empty, and the result then names a table that
  // the init methods do not create.
  return std::string(kRoot) + "/" + lookupShortNameInPNS(longPath) + scratchQuantityName(quantity) +
         scratchKindName(kind) + "/SCANINFO";
}

// Returns the number of rows. A missing table gives 0, while one that exists but has no rows or
// the wrong layout throws, so callers can tell "not set up" from "damaged". out is filled only
// after a complete read and is empty otherwise.
int CKolvarTemporaryScratch::readScanInfo(const std::string& tablePath,
                                          std::vector<WrappedScanInfo>& out) {
  out.clear();
  if (!hdf5PathExists(file(), tablePath)) return 0;
  Hdf5Id ds(H5Dopen2(file(), tablePath.c_str(), H5P_DEFAULT));
  if (!ds.valid())
    SCRATCH_FAIL("Error by opening hdf5-dataset of ScanInfo", "readScanInfo", kAccessFailure);
  Hdf5Id space(H5Dget_space(ds));
  if (!space.valid())
    SCRATCH_FAIL("Error by opening hdf5-dataspace of ScanInfo", "readScanInfo", kAccessFailure);
  hsize_t n = 0;
  if (!extentOf(ds, sizeof(WrappedScanInfo), n) || n < 1)
    SCRATCH_FAIL("The dimension of the ScanInfo data is unavailable", "readScanInfo",
                 kAccessFailure);
  // A table of another record layout is not ours: its members would land at other offsets.
  Hdf5Id fileType(H5Dget_type(ds));
  if (!fileType.valid() || H5Tget_class(fileType) != H5T_COMPOUND ||
      H5Tget_size(fileType) != sizeof(WrappedScanInfo))
    SCRATCH_FAIL("Error by reading ScanInfo Data", "readScanInfo", kAccessFailure);
  std::vector<WrappedScanInfo> records(static_cast<std::size_t>(n));
  Hdf5Id type(createWrappedScanInfoType());
  if (H5Dread(ds, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, records.data()) < 0)
    SCRATCH_FAIL("Error by reading ScanInfo Data", "readScanInfo", kAccessFailure);
  // Texts from the file end within their fields, whatever the file holds.
  for (WrappedScanInfo& r : records) {
    r.info.subtitle[128] = r.info.text1[128] = r.info.text2[128] = '\0';
    // These two fields are not members of the HDF5 record type, so no value for them comes from
    // the file; they get a fixed one.
    r.info.padding0 = r.info.padding1 = 0;
  }
  out = std::move(records);
  return static_cast<int>(n);
}

// Two outcomes are kept apart: no matching row gives an invalid id, while a matching row whose
// reference leads to no dataset throws.
Hdf5Id CKolvarTemporaryScratch::findScanDataset(const std::string& tablePath, int mode, int step,
                                                int increment, int loadcase) {
  std::vector<WrappedScanInfo> records;
  readScanInfo(tablePath, records);
  for (const WrappedScanInfo& r : records) {
    // Mode 0 compares step and increment, mode 1 the load case; any other mode matches nothing.
    // The first matching row wins, so of duplicate scans only the first can be reached.
    const bool match = (mode == 0 && matchesStepIncrement(step, increment, r.info)) ||
                       (mode == 1 && matchesLoadcase(loadcase, r.info));
    if (!match) continue;
    Hdf5Id ds = dereference(file(), r.ref, H5I_DATASET);
    if (!ds.valid())
      SCRATCH_FAIL("The scan table '" + tablePath + "' refers to no data dataset",
                   "findScanDataset", kAccessFailure);
    return ds;
  }
  return {};
}

bool CKolvarTemporaryScratch::isDatasetAvailable(hid_t dataset) {
  // findScanDataset gives an invalid id for a scan that is not in the table, and this turns it
  // into a plain "not available". A dataset without the attribute counts as not available too.
  if (dataset < 0) return false;
  int available = 0;
  return readIntAttribute(dataset, "AVAILABLE", available) && available != 0;
}

bool CKolvarTemporaryScratch::isScanDataAvailable(const std::string& tablePath, int mode, int step,
                                                  int increment, int loadcase) {
  Hdf5Id ds = findScanDataset(tablePath, mode, step, increment, loadcase);
  return isDatasetAvailable(ds);
}

// True as soon as the table has rows, which says nothing about data: after an init method alone
// this is true, while isAvailableForStep is still false.
bool CKolvarTemporaryScratch::hasScanInfo(const std::string& longPath, int quantity, int kind) {
  std::vector<WrappedScanInfo> records;
  return readScanInfo(scanInfoPath(longPath, quantity, kind), records) > 0;
}

bool CKolvarTemporaryScratch::isAvailableForStep(const std::string& longPath, int quantity,
                                                 int kind, int step, int increment) {
  // Mode 0, so the load case is ignored and passed as 0.
  return isScanDataAvailable(scanInfoPath(longPath, quantity, kind), 0, step, increment, 0);
}

bool CKolvarTemporaryScratch::isAvailableForLoadcase(const std::string& longPath, int quantity,
                                                     int kind, int loadcase) {
  // Mode 1, so step and increment are ignored and passed as 0.
  return isScanDataAvailable(scanInfoPath(longPath, quantity, kind), 1, 0, 0, loadcase);
}

void CKolvarTemporaryScratch::getScanInfos(std::vector<ScanInfo>& out, const std::string& longPath,
                                           int quantity, int kind) {
  std::vector<WrappedScanInfo> records;
  readScanInfo(scanInfoPath(longPath, quantity, kind), records);
  // Appends to the caller's list without clearing it: 5 entries before and 3 rows in the table
  // make 8. The references are left out.
  for (const WrappedScanInfo& r : records) out.push_back(r.info);
}

// --- scan data ---

Hdf5Id CKolvarTemporaryScratch::openScanData(const std::string& longPath, int quantity, int kind,
                                             int step, int increment) {
  // Reads and writes both come through here, so data can be written only for a scan that was in
  // the list given to the init method.
  Hdf5Id ds = findScanDataset(scanInfoPath(longPath, quantity, kind), 0, step, increment, 0);
  if (!ds.valid())
    SCRATCH_FAIL("The given Step or/and  Increment value does not found in kts file",
                 "writeElementNodalTensor", kAccessFailure);
  return ds;
}

// The caller must have brought dataset and buffer to at least n records. With n = 0 the loop does
// not run and m_blocks stays empty.
void CKolvarTemporaryScratch::transferBlocks(hid_t dataset, hid_t memType, void* records, hsize_t n,
                                             bool write) {
  // m_blocks describes the latest transfer alone; if a block fails, it holds the counts of those
  // that went through before it.
  m_blocks.clear();
  Hdf5Id fileSpace(H5Dget_space(dataset));
  // The memory space covers the whole buffer and gets the same selection as the file, so the
  // buffer's start is passed for every block and must not be moved along.
  Hdf5Id memSpace(H5Screate_simple(1, &n, nullptr));
  if (!fileSpace.valid() || !memSpace.valid())
    SCRATCH_FAIL("Error by opening hdf5 dataspace", "writeElementNodalTensor", kCreateFailure);
  // Blocks of 50000 records; a count that is a multiple of 50000 has no empty last block.
  for (hsize_t start = 0; start < n; start += kBlock) {
    // 120000 records are moved as 50000, 50000 and 20000.
    const hsize_t count = std::min(kBlock, n - start);
    if (H5Sselect_hyperslab(fileSpace, H5S_SELECT_SET, &start, nullptr, &count, nullptr) < 0 ||
        H5Sselect_hyperslab(memSpace, H5S_SELECT_SET, &start, nullptr, &count, nullptr) < 0)
      SCRATCH_FAIL("Error by writing element nodal stress hdf5-dataset", "writeElementNodalTensor",
                   kCreateFailure);
    const herr_t rc = write ? H5Dwrite(dataset, memType, memSpace, fileSpace, H5P_DEFAULT, records)
                            : H5Dread(dataset, memType, memSpace, fileSpace, H5P_DEFAULT, records);
    if (rc < 0) {
      if (write)
        SCRATCH_FAIL("Error by writing element nodal stress hdf5-dataset",
                     "writeElementNodalTensor", kCreateFailure);
      SCRATCH_FAIL("Error by reading element nodal stress hdf5-dataset", "readElementNodalTensor",
                   kCreateFailure);
    }
    m_blocks.push_back(count);
  }
}

// Runs after the data has been written. If the first write to a dataset fails, the attribute still
// has the 0 from initData, and readers that ask first are told there is no data.
void CKolvarTemporaryScratch::finishWrite(hid_t dataset) {
  deleteAttributeIfExists(dataset, "AVAILABLE");
  writeIntAttribute(dataset, "AVAILABLE", 1);
  H5Fflush(file(), H5F_SCOPE_GLOBAL);
}

namespace {

// Sets the data dataset's extent to the records about to be written, so nothing of a longer
// earlier write stays behind.
void resize(hid_t ds, hsize_t n, const char* message, const char* function, int code) {
  // Growing works because growableDataset set no upper limit. With n = 0 the placeholder record
  // goes away as well.
  if (H5Dset_extent(ds, &n) < 0) raise(message, function, code, __FILE__, __LINE__);
}

// Element records over the caller's node lists (no copy of the nodes).
template <typename Element>
std::vector<ElementRecord> recordsOf(const std::vector<Element>& elements) {
  // The records borrow the callers' node memory: the elements must stay alive and unchanged until
  // the write is done, and these records must never go to H5Dvlen_reclaim, which would free memory
  // owned by the vectors.
  std::vector<ElementRecord> records(elements.size());
  for (std::size_t i = 0; i < elements.size(); ++i) {
    records[i].label = elements[i].label;
    records[i].type = elements[i].type;
    records[i].nodes.len = elements[i].nodes.size();
    // The sequence's pointer is not const, although a write only reads through it; the cast is
    // valid as long as these records are used for writing alone.
    records[i].nodes.p = const_cast<void*>(static_cast<const void*>(elements[i].nodes.data()));
  }
  return records;
}

// The n element records of a data dataset, read into `records`; released by the caller's
// reclaim.
template <typename Element, typename Node>
void appendElements(const std::vector<ElementRecord>& records, bool skipUnlabelled,
                    std::vector<Element>& out) {
  for (const ElementRecord& r : records) {
    // A dataset that was set up but never written still has its one placeholder record, which HDF5
    // fills with zeros by default. Its label 0 is how it is recognised and left out.
    if (skipUnlabelled && r.label == 0) continue;
    Element e;
    e.label = r.label;
    e.type = r.type;
    const Node* nodes = static_cast<const Node*>(r.nodes.p);
    // The nodes are copied, so the result stays valid after the records' sequences are reclaimed.
    // An element without nodes has no pointer and keeps an empty list.
    if (nodes) e.nodes.assign(nodes, nodes + r.nodes.len);
    out.push_back(std::move(e));
  }
}

}  // namespace

void CKolvarTemporaryScratch::writeElementData(const std::string& longPath, int quantity, int kind,
                                               int step, int increment, hid_t type,
                                               std::vector<ElementRecord>& records, bool inBlocks) {
  Hdf5Id ds = openScanData(longPath, quantity, kind, step, increment);
  // The extent must match before the write: with H5S_ALL the library takes the number of records
  // from the dataset, not from the vector.
  resize(ds, records.size(), "Error by extending hdf5-dataset", "writeElementNodalTensor",
         kCreateFailure);
  if (inBlocks)
    transferBlocks(ds, type, records.data(), records.size(), true);
  else if (!records.empty() &&
           H5Dwrite(ds, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, records.data()) < 0)
    SCRATCH_FAIL("", "writeElementNodalScalarData", kCreateFailure);
  // Reached for an empty list too: the dataset then has no records but counts as available.
  finishWrite(ds);
}

void CKolvarTemporaryScratch::writeElementNodalTensor(const std::string& longPath, int quantity,
                                                      int kind, int step, int increment,
                                                      const std::vector<ElementTensors>& elements) {
  Hdf5Id type(createElementNodalTensorTypes());
  std::vector<ElementRecord> records = recordsOf(elements);
  // Tensors are written in blocks, which also fills m_blocks; the scalar variant below writes
  // everything in one call and leaves m_blocks alone.
  writeElementData(longPath, quantity, kind, step, increment, type, records, true);
}

void CKolvarTemporaryScratch::writeElementNodalScalarData(
    const std::string& longPath, int quantity, int kind, int step, int increment,
    const std::vector<ElementScalars>& elements) {
  Hdf5Id type(createElementNodalScalarTypes());
  std::vector<ElementRecord> records = recordsOf(elements);
  writeElementData(longPath, quantity, kind, step, increment, type, records, false);
}

void CKolvarTemporaryScratch::writeScalarData(const std::string& longPath, int quantity, int kind,
                                              int step, int increment,
                                              const std::vector<NodalScalar>& values) {
  Hdf5Id type(createScalarDataType());
  Hdf5Id ds = openScanData(longPath, quantity, kind, step, increment);
  resize(ds, values.size(), "Error by extending hdf5-dataset for scalar data", "writeScalarData",
         kCreateFailure);
  // The vector's own memory is written directly, so NodalScalar and createScalarDataType must be
  // changed together.
  if (!values.empty() && H5Dwrite(ds, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data()) < 0)
    SCRATCH_FAIL("Error by writing scalar data in KTS", "writeScalarData", kCreateFailure);
  finishWrite(ds);
}

// The element records of a data dataset; their node sequences are released at scope end, also
// when a read fails half way.
struct CKolvarTemporaryScratch::ElementRecords {
  // The type is borrowed, not owned. It must be declared before this object, as the readers do, so
  // that it is still open when the destructor needs it.
  explicit ElementRecords(hid_t t) : type(t) {}
  ~ElementRecords() {
    if (records.empty()) return;
    const hsize_t n = records.size();
    Hdf5Id space(H5Screate_simple(1, &n, nullptr));
    // The library allocated the node sequences during the read and releases them here, going by
    // the type; without this call the memory would leak, because the vector frees just the
    // records.
    H5Dvlen_reclaim(type, space, H5P_DEFAULT, records.data());
  }
  hid_t type;
  std::vector<ElementRecord> records;
};

void CKolvarTemporaryScratch::readElementData(const std::string& longPath, int quantity, int kind,
                                              int step, int increment, bool inBlocks,
                                              const char* function, ElementRecords& out) {
  Hdf5Id ds = openScanData(longPath, quantity, kind, step, increment);
  hsize_t n = 0;
  if (!extentOf(ds, sizeof(ElementRecord), n))
    SCRATCH_FAIL("Error by opening hdf5 dataspace", function, kAccessFailure);
  // Every record starts with length 0 and a null pointer. The destructor visits all of them,
  // including those a failed read never reached, and must not find stray pointers there.
  out.records.assign(static_cast<std::size_t>(n), ElementRecord{0, 0, {0, nullptr}});
  if (inBlocks)
    transferBlocks(ds, out.type, out.records.data(), n, false);
  else if (n > 0 && H5Dread(ds, out.type, H5S_ALL, H5S_ALL, H5P_DEFAULT, out.records.data()) < 0)
    SCRATCH_FAIL("Error by reading element nodal scalar data", function, kAccessFailure);
}

// Elements are added to what out already holds. r is destroyed before type, so the sequences are
// released while the type is still open.
void CKolvarTemporaryScratch::readElementNodalTensor(const std::string& longPath, int quantity,
                                                     int kind, int step, int increment,
                                                     std::vector<ElementTensors>& out) {
  Hdf5Id type(createElementNodalTensorTypes());
  ElementRecords r(type);
  readElementData(longPath, quantity, kind, step, increment, true, "readElementNodalTensor", r);
  appendElements<ElementTensors, NodeTensor>(r.records, true, out);
}

void CKolvarTemporaryScratch::readElementNodalScalarData(const std::string& longPath, int quantity,
                                                         int kind, int step, int increment,
                                                         std::vector<ElementScalars>& out) {
  Hdf5Id type(createElementNodalScalarTypes());
  ElementRecords r(type);
  readElementData(longPath, quantity, kind, step, increment, false, "readElementNodalScalarData",
                  r);
  // Records with label 0 are kept here, unlike for tensors, so reading a dataset that was never
  // written gives one element with label 0 and no nodes.
  appendElements<ElementScalars, NodeScalar>(r.records, false, out);
}

void CKolvarTemporaryScratch::readScalarData(const std::string& longPath, int quantity, int kind,
                                             int step, int increment,
                                             std::vector<NodalScalar>& out) {
  Hdf5Id type(createScalarDataType());
  Hdf5Id ds = openScanData(longPath, quantity, kind, step, increment);
  hsize_t n = 0;
  if (!extentOf(ds, sizeof(NodalScalar), n))
    SCRATCH_FAIL("Error by opening hdf5 dataspace", "readScalarData", kAccessFailure);
  std::vector<NodalScalar> values(static_cast<std::size_t>(n));
  if (n > 0 && H5Dread(ds, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, values.data()) < 0)
    SCRATCH_FAIL("Error by reading scalar data", "readScalarData", kAccessFailure);
  // Replaces the caller's list, where the element readers append to theirs. It happens only after
  // a successful read, so a failure leaves out unchanged.
  out = std::move(values);
}

}  // namespace kv::krs
