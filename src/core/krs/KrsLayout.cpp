/*
 * Reads and writes the mesh under /Structure: nodes, elements with their node lists, and named
 * groups of both. Writing first checks that the caller's arrays fit together, then replaces the
 * whole /Structure group. Callers number nodes from 1 and go through an index table, while the
 * file holds positions counted from 0, and the conversion happens just before the write. The
 * readers fill local objects and hand them over at the end, and they check sizes and, for element
 * nodes, positions against the label lists. Failures go into a Status with a code and a text.
 */
#include "core/krs/KrsLayout.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kv::krs::layout {

namespace {

bool isTwelveDigits(const std::string& s) {
  // Compares with '0' to '9' directly, so the locale has no influence and a sign or blank is
  // rejected.
  return s.size() == 12 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Pads the id with zeros to twelve places: 42 gives /Structure/Groups/000000000042. The result
// takes 31 bytes with its terminator, so it fits the buffer. A negative id would contain a minus
// sign and would not be accepted by readNodeGroups.
std::string groupPath(int id) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "/Structure/Groups/%012d", id);
  return buf;
}

bool readInts(Hdf5File& f, const std::string& path, std::vector<int>& out) {
  // The outcome is known only through the file's error code, so it is cleared before the read to
  // keep an older error from counting. Clearing it again afterwards means a failure here is seen
  // only in the return value.
  f.setErrorCode(0);
  f.readIntArray(path, out);
  const bool ok = f.getErrorCode() == 0;
  f.setErrorCode(0);
  return ok;
}

// Reads the extent alone, not the labels. The result -1 stands for an unknown count, which
// positionsInRange takes as having no upper limit.
int labelCount(const Hdf5File& f, const char* path) {
  if (!f.pathExists(path)) return -1;
  Hdf5Id ds(H5Dopen2(f.getFileId(), path, H5P_DEFAULT));
  std::vector<hsize_t> dims;
  if (!ds.valid() || !checkedExtents(ds, 1, 0, dims)) return -1;
  return static_cast<int>(dims[0]);
}

// Positions count from 0: with a count of 5, position 4 passes and 5 fails. With a count of -1
// only negative positions fail, and an empty list passes.
bool positionsInRange(const std::vector<int>& positions, int count) {
  for (int p : positions)
    if (p < 0 || (count >= 0 && p >= count)) return false;
  return true;
}

