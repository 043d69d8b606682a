/*
 * Stores and reads back the detailed results of seam-weld and spot-weld nodes below
 * /Results/DetailedInfo. The writers check or gather their rows, make the groups and hand each
 * column to one helper that creates a chunked dataset and fills it. Row i of the datasets in a
 * group belongs to entry i of that group's NODES list, and this shared index is how a node label
 * is turned into values. The weld writer refuses a file that already has the Nodes group, so it
 * must run before the spot writer, and the label writer needs one of them to have run first.
 * Failures are kept as a code and a text until they are replaced or cleared.
 */
#include "core/krs/KrsDetailedInfo.h"

#include <algorithm>
#include <cstring>
#include <locale>
#include <sstream>

#include "core/krs/KrsBlocks.h"

namespace kv::krs {

namespace {

constexpr const char* kInfo = "/Results/DetailedInfo";
constexpr const char* kNodes = "/Results/DetailedInfo/Nodes";
constexpr const char* kWeld = "/Results/DetailedInfo/Nodes/Weld";
constexpr const char* kSpot = "/Results/DetailedInfo/Nodes/Spot";

// Full path of one weld dataset, so "NODES" becomes /Results/DetailedInfo/Nodes/Weld/NODES.
std::string weld(const char* n) { return std::string(kWeld) + "/" + n; }
std::string spot(const char* n) { return std::string(kSpot) + "/" + n; }

// A chunked dataset of `dims` (maximum `maxDims`) written whole from `values`; NAME when given.
bool chunked(hid_t file, const std::string& path, hid_t type, const std::vector<hsize_t>& dims,
             const std::vector<hsize_t>& maxDims, const void* values, const char* name, int& code) {
  // HDF5 refuses a maximum below the current extent, which ends here with code 3. Trouble with the
  // dataset itself gives code 4.
  Hdf5Id space(H5Screate_simple(static_cast<int>(dims.size()), dims.data(), maxDims.data()));
  if (!space.valid()) return code = 3, false;
  // The chunk has the shape of the data, so {5, 2} is stored as one chunk of 5 by 2. A chunk
  // extent must be positive, so an extent of 0 is raised to 1.
  std::vector<hsize_t> chunk = dims;
  for (hsize_t& c : chunk) c = std::max<hsize_t>(c, 1);
  // Only a chunked layout can have a maximum extent above the current one, so the chunk must be
  // set before the dataset is created.
  Hdf5Id dcpl(H5Pcreate(H5P_DATASET_CREATE));
  H5Pset_chunk(dcpl, static_cast<int>(chunk.size()), chunk.data());
  // A failed creation is reported through the code, so HDF5's own error output is silenced for
  // this one call and then switched on again.
  setHdf5ErrorPrinting(false, 0);
  Hdf5Id ds(H5Dcreate2(file, path.c_str(), type, space, H5P_DEFAULT, dcpl, H5P_DEFAULT));
  setHdf5ErrorPrinting(true, 0);
  if (!ds.valid()) return code = 4, false;
  // The number of elements is the product of the extents, {5, 2} giving 10. With 0 elements the
  // dataset is created but nothing is written.
  hsize_t n = 1;
  for (hsize_t d : dims) n *= d;
  if (n > 0 && H5Dwrite(ds, type, H5S_ALL, H5S_ALL, H5P_DEFAULT, values) < 0)
    return code = 4, false;
  if (name) writeStringAttribute(ds, "NAME", name, 0);
  return true;
}

// The status text is dropped here, because the callers record their own code and wording through
// fail.
bool ensureGroup(Hdf5File& f, const char* path, bool& created) {
  layout::Status st;
  return layout::openOrCreateGroup(f, path, created, st);
}

template <typename T>
std::string joined(const std::vector<T>& v, bool notch) {
  // The classic locale keeps the decimal point a point, so the separating commas stay unambiguous:
  // 1.5 and 2 give "1.5,2".
  std::ostringstream s;
  s.imbue(std::locale::classic());
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (i) s << ",";
    // The test for negative values is compiled for floating types only. With notch set, 0.8 and -1
    // give "0.8,n.a.", while lists of ints are printed as they are.
    if constexpr (std::is_floating_point_v<T>) {
      if (notch && v[i] < 0) {
        s << "n.a.";
        continue;
      }
    }
    s << v[i];
  }
  return s.str();
}

}  // namespace

