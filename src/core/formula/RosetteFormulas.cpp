/*
 * Turns three gauge channels into five formula channels: two principal strains, their direction
 * and two principal stresses. makeRosetteFormulas checks the input and scans the measured files
 * through RosetteStrainRange to size the new channels. It then appends the channels and fills in
 * the texts from RosetteFormulaTexts. The strain channels must exist before the texts are built,
 * because the stress formulas refer to them by number. The scan computes the same strains
 * numerically, so a change to the strain formulas has to be made in both places.
 */
#include "core/formula/RosetteFormulas.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <vector>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

// One floating-point number from the first to the last character, nothing else.
bool cleanNumber(const std::string& s, double& v) {
  // The empty text must go first because t[0] is read next. std::from_chars accepts neither a plus
  // sign nor leading blanks, so "+0.3" passes once the sign is stripped, while " 0.3", "0,3" and
  // "0.3x" fail.
  if (s.empty()) return false;
  std::string_view t(s);
  if (t[0] == '+') t.remove_prefix(1);
  const auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
  return r.ec == std::errc() && r.ptr == t.data() + t.size() && !t.empty();
}

// Text without a leading number gives 0, which the channel check in RosetteStrainRange rejects.
int leadingChannel(const std::string& s) { return std::atoi(s.c_str()); }

}  // namespace

// The texts are spliced together from the input as typed, so the caller has to check the numbers
// and channels first. M is the mean strain, R and Q feed the strain radius, and P/D is the tangent
// of twice the principal angle.
CRosetteTexts RosetteFormulaTexts(const CRosetteInput& in, int h1, int h2) {
  const std::string& a = in.A;
  const std::string& b = in.B;
  const std::string& c = in.C;
  std::string M, R, Q, P, D;
  if (in.Rectangular) {
    M = "(#" + a + "+#" + c + ")/2";
    R = "(#" + a + "-#" + b + ")";
    Q = "(#" + c + "-#" + b + ")";
    P = "(2*#" + b + "-#" + a + "-#" + c + ")";
    D = "(#" + a + "-#" + c + ")";
  } else {
    M = "(#" + a + "+#" + b + "+#" + c + ")/3";
    R = "(2*#" + a + "-#" + b + "-#" + c + ")";
    Q = "(#" + b + "-#" + c + ")";
    P = "(3^0.5*(#" + b + "-#" + c + "))";
    D = "(2*#" + a + "-#" + b + "-#" + c + ")";
  }
  CRosetteTexts t;
  if (in.Rectangular) {
    // With A = C = 300 and B = 200, M is 300 and R and Q are both 100, so the radius is 100 and
    // the principal strains are 400 and 200. P is then -200 and D is 0, which gives an angle of
    // 135.
    t.Strain1 = M + "+1/2^0.5*(" + R + "^2+" + Q + "^2)^0.5";
    t.Strain2 = M + "-1/2^0.5*(" + R + "^2+" + Q + "^2)^0.5";
  } else {
    t.Strain1 = M + "+(" + R + "^2/9+" + Q + "^2/3)^0.5";
    t.Strain2 = M + "-(" + R + "^2/9+" + Q + "^2/3)^0.5";
  }
  // The first two branches take D = 0, so the later ones never use a quotient with a zero divisor.
  // They pick the quadrant from the signs of P and D, and 90/PI halves the angle and converts it
  // to degrees. P = 100 and D = -100 give 90/PI*(PI-PI/4) = 67.5.
  const std::string atan = "ATAN(" + P + "/" + D + ")";
  t.Angle = "IF ((" + P + ">=0) AND (" + D + "==0))  THEN 45 ELSE IF ((" + P + "<0)  AND (" + D +
            "==0)) THEN 135 ELSE IF ((" + P + ">=0) AND (" + D + ">0))   THEN 90/PI*ABS(" + atan +
            ") ELSE IF ((" + P + ">0)  AND (" + D + "<=0))  THEN 90/PI*(PI-ABS(" + atan +
            ")) ELSE IF ((" + P + "<=0) AND (" + D + "<0))   THEN 90/PI*(PI+ABS(" + atan +
            ")) ELSE IF ((" + P + "<0)  AND (" + D + ">=0))  THEN 90/PI*(2*PI-ABS(" + atan +
            ")) ELSE 0";
  const std::string& E = in.Modulus;
  const std::string& nu = in.Poisson;
  // The stresses read the computed strain channels, not the gauges. 10^5 scales the typed modulus
  // and 10^(-06) turns micro_m/m into plain strain: 2.06, 0.3 and strains of 1000 and 0 give about
  // 226 N/mm² for Stress1.
  const std::string s1 = kv::format("%d", h1), s2 = kv::format("%d", h2);
  t.Stress1 = E + "*10^5/(1-" + nu + "^2)*" + "(#" + s1 + "+" + nu + "*#" + s2 + ")" + "*10^(-06)";
  t.Stress2 = E + "*10^05/(1-" + nu + "^2)*" + "(#" + s2 + "+" + nu + "*#" + s1 + ")" + "*10^(-06)";
  return t;
}

