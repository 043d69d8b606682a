#pragma once
// The files of a SIMPACK run, as texts: the input-function file (".if2") that carries the drive,
// the edit of the model database's substitution-variable file "Datei_Input.sys", the edit of the
// model's post-processing script (".qs"), the run marker, the remote start scripts, the run lists
// and the V9 end test. The adapter (Simpack.cpp) reads and writes the files; everything that
// decides what a byte is lives here, so it is tested without a solver.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kv::vi {

// A drive as the SIMPACK files need it: channel names and physical values, one vector per
// channel, all of one length.
struct DriveSignal {
  double rate = 0.0;
  std::vector<std::string> names;
  std::vector<std::vector<double>> values;
  std::size_t Samples() const { return values.empty() ? 0 : values.front().size(); }
};

// The whole ".if2" text with CR LF line ends. `onlyChannel` 0 gives every block its values; c
// (1-based) gives only block c its values and every other block zeros (the sequential mode).
std::string If2Text(const DriveSignal& drive, int onlyChannel);

// The value of "subvar.str" lines: sample count, end time and input-function file name.
struct SubstitutionValues {
  int samples = 0;
  double endTime = 0.0;
  std::string inputFunction;  // a name without folder
};
// Rewrites the three variables' lines in place; true when all three were found.
bool EditSubstitutionLines(std::vector<std::string>& lines, const SubstitutionValues& v);

// Points every "AsciiExporter.exportToFile" call's quoted file argument at "./<resultName>"
// (also when the argument stands on a following line).
void EditPostScriptLines(std::vector<std::string>& lines, const std::string& resultName);

// Text split into lines as a text-mode read gives them (LF, CR LF; no empty last line), and
// joined again with CR LF after every line.
std::vector<std::string> SplitTextLines(std::string_view text);
std::string JoinCrLf(const std::vector<std::string>& lines);

// The marker the SIMPACK side removes when a V8 run has ended.
inline constexpr std::string_view kSimpackFlagText = "KOLVAR-Lab VI running";
// The line of the SIMPACK 9 log that ends a run.
inline constexpr std::string_view kSimpackV9EndText = "Compressing SBR ... successfully finished";
bool SimpackV9LogFinished(std::string_view log);

// What the remote start script needs. Every path or name in it is single-quoted; `solverCall`,
// `batchText` and `init` are command text of the user's and go in as written.
struct SimpackScript {
  bool v9 = false;
  std::string shell = "sh";
  std::string init;
  std::string remoteFolder;   // ends in "/"
  std::string simpackFolder;  // V8: the SIMPPATH of the host
  std::string solverCall;
  std::string batchText;      // V9: appended to the solver call
  std::string scriptName;     // "<model>.qs"
  // Files of the last run the script removes before the solver starts (names in the remote
  // folder), so that a poll never takes them for this run's.
  std::vector<std::string> staleFiles;
};
inline constexpr const char* kSimpackRemoteLog = "runsimulation_out.log";
// LF line ends.
std::string SimpackRemoteScriptText(const SimpackScript& s);

// The run lists of one drive: entry i of each belongs to run i.
struct SimpackRuns {
  std::vector<std::string> inputs;   // model folder + input-function file
  std::vector<std::string> results;  // the same with "csv", every "_input" turned "_output"
};
SimpackRuns SimpackRunLists(const std::string& inputFiles, const std::string& modelFolder);
// The value of SolverOutREQFiles: lower-cased, ".if2" → ".csv", "_input" → "_output".
std::string SimpackResultNames(const std::string& inputFiles);
// The names separated by " * ".
std::vector<std::string> SplitStarList(const std::string& list);

// "%.10e" with upper-case E and the three-digit exponent of the files.
std::string SimpackNumber(double v);

}  // namespace kv::vi
