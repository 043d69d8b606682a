#pragma once
// A started solver program: an argument vector run in a folder, never through a shell, polled
// without waiting. The GUI runs solvers through QProcess; core and the tests use the POSIX form.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kv::vi {

class SolverProcess {
 public:
  virtual ~SolverProcess() = default;
  // Starts argv[0] (searched on PATH when it holds no '/') in `folder`; false when it cannot.
  virtual bool Start(const std::vector<std::string>& argv, const std::filesystem::path& folder) = 0;
  // True while the program runs; collects its exit status once it has ended.
  virtual bool Running() = 0;
  // The exit status once it has ended (128 + signal for a signal), -1 before.
  virtual int ExitStatus() const = 0;
  virtual void Kill() = 0;
};

// Makes the processes the adapters start: the GUI installs one over QProcess.
using SolverProcessFactory = std::unique_ptr<SolverProcess> (*)();
std::unique_ptr<SolverProcess> NewSolverProcess();
void SetSolverProcessFactory(SolverProcessFactory factory);  // null: the POSIX form

// posix_spawn without waiting; the child is reaped by Running() or the destructor (which kills a
// program still running, so no solver outlives the object that started it unnoticed).
class PosixSolverProcess final : public SolverProcess {
 public:
  PosixSolverProcess() = default;
  ~PosixSolverProcess() override;
  PosixSolverProcess(const PosixSolverProcess&) = delete;
  PosixSolverProcess& operator=(const PosixSolverProcess&) = delete;
  bool Start(const std::vector<std::string>& argv, const std::filesystem::path& folder) override;
  bool Running() override;
  int ExitStatus() const override { return m_status; }
  void Kill() override;
  int Pid() const { return m_pid; }

 private:
  int m_pid = -1;
  int m_status = -1;
};

}  // namespace kv::vi
