/*
 * Cuts a range of a measurement into blocks, computes the amplitude spectrum of each and keeps the
 * spectra in a scratch file from which single records are read back. WriteWatFile has to succeed
 * first, since ComputeWaterfall refuses to run without an open m_scratch. The first computation
 * fixes block length and positions; later ones reuse them whatever range they are given, so record
 * i keeps its place in the file.
 */
#include "core/frequency/Waterfall.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/frequency/SpectralKernels.h"
#include "numeric/RealFft.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

CWaterPlot::CWaterPlot(CFilename directory, CFilename fileName)
    : m_directory(std::move(directory)), m_fileName(std::move(fileName)) {}

CWaterPlot::~CWaterPlot() {
  // Closed before it is removed, because Windows does not delete a file that is still open.
  // m_scratchPath is set only after an exclusive creation, so it names a file this object created,
  // and the error_code overload keeps a failed removal from throwing out of the destructor.
  if (m_scratch) std::fclose(m_scratch);
  if (!m_scratchPath.empty()) {
    std::error_code ec;
    std::filesystem::remove(m_scratchPath.ToPath(), ec);
  }
}

bool CWaterPlot::WriteWatFile(kv::UserReport& report) {
  const std::size_t dot = m_fileName.rfind('.');
  const std::string stem = dot == std::string::npos ? std::string(m_fileName) : m_fileName.substr(0, dot);
  const std::string time = kv::formatLocalTime(kv::clock().now(), "%H_%M_%S");
  // Exclusive creation: a name another document holds is never reused.
  for (int k = 0; k < 1000; ++k) {
    // At 14:05:09 test.dat gives test14_05_09.WAT, then test14_05_09_1.WAT and so on up to _999.
    const CFilename name(stem + time + (k ? kv::format("_%d", k) : std::string()) + ".WAT");
    const CFilename path(m_directory + name);
    if (std::FILE* f = std::fopen(path.ToPath().c_str(), "w+bx")) {
      m_scratch = f;
      m_scratchPath = path;
      return true;
    }
    std::error_code ec;
    // If the name does not exist, the open failed for another reason than a clash, such as a
    // missing directory, and further names would fail too.
    if (!std::filesystem::exists(path.ToPath(), ec)) {
      report.show(path + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
      return false;
    }
  }
  report.show(m_directory + stem + time + ".WAT" + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
  return false;
}

bool CWaterPlot::computeBlockPositions(CInputfile& in, std::int64_t begin, std::int64_t end, double rate) {
  const std::int64_t N = m_n, half = N / 2;
  m_blocks.clear();
  std::vector<double> block(static_cast<std::size_t>(N));
  if (m_speedChannel == 0 || !m_speedStep) {
    const std::int64_t count = (end - begin + 1) / N;
    for (std::int64_t i = 0; i < count; ++i) {
      WaterfallBlock b;
      // With begin = 1 and N = 1024 the first centre is sample 512 and its block covers samples 1
      // to 1024. Samples that do not fill a last block are left out: 5000 samples give 4 blocks.
      b.position = begin - 1 + i * N + half;
      if (m_speedChannel == 0) {
        b.x = static_cast<double>(i * N + half) / rate;
      } else {
        in.ReadChannelPhysical(m_speedChannel, static_cast<std::uint64_t>(b.position - half + 1),
                               static_cast<std::uint64_t>(N), block.data());
        double sum = 0.0;
        for (double v : block) sum += v;
        b.x = sum / static_cast<double>(N);
      }
      m_blocks.push_back(b);
    }
  } else {
    // Run-up: the moving mean over N samples of the speed, a block wherever it reaches the next
    // multiple of Δ. Every crossing gets its block.
    const std::size_t len = static_cast<std::size_t>(end - begin + 1);
    std::vector<double> speed(len);
    in.ReadChannelPhysical(m_speedChannel, static_cast<std::uint64_t>(begin), len, speed.data());
    const std::int64_t k0 = begin + half - 1, kEnd = end - half;
    if (k0 > kEnd) return true;
    auto at = [&](std::int64_t k) { return speed[static_cast<std::size_t>(k - begin)]; };
    double sum = 0.0;
    for (std::int64_t k = k0 - half + 1; k <= k0 + half; ++k) sum += at(k);
    double mean = sum / static_cast<double>(N);
    m_blocks.push_back({k0, mean});
    const double delta = m_delta;
    // The first multiple of Δ above the starting mean: for Δ = 100 a mean of 730 gives 800, and
    // exactly 800 gives 900.
    double threshold = delta * std::trunc((delta + mean) / delta);
    for (std::int64_t k = k0 + 1; k < kEnd; ++k) {
      // The window moves on by one sample, one value entering and one leaving, so the cost per
      // step does not depend on N.
      sum += at(k + half) - at(k - half);
      mean = sum / static_cast<double>(N);
      if (delta > 0.0 && mean >= threshold) {
        m_blocks.push_back({k, mean});
        // Raised by a single step, so a mean that jumps past several multiples gets its blocks at
        // successive samples.
        threshold += delta;
      }
    }
  }
  m_firstTime = static_cast<double>(N - half) / rate;
  m_lastTime = static_cast<double>(static_cast<std::int64_t>(m_blocks.size()) * N - half) / rate;
  m_haveLayout = true;
  return true;
}

bool CWaterPlot::ComputeWaterfall(std::int64_t begin, std::int64_t end, kv::UserReport& report) {
  if (!m_scratch) return false;
  begin = std::max<std::int64_t>(begin, 1);
  end = std::min<std::int64_t>(end, 2147483646);
  std::unique_ptr<CInputfile> in(OpenInputFile(CFilename(m_directory + m_fileName), 0, report));
  if (!in) return false;
  in->AllocateBuffers(nullptr, 0, 0);
  const std::int64_t samples = static_cast<std::int64_t>(in->GetSampleCount(-1));
  end = std::min(end, samples);
  if (end < begin || m_channel < 1 || m_channel > in->GetChannelCount() || m_speedChannel < 0 ||
      m_speedChannel > in->GetChannelCount())
    return false;
  if (!m_haveLayout) {
    const std::int64_t length = end - begin + 1;
    m_n = length / static_cast<std::int64_t>(m_blockSize) != 0 ? m_blockSize : static_cast<unsigned>(length);
  }
  const unsigned N = m_n, lines = N / 2;
  if (N < 2) return false;
  const double rate = in->GetSampleRate(-1);
  m_df = rate / N;
  if (!m_haveLayout) computeBlockPositions(*in, begin, end, rate);

  kv::RealFft fft(N);
  const DataWindowTable window(DataWindowFromName(m_window), N);
  // The window's mean weight: a sine between the block's edges keeps its amplitude.
  double gain = 0.0;
  for (unsigned i = 0; i < N; ++i) gain += window.weights()[i];
  gain /= N;
  std::vector<double> x(N), spectrum(lines);
  m_maxSpectrum.assign(lines, 0.0);
  m_max = 0.0;
  m_min = 1e20;
  for (std::size_t i = 0; i < m_blocks.size(); ++i) {
    const std::int64_t from = m_blocks[i].position - N / 2 + 1;
    // The transform works in place, so x still holds the previous block's spectrum here.
    std::fill(x.begin(), x.end(), 0.0);
    in->ReadChannelPhysical(m_channel, static_cast<std::uint64_t>(from), N, x.data());
    window.apply(x.data());
    fft.forward(x.data(), x.data());
    const float n = static_cast<float>(N) * static_cast<float>(gain);
    spectrum[0] = static_cast<float>(std::sqrt(static_cast<float>(x[0] * x[0]))) / n;
    for (unsigned k = 1; k < lines; ++k) {
      const float m = static_cast<float>(std::sqrt(x[2 * k - 1] * x[2 * k - 1] + x[2 * k] * x[2 * k]));
      spectrum[k] = 2.0f * m / n;
      m_maxSpectrum[k] = std::max(m_maxSpectrum[k], spectrum[k]);
    }
    for (double v : spectrum) {
      m_max = std::max(m_max, v);
      m_min = std::min(m_min, v);
    }
    std::fseek(m_scratch, static_cast<long>(i * lines * sizeof(double)), SEEK_SET);
    std::fwrite(spectrum.data(), sizeof(double), lines, m_scratch);
  }
  std::fflush(m_scratch);
  if (m_blocks.empty()) m_min = m_max = 0.0;
  // A flat result is spread by 1 % each way, 5 becoming 4.95 to 5.05, so that scales dividing by
  // the range stay finite. All zeros remain equal.
  if (m_min == m_max) {
    m_min -= std::abs(m_min) * 0.01;
    m_max += std::abs(m_max) * 0.01;
  }
  // Rounded outwards to decades: a minimum of 0.03 gives trunc(−1.52 − 1) = −2, so 0.01; a maximum
  // of 30 gives trunc(1.48 + 1) = 2, so 100. 0 means there is no positive amplitude to take a
  // logarithm of.
  m_logMin = m_min > 0.0 ? std::pow(10.0, std::trunc(std::log10(m_min) - 1.0)) : 0.0;
  m_logMax = m_max > 0.0 ? std::pow(10.0, std::trunc(std::log10(m_max) + 1.0)) : 0.0;
  in->FreeBuffers();
  m_plots.emplace_back();
  m_infos.push_back({m_max, m_min});
  return true;
}

void CWaterPlot::DeleteContents() {
  // The next computation then supplies record 0.
  m_plots.clear();
  m_infos.clear();
}

std::vector<double> CWaterPlot::ReadRecord(std::size_t i) {
  const std::size_t lines = m_n / 2;
  if (!m_scratch || i >= m_blocks.size()) return {};
  std::vector<double> v(lines, 0.0);
  // The stream is open for update, and C requires a reposition between writing and reading.
  std::fseek(m_scratch, static_cast<long>(i * lines * sizeof(double)), SEEK_SET);
  if (std::fread(v.data(), sizeof(double), lines, m_scratch) != lines) return {};
  return v;
}
