#include "core/operations/CommandLineRuns.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "core/documents/KolvarDoc.h"
#include "core/project/ProjektDoc.h"
#include "core/operations/SingProj.h"
#include "core/general/ChannelSelection.h"
#include "core/general/OptionValues.h"
#include "core/general/TextScanners.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace {

// The switch's own name in the refusals: the channel list is its value.
constexpr const char* kTimeSwitch = "-time";

// The first item of a channel list that is no channel of the file ("x", "0", "9" of four, "5l2"),
// or nothing when every number of it is one: numbers and ranges "a-b" (an open end "a-" runs to
// the last channel) between commas, as ParseIndexRanges reads them.
std::optional<std::string> wrongChannel(const std::string& list, unsigned channelCount) {
  std::size_t from = 0;
  while (from <= list.size()) {
    const std::size_t end = std::min(list.find_first_of(",-", from), list.size());
    const std::string item = kv::trim(list.substr(from, end - from));
    if (!item.empty() && !OptionNumber(item, 1, channelCount, true)) return item;
    from = end + 1;
  }
  return std::nullopt;
}

}  // namespace

CTimePlotRequest ParseTimePlotRun(std::string text, unsigned channelCount) {
  CTimePlotRequest r;
  text = kv::trim(text);
  std::string list = TakeFirstWord(text);
  if (const auto wrong = wrongChannel(list, channelCount)) {
    r.refusal = OptionNumberRefusal(kTimeSwitch, *wrong, 1, channelCount);
    return r;
  }
  std::vector<unsigned> parsed;
  ParseIndexRanges(parsed, list, channelCount);
  r.channels.insert(r.channels.end(), parsed.begin(), parsed.end());
  while (!text.empty() && text[0] == '-') {
    const char letter = text.size() > 1 ? text[1] : '\0';
    text = kv::trim(text.substr(std::min<std::size_t>(2, text.size())));
    // An option that takes a value takes the next word; another option in its place is no value.
    const auto value = [&]() -> std::optional<std::string> {
      if (text.empty() || text[0] == '-') return std::nullopt;
      return TakeFirstWord(text);
    };
    switch (letter) {
      case 'f':
        if (auto name = value()) {
          r.pictureOutput = 1;
          r.pictureFile = *name;
        } else {
          r.refusal = OptionWithoutValue("-f");
        }
        break;
      case 's':
        // A range begins with a minus as often as not: here the next word is the value.
        if (text.empty()) r.refusal = OptionWithoutValue("-s");
        else r.scaleText = TakeFirstWord(text);
        break;
      case 'h': r.displayMode = 0x40; break;
      case 'p': r.pictureSwitch = 1; break;
      default: r.unknownOptions.push_back(letter); break;
    }
    if (!r.refusal.empty()) return r;
    text = kv::trim(text);
  }
  if (!r.scaleText.empty()) {
    std::vector<std::unique_ptr<CScaleInfo>> check;
    std::string scales = r.scaleText, wrong;
    const int parsed = ParseScaleList(&check, &scales, &wrong);
    if (parsed == -1) {
      r.refusal = OptionNumberRefusal("-s", wrong, -std::numeric_limits<double>::max(),
                                      std::numeric_limits<double>::max());
    } else if (parsed == -2) {
      r.refusal = kv::format(kv::LoadString(65821).c_str(), "-s", r.scaleText.c_str());
    }
  }
  return r;
}

namespace {

// The item up to the next comma; the text keeps what follows, trimmed of blanks and commas.
std::string TakeItem(std::string& text) {
  const std::size_t comma = text.find(',');
  std::string item = kv::trim(text.substr(0, comma));
  text = comma == std::string::npos ? std::string() : text.substr(comma + 1);
  const std::size_t first = text.find_first_not_of(" \t,");
  text = first == std::string::npos ? std::string() : text.substr(first);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == ',')) text.pop_back();
  return item;
}

}  // namespace

CFilterRequest ParseFilterRun(std::string text, const std::function<bool(const std::string&)>& exists) {
  CFilterRequest r;
  text = kv::trim(text);
  while (!text.empty()) {
    const std::string filter = TakeItem(text);
    if (!exists(filter)) {
      r.missing = filter;
      return r;
    }
    r.filterFile = filter;
    r.secondFile = TakeItem(text);
  }
  return r;
}

