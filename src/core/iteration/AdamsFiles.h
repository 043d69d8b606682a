#pragma once
// The files of an ADAMS run, as texts: the reading of the model dataset (".adm") into channel
// candidates, the drive splines written into the model, the FILE references pointed at a run's
// drive files, the solver command files (".acf"), the batch lines and the remote scripts. The
// adapter (Adams.cpp) reads and writes the files; what each byte is is decided here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/iteration/ViConfig.h"

namespace kv::vi {

// The candidates of a model, one text per spline ("SPLINE/3 front_left N"), per used request
// component ("REQUEST/12/2 fz@wheel_force N") and per other statement ("PART/2 body").
std::vector<std::string> ReadAdamsModelEntries(const std::vector<std::string>& lines);

// Turns the candidates into the channel page's lists.
void AdamsChannelLists(const std::vector<std::string>& entries, std::vector<std::string>& driveIds,
                       std::vector<std::string>& responseIds, std::vector<ViChannel>& driveHeaders,
                       std::vector<ViChannel>& responseHeaders);

// The lines of one drive spline: the first line cut before its arguments, the times (summed
// steps of `dt`, "%.10e", a line ended at 61 characters) and the values ("%.5e", a line ended at
// 66 characters), without the statement's closing line.
std::vector<std::string> AdamsSplineLines(std::string_view firstLine, std::size_t samples,
                                          double dt, const double* values);

// One drive channel for the model: its spline id and its values (null: zeros).
struct AdamsDriveChannel {
  long splineId = 0;
  const double* values = nullptr;
};
// The model with its drive splines replaced: copied up to "DATA STRUCTURES", each channel's
// spline (found by id, in any order) rewritten, the old data dropped up to the line holding
// "!" or "LINEAR_EXTRAPOLATE", the rest copied up to "END". Empty when the model ends (or has
// an empty line) before every channel's spline was found.
std::optional<std::vector<std::string>> WriteAdamsSplines(const std::vector<std::string>& model,
                                                          const std::vector<AdamsDriveChannel>& drive,
                                                          std::size_t samples, double dt);

// The matrix file the model names in its first ".mtx," line; empty without one.
std::string AdamsMatrixFileName(const std::vector<std::string>& model);

// Points the ", FILE = " argument of every line that names `fileName` (compared without regard
// to case) at `fullPath`; every line of the model turns to upper case except the values of its
// FILE arguments, whose file names keep their case. The number of lines pointed at the path.
int EditAdamsFileArgument(std::vector<std::string>& model, const std::string& fileName,
                          const std::string& fullPath);
// Replaces `oldName` by `newName` (case-sensitive); a changed line becomes its text up to its
// first "=", then `folder` (with its separator) and the new name.
int RedirectAdamsInputLines(std::vector<std::string>& model, const std::string& oldName,
                            const std::string& newName, const std::string& folder);

// The command file of a single run (no line end after "STOP") and of one channel's run.
std::string AdamsAcfText(const std::string& modelName, double endTime, std::uint32_t steps);
std::string AdamsChannelAcfText(const std::string& modelBase, int channel, double endTime,
                                std::uint32_t steps);
// "call <solverCall> <acf>\n", the path in double quotes when it holds a blank.
std::string AdamsBatchLine(const std::string& solverCall, const std::string& acfPath);

// The remote script of one start. `runs` are the command files (names in the remote folder)
// with the log each one writes; `sequence` gives the per-channel form that runs them in turn.
struct AdamsRemoteRun {
  std::string acfName;
  std::string logName;
};
std::string AdamsRemoteScriptText(const std::string& shell, const std::string& init,
                                  const std::string& remoteFolder, const std::string& solverCall,
                                  const std::vector<AdamsRemoteRun>& runs, bool sequence,
                                  const std::vector<std::string>& staleFiles = {});

// The program and the parameters of a local solver call for the command file.
std::vector<std::string> AdamsSolverArgv(const std::string& solverCall, const std::string& acfPath);

// "\n" → "\r\n" (a message file fetched from the host; lines already ending in CR LF stay).
std::string ToCrLf(std::string_view text);

}  // namespace kv::vi
