/*
 * Declares an abstract results interface and a class that fills it by delegating to four layout
 * objects, all working on one HDF5 file. A call enters through a virtual slot and goes on to
 * m_results, m_critical, m_detailed or m_info, or, for the materials and weld probabilities, to
 * free layout functions. Most result-set calls pass through took(), which copies a layout failure
 * into the object's error code and text. The critical, detailed and info slots hand back the
 * layout's return value and leave that code alone. Ask getErrorCode() right after construction,
 * because the constructor records an unusable file there.
 */
#pragma once
// The results interface of a results file and its implementation over the core interface: the
// result sets, the analysis group, the element results and the attributes of "/Results", the
// materials and weld database, the detailed info of weld and spot nodes, the critical results
// and the detailed results, each slot forwarding to the layout operation of the same name. The
// file is the path's shared object from the registry; it closes when its last holder lets go,
// so deleting one results object leaves the others on the path working.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/krs/KrsCritical.h"
#include "core/krs/KrsDetailed.h"
#include "core/krs/KrsDetailedInfo.h"
#include "core/krs/KrsMaterials.h"
#include "core/krs/KrsResultSets.h"
#include "core/krs/KrsSharedFile.h"

namespace kv::krs {

// Everything but the destructor is pure virtual. A slot added here must also be overridden in
// CKrsResultsCImpl, or that class becomes abstract and can no longer be created. The order of the
// slots fixes the virtual table, so code built separately against this header has to be rebuilt
// when a slot is added, moved or removed.
class CKrsResults {
 public:
  // Virtual so that deleting through a CKrsResults pointer runs the implementation's destructor,
  // which lets go of its share of the file.
  virtual ~CKrsResults() = default;
  virtual void initialize() = 0;
  // --- result sets (see ResultSetsLayout) ---
  virtual int createResultSets(const char* descriptions, int width, const int* flags, int n,
                               const std::vector<std::string>& setNames, int groupId,
                               const std::vector<std::string>& fullNames) = 0;
  // The text block is a raw pointer whose extent is described only by width and n, so the caller
  // must keep both in step with the buffer.
  virtual bool writeResultDescriptions(const char* descriptions, int width, int n,
                                       const std::vector<std::string>& fullNames) = 0;
  // No length travels with values: the pointer must cover as many floats as the layout takes for
  // one node. The three ints after it can be swapped without the compiler noticing.
  virtual bool writeNodeResult(const float* values, int node, int set, int analysed) = 0;
  virtual int readResultColumn(int set, int quantity, float factor,
                               std::vector<float>& values) = 0;
  virtual int readResultDescriptions(std::vector<int>& flags, std::vector<std::string>& texts) = 0;
  virtual int readResultDescriptionTable(std::vector<std::string>& texts) = 0;
  virtual int readResultSelections(std::vector<int>& flags) = 0;
  // One set serves both nodes, so a copy from one set into another cannot be asked for here.
  virtual bool copyNodeResult(int from, int to, int set) = 0;
  virtual int flush() = 0;
  virtual int deleteResults() = 0;
  virtual bool readAnalysedFlags(std::vector<int>& flags) = 0;
  // `notFitted` is cleared when the results were fitted by a merge (values still delivered).
  virtual int readDamageForMerge(std::vector<float>& values, bool& notFitted) = 0;
  // Flat arrays carry no length, so the three counts must describe the buffers exactly. Each count
  // stands right after the array it goes with.
  virtual bool writeResultTable(const int* flags, int n, const int* analysed, int rows,
                                const float* values, int columns) = 0;
  // The numbers go in as unsigned, while readAnalysisGroupNodes and readAnalysisGroupElements
  // deliver int. Keep them at or below 2147483647 so that the same value can come back.
  virtual int createAnalysisGroup(const unsigned* nodes, int nodeCount, const unsigned* elements,
                                  int elementCount, const std::string& name) = 0;
  virtual int writeElementResultTable(const int* flags, int quantities, const int* analysed,
                                      int rows, const float* values, int columns) = 0;
  virtual int readElementResultValue(int row, float& value) = 0;
  virtual int readElementResultFirstColumn(std::vector<float>& values) = 0;
  virtual int readElementResultSelections(std::vector<int>& flags) = 0;
  virtual int readElementResultColumn(int quantity, float factor, std::vector<float>& values,
                                      bool byPosition) = 0;
  virtual int readElementResultMatrix(std::vector<float>& out, float factor,
                                      const std::vector<int>& quantities) = 0;
  virtual bool writeResultAttributes(const ResultAttributes& a) = 0;
  virtual int readAnalysisGroupNodes(std::vector<int>& nodes) = 0;
  virtual int readAnalysisGroupElements(std::vector<int>& elements) = 0;
  virtual int readNodeLabels(std::vector<int>& labels) = 0;
  // node position -> 1 analysed, 0 not (every node 1 without flags); 1, 0 on failure.
  virtual int readResultColumnByNodeWithMap(int set, int quantity, float factor,
                                            std::vector<float>& values,
                                            std::map<int, int>& analysed) = 0;
  // The same read without the map. It keeps the other slot's rule for success, so values without
  // node positions still give 0.
  virtual int readResultColumnByNode(int set, int quantity, float factor,
                                     std::vector<float>& values) = 0;
  // The map is added to and not emptied first. After a read of 10 nodes, a second read of 6 nodes
  // into the same map leaves keys 6 to 9 from the first one, so pass an empty map for a fresh
  // picture. On a return of 0 the map is as it was before the call.
  virtual int readAnalysedNodeMap(std::map<int, int>& analysed, std::vector<int>& positions,
                                  int& rows) = 0;
  virtual int fillAnalysedNodeMap(std::map<int, int>& analysed, int& rows) = 0;
  // Both vectors are taken by non-const reference, so a caller that still needs the original
  // contents should keep its own copy.
  virtual int compactAnalysedRows(std::vector<int>& rowValues, std::vector<int>& positions,
                                  int width, int rows) = 0;
  virtual bool readElementAnalysedFlags(std::vector<int>& flags) = 0;
  virtual int readResultElementLabels(std::vector<int>& labels) = 0;
  virtual int readResultNodeLabels(std::vector<int>& labels, int minimumSize) = 0;
  // A false return covers two cases: the other file did not open, or the copy itself failed. The
  // first is recorded with the code kKrsMissing and a text that falls back to naming the path when
  // the registry gives no reason.
  virtual bool copyStructureFrom(const std::string& path) = 0;
  // Both set and fromSet1 are references to variables of the caller, so their values may differ
  // after the call. Do not pass a variable whose old value is still needed.
  virtual int readResultMatrix(std::vector<float>& out, float factor,
                               const std::vector<int>& quantities, int& set, bool& fromSet1) = 0;
  virtual bool writeResultsDoubleAttribute(const char* name, double value) = 0;
  virtual bool writeResultsFloatAttribute(const char* name, float value) = 0;
  virtual bool writeResultsIntAttribute(const char* name, int value) = 0;
  virtual bool writeResultsStringAttribute(const char* name, const std::string& value,
                                           int width) = 0;
  // Unlike the attribute writers above, the three attribute readers do not update the error code.
  // A caller can probe for an attribute and look only at the returned bool, without disturbing an
  // earlier recorded failure.
  virtual bool readResultsFloatAttribute(const char* name, float& out) = 0;
  virtual bool readResultsIntAttribute(const char* name, int& out) = 0;
  virtual bool readResultsStringAttribute(const char* name, std::string& out) = 0;
  virtual int readAnalysedNodeIndices(std::vector<int>& positions, int& nodeCount, int& rows) = 0;
  virtual void closeElementSpace() = 0;
  // A successful call does not reset the code, so a non-zero value may belong to an earlier call.
  // Judge a single call by its return value and use the code to learn the reason.
  virtual int getErrorCode() = 0;
  // Gives 1 or 0. The position is called index here and number in writeMaterial, and both are
  // passed to the layout unchanged, so any difference in how they count is settled there.
  virtual int readMaterial(int index, KrsMaterial& m) = 0;
  virtual int writeMaterial(int number, const KrsMaterial& m) = 0;
  virtual int writeWeldSurvivalProbabilities(const float* values, unsigned count) = 0;
  // On success this gives the layout's own number and not a plain 1, so compare with 0 and not
  // with 1.
  virtual int readWeldSurvivalProbabilities(std::vector<float>& values) = 0;
  // Asked of the file on each call and not kept in a member, so there is no stored answer to
  // refresh after results are created or deleted.
  virtual bool hasResults() = 0;
  virtual int getMaterialCount() = 0;
  virtual int writeWeldDetailedInfo(const WeldDetailedRows& rows, int maxRows) = 0;
  virtual int writeSpotDetailedInfo(const std::vector<CSpotNodeInfo>& nodes, int assessMethod) = 0;
  virtual int writeDetailedInfoNodes(const std::vector<DetailedInfoNode>& nodes, int size) = 0;
  virtual int readDetailedInfoNodes(std::vector<int>& labels, std::vector<int>& kinds,
                                    std::vector<int>& indices) = 0;
  virtual int readWeldElementTypes(int label, int& type, std::string& position) = 0;
  virtual int readWeldDetailedInfo(int row, std::vector<std::string>& lines) = 0;
  virtual int readWeldNodes(std::vector<int>& labels) = 0;
  virtual int readSpotDetailedInfo(int row, CSpotNodeInfo& out) = 0;
  virtual int readSpotNodes(std::vector<int>& labels) = 0;
  virtual bool hasCritical() = 0;
  virtual bool hasCriticalRainflow() = 0;
  virtual bool hasCriticalEquivalentStress() = 0;
  virtual int writeCriticalEquivalentStress(const float* values, int n, int stressType) = 0;
  virtual int readCriticalEquivalentStress(std::vector<float>& values, int& stressType) = 0;
  // The 5 is not enforced: the compiler treats params as a plain pointer, so the caller must
  // really supply five floats. A single count covers both x and y, so the two arrays must be
  // equally long.
  virtual int writeCriticalSnCurve(const float params[5], int count, const float* x,
                                   const float* y) = 0;
  // Here params is a buffer of the caller that must have room for five floats. The curve itself
  // comes back in vectors, so its length is read from their size.
  virtual int readCriticalSnCurve(float params[5], std::vector<float>& x,
                                  std::vector<float>& y) = 0;
  // Two curves with separate counts: h belongs to hx and hy, a belongs to apx and apy. With h = 4
  // and a = 2 the first pair must hold four floats each and the second pair two each.
  virtual int writeCriticalHaigh(int h, const float* hx, const float* hy, int a, const float* apx,
                                 const float* apy, float critX, float critY) = 0;
  // No counts are returned, so the number of points in each curve is the size of its vectors.
  virtual int readCriticalHaigh(std::vector<float>& hx, std::vector<float>& hy,
                                std::vector<float>& apx, std::vector<float>& apy, float& critX,
                                float& critY) = 0;
  virtual int writeCriticalNode(const CriticalNode& n) = 0;
  virtual int readCriticalNode(CriticalNode& n) = 0;
  virtual int writeCriticalWeldStress(const CriticalWeldStress& w) = 0;
  virtual int readCriticalWeldStress(CriticalWeldStress& w) = 0;
  virtual int writeCriticalDamageParts(float mechanical, float environmental, float creep) = 0;
  virtual int readCriticalDamageParts(float& mechanical, float& environmental, float& creep) = 0;
  virtual int writeCriticalNotchStress(float total, float limit, float gradient) = 0;
  virtual int readCriticalNotchStress(float& total, float& limit, float& gradient) = 0;
  virtual int writeCriticalMultiaxiality(const CriticalMultiaxiality& m) = 0;
  virtual int readCriticalMultiaxiality(CriticalMultiaxiality& m) = 0;
  // Takes the same struct as writeCriticalRainflow but is a slot of its own, and a caller has to
  // pick the right one since the types do not tell them apart. The interface has no separate read
  // slot for the residuum.
  virtual int writeCriticalResiduum(const CriticalRainflow& r) = 0;
  virtual int readCriticalRainflow(CriticalRainflow& r) = 0;
  virtual int writeCriticalRainflow(const CriticalRainflow& r) = 0;
  // Although it stands beside the critical slots, this one is served by the detailed results
  // object.
  virtual int writeHistogramGroupLabel(int label) = 0;
  virtual int createDetailedResults(int groupId, int columns, int channels) = 0;
  virtual bool hasDetailedResults() = 0;
  virtual bool isDetailedResultNode(int label) = 0;
  virtual int readDetailedStressType(int label, int& v) = 0;
  // The value is passed by address, while the matching read fills an int reference. The pointer
  // goes to the layout untested, so what a null means is decided there.
  virtual int writeDetailedStressType(int label, const int* v) = 0;
  virtual int readDetailedCriticalPosition(int label, int& v) = 0;
  virtual int readDetailedResultNodes(std::vector<int>& labels) = 0;
  virtual int writeDetailedSnCurve(int label, const float params[5], int count, const float* x,
                                   const float* y) = 0;
  virtual int readDetailedSnCurve(int label, float params[5], std::vector<float>& x,
                                  std::vector<float>& y) = 0;
  // As in writeCriticalHaigh there is one count for each pair of arrays, but the critical point is
  // given by two pointers here and by two plain floats there.
  virtual int writeDetailedHaigh(int label, int h, const float* hx, const float* hy, int a,
                                 const float* apx, const float* apy, const float* critX,
                                 const float* critY) = 0;
  virtual int readDetailedHaigh(int label, DetailedHaigh& out) = 0;
  virtual int writeDetailedMaterialIndex(int label, const int* v) = 0;
  virtual int readDetailedMaterialIndices(std::vector<int>& v) = 0;
  virtual int readDetailedMaterialIndex(int label, int& v) = 0;
  virtual int readDetailedEquivalentStress(int label, std::vector<float>& v) = 0;
  // The matrix arrives as one flat vector, so both dimensions are needed to index it. They are
  // reported columns first, then rows; swapped variables still compile and give wrong positions.
  // The other matrix reads of the detailed results use the same order.
  virtual int readDetailedEquivalentStresses(std::vector<float>& m, int& columns, int& rows) = 0;
  virtual int readDetailedPartDamage(int label, std::vector<float>& v) = 0;
  virtual int readDetailedPartDamages(std::vector<float>& m, int& columns, int& rows) = 0;
  virtual int writeDetailedEquivalentStress(int label, int n, const float* v) = 0;
  virtual int writeDetailedPartDamage(int label, int n, const float* v) = 0;
  // Carries no node label, unlike the write slots for single nodes around it, and is served by the
  // critical results object.
  virtual int writeSpectralLines(const float* lines, int count) = 0;
  virtual int readSpectralLines(std::vector<float>& lines) = 0;
  virtual int readDetailedCus(std::vector<float>& m, int& columns, int& rows) = 0;
  virtual int readDetailedCms(std::vector<float>& m, int& columns, int& rows) = 0;
  // This is the one write slot of the detailed results that takes a critical position;
  // writeDetailedCms has no such argument.
  virtual int writeDetailedCus(int label, int n, const float* v, int criticalPosition) = 0;
  virtual int writeDetailedCms(int label, int n, const float* v) = 0;
};

// Apart from the file and the layouts built on it, the object's own state is just the last error.
// Slots that fit in one forwarding call are defined in place, and the others are in the source
// file. When adding a slot, first decide which layout serves it, because that also decides whether
// a failure reaches the error code.
class CKrsResultsCImpl : public CKrsResults {
 public:
  // When the file is not usable, the error code is 1 and errorText() gives the text of the file's
  // status. The object is still complete and can be called and deleted like any other.
  CKrsResultsCImpl(const std::string& path, bool write, bool create);

