/*
 * Turns a channel's filter settings into FIR coefficients and converts the same settings to and
 * from their profile text. DesignFilter is the centre: it makes the length odd, computes each tap
 * from the ideal low and high pass formulas or from a cosine sum over a sampled amplitude
 * response, and multiplies it by the window. The tap and window functions share the centre (n - 1)
 * / 2, so the taps come out symmetric about it. For a response filter ReadResponseCurve loads the
 * lines and ParseResponseCurve puts them on the frequency grid that the cosine sum uses.
 */
#include "core/processing/FirDesign.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/Format.h"
#include "platform/Parallel.h"
#include "platform/Text.h"
#include "platform/TextFile.h"

int FirOddLength(int n) { return n % 2 == 0 ? n + 1 : n; }

int FirLengthRule(double fsMax, double f1) {
  const double v = f1 > 0.0 ? 2.0 * fsMax / f1 + 1.0 : 1e18;
  // v is compared while still a double, because casting a value beyond int is undefined; an f1 of
  // 0 or less arrives as 1e18 and gives the longest filter. With fsMax 1000, f1 = 1 gives 2001,
  // while f1 = 10 gives 201, raised to 511.
  int n = v >= kFirMaxLength ? kFirMaxLength : static_cast<int>(v);
  if (n < kFirMinLength) n = kFirMinLength;
  if (n > kFirMaxLength - 1) n = kFirMaxLength;
  return std::min(FirOddLength(n), kFirMaxLength);
}

std::string FirProfileText(const FIRChannel& r) {
  switch (r.type) {
    case FirLowPass:
    case FirHighPass: return kv::format("%-d;%f;%-d;%-d", r.type, r.f1, r.length, r.window);
    case FirBandPass:
    case FirBandStop:
      return kv::format("%-d;%f;%f;%-d;%-d", r.type, r.f1, r.f2, r.length, r.window);
    case FirResponse:
      return kv::format("%-d;%-d;%-d;%s", r.type, r.length, r.window, r.responseFile.c_str());
    // Type FirNone has one fixed text, so its frequencies, length and window are not kept. Read
    // back, the 5 takes the reset branch of ParseFirProfileText.
    default: return "5;0.0;0.0;127;0";
  }
}

void ParseFirProfileText(std::string_view text, FIRChannel& r) {
  if (text.size() <= 4) return;
  std::vector<std::string> f;
  for (std::size_t a = 0;;) {
    const std::size_t semi = text.find(';', a);
    f.emplace_back(text.substr(a, semi == std::string_view::npos ? std::string_view::npos : semi - a));
    if (semi == std::string_view::npos) break;
    a = semi + 1;
  }
  // A missing field reads as an empty string, so a short text never indexes past f; whole() then
  // gives 0.
  auto field = [&](std::size_t i) { return i < f.size() ? f[i] : std::string(); };
  auto freq = [&](std::size_t i) { return static_cast<double>(static_cast<float>(kv::parseDouble(field(i)))); };
  auto whole = [&](std::size_t i) { return std::atoi(field(i).c_str()); };
  const int type = whole(0);
  if (type < 0 || type > 4) {
    r.f1 = r.f2 = 0.0;
    r.length = 127;
    r.type = FirNone;
    r.window = FirRectangle;
    return;
  }
  r.type = type;
  if (type == FirResponse) {
    r.length = whole(1);
    r.window = whole(2);
    // Everything after the third separator is the path, ';' and all.
    std::size_t at = 0;
    // Steps past three separators: in "4;511;0;a;b.frf" the position ends at 8 and the path is
    // "a;b.frf". With fewer separators it stays npos and the path becomes empty.
    for (int k = 0; k < 3 && at != std::string_view::npos; ++k) {
      at = text.find(';', at);
      if (at != std::string_view::npos) ++at;
    }
    r.responseFile = at == std::string_view::npos ? std::string() : std::string(text.substr(at));
    return;
  }
  r.f1 = freq(1);
  if (type <= FirHighPass) {
    r.length = whole(2);
    r.window = whole(3);
    r.f2 = 0.0;
  } else {
    r.f2 = freq(2);
    r.length = whole(3);
    r.window = whole(4);
  }
  if (r.window < 0 || r.window > 4) r.window = FirRectangle;
}

