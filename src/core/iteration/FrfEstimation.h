#pragma once
// The FRF page without its window (CFRF's record, FrfPage) and "Erstelle Inverse": from the
// white-noise drive and response files the averaged spectra Gxx (drive by drive, kept diagonal:
// the drives are treated as mutually uncorrelated), Gyy and Gyx, the transfer functions H, their
// generalised inverse H⁺ and the expanded inverse at twice the line density, written into the
// six result files.
//
// Block plan: complete blocks of N samples of both files only (a block never reaches past the
// shorter file); with a repeat count R ≥ 1 the last copy of every block is used (first block at
// R·N, step N·(R + 1)), one further frame is skipped at every F-th frame (the sections of a
// sequential drive). Spectra are one-sided densities averaged over B blocks, B the largest
// number of blocks in which a drive channel carried signal: divided by B·N·fs/2.
//
// Unused channels: their rows and columns are left out of the estimate and the inversion and
// hold zeros in the files; frequency ranges are applied to the channel they were entered for.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/frequency/SpectralKernels.h"
#include "core/general/Filename.h"
#include "core/iteration/FreqToZero.h"
#include "core/iteration/FrfFiles.h"
#include "numeric/RealFft.h"

class CInputfile;
struct ViConfig;
namespace kv {
class UserReport;
}

namespace kv::vi {

class ViContext;

struct FrfPage {
  CFilename workDir;                  // the names below resolve against it
  CFilename driveName, responseName;  // the two name fields, as entered
  CFilename drivePath, responsePath;  // full paths, taken when a file's channel count changed
  CFilename outputName;               // the inverse FRF file, as entered
  FrfNames names;
  std::string windowType = "Hanning";
  std::string dynamicDomain = "-";
  bool dcUsed = false;
  // Per channel 1 = used; the lists of ranges have one record per channel as well.
  std::vector<short> used[2];
  std::vector<CFreqToZeroCh> lists[2];
  int currentTab = 0;  // 0: the drive list is edited and applied, 1: the response list
  int blockSize = 1024;
  double driveRate = 0.0, responseRate = 0.0;
  bool driveValid = false, responseValid = false;
  bool modified = false;  // set whenever the page changed something the configuration keeps

  int UsedCount(int side) const;
  bool FilesReady() const { return driveValid && responseValid; }
};

// The dynamic range of its list text ("-" and other texts that are no number: 0).
double DynamicRangeValue(const std::string& text);

// The two noise files, open while the object lives.
struct NoiseFiles {
  std::unique_ptr<CInputfile> drive, response;
  NoiseFiles();
  ~NoiseFiles();
  NoiseFiles(NoiseFiles&&) noexcept;
  NoiseFiles& operator=(NoiseFiles&&) noexcept;
};

// Opens both files named on the page (RPC III) and brings counts, lists and flags up to date: a
// file with another channel count than the page's lists starts with empty range lists and every
// channel used; one with the same count keeps them. A name that cannot be opened is emptied
// (the file layer reports why). The files close when the result goes.
NoiseFiles OpenNoiseFiles(FrfPage& page, kv::UserReport& report);

// The spectral sums of one white-noise run, filled block by block without allocating.
class NoiseSpectra {
 public:
  NoiseSpectra(unsigned drives, unsigned responses, unsigned n);
  unsigned drives() const { return m_nD; }
  unsigned responses() const { return m_nR; }
  unsigned n() const { return m_n; }
  // The block's time samples: drive[d][0 .. N−1], response[r][0 .. N−1].
  double* const* DriveBlock() { return m_x.data(); }
  double* const* ResponseBlock() { return m_y.data(); }
  // Transforms the blocks and adds their products; counts the drives that carried signal.
  void AddBlock();
  // The largest number of blocks with signal of any drive (the divisor's B).
  std::uint64_t ActiveBlocks() const;
  // Divides by B·N·fs/2 and sets the drives' largest auto-spectrum magnitude; false (nothing
  // divided) when B is 0.
  bool Scale(double fs);
  const std::vector<double>& DrivePeaks() const { return m_peaks; }

  SpectralMatrix gxx, gyy, gyx;  // N/2 lines each; gxx only on its diagonal
  // Every drive pair's cross spectrum, summed and scaled with the others once blocks were
  // added: H1 is solved with it, because the generated drives are uncorrelated over the whole
  // run but not on each line of a few blocks, and a diagonal Gxx then mixes the drives' paths.
  SpectralMatrix gxd;
  // The drive matrix H1 is solved with: gxd once blocks were added, else gxx (set by hand).
  SpectralMatrix& DriveMatrix() { return m_blocks > 0 ? gxd : gxx; }

 private:
  unsigned m_nD, m_nR, m_n;
  kv::RealFft m_fft;
  std::vector<std::vector<double>> m_xBuf, m_yBuf;
  std::vector<double*> m_x, m_y;
  std::vector<std::uint64_t> m_active;
  std::vector<double> m_peaks;
  std::uint64_t m_blocks = 0;
};

struct FrfMatrices {
  SpectralMatrix h;    // responses x drives, N/2 lines
  SpectralMatrix inv;  // drives x responses, N/2 lines
  SpectralMatrix exp;  // drives x responses, N lines (line spacing fs/(2N))
};

struct FrfInversionSettings {
  std::string window = "Hanning";
  double dynamicRange = 0.0;  // 0: no band limit
  bool dcUsed = false;
  int tab = 0;
  const std::vector<CFreqToZeroCh>* ranges = nullptr;  // the list of `tab`, by channel
  double df = 1.0;
};

// H, H⁺ and the expanded inverse from scaled spectra, for the used channels (flags 1).
void InvertFrf(NoiseSpectra& spectra, const std::vector<short>& driveUsed, const std::vector<short>& responseUsed,
               const FrfInversionSettings& settings, FrfMatrices& out);

// The whole command. `context` (may be null when the page stands alone) shows the progress.
// The expanded file's path goes to `expanded` on success.
bool ComputeFrf(FrfPage& page, ViContext* context, kv::UserReport& report, const std::string& programTitle,
                CFilename* expanded = nullptr);

// The page's part of the dialog's record: load after the record was read, save before it is
// written. Names are stored relative to the configuration folder when they lie inside it.
void LoadFrfConfiguration(FrfPage& page, const ViConfig& config, kv::UserReport& report);
void SaveFrfConfiguration(const FrfPage& page, ViConfig& config);

}  // namespace kv::vi
