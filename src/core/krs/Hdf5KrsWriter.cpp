/*
 * Gives callers one object for a results file: structure and groups, node results, stresses,
 * strain gauge data, materials, detailed results and weld seams. Many methods are thin: they pass
 * m_file to a layout function, or the call to m_results or m_detailed, and turn the outcome into a
 * return value. The reason for a failure goes through fail into m_error and m_errorText, which
 * hold only the latest one; the layout calls leave an earlier error standing when they succeed.
 * What a return value means differs between the methods, so it has to be looked up for each.
 */
#include "core/krs/Hdf5KrsWriter.h"

#include "core/krs/KrsLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kv::krs {

using layout::groupPath;
using layout::readInts;

namespace {

constexpr const char* kResults = "/Results/";

}  // namespace

// A file id below zero is recorded as kKrsMissing and not thrown here, so the object can exist
// without a usable file. Callers have to look at the error before they go on.
Hdf5KrsWriter::Hdf5KrsWriter(const std::string& path, bool write, bool create)
    : m_path(path), m_file(path, write, create) {
  if (m_file.getFileId() < 0) fail(kKrsMissing, "the results file " + path + " does not open");
}

Hdf5KrsWriter::~Hdf5KrsWriter() {
  // The members are destroyed after this body, so the result sets are closed while m_file is still
  // open.
  closeResultSets();
  // Hdf5File closes the file (close degree strong: with every object still open in it).
}

// Overwrites what was there: after two failures the caller sees the second. writeGroups calls it
// with kKrsOk and an empty text to clear an old error.
void Hdf5KrsWriter::fail(int code, std::string text) {
  m_error = code;
  m_errorText = std::move(text);
}

bool Hdf5KrsWriter::hasResults() const { return m_file.pathExists(m_file.getFileId(), kResults); }

bool Hdf5KrsWriter::readGroups(std::vector<KrsNodeGroup>& groups, std::vector<KrsSkippedGroup>* skipped) {
  layout::Status st;
  if (!layout::readNodeGroups(m_file, groups, true, st, skipped)) {
    fail(st.code, st.text);
    return false;
  }
  return true;
}

int Hdf5KrsWriter::readAnalysisGroupNodes(std::vector<int>& nodes) {
  return took(m_results.readAnalysisGroupNodes(nodes));
}

int Hdf5KrsWriter::readResultDescriptions(std::vector<int>& flags, std::vector<std::string>& texts) {
  return took(m_results.readResultDescriptions(flags, texts));
}

int Hdf5KrsWriter::readResultDescriptionsFull(std::vector<int>& flags,
                                              std::vector<std::string>& texts,
                                              std::vector<std::string>& names) {
  return took(m_results.readResultDescriptionsFull(flags, texts, names));
}

int Hdf5KrsWriter::readMinType() const {
  // A file without MINTYP is read as 0: quantity 3 is then the inverse of quantity 1.
  int v = 0;
  readResultsIntAttribute("MINTYP", v);
  return v;
}

int Hdf5KrsWriter::readResultColumn(int set, int q, float factor, std::vector<float>& values) {
  return took(m_results.readResultColumn(set, q, factor, values));
}

// --- result sets ------------------------------------------------------------------------------

int Hdf5KrsWriter::createResultSets(const char* descriptions, int width, const int* flags, int n,
                                    const std::vector<std::string>& setNames, int groupId,
                                    const std::vector<std::string>& fullNames) {
  return took(
      m_results.createResultSets(descriptions, width, flags, n, setNames, groupId, fullNames));
}

bool Hdf5KrsWriter::writeNodeResult(const float* values, int node, int set, int analysed) {
  return took(m_results.writeNodeResult(values, node, set, analysed));
}

bool Hdf5KrsWriter::copyNodeResult(int from, int to, int set) {
  return took(m_results.copyNodeResult(from, to, set));
}

// Damage that a merge has already fitted is refused: a read that returned 1 then becomes 0 with
// kKrsMergeFitted. `values` has been handed to the read by then, so go by the return value and not
// by its size.
int Hdf5KrsWriter::readDamageForMerge(std::vector<float>& values) {
  bool fitted = false;
  const int r = took(m_results.readDamageForMerge(values, fitted));
  if (r == 1 && fitted) {
    fail(kKrsMergeFitted, "the results were fitted by a merge");
    return 0;
  }
  return r;
}

