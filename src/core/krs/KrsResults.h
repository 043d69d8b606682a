#pragma once
// The results interface of a results file and its implementation over the core interface: the
// materials and weld database, the detailed info of weld and spot nodes, the critical results
// and the detailed results, each slot forwarding to the layout operation of the same name. The
// file is the path's shared object from the registry; it closes when its last holder lets go,
// so deleting one results object leaves the others on the path working.
#include <memory>
#include <string>
#include <vector>

#include "core/krs/KrsCritical.h"
#include "core/krs/KrsDetailed.h"
#include "core/krs/KrsDetailedInfo.h"
#include "core/krs/KrsMaterials.h"
#include "core/krs/KrsSharedFile.h"

namespace kv::krs {

class CKrsResults {
 public:
  virtual ~CKrsResults() = default;
  virtual void initialize() = 0;
  virtual void closeElementSpace() = 0;
  virtual int getErrorCode() = 0;
  virtual int readMaterial(int index, KrsMaterial& m) = 0;
  virtual int writeMaterial(int number, const KrsMaterial& m) = 0;
  virtual int writeWeldSurvivalProbabilities(const float* values, unsigned count) = 0;
  virtual int readWeldSurvivalProbabilities(std::vector<float>& values) = 0;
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
  virtual int writeCriticalSnCurve(const float params[5], int count, const float* x,
                                   const float* y) = 0;
  virtual int readCriticalSnCurve(float params[5], std::vector<float>& x,
                                  std::vector<float>& y) = 0;
  virtual int writeCriticalHaigh(int h, const float* hx, const float* hy, int a, const float* apx,
                                 const float* apy, float critX, float critY) = 0;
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
  virtual int writeCriticalResiduum(const CriticalRainflow& r) = 0;
  virtual int readCriticalRainflow(CriticalRainflow& r) = 0;
  virtual int writeCriticalRainflow(const CriticalRainflow& r) = 0;
  virtual int writeHistogramGroupLabel(int label) = 0;
  virtual int createDetailedResults(int groupId, int columns, int channels) = 0;
  virtual bool hasDetailedResults() = 0;
  virtual bool isDetailedResultNode(int label) = 0;
  virtual int readDetailedStressType(int label, int& v) = 0;
  virtual int writeDetailedStressType(int label, const int* v) = 0;
  virtual int readDetailedCriticalPosition(int label, int& v) = 0;
  virtual int readDetailedResultNodes(std::vector<int>& labels) = 0;
  virtual int writeDetailedSnCurve(int label, const float params[5], int count, const float* x,
                                   const float* y) = 0;
  virtual int readDetailedSnCurve(int label, float params[5], std::vector<float>& x,
                                  std::vector<float>& y) = 0;
  virtual int writeDetailedHaigh(int label, int h, const float* hx, const float* hy, int a,
                                 const float* apx, const float* apy, const float* critX,
                                 const float* critY) = 0;
  virtual int readDetailedHaigh(int label, DetailedHaigh& out) = 0;
  virtual int writeDetailedMaterialIndex(int label, const int* v) = 0;
  virtual int readDetailedMaterialIndices(std::vector<int>& v) = 0;
  virtual int readDetailedMaterialIndex(int label, int& v) = 0;
  virtual int readDetailedEquivalentStress(int label, std::vector<float>& v) = 0;
  virtual int readDetailedEquivalentStresses(std::vector<float>& m, int& columns, int& rows) = 0;
  virtual int readDetailedPartDamage(int label, std::vector<float>& v) = 0;
  virtual int readDetailedPartDamages(std::vector<float>& m, int& columns, int& rows) = 0;
  virtual int writeDetailedEquivalentStress(int label, int n, const float* v) = 0;
  virtual int writeDetailedPartDamage(int label, int n, const float* v) = 0;
  virtual int writeSpectralLines(const float* lines, int count) = 0;
  virtual int readSpectralLines(std::vector<float>& lines) = 0;
  virtual int readDetailedCus(std::vector<float>& m, int& columns, int& rows) = 0;
  virtual int readDetailedCms(std::vector<float>& m, int& columns, int& rows) = 0;
  virtual int writeDetailedCus(int label, int n, const float* v, int criticalPosition) = 0;
  virtual int writeDetailedCms(int label, int n, const float* v) = 0;
};

class CKrsResultsCImpl : public CKrsResults {
 public:
  CKrsResultsCImpl(const std::string& path, bool write, bool create);

  // Nothing to prepare, and no element selection is ever made: both do nothing.
  void initialize() override {}
  void closeElementSpace() override {}
  // 1 when the file did not open, else the last failure of the materials and weld database.
  int getErrorCode() override { return m_error; }
  const std::string& errorText() const { return m_why; }

  int readMaterial(int index, KrsMaterial& m) override;
  int writeMaterial(int number, const KrsMaterial& m) override;
  int writeWeldSurvivalProbabilities(const float* values, unsigned count) override;
  int readWeldSurvivalProbabilities(std::vector<float>& values) override;
  bool hasResults() override;
  int getMaterialCount() override;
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
  bool hasCritical() override { return m_critical.hasCritical(); }
  bool hasCriticalRainflow() override { return m_critical.hasCriticalRainflow(); }
  bool hasCriticalEquivalentStress() override { return m_critical.hasCriticalEquivalentStress(); }
  int writeCriticalEquivalentStress(const float* values, int n, int stressType) override {
    return m_critical.writeCriticalEquivalentStress(values, n, stressType);
  }
  int readCriticalEquivalentStress(std::vector<float>& values, int& stressType) override {
    return m_critical.readCriticalEquivalentStress(values, stressType);
  }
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
  int writeDetailedCus(int label, int n, const float* v, int criticalPosition) override {
    return m_detailed.writeDetailedCus(label, n, v, criticalPosition);
  }
  int writeDetailedCms(int label, int n, const float* v) override {
    return m_detailed.writeDetailedCms(label, n, v);
  }

 private:
  int failed(const layout::Status& st);
  // An unusable file gets a closed stand-in, so every slot fails quietly instead of crashing.
  static std::shared_ptr<Hdf5File> fileOf(const KrsSharedFile& shared, const std::string& path);

  KrsSharedFile m_;
  std::shared_ptr<Hdf5File> m_file;
  Hdf5CriticalResults m_critical;
  Hdf5DetailedResults m_detailed;
  Hdf5DetailedInfo m_info;
  int m_error = 0;
  std::string m_why;
};

}  // namespace kv::krs
