/*
 * Builds the texts the SIMPACK adapter writes (drive input, remote start script) and edits the
 * lines of model files it has read. Everything works on strings in memory; reading, writing and
 * copying files is the caller's part. An edit goes through SplitTextLines, then one of the two
 * Edit functions, then JoinCrLf. The file names of a run series travel as one string separated by
 * " * ", from which SimpackRunLists makes input and result paths with matching indices.
 */
#include "core/iteration/SimpackFiles.h"

#include "core/iteration/RemoteHost.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace kv::vi {

namespace {

std::string upperE(std::string s) {
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

// The line up to and including the first "=" at or after `from`; empty without one.
std::string upToEquals(const std::string& line, std::size_t from) {
  const std::size_t eq = line.find('=', from);
  return eq == std::string::npos ? std::string() : line.substr(0, eq + 1);
}

}  // namespace

// Ten decimals and a capital E: 0.005 becomes "5.0000000000E-03".
std::string SimpackNumber(double v) { return upperE(kv::format("%.10e", v)); }

// With `onlyChannel` 0 every channel carries its signal. With c, counted from 1, only channel c
// does; the others keep their block and time steps but stay at zero, so the channel numbering is
// the same in each file of a sequential run. A written channel must hold at least n values, as
// v[k] is not checked.
std::string If2Text(const DriveSignal& drive, int onlyChannel) {
  const std::size_t n = drive.Samples();
  const int channels = static_cast<int>(drive.values.size());
  std::string out;
  // Only saves reallocations: a sample line takes about 39 characters, and the 6 leaves room for
  // the channel's header lines.
  out.reserve(static_cast<std::size_t>(channels) * (n + 6) * 40 + 200);
  out += "$SIMPACK_Input_Function_Set$ \r\n";
  out += "  1.1" + std::string(32, ' ') + "! Release \r\n";
  out += "  0" + std::string(34, ' ') + "! 0=ascii \r\n";
  out += "\r\n";
  // A rate of 0 puts every sample at time 0 instead of dividing by zero.
  const double step = drive.rate > 0 ? 1.0 / drive.rate : 0.0;
  // The zero of a channel that is not driven is always the same text.
  const std::string zero = upperE(kv::format("%.5e", 0.0));
  for (int c = 1; c <= channels; ++c) {
    out += kv::format("$I_K%i", c) + "\r\n";
    out += " 1 \r\n";
    out += " 1  0.0000000000000000E+00 \r\n";
    out += "   1.00000000000000E+00  1.00000000000000E+00 \r\n";
    std::string name = c - 1 < static_cast<int>(drive.names.size())
                           ? kv::trimRight(drive.names[static_cast<std::size_t>(c - 1)])
                           : std::string();
    if (name.empty()) name = kv::format("Kanal %i", c);
    out += "  Time" + std::string(20, ' ') + name + "\r\n";
    const bool written = onlyChannel == 0 || onlyChannel == c;
    const std::vector<double>& v = drive.values[static_cast<std::size_t>(c - 1)];
    // The time is summed sample by sample, as the solver's own files do.
    double t = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
      out += "  ";
      out += SimpackNumber(t);
      out += "  ";
      out += written ? SimpackNumber(v[k]) : zero;
      out += "\r\n";
      t += step;
    }
  }
  return out;
}

// True only when all three variables were found; lines that did match stay changed even when the
// result is false.
bool EditSubstitutionLines(std::vector<std::string>& lines, const SubstitutionValues& v) {
  bool nop = false, tEnd = false, input = false;
  for (std::string& line : lines) {
    const std::string t = kv::trim(line);
    if (t.find("subvar.str") == std::string::npos) continue;
    const std::size_t bang = t.find('!');
    const std::string comment = bang == std::string::npos ? std::string() : t.substr(bang);
    auto rebuild = [&](std::string_view name, const std::string& value, const char* gap) {
      const std::size_t at = line.find(name);
      if (at == std::string::npos) return false;
      // With 2048 samples, "subvar.str($_NoP) = '100' ! n" becomes "subvar.str($_NoP) =  '2048'  !
      // n".
      line = upToEquals(line, at) + "  " + value + gap + comment;
      return true;
    };
    // The |= calls rebuild on every line; a short-circuiting || would leave later lines of an
    // already found variable unedited.
    nop |= rebuild("$_NoP", "'" + kv::format("%d", v.samples) + "'", "  ");
    tEnd |= rebuild("$_t_end", "'" + SimpackNumber(v.endTime) + "'", "  ");
    input |= rebuild("$_Input_Function", "'\"" + v.inputFunction + "\"'", "   ");
  }
  return nop && tEnd && input;
}

