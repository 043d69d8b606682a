#pragma once
// "Rep. VIVI-Daten": the repair of a VIVI recording (fixed channel layout: reference counter on
// channel 8, the two cycle channels 13 and 14, the angle on channel 16) in place. Pass 1 pairs
// the cycles of channels 13 and 14 and has each matching pair checked and repaired; pass 2
// finds sudden drops of channel 16 and has the affected ranges rebuilt from channel 8.
#include <cstdint>
#include <functional>

class CAbort;
class CKolvarDoc;
namespace kv {
class UserReport;
}

// The hysteresis of every cycle search of pass 1.
inline constexpr double kRepairHysteresis = 2048.0 / 1365.0;

// Where pass 2 rebuilds around a drop at p (channel 16 at p + 1 .. read through `value`):
// start and end of the range; start >= end means nothing to rebuild.
struct CRepairRange {
  std::uint64_t start = 0, end = 0;
};
// A drop: the value falls by more than 64 and at most 11500 to below 450.
bool IsAngleDrop(double previous, double value);
CRepairRange AngleDropRange(std::uint64_t p, std::uint64_t last, const std::function<double(std::uint64_t)>& value);

struct CRepairOutcome {
  bool ran = false;        // the file was repaired (both passes run)
  bool cancelled = false;  // pass 1 was cancelled (pass 2 still ran)
  int pairs = 0;           // cycle pairs handed to the pair repair
  int ranges = 0;          // ranges rebuilt in pass 2
};

// Repairs the document's first file in place. The file must open and have at least 16
// channels, and a backup of every file of the measurement (stem + "_BCK" + extension) is made
// before anything is written; otherwise the person is told why and the file is not touched.
CRepairOutcome RepairMeasuredData(CKolvarDoc& doc, CAbort& progress, kv::UserReport& report);