// Returns the code so that a caller can record and return in one statement. Methods that report
// failure as 0 write "fail(...), 0" instead. A later success does not reset the error, clearError
// does.
int DetailedInfoLayout::fail(int code, std::string why) {
  m_error = code;
  m_why = std::move(why);
  return code;
}

int DetailedInfoLayout::writeWeldDetailedInfo(const WeldDetailedRows& r, int maxRows) {
  // The damage or safety list sets the row count, and the other lists must match it before the
  // file is touched. Each of them is later read for exactly n entries through a bare pointer, so a
  // shorter one would be read past its end.
  const std::size_t n = r.damageOrSafety.size();
  if (r.elementLabels.size() != n || r.elementTypes.size() != n || r.positions.size() != n ||
      r.notchFactors.size() != n || r.nodeAttributes.size() != n || r.seamFrom.size() != n ||
      r.seamTo.size() != n || r.positionSize <= 0)
    return fail(6, "the weld rows differ in length");
  const hsize_t rows = n;
  // A negative maximum counts as 0. Five rows with a maximum of 3 are refused with code 3, before
  // any group is made.
  const hsize_t most = static_cast<hsize_t>(std::max(maxRows, 0));
  if (most < rows) return fail(3, "the maximum row count is below the rows");
  bool created = false;
  if (!ensureGroup(m_file, kInfo, created)) return fail(2, "no detailed-info group");
  // MERGETYP is written only when the group is new, so an existing group keeps the attributes it
  // has.
  if (created) {
    Hdf5Id g(H5Gopen2(m_file.getFileId(), kInfo, H5P_DEFAULT));
    writeIntAttribute(g, "MERGETYP", 2);
  }
  // Existing node groups are never overwritten here. Calling the spot writer first would create
  // Nodes and make this method fail with code 2.
  if (m_file.pathExists(std::string(kNodes) + "/"))
    return fail(2, "the detailed info has node groups already");
  if (!ensureGroup(m_file, kNodes, created) || !ensureGroup(m_file, kWeld, created))
    return fail(2, "the weld group could not be made");
  // Starts at 0, which lies outside the damage range, so a file without a readable /Results group
  // gets the name "Safety Factor".
  int minType = 0;
  {
    Hdf5Id results(H5Gopen2(m_file.getFileId(), "/Results", H5P_DEFAULT));
    if (results.valid()) readIntAttribute(results, "MINTYP", minType);
  }
  // HDF5 takes fixed-length strings as one block of equal cells. With a positionSize of 4, text 2
  // fills bytes 8 to 11, and a shorter text leaves zero bytes after it. The minimum keeps a long
  // text from running into the next cell.
  std::string positions(n * static_cast<std::size_t>(r.positionSize), '\0');
  for (std::size_t i = 0; i < n; ++i)
    std::memcpy(&positions[i * r.positionSize], r.positions[i].data(),
                std::min<std::size_t>(r.positions[i].size(), r.positionSize));
  // The two lists are interleaved to match the row order of a {n, 2} dataset: seams 3 to 7 and 4
  // to 9 become 3, 7, 4, 9.
  std::vector<int> seams(2 * n);
  for (std::size_t i = 0; i < n; ++i) {
    seams[2 * i] = r.seamFrom[i];
    seams[2 * i + 1] = r.seamTo[i];
  }
  // The string type has the width of the cells packed above. Both sizes must stay equal, or HDF5
  // would step through the buffer at the wrong distance.
  Hdf5Id text(H5Tcopy(H5T_C_S1));
  H5Tset_size(text, static_cast<std::size_t>(r.positionSize));
  H5Tset_strpad(text, H5T_STR_NULLTERM);
  const hid_t file = m_file.getFileId();
  int code = 0;
  // The stored numbers are the same either way and only the NAME attribute differs: a MINTYP of 2
  // gives "Damage Factor", 0 or 4 gives "Safety Factor".
  const bool damage = minType >= 1 && minType <= 3;
  // The chain stops at the first dataset that fails, so code describes that one. Datasets written
  // before it stay in the file.
  const bool ok =
      chunked(file, weld("DAMSAFEFACT"), H5T_NATIVE_FLOAT, {rows}, {most}, r.damageOrSafety.data(),
              damage ? "Damage Factor" : "Safety Factor", code) &&
      chunked(file, weld("MOSTIMPORTELEMLAB"), H5T_NATIVE_INT, {rows}, {most},
              r.elementLabels.data(), "Most important ElemLab", code) &&
      chunked(file, weld("MOSTIMPORTELEMTYP"), H5T_NATIVE_INT, {rows}, {most},
              r.elementTypes.data(), "Type", code) &&
      chunked(file, weld("POSITION"), text, {rows}, {most}, positions.data(), "Position", code) &&
      chunked(file, weld("NOTCHFACT"), H5T_NATIVE_FLOAT, {rows}, {most}, r.notchFactors.data(),
              "Notch Factor", code) &&
      chunked(file, weld("NODATTR"), H5T_NATIVE_INT, {rows}, {most}, r.nodeAttributes.data(),
              "Node Attribute", code) &&
      chunked(file, weld("CRITSEAM"), H5T_NATIVE_INT, {rows, 2}, {most, 2}, seams.data(),
              "Most crit. finite weld seam (From,To) ", code);
  // Runs before the outcome is tested, so the datasets finished ahead of a failure are flushed as
  // well.
  layout::flushFile(m_file);
  if (!ok) return fail(code, "a weld dataset could not be written");
  return static_cast<int>(n);
}

