// Moving whole time steps between a file and per-channel arrays, combining such arrays, and the
// scans for extremes, sums, means and channel statistics. Built only on the formats' step and
// value operations, so every format has them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/dataio/Inputfile.h"
#include "core/general/Abort.h"
#include "core/general/ProgressDlg.h"
#include "platform/ProgressSink.h"

// Moves whole steps between the format's step operations and per-channel arrays, and scans ranges
// of steps for extremes, sums and means. Steps and channels count from 1, and a step buffer has
// channelCount + 1 slots with the values from slot 1; the pointer tables of the block functions
// count channels from 0. Values pass through RawToPhysical on the way out and PhysicalToRaw on the
// way in. The piecewise, single-channel and extremes reads build on ReadBlockPhysical, which
// returns how many steps it delivered, so a smaller result means an early end. The extremes scans
// share the m_run and position members: ReadMinMaxRaw fills them and ReadMinMax converts them.
std::uint64_t CInputfile::ReadBlockPhysical(std::uint64_t first, std::uint64_t count,
                                            double* const* out) {
  const std::uint64_t total = LargestSampleCount();
  count = BlockCount(first, count, total, out);
  if (count == 0) return 0;
  const int n = m_header.channelCount;
  for (std::uint64_t k = 0; k < count; ++k) {
    double* raw = ReadStep(first + k);
    // The steps before this one are complete in the arrays, so k is exactly the number delivered.
    if (!raw) return k;
    for (int c = 1; c <= n; ++c)
      if (out[c - 1]) out[c - 1][k] = RawToPhysical(c, raw[c], 2);
  }
  return count;
}

// Reads physical doubles piece by piece and narrows them into the caller's float arrays. A count
// of 10000 is read as 4096, 4096 and 1808 steps. A channel with a null entry stays null in the
// inner table and is skipped in both passes.
std::uint64_t CInputfile::ReadBlockPhysicalFloat(std::uint64_t first, std::uint64_t count,
                                                 float* const* out) {
  count = BlockCount(first, count, LargestSampleCount(), out);
  if (count == 0) return 0;
  // Pieces small enough for the doubles to stay in the cache while they are narrowed.
  constexpr std::uint64_t kPiece = 4096;
  const int n = m_header.channelCount;
  std::vector<double> piece(static_cast<std::size_t>(std::max(0, n)) * kPiece);
  std::vector<double*> outs(static_cast<std::size_t>(std::max(0, n)), nullptr);
  for (int c = 0; c < n; ++c)
    if (out[c]) outs[c] = piece.data() + static_cast<std::size_t>(c) * kPiece;
  std::uint64_t done = 0;
  while (done < count) {
    const std::uint64_t got = ReadBlockPhysical(first + done, std::min(kPiece, count - done), outs.data());
    // Without this exit a read that delivers nothing would repeat forever; the steps narrowed so
    // far are still reported.
    if (got == 0) break;
    for (int c = 0; c < n; ++c)
      if (out[c]) std::copy(outs[c], outs[c] + got, out[c] + done);
    done += got;
  }
  return done;
}

// Formats that cannot read blocks concurrently never get this call.
std::uint64_t CInputfile::ReadBlockPhysicalAt(std::uint64_t, std::uint64_t, double* const*,
                                              std::vector<unsigned char>&) const {
  return 0;
}

std::uint64_t CInputfile::ReadBlockPhysicalFloatAt(std::uint64_t, std::uint64_t, float* const*,
                                                   std::vector<unsigned char>&) const {
  return 0;
}

// Fills one channel by handing ReadBlockPhysical a table in which only that channel's entry is
// set. A channel number outside 1 to channelCount gives 0 and leaves the array untouched.
std::uint64_t CInputfile::ReadChannelPhysical(int c, std::uint64_t first, std::uint64_t count,
                                              double* out) {
  const int n = m_header.channelCount;
  if (c < 1 || c > n) return 0;
  std::vector<double*> outs(static_cast<std::size_t>(n), nullptr);
  outs[static_cast<std::size_t>(c - 1)] = out;
  return ReadBlockPhysical(first, count, outs.data());
}

