/*
 * Builds a drive by sending blocks of a desired response, or of its error against a measured
 * response, through an inverse FRF held in memory. Both entry points take the same path: load the
 * matrix, check the inputs' channel counts against it, create the drive with provisional ranges,
 * then run the block pass twice. The first run measures peaks, from which the final ranges go into
 * the header; the second writes the samples, because integer samples need their scale settled
 * before they are stored. The overlap between blocks lives in the pass object and is cleared at
 * the start of each run. In the iteration step an output must be closed before the general
 * cleanup, which aborts outputs it still finds open.
 */
#include "core/iteration/DriveCorrection.h"

#include <algorithm>
#include <cmath>

#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"
#include "core/frequency/SpectralKernels.h"
#include "core/general/Globals.h"
#include "core/iteration/ViPaths.h"
#include "core/services/MeasurementFiles.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace kv::vi {

namespace {

constexpr const char* kErrorCaption = "Fehler! ";

// Takes the pointer by reference and leaves it null, so a second call on the same file does
// nothing. That lets the cleanup of a step run over files that were closed earlier or never
// opened.
void closeFile(std::unique_ptr<CInputfile>& f) {
  if (!f) return;
  f->FreeBuffers();
  if (f->IsOpen()) f->Close();
  f.reset();
}

// A measurement file opened for reading with its header; null when it does not open.
std::unique_ptr<CInputfile> openForReading(const CFilename& path) {
  std::unique_ptr<CInputfile> f(CreateInputFile(path, 0));
  if (!f) return nullptr;
  // Buffers are allocated only once the header has been read. A file that opens but has no
  // readable header counts as not opened, and the unique_ptr disposes of it on the early return.
  if (!f->Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true) || !f->ReadHeader(0)) return nullptr;
  f->AllocateBuffers(nullptr, 0, 0);
  return f;
}

void reportNotOpened(kv::UserReport& report, const CFilename& path) {
  report.show(std::string(path) + kv::LoadString(35402), kErrorCaption, kv::MsgIcon::Error);
}

// The messages of one drive step, the file layer's among them (a file that does not open is
// told there with its cause): a file that failed is told once, by the layer or by the step.
class StepReport {
 public:
  explicit StepReport(kv::UserReport& report) : m_told(report), m_scope(m_told) {}
  kv::UserReport& report() { return m_told; }
  // Marks the messages so far; NotOpened then tells `path` only when nothing told it since.
  void Mark() { m_mark = m_told.count(); }
  bool ToldSinceMark() const { return m_told.count() != m_mark; }
  // The caller must call Mark just before the attempt to open or create. If the count has moved
  // since then, the cause has already been shown and a second, vaguer message would only repeat
  // it.
  void NotOpened(const CFilename& path) {
    if (!ToldSinceMark()) reportNotOpened(m_told, path);
  }

 private:
  // The declaration order matters: m_scope is built on m_told, so m_told has to be constructed
  // first and destroyed last.
  kv::CountingUserReport m_told;
  kv::ThreadUserReport m_scope;
  int m_mark = 0;
};

void reportCountMismatch(kv::UserReport& report, const char* what, int expected, int found) {
  report.show(kv::format(kv::LoadString(39784).c_str(), expected, what, found),
              kErrorCaption, kv::MsgIcon::Error);
}

// Ranges of a drive from the peaks of pass 1; a channel that stayed 0 keeps a usable range so
// that its 16-bit scale does not become 0.
void setRangesFromPeaks(CInputfile& f, const std::vector<double>& peaks, double factor, std::uint64_t samples) {
  // Expects one peak per channel, with channel 1 at index 0. A peak of 20 with factor 1.05 gives
  // the range ±21. The sample count is set here too, replacing the provisional one from when the
  // file was created.
  for (int ch = 1; ch <= f.GetChannelCount(); ++ch) {
    double range = factor * peaks[static_cast<std::size_t>(ch - 1)];
    // Written as a negated comparison so that NaN also falls back to ±1; an infinite peak is
    // caught by the second test.
    if (!(range > 0.0) || !std::isfinite(range)) range = 1.0;
    f.SetChannelFullScale(ch, -range, range);
    f.SetSampleCount(ch, samples);
  }
}