  // Nothing to prepare, and no element selection is ever made: both do nothing.
  void initialize() override {}
  // The layout call is the argument of took(), so it has finished before took() asks whether the
  // layout failed. Calling m_results without took() would leave the error code unchanged, so new
  // result-set slots should follow this pattern unless a failure is meant to stay out of it.
  int createResultSets(const char* descriptions, int width, const int* flags, int n,
                       const std::vector<std::string>& setNames, int groupId,
                       const std::vector<std::string>& fullNames) override {
    return took(
        m_results.createResultSets(descriptions, width, flags, n, setNames, groupId, fullNames));
  }
  bool writeResultDescriptions(const char* descriptions, int width, int n,
                               const std::vector<std::string>& fullNames) override {
    return took(m_results.writeResultDescriptions(descriptions, width, n, fullNames));
  }
  bool writeNodeResult(const float* values, int node, int set, int analysed) override {
    return took(m_results.writeNodeResult(values, node, set, analysed));
  }
  int readResultColumn(int set, int quantity, float factor, std::vector<float>& values) override {
    return took(m_results.readResultColumn(set, quantity, factor, values));
  }
  int readResultDescriptions(std::vector<int>& flags, std::vector<std::string>& texts) override {
    return took(m_results.readResultDescriptions(flags, texts));
  }
  int readResultDescriptionTable(std::vector<std::string>& texts) override {
    return took(m_results.readResultDescriptionTable(texts));
  }
  int readResultSelections(std::vector<int>& flags) override {
    return took(m_results.readResultSelections(flags));
  }
  bool copyNodeResult(int from, int to, int set) override {
    return took(m_results.copyNodeResult(from, to, set));
  }
  // Forwarded without took(), as is deleteResults(): the outcome is in the return value and the
  // error code is not updated by these calls.
  int flush() override { return m_results.flush(); }
  int deleteResults() override { return m_results.deleteResults(); }
  bool readAnalysedFlags(std::vector<int>& flags) override {
    return took(m_results.readAnalysedFlags(flags));
  }
  // Returns the layout's result as it is. The flag changes only when that result is 1 and the
  // layout reports fitted values; with any other result it keeps what the caller put in.
  int readDamageForMerge(std::vector<float>& values, bool& notFitted) override;
  bool writeResultTable(const int* flags, int n, const int* analysed, int rows,
                        const float* values, int columns) override {
    return took(m_results.writeResultTable(flags, n, analysed, rows, values, columns));
  }
  int createAnalysisGroup(const unsigned* nodes, int nodeCount, const unsigned* elements,
                          int elementCount, const std::string& name) override {
    return took(m_results.createAnalysisGroup(nodes, nodeCount, elements, elementCount, name));
  }
  int writeElementResultTable(const int* flags, int quantities, const int* analysed, int rows,
                              const float* values, int columns) override {
    return took(
        m_results.writeElementResultTable(flags, quantities, analysed, rows, values, columns));
  }
  int readElementResultValue(int row, float& value) override {
    return took(m_results.readElementResultValue(row, value));
  }
  int readElementResultFirstColumn(std::vector<float>& values) override {
    return took(m_results.readElementResultFirstColumn(values));
  }
  int readElementResultSelections(std::vector<int>& flags) override {
    return took(m_results.readElementResultSelections(flags));
  }
  int readElementResultColumn(int quantity, float factor, std::vector<float>& values,
                              bool byPosition) override {
    return took(m_results.readElementResultColumn(quantity, factor, values, byPosition));
  }
  int readElementResultMatrix(std::vector<float>& out, float factor,
                              const std::vector<int>& quantities) override {
    return took(m_results.readElementResultMatrix(out, factor, quantities));
  }
  // The second argument is fixed to true here, and the interface offers callers no way to choose
  // it.
  bool writeResultAttributes(const ResultAttributes& a) override {
    return took(m_results.writeResultAttributes(a, true));
  }
  int readAnalysisGroupNodes(std::vector<int>& nodes) override {
    return took(m_results.readAnalysisGroupNodes(nodes));
  }
  int readAnalysisGroupElements(std::vector<int>& elements) override {
    return took(m_results.readAnalysisGroupElements(elements));
  }
  int readNodeLabels(std::vector<int>& labels) override {
    return took(m_results.readNodeLabels(labels));
  }
  int readResultColumnByNodeWithMap(int set, int quantity, float factor,
                                    std::vector<float>& values,
                                    std::map<int, int>& analysed) override;
  // Runs the map variant with a scratch map that is dropped afterwards. Calling the layout
  // directly would skip the check that both values and node flags were delivered: ten values
  // without node flags give 0 here.
  int readResultColumnByNode(int set, int quantity, float factor,
                             std::vector<float>& values) override {
    std::map<int, int> analysed;
    return readResultColumnByNodeWithMap(set, quantity, factor, values, analysed);
  }
  int readAnalysedNodeMap(std::map<int, int>& analysed, std::vector<int>& positions,
                          int& rows) override;
  // The positions are read as well and thrown away, because the full read delivers them together
  // with the map. A caller that needs them should use readAnalysedNodeMap and avoid a second read.
  int fillAnalysedNodeMap(std::map<int, int>& analysed, int& rows) override {
    std::vector<int> positions;
    return readAnalysedNodeMap(analysed, positions, rows);
  }
  int compactAnalysedRows(std::vector<int>& rowValues, std::vector<int>& positions, int width,
                          int rows) override {
    return took(m_results.compactAnalysedRows(rowValues, positions, width, rows));
  }
  bool readElementAnalysedFlags(std::vector<int>& flags) override {
    return took(m_results.readElementAnalysedFlags(flags));
  }
  int readResultElementLabels(std::vector<int>& labels) override {
    return took(m_results.readResultElementLabels(labels));
  }
  int readResultNodeLabels(std::vector<int>& labels, int minimumSize) override {
    return took(m_results.readResultNodeLabels(labels, minimumSize));
  }
  // The other file is taken read-only from the registry and stays registered.
  bool copyStructureFrom(const std::string& path) override;
  // Rows of the last read that delivered rows.
  int readResultMatrix(std::vector<float>& out, float factor, const std::vector<int>& quantities,
                       int& set, bool& fromSet1) override {
    return took(m_results.readResultMatrix(out, factor, quantities, set, fromSet1, true));
  }
  bool writeResultsDoubleAttribute(const char* name, double value) override {
    return took(m_results.writeResultsDoubleAttribute(name, value));
  }
  bool writeResultsFloatAttribute(const char* name, float value) override {
    return took(m_results.writeResultsFloatAttribute(name, value));
  }
  bool writeResultsIntAttribute(const char* name, int value) override {
    return took(m_results.writeResultsIntAttribute(name, value));
  }
  // The width is passed along with the text, and nothing at this level compares it with the length
  // of value.
  bool writeResultsStringAttribute(const char* name, const std::string& value,
                                   int width) override {
    return took(m_results.writeResultsStringAttribute(name, value, width));
  }
  // Goes straight to the layout. Wrapping this or the next two readers in took() would let a
  // failed attribute read replace the recorded error.
  bool readResultsFloatAttribute(const char* name, float& out) override {
    return m_results.readResultsFloatAttribute(name, out);
  }
  bool readResultsIntAttribute(const char* name, int& out) override {
    return m_results.readResultsIntAttribute(name, out);
  }
  bool readResultsStringAttribute(const char* name, std::string& out) override {
    return m_results.readResultsStringAttribute(name, out);
  }
  int readAnalysedNodeIndices(std::vector<int>& positions, int& nodeCount, int& rows) override {
    // Any non-zero result of the layout becomes 1. Callers can therefore compare with 1, and they
    // take the sizes from nodeCount and rows.
    return took(m_results.readAnalysedNodeIndices(positions, nodeCount, rows)) ? 1 : 0;
  }
  void closeElementSpace() override {}
  // 1 when the file did not open, else the last failure recorded by a slot.
  int getErrorCode() override { return m_error; }
  // Not part of CKrsResults, so only code holding the concrete class can get the text. The
  // reference follows the member: it shows the new text after the next recorded failure and ends
  // with the object, so copy the string to keep it.
  const std::string& errorText() const { return m_why; }

