/*
 * Identifies the FRF between a noise drive and its response, inverts it and writes spectra, FRF,
 * inverse and expanded inverse as matrix files. ComputeFrf runs the chain: open both recordings,
 * sum the spectra of their blocks, scale them, invert, write. The page object carries the shared
 * state, namely file names, used flags and frequency ranges for each side, and it is changed along
 * the way when a file or a drive channel turns out to be unusable. Loading a configuration fills
 * the page and opens the files to bring flags and ranges in line with the real channel counts;
 * saving writes the page back.
 */
#include "core/iteration/FrfEstimation.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "core/dataio/File.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/dataio/RPCFile.h"
#include "core/frequency/TransferKernels.h"
#include "core/iteration/Mbs.h"
#include "core/iteration/ViConfig.h"
#include "core/iteration/ViPaths.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace kv::vi {

namespace {

constexpr const char* kCaption = "Fehler! ";
constexpr const char* kNoDrive = "Es wurde kein Drive-Kanal ausgewählt.";

// Channels of one file may differ in length, so the longest one counts.
std::uint64_t largestSampleCount(CInputfile& f) {
  std::uint64_t n = 0;
  for (int c = 1; c <= f.GetChannelCount(); ++c) n = std::max<std::uint64_t>(n, f.GetSampleCount(c));
  return n;
}

// Packs N/2 lines into the real transform's order; the Nyquist term is 0.
void pack(const float* re, const float* im, unsigned n, double* out) {
  out[0] = re[0];
  for (unsigned k = 1; k < n / 2; ++k) {
    out[2 * k - 1] = re[k];
    out[2 * k] = im[k];
  }
  out[n - 1] = 0.0;
}

// Inverse of the packing, with a division of each value. The source must hold at least 2·lines
// values; the Nyquist value at its end is not read.
void unpack(const double* in, unsigned lines, double divisor, float* re, float* im) {
  re[0] = static_cast<float>(in[0] / divisor);
  im[0] = 0.0f;
  for (unsigned k = 1; k < lines; ++k) {
    re[k] = static_cast<float>(in[2 * k - 1] / divisor);
    im[k] = static_cast<float>(in[2 * k] / divisor);
  }
}

// The data window laid over the impulse response of one element (lines 0 .. N/2 − 1).
void windowElement(float* re, float* im, unsigned n, const std::string& window, kv::RealFft& fft,
                   std::vector<double>& a, std::vector<double>& b) {
  // Works in place on the element; `a` and `b` are scratch arrays of at least n values, passed in
  // so that the loops over all elements need not allocate each time.
  pack(re, im, n, a.data());
  WindowSpectrum(a.data(), b.data(), n, window, &fft);
  unpack(b.data(), n / 2, static_cast<double>(n), re, im);
}

// Index of channel `c` among the used channels (those before it with flag 1).
int compactIndex(const std::vector<short>& used, int c) {
  // With flags 1, 0, 1, 1, channel 3 has index 2. The result is meaningful as a position only if
  // channel `c` is itself used.
  int k = 0;
  for (int i = 0; i < c; ++i)
    if (used[static_cast<std::size_t>(i)]) ++k;
  return k;
}

// Keeps the entered flags and ranges as long as both fit the file's channel count. Otherwise they
// cannot be assigned to channels any more: the ranges are emptied, all channels are marked used
// and the new path is noted. A list of 4 channels thus does not survive opening a file with 6.
void rebuild(FrfPage& page, int side, int n, const CFilename& path) {
  std::vector<short>& flags = page.used[side];
  std::vector<CFreqToZeroCh>& list = page.lists[side];
  if (static_cast<int>(list.size()) == n && static_cast<int>(flags.size()) == n) return;
  (side == 0 ? page.drivePath : page.responsePath) = path;
  list.assign(static_cast<std::size_t>(n), CFreqToZeroCh{});
  flags.assign(static_cast<std::size_t>(n), 1);
}

}  // namespace

int FrfPage::UsedCount(int side) const {
  return static_cast<int>(std::count(used[side].begin(), used[side].end(), short(1)));
}

// Text that is no number, and values of 0 or below, become 0, which the inversion takes as no
// limit.
double DynamicRangeValue(const std::string& text) {
  const double v = kv::parseDouble(kv::trim(text));
  return std::isfinite(v) && v > 0 ? v : 0.0;
}

