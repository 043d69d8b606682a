/*
 * Pure helpers that turn pass numbers, rig header values and trend lines into file names, display
 * texts and plans; no data file is opened or removed here. The name functions build on each other:
 * splitName cuts a name, PassFileName inserts the pass, ResultBaseName derives the base of a
 * counting result. PlanThinning writes names with them and IsPassFileOf recognises the same
 * patterns, so a change to one naming pattern has to be made in both. The status and passes
 * functions fill plain view structs, taking some of their format strings from the string table. No
 * state is kept between calls.
 */
#include "core/flextest/FlexRules.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"

namespace flex {

std::string FormatPassSuffix(int pass) { return kv::format("_%04i", pass); }

std::string FormatMinSec(double seconds) {
  // Beyond what whole minutes can count (no rig runs that long) the text is the same dash.
  if (!std::isfinite(seconds) || std::fabs(seconds) >= 1e15) return "–";
  // The cast cuts the fraction off, so 119.9 s gives 1 minute and a rest of 59 and never shows 60
  // seconds. The limit above keeps the value within long long.
  const long long minutes = static_cast<long long>(seconds / 60.0);
  const long long rest = static_cast<long long>(seconds - 60.0 * static_cast<double>(minutes));
  return kv::format("%02lld:%02lld", minutes, rest);
}

std::string NamePart(const std::string& path) {
  const std::size_t at = path.find_last_of("/\\");
  return at == std::string::npos ? path : path.substr(at + 1);
}

namespace {

// Stem and extension (with its dot) of a name; a dot at the start does not count.
void splitName(const std::string& name, std::string& stem, std::string& ext) {
  // The last dot decides: "a.b.rsp" gives "a.b" and ".rsp", while ".rsp" is all stem.
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) {
    stem = name;
    ext.clear();
  } else {
    stem = name.substr(0, dot);
    ext = name.substr(dot);
  }
}

}  // namespace

std::string PassFileName(const std::string& fileName, int pass, const std::string& infix) {
  std::string stem, ext;
  splitName(NamePart(fileName), stem, ext);
  return stem + FormatPassSuffix(pass) + infix + ext;
}

// No folder is stripped here, so a dot in a folder name could be taken for the extension's;
// PlanThinning passes names from PassFileName, which carry no folder.
std::string ResultBaseName(const std::string& fileName) {
  std::string stem, ext;
  splitName(fileName, stem, ext);
  return ext.empty() ? stem : stem + "_" + ext.substr(1);
}

// Reads the candidate from left to right: stem and "_", an optional minus with the digits, then a
// remainder that must match one known ending completely. For "Data.rsp", "data_0007_last_rsp.rai"
// leaves "_LAST_RSP.RAI" after the digits and is accepted with pass 7; "data_0007.rsp.bak" leaves
// ".RSP.BAK" and is refused.
bool IsPassFileOf(const std::string& fileName, const std::string& candidate, int* pass) {
  std::string stem, ext;
  splitName(kv::toUpper(NamePart(fileName)), stem, ext);
  const std::string c = kv::toUpper(NamePart(candidate));
  const std::string prefix = stem + "_";
  if (c.size() <= prefix.size() || c.compare(0, prefix.size(), prefix) != 0) return false;
  std::size_t at = prefix.size();
  // The minus counts towards the four characters, as "%04i" writes -3 as "-003".
  if (c[at] == '-') ++at;
  const std::size_t digits = at;
  while (at < c.size() && c[at] >= '0' && c[at] <= '9') ++at;
  // "_%04i" gives at least four characters after the "_".
  if (at == digits || at - prefix.size() < 4) return false;
  const std::string rest = c.substr(at);
  const std::string base = ext.empty() ? std::string() : "_" + ext.substr(1);
  // The pass copy and its temporary, the working copy, the filtered copy and its settings, and
  // the counting result with its companion of each.
  for (const std::string& r : {ext, ext + ".PART", "_LAST" + ext, "F" + ext, std::string("F.FIL"),
                               base + ".RAI", base + ".EKO", "_LAST" + base + ".RAI", "_LAST" + base + ".EKO",
                               "F" + base + ".RAI", "F" + base + ".EKO"})
    if (rest == r) {
      if (pass) {
        // Up to nine characters, sign included, fit an int; a longer number is reported as INT_MAX
        // because atoi has no defined result on overflow.
        const std::string number = c.substr(prefix.size(), at - prefix.size());
        *pass = number.size() > 9 ? INT_MAX : std::atoi(number.c_str());
      }
      return true;
    }
  return false;
}

bool IsExcludedName(const std::string& name) {
  const std::string upper = kv::toUpper(name);
  for (const char* part : {".LOG", ".FML", ".RAI", ".EKO", ".PRJ"})
    if (upper.find(part) != std::string::npos) return true;
  return false;
}

