// Damage over time of channel combinations: each combined file is cut into windows of equal
// length, every window is counted by rainflow with damage, and the window damages become the
// steps of a "_FAT.RMS" file; "_NORM.RMS" holds them in percent of each channel's total.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "core/counting/MultiaxialCounting.h"
#include "core/counting/RainflowN.h"
#include "core/dataio/InputFactory.h"
#include "core/general/Abort.h"
#include "core/general/ReportFile.h"
#include "core/services/MeasurementFiles.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

constexpr unsigned kReadShared = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;
constexpr unsigned kRead = CFile::modeRead | CFile::typeBinary;
constexpr std::uint64_t kCopyBlock = 16384;

// The name up to its last point (all of it without a point), then `ending`.
std::string withEnding(const std::string& name, const char* ending) {
  // The cut is made at the last point, so "run.RMS" becomes "run_FAT.RMS", and NormalizeAndReduce
  // makes "run_FAT_NORM.RMS" from that.
  const std::size_t dot = name.rfind('.');
  return (dot == std::string::npos ? name : name.substr(0, dot)) + ending;
}

void removeFiles(const CFilename& header, const CFilename& data) {
  std::error_code ec;
  // A missing file sets `ec` and is passed over, and so is an empty one. If header and data share
  // one path, the second turn finds nothing left to remove.
  for (const CFilename& p : {header, data})
    if (!p.empty() && std::filesystem::file_size(p.ToPath(), ec) != 0 && !ec)
      std::filesystem::remove(p.ToPath(), ec);
}

}  // namespace

std::uint32_t CRain_Multi::WindowLength(double rate, float seconds) {
  const double l = std::trunc(rate * static_cast<double>(seconds) + 0.5);
  // The negated comparison also catches NaN, which would pass a plain `l < 0.0` test.
  if (!(l >= 0.0)) return 0;
  // The cap comes before the cast because converting a double outside the target's range is
  // undefined.
  return l > 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(l);
}

