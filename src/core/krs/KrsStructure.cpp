/*
 * Serves the finite-element structure over the core HDF5 interface, on a file object shared with
 * other users of the path. The methods test usable() before they touch the file pointer and answer
 * false or 0 when it fails, so nothing here throws on its own account. Dataset work goes to the
 * layout functions, and those given the status leave their error code and text there for
 * getErrorCode() and errorText().
 */
#include "core/krs/KrsStructure.h"

#include <algorithm>

namespace kv::krs {

CKrsStructureCImpl::CKrsStructureCImpl(const std::string& path, bool write, bool create)
    : m_(path, write, create) {}

bool CKrsStructureCImpl::usable() { return m_.usable(); }

// A negative count from labelCount becomes 0, so callers can test for > 0 alone.
int CKrsStructureCImpl::extent(const char* path) {
  if (!usable()) return 0;
  return std::max(layout::labelCount(*m_.file, path), 0);
}

bool CKrsStructureCImpl::writeStructure(const KrsStructureData& data) {
  if (!usable()) return false;
  return layout::writeStructure(*m_.file, data, m_.status);
}

bool CKrsStructureCImpl::hasStructure() { return usable() && m_.file->pathExists("/Structure/"); }

bool CKrsStructureCImpl::setFileAttribute(const char* name, const char* value) {
  return usable() && m_.file->setFileAttribute(name, value);
}

void CKrsStructureCImpl::deleteGroups() {
  if (usable() && m_.file->pathExists("/Structure/Groups/"))
    H5Ldelete(m_.file->getFileId(), "/Structure/Groups", H5P_DEFAULT);
}

int CKrsStructureCImpl::getNodeCount() { return extent("/Structure/Nodes/LABEL"); }
int CKrsStructureCImpl::getElementCount() { return extent("/Structure/Elements/LABEL"); }
int CKrsStructureCImpl::getPropertyCount() { return extent("/Structure/Properties/LABEL"); }

// An absent groups group counts as 0 here, whereas CKrsStructureCppImpl answers -1.
int CKrsStructureCImpl::getGroupCount() {
  if (!usable() || !m_.file->pathExists("/Structure/Groups/")) return 0;
  Hdf5Id g(H5Gopen2(m_.file->getFileId(), "/Structure/Groups", H5P_DEFAULT));
  H5G_info_t info{};
  if (!g.valid() || H5Gget_info(g, &info) < 0) return 0;
  return static_cast<int>(info.nlinks);
}

bool CKrsStructureCImpl::readStructure(KrsStructureRead& out) {
  return usable() && layout::readStructure(*m_.file, out, m_.status);
}

bool CKrsStructureCImpl::readGroups(std::vector<KrsNodeGroup>& groups) {
  return usable() && layout::readNodeGroups(*m_.file, groups, true, m_.status);
}

KrsSizes CKrsStructureCImpl::getSizes() {
  KrsSizes s;
  s.nodeCount = getNodeCount();
  s.elementCount = getElementCount();
  s.groupCount = getGroupCount();
  s.propertyCount = getPropertyCount();
  // The largest labels, not the last ones: labels need not be sorted.
  std::vector<int> labels;
  // A count above 0 proves that usable() held inside extent(), which is why the file is
  // dereferenced without another test. Labels 7, 42, 13 give 42.
  if (s.nodeCount > 0 && layout::readInts(*m_.file, "/Structure/Nodes/LABEL", labels) && !labels.empty())
    s.maxNodeLabel = *std::max_element(labels.begin(), labels.end());
  if (s.elementCount > 0 && layout::readInts(*m_.file, "/Structure/Elements/LABEL", labels) &&
      !labels.empty())
    s.maxElementLabel = *std::max_element(labels.begin(), labels.end());
  return s;
}

}  // namespace kv::krs