// Defaulted here rather than inline because the members own CInputfile objects through unique_ptr,
// and destroying those needs the complete type.
NoiseFiles::NoiseFiles() = default;
NoiseFiles::~NoiseFiles() = default;
NoiseFiles::NoiseFiles(NoiseFiles&&) noexcept = default;
NoiseFiles& NoiseFiles::operator=(NoiseFiles&&) noexcept = default;

// Opens each side independently, so one side can be valid while the other is not. The returned
// object owns the files; the page receives only names, rates, flags and ranges.
NoiseFiles OpenNoiseFiles(FrfPage& page, kv::UserReport& report) {
  NoiseFiles files;
  // Reset first, so that a side that is skipped or fails below does not keep the validity of an
  // earlier call.
  page.driveValid = page.responseValid = false;
  kv::ThreadUserReport routed(report);
  for (int side = 0; side < 2; ++side) {
    CFilename& name = side == 0 ? page.driveName : page.responseName;
    if (name.empty()) continue;
    const CFilename path = ResolveInFolder(page.workDir, name);
    std::unique_ptr<CInputfile> f(OpenInputFile(path, FT_RPC));
    const int n = f ? f->GetChannelCount() : 0;
    // An unusable file loses its name on the page, and the page counts as modified. An empty name
    // is skipped above without that mark.
    if (!f || n < 1 || n > kMaxConfigChannels) {
      name.clear();
      page.modified = true;
      continue;
    }
    // Flags and ranges are matched to the channel count before the side is marked valid; later
    // code indexes the flags by the file's channels.
    rebuild(page, side, n, path);
    (side == 0 ? page.driveRate : page.responseRate) = f->GetSampleRate(-1);
    (side == 0 ? page.driveValid : page.responseValid) = true;
    (side == 0 ? files.drive : files.response) = std::move(f);
  }
  return files;
}

// ---- Spectra ------------------------------------------------------------------------------------

NoiseSpectra::NoiseSpectra(unsigned drives, unsigned responses, unsigned n)
    : gxx(drives, drives, n / 2), gyy(responses, responses, n / 2), gyx(responses, drives, n / 2),
      gxd(drives, drives, n / 2),
      m_nD(drives), m_nR(responses), m_n(n), m_fft(n),
      m_xBuf(drives, std::vector<double>(n)), m_yBuf(responses, std::vector<double>(n)),
      m_active(drives, 0), m_peaks(drives, 0.0) {
  // The pointer tables refer to the block buffers, which keep their size for the life of the
  // object; the file reader fills them through these pointers.
  for (auto& b : m_xBuf) m_x.push_back(b.data());
  for (auto& b : m_yBuf) m_y.push_back(b.data());
}

// Adds one block of all channels to the sums. The transform runs in place and destroys the
// samples, so the caller has to refill both sets of buffers before each call.
void NoiseSpectra::AddBlock() {
  for (unsigned d = 0; d < m_nD; ++d) {
    double* x = m_x[d];
    // Tested on the time samples, before the transform replaces them. A single sample other than 0
    // makes the block active for that drive.
    if (std::any_of(x, x + m_n, [](double v) { return v != 0.0; })) ++m_active[d];
    m_fft.forward(x, x);
  }
  for (unsigned r = 0; r < m_nR; ++r) m_fft.forward(m_y[r], m_y[r]);
  // The drive spectra are kept diagonal (the drives count as uncorrelated), so only the auto
  // spectra are summed.
  for (unsigned d = 0; d < m_nD; ++d)
    AccumulateCrossSpectrumPair(m_x[d], m_x[d], gxx.re(d, d), gxx.im(d, d), nullptr, m_n, true);
  const double* const* x = m_x.data();
  const double* const* y = m_y.data();
  // Unlike gxx, this matrix receives the products of all drive pairs, including the off-diagonal
  // ones.
  AccumulateCrossSpectra(x, m_nD, x, m_nD, gxd, nullptr, m_n, true);
  AccumulateCrossSpectra(y, m_nR, y, m_nR, gyy, nullptr, m_n, true);
  AccumulateCrossSpectra(y, m_nR, x, m_nD, gyx, nullptr, m_n, true);
  ++m_blocks;
}

// Takes the largest count among the drives, not the number of blocks read. When three drives run
// one after another with 10 blocks each, 30 blocks are read but the result is 10.
std::uint64_t NoiseSpectra::ActiveBlocks() const {
  return m_active.empty() ? 0 : *std::max_element(m_active.begin(), m_active.end());
}

