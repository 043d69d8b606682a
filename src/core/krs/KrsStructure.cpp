#include "core/krs/KrsStructure.h"

#include <algorithm>

namespace kv::krs {

CKrsStructureCImpl::CKrsStructureCImpl(const std::string& path, bool write, bool create) {
  std::string why;
  m_file = fileRegistry().openFile(path, write, create, &why);
  if (!m_file)
    m_status.fail(1, why);
  else if (m_file->getFileId() < 0)
    m_status.fail(1, "the results file " + path + " does not open");
}

bool CKrsStructureCImpl::usable() { return m_file && m_file->getFileId() >= 0; }

int CKrsStructureCImpl::extent(const char* path) {
  if (!usable()) return 0;
  return std::max(layout::labelCount(*m_file, path), 0);
}

bool CKrsStructureCImpl::writeStructure(const KrsStructureData& data) {
  if (!usable()) return false;
  return layout::writeStructure(*m_file, data, m_status);
}

bool CKrsStructureCImpl::hasStructure() { return usable() && m_file->pathExists("/Structure/"); }

bool CKrsStructureCImpl::setFileAttribute(const char* name, const char* value) {
  return usable() && m_file->setFileAttribute(name, value);
}

void CKrsStructureCImpl::deleteGroups() {
  if (usable() && m_file->pathExists("/Structure/Groups/"))
    H5Ldelete(m_file->getFileId(), "/Structure/Groups", H5P_DEFAULT);
}

int CKrsStructureCImpl::getNodeCount() { return extent("/Structure/Nodes/LABEL"); }
int CKrsStructureCImpl::getElementCount() { return extent("/Structure/Elements/LABEL"); }
int CKrsStructureCImpl::getPropertyCount() { return extent("/Structure/Properties/LABEL"); }

int CKrsStructureCImpl::getGroupCount() {
  if (!usable() || !m_file->pathExists("/Structure/Groups/")) return 0;
  Hdf5Id g(H5Gopen2(m_file->getFileId(), "/Structure/Groups", H5P_DEFAULT));
  H5G_info_t info{};
  if (!g.valid() || H5Gget_info(g, &info) < 0) return 0;
  return static_cast<int>(info.nlinks);
}

bool CKrsStructureCImpl::readStructure(KrsStructureRead& out) {
  return usable() && layout::readStructure(*m_file, out, m_status);
}

bool CKrsStructureCImpl::readGroups(std::vector<KrsNodeGroup>& groups) {
  return usable() && layout::readNodeGroups(*m_file, groups, true, m_status);
}

KrsSizes CKrsStructureCImpl::getSizes() {
  KrsSizes s;
  s.nodeCount = getNodeCount();
  s.elementCount = getElementCount();
  s.groupCount = getGroupCount();
  s.propertyCount = getPropertyCount();
  // The largest labels, not the last ones: labels need not be sorted.
  std::vector<int> labels;
  if (s.nodeCount > 0 && layout::readInts(*m_file, "/Structure/Nodes/LABEL", labels) && !labels.empty())
    s.maxNodeLabel = *std::max_element(labels.begin(), labels.end());
  if (s.elementCount > 0 && layout::readInts(*m_file, "/Structure/Elements/LABEL", labels) &&
      !labels.empty())
    s.maxElementLabel = *std::max_element(labels.begin(), labels.end());
  return s;
}

}  // namespace kv::krs
