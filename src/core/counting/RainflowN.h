#pragma once
// CRainflowN: the rainflow evaluation of one time-history file. For every listed channel it
// counts the closed load cycles of a sample range into a from-to matrix (the range taken as one
// closed loop from the channel's absolute minimum), sums the S-N damage of every closed cycle,
// and hands each channel's matrix to the result writers chosen by the output flags, to the
// counting-result file and to the damage result file.
//
// Created by its caller for one input file and one run, then ProcessChannel (or
// CountTransitions) once, then deleted. The caller owns the input file, the counting-result
// file, the class and damage records, the file record, the damage result file, the progress
// window, the log and the result arrays; the object owns only the writers and the ".PEAK" marker
// file it opens during a run.
//
// Samples are read through the input file's block interface: one pass over all listed channels
// finds the minima and reduces every channel to its turning points, which are then counted.
// Channels whose turning points do not fit the memory budget are read once more (and the part
// of the range before their minimum a third time). The channels are reduced and counted side by
// side on the worker pool (kv::parallelFor), each with its own state, and their results are
// written in list order: every result and file is the same for any number of workers. The
// damage of the cycles is taken in batches (with fewer channels than workers, by every worker
// after the counting) and summed exactly, so the sum does not depend on the order the cycles
// close in. A long channel's loop is counted in stretches side by side (SetSegmentPoints), and
// with fewer channels than workers, idle workers find the turning points of blocks read ahead.
#include <cstdint>
#include <functional>
#include <memory>
#include <shared_mutex>
#include <span>
#include <string>
#include <vector>

#include "core/counting/Datenverarbeitung.h"
#include "core/counting/FestFile.h"

class CInputfile;
class CInputfileinfo;
class CMainClassInfo;
class CMainDamageParams;
class CSchadFile;
namespace rainflow {
class HandOverWatch;
}

// Output flags of a rainflow run.
enum : int {
  RF_OUT_TABLE = 0x2,            // plain rainflow table
  RF_OUT_RAINFLOW = 0x4,         // dataset 212
  RF_OUT_FIXED = 0x8,            // open the fixed-width FEST file
  RF_OUT_TAB = 0x10,             // open the tab-separated FEST file
  RF_OUT_RANGE_COUNT = 0x20,     // dataset 226
  RF_OUT_STAIRCASE = 0x40,       // dataset 224
  RF_OUT_PEAK_VALLEY = 0x80,     // dataset 211
  RF_OUT_LEVEL_CROSSING = 0x100, // dataset 227
  RF_OUT_XML = 0x2000,           // LMS XML matrix
};

// Option flags of a rainflow run.
enum : int {
  RF_OPT_CYCLE_LOG = 0x2,        // one log line per counted cycle
  RF_OPT_SEARCH_ERRORS = 0x4,    // log lines for failed turning-point searches
};

// Turning-point status of a channel whose samples hold a NaN or an infinite value: the channel
// is not counted (its matrix stays empty) and the run reports failure.
inline constexpr int RF_STATUS_INVALID_SAMPLE = -4;

class CRainflowN : public CDatenverarbeitung {
 public:
  // channels: element 0 a placeholder; classInfos: one per input channel (by channel - 1), or in
  // "File" mode by list position - 1; damageParams: one per input channel.
  CRainflowN(unsigned classCount, CInputfile* resultFile, CInputfile* input,
             const std::vector<unsigned>* channels, std::vector<CMainClassInfo>* classInfos,
             std::span<const CMainDamageParams> damageParams, const CInputfileinfo* fileInfo,
             std::string evaluationName, CSchadFile* damageFile, std::string mode);
  ~CRainflowN() override;

  double GetMeanValue(int) override { return 0.0; }
  double GetRmsValue(int) override { return 0.0; }
  int ProcessChannel(const CEvaluationArgs& args) override;
  int CountTransitions(const CEvaluationArgs& args) override;
  int EvaluateSensitiveEdit(const CEvaluationArgs& args) override;
  void WriteResults(std::string, int) override {}
  void WriteReport(std::string, int) override {}
  void GetResult(int, void*&) override {}
  int GetState() override { return 0; }

  void EnableSensitiveEdit() { m_sensitiveEdit = 1; }
  // Entry channel - 1 holds the channel's two settings; kept by reference for the run.
  void SetSensitiveEditSettings(const std::vector<std::pair<double, double>>* settings) {
    m_sensitiveSettings = settings;
  }