bool readNodeGroups(Hdf5File& f, std::vector<KrsNodeGroup>& groups, bool positions, Status& st,
                    std::vector<KrsSkippedGroup>* skipped) {
  // Both outputs are emptied at once and filled only at the very end, so after a failure they are
  // empty, not half filled.
  groups.clear();
  if (skipped) skipped->clear();
  hid_t file = f.getFileId();
  if (!f.pathExists(file, "/Structure/Groups/")) {
    return st.fail(kKrsMissing, "the results file has no node groups (/Structure/Groups)");
  }
  Hdf5Id root(H5Gopen2(file, "/Structure/Groups/", H5P_DEFAULT));
  H5G_info_t info{};
  if (!root.valid() || H5Gget_info(root, &info) < 0) {
    st.fail(kKrsReadFailed, "/Structure/Groups is not a group");
    return false;
  }
  // ELEMENTS and NODES hold positions in these two label lists, so their lengths are the upper
  // limits for the range test.
  const int nodeCount = labelCount(f, "/Structure/Nodes/LABEL");
  const int elementCount = labelCount(f, "/Structure/Elements/LABEL");
  std::vector<KrsNodeGroup> out;
  std::vector<KrsSkippedGroup> left;
  // One malformed member: without a list for it the whole read fails, with one it is noted.
  auto bad = [&](const std::string& member, KrsGroupFault fault, const std::string& list,
                 const std::string& text) {
    // A false result tells the caller to give up the whole read, true to drop this member and go
    // on. The checks below all follow this pattern.
    if (!skipped) {
      st.fail(kKrsReadFailed, text);
      return false;
    }
    left.push_back(KrsSkippedGroup{member, fault, list});
    return true;
  };
  // Names are visited in ascending order, and with their zero padding this is also the numeric
  // order of the ids.
  for (hsize_t i = 0; i < info.nlinks; ++i) {
    char name[258] = {};
    ssize_t len = H5Lget_name_by_idx(root, ".", H5_INDEX_NAME, H5_ITER_INC, i, name, sizeof name,
                                     H5P_DEFAULT);
    // The buffer holds at most 257 characters and a terminator. A name of 300 characters is
    // reported with length 300 but kept with 257, and this difference exposes it in the next test.
    std::string member(name, len > 0 ? std::min<std::size_t>(static_cast<std::size_t>(len), 257) : 0);
    // Twelve digits reach 999999999999, more than an int can hold, so the value is parsed as a
    // long long and limited to 2147483647. The later conversion to int relies on this.
    if (len < 0 || static_cast<std::size_t>(len) != member.size() || !isTwelveDigits(member) ||
        std::strtoll(member.c_str(), nullptr, 10) > 2147483647LL) {
      if (!bad(member, KrsGroupFault::MemberName, "",
               "node group name \"" + member + "\" is not a twelve-digit group id"))
        return false;
      continue;
    }
    // Tested before opening, so that a link without a target is reported differently from a member
    // of the wrong type.
    if (!f.pathExists(root, member)) {
      if (!bad(member, KrsGroupFault::DanglingLink, "", "node group " + member + " is a dangling link"))
        return false;
      continue;
    }
    Hdf5Id g(H5Gopen2(root, member.c_str(), H5P_DEFAULT));
    if (!g.valid()) {
      if (!bad(member, KrsGroupFault::NotAGroup, "", "node group " + member + " is not a group")) return false;
      continue;
    }
    KrsNodeGroup group;
    group.id = static_cast<int>(std::strtol(member.c_str(), nullptr, 10));
    // A group without a NAME is accepted with the default name. Only a NAME that exists and cannot
    // be read is a fault.
    if (H5Aexists(g, "NAME") > 0 && !f.readStringAttribute(g, "NAME", group.name)) {
      if (!bad(member, KrsGroupFault::NameAttribute, "",
               "the NAME of node group " + member + " is not a single text of at most 258 characters"))
        return false;
      continue;
    }
    const std::string base = std::string("/Structure/Groups/") + member;
    // One row describes one list of the group: its dataset name, where the flag and the positions
    // go, the upper limit and the word for messages.
    struct Member {
      const char* name;
      bool* present;
      std::vector<int>* positions;
      int count;
      const char* what;
    };
    // Needed because the break below leaves only the inner loop. The flag then keeps the faulty
    // group out of the result.
    bool whole = true;
    // The pointers refer to the local group, so it may be moved into the result only after this
    // loop.
    for (const Member& mb : {Member{"ELEMENTS", &group.hasElements, &group.elements, elementCount,
                                    "elements"},
                             Member{"NODES", &group.hasNodes, &group.nodes, nodeCount, "nodes"}}) {
      // A missing list is no fault. Its flag stays unset, which tells an absent list from an empty
      // one.
      if (!f.pathExists(g, mb.name)) continue;
      *mb.present = true;
      const std::string where = std::string(mb.name) + " of node group " + member;
      if (!readInts(f, base + "/" + mb.name, *mb.positions)) {
        if (!bad(member, KrsGroupFault::NotInts, mb.name, where + " is not a list of ints")) return false;
        whole = false;
        break;
      }
      // Checked only when the caller asks for it. Otherwise the positions are passed on as stored.
      if (positions && !positionsInRange(*mb.positions, mb.count)) {
        if (!bad(member, KrsGroupFault::OutOfRange, mb.name, where + " lies outside the " + mb.what))
          return false;
        whole = false;
        break;
      }
    }
    if (whole) out.push_back(std::move(group));
  }
  groups = std::move(out);
  if (skipped) *skipped = std::move(left);
  return true;
}

