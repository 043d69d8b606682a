/*
 * Implements two progress surfaces. One prints lines to stderr and thins out the bar's updates;
 * the other stores what it is told in public fields, so a test can compare them afterwards, and
 * plays the person who cancels.
 */
#include "platform/ProgressSink.h"

#include <cstdio>

namespace kv {

namespace {
void line(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fputc('\n', stderr);
}
}  // namespace

void StderrProgressSink::setCaption(std::string_view text) {
  // A single blank counts as no text, like an empty one, and prints no line.
  if (!text.empty() && text != " ") line(text);
}
void StderrProgressSink::setStatusText(std::string_view text) { line(text); }
void StderrProgressSink::setFileLines(std::string_view input, std::string_view output) {
  line(input);
  if (!output.empty() && output != " ") line(output);
}
void StderrProgressSink::setBar(int percent, std::string_view text) {
  if (percent < 0 || percent > 100) return;
  int decile = percent / 10;
  // Prints only when the tens digit changes: 37 prints, 39 is silent, 40 prints again. The start
  // value -1 lets 0 percent through.
  if (decile == m_lastDecile) return;
  m_lastDecile = decile;
  line(text);
}
void StderrProgressSink::setInfoText(std::string_view text) { line(text); }

void ScriptedProgressSink::setCaption(std::string_view text) {
  caption = text;
  captions.emplace_back(text);
}
void ScriptedProgressSink::setStatusText(std::string_view text) { status = text; }
void ScriptedProgressSink::setFileLines(std::string_view input, std::string_view output) {
  inputLine = input;
  outputLine = output;
}
void ScriptedProgressSink::setBar(int percent, std::string_view text) {
  bars.push_back({percent, std::string(text)});
}
void ScriptedProgressSink::setBarColour(std::uint32_t colour) { barColour = colour; }
void ScriptedProgressSink::setCounter(ProgressCounter which, std::string_view text) {
  // The enum values 0 to 2 index `counters`, so a new counter needs a larger array.
  counters[static_cast<int>(which)] = text;
}
void ScriptedProgressSink::setTaskLabel(std::string_view text) { taskLabel = text; }
void ScriptedProgressSink::setInfoText(std::string_view text) { info = text; }
void ScriptedProgressSink::enableCancel(bool enabled) { cancelEnabled = enabled; }
bool ScriptedProgressSink::processEvents() {
  ++eventCalls;
  // True for one call only; later calls return false again.
  return m_cancelAt > 0 && eventCalls == m_cancelAt;
}

}  // namespace kv
