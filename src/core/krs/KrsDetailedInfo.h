#pragma once
// The detailed information of weld and spot nodes ("/Results/DetailedInfo", MERGETYP 2):
//
//   Nodes/Weld   DAMSAFEFACT ("Damage Factor" when MINTYP of "/Results" is 1 to 3, else "Safety
//                Factor"), MOSTIMPORTELEMLAB, MOSTIMPORTELEMTYP, POSITION (fixed strings),
//                NOTCHFACT, NODATTR {n}, CRITSEAM {n, 2}: chunked {n} with maximum {m}, each with
//                its string attribute NAME; NODES, the weld node labels
//   Nodes/Spot   attribute ASSESS_METHOD; ASSESSED_ELEMENTS (variable-length unsigned),
//                SPOT_METHOD, JOINT_IND, CENTERLAB, VECTX/Y/Z, CRITNODLAB, LOCATION, ANGLE,
//                CRITELEMLAB, PROPID {k}, unlimited; NODES, the spot node labels
#include <memory>
#include <string>
#include <vector>

#include "core/krs/Hdf5Access.h"
#include "core/krs/KrsLayout.h"
#include "core/krs/KrsSpotNode.h"

namespace kv::krs {

// The seam-weld rows, one entry per weld node in each list.
struct WeldDetailedRows {
  std::vector<float> damageOrSafety;
  std::vector<int> elementLabels, elementTypes;
  std::vector<std::string> positions;
  int positionSize = 0;  // bytes per stored position text
  std::vector<float> notchFactors;
  std::vector<int> nodeAttributes, seamFrom, seamTo;
};

// One node of the node lists: kind 1 seam weld, 2 spot weld (others are ignored).
struct DetailedInfoNode {
  int label = 0;
  int kind = 0;
};

class DetailedInfoLayout {
 public:
  explicit DetailedInfoLayout(Hdf5File& f) : m_file(f) {}

  int getErrorCode() const { return m_error; }
  const std::string& errorText() const { return m_why; }
  void clearError() {
    m_error = 0;
    m_why.clear();
  }

  // n on success, else the error code (2 group, 3 dataspace, 4 dataset, 6 the lists differ in
  // length); maxRows below n is a dataspace failure.
  int writeWeldDetailedInfo(const WeldDetailedRows& rows, int maxRows);
  // k on success, 0 for an empty list or on failure. Replaces the Spot group.
  int writeSpotDetailedInfo(const std::vector<CSpotNodeInfo>& nodes, int assessMethod);
  // The weld and spot node labels; the maximum extents are at least the counts. 1, or 0 with
  // error 5 (no Nodes group), 3 or 4.
  int writeDetailedInfoNodes(const std::vector<DetailedInfoNode>& nodes, int size);
  // Weld labels (kind 1, index in the weld list), then spot labels (kind 2); returns the count.
  int readDetailedInfoNodes(std::vector<int>& labels, std::vector<int>& kinds,
                            std::vector<int>& indices);
  int readWeldNodes(std::vector<int>& labels);
  int readSpotNodes(std::vector<int>& labels);
  // 1 found; 0 without Weld group or for a label that is not a weld node; -1 without weld nodes.
  int readWeldElementTypes(int label, int& type, std::string& position);
  // One line per named dataset of the Weld group: NAME ": " and the row's values joined by ",".
  int readWeldDetailedInfo(int row, std::vector<std::string>& lines);
  // 1, or 0 without Spot group or for a row outside it.
  int readSpotDetailedInfo(int row, CSpotNodeInfo& out);
  bool hasDetailedInfoNodes() const { return m_file.pathExists("/Results/DetailedInfo/Nodes/"); }

 private:
  int fail(int code, std::string why);

  Hdf5File& m_file;
  int m_error = 0;
  std::string m_why;
};

// The detailed-info accessor of the results interface, over a shared file.
class Hdf5DetailedInfo : public DetailedInfoLayout {
 public:
  explicit Hdf5DetailedInfo(std::shared_ptr<Hdf5File> file)
      : DetailedInfoLayout(*file), m_holder(std::move(file)) {}

 private:
  std::shared_ptr<Hdf5File> m_holder;
};

}  // namespace kv::krs
