#pragma once
// The result sets of a results file and what surrounds them in "/Results": the analysis group and
// its links, the sets with their descriptions and selections, the analysed flags, the element
// results and the attributes of "/Results". Written once over the typed HDF5 layer; the
// results-file object and the results interface own one each and differ only where their callers
// rely on it (return conventions, which attributes the analysis writes, how a fitted merge is
// reported).
//
//   /Results/analysisGroup, NODES, ELEMENTS   hard links to the analysed node group (MERGETYP 4)
//   /Results/Set%03d                float {R, S}, attribute NAME
//   /Results/ANALYSED               int {R}: 0 not analysed, 1 analysed, 2 filtered
//   /Results/RESULT_DESCRIPTIONS    fixed strings {n} (MERGETYP 5)
//   /Results/RESULT_DESCRIPTIONS_FULL  variable-length char sequences (MERGETYP 5)
//   /Results/RESULT_SELECTIONS      int {n}: 0 absent, 1 stored, 2 derived (MERGETYP 6, MERGEFIT)
//   /Results/ELEMENTRESULTS         float {rows, columns}; ELEMENTS_ANALYSED int {rows};
//                                   ELEMENT_RESULT_SELECTIONS int {quantities}
//
// Every extent read from a file is checked against the extents it must agree with before it
// indexes anything; a disagreement is a failure with a text (code 6), never a read past a buffer.
#include <map>
#include <string>
#include <vector>

#include "core/krs/Hdf5Access.h"
#include "core/krs/KrsLayout.h"

namespace kv::krs {

// The attributes an analysis gives "/Results". The results-file object writes the first six; the
// interface all of them.
struct ResultAttributes {
  int maxMod = 0, minType = 0, isPwOn = 0, weldOn = 0;
  std::string structFile;
  int structFileWidth = 0;  // 0: the name's own length
  float dstTst = 1.0f;
  int statisticInfl = 0;
  double survivalProbAnalysis = 0.0;
  int spotDbProtected = 0, weldDbProtected = 0;
};

class ResultSetsLayout {
 public:
  explicit ResultSetsLayout(Hdf5File& file) : m_file(file) {}
  ~ResultSetsLayout() { closeResultSets(); }
  ResultSetsLayout(const ResultSetsLayout&) = delete;
  ResultSetsLayout& operator=(const ResultSetsLayout&) = delete;

  // The failure of the last operation that failed (code 0 when none since the last take).
  bool failed() const { return m_st.code != 0; }
  layout::Status take();

  // --- result sets ---
  // Makes "/Results" anew for node group `groupId` (see Hdf5KrsWriter::createResultSets).
  // 0, or -1 when "/Results/" (code 2) or the group's NODES (code 1) is not there.
  int createResultSets(const char* descriptions, int width, const int* flags, int n,
                       const std::vector<std::string>& setNames, int groupId,
                       const std::vector<std::string>& fullNames);
  // RESULT_DESCRIPTIONS (n strings of `width` bytes packed) and, when given, the full names.
  bool writeResultDescriptions(const char* descriptions, int width, int n,
                               const std::vector<std::string>& fullNames);
  bool writeNodeResult(const float* values, int node, int set, int analysed);
  bool copyNodeResult(int from, int to, int set);
  void closeResultSets();
  // Closes the selection dataspace of the stored quantities; node rows are then refused.
  void closeSelection() { m_selection.reset(); }
  herr_t flush();
  herr_t deleteResults();
  bool hasSet(int set) const;

