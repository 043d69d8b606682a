/*
 * Passes the progress of a long task to a ProgressSink and tells the task whether the user has
 * confirmed a cancel. The task calls SetProgress or SetPercent regularly; these redraw the bar
 * when the percentage changes and let the sink process its events, where a cancel request leads to
 * the question in OnCancel. Cancelling is cooperative: a confirmed request only sets m_cancel, and
 * the task has to look at the returned value and stop by itself.
 */
#include "core/general/Abort.h"

#include <atomic>
#include <cmath>
#include <filesystem>

#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/ProgressSink.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace {
// Shared by all CAbort objects and only ever raised, so a caller can compare the count before and
// after a task. Relaxed order is enough because no other data is published through it.
std::atomic<std::uint64_t> g_confirmedCancels{0};
}  // namespace

CAbort::CAbort(kv::ProgressSink& sink, kv::UserReport& report) : m_sink(sink), m_report(report) {
  m_lastPump = kv::clock().tickMs();
  m_sink.setCaption(" ");
  m_sink.setBarColour(m_barColour);
  // The index is cast to the enumerator, so the order of m_counters has to match ProgressCounter:
  // statistics, counting, task.
  for (int i = 0; i < 3; ++i) m_sink.setCounter(static_cast<kv::ProgressCounter>(i), m_counters[i]);
}

CAbort::CAbort(kv::ProgressSink& sink) : CAbort(sink, kv::userReport()) {}

int CAbort::pump() {
  if (m_sink.processEvents()) OnCancel();
  return m_cancel;
}

int CAbort::SetPercent(int p) {
  // Progress forwards extends the bar, while a step back, such as from 40 to 30, empties it first
  // and draws it anew. An unchanged value or one above 100 draws nothing and handles events at
  // most about once a second, so tight loops stay cheap.
  if (p <= 100 && p > m_shown) {
    m_shown = p;
    m_sink.setBar(p, kv::format("%i%%", p));
  } else if (p < m_shown) {
    m_sink.setBar(0, {});
    m_sink.setBarColour(m_barColour);
    m_sink.setBar(p < 0 ? 0 : p, kv::format("%i%%", p));
    m_shown = p;
  } else {
    const std::uint64_t now = kv::clock().tickMs();
    if (now - m_lastPump <= 1000) return m_cancel;
    m_lastPump = now;
  }
  return pump();
}

int CAbort::SetProgress(std::uint64_t done, std::uint64_t total) {
  // A total of 0 gives a percentage outside 0..100, which only pumps.
  double ratio = total == 0 ? (done == 0 ? std::nan("") : INFINITY)
                            : static_cast<double>(done) * 100.0 / static_cast<double>(total);
  // 1 of 3 gives 33. NaN, infinity and ratios too large for an int become 101, which SetPercent
  // never draws.
  int p = std::isfinite(ratio) && ratio < 2.0e9 ? static_cast<int>(ratio) : 101;
  if (p == m_shown && kv::clock().tickMs() - m_lastPump <= 1000) return 0;
  return SetPercent(p);
}

void CAbort::clearBar() {
  // Painting 100 then 0 with a white brush leaves an empty bar and a shown percentage of 0.
  m_shown = 0;
  m_sink.setBar(0, kv::format("%i%%", 0));
  m_sink.setBarColour(m_barColour);
}

void CAbort::RestartText(std::string_view caption, std::uint32_t barColour) {
  if (!caption.empty() && caption != " ") m_sink.setCaption(caption);
  // Stored before clearBar, which hands m_barColour to the sink. m_cancel is left alone, so a
  // confirmed cancel outlasts a restart.
  m_barColour = barColour;
  clearBar();
}

void CAbort::Restart(int captionId, std::uint32_t barColour) {
  RestartText(kv::LoadString(captionId), barColour);
}

std::string CAbort::ShortenForDisplay(std::string_view path) {
  std::size_t cut = path.find_last_of('\\');
  std::size_t cutSlash = path.find_last_of('/');
  if (cut == std::string_view::npos || (cutSlash != std::string_view::npos && cutSlash > cut))
    cut = cutSlash;
  if (cut == std::string_view::npos) return std::string(path);
  std::string_view folder = path.substr(0, cut + 1), name = path.substr(cut + 1);
  // Folders of up to 20 characters are shown in full. C:/Data/Projects/Engine/Run/a.dat has a
  // folder part of 28 and becomes C:/Data/.../Run/a.dat.
  if (folder.size() <= 20) return std::string(path);
  const char sep = folder.back();
  // first three characters, then up to the next separator
  std::size_t next = folder.find(sep, 3);
  std::string out(folder.substr(0, next == std::string_view::npos ? folder.size() : next));
  // the last folder's name
  std::string_view inner = folder.substr(0, folder.size() - 1);
  std::size_t lastStart = inner.find_last_of(sep);
  std::string_view last = lastStart == std::string_view::npos ? inner : inner.substr(lastStart + 1);
  out += sep;
  out += "...";
  out += sep;
  out += last;
  out += sep;
  out += name;
  return out;
}