// Returns 1 only if no record was skipped. An unreadable file costs just its own result and the
// loop goes on, but a cancel or a window below one sample ends the whole run with 0.
int CRain_Multi::EvaluateDamageOverTime(float seconds) {
  if (!m_damCalc || m_records.size() != m_project.files.size()) return 0;
  std::vector<unsigned> channels(m_w + 1);
  for (unsigned g = 0; g <= m_w; ++g) channels[g] = g;
  // `window` and `total` are indexed by channel number from 1, with slot 0 unused; `damage` is
  // filled from index 0.
  std::vector<double> damage(m_w + 1, 0.0), window(m_w + 1, 0.0), total(m_w + 1, 0.0);
  if (m_progress) {
    m_progress->SetStatusText("");
    m_progress->EnableCancel(true);
  }
  int result = 1;

  for (std::size_t k = 0; k < m_records.size(); ++k) {
    const CInputfileinfo& record = m_records[k];
    if (record.FileKind == 0) {
      result = 0;  // no combined file (logged when it was written)
      continue;
    }
    if (m_progress) m_progress->Restart(35512, 255);
    m_combinedPath = combinedPath(k);
    // Kept in a member because NormalizeAndReduce hands it on in the reduction request.
    m_sourcePath = sourcePath(k);
    std::unique_ptr<CInputfile> combined(CreateInputFile(m_combinedPath, 0));
    if (!combined || !combined->Open(kReadShared, true) || !combined->ReadHeader(0)) {
      skipFile(k, m_combinedPath, "Damage over time");
      result = 0;
      continue;
    }
    // Both paths are fetched now because the object is gone by the time the files are removed.
    const CFilename combinedHeader = combined->GetMainPath();
    const CFilename combinedData = combined->GetDataPath();
    const double rate = combined->GetSampleRate(-1);
    m_windowLength = WindowLength(rate, seconds);
    const std::uint64_t samples = record.EndSample;
    if (m_windowLength < 1) {
      // A window shorter than one sample has nothing to count.
      if (m_project.log)
        m_project.log->WriteText(kv::format("Damage over time: window of %g s at %g Hz is shorter than one sample\n",
                                            static_cast<double>(seconds), rate));
      m_skipped.push_back(m_combinedPath);
      return 0;
    }
    // Whole windows only: 10500 samples with a length of 1000 give 10 windows, and the last 500
    // samples are not counted. A record shorter than one window gives 0 windows and so zero
    // totals.
    const std::uint64_t windows = samples / m_windowLength;
    // Beside the combined file in the project folder, whatever folder the record's name holds.
    const CFilename fatPath(m_project.projectDirectory + withEnding(m_project.files[k].FileName, "_FAT.RMS"));
    std::unique_ptr<CInputfile> fat(CreateMeasurementFile(fatPath, static_cast<int>(m_w), windows, 100, 2));
    if (!fat) {
      if (m_project.log) m_project.log->WriteOpenError(fatPath, 0);
      m_skipped.push_back(m_combinedPath);
      result = 0;
      continue;
    }
    fat->AllocateBuffers(nullptr, 0, 0);
    combined->AllocateBuffers(nullptr, 0, 0);
    // The totals belong to one file; without the reset the percentages would include the damage of
    // the files before it.
    std::fill(total.begin(), total.end(), 0.0);
    if (m_progress) m_progress->BeginFilePair(m_combinedPath, fatPath);

    for (std::uint64_t w = 1; w <= windows; ++w) {
      std::fill(damage.begin(), damage.end(), 0.0);
      // A new counter for each window, so no counting state is carried over in it. The null
      // pointers stand where RunMultiaxialCounting passes its result file and damage file; here
      // the damages come back through `a.Damages`.
      CRainflowN rf(static_cast<unsigned>(m_project.classCount), nullptr, combined.get(), &channels,
                    &m_classInfos, m_damageParams, &record, m_project.titleText, nullptr,
                    "Rainflow");
      rf.m_markerFile = 0;
      CEvaluationArgs a;
      // Sample numbers start at 1 and both ends are included: with a length of 1000, window 3
      // covers 2001 to 3000, so neighbouring windows share no sample.
      a.First = (w - 1) * m_windowLength + 1;
      a.Last = w * m_windowLength;
      a.OutputFlags = RF_OUT_TABLE;
      a.Name1 = m_project.objectText;
      a.Name2 = record.Description;
      a.Damages = damage.data();
      rf.ProcessChannel(a);
      // Moves the damages from index c - 1 to channel number c, the indexing of `total` and of the
      // step written below.
      for (unsigned c = 1; c <= m_w; ++c) {
        total[c] += damage[c - 1];
        window[c] = damage[c - 1];
      }
      if (m_progress && m_progress->SetPercent(static_cast<int>(w * 100 / windows))) {
        // The incomplete window-damage file and the combined file stay as they are.
        fat->FreeBuffers();
        fat->Close();
        combined->Close();
        return 0;
      }
      fat->WriteStepPhysical(w, window.data(), 0, 0, false);
    }

    for (unsigned c = 1; c <= m_w; ++c)
      if (total[c] == 0.0)
        kv::userReport().show(kv::format(kv::LoadString(4149).c_str(), static_cast<int>(c)),
                              kv::LoadString(35659), kv::MsgIcon::Warning, kv::MsgButtons::Ok);
    for (unsigned c = 1; c <= m_w; ++c) {
      fat->SetSampleCount(static_cast<int>(c), windows);
      fat->SetChannelName(static_cast<int>(c), combined->GetChannelName(static_cast<int>(c), 0));
      fat->SetChannelUnit(static_cast<int>(c), combined->GetChannelUnit(static_cast<int>(c), 0));
    }
    // The rate is scaled so that the steps span the same time as the samples: 10500 samples at
    // 1000 Hz in 10 windows give about 0.952 Hz, and 10 steps then last 10.5 s.
    fat->SetSampleRate(samples > 0 ? rate * static_cast<double>(windows) / static_cast<double>(samples) : rate, -1);
    fat->PrepareLayout();
    fat->WriteHeader(0, 0);
    fat->FreeBuffers();
    {
      std::vector<double> mx(m_w + 1), mn(m_w + 1), means(m_w + 1);
      fat->CalcStatistics(mx.data(), mn.data(), means.data());
    }
    // Closed and released first, because NormalizeAndReduce opens the same path again for reading.
    fat->Close();
    fat.reset();

    // The combined file stays open during this call since the reduction receives it; it is closed
    // and deleted only afterwards.
    NormalizeAndReduce(combined.get(), fatPath, 0, total);
    combined->FreeBuffers();
    combined->Close();
    combined.reset();
    removeFiles(combinedHeader, combinedData);
  }
  return result;
}