// Writes step first + k to element start + k of each wanted channel. The block read serves what it
// can and the loop below fetches the rest singly: if 6 of 10 steps came from the block, k runs
// from 6 to 9.
void CInputfile::ReadSteps(std::uint64_t first, std::uint64_t count, double* const* out,
                           std::uint64_t start) {
  if (count == 0 || !out) return;
  const int n = m_header.channelCount;
  std::vector<double*> outs(static_cast<std::size_t>(n));
  // The shift is applied only to real arrays, because a null entry has to stay null to mark a
  // channel that is not wanted.
  for (int c = 0; c < n; ++c) outs[c] = out[c] ? out[c] + start : nullptr;
  std::uint64_t done = ReadBlockPhysical(first, count, outs.data());
  // Indices outside the file read as the step the format clamps them to.
  for (std::uint64_t k = done; k < count; ++k) {
    double* raw = ReadStep(first + k);
    // The elements from here on keep whatever the caller had in them.
    if (!raw) break;
    for (int c = 1; c <= n; ++c)
      if (out[c - 1]) out[c - 1][start + k] = RawToPhysical(c, raw[c], 2);
  }
}

// Turns physical values into raw steps and writes them from step first on. Every channel needs an
// array with at least start + count values, as a step is written whole and no entry may be null.
void CInputfile::WriteSteps(std::uint64_t first, std::uint64_t count, const double* const* in,
                            std::uint64_t start) {
  const int n = m_header.channelCount;
  std::vector<double> step(static_cast<std::size_t>(n) + 1, 0.0);
  for (std::uint64_t k = 0; k < count; ++k) {
    for (int c = 1; c <= n; ++c) step[c] = PhysicalToRaw(c, in[c - 1][start + k], true);
    WriteStep(first + k, step.data());
  }
  Flush();
}

// Works as WriteSteps does for float input but does not flush, so a caller that needs the data
// written out at once has to call Flush itself.
void CInputfile::WriteStepsFloat(std::uint64_t first, std::uint64_t count,
                                 const float* const* in, std::uint64_t start) {
  const int n = m_header.channelCount;
  std::vector<double> step(static_cast<std::size_t>(n) + 1, 0.0);
  for (std::uint64_t k = 0; k < count; ++k) {
    for (int c = 1; c <= n; ++c) step[c] = PhysicalToRaw(c, in[c - 1][start + k], true);
    WriteStep(first + k, step.data());
  }
}

// The conversion happens in place: after the call, values[1] to values[channelCount] hold raw
// values and must not be converted again.
bool CInputfile::WriteStepPhysical(std::uint64_t index, double* values, int useOrder, int x,
                                   bool clip) {
  for (int c = 1; c <= m_header.channelCount; ++c) values[c] = PhysicalToRaw(c, values[c], clip);
  return WriteStep(index, values, useOrder, x);
}

double CInputfile::ReadValuePhysical(std::uint64_t index, int c, int x) {
  return RawToPhysical(c, ReadValue(index, c, x), 2);
}

// Joins overlapping blocks by halves. With a blockLength of 8, tail[0..3] is added to
// target[0..3], and target[4..7] then becomes the tail for the next call. The length should be
// even, since an odd one leaves the last element in neither half. Peaks only grow, so the caller
// sets their starting values.
void CInputfile::AddBuffersPeak(double* const* target, double* const* tail, int blockLength,
                                double* peaks) {
  const int h = blockLength / 2;
  for (int i = 0; i < m_header.channelCount; ++i) {
    for (int j = 0; j < h; ++j) {
      target[i][j] += tail[i][j];
      // Only the first half counts towards the peak, because the second half still lacks the share
      // of the next block.
      if (peaks) peaks[i] = std::max(peaks[i], std::fabs(target[i][j]));
    }
    // This must follow the addition, which still needs the old tail.
    for (int j = 0; j < h; ++j) tail[i][j] = target[i][h + j];
  }
}