// Turns the sums into densities and notes each drive's peak. It must run exactly once, after the
// last block, since a second call would divide again. On false nothing has been changed.
bool NoiseSpectra::Scale(double fs) {
  const std::uint64_t B = ActiveBlocks();
  // For 10 active blocks of 1024 samples at 512 Hz the divisor is 10 · 1024 · 512 / 2 = 2621440.
  // All matrices share it, so it cancels in the ratio that forms the FRF.
  const double g = static_cast<double>(B) * m_n * fs / 2.0;
  // The negated comparison also rejects a sample rate that is 0, negative or NaN.
  if (B == 0 || !(g > 0)) return false;
  const unsigned lines = m_n / 2;
  for (unsigned d = 0; d < m_nD; ++d) {
    float* re = gxx.re(d, d);
    float* im = gxx.im(d, d);
    double peak = 0.0;
    for (unsigned k = 0; k < lines; ++k) {
      re[k] = static_cast<float>(re[k] / g);
      im[k] = static_cast<float>(im[k] / g);
      peak = std::max(peak, static_cast<double>(std::sqrt(re[k] * re[k] + im[k] * im[k])));
    }
    m_peaks[d] = peak;
  }
  const float gf = static_cast<float>(g);
  // gxx is left out because its diagonal was already scaled above, and AddBlock puts nothing
  // beside the diagonal.
  for (SpectralMatrix* m : {&gxd, &gyy, &gyx}) {
    float* re = m->re.data();
    float* im = m->im.data();
    const std::size_t count = static_cast<std::size_t>(m->re.rows()) * m->re.columns() * lines;
    for (std::size_t i = 0; i < count; ++i) {
      re[i] /= gf;
      im[i] /= gf;
    }
  }
  return true;
}

// ---- Inversion ---------------------------------------------------------------------------------

