#pragma once
// The detailed results of a results file ("/Results/DetailedResults"): per node of one node group
// (the detailed-results group) its critical position, stress type, equivalent stresses and part
// damages per stress column, CUS and CMS per stress channel, S-N curve and parameters, Haigh
// diagram with its critical point, message code and material index. A node's row is its position
// in the group's NODES list, found through a map from node label to row.
//
//   detailedResultsGroup, NODES, ELEMENTS   hard links to the node group and its lists
//   CUS, CMS {N, K}; CRITPOS, STRESSTYPE {N}; EQSTRESS, PARTDAMAGE {N, E}   only when E > 0
//   HAIGHX, HAIGHY, APX, APY, WOEHLERX, WOEHLERY   variable-length float {N}
//   CRITHAIGHPOINTX, CRITHAIGHPOINTY float {N}; WOEHLERPARAMS float {N, 5}
//   MESSAGECODE, MATINDEX int {N}; attributes HISTGRPLBL, HISTGRPIND
//
// The layout is written once here (DetailedResultsLayout); the accessor Hdf5DetailedResults and
// the results-file object use it with their own result conventions.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/krs/Hdf5Access.h"
#include "core/krs/KrsLayout.h"

namespace kv::krs {

struct DetailedHaigh {
  std::vector<float> x, y;      // the Haigh diagram, as many points as both lists have
  std::vector<float> apx, apy;  // its second point list
  float critX = 0, critY = 0;   // the critical point
};

class DetailedResultsLayout {
 public:
  explicit DetailedResultsLayout(Hdf5File& file) : m_file(file) {}

  // Makes the group anew for node group `groupId` with E stress columns and K channels (K is the
  // channel count of "/Stresses/CHANNEL" when there is one). 0, or 2 group, 3 dataspace, 4
  // dataset at the first failure. `early`: datasets allocated at creation. The node map is built
  // anew for the new group.
  int create(int groupId, int columns, int channels, bool early, std::string& why);
  bool exists() const;
  // Fills the node map when it is empty (labels of the group's NODES; of duplicates the last
  // position wins).
  void buildNodeMap();
  // The row of `label`, or -1 when it is not a detailed-results node.
  int rowOf(int label);
  bool readNodes(std::vector<int>& labels);
  // The group's node count, or -1 when there is no NODES list.
  int nodeCount() const;

  int readInt(int label, const char* name, int& value);
  int writeInt(int label, const char* name, int value);
  // Column count read, 0 on failure.
  int readRow(int label, const char* name, std::vector<float>& values);
  // n written, 0 on failure (a count other than the dataset's columns included).
  int writeRow(int label, const char* name, int n, const float* values);
  int writeSnCurve(int label, const float params[5], int count, const float* x, const float* y);
  // The five parameters (of a file holding fewer, the rest stay) and the curve; 1 read, 0 not.
  int readSnCurve(int label, float params[5], std::vector<float>& x, std::vector<float>& y);
  // writeEmpty: h and a of 0 still replace the node's sequences. 1 when the critical point was
  // written (the layout has CRITHAIGHPOINTX), else 0; -1 for a node outside the group.
  int writeHaigh(int label, int h, const float* hx, const float* hy, int a, const float* apx,
                 const float* apy, const float* critX, const float* critY, bool writeEmpty);
  int readHaigh(int label, DetailedHaigh& out);
  // A whole dataset of one row per node: rows x columns values in row order; rows x columns, 0
  // when missing or when its rows are not the group's nodes.
  int readMatrix(const std::string& name, std::vector<float>& values, int& columns, int& rows);
  int readInts(const char* name, std::vector<int>& values);
  // HISTGRPLBL replaced; 1 written, 0 when there are no detailed results or it failed.
  int writeHistogramLabel(int label);
  // HISTGRPLBL or HISTGRPIND when "MAXMOD" of "/Results" is 1, 2 or 6; else -1.
  int readHistogramAttribute(const char* name);
  // label -> code for every node of the detailed-results group; false when MESSAGECODE does not
  // have one code per node.
  bool readMessageCodes(std::map<int, int>& codes);

 private:
  std::string path(const std::string& name) const;

  Hdf5File& m_file;
  std::map<int, int> m_rows;
};

// The detailed-results accessor of the results interface, over a shared file.
class Hdf5DetailedResults {
 public:
  explicit Hdf5DetailedResults(std::shared_ptr<Hdf5File> file)
      : m_file(std::move(file)), m_layout(*m_file) {}