// HALF_FRAMES 1, REPEATS 0 (FRAMES follows from them), then the header.
void writeDriveHeader(CInputfile& f) {
  f.Header().halfFrames = 1;
  f.Header().repeatCount = 0;
  f.PrepareLayout();
  f.WriteHeader(0, 0);
}

// A drive is stored in frames of L points, so that its (k + 1)·L samples are whole frames and a
// reader gets exactly that length back.
void setDriveFrames(CInputfile& f, int L) {
  f.Header().pointsPerFrame = L;
  // The group is the largest multiple of L that fits in 2048, or L itself when L is larger: 512
  // gives 2048, 600 gives 1800, 4096 stays 4096. L must be at least 1, which holds because a
  // matrix with fewer than 2 lines is rejected on reading.
  f.Header().pointsPerGroup = L >= 2048 ? L : (2048 / L) * L;
}

void finishHeader(CInputfile& f) {
  f.PrepareLayout();
  f.WriteHeader(0, 0);
  f.AllocateBuffers(nullptr, 0, 0);
}

}  // namespace

// The view holds bare pointers into `re` and `im`. Neither may be resized or reassigned while a
// view is in use, and this object must outlive it.
SpectralView ExpandedInverse::View() {
  SpectralView v(static_cast<unsigned>(rows), static_cast<unsigned>(columns));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const std::size_t k = static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c);
      v.Re(static_cast<unsigned>(r), static_cast<unsigned>(c)) = re[k].data();
      v.Im(static_cast<unsigned>(r), static_cast<unsigned>(c)) = im[k].data();
    }
  return v;
}

// Copies the whole matrix into memory and closes the file, so nothing depends on it afterwards.
// When it returns false, `out` has not been touched.
bool ReadExpandedInverse(const CFilename& path, ExpandedInverse& out) {
  CRPCFile f(path);
  if (!f.Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, false) || !f.ReadHeader(0)) return false;
  const int rows = f.GetRows(), columns = f.GetColumns(), lines = f.GetLines();
  // The dimensions are checked before anything is allocated, since they come from the file and
  // determine the size of the arrays below.
  if (rows <= 0 || columns <= 0 || lines < 2 || rows > CRPCFile::kMaxChannels || columns > CRPCFile::kMaxChannels) {
    f.Close();
    return false;
  }
  out.rows = rows;
  out.columns = columns;
  out.lines = lines;
  out.deltaF = f.GetSampleRate(-1);
  const std::size_t cells = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
  // Cells start at zero, so one for which the file delivers no data passes nothing from its
  // response channel to its drive channel.
  out.re.assign(cells, std::vector<float>(static_cast<std::size_t>(lines), 0.0f));
  out.im.assign(cells, std::vector<float>(static_cast<std::size_t>(lines), 0.0f));
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= columns; ++c) {
      double* re = nullptr;
      double* im = nullptr;
      f.ReadCountMatrix(r, c, &re, &im, nullptr);
      // The file counts rows and columns from 1, the memory layout from 0 and row by row: with 3
      // columns, row 2, column 1 is cell 3. View() relies on the same order.
      const std::size_t k = static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c - 1);
      if (!re || !im) continue;
      for (int i = 0; i < lines; ++i) {
        out.re[k][static_cast<std::size_t>(i)] = static_cast<float>(re[i]);
        out.im[k][static_cast<std::size_t>(i)] = static_cast<float>(im[i]);
      }
    }
  // Cleared first because the loops below append; a reused `out` would otherwise keep the names of
  // the matrix it held before.
  out.rowNames.clear();
  out.rowUnits.clear();
  out.columnNames.clear();
  out.columnUnits.clear();
  for (int r = 1; r <= rows; ++r) {
    out.rowNames.push_back(f.GetRowDescription(r));
    out.rowUnits.push_back(f.GetRowUnit(r));
  }
  for (int c = 1; c <= columns; ++c) {
    out.columnNames.push_back(f.GetColumnDescription(c));
    out.columnUnits.push_back(f.GetColumnUnit(c));
  }
  f.Close();
  return true;
}