void AppendCommandLineScales(std::vector<std::unique_ptr<CScaleInfo>>& records, std::string text) {
  const std::size_t before = records.size();
  ParseScaleList(&records, &text);
  // A typed range is meant to be used: without clearing the automatic flag the plot would
  // scale these curves by their data as if nothing had been given.
  for (std::size_t i = before; i < records.size(); ++i)
    if (records[i]) records[i]->yAuto = records[i]->yMax == records[i]->yMin ? 1 : 0;
}

namespace {

// Seconds of the first file's evaluated range: its first sample sits at time 0 for sample 1,
// as the plot places samples; an unset end gives the whole file.
std::pair<double, double> CommandLineRange(const CInputfileinfo& first) {
  const double rate = first.SampleRate > 0 ? first.SampleRate : 1.0;
  const double from = first.StartSample > 0 ? static_cast<double>(first.StartSample - 1) / rate : 0.0;
  const double to = first.EndSample > first.StartSample ? static_cast<double>(first.EndSample) / rate : 0.0;
  return {from, to};
}

std::vector<unsigned> PlotChannels(const std::vector<unsigned>& entries) {
  std::vector<unsigned> out;
  for (std::size_t k = 1; k < entries.size(); ++k)
    if (entries[k] > 0) out.push_back(entries[k]);
  return out;
}

unsigned FirstChannelCount(const CKolvarDoc& doc) {
  return static_cast<unsigned>(std::max(1, doc.m_files.front().ChannelCount));
}

void ShowRefusal(kv::UserReport& report, const std::string& text, bool* refused) {
  report.show(text, kv::LoadString(35401), kv::MsgIcon::Error);
  if (refused) *refused = true;
}

}  // namespace

CTPlotDoc* RunCommandLineTimePlot(CKolvarDoc& doc, const std::string& text,
                                  const std::function<CTPlotDoc*()>& newPlot, kv::UserReport& report,
                                  bool* refused) {
  if (refused) *refused = false;
  if (doc.m_files.empty()) return nullptr;
  const CInputfileinfo& first = doc.m_files.front();
  const CTimePlotRequest r = ParseTimePlotRun(text, FirstChannelCount(doc));
  if (!r.refusal.empty()) {
    ShowRefusal(report, r.refusal, refused);
    return nullptr;
  }
  for (char letter : r.unknownOptions)  // each named, as it was typed
    report.show(kv::LoadString(35591) + " " + std::string(1, letter), kv::LoadString(35401), kv::MsgIcon::Error);
  if (!r.scaleText.empty()) AppendCommandLineScales(doc.m_plotRecords, r.scaleText);
  const auto [from, to] = CommandLineRange(first);
  return CSing_Proj::ShowTimePlot(&doc, doc.m_folder, first.FileName, 0, {}, {}, {}, PlotChannels(r.channels),
                                  doc.m_plotRecords, doc.m_files, from, to, r.pictureSwitch, r.pictureOutput,
                                  CFilename(r.pictureFile), r.displayMode, 32780, newPlot, report);
}

CTPlotDoc* RunProjectCommandLineTimePlot(CProjektDoc& doc, const std::string& text,
                                         const std::function<CTPlotDoc*()>& newPlot, kv::UserReport& report,
                                         bool* refused) {
  if (refused) *refused = false;
  if (doc.m_files.empty()) return nullptr;
  const CInputfileinfo& first = doc.m_files.front();
  std::string rest = kv::trim(text);
  std::string list = TakeFirstWord(rest);
  if (const auto wrong = wrongChannel(list, FirstChannelCount(doc))) {
    ShowRefusal(report, OptionNumberRefusal(kTimeSwitch, *wrong, 1, FirstChannelCount(doc)), refused);
    return nullptr;
  }
  std::vector<unsigned> parsed;
  ParseIndexRanges(parsed, list, FirstChannelCount(doc));
  std::erase(parsed, 0u);
  if (doc.m_plotChannels.size() < parsed.size()) doc.m_plotChannels.resize(parsed.size());
  std::copy(parsed.begin(), parsed.end(), doc.m_plotChannels.begin());
  const auto [from, to] = CommandLineRange(first);
  // The first file is plotted, so it is also the current one of the plot's list.
  return CSing_Proj::ShowTimePlot(&doc, doc.m_folder, first.FileName, 0, doc.m_appendixText, doc.m_objectText,
                                  first.Description, parsed, doc.m_plotRecords, doc.m_files, from, to, 0, 0,
                                  CFilename(), 1, 32780, newPlot, report);
}
