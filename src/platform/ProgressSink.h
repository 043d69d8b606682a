#pragma once
// How a long run shows its progress to a person and learns that they want it cancelled.
//
// The progress windows' logic (what percentage is shown, how often the person gets a chance to
// act, how file names are shortened, the counters) lives in core; a ProgressSink is only the
// surface it draws on. The GUI implements it with a window, a run without a display with
// stderr, a test with a recorder.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

enum class ProgressCounter { Statistics, Counting, Task };

class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual void setCaption(std::string_view) {}
  virtual void setStatusText(std::string_view) {}
  // The two file lines (input, output) as they are to be shown.
  virtual void setFileLines(std::string_view, std::string_view) {}
  // Fill the bar to `percent` (0..100) and show `text` beside it.
  virtual void setBar(int /*percent*/, std::string_view /*text*/) {}
  // Bar colour as 0x00BBGGRR, the byte order the program's colour values use.
  virtual void setBarColour(std::uint32_t) {}
  virtual void setCounter(ProgressCounter, std::string_view) {}
  virtual void setTaskLabel(std::string_view) {}
  virtual void setInfoText(std::string_view) {}
  virtual void enableCancel(bool) {}
  // Gives the person a chance to act. Returns true when they asked to cancel since the last
  // call (the caller decides what follows: a question, a flag).
  virtual bool processEvents() { return false; }
};

// Shows nothing, never cancels.
class NullProgressSink final : public ProgressSink {};

// One line per change of status or file, and the percentage in steps of ten, on stderr.
class StderrProgressSink final : public ProgressSink {
 public:
  void setCaption(std::string_view text) override;
  void setStatusText(std::string_view text) override;
  void setFileLines(std::string_view input, std::string_view output) override;
  void setBar(int percent, std::string_view text) override;
  void setInfoText(std::string_view text) override;

 private:
  int m_lastDecile = -1;
};

// For tests: records what was shown and asks to cancel at a chosen call of processEvents.
class ScriptedProgressSink final : public ProgressSink {
 public:
  struct Bar {
    int percent;
    std::string text;
  };
  void setCaption(std::string_view text) override;
  void setStatusText(std::string_view text) override;
  void setFileLines(std::string_view input, std::string_view output) override;
  void setBar(int percent, std::string_view text) override;
  void setBarColour(std::uint32_t colour) override;
  void setCounter(ProgressCounter which, std::string_view text) override;
  void setTaskLabel(std::string_view text) override;
  void setInfoText(std::string_view text) override;
  void enableCancel(bool enabled) override;
  bool processEvents() override;

  // The n-th call of processEvents (counted from 1) reports a cancel request; 0: never.
  void cancelAtEvent(int n) { m_cancelAt = n; }

  std::string caption, status, inputLine, outputLine, taskLabel, info;
  std::vector<std::string> captions;  // every caption set, in order
  std::string counters[3];
  std::uint32_t barColour = 0;
  bool cancelEnabled = true;
  int eventCalls = 0;
  std::vector<Bar> bars;

 private:
  int m_cancelAt = 0;
};

}  // namespace kv
