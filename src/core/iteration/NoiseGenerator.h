#pragma once
// The white-noise drive of the identification: per drive channel a spectrum that follows the
// channel's shape, random phases that are mutually uncorrelated between the channels
// (Gram–Schmidt under ⟨a, b⟩ = w·Σ a·conj(b), w = 2·df/B), B blocks of N samples by the backward
// real FFT, each block repeated R times, cross-faded into the block before, faded out at the
// end and scaled so that its largest magnitude is the channel's scale factor.
//
// Files written beside the configuration P: the drive (P with extension "wdr", or "seq" for the
// sequential mode, RPC III, title + " Noise", parent the template drive), in the sequential mode
// its copy with the extension "WDR" that drives one channel after another, and the diagonal
// shape, PSD and amplitude files P.SHP, P.SCL, P.TRI (matrix type 8, N/2 lines).
#include <complex>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/general/Filename.h"
#include "core/iteration/WhiteNoise.h"

class CInputfile;
namespace kv {
class UserReport;
}

namespace kv::vi {

class ViContext;

// Enters the lines of one band into a shape table of N lines (spacing df) and returns the level
// the next band starts from: lines ⌊from/df⌋ (at least 1) to ⌊to/df⌋ − 1; an inverted band
// enters nothing and gives 0, an empty one gives the amplitude.
double ShapeBand(std::vector<double>& shape, double df, double from, double to, std::string_view kind,
                 double amplitude, double level);

// The shape table of one channel (line 0 = 1), its bands' limits kept inside the block.
std::vector<double> ChannelShape(const Cwhite_noise_channel& channel, int n, double df);

// The amplitude spectrum A[i] = sqrt(S[i]·s) with s = 1/(9·Σ_{i≥1} S[i]·df), A[0] = 0: a signal
// of this one-sided density has the variance 1/9. A shape without lines gives all zeros.
std::vector<double> AmplitudeSpectrum(const std::vector<double>& shape, double df);

using Phasors = std::vector<std::vector<std::complex<double>>>;
// `channels` sequences of `length` unit phasors, x[k] = exp(i·k·φ_k) with φ_k drawn uniformly
// from 15-bit random numbers of a generator seeded with `seed`.
Phasors RandomPhasors(int channels, std::size_t length, std::uint32_t seed);
// Classical Gram–Schmidt under ⟨a, b⟩ = weight·Σ a[k]·conj(b[k]): afterwards ⟨e_i, e_j⟩ = δ_ij.
void Orthonormalize(Phasors& x, double weight);

// The drive signals, channel by channel N·R·B samples, before and after the peak scaling.
// `phasors` hold N·B values per channel, `amplitudes` N per channel.
std::vector<std::vector<double>> SynthesizeDrive(const std::vector<std::vector<double>>& amplitudes,
                                                 const Phasors& phasors, int n, int repeats, int blocks,
                                                 const std::vector<double>& scaleFactors);

struct WhiteNoiseFiles {
  CFilename drive, sequential, shape, scl, tri;
};

// The whole generation for the dialog's configuration (context.Config()): files, names in the
// record, the configuration saved. Reports every stop; false when no drive was written.
bool GenerateWhiteNoise(ViContext& context, const std::string& programTitle, std::uint32_t seed,
                        WhiteNoiseFiles* files = nullptr);

// The sequential drive: a copy of `drive` named `sequential` with K·n samples, channel c
// non-zero only in samples c·n + 1 .. c·n + n. False (reported) when it cannot be made.
bool MakeSequentialDrive(const CFilename& drive, const CFilename& sequential, kv::UserReport& report);

// The three diagonal matrix files with base `base` (".SHP", ".SCL", ".TRI"), channel records
// from the template drive. False after the open-failure message; files already made are removed.
bool WriteShapeFiles(const CFilename& base, CInputfile& templ, const std::vector<std::vector<double>>& shapes,
                     const std::vector<std::vector<double>>& amplitudes, int n, const std::string& programTitle,
                     kv::UserReport& report, WhiteNoiseFiles* files = nullptr);

}  // namespace kv::vi
