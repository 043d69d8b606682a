/*
 * Repairs a recording in place in two passes over the same open file. The first walks channels 13
 * and 14 together, keeps one position in each and hands matching cycles to CCycles, which does the
 * rebuilding. The second reads channel 16 into memory, looks for sudden drops and has the range
 * around each one rebuilt. The order before that matters: the layout is checked and the backup
 * made while nothing is open for writing, and a failure in either returns with the file unchanged.
 */
#include "core/operations/MeasuredDataRepair.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/counting/Cycles.h"
#include "core/dataio/InputFactory.h"
#include "core/documents/KolvarDoc.h"
#include "core/operations/SingProj.h"
#include "core/general/Abort.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

constexpr int kReference = 8, kFirst = 13, kSecond = 14, kAngle = 16;
constexpr unsigned kEditFlags = CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary;

// The next cycle of a channel: its valley and peak positions (both at the end when none).
struct Cycle {
  std::uint64_t valley, peak;
};
Cycle NextCycle(CCycles& cycles, int c, std::uint64_t from) {
  std::uint64_t next = 0, v = 0, p = 0;
  double vv = 0, pv = 0;
  cycles.NextTurningPair(c, kRepairHysteresis, from, next, v, vv, p, pv);
  return {v, p};
}

std::uint64_t FirstTurn(CCycles& cycles, int c, std::uint64_t from, std::int16_t& kind) {
  double value = 0;
  return cycles.FindFirstTurningPoint(c, std::max<std::uint64_t>(from, 1), value, kind);
}

}  // namespace

// Both limits on the fall count: 500 to 430 is a drop, but 11990 to 10 falls by 11980 and is
// passed over as no drop.
bool IsAngleDrop(double previous, double value) {
  const double diff = value - previous;
  return diff < -64.0 && diff >= -11500.0 && value < 450.0;
}

// Here p is the dropped sample itself. The start is the sample after the nearest earlier value of
// at least 10000, the end the first later value of at least 1000. With 11000 at 99, then 200, 210,
// 300 and 1200 at 103, a drop at p = 100 gives 100 to 103. If p + 1 is already at 10000 or more
// and p + 2 at 1000 or more, the start p + 3 lies behind the end p + 1, and the caller rebuilds
// nothing.
CRepairRange AngleDropRange(std::uint64_t p, std::uint64_t last, const std::function<double(std::uint64_t)>& value) {
  CRepairRange r;
  if (value(p + 1) >= 10000.0) {
    r.start = p + 3;
  } else {
    r.start = 1;
    for (std::uint64_t k = p + 1; k >= 1; --k)
      if (value(k) >= 10000.0) {
        r.start = k + 1;
        break;
      }
  }
  if (value(p + 2) >= 1000.0) {
    r.end = p + 1;
  } else {
    r.end = last - 1;
    for (std::uint64_t k = p + 2; k < last; ++k)
      if (value(k) >= 1000.0) {
        r.end = k;
        break;
      }
  }
  return r;
}