int Hdf5KrsWriter::readAnalysedFlagsByNode(std::vector<int>& byNode, std::vector<int>& positions,
                                           int& rows) {
  return took(m_results.readAnalysedFlagsByNode(byNode, positions, rows));
}

// For callers that need no positions; the list is read and dropped.
int Hdf5KrsWriter::getAnalysedFlagsByNode(std::vector<int>& byNode, int& rows) {
  std::vector<int> positions;
  return readAnalysedFlagsByNode(byNode, positions, rows);
}

// Success is judged by the lists: 1 only when both the values and the flags came back non-empty.
// An empty column therefore gives 0, just as a failed read does.
int Hdf5KrsWriter::readResultColumnByNode(int set, int quantity, float factor,
                                          std::vector<float>& values) {
  std::vector<int> byNode;
  readResultColumnByNodeWithFlags(set, quantity, factor, values, byNode);
  return values.empty() || byNode.empty() ? 0 : 1;
}

// Reads into local lists and moves them out together at the end, so on failure both of the
// caller's lists keep their old contents.
bool Hdf5KrsWriter::readAnalysisGroup(std::vector<int>& nodes, std::vector<int>& elements) {
  std::vector<int> n, e;
  // Zero alone is no failure, since a group without nodes also reads as 0; failed() tells the two
  // apart. fail runs after take(), so the caller gets the text worded here.
  if (m_results.readAnalysisGroupNodes(n) == 0 && m_results.failed()) {
    m_results.take();
    fail(kKrsAnalysisGroup, "the analysis group's NODES cannot be read");
    return false;
  }
  if (m_results.readAnalysisGroupElements(e) == 0 && m_results.failed()) {
    m_results.take();
    fail(kKrsAnalysisGroup, "the analysis group's ELEMENTS cannot be read");
    return false;
  }
  nodes = std::move(n);
  elements = std::move(e);
  return true;
}

bool Hdf5KrsWriter::writeResultAttributes(int maxMod, int minType, int isPwOn,
                                          const std::string& structFile, int width,
                                          float dstTst) {
  ResultAttributes a;
  a.maxMod = maxMod;
  a.minType = minType;
  a.isPwOn = isPwOn;
  a.structFile = structFile;
  a.structFileWidth = width;
  a.dstTst = dstTst;
  return took(m_results.writeResultAttributes(a, false));
}

bool Hdf5KrsWriter::copyStructureFrom(const std::string& otherPath) {
  // The source is opened read-only and for this call alone; it closes when `other` goes out of
  // scope. The two attribute copies below work the same way.
  Hdf5File other(otherPath, false, false);
  return took(m_results.copyStructureFrom(other));
}

bool Hdf5KrsWriter::copyRootAttributesFrom(const std::string& otherPath) {
  Hdf5File other(otherPath, false, false);
  return took(m_results.copyGroupAttributesFrom(other, "/"));
}

bool Hdf5KrsWriter::copyResultsAttributesFrom(const std::string& otherPath) {
  Hdf5File other(otherPath, false, false);
  return took(m_results.copyGroupAttributesFrom(other, "/Results"));
}

// --- structure --------------------------------------------------------------------------------

bool Hdf5KrsWriter::writeStructure(const KrsStructureData& data) {
  // Each call starts with a fresh Status, so code and text can only stem from this call. They
  // reach m_error on failure only.
  layout::Status st;
  if (layout::writeStructure(m_file, data, st)) return true;
  fail(st.code, st.text);
  return false;
}

bool Hdf5KrsWriter::readStructure(KrsStructureRead& out) {
  layout::Status st;
  if (layout::readStructure(m_file, out, st)) return true;
  fail(st.code, st.text);
  return false;
}