// The codes follow the Windows directory change actions, FILE_ACTION_ADDED (1) to
// FILE_ACTION_RENAMED_NEW_NAME (5). An unknown code gives an empty string, not null.
const char* ActionText(int action) {
  switch (action) {
    case 1: return " The file was added to the directory ";
    case 2: return " The file was removed from the directory ";
    case 3: return " The file was modified. Change of time stamp or attributes ";
    case 4: return " The file was renamed and this is the old name ";
    case 5: return " The file was renamed and this is the new name ";
    default: return "";
  }
}

Frames ParseFrames(const std::string& value) {
  Frames f;
  const std::size_t colon = value.find(':');
  if (colon == std::string::npos) {
    f.planned = std::atoll(value.c_str());
    return f;
  }
  // "512:2048" gives done 512 and planned 2048, so the file is on hold; "2048:2048" is complete
  // and is not.
  const long long done = std::atoll(value.substr(0, colon).c_str());
  f.planned = std::atoll(value.c_str() + colon + 1);
  f.onHold = done < f.planned;
  return f;
}

TrendCount CountTrendPasses(std::istream& in, const std::function<void(std::uint64_t)>* progress) {
  TrendCount c;
  std::string line;
  std::uint64_t read = 0;
  auto next = [&]() -> bool {
    if (!std::getline(in, line)) return false;
    // getline drops the line feed, so one byte is added back; a carriage return is still in the
    // line at this point and is counted too.
    read += line.size() + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
  };
  while (next()) {
    const std::string upper = kv::toUpper(line);
    if (upper.find("STATISTISCHE") != std::string::npos || upper.find("STATICAL") != std::string::npos) {
      c.headingFound = true;
      break;
    }
  }
  if (!c.headingFound) return c;
  for (int skip = 0; skip < 2; ++skip) {
    // A file that ends within the two skipped lines gives no passes but keeps headingFound set,
    // which tells it apart from a file without the heading.
    if (!next()) return c;
    if (progress && *progress) (*progress)(read);
  }
  while (next()) {
    // The search starts at the second character, so a line beginning with "*" still counts unless
    // another star follows. An empty line counts as a pass as well.
    if (line.size() < 2 || line.find('*', 1) == std::string::npos) ++c.passes;
    if (progress && *progress) (*progress)(read);
  }
  return c;
}

FileStatusView FileStatusFor(const std::string& file, std::uint64_t present, std::uint64_t planned,
                             double rate, std::int64_t elapsed, std::int64_t stopTime) {
  FileStatusView v;
  const std::string shortName = NamePart(file);
  // A NaN rate fails the comparison and is treated as unknown, so the divisions below never see
  // zero or NaN.
  const bool rateKnown = rate > 0.0 && std::isfinite(rate);
  v.durationKnown = rateKnown && planned > 0;
  const double duration = v.durationKnown ? static_cast<double>(planned) / rate : 0.0;
  v.presentSeconds = rateKnown ? static_cast<double>(present) / rate : 0.0;
  std::string status;
  if (!v.durationKnown) {
    // No rate or no planned length: there is no duration to compare with.
    status = "\n" + kv::format(kv::LoadString(65600).c_str(),
                               (rateKnown ? FormatMinSec(v.presentSeconds) : std::string("–")).c_str(), "–");
  } else if (static_cast<double>(elapsed) > 1.1 * duration) {
    // A recording's rate can make the duration tiny against the elapsed time: the count stops at
    // the largest one it can hold.
    const double ratio = static_cast<double>(elapsed) / duration;
    // Counts the started repeats: 250 s elapsed against a duration of 100 s gives 2 + 1 = 3.
    const long long repeats =
        ratio < 9.0e18 ? static_cast<long long>(ratio) + 1 : std::numeric_limits<long long>::max();
    // The table entry is the format string itself; its placeholders must take a long long and two
    // doubles in this order.
    status = kv::format(kv::LoadString(64805).c_str(), repeats, v.presentSeconds, duration);
  } else {
    status = "\n" + kv::format(kv::LoadString(65600).c_str(), FormatMinSec(v.presentSeconds).c_str(),
                               FormatMinSec(duration).c_str());
  }
  v.text = shortName + status;
  if (v.durationKnown) {
    // Converting a double beyond int's range is undefined, so the duration is capped first; the
    // position is held to the same top when more data is present than planned.
    const double top = std::min(duration, static_cast<double>(std::numeric_limits<int>::max()));
    v.barMaximum = static_cast<int>(top);
    v.barPosition = static_cast<int>(std::min(v.presentSeconds, top));
  }
  if (stopTime >= 0)
    v.text += kv::LoadString(39849) + kv::formatLocalTime(stopTime, " seit %d.%m.%y - %H:%M:%S!!\n");
  return v;
}

