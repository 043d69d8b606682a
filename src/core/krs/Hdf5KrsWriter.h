#pragma once
// The results-file object: one results file (*.KRS) opened read-only, read-write or created,
// with the operations on its layout. Load mixing uses the read road (node groups, the analysis
// group's nodes, the descriptions and one quantity of a result set); the writers build the same
// layout for tests and for the library's other users.
//
// Layout (paths absolute):
//   /Structure/Groups/%012d        node groups, ids from 1; string attribute NAME, int datasets
//                                  NODES and ELEMENTS holding node / element positions
//   /Results/analysisGroup         hard link to the analysed node group (MERGETYP 4)
//   /Results/NODES, ELEMENTS       hard links to its datasets (MERGETYP 4)
//   /Results/Set%03d               float {rows, stored quantities}, attribute NAME
//   /Results/ANALYSED              int {rows}
//   /Results/RESULT_DESCRIPTIONS   fixed strings {n} (MERGETYP 5)
//   /Results/RESULT_DESCRIPTIONS_FULL  variable-length char sequences {n} (MERGETYP 5)
//   /Results/RESULT_SELECTIONS     int {n}: 0 absent, 1 stored, 2 derived (MERGETYP 6, MERGEFIT)
//
// Files from outside are checked before their extents size anything; a file that is not one of
// ours, or is broken, gives an error code with a text (errorText) and never a crash.
#include <hdf5.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/krs/Hdf5Access.h"
#include "core/krs/KrsCritical.h"
#include "core/krs/KrsDetailed.h"
#include "core/krs/KrsDetailedInfo.h"
#include "core/krs/KrsLayout.h"
#include "core/krs/KrsMaterials.h"
#include "core/krs/KrsResultSets.h"
#include "core/krs/KrsStrain.h"
#include "core/krs/KrsStress.h"
#include "core/krs/KrsWeldDefinition.h"

namespace kv::krs {

class Hdf5KrsWriter {
 public:
  // write false: read-only; write and create: a new (truncated) file; write only: read-write.
  // Never throws for an unreadable file: getOpenError() is then 1.
  Hdf5KrsWriter(const std::string& path, bool write, bool create);
  ~Hdf5KrsWriter();
  Hdf5KrsWriter(const Hdf5KrsWriter&) = delete;
  Hdf5KrsWriter& operator=(const Hdf5KrsWriter&) = delete;

  int getOpenError() const { return m_error; }
  // What the last failure was, in words ("" when nothing failed).
  const std::string& errorText() const { return m_errorText; }
  hid_t fileId() const { return m_file.getFileId(); }
  const std::string& path() const { return m_path; }

  bool pathExists(hid_t loc, const std::string& path) const { return m_file.pathExists(loc, path); }
  bool readStringAttribute(hid_t loc, const char* name, std::string& out) const {
    return m_file.readStringAttribute(loc, name, out);
  }
  bool hasResults() const;

  // --- the load-mixing road ---
  // Every group under "/Structure/Groups/" in name order. False (with an error) when the file has
  // no such group or one of its members is malformed; the list is then empty. With `skipped`, a
  // malformed member is left out and listed there instead, and the others are read.
  bool readGroups(std::vector<KrsNodeGroup>& groups, std::vector<KrsSkippedGroup>* skipped = nullptr);
  // "/Results/analysisGroup/NODES": node positions in row order; returns their count (0 on failure).
  int readAnalysisGroupNodes(std::vector<int>& nodes);
  // Short descriptions (terminated, full width kept) with their selection flags; returns n, 0 when
  // there are none or they are malformed (outputs then untouched).
  int readResultDescriptions(std::vector<int>& flags, std::vector<std::string>& texts);
  // As above, and `names` gets the full names of the available quantities (flags 1 and 2) in
  // description order; without full names, the short texts with leading blanks removed.
  int readResultDescriptionsFull(std::vector<int>& flags, std::vector<std::string>& texts,
                                 std::vector<std::string>& names);
  bool readResultsFloatAttribute(const char* name, float& out) const {
    return m_results.readResultsFloatAttribute(name, out);
  }
  bool readResultsIntAttribute(const char* name, int& out) const {
    return m_results.readResultsIntAttribute(name, out);
  }
  bool readResultsStringAttribute(const char* name, std::string& out) const {
    return m_results.readResultsStringAttribute(name, out);
  }
  int readMinType() const;
  // Quantity q of set s, stored or derived, one value per row; factor f divides quantities 0 and 5.
  // Returns the row count, 0 when nothing was read (values then empty).
  int readResultColumn(int set, int quantity, float factor, std::vector<float>& values);

