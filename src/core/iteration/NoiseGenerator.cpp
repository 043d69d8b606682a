/*
 * Builds a random multi-channel drive signal whose spectrum follows the configured bands and
 * writes it out together with matrix files of the spectra. GenerateWhiteNoise runs the chain:
 * bands become a line shape per channel, the shape becomes normalised amplitudes, random phasors
 * are made orthonormal across the channels, and an inverse FFT turns both into repeated,
 * cross-faded blocks scaled to a set peak. The drive definition file supplies frame length,
 * repeats, channel count, rate and names. Shapes, amplitudes, phasors and scale factors share one
 * channel index, and line i of a spectrum stands for the frequency i * df. The new file names
 * enter the configuration only after the drive and the matrix files are written.
 */
#include "core/iteration/NoiseGenerator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <system_error>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/dataio/RPCFile.h"
#include "core/iteration/FrfFiles.h"
#include "core/iteration/Mbs.h"
#include "core/iteration/ViConfig.h"
#include "numeric/RealFft.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace kv::vi {

namespace {

constexpr const char* kCaption = "Fehler! ";
constexpr double kTwoPi = 6.28318530717958;

// The ramp of the cross-fades: w(0) = 0, w(1) = 1, with zero slope at both ends.
double ramp(double x) { return x - std::sin(kTwoPi * x) / kTwoPi; }

unsigned readOnly() { return CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary; }
unsigned createNew() {
  return CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary;
}

// Opens a file for reading without the file layer's own box; null when it cannot be read.
std::unique_ptr<CInputfile> openQuietly(const CFilename& path, int code) {
  // The reporter is declared before the scope that refers to it, so it is destroyed after it. The
  // redirect covers the whole function, including the header read.
  kv::ScriptedUserReport swallow;
  kv::ThreadUserReport scope(swallow);
  if (path.empty()) return nullptr;
  std::unique_ptr<CInputfile> f(CreateInputFile(path, code));
  if (!f) return nullptr;
  try {
    if (!f->Open(readOnly(), true) || !f->ReadHeader(0)) return nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
  return f;
}

// A new RPC III time history, created; null after the open-failure message.
std::unique_ptr<CRPCFile> createTimeHistory(const CFilename& path, kv::UserReport& report) {
  auto f = std::make_unique<CRPCFile>(path);
  bool opened = false;
  {
    // The inner braces end the redirect before the message below, which has to reach the caller's
    // report.
    kv::ScriptedUserReport swallow;
    kv::ThreadUserReport scope(swallow);
    opened = f->Open(createNew(), true);
  }
  if (!opened) {
    report.show(path + kv::LoadString(39876), kCaption, kv::MsgIcon::Error);
    return nullptr;
  }
  return f;
}

// Writes the K channel buffers (samples each) with the header prepared by the caller.
void writeSamples(CRPCFile& f, const std::vector<const double*>& channels, std::uint64_t samples) {
  f.PrepareLayout();
  f.WriteHeader(0, 0);
  f.AllocateBuffers(nullptr, 0, 0);
  f.WriteSteps(1, samples, channels.data(), 0);
  // The counts are set only after the steps are written, so the header has to be written a second
  // time.
  for (int c = 1; c <= static_cast<int>(channels.size()); ++c) f.SetSampleCount(c, samples);
  f.WriteHeader(0, 0);
  f.FreeBuffers();
}

void removeQuietly(const CFilename& path) {
  // The overload with an error code does not throw, so a failed removal cannot disturb the error
  // return that the callers are already on.
  std::error_code ec;
  std::filesystem::remove(path.ToPath(), ec);
}

}  // namespace

double ShapeBand(std::vector<double>& shape, double df, double from, double to, std::string_view kind,
                 double amplitude, double level) {
  if (from > to) return 0.0;
  const long long n = static_cast<long long>(shape.size());
  if (n < 2 || !(df > 0)) return amplitude;
  long long f = static_cast<long long>(from / df), e = static_cast<long long>(to / df);
  f = std::clamp<long long>(f, 0, n - 1);
  e = std::clamp<long long>(e, 0, n - 1);
  if (f == 0) f = 1;
  // A band narrower than one line writes nothing, yet its amplitude still becomes the level for
  // the next band.
  if (f >= e) return amplitude;
  const double A = amplitude, L = level, fd = static_cast<double>(f);
  double last = A;
  for (long long i = f; i < e; ++i) {
    const double ratio = fd / static_cast<double>(i);
    const double k = static_cast<double>(i - f);
    double v = 0.0;
    if (kind == "1/f") v = A * L * ratio;
    else if (kind == "1/f^2") v = A * L * ratio * ratio;
    else if (kind == "1/f^3") v = A * L * ratio * ratio * ratio;
    else if (kind == "-") v = A * L;
    else if (kind == "A") v = A;
    else if (kind == "\\" || kind == "/" || kind == "|") v = e - f > 1 ? L + (A - L) * k / static_cast<double>(e - f - 1) : A;
    shape[static_cast<std::size_t>(i)] = v;
    last = v;
  }
  return last;
}

std::vector<double> ChannelShape(const Cwhite_noise_channel& channel, int n, double df) {
  std::vector<double> s(static_cast<std::size_t>(std::max(1, n)), 0.0);
  s[0] = 1.0;
  const double fmax = n * df, top = (n - 1) * df;
  double level = 1.0;
  for (const Cwhite_noise_fa& b : channel.bands) {
    // An upper limit of 0 marks an unused row of the table. An inverted band (from above to)
    // takes part: it enters nothing and sets the level of the next band to 0.
    if (b.to == 0.0) continue;
    const auto limit = [&](double v) { return v >= fmax ? top : std::max(0.0, v); };
    level = ShapeBand(s, df, limit(b.from), limit(b.to), b.kind, b.amplitude, level);
  }
  return s;
}

std::vector<double> AmplitudeSpectrum(const std::vector<double>& shape, double df) {
  std::vector<double> a(shape.size(), 0.0);
  double sum = 0.0;
  for (std::size_t i = 1; i < shape.size(); ++i) sum += shape[i] * df;
  // A shape without any line would divide by zero: its channel gets no signal.
  if (!(sum > 0) || !std::isfinite(sum)) return a;
  // Four lines of 1 with df = 0.5 give sum = 2 and s = 1/18, so each amplitude is about 0.236 and
  // 4 * (1/18) * 0.5 = 1/9.
  const double s = 1.0 / (9.0 * sum);
  for (std::size_t i = 1; i < shape.size(); ++i) a[i] = std::sqrt(std::max(0.0, shape[i] * s));
  return a;
}

// Fills each channel with complex numbers of magnitude 1. The draws run channel by channel from
// one generator, so the same seed and length repeat the same draws, and an added channel leaves
// those of the earlier ones unchanged.
Phasors RandomPhasors(int channels, std::size_t length, std::uint32_t seed) {
  std::mt19937 gen(seed);
  Phasors x(static_cast<std::size_t>(std::max(0, channels)), std::vector<std::complex<double>>(length));
  for (auto& c : x)
    for (std::size_t k = 0; k < length; ++k) {
      const double r = static_cast<double>(gen() >> 17);  // 0 .. 32767
      // phi lies between about -pi/2 and pi/2 and is multiplied by the position k, so the first
      // element is 1 in every channel whatever was drawn.
      const double phi = (r / 32767.0 - 0.5) * 3.14159265358979;
      const double a = static_cast<double>(k) * phi;
      c[k] = {std::cos(a), std::sin(a)};
    }
  return x;
}

// Makes the channels mutually orthogonal over their full length, with a weighted norm of 1.
// Channels are handled in order because each projection needs the earlier sequences already
// normalised. All sequences must be at least as long as the first argument of each inner product,
// which holds for those from RandomPhasors.
void Orthonormalize(Phasors& x, double weight) {
  const auto inner = [&](const std::vector<std::complex<double>>& a, const std::vector<std::complex<double>>& b) {
    std::complex<double> s = 0.0;
    for (std::size_t k = 0; k < a.size(); ++k) s += a[k] * std::conj(b[k]);
    return weight * s;
  };
  for (std::size_t c = 0; c < x.size(); ++c) {
    // Classical Gram–Schmidt: every projection is taken from the original sequence.
    const std::vector<std::complex<double>> original = x[c];
    for (std::size_t j = 0; j < c; ++j) {
      const std::complex<double> p = inner(original, x[j]);
      for (std::size_t k = 0; k < x[c].size(); ++k) x[c][k] -= p * x[j][k];
    }
    // A sequence with norm 0 is left undivided, which keeps NaN out of the drive.
    const double norm = std::sqrt(std::abs(inner(x[c], x[c])));
    if (norm > 0)
      for (auto& v : x[c]) v /= norm;
  }
}

// Returns n * repeats * blocks samples per channel, or zeros when n is below 2 or a count is below
// 1. Each channel needs n * blocks phasors and at least n / 2 + 1 amplitudes; neither is checked
// here.
std::vector<std::vector<double>> SynthesizeDrive(const std::vector<std::vector<double>>& amplitudes,
                                                 const Phasors& phasors, int n, int repeats, int blocks,
                                                 const std::vector<double>& scaleFactors) {
  const std::size_t N = static_cast<std::size_t>(n), R = static_cast<std::size_t>(repeats),
                    B = static_cast<std::size_t>(blocks);
  const std::size_t total = N * R * B;
  std::vector<std::vector<double>> y(amplitudes.size(), std::vector<double>(total, 0.0));
  if (N < 2 || R < 1 || B < 1) return y;
  kv::RealFft fft(N);
  std::vector<double> q(N), previous(N), block(N);
  // The cross-fade takes 100 samples, or the whole block where it is shorter.
  const std::size_t fadeIn = std::min<std::size_t>(100, N), fadeOut = std::min<std::size_t>(10, N);
  for (std::size_t c = 0; c < amplitudes.size(); ++c) {
    const std::vector<double>& A = amplitudes[c];
    std::vector<double>& out = y[c];
    for (std::size_t b = 0; b < B; ++b) {
      // Every block takes its own stretch of N phasors, so blocks differ in phase while sharing
      // the same amplitudes.
      const std::complex<double>* e = phasors[c].data() + b * N;
      std::fill(q.begin(), q.end(), 0.0);
      q[0] = A[0] * e[0].real();
      for (std::size_t i = 1; i < N / 2; ++i) {
        const std::complex<double> x = A[i] * e[i] * 8192.0;
        q[2 * i - 1] = x.real();
        q[2 * i] = x.imag();
      }
      q[N - 1] = A[N / 2] * e[N / 2].real();
      fft.backward(q.data(), block.data());
      // This factor is common to the whole channel and cancels in the peak scaling below.
      for (double& v : block) v /= static_cast<double>(N);
      // Block b starts after b * R frames; with N = 1000 and R = 3, block 2 starts at offset 6000.
      double* start = out.data() + b * N * R;
      for (std::size_t r = 0; r < R; ++r) std::copy(block.begin(), block.end(), start + r * N);
      for (std::size_t m = 0; m < fadeIn; ++m) {
        const double v = ramp(static_cast<double>(m) / static_cast<double>(fadeIn));
        // An inverse FFT block is periodic, so previous[m] is what would follow the last sample of
        // the block before. Blending from it into the new block leaves no jump, and the repeats
        // within a block need no fade. Only the first repeat is altered. The very first block
        // fades in from zero.
        start[m] = b == 0 ? block[m] * v : previous[m] * (1.0 - v) + block[m] * v;
      }
      previous.swap(block);
    }
    // `previous` holds the last block now.
    for (std::size_t m = 0; m < fadeOut; ++m)
      out[total - 1 - m] = previous[N - 1 - m] * ramp(static_cast<double>(m) / static_cast<double>(fadeOut));
    double peak = 0.0;
    for (double v : out) peak = std::max(peak, std::abs(v));
    // The peak is taken after the fades, so the finished channel reaches exactly the size of its
    // scale factor: a peak of 0.5 and a factor of 3 multiply by 6. A missing or zero factor, or a
    // silent channel, gives zeros.
    const double sigma = c < scaleFactors.size() ? scaleFactors[c] : 0.0;
    const double f = peak != 0.0 && sigma != 0.0 ? sigma / peak : 0.0;
    for (double& v : out) v *= f;
  }
  return y;
}

// Writes three K by K matrix files with n / 2 lines each: the shape, the squared amplitude and the
// amplitude. Only the diagonal carries values, since each channel has its own spectrum. `files`
// may be null and is filled only on success.
bool WriteShapeFiles(const CFilename& base, CInputfile& templ, const std::vector<std::vector<double>>& shapes,
                     const std::vector<std::vector<double>>& amplitudes, int n, const std::string& programTitle,
                     kv::UserReport& report, WhiteNoiseFiles* files) {
  const int K = static_cast<int>(shapes.size());
  const int lines = n / 2;
  struct Kind {
    const char* extension;
    const char* operation;
  };
  const Kind kinds[3] = {{".SHP", " FRF SHP"}, {".SCL", " FRF SCL"}, {".TRI", " FRF TRI"}};
  std::unique_ptr<CRPCFile> made[3];
  CFilename paths[3];
  for (int k = 0; k < 3; ++k) {
    MatrixFileSpec spec;
    spec.path = CFilename(base + kinds[k].extension);
    for (int side = 0; side < 2; ++side)
      for (int c = 1; c <= K; ++c) spec.channels.emplace_back(&templ, c);
    spec.recordZero = &templ;
    spec.lines = lines;
    spec.rows = spec.columns = K;
    spec.matrixType = 8;
    spec.operation = programTitle + kinds[k].operation;
    spec.parents = {templ.GetMainPath()};
    paths[k] = spec.path;
    made[k] = CreateMatrixFile(spec, report);
    if (!made[k]) {
      // Cells are never written into a file that is not there; the files made before go too,
      // so that no half set of shape files is left.
      for (int j = 0; j < k; ++j) {
        // Closed before removal, because Windows normally refuses to delete a file that is still
        // open.
        made[j]->Close();
        removeQuietly(paths[j]);
      }
      return false;
    }
  }
  std::vector<float> re(static_cast<std::size_t>(std::max(1, lines))), zero(re.size(), 0.0f);
  for (int k = 0; k < 3; ++k) {
    for (int i = 1; i <= K; ++i)
      for (int j = 1; j <= K; ++j) {
        if (i != j) {
          WriteMatrixCell(*made[k], i, j, zero.data(), zero.data(), lines);
          continue;
        }
        const std::vector<double>& S = shapes[static_cast<std::size_t>(i - 1)];
        const std::vector<double>& A = amplitudes[static_cast<std::size_t>(i - 1)];
        for (int L = 0; L < lines; ++L) {
          const double a = A[static_cast<std::size_t>(L)];
          const double v = k == 0 ? S[static_cast<std::size_t>(L)] : k == 1 ? a * a : a;
          re[static_cast<std::size_t>(L)] = static_cast<float>(v);
        }
        WriteMatrixCell(*made[k], i, j, re.data(), zero.data(), lines);
      }
    made[k]->Close();
  }
  if (files) {
    files->shape = paths[0];
    files->scl = paths[1];
    files->tri = paths[2];
  }
  return true;
}

// Writes a copy of the drive in which the channels act one after another, so it is K times as long
// as the source. All samples are held in memory at once. False, after a message, when the source
// cannot be read or the target cannot be created.
bool MakeSequentialDrive(const CFilename& drive, const CFilename& sequential, kv::UserReport& report) {
  std::unique_ptr<CInputfile> in = openQuietly(drive, 0);
  if (!in) {
    report.show(kv::LoadString(39898) + sequential, "Datei-Fehler", kv::MsgIcon::Error);
    return false;
  }
  const int K = in->GetChannelCount();
  std::uint64_t n = 0;
  for (int c = 1; c <= K; ++c) n = std::max<std::uint64_t>(n, in->GetSampleCount(c));
  std::vector<std::vector<double>> data(static_cast<std::size_t>(K), std::vector<double>(n, 0.0));
  std::vector<double*> out;
  for (auto& d : data) out.push_back(d.data());
  in->AllocateBuffers(nullptr, 0, 0);
  if (n > 0) in->ReadBlockPhysical(1, n, out.data());
  in->FreeBuffers();

  std::unique_ptr<CRPCFile> f = createTimeHistory(sequential, report);
  if (!f) return false;
  const CInputfile::HEADER& h = in->Header();
  f->InitNewFile(0, &h, K, static_cast<std::uint64_t>(K) * n, FT_RPC, 0, h.dataType);
  for (int c = 0; c <= K; ++c) {
    if (const DS_Typ* d = in->Channel(c)) f->InitChannel(c, d, FT_RPC);
    if (c == 0) continue;
    f->SetChannelName(c, in->GetChannelName(c));
    f->SetChannelUnit(c, in->GetChannelUnit(c));
    f->SetChannelSimId(c, in->GetChannelSimId(c));
  }
  f->Header().repeatCount = h.repeatCount;
  f->SetSampleRate(in->GetSampleRate(-1), -1);
  f->CopyHistory(in.get());
  f->PrepareLayout();
  f->WriteHeader(0, 0);
  f->AllocateBuffers(nullptr, 0, 0);
  const std::vector<double> zeros(n, 0.0);
  for (int c = 0; c < K; ++c) {
    // Every channel points at the shared zeros except the one whose turn it is. Steps count from
    // 1: with n = 1000, channel 2 plays in samples 1001 to 2000 and is zero elsewhere.
    std::vector<const double*> channels(static_cast<std::size_t>(K), zeros.data());
    channels[static_cast<std::size_t>(c)] = data[static_cast<std::size_t>(c)].data();
    if (n > 0) f->WriteSteps(static_cast<std::uint64_t>(c) * n + 1, n, channels.data(), 0);
  }
  for (int c = 1; c <= K; ++c) f->SetSampleCount(c, static_cast<std::uint64_t>(K) * n);
  f->WriteHeader(0, 0);
  f->FreeBuffers();
  f->Close();
  return true;
}

// Returns false without a message when no configuration file is set; the configuration is saved
// only at the successful end. The seed decides the random phases, so equal inputs and an equal
// seed repeat the run.
bool GenerateWhiteNoise(ViContext& context, const std::string& programTitle, std::uint32_t seed,
                        WhiteNoiseFiles* files) {
  ViConfig& c = context.Config();
  kv::UserReport& report = context.Report();
  if (c.configFile.empty()) return false;
  context.ShowProgress(0, 25, 0);
  context.SetProgressText(kv::LoadString(64811));
  // Hides the progress display on every return below, early ones included.
  struct HideAtEnd {
    ViContext& c;
    ~HideAtEnd() { c.HideProgress(); }
  } hide{context};

  if (!DeleteNoiseResponseFile(c, "", true, report)) return false;
  c.files.whiteNoiseResponse.clear();
  context.SetNoiseResponseFile("");
  context.StepProgress(1);

  std::unique_ptr<CInputfile> templ = openQuietly(c.files.driveDefinition, 0);
  if (!templ) {
    report.show("Drive Definitionsdatei kann nicht geöffnet werden!", kCaption, kv::MsgIcon::Error);
    return false;
  }
  const long long B = kv::parseInt(c.numberBlocks);
  const int N = templ->Header().pointsPerFrame;
  // The header counts the repeats beyond the first pass, so 0 means each block is played once; R -
  // 1 is written back to the new header.
  const int R = templ->Header().repeatCount + 1;
  const int K = templ->GetChannelCount();
  const double rate = templ->GetSampleRate(-1);
  const int dataFormat = c.floating ? 2 : 1;
  // These checks protect the division rate / N and the sizes computed from N, R and B further
  // down.
  if (N < 2 || B < 1 || R < 1 || K < 1 || !(rate > 0) || B > 1000000) {
    report.show("Fehler in XML-Datei", kCaption, kv::MsgIcon::Error);
    return false;
  }
  const double df = rate / N;
  // Shapes are matched to the template's channels by position, so the counts must agree.
  if (static_cast<int>(c.shapes.size()) != K) {
    report.show("Falsche Kanalanzahl!", kCaption, kv::MsgIcon::Error);
    return false;
  }
  context.StepProgress(1);

  // Every output is created before anything is computed or written: a file that cannot be made
  // stops the generation with nothing half-written and the configuration as it was.
  const CFilename drivePath = c.configFile.WithExtension(c.kindOfDrive == 1 ? "seq" : "wdr");
  std::unique_ptr<CRPCFile> drive = createTimeHistory(drivePath, report);
  if (!drive) return false;
  std::vector<std::vector<double>> shapes, amplitudes;
  for (const Cwhite_noise_channel& s : c.shapes) {
    shapes.push_back(ChannelShape(s, N, df));
    amplitudes.push_back(AmplitudeSpectrum(shapes.back(), df));
  }
  WhiteNoiseFiles made;
  made.drive = drivePath;
  if (!WriteShapeFiles(c.configFile.RemoveExtension(false), *templ, shapes, amplitudes, N, programTitle, report,
                       &made)) {
    drive->Close();
    removeQuietly(drivePath);
    return false;
  }
  context.StepProgress(3);

  Phasors e = RandomPhasors(K, static_cast<std::size_t>(N) * static_cast<std::size_t>(B), seed);
  // A channel has N * B phasors of magnitude 1, so with this weight its squared norm starts at 2 *
  // rate, whatever the number of blocks.
  Orthonormalize(e, 2.0 * df / static_cast<double>(B));
  context.StepProgress(2);
  std::vector<double> scale;
  for (const Cwhite_noise_channel& s : c.shapes) scale.push_back(s.scaleFactor);
  const std::vector<std::vector<double>> y = SynthesizeDrive(amplitudes, e, N, R, static_cast<int>(B), scale);
  context.StepProgress(10);

  const std::uint64_t samples = static_cast<std::uint64_t>(N) * R * static_cast<std::uint64_t>(B);
  CInputfile::HEADER& h = drive->Header();
  drive->InitNewFile(0, nullptr, K, samples, 400, 0, dataFormat);
  h.fileTypeText = templ->Header().fileTypeText.empty() ? "TIME_HISTORY" : templ->Header().fileTypeText;
  h.timeTypeText = templ->Header().timeTypeText;
  h.halfFrames = 0;
  h.pointsPerFrame = N;
  const int group = templ->Header().pointsPerGroup;
  // The template's group size is kept only if it is a whole number of frames: with N = 1024, 4096
  // stays and 1500 becomes 1024.
  h.pointsPerGroup = group > 0 && group % N == 0 ? group : N;
  h.repeatCount = static_cast<std::int16_t>(R - 1);
  if (const DS_Typ* first = templ->Channel(1)) drive->InitChannel(0, first, FT_RPC);
  for (int ch = 1; ch <= K; ++ch) {
    if (const DS_Typ* r0 = templ->Channel(0)) drive->InitChannel(ch, r0, FT_RPC);
    drive->SetChannelDataType(ch, dataFormat);
    if (const DS_Typ* d = templ->Channel(ch)) drive->SetChannelScaleOffset(ch, d->scale, d->offset);
    drive->SetChannelName(ch, templ->GetChannelName(ch));
    drive->SetChannelUnit(ch, templ->GetChannelUnit(ch));
    drive->SetChannelSimId(ch, templ->GetChannelSimId(ch));
    drive->SetSampleRate(rate, ch);
  }
  drive->SetSampleRate(rate, -1);
  drive->SetOperation(programTitle + " Noise");
  drive->AddParentFile(std::string(c.files.driveDefinition));
  std::vector<const double*> channels;
  for (const auto& v : y) channels.push_back(v.data());
  writeSamples(*drive, channels, samples);
  // The drive was opened for exclusive use, so it must be closed before MakeSequentialDrive opens
  // it for reading.
  drive->Close();
  templ->Close();
  context.StepProgress(5);

  c.files.whiteNoiseDrive = drivePath;
  c.files.shape = made.shape;
  c.files.scl = made.scl;
  c.files.tri = made.tri;
  c.frf.sequentialDriveFile.clear();
  if (c.kindOfDrive == 1) {
    made.sequential = c.configFile.WithExtension("WDR");
    // A failure here does not fail the generation: the drive itself is complete, and only the
    // sequential name stays empty.
    if (MakeSequentialDrive(drivePath, made.sequential, report)) c.frf.sequentialDriveFile = made.sequential;
    else made.sequential.clear();
  }
  context.SaveConfiguration();
  if (files) *files = made;
  return true;
}

}  // namespace kv::vi
