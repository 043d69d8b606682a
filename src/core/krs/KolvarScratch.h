#pragma once
// The temporary scratch file of an analysis: per source result file (its full path, the long
// path), per quantity and data kind, one data dataset per scan and a table of the scans.
//
//   /INTERN_PATH_NAME_SYSTEM   path records {char[1024] path, object reference to its group},
//                              unlimited, chunks of 10000
//   /FeAdapter/SHORT/QUANTITY/KIND/DATA%05d   data of scan i, unlimited, chunks of 10000,
//                                             int attribute AVAILABLE (0 made, 1 written)
//   /FeAdapter/SHORT/QUANTITY/KIND/SCANINFO   wrapped scan records {ScanInfo, reference to DATA i}
//
// SHORT is "ID" + n + "_" + the long path's file name, n counting the registered paths. Every
// failure throws XHdf5KrsError; references read from the file are checked to resolve to an object
// of the expected kind before they are used.
#include <hdf5.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/krs/Hdf5Access.h"

namespace kv::krs {

// The caller-side scan record, byte for byte the file's 416-byte compound. Fields have explicit
// widths: the position is a 32-bit value followed by four bytes of padding.
struct ScanInfo {
  std::int32_t position = 0;
  std::int32_t padding0 = 0;
  std::int32_t step = 0;
  std::int32_t increment = 0;
  char subtitle[129] = {};
  char text1[129] = {};
  char text2[129] = {};
  std::int32_t loadcase = 0;
  float time = 0;
  std::int32_t padding1 = 0;
};
static_assert(sizeof(ScanInfo) == 416 && offsetof(ScanInfo, step) == 8 &&
              offsetof(ScanInfo, increment) == 12 && offsetof(ScanInfo, subtitle) == 16 &&
              offsetof(ScanInfo, text1) == 145 && offsetof(ScanInfo, text2) == 274 &&
              offsetof(ScanInfo, loadcase) == 404 && offsetof(ScanInfo, time) == 408);

struct WrappedScanInfo {
  ScanInfo info;
  hobj_ref_t ref = 0;
};
static_assert(sizeof(WrappedScanInfo) == 424 && offsetof(WrappedScanInfo, ref) == 416);

struct PathRecord {
  char path[1024] = {};
  hobj_ref_t ref = 0;
};
static_assert(sizeof(PathRecord) == 1032 && offsetof(PathRecord, ref) == 1024);

// Six stress components in the order XX, XY, XZ, YY, YZ, ZZ.
struct StressTensor {
  float xx = 0, xy = 0, xz = 0, yy = 0, yz = 0, zz = 0;
};
struct NodeTensor {
  std::int32_t label = 0;
  StressTensor tensor;
};
static_assert(sizeof(StressTensor) == 24 && sizeof(NodeTensor) == 28);
struct NodeScalar {
  std::int32_t label = 0;
  float value = 0;
};
static_assert(sizeof(NodeScalar) == 8);
using NodalScalar = NodeScalar;

struct ElementTensors {
  std::int32_t label = 0;
  std::int32_t type = 0;  // a value of the element type enumeration
  std::vector<NodeTensor> nodes;
};
struct ElementScalars {
  std::int32_t label = 0;
  std::int32_t type = 0;
  std::vector<NodeScalar> nodes;
};

// The in-memory record of an element's data: label, type and a variable-length sequence. HDF5's
// sequence descriptor holds a length and a pointer, so the record is 24 bytes on a 64-bit system.
struct ElementRecord {
  std::int32_t label;
  std::int32_t type;
  hvl_t nodes;
};
static_assert(offsetof(ElementRecord, nodes) == 8);

// Quantity codes (0 stress, 1 strain, 2 temperature, 4 deformation degree, 8 shell thickness)
// and kind codes (0 element-nodal, 1 nodal, 4 the quantity group itself) as group names; a code
// outside the tables gives "".
std::string scratchQuantityName(int quantity);
std::string scratchKindName(int kind);
// The text after the last separator ('\\' or '/'), the whole path without one.
std::string scratchFileNameOf(const std::string& longPath);

// The HDF5 types of the scratch file; each returns a new type the caller closes (Hdf5Id).
namespace scratch_types {
hid_t createElementTypeEnum();
hid_t createStressTensorType();
hid_t createNodeTensorType(hid_t tensorType);
hid_t createNodeScalarType();
hid_t createElementTensorType(hid_t enumType, hid_t nodeSequenceType);
hid_t createElementScalarType(hid_t enumType, hid_t nodeSequenceType);
hid_t createElementNodalTensorTypes();
hid_t createElementNodalScalarTypes();
hid_t createScalarDataType();
hid_t createScanInfoType();
hid_t createWrappedScanInfoType();
hid_t createPathType();
}  // namespace scratch_types

class CKolvarTemporaryScratch {
 public:
  CKolvarTemporaryScratch(const std::string& path, bool write, bool create);

  // mode 0 read-only, 1 read-write, 2 create. Each first closes the path in the registry.
  hid_t openScratch(int mode);
  hid_t createScratch() { return openScratch(2); }
  hid_t openScratchReadOnly() { return openScratch(0); }
  // Lets go of the file and forgets the path in the registry; the file closes with its last
  // holder.
  void closeScratch();
  bool hasOpenError() const { return m_openError; }
  hid_t fileId() const { return m_file ? m_file->getFileId() : -1; }

