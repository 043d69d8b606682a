#pragma once
// A material file (*.kvd): one material per file, a fixed-column text of up to three kinds of
// data sets, each framed by "    -1" lines and named by its set number: 201 the title, 218 the
// strength data, 223 a group of S-N curves. Texts are UTF-8 in memory and Windows-1252 in the
// file; lines end in CR LF.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kTitleSet = 201;
inline constexpr int kStrengthSet = 218;
inline constexpr int kSnCurveSet = 223;
// Sets of one kind a file holds (slots 0-9) and curves an S-N set holds (slots 0-19).
inline constexpr int kMaterialSlots = 10;
inline constexpr int kCurveSlots = 20;
// The most points of a multilinear elastic modulus a file may claim; a count beyond it is a
// damaged file, not a material.
inline constexpr int kMaxMaterialPoints = 100000;

// Set 201.
class DTitel {
 public:
  virtual ~DTitel() = default;
  std::string heading;         // 17 characters in the file
  std::string version;         // 3
  std::string title;           // 80
  std::string storageDate;     // as read: day-month-year
  std::string storageTime;     // as read
  std::string originFile;      // 80
  std::string additionalText;  // 80
};

// The static strength values of one loading kind.
struct DStrengthValues {
  double ultimate = 0;     // ultimate strength [N/mm²]
  double yield = 0;        // 0.2 % proof stress [N/mm²]
  double pulsating = 0;    // pulsating fatigue strength [N/mm²]
  double alternating = 0;  // alternating fatigue strength [N/mm²]
  double thickness = 0;    // specimen thickness [mm]
};

// Set 218.
class DFestigkeitsdaten {
 public:
  virtual ~DFestigkeitsdaten() = default;
  // Replaces the points of the multilinear elastic modulus; the count follows the arrays.
  void SetPoints(std::vector<double> stress, std::vector<double> strain);

  std::string designation;      // 20
  std::string additionalText;   // 60, the specimen description
  std::string remark;           // 80
  std::string sourceReference;  // 80
  double poissonRatio = 0, specificMass = 0, thermalExpansion = 0;
  int pointCount = 0;     // n, the value pairs of the multilinear elastic modulus
  int materialClass = 0;  // a code of MaterialClassCodes()
  double specimenTemperature = 0, surfaceRoughness = 0, survivalProbability = 0;
  // Linear static data.
  std::array<double, 3> staticModulus{};  // x, y, z [N/mm²]
  double staticHardeningCoefficient = 0, staticHardeningExponent = 0, staticShearModulus = 0;
  double elongationA5 = 0, brinellHardness = 0;
  // Bilinear elastic modulus.
  double initialModulus = 0, uniaxialYieldStrength = 0, tangentModulus = 0;
  // Multilinear elastic modulus: n points each, in point order.
  std::vector<double> stress, strain;
  // Linear cyclic data.
  std::array<double, 3> cyclicModulus{};
  double cyclicHardeningCoefficient = 0, cyclicHardeningExponent = 0, cyclicShearModulus = 0;
  // Cyclically stabilised data.
  double cyclicK = 0, cyclicN = 0, fatigueStrengthCoefficient = 0, exponentB = 0;
  double ductilityCoefficient = 0, exponentC = 0, referenceTemperature = 0;
  // Statistics.
  double logStdDeviation = 0, multipleOfS = 0, scatterT = 0;
  // Tension, compression, bending, torsion.
  std::array<DStrengthValues, 4> strength{};
};

// One S-N curve.
class DWLDaten {
 public:
  virtual ~DWLDaten() = default;
  // The model parameters as the S-N curve dialog takes them, whatever the type code is.
  double GetSlope() const { return param[0]; }
  int GetKneeCycles() const;  // parameter 2, truncated
  double GetEnduranceLimit() const { return param[2]; }
  int GetFractureCycles() const;  // parameter 4, truncated
  double GetFractureStrength() const { return param[4]; }
  double GetSurvivalProbability() const { return survivalProbability; }

  int typeCode = 0;     // a code of SnTypeCodes()
  int loadingKind = 0;  // a code of LoadingKindCodes()
  double stressRatio = 0, concentrationFactor = 0, stressGradient = 0;
  double thickness = 0, roughness = 0, temperature = 0;
  // Model parameters 1-7; 6 and 7 have no meaning on the pages and are kept as they are.
  std::array<double, 7> param{};
  double survivalProbability = 0;
  // The type-9 model.
  double sigmd = 0, ob = 0, alpha1 = 0, beta1 = 0, wend1 = 0, sngg = 0;
  int znd = 0;
};

// Set 223.
class DWoehlerlinien {
 public:
  virtual ~DWoehlerlinien() = default;
  std::string designation;           // 20
  std::string additionalText;        // 60
  std::string specimenDescription;   // 80
  std::string sourceReference;       // 80
  std::string specimenDescription2;  // 80
  std::array<std::unique_ptr<DWLDaten>, kCurveSlots> curves;
  int curveCount = 0;  // the curves stored from slot 0 upwards
};

class CWerkstoffFile {
 public:
  CWerkstoffFile() = default;
  virtual ~CWerkstoffFile() = default;
  CWerkstoffFile(const CWerkstoffFile&) = delete;
  CWerkstoffFile& operator=(const CWerkstoffFile&) = delete;

  void SetPath(std::string path) { m_path = std::move(path); }
  const std::string& GetPath() const { return m_path; }

  // Replaces the model with the file at the path. False when the file cannot be opened or is
  // refused as damaged (LastError() then says why; empty when it could not be opened); the model
  // is then empty.
  bool ReadMaterialFile();
  // Writes every filled slot to the file at the path. False when a value does not fit its
  // columns (LastError() names the field) or the file cannot be written; the file is then
  // unchanged. The title sets are stamped with the clock's local date and time.
  bool WriteMaterialFile();
  const std::string& LastError() const { return m_error; }

  // The same as text: the reader over the bytes of a file, the writer into them.
  bool ParseMaterialText(std::string_view bytes);
  bool FormatMaterialText(std::string& out);

  void FreeMaterialData();

  // At most `width` characters of `line` from the 0-based column `first`; empty behind the end.
  static std::string ExtractField(std::string_view line, std::size_t first, std::size_t width);
  // A number in exponent form with its exponent cut to the two digits of the file: leading zeros
  // of a longer exponent are removed (2.1000e+005 -> 2.1000e+05). An exponent that needs three
  // digits keeps them, so the caller can see that the value does not fit.
  static std::string ShortenExponent(std::string_view formatted);

  std::array<std::unique_ptr<DTitel>, kMaterialSlots> titles;
  std::array<std::unique_ptr<DFestigkeitsdaten>, kMaterialSlots> strengths;
  std::array<std::unique_ptr<DWoehlerlinien>, kMaterialSlots> snSets;
  int titleCount = 0, strengthCount = 0, snSetCount = 0;

 private:
  std::string m_path;
  std::string m_error;
};