// Writes the percent file from the finished window-damage file, then runs the reduction if one is
// set. Returns 0, without the reduction, when either file cannot be opened or created.
int CRain_Multi::NormalizeAndReduce(CInputfile* reductionInput, const CFilename& windowDamagePath,
                                    int ignored, const std::vector<double>& totals) {
  (void)ignored;
  m_reductionInput = reductionInput;
  std::unique_ptr<CInputfile> fat(CreateInputFile(windowDamagePath, 100));
  if (!fat || !fat->Open(kRead, true) || !fat->ReadHeader(0)) return 0;
  const int n = fat->GetChannelCount();
  const std::uint64_t steps = fat->GetSampleCount(-1);
  const CFilename normPath(withEnding(windowDamagePath, "_NORM.RMS"));
  std::unique_ptr<CInputfile> norm(CreateMeasurementFile(normPath, n, steps, 100, 2));
  if (!norm) return 0;
  fat->AllocateBuffers(nullptr, 0, 0);

  // Percent of each channel's total; a channel without damage has no share and is written 0.
  std::vector<double> factor(static_cast<std::size_t>(n) + 1, 0.0);
  std::vector<double> mx(static_cast<std::size_t>(n) + 1, 0.0), mn(static_cast<std::size_t>(n) + 1, 0.0);
  if (steps > 0) fat->ReadMinMax(1, steps, mx.data(), mn.data(), nullptr);
  for (int c = 1; c <= n; ++c) {
    // `totals` is indexed by channel number; a channel beyond its end is treated like one without
    // damage.
    const double t = static_cast<std::size_t>(c) < totals.size() ? totals[c] : 0.0;
    factor[c] = t != 0.0 ? 100.0 / t : 0.0;
    // The largest share of the total sets the full scale with a tenth to spare: a total of 0.5 and
    // a peak of 0.1 give r = 0.2, a peak of 20 percent and a range of -22 to 22.
    const double r = t != 0.0 ? std::max(std::fabs(mx[c]), std::fabs(mn[c])) / t : 0.0;
    norm->SetChannelFullScale(c, -110.0 * r, 110.0 * r);
    norm->SetChannelName(c, fat->GetChannelName(c, 0));
    norm->SetSampleCount(c, steps);
  }
  // One step per window, like the window-damage file.
  norm->SetSampleRate(fat->GetSampleRate(-1), -1);
  norm->PrepareLayout();
  norm->WriteHeader(0, 0);
  norm->AllocateBuffers(nullptr, 0, 0);

  std::vector<std::vector<double>> block(static_cast<std::size_t>(n), std::vector<double>(kCopyBlock));
  std::vector<double*> out(static_cast<std::size_t>(n));
  std::vector<const double*> in(static_cast<std::size_t>(n));
  for (int c = 0; c < n; ++c) {
    out[c] = block[c].data();
    // `in` points at the same buffers as `out`, so each block is read, scaled in place and written
    // without a copy.
    in[c] = out[c];
  }
  // Steps count from 1: 20000 steps are handled as 1 to 16384, then 16385 to 20000 with a count of
  // 3616.
  for (std::uint64_t j = 1; j <= steps; j += kCopyBlock) {
    const std::uint64_t count = std::min(kCopyBlock, steps - j + 1);
    const std::uint64_t got = fat->ReadBlockPhysical(j, count, out.data());
    for (int c = 0; c < n; ++c) {
      double* v = block[c].data();
      // After a short read the rest of the buffer still holds the previous block, which would
      // otherwise be written again as new steps.
      std::fill(v + got, v + count, 0.0);
      for (std::uint64_t s = 0; s < count; ++s) v[s] *= factor[c + 1];
    }
    norm->WriteSteps(j, count, in.data(), 0);
  }
  norm->PrepareLayout();
  norm->WriteHeader(0, 0);
  norm->FreeBuffers();
  norm->Close();
  fat->FreeBuffers();
  fat->Close();

  // Runs after both files are closed, so the callback can open them by path. The request only
  // borrows the combined file and the totals, which belong to the caller.
  if (m_reduction) {
    CDamageReductionRequest request;
    request.combinedFile = reductionInput;
    request.sourcePath = m_sourcePath;
    request.windowDamagePath = windowDamagePath;
    request.windowLength = m_windowLength;
    request.totals = &totals;
    m_reductionResult = m_reduction(request);
  }
  return 1;
}
