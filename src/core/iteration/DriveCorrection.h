#pragma once
// One step of the drive iteration without its window: the expanded inverse FRF H in memory,
// the block pass that sends the desired response (first drive) or the error desired − response
// (correction) through H and joins the blocks by overlap-add, and the files of one step.
//
// Alignment: each block of L samples sits at L/2 of a zero frame of 2L before it is transformed,
// and H keeps its causal half at the frame start (a zero-phase inverse). Frame sample j therefore
// belongs to the time block start − L/2 + j, and that is where the pass writes it: with H = I the
// first drive equals the desired response (up to each frame's Nyquist term) and a correction
// with H = I gives old drive + error sample for sample. The drive keeps the length the block
// pass gives it, (k + 1)·L samples for k blocks.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/frequency/TransferKernels.h"
#include "core/general/Filename.h"

class CInputfile;
namespace kv {
class UserReport;
}

namespace kv::vi {

// H of an RPC III matrix file: rows = drive channels, columns = response channels, lines = L.
struct ExpandedInverse {
  int rows = 0, columns = 0, lines = 0;
  double deltaF = 0.0;  // the file's frequency step; the time signals run at 2·L·deltaF
  std::vector<std::vector<float>> re, im;  // cell r·columns + c, L lines each
  std::vector<std::string> rowNames, rowUnits, columnNames, columnUnits;
  SpectralView View();
};

// False when the file does not open as a matrix file with rows, columns and lines.
bool ReadExpandedInverse(const CFilename& path, ExpandedInverse& out);

// The factor a drive or response channel gets until the user sets one.
inline constexpr double kDefaultGain = 0.5;

// Gains of a step: per drive channel on the drive frames, or per response channel on the error.
struct StepGains {
  bool onDrives = true;
  std::vector<double> drive, response;
};

// The files a pass works on; old response, old drive and error are null for a first drive.
struct PassFiles {
  CInputfile* desired = nullptr;
  CInputfile* oldResponse = nullptr;
  CInputfile* oldDrive = nullptr;
  CInputfile* error = nullptr;
  CInputfile* newDrive = nullptr;
};

// The block pass over one step's files. Pass 1 (peaks given) only measures, pass 2 writes the
// new drive (and the error file). Memory is H plus a few arrays of 2L values per channel.
class DriveBlockPass {
 public:
  DriveBlockPass(ExpandedInverse& h, const StepGains& gains);
  // Returns the block start after the pass (1-based): 1 + k·L for k blocks of `total` samples.
  // progress(percent) is called once per block.
  std::uint64_t Run(const PassFiles& files, std::uint64_t total, double* peaks,
                    const std::function<void(int)>& progress);
  // Samples of the new drive for `total` desired samples: (k + 1)·L.
  std::uint64_t DriveLength(std::uint64_t total) const;

 private:
  void putChunk(const PassFiles& files, std::int64_t first, int from, int count, double* peaks, bool write);

  ExpandedInverse& m_h;
  SpectralView m_view;
  StepGains m_gains;
  int m_R, m_S, m_L;
  FrfWorkspace m_work;
  std::vector<std::vector<double>> m_error, m_oldResponse, m_frame, m_tail, m_oldDrive;
  std::vector<double*> m_errorPtr, m_oldResponsePtr, m_framePtr, m_oldDrivePtr;
};

// What one drive step of the iteration page needs; names are plain names in `folder`.
struct DriveStepSettings {
  CFilename folder;
  std::string expanded, desired, oldDrive, oldResponse, errorFile, newDrive;
  int n = 0;
  int dataFormat = 1;          // 1 = 16-bit integer samples, 2 = floating point
  CFilename templateDrive;     // full path of the configuration's drive template
  StepGains gains;
};

// The whole "Erstelle Drive" of the page: files opened and created, peaks, ranges ±1.05·peak,
// the written drive, every file closed. False (with its message) when the step cannot be made.
// progress(page percent, dialog position 0..200) follows both passes.
bool CreateIterationDrive(const DriveStepSettings& s, kv::UserReport& report,
                          const std::function<void(int, int)>& progress = {});

// The first drive of the first-drive dialog: the desired response through H into `output`
// (channel names and units of H's rows, rate 2·L·deltaF, 16-bit samples, ±200 until the peaks
// are known, then ±11·peak). Paths are full paths.
bool CreateFirstDrive(const CFilename& expanded, const CFilename& desired, const CFilename& output,
                      kv::UserReport& report, const std::function<void(int)>& progress = {});

}  // namespace kv::vi