  // --- result sets ---
  // Makes "/Results" anew for the node group `groupId`: the links of the analysis group, `setNames`
  // sets of {rows, stored} floats left open for the node writers, ANALYSED, the descriptions (n
  // strings of `width` bytes packed in `descriptions`), the selections and, when given, the full
  // names. Returns 0, or -1 when "/Results/" (error 2) or the group (error 1) is not there.
  int createResultSets(const char* descriptions, int width, const int* flags, int n,
                       const std::vector<std::string>& setNames, int groupId,
                       const std::vector<std::string>& fullNames);
  // The row of node position `node` in set `set` gets the stored values among `values` (all n
  // quantities) and its ANALYSED flag. False when the node is not in the analysis group or no set
  // is open; nothing is written then.
  bool writeNodeResult(const float* values, int node, int set, int analysed);
  // Copies the row and ANALYSED flag of node position `from` to `to`. False, writing nothing, when
  // either position is not in the analysis group.
  bool copyNodeResult(int from, int to, int set);
  void closeResultSets() { m_results.closeResultSets(); }
  // Closes the element selection of the stored quantities that createResultSets made; later node
  // rows are refused (false, error 4) instead of written through no selection.
  void closeElementSpace() { m_results.closeSelection(); }
  herr_t flush() { return m_results.flush(); }
  herr_t deleteResults() { return m_results.deleteResults(); }
  bool hasSet001() const { return m_results.hasSet(1); }
  // Quantity 0 of set 2 (else set 0) divided by "DSTTST", when quantity 0 is stored. Returns 1, 0
  // when the descriptions or selections are missing, and 0 with error 11512 (values delivered)
  // when the results were fitted by a merge.
  int readDamageForMerge(std::vector<float>& values);
  // One flag per row (all 1 without ANALYSED); false without Set000.
  bool readAnalysedFlags(std::vector<int>& flags) { return took(m_results.readAnalysedFlags(flags)); }
  // The rows' node positions inside the structure, its node count and the row count.
  bool readAnalysedNodeIndices(std::vector<int>& positions, int& nodeCount, int& rows) {
    return took(m_results.readAnalysedNodeIndices(positions, nodeCount, rows));
  }
  // Per node position of the structure its analysed flag; returns the structure's node count.
  int readAnalysedFlagsByNode(std::vector<int>& byNode, std::vector<int>& positions, int& rows);
  int getAnalysedFlagsByNode(std::vector<int>& byNode, int& rows);
  // The quantity with one value per node of the structure when the analysis group has fewer
  // rows (only analysed nodes filled); returns the row count.
  int readResultColumnByNodeWithFlags(int set, int quantity, float factor,
                                      std::vector<float>& values, std::vector<int>& byNode) {
    return took(m_results.readResultColumnByNode(set, quantity, factor, values, byNode));
  }
  int readResultColumnByNode(int set, int quantity, float factor, std::vector<float>& values);
  // R x c values, column e the quantity quantities[e] (-1: zeros); set 1 falls back to set 0.
  int readResultMatrix(std::vector<float>& out, float factor, const std::vector<int>& quantities,
                       int& set, bool& fromSet1) {
    return took(m_results.readResultMatrix(out, factor, quantities, set, fromSet1, false));
  }
  // The analysis group's node and element positions; false with error 7300 when either list
  // cannot be read.
  bool readAnalysisGroup(std::vector<int>& nodes, std::vector<int>& elements);
  int readResultNodeLabels(std::vector<int>& labels, int minimumSize) {
    return took(m_results.readResultNodeLabels(labels, minimumSize));
  }

