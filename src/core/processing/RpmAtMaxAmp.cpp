#include "core/processing/RpmAtMaxAmp.h"

#include <cmath>

#include "core/project/DocumentHost.h"
#include "core/documents/KolvarDoc.h"
#include "core/processing/ProcessingCommand.h"
#include "core/processing/ResultTable.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

constexpr std::uint32_t kGreen = 0x00C800;  // RGB 0, 200, 0

}  // namespace

std::string CMaxAmpSettings::Check() const {
  if (!(lowerFrequency > 0.0) || !std::isfinite(lowerFrequency))
    return "Die untere Grenzfrequenz muss größer als 0 Hz sein !";
  if (!(hysteresisPercent > 0.0) || !std::isfinite(hysteresisPercent))
    return "Die Hysterese muss größer als 0 % sein !";
  return {};
}

std::string FormatSpeedTable(const std::string& inputName, const std::vector<std::string>& names,
                             const std::vector<CMaxAmpChannel>& channels, int speedChannel,
                             double sampleRate) {
  std::string out = inputName + "\n" + kv::LoadString(1592);
  const float rate = static_cast<float>(sampleRate);
  for (std::size_t c = 1; c < channels.size(); ++c) {
    if (static_cast<int>(c) == speedChannel) continue;
    const CMaxAmpChannel& r = channels[c];
    const std::string& name = c < names.size() ? names[c] : std::string();
    // A channel without a qualifying half cycle says so instead of showing sample 1.
    if (!r.found) {
      out += kv::format("%d\t %s\t -\t -\t -\t -\t %f\t -\n", static_cast<int>(c), name.c_str(),
                        r.hysteresisUsed);
      continue;
    }
    out += kv::format("%d\t %s\t %f\t %f\t %f\t %f\t %f\t %.2f\n", static_cast<int>(c),
                      name.c_str(), static_cast<double>(static_cast<float>(r.position) / rate),
                      r.maximum, r.minimum, (r.maximum - r.minimum) * 0.5, r.hysteresisUsed,
                      r.speed);
  }
  return out;
}

CRpmAtMaxAmp::CRpmAtMaxAmp(CKolvarDoc& doc, kv::ProgressSink& sink, kv::UserReport& report)
    : CCalculate(doc, sink, report) {
  m_name = "CRpmAtMaxAmp";
}

CRpmAtMaxAmp::~CRpmAtMaxAmp() = default;

int CRpmAtMaxAmp::Init() {
  if (m_projectLog) m_projectLog->WriteText(std::string(40, '*') + " Max Amplitude \n");
  if (m_source && !m_source(m_settings, m_input.get())) return -1;
  const std::string problem = m_settings.Check();
  if (!problem.empty()) {
    m_report.show(problem, kv::LoadString(35401), kv::MsgIcon::Error);
    return -1;
  }
  m_progress->Restart(35528, kGreen);
  return 0;
}

int CRpmAtMaxAmp::CalculateFile() {
  CInputfile& in = *m_input;
  const CFilename inputPath(m_folder + m_record.FileName);
  const CFilename output(inputPath.RemoveExtension() + ".DRZ");
  m_progress->ShowFilePair(inputPath, output);
  CMaxAmpSearch search;
  RecordRange(m_record, in.GetSampleCount(), search.first, search.last);
  const double rate = in.GetSampleRate(-1);
  search.maxLength = static_cast<std::uint64_t>(std::max(0.0, std::trunc(rate / m_settings.lowerFrequency)));
  search.hysteresisFraction = m_settings.hysteresisPercent / 100.0;
  search.speedChannel = m_settings.speedChannel;
  int cancelled = 0;
  // Every file is sized by its own channels.
  const std::vector<CMaxAmpChannel> result = FindMaxAmplitudes(
      in, search, [this](std::uint64_t done, std::uint64_t total) {
        return m_progress->SetProgress(done, total);
      },
      cancelled);
  if (cancelled) return -1;
  std::vector<std::string> names(result.size());
  for (std::size_t c = 1; c < names.size(); ++c) names[c] = in.GetChannelName(static_cast<int>(c));
  const std::string text = FormatSpeedTable(std::string(CFilename(m_record.FileName).GetFileName()),
                                            names, result, search.speedChannel, rate);
  // A table that cannot be written is reported; the run goes on with the next file.
  if (!WriteResultTable(output, text, m_report)) return 0;
  m_written.push_back(output);
  if (m_host) m_host->OpenDocumentFile(output);
  return 0;
}

int CRpmAtMaxAmp::Finish() {
  if (m_projectLog) m_projectLog->WriteText(std::string(33, '*') + " ENDE - Max Amplitude \n");
  return 0;
}