  int getErrorCode() const { return m_error; }
  const std::string& errorText() const { return m_why; }

  int createDetailedResults(int groupId, int columns, int channels);
  bool hasDetailedResults() { return m_layout.exists(); }
  bool isDetailedResultNode(int label) { return m_layout.rowOf(label) >= 0; }
  int readDetailedResultNodes(std::vector<int>& labels);
  int writeHistogramGroupLabel(int label) { return m_layout.writeHistogramLabel(label); }
  void buildNodeMap() { m_layout.buildNodeMap(); }

  int readDetailedStressType(int label, int& v) { return m_layout.readInt(label, "STRESSTYPE", v); }
  int writeDetailedStressType(int label, const int* v);
  int readDetailedCriticalPosition(int label, int& v) {
    return m_layout.readInt(label, "CRITPOS", v);
  }
  int writeDetailedCriticalPosition(int label, int v) {
    return m_layout.writeInt(label, "CRITPOS", v);
  }
  int readDetailedMaterialIndex(int label, int& v) {
    return m_layout.readInt(label, "MATINDEX", v);
  }
  int writeDetailedMaterialIndex(int label, const int* v);
  int readDetailedEquivalentStress(int label, std::vector<float>& v) {
    return m_layout.readRow(label, "EQSTRESS", v);
  }
  int readDetailedPartDamage(int label, std::vector<float>& v) {
    return m_layout.readRow(label, "PARTDAMAGE", v);
  }
  int writeDetailedEquivalentStress(int label, int n, const float* v) {
    return m_layout.writeRow(label, "EQSTRESS", n, v);
  }
  int writeDetailedPartDamage(int label, int n, const float* v) {
    return m_layout.writeRow(label, "PARTDAMAGE", n, v);
  }
  // The critical position first, then the CUS row; the row write's result.
  int writeDetailedCus(int label, int n, const float* v, int criticalPosition);
  int writeDetailedCms(int label, int n, const float* v) {
    return m_layout.writeRow(label, "CMS", n, v);
  }
  int readDetailedCusRow(int label, std::vector<float>& v) {
    return m_layout.readRow(label, "CUS", v);
  }
  int readDetailedCmsRow(int label, std::vector<float>& v) {
    return m_layout.readRow(label, "CMS", v);
  }
  int writeDetailedSnCurve(int label, const float params[5], int count, const float* x,
                           const float* y) {
    return m_layout.writeSnCurve(label, params, count, x, y);
  }
  int readDetailedSnCurve(int label, float params[5], std::vector<float>& x,
                          std::vector<float>& y) {
    return m_layout.readSnCurve(label, params, x, y);
  }
  // Whether "CRITHAIGHPOINTX" exists (0 for a node outside the group); sequences of h or a = 0
  // are left as they were.
  int writeDetailedHaigh(int label, int h, const float* hx, const float* hy, int a,
                         const float* apx, const float* apy, const float* critX,
                         const float* critY);
  int readDetailedHaigh(int label, DetailedHaigh& out) { return m_layout.readHaigh(label, out); }
  // N rows of E (or K) values; rows x columns.
  int readDetailedEquivalentStresses(std::vector<float>& m, int& columns, int& rows) {
    return m_layout.readMatrix("EQSTRESS", m, columns, rows);
  }
  int readDetailedPartDamages(std::vector<float>& m, int& columns, int& rows) {
    return m_layout.readMatrix("PARTDAMAGE", m, columns, rows);
  }
  int readDetailedCus(std::vector<float>& m, int& columns, int& rows) {
    return m_layout.readMatrix("CUS", m, columns, rows);
  }
  int readDetailedCms(std::vector<float>& m, int& columns, int& rows) {
    return m_layout.readMatrix("CMS", m, columns, rows);
  }
  int readDetailedMatrix(const std::string& name, std::vector<float>& m, int& columns, int& rows) {
    return m_layout.readMatrix(name, m, columns, rows);
  }
  int readDetailedMaterialIndices(std::vector<int>& v) { return m_layout.readInts("MATINDEX", v); }

 private:
  std::shared_ptr<Hdf5File> m_file;
  DetailedResultsLayout m_layout;
  int m_error = 0;
  std::string m_why;
};

}  // namespace kv::krs
