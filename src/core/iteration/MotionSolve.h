#pragma once
// CMotionSolve: the adapter for MotionSolve (solver index 6). The model is an XML document;
// the drive goes straight into its Reference_Spline elements, the runs' calls are written to
// "extern.bat" (the file a Windows solver host runs) and run here one after the other as
// argument vectors, the end of a run is the log's end text and the results come back as
// request-layout ".plt" files.
//
// The model document is edited in place: only the spline contents, their num_x and the
// transient Simulate element's end_time and print_interval change; every other byte of the
// file stays as it was, so comments, layout and the attributes the solver's own tools wrote
// survive a run.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/iteration/Mbs.h"

namespace kv::vi {

// The channel candidates of a model document: "Reference_Spline/<id> <label> UNIT" per spline,
// then "Post_Request/<id>/<k> <comment> UNIT", k = 1..6, per request; ids as unsigned numbers.
// False when the text is not a well-formed XML document.
bool MsModelCandidates(std::string_view document, std::vector<std::string>& out);

// One spline line: time and value with seven decimals and (at least) two exponent digits,
// right-aligned in 16 and 15 characters, a column wider for a three-digit exponent (the
// three-digit "%17.7E %16.7E" with "E+0" and "E-0" turned into "E+" and "E-").
std::string MsSplineLine(double time, double value);
// A spline's content: a line break, then one line per sample at times k * dt.
std::string MsSplineText(const double* values, std::size_t count, double dt);

// What a run changes in the model.
struct MsSplineWrite {
  long id = 0;       // the spline's id attribute
  std::string text;  // its new content
};
struct MsModelEdit {
  std::vector<MsSplineWrite> splines;
  std::uint64_t points = 0;  // num_x of every spline written
  double endTime = 0.0;      // of each Simulate element with analysis_type "Transient"
  double printInterval = 0.0;
};
// Applies the edit to the document's bytes. False when the document does not parse, a spline
// id names no Reference_Spline element (`missingId` then holds it), or the result would not
// parse again; the document is then unchanged.
bool MsApplyModelEdit(std::string& document, const MsModelEdit& edit, long* missingId = nullptr);

// A number in the shortest text that reads back as the same double ("4", "0.001953125").
std::string ShortestNumberText(double v);

// Makes the factory give this adapter for index 6; done once at start-up when this code is
// linked. A program that creates adapters only through the factory calls LinkMotionSolveAdapter
// (which does nothing) so that the linker keeps this code and its registration.
void RegisterMotionSolveAdapter();
void LinkMotionSolveAdapter();

class CMotionSolve final : public CMBS {
 public:
  explicit CMotionSolve(ViContext& context, int solverIndex = 6);
  ~CMotionSolve() override;

  void PrepareModelInput(int, int) override {}
  bool ReadModelChannels(CFilename modelFile, std::vector<std::string>* channels) override;
  bool UpdateChannelLists(std::vector<std::string>* driveIds, std::vector<std::string>* responseIds,
                          std::vector<ViChannel>* driveHeaders,
                          std::vector<ViChannel>* responseHeaders,
                          std::vector<std::string>* channels) override;
  bool ReadRunSettings(CFilename configFile, CFilename driveFile, int kindOfDrive) override;
  bool WriteDriveToModel(CInputfile* drive, CXXMLFile* config, int kindOfDrive) override;
  void SetOutputFiles(CFilename configFile) override;
  void StartSolver(CFilename configFile) override;
  bool IsSolverFinished(CFilename logFile) override;
  bool FetchResults() override;
  void StopSolver() override;

  // How often a result file is tried before the run gives up on it (after the first try).
  static constexpr int kResultRetries = 100;

 private:
  bool startNextCall();
  void finishRun();
  CFilename configFolder() const;
  CFilename resolve(const std::string& name) const;

  std::deque<std::vector<std::string>> m_calls;  // the calls of extern.bat not yet started
  int m_stage = 0;       // 0 solver running, 1 waiting before the results are read
  int m_openTries = 0;   // tries of the result files so far
};

}  // namespace kv::vi