CRepairOutcome RepairMeasuredData(CKolvarDoc& doc, CAbort& progress, kv::UserReport& report) {
  CRepairOutcome out;
  if (doc.m_files.empty()) return out;
  const CInputfileinfo& record = doc.m_files.front();
  const CFilename path(doc.m_folder + record.FileName);
  // The repair writes into the recording: it must be the expected layout, and a copy of it
  // must exist before the first value changes.
  {
    std::unique_ptr<CInputfile> probe(OpenInputFile(path, 0, report));
    if (!probe) return out;
    if (probe->GetChannelCount() < kAngle) {
      report.show(std::string(path) + ":\n" + kv::LoadString(39424), kv::LoadString(35401), kv::MsgIcon::Error);
      return out;
    }
  }
  if (!CSing_Proj::BackupMeasurement(path, 0, report)) return out;
  std::unique_ptr<CInputfile> file(CreateInputFile(path, 0));
  if (!file || !file->Open(kEditFlags, true) || !file->ReadHeader(0)) {
    report.show(std::string(path) + ": " + kv::LoadString(35590), kv::LoadString(35401), kv::MsgIcon::Error);
    return out;
  }
  file->AllocateBuffers(nullptr, 0, 0);
  const std::uint64_t samples = file->GetSampleCount(-1);
  // An end of 0 or one beyond the file means the whole file. E bounds both passes, while S is used
  // by the second pass only.
  const std::uint64_t E = record.EndSample == 0 || record.EndSample > samples ? samples : record.EndSample;
  const std::uint64_t S = std::max<std::uint64_t>(1, record.StartSample);
  CCycles cycles(file.get(), kRepairHysteresis, E);

  // ---- pass 1: the cycles of channels 13 and 14 side by side ----
  std::int16_t kind = 0;
  std::uint64_t a = FirstTurn(cycles, kFirst, 1, kind) + 1;
  if (kind == CCycles::kFalling) {
    const std::uint64_t t = FirstTurn(cycles, kFirst, a, kind);
    a = NextCycle(cycles, kFirst, t + 1).valley;
  }
  std::uint64_t b = FirstTurn(cycles, kSecond, a > 1 ? a - 1 : 1, kind) + 1;
  if (kind == CCycles::kFalling) b = FirstTurn(cycles, kSecond, b, kind) + 1;

  progress.RestartText("Reparatur VIVI-Daten", 0x00C800);
  progress.BeginFilePair(path, path);
  progress.SetTaskCount(1);
  bool searched14 = false;
  Cycle c14{0, 0};
  // E > 2 is tested first because E - 2 is unsigned and would wrap to a huge number for a shorter
  // file.
  while (E > 2 && a < E - 2 && b < E - 2) {
    if (progress.SetPercent(static_cast<int>(100.0 * static_cast<double>(a) / static_cast<double>(E))) != 0 ||
        progress.IsCancelled()) {
      // This leaves the first pass only, so the outcome can have both cancelled and ran set.
      out.cancelled = true;
      break;
    }
    const std::uint64_t a0 = a, b0 = b;
    // Channel 14 catches up until its position is no longer behind channel 13, or until it has no
    // further cycle.
    while (b < a && !(searched14 && c14.valley == E)) {
      c14 = NextCycle(cycles, kSecond, b);
      searched14 = true;
      b = c14.valley + 1;
    }
    Cycle c13 = NextCycle(cycles, kFirst, a);
    c14 = NextCycle(cycles, kSecond, b);
    searched14 = true;
    // A pair matches when b lies about half way between a and the peak of channel 13. With a =
    // 1000, peak 1200 and b = 1110 the distances are 110 and 100, and their difference 10 is
    // within the limit 25; b = 1140 differs by 40, so channel 13 moves on. The values are signed
    // because b can fall behind a.
    const auto compare = [&](std::int64_t& W, std::int64_t& m, double& limit) {
      const std::int64_t half = (static_cast<std::int64_t>(c13.peak) - static_cast<std::int64_t>(a)) / 2;
      const std::int64_t d = static_cast<std::int64_t>(b) - static_cast<std::int64_t>(a);
      W = std::max(d, half);
      m = std::min(d, half);
      limit = std::max(10.0, 0.25 * static_cast<double>(m));
    };
    std::int64_t W = 0, m = 0;
    double limit = 0;
    compare(W, m, limit);
    while (static_cast<double>(W - m) > limit && c13.valley != E && a < b) {
      const std::uint64_t before = c13.valley;
      c13 = NextCycle(cycles, kFirst, c13.valley);
      a = c13.valley + 1;
      if (c13.valley <= before) break;  // no further cycle: the search would stand still
      compare(W, m, limit);
    }
    if (a < E && b < E && a < b) {
      cycles.RepairHalfTurn(a, c13.peak, c13.valley, b, c14.valley);
      ++out.pairs;
    }
    a = c13.valley;
    b = c14.valley;
    // A walk that no longer moves has reached the end of what it can pair.
    if (a <= a0 && b <= b0) break;
  }
  progress.SetPercent(100);

  // ---- pass 2: drops of channel 16 ----
  progress.RestartText("Reparatur VIVI-Daten 2.Durchlauf", 0x00C8C8);
  // Channel 16 is held in memory and read again where a rebuild wrote into it.
  std::vector<double> angle(static_cast<std::size_t>(E) + 2, 0.0);
  if (E > 0) file->ReadChannelPhysical(kAngle, 1, E, angle.data() + 1);
  const auto value = [&](std::uint64_t k) { return k >= 1 && k <= E ? angle[static_cast<std::size_t>(k)] : 0.0; };
  std::uint64_t i = S;
  double prev = value(i);
  while (i <= E) {
    progress.SetPercent(static_cast<int>(100.0 * static_cast<double>(i) / static_cast<double>(E)));
    const double v = value(i);
    ++i;
    if (!IsAngleDrop(prev, v)) {
      prev = v;
      continue;
    }
    // prev is left at the last value before the drop, so the sample after the range is judged
    // against that and not against the dropped one.
    const CRepairRange r = AngleDropRange(i - 1, E, value);
    if (r.start < r.end && cycles.RepairAngleGap(r.start, r.end) == 1) {
      ++out.ranges;
      file->ReadChannelPhysical(kAngle, r.start, r.end - r.start + 1, angle.data() + r.start);
    }
    // For a drop at the last sample r.end is E - 1, and r.end + 1 alone would lead back to E and
    // find the same drop forever.
    i = std::max(i, r.end + 1);
  }
  (void)kReference;  // the rebuild follows channel 8 inside CCycles
  file->FreeBuffers();
  file->Close();
  out.ran = true;
  return out;
}
