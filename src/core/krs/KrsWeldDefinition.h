#pragma once
// The weld definition of a results file: the seams the analysis assessed and the weld database
// it used, with the weld-definition file's name at the structure.
//
//   /WeldDefinition                 string attribute WELD_DBS_NAME
//   /WeldDefinition/Seams/%08d      seam i: NAME (25 bytes, cut or zero-filled), WELDSEAM_TYPE,
//                                   GEN_WELD_FINISH (float), ASSESSMENT, WELDPOSITION, ROTATION,
//                                   NUM_BASE_NODES; unsigned NODE_INDICES, NODE_LABELS,
//                                   NODE_COLORS {nodes}, ELEM_INDICES, ELEM_LABELS, ELEM_MAT
//                                   {elements}; float SSZ_GEOM_PARAMS, SSZ_KERBF_PARAMS when not
//                                   empty
//   /Structure                      string attribute WDF_NAME
#include <string>
#include <vector>

#include "core/krs/KrsLayout.h"
#include "core/krs/KrsSharedFile.h"

namespace kv::krs {

struct WeldSeam {
  std::string name;
  int type = 0;
  int baseNodes = 0;
  std::vector<unsigned> nodeIndices, nodeLabels, nodeColors;
  std::vector<unsigned> elementIndices, elementLabels, elementMaterials;
  std::vector<float> geometryParams, notchParams;
  float finish = 0;
  int assessment = 0;
  int position = 0;
  int rotation = 0;
};

namespace layout {

// Replaces "/WeldDefinition". The status: 0, or 2 group, 3 dataspace, 4 dataset (the first
// failure; the remaining seams are still worked through); 6 when a seam's node or element lists
// differ in length.
int writeWeldDefinition(Hdf5File& f, const std::vector<WeldSeam>& seams, const std::string& dbsName,
                        std::string& why);
// The seams in name order. 0; 4 when a seam lacks its lists or their extents disagree, `seams`
// then holding the seams read before it. A seam without SSZ_GEOM_PARAMS leaves status 4 in
// `status` and is read on.
int readWeldDefinition(Hdf5File& f, std::vector<WeldSeam>& seams, int& status, std::string& why);
int seamCount(Hdf5File& f);
// One entry per seam in name order; a seam without the attribute keeps the default value.
void readSeamStringAttribute(Hdf5File& f, const char* name, std::vector<std::string>& out);
void readSeamIntAttribute(Hdf5File& f, const char* name, std::vector<int>& out);
void readSeamFloatAttribute(Hdf5File& f, const char* name, std::vector<float>& out);
bool setWdfName(Hdf5File& f, const std::string& name);
std::string weldDbsName(Hdf5File& f);

}  // namespace layout

class CWdfWeldDefinition {
 public:
  virtual ~CWdfWeldDefinition() = default;
  // True when a failure was recorded (see getStatus), false on success.
  virtual bool writeWeldDefinition(const std::vector<WeldSeam>& seams,
                                   const std::string& dbsName) = 0;
  // 0 read, 4 failed (the seams read before the failure are kept).
  virtual int readWeldDefinition(std::vector<WeldSeam>& seams) = 0;
  virtual void setWdfName(const std::string& name) = 0;
  virtual std::string getWeldDbsName() = 0;
  virtual void readSeamStringAttribute(const char* name, std::vector<std::string>& out) = 0;
  virtual void readSeamFlagAttribute(const char* name, std::vector<bool>& out) = 0;
  virtual void readSeamIntAttribute(const char* name, std::vector<int>& out) = 0;
  virtual void readSeamFloatAttribute(const char* name, std::vector<float>& out) = 0;
  virtual int getSeamCount() = 0;
};

class CWdfWeldDefinitionCImpl : public CWdfWeldDefinition {
 public:
  CWdfWeldDefinitionCImpl(const std::string& path, bool write, bool create)
      : m_(path, write, create), m_status(m_.usable() ? 0 : 1) {}

  // 0, 1 the file did not open, 2 group, 3 dataspace, 4 dataset or seam read, 6 lists disagree.
  int getStatus() const { return m_status; }
  const std::string& errorText() const { return m_why; }

  bool writeWeldDefinition(const std::vector<WeldSeam>& seams, const std::string& dbsName) override;
  int readWeldDefinition(std::vector<WeldSeam>& seams) override;
  void setWdfName(const std::string& name) override;
  std::string getWeldDbsName() override;
  void readSeamStringAttribute(const char* name, std::vector<std::string>& out) override;
  void readSeamFlagAttribute(const char* name, std::vector<bool>& out) override;
  void readSeamIntAttribute(const char* name, std::vector<int>& out) override;
  void readSeamFloatAttribute(const char* name, std::vector<float>& out) override;
  int getSeamCount() override;

 private:
  KrsSharedFile m_;
  int m_status;
  std::string m_why;
};

}  // namespace kv::krs