int DetailedInfoLayout::writeSpotDetailedInfo(const std::vector<CSpotNodeInfo>& nodes,
                                              int assessMethod) {
  const std::size_t k = nodes.size();
  // Returns before anything is opened, so an empty list leaves an existing Spot group untouched.
  if (k == 0) return 0;
  bool created = false;
  if (!ensureGroup(m_file, kInfo, created)) return fail(2, "no detailed-info group"), 0;
  if (created) {
    Hdf5Id g(H5Gopen2(m_file.getFileId(), kInfo, H5P_DEFAULT));
    writeIntAttribute(g, "MERGETYP", 2);
  }
  if (!ensureGroup(m_file, kNodes, created)) return fail(2, "no node group"), 0;
  // The whole group is dropped, since HDF5 cannot create a dataset under a name in use. This also
  // removes its NODES list, so writeDetailedInfoNodes has to be called after this method.
  layout::unlinkIfExists(m_file, kSpot);
  if (!ensureGroup(m_file, kSpot, created)) return fail(2, "no spot group"), 0;
  {
    Hdf5Id g(H5Gopen2(m_file.getFileId(), kSpot, H5P_DEFAULT));
    writeIntAttribute(g, "ASSESS_METHOD", assessMethod);
  }
  // Holds the label lists that the hvl_t records point into. It is sized once and must stay alive
  // and unchanged until ASSESSED_ELEMENTS is written.
  std::vector<std::vector<unsigned>> elements(k);
  std::vector<hvl_t> assessed(k);
  std::vector<int> method(k), joint(k), center(k), critNode(k), location(k), critElem(k), prop(k);
  std::vector<float> vx(k), vy(k), vz(k), angle(k);
  for (std::size_t i = 0; i < k; ++i) {
    const CSpotNodeInfo& s = nodes[i];
    elements[i].assign(s.assessedElements().begin(), s.assessedElements().end());
    // A record is a length and a borrowed pointer, and nothing is copied before the write.
    assessed[i] = {elements[i].size(), elements[i].data()};
    method[i] = s.spotMethod();
    joint[i] = s.jointIndex();
    center[i] = s.centerLabel();
    const std::vector<float>& d = s.direction();
    // Missing components of a short direction become 0, so a direction holding just 1 is stored as
    // (1, 0, 0).
    vx[i] = d.size() > 0 ? d[0] : 0;
    vy[i] = d.size() > 1 ? d[1] : 0;
    vz[i] = d.size() > 2 ? d[2] : 0;
    critNode[i] = s.criticalNodeLabel();
    location[i] = s.location();
    angle[i] = s.angle();
    critElem[i] = s.criticalElementLabel();
    prop[i] = s.propertyId();
  }
  Hdf5Id vlen(H5Tvlen_create(H5T_NATIVE_UINT));
  const hid_t file = m_file.getFileId();
  const hsize_t n = k;
  // The rows can be extended later without limit, unlike the weld datasets, whose maximum is fixed
  // by the caller.
  const hsize_t unlimited = H5S_UNLIMITED;
  int code = 0;
  // No NAME attribute is given for the spot datasets, because readSpotDetailedInfo finds them by
  // their fixed names.
  bool ok = chunked(file, spot("ASSESSED_ELEMENTS"), vlen, {n}, {unlimited}, assessed.data(),
                    nullptr, code);
  // Fixed-size columns differ only in name, type and buffer, so they go through one loop. Each
  // type must match the element type of its vector, because values is untyped. A new column also
  // needs its counterpart in readSpotDetailedInfo.
  const struct {
    const char* name;
    hid_t type;
    const void* values;
  } lists[] = {{"SPOT_METHOD", H5T_NATIVE_INT, method.data()},
               {"JOINT_IND", H5T_NATIVE_INT, joint.data()},
               {"CENTERLAB", H5T_NATIVE_INT, center.data()},
               {"VECTX", H5T_NATIVE_FLOAT, vx.data()},
               {"VECTY", H5T_NATIVE_FLOAT, vy.data()},
               {"VECTZ", H5T_NATIVE_FLOAT, vz.data()},
               {"CRITNODLAB", H5T_NATIVE_INT, critNode.data()},
               {"LOCATION", H5T_NATIVE_INT, location.data()},
               {"ANGLE", H5T_NATIVE_FLOAT, angle.data()},
               {"CRITELEMLAB", H5T_NATIVE_INT, critElem.data()},
               {"PROPID", H5T_NATIVE_INT, prop.data()}};
  // Once ok is false the remaining columns are skipped, which keeps the code of the first failure.
  for (const auto& l : lists)
    ok = ok && chunked(file, spot(l.name), l.type, {n}, {unlimited}, l.values, nullptr, code);
  layout::flushFile(m_file);
  if (!ok) return fail(code, "a spot dataset could not be written"), 0;
  return static_cast<int>(k);
}

