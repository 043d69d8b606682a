#include "core/iteration/AdamsFiles.h"

#include <array>
#include <cstdlib>

#include "core/general/ProcessRun.h"
#include "core/iteration/RemoteHost.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace kv::vi {

namespace {

// The units table of one reading: kinds and texts in lower case, four texts abbreviated.
struct Units {
  std::vector<std::string> kinds, texts;
  void add(std::string kind, std::string text) {
    text = kv::toLower(text);
    static const std::array<std::pair<const char*, const char*>, 4> shortForms = {
        {{"newton", "N"}, {"kilogram", "kg"}, {"millimeter", "mm"}, {"second", "sec"}}};
    for (const auto& [longForm, shortForm] : shortForms)
      if (text == longForm) text = shortForm;
    kinds.push_back(kv::toLower(kind));
    texts.push_back(std::move(text));
  }
  std::string lookup(std::string text) const {
    for (std::size_t i = 0; i < kinds.size(); ++i)
      if (kinds[i] == text) text = texts[i];
    return text;
  }
};

bool beginsComment(std::string_view raw) {
  const std::string_view t = kv::trimView(raw);
  return !t.empty() && t.front() == '!';
}

std::string upperE(std::string s) {
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

// The text up to the next quote (either kind) and the rest behind the four characters that
// follow it (closing quote, comma, blank, opening quote).
std::string takeQuoted(std::string& text) {
  const std::size_t q = text.find_first_of("'\"");
  std::string item = text.substr(0, q);
  text = q == std::string::npos || q + 4 >= text.size() ? std::string() : text.substr(q + 4);
  return item;
}

void readUnits(const std::vector<std::string>& lines, std::size_t& i, Units& units) {
  std::string line = lines[i];
  const std::size_t slash = line.find('/');
  line = line.substr(slash + 1);
  for (;;) {
    std::string text = line;
    if (!text.empty() && text.front() == ',') text = text.size() > 2 ? text.substr(2) : "";
    while (!text.empty()) {
      const std::size_t eq = text.find('=');
      if (eq == std::string::npos) break;
      const std::string kind = text.substr(0, eq > 0 ? eq - 1 : 0);
      std::string value = eq + 2 <= text.size() ? text.substr(eq + 2) : std::string();
      const std::size_t comma = value.find(',');
      if (comma != std::string::npos && comma > 0) {
        text = comma + 2 <= value.size() ? value.substr(comma + 2) : std::string();
        value = value.substr(0, comma);
      } else {
        text.clear();
      }
      units.add(kind, value);
    }
    if (++i >= lines.size()) return;
    if (beginsComment(lines[i])) return;  // consumed
    line = lines[i];
  }
}

std::string viewName(const std::string& comment) {
  const std::string lower = kv::toLower(comment);
  const std::size_t at = lower.find("adams_view_name");
  if (at == std::string::npos || at == 0) return " ";
  std::string rest = at + 17 <= lower.size() ? lower.substr(at + 17) : std::string();
  if (!rest.empty()) rest.pop_back();
  const std::size_t dot = rest.find('.', 1);
  if (dot != std::string::npos && rest.size() > 1) rest = rest.substr(rest.rfind('.') + 1);
  return rest;
}

std::string splineUnit(const std::string& line, const Units& units, bool& found) {
  const std::size_t at = line.find("UNITS =");
  found = at != std::string::npos;
  if (!found) return {};
  const std::size_t open = at + 8;
  if (open >= line.size()) return units.lookup("");
  const char quote = line[open];
  const std::size_t close = line.find(quote, open + 1);
  return units.lookup(line.substr(open + 1, close == std::string::npos ? std::string::npos
                                                                        : close - open - 1));
}

}  // namespace

std::vector<std::string> ReadAdamsModelEntries(const std::vector<std::string>& lines) {
  std::vector<std::string> entries;
  Units units;
  std::string remembered;
  std::size_t i = 0;
  while (i < lines.size()) {
    const std::string line = kv::trim(lines[i]);
    if (line.empty() || line.front() == ',') {
      ++i;
      continue;
    }
    if (line.front() == '!') {
      remembered = line;
      ++i;
      continue;
    }
    const std::size_t blank = line.find(' '), comma = line.find(',');
    const std::string head = (blank != std::string::npos && comma != std::string::npos)
                                 ? line.substr(0, std::min(blank, comma))
                                 : line;
    const std::size_t slash = head.find('/');
    if (slash == std::string::npos) {
      ++i;
      continue;
    }
    if (kv::istartsWith(line, "UNITS/")) {
      readUnits(lines, i, units);
      ++i;  // past the closing comment line
      continue;
    }
    if (kv::parseDouble(std::string_view(head).substr(slash + 1)) == 0.0) {
      ++i;
      continue;
    }
    const std::string view = viewName(remembered);
    remembered = view;
    if (kv::istartsWith(head, "SPLINE/")) {
      std::string entry = head + " " + view + " UNIT";
      std::string scan = line;
      for (;;) {
        bool found = false;
        const std::string unit = splineUnit(scan, units, found);
        if (found) entry = head + " " + view + " " + unit;
        if (++i >= lines.size()) break;
        if (beginsComment(lines[i])) {
          ++i;
          break;
        }
        scan = lines[i];
      }
      entries.push_back(entry);
      continue;
    }
    if (kv::istartsWith(head, "REQUEST/")) {
      std::vector<std::string> unitList, names;
      const std::size_t cunits = line.find("CUNITS =");
      if (cunits == std::string::npos || cunits == 0) {
        ++i;
      } else {
        int counter = 0;
        std::string scan = line;
        for (;;) {
          std::string text;
          if (kv::istartsWith(scan, "REQUEST/")) {
            const std::size_t at = scan.find("CUNITS =");
            text = at != std::string::npos && at + 10 <= scan.size() ? scan.substr(at + 10) : "";
          } else {
            text = scan.size() > 3 ? scan.substr(3) : std::string();
          }
          while (counter < 8 && !text.empty()) {
            unitList.push_back(units.lookup(takeQuoted(text)));
            ++counter;
          }
          while (counter >= 8 && counter < 16 && !text.empty()) {
            if (kv::istartsWith(text, "NAMES =")) text = text.size() > 9 ? text.substr(9) : "";
            names.push_back(takeQuoted(text));
            ++counter;
          }
          if (++i >= lines.size()) break;
          if (beginsComment(lines[i])) {
            ++i;
            break;
          }
          scan = lines[i];
        }
      }
      unitList.resize(8);
      names.resize(8);
      int k = 0;
      for (const int comp : {1, 2, 3, 5, 6, 7})
        entries.push_back(head + "/" + std::to_string(++k) + " " + names[comp] + "@" + view +
                          " " + unitList[comp]);
      continue;
    }
    entries.push_back(head + " " + view);
    ++i;
  }
  return entries;
}

void AdamsChannelLists(const std::vector<std::string>& entries, std::vector<std::string>& driveIds,
                       std::vector<std::string>& responseIds, std::vector<ViChannel>& driveHeaders,
                       std::vector<ViChannel>& responseHeaders) {
  driveIds.clear();
  responseIds.clear();
  driveHeaders.clear();
  responseHeaders.clear();
  std::string heldRequest;
  auto split = [](const std::string& s, std::size_t from, char c, std::string& part) {
    const std::size_t at = s.find(c, from);
    part = s.substr(from, at == std::string::npos ? std::string::npos : at - from);
    return at == std::string::npos ? s.size() : at + 1;
  };
  for (const std::string& e : entries) {
    const bool spline = kv::istartsWith(e, "SPLINE/");
    if (!spline && !kv::istartsWith(e, "REQUEST/")) continue;
    const std::size_t afterSlash = e.find('/') + 1;
    ViChannel ch;
    std::size_t at = split(e, afterSlash, ' ', ch.id);
    at = split(e, at, ' ', ch.name);
    ch.unit = at < e.size() ? e.substr(at) : std::string();
    ch.idNumber = std::atoi(ch.id.c_str());
    if (spline) {
      driveIds.push_back("SPLINE/" + ch.id);
      driveHeaders.push_back(ch);
    } else {
      std::string request;
      split(e, afterSlash, '/', request);
      if (request != heldRequest) {
        heldRequest = request;
        responseIds.push_back("REQUEST/" + request);
      }
      responseHeaders.push_back(ch);
    }
  }
}

std::vector<std::string> AdamsSplineLines(std::string_view firstLine, std::size_t samples,
                                          double dt, const double* values) {
  std::vector<std::string> out;
  const std::size_t comma = firstLine.find(',');
  out.emplace_back(comma != std::string_view::npos && comma > 0 ? firstLine.substr(0, comma)
                                                                 : firstLine);
  std::string line = ", X = ";
  double t = 0.0;
  for (std::size_t k = 0; k < samples; ++k) {
    line += kv::format("%.10e", t);
    t += dt;
    if (line.size() >= 61 || k + 1 == samples) {
      out.push_back(upperE(line));
      line = ", ";
    } else {
      line += ", ";
    }
  }
  line = ", Y = ";
  for (std::size_t k = 0; k < samples; ++k) {
    line += kv::format("%.5e", values ? values[k] : 0.0);
    if (k + 1 == samples) {
      out.push_back(upperE(line));
    } else if (line.size() >= 66) {
      out.push_back(upperE(line));
      line = ", ";
    } else {
      line += ", ";
    }
  }
  return out;
}

std::optional<std::vector<std::string>> WriteAdamsSplines(const std::vector<std::string>& model,
                                                          const std::vector<AdamsDriveChannel>& drive,
                                                          std::size_t samples, double dt) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < model.size()) {
    out.push_back(model[i]);
    if (model[i++].find("DATA STRUCTURES") != std::string::npos) break;
  }
  for (std::size_t found = 0; found < drive.size();) {
    if (i >= model.size() || model[i].empty()) return std::nullopt;
    const std::string& line = model[i];
    const AdamsDriveChannel* match = nullptr;
    if (line.find("SPLINE/") != std::string::npos) {
      const long id = line.size() > 7 ? std::strtol(line.c_str() + 7, nullptr, 10) : 0;
      for (const AdamsDriveChannel& c : drive)
        if (c.splineId == id) {
          match = &c;
          break;
        }
    }
    if (!match) {
      out.push_back(line);
      ++i;
      continue;
    }
    for (std::string& l : AdamsSplineLines(line, samples, dt, match->values))
      out.push_back(std::move(l));
    // The old data go; the line that closes the statement stays.
    ++i;
    while (i < model.size() && model[i].find('!') == std::string::npos &&
           model[i].find("LINEAR_EXTRAPOLATE") == std::string::npos)
      ++i;
    if (i < model.size()) out.push_back(model[i++]);
    ++found;
  }
  while (i < model.size()) {
    out.push_back(model[i]);
    if (kv::trim(model[i++]) == "END") break;
  }
  return out;
}

