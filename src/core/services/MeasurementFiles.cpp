/*
 * Creates zero-filled measured-data files and gathers the channels' ranges and extremes over lists
 * of records. The two extremes searches share one path: openForReading opens the record's file and
 * reads its header, fileExtremes fills arrays for that one file, and merge folds these into the
 * caller's arrays. Per-channel arrays are indexed by channel number from 1, so they hold one
 * element more than there are channels and slot 0 carries no result. Work on samples is bracketed
 * by AllocateBuffers after the header is read or set up and FreeBuffers when it is done.
 */
#include "core/services/MeasurementFiles.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/general/Abort.h"
#include "core/general/Standard.h"
#include "core/services/TimeSignalUtilities.h"
#include "platform/Format.h"
#include "platform/StringTable.h"

namespace {

constexpr unsigned kReadShared = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;
constexpr std::uint32_t kExtremesColour = 0x808000;  // RGB(0, 128, 128) in 0x00BBGGRR order

// Null when creating, opening or reading the header fails. The header is read here because the
// callers go straight on to the channel count and limits.
std::unique_ptr<CInputfile> openForReading(const CFilename& path, int code) {
  std::unique_ptr<CInputfile> f(CreateInputFile(path, code));
  if (!f || !f->Open(kReadShared, true) || !f->ReadHeader(0)) return nullptr;
  return f;
}

// Limits of -20 and 10 give 20, so the sign of the larger side is lost.
double channelRange(const CInputfile& f, int c) {
  return std::max(std::fabs(f.GetPhysicalMax(c)), std::fabs(f.GetPhysicalMin(c)));
}

// Only ever grows the array: a file with fewer channels than an earlier one leaves the higher
// channels' values standing.
void ensureSize(std::vector<double>& v, int channels) {
  if (v.size() < static_cast<std::size_t>(channels) + 1) v.resize(static_cast<std::size_t>(channels) + 1, 0.0);
}

// Physical extremes of every channel over first..last, read in blocks. The first sample starts
// each extreme and only a strictly larger or smaller value replaces it, as a step-by-step scan
// does, so a NaN never becomes an extreme unless it is the first sample.
void blockExtremes(CInputfile& f, std::uint64_t first, std::uint64_t last, std::vector<double>& mn,
                   std::vector<double>& mx) {
  const int n = f.GetChannelCount();
  // Samples count from 1, so a start of 0 marks a range with nothing to read; mn and mx then keep
  // what the caller put there.
  if (n <= 0 || first == 0) return;
  // Samples 100..200 make 101. An end before the start counts as the one sample at `first`, where
  // the unsigned subtraction would otherwise wrap to a huge count.
  const std::uint64_t total = last >= first ? last - first + 1 : 1;
  // Formats that can (LURAN's 16-bit steps) give their extremes without a value converted.
  {
    std::vector<double> lo(static_cast<std::size_t>(n)), hi(static_cast<std::size_t>(n));
    // The result has three cases: positive means lo and hi are filled, 0 ends the search with mn
    // and mx untouched, and a negative one falls through to the block reading below. lo and hi
    // count channels from 0, mn and mx from 1.
    const std::int64_t scanned = f.ReadBlockExtremes(first, total, lo.data(), hi.data());
    if (scanned > 0)
      for (int c = 0; c < n; ++c) {
        mn[c + 1] = lo[static_cast<std::size_t>(c)];
        mx[c + 1] = hi[static_cast<std::size_t>(c)];
      }
    if (scanned >= 0) return;
  }
  constexpr std::uint64_t kBlock = 8192;
  std::vector<double> buffer(static_cast<std::size_t>(n) * kBlock);
  std::vector<double*> out(static_cast<std::size_t>(n));
  // One allocation serves all channels: channel index c owns the 8192 values from c * 8192 on, so
  // index 2 starts at 16384.
  for (int c = 0; c < n; ++c) out[static_cast<std::size_t>(c)] = buffer.data() + static_cast<std::size_t>(c) * kBlock;
  bool started = false;
  for (std::uint64_t done = 0; done < total;) {
    const std::uint64_t want = std::min(kBlock, total - done);
    const std::uint64_t got = f.ReadBlockPhysical(first + done, want, out.data());
    // Without this exit a read that yields nothing would leave `done` where it is and the loop
    // would never end.
    if (got == 0) break;
    for (int c = 0; c < n; ++c) {
      const double* p = out[static_cast<std::size_t>(c)];
      // Only the first block starts from its own first value; later blocks carry on from the
      // extremes found so far.
      double hi = started ? mx[c + 1] : p[0];
      double lo = started ? mn[c + 1] : p[0];
      for (std::uint64_t j = 0; j < got; ++j) {
        const double v = p[j];
        hi = v > hi ? v : hi;
        lo = v < lo ? v : lo;
      }
      mx[c + 1] = hi;
      mn[c + 1] = lo;
    }
    started = true;
    done += got;
    if (got < want) break;
  }
}

// Extremes of one open file over its record's range into mn/mx (index 1..N).
void fileExtremes(CInputfile& f, const CInputfileinfo& r, bool classLimits, std::vector<double>& mn,
                  std::vector<double>& mx) {
  const int n = f.GetChannelCount();
  // Zeros are what a file gives when none of its samples could be read.
  mn.assign(static_cast<std::size_t>(n) + 1, 0.0);
  mx.assign(static_cast<std::size_t>(n) + 1, 0.0);
  if (classLimits) {
    for (int c = 1; c <= n; ++c) {
      mn[c] = f.GetClassLowerLimit(c);
      mx[c] = f.GetClassUpperLimit(c);
    }
  } else {
    blockExtremes(f, r.StartSample, r.EndSample, mn, mx);
  }
}

void merge(bool first, const std::vector<double>& mn, const std::vector<double>& mx,
           std::vector<double>& minima, std::vector<double>& maxima) {
  const int n = static_cast<int>(mn.size()) - 1;
  ensureSize(minima, n);
  ensureSize(maxima, n);
  for (int c = 1; c <= n; ++c) {
    // The first file overwrites instead of comparing, so values left in the caller's arrays from
    // before cannot pass for extremes.
    if (first) {
      minima[c] = mn[c];
      maxima[c] = mx[c];
    } else {
      minima[c] = std::min(minima[c], mn[c]);
      maxima[c] = std::max(maxima[c], mx[c]);
    }
  }
}

}  // namespace

