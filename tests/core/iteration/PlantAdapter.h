#pragma once
// The solver of the run tests (core loop and iteration page): a run takes two polls and its
// response is half the drive over the desired length, so that an iteration through H = 2·I
// with the default gain halves its error each step. With `hang` it starts a real process that
// only ends when killed; with `linger` that process outlives the run's results.
#include <filesystem>
#include <string>
#include <vector>

#include "IterationTestFiles.h"
#include "core/iteration/Mbs.h"

namespace itertest {

class PlantAdapter final : public kv::vi::CMBS {
 public:
  PlantAdapter(kv::vi::ViContext& c, int index) : CMBS(c, index) {}
  std::string lastDrive;
  int starts = 0, polls = 0;
  int lastKind = -1, lastRunKind = -1;  // the drive mode handed over, and the run state's
  std::size_t length = 0;
  bool hang = false, failSettings = false, failRun = false;
  // The solver's process stays after its results are in (as ADAMS's clients do for a moment).
  bool linger = false;
  void EndLingering() {
    if (m_process) m_process->Kill();
  }

  void PrepareModelInput(int, int) override {}
  bool ReadModelChannels(CFilename, std::vector<std::string>*) override { return true; }
  bool UpdateChannelLists(std::vector<std::string>*, std::vector<std::string>*, std::vector<ViChannel>*,
                          std::vector<ViChannel>*, std::vector<std::string>*) override {
    return true;
  }
  bool ReadRunSettings(CFilename, CFilename drive, int kind) override {
    lastDrive = drive;
    lastKind = kind;
    lastRunKind = m_pTabCtrl->RunState().m_nKindOfDrive;
    return !failSettings;
  }
  bool WriteDriveToModel(CInputfile*, CXXMLFile*, int) override { return true; }
  void SetOutputFiles(CFilename config) override { StartSolver(config); }
  void StartSolver(CFilename) override {
    ++starts;
    polls = 0;
    if (hang || linger) {
      const fs::path log = fs::path(lastDrive).parent_path() / "hang.log";
      StartProcess({"/usr/bin/python3", KOLVAR_FAKE_SOLVER, log.string(), "hang"}, log.parent_path());
    } else {
      m_pTabCtrl->RunState().m_bRunning = true;
    }
  }
  bool IsSolverFinished(CFilename) override { return polls >= 2; }
  bool FetchResults() override {
    if (++polls < 2 || hang) return true;
    if (failRun) {
      // A solver that died: the adapter says so and ends the run without a response.
      m_pTabCtrl->Report().show("the solver died", "Solver-Fehler", kv::MsgIcon::Error);
      EndRun(false);
      return true;
    }
    Signal d = readRpc(lastDrive);
    for (auto& c : d) {
      c.resize(length);
      for (double& v : c) v *= 0.5;
    }
    std::string rsp = lastDrive;
    rsp.replace(rsp.size() - 4, 4, ".RSP");
    writeRpc(rsp, asFloat(d));
    EndRun(true);
    return true;
  }
};

}  // namespace itertest