int DetailedInfoLayout::writeDetailedInfoNodes(const std::vector<DetailedInfoNode>& nodes,
                                               int size) {
  // One of the two detail writers must have created Nodes beforehand, otherwise this ends with
  // error 5.
  if (!hasDetailedInfoNodes()) return fail(5, "the detailed info has no node groups"), 0;
  std::vector<int> welds, spots;
  // The order within each kind is kept, as it decides which row a label refers to. Labels 10, 20,
  // 30 and 40 with kinds 1, 2, 1 and 3 give the welds 10 and 30 and the spot 20.
  for (const DetailedInfoNode& n : nodes) {
    if (n.kind == 1) welds.push_back(n.label);
    if (n.kind == 2) spots.push_back(n.label);
  }
  const hid_t file = m_file.getFileId();
  for (const auto& [group, labels] :
       {std::pair<const char*, const std::vector<int>&>{kWeld, welds}, {kSpot, spots}}) {
    // With no labels of a kind, its group is neither created nor changed.
    if (labels.empty()) continue;
    bool created = false;
    if (!ensureGroup(m_file, group, created)) return fail(2, "no node group"), 0;
    // The arrays are sized by the labels; the maximum extent holds at least them.
    const hsize_t count = labels.size();
    // Three labels with a size of 10 get a maximum of 10. With a size of 2 or a negative one the
    // maximum is 3, so the dataspace stays valid.
    const hsize_t most = std::max<hsize_t>(count, static_cast<hsize_t>(std::max(size, 0)));
    int code = 0;
    // An earlier list is removed first, because creating a dataset under an existing name fails.
    layout::unlinkIfExists(m_file, std::string(group) + "/NODES");
    if (!chunked(file, std::string(group) + "/NODES", H5T_NATIVE_INT, {count}, {most},
                 labels.data(), nullptr, code))
      return fail(code, "a node list could not be written"), 0;
  }
  layout::flushFile(m_file);
  return 1;
}

// An absent, an unreadable and an empty list all give 0. The existence test comes first so that a
// file without weld nodes does not count as a failed read.
int DetailedInfoLayout::readWeldNodes(std::vector<int>& labels) {
  labels.clear();
  return m_file.pathExists(weld("NODES")) && layout::readInts(m_file, weld("NODES"), labels)
             ? static_cast<int>(labels.size())
             : 0;
}

// Follows the same rules as readWeldNodes, for the spot list.
int DetailedInfoLayout::readSpotNodes(std::vector<int>& labels) {
  labels.clear();
  return m_file.pathExists(spot("NODES")) && layout::readInts(m_file, spot("NODES"), labels)
             ? static_cast<int>(labels.size())
             : 0;
}