void CInputfile::SubtractBuffers(double* const* a, const double* const* b, int count) {
  if (!b) return;
  for (int i = 0; i < m_header.channelCount; ++i)
    for (int j = 0; j < count; ++j) a[i][j] -= b[i][j];
}

// The start applies to both arrays: a start of 10 and a count of 5 add b[i][10..14] to
// a[i][10..14]. A null b leaves a unchanged.
void CInputfile::AddBuffers(double* const* a, const double* const* b, int count, int start) {
  if (!b) return;
  for (int i = 0; i < m_header.channelCount; ++i)
    for (int j = start; j < start + count; ++j) a[i][j] += b[i][j];
}

void CInputfile::FillZero() {
  const int n = m_header.channelCount;
  double* raw = ReadStep(1);
  std::vector<double> step(raw, raw + n + 1);
  // Zero is meant physically, so each channel gets its own raw equivalent, which need not be 0
  // where the channel has an offset.
  for (int c = 1; c <= n; ++c) step[c] = PhysicalToRaw(c, 0.0, true);
  const std::uint64_t total = LargestSampleCount();
  for (std::uint64_t k = 1; k <= total; ++k) WriteStep(k, step.data());
  Flush();
}

// Finds each channel's extremes over first to last, both included. Returns 1 when the progress
// object stops the scan, before any output array is written, and 0 otherwise. The outputs are raw
// values, but ordered by their physical size; each output pointer may be null.
int CInputfile::ReadMinMaxRaw(std::uint64_t first, std::uint64_t last, double* maxima,
                              double* minima, CAbort* progress, std::uint64_t* maxPos,
                              std::uint64_t* minPos) {
  const int n = m_header.channelCount;
  const std::size_t size = static_cast<std::size_t>(n) + 1;
  if (m_step.size() < size) m_step.assign(size, 0.0);
  if (m_runMax.size() < size) m_runMax.assign(size, 0.0);
  if (m_runMin.size() < size) m_runMin.assign(size, 0.0);
  // Positions are kept whenever they are wanted, whatever the format allocated.
  if ((maxPos || minPos) && m_maxPos.size() < size) m_maxPos.assign(size, 0);
  if ((maxPos || minPos) && m_minPos.size() < size) m_minPos.assign(size, 0);
  if (maxPos || minPos) {
    // A channel whose first value is already its extreme never passes a comparison later, so its
    // position has to be right from the start.
    std::fill(m_maxPos.begin(), m_maxPos.end(), first);
    std::fill(m_minPos.begin(), m_minPos.end(), first);
  }
  const bool trace = m_keepTrace && m_traces.size() >= size;
  const std::uint64_t total = LargestSampleCount();
  // Physical values keep the order of the raw ones only where the scale is a number other than 0.
  bool ordered = true;
  for (int c = 1; c <= n && ordered; ++c) {
    const DS_Typ* d = Channel(c);
    ordered = d && (!DS_IsScaledInteger(d->storageCode) || (d->scale != 0.0 && std::isfinite(d->scale)));
  }
  if (first < 1 || first > total || last > total || last < first || n < 1 || !ordered) {
    // Indices the block reads do not serve (the formats clamp them): step by step.
    if (readMinMaxSteps(first, last, progress, maxPos || minPos, trace)) return 1;
  } else {
    // The range in blocks of physical values. Raw and physical values are ordered alike, or
    // reversed for a negative scale, so the first position of the physical maximum and of the
    // minimum are those of the raw extremes; their raw values are read at those steps.
    const std::uint64_t count = last - first + 1;
    // Blocks of at most a hundredth of the range keep the progress window as lively as before.
    const std::uint64_t block = std::clamp<std::uint64_t>(count / 100, 1, 4096);
    // Each channel owns a run of block values: with 1000 steps the block is 10, so the third
    // channel starts at element 20. Ranges under 100 steps use a block of 1.
    std::vector<double> values(static_cast<std::size_t>(block) * static_cast<std::size_t>(n));
    std::vector<double*> outs(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) outs[c] = values.data() + static_cast<std::size_t>(c) * block;
    std::vector<double> hi(size), lo(size);
    std::vector<std::uint64_t> hiPos(size, first), loPos(size, first);
    for (std::uint64_t k = first; k <= last;) {
      const std::uint64_t want = std::min(block, last - k + 1);
      const std::uint64_t got = ReadBlockPhysical(k, want, outs.data());
      if (got == 0) break;
      for (int c = 1; c <= n; ++c) {
        const double* v = outs[c - 1];
        std::size_t j = 0;
        // The first value seeds both extremes. Starting from 0 instead would report a false
        // minimum for a channel that stays above 0.
        if (k == first) {
          hi[c] = lo[c] = v[0];
          j = 1;
        }
        for (; j < got; ++j) {
          // The strict comparison keeps the earliest of several equal values.
          if (v[j] > hi[c]) {
            hi[c] = v[j];
            hiPos[c] = k + j;
          }
          if (v[j] < lo[c]) {
            lo[c] = v[j];
            loPos[c] = k + j;
          }
        }
        if (trace) {
          std::vector<double>& t = m_traces[static_cast<std::size_t>(c)];
          for (std::uint64_t i = 0; i < got; ++i)
            if (k - first + i < t.size()) t[k - first + i] = v[i];
        }
      }
      k += got;
      // By now k is past the block, so k - first is the number of steps done. Stopping here leaves
      // the m_run members as they were before this scan.
      if (progress && progress->SetProgress(k - first, count)) return 1;
    }
    for (int c = 1; c <= n; ++c) {
      const double atHi = ReadStep(hiPos[c])[c];
      const double atLo = ReadStep(loPos[c])[c];
      // With a scale of -2 and no offset, raw 3 and 10 become -6 and -20. The physical maximum
      // then lies at raw 3, so the two are exchanged and m_runMax gets 10, m_runMin 3.
      const bool reversed = atHi < atLo;
      m_runMax[c] = reversed ? atLo : atHi;
      m_runMin[c] = reversed ? atHi : atLo;
      if (maxPos || minPos) {
        m_maxPos[c] = reversed ? loPos[c] : hiPos[c];
        m_minPos[c] = reversed ? hiPos[c] : loPos[c];
      }
    }
  }
  for (int c = 1; c <= n; ++c) {
    // Turns the raw order back into the physical one for the caller: in the case of a negative
    // scale above, maxima gets raw 3 and minima raw 10. The members themselves stay in raw order,
    // which ReadMinMax relies on.
    const bool swapped = RawToPhysical(c, m_runMin[c], 2) > RawToPhysical(c, m_runMax[c], 2);
    if (maxima) maxima[c] = swapped ? m_runMin[c] : m_runMax[c];
    if (minima) minima[c] = swapped ? m_runMax[c] : m_runMin[c];
    if (maxPos) maxPos[c] = swapped ? m_minPos[c] : m_maxPos[c];
    if (minPos) minPos[c] = swapped ? m_maxPos[c] : m_minPos[c];
  }
  // Reached only by a scan that was not stopped, so a partly filled trace is not marked as filled
  // here.
  if (trace) m_traceFilled = true;
  return 0;
}