CInputfile* CreateMeasurementFile(const CFilename& path, int channels, std::uint64_t samples,
                                  int formatCode, int dataType) {
  std::unique_ptr<CInputfile> f(CreateInputFile(path, formatCode));
  if (!f) return nullptr;
  if (!f->Open(CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary,
               true))
    return nullptr;
  f->InitNewFile(0, nullptr, channels, samples, 400, 0, dataType);
  // Taken by value, since the loop's first pass initialises channel 0 itself.
  const DS_Typ templ = *f->Channel(0);
  for (int c = 0; c <= channels; ++c) {
    f->InitChannel(c, &templ);
    if (c == 0) continue;
    f->SetChannelDataType(c, dataType);
    f->SetChannelFullScale(c, -10.0, 10.0);
    f->SetChannelName(c, kv::format("Channel_%d", c));
    f->SetChannelUnit(c, kv::format("Unit_%d", c));
  }
  f->PrepareLayout();
  f->WriteHeader(0, 0);
  f->AllocateBuffers(nullptr, 0, 0);
  std::vector<double> zeros(static_cast<std::size_t>(channels) + 1, 0.0);
  for (std::uint64_t s = 1; s <= samples; ++s) {
    std::fill(zeros.begin(), zeros.end(), 0.0);
    f->WriteStepPhysical(s, zeros.data(), 0, 0, true);
  }
  for (int c = 1; c <= channels; ++c) f->SetSampleCount(c, samples);
  f->SetSampleRate(1.0, -1);
  // Layout and header are done a second time because the sample counts and the rate were set after
  // the first.
  f->PrepareLayout();
  f->WriteHeader(0, 0);
  f->FreeBuffers();
  return f.release();
}