// Unpacks groups that lie end to end in g.kinds and g.numbers: with ids {4, 9} and memberCounts
// {2, 1}, entries 0 and 1 belong to group 4 and entry 2 to group 9. Each group gets a name and up
// to two lists of zero-based positions. After a failure the later groups are still created and
// named, but get no lists, and the result is false.
bool Hdf5KrsWriter::writeGroups(const KrsPackedGroups& g) {
  // The tests of m_error further down ask about this call only, so an older error must not reach
  // them.
  fail(kKrsOk, "");
  hid_t file = m_file.getFileId();
  const std::size_t count = g.ids.size();
  std::size_t members = 0;
  // A negative count adds nothing, in step with the member loop below, which does not run for one.
  // The sum is the least length that g.kinds and g.numbers must have; longer lists are accepted.
  for (int c : g.memberCounts) members += static_cast<std::size_t>(std::max(c, 0));
  if (g.names.size() != count || g.memberCounts.size() != count || g.kinds.size() < members ||
      g.numbers.size() < members) {
    fail(kKrsReadFailed, "the packed group lists disagree");
    return false;
  }
  if (m_file.createGroup(file, "/Structure") != 0 ||
      m_file.createGroup(file, "/Structure/Groups") != 0) {
    fail(kKrsResultsGroup, "the group /Structure/Groups could not be created");
    return false;
  }
  std::size_t offset = 0;
  for (std::size_t k = 0; k < count; ++k) {
    std::vector<unsigned> nodes, elements;
    // `offset` runs on across all groups and moves with every member, including those dropped by a
    // continue. Tying it to m, or counting only the kept members, would shift the later groups
    // onto the wrong entries.
    for (int m = 0; m < g.memberCounts[k]; ++m, ++offset) {
      const int number = g.numbers[offset];
      const std::vector<int>& index = g.kinds[offset] == 'N' ? g.nodeIndex : g.elementIndex;
      if (g.kinds[offset] != 'N' && g.kinds[offset] != 'E') continue;
      // The index tables are addressed by number minus one, so 0, negative numbers and numbers
      // past the end have no entry. Such members are left out without an error.
      if (number < 1 || number > static_cast<int>(index.size())) continue;
      // Table entries are one-based positions, with 0 for a number that has none. A node number 7
      // with nodeIndex[6] equal to 3 is stored as 2.
      const int position = index[static_cast<std::size_t>(number - 1)];
      if (position == 0) continue;
      (g.kinds[offset] == 'N' ? nodes : elements).push_back(static_cast<unsigned>(position - 1));
    }
    const std::string path = groupPath(g.ids[k]);
    // H5Gcreate2 refuses a path that exists, so a repeated id, or a group left by an earlier
    // write, ends in the error below. deleteGroups removes the old groups. The members were
    // unpacked before this, so skipping the group leaves `offset` right for the next.
    Hdf5Id grp(H5Gcreate2(file, path.c_str(), H5P_DEFAULT, H5P_DEFAULT, H5P_DEFAULT));
    if (!grp.valid()) {
      fail(kKrsResultsGroup, "the group " + path + " could not be created");
      continue;
    }
    writeStringAttribute(grp, "NAME", g.names[k], g.nameLength);
    // An empty list gets no dataset, so a group of nodes only has no ELEMENTS. createUIntArray is
    // expected to return the number of values written; any other number counts as failure.
    for (auto [name, list] : {std::pair{"NODES", &nodes}, std::pair{"ELEMENTS", &elements}}) {
      if (list->empty() || m_error != 0) continue;
      if (m_file.createUIntArray(grp, name, list->data(), static_cast<int>(list->size())) !=
          static_cast<int>(list->size()))
        fail(kKrsCreate, std::string("the ") + name + " of " + path + " could not be written");
    }
    // Flushed group by group, so those already finished have been handed to the file before the
    // next one starts.
    if (m_error == 0) H5Fflush(file, H5F_SCOPE_GLOBAL);
  }
  return m_error == 0;
}

// --- new groups -------------------------------------------------------------------------------