// Scans raw values one step at a time and returns true when it was stopped. The caller must have
// sized the m_run members and set the positions to first, because this function records only later
// changes.
bool CInputfile::readMinMaxSteps(std::uint64_t first, std::uint64_t last, CAbort* progress,
                                 bool positions, bool trace) {
  const int n = m_header.channelCount;
  auto storeTrace = [&](std::uint64_t k, const double* raw) {
    if (!trace) return;
    const std::uint64_t pos = k - first;
    for (int c = 1; c <= n; ++c) {
      std::vector<double>& t = m_traces[static_cast<std::size_t>(c)];
      // The trace holds physical values although the extremes are kept raw; steps beyond its
      // length are dropped.
      if (pos < t.size()) t[pos] = RawToPhysical(c, raw[c], 2);
    }
  };
  double* raw = ReadStep(first);
  // The step at first is taken even when last is smaller; the loop then does not run and these
  // values are the result.
  for (int c = 1; c <= n; ++c) m_runMax[c] = m_runMin[c] = raw[c];
  storeTrace(first, raw);
  for (std::uint64_t k = first + 1; k <= last; ++k) {
    raw = ReadStep(k);
    storeTrace(k, raw);
    for (int c = 1; c <= n; ++c) {
      const double v = raw[c];
      if (v > m_runMax[c]) {
        m_runMax[c] = v;
        if (positions) m_maxPos[c] = k;
      }
      if (v < m_runMin[c]) {
        m_runMin[c] = v;
        if (positions) m_minPos[c] = k;
      }
    }
    if (progress && progress->SetProgress(k - first + 1, last - first + 1)) return true;
  }
  return false;
}

