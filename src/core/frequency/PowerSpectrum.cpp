#include "core/frequency/PowerSpectrum.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <system_error>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/dataio/RPCFile.h"
#include "core/general/Globals.h"
#include "core/general/ReportFile.h"
#include "core/general/SignalUtilities.h"
#include "numeric/RealFft.h"
#include "platform/Format.h"
#include "platform/Parallel.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "platform/UserReport.h"
#include "platform/CpuFeatures.h"
#include "platform/FileFaults.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

// The spectra of one group of blocks (read and transformed at once) are kept about this large,
// and a chunk, the share of the work one worker takes at a time, is this many blocks. Memory is
// kept small on purpose: fresh pages cost more than the transforms on virtual machines.
constexpr std::size_t kGroupBytes = std::size_t(1) << 20;
constexpr std::size_t kChunkBlocks = 32;
constexpr std::size_t kWaveBytes = std::size_t(128) << 20;
constexpr std::size_t kSlotBytes = std::size_t(4) << 20;
constexpr std::size_t kShelfBytes = std::size_t(16) << 20;

// A channel name up to a first run of three blanks (the padding of fixed-width headers).
std::string shortName(std::string s) {
  const std::size_t p = s.find("   ");
  if (p != std::string::npos) s.resize(p);
  return s;
}

std::string cut12(std::string s) {
  if (s.size() > 12) s.resize(12);
  return s;
}

// Removes a file and ignores that it may not exist.
void removeQuietly(const CFilename& path) {
  std::error_code ec;
  std::filesystem::remove(path.ToPath(), ec);
}

// Lines k0 .. count−1 of (real, imaginary) pairs: re += x·conj(y), the product in double
// rounded to float.
void accumulatePairsFrom(const double* xs, const double* ys, float* rs, float* is, std::size_t k0,
                         std::size_t count) {
  for (std::size_t k = k0; k < count; ++k) {
    const double xr = xs[2 * k], xi = xs[2 * k + 1], yr = ys[2 * k], yi = ys[2 * k + 1];
    rs[k] += static_cast<float>(xr * yr + xi * yi);
    is[k] += static_cast<float>(xi * yr - xr * yi);
  }
}

// The block's samples times the window's weights, as doubles.
template <typename T>
void windowFrom(const T* src, const double* weights, double* x, std::size_t i0, std::size_t count) {
  for (std::size_t i = i0; i < count; ++i) x[i] = static_cast<double>(src[i]) * weights[i];
}

#if defined(__x86_64__) && defined(__GNUC__)
// Four lines at a time with the plain loop's products, sums and roundings lane by lane (no
// fused multiply-add), so the bits are the plain loop's.
__attribute__((target("avx2"))) std::size_t accumulatePairsAvx2(const double* xs, const double* ys, float* rs,
                                                                  float* is, std::size_t count) {
  std::size_t k = 0;
  for (; k + 4 <= count; k += 4) {
    const __m256d x0 = _mm256_loadu_pd(xs + 2 * k), x1 = _mm256_loadu_pd(xs + 2 * k + 4);
    const __m256d y0 = _mm256_loadu_pd(ys + 2 * k), y1 = _mm256_loadu_pd(ys + 2 * k + 4);
    // Lines k, k+2, k+1, k+3 in the four lanes.
    const __m256d xr = _mm256_unpacklo_pd(x0, x1), xi = _mm256_unpackhi_pd(x0, x1);
    const __m256d yr = _mm256_unpacklo_pd(y0, y1), yi = _mm256_unpackhi_pd(y0, y1);
    const __m256d pr = _mm256_add_pd(_mm256_mul_pd(xr, yr), _mm256_mul_pd(xi, yi));
    const __m256d pi = _mm256_sub_pd(_mm256_mul_pd(xi, yr), _mm256_mul_pd(xr, yi));
    __m128 fr = _mm256_cvtpd_ps(pr), fi = _mm256_cvtpd_ps(pi);
    fr = _mm_shuffle_ps(fr, fr, _MM_SHUFFLE(3, 1, 2, 0));
    fi = _mm_shuffle_ps(fi, fi, _MM_SHUFFLE(3, 1, 2, 0));
    _mm_storeu_ps(rs + k, _mm_add_ps(_mm_loadu_ps(rs + k), fr));
    _mm_storeu_ps(is + k, _mm_add_ps(_mm_loadu_ps(is + k), fi));
  }
  return k;
}

// Floats widen exactly; one product per sample, as in the plain loop.
__attribute__((target("avx2"))) std::size_t windowFloatsAvx2(const float* src, const double* weights, double* x,
                                                               std::size_t count) {
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4)
    _mm256_storeu_pd(x + i, _mm256_mul_pd(_mm256_cvtps_pd(_mm_loadu_ps(src + i)), _mm256_loadu_pd(weights + i)));
  return i;
}
#endif

template <typename T>
void windowInto(const T* src, const double* weights, double* x, std::size_t count) {
  std::size_t i0 = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  if constexpr (std::is_same_v<T, float>)
    if (kv::ProcessorHasAvx2()) i0 = windowFloatsAvx2(src, weights, x, count);
#endif
  windowFrom(src, weights, x, i0, count);
}

// The mean of one pair over lines 0 .. lines−1 of two packed spectra, every line formed as
// AccumulateSplitLines forms it from the lines taken apart (line 0 with imaginary parts 0), so
// that this road and the line ranges give the same sums to the bit.
void accumulatePackedLines(const double* x, const double* y, float* re, float* im, unsigned lines) {
  if (lines == 0) return;
  const double zero = 0.0;
  re[0] += static_cast<float>(x[0] * y[0] + zero * zero);
  im[0] += static_cast<float>(zero * y[0] - x[0] * zero);
  // Lines 1 on are (real, imaginary) pairs from packed position 1.
  const std::size_t count = lines - 1;
  std::size_t k0 = 0;
#if defined(__x86_64__) && defined(__GNUC__)
  if (kv::ProcessorHasAvx2()) k0 = accumulatePairsAvx2(x + 1, y + 1, re + 1, im + 1, count);
#endif
  accumulatePairsFrom(x + 1, y + 1, re + 1, im + 1, k0, count);
}

}  // namespace