// ---- Block pass ---------------------------------------------------------------------------------

DriveBlockPass::DriveBlockPass(ExpandedInverse& h, const StepGains& gains)
    : m_h(h), m_view(h.View()), m_gains(gains), m_R(h.rows), m_S(h.columns), m_L(h.lines) {
  const std::size_t L = static_cast<std::size_t>(m_L);
  m_error.assign(static_cast<std::size_t>(m_S), std::vector<double>(L + 1, 0.0));
  m_oldResponse.assign(static_cast<std::size_t>(m_S), std::vector<double>(L + 1, 0.0));
  m_frame.assign(static_cast<std::size_t>(m_R), std::vector<double>(2 * L, 0.0));
  m_tail.assign(static_cast<std::size_t>(m_R), std::vector<double>(L, 0.0));
  m_oldDrive.assign(static_cast<std::size_t>(m_R), std::vector<double>(L, 0.0));
  // The pointer tables are taken after the arrays have their final size. Run only fills or
  // overwrites the arrays and never resizes them, so the pointers stay valid for both passes.
  for (auto& v : m_error) m_errorPtr.push_back(v.data());
  for (auto& v : m_oldResponse) m_oldResponsePtr.push_back(v.data());
  for (auto& v : m_frame) m_framePtr.push_back(v.data());
  for (auto& v : m_oldDrive) m_oldDrivePtr.push_back(v.data());
  // The gains are sized by the FRF's channel counts, which may have changed since the gains were
  // set: a missing factor gets the default gain, surplus ones are not used.
  m_gains.drive.resize(static_cast<std::size_t>(m_R), kDefaultGain);
  m_gains.response.resize(static_cast<std::size_t>(m_S), kDefaultGain);
}

// Rounds the blocks up and adds one for the overlap that runs past the last block. With L = 1024
// and 2500 samples, (2500 + 1023) / 1024 gives 3 blocks and a length of 4096.
std::uint64_t DriveBlockPass::DriveLength(std::uint64_t total) const {
  const std::uint64_t L = static_cast<std::uint64_t>(m_L);
  return ((total + L - 1) / L + 1) * L;
}

// Frame values from..from+count−1 of every drive channel belong to the drive samples
// first..first+count−1 (0-based, `first` may lie before the file start).
void DriveBlockPass::putChunk(const PassFiles& files, std::int64_t first, int from, int count, double* peaks,
                          bool write) {
  // The first block reaches half a block before the file start, and that part is dropped. With L =
  // 1024 the call comes with first = −512 and count = 1024; it goes on with from = 512, count =
  // 512 and first = 0.
  if (first < 0) {
    const int skip = static_cast<int>(std::min<std::int64_t>(-first, count));
    from += skip;
    count -= skip;
    first = 0;
  }
  if (count <= 0) return;
  // Peaks are taken before the old drive is added, so they measure the correction alone; Run
  // accounts for the old drive at its end.
  if (peaks) {
    for (int r = 0; r < m_R; ++r) {
      const double* f = m_framePtr[static_cast<std::size_t>(r)] + from;
      double p = peaks[r];
      for (int j = 0; j < count; ++j) p = std::max(p, std::fabs(f[j]));
      peaks[r] = p;
    }
  }
  if (!write || !files.newDrive) return;
  // The step functions count samples from 1, whereas `first` counts from 0.
  const std::uint64_t start = static_cast<std::uint64_t>(first) + 1;
  if (files.oldDrive) {
    files.oldDrive->ReadSteps(start, static_cast<std::uint64_t>(count), m_oldDrivePtr.data(), 0);
    for (int r = 0; r < m_R; ++r) {
      double* f = m_framePtr[static_cast<std::size_t>(r)] + from;
      const double* d = m_oldDrivePtr[static_cast<std::size_t>(r)];
      // The old drive is added in place, which overwrites the frame. Run has already saved the
      // frame's second half as the next tail by then, so the old drive cannot leak into the
      // following block.
      for (int j = 0; j < count; ++j) f[j] += d[j];
    }
  }
  files.newDrive->WriteSteps(start, static_cast<std::uint64_t>(count), m_framePtr.data(),
                             static_cast<std::uint64_t>(from));
}

