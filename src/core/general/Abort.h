#pragma once
// CAbort: the progress and cancel window of a long processing run.
//
// The run drives it from its own loop and asks it at each progress report whether the person
// has cancelled; the window never stops the run itself, cancelling only sets a flag the run
// reads. This class holds what the window shows and decides when the person gets a chance to
// act (at every visible change, otherwise at most once a second); a kv::ProgressSink draws it.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/general/Filename.h"

namespace kv {
class ProgressSink;
class UserReport;
}  // namespace kv

class CAbort {
 public:
  static constexpr std::uint32_t kDefaultBarColour = 0xFF0000;  // blue, in 0x00BBGGRR order

  // Shown at once: caption " ", the three counters "0".
  CAbort(kv::ProgressSink& sink, kv::UserReport& report);
  // The same over the process-wide user report.
  explicit CAbort(kv::ProgressSink& sink);
  virtual ~CAbort() = default;

  int SetPercent(int percent);
  int SetProgress(std::uint64_t done, std::uint64_t total);
  void Restart(int captionId, std::uint32_t barColour);
  void RestartText(std::string_view caption, std::uint32_t barColour);
  void BeginFilePair(const CFilename& input, const CFilename& output);
  void ShowFilePair(const CFilename& input, const CFilename& output);
  void SetFileLines(std::string_view input, std::string_view output);
  void SetStatusText(std::string_view text);
  void SetInfoText(int stringId);
  void SetInfoString(std::string_view text);
  void SetTaskLabelId(int stringId);
  void SetTaskLabel(std::string_view text);
  void SetStatisticsCount(int n);
  void SetCountingCount(int n);
  void SetTaskCount(int n);
  void DecrementCounters(unsigned mask);  // bit 0 statistics, bit 1 counting, bit 2 task
  void EnableCancel(bool enable);
  // The Cancel button: asks "Abbruch der Verarbeitung ?"; Yes sets the cancel flag.
  void OnCancel();

  int IsCancelled() const { return m_cancel; }
  // How many cancels were confirmed in this process so far, in any progress window: a run made
  // of other runs (a macro) learns from it that the person stopped one of its steps.
  static std::uint64_t ConfirmedCancels();
  int ShownPercent() const { return m_shown; }
  const std::string& Counter(int which) const { return m_counters[which]; }

  // How a path is shown in a file line: a folder longer than 20 characters keeps its first
  // part and its last folder ("C:\Data\...\Test\").
  static std::string ShortenForDisplay(std::string_view path);

 private:
  int pump();
  void clearBar();
  void showPair(const CFilename& input, const CFilename& output, std::uint64_t minSidecarBytes);

  kv::ProgressSink& m_sink;
  kv::UserReport& m_report;
  std::uint32_t m_barColour = kDefaultBarColour;
  int m_shown = 0;
  std::uint64_t m_lastPump = 0;
  int m_cancel = 0;
  std::string m_counters[3] = {"0", "0", "0"};
};