  // --- attributes of "/Results" (replaced; "/Results/" must exist) ---
  bool writeResultsIntAttribute(const char* name, int value) {
    return took(m_results.writeResultsIntAttribute(name, value));
  }
  bool writeResultsFloatAttribute(const char* name, float value) {
    return took(m_results.writeResultsFloatAttribute(name, value));
  }
  bool writeResultsStringAttribute(const char* name, const std::string& value, int width) {
    return took(m_results.writeResultsStringAttribute(name, value, width));
  }
  // ISVALIDRESULT 1, MAXMOD, MINTYP, ISPWON, STRUCTFILE (of `width` bytes, 0: its length), DSTTST.
  bool writeResultAttributes(int maxMod, int minType, int isPwOn, const std::string& structFile,
                             int width, float dstTst);

  // Set `set` held open for readResultRow; its stored count, 0 when missing.
  int openResultSet(int set) { return took(m_results.openResultSet(set)); }
  // `count` rows of the open set from `row` on as doubles; 0, -1 outside the set.
  int readResultRow(double* buffer, int row, int count) {
    return took(m_results.readResultRow(buffer, row, count));
  }
  // Row `row` of a two-dimensional float dataset: its column count, 0 with error 1 or 6.
  int readDatasetRow(const std::string& path, int row, std::vector<float>& values) {
    return took(m_results.readDatasetRow(path, row, values));
  }
  bool writeResultSetFromMatrix(const std::vector<float>& values, const std::vector<int>& analysed,
                                int set) {
    return took(m_results.writeResultSetFromMatrix(values, analysed, set));
  }
  bool writeResultSelections(const std::vector<int>& flags) {
    return took(m_results.writeResultSelections(flags));
  }
  // "text: value" per quantity of the node; 1, -1 without results ("Not Analysed" lines), 0
  // when the set is missing.
  int describeNodeResults(int node, float factor, int set, std::vector<std::string>& lines) {
    return took(m_results.describeNodeResults(node, factor, set, lines));
  }

  // --- analysis group ---
  // A new node group (first free id, unique name) made the analysis group; returns its id, 0 when
  // it could not be made, minus its id when the file has an analysis group already: the group is
  // made, the links of "/Results" stay with the earlier one.
  int createAnalysisGroup(const unsigned* nodes, int nodeCount, const unsigned* elements,
                          int elementCount, const std::string& name) {
    return took(m_results.createAnalysisGroup(nodes, nodeCount, elements, elementCount, name));
  }
  // The first free group id: the lowest id n >= 1 such that group n does not exist.
  int nextGroupId() { return m_results.nextGroupId(); }
  // `name`, or name1, name2, ... : the first that no group's NAME equals.
  std::string makeUniqueGroupName(const std::string& name) {
    return m_results.makeUniqueGroupName(name);
  }
  // Starts this file from another one's structure: "/Structure" copied, the root attributes and
  // those of its "/Results" (when this file has none yet) copied.
  bool copyStructureFrom(const std::string& otherPath);
  // The attributes of the other file's root group (of its "/Results") onto this file's.
  bool copyRootAttributesFrom(const std::string& otherPath);
  bool copyResultsAttributesFrom(const std::string& otherPath);

