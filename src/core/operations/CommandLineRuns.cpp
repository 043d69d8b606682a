#include "core/operations/CommandLineRuns.h"

#include <algorithm>

#include "core/documents/KolvarDoc.h"
#include "core/project/ProjektDoc.h"
#include "core/operations/SingProj.h"
#include "core/general/ChannelSelection.h"
#include "core/general/TextScanners.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

CTimePlotRequest ParseTimePlotRun(std::string text, unsigned channelCount) {
  CTimePlotRequest r;
  text = kv::trim(text);
  std::string list = TakeFirstWord(text);
  std::vector<unsigned> parsed;
  r.invalidChannels = ParseIndexRanges(parsed, list, channelCount) != 0;
  r.channels.insert(r.channels.end(), parsed.begin(), parsed.end());
  while (!text.empty() && text[0] == '-') {
    const char letter = text.size() > 1 ? text[1] : '\0';
    text = kv::trim(text.substr(std::min<std::size_t>(2, text.size())));
    switch (letter) {
      case 'f':
        r.pictureOutput = 1;
        r.pictureFile = TakeFirstWord(text);
        break;
      case 's': r.scaleText = TakeFirstWord(text); break;
      case 'h': r.displayMode = 0x40; break;
      case 'p': r.pictureSwitch = 1; break;
      default: r.unknownOptions.push_back(letter); break;
    }
    text = kv::trim(text);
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

const char* const kInvalidChannelText = "Parameter contains invalid Characters!";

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

}  // namespace

CTPlotDoc* RunCommandLineTimePlot(CKolvarDoc& doc, const std::string& text,
                                  const std::function<CTPlotDoc*()>& newPlot, kv::UserReport& report) {
  if (doc.m_files.empty()) return nullptr;
  const CInputfileinfo& first = doc.m_files.front();
  const CTimePlotRequest r = ParseTimePlotRun(text, static_cast<unsigned>(std::max(1, first.ChannelCount)));
  if (r.invalidChannels) report.show(kInvalidChannelText, "Error", kv::MsgIcon::None);
  for (char letter : r.unknownOptions)  // each named, as it was typed
    report.show(kv::LoadString(35591) + " " + std::string(1, letter), kv::LoadString(35401), kv::MsgIcon::Error);
  if (!r.scaleText.empty()) AppendCommandLineScales(doc.m_plotRecords, r.scaleText);
  const auto [from, to] = CommandLineRange(first);
  return CSing_Proj::ShowTimePlot(&doc, doc.m_folder, first.FileName, 0, {}, {}, {}, PlotChannels(r.channels),
                                  doc.m_plotRecords, doc.m_files, from, to, r.pictureSwitch, r.pictureOutput,
                                  CFilename(r.pictureFile), r.displayMode, 32780, newPlot, report);
}

CTPlotDoc* RunProjectCommandLineTimePlot(CProjektDoc& doc, const std::string& text,
                                         const std::function<CTPlotDoc*()>& newPlot, kv::UserReport& report) {
  if (doc.m_files.empty()) return nullptr;
  const CInputfileinfo& first = doc.m_files.front();
  std::string rest = kv::trim(text);
  std::string list = TakeFirstWord(rest);
  std::vector<unsigned> parsed;
  if (ParseIndexRanges(parsed, list, static_cast<unsigned>(std::max(1, first.ChannelCount))) != 0)
    report.show(kInvalidChannelText, "Error", kv::MsgIcon::None);
  std::erase(parsed, 0u);
  if (doc.m_plotChannels.size() < parsed.size()) doc.m_plotChannels.resize(parsed.size());
  std::copy(parsed.begin(), parsed.end(), doc.m_plotChannels.begin());
  const auto [from, to] = CommandLineRange(first);
  // The first file is plotted, so it is also the current one of the plot's list.
  return CSing_Proj::ShowTimePlot(&doc, doc.m_folder, first.FileName, 0, doc.m_appendixText, doc.m_objectText,
                                  first.Description, parsed, doc.m_plotRecords, doc.m_files, from, to, 0, 0,
                                  CFilename(), 1, 32780, newPlot, report);
}