void EditPostScriptLines(std::vector<std::string>& lines, const std::string& resultName) {
  static constexpr std::string_view call = "asciiexporter.exporttofile";
  bool pending = false;
  for (std::string& line : lines) {
    std::size_t from = 0;
    if (!pending) {
      from = kv::toLower(line).find(call);
      if (from == std::string::npos) continue;
    }
    // The file name may stand on a line after the call, so the search goes on until a line with a
    // quoted text turns up.
    pending = true;
    const std::size_t q1 = line.find('"', from);
    const std::size_t q2 = line.rfind('"');
    if (q1 == std::string::npos || q2 == std::string::npos || q1 >= q2) continue;
    line = kv::replaceAll(line, line.substr(q1, q2 - q1 + 1), "\"./" + resultName + "\"");
    pending = false;
  }
}

// A line break at the very end adds no empty line: "a\r\nb\n" gives "a" and "b".
std::vector<std::string> SplitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    const bool last = end == std::string_view::npos;
    if (last) end = text.size();
    std::string_view l = text.substr(start, end - start);
    if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    lines.emplace_back(l);
    start = end + 1;
  }
  return lines;
}

std::string JoinCrLf(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\r\n";
  return out;
}

bool SimpackV9LogFinished(std::string_view log) {
  for (const std::string& l : SplitTextLines(log))
    if (l.find(kSimpackV9EndText) != std::string::npos) return true;
  return false;
}

// Lines end in a bare LF, as a Unix shell expects. The V8 branch uses setenv, which needs a shell
// of the csh family.
std::string SimpackRemoteScriptText(const SimpackScript& s) {
  std::string out = "#!/bin/" + s.shell + "\n";
  out += s.v9 ? "# KOLVAR-Lab remote script-file for Simpack\n"
              : "# KOLVAR-Lab remote script-file for simulating\n";
  out += s.init + "\n";
  out += "cd " + ShellQuote(s.remoteFolder) + "\n";
  // Runs after the cd, because the names are relative to the remote folder, and before the solver
  // call, so an old result cannot pass for the new one.
  if (!s.staleFiles.empty()) {
    out += "rm -f";
    for (const std::string& f : s.staleFiles) out += " " + ShellQuote(f);
    out += "\n";
  }
  const std::string tail = " " + ShellQuote(s.scriptName) + " 1>" + ShellQuote(kSimpackRemoteLog);
  if (s.v9) {
    out += "echo Simulate...\n";
    out += s.solverCall + s.batchText + tail + "\n";
  } else {
    out += "setenv SIMPPATH " + ShellQuote(s.simpackFolder) + "\n";
    out += "echo Simulate...\n";
    out += s.solverCall + tail + "\n";
  }
  return out;
}

// An empty list gives one empty part, not none.
std::vector<std::string> SplitStarList(const std::string& list) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = list.find(" * ", start);
    if (at == std::string::npos) {
      parts.push_back(list.substr(start));
      return parts;
    }
    parts.push_back(list.substr(start, at - start));
    start = at + 3;
  }
}

SimpackRuns SimpackRunLists(const std::string& inputFiles, const std::string& modelFolder) {
  SimpackRuns runs;
  for (const std::string& name : SplitStarList(inputFiles)) {
    const std::string input = modelFolder + name;
    runs.inputs.push_back(input);
    // A dot counts as the extension only after the last separator: "D:/m.1/x_input.if2" gives
    // "D:/m.1/x_output.csv".
    const std::size_t dot = input.rfind('.');
    const std::size_t sep = input.find_last_of("/\\");
    std::string csv = (dot != std::string::npos && (sep == std::string::npos || dot > sep))
                          ? input.substr(0, dot) + ".csv"
                          : input + ".csv";
    runs.results.push_back(kv::replaceAll(csv, "_input", "_output"));
  }
  return runs;
}

// Lower-cases the whole list first, so ".IF2" matches too; the " * " separators stay.
std::string SimpackResultNames(const std::string& inputFiles) {
  return kv::replaceAll(kv::replaceAll(kv::toLower(inputFiles), ".if2", ".csv"), "_input",
                        "_output");
}

}  // namespace kv::vi
