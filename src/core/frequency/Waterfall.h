#pragma once
// CWaterPlot's computation: the amplitude spectra of one channel along a measurement, block by
// block, kept in a scratch file for the waterfall and Campbell pictures.
//
// Block layout (block i is the N samples position − N/2 + 1 … position + N/2):
//   - time blocks: ⌊(end − begin + 1) / N⌋ blocks one after the other, x = time of the centre;
//   - with a speed channel: the same blocks, x = the block's mean speed;
//   - with a speed step Δ (run-up): the first block at the start, then one block wherever the
//     moving mean speed reaches the next multiple of Δ, x = that mean.
// Amplitudes: line 0 = |X0| / N, line k = 2·|Xk| / N, divided by the window's mean weight so that
// a sine of amplitude A shows A whatever the window.
//
// Scratch file ".WAT": no header, record i at byte i·(N/2)·8, N/2 doubles (each rounded to
// single precision). Its name is made unique in the directory (two documents opened in the same
// second get two files); it is removed when the object goes.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/general/Filename.h"

namespace kv {
class UserReport;
}

struct WaterfallBlock {
  std::int64_t position = 0;  // sample number of the block's centre (its N/2-th sample)
  double x = 0.0;             // seconds from the start of the range, or the mean speed
};

// One computation's picture in the plot list. Its entries pack two 16-bit values (low and high
// half); the waterfall itself leaves them empty, the list's length is what counts.
struct CPlotW {
  std::vector<std::uint32_t> entries;
};

// The amplitude range of one computation; record 0 scales the pictures.
struct CWaterInformation {
  double maximum = 0.0, minimum = 0.0;
};

class CWaterPlot {
 public:
  // directory ends in a separator; fileName is the measured-data file analysed.
  CWaterPlot(CFilename directory, CFilename fileName);
  ~CWaterPlot();
  CWaterPlot(const CWaterPlot&) = delete;
  CWaterPlot& operator=(const CWaterPlot&) = delete;

  // Analysis parameters (set before the first computation).
  int m_channel = 1;
  int m_speedChannel = 0;       // 0: time blocks
  bool m_speedStep = false;
  float m_delta = 100.0f;       // speed step of a run-up
  unsigned m_blockSize = 1024;  // N
  std::string m_window;         // "Hanning", "Hamming"; anything else: no window

  // Creates the scratch file: the file name up to its last '.', the local time "%H_%M_%S", a
  // number when that name is taken, ".WAT". False (after the open-error box) when it cannot be
  // created.
  bool WriteWatFile(kv::UserReport& report);
  // The spectra of all blocks of begin .. end into the scratch file. False when the scratch file
  // is missing or the data file cannot be read (the file layer has reported it). A range shorter
  // than one block is analysed as one block of its length.
  // A computation that succeeds appends one picture and one information record.
  bool ComputeWaterfall(std::int64_t begin, std::int64_t end, kv::UserReport& report);
  // Empties the plot list and the information records; blocks, spectra and the scratch file
  // stay.
  void DeleteContents();
  const std::vector<CPlotW>& Plots() const { return m_plots; }
  const std::vector<CWaterInformation>& Infos() const { return m_infos; }

  const std::vector<WaterfallBlock>& Blocks() const { return m_blocks; }
  unsigned BlockSize() const { return m_n; }
  double LineSpacing() const { return m_df; }
  double MaxAmplitude() const { return m_max; }
  double MinAmplitude() const { return m_min; }
  double LogMin() const { return m_logMin; }
  double LogMax() const { return m_logMax; }
  double FirstBlockTime() const { return m_firstTime; }
  double LastBlockTime() const { return m_lastTime; }
  const std::vector<double>& MaxSpectrum() const { return m_maxSpectrum; }
  const CFilename& ScratchPath() const { return m_scratchPath; }
  // The N/2 amplitudes of block i, read back from the scratch file (empty when out of range).
  std::vector<double> ReadRecord(std::size_t i);

 private:
  bool computeBlockPositions(class CInputfile& in, std::int64_t begin, std::int64_t end, double rate);

  CFilename m_directory, m_fileName, m_scratchPath;
  std::FILE* m_scratch = nullptr;
  unsigned m_n = 0;
  double m_df = 0.0, m_max = 0.0, m_min = 0.0, m_logMin = 0.0, m_logMax = 0.0;
  double m_firstTime = 0.0, m_lastTime = 0.0;
  bool m_haveLayout = false;
  std::vector<WaterfallBlock> m_blocks;
  std::vector<double> m_maxSpectrum;
  std::vector<CPlotW> m_plots;
  std::vector<CWaterInformation> m_infos;
};