  int readMaterial(int index, KrsMaterial& m) override;
  int writeMaterial(int number, const KrsMaterial& m) override;
  int writeWeldSurvivalProbabilities(const float* values, unsigned count) override;
  int readWeldSurvivalProbabilities(std::vector<float>& values) override;
  // Like getMaterialCount, this asks the file directly and records no error.
  bool hasResults() override;
  int getMaterialCount() override;
  // From here on the info, critical and detailed slots return the layout's value without took().
  // Their failures do not show in getErrorCode(), so a caller must check each return value.
  int writeWeldDetailedInfo(const WeldDetailedRows& rows, int maxRows) override {
    return m_info.writeWeldDetailedInfo(rows, maxRows);
  }
  int writeSpotDetailedInfo(const std::vector<CSpotNodeInfo>& nodes, int assessMethod) override {
    return m_info.writeSpotDetailedInfo(nodes, assessMethod);
  }
  int writeDetailedInfoNodes(const std::vector<DetailedInfoNode>& nodes, int size) override {
    return m_info.writeDetailedInfoNodes(nodes, size);
  }
  int readDetailedInfoNodes(std::vector<int>& labels, std::vector<int>& kinds,
                            std::vector<int>& indices) override {
    return m_info.readDetailedInfoNodes(labels, kinds, indices);
  }
  int readWeldElementTypes(int label, int& type, std::string& position) override {
    return m_info.readWeldElementTypes(label, type, position);
  }
  int readWeldDetailedInfo(int row, std::vector<std::string>& lines) override {
    return m_info.readWeldDetailedInfo(row, lines);
  }
  int readWeldNodes(std::vector<int>& labels) override { return m_info.readWeldNodes(labels); }
  int readSpotDetailedInfo(int row, CSpotNodeInfo& out) override {
    return m_info.readSpotDetailedInfo(row, out);
  }
  int readSpotNodes(std::vector<int>& labels) override { return m_info.readSpotNodes(labels); }
  // The three has... slots answer a question and record nothing, so they can be called before a
  // read without changing the error state.
  bool hasCritical() override { return m_critical.hasCritical(); }
  bool hasCriticalRainflow() override { return m_critical.hasCriticalRainflow(); }
  bool hasCriticalEquivalentStress() override { return m_critical.hasCriticalEquivalentStress(); }
  int writeCriticalEquivalentStress(const float* values, int n, int stressType) override {
    return m_critical.writeCriticalEquivalentStress(values, n, stressType);
  }
  int readCriticalEquivalentStress(std::vector<float>& values, int& stressType) override {
    return m_critical.readCriticalEquivalentStress(values, stressType);
  }
  // The array bound is lost in the call, so the layout also receives params as a bare pointer and
  // cannot check its length from the type.
  int writeCriticalSnCurve(const float params[5], int count, const float* x,
                           const float* y) override {
    return m_critical.writeCriticalSnCurve(params, count, x, y);
  }
  int readCriticalSnCurve(float params[5], std::vector<float>& x, std::vector<float>& y) override {
    return m_critical.readCriticalSnCurve(params, x, y);
  }
  int writeCriticalHaigh(int h, const float* hx, const float* hy, int a, const float* apx,
                         const float* apy, float critX, float critY) override {
    return m_critical.writeCriticalHaigh(h, hx, hy, a, apx, apy, critX, critY);
  }
  int readCriticalHaigh(std::vector<float>& hx, std::vector<float>& hy, std::vector<float>& apx,
                        std::vector<float>& apy, float& critX, float& critY) override {
    return m_critical.readCriticalHaigh(hx, hy, apx, apy, critX, critY);
  }
  int writeCriticalNode(const CriticalNode& n) override { return m_critical.writeCriticalNode(n); }
  int readCriticalNode(CriticalNode& n) override { return m_critical.readCriticalNode(n); }
  int writeCriticalWeldStress(const CriticalWeldStress& w) override {
    return m_critical.writeCriticalWeldStress(w);
  }
  int readCriticalWeldStress(CriticalWeldStress& w) override {
    return m_critical.readCriticalWeldStress(w);
  }
  int writeCriticalDamageParts(float mechanical, float environmental, float creep) override {
    return m_critical.writeCriticalDamageParts(mechanical, environmental, creep);
  }
  int readCriticalDamageParts(float& mechanical, float& environmental, float& creep) override {
    return m_critical.readCriticalDamageParts(mechanical, environmental, creep);
  }
  int writeCriticalNotchStress(float total, float limit, float gradient) override {
    return m_critical.writeCriticalNotchStress(total, limit, gradient);
  }
  int readCriticalNotchStress(float& total, float& limit, float& gradient) override {
    return m_critical.readCriticalNotchStress(total, limit, gradient);
  }
  int writeCriticalMultiaxiality(const CriticalMultiaxiality& m) override {
    return m_critical.writeCriticalMultiaxiality(m);
  }
  int readCriticalMultiaxiality(CriticalMultiaxiality& m) override {
    return m_critical.readCriticalMultiaxiality(m);
  }
  int writeCriticalResiduum(const CriticalRainflow& r) override {
    return m_critical.writeCriticalResiduum(r);
  }
  int readCriticalRainflow(CriticalRainflow& r) override {
    return m_critical.readCriticalRainflow(r);
  }
  int writeCriticalRainflow(const CriticalRainflow& r) override {
    return m_critical.writeCriticalRainflow(r);
  }
  // Goes to m_detailed and not to m_critical, in spite of its place in the list.
  int writeHistogramGroupLabel(int label) override {
    return m_detailed.writeHistogramGroupLabel(label);
  }
  int createDetailedResults(int groupId, int columns, int channels) override {
    return m_detailed.createDetailedResults(groupId, columns, channels);
  }
  bool hasDetailedResults() override { return m_detailed.hasDetailedResults(); }
  bool isDetailedResultNode(int label) override { return m_detailed.isDetailedResultNode(label); }
  int readDetailedStressType(int label, int& v) override {
    return m_detailed.readDetailedStressType(label, v);
  }
  int writeDetailedStressType(int label, const int* v) override {
    return m_detailed.writeDetailedStressType(label, v);
  }
  int readDetailedCriticalPosition(int label, int& v) override {
    return m_detailed.readDetailedCriticalPosition(label, v);
  }
  int readDetailedResultNodes(std::vector<int>& labels) override {
    return m_detailed.readDetailedResultNodes(labels);
  }
  int writeDetailedSnCurve(int label, const float params[5], int count, const float* x,
                           const float* y) override {
    return m_detailed.writeDetailedSnCurve(label, params, count, x, y);
  }
  int readDetailedSnCurve(int label, float params[5], std::vector<float>& x,
                          std::vector<float>& y) override {
    return m_detailed.readDetailedSnCurve(label, params, x, y);
  }
  // All the arrays and the critical point are handed on as pointers that are not copied here, so
  // they must stay valid until the call returns.
  int writeDetailedHaigh(int label, int h, const float* hx, const float* hy, int a,
                         const float* apx, const float* apy, const float* critX,
                         const float* critY) override {
    return m_detailed.writeDetailedHaigh(label, h, hx, hy, a, apx, apy, critX, critY);
  }
  int readDetailedHaigh(int label, DetailedHaigh& out) override {
    return m_detailed.readDetailedHaigh(label, out);
  }
  int writeDetailedMaterialIndex(int label, const int* v) override {
    return m_detailed.writeDetailedMaterialIndex(label, v);
  }
  int readDetailedMaterialIndices(std::vector<int>& v) override {
    return m_detailed.readDetailedMaterialIndices(v);
  }
  int readDetailedMaterialIndex(int label, int& v) override {
    return m_detailed.readDetailedMaterialIndex(label, v);
  }
  int readDetailedEquivalentStress(int label, std::vector<float>& v) override {
    return m_detailed.readDetailedEquivalentStress(label, v);
  }
  // The vector and both dimensions are variables of the caller that the layout fills directly;
  // nothing is checked or converted on the way.
  int readDetailedEquivalentStresses(std::vector<float>& m, int& columns, int& rows) override {
    return m_detailed.readDetailedEquivalentStresses(m, columns, rows);
  }
  int readDetailedPartDamage(int label, std::vector<float>& v) override {
    return m_detailed.readDetailedPartDamage(label, v);
  }
  int readDetailedPartDamages(std::vector<float>& m, int& columns, int& rows) override {
    return m_detailed.readDetailedPartDamages(m, columns, rows);
  }
  int writeDetailedEquivalentStress(int label, int n, const float* v) override {
    return m_detailed.writeDetailedEquivalentStress(label, n, v);
  }
  int writeDetailedPartDamage(int label, int n, const float* v) override {
    return m_detailed.writeDetailedPartDamage(label, n, v);
  }
  // The spectral lines belong to m_critical, for writing here and for reading below. Keep the pair
  // on the same layout object, or a read would look in a different place from the write.
  int writeSpectralLines(const float* lines, int count) override {
    return m_critical.writeSpectralLines(lines, count);
  }
  int readSpectralLines(std::vector<float>& lines) override {
    return m_critical.readSpectralLines(lines);
  }
  int readDetailedCus(std::vector<float>& m, int& columns, int& rows) override {
    return m_detailed.readDetailedCus(m, columns, rows);
  }
  int readDetailedCms(std::vector<float>& m, int& columns, int& rows) override {
    return m_detailed.readDetailedCms(m, columns, rows);
  }
  // The critical position comes last, after the array, while n stands before it; both are ints, so
  // mixing them up still compiles.
  int writeDetailedCus(int label, int n, const float* v, int criticalPosition) override {
    return m_detailed.writeDetailedCus(label, n, v, criticalPosition);
  }
  int writeDetailedCms(int label, int n, const float* v) override {
    return m_detailed.writeDetailedCms(label, n, v);
  }