double RosetteStrainRange(const CKonvertierung& k, const CRosetteInput& in) {
  const int ca = leadingChannel(in.A), cb = leadingChannel(in.B), cc = leadingChannel(in.C);
  double umax = 0.0;
  constexpr std::uint64_t kBlock = 16384;
  std::vector<double> va(kBlock), vb(kBlock), vc(kBlock);
  for (const CInputfileinfo& record : k.Files) {
    // A file that cannot be opened or lacks one of the channels is passed over without a message.
    // If no file contributes, the result is 0 and the caller's minimum ranges apply.
    std::unique_ptr<CInputfile> f(CreateInputFile(CFilename(k.DataDirectory + record.GetFilename()),
                                                  record.FormatCode));
    if (!f || !f->Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true) ||
        !f->ReadHeader(0))
      continue;
    const int n = f->GetChannelCount();
    if (ca < 1 || cb < 1 || cc < 1 || ca > n || cb > n || cc > n) {
      f->Close();
      continue;
    }
    f->AllocateBuffers(nullptr, 0, 0);
    // The range's last sample does not take part.
    const std::uint64_t first = std::max<std::uint64_t>(record.StartSample, 1);
    const std::uint64_t end = std::min(record.EndSample, f->GetSampleCount(-1) + 1);
    for (std::uint64_t s = first; s < end;) {
      const std::uint64_t want = std::min(kBlock, end - s);
      // Only the samples that all three reads delivered are used, so each strain is computed from
      // values of the same instant. A count of 0 must end the loop, since s would no longer
      // advance.
      const std::uint64_t got = std::min({f->ReadChannelPhysical(ca, s, want, va.data()),
                                          f->ReadChannelPhysical(cb, s, want, vb.data()),
                                          f->ReadChannelPhysical(cc, s, want, vc.data())});
      if (got == 0) break;
      for (std::uint64_t j = 0; j < got; ++j) {
        const double ea = va[j] / 10, eb = vb[j] / 10, ec = vc[j] / 10;
        double m, r, kk;
        if (in.Rectangular) {
          m = (ea + ec) / 2;
          r = std::sqrt((ea - eb) * (ea - eb) + (eb - ec) * (eb - ec));
          kk = 0.7;
        } else {
          m = (ea + eb + ec) / 3;
          // The three pairwise differences give the radius that the text builds from R and Q,
          // apart from the rounded factor: strains of 300, 0 and 0 give 200 there and 0.47 * 424.3
          // = 199.4 here.
          r = std::sqrt((eb - ea) * (eb - ea) + (ea - ec) * (ea - ec) + (eb - ec) * (eb - ec));
          kk = 0.47;
        }
        // Both principal strains count by magnitude, so a large compression widens the range too.
        // With umax first in the list, a NaN sample cannot replace it.
        umax = std::max({umax, std::fabs(m + kk * r), std::fabs(m - kk * r)});
      }
      s += got;
    }
    f->FreeBuffers();
    f->Close();
  }
  return 10.0 * std::trunc(0.11 * umax);
}

int makeRosetteFormulas(CKonvertierung& k, const CRosetteInput& in) {
  // The angle formula multiplies ATAN by 90/PI and so needs radians.
  k.AngleMode = 0;
  double nu = 0, e = 0;
  auto fail = [](int id) {
    kv::userReport().show(kv::LoadString(id), kv::LoadString(35401), kv::MsgIcon::Error);
    return id;
  };
  if (!cleanNumber(in.Poisson, nu)) return fail(35443);
  if (!cleanNumber(in.Modulus, e)) return fail(35444);
  if (in.A.empty() || in.B.empty() || in.C.empty() || in.A == in.B || in.A == in.C || in.B == in.C)
    return fail(35463);
  const std::string gauges = in.A + "/#" + in.B + "/#" + in.C;
  const double U = RosetteStrainRange(k, in);
  // Rounds modulus times strain down to a multiple of 10 and adds 20: a modulus of 2.06 and U =
  // 1000 give 20 + 10 * 20 = 220.
  const double V = 20.0 + 10.0 * std::trunc((e / 10.0) * U * 0.1);
  // Appends one channel, fills its row and returns the output channel count, which serves as the
  // new channel's number counted from 1. Formulas is indexed from 0, hence the -1 below.
  auto add = [&](int nameId, const char* unit, double range) {
    k.OnNewChannel();
    CFormulaChannelRow& row = k.Channels.back();
    row.Name = kv::LoadString(nameId) + gauges;
    row.Unit = unit;
    row.FullScale = range;
    row.PreLoad = 0;
    return k.OutputChannelCount();
  };
  const int h1 = add(4154, "micro_m/m", std::max(10.0, U));
  const int h2 = add(4155, "micro_m/m", in.Rectangular ? std::max(1.0, U) : std::max(10.0, U));
  const int angle = add(4156, "deg", 190.0);
  const int st1 = add(4157, "N/mm²", std::max(10.0, V));
  const int st2 = add(4158, "N/mm²", std::max(10.0, V));
  const CRosetteTexts t = RosetteFormulaTexts(in, h1, h2);
  k.Formulas[static_cast<std::size_t>(h1 - 1)] = t.Strain1;
  k.Formulas[static_cast<std::size_t>(h2 - 1)] = t.Strain2;
  k.Formulas[static_cast<std::size_t>(angle - 1)] = t.Angle;
  k.Formulas[static_cast<std::size_t>(st1 - 1)] = t.Stress1;
  k.Formulas[static_cast<std::size_t>(st2 - 1)] = t.Stress2;
  return 0;
}