  // --- reads of the node results ---
  int readResultDescriptions(std::vector<int>& flags, std::vector<std::string>& texts);
  int readResultDescriptionsFull(std::vector<int>& flags, std::vector<std::string>& texts,
                                 std::vector<std::string>& names);
  // The texts alone, each at most the dataset's string width; n, 0 when absent.
  int readResultDescriptionTable(std::vector<std::string>& texts);
  int readResultSelections(std::vector<int>& flags);
  // Quantity q of set `set`, stored or derived; factor f divides quantities 0 and 5. Rows, 0 when
  // nothing was read (values then empty).
  int readResultColumn(int set, int quantity, float factor, std::vector<float>& values);
  // One flag per row of Set000: ANALYSED, or all 1 without it. False (empty) without Set000 or
  // when ANALYSED has not one flag per row.
  bool readAnalysedFlags(std::vector<int>& flags);
  // The rows' node positions, the structure's node count and R; false when ANALYSED or the
  // analysis group is missing, or the positions are not one per row inside the structure.
  bool readAnalysedNodeIndices(std::vector<int>& positions, int& nodeCount, int& rows);
  // Per node position its analysed flag (0 for nodes without a row; all 1 without flags), the
  // rows' positions and R; returns the structure's node count, 0 on failure.
  int readAnalysedFlagsByNode(std::vector<int>& byNode, std::vector<int>& positions, int& rows);
  // The quantity spread to node positions when the analysis group has fewer rows than the
  // structure has nodes (only analysed nodes get their value); `byNode` as above. Returns R.
  int readResultColumnByNode(int set, int quantity, float factor, std::vector<float>& values,
                             std::vector<int>& byNode);
  // Keeps the rows (of `width` ints each) whose analysed flag is 1 or 2, with their positions;
  // returns how many were kept.
  int compactAnalysedRows(std::vector<int>& rowValues, std::vector<int>& positions, int width,
                          int rows);
  // R x c values: column e is quantity quantities[e] of the set (-1: zeros). When set 1 has no
  // rows for the first quantity, `set` becomes 0 and `fromSet1` false. Returns the row count of
  // the last quantity read (lastDelivering: of the last read that delivered rows).
  int readResultMatrix(std::vector<float>& out, float factor, const std::vector<int>& quantities,
                       int& set, bool& fromSet1, bool lastDelivering);
  // Quantity 0 of set 2 (else set 0) divided by DSTTST when it is stored; `fitted` says whether
  // MERGEFIT is 1. 1, 0 when the descriptions or selections are missing.
  int readDamageForMerge(std::vector<float>& values, bool& fitted);
  // "/Results" (made when missing) with Set000 {rows, columns}, ANALYSED and RESULT_SELECTIONS
  // written whole; no attributes.
  bool writeResultTable(const int* flags, int n, const int* analysed, int rows,
                        const float* values, int columns);

  // --- the results-file object's own row and table operations ---
  // Holds set `set` open for readResultRow; returns its stored count S, 0 when it is missing.
  int openResultSet(int set);
  // `count` rows from `row` on of the open set, as doubles (count x S). 0, -1 when no set is
  // open or the rows lie outside it.
  int readResultRow(double* buffer, int row, int count);
  // Row `row` of any two-dimensional float dataset; its column count, 0 on failure (code 1
  // missing, 6 not such a dataset or the row outside it).
  int readDatasetRow(const std::string& path, int row, std::vector<float>& values);
  // Set `set` written whole from R x n values (every quantity per row; the stored ones reach the
  // file) and ANALYSED from R flags. False when the sizes disagree with the file's.
  bool writeResultSetFromMatrix(const std::vector<float>& values, const std::vector<int>& analysed,
                                int set);
  // RESULT_SELECTIONS overwritten; false when its extent is not the flags' count.
  bool writeResultSelections(const std::vector<int>& flags);
  // One line per quantity of node position `node` in set `set` ("text: value"), or the single
  // line "Not Analysed" / "Not Analysed (filtered)". 1, -1 for a node without results, 0 when the
  // set is missing.
  int describeNodeResults(int node, float factor, int set, std::vector<std::string>& lines);

  // --- analysis group and labels ---
  int nextGroupId();
  std::string makeUniqueGroupName(const std::string& name);
  // Returns the new group's id, 0 when it could not be made, and minus the id when the group was
  // made but the file links an analysis group already (that one stays the analysis group).
  int createAnalysisGroup(const unsigned* nodes, int nodeCount, const unsigned* elements,
                          int elementCount, const std::string& name);
  int readAnalysisGroupNodes(std::vector<int>& nodes);
  int readAnalysisGroupElements(std::vector<int>& elements);
  int readNodeLabels(std::vector<int>& labels);
  // Entry i: the label of the node at entry i of "/Results/NODES"; at least `minimumSize` entries
  // (the rest 0). Returns the size, 0 on failure.
  int readResultNodeLabels(std::vector<int>& labels, int minimumSize);
  int readResultElementLabels(std::vector<int>& labels);