std::uint64_t PsdBlockCount(std::uint64_t samples, unsigned n, unsigned overlap) {
  if (n == 0 || overlap >= n) return 0;
  const std::uint64_t h = n - overlap;
  return samples / h + (samples % h != 0 ? 1 : 0);
}

// The sizes of a worker's memory: a worker serves every run of its shape.
struct WorkerShape {
  unsigned n = 0;
  std::size_t spectra = 0, split = 0, segment = 0;  // values
  bool floats = false;
  bool operator==(const WorkerShape&) const = default;
  std::size_t bytes() const {
    return (spectra + split + 2 * (std::size_t(n) + 2)) * sizeof(double) +
           segment * (floats ? sizeof(float) : sizeof(double));
  }
};

// What one running chunk works with; kept in a pool so that every chunk after the first few
// reuses memory instead of allocating it, and on the shelf below for the next run.
// Its arrays are left uninitialised: every value is written before it is read.
struct Worker {
  explicit Worker(const WorkerShape& s)
      : shape(s), fft(s.n), spectra(new double[s.spectra]), split(new double[s.split]),
        segment(s.floats ? nullptr : new double[s.segment]), floatSegment(s.floats ? new float[s.segment] : nullptr) {}
  double* spectrum(std::size_t block, std::size_t channel, std::size_t channels, std::size_t n) {
    return spectra.get() + (block * channels + channel) * n;
  }
  WorkerShape shape;
  kv::RealFft fft;
  std::unique_ptr<double[]> spectra;  // group x M x N packed spectra
  std::unique_ptr<double[]> split;    // one line range: M real and M imaginary runs
  std::unique_ptr<double[]> segment;  // per distinct channel: the samples of one group
  std::unique_ptr<float[]> floatSegment;  // the same as stored floats, where the file gives them
  std::vector<double*> targets;       // per input channel, null: not read
  std::vector<float*> floatTargets;
  std::vector<unsigned char> scratch; // for concurrent reads
};

// The sums of one chunk of blocks, upper-triangle pairs only. A slot is allocated by the first
// chunk that computes into it and cleared by every one, so that slots a short file never
// reaches cost nothing and a slot's pages are first touched by a worker, not by the run.
struct Partial {
  std::unique_ptr<float[]> re, im;
  std::unique_ptr<double[]> peak;
  std::size_t values = 0;  // allocated per array
  void prepare(std::size_t count, bool mean) {
    if (values != count) {
      re.reset(new float[count]);
      im.reset(new float[count]);
      peak.reset();
      values = count;
    }
    if (!mean && !peak) peak.reset(new double[count]);
    std::fill_n(re.get(), count, 0.0f);
    std::fill_n(im.get(), count, 0.0f);
    if (!mean) std::fill_n(peak.get(), count, 0.0);
  }
  std::size_t bytes() const { return values * (2 * sizeof(float) + (peak ? sizeof(double) : 0)); }
};

// Workers of finished runs, kept for the next run of the same shape (the same dialog run again,
// the next project of the same settings): their transform plans and pages stay, so that the
// next run neither plans again under the planner's lock nor faults fresh pages in on every
// worker, and the end of a run frees nothing on the run's thread. Only the latest run's shape
// is kept, up to kShelfBytes, and the latest run's slots of partial sums as far as they fit
// beside it. The shelf is never destroyed: it must not outlive the transform planner at exit.
class WorkerShelf {
 public:
  static WorkerShelf& instance() {
    static WorkerShelf* shelf = new WorkerShelf;
    return *shelf;
  }
  std::unique_ptr<Worker> take(const WorkerShape& shape) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_idle.begin(); it != m_idle.end(); ++it)
      if ((*it)->shape == shape) {
        std::unique_ptr<Worker> w = std::move(*it);
        m_idle.erase(it);
        m_bytes -= shape.bytes();
        return w;
      }
    return nullptr;
  }
  // Takes what fits; the rest is freed by the caller's vector.
  void keep(std::vector<std::unique_ptr<Worker>>& workers) {
    std::vector<std::unique_ptr<Worker>> dropped;
    std::lock_guard<std::mutex> lock(m_mutex);
    for (std::unique_ptr<Worker>& w : workers) {
      if (!m_idle.empty() && !(m_idle.front()->shape == w->shape)) {
        for (std::unique_ptr<Worker>& old : m_idle) dropped.push_back(std::move(old));
        m_idle.clear();
        m_bytes = 0;
      }
      const std::size_t bytes = w->shape.bytes();
      if (m_bytes + bytes > kShelfBytes) continue;
      m_bytes += bytes;
      m_idle.push_back(std::move(w));
    }
    for (std::unique_ptr<Worker>& w : dropped) workers.push_back(std::move(w));
  }
  // The window weights for blocks of n, those of the latest run where it had the same window
  // and n: 4096 cosines take some 0.08 ms, more than the rest of a run's start on five workers.
  DataWindowTable window(DataWindow w, unsigned n) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      if (m_window && m_windowKind == w && m_window->size() == n) return *m_window;
    }
    DataWindowTable made(w, n);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_window = made;
    m_windowKind = w;
    return made;
  }
  // The slots of the last run that kept theirs; a slot of another size is allocated anew.
  std::vector<Partial> takeSlots() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::move(m_slots);
  }
  // Keeps the slots where they fit beside the workers, else leaves them to the caller.
  void keepSlots(std::vector<Partial>& slots) {
    std::size_t bytes = 0;
    for (const Partial& p : slots) bytes += p.bytes();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_bytes + bytes > kShelfBytes) return;
    std::swap(m_slots, slots);
  }

 private:
  std::mutex m_mutex;
  std::vector<std::unique_ptr<Worker>> m_idle;
  std::size_t m_bytes = 0;  // of the idle workers
  std::vector<Partial> m_slots;
  std::optional<DataWindowTable> m_window;
  DataWindow m_windowKind = DataWindow::Rectangle;
};