// Works in one of two modes, chosen by `peaks`: given, it measures and writes nothing; null, it
// writes. Both modes compute the same frames, so the ranges found in the first run fit the samples
// of the second.
std::uint64_t DriveBlockPass::Run(const PassFiles& files, std::uint64_t total, double* peaks,
                                  const std::function<void(int)>& progress) {
  const int L = m_L, half = m_L / 2;
  const bool write = peaks == nullptr;
  // The tail left by an earlier run must not flow into the first block of this one.
  for (auto& v : m_frame) std::fill(v.begin(), v.end(), 0.0);
  for (auto& v : m_tail) std::fill(v.begin(), v.end(), 0.0);
  const std::uint64_t blocks = total == 0 ? 0 : (total + static_cast<std::uint64_t>(L) - 1) / static_cast<std::uint64_t>(L);
  // Without both old files the block stays the desired response itself and is sent through H as it
  // is, which makes a first drive.
  const bool correction = files.oldResponse && files.oldDrive;
  for (std::uint64_t b = 0; b < blocks; ++b) {
    const std::uint64_t s0 = b * static_cast<std::uint64_t>(L);
    const std::uint64_t start = s0 + 1;
    files.desired->ReadSteps(start, static_cast<std::uint64_t>(L), m_errorPtr.data(), 0);
    if (correction) {
      files.oldResponse->ReadSteps(start, static_cast<std::uint64_t>(L), m_oldResponsePtr.data(), 0);
      for (int c = 0; c < m_S; ++c) {
        double* e = m_errorPtr[static_cast<std::size_t>(c)];
        const double* o = m_oldResponsePtr[static_cast<std::size_t>(c)];
        for (int j = 0; j < L; ++j) e[j] -= o[j];
      }
      // The error file holds the unscaled error, and only the samples the desired file has.
      if (write && files.error)
        files.error->WriteSteps(start, std::min<std::uint64_t>(static_cast<std::uint64_t>(L), total - s0),
                                m_errorPtr.data(), 0);
    }
    // Response gains act on the input of H and drive gains on its output; one step uses one or the
    // other. The scaling comes after the error file is written, so that file stays independent of
    // the gains.
    if (!m_gains.onDrives) ScaleChannels(m_errorPtr.data(), m_S, static_cast<unsigned>(L), m_gains.response.data());
    ApplyFrfMatrix(m_view, m_errorPtr.data(), m_R, m_S, 2 * L, m_framePtr.data(), m_work);
    if (m_gains.onDrives) ScaleChannels(m_framePtr.data(), m_R, static_cast<unsigned>(2 * L), m_gains.drive.data());
    for (int r = 0; r < m_R; ++r) {
      double* f = m_framePtr[static_cast<std::size_t>(r)];
      double* t = m_tail[static_cast<std::size_t>(r)].data();
      // Overlap-add: the first half of the frame plus the second half of the previous one is
      // finished output. The new second half is kept until the next block has been computed.
      for (int j = 0; j < L; ++j) f[j] += t[j];
      std::copy(f + L, f + 2 * L, t);
    }
    // The half-block shift undoes the placement of the block in the middle of its frame, so the
    // output lines up in time with the desired response.
    putChunk(files, static_cast<std::int64_t>(s0) - half, 0, L, peaks, write);
    // `total` is not 0 inside the loop, and `start` never exceeds it, so the value stays within 0
    // to 100.
    if (progress) progress(static_cast<int>(start * 100 / total));
  }
  if (blocks > 0) {
    // The last tail, then the samples after it up to the drive's length, which get no
    // correction (only the old drive).
    const std::int64_t end = static_cast<std::int64_t>(blocks * static_cast<std::uint64_t>(L));
    for (int r = 0; r < m_R; ++r) {
      double* f = m_framePtr[static_cast<std::size_t>(r)];
      std::copy(m_tail[static_cast<std::size_t>(r)].begin(), m_tail[static_cast<std::size_t>(r)].end(), f);
      // The second half still holds the values that were just saved as the tail. Without clearing
      // it, the closing stretch would add them to the drive a second time.
      std::fill(f + L, f + 2 * L, 0.0);
    }
    putChunk(files, end - half, 0, L, peaks, write);
    // Writes half a block of zeros plus the old drive. With 3 blocks of 1024 the tail covers
    // samples 2560 to 3583 and this call 3584 to 4095, which completes the 4096 samples. It passes
    // no peaks, since zeros cannot raise them.
    putChunk(files, end - half + L, L, half, nullptr, write);
  }
  // Makes room for the sum of old drive and correction without computing it: a correction peak of
  // 3 and an old maximum of 20 count as 23. The smaller of the two channel counts bounds the loop.
  if (peaks && files.oldDrive)
    for (int r = 0; r < std::min(m_R, files.oldDrive->GetChannelCount()); ++r)
      peaks[r] += files.oldDrive->GetPhysicalMax(r + 1, true, true);
  if (progress) progress(100);
  // The callers add L − 1 to this value to get the drive's sample count: 1 + 3·1024 + 1023 = 4096.
  return 1 + blocks * static_cast<std::uint64_t>(L);
}