std::string AdamsMatrixFileName(const std::vector<std::string>& model) {
  for (const std::string& line : model) {
    if (line.find(".mtx,") == std::string::npos) continue;
    const std::size_t eq = line.find("= ");
    std::string name = eq == std::string::npos ? line : line.substr(eq + 2);
    const std::size_t mtx = name.find("mtx,");
    if (mtx != std::string::npos) name = name.substr(0, mtx + 3);
    return name;
  }
  return {};
}

int EditAdamsFileArgument(std::vector<std::string>& model, const std::string& fileName,
                          const std::string& fullPath) {
  static constexpr std::string_view key = ", FILE = ";
  const std::string upperName = kv::toUpper(fileName);
  int changed = 0;
  for (std::string& line : model) {
    const std::string upper = kv::toUpper(line);
    const bool names = upper.find(key) != std::string::npos && upper.find(upperName) != std::string::npos;
    // The statement text turns to upper case; the value of every FILE argument keeps its case
    // (file names are case-sensitive here), and the one naming the drive copy takes its path.
    std::string out;
    std::size_t pos = 0;
    for (std::size_t at = upper.find(key); at != std::string::npos; at = upper.find(key, pos)) {
      const std::size_t from = at + key.size();
      // The argument's value runs to the next argument (a comma) or the end of the line.
      std::size_t to = line.find(',', from);
      if (to == std::string::npos) to = kv::trimRight(line).size();
      if (to < from) to = from;
      const std::string value = line.substr(from, to - from);
      out += upper.substr(pos, from - pos);
      out += names && kv::toUpper(value).find(upperName) != std::string::npos ? fullPath : value;
      pos = to;
    }
    out += upper.substr(pos);
    if (out != line && names) ++changed;
    line = std::move(out);
  }
  return changed;
}