// Working memory of one run, sized once.
struct CPsdRun::Buffers {
  unsigned n = 0, group = 1, rangeLines = 16;
  std::size_t span = 0;                          // samples of one group
  std::vector<unsigned> distinct;                // input channel numbers read (each once)
  std::vector<std::size_t> slotOf;               // selection k (0 .. M−1) -> index into distinct
  std::vector<std::pair<unsigned, unsigned>> pairs;  // (a, c), a <= c
  std::vector<Partial> partials;                 // the chunks in flight
  DataWindowTable window{DataWindow::Rectangle, 0};
  std::mutex poolMutex;
  std::vector<std::unique_ptr<Worker>> pool;

  ~Buffers() {
    WorkerShelf::instance().keep(pool);
    WorkerShelf::instance().keepSlots(partials);
  }

  std::unique_ptr<Worker> acquire(unsigned n, unsigned M, std::size_t inputChannels, bool floats) {
    {
      std::lock_guard<std::mutex> lock(poolMutex);
      // A pooled worker of the other sample kind (an earlier file of the run) is dropped.
      while (!pool.empty()) {
        std::unique_ptr<Worker> w = std::move(pool.back());
        pool.pop_back();
        if (w->shape.floats != floats) continue;
        return fitted(std::move(w), inputChannels);
      }
    }
    // One channel is summed straight from the transform: no spectra or line ranges are kept.
    const bool kept = M > 1;
    WorkerShape shape;
    shape.n = n;
    shape.spectra = kept ? std::size_t(group) * M * n : 0;
    shape.split = kept ? 2 * std::size_t(M) * rangeLines : 0;
    shape.segment = distinct.size() * span;
    shape.floats = floats;
    std::unique_ptr<Worker> w = WorkerShelf::instance().take(shape);
    return fitted(w ? std::move(w) : std::make_unique<Worker>(shape), inputChannels);
  }
  static std::unique_ptr<Worker> fitted(std::unique_ptr<Worker> w, std::size_t inputChannels) {
    if (w->targets.size() != inputChannels) {
      w->targets.assign(inputChannels, nullptr);
      w->floatTargets.assign(inputChannels, nullptr);
    }
    return w;
  }
  void release(std::unique_ptr<Worker> w) {
    std::lock_guard<std::mutex> lock(poolMutex);
    pool.push_back(std::move(w));
  }
};

// The temporary files of one input and the names they get when complete.
struct CPsdRun::FileOutputs {
  CFilename psd, trn, csv, eps;           // final paths
  CFilename psdTemp, trnTemp, csvTemp, epsTemp;
  std::unique_ptr<CRPCFile> psdFile, trnFile;
  bool csvWritten = false, epsWritten = false;
  // Order spectra: one spectrum file per order instead of .PSD/.TRN.
  std::vector<CFilename> orderPaths, orderTemps;
  std::vector<std::unique_ptr<CRPCFile>> orderFiles;

  void discard() {
    psdFile.reset();
    trnFile.reset();
    orderFiles.clear();
    for (const CFilename* p : {&psdTemp, &trnTemp, &csvTemp, &epsTemp})
      if (!p->empty()) removeQuietly(*p);
    for (const CFilename& p : orderTemps)
      if (!p.empty()) removeQuietly(p);
  }
};

CPsdRun::CPsdRun(PsdSettings settings, PsdJob job, std::atomic<bool>& cancel, PsdObserver* observer,
                 CReportFile* log, kv::UserReport* report)
    : m_settings(std::move(settings)), m_job(std::move(job)), m_cancel(cancel), m_observer(observer),
      m_log(log), m_report(report) {}

CPsdRun::~CPsdRun() = default;

void CPsdRun::status(const std::string& upper, const std::string& lower) {
  if (m_observer) m_observer->statusLines(upper, lower);
}

int CPsdRun::ComputePsd() {
  const unsigned n = m_settings.blockSize;
  m_channels = m_job.channels.size() > 1 ? static_cast<unsigned>(m_job.channels.size() - 1) : 0;
  if (m_job.files.empty() || m_channels == 0 || n < 2 || n % 2 != 0 || m_settings.overlap >= n) {
    m_cancel = true;
    return 0;
  }
  m_mean = m_settings.averaging == "Mean";
  if (!m_settings.orders.empty()) m_settings.writeTable = m_settings.writeCsv = false;
  const unsigned M = m_channels;

  auto b = std::make_unique<Buffers>();
  b->n = n;
  for (unsigned k = 1; k <= M; ++k) {
    const unsigned c = m_job.channels[k];
    auto it = std::find(b->distinct.begin(), b->distinct.end(), c);
    if (it == b->distinct.end()) {
      b->distinct.push_back(c);
      it = b->distinct.end() - 1;
    }
    b->slotOf.push_back(static_cast<std::size_t>(it - b->distinct.begin()));
  }
  // A group of blocks is read and transformed at once; its spectra stay below kGroupBytes.
  const std::size_t perBlock = static_cast<std::size_t>(M) * n * sizeof(double);
  b->group = static_cast<unsigned>(std::clamp<std::size_t>(kGroupBytes / perBlock, 1, 8));
  b->span = (static_cast<std::size_t>(b->group) - 1) * (n - m_settings.overlap) + n;
  // Line ranges small enough that a range of every spectrum and of every sum stays in cache.
  b->rangeLines = std::max(16u, std::min(n / 2, 128u));
  for (unsigned a = 0; a < M; ++a)
    for (unsigned c = a; c < M; ++c) b->pairs.emplace_back(a, c);
  // Slots for the partial sums of the chunks in flight: one per worker and the calling thread
  // and two to spare, as far as they stay within kWaveBytes, and as many as fit in kSlotBytes
  // where the sums are small. A chunk waits for a slot only when the chunk a whole round of
  // slots before it has not been added yet; with many slots the other workers go on when one
  // of them stops for a while (on virtual machines a processor is taken away for milliseconds
  // now and then), instead of all waiting for its chunk.
  const std::size_t workers = std::max(1u, kv::workerCount());
  const std::size_t pairLines = b->pairs.size() * (n / 2);
  const std::size_t partialBytes = pairLines * (m_mean ? 8 : 16);
  const std::size_t wanted = std::max(workers + 3, kSlotBytes / partialBytes);
  b->partials = WorkerShelf::instance().takeSlots();
  b->partials.resize(std::clamp<std::size_t>(kWaveBytes / partialBytes, 1, wanted));
  b->window = WorkerShelf::instance().window(DataWindowFromName(m_settings.window), n);
  m_buffers = std::move(b);

  m_sums = SpectralMatrix(M, M, n / 2);
  if (!m_mean) m_peak = LineMatrix<double>(M, M, n / 2);
  m_maxMod.assign(static_cast<std::size_t>(M) * M, 0.0);

  for (std::size_t i = 0; i < m_job.files.size(); ++i) {
    m_sums.clear();
    if (!m_mean) m_peak.clear();
    std::fill(m_maxMod.begin(), m_maxMod.end(), 0.0);
    if (!processFile(i)) {
      m_buffers.reset();
      return 0;
    }
  }
  m_buffers.reset();
  return 1;
}