namespace {

// A one-dimensional dataset of `fileType` written from `memType` values.
bool writeArray(hid_t loc, const char* name, hid_t fileType, hid_t memType, std::size_t n,
                const void* data, Status& st) {
  // A list of 0 entries still creates its dataset, so readers find it with an extent of 0. Only
  // the write is skipped.
  hsize_t d = n;
  Hdf5Id space(H5Screate_simple(1, &d, nullptr));
  if (!space.valid()) return st.fail(3, std::string("no dataspace for ") + name);
  // The file type may differ from the memory type, in which case HDF5 converts the values during
  // the write.
  Hdf5Id ds(H5Dcreate2(loc, name, fileType, space, H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
  if (!ds.valid()) return st.fail(4, std::string("the dataset ") + name + " could not be created");
  if (n > 0 && H5Dwrite(ds, memType, H5S_ALL, H5S_ALL, H5P_DEFAULT, data) < 0)
    return st.fail(4, std::string("the dataset ") + name + " could not be written");
  return true;
}

}  // namespace

// The caller's arrays must agree before anything is replaced: the old structure stays when
// they do not.
bool checkStructure(const KrsStructureData& d, Status& st) {
  // All arrays per node must have n entries and all arrays per element e entries, since
  // writeStructure hands their bare pointers to HDF5 with these counts.
  const std::size_t n = d.nodeLabels.size(), e = d.elementLabels.size();
  if (d.x.size() != n || d.y.size() != n || d.z.size() != n || d.nodeColors.size() != n)
    return st.fail(6, "the node arrays differ in length");
  if (d.elementTypes.size() != e || d.propertyIds.size() != e || d.elementColors.size() != e ||
      d.materialIds.size() != e || d.nodesPerElement.size() != e || d.connectivityStart.size() != e)
    return st.fail(6, "the element arrays differ in length");
  for (std::size_t k = 0; k < e; ++k) {
    // Starts count from 1. An element with start 4 and count 3 uses the entries at offsets 3 to 5,
    // so the connectivity needs at least 6. In long long the sum cannot overflow.
    const long long start = d.connectivityStart[k], count = d.nodesPerElement[k];
    if (start < 1 || count < 0 || start - 1 + count > static_cast<long long>(d.connectivity.size()))
      return st.fail(6, "element " + std::to_string(k) + " reaches outside the connectivity");
    for (long long j = 0; j < count; ++j) {
      // Two steps lead to a node: the connectivity gives a node number, and nodeIndex at that
      // number minus 1 gives its position, also counted from 1. Both are checked here because
      // elementPositions follows them without tests.
      const long long node = d.connectivity[static_cast<std::size_t>(start - 1 + j)];
      if (node < 1 || node > static_cast<long long>(d.nodeIndex.size()))
        return st.fail(6, "element " + std::to_string(k) + " names node " + std::to_string(node) +
                              ", which has no index");
      const long long pos = d.nodeIndex[static_cast<std::size_t>(node - 1)];
      if (pos < 1 || pos > static_cast<long long>(n))
        return st.fail(6, "node " + std::to_string(node) + " has no position among the nodes");
    }
  }
  // This array is optional: an empty one is accepted, a filled one must match the nodes.
  if (!d.numCsysDef.empty() && d.numCsysDef.size() != n)
    return st.fail(6, "NUMCSYSDEF has not one entry per node");
  return true;
}

// Requires data that passed checkStructure. If the connectivity names node 7 and nodeIndex[6] is
// 3, the stored position is 2.
std::vector<std::vector<int>> elementPositions(const KrsStructureData& d) {
  std::vector<std::vector<int>> out(d.elementLabels.size());
  for (std::size_t k = 0; k < out.size(); ++k) {
    const std::size_t start = static_cast<std::size_t>(d.connectivityStart[k] - 1);
    for (int j = 0; j < d.nodesPerElement[k]; ++j) {
      const int node = d.connectivity[start + static_cast<std::size_t>(j)];
      out[k].push_back(d.nodeIndex[static_cast<std::size_t>(node - 1)] - 1);
    }
  }
  return out;
}

bool writeStructure(Hdf5File& f, const KrsStructureData& d, Status& st) {
  // Must come before the deletion below, which cannot be taken back.
  if (!checkStructure(d, st)) return false;
  hid_t file = f.getFileId();
  // In a new file there is no /Structure to delete, and that failure is expected, so its message
  // is suppressed. In an existing file the deletion also removes the groups under
  // /Structure/Groups.
  f.setErrorPrinting(false);
  H5Ldelete(file, "/Structure", H5P_DEFAULT);
  f.setErrorPrinting(true);
  Hdf5Id structure(H5Gcreate2(file, "/Structure", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
  if (!structure.valid()) return st.fail(2, "the group /Structure could not be created");
  writeIntAttribute(structure, "MERGETYP", 4);
  {
    Hdf5Id nodes(H5Gcreate2(structure, "Nodes", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
    if (!nodes.valid()) return st.fail(2, "the group /Structure/Nodes could not be created");
    const std::size_t n = d.nodeLabels.size();
    // Coordinates come as doubles and are kept as floats (HDF5 converts).
    if (!writeArray(nodes, "XCOOR", H5T_NATIVE_FLOAT, H5T_NATIVE_DOUBLE, n, d.x.data(), st) ||
        !writeArray(nodes, "YCOOR", H5T_NATIVE_FLOAT, H5T_NATIVE_DOUBLE, n, d.y.data(), st) ||
        !writeArray(nodes, "ZCOOR", H5T_NATIVE_FLOAT, H5T_NATIVE_DOUBLE, n, d.z.data(), st) ||
        !writeArray(nodes, "LABEL", H5T_NATIVE_INT, H5T_NATIVE_INT, n, d.nodeLabels.data(), st) ||
        !writeArray(nodes, "COLOR", H5T_NATIVE_INT, H5T_NATIVE_INT, n, d.nodeColors.data(), st))
      return false;
  }
  const std::size_t e = d.elementLabels.size();
  // A mesh without elements gets no Elements group, and readStructure takes its absence as zero
  // elements.
  if (e > 0) {
    Hdf5Id elements(H5Gcreate2(structure, "Elements", H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
    if (!elements.valid()) return st.fail(2, "the group /Structure/Elements could not be created");
    // Positions are never negative, so the ints are the unsigned values bit for bit.
    std::vector<std::vector<int>> positions = elementPositions(d);
    // The records only point into positions, which must stay alive and unchanged until the write
    // is done.
    std::vector<hvl_t> recs(e);
    for (std::size_t k = 0; k < e; ++k) recs[k] = hvl_t{positions[k].size(), positions[k].data()};
    // The same variable-length type describes both file and memory, so an element may have any
    // number of nodes, even none.
    Hdf5Id type(H5Tvlen_create(H5T_NATIVE_UINT));
    if (!writeArray(elements, "NODES", type, type, e, recs.data(), st)) return false;
    // Element numbers are stored unsigned, bit for bit as given.
    for (auto [name, values] : {std::pair{"LABEL", &d.elementLabels}, std::pair{"TYP", &d.elementTypes},
                                std::pair{"PID", &d.propertyIds}, std::pair{"COLOR", &d.elementColors},
                                std::pair{"MATID", &d.materialIds}})
      if (!writeArray(elements, name, H5T_NATIVE_UINT, H5T_NATIVE_UINT, e, values->data(), st))
        return false;
  }
  H5Fflush(file, H5F_SCOPE_GLOBAL);
  return true;
}

bool readStructure(Hdf5File& f, KrsStructureRead& out, Status& st) {
  // Everything is collected here and moved to out at the end, so a failed read leaves the caller's
  // object as it was.
  KrsStructureRead r;
  // Each list must be as long as its label list, because entry k of all of them describes the same
  // member.
  auto ints = [&](const char* path, std::vector<int>& v, std::size_t n) {
    if (!readInts(f, path, v)) return st.fail(6, std::string(path) + " is not a list of ints");
    if (v.size() != n) return st.fail(6, std::string(path) + " has not one entry per member");
    return true;
  };
  auto floats = [&](const char* path, std::vector<float>& v, std::size_t n) {
    // Works like readInts, with the error code cleared on both sides of the read.
    f.setErrorCode(0);
    f.readFloatArray(path, v);
    const bool ok = f.getErrorCode() == 0;
    f.setErrorCode(0);
    if (!ok) return st.fail(6, std::string(path) + " is not a list of numbers");
    if (v.size() != n) return st.fail(6, std::string(path) + " has not one entry per node");
    return true;
  };
  // Code 1 is kept for a file without nodes, so a caller can tell it from damaged content, which
  // gives 6.
  if (!f.pathExists("/Structure/Nodes/LABEL")) return st.fail(1, "the file has no nodes");
  if (!readInts(f, "/Structure/Nodes/LABEL", r.nodeLabels))
    return st.fail(6, "/Structure/Nodes/LABEL is not a list of ints");
  const std::size_t n = r.nodeLabels.size();
  if (!floats("/Structure/Nodes/XCOOR", r.x, n) || !floats("/Structure/Nodes/YCOOR", r.y, n) ||
      !floats("/Structure/Nodes/ZCOOR", r.z, n) || !ints("/Structure/Nodes/COLOR", r.nodeColors, n))
    return false;
  if (f.pathExists("/Structure/Elements/LABEL")) {
    if (!readInts(f, "/Structure/Elements/LABEL", r.elementLabels))
      return st.fail(6, "/Structure/Elements/LABEL is not a list of ints");
    const std::size_t e = r.elementLabels.size();
    // Material ids are optional. Without the dataset each element gets 0, so the list still has e
    // entries.
    if (f.pathExists("/Structure/Elements/MATID")) {
      if (!ints("/Structure/Elements/MATID", r.materialIds, e)) return false;
    } else {
      r.materialIds.assign(e, 0);
    }
    if (!ints("/Structure/Elements/COLOR", r.elementColors, e) ||
        !ints("/Structure/Elements/PID", r.propertyIds, e) ||
        !ints("/Structure/Elements/TYP", r.elementTypes, e))
      return false;
    Hdf5Id ds(H5Dopen2(f.getFileId(), "/Structure/Elements/NODES", H5P_DEFAULT));
    // An invalid id is passed along as -1 through these steps, so the single test of super covers
    // a missing dataset, a type that cannot be read and one that is not of variable length.
    Hdf5Id type(ds.valid() ? H5Dget_type(ds) : -1);
    Hdf5Id super(type.valid() && H5Tget_class(type) == H5T_VLEN ? H5Tget_super(type) : -1);
    std::vector<hsize_t> dims;
    if (!super.valid() || H5Tget_class(super) != H5T_INTEGER ||
        !checkedExtents(ds, 1, sizeof(hvl_t), dims) || dims[0] != e)
      return st.fail(6, "/Structure/Elements/NODES is not one node list per element");
    // The stored positions are unsigned but are read as int. HDF5 clips a value too large for an
    // int to the largest int, which the range test then rejects.
    Hdf5Id mem(H5Tvlen_create(H5T_NATIVE_INT));
    Hdf5Id space(H5Dget_space(ds));
    std::vector<hvl_t> recs(e, hvl_t{0, nullptr});
    const Hdf5VlenBudget budget(ds);
    if (e > 0 && H5Dread(ds, mem, H5S_ALL, H5S_ALL, budget.dxpl(), recs.data()) < 0)
      return st.fail(6, "/Structure/Elements/NODES could not be read");
    r.elementNodes.resize(e);
    // A bad position is only noted inside the loop. Returning there would leak the memory HDF5
    // allocated for the records, which is reclaimed after the last copy.
    bool inside = true;
    for (std::size_t k = 0; k < e; ++k) {
      const int* p = static_cast<const int*>(recs[k].p);
      // An element without nodes may have a null pointer, and its list then stays empty.
      if (p) r.elementNodes[k].assign(p, p + recs[k].len);
      inside = inside && positionsInRange(r.elementNodes[k], static_cast<int>(n));
    }
    if (e > 0) H5Dvlen_reclaim(mem, space, budget.dxpl(), recs.data());
    if (!inside) return st.fail(6, "an element names a node beyond the structure");
  }
  out = std::move(r);
  return true;
}
}  // namespace kv::krs::layout
