#pragma once
// CPsdRun: the power-spectrum computation over the files of a document. For every file it cuts
// the evaluated range into blocks, windows and transforms each block, accumulates the auto and
// cross spectra of all selected channel pairs by averaging ("Mean") or peak hold ("Peak Hold"),
// scales them to one-sided power spectral densities and writes
//   <name>.PSD  RPC III matrix (type 8): element (r, c) = Σ X_r·conj(X_c) / D, D = N·B·fs/2
//               for the mean of B blocks (N·fs/2 for peak hold), DC divided by 2·D;
//   <name>.TRN  RPC III matrix (type 3): element (r, c) = G_rc / |G_cc|, 0 where G_cc is 0;
//   <name>.CSV  on request: frequency, auto spectra, real and imaginary cross spectra;
//   <name>.EPS  on request: modulus and phase of every pair, tab separated.
//
// The run is written for a worker thread: its dialog hands over a filled settings record and
// a job, watches progress through a PsdObserver (called on the worker thread) and may set the
// cancel flag at any time. Outputs are written under temporary names beside the targets and
// renamed only when the file is complete, so a cancelled or failed file never leaves a result
// that looks complete; files finished before stay.
//
// Blocks are processed in batches: the batch is read in one piece (in parallel where the format
// allows), windowed and transformed across the workers, and the sums are split by line ranges
// among the workers, each range summed in block order, so the result is the same for any worker
// count. Buffers are allocated once per run; the workers' memory and transform plans are kept
// for the next run of the same shape. With one channel every block is summed straight from its
// transform, in the same order and with the same roundings as the line ranges.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/frequency/SpectralKernels.h"
#include "core/general/Filename.h"
#include "core/general/Inputfileinfo.h"

class CInputfile;
class CReportFile;
namespace kv {
class UserReport;
}

struct PsdSettings {
  std::string window = "Rectangle";  // "Rectangle", "Hanning" or "Hamming"
  std::string averaging = "Mean";    // "Mean" or "Peak Hold"
  unsigned blockSize = 1024;         // N, even
  unsigned overlap = 0;              // samples, < N
  std::string outputName;            // used when the job holds one file
  bool writeTable = false;           // .EPS
  bool writeCsv = false;             // .CSV
  double noiseDistance = 7.2;        // |dB| / 10: table phases of lines this far below a pair's top are 0
  // Order spectra instead of .PSD/.TRN: per input one spectrum file per order, named after the
  // input with "_ord<whole>_<hundredths>.PSD"; no tables. An input whose files cannot be
  // created is skipped.
  std::vector<double> orders;
};

// The settings of the order-spectra command: blocks of 1024 without window, mean, the orders
// 1.0, 1.5 and 2.0.
PsdSettings OrderSpectraSettings();

struct PsdJob {
  CFilename dataDirectory;              // ends in a separator
  std::vector<CInputfileinfo> files;    // at least one
  std::vector<unsigned> channels;       // entry 0 unused, 1 .. M the selected channel numbers
};

// Progress of a run, called on the worker thread.
class PsdObserver {
 public:
  virtual ~PsdObserver() = default;
  virtual void statusLines(const std::string& upper, const std::string& lower) = 0;
  virtual void progressRange(int maximum) = 0;
  virtual void progressPosition(int position) = 0;
};

// Blocks of a range of `samples` samples with block size n and overlap v: samples / (n − v),
// one more when that leaves a rest.
std::uint64_t PsdBlockCount(std::uint64_t samples, unsigned n, unsigned overlap);

class CPsdRun {
 public:
  CPsdRun(PsdSettings settings, PsdJob job, std::atomic<bool>& cancel,
          PsdObserver* observer = nullptr, CReportFile* log = nullptr,
          kv::UserReport* report = nullptr);
  ~CPsdRun();
  CPsdRun(const CPsdRun&) = delete;
  CPsdRun& operator=(const CPsdRun&) = delete;

  // 1 when every file has been processed, 0 when the run ended early (cancel or failure; after
  // a failure the cancel flag is set as well).
  int ComputePsd();

  // The .PSD names of the files completed so far (in the data directory).
  const std::vector<CFilename>& Outputs() const { return m_outputs; }
  // The output name of the file processed last.
  const std::string& OutputName() const { return m_settings.outputName; }
  // The spectra of the file processed last (after scaling).
  const SpectralMatrix& Spectra() const { return m_sums; }

 private:
  struct Buffers;
  struct FileOutputs;
  bool processFile(std::size_t index);
  bool createOutputFiles(std::size_t index, CInputfile& in, std::uint64_t blocks, FileOutputs& out);
  // Sums the blocks of one file; `prepare` (the output files) runs once on the calling thread,
  // alongside the first blocks, and tells in `prepared` whether it succeeded.
  bool accumulateBlocks(CInputfile& in, std::uint64_t first, std::uint64_t total, std::uint64_t blocks,
                        std::size_t fileIndex, const std::function<bool()>& prepare, bool& prepared);
  bool writeMatrices(FileOutputs& out);
  void writeSpectraCsv(FileOutputs& out, double fs);
  void writeSpectraTable(FileOutputs& out, CInputfile& in, double fs);
  bool cancelled() const { return m_cancel.load(std::memory_order_relaxed); }
  void status(const std::string& upper, const std::string& lower);

  PsdSettings m_settings;
  PsdJob m_job;
  std::atomic<bool>& m_cancel;
  PsdObserver* m_observer;
  CReportFile* m_log;
  kv::UserReport* m_report;
  bool m_mean = true;
  unsigned m_channels = 0;  // M
  std::string m_upper;      // last upper status line
  SpectralMatrix m_sums;
  LineMatrix<double> m_peak;
  std::vector<double> m_maxMod;  // M x M
  std::unique_ptr<Buffers> m_buffers;
  std::vector<CFilename> m_outputs;
};
