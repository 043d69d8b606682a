#include "core/processing/Amplitude.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/processing/ProcessingCommand.h"
#include "core/processing/ResultTable.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

constexpr std::uint32_t kOlive = 0x008080;  // RGB 128, 128, 0
constexpr std::uint64_t kBlock = 65536;

}  // namespace

CAmplitudeClasses::CAmplitudeClasses(double lowerLimit, double upper, int count)
    : lower(lowerLimit), width((upper - lowerLimit) / count), n(count) {}

int CAmplitudeClasses::ClassOf(double v) const {
  // Class k holds [lower + k w, lower + (k + 1) w): the bounds the table prints.
  const double x = std::floor((v - lower) / width);
  if (!(x >= 0.0)) return 0;
  return x >= n - 1 ? n - 1 : static_cast<int>(x);
}

CAmplitudeTable::CAmplitudeTable(const CAmplitudeClasses& classes, int columns)
    : m_classes(classes),
      m_columns(columns),
      m_max(static_cast<std::size_t>(classes.n) * columns, 0.0),
      m_min(m_max.size(), 0.0),
      m_hits(m_max.size(), 0) {}

void CAmplitudeTable::Add(const double* reference, const std::vector<const double*>& columns,
                          std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t row = static_cast<std::size_t>(m_classes.ClassOf(reference[k])) * m_columns;
    for (int j = 0; j < m_columns; ++j) {
      const double* col = columns[static_cast<std::size_t>(j)];
      if (!col) continue;
      const double v = col[k];
      const std::size_t cell = row + static_cast<std::size_t>(j);
      if (m_hits[cell]++ == 0) {
        m_max[cell] = m_min[cell] = v;
      } else {
        m_max[cell] = std::max(m_max[cell], v);
        m_min[cell] = std::min(m_min[cell], v);
      }
    }
  }
}

std::string CAmplitudeTable::Text(const std::vector<std::string>& names, double lower,
                                  double upper, double preLoad, std::int16_t kind) const {
  std::string out = kv::LoadString(4177) + "\t" + kv::LoadString(4178) + "\t" +
                    kv::LoadString(4179) + "\t";
  for (int j = 0; j < m_columns; ++j) out += names[static_cast<std::size_t>(j)] + "\t";
  out += "\n";
  const float lf = static_cast<float>(lower), uf = static_cast<float>(upper);
  const double w = (static_cast<double>(uf) - static_cast<double>(lf)) / m_classes.n;
  const double l = static_cast<double>(lf) + preLoad;
  for (int k = 0; k < m_classes.n; ++k) {
    out += kv::format("%2d\t%10.3f\t%10.3f\t", k + 1, l + k * w, l + (k + 1) * w);
    for (int j = 0; j < m_columns; ++j) {
      const std::size_t cell = static_cast<std::size_t>(k) * m_columns + static_cast<std::size_t>(j);
      if (m_hits[cell] == 0) {
        out += "   \t";
        continue;
      }
      const double v = kind == CAmplitudeSettings::kMinimum   ? m_min[cell]
                       : kind == CAmplitudeSettings::kHalfRange ? (m_max[cell] - m_min[cell]) * 0.5
                                                              : m_max[cell];
      out += kv::format("%10.3f", v) + "\t";
    }
    out += "\n";
  }
  return out;
}

CAmplitudeResult RunAmplitudeCounting(const CKolvarDoc& doc, const CAmplitudeSettings& settings,
                                      CAbort& progress, kv::UserReport& report) {
  CAmplitudeResult result;
  const std::vector<unsigned>& list = doc.m_channels;
  const int ref = settings.referenceChannel;
  const bool listed =
      std::find(list.begin() + (list.empty() ? 0 : 1), list.end(), static_cast<unsigned>(ref)) !=
      list.end();
  const int n = doc.m_classCount;
  if (!listed || ref < 1 || static_cast<std::size_t>(ref) > doc.m_classInfos.size() || n < 1) {
    report.show(kv::LoadString(35406) + kv::format("%u", static_cast<unsigned>(doc.m_channelCount)),
                kv::LoadString(35401), kv::MsgIcon::Error);
    return result;
  }
  const CMainClassInfo& info = doc.m_classInfos[static_cast<std::size_t>(ref - 1)];
  if (!(info.Upper > info.Lower)) {
    report.show(kv::format(kv::LoadString(39800).c_str(), ref),
                kv::LoadString(35401), kv::MsgIcon::Error);
    return result;
  }
  const CAmplitudeClasses classes(info.Lower, info.Upper, n);
  progress.SetStatusText("");
  progress.Restart(35507, kOlive);
  progress.SetTaskCount(1);

  // The columns: every channel-list entry but the reference.
  std::vector<int> columns;
  for (std::size_t j = 1; j < list.size(); ++j)
    if (list[j] != static_cast<unsigned>(ref)) columns.push_back(static_cast<int>(list[j]));
  const int m = static_cast<int>(columns.size());
  for (const CInputfileinfo& record : doc.m_files) {
    const CFilename path(doc.m_folder + record.FileName);
    std::unique_ptr<CInputfile> in(OpenInputFile(path, record.FormatCode, report));
    if (!in) {
      result.skipped.push_back(path);
      continue;
    }
    const int channels = in->GetChannelCount();
    bool fits = ref <= channels;
    for (int c : columns) fits = fits && c <= channels;
    const CFilename output(path.RemoveExtension() + ".AMP");
    if (!fits) {
      report.show(path + ": " + kv::LoadString(35406) + kv::format("%d", channels),
                  kv::LoadString(35401), kv::MsgIcon::Error);
      result.skipped.push_back(path);
      continue;
    }
    progress.ShowFilePair(path, output);
    in->AllocateBuffers(nullptr, 0, 0);
    std::uint64_t first = 1, last = 0;
    RecordRange(record, in->GetSampleCount(), first, last);
    // Only the reference and the listed channels are read.
    BlockBuffers x(channels, kBlock);
    std::vector<double*> reads(static_cast<std::size_t>(channels), nullptr);
    reads[static_cast<std::size_t>(ref - 1)] = x[ref];
    std::vector<const double*> cols;
    for (int c : columns) {
      reads[static_cast<std::size_t>(c - 1)] = x[c];
      cols.push_back(x[c]);
    }
    CAmplitudeTable table(classes, m);
    const std::uint64_t total = last >= first ? last - first + 1 : 0;
    for (std::uint64_t done = 0; done < total && !result.cancelled;) {
      const std::uint64_t len = std::min(kBlock, total - done);
      const std::uint64_t got = in->ReadBlockPhysical(first + done, len, reads.data());
      if (got == 0) break;
      table.Add(x[ref], cols, static_cast<std::size_t>(got));
      done += got;
      result.cancelled = progress.SetProgress(done, total);
    }
    in->FreeBuffers();
    in->Close();
    if (result.cancelled) break;
    std::vector<std::string> names;
    for (int c : columns) names.push_back(in->GetChannelName(c));
    const std::string text =
        table.Text(names, info.Lower, info.Upper, in->GetChannelPreLoad(ref), settings.kind);
    if (!WriteResultTable(output, text, report)) {
      result.skipped.push_back(output);
      continue;
    }
    result.written.push_back(output);
  }
  return result;
}