void InvertFrf(NoiseSpectra& s, const std::vector<short>& driveUsed, const std::vector<short>& responseUsed,
               const FrfInversionSettings& settings, FrfMatrices& out) {
  // Fills `out` in three sizes: H as responses by drives and its inverse as drives by responses,
  // both with N/2 lines, and the expanded inverse with N lines. All cover the full channel counts,
  // whether a channel is used or not.
  const unsigned n = s.n(), lines = n / 2;
  const int nD = static_cast<int>(s.drives()), nR = static_cast<int>(s.responses());
  out.h = SpectralMatrix(static_cast<unsigned>(nR), static_cast<unsigned>(nD), lines);
  out.inv = SpectralMatrix(static_cast<unsigned>(nD), static_cast<unsigned>(nR), lines);
  out.exp = SpectralMatrix(static_cast<unsigned>(nD), static_cast<unsigned>(nR), n);
  const int nUD = static_cast<int>(std::count(driveUsed.begin(), driveUsed.end(), short(1)));
  const int nUR = static_cast<int>(std::count(responseUsed.begin(), responseUsed.end(), short(1)));
  if (nUD == 0 || nUR == 0 || n < 4) return;

  // Views whose first rows and columns point at the used channels' storage: every result lands
  // at its channel's position in the file order, the unused ones keep their zeros.
  SpectralView gxx(s.gxx), gxd(s.DriveMatrix()), gyx(s.gyx), h(out.h), inv(out.inv), exp(out.exp);
  // The views must be reordered with the same flags on matching sides; otherwise compact index u
  // would mean different channels in different matrices. From here on the indices count used
  // channels only.
  MoveUnusedChannelsLast(gxx, nD, nD, driveUsed.data(), driveUsed.data());
  MoveUnusedChannelsLast(gxd, nD, nD, driveUsed.data(), driveUsed.data());
  MoveUnusedChannelsLast(gyx, nR, nD, responseUsed.data(), driveUsed.data());
  MoveUnusedChannelsLast(h, nR, nD, responseUsed.data(), driveUsed.data());
  MoveUnusedChannelsLast(inv, nD, nR, driveUsed.data(), responseUsed.data());
  MoveUnusedChannelsLast(exp, nD, nR, driveUsed.data(), responseUsed.data());

  EstimateFrfMatrix(gxd, static_cast<unsigned>(nUD), gyx, static_cast<unsigned>(nUR), h, n);

  // Band edge of each drive: the first line after which its auto spectrum falls by more than
  // the dynamic range. A range of 0 sets no limit.
  std::vector<unsigned> edge(static_cast<std::size_t>(nUD), lines);
  // The edge is found on the drive's auto spectrum, since above its band the division by it would
  // produce noise rather than a transfer function.
  if (settings.dynamicRange > 0)
    for (int u = 0; u < nUD; ++u) {
      const float* re = gxx.Re(static_cast<unsigned>(u), static_cast<unsigned>(u));
      const float* im = gxx.Im(static_cast<unsigned>(u), static_cast<unsigned>(u));
      for (unsigned k = 0; k + 1 < lines; ++k) {
        const float a = std::sqrt(re[k] * re[k] + im[k] * im[k]);
        const float b = std::sqrt(re[k + 1] * re[k + 1] + im[k + 1] * im[k + 1]);
        // With a range of 100, a step from 5 to 0.04 is a ratio of 125 and sets the edge at k. A
        // drop to exactly 0 gives infinity and sets it too; 0 after 0 gives NaN, which compares
        // false and lets the search go on.
        if (static_cast<double>(a) / static_cast<double>(b) > settings.dynamicRange) {
          edge[static_cast<std::size_t>(u)] = k;
          break;
        }
      }
    }

  kv::RealFft fft(n);
  std::vector<double> a(n), b(n), wide(2 * static_cast<std::size_t>(n));
  for (int r = 0; r < nUR; ++r)
    for (int d = 0; d < nUD; ++d) {
      float* re = h.Re(static_cast<unsigned>(r), static_cast<unsigned>(d));
      float* im = h.Im(static_cast<unsigned>(r), static_cast<unsigned>(d));
      // An unused DC line is no measurement: the noise carries next to no power there, so Gxx
      // is near singular and H(0) arbitrary. The window multiplies the impulse response, which
      // mixes neighbouring lines, so the window is laid over H with line 0 continued from
      // line 1; the rule below then works on the computed line 0 as before.
      const float dcRe = re[0], dcIm = im[0];
      if (!settings.dcUsed) {
        re[0] = std::copysign(std::sqrt(re[1] * re[1] + im[1] * im[1]), re[1]);
        im[0] = 0.0f;
      }
      windowElement(re, im, n, settings.window, fft, a, b);
      const unsigned L = edge[static_cast<std::size_t>(d)];
      // Lines from the edge upward are cleared, the edge line included. An edge equal to `lines`
      // means none was found and cuts nothing.
      if (L >= 1 && L < lines) {
        std::fill(re + L, re + lines, 0.0f);
        std::fill(im + L, im + lines, 0.0f);
      }
      if (!settings.dcUsed) {
        // The DC line keeps its sign and takes the magnitude of line 1; an exact 0 has no sign
        // to keep and stays 0.
        const float dc = std::abs(dcRe);
        const float one = std::sqrt(re[1] * re[1] + im[1] * im[1]);
        re[0] = dc != 0.0f ? dcRe * one / dc : 0.0f;
        im[0] = dc != 0.0f ? dcIm * one / dc : 0.0f;
      }
    }

  // Runs only after all elements of H are windowed and band-limited, because the inverse at one
  // line combines all used drives and responses.
  PseudoInverseFrfMatrix(h, nUR, nUD, inv, n);

  if (settings.ranges) {
    // The ranges belong to one side only, and the flags must come from that same side, as they
    // translate the channel number into its place in the compacted matrix.
    const std::vector<short>& flags = settings.tab == 0 ? driveUsed : responseUsed;
    // Ranges and flags may differ in length; the shorter one limits the loop so that neither is
    // read past its end.
    const int count = std::min<int>(static_cast<int>(settings.ranges->size()), static_cast<int>(flags.size()));
    for (int c = 0; c < count; ++c) {
      // Ranges belong to the channel they were entered for: in the compacted inverse that is
      // its place among the used channels; an unused channel's inverse is 0 anyway.
      if (!flags[static_cast<std::size_t>(c)]) continue;
      const int index = compactIndex(flags, c);
      for (const CFreqToZero& range : (*settings.ranges)[static_cast<std::size_t>(c)].ranges) {
        const LineRange l = RangeLines(range, settings.df, static_cast<int>(n));
        // A range entered for a drive clears those lines of its row in the inverse, one entered
        // for a response clears them in its column. Overlapping ranges just clear some lines
        // twice.
        ZeroFrequencyRange(inv, nUR, nUD, index, settings.tab == 0 ? 0 : 1, l.first, l.last);
      }
    }
  }

  for (int d = 0; d < nUD; ++d)
    for (int r = 0; r < nUR; ++r) {
      float* re = inv.Re(static_cast<unsigned>(d), static_cast<unsigned>(r));
      float* im = inv.Im(static_cast<unsigned>(d), static_cast<unsigned>(r));
      windowElement(re, im, n, settings.window, fft, a, b);
      // Packed anew because windowElement reuses `a` and leaves its result in the element itself.
      pack(re, im, n, a.data());
      // Doubling the block halves the line spacing: N = 1024 at 512 Hz goes from 512 lines at 0.5
      // Hz to 1024 lines at 0.25 Hz. The drive step reads these N lines as its block length L.
      InterpolateBlockByTwo(a.data(), n, wide.data(), "Hanning");
      // All N lines of the finer spacing: the file declares them and the iteration reads them.
      unpack(wide.data(), n, 1.0, exp.Re(static_cast<unsigned>(d), static_cast<unsigned>(r)),
             exp.Im(static_cast<unsigned>(d), static_cast<unsigned>(r)));
    }
}