int DetailedInfoLayout::readDetailedInfoNodes(std::vector<int>& labels, std::vector<int>& kinds,
                                              std::vector<int>& indices) {
  labels.clear();
  kinds.clear();
  indices.clear();
  std::vector<int> w, s;
  if (readWeldNodes(w) == 0) return 0;
  readSpotNodes(s);
  // The index restarts for each kind and is the row to pass to the detail readers. Welds 10 and 30
  // with the spot 20 give labels 10, 30, 20, kinds 1, 1, 2 and indices 0, 1, 0.
  for (std::size_t i = 0; i < w.size(); ++i) {
    labels.push_back(w[i]);
    kinds.push_back(1);
    indices.push_back(static_cast<int>(i));
  }
  for (std::size_t i = 0; i < s.size(); ++i) {
    labels.push_back(s[i]);
    kinds.push_back(2);
    indices.push_back(static_cast<int>(i));
  }
  return static_cast<int>(labels.size());
}

int DetailedInfoLayout::readWeldElementTypes(int label, int& type, std::string& position) {
  if (!m_file.pathExists(std::string(kWeld) + "/")) return 0;
  std::vector<int> labels;
  if (readWeldNodes(labels) == 0) return -1;
  // The place of the label in NODES is its row in the other weld datasets. If a label occurs
  // twice, the first row is used.
  const auto it = std::find(labels.begin(), labels.end(), label);
  // A label that is not a weld node is not found (not the first node's values).
  if (it == labels.end()) return 0;
  const int row = static_cast<int>(it - labels.begin());
  // Both values are read into locals, so type and position change only when the whole lookup
  // succeeds.
  int t = 0;
  std::string p;
  if (m_file.readIntElement(row, weld("MOSTIMPORTELEMTYP"), t) <= 0 ||
      m_file.readStringElement(row, weld("POSITION"), p) <= 0)
    return 0;
  type = t;
  position = p;
  return 1;
}

int DetailedInfoLayout::readWeldDetailedInfo(int row, std::vector<std::string>& lines) {
  if (!m_file.pathExists(std::string(kWeld) + "/")) return 0;
  Hdf5Id g(H5Gopen2(m_file.getFileId(), kWeld, H5P_DEFAULT));
  H5G_info_t info{};
  if (!g.valid() || H5Gget_info(g, &info) < 0) return 0;
  // Members are visited in ascending name order, which fixes the order of the lines whatever the
  // order of creation. New lines are appended, and what the caller already has in the list stays.
  for (hsize_t i = 0; i < info.nlinks; ++i) {
    char member[258] = {};
    const ssize_t len = H5Lget_name_by_idx(g, ".", H5_INDEX_NAME, H5_ITER_INC, i, member,
                                           sizeof member, H5P_DEFAULT);
    // The returned length leaves out the terminator, so a length of 258 or more means the name was
    // cut off and could not be opened.
    if (len <= 0 || static_cast<std::size_t>(len) >= sizeof member) continue;
    const std::string path = weld(member);
    Hdf5Id ds(H5Dopen2(m_file.getFileId(), path.c_str(), H5P_DEFAULT));
    std::string name;
    // Only datasets with a non-empty NAME are shown. This leaves out NODES, which is written
    // without one, and members that are not datasets.
    if (!ds.valid() || !m_file.readStringAttribute(ds, "NAME", name) || name.empty()) continue;
    std::vector<hsize_t> dims;
    const int rank = H5Sget_simple_extent_ndims(Hdf5Id(H5Dget_space(ds)));
    // A row outside one dataset skips just that dataset. A row beyond all of them therefore still
    // returns 1, with no line added.
    if ((rank != 1 && rank != 2) || !checkedExtents(ds, rank, 0, dims) || row < 0 ||
        static_cast<hsize_t>(row) >= dims[0])
      continue;
    const hsize_t columns = rank == 2 ? dims[1] : 1;
    // Selects one row over its full width: row 4 of CRITSEAM starts at {4, 0} with a count of {1,
    // 2}.
    std::vector<hsize_t> start{static_cast<hsize_t>(row)}, count{1};
    if (rank == 2) {
      start.push_back(0);
      count.push_back(columns);
    }
    layout::Status st;
    std::string values;
    // The stored class picks the buffer type and the formatting. Datasets of other classes are
    // passed over.
    if (datasetHasClass(ds, H5T_FLOAT)) {
      std::vector<float> v(static_cast<std::size_t>(columns));
      if (!layout::readBox(m_file, path, H5T_FLOAT, H5T_NATIVE_FLOAT, start, count, v.data(), st))
        continue;
      // This is a prefix test. Negative values turn into "n.a." for notch factors alone, while
      // other float datasets show the number.
      values = joined(v, name.rfind("Notch Factor", 0) == 0);
    } else if (datasetHasClass(ds, H5T_INTEGER)) {
      std::vector<int> v(static_cast<std::size_t>(columns));
      if (!layout::readBox(m_file, path, H5T_INTEGER, H5T_NATIVE_INT, start, count, v.data(), st))
        continue;
      values = joined(v, false);
    } else if (datasetHasClass(ds, H5T_STRING)) {
      std::string v;
      if (rank != 1 || m_file.readStringElement(row, path, v) <= 0) continue;
      values = v;
    } else {
      continue;
    }
    // The name is used as stored, so the blank at the end of the seam name is kept: "Most crit.
    // finite weld seam (From,To) : 3,7".
    lines.push_back(name + ": " + values);
  }
  return 1;
}