int Hdf5KrsWriter::addNewGroup(const std::string& name, const int* members, int count) {
  // Returns 0 on success and 1 on failure, the reverse of the bool methods.
  hid_t file = m_file.getFileId();
  if (m_file.createGroup(file, "/NewGroups") != 0) {
    fail(kKrsCreate, "the group /NewGroups could not be created");
    return 1;
  }
  // The number of entries already there becomes the number of the new one. The inner block closes
  // the group handle before the entry is created.
  H5G_info_t info{};
  {
    Hdf5Id g(H5Gopen2(file, "/NewGroups", H5P_DEFAULT));
    if (!g.valid() || H5Gget_info(g, &info) < 0) return 1;
  }
  char path[48];
  // Padded with zeros to at least four digits: with three entries present the new path is
  // /NewGroups/Group0003.
  std::snprintf(path, sizeof path, "/NewGroups/Group%4.4ld", static_cast<long>(info.nlinks));
  std::vector<int> none;
  // A count of zero or less stores an empty list and does not touch `members`; the expected return
  // is then 0.
  if (m_file.createIntArray(file, path, count > 0 ? members : none.data(), std::max(count, 0)) !=
      std::max(count, 0)) {
    fail(kKrsCreate, std::string("the entry ") + path + " could not be written");
    return 1;
  }
  Hdf5Id ds(H5Dopen2(file, path, H5P_DEFAULT));
  writeStringAttribute(ds, "NAME", name, 0);
  return 0;
}

// Delivers each entry once. What has been read is marked in the file with NOTREADABLE, and marked
// entries are passed over by the next call. The mark can only stick in a file open for writing; in
// a read-only one the same entries come again. names[i] and members[i] belong together.
int Hdf5KrsWriter::readNewGroups(std::vector<std::string>& names,
                                 std::vector<std::vector<int>>& members) {
  names.clear();
  members.clear();
  hid_t file = m_file.getFileId();
  if (!m_file.pathExists(file, "/NewGroups")) return 0;
  Hdf5Id g(H5Gopen2(file, "/NewGroups", H5P_DEFAULT));
  H5G_info_t info{};
  if (!g.valid() || H5Gget_info(g, &info) < 0) return 0;
  // Goes through the entries in rising name order, where the zero padding of addNewGroup puts
  // Group0002 before Group0010.
  for (hsize_t i = 0; i < info.nlinks; ++i) {
    char name[258] = {};
    if (H5Lget_name_by_idx(g, ".", H5_INDEX_NAME, H5_ITER_INC, i, name, sizeof name,
                           H5P_DEFAULT) < 0)
      continue;
    const std::string path = std::string("/NewGroups/") + name;
    if (!m_file.pathExists(path)) continue;  // a dangling link delivers nothing
    Hdf5Id ds(H5Dopen2(file, path.c_str(), H5P_DEFAULT));
    if (!ds.valid()) continue;  // groups are the structure reader's form
    // Starts at 0 so that an entry without the attribute, as addNewGroup leaves it, counts as not
    // yet delivered.
    int delivered = 0;
    readIntAttribute(ds, "NOTREADABLE", delivered);
    if (delivered != 0) continue;
    std::vector<int> values;
    // A bad entry sets the error but does not end the loop, so the return value can be above zero
    // with an error set. The entry stays unmarked and is tried again by the next call.
    if (!readInts(m_file, path, values)) {
      fail(kKrsReadFailed, path + " is not a list of ints");
      continue;
    }
    std::string entryName;
    readStringAttribute(ds, "NAME", entryName);
    names.push_back(std::move(entryName));
    members.push_back(std::move(values));
    // Set last, after both lists have taken the entry, so nothing is marked that the caller did
    // not get.
    writeIntAttribute(ds, "NOTREADABLE", 1);
  }
  return static_cast<int>(names.size());
}

}  // namespace kv::krs