// ---- The command -------------------------------------------------------------------------------

namespace {

// Owns the six result files while they are being written; ComputeFrf closes them together at the
// end.
struct ResultFiles {
  std::unique_ptr<CRPCFile> psd, rsd, csd, trn, inv, exp;
};

bool writeFrfFiles(FrfPage& page, NoiseFiles& files, int blocks, const std::string& title, kv::UserReport& report,
                   ResultFiles& out) {
  // Without a name from the user, one is derived from the response file and stays on the page,
  // together with the names of the single files built from it.
  if (page.outputName.empty()) page.outputName = OutputNameFromResponse(page.responseName, "INV");
  page.outputName = CFilename(kv::trim(page.outputName));
  if (!BuildFrfFileNames(page.outputName, page.names)) return false;
  page.modified = true;
  CInputfile* d = files.drive.get();
  CInputfile* r = files.response.get();
  const int nD = d->GetChannelCount(), nR = r->GetChannelCount(), N = page.blockSize;
  // Lists the channels of the row file first and those of the column file after them; the same
  // file may stand on both sides, as for the auto spectra.
  const auto channels = [](CInputfile* a, CInputfile* b) {
    std::vector<MatrixSource> v;
    for (int c = 1; c <= a->GetChannelCount(); ++c) v.emplace_back(a, c);
    for (int c = 1; c <= b->GetChannelCount(); ++c) v.emplace_back(b, c);
    return v;
  };
  const auto make = [&](const CFilename& name, CInputfile* first, CInputfile* second, CInputfile* zero,
                        int type, bool window, int lines, const char* op) {
    // `first` gives the rows and `second` the columns. The FRF has responses as rows and drives as
    // columns, and both inverses have them the other way round.
    MatrixFileSpec spec;
    spec.path = JoinKeepCase(page.workDir, name);
    spec.channels = channels(first, second);
    spec.recordZero = zero;
    spec.lines = lines;
    spec.rows = first->GetChannelCount();
    spec.columns = second->GetChannelCount();
    spec.matrixType = type;
    if (window) spec.window = page.windowType;
    spec.numBlocks = blocks;
    spec.operation = title + op;
    spec.parents = {d->GetMainPath(), r->GetMainPath()};
    return CreateMatrixFile(spec, report);
  };
  (void)nD;
  (void)nR;
  const FrfNames& n = page.names;
  // The chain stops at the first file that cannot be created, and the result is false. The
  // expanded inverse is the one file declared with N lines instead of N/2.
  return (out.psd = make(n.psd, d, d, d, 8, true, N / 2, " FRF ASD")) &&
         (out.rsd = make(n.rsd, r, r, r, 8, true, N / 2, " FRF RSD")) &&
         (out.csd = make(n.csd, r, d, d, 2, true, N / 2, " FRF CSD")) &&
         (out.trn = make(n.trn, r, d, d, 3, false, N / 2, " FRF TRN")) &&
         (out.inv = make(n.inv, d, r, d, 12, false, N / 2, " FRF INV")) &&
         (out.exp = make(n.exp, d, r, d, 15, false, N, " FRF EXPAND"));
}

// Writes the cells row by row, converting to the file's 1-based numbering. Progress advances by up
// to 100 from `base`: after 3 of 12 cells with base 100 it stands at 125.
void writeMatrix(CRPCFile& f, const SpectralMatrix& m, ViContext* context, int base) {
  const unsigned rows = m.re.rows(), cols = m.re.columns();
  int written = 0;
  for (unsigned i = 0; i < rows; ++i)
    for (unsigned j = 0; j < cols; ++j) {
      WriteMatrixCell(f, static_cast<int>(i + 1), static_cast<int>(j + 1), m.re(i, j), m.im(i, j),
                      static_cast<int>(m.re.lines()));
      if (context) context->ShowProgress(0, 700, base + (++written * 100) / static_cast<int>(rows * cols));
    }
}

}  // namespace

