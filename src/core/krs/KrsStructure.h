#pragma once
// The finite-element structure of a results file through an abstract interface, and its
// implementation over the core HDF5 interface. The file comes from the open-file registry and is
// shared with every other user of the path.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/krs/Hdf5FileRegistry.h"
#include "core/krs/KrsErrors.h"
#include "core/krs/KrsLayout.h"
#include "core/krs/KrsSharedFile.h"

namespace kv::krs {

struct KrsSizes {
  int nodeCount = 0;
  int maxNodeLabel = 0;     // the largest node label, 0 without nodes
  int elementCount = 0;
  int maxElementLabel = 0;  // the largest element label, 0 without elements
  int groupCount = 0;
  int propertyCount = 0;
};

struct KrsProperties {
  std::vector<int> labels, descriptors, ipnums;
  std::vector<std::string> names;
  std::vector<std::vector<float>> data;
};

class CKrsStructure {
 public:
  virtual ~CKrsStructure() = default;
  // Replaces "/Structure" by the nodes and elements; false (error code and text) when it fails.
  virtual bool writeStructure(const KrsStructureData& data) = 0;
  virtual void writeGroups(const std::map<int, const CFeGroup*>& groups) = 0;
  virtual bool hasStructure() = 0;
  virtual void writeProperties(const KrsProperties& properties) = 0;
  virtual bool setFileAttribute(const char* name, const char* value) = 0;
  virtual void deleteGroups() = 0;
  virtual void deleteNewGroups() = 0;
  virtual int getNodeCount() = 0;
  virtual int getElementCount() = 0;
  virtual int getGroupCount() = 0;
  virtual int getNewGroupCount() = 0;
  virtual int getPropertyCount() = 0;
  virtual bool readStructure(KrsStructureRead& out) = 0;
  virtual bool readGroups(std::vector<KrsNodeGroup>& groups) = 0;
  virtual int readNewGroups(std::vector<std::string>& names, std::vector<std::vector<int>>& members) = 0;
  virtual KrsSizes getSizes() = 0;
  virtual bool readProperties(KrsProperties& out) = 0;
};

class CKrsStructureCImpl : public CKrsStructure {
 public:
  CKrsStructureCImpl(const std::string& path, bool write, bool create);

  int getErrorCode() const { return m_.status.code; }
  const std::string& errorText() const { return m_.status.text; }

  bool writeStructure(const KrsStructureData& data) override;
  // The core implementation keeps groups, properties and new groups to the results-file object:
  // these do nothing.
  void writeGroups(const std::map<int, const CFeGroup*>&) override {}
  void writeProperties(const KrsProperties&) override {}
  void deleteNewGroups() override {}
  int getNewGroupCount() override { return 0; }
  int readNewGroups(std::vector<std::string>& names, std::vector<std::vector<int>>& members) override {
    names.clear();
    members.clear();
    return 0;
  }
  bool readProperties(KrsProperties&) override { return false; }

  bool hasStructure() override;
  bool setFileAttribute(const char* name, const char* value) override;
  void deleteGroups() override;
  int getNodeCount() override;
  int getElementCount() override;
  int getGroupCount() override;
  int getPropertyCount() override;
  bool readStructure(KrsStructureRead& out) override;
  bool readGroups(std::vector<KrsNodeGroup>& groups) override;
  KrsSizes getSizes() override;

 private:
  bool usable();
  int extent(const char* path);

  KrsSharedFile m_;
};

}  // namespace kv::krs