namespace kv::krs {

// Takes the status by reference, and that matters: callers write report(layout::f(..., st), st),
// where the order in which the arguments are evaluated is open. The body runs after both, so it
// sees the final status; a copy could have been made before the call filled it.
bool Hdf5KrsWriter::report(bool ok, const layout::Status& st) {
  if (!ok) fail(st.code, st.text);
  return ok;
}

// Chosen when the layout function returns an int. Here the status code decides and not the number,
// so a count of 0 without a code is a plain empty result. The number is passed on unchanged either
// way.
int Hdf5KrsWriter::report(int n, const layout::Status& st) {
  if (st.code != 0) fail(st.code, st.text);
  return n;
}

// --- stresses ---

bool Hdf5KrsWriter::createStresses(int groupId) {
  layout::Status st;
  return report(layout::createStresses(m_file, groupId, st), st);
}
// Basic, channel and transfer stresses share writeStressRows, and the StressSet value tells them
// apart. A basic layer has one block of values, so the second side is null.
bool Hdf5KrsWriter::writeBasicStresses(const float* values, int layer) {
  layout::Status st;
  return report(layout::writeStressRows(m_file, StressSet::kBasic, layer, values, nullptr, st), st);
}
bool Hdf5KrsWriter::createChannelStresses(int channelCount, int groupId) {
  layout::Status st;
  return report(layout::createChannelStresses(m_file, channelCount, groupId, st), st);
}
// Unlike a basic layer, a channel is written with both its sides in one call; transfer stresses do
// the same below.
bool Hdf5KrsWriter::writeChannelStresses(int channel, const float* side0, const float* side1) {
  layout::Status st;
  return report(layout::writeStressRows(m_file, StressSet::kChannel, channel, side0, side1, st), st);
}
bool Hdf5KrsWriter::createTransferStresses(int count, int groupId) {
  layout::Status st;
  return report(layout::createTransferStresses(m_file, count, groupId, st), st);
}
bool Hdf5KrsWriter::writeTransferStresses(int index, const float* side0, const float* side1) {
  layout::Status st;
  return report(layout::writeStressRows(m_file, StressSet::kTransfer, index, side0, side1, st), st);
}
bool Hdf5KrsWriter::writeChannelHistory(int channelCount, int stepCount, const float* values) {
  layout::Status st;
  return report(layout::writeChannelHistory(m_file, channelCount, stepCount, values, st), st);
}
bool Hdf5KrsWriter::writeChannelFactors(int count, const float* factors) {
  layout::Status st;
  return report(layout::writeChannelFactors(m_file, count, factors, st), st);
}
bool Hdf5KrsWriter::hasStresses() const { return layout::hasStresses(m_file); }
// The counterpart of writeBasicStresses: with a single block there is no side to choose, so `side`
// is fixed to false.
int Hdf5KrsWriter::readBasicStresses(std::vector<float>& rows, int layer, int mode, int component) {
  layout::Status st;
  return report(
      layout::readStressRows(m_file, StressSet::kBasic, layer, false, mode, component, rows, st), st);
}
// Writing takes both sides at once, but a read returns one of them, chosen by `side`.
int Hdf5KrsWriter::readChannelStresses(std::vector<float>& rows, int channel, bool side, int mode,
                                       int component) {
  layout::Status st;
  return report(
      layout::readStressRows(m_file, StressSet::kChannel, channel, side, mode, component, rows, st),
      st);
}
int Hdf5KrsWriter::readTransferStresses(std::vector<float>& rows, int index, bool side, int mode,
                                        int component) {
  layout::Status st;
  return report(
      layout::readStressRows(m_file, StressSet::kTransfer, index, side, mode, component, rows, st),
      st);
}
int Hdf5KrsWriter::readChannelHistory(std::vector<float>& values, int channel) {
  layout::Status st;
  return report(layout::readChannelHistory(m_file, channel, values, st), st);
}
int Hdf5KrsWriter::readChannelFactors(std::vector<float>& factors) {
  layout::Status st;
  return report(layout::readChannelFactors(m_file, factors, st), st);
}
// This and getStressCount pass no Status, so a problem inside them cannot show up in m_error.
int Hdf5KrsWriter::getStressKind() const { return layout::stressKind(m_file); }
int Hdf5KrsWriter::getStressCount() { return layout::stressCount(m_file); }
int Hdf5KrsWriter::readStressGroupNodes(std::vector<int>& nodes) {
  layout::Status st;
  return report(layout::readStressGroupNodes(m_file, nodes, st), st);
}

// --- strain gauges ---

bool Hdf5KrsWriter::createStrain(int g, int s, int a, int b, int t, const char* names,
                                 int nameLength, const int* labels, const int* types,
                                 int resultType) {
  // The five extents go in the order g, s, a, b, t, and getHistoryDims hands them back by the same
  // names. All are ints, so the compiler would not notice two that were swapped.
  layout::Status st;
  return report(layout::createStrain(m_file, {g, s, a, b, t}, names, nameLength, labels, types,
                                     resultType, st),
                st);
}
bool Hdf5KrsWriter::readGageInfo(std::vector<std::string>& names, int nameLength,
                                 std::vector<int>& labels, std::vector<int>& types,
                                 std::vector<int>& sidesPerGage) {
  layout::Status st;
  return report(layout::readGageInfo(m_file, nameLength, names, labels, types, sidesPerGage, st),
                st);
}
bool Hdf5KrsWriter::readResultType(int& resultType) {
  layout::Status st;
  return report(layout::readResultType(m_file, resultType, st), st);
}
// `b` is assigned only when the dimensions could be read; on false it keeps the caller's value.
bool Hdf5KrsWriter::getHistoryExtent(int& b) {
  int g, s, a, t;
  return getHistoryDims(g, s, a, b, t);
}
// Step counts and sides per gage share one pair of layout functions and differ only in the name
// passed. No length goes along with the pointer, so the caller must supply as many ints as the
// file's own layout calls for.
bool Hdf5KrsWriter::writeNumberOfSteps(const int* steps) {
  layout::Status st;
  return report(layout::writeGageInts(m_file, kGageNumberSteps, steps, st), st);
}
bool Hdf5KrsWriter::readNumberOfSteps(std::vector<int>& steps) {
  layout::Status st;
  return report(layout::readGageInts(m_file, kGageNumberSteps, steps, st), st);
}
bool Hdf5KrsWriter::writeSidesPerGage(const int* sides) {
  layout::Status st;
  return report(layout::writeGageInts(m_file, kSidesPerGage, sides, st), st);
}
bool Hdf5KrsWriter::readSidesPerGage(std::vector<int>& sides) {
  layout::Status st;
  return report(layout::readGageInts(m_file, kSidesPerGage, sides, st), st);
}
bool Hdf5KrsWriter::writeGageHistory(int gage, int side, const float* history) {
  layout::Status st;
  return report(layout::writeGageHistory(m_file, gage, side, history, st), st);
}
bool Hdf5KrsWriter::writeTimeSteps(int gage, const float* times) {
  layout::Status st;
  return report(layout::writeTimeSteps(m_file, gage, times, st), st);
}
bool Hdf5KrsWriter::readTimeSteps(int gage, std::vector<float>& times) {
  layout::Status st;
  return report(layout::readTimeSteps(m_file, gage, times, st), st);
}
// The outputs are set together after a successful read, so a failure leaves all five untouched.
bool Hdf5KrsWriter::getHistoryDims(int& g, int& s, int& a, int& b, int& t) {
  layout::Status st;
  StrainDims d;
  if (!report(layout::getHistoryDims(m_file, d, st), st)) return false;
  g = d.g, s = d.s, a = d.a, b = d.b, t = d.t;
  return true;
}
bool Hdf5KrsWriter::readGageHistory(int gage, int side, std::vector<float>& history) {
  layout::Status st;
  return report(layout::readGageHistory(m_file, gage, side, history, st), st);
}
// Narrows readGageHistory, which takes just gage and side, by the two further indices a and b.
bool Hdf5KrsWriter::readGageSeries(int gage, int side, int a, int b, std::vector<float>& series) {
  layout::Status st;
  return report(layout::readGageSeries(m_file, gage, side, a, b, series, st), st);
}
// Belongs to the strain gauge data, as do writeStress, readStress and readStressTensor. Despite
// the similar name it has nothing to do with createStresses, which sets up the basic stress rows.
bool Hdf5KrsWriter::createStress(int g, int p, int q) {
  layout::Status st;
  return report(layout::createStrainStress(m_file, g, p, q, st), st);
}
bool Hdf5KrsWriter::writeStress(int gage, int p, const float* values) {
  layout::Status st;
  return report(layout::writeStrainStress(m_file, gage, p, values, st), st);
}
bool Hdf5KrsWriter::readStress(int gage, int p, std::vector<float>& values) {
  layout::Status st;
  return report(layout::readStrainStress(m_file, gage, p, values, st), st);
}
// An array parameter is a plain pointer in C++, so the 6 is not checked: the caller must provide
// room for six floats.
bool Hdf5KrsWriter::readStressTensor(int gage, int p, int q, float tensor[6]) {
  layout::Status st;
  return report(layout::readStrainStressTensor(m_file, gage, p, q, tensor, st), st);
}
bool Hdf5KrsWriter::hasStrain() const { return layout::hasStrain(m_file); }

}  // namespace kv::krs