int GetCommonChannelRange(const std::vector<CInputfileinfo>& records, std::vector<double>& ranges) {
  if (records.size() < 2) return 0;
  int result = 0;
  bool first = true;
  for (const CInputfileinfo& r : records) {
    auto f = openForReading(r.GetPath(), r.FormatCode);
    if (!f) continue;  // left out of the comparison; the caller's list stays as it is
    const int n = f->GetChannelCount();
    ensureSize(ranges, n);
    for (int c = 1; c <= n; ++c) {
      const double h = channelRange(*f, c);
      // `first` means the first file that opened, not the first record of the list.
      if (first) {
        ranges[c] = h;
        continue;
      }
      const double hi = std::max(h, ranges[c]), lo = std::min(h, ranges[c]);
      // Equal values leave here, which also keeps two zero ranges from reaching the division.
      if (hi == lo) continue;
      // Ranges 10 and 10.002 have the ratio 1.0002 and count as different; 10 and 10.0005 give
      // 1.00005, and the earlier value stays.
      if (lo == 0.0 || hi / lo > 1.0001) {
        result = 1;
        ranges[c] = hi;
      }
    }
    first = false;
    f->Close();
  }
  return result;
}

int FindChannelExtremes(const CFilename& folder, const std::vector<CInputfileinfo>& records,
                        int kindMask, std::vector<double>& minima, std::vector<double>& maxima,
                        CAbort* progress) {
  bool first = true;
  std::size_t left = records.size();
  for (const CInputfileinfo& r : records) {
    // Counted before the filter, so the progress shows the records still to come in the list,
    // whether or not their kind matches.
    --left;
    if (!(r.FileKind & kindMask)) continue;
    auto f = openForReading(folder + r.FileName, r.FormatCode);
    if (!f) return 0;
    f->AllocateBuffers(nullptr, 0, 0);
    if (progress) {
      progress->SetTaskCount(static_cast<int>(left));
      progress->Restart(35522, kExtremesColour);
      progress->BeginFilePair(r.FileName, " ");
    }
    std::vector<double> mn, mx;
    fileExtremes(*f, r, false, mn, mx);
    merge(first, mn, mx, minima, maxima);
    first = false;
    f->FreeBuffers();
    f->Close();
  }
  return 1;
}

int ComputeScaleValues(CStandard& standard, const CFilename& folder,
                       const std::vector<std::vector<CInputfileinfo>>& lists,
                       std::vector<double>& minima, std::vector<double>& maxima,
                       kv::ProgressSink& progress) {
  CAbort dlg(progress);
  dlg.SetStatusText(kv::LoadString(35399));
  // Set once before all lists, not per list, so the extremes run on from one list into the next.
  standard.FirstFile = 1;
  for (const auto& list : lists) {
    std::size_t left = list.size();
    for (const CInputfileinfo& r : list) {
      --left;
      auto f = openForReading(folder + r.FileName, r.FormatCode);
      if (!f) return 0;
      f->AllocateBuffers(nullptr, 0, 0);
      dlg.SetTaskCount(static_cast<int>(left));
      dlg.Restart(35522, kExtremesColour);
      dlg.BeginFilePair(r.FileName, " ");
      const int type = f->GetFileType();
      std::vector<double> mn, mx;
      fileExtremes(*f, r, type == FT_RPC_RESULT || type == FT_RPC_MATRIX, mn, mx);
      merge(standard.FirstFile != 0, mn, mx, minima, maxima);
      standard.FirstFile = 0;
      f->FreeBuffers();
      f->Close();
    }
  }
  return 1;
}

int ZeroSignalEnds(const CFilename& path, std::uint64_t ramp, const ChannelList& channels,
                   kv::ProgressSink* progress) {
  std::unique_ptr<CInputfile> f(CreateInputFile(path, 0));
  if (!f || !f->Open(CFile::modeReadWrite | CFile::typeBinary, true) || !f->ReadHeader(0)) return 0;
  f->AllocateBuffers(nullptr, 0, 0);
  // The result is kept until the buffers are freed and the file is closed, so a failed fade is
  // cleaned up like a successful one.
  const int result = ZeroSignalEnds(*f, ramp, channels, progress);
  f->FreeBuffers();
  f->Close();
  return result;
}