void CAbort::SetFileLines(std::string_view input, std::string_view output) {
  m_sink.setFileLines(input, output);
}

void CAbort::showPair(const CFilename& input, const CFilename& output,
                      std::uint64_t minSidecarBytes) {
  // The measurement information file beside the input travels with the output.
  CFilename inInf = input;
  inInf.SetExtension("INF");
  CFilename outInf = output;
  // A single blank stands for no output file; equal names then prevent a copy.
  if (output == " ")
    outInf = inInf;
  else
    outInf.SetExtension("INF");
  // Input and output that differ only in their extension share one information file, which must
  // not be copied onto itself.
  if (!inInf.empty() && inInf != outInf) {
    std::error_code ec;
    auto size = std::filesystem::file_size(inInf.ToPath(), ec);
    // A missing information file sets ec and is passed over silently, as is one that cannot be
    // read; only a failed write is reported.
    if (!ec && size > minSidecarBytes) {
      // Through a temporary file: a full disk must not leave half an information file.
      std::string bytes;
      if (kv::readWholeFile(inInf.ToPath(), bytes) && !kv::writeFileAtomically(outInf.ToPath(), bytes))
        m_report.show(kv::format(kv::LoadString(62141).c_str(), std::string(outInf).c_str()), kv::LoadString(35401),
                      kv::MsgIcon::Error);
    }
  }
  std::string inLine = kv::LoadString(35398) + " " + ShortenForDisplay(input);
  std::string outLine =
      output == " " ? std::string(" ") : kv::LoadString(35408) + " " + ShortenForDisplay(output);
  m_sink.setFileLines(inLine, outLine);
}

void CAbort::BeginFilePair(const CFilename& input, const CFilename& output) {
  // A new pair starts with an empty bar, and any information file that is not empty is copied.
  clearBar();
  showPair(input, output, 0);
}

void CAbort::ShowFilePair(const CFilename& input, const CFilename& output) {
  // Leaves the bar as it is and copies an information file only from 3 bytes up.
  showPair(input, output, 2);
}

void CAbort::SetStatusText(std::string_view text) {
  // Replaces whatever caption was set before, so a caption of the caller's own has to be set after
  // this call.
  m_sink.setCaption(kv::LoadString(35397));
  m_sink.setStatusText(text);
}

void CAbort::SetInfoText(int stringId) { m_sink.setInfoText(kv::LoadString(stringId)); }
void CAbort::SetInfoString(std::string_view text) { m_sink.setInfoText(text); }
void CAbort::SetTaskLabelId(int stringId) { m_sink.setTaskLabel(kv::LoadString(stringId)); }
void CAbort::SetTaskLabel(std::string_view text) { m_sink.setTaskLabel(text); }

void CAbort::SetStatisticsCount(int n) {
  m_counters[0] = kv::format("%d", n);
  m_sink.setCounter(kv::ProgressCounter::Statistics, m_counters[0]);
}
void CAbort::SetCountingCount(int n) {
  m_counters[1] = kv::format("%d", n);
  m_sink.setCounter(kv::ProgressCounter::Counting, m_counters[1]);
}
void CAbort::SetTaskCount(int n) {
  m_counters[2] = kv::format("%d", n);
  m_sink.setCounter(kv::ProgressCounter::Task, m_counters[2]);
}

void CAbort::DecrementCounters(unsigned mask) {
  for (int i = 0; i < 3; ++i) {
    // Bit i selects counter i: a mask of 5 lowers statistics and task and leaves counting alone.
    if (!(mask & (1u << i))) continue;
    std::string text = m_counters[i].substr(0, 10);
    // The displayed text is the only store of the count, so it is parsed back. Nothing stops it at
    // 0: a counter showing 0 goes to −1.
    int value = static_cast<int>(kv::parseDouble(text)) - 1;
    m_counters[i] = kv::format("%i", value);
    m_sink.setCounter(static_cast<kv::ProgressCounter>(i), m_counters[i]);
  }
}

void CAbort::EnableCancel(bool enable) { m_sink.enableCancel(enable); }

void CAbort::OnCancel() {
  kv::MsgAnswer a = m_report.show(kv::LoadString(35460), kv::LoadString(35411),
                                  kv::MsgIcon::Question, kv::MsgButtons::YesNo, kv::MsgAnswer::No);
  // Any other answer lets the task go on, and a later request asks again.
  if (a == kv::MsgAnswer::Yes) {
    m_cancel = 1;
    g_confirmedCancels.fetch_add(1, std::memory_order_relaxed);
  }
}

std::uint64_t CAbort::ConfirmedCancels() { return g_confirmedCancels.load(std::memory_order_relaxed); }