bool ComputeFrf(FrfPage& page, ViContext* context, kv::UserReport& report, const std::string& programTitle,
                CFilename* expanded) {
  NoiseFiles files = OpenNoiseFiles(page, report);
  if (!page.FilesReady()) return false;
  // Checked before the long calculation, and again after it, because silent drives are switched
  // off in between.
  if (page.UsedCount(0) < 1) {
    report.show(kNoDrive, kCaption, kv::MsgIcon::Error);
    return false;
  }
  CInputfile& drive = *files.drive;
  CInputfile& response = *files.response;
  const int N = drive.Header().pointsPerFrame;
  // The block length comes from the drive file's frame size. It has to be even because the spectra
  // use N/2 lines, and the upper bound of 16777216 keeps a damaged header from demanding huge
  // buffers.
  if (N < 4 || N % 2 != 0 || N > (1 << 24)) {
    report.show(kv::format(kv::LoadString(39925).c_str(), N), kCaption, kv::MsgIcon::Error);
    return false;
  }
  page.blockSize = N;
  // Hides the progress display on every way out of the function, the early returns included.
  struct HideAtEnd {
    ViContext* c;
    ~HideAtEnd() {
      if (c) c->HideProgress();
    }
  } hide{context};
  if (context) {
    context->ShowProgress(0, 700, 0);
    context->SetProgressText("Berechne Matrizen");
  }
  const int nD = drive.GetChannelCount(), nR = response.GetChannelCount();
  const std::uint64_t SD = largestSampleCount(drive), SR = largestSampleCount(response);
  const std::uint64_t usable = std::min(SD, SR);
  const std::uint64_t n64 = static_cast<std::uint64_t>(N);
  // Whole blocks in the shorter file: 10000 samples at N = 1024 give 8976 / 1024 + 1 = 9. The
  // comparison in front keeps the unsigned subtraction from wrapping when the file is shorter than
  // one block.
  const std::uint64_t headerBlocks = usable >= n64 ? (usable - n64) / n64 + 1 : 0;
  if (headerBlocks == 0) {
    report.show(kv::format(kv::LoadString(39924).c_str(), N), kCaption, kv::MsgIcon::Error);
    return false;
  }
  // The frames of the drive file divided among its channels: 120 frames and 4 drives give 30 for
  // each. It is raised to at least 1 because the loop below takes a remainder by it.
  std::uint64_t F = SD / n64 / static_cast<std::uint64_t>(nD);
  if (F < 1) F = 1;
  const int R = std::max<int>(0, drive.Header().repeatCount);

  drive.AllocateBuffers(nullptr, 0, 0);
  response.AllocateBuffers(nullptr, 0, 0);
  NoiseSpectra spectra(static_cast<unsigned>(nD), static_cast<unsigned>(nR), static_cast<unsigned>(N));
  // Only complete blocks of both files are taken: a block never reads past the shorter file.
  const std::uint64_t first = R >= 1 ? static_cast<std::uint64_t>(R) * n64 : 0;
  // With R repeats, the first R frames of each group of R + 1 are passed over and the last one is
  // used. R = 2 takes frames 2, 5, 8 and so on, counted from 0.
  const std::uint64_t step = R >= 1 ? n64 * static_cast<std::uint64_t>(R + 1) : n64;
  for (std::uint64_t p = first; p + n64 <= usable;) {
    if (context) context->ShowProgress(0, 700, static_cast<int>(((p - first + 1) * 100) / SD));
    // Both files are read at the same position, which the cross spectra depend on; the reader
    // counts samples from 1.
    drive.ReadBlockPhysical(p + 1, n64, spectra.DriveBlock());
    response.ReadBlockPhysical(p + 1, n64, spectra.ResponseBlock());
    spectra.AddBlock();
    p += step;
    // A block that would start at a multiple of F frames is moved on by one frame. With F = 10 and
    // R = 2 the starts are 2, 5, 8, 11, 14, 17 and then 21 instead of 20.
    if (R >= 1 && (p / n64) % F == 0) p += n64;
  }
  const double fs = drive.GetSampleRate(-1);
  if (!spectra.Scale(fs)) {
    // No drive carried a sample other than 0 in any block: there is nothing to divide by and
    // nothing to identify.
    for (int d = 0; d < nD; ++d)
      if (page.used[0][static_cast<std::size_t>(d)]) {
        page.used[0][static_cast<std::size_t>(d)] = 0;
        page.modified = true;
        report.show(kv::format(kv::LoadString(39899).c_str(), d + 1), kCaption,
                    kv::MsgIcon::Error);
      }
    report.show(kNoDrive, kCaption, kv::MsgIcon::Error);
    return false;
  }

  // The result files are created only now, after the recordings have proved usable, so the
  // failures above leave existing results alone.
  ResultFiles out;
  if (!writeFrfFiles(page, files, static_cast<int>(std::min<std::uint64_t>(headerBlocks, 0x7fffffff)),
                     programTitle, report, out))
    return false;
  if (context) context->SetProgressText("Schreibe DSD");
  writeMatrix(*out.psd, spectra.gxx, context, 100);
  if (context) context->SetProgressText("Schreibe CSD");
  writeMatrix(*out.csd, spectra.gyx, context, 200);
  if (context) context->SetProgressText("Schreibe RSD");
  writeMatrix(*out.rsd, spectra.gyy, context, 300);

  // A drive whose spectrum is 0 everywhere is switched off before the inversion, as it would make
  // the drive matrix singular. The change stays on the page, and each such channel is reported by
  // its number counted from 1.
  for (int d = 0; d < nD; ++d)
    if (spectra.DrivePeaks()[static_cast<std::size_t>(d)] == 0.0 && page.used[0][static_cast<std::size_t>(d)] == 1) {
      page.used[0][static_cast<std::size_t>(d)] = 0;
      page.modified = true;
      report.show(kv::format(kv::LoadString(39899).c_str(), d + 1), kCaption,
                  kv::MsgIcon::Error);
    }
  if (page.UsedCount(0) < 1) {
    report.show(kNoDrive, kCaption, kv::MsgIcon::Error);
    return false;
  }

  if (context) {
    context->SetProgressText("Berechne Inverse");
    context->ShowProgress(0, 700, 425);
  }
  FrfInversionSettings settings;
  settings.window = page.windowType;
  settings.dynamicRange = DynamicRangeValue(page.dynamicDomain);
  settings.dcUsed = page.dcUsed;
  // Only the ranges of the tab on display take effect, and any value other than 1 means the drive
  // side. The settings point into the page's list, which must therefore stay unchanged during the
  // inversion.
  settings.tab = page.currentTab == 1 ? 1 : 0;
  settings.ranges = &page.lists[settings.tab];
  // Line spacing of the N/2-line matrices, for example 512 / 1024 = 0.5 Hz. The ranges are applied
  // before the expansion, so this is the spacing they need.
  settings.df = fs / N;
  FrfMatrices m;
  InvertFrf(spectra, page.used[0], page.used[1], settings, m);

  if (context) context->SetProgressText("Schreibe TRN");
  writeMatrix(*out.trn, m.h, context, 500);
  if (context) context->SetProgressText("Schreibe Expanded");
  writeMatrix(*out.inv, m.inv, context, 600);
  writeMatrix(*out.exp, m.exp, context, 650);
  for (auto* f : {&out.psd, &out.rsd, &out.csd, &out.trn, &out.inv, &out.exp}) (*f)->Close();
  // Set only on success, after the file has been closed, so the caller can open it at once.
  if (expanded) *expanded = JoinKeepCase(page.workDir, page.names.exp);
  return true;
}