bool CPsdRun::processFile(std::size_t index) {
  const CInputfileinfo& record = m_job.files[index];
  const CFilename inputPath(m_job.dataDirectory + record.FileName);
  kv::UserReport& report = m_report ? *m_report : kv::userReport();
  std::unique_ptr<CInputfile> in(OpenInputFile(inputPath, record.FormatCode, report));
  if (!in) {
    m_cancel = true;
    return false;
  }
  in->AllocateBuffers(nullptr, 0, 0);
  for (unsigned c : m_buffers->distinct)
    if (c < 1 || static_cast<int>(c) > in->GetChannelCount()) {
      report.show(inputPath.GetFileName() + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
      m_cancel = true;
      return false;
    }

  // The record's range, kept inside the file: a record from an older, longer file must not
  // make the run read past the end.
  const std::uint64_t samples = in->GetSampleCount(-1);
  const std::uint64_t first = std::max<std::uint64_t>(1, record.StartSample);
  const std::uint64_t last = record.EndSample == 0 ? samples : std::min(record.EndSample, samples);
  const std::uint64_t total = last >= first ? last - first + 1 : 0;
  const std::uint64_t blocks = PsdBlockCount(total, m_settings.blockSize, m_settings.overlap);

  // The output files are made by this thread while the workers take up the first blocks.
  FileOutputs out;
  bool created = false;
  const bool summed = accumulateBlocks(*in, first, total, blocks, index, [&] {
    return createOutputFiles(index, *in, blocks, out);
  }, created);
  if (!created) {
    out.discard();
    // An order-spectrum file that cannot be made skips this input; the others go on.
    if (!m_settings.orders.empty()) return true;
    m_cancel = true;
    return false;
  }
  if (!summed) {
    out.discard();
    return false;
  }
  // The record's rate; a record without one takes the file's.
  const double fs = record.SampleRate > 0.0 ? record.SampleRate : in->GetSampleRate(-1);

  // One-sided density of the mean over the blocks, or of the held peaks.
  const unsigned n = m_settings.blockSize, M = m_channels, lines = n / 2;
  const double divisor = m_mean ? n * static_cast<double>(blocks) * fs / 2.0 : n * fs / 2.0;
  for (unsigned a = 0; a < M; ++a)
    for (unsigned c = 0; c < M; ++c) {
      float* re = m_sums.re(a, c);
      float* im = m_sums.im(a, c);
      ScaleToOneSidedDensity(re, im, lines, divisor);
      double top = 0.0;
      for (unsigned k = 0; k < lines; ++k) top = std::max(top, std::hypot(double(re[k]), double(im[k])));
      m_maxMod[static_cast<std::size_t>(a) * M + c] = top;
    }

  if (m_settings.writeTable) writeSpectraTable(out, *in, fs);
  if (m_settings.writeCsv) writeSpectraCsv(out, fs);
  in->FreeBuffers();
  in.reset();

  if (!writeMatrices(out)) {
    out.discard();
    return false;
  }
  // Complete: the temporaries take their names, the input's measurement information follows.
  std::error_code ec;
  const bool plain = m_settings.orders.empty();
  for (std::size_t o = 0; o < out.orderTemps.size(); ++o) {
    kv::renameFile(out.orderTemps[o].ToPath(), out.orderPaths[o].ToPath(), ec);
    if (ec) {
      if (m_log) m_log->WriteOpenError(out.orderPaths[o], 0);
      out.discard();
      m_cancel = true;
      return false;
    }
    out.orderTemps[o].clear();
    m_outputs.push_back(out.orderPaths[o]);
  }
  if (!plain) return true;
  for (auto [from, to, used] : {std::tuple{&out.psdTemp, &out.psd, true}, std::tuple{&out.trnTemp, &out.trn, true},
                                std::tuple{&out.csvTemp, &out.csv, out.csvWritten}, std::tuple{&out.epsTemp, &out.eps, out.epsWritten}}) {
    if (!used) continue;
    kv::renameFile(from->ToPath(), to->ToPath(), ec);
    if (ec) {
      if (m_log) m_log->WriteOpenError(*to, 0);
      out.discard();
      m_cancel = true;
      return false;
    }
    from->clear();
  }
  for (const CFilename* p : {&out.csvTemp, &out.epsTemp})
    if (!p->empty()) removeQuietly(*p);  // a table that could not be finished
  CopyInfSidecar(inputPath, out.psd);
  m_outputs.push_back(out.psd);
  return true;
}

bool CPsdRun::createOutputFiles(std::size_t index, CInputfile& in, std::uint64_t blocks, FileOutputs& out) {
  const CInputfileinfo& record = m_job.files[index];
  CFilename name;
  if (m_job.files.size() > 1 || !m_settings.orders.empty()) {
    name = MakeOutputFileName(CFilename("test.PSD"), record.FormatCode, FT_RPC_MATRIX, record.FileName, "", 0, 0);
  } else {
    name = CFilename(m_settings.outputName.empty() ? std::string(record.FileName) : m_settings.outputName);
    name.SetExtension(".PSD");
  }
  m_settings.outputName = name;
  const CFilename base(m_job.dataDirectory + name);
  out.psd = base;
  out.trn = base.WithExtension(".TRN");
  out.csv = base.WithExtension(".CSV");
  out.eps = base.WithExtension(".EPS");
  // Temporaries beside the targets, so that the final rename stays within one file system.
  auto temp = [](const CFilename& p) { return CFilename(p + ".part"); };
  out.psdTemp = temp(out.psd);
  out.trnTemp = temp(out.trn);
  if (m_settings.writeCsv) out.csvTemp = temp(out.csv);
  if (m_settings.writeTable) out.epsTemp = temp(out.eps);

  kv::UserReport& report = m_report ? *m_report : kv::userReport();
  if (m_settings.writeTable) {
    kv::TextFileWriter probe;
    if (!probe.open(out.epsTemp.ToPath(), kv::TextFileWriter::Mode::Create)) {
      report.show(name.GetFileName() + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
      return false;
    }
  }

  const unsigned M = m_channels, n = m_settings.blockSize;
  auto make = [&](const CFilename& path, int matrixType, bool window, const char* op) -> std::unique_ptr<CRPCFile> {
    auto f = std::make_unique<CRPCFile>(path);
    if (!f->Open(CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary, false)) {
      if (m_log) m_log->WriteOpenError(path, 0);
      return nullptr;
    }
    f->SetMatrixType(matrixType);
    if (window) f->SetWindowType(m_settings.window);
    f->SetNumBlocks(static_cast<int>(std::min<std::uint64_t>(blocks, 0x7fffffff)));
    // Rows describe channels 1 .. M, columns M + 1 .. 2M (a channel may be selected twice).
    const int described = std::max(2 * in.GetChannelCount(), 2 * static_cast<int>(M));
    f->InitNewFile(0, nullptr, described, n / 2, in.GetFileType(), 300, 1);
    f->SetFileType(300);
    const double rate = in.GetSampleRate(-1);
    f->SetSampleRate(rate, -1);
    for (int c = 1; c <= described; ++c) f->SetSampleRate(rate, c);
    if (const DS_Typ* first = in.Channel(1)) f->InitChannel(0, first);
    for (unsigned k = 1; k <= M; ++k) {
      const int source = static_cast<int>(m_job.channels[k]);
      const DS_Typ* d = in.Channel(source);
      for (int target : {static_cast<int>(k), static_cast<int>(M + k)}) {
        if (const DS_Typ* r0 = in.Channel(0)) f->InitChannel(target, r0);
        if (d) f->SetChannelScaleOffset(target, d->scale, d->offset);
        f->SetChannelName(target, in.GetChannelName(source));
        f->SetChannelUnit(target, in.GetChannelUnit(source));
        f->SetSampleRate(rate, target);
      }
    }
    f->SetLines(static_cast<int>(n / 2));
    f->SetRows(static_cast<int>(M));
    f->SetColumns(static_cast<int>(M));
    f->SetOperation(GetProgramTitle() + op);
    f->AddParentFile(std::string(in.GetMainPath()));
    if (f->WriteMatrixHeader() != 1) return nullptr;
    return f;
  };
  if (!m_settings.orders.empty()) {
    // Order spectra: the input's name, the order as "_ord<whole>_<hundredths>", ".PSD".
    const CFilename stem = CFilename(m_job.dataDirectory + name).RemoveExtension(false);
    for (double o : m_settings.orders) {
      const int whole = static_cast<int>(o);
      const std::string suffix = kv::format("_ord%d_%d", whole, static_cast<int>((o - whole) * 100.0));
      out.orderPaths.push_back(CFilename(stem + suffix + ".PSD"));
      out.orderTemps.push_back(temp(out.orderPaths.back()));
      out.orderFiles.push_back(make(out.orderTemps.back(), 8, true, " PSD"));
      if (!out.orderFiles.back()) {
        report.show(out.orderPaths.back().GetFileName() + kv::LoadString(35402), kv::LoadString(35401),
                    kv::MsgIcon::Error);
        return false;
      }
    }
    m_settings.outputName = out.orderPaths.back().GetFileName();
    return true;
  }
  out.psdFile = make(out.psdTemp, 8, true, " PSD");
  if (out.psdFile) out.trnFile = make(out.trnTemp, 3, false, " TRN");
  return out.psdFile && out.trnFile;
}

bool CPsdRun::accumulateBlocks(CInputfile& in, std::uint64_t first, std::uint64_t total, std::uint64_t blocks,
                               std::size_t fileIndex, const std::function<bool()>& prepare, bool& prepared) {
  Buffers& b = *m_buffers;
  const unsigned n = b.n, M = m_channels, lines = n / 2;
  const std::uint64_t step = n - m_settings.overlap;
  const bool concurrent = in.ReadsBlocksConcurrently();
  // Files that store the physical values as floats are read as those floats: every worker reads
  // its own groups straight into its memory, half the bytes of doubles, and each float widens
  // to exactly the double the other road gives, so the spectra are the same to the bit.
  const bool floats = concurrent && in.ReadsFloatBlocksConcurrently();
  // `prepare` runs once on this thread: beside the workers' first chunks where the file is read
  // at positions (nothing in it changes while it is read), before them otherwise. When it fails
  // the workers leave their chunks.
  bool preparedHere = false;
  std::atomic<bool> abandoned{false};
  auto prepareOnce = [&] {
    if (preparedHere) return;
    preparedHere = true;
    prepared = prepare();
    if (!prepared) abandoned = true;
  };
  if (!concurrent || blocks == 0) prepareOnce();
  if (blocks == 0 || abandoned) return prepared && !cancelled();
  const std::size_t inputChannels = static_cast<std::size_t>(std::max(0, in.GetChannelCount()));

  const std::string upper = kv::format(kv::LoadString(1649).c_str(), static_cast<int>(fileIndex + 1),
                                       static_cast<int>(m_job.files.size()));
  const std::string lower = kv::LoadString(1650) + std::string(m_job.files[fileIndex].FileName);
  m_upper = upper;
  status(upper, lower);
  if (m_observer) m_observer->progressRange(static_cast<int>(std::min<std::uint64_t>(blocks, 0x7fffffff)));

  const std::size_t P = b.pairs.size();
  const unsigned rangeLines = b.rangeLines;
  const unsigned ranges = (lines + rangeLines - 1) / rangeLines;
  const std::size_t chunkBlocks = kChunkBlocks;
  const std::size_t chunks = static_cast<std::size_t>((blocks + chunkBlocks - 1) / chunkBlocks);
  const std::thread::id runThread = std::this_thread::get_id();
  std::atomic<std::uint64_t> done{0};
  std::mutex readMutex;

  // One chunk of blocks into its own partial sums: groups of blocks are read in one piece,
  // windowed and transformed, then summed line range by line range in block order.
  auto chunk = [&](std::size_t item, std::size_t slot) {
    Partial& part = b.partials[slot];
    part.prepare(P * lines, m_mean);
    std::unique_ptr<Worker> w = b.acquire(n, M, inputChannels, floats);
    const std::uint64_t c0 = item * chunkBlocks, c1 = std::min<std::uint64_t>(blocks, c0 + chunkBlocks);
    for (std::uint64_t g0 = c0; g0 < c1 && !cancelled() && !abandoned; g0 += b.group) {
      const std::uint64_t g1 = std::min<std::uint64_t>(c1, g0 + b.group);
      const std::uint64_t start = g0 * step;  // from `first`
      const std::uint64_t length = std::min<std::uint64_t>(total, (g1 - 1) * step + n) - start;
      // Whatever a short read leaves out reads as the last sample delivered (or 0).
      auto read = [&](auto* segment, auto& targets, auto readAt) {
        std::fill(targets.begin(), targets.end(), nullptr);
        for (std::size_t d = 0; d < b.distinct.size(); ++d) targets[b.distinct[d] - 1] = segment + d * b.span;
        const std::uint64_t got = readAt(targets.data());
        if (got < length)
          for (std::size_t d = 0; d < b.distinct.size(); ++d) {
            auto* v = segment + d * b.span;
            std::fill(v + got, v + length, got ? v[got - 1] : 0);
          }
      };
      if (floats) {
        read(w->floatSegment.get(), w->floatTargets, [&](float* const* out) {
          return in.ReadBlockPhysicalFloatAt(first + start, length, out, w->scratch);
        });
      } else {
        read(w->segment.get(), w->targets, [&](double* const* out) {
          if (concurrent) return in.ReadBlockPhysicalAt(first + start, length, out, w->scratch);
          std::lock_guard<std::mutex> lock(readMutex);
          return in.ReadBlockPhysical(first + start, length, out);
        });
      }
      const double* weights = b.window.weights();
      // The window writes the block straight into the transform's input and the packed
      // spectrum is read where the transform leaves it: no copies in and out of the transform.
      auto transformBlock = [&](const auto* segment, std::uint64_t j, unsigned k) {
        const std::uint64_t offset = j * step - start;
        const std::uint64_t count = std::min<std::uint64_t>(n, total - j * step);
        const auto* src = segment + b.slotOf[k] * b.span + offset;
        double* x = w->fft.Input();
        // A short last block: the mean holds the last sample, the peak hold pads with zeros.
        const double pad = m_mean && count > 0 ? static_cast<double>(src[count - 1]) : 0.0;
        windowInto(src, weights, x, static_cast<std::size_t>(count));
        for (std::uint64_t i = count; i < n; ++i) x[i] = pad * weights[i];
        return static_cast<const double*>(w->fft.ForwardPacked());
      };
      if (M == 1) {
        // One channel, one pair: each block is summed over all its lines while its spectrum
        // is still in the first-level cache; per line the blocks stay in block order, so the
        // sums are those of the line ranges below.
        auto sumBlocks = [&](const auto* segment) {
          for (std::uint64_t j = g0; j < g1; ++j) {
            const double* x = transformBlock(segment, j, 0);
            if (m_mean) accumulatePackedLines(x, x, part.re.get(), part.im.get(), lines);
            else AccumulateCrossSpectrumPair(x, x, part.re.get(), part.im.get(), part.peak.get(), n, false);
          }
        };
        if (floats) sumBlocks(static_cast<const float*>(w->floatSegment.get()));
        else sumBlocks(static_cast<const double*>(w->segment.get()));
        done += g1 - g0;
        if (m_observer && std::this_thread::get_id() == runThread)
          m_observer->progressPosition(static_cast<int>(std::min<std::uint64_t>(done.load(), 0x7fffffff)));
        continue;
      }
      auto transform = [&](const auto* segment) {
        for (std::uint64_t j = g0; j < g1; ++j)
          for (unsigned k = 0; k < M; ++k)
            std::memcpy(w->spectrum(j - g0, k, M, n), transformBlock(segment, j, k), n * sizeof(double));
      };
      if (floats) transform(static_cast<const float*>(w->floatSegment.get()));
      else transform(static_cast<const double*>(w->segment.get()));
      const std::size_t groupBlocks = static_cast<std::size_t>(g1 - g0);
      for (unsigned r = 0; r < ranges; ++r) {
        const unsigned k0 = r * rangeLines, k1 = std::min(lines, k0 + rangeLines), count = k1 - k0;
        for (std::size_t j = 0; j < groupBlocks; ++j) {
          if (!m_mean) {
            for (std::size_t p = 0; p < P; ++p) {
              const auto [a, c] = b.pairs[p];
              const std::size_t at = p * lines;
              AccumulateCrossSpectrumPair(w->spectrum(j, a, M, n), w->spectrum(j, c, M, n), part.re.get() + at,
                                          part.im.get() + at, part.peak.get() + at, n, false, k0, k1);
            }
            continue;
          }
          // The range of every channel's spectrum taken apart once, then all pairs.
          double* re = w->split.get();
          double* im = re + M * rangeLines;
          for (unsigned k = 0; k < M; ++k) {
            const double* x = w->spectrum(j, k, M, n);
            double* xr = re + k * rangeLines;
            double* xi = im + k * rangeLines;
            for (unsigned q = 0; q < count; ++q) {
              const unsigned line = k0 + q;
              xr[q] = line == 0 ? x[0] : x[2 * line - 1];
              xi[q] = line == 0 ? 0.0 : x[2 * line];
            }
          }
          for (std::size_t p = 0; p < P; ++p) {
            const auto [a, c] = b.pairs[p];
            AccumulateSplitLines(re + a * rangeLines, im + a * rangeLines, re + c * rangeLines, im + c * rangeLines,
                                 part.re.get() + p * lines + k0, part.im.get() + p * lines + k0, count);
          }
        }
      }
      done += g1 - g0;
      // Progress is shown from the run's own thread only (it takes its share of the chunks).
      if (m_observer && std::this_thread::get_id() == runThread)
        m_observer->progressPosition(static_cast<int>(std::min<std::uint64_t>(done.load(), 0x7fffffff)));
    }
    b.release(std::move(w));
  };

  // Partial sums are added to the totals in chunk order, so the sums do not depend on how many
  // workers ran the chunks. Chunks are handed out in increasing order; chunk i computes into
  // slot i mod S once chunk i − S has been added. A finished chunk does not wait for its turn:
  // it marks its slot, and whoever finishes the lowest chunk not yet added adds it and every
  // finished one after it, so a worker goes on to its next chunk at once instead of idling
  // behind a neighbour that started a little later. The lowest chunk not yet added never
  // waits, so the run always moves on.
  auto merge = [&](const Partial& part) {
    for (std::size_t p = 0; p < P; ++p) {
      const auto [a, c] = b.pairs[p];
      float* re = m_sums.re(a, c);
      float* im = m_sums.im(a, c);
      const float* pr = part.re.get() + p * lines;
      const float* pi = part.im.get() + p * lines;
      if (m_mean) {
        for (unsigned k = 0; k < lines; ++k) {
          re[k] += pr[k];
          im[k] += pi[k];
        }
      } else {
        // The held block of a line is the one with the largest modulus; ties keep the earlier.
        double* peak = m_peak(a, c);
        const double* pp = part.peak.get() + p * lines;
        for (unsigned k = 0; k < lines; ++k)
          if (pp[k] > peak[k]) peak[k] = pp[k], re[k] = pr[k], im[k] = pi[k];
      }
    }
  };
  const std::size_t slots = b.partials.size();
  std::mutex turnMutex;
  std::condition_variable turn;
  std::size_t merged = 0;
  std::vector<char> finished(slots, 0);  // per slot: its chunk is computed and not yet added
  bool failed = false;
  auto waitFor = [&](std::unique_lock<std::mutex>& lock, auto ready) {
    // A cancel is noticed within a short time even while nobody signals.
    while (!ready() && !failed && !abandoned && !cancelled()) turn.wait_for(lock, std::chrono::milliseconds(20));
    return ready();
  };
  kv::parallelFor(chunks, [&](std::size_t i) {
    try {
      if (std::this_thread::get_id() == runThread && !preparedHere) {
        prepareOnce();
        if (abandoned) {
          std::lock_guard<std::mutex> lock(turnMutex);
          turn.notify_all();
        }
      }
      if (abandoned) return;
      {
        std::unique_lock<std::mutex> lock(turnMutex);
        if (!waitFor(lock, [&] { return i < merged + slots; })) return;
      }
      chunk(i, i % slots);
      std::unique_lock<std::mutex> lock(turnMutex);
      if (failed || abandoned || cancelled()) return;
      finished[i % slots] = 1;
      if (merged != i) return;
      while (merged < chunks && finished[merged % slots]) {
        finished[merged % slots] = 0;
        merge(b.partials[merged % slots]);
        ++merged;
      }
      turn.notify_all();
      if (m_observer && std::this_thread::get_id() == runThread)
        m_observer->progressPosition(static_cast<int>(std::min<std::uint64_t>(done.load(), 0x7fffffff)));
    } catch (...) {
      std::lock_guard<std::mutex> lock(turnMutex);
      failed = true;
      turn.notify_all();
      throw;
    }
  });
  // The workers may have taken every chunk before this thread came to one.
  prepareOnce();
  if (!prepared || cancelled()) return false;
  for (unsigned a = 0; a < M; ++a)
    for (unsigned c = a + 1; c < M; ++c) {
      std::copy(m_sums.re(a, c), m_sums.re(a, c) + lines, m_sums.re(c, a));
      const float* im = m_sums.im(a, c);
      float* lowerIm = m_sums.im(c, a);
      for (unsigned k = 0; k < lines; ++k) lowerIm[k] = -im[k];
    }
  return true;
}

bool CPsdRun::writeMatrices(FileOutputs& out) {
  const unsigned M = m_channels, lines = m_settings.blockSize / 2;
  std::vector<double> re(lines), im(lines);
  if (!out.orderFiles.empty()) {
    // Every order's file gets the spectra (they do not depend on the order).
    for (std::unique_ptr<CRPCFile>& f : out.orderFiles) {
      for (unsigned a = 0; a < M; ++a)
        for (unsigned c = 0; c < M; ++c) {
          std::copy(m_sums.re(a, c), m_sums.re(a, c) + lines, re.begin());
          std::copy(m_sums.im(a, c), m_sums.im(a, c) + lines, im.begin());
          f->WriteCountMatrix(static_cast<int>(a + 1), static_cast<int>(c + 1), re.data(), im.data(), nullptr);
          if (cancelled()) return false;
        }
      f->Close();
    }
    out.orderFiles.clear();
    return true;
  }
  const std::string title = m_settings.outputName;
  status(m_upper, kv::LoadString(4164) + CFilename(out.psd).GetFileName());
  if (m_observer) m_observer->progressRange(static_cast<int>(M * M));
  for (unsigned a = 0; a < M; ++a)
    for (unsigned c = 0; c < M; ++c) {
      std::copy(m_sums.re(c, a), m_sums.re(c, a) + lines, re.begin());
      std::copy(m_sums.im(c, a), m_sums.im(c, a) + lines, im.begin());
      out.psdFile->WriteCountMatrix(static_cast<int>(c + 1), static_cast<int>(a + 1), re.data(), im.data(), nullptr);
      if (m_observer) m_observer->progressPosition(static_cast<int>(M * a + c + 1));
      if (cancelled()) return false;
    }
  status(m_upper, kv::LoadString(4165) + CFilename(out.trn).GetFileName());
  for (unsigned c = 0; c < M; ++c)
    for (unsigned a = 0; a < M; ++a) {
      const float* gre = m_sums.re(c, c);
      const float* gim = m_sums.im(c, c);
      for (unsigned k = 0; k < lines; ++k) {
        const float m = std::sqrt(gre[k] * gre[k] + gim[k] * gim[k]);
        re[k] = m == 0.0f ? 0.0 : m_sums.re(a, c)[k] / m;
        im[k] = m == 0.0f ? 0.0 : m_sums.im(a, c)[k] / m;
      }
      out.trnFile->WriteCountMatrix(static_cast<int>(a + 1), static_cast<int>(c + 1), re.data(), im.data(), nullptr);
      if (m_observer) m_observer->progressPosition(static_cast<int>(M * c + a + 1));
      if (cancelled()) return false;
    }
  out.psdFile->Close();
  out.trnFile->Close();
  out.psdFile.reset();
  out.trnFile.reset();
  return true;
}

void CPsdRun::writeSpectraCsv(FileOutputs& out, double fs) {
  kv::TextFileWriter f;
  if (!f.open(out.csvTemp.ToPath(), kv::TextFileWriter::Mode::Create)) {
    kv::UserReport& report = m_report ? *m_report : kv::userReport();
    report.show(out.csv.GetFileName() + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
    out.csvTemp.clear();
    return;
  }
  const unsigned M = m_channels, n = m_settings.blockSize, lines = n / 2;
  std::string text = "$Frequ, ";
  for (unsigned c = 1; c <= M; ++c) text += kv::format("PSD%i_%i, ", c, c);
  for (unsigned s = 1; s < M; ++s)
    for (unsigned c = 1; c + s <= M; ++c) {
      const bool lastPair = s == M - 1 && c == 1;
      text += kv::format(lastPair ? "crossPSD_real_%i_%i, crossPSD_imag_%i_%i" : "crossPSD_real_%i_%i, crossPSD_imag_%i_%i, ",
                         c, c + s, c, c + s);
    }
  text += "\n";
  f.write(text);
  for (unsigned k = 0; k < lines; ++k) {
    std::string line = cut12(kv::format("%.5G", fs * k / n));
    auto value = [&](float v) { line += ", " + cut12(kv::format("%.5G", static_cast<double>(v))); };
    for (unsigned c = 0; c < M; ++c) value(m_sums.re(c, c)[k]);
    for (unsigned s = 1; s < M; ++s)
      for (unsigned c = 0; c + s < M; ++c) {
        value(m_sums.re(c, c + s)[k]);
        value(m_sums.im(c, c + s)[k]);
      }
    line += "\n";
    f.write(line);
  }
  out.csvWritten = f.close();
}

void CPsdRun::writeSpectraTable(FileOutputs& out, CInputfile& in, double fs) {
  kv::TextFileWriter f;
  if (!f.open(out.epsTemp.ToPath(), kv::TextFileWriter::Mode::Create)) return;
  const unsigned M = m_channels, n = m_settings.blockSize, lines = n / 2;
  std::string text = std::string(m_settings.outputName) + "\n" + "Frequenz\t";
  std::string units = "\t";
  for (unsigned a = 1; a <= M; ++a)
    for (unsigned c = 1; c <= M; ++c) {
      const int ca = static_cast<int>(m_job.channels[a]), cc = static_cast<int>(m_job.channels[c]);
      text.append("(").append(shortName(in.GetChannelName(ca))).append("/");
      text.append(shortName(in.GetChannelName(cc))).append(")\tPHASE\t");
      units.append("[").append(in.GetChannelUnit(ca)).append("/").append(in.GetChannelUnit(cc)).append("]\t\t");
    }
  f.write(text + "\n" + units + "\n");
  const double noise = std::pow(10.0, m_settings.noiseDistance);
  for (unsigned k = 0; k < lines; ++k) {
    std::string line = kv::format("%.5G", fs * k / n) + "\t";
    for (unsigned a = 0; a < M; ++a)
      for (unsigned c = 0; c < M; ++c) {
        const double re = m_sums.re(a, c)[k], im = m_sums.im(a, c)[k];
        const double m = std::sqrt(re * re + im * im);
        double phase = SpectralPhaseDegrees(re, im);
        if (a != c && noise * m <= m_maxMod[static_cast<std::size_t>(a) * M + c]) phase = 0.0;
        line += kv::format("%.7G", m) + "\t" + kv::format("%.7G", phase) + "\t";
      }
    f.write(line + "\n");
  }
  out.epsWritten = f.close();
}

PsdSettings OrderSpectraSettings() {
  PsdSettings s;
  s.window.clear();
  s.averaging = "Mean";
  s.blockSize = 1024;
  s.orders = {1.0, 1.5, 2.0};
  return s;
}
