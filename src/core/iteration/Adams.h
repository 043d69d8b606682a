#pragma once
// CAdams1: the ADAMS adapter of the solver interface (indices 0 local, 1 remote).
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/iteration/Mbs.h"

namespace kv::vi {

class CAdams1 final : public CMBS {
 public:
  CAdams1(ViContext& context, int solverIndex);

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

  // The drive as text files for a model that reads its drive from a file: one file with every
  // channel, or one per channel with the others as zeros, in the model's folder under the name
  // the model (or its per-channel copy) is pointed at. False after a message.
  bool WriteAsciiDriveInput(CInputfile* drive, CXXMLFile* config, int kindOfDrive);

  // The pause between the starts of numbered batch files: a step of the polls, never a sleep.
  static constexpr std::chrono::seconds kParallelStartPause{5};

 private:
  bool Remote() const { return m_nSolver == 1; }
 public:
  // Ends every solver and client of the run and drops the starts not yet made.
  void StopSolver() override;
  bool SolverProcessRunning() const override;
  bool TakeSolverExit() override;

 private:
  std::string ModelFolder() const;
  std::string WorkFolder() const;
  // A run-list entry as a path: names without folder lie in the model folder (remote) or the
  // working folder (local).
  std::string LocalPath(const std::string& entry) const;
  // The folder in which the solver finds a file sent beside the model: `modelFolder` here, or
  // the remote model folder.
  std::string SolverFolder(const std::string& modelFolder) const;
  void Fail(const std::string& text, const std::string& caption);
  // Copies the file `name` names from `from` (the model's folder when empty) to the host.
  bool Send(const std::string& name, const std::string& remotePrefix, const std::string& from = {});
  bool PerChannelRun() const;
  // Starts the batch calls that are due: in turn, or one more every pause when parallel.
  void PumpStarts();
  bool AnyProcessRunning();
  bool Poll();
  void Collect();

  std::vector<std::vector<std::string>> m_pending;  // batch calls not yet started
  bool m_parallelStarts = false;
  std::chrono::steady_clock::time_point m_lastStart{};
  std::vector<std::unique_ptr<SolverProcess>> m_started;  // every client or solver of the run
  std::size_t m_endedSeen = 0;  // how many of m_started had ended at the last TakeSolverExit
};

}  // namespace kv::vi
