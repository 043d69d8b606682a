#pragma once
// A small project of LURAN files for the multiaxial tests, the combinations computed
// independently of the program (weights listed by hand), and a rainflow reference by the
// three-point rule of ASTM E1049-85 over a history closed at its absolute minimum.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../services/LuranFixture.h"
#include "core/counting/MultiaxialCounting.h"
#include "core/general/ChannelCombinations.h"
#include "core/general/Abort.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace mxtest {

using Signal = std::vector<double>;
using Sample = std::function<double(std::uint64_t, int)>;

struct Project {
  kvtest::TempDir dir;
  CMultiaxialProject p;
  kv::ScriptedProgressSink sink;
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scoped{report};
  CAbort progress{sink, report};

  Project() {
    p.projectDirectory = dir.path().string() + "/";
    p.documentPath = (dir / "project.PRJ").string();
    p.classCount = 64;
    p.objectText = "Object";
    p.titleText = "Title";
    p.damageSettings.Flags = 0x82;  // Miner elementary on the time data
  }

  // A LURAN file of n channels (float samples unless told), range +-5000; the record
  // evaluates samples first..last.
  void addFile(const std::string& name, int n, std::uint64_t samples, const Sample& value,
               std::uint64_t first = 1, std::uint64_t last = 0, int dataType = 2) {
    svctest::writeLuran(dir / name, n, samples, value, dataType, [](int) { return 5000.0; });
    CInputfileinfo r;
    r.FileName = name;
    r.Description = "Text " + name;
    r.FormatCode = 100;
    r.FileKind = 2;
    r.StartSample = first;
    r.EndSample = last ? last : samples;
    r.SampleCount = samples;
    r.SampleRate = 100.0;
    r.ChannelCount = n;
    p.files.push_back(r);
  }

  std::filesystem::path path(const std::string& name) const { return dir / name; }
};

// The combination of the listed channels of a project's files at one order, with its run.
struct Combination {
  WeightTable table;
  std::vector<int> map;
  std::vector<int> listA, listB;
  unsigned w = 0;
  RangeTable mx, mn;
  std::unique_ptr<CRain_Multi> multi;

  Combination(Project& pr, std::vector<int> a, std::vector<int> b, int order, double margin, int keep)
      : listA(std::move(a)), listB(std::move(b)) {
    w = static_cast<unsigned>(
        BuildChannelCombinations(nullptr, table, &map, static_cast<int>(listA.size()) - 1, order));
    const std::size_t columns = w + (keep && listB.size() > 1 ? listB.size() - 1 : 0);
    mx = MakeRangeTable(pr.p.files.size(), columns);
    mn = MakeRangeTable(pr.p.files.size(), columns);
    multi = std::make_unique<CRain_Multi>(pr.p, &pr.progress, table, map, listA, listB, w, margin, keep);
  }
  // The range scan and the combined files.
  bool combineAll() {
    return multi->ScanChannelRanges(mx, mn) == 1 &&
           multi->WriteCombinedFiles(mx, mn, "Berechne Kombinationen") == 1;
  }
};

// Physical samples of channel c of a LURAN file.
inline Signal readChannel(const std::filesystem::path& rms, int c) { return svctest::channel(rms, c); }

// A combination of the listed channels: y[s] = sum over positions of weight * x[channel].
inline Signal combine(const std::vector<Signal>& positions, const std::vector<double>& weights) {
  Signal y(positions.front().size(), 0.0);
  for (std::size_t h = 0; h < positions.size(); ++h)
    for (std::size_t s = 0; s < y.size(); ++s) y[s] += weights[h] * positions[h][s];
  return y;
}

// The closed cycles of a history counted as one loop from its absolute minimum (three-point
// rule on the reversals), each as (earlier point, later point).
inline std::vector<std::pair<double, double>> astmCycles(const Signal& x) {
  if (x.empty()) return {};
  const auto m = std::min_element(x.begin(), x.end()) - x.begin();
  Signal loop(x.begin() + m, x.end());
  loop.insert(loop.end(), x.begin(), x.begin() + m);
  loop.push_back(x[static_cast<std::size_t>(m)]);
  Signal peaks;
  for (double v : loop) {
    if (!peaks.empty() && v == peaks.back()) continue;
    const std::size_t k = peaks.size();
    if (k >= 2 && (v - peaks[k - 1]) * (peaks[k - 1] - peaks[k - 2]) > 0)
      peaks[k - 1] = v;  // still rising or falling: the reversal moves on
    else
      peaks.push_back(v);
  }
  std::vector<std::pair<double, double>> cycles;
  Signal stack;
  for (double v : peaks) {
    stack.push_back(v);
    for (std::size_t k = stack.size(); k >= 3; k = stack.size()) {
      const double newer = std::fabs(stack[k - 1] - stack[k - 2]);
      const double older = std::fabs(stack[k - 2] - stack[k - 3]);
      if (newer < older) break;
      cycles.emplace_back(stack[k - 3], stack[k - 2]);
      stack.erase(stack.end() - 3, stack.end() - 1);
    }
  }
  return cycles;
}

// Miner elementary with a Basquin line and no mean-stress correction.
inline double minerDamage(const Signal& x, double sd, double nd, double k) {
  double d = 0.0;
  for (auto [a, b] : astmCycles(x)) d += std::pow(std::fabs(a - b) / 2.0 / sd, k) / nd;
  return d;
}

inline double equivalentAmplitude(double damage, double sd, double nd, double k) {
  return sd * std::pow(damage * nd / 200000.0, 1.0 / k);
}

// Lines of a text file written with CR LF.
inline std::vector<std::string> textLines(const std::filesystem::path& file) {
  const std::string bytes = kvtest::readBytes(file);
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(bytes.substr(at, end - at));
  if (at < bytes.size()) lines.push_back(bytes.substr(at));
  return lines;
}

inline std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t at = 0;
  for (std::size_t t; (t = line.find('\t', at)) != std::string::npos; at = t + 1)
    fields.push_back(line.substr(at, t - at));
  fields.push_back(line.substr(at));
  return fields;
}

}  // namespace mxtest