  // --- structure ---
  // Replaces "/Structure" by the nodes and elements (the layout of the structure interface).
  bool writeStructure(const KrsStructureData& data);
  bool readStructure(KrsStructureRead& out);
  // The extent of "/Structure/Nodes/LABEL" (0 without it).
  int getNodeCount() const;
  // "/Structure/Nodes/LABEL" ("/Structure/Elements/LABEL"); their count, 0 when missing.
  int readNodeLabels(std::vector<int>& labels);
  int readElementLabels(std::vector<int>& labels);
  // Removes "/Structure/Groups/"; the HDF5 status (negative when there was none to remove).
  herr_t deleteGroups();
  // Replaces the string attribute `name` of the root group.
  bool setFileAttribute(const char* name, const std::string& value) { return m_file.setFileAttribute(name, value); }
  // Writes the groups under "/Structure/Groups" (NODES and ELEMENTS as unsigned positions, only
  // when not empty). Clears the error code first; false when the lists disagree or the groups
  // group cannot be made.
  bool writeGroups(const KrsPackedGroups& groups);

  // --- new groups ---
  // Appends "/NewGroups/Group%4.4ld" (numbered by the entries present) with the members and
  // the string attribute NAME. 0 when written, 1 when the members could not be written.
  int addNewGroup(const std::string& name, const int* members, int count);
  // Hands out the entries not delivered before (NOTREADABLE missing or 0) and marks each as
  // delivered. Returns how many were delivered.
  int readNewGroups(std::vector<std::string>& names, std::vector<std::vector<int>>& members);

  // --- stresses ("/Stresses", see KrsStress.h); failures set getOpenError() and errorText() ---
  bool createStresses(int groupId);
  bool writeBasicStresses(const float* values, int layer);
  bool createChannelStresses(int channelCount, int groupId);
  bool writeChannelStresses(int channel, const float* side0, const float* side1);
  bool createTransferStresses(int count, int groupId);
  bool writeTransferStresses(int index, const float* side0, const float* side1);
  bool writeChannelHistory(int channelCount, int stepCount, const float* values);
  bool writeChannelFactors(int count, const float* factors);
  bool hasStresses() const;
  int readBasicStresses(std::vector<float>& rows, int layer, int mode, int component);
  int readChannelStresses(std::vector<float>& rows, int channel, bool side, int mode, int component);
  int readTransferStresses(std::vector<float>& rows, int index, bool side, int mode, int component);
  int readChannelHistory(std::vector<float>& values, int channel);
  int readChannelFactors(std::vector<float>& factors);
  // 1 BASIC, 2 CHANNEL, 3 TRANS, 0 no stresses.
  int getStressKind() const;
  // The number of channels (kind 2) or transfer entries (kind 3), else 0.
  int getStressCount();
  // The stress group's NODES; returns their count.
  int readStressGroupNodes(std::vector<int>& nodes);

  // --- strain gauges ("/Strain", see KrsStrain.h) ---
  bool createStrain(int g, int s, int a, int b, int t, const char* names, int nameLength,
                    const int* labels, const int* types, int resultType);
  bool readGageInfo(std::vector<std::string>& names, int nameLength, std::vector<int>& labels,
                    std::vector<int>& types, std::vector<int>& sidesPerGage);
  bool readResultType(int& resultType);
  bool getHistoryExtent(int& b);
  bool writeNumberOfSteps(const int* steps);
  bool readNumberOfSteps(std::vector<int>& steps);
  bool writeSidesPerGage(const int* sides);
  bool readSidesPerGage(std::vector<int>& sides);
  bool writeGageHistory(int gage, int side, const float* history);
  bool writeTimeSteps(int gage, const float* times);
  bool readTimeSteps(int gage, std::vector<float>& times);
  bool getHistoryDims(int& g, int& s, int& a, int& b, int& t);
  bool readGageHistory(int gage, int side, std::vector<float>& history);
  bool readGageSeries(int gage, int side, int a, int b, std::vector<float>& series);
  bool createStress(int g, int p, int q);
  bool writeStress(int gage, int p, const float* values);
  bool readStress(int gage, int p, std::vector<float>& values);
  bool readStressTensor(int gage, int p, int q, float tensor[6]);
  bool hasStrain() const;