// ---- Configuration -----------------------------------------------------------------------------

void LoadFrfConfiguration(FrfPage& page, const ViConfig& c, kv::UserReport& report) {
  const CFilename& folder = c.configFolder;
  page.workDir = folder;
  const ViFiles& f = c.files;
  page.outputName = RelativeOrFull(folder, f.inverseTransferMatrix);
  BuildFrfFileNames(page.outputName, page.names);
  // The names are first derived from the inverse's name; an explicitly stored name for the
  // expanded file then replaces the derived one, so the order matters.
  if (!f.expandedFrf.empty()) page.names.exp = RelativeOrFull(folder, f.expandedFrf);
  std::string drive = f.whiteNoiseDrive;
  // The sequential variant of a drive stands for the drive file.
  const std::size_t dot = CFilename(drive).ExtensionDot();
  // The case of the first letter of the extension is carried over: noise.seq becomes noise.wdr,
  // noise.SEQ becomes noise.WDR.
  if (dot != std::string::npos && kv::iequals(drive.substr(dot), ".seq")) drive = drive.substr(0, dot) + (drive[dot + 1] == 's' ? ".wdr" : ".WDR");
  std::error_code ec;
  // A drive the configuration names but that is gone (deleted as outdated, say) is simply not
  // shown: the page is loaded again after every save, and would report it each time.
  const bool driveThere = !drive.empty() && std::filesystem::exists(FindFileIgnoringCase(std::filesystem::path(drive)), ec);
  page.driveName = driveThere ? CFilename(RelativeOrFull(folder, CFilename(drive))) : CFilename();
  page.drivePath = CFilename(drive);
  page.responsePath = f.whiteNoiseResponse;
  const auto resolved = f.whiteNoiseResponse.empty() ? std::filesystem::path()
                                                     : FindFileIgnoringCase(f.whiteNoiseResponse.ToPath());
  // A response file of 512 bytes or fewer is treated as absent. The error_code overloads keep a
  // file that vanishes in between from raising an exception.
  const bool responseThere = !resolved.empty() && std::filesystem::exists(resolved, ec) &&
                             std::filesystem::file_size(resolved, ec) > 512;
  page.responseName = responseThere ? CFilename(RelativeOrFull(folder, f.whiteNoiseResponse)) : CFilename();
  // Empty settings leave the page's present values in place instead of blanking them.
  if (!c.frf.dynamicDomain.empty()) page.dynamicDomain = c.frf.dynamicDomain;
  if (!c.frf.windowType.empty()) page.windowType = c.frf.windowType;
  page.dcUsed = c.frf.dcUsed == "1";
  for (int side = 0; side < 2; ++side) {
    const std::vector<ViFrequencyRanges>& list = side == 0 ? c.frf.drive : c.frf.response;
    // An empty list in the configuration leaves the flags and ranges already on the page.
    if (list.empty()) continue;
    // One flag per record, so that no record can write past the flags; a file of another
    // channel count replaces both when it is opened.
    page.lists[side].clear();
    page.used[side].clear();
    for (const ViFrequencyRanges& r : list) {
      CFreqToZeroCh ch;
      for (const auto& [from, to] : r.ranges) ch.ranges.push_back({from, to});
      page.lists[side].push_back(std::move(ch));
      page.used[side].push_back(r.used ? 1 : 0);
    }
  }
  page.currentTab = 0;
  // Comes after the lists are filled, because opening compares them with the channel counts of the
  // files. It may mark the page as modified, so the mark is cleared last and a freshly loaded page
  // counts as unchanged.
  OpenNoiseFiles(page, report);
  page.modified = false;
}