int RedirectAdamsInputLines(std::vector<std::string>& model, const std::string& oldName,
                            const std::string& newName, const std::string& folder) {
  int changed = 0;
  for (std::string& line : model) {
    if (oldName.empty() || line.find(oldName) == std::string::npos) continue;
    const std::string replaced = kv::replaceAll(line, oldName, newName);
    const std::size_t eq = replaced.find('=');
    line = (eq == std::string::npos ? std::string() : replaced.substr(0, eq + 1)) + folder + newName;
    ++changed;
  }
  return changed;
}

std::string AdamsAcfText(const std::string& modelName, double endTime, std::uint32_t steps) {
  return kv::format("%s\n\nSIM/STA\nSIMULATE/DYN, END= %f, STEPS= %.u \n", modelName.c_str(),
                    endTime, steps) +
         "STOP";
}

std::string AdamsChannelAcfText(const std::string& modelBase, int channel, double endTime,
                                std::uint32_t steps) {
  const std::string name = modelBase + kv::format("_noise_ch%d", channel);
  return kv::format("%s\n\nSIM/STA\nSIMULATE/DYN, END= %f, STEPS= %.u\nSTOP\n", name.c_str(),
                    endTime, steps);
}

std::string AdamsBatchLine(const std::string& solverCall, const std::string& acfPath) {
  // A path with a blank would reach the solver as two arguments.
  const bool quote = acfPath.find(' ') != std::string::npos;
  return "call " + solverCall + " " + (quote ? "\"" + acfPath + "\"" : acfPath) + "\n";
}