// Runs the raw scan without value outputs, then converts the extremes it left in m_runMax and
// m_runMin. A stopped scan returns its code before maxima or minima are written.
int CInputfile::ReadMinMax(std::uint64_t first, std::uint64_t last, double* maxima,
                           double* minima, CAbort* progress, std::uint64_t* maxPos,
                           std::uint64_t* minPos) {
  int result = ReadMinMaxRaw(first, last, nullptr, nullptr, progress, maxPos, minPos);
  if (result) return result;
  for (int c = 1; c <= m_header.channelCount; ++c) {
    double mx = RawToPhysical(c, m_runMax[c], 2);
    double mn = RawToPhysical(c, m_runMin[c], 2);
    // A negative scale turns the order round. Only the values are exchanged here, since
    // ReadMinMaxRaw has already exchanged the positions.
    if (mn > mx) {
      std::swap(mx, mn);
      if (DS_Typ* d = Channel(c)) {
        d->statMax = mx;
        d->statMin = mn;
      }
    }
    if (maxima) maxima[c] = mx;
    if (minima) minima[c] = mn;
  }
  return result;
}

// Compares the raw values of one channel. Ties are treated differently: the maximum reports its
// last position and the minimum its first, so 5, 9, 2, 9, 2 from step 1 on give 4 and 3.
void CInputfile::FindExtremePositions(std::uint64_t first, std::uint64_t last, int c,
                                      std::uint64_t* maxPos, std::uint64_t* minPos) {
  double mx = ReadValue(first, c, 0);
  double mn = mx;
  std::uint64_t pmax = first, pmin = first;
  for (std::uint64_t k = first + 1; k <= last; ++k) {
    const double v = ReadValue(k, c, 1);
    if (v >= mx) {
      mx = v;
      pmax = k;
    }
    if (v < mn) {
      mn = v;
      pmin = k;
    }
  }
  if (maxPos) *maxPos = pmax;
  if (minPos) *minPos = pmin;
}

// The range is open at `first`: the callers pass the index before the first step to add (0 for
// the whole file).
void CInputfile::SumSteps(std::uint64_t first, std::uint64_t last, double* sums,
                          CAbort* progress) {
  const int n = m_header.channelCount;
  std::vector<double> step(static_cast<std::size_t>(n) + 1, 0.0);
  if (!sums) return;
  // With first 0 and last 3, steps 1, 2 and 3 are added.
  for (std::uint64_t k = first + 1; k <= last; ++k) {
    ReadStepPhysical(k, step.data());
    // Adds to what the caller passed in, so sums must be set beforehand and can be carried over
    // several ranges.
    for (int c = 1; c <= n; ++c) sums[c] += step[c];
    if (progress)
      progress->SetPercent(static_cast<int>((k - first + 1) * 100 / (last - first + 1)));
  }
}