void SaveFrfConfiguration(const FrfPage& page, ViConfig& c) {
  const CFilename& dir = page.workDir;
  // An empty name stays empty; joined with the folder it would turn into the path of the folder
  // itself.
  const auto full = [&](const CFilename& name) { return name.empty() ? CFilename() : JoinKeepCase(dir, name); };
  c.files.driveSpectrum = full(page.names.psd);
  c.files.crossSpectrum = full(page.names.csd);
  c.files.transferMatrix = full(page.names.trn);
  c.files.inverseTransferMatrix = full(page.outputName);
  c.files.expandedFrf = full(page.names.exp);
  if (!page.driveName.empty()) {
    const CFilename drive = full(page.driveName);
    // The generator's side-by-side drive (".seq") is kept as it was: the page shows its
    // sequential copy (".WDR"), and the next run needs the drive the generator wrote.
    CFilename stored = c.files.whiteNoiseDrive;
    // Only a local copy gets the other extension, for the comparison. With noise.seq stored and
    // noise.WDR on the page the paths match and the stored entry remains; a different drive
    // replaces it.
    if (kv::iequals(stored.GetExtension(), "seq")) stored.SetExtension("WDR");
    if (!SamePathIgnoringCase(drive, stored, true)) c.files.whiteNoiseDrive = drive;
  }
  // A name that is empty on the page, for instance because the file could not be opened, does not
  // erase the file stored in the configuration.
  if (!page.responseName.empty()) c.files.whiteNoiseResponse = full(page.responseName);
  c.frf.dynamicDomain = page.dynamicDomain;
  c.frf.windowType = page.windowType;
  c.frf.dcUsed = page.dcUsed ? "1" : "0";
  for (int side = 0; side < 2; ++side) {
    std::vector<ViFrequencyRanges>& list = side == 0 ? c.frf.drive : c.frf.response;
    list.clear();
    for (std::size_t k = 0; k < page.lists[side].size(); ++k) {
      ViFrequencyRanges r;
      // A channel without a flag is saved as unused; the size test keeps the access within the
      // flags when the lists are longer.
      r.used = k < page.used[side].size() && page.used[side][k] == 1;
      for (const CFreqToZero& z : page.lists[side][k].ranges) r.ranges.emplace_back(z.from, z.to);
      list.push_back(std::move(r));
    }
  }
}

}  // namespace kv::vi