  // Outputs of a run (also used by the collective operations).
  int OpenOutputs(std::uint64_t first, std::uint64_t last, int outputFlags,
                  const std::string& name1, const std::string& name2);
  // `occupied`, when given: the indices of the matrix's non-zero cells, ascending.
  // `rainflowTexts`, when given: the rainflow datasets of the fixed and the tab-separated
  // output already formatted from the same matrix (CFestFile::RainflowText).
  void WriteChannelResults(int symmetry, int listIndex, const CMainClassInfo& ci, int channel,
                           int outputFlags, std::span<const std::size_t> occupied = {},
                           std::span<const std::string> rainflowTexts = {});
  // Accumulate the stored matrices of the counting-result file into `collective` (one matrix
  // per list index - 1) with a weight; 0 done, 1 cancelled.
  int ComposeCollective(CAbort* progress, CReportFile* log, const std::string& name1,
                        const std::string& name2, int outputFlags,
                        std::vector<std::uint64_t>* collective, double weight,
                        std::uint64_t sampleCount);
  // Write accumulated matrices out again; 0 done, 1 cancelled, 2 nothing written (no result
  // file, or a further output that did not open).
  int WriteCollectiveFiles(CAbort* progress, CReportFile* log, const std::string& name1,
                           const std::string& name2, int outputFlags,
                           std::vector<std::uint64_t>* collective, std::uint64_t sampleCount);

  // Logs a failed turning-point search of a channel (with option 4).
  void LogTurningPointStatus(int status, int channel);
  static std::string FormatLogField(double value, bool rightAligned);

  // Set by callers before a run: write the ".PEAK" marker file.
  int m_markerFile = 0;
  // Set by callers before a run: handed every listed channel's samples of the first pass over
  // the range, block by block (`count` samples from sample `first`, of which the file gave
  // `got`), in order for each channel, the channels side by side on the workers, so that an
  // observer sees exactly what the counting read (the segment tests take it so).
  std::function<void(int channel, const double* v, std::uint64_t got, std::uint64_t count,
                     std::uint64_t first)>
      m_sampleTap;
  // Set by tests before a run: told where the first pass's workers hand blocks to one another
  // (see HandOverWatch.h), so that it can hold a worker there or make it yield.
  rainflow::HandOverWatch* m_handOverWatch = nullptr;

  int GetTurningPointStatus() const { return m_status; }
  std::uint64_t GetCycleTotal() const { return m_cycleTotal; }
  std::span<const std::uint64_t> GetMatrix() const { return m_matrix; }
  unsigned GetClassCount() const { return m_n; }

  // Memory for the turning points the counting keeps of all channels of a run, in points of
  // 8 bytes (12 where a channel needs double precision); channels beyond it are read from the
  // file a second time.
  void SetTurningPointBudget(std::size_t points) { m_pointBudget = points; }
  // Turning points of one stretch of a long channel counted on its own (see
  // CRainflowCounter::CountSegment); a channel is split into such stretches once a run of its
  // loop holds at least two. The stretches are the same for any number of workers, and so is
  // the sum of their damage.
  void SetSegmentPoints(std::size_t points) { m_segmentPoints = points < 16 ? 16 : points; }
  // The memory for turning points is kept from one run to the next (its pages need not be
  // cleared again); this gives what no run holds back to the system.
  static void ReleaseSpareMemory();

 private:
  struct BlockBuffers;
  struct ChannelRun;
  struct ReducedChannel;
  struct CountingPass;

  std::size_t cells() const { return static_cast<std::size_t>(m_n + 1) * (m_n + 1); }
  const CMainClassInfo& classInfoOf(int channel) const;
  void closeWriters();
  bool beginCounting(const CEvaluationArgs& args);
  bool openMarkerFile(std::uint64_t last);
  void finishMarkerFile();
  int endChannel(const CEvaluationArgs& args, int listIndex, int channel, bool counted,
                 double damage);
  int buildCollective(CAbort* progress, int outputFlags, std::vector<std::uint64_t>* collective,
                      double weight, std::uint64_t sampleCount);
  int buildCollectiveFromMatrices(CAbort* progress, std::vector<std::uint64_t>* collective,
                                  double weight);
  int openWriters(int outputFlags, int resultType, const char* headerSuffix,
                  std::uint64_t sampleCount, const std::string& name1, const std::string& name2,
                  bool withHeaders);

  const std::vector<unsigned>* m_channels;
  CInputfile* m_input;
  CInputfile* m_result;
  int m_status = 0;
  std::vector<std::uint64_t> m_matrix;
  unsigned m_n;
  int m_listIndex = 0;
  std::uint64_t m_cycleTotal = 0;
  double m_classWidth = 0.0;
  double m_gate = 0.0;
  std::string m_evaluationName;
  std::vector<CMainClassInfo>* m_classInfos;
  std::span<const CMainDamageParams> m_damageParams;
  const CInputfileinfo* m_fileInfo;
  CSchadFile* m_damageFile;
  std::unique_ptr<CFestFile> m_fixed, m_tab, m_xml;
  // Workers format channels' datasets for the writers (shared) while the run's thread writes
  // them; closing the writers waits for those (exclusive).
  std::shared_mutex m_writersLock;
  CReportFile* m_log = nullptr;
  std::vector<std::uint8_t> m_markers;  // image of the ".PEAK" file while it is open
  CFilename m_markerPath;
  bool m_markerOpen = false;
  int m_options = 0;
  int m_sensitiveEdit = 0;
  const std::vector<std::pair<double, double>>* m_sensitiveSettings = nullptr;
  std::string m_mode;
  std::size_t m_pointBudget = std::size_t{1} << 27;
  std::size_t m_segmentPoints = std::size_t{1} << 14;
};