namespace kv::krs {

bool Hdf5KrsWriter::writeMaterial(int number, const KrsMaterial& material) {
  layout::Status st;
  return report(layout::writeMaterial(m_file, number, material, false, st), st);
}
bool Hdf5KrsWriter::readMaterial(int index, KrsMaterial& material, int& paramCount) {
  layout::Status st;
  return report(layout::readMaterial(m_file, index, material, false, paramCount, st), st);
}
int Hdf5KrsWriter::getMaterialCount() { return layout::materialCount(m_file); }

}  // namespace kv::krs

namespace kv::krs {

// Translates the codes of m_detailed.create: 0 becomes 1 for success, 2 stays 2, and any other
// code becomes 0. Both non-success cases also set the error, so testing the result for non-zero
// does not prove success.
int Hdf5KrsWriter::createDetailedResults(int groupId, int columns, int channels) {
  std::string why;
  const int code = m_detailed.create(groupId, columns, channels, false, why);
  if (code == 0) return 1;
  fail(code, why);
  return code == 2 ? 2 : 0;
}

// A negative count from labelCount is turned into 0, so callers can use the result as a size.
int Hdf5KrsWriter::getNodeCount() const {
  return std::max(layout::labelCount(m_file, "/Structure/Nodes/LABEL"), 0);
}

// Cleared first, so labels from an earlier call do not survive. A return of 0 can mean an empty
// list or a failed read; only the latter sets kKrsMissing.
int Hdf5KrsWriter::readNodeLabels(std::vector<int>& labels) {
  labels.clear();
  if (!layout::readInts(m_file, "/Structure/Nodes/LABEL", labels)) {
    fail(kKrsMissing, "the results file has no node labels");
    return 0;
  }
  return static_cast<int>(labels.size());
}

int Hdf5KrsWriter::readElementLabels(std::vector<int>& labels) {
  labels.clear();
  if (!layout::readInts(m_file, "/Structure/Elements/LABEL", labels)) {
    fail(kKrsMissing, "the results file has no element labels");
    return 0;
  }
  return static_cast<int>(labels.size());
}

// Removes the whole subtree by deleting its one link. A missing group gives -1, the same sign as
// an HDF5 failure, and m_error is not set in either case.
herr_t Hdf5KrsWriter::deleteGroups() {
  if (!m_file.pathExists(m_file.getFileId(), "/Structure/Groups/")) return -1;
  return H5Ldelete(m_file.getFileId(), "/Structure/Groups", H5P_DEFAULT);
}

// Returns 0 both for a failed read and for no nodes, and does not set m_error, unlike
// readDetailedMessageCodes.
int Hdf5KrsWriter::readDetailedResultNodes(std::vector<int>& labels) {
  return m_detailed.readNodes(labels) ? static_cast<int>(labels.size()) : 0;
}

int Hdf5KrsWriter::readDetailedMessageCodes(std::map<int, int>& codes) {
  if (m_detailed.readMessageCodes(codes)) return 1;
  fail(kKrsReadFailed, "the message codes are not one per detailed-results node");
  return 0;
}

// A label outside the detailed results is reported on stderr only: the return is 0 and m_error
// stays as it was. writeCusCms and readDetailedSNParam treat such a label the same way.
int Hdf5KrsWriter::writeDetailResultsStressCritPos(int label, int value) {
  if (!isDetailedResultNode(label)) {
    std::fprintf(stderr,
                 "Hdf5KrsWriter::writeDetailResultsStressCritPos(): Analysed Node (%d) is not in "
                 "the act. detailed Result Group !!!\n",
                 label);
    return 0;
  }
  return m_detailed.writeInt(label, "CRITPOS", value);
}

// `name` selects the table, such as "CUS". writeRow's positive results are folded into 1, and zero
// or a negative one into 0.
int Hdf5KrsWriter::writeCusCms(int label, const char* name, int n, const float* values) {
  if (!isDetailedResultNode(label)) {
    std::fprintf(stderr,
                 "Hdf5KrsWriter::writeCusCms(): Analysed Node (%d) is not in the act. detailed "
                 "Result Group !!!\n",
                 label);
    return 0;
  }
  return m_detailed.writeRow(label, name, n, values) > 0 ? 1 : 0;
}

// The return value speaks for the row alone; whether the critical position was written is not
// passed on. For a label outside the group both calls print their message.
int Hdf5KrsWriter::writeDetailedCus(int label, int n, const float* values, int criticalPosition) {
  writeDetailResultsStressCritPos(label, criticalPosition);
  return writeCusCms(label, "CUS", n, values);
}

int Hdf5KrsWriter::readDetailedSNParam(int label, float params[5], std::vector<float>& x,
                                       std::vector<float>& y) {
  if (!isDetailedResultNode(label)) {
    std::fprintf(stderr,
                 "Hdf5KrsWriter::readDetailedSNParam(): Global Node Index is not in the act. "
                 "analysis Group !!!\n");
    return 0;
  }
  return m_detailed.readSnCurve(label, params, x, y);
}

// Turns the stored table round: the file has one row per node, the caller gets one row per
// channel. With 2 nodes and 3 channels, node 1 of channel 0 moves from table[3] to rows[1]. If
// nothing is read the outputs keep their values.
int Hdf5KrsWriter::readCusCmsTable(const char* name, std::vector<float>& rows, int& channels,
                                   int& nodes) {
  std::vector<float> table;
  int k = 0, n = 0;
  if (m_detailed.readMatrix(name, table, k, n) <= 0) return 0;
  rows.assign(table.size(), 0.0f);
  // The cast to size_t comes before the multiplication, so a large table does not overflow int.
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < k; ++c)
      rows[static_cast<std::size_t>(c) * n + i] = table[static_cast<std::size_t>(i) * k + c];
  channels = k;
  nodes = n;
  return 1;
}

