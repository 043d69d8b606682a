/*
 * Reads and writes the finite-element structure, its groups and its properties through the HDF5
 * C++ interface. The constructor obtains the file from the registry and throws when there is none,
 * so the other methods use m_file without a null test. Failures mostly travel as exceptions: HDF5
 * errors are rethrown as the project's own types with a readable text, while the simple counts and
 * writeGroups print theirs to stderr or return a special value. Readers fill local objects and
 * hand them over at the end, except readNewGroups, which fills the caller's vectors as it goes.
 */
#include "core/krs/KrsStructureCpp.h"

#include <algorithm>
#include <cstdio>

namespace kv::krs {

namespace {

std::string fail(const H5::Exception& e) { return e.getDetailMsg(); }

}  // namespace

CKrsStructureCppImpl::CKrsStructureCppImpl(const std::string& path, bool write, bool create) {
  std::string why;
  m_file = fileRegistry().openCppFile(path, write, create, &why);
  if (!m_file) KRS_THROW_AT(XKrsError, why, "CKrsStructureCppImpl", 1002);
}

// Creates the parent group on first need, so structure and properties can be written in either
// order. MERGETYP is set only at creation; an existing group keeps whatever attributes it has.
void CKrsStructureCppImpl::ensureStructureGroup() {
  if (m_file->exists("/Structure/")) return;
  H5::Group g = m_file->createGroup("/Structure");
  setIntAttribute(g, "MERGETYP", 4);
}

// The data is checked before the file is touched, so rejected input leaves the file as it was. An
// HDF5 error later on can leave part of the datasets written.
bool CKrsStructureCppImpl::writeStructure(const KrsStructureData& d) {
  layout::Status st;
  if (!layout::checkStructure(d, st)) KRS_THROW_AT(XKrsError, st.text, "writeStructure", 1002);
  try {
    ensureStructureGroup();
    m_file->createGroup("/Structure/Nodes/");
    // The label count sets the length of each node dataset, so the coordinate and colour arrays
    // must hold at least n values.
    const hsize_t n = d.nodeLabels.size();
    m_file->writeDoubleArray(d.x.data(), "/Structure/Nodes/XCOOR", n);
    m_file->writeDoubleArray(d.y.data(), "/Structure/Nodes/YCOOR", n);
    m_file->writeDoubleArray(d.z.data(), "/Structure/Nodes/ZCOOR", n);
    m_file->writeIntArray(d.nodeLabels.data(), "/Structure/Nodes/LABEL", n);
    m_file->writeIntArray(d.nodeColors.data(), "/Structure/Nodes/COLOR", n);
    const hsize_t e = d.elementLabels.size();
    // Without elements no Elements datasets are written. The readers rely on this: extent()
    // answers 0 for the absent LABEL, and readStructure then skips the element part.
    if (e > 0) {
      m_file->createGroup("/Structure/Elements/");
      m_file->writeIntVlenArray(layout::elementPositions(d), "/Structure/Elements/NODES");
      m_file->writeIntArray(d.elementLabels.data(), "/Structure/Elements/LABEL", e);
      m_file->writeIntArray(d.elementTypes.data(), "/Structure/Elements/TYP", e);
      m_file->writeIntArray(d.elementColors.data(), "/Structure/Elements/COLOR", e);
      m_file->writeIntArray(d.propertyIds.data(), "/Structure/Elements/PID", e);
      m_file->writeIntArray(d.materialIds.data(), "/Structure/Elements/MATID", e);
    }
    // Optional dataset, one value per node when present; readStructure does not look for it.
    if (!d.numCsysDef.empty())
      m_file->writeIntArray(d.numCsysDef.data(), "/Structure/Nodes/NUMCSYSDEF", n);
  } catch (const H5::Exception& ex) {
    // The mode is asked only after a failure, to pick the message that tells the user the real
    // cause.
    if (m_file->isReadOnly())
      KRS_THROW_AT(XHdf5KrsError, "The KRS file is read-only so the FE-Structure cannot be written.",
                   ex.getFuncName(), 1002);
    KRS_THROW_AT(XHdf5KrsError, "The FE-Structure cannot be written.", ex.getFuncName(), 1002);
  }
  return true;
}

// Replaces the whole set of groups: the old ones are unlinked first, so groups missing from the
// map are gone afterwards. Null entries are skipped. An HDF5 exception ends the loop and is
// printed, not passed on, so the caller gets no sign of it.
void CKrsStructureCppImpl::writeGroups(const std::map<int, const CFeGroup*>& groups) {
  try {
    deleteGroups();
    m_file->createGroup("/Structure/Groups/");
    for (const auto& [id, group] : groups) {
      if (!group) continue;
      const std::string path = layout::groupPath(id);
      H5::Group g = m_file->createGroup(path);
      const std::string name = group->getName();
      setStringAttribute(g, "NAME", name.empty() ? " " : name);
      // Empty lists get no dataset. Since readGroups sets hasNodes and hasElements by the presence
      // of the datasets, an empty list reads back as absent.
      if (group->getNodeCount() > 0) {
        const std::vector<int> nodes = group->getNodes();
        m_file->writeIntArray(nodes.data(), path + "/NODES", nodes.size());
      }
      if (group->getElementCount() > 0) {
        const std::vector<int> elements = group->getElements();
        m_file->writeIntArray(elements.data(), path + "/ELEMENTS", elements.size());
      }
      // Flushing after each group hands the finished ones to the file even if a later group fails.
      m_file->flush(H5F_SCOPE_GLOBAL);
    }
  } catch (const H5::Exception& ex) {
    std::fprintf(stderr, "%s: %s\n", ex.getCFuncName(), ex.getCDetailMsg());
  }
}

bool CKrsStructureCppImpl::hasStructure() { return m_file->exists("/Structure/"); }

// The five arrays are parallel, entry i of each describing property i, so unequal lengths are
// refused before anything is written. The rows of data may differ in length, as they go into a
// variable-length dataset.
void CKrsStructureCppImpl::writeProperties(const KrsProperties& p) {
  const std::size_t n = p.labels.size();
  if (p.descriptors.size() != n || p.ipnums.size() != n || p.names.size() != n || p.data.size() != n)
    KRS_THROW_AT(XKrsError, "the property arrays differ in length", "writeProperties", 1002);
  try {
    ensureStructureGroup();
    m_file->createGroup("/Structure/Properties/");
    m_file->writeIntArray(p.labels.data(), "/Structure/Properties/LABEL", n);
    m_file->writeIntArray(p.descriptors.data(), "/Structure/Properties/DESCRIPTOR", n);
    m_file->writeIntArray(p.ipnums.data(), "/Structure/Properties/IPNUM", n);
    m_file->writeStringArray(p.names, "/Structure/Properties/NAME");
    m_file->writeFloatVlenArray(p.data, "/Structure/Properties/PDATA");
  } catch (const H5::Exception& ex) {
    if (m_file->isReadOnly())
      KRS_THROW_AT(XHdf5KrsError, "The KRS file is read-only so the FE-Structure cannot be written.",
                   ex.getFuncName(), 1002);
    KRS_THROW_AT(XHdf5KrsError, "The Properties cannot be written in KRS.", ex.getFuncName(), 1002);
  }
}

bool CKrsStructureCppImpl::setFileAttribute(const char* name, const char* value) {
  return m_file->setRootAttribute(name, value);
}

// Unlinking removes the name, not necessarily the data: a node group that is also hard-linked as
// /Stresses/stressGroup lives on in the file through that second link.
void CKrsStructureCppImpl::deleteGroups() { m_file->unlinkIfExists("/Structure/Groups/"); }
void CKrsStructureCppImpl::deleteNewGroups() { m_file->unlinkIfExists("/NewGroups/"); }

// The first extent of a dataset. A missing path, a scalar (rank 0) and an HDF5 error while reading
// the extents all give 0.
int CKrsStructureCppImpl::extent(const char* path) {
  if (!m_file->exists(path)) return 0;
  try {
    Hdf5Dims d = m_file->getDims(path);
    return d.rank > 0 ? static_cast<int>(d.extents[0]) : 0;
  } catch (const H5::Exception& ex) {
    std::fprintf(stderr, "%s: %s\n", ex.getCFuncName(), ex.getCDetailMsg());
    return 0;
  }
}

int CKrsStructureCppImpl::getNodeCount() { return extent("/Structure/Nodes/LABEL"); }
int CKrsStructureCppImpl::getElementCount() { return extent("/Structure/Elements/LABEL"); }

// Answers -1 when the group cannot be opened, which keeps "no such group" apart from an existing
// but empty one (0). Callers must test the sign before using the result as a size.
int CKrsStructureCppImpl::memberCount(const char* path) {
  try {
    H5::Group g = m_file->openGroup(path);
    return static_cast<int>(g.getNumObjs());
  } catch (const H5::Exception&) {
    return -1;
  }
}

int CKrsStructureCppImpl::getGroupCount() { return memberCount("/Structure/Groups/"); }
int CKrsStructureCppImpl::getNewGroupCount() { return memberCount("/NewGroups/"); }

// Unlike extent(), a missing dataset is an error here and throws; getSizes() catches that and
// reports -1.
int CKrsStructureCppImpl::getPropertyCount() {
  try {
    Hdf5Dims d = m_file->getDims("/Structure/Properties/LABEL");
    return d.rank > 0 ? static_cast<int>(d.extents[0]) : 0;
  } catch (const H5::Exception& ex) {
    KRS_THROW_AT(XHdf5KrsError, "The number of properties cannot read.", ex.getFuncName(), 10);
  }
}

bool CKrsStructureCppImpl::readStructure(KrsStructureRead& out) {
  // A failure reaches the caller: a half-read structure is not handed out as a whole one.
  try {
    KrsStructureRead r;
    r.nodeColors = m_file->readIntArray("/Structure/Nodes/COLOR");
    r.nodeLabels = m_file->readIntArray("/Structure/Nodes/LABEL");
    // Coordinates are written through writeDoubleArray but read through readFloatArray, so they
    // come back with float precision, about seven significant digits.
    r.x = m_file->readFloatArray("/Structure/Nodes/XCOOR");
    r.y = m_file->readFloatArray("/Structure/Nodes/YCOOR");
    r.z = m_file->readFloatArray("/Structure/Nodes/ZCOOR");
    const std::size_t n = r.nodeLabels.size();
    if (r.nodeColors.size() != n || r.x.size() != n || r.y.size() != n || r.z.size() != n)
      KRS_THROW_AT(XKrsError, "the node datasets differ in length", "readStructure", 1002);
    if (getElementCount() > 0) {
      r.elementLabels = m_file->readIntArray("/Structure/Elements/LABEL");
      r.materialIds = m_file->readIntArray("/Structure/Elements/MATID");
      r.elementColors = m_file->readIntArray("/Structure/Elements/COLOR");
      r.propertyIds = m_file->readIntArray("/Structure/Elements/PID");
      r.elementTypes = m_file->readIntArray("/Structure/Elements/TYP");
      r.elementNodes = m_file->readIntVlenArray("/Structure/Elements/NODES");
      const std::size_t e = r.elementLabels.size();
      if (r.materialIds.size() != e || r.elementColors.size() != e || r.propertyIds.size() != e ||
          r.elementTypes.size() != e || r.elementNodes.size() != e)
        KRS_THROW_AT(XKrsError, "the element datasets differ in length", "readStructure", 1002);
    }
    // Reached only when the lengths agree, so out keeps its former content after a failure.
    out = std::move(r);
    return true;
  } catch (const H5::Exception& ex) {
    KRS_THROW_AT(XHdf5KrsError, "The FE-Structure cannot be read: " + fail(ex), ex.getFuncName(), 1002);
  }
}

// The group count is tested outside the try block, so a missing groups group reaches the caller as
// a plain H5::GroupIException, while HDF5 errors during the reading arrive as XHdf5KrsError.
bool CKrsStructureCppImpl::readGroups(std::vector<KrsNodeGroup>& groups) {
  const int count = getGroupCount();
  if (count < 0) throw H5::GroupIException("readGroups", "no /Structure/Groups");
  try {
    std::vector<KrsNodeGroup> out;
    H5::Group root = m_file->openGroup("/Structure/Groups/");
    for (int i = 0; i < count; ++i) {
      const std::string member = root.getObjnameByIdx(static_cast<hsize_t>(i));
      KrsNodeGroup g;
      // Member names are zero-padded ids, so "000000000012" gives 12; the leading zeros do not
      // make atoi read octal. A name that does not start with a number gives 0.
      g.id = std::atoi(member.c_str());
      const std::string path = "/Structure/Groups/" + member;
      H5::Group grp = m_file->openGroup(path);
      getStringAttribute(grp, "NAME", g.name);
      if (m_file->exists(path + "/ELEMENTS")) {
        g.hasElements = true;
        g.elements = m_file->readIntArray(path + "/ELEMENTS");
      }
      if (m_file->exists(path + "/NODES")) {
        g.hasNodes = true;
        g.nodes = m_file->readIntArray(path + "/NODES");
      }
      out.push_back(std::move(g));
    }
    groups = std::move(out);
    return true;
  } catch (const H5::Exception& ex) {
    KRS_THROW_AT(XHdf5KrsError, "The groups cannot be read: " + fail(ex), ex.getFuncName(), 1002);
  }
}

// Members of /NewGroups/ come in two forms. A group carries its values in NODES and they are
// passed on unchanged; a dataset holds node labels, which are turned into node positions here. Any
// other object type adds an empty name and list, so names and members stay parallel and as long as
// the returned count.
int CKrsStructureCppImpl::readNewGroups(std::vector<std::string>& names,
                                        std::vector<std::vector<int>>& members) {
  names.clear();
  members.clear();
  m_unmatched.clear();
  const int count = getNewGroupCount();
  if (count < 1) return 0;
  try {
    H5::Group root = m_file->openGroup("/NewGroups/");
    std::vector<int> labels;
    for (int i = 0; i < count; ++i) {
      const std::string member = root.getObjnameByIdx(static_cast<hsize_t>(i));
      const std::string path = "/NewGroups/" + member;
      std::string name;
      std::vector<int> values;
      const H5G_obj_t type = root.getObjTypeByIdx(static_cast<hsize_t>(i));
      if (type == H5G_GROUP) {
        H5::Group g = m_file->openGroup(path);
        getStringAttribute(g, "NAME", name);
        if (m_file->exists(path + "/NODES")) values = m_file->readIntArray(path + "/NODES");
      } else if (type == H5G_DATASET) {
        H5::DataSet ds = m_file->getFile()->openDataSet(path);
        getStringAttribute(ds, "NAME", name);
        values = m_file->readIntArray(path);
        if (!values.empty()) {
          // The node labels are loaded once, at the first dataset that has values, and kept for
          // the later ones.
          if (labels.empty()) labels = m_file->readIntArray("/Structure/Nodes/LABEL");
          std::map<int, int> position;
          // Runs from the back so that the first node wins when a label occurs twice: labels 10,
          // 20, 10 map 10 to 2 and then to 0, and 20 to 1. Values 20, 99 then become the single
          // position 1, with 99 going to m_unmatched. The test before the decrement lets the
          // unsigned index reach 0 without wrapping.
          for (std::size_t k = labels.size(); k-- > 0;) position[labels[k]] = static_cast<int>(k);
          std::vector<int> converted;
          for (int v : values) {
            auto it = position.find(v);
            if (it != position.end())
              converted.push_back(it->second);
            else
              m_unmatched.push_back(v);  // no node has this label: not a position to hand out
          }
          values = std::move(converted);
        }
      }
      names.push_back(std::move(name));
      members.push_back(std::move(values));
    }
  } catch (const H5::DataSetIException&) {
    KRS_THROW_AT(XKrsError, "Dataset read error", "readNewGroups", 1003);
  } catch (const H5::DataSpaceIException&) {
    KRS_THROW_AT(XKrsError, "Dataspace read error", "readNewGroups", 1003);
  }
  return count;
}

KrsSizes CKrsStructureCppImpl::getSizes() {
  KrsSizes s;
  s.nodeCount = getNodeCount();
  s.elementCount = getElementCount();
  // The largest labels, for nodes as for elements (labels need not be sorted).
  if (s.nodeCount > 0) {
    const std::vector<int> labels = m_file->readIntArray("/Structure/Nodes/LABEL");
    // The count above 0 is what allows max_element to be dereferenced. The outer max keeps the
    // result from going below 0: labels -3, -1 give 0.
    s.maxNodeLabel = std::max(0, *std::max_element(labels.begin(), labels.end()));
  }
  if (s.elementCount > 0) {
    const std::vector<int> labels = m_file->readIntArray("/Structure/Elements/LABEL");
    s.maxElementLabel = std::max(0, *std::max_element(labels.begin(), labels.end()));
  }
  // Can be -1 when the file has no groups group.
  s.groupCount = getGroupCount();
  try {
    s.propertyCount = getPropertyCount();
  } catch (const XHdf5KrsError&) {
    // A file without properties is normal for a size query, so the exception becomes a marker
    // value and the other sizes still reach the caller.
    s.propertyCount = -1;
  }
  return s;
}

bool CKrsStructureCppImpl::readProperties(KrsProperties& out) {
  try {
    KrsProperties p;
    p.labels = m_file->readIntArray("/Structure/Properties/LABEL");
    p.descriptors = m_file->readIntArray("/Structure/Properties/DESCRIPTOR");
    p.data = m_file->readFloatVlenArray("/Structure/Properties/PDATA");
    p.ipnums = m_file->readIntArray("/Structure/Properties/IPNUM");
    p.names = m_file->readStringArray("/Structure/Properties/NAME");
    out = std::move(p);
    return true;
  } catch (const H5::Exception& ex) {
    KRS_THROW_AT(XHdf5KrsError, "The properties cannot be read: " + fail(ex), ex.getFuncName(), 1002);
  }
}

}  // namespace kv::krs