  // --- materials ("/Materials", see KrsMaterials.h); the writer keeps no survival probability ---
  bool writeMaterial(int number, const KrsMaterial& material);
  // Material `index` in number order; `paramCount` says how many parameters the file held.
  bool readMaterial(int index, KrsMaterial& material, int& paramCount);
  int getMaterialCount();

  // --- detailed results ("/Results/DetailedResults", see KrsDetailed.h) ---
  // 1 when made; 2 when the group could not be made; 0 with error 3 (dataspace) or 4 (dataset).
  // The node map is built anew for the new group.
  int createDetailedResults(int groupId, int columns, int channels);
  bool hasDetailedResults() const { return m_detailed.exists(); }
  bool isDetailedResultNode(int label) { return m_detailed.rowOf(label) >= 0; }
  void buildDetailedNodeMap() { m_detailed.buildNodeMap(); }
  int readDetailedResultNodes(std::vector<int>& labels);
  int readHistogramGroupLabel() { return m_detailed.readHistogramAttribute("HISTGRPLBL"); }
  int readHistogramGroupIndex() { return m_detailed.readHistogramAttribute("HISTGRPIND"); }
  // MESSAGECODE of the node set to 1; 0 for a node outside the group.
  int flagDetailedMessage(int label) { return m_detailed.writeInt(label, "MESSAGECODE", 1); }
  // codes[label] = the node's message code for every detailed-results node; 1, 0 when the codes
  // are not one per node of the detailed-results group.
  int readDetailedMessageCodes(std::map<int, int>& codes);
  // These three say on stderr when the node is outside the detailed-results group.
  int writeDetailResultsStressCritPos(int label, int value);
  int writeCusCms(int label, const char* name, int n, const float* values);
  int readDetailedSNParam(int label, float params[5], std::vector<float>& x, std::vector<float>& y);
  // The per-node values of the detailed results, by node label: 1 read or written, 0 not (a
  // node outside the detailed-results group, a missing dataset, a row of another width). The
  // row readers return the column count.
  int readDetailedStressType(int label, int& value) { return m_detailed.readInt(label, "STRESSTYPE", value); }
  int writeDetailedStressType(int label, const int* value) {
    return value && m_detailed.writeInt(label, "STRESSTYPE", *value) > 0 ? 1 : 0;
  }
  int readDetailedCriticalPosition(int label, int& value) { return m_detailed.readInt(label, "CRITPOS", value); }
  int readDetailedMaterialIndex(int label, int& value) { return m_detailed.readInt(label, "MATINDEX", value); }
  int writeDetailedMaterialIndex(int label, const int* value) {
    return value && m_detailed.writeInt(label, "MATINDEX", *value) > 0 ? 1 : 0;
  }
  int readDetailedEquivalentStress(int label, std::vector<float>& values) {
    return m_detailed.readRow(label, "EQSTRESS", values);
  }
  int readDetailedPartDamage(int label, std::vector<float>& values) {
    return m_detailed.readRow(label, "PARTDAMAGE", values);
  }
  int writeDetailedEquivalentStress(int label, int n, const float* values) {
    return m_detailed.writeRow(label, "EQSTRESS", n, values) > 0 ? 1 : 0;
  }
  int writeDetailedPartDamage(int label, int n, const float* values) {
    return m_detailed.writeRow(label, "PARTDAMAGE", n, values) > 0 ? 1 : 0;
  }
  // The critical position, then the CUS row.
  int writeDetailedCus(int label, int n, const float* values, int criticalPosition);
  int writeDetailedCms(int label, int n, const float* values) {
    return writeCusCms(label, "CMS", n, values);
  }
  int readDetailedCusRow(int label, std::vector<float>& values) {
    return m_detailed.readRow(label, "CUS", values);
  }
  int readDetailedCmsRow(int label, std::vector<float>& values) {
    return m_detailed.readRow(label, "CMS", values);
  }
  // The node's five parameters and its curve (x and y of `count` points). 1, 0 for a node
  // outside the group or a layout without the S-N datasets.
  int writeDetailedSnCurve(int label, const float params[5], int count, const float* x,
                           const float* y) {
    return m_detailed.writeSnCurve(label, params, count, x, y);
  }
  // A whole dataset of one row per node, by its full path: rows x columns values in row order.
  // 1, 0 when it is missing or its rows are not the group's nodes.
  int readDetailedMatrix(const std::string& path, int& rows, int& columns,
                         std::vector<float>& values) {
    return m_detailed.readMatrix(path, values, columns, rows) > 0 ? 1 : 0;
  }
  int readDetailedEquivalentStresses(int& rows, int& columns, std::vector<float>& values) {
    return readDetailedMatrix("/Results/DetailedResults/EQSTRESS", rows, columns, values);
  }
  int readDetailedPartDamages(int& rows, int& columns, std::vector<float>& values) {
    return readDetailedMatrix("/Results/DetailedResults/PARTDAMAGE", rows, columns, values);
  }
  // K rows of N values: the stored N x K table transposed. 1, 0 when missing.
  int readDetailedCus(std::vector<float>& rows, int& channels, int& nodes);
  int readDetailedCms(std::vector<float>& rows, int& channels, int& nodes);
  // Empty sequences replace the node's Haigh diagram for h = 0; 1 when the critical point was
  // written.
  int writeDetailedHaigh(int label, int h, const float* hx, const float* hy, int a,
                         const float* apx, const float* apy, const float* critX,
                         const float* critY);
  int readDetailedHaigh(int label, DetailedHaigh& out) { return m_detailed.readHaigh(label, out); }