PassesView PassesFor(int done, int target, double passDuration) {
  PassesView v;
  v.passes = kv::format(kv::LoadString(64806).c_str(), done, target);
  v.hours = kv::format(kv::LoadString(64807).c_str(), done * passDuration / 3600.0, target * passDuration / 3600.0);
  if (target <= 0) {
    // No target: no share of it to show.
    v.percent = "– %";
    v.barMaximum = 100;
    v.barPosition = 0;
    return v;
  }
  const double share = static_cast<double>(done) / target;
  v.percent = kv::format("%.2f %%", share * 100.0);
  // Pass counts come from the rig's files: a count far beyond the target still gives a bar.
  const auto bar = [](double x) {
    return static_cast<int>(std::clamp(x, 0.0, static_cast<double>(std::numeric_limits<int>::max())));
  };
  // The range grows in whole hundreds to keep the bar inside it: 40 % shows 40 of 100, 150 % shows
  // 150 of 200, and exactly 100 % already shows 100 of 200.
  v.barMaximum = bar(100.0 * std::floor(share + 1.0));
  v.barPosition = bar(share * 100.0);
  return v;
}

std::vector<ThinStep> PlanThinning(const std::vector<std::string>& fileNames,
                                   const std::vector<int>& passNo, int saveEachXth, bool filtered) {
  // Keeps the modulo below from dividing by zero; with 1, each pass is a multiple and nothing
  // takes the first branch.
  const int x = saveEachXth < 1 ? 1 : saveEachXth;
  std::vector<ThinStep> plan;
  int p = 0;
  // p is captured by reference, so it must be set before del is called; each step then carries the
  // pass of the current round.
  auto del = [&plan, &p](std::string n) { plan.push_back({ThinStep::Delete, std::move(n), p}); };
  // Starting at 3 leaves a file's newest pass and the two before it alone. With pass 20 and x = 5
  // the rounds cover passes 17 down to 8: 15 and 10 are archived, the others deleted.
  for (int k = 3; k <= 12; ++k) {
    for (std::size_t f = 0; f < fileNames.size() && f < passNo.size(); ++f) {
      const std::string& name = fileNames[f];
      const int P = passNo[f];
      p = P - k;
      const std::string copy = PassFileName(name, p);
      const std::string last = PassFileName(name, p, "_last");
      if (P > k && p % x != 0) {
        del(copy);
        std::string counted = copy;
        if (filtered) {
          std::string stem, ext;
          splitName(NamePart(name), stem, ext);
          del(stem + FormatPassSuffix(p) + "F.FIL");
          // With filtering, the counting results to delete are those named after the "F" copy, for
          // example "Data_0017F_rsp.RAI".
          counted = PassFileName(name, p, "F");
          del(counted);
        }
        const std::string r = ResultBaseName(counted);
        del(r + ".RAI");
        del(r + ".EKO");
        del(last);
        del(ResultBaseName(last) + ".RAI");
        del(ResultBaseName(last) + ".EKO");
      } else if (p % x == 0) {
        // Only the pass copy is kept; its counting results and the working copy with its results
        // are still deleted. Pass 0 is a multiple of any x and lands here too.
        plan.push_back({ThinStep::Archive, copy, p});
        del(ResultBaseName(copy) + ".EKO");
        del(ResultBaseName(copy) + ".RAI");
        del(last);
        del(ResultBaseName(last) + ".RAI");
        del(ResultBaseName(last) + ".EKO");
      }
    }
  }
  return plan;
}

std::string WithoutStatusRow(const std::string& table, int pass) { return WithoutStatusRow(table, pass, 0); }

std::string WithoutStatusRow(const std::string& table, int pass, int kept) {
  std::string out;
  std::size_t at = 0;
  bool first = true;
  while (at < table.size()) {
    std::size_t nl = table.find('\n', at);
    // The line feed stays with its row, so the kept rows are joined again byte for byte, including
    // a last row without one.
    const std::size_t end = nl == std::string::npos ? table.size() : nl + 1;
    const std::string line = table.substr(at, end - at);
    at = end;
    if (!first) {
      const std::vector<std::string> f = kv::split(line, '\t');
      if (f.size() > 2) {
        // Only a field that is the number itself: "REF", words and empty fields stay.
        const std::string p = kv::trim(f[2]);
        char* end = nullptr;
        const long long n = p.empty() ? 0 : std::strtoll(p.c_str(), &end, 10);
        // The order of the tests matters: kept is counted down only for rows whose number equals
        // the pass. With pass 0 and kept 2, the first two rows of pass 0 stay and later ones are
        // dropped, while "REF" rows use up nothing.
        if (!p.empty() && end && *end == '\0' && n == pass && kept-- <= 0) continue;
      }
    }
    first = false;
    out += line;
  }
  return out;
}

}  // namespace flex
