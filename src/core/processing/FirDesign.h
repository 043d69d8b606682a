#pragma once
// The FIR filter of one channel: its settings (FIRChannel), their profile text, the length
// rule, and the design of the coefficients as windowed ideal filters or by frequency sampling
// of an amplitude response read from a ".frf" file.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The signal code's constants (not the exact values; the designs are defined with them).
constexpr double kFirPi = 3.141592654359;
constexpr double kFir2Pi = 6.283185308718;

// Filter types and windows, in the order of their lists.
enum FirType : int { FirLowPass = 0, FirHighPass, FirBandPass, FirBandStop, FirResponse, FirNone };
enum FirWindow : int { FirRectangle = 0, FirBartlett, FirHanning, FirHamming, FirBlackman };

struct FIRChannel {
  std::string name;
  double f1 = 10.0;  // Hz: cut-off of low and high pass, lower edge of band pass and band stop
  double f2 = 20.0;  // Hz: upper edge of band pass and band stop
  int type = FirNone;
  int window = FirRectangle;
  std::string responseFile;  // type FirResponse
  int length = 511;          // number of coefficients
};

constexpr int kFirMinLength = 511;
constexpr int kFirMaxLength = 65535;

// The length that keeps the cut-off f1 resolved at the largest sample rate of the document:
// trunc(2 fsMax / f1 + 1) within 511..65535, made odd so that the filter has a centre tap and
// an integer delay.
int FirLengthRule(double fsMax, double f1);
// An even length is one more: the zero-phase run and the delay assume a centre tap.
int FirOddLength(int n);

// The profile value of a record ("FIR_CHANNELS"/"Channel<i>") and its reading. A value of at
// most four characters leaves the record as it is.
std::string FirProfileText(const FIRChannel& r);
void ParseFirProfileText(std::string_view text, FIRChannel& r);

// Tap i of N of the ideal low and high pass at the angular frequency w (rad per sample).
double FirLowPassTap(int i, int n, double w);
double FirHighPassTap(int i, int n, double w);
// Window value w(i) of N around the centre.
double FirWindowValue(int window, int i, int n);

// The amplitude response of a ".frf" file on the K points k · fmax / (K - 1). With zeroPhase
// the square root of each amplitude (the response is applied twice). False when the file
// cannot be read.
bool ReadResponseCurve(const std::string& path, double fmax, int k, bool zeroPhase,
                       std::vector<double>& out);
// The same over a text already in memory (the file's lines).
void ParseResponseCurve(const std::vector<std::string>& lines, double fmax, int k,
                        bool zeroPhase, std::vector<double>& out);

// The coefficients of a record for the sample rate fs; its length made odd. False, with h
// empty, for type "Keiner" and for a response file that cannot be read.
bool DesignFilter(const FIRChannel& r, double fs, bool zeroPhase, std::vector<float>& h);
