#pragma once
// The virtual strain gauges of a results file ("/Strain"): per gauge its label, name, type,
// number of sides and of time steps, its time values, a five-dimensional history and a separate
// array of six-component stress tensors.
//
//   /Strain                      group
//   /Strain/FHIST                float {G, S, A, B, T}   (the second index is the side)
//   /Strain/TIMESTEPS            float {G, T}
//   /Strain/SIDES_PER_GAGE       int {G}      made empty, filled by its own writer
//   /Strain/GAGE_LABEL           int {G}
//   /Strain/GAGE_NAME            fixed strings of the caller's name length {G}
//   /Strain/GAGE_TYPE            int {G}
//   /Strain/GAGE_NUMBER_STEPS    int {G}      made empty, filled by its own writer
//   /Strain/GAGE_RESULTTYPE      int {1}
//   /Strain/STRESS               float {G, P, Q, 6}, made by createStress
//
// The extents S, A, B, P, Q and the type codes are stored as the caller gives them. Every
// operation reports its failures (false, with a code and a text): an index outside the extents,
// a missing dataset, a dataset of another kind.
#include <string>
#include <vector>

#include "core/krs/KrsLayout.h"
#include "core/krs/KrsSharedFile.h"

namespace kv::krs {

struct StrainDims {
  int g = 0, s = 0, a = 0, b = 0, t = 0;
};

namespace layout {

bool hasStrain(const Hdf5File& f);
// `names` holds the G names one after the other, nameLength bytes each; labels and types G ints.
bool createStrain(Hdf5File& f, const StrainDims& d, const char* names, int nameLength,
                  const int* labels, const int* types, int resultType, Status& st);
// Names read as strings of nameLength bytes (trailing NULs dropped).
bool readGageInfo(Hdf5File& f, int nameLength, std::vector<std::string>& names,
                  std::vector<int>& labels, std::vector<int>& types, std::vector<int>& sides,
                  Status& st);
bool readResultType(Hdf5File& f, int& resultType, Status& st);
bool getHistoryDims(Hdf5File& f, StrainDims& d, Status& st);
// A whole int list of G values ("GAGE_NUMBER_STEPS", "SIDES_PER_GAGE").
bool writeGageInts(Hdf5File& f, const char* name, const int* values, Status& st);
bool readGageInts(Hdf5File& f, const char* name, std::vector<int>& values, Status& st);
// The A x B x T block of one gauge and side (order a, b, t).
bool writeGageHistory(Hdf5File& f, int gage, int side, const float* block, Status& st);
bool readGageHistory(Hdf5File& f, int gage, int side, std::vector<float>& block, Status& st);
bool readGageSeries(Hdf5File& f, int gage, int side, int a, int b, std::vector<float>& series,
                    Status& st);
bool writeTimeSteps(Hdf5File& f, int gage, const float* times, Status& st);
bool readTimeSteps(Hdf5File& f, int gage, std::vector<float>& times, Status& st);
bool createStrainStress(Hdf5File& f, int g, int p, int q, Status& st);
// The Q x 6 values at (gage, p).
bool writeStrainStress(Hdf5File& f, int gage, int p, const float* values, Status& st);
bool readStrainStress(Hdf5File& f, int gage, int p, std::vector<float>& values, Status& st);
// The six values at (gage, p, q).
bool readStrainStressTensor(Hdf5File& f, int gage, int p, int q, float tensor[6], Status& st);

}  // namespace layout

inline constexpr const char* kGageNumberSteps = "GAGE_NUMBER_STEPS";
inline constexpr const char* kSidesPerGage = "SIDES_PER_GAGE";

class CKrsStrain {
 public:
  virtual ~CKrsStrain() = default;
  virtual bool createStrain(int g, int s, int a, int b, int t, const char* names, int nameLength,
                            const int* labels, const int* types, int resultType) = 0;
  virtual bool readGageInfo(std::vector<std::string>& names, int nameLength,
                            std::vector<int>& labels, std::vector<int>& types,
                            std::vector<int>& sidesPerGage) = 0;
  virtual bool readResultType(int& resultType) = 0;
  virtual bool getHistoryExtent(int& b) = 0;
  virtual bool writeNumberOfSteps(const int* steps) = 0;
  virtual bool readNumberOfSteps(std::vector<int>& steps) = 0;
  virtual bool writeSidesPerGage(const int* sides) = 0;
  virtual bool readSidesPerGage(std::vector<int>& sides) = 0;
  virtual bool writeGageHistory(int gage, int side, const float* history) = 0;
  virtual bool writeTimeSteps(int gage, const float* times) = 0;
  virtual bool readTimeSteps(int gage, std::vector<float>& times) = 0;
  virtual bool getHistoryDims(int& g, int& s, int& a, int& b, int& t) = 0;
  virtual bool readGageHistory(int gage, int side, std::vector<float>& history) = 0;
  virtual bool readGageSeries(int gage, int side, int a, int b, std::vector<float>& series) = 0;
  virtual bool createStress(int g, int p, int q) = 0;
  virtual bool writeStress(int gage, int p, const float* values) = 0;
  virtual bool readStress(int gage, int p, std::vector<float>& values) = 0;
  virtual bool readStressTensor(int gage, int p, int q, float tensor[6]) = 0;
  virtual bool hasStrain() = 0;
};

// The strain gauges over the core interface; the file is the path's shared one from the registry.
class CKrsStrainCImpl : public CKrsStrain {
 public:
  CKrsStrainCImpl(const std::string& path, bool write, bool create) : m_(path, write, create) {}

  int getErrorCode() const { return m_.status.code; }
  const std::string& errorText() const { return m_.status.text; }

  bool createStrain(int g, int s, int a, int b, int t, const char* names, int nameLength,
                    const int* labels, const int* types, int resultType) override;
  bool readGageInfo(std::vector<std::string>& names, int nameLength, std::vector<int>& labels,
                    std::vector<int>& types, std::vector<int>& sidesPerGage) override;
  bool readResultType(int& resultType) override;
  bool getHistoryExtent(int& b) override;
  bool writeNumberOfSteps(const int* steps) override;
  bool readNumberOfSteps(std::vector<int>& steps) override;
  bool writeSidesPerGage(const int* sides) override;
  bool readSidesPerGage(std::vector<int>& sides) override;
  bool writeGageHistory(int gage, int side, const float* history) override;
  bool writeTimeSteps(int gage, const float* times) override;
  bool readTimeSteps(int gage, std::vector<float>& times) override;
  bool getHistoryDims(int& g, int& s, int& a, int& b, int& t) override;
  bool readGageHistory(int gage, int side, std::vector<float>& history) override;
  bool readGageSeries(int gage, int side, int a, int b, std::vector<float>& series) override;
  bool createStress(int g, int p, int q) override;
  bool writeStress(int gage, int p, const float* values) override;
  bool readStress(int gage, int p, std::vector<float>& values) override;
  bool readStressTensor(int gage, int p, int q, float tensor[6]) override;
  bool hasStrain() override;

 private:
  KrsSharedFile m_;
};

}  // namespace kv::krs
