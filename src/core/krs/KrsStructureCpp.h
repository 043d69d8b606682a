#pragma once
// The structure interface over HDF5's object-oriented interface. Its layout differs from the core
// implementation's where files written by it always differed: double coordinates, int element
// datasets, one-element MERGETYP and NAME attributes, group members as labels, and the
// properties and NUMCSYSDEF it alone writes. Writers and readers throw XHdf5KrsError.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/krs/KrsStructure.h"

namespace kv::krs {

class CKrsStructureCppImpl : public CKrsStructure {
 public:
  // Throws H5::Exception when the file does not open, XKrsError when the registry holds the path
  // otherwise.
  CKrsStructureCppImpl(const std::string& path, bool write, bool create);

  bool writeStructure(const KrsStructureData& data) override;
  void writeGroups(const std::map<int, const CFeGroup*>& groups) override;
  bool hasStructure() override;
  void writeProperties(const KrsProperties& properties) override;
  bool setFileAttribute(const char* name, const char* value) override;
  void deleteGroups() override;
  void deleteNewGroups() override;
  int getNodeCount() override;
  int getElementCount() override;
  int getGroupCount() override;
  int getNewGroupCount() override;
  int getPropertyCount() override;
  bool readStructure(KrsStructureRead& out) override;
  bool readGroups(std::vector<KrsNodeGroup>& groups) override;
  // Every entry of "/NewGroups"; a dataset entry's labels become node positions. A label of no
  // node is left out of its entry and listed in unmatchedLabels().
  int readNewGroups(std::vector<std::string>& names, std::vector<std::vector<int>>& members) override;
  KrsSizes getSizes() override;
  bool readProperties(KrsProperties& out) override;

  const std::vector<int>& unmatchedLabels() const { return m_unmatched; }

 private:
  void ensureStructureGroup();
  int memberCount(const char* path);
  int extent(const char* path);

  std::shared_ptr<Hdf5CppFile> m_file;
  std::vector<int> m_unmatched;
};

}  // namespace kv::krs