  // --- element readers of any dataset; a dataset that does not open sets error 1, a failed
  // read error 6 ---
  // Element `index` of a float dataset: 1, 0 when not read (output unchanged).
  int readFloatAt(const std::string& path, int index, float& value) {
    return fileRead([&] { return m_file.readFloatAt(path, index, value); });
  }
  // The whole one-dimensional float (int) dataset; its extent, 0 when not read.
  int readFloatArray(const std::string& path, std::vector<float>& values) {
    return fileRead([&] { return m_file.readFloatArray(path, values); });
  }
  int readIntArray(const std::string& path, std::vector<int>& values) {
    return fileRead([&] { return m_file.readIntArray(path, values); });
  }
  // Element `index` of a variable-length float dataset: its length, 0 when not read.
  int readFloatVlenRow(const std::string& path, int index, std::vector<float>& values) {
    return fileRead([&] { return m_file.readFloatVlenRow(path, index, values); });
  }
  // The string attribute `name` of the root group; a missing one leaves `value` unchanged.
  void getFileAttribute(const char* name, std::string& value) const {
    m_file.getFileAttribute(name, value);
  }
  // HDF5's own error printing: off, or on (to stderr) only at a debug level above 0.
  void setErrorPrinting(bool on) const { m_file.setErrorPrinting(on); }

  // --- weld definition ("/WeldDefinition", see KrsWeldDefinition.h) ---
  // True when a failure was recorded (error code 2, 3, 4 or 6).
  bool writeWeldDefinition(const std::vector<WeldSeam>& seams, const std::string& dbsName);
  // 0 read, 1 when there are no seams, 4 failed (the seams before the failure are kept).
  int readWeldDefinition(std::vector<WeldSeam>& seams);
  void setWdfName(const std::string& name) { layout::setWdfName(m_file, name); }
  std::string getWeldDbsName() { return layout::weldDbsName(m_file); }
  void readSeamStringAttribute(const char* name, std::vector<std::string>& out) {
    layout::readSeamStringAttribute(m_file, name, out);
  }
  void readSeamIntAttribute(const char* name, std::vector<int>& out) {
    layout::readSeamIntAttribute(m_file, name, out);
  }
  void readSeamFlagAttribute(const char* name, std::vector<bool>& out);
  void readSeamFloatAttribute(const char* name, std::vector<float>& out) {
    layout::readSeamFloatAttribute(m_file, name, out);
  }
  int getSeamCount() { return layout::seamCount(m_file); }