// Averages the physical values of one channel over first to last, both included, unlike SumSteps,
// which leaves first out.
void CInputfile::ChannelMean(std::uint64_t first, std::uint64_t last, int c, double* mean) {
  ReadValue(first, c, 0);
  double sum = 0.0;
  for (std::uint64_t k = first; k <= last; ++k) sum += ReadValuePhysical(k, c, 1);
  // The test comes before the unsigned subtraction, which would wrap round for a reversed range;
  // such a range gives 0.
  if (mean) *mean = last >= first ? sum / static_cast<double>(last - first + 1) : 0.0;
}

// Reads the header afresh, scans the range for raw extremes and means, and stores the extremes in
// the float channels. Buffers are allocated before the scan and freed at the end even if nothing
// was scanned.
void CInputfile::CalcStatistics(double* maxima, double* minima, double* means, int,
                                std::uint64_t first, std::uint64_t last) {
  ResetFrameCache();
  AllocateBuffers(nullptr, 0, 0);
  ReadHeader(0);
  CProgressDlg dialog(progressSink());
  dialog.Create();
  progressSink().setCaption("Calculate statistics");
  dialog.SetRange(0, 100);
  const std::uint64_t total = LargestSampleCount();
  StatisticsRange(first, last, total);
  const int n = m_header.channelCount;
  std::vector<double> mx(static_cast<std::size_t>(n) + 1, 0.0), mn(mx), mean(mx);
  // The caller's values are the starting point; only a scan that meets step 1 replaces them. A
  // range starting later therefore extends the extremes passed in and adds to the means passed in.
  for (int c = 1; c <= n; ++c) {
    if (maxima) mx[c] = maxima[c];
    if (minima) mn[c] = minima[c];
    if (means) mean[c] = means[c];
  }
  // CLuran, for one, sets 2 when all channels are floats and 256 when their storage differs. Other
  // data types skip the scan and the caller's arrays keep their values.
  if ((m_header.dataType == 2 || m_header.dataType == 256) && first >= 1 && last >= first) {
    const double count = static_cast<double>(last - first + 1);
    int shown = -1;
    for (std::uint64_t k = first; k <= last; ++k) {
      int percent = static_cast<int>(k * 100 / (last - first + 1));
      // The dialog is updated only when the whole percentage rises, not at every step.
      if (percent > shown) {
        shown = percent;
        dialog.SetPos(percent);
      }
      double* raw = ReadStep(k);
      for (int c = 1; c <= n; ++c) {
        const double v = raw[c];
        if (k == 1) {
          mx[c] = mn[c] = v;
          mean[c] = v / count;
        } else {
          mx[c] = std::max(mx[c], v);
          mn[c] = std::min(mn[c], v);
          // Each value adds its share of the mean, so no division is needed at the end: 2, 4 and 6
          // over three steps add up to 4.
          mean[c] += v / count;
        }
      }
    }
    for (int c = 1; c <= n; ++c) {
      DS_Typ* d = Channel(c);
      // Channels stored in any other form keep the range they already have.
      if (!d || d->storageCode != DS_STORE_FLOAT32) continue;
      if (mx[c] != 0.0 || mn[c] != 0.0) {
        d->statMax = static_cast<float>(mx[c]);
        d->statMin = static_cast<float>(mn[c]);
      } else {
        // A channel that is zero throughout keeps a usable range for the plots.
        d->statMax = 9.09090909090909;
        d->statMin = -9.09090909090909;
      }
    }
    for (int c = 1; c <= n; ++c) {
      if (maxima) maxima[c] = mx[c];
      if (minima) minima[c] = mn[c];
      if (means) means[c] = mean[c];
    }
  }
  FreeBuffers();
}
