#pragma once
// The rainflow count the slow, plain way, kept as the reference the counter is checked
// against: the loop of x (positions 1..L) from the end of the plateau of its first minimum
// round to it again, turning points found sample by sample, the four-point rule on a stack,
// every class index by the class-index routine and every damage by the damage routine, the
// damages added in the order the cycles close.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "core/general/Damage.h"
#include "core/general/MainDamageParams.h"
#include "platform/Format.h"

namespace kvtest {

struct RefOutcome {
  std::vector<std::uint64_t> matrix;
  std::uint64_t cycles = 0;
  double damage = 0.0;
  std::string log;  // the lines for values beyond the classes, in the order the cycles close
};

struct Scheme {
  std::uint16_t n = 64;
  double upper = 0.0, lower = 0.0, width = 1.0, gate = 1.0;
  std::uint16_t flags = 0x82;
  CMainDamageParams damage{nullptr};
};

// The loop of x (positions 1..L) from the end of the plateau of its first minimum round to it
// again, counted the slow way.
inline RefOutcome Reference(const std::vector<double>& x, const Scheme& s) {
  const std::size_t L = x.size();
  RefOutcome o;
  o.matrix.assign((s.n + 1u) * (s.n + 1u), 0);
  std::size_t p0 = static_cast<std::size_t>(std::min_element(x.begin(), x.end()) - x.begin());
  for (std::size_t step = 1; step < L && x[(p0 + 1) % L] == x[p0]; ++step) p0 = (p0 + 1) % L;
  std::vector<double> loop;
  for (std::size_t i = 0; i <= L; ++i) loop.push_back(x[(p0 + i) % L]);
  loop.push_back(x[(p0 + 1) % L]);  // the first sample again, which ends the last valley
  auto close = [&](double X, double Y) {
    if (std::fabs(X - Y) >= s.gate) {
      for (double v : {X, Y}) {
        if (v > s.upper) o.log += kv::format("Overflow counting (dValue=%f)\n", v);
        if (v < s.lower) o.log += kv::format("Underflow counting (dValue=%f)\n", v);
      }
      const std::uint16_t f = GetClassIndex(nullptr, s.n, s.upper, s.lower, s.width, X);
      const std::uint16_t t = GetClassIndex(nullptr, s.n, s.upper, s.lower, s.width, Y);
      if (f != t) {
        ++o.cycles;
        ++o.matrix[f + static_cast<std::size_t>(t) * (s.n + 1u)];
      }
    }
    o.damage += CalcCycleDamage(X, Y, s.flags, s.damage);
  };
  // Turning points: a rise ends where the next sample is lower, a fall where it is higher, so
  // that a plateau belongs to the run before it and counts at its last sample.
  std::vector<double> points{loop[0]};
  bool rising = true;
  for (std::size_t i = 1; i + 1 < loop.size(); ++i) {
    if (rising ? loop[i + 1] < loop[i] : loop[i + 1] > loop[i]) {
      points.push_back(loop[i]);
      rising = !rising;
    }
  }
  if (points.size() < 3) return o;
  // The four-point rule over the stack, the pair of a new peak and valley pushed at once.
  std::vector<double> st(points.begin(), points.begin() + 3);
  std::size_t k = 0;
  for (std::size_t i = 3; i + 1 < points.size(); i += 2) {
    st.resize(k + 5);
    st[k + 3] = points[i];
    st[k + 4] = points[i + 1];
    for (;;) {
      if (st[k] < st[k + 2]) {
        if (st[k + 1] < st[k + 3]) {
          close(st[k + 1], st[k + 2]);
          st[k + 1] = st[k + 3];
          st[k + 2] = st[k + 4];
        } else if (st[k + 2] >= st[k + 4]) {
          close(st[k + 2], st[k + 3]);
          st[k + 2] = st[k + 4];
        } else {
          k += 2;
          break;
        }
      } else {
        close(st[k], st[k + 1]);
        st[k] = st[k + 2];
        st[k + 1] = st[k + 3];
        st[k + 2] = st[k + 4];
      }
      if (k == 0) break;
      k -= 2;
    }
  }
  close(st[k], st[k + 1]);
  return o;
}

}  // namespace kvtest