  void initElementNodalStresses(const std::string& longPath, const std::vector<ScanInfo>& scans);
  void initNodeAtAverageStresses(const std::string& longPath, const std::vector<ScanInfo>& scans);
  void initElementNodalStrains(const std::string& longPath, const std::vector<ScanInfo>& scans);
  void initTemperatures(const std::string& longPath, const std::vector<ScanInfo>& scans);
  void initShellThickness(const std::string& longPath, const std::vector<ScanInfo>& scans);
  void initDeformationDegree(const std::string& longPath, const std::vector<ScanInfo>& scans);

  void getScanInfos(std::vector<ScanInfo>& out, const std::string& longPath, int quantity,
                    int kind);
  bool hasScanInfo(const std::string& longPath, int quantity, int kind);
  bool isAvailableForStep(const std::string& longPath, int quantity, int kind, int step,
                          int increment);
  bool isAvailableForLoadcase(const std::string& longPath, int quantity, int kind, int loadcase);
  // The records of a scan table; 0 (and none) when the table does not exist.
  int readScanInfo(const std::string& tablePath, std::vector<WrappedScanInfo>& out);
  // The data dataset of the first matching record (mode 0 step and increment, 1 load case);
  // invalid when none matches.
  Hdf5Id findScanDataset(const std::string& tablePath, int mode, int step, int increment,
                         int loadcase);
  bool isScanDataAvailable(const std::string& tablePath, int mode, int step, int increment,
                           int loadcase);
  static bool isDatasetAvailable(hid_t dataset);
  std::string scanInfoPath(const std::string& longPath, int quantity, int kind);

  int getLastPNSFileID();
  bool isLongPathExistInPNS(const std::string& longPath);
  std::string lookupShortNameInPNS(const std::string& longPath);
  bool hasShortNameInPNS(const std::string& longPath, std::string& name);
  std::string shortNameOf(const std::string& longPath);
  std::string nextFileId() { return std::to_string(getLastPNSFileID() + 1); }
  bool createPathNameSystem(const std::string& longPath);

  static bool matchesStepIncrement(int step, int increment, const ScanInfo& s) {
    return s.step == step && s.increment == increment;
  }
  static bool matchesLoadcase(int loadcase, const ScanInfo& s) { return s.loadcase == loadcase; }
  static void copyScanInfo(const ScanInfo& from, ScanInfo& to) { to = from; }

  // The values of one scan (by step and increment). A write sets the dataset's extent to the
  // number of records, so a shorter rewrite leaves no records of the longer one behind.
  void writeElementNodalTensor(const std::string& longPath, int quantity, int kind, int step,
                               int increment, const std::vector<ElementTensors>& elements);
  void writeElementNodalScalarData(const std::string& longPath, int quantity, int kind, int step,
                                   int increment, const std::vector<ElementScalars>& elements);
  void writeScalarData(const std::string& longPath, int quantity, int kind, int step, int increment,
                       const std::vector<NodalScalar>& values);
  // Elements with label 0 are left out of the tensor read and kept by the scalar read.
  void readElementNodalTensor(const std::string& longPath, int quantity, int kind, int step,
                              int increment, std::vector<ElementTensors>& out);
  void readElementNodalScalarData(const std::string& longPath, int quantity, int kind, int step,
                                  int increment, std::vector<ElementScalars>& out);
  void readScalarData(const std::string& longPath, int quantity, int kind, int step, int increment,
                      std::vector<NodalScalar>& out);

  // The record count of each block transfer of the last element tensor write or read (blocks of
  // at most 50000 records, none empty).
  const std::vector<hsize_t>& lastBlocks() const { return m_blocks; }

 private:
  enum class DataKind { kTensor, kElementScalar, kScalar };
  hid_t file() const;
  void initQuantity(const std::string& longPath, const char* quantity, const char* kind,
                    DataKind data, const std::vector<ScanInfo>& scans, const char* function,
                    const char* groupError);
  bool createGroups(const std::string& longPath, const std::string& quantity,
                    const std::string& kind, std::string& groupPath);
  void initData(const std::string& group, int count, DataKind data);
  void writeScanTable(const std::string& group, const std::vector<ScanInfo>& scans);
  std::vector<PathRecord> readPathRecords(const char* function);
  Hdf5Id openScanData(const std::string& longPath, int quantity, int kind, int step, int increment);
  void transferBlocks(hid_t dataset, hid_t memType, void* records, hsize_t n, bool write);
  void finishWrite(hid_t dataset);
  struct ElementRecords;
  void writeElementData(const std::string& longPath, int quantity, int kind, int step,
                        int increment, hid_t type, std::vector<ElementRecord>& records,
                        bool inBlocks);
  void readElementData(const std::string& longPath, int quantity, int kind, int step, int increment,
                       bool inBlocks, const char* function, ElementRecords& out);

  std::string m_path;
  std::shared_ptr<Hdf5File> m_file;
  bool m_openError = false;
  std::vector<hsize_t> m_blocks;
};

}  // namespace kv::krs
