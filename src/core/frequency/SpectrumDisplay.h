#pragma once
// What the frequency plot does to a matrix element before it draws it: the VDI 2057 weighting
// of whole-body vibration with its weighted RMS and K values, and the display conversion (value
// by spectrum kind, phase, integration or differentiation). The buffers are one element's real
// and imaginary parts, LINES values each, converted in place.
//
// The VDI 2057 weights W(f) are amplitude weights; the elements hold power values (spectral
// densities), so they are weighted by W².
#include <cstdint>

enum Vdi2057Filter { kVdiNone = 0, kVdiX = 1, kVdiY = 2, kVdiZ = 4 };
enum SpectrumIntegration { kIntegrateNone = 0, kIntegrateOnce = 1, kIntegrateTwice = 2,
                           kDifferentiateOnce = 4, kDifferentiateTwice = 8 };

// The amplitude weight of a frequency (Hz): x and y 0 below 1 Hz, 1 up to 2 Hz, 2/f up to 80 Hz;
// z 0 below 1 Hz, 0.5·√f up to 4 Hz, 1 up to 8 Hz, 8/f up to 80 Hz; 0 above 80 Hz and for no filter.
double Vdi2057Weight(double frequency, int filter);

struct SpectrumBandValues {
  double rms = 0.0;  // √(Σ df·|G|) over the lines asked for, window-corrected
  double k = 0.0;    // VDI 2057 K value over 1 .. 80 Hz (0 without a filter)
};

// Weights lines 0 .. count−1 by W² (no change without a filter), then forms the band values over
// lines from .. to−1 (limited to count).
SpectrumBandValues ComputeBandValues(double* re, double* im, std::int64_t count, std::int64_t from, std::int64_t to,
                                     int windowCode, double df, int filter);

struct SpectrumDisplay {
  int displayMode = 2;        // 2 amplitude, 4 real/imaginary, 8 amplitude and phase, 16 over rpm
  int kind = 1;               // 1 PSD, 2 power spectrum, 3 amplitude density, 4 amplitude spectrum
  int integration = kIntegrateNone;
  float factor = 1.0f;        // multiplies every integrated or differentiated value
};

// Lines from .. to−1: modes 2, 8, 16 turn (re, im) into (display value, phase in degrees), mode 4
// keeps them; then the integration of buffer 1 (as amplitudes, back to the kind's unit after).
void ConvertSpectrum(double* buffer1, double* buffer2, std::int64_t count, std::int64_t from, std::int64_t to,
                     int windowCode, double df, const SpectrumDisplay& display);