int Hdf5KrsWriter::readDetailedCus(std::vector<float>& rows, int& channels, int& nodes) {
  return readCusCmsTable("CUS", rows, channels, nodes);
}

int Hdf5KrsWriter::readDetailedCms(std::vector<float>& rows, int& channels, int& nodes) {
  return readCusCmsTable("CMS", rows, channels, nodes);
}

// Negative results of writeHaigh are returned as 0, so the caller sees no error code here.
int Hdf5KrsWriter::writeDetailedHaigh(int label, int h, const float* hx, const float* hy, int a,
                                      const float* apx, const float* apy, const float* critX,
                                      const float* critY) {
  return std::max(m_detailed.writeHaigh(label, h, hx, hy, a, apx, apy, critX, critY, true), 0);
}

}  // namespace kv::krs

namespace kv::krs {

// Returns true when the write FAILED and false when it succeeded, the opposite of the other bool
// write methods. This follows the status value, where 0 is success as in readWeldDefinition.
bool Hdf5KrsWriter::writeWeldDefinition(const std::vector<WeldSeam>& seams,
                                        const std::string& dbsName) {
  std::string why;
  const int status = layout::writeWeldDefinition(m_file, seams, dbsName, why);
  if (status != 0) fail(status, why);
  return status != 0;
}

// 0 means the seams were read. A file without seams returns 1 with an empty list and sets no
// error; any non-zero result of the layout call is recorded through fail.
int Hdf5KrsWriter::readWeldDefinition(std::vector<WeldSeam>& seams) {
  seams.clear();
  if (getSeamCount() == 0) return 1;
  int status = 0;
  std::string why;
  const int result = layout::readWeldDefinition(m_file, seams, status, why);
  if (result != 0) fail(result, why);
  return result;
}

// Flags are stored as ints, and any non-zero value becomes true: {0, 2, 1} gives false, true,
// true. The old contents of `out` are replaced, and no ints read means an empty list.
void Hdf5KrsWriter::readSeamFlagAttribute(const char* name, std::vector<bool>& out) {
  std::vector<int> v;
  readSeamIntAttribute(name, v);
  out.assign(v.begin(), v.end());
}

}  // namespace kv::krs