// ---- The step of the page -----------------------------------------------------------------------

bool CreateIterationDrive(const DriveStepSettings& s, kv::UserReport& to,
                          const std::function<void(int, int)>& progress) {
  // Has to exist before the first file is touched, because Mark and NotOpened work by counting the
  // messages that pass through it.
  StepReport step(to);
  kv::UserReport& report = step.report();
  std::unique_ptr<CInputfile> desired, oldDrive, oldResponse, error, newDrive;
  // The inputs are closed; an output still open belongs to a step that did not finish and is
  // thrown away, so that the files of that name before stay as they were.
  auto closeAll = [&] {
    closeFile(desired);
    closeFile(oldDrive);
    closeFile(oldResponse);
    for (std::unique_ptr<CInputfile>* out : {&error, &newDrive})
      if (*out) {
        (*out)->FreeBuffers();
        (*out)->Abort();
        out->reset();
      }
  };
  const CFilename frfPath = ResolveInFolder(s.folder, CFilename(s.expanded));
  ExpandedInverse h;
  step.Mark();
  if (s.expanded.empty() || !ReadExpandedInverse(frfPath, h)) {
    // When the name could not be resolved to a path, the message shows it as it was entered.
    step.NotOpened(frfPath.empty() ? CFilename(s.expanded) : frfPath);
    return false;
  }
  const int R = h.rows, S = h.columns, L = h.lines;
  // An input of the step with the channel count H gives it; null (reported) otherwise.
  auto openInput = [&](const std::string& name, int channels, const char* what, CFilename& path) {
    path = ResolveInFolder(s.folder, CFilename(name));
    step.Mark();
    std::unique_ptr<CInputfile> f = openForReading(path);
    if (!f) {
      step.NotOpened(path.empty() ? CFilename(name) : path);
    } else if (f->GetChannelCount() != channels) {
      // H fixes the channel counts: response-side files need one channel per column, drives one
      // per row. A mismatch is reported and the file closed here, so callers only have to test for
      // null.
      reportCountMismatch(report, what, channels, f->GetChannelCount());
      closeFile(f);
    }
    return f;
  };
  CFilename desiredPath;
  desired = openInput(s.desired, S, "Desired", desiredPath);
  if (!desired) return false;
  const std::uint64_t total = desired->GetSampleCount(-1);
  const std::string title = GetProgramTitle();
  std::unique_ptr<CInputfile> templ;
  auto openTemplate = [&]() -> bool {
    step.Mark();
    templ = openForReading(s.templateDrive);
    if (templ) return true;
    if (!step.ToldSinceMark())
      report.show("Fehler beim Öffnen der WDR-Datei\n" + std::string(s.templateDrive), "Datei-Fehler", kv::MsgIcon::Error);
    closeAll();
    return false;
  };
  const CFilename newPath = JoinKeepCase(s.folder, CFilename(s.newDrive));
  if (s.n >= 1) {
    CFilename oldDrivePath, oldResponsePath;
    oldDrive = openInput(s.oldDrive, R, "Drive", oldDrivePath);
    // The old response is tried only after the old drive has opened, so one failed step gives one
    // message about its inputs.
    if (oldDrive) oldResponse = openInput(s.oldResponse, S, "Response", oldResponsePath);
    if (!oldDrive || !oldResponse) {
      closeAll();
      return false;
    }
    const CFilename errorPath = JoinKeepCase(s.folder, CFilename(s.errorFile));
    step.Mark();
    // The error file has the desired signal's length and takes its channel descriptions from the
    // old response, channel by channel.
    error.reset(CreateMeasurementFile(errorPath, S, total, 300, s.dataFormat));
    if (!error) {
      step.NotOpened(errorPath);
      closeAll();
      return false;
    }
    error->SetSampleRate(oldDrive->GetSampleRate(-1), -1);
    for (int c = 1; c <= S; ++c) {
      error->SetChannelName(c, oldResponse->GetChannelName(c));
      error->SetChannelScale(c, oldResponse->GetChannelScale(c, true), oldResponse->GetChannelOffset(c));
      error->SetChannelUnit(c, oldResponse->GetChannelUnit(c));
      error->SetSampleCount(c, total);
    }
    error->SetOperation(title + " Iteration Error");
    error->AddParentFile(std::string(desiredPath));
    error->AddParentFile(std::string(oldResponsePath));
    finishHeader(*error);
    // The error file already exists at this point; when the template fails, openTemplate runs the
    // cleanup, which aborts that unfinished output.
    if (!openTemplate()) return false;
    const std::uint64_t driveSamples = oldDrive->GetSampleCount(-1);
    step.Mark();
    newDrive.reset(CreateMeasurementFile(newPath, R, driveSamples, 300, s.dataFormat));
    if (!newDrive) {
      step.NotOpened(newPath);
      closeFile(templ);
      closeAll();
      return false;
    }
    newDrive->SetSampleRate(oldDrive->GetSampleRate(-1), -1);
    for (int r = 1; r <= R; ++r) {
      // This scale is provisional and is replaced once the peaks are known.
      newDrive->SetChannelScale(r, oldDrive->GetChannelScale(r, true), oldDrive->GetChannelOffset(r));
      // The template supplies names and units only for the channels it has; further drive channels
      // keep what the new file was created with.
      if (r <= templ->GetChannelCount()) {
        newDrive->SetChannelName(r, templ->GetChannelName(r));
        newDrive->SetChannelUnit(r, templ->GetChannelUnit(r));
      }
      newDrive->SetSampleCount(r, oldDrive->GetSampleCount(r));
      newDrive->SetChannelSimId(r, oldDrive->GetChannelSimId(r));
    }
    newDrive->SetOperation(title + " Iteration");
    newDrive->AddParentFile(std::string(oldDrivePath));
    newDrive->AddParentFile(std::string(desiredPath));
    newDrive->AddParentFile(std::string(oldResponsePath));
  } else {
    // In a first step (n below 1) the old files and the error file stay null, and the pass
    // recognises the case by that.
    if (!openTemplate()) return false;
    step.Mark();
    newDrive.reset(CreateMeasurementFile(newPath, R, total, 300, s.dataFormat));
    if (!newDrive) {
      step.NotOpened(newPath);
      closeFile(templ);
      closeAll();
      return false;
    }
    newDrive->SetSampleRate(desired->GetSampleRate(-1), -1);
    for (int r = 1; r <= R; ++r) {
      newDrive->SetChannelFullScale(r, -1000.0, 1000.0);
      if (r <= templ->GetChannelCount()) {
        newDrive->SetChannelName(r, templ->GetChannelName(r));
        newDrive->SetChannelUnit(r, templ->GetChannelUnit(r));
        newDrive->SetChannelSimId(r, templ->GetChannelSimId(r));
      }
      newDrive->SetSampleCount(r, total);
    }
    newDrive->SetOperation(title + " Iteration");
    newDrive->AddParentFile(std::string(desiredPath));
    newDrive->AddParentFile(std::string(frfPath));
  }
  closeFile(templ);
  // The frame size must be set before finishHeader, which lays out the file and allocates its
  // buffers from the header.
  setDriveFrames(*newDrive, L);
  finishHeader(*newDrive);

  PassFiles files{desired.get(), oldResponse.get(), oldDrive.get(), error.get(), newDrive.get()};
  DriveBlockPass pass(h, s.gains);
  std::vector<double> peaks(static_cast<std::size_t>(R), 0.0);
  const std::uint64_t result =
      pass.Run(files, total, peaks.data(), [&](int p) { if (progress) progress(p, p); });
  // The count becomes L − 1 + 1 + k·L = (k + 1)·L, replacing the provisional one. The header is
  // written again before the second run so that samples are stored with the scale it declares.
  setRangesFromPeaks(*newDrive, peaks, 1.05, static_cast<std::uint64_t>(L) - 1 + result);
  writeDriveHeader(*newDrive);
  pass.Run(files, total, nullptr, [&](int p) { if (progress) progress(p, p + 100); });
  if (progress) progress(0, 200);
  // Both outputs are closed normally before closeAll runs; if they were still open there, it would
  // abort them and the result would be lost.
  closeFile(error);
  closeFile(newDrive);
  closeAll();
  return true;
}