double FirLowPassTap(int i, int n, double w) {
  // At the centre m is 0 and the quotient below would be 0/0; its limit is w / pi. An even n has
  // no such tap, and m is then never 0.
  if (2 * i + 1 == n) return w / kFirPi;
  const double m = i - (n - 1) / 2.0;
  return std::sin(w * m) / (kFirPi * m);
}

double FirHighPassTap(int i, int n, double w) {
  // The high pass is the all-pass minus the low pass at the same w, so the centre tap is 1 - w /
  // pi.
  if (2 * i + 1 == n) return (kFirPi - w) / kFirPi;
  const double m = i - (n - 1) / 2.0;
  return (std::sin(kFirPi * m) - std::sin(w * m)) / (kFirPi * m);
}

double FirWindowValue(int window, int i, int n) {
  // The distance from the centre is divided by n, not n - 1: for n = 5 the Bartlett values are
  // 0.2, 0.6, 1, 0.6, 0.2.
  const double m = i - (n - 1) / 2.0;
  const double len = static_cast<float>(n);
  auto c = [&](double x) { return std::cos(kFir2Pi * m * x / len); };
  switch (window) {
    case FirBartlett: return 1.0 - 2.0 * std::fabs(m) / len;
    case FirHanning: return 0.5 + 0.5 * c(1);
    case FirHamming: return 0.54 + 0.46 * c(1);
    // Blackman's window about its centre: both cosine terms add, so it reaches 0 at the ends.
    case FirBlackman: return 0.42 + 0.5 * c(1) + 0.08 * c(2);
    default: return 1.0;
  }
}

void ParseResponseCurve(const std::vector<std::string>& lines, double fmax, int k,
                        bool zeroPhase, std::vector<double>& out) {
  out.assign(static_cast<std::size_t>(std::max(k, 0)), 0.0);
  if (k <= 0) return;
  bool logX = false, logY = false, data = false, first = true;
  const double step = k > 1 ? fmax / (k - 1) : fmax;
  auto safeLog = [](double v) { return std::log10(v == 0.0 ? 1e-20 : v); };
  auto grid = [&](int i) { return logX ? safeLog(i * step) : i * step; };
  double top = fmax, prevF = 0.0, prevA = 0.0, lastA = 0.0;
  int at = 0;
  for (const std::string& raw : lines) {
    const std::string line = kv::toLower(raw.substr(0, 149));
    if (line.find("x:") != std::string::npos) {
      logX = line.find("log") != std::string::npos;
      top = logX ? safeLog(fmax) : fmax;
    }
    if (line.find("y:") != std::string::npos) logY = line.find("log") != std::string::npos;
    if (line.find("freq:") != std::string::npos) {
      data = true;
      // The title line holds a tab itself and would otherwise be read as a pair.
      continue;
    }
    const std::size_t tab = line.find('\t');
    if (!data || line.empty() || tab == std::string::npos) continue;
    const double f = static_cast<float>(kv::parseDouble(line.substr(0, tab)));
    double a = static_cast<float>(kv::parseDouble(line.substr(tab + 1)));
    if (zeroPhase) a = std::sqrt(std::max(a, 0.0));
    lastA = a;
    const double F = logX ? safeLog(f) : f, A = logY ? safeLog(a) : a;
    if (first) {
      while (at < k && grid(at) < F) out[static_cast<std::size_t>(at++)] = 0.0;
      first = false;
    } else {
      // A grid point equal to F waits for the next pair, where the interpolation yields exactly
      // prevA. Points below prevF are already used up, so a repeated frequency does not enter the
      // loop and F - prevF is not 0 here. Pairs (0, 1) and (10, 3) on a grid of step 1 give 1, 1.2
      // up to 2.8 for the points 0 to 9.
      while (at < k && grid(at) < F && grid(at) < top) {
        const double v = prevA + (A - prevA) * (grid(at) - prevF) / (F - prevF);
        out[static_cast<std::size_t>(at++)] = logY ? std::pow(10.0, v) : v;
      }
    }
    prevF = F, prevA = A;
  }
  // No later pair follows the last one, so a grid point exactly on it is set here; lastA is still
  // linear and needs no pow.
  if (!first && at < k && grid(at) == prevF) out[static_cast<std::size_t>(at++)] = lastA;
  // The rest of the grid stays 0.
}