  // --- critical results ("/Results/Critical", see KrsCritical.h; 0 success, 1 failure,
  // kCriticalKept when values already there were kept) ---
  // The object's own layout of the weld stresses is {3, 4}; failures become error 4.
  // The critical group for the caller to close; -1 when missing (when it could not be made:
  // error 4).
  hid_t openCriticalGroup() const { return m_critical.openCriticalGroup(); }
  hid_t openOrCreateCriticalGroup() {
    const hid_t g = m_critical.openOrCreateCriticalGroup();
    if (g < 0) fail(kKrsCreate, "the critical group could not be made");
    return g;
  }
  bool hasCritical() const { return m_critical.hasCritical(); }
  bool hasCriticalRainflow() const { return m_critical.hasCriticalRainflow(); }
  bool hasCriticalEquivalentStress() const { return m_critical.hasCriticalEquivalentStress(); }
  int writeCriticalWeldStress(const CriticalWeldStress& w) {
    return criticalResult(m_critical.writeCriticalWeldStress(w, false));
  }
  int readCriticalWeldStress(CriticalWeldStress& w) {
    return criticalResult(m_critical.readCriticalWeldStress(w));
  }
  int writeCriticalEquivalentStress(const float* values, int n, int stressType) {
    return criticalResult(m_critical.writeCriticalEquivalentStress(values, n, stressType));
  }
  int readCriticalEquivalentStress(std::vector<float>& values, int& stressType) {
    return criticalResult(m_critical.readCriticalEquivalentStress(values, stressType));
  }
  int writeCriticalSnCurve(const float params[5], int count, const float* x, const float* y) {
    return criticalResult(m_critical.writeCriticalSnCurve(params, count, x, y));
  }
  int readCriticalSnCurve(float params[5], std::vector<float>& x, std::vector<float>& y) {
    return criticalResult(m_critical.readCriticalSnCurve(params, x, y));
  }
  int writeCriticalHaigh(int h, const float* hx, const float* hy, int a, const float* apx,
                         const float* apy, float critX, float critY) {
    return criticalResult(m_critical.writeCriticalHaigh(h, hx, hy, a, apx, apy, critX, critY));
  }
  int readCriticalHaigh(std::vector<float>& hx, std::vector<float>& hy, std::vector<float>& apx,
                        std::vector<float>& apy, float& critX, float& critY) {
    return criticalResult(m_critical.readCriticalHaigh(hx, hy, apx, apy, critX, critY));
  }
  int writeCriticalNode(const CriticalNode& n) {
    return criticalResult(m_critical.writeCriticalNode(n));
  }
  int readCriticalNode(CriticalNode& n) { return criticalResult(m_critical.readCriticalNode(n)); }
  int writeCriticalDamageParts(float mechanical, float environmental, float creep) {
    return criticalResult(m_critical.writeCriticalDamageParts(mechanical, environmental, creep));
  }
  int readCriticalDamageParts(float& mechanical, float& environmental, float& creep) {
    return criticalResult(m_critical.readCriticalDamageParts(mechanical, environmental, creep));
  }
  int writeCriticalNotchStress(float total, float limit, float gradient) {
    return criticalResult(m_critical.writeCriticalNotchStress(total, limit, gradient));
  }
  int readCriticalNotchStress(float& total, float& limit, float& gradient) {
    return criticalResult(m_critical.readCriticalNotchStress(total, limit, gradient));
  }
  int writeCriticalMultiaxiality(const CriticalMultiaxiality& m) {
    return criticalResult(m_critical.writeCriticalMultiaxiality(m));
  }
  int readCriticalMultiaxiality(CriticalMultiaxiality& m) {
    return criticalResult(m_critical.readCriticalMultiaxiality(m));
  }
  // As the layout: 1 written, 0 the collective (residuum) exists already, -1 failed; both
  // leave error 4.
  int writeCriticalRainflow(const CriticalRainflow& r) {
    const int written = m_critical.writeCriticalRainflow(r);
    if (written != 1) fail(kKrsCreate, m_critical.errorText());
    return written;
  }
  int writeCriticalResiduum(const CriticalRainflow& r) {
    const int written = m_critical.writeCriticalResiduum(r);
    if (written != 1) fail(kKrsCreate, m_critical.errorText());
    return written;
  }
  int readCriticalRainflow(CriticalRainflow& r) {
    return criticalResult(m_critical.readCriticalRainflow(r));
  }
  // The lines' count, 0 when the file has none (the object writes none itself).
  int readSpectralLines(std::vector<float>& lines) { return m_critical.readSpectralLines(lines); }

