#pragma once
// The solver processes of the GUI: QProcess with an argument vector and a working folder,
// polled without waiting. RunDriveIterationCommand installs it as the adapters' process factory.
#include <QProcess>

#include "core/iteration/SolverProcess.h"

class QtSolverProcess final : public kv::vi::SolverProcess {
 public:
  QtSolverProcess() = default;
  ~QtSolverProcess() override;
  bool Start(const std::vector<std::string>& argv, const std::filesystem::path& folder) override;
  bool Running() override;
  int ExitStatus() const override { return m_status; }
  void Kill() override;

 private:
  QProcess m_process;
  int m_status = -1;
  bool m_started = false;  // started, and its exit status not yet taken
};

std::unique_ptr<kv::vi::SolverProcess> NewQtSolverProcess();
