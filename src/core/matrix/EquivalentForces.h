#pragma once
// CErsatzKraefte: the equivalent-forces calculation. A transformation matrix T (R strain
// channels x F forces) states how each force strains the gauges, strain = T x force; the run
// inverts that relation by weighted least squares with the weighting W (R x R),
//   force = S x strain,  S = inv(trans(T) W T) trans(T) W   (F x R, formed once per file),
// for every time step of every file of a document, writes the forces as a new file of the
// input's format and, on request, the back-calculated strains T x force with, per strain
// channel, how well they reproduce the measured ones.
//
// The settings come from the dialog through CErsatzKraefteUi; the run itself needs no display:
// messages go to the kv::UserReport, progress to the sink, documents to the CDocumentHost.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/general/Filename.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/ReportFile.h"
#include "core/matrix/Matrix.h"

class CDocumentHost;
class CInputfile;
class CKolvarDoc;
namespace kv {
class ProgressSink;
class UserReport;
}  // namespace kv

// What the dialog hands the run after OK.
struct EquivalentForcesSettings {
  int relativeErrors = 1;             // "Berechnung und Ausgabe von relativen Fehlern"
  int oneFile = 1;                    // input channels copied in front of the forces
  std::string transformSection = "TRANSFORM";
  std::string weightSection = "WEIGHT";
  std::string matrixFileName;
  CFilename matrixFolder;             // ends with a separator
  std::string forceFileName;          // single file: the force file's name in the data folder
  std::string backFileName;           // empty: no back-calculation
  std::vector<unsigned> strainChannels;  // channel numbers from 1, in matrix-row order
  int strainCount = 0;                // R
  int forceCount = 0;                 // F
  std::vector<int> channelIndices;    // the matrix file's channel indices (from 0)
};

// The relative errors of one file, entries 1..R (entry 0 unused): sum |back| : sum |strain|,
// and the signed largest back - strain.
struct RelativeErrors {
  std::vector<double> ratio;
  std::vector<double> deviation;
};

// What the run asks the person.
class CErsatzKraefteUi {
 public:
  virtual ~CErsatzKraefteUi() = default;
  // The settings dialog over the first file; false when it was not closed with OK.
  virtual bool RunDialog(const CFilename& projectPath, const CFilename& dataFolder,
                         const CInputfileinfo& first, EquivalentForcesSettings& settings) = 0;
  // One file's relative errors; false stops the showing of the following files.
  virtual bool ShowRelativeErrors(const RelativeErrors& errors, int strainCount, const std::string& title) = 0;
};

// A numbered text with its "%s" / "%i" placeholders filled in order by `args` (the texts are
// never used as formats themselves).
std::string MatrixMessage(int id, const std::vector<std::string>& args);

// S = inv(trans(T) W T) trans(T) W; throws CMatrixException (shapes, singular trans(T) W T).
CMatrix ForceSolver(const CMatrix& T, const CMatrix& W);

class CErsatzKraefte {
 public:
  CErsatzKraefte(CDocumentHost* host, kv::UserReport& report, kv::ProgressSink& sink);
  ~CErsatzKraefte();
  CErsatzKraefte(const CErsatzKraefte&) = delete;
  CErsatzKraefte& operator=(const CErsatzKraefte&) = delete;

  // Runs the dialog and then the calculation (Run). 1 when it ran to the end, 0 when it was
  // cancelled or stopped by an error.
  int ComputeEquivalentForces(CKolvarDoc& doc, const CFilename& projectPath, const CFilename& dataFolder,
                              const std::vector<CInputfileinfo>& files, int flags, CErsatzKraefteUi& ui);
  // The calculation with settings already chosen; `ui` (may be null) shows the relative errors.
  int Run(CKolvarDoc& doc, const CFilename& projectPath, const CFilename& dataFolder,
          const std::vector<CInputfileinfo>& files, int flags, const EquivalentForcesSettings& settings,
          CErsatzKraefteUi* ui);

  // (force name, back-calculation name) of an input; a project derives both from the input.
  static std::pair<std::string, std::string> MakeOutputNames(bool project, const std::string& inputName,
                                                             const EquivalentForcesSettings& s);

  // The two passes over samples start..end of one open input: extremes (and so the force
  // channels' ranges) first, then the values. `S` is the solver of ForceSolver, `ch` the strain
  // channels from 1, `copied` the input channels written in front of the forces. 1 on
  // success, 0 after a matrix error (reported).
  int ComputeFile(CInputfile& in, CInputfile& force, CInputfile* back, std::uint64_t start, std::uint64_t end,
                  const CMatrix& T, const CMatrix& S, const std::vector<unsigned>& ch, int copied,
                  RelativeErrors* errors);

  const CReportFile& Log() const { return m_log; }
  // The records of the force files the last run wrote.
  const std::vector<CInputfileinfo>& Written() const { return m_written; }

 private:
  std::unique_ptr<CInputfile> OpenOutputFile(CInputfile& in, const std::string& inputName,
                                             const std::string& outputName, std::uint64_t start,
                                             std::uint64_t end, int channels, const std::vector<unsigned>* list);
  void LogMatrixCalculation(const std::string& input, const std::string& force, const std::string& back);

  CDocumentHost* m_host;
  kv::UserReport& m_report;
  kv::ProgressSink& m_sink;
  CReportFile m_log;
  CFilename m_dataFolder;
  std::vector<CInputfileinfo> m_written;
};