  // --- detailed info ("/Results/DetailedInfo", see KrsDetailedInfo.h); failures set the error ---
  int writeWeldDetailedInfo(const WeldDetailedRows& rows, int maxRows) {
    m_info.clearError();
    return infoResult(m_info.writeWeldDetailedInfo(rows, maxRows));
  }
  int writeSpotDetailedInfo(const std::vector<CSpotNodeInfo>& nodes, int assessMethod) {
    m_info.clearError();
    return infoResult(m_info.writeSpotDetailedInfo(nodes, assessMethod));
  }
  int writeDetailedInfoNodes(const std::vector<DetailedInfoNode>& nodes, int size) {
    m_info.clearError();
    return infoResult(m_info.writeDetailedInfoNodes(nodes, size));
  }
  int readDetailedInfoNodes(std::vector<int>& labels, std::vector<int>& kinds,
                            std::vector<int>& indices) {
    return m_info.readDetailedInfoNodes(labels, kinds, indices);
  }
  int readWeldDetailedInfo(int row, std::vector<std::string>& lines) {
    return m_info.readWeldDetailedInfo(row, lines);
  }
  int readSpotDetailedInfo(int row, CSpotNodeInfo& out) {
    return m_info.readSpotDetailedInfo(row, out);
  }
  bool hasDetailedInfoNodes() const { return m_info.hasDetailedInfoNodes(); }

 private:
  // The detailed-info layout's failure of this call becomes the object's error code.
  int infoResult(int r) {
    if (m_info.getErrorCode() != 0) fail(m_info.getErrorCode(), m_info.errorText());
    return r;
  }
  // A file-layer read's failure becomes error 1 (not opened) or 6 (not read).
  template <typename Read>
  int fileRead(Read read) {
    m_file.setErrorCode(0);
    const int r = read();
    const int code = m_file.getErrorCode();
    m_file.setErrorCode(0);
    if (code != 0)
      fail(code == kHdf5OpenFailed ? kKrsMissing : kKrsReadFailed,
           code == kHdf5OpenFailed ? "a dataset did not open" : "a dataset could not be read");
    return r;
  }
  // A failure becomes error 4; values kept (kCriticalKept) are no failure and leave the code.
  int criticalResult(int r) {
    if (r == 1) fail(kKrsCreate, m_critical.errorText());
    return r;
  }
  int readCusCmsTable(const char* name, std::vector<float>& rows, int& channels, int& nodes);
  // Passes a layout operation's failure on to the object's error code and text.
  bool report(bool ok, const layout::Status& st);
  int report(int n, const layout::Status& st);
  void fail(int code, std::string text);
  // The result-set layout's failure of this call becomes the object's error code.
  template <typename R>
  R took(R r) {
    if (m_results.failed()) {
      layout::Status st = m_results.take();
      fail(st.code, std::move(st.text));
    }
    return r;
  }

  std::string m_path;
  Hdf5File m_file;
  int m_error = 0;
  std::string m_errorText;
  DetailedResultsLayout m_detailed{m_file};
  CriticalResultsLayout m_critical{m_file};
  DetailedInfoLayout m_info{m_file};
  ResultSetsLayout m_results{m_file};
};

}  // namespace kv::krs