int DetailedInfoLayout::readSpotDetailedInfo(int row, CSpotNodeInfo& out) {
  if (!m_file.pathExists(std::string(kSpot) + "/")) return 0;
  Hdf5Id g(H5Gopen2(m_file.getFileId(), kSpot, H5P_DEFAULT));
  int assess = 0;
  // The assessment method is an attribute of the group and so is the same for each row.
  if (g.valid() && readIntAttribute(g, "ASSESS_METHOD", assess)) out.setAssessMethod(assess);
  auto i32 = [&](const char* name, int& v) {
    return m_file.readIntElement(row, spot(name), v) > 0;
  };
  auto f32 = [&](const char* name, float& v) {
    return m_file.readFloatElement(row, spot(name), v) > 0;
  };
  int method = 0, joint = 0, center = 0, critNode = 0, location = 0, critElem = 0, prop = 0;
  float x = 0, y = 0, z = 0, angle = 0;
  // A spot row counts as readable only if all eleven fixed columns deliver a value.
  if (!i32("SPOT_METHOD", method) || !i32("JOINT_IND", joint) || !i32("CENTERLAB", center) ||
      !f32("VECTX", x) || !f32("VECTY", y) || !f32("VECTZ", z) || !i32("CRITNODLAB", critNode) ||
      !i32("LOCATION", location) || !f32("ANGLE", angle) || !i32("CRITELEMLAB", critElem) ||
      !i32("PROPID", prop))
    return 0;
  // The assessed elements: one variable-length record of unsigned labels.
  std::vector<int> elements;
  {
    Hdf5Id ds(H5Dopen2(m_file.getFileId(), spot("ASSESSED_ELEMENTS").c_str(), H5P_DEFAULT));
    std::vector<hsize_t> dims;
    // A negative row becomes a huge unsigned number in the cast, so this one comparison rejects it
    // too.
    if (!ds.valid() || !checkedExtents(ds, 1, 0, dims) || static_cast<hsize_t>(row) >= dims[0])
      return 0;
    Hdf5Id mem(H5Tvlen_create(H5T_NATIVE_UINT));
    Hdf5Id space(H5Dget_space(ds));
    const hsize_t start = static_cast<hsize_t>(row), one = 1;
    // The memory side holds a single record, matching the one row selected in the file. Reading
    // with the full file space would write past rec.
    Hdf5Id memSpace(H5Screate_simple(1, &one, nullptr));
    hvl_t rec{0, nullptr};
    const Hdf5VlenBudget budget(ds);
    if (H5Sselect_hyperslab(space, H5S_SELECT_SET, &start, nullptr, &one, nullptr) < 0 ||
        H5Dread(ds, mem, memSpace, space, budget.dxpl(), &rec) < 0)
      return 0;
    // HDF5 allocates the label memory during the read. It is copied first and then reclaimed with
    // the same type, space and transfer list. An empty record may have a null pointer and leaves
    // the list empty.
    const unsigned* p = static_cast<const unsigned*>(rec.p);
    if (p) elements.assign(p, p + rec.len);
    H5Dvlen_reclaim(mem, memSpace, budget.dxpl(), &rec);
  }
  // The row's values reach out only after every read has succeeded.
  out.setSpotMethod(method);
  out.setAssessedElements(elements);
  out.setJointIndex(joint);
  out.setCenterLabel(center);
  out.setDirection(x, y, z);
  out.setCriticalNodeLabel(critNode);
  out.setLocation(location);
  out.setAngle(angle);
  out.setCriticalElementLabel(critElem);
  out.setPropertyId(prop);
  return 1;
}

}  // namespace kv::krs
