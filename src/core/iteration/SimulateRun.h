#pragma once
// The "Simuliere" button of the white-noise page without its window: the checks before a start,
// the start through the solver adapter, the abort, and the poll on the page's timer, all on the
// injected clock, so that a run is driven to its end in tests without waiting.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/iteration/Mbs.h"
#include "platform/RunningLog.h"

namespace kv {
class Clock;
}

namespace kv::vi {

// The captions of the button (string table).
inline constexpr unsigned kSimulateText = 35685;  // "Simuliere"
inline constexpr unsigned kAbortText = 35684;     // "Abbrechen"

// What the page reads from its controls when the button is pressed.
struct SimulateRequest {
  CFilename configFile;       // as the dialog gives it (saved first when modified); empty: none
  bool binaryDrive = false;   // "RPC Binärdatei verwenden" of the first input page
  bool parallelRuns = false;  // "Mehrere Lizenzen"
  int kindOfDrive = 0;        // 1 "Sequentieller Drive"
  bool modelBeingRead = false;
  const ModelChannelLists* model = nullptr;  // the model's spline and request lists
};

// ADAMS text models (solvers 0 and 1, no binary drive) must know every drive channel's spline
// ("SPLINE/<SIM_ID>") and every response's request ("REQUEST/<id>" of "<id>/<1..6>"), compared
// without regard to case; the message names the first that is missing.
bool CheckModelChannels(const ViConfig& config, bool binaryDrive, int solverIndex,
                        const std::vector<std::string>& splineIds,
                        const std::vector<std::string>& requestIds, kv::UserReport& report);

// " %d.%m.%Y - %H:%M:%S - " in local time, the prefix of every run-log line.
std::string LogLinePrefix(std::int64_t secondsSince1970);

class SimulateRun {
 public:
  // `setButton` enables the button and gives it the caption of a string-table number.
  SimulateRun(ViContext& context, const kv::Clock& clock,
              std::function<void(bool enable, unsigned textId)> setButton);

  enum class Pressed { Aborted, NotStarted, StartFailed, Started };
  Pressed Press(CMBS* adapter, const SimulateRequest& request);
  // The page's timer: polls the adapter when a poll is due; the button comes back when the run
  // has ended.
  void Tick(CMBS* adapter);
  bool Polling() const { return m_poll.Active(); }
  SolverPoll& Poll() { return m_poll; }

  // The run log: without an open log nothing is written. A log that cannot be begun, or a
  // line the disk does not take, is told once through the context's report (the file and the
  // cause); a line not taken is written with the next one that goes through.
  bool OpenLog(const std::filesystem::path& file);
  void WriteLogLine(const std::string& text);
  // A line of the run log of `config`, which is opened beside it (RunLogPath) when it is not
  // the open one.
  void WriteRunLogLine(const ViConfig& config, const std::string& text);

 private:
  ViContext& m_context;
  const kv::Clock& m_clock;
  std::function<void(bool, unsigned)> m_setButton;
  SolverPoll m_poll;
  void tellLogFailure();

  kv::RunningLog m_log;
  std::filesystem::path m_logPath;
};

// The run log of a configuration: "<configuration>_run.log" beside it; empty without one.
std::filesystem::path RunLogPath(const ViConfig& config);

}  // namespace kv::vi