bool CreateFirstDrive(const CFilename& expanded, const CFilename& desiredPath, const CFilename& output,
                      kv::UserReport& to, const std::function<void(int)>& progress) {
  StepReport step(to);
  kv::UserReport& report = step.report();
  ExpandedInverse h;
  step.Mark();
  if (!ReadExpandedInverse(expanded, h)) {
    step.NotOpened(expanded);
    return false;
  }
  step.Mark();
  std::unique_ptr<CInputfile> desired = openForReading(desiredPath);
  if (!desired) {
    step.NotOpened(desiredPath);
    return false;
  }
  if (desired->GetChannelCount() != h.columns) {
    reportCountMismatch(report, "Desired", h.columns, desired->GetChannelCount());
    closeFile(desired);
    return false;
  }
  const std::uint64_t total = desired->GetSampleCount(-1);
  step.Mark();
  std::unique_ptr<CInputfile> drive(CreateMeasurementFile(output, h.rows, total, 300, 1));
  if (!drive) {
    step.NotOpened(output);
    closeFile(desired);
    return false;
  }
  // L lines spaced deltaF apart reach up to L·deltaF, half the sampling rate: 1024 lines at 0.25
  // Hz give 512 Hz.
  drive->SetSampleRate(2.0 * h.lines * h.deltaF, -1);
  for (int r = 1; r <= h.rows; ++r) {
    drive->SetChannelFullScale(r, -200.0, 200.0);
    drive->SetChannelName(r, h.rowNames[static_cast<std::size_t>(r - 1)]);
    drive->SetChannelUnit(r, h.rowUnits[static_cast<std::size_t>(r - 1)]);
    drive->SetSampleCount(r, total);
  }
  drive->SetOperation(GetProgramTitle() + " Create Drive");
  drive->AddParentFile(std::string(desiredPath));
  drive->AddParentFile(std::string(expanded));
  setDriveFrames(*drive, h.lines);
  finishHeader(*drive);
  PassFiles files{desired.get(), nullptr, nullptr, nullptr, drive.get()};
  // Unit gains send the desired response through H unscaled. The empty response list is filled
  // with defaults by the constructor but not applied, because the gains are on the drives.
  DriveBlockPass pass(h, StepGains{true, std::vector<double>(static_cast<std::size_t>(h.rows), 1.0), {}});
  std::vector<double> peaks(static_cast<std::size_t>(h.rows), 0.0);
  const std::uint64_t result = pass.Run(files, total, peaks.data(), progress);
  // The wide factor leaves headroom above the measured signal: a peak of 2 gives ±22.
  setRangesFromPeaks(*drive, peaks, 11.0, static_cast<std::uint64_t>(h.lines) - 1 + result);
  writeDriveHeader(*drive);
  // Progress runs from 0 to 100 a second time here, as both runs report to the same callback.
  pass.Run(files, total, nullptr, progress);
  closeFile(drive);
  closeFile(desired);
  return true;
}

}  // namespace kv::vi