bool ReadResponseCurve(const std::string& path, double fmax, int k, bool zeroPhase,
                       std::vector<double>& out) {
  std::vector<std::string> lines;
  if (!kv::readTextLines(path, lines)) {
    out.assign(static_cast<std::size_t>(std::max(k, 0)), 0.0);
    return false;
  }
  ParseResponseCurve(lines, fmax, k, zeroPhase, out);
  return true;
}

bool DesignFilter(const FIRChannel& r, double fs, bool zeroPhase, std::vector<float>& h) {
  h.clear();
  if (r.type < FirLowPass || r.type >= FirNone || fs <= 0.0) return false;
  // Both bounds are odd, so the clamp keeps the centre tap; a length of 0 or less becomes 1.
  const int n = std::clamp(FirOddLength(r.length), 1, kFirMaxLength);
  h.assign(static_cast<std::size_t>(n), 0.0f);
  const double w1 = kFir2Pi * r.f1 / fs, w2 = kFir2Pi * r.f2 / fs;
  // Tap i windowed, from its unwindowed value rounded to float as it is stored.
  const auto windowed = [&](int i, float tap) {
    h[static_cast<std::size_t>(i)] = static_cast<float>(tap * FirWindowValue(r.window, i, n));
  };
  // Every tap is computed on its own, so the taps are cut into pieces for all workers: the
  // 65,535 taps of a long low pass took 2 ms on one, a fifteenth of its run on five workers,
  // with the others waiting. Any cut gives the same taps.
  const auto eachTap = [n](const auto& tap) {
    // 65,535 taps make 8 pieces, the last one tap short. Each piece writes only its own elements
    // of h, which must not be resized meanwhile.
    constexpr int kPiece = 8192;
    kv::parallelFor(static_cast<std::size_t>((n + kPiece - 1) / kPiece), [&](std::size_t p) {
      const int from = static_cast<int>(p) * kPiece, to = std::min(n, from + kPiece);
      for (int i = from; i < to; ++i) tap(i);
    });
  };
  if (r.type == FirResponse) {
    const double df = fs / static_cast<float>(n);
    // For an odd n this is (n - 1) / 2, so 511 taps use 255 points. Passing (k - 1) * df as fmax
    // makes the curve's grid step equal df, the step of the cosine sum below. A single tap gives k
    // = 0 and an empty curve.
    const int k = static_cast<int>(0.5 * fs / df);
    std::vector<double> a;
    if (!ReadResponseCurve(r.responseFile, (k - 1) * df, k, zeroPhase, a)) {
      h.clear();
      return false;
    }
    // The sum is doubled below because each frequency stands for its negative twin too; 0 Hz has
    // none and must count once.
    if (!a.empty()) a[0] /= 2.0;
    eachTap([&](int j) {
      const double t = (j - (n - 1) / 2.0) / fs;
      float sum = 0.0f;
      for (int i = 0; i < k; ++i)
        if (a[static_cast<std::size_t>(i)] != 0.0)
          sum += static_cast<float>(a[static_cast<std::size_t>(i)] * std::cos(kFir2Pi * i * df * t));
      windowed(j, sum * 2.0f / static_cast<float>(n));
    });
  } else {
    eachTap([&](int i) {
      double v = 0.0;
      switch (r.type) {
        case FirLowPass: v = FirLowPassTap(i, n, w1); break;
        case FirHighPass: v = FirHighPassTap(i, n, w1); break;
        case FirBandPass: v = FirLowPassTap(i, n, w2) - FirLowPassTap(i, n, w1); break;
        case FirBandStop: v = FirLowPassTap(i, n, w1) + FirHighPassTap(i, n, w2); break;
        default: break;
      }
      windowed(i, static_cast<float>(v));
    });
  }
  return true;
}
