/*
 * Turns the text lines of a cycles file into the class scheme, S-N values, Miner rule and cycles
 * that a damage sum needs. A line is trimmed, split into words and told apart by its first word: a
 * number starts a cycle, anything else names a setting. Apart from the Miner rule, settings are
 * looked up in a table whose row gives the permitted range and the setter. The first fault ends
 * the reading with a message, and what earlier lines stored stays in the caller's structure.
 * Checks that concern the finished class scheme wait until the last line is read.
 */
#include "core/general/DamageCycles.h"

#include <cmath>

#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/WholeNumber.h"

namespace {

// The loaded string serves as the format, so it may hold at most one placeholder, and that for a
// string.
std::string text(int id, const std::string& value = {}) {
  return kv::format(kv::LoadString(id).c_str(), value.c_str());
}

// What a setting's value must be.
enum class Range { Whole, Positive, Percent, Finite };

// The setters cast the double without a check of their own, so rangeFault must have accepted the
// value first. The two bounds are read for Range::Whole alone.
struct Setting {
  const char* name;
  void (*set)(DamageCyclesInput&, double);
  Range range = Range::Finite;
  int lowest = 0, highest = 0;  // of a whole number
};

// The S-N curve's values went unchecked into the damage sum: "elim 0" or "k inf" ended in a
// division by zero or an infinite sum instead of a message naming the setting.
constexpr Setting kSettings[] = {
    {"classes", [](DamageCyclesInput& d, double v) { d.classes.ClassCount = static_cast<int>(v); }, Range::Whole, 1, 65535},
    {"upper", [](DamageCyclesInput& d, double v) { d.classes.Upper = v; }},
    {"lower", [](DamageCyclesInput& d, double v) { d.classes.Lower = v; }},
    {"k", [](DamageCyclesInput& d, double v) { d.sn.k = v; }, Range::Positive},
    {"ks", [](DamageCyclesInput& d, double v) { d.sn.ks = v; }, Range::Positive},
    {"elim", [](DamageCyclesInput& d, double v) { d.sn.ELim = v; }, Range::Positive},
    {"lc", [](DamageCyclesInput& d, double v) { d.sn.LC = v; }, Range::Positive},
    {"meanstress", [](DamageCyclesInput& d, double v) { d.sn.MeanStress = static_cast<std::int16_t>(v); }, Range::Whole, 0, 2},
    {"tanaten", [](DamageCyclesInput& d, double v) { d.sn.TanaTen = v; }},
    {"tanacomp", [](DamageCyclesInput& d, double v) { d.sn.TanaComp = v; }},
    {"elimproc", [](DamageCyclesInput& d, double v) { d.sn.ELimProc = v; }, Range::Percent},
    {"modk", [](DamageCyclesInput& d, double v) { d.sn.ModK = static_cast<std::int16_t>(v); }, Range::Whole, 0, 1},
};

// The fault of a value for its setting; empty when it fits.
std::string rangeFault(const Setting& s, double v) {
  switch (s.range) {
    case Range::Whole:
      // NaN fails the comparisons and so gets the message. For "classes", 64 passes, 64.5 is
      // refused because trunc gives 64, and 65536 lies above the highest value.
      if (v >= s.lowest && v <= s.highest && v == std::trunc(v)) return {};
      return kv::format(kv::LoadString(39920).c_str(), s.lowest, s.highest);
    case Range::Positive:
      if (v > 0.0 && std::isfinite(v)) return {};
      return kv::format(kv::LoadString(65704).c_str(), s.name);
    case Range::Percent:
      if (v >= 0.0 && v <= 100.0) return {};
      return kv::format(kv::LoadString(65705).c_str(), s.name, 0.0, 100.0);
    case Range::Finite:
      if (std::isfinite(v)) return {};
      return kv::format(kv::LoadString(65706).c_str(), s.name);
  }
  return {};
}

}  // namespace

std::optional<std::string> ReadDamageCycles(const std::string& path,
                                            const std::vector<std::string>& lines,
                                            DamageCyclesInput& in) {
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const std::string line = kv::trim(lines[n]);
    if (line.empty() || line[0] == '#') continue;
    const auto words = kv::splitTokens(line, " \t");
    const auto where = [&](const std::string& what) {
      return kv::format("%s:%zu: %s: \"%s\"", path.c_str(), n + 1, what.c_str(), line.c_str());
    };
    if (words.size() != 2) return where(text(39911));
    // The second result serves both kinds of line, as the other turning point or as a setting's
    // value. It may be empty here, since a Miner rule is a word.
    const std::optional<double> first = kv::parseWhole<double>(words[0]);
    const std::optional<double> second = kv::parseWhole<double>(words[1]);
    if (first) {
      if (!second) return where(text(39912));
      // A turning point of infinity or NaN has no class and no amplitude.
      if (!std::isfinite(*first) || !std::isfinite(*second)) return where(kv::LoadString(65707));
      in.cycles.emplace_back(*first, *second);
      continue;
    }
    const std::string key = kv::toLower(words[0]);
    // Handled ahead of the table because its value is not a number and would be refused by the
    // check on `second` below.
    if (key == "miner") {
      const std::string rule = kv::toLower(words[1]);
      if (rule == "elementar") in.miner = MINER_ELEMENTARY;
      else if (rule == "original") in.miner = MINER_ORIGINAL;
      else if (rule == "modifiziert") in.miner = MINER_MODIFIED;
      else return where(text(39913));
      continue;
    }
    const Setting* setting = nullptr;
    for (const Setting& s : kSettings)
      if (key == s.name) setting = &s;
    if (!setting) return where(text(39914));
    if (!second) return where(text(39915));
    if (const std::string fault = rangeFault(*setting, *second); !fault.empty()) return where(fault);
    setting->set(in, *second);
  }
  // A "classes" line can only store 1 to 65535, so a count of 0 or less was already in `in` before
  // the reading.
  if (in.classes.ClassCount <= 0) return text(39916, path);
  // Tested after the loop because the two limits may come in either order. Equal limits would give
  // a class width of zero.
  if (!(in.classes.Upper > in.classes.Lower)) return text(39917, path);
  return std::nullopt;
}