std::string AdamsRemoteScriptText(const std::string& shell, const std::string& init,
                                  const std::string& remoteFolder, const std::string& solverCall,
                                  const std::vector<AdamsRemoteRun>& runs, bool sequence,
                                  const std::vector<std::string>& staleFiles) {
  std::string out = "#!/bin/" + shell + "\n# KOLVAR-Lab remote script-file for simulating\n" +
                    init + "\ncd " + ShellQuote(remoteFolder) + "\n";
  // The last run's message and request files go first: a poll must never take them for this
  // run's.
  if (!staleFiles.empty()) {
    out += "rm -f";
    for (const std::string& f : staleFiles) out += " " + ShellQuote(f);
    out += "\n";
  }
  auto solverLine = [&](const AdamsRemoteRun& r) {
    return solverCall + " " + ShellQuote(r.acfName) + " 1>" + ShellQuote(r.logName) + " exit\n";
  };
  if (sequence) {
    for (std::size_t c = 0; c < runs.size(); ++c)
      out += kv::format("echo Simulating Channel #%i\n", static_cast<int>(c + 1)) +
             solverLine(runs[c]);
    out += "echo Exit ADAMS.";
  } else {
    for (const AdamsRemoteRun& r : runs) out += "echo Simulate...\n" + solverLine(r);
  }
  return out;
}

std::vector<std::string> AdamsSolverArgv(const std::string& solverCall, const std::string& acfPath) {
  const std::string call = kv::trim(solverCall);
  std::string program = call, params;
  const std::size_t q1 = call.find('"');
  const std::size_t q2 = q1 == std::string::npos ? q1 : call.find('"', q1 + 1);
  if (q2 != std::string::npos) {
    program = call.substr(q1 + 1, q2 - q1 - 1);
    params = call.substr(q2 + 1);
  } else if (q1 == std::string::npos && call.find(' ') != std::string::npos) {
    program = call.substr(0, call.find(' '));
    params = call.substr(call.find(' ') + 1);
  }
  std::vector<std::string> argv = {kv::trim(program)};
  for (std::string& a : SplitCommandLine(params)) argv.push_back(std::move(a));
  argv.push_back(acfPath);
  return argv;
}

std::string ToCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
    out += text[i];
  }
  return out;
}

}  // namespace kv::vi