 private:
  // After construction this is the one place that changes the error state. Code and text are
  // replaced together so that they describe the same failure, and just the latest is kept: a
  // failure with code 3 followed by one with code 5 leaves 5.
  int failed(const layout::Status& st);
  // The result-set layout's failure of this call becomes the object's error code.
  template <typename R>
  R took(R r) {
    // The result r is returned unchanged whether or not a failure is recorded. A call that
    // delivers something can therefore still leave an error code behind, and R lets the same
    // helper serve the bool and the int slots.
    if (m_results.failed()) failed(m_results.take());
    return r;
  }
  // An unusable file gets a closed stand-in, so every slot fails quietly instead of crashing.
  static std::shared_ptr<Hdf5File> fileOf(const KrsSharedFile& shared, const std::string& path);

  // Must stay above m_file, whose initialiser reads it. As the first member it is also destroyed
  // last.
  KrsSharedFile m_;
  // Not null once constructed, because fileOf gives either the shared file or a newly made object.
  // The slots rely on this and dereference it without a test.
  std::shared_ptr<Hdf5File> m_file;
  // This layout and the next two are built from the shared pointer itself, so m_file has to be
  // initialised before them.
  Hdf5CriticalResults m_critical;
  Hdf5DetailedResults m_detailed;
  Hdf5DetailedInfo m_info;
  // Built from *m_file, a plain reference that carries no ownership. Keep it below m_file: members
  // are destroyed in reverse order, so the layout goes before this object's hold on the file does.
  ResultSetsLayout m_results;
  // Stays 0 until the constructor finds the file unusable or failed() stores a status.
  int m_error = 0;
  // Belongs to the code above and is written wherever that is written; empty as long as no failure
  // has been recorded.
  std::string m_why;
};

}  // namespace kv::krs