  // --- element results ---
  // -1 when "/Results/" is missing or a dataset could not be made; else the flush status.
  herr_t writeElementResultTable(const int* flags, int quantities, const int* analysed, int rows,
                                 const float* values, int columns);
  int readElementResultValue(int row, float& value);
  int readElementResultFirstColumn(std::vector<float>& values);
  int readElementResultSelections(std::vector<int>& flags);
  bool readElementAnalysedFlags(std::vector<int>& flags);
  // byPosition: one value per element of the structure, placed by "/Results/analysisGroup/
  // ELEMENTS"; returns the count delivered.
  int readElementResultColumn(int quantity, float factor, std::vector<float>& values,
                              bool byPosition);
  int readElementResultMatrix(std::vector<float>& out, float factor,
                              const std::vector<int>& quantities);

  // --- attributes of "/Results" ---
  // Replaced (deleted and made anew); false when "/Results/" is missing.
  bool writeResultsIntAttribute(const char* name, int value);
  bool writeResultsFloatAttribute(const char* name, float value);
  bool writeResultsDoubleAttribute(const char* name, double value);
  bool writeResultsStringAttribute(const char* name, const std::string& value, int width);
  bool readResultsIntAttribute(const char* name, int& out) const;
  bool readResultsFloatAttribute(const char* name, float& out) const;
  bool readResultsStringAttribute(const char* name, std::string& out) const;
  // all: also WELD_ON, STATISTIC_INFL, SURVIVAL_PROB_ANALYSIS, SPOTDBPROTECTED, WELDDBPROTECTED.
  bool writeResultAttributes(const ResultAttributes& a, bool all);
  bool hasResults() const;

  // --- copies from another results file ---
  // "/Structure" and the root attributes; the attributes of its "/Results" when this file has
  // none yet (the group is made for them).
  bool copyStructureFrom(Hdf5File& other);
  // The attributes of group `group` of `other` onto the same group of this file.
  bool copyGroupAttributesFrom(Hdf5File& other, const char* group);

 private:
  struct Quantities;
  bool fail(int code, std::string text);
  bool readFlags(int n, std::vector<int>& flags);
  int readQuantity(const Quantities& t, int quantity, float factor, std::vector<float>& values);
  int readStoredColumn(hid_t set, int column, int columns, int rows, std::vector<float>& values);
  // The short descriptions when `shortOnes`, then the full names when there are any.
  bool writeDescriptions(const char* descriptions, int width, int n, bool shortOnes,
                         const std::vector<std::string>& fullNames = {});
  // A whole int list: its count, 0 when it is missing (code 6 when it is not a list of ints).
  int readListIfThere(const char* path, std::vector<int>& out);
  // One flag per row of `table` from the list `path` (all 1 without it).
  bool readRowFlags(const char* table, const char* path, std::vector<int>& flags);
  // The positions of the analysis group's list `path`, inside the count of `labels`.
  int readPositions(const char* path, const char* labels, const char* what, std::vector<int>& out);
  template <typename Read>
  bool readResultsAttribute(Read read) const;
  bool replaceAttribute(const char* name, int kind, const void* value, int width);

  Hdf5File& m_file;
  layout::Status m_st;

  // State of the node writers, made by createResultSets.
  std::vector<hsize_t> m_storedIndices;
  std::vector<Hdf5Id> m_sets;
  std::map<int, int> m_nodeRow;
  hsize_t m_rows = 0;
  hsize_t m_stored = 0;
  int m_quantities = 0;
  Hdf5Id m_selection;
  // The set openResultSet holds for readResultRow, with its extents.
  Hdf5Id m_rowSet;
  hsize_t m_rowSetRows = 0, m_rowSetColumns = 0;
};

// The derived quantities: whether q is one, its first (which 0) or second (which 1, quantities 11
// and 12) stored source, and its value from the sources' values (v: quantity 0, 1 or 9 as
// derivedSource says; mean: quantity 10).
bool isDerived(int q);
int derivedSource(int q, int which);
float derivedValue(int q, float v, float mean, int minType);

// Copies every attribute of `from` onto `to` except object references (an existing attribute
// of the same name is overwritten, one of another type or shape made anew); returns the number
// of attributes of `from`, -1 when one of them could not be copied (the others are).
int copyAttributes(hid_t from, hid_t to);

}  // namespace kv::krs
