#pragma once
// The solver choice of the drive iteration: the list texts and their indices, which fields of
// the settings page each solver uses, and the profile keys (section "Virtual_Iteration") that
// remember the fields per solver.
//
// The remote password is not kept anywhere: remote hosts are reached by key, so no password
// key is read into a field or written, and one left in the profile by an older version is
// removed when the settings of its solver are read.
#include <array>
#include <string>
#include <string_view>

namespace kv {
class Profile;
}

namespace kv::vi {

inline constexpr int kSolverCount = 7;
inline constexpr std::array<std::string_view, kSolverCount> kSolverNames = {
    "Adams (local)",      "Adams (remote)",      "Simpack V8 (local)", "Simpack V8 (remote)",
    "Simpack V9 (local)", "Simpack V9 (remote)", "MotionSolve (local)"};
inline constexpr std::array<std::string_view, 3> kShellNames = {"sh", "tcsh", "ksh"};
inline constexpr const char* kProfileSection = "Virtual_Iteration";

// The list text's index; the older "Simpack (local)"/"Simpack (remote)" give the V8 entries;
// any other text -1.
int SolverIndexFromName(std::string_view name);
// The index's text; every other index gives "Adams (local)".
std::string SolverNameFromIndex(int index);
bool IsRemoteSolver(int index);
// The first poll of a run comes after this many seconds (MotionSolve answers sooner).
int FirstPollSeconds(int solverIndex);
inline constexpr int kPollSeconds = 20;

// The fields of the settings page a solver uses.
struct SolverFields {
  bool call = false;
  bool init = false;
  bool batchFile = false;
  bool batchButton = false;
  bool remoteAccess = false;  // host, user, password, shell
  bool modelFile = false;     // field and its button
  bool remoteModel = false;
  bool database = false;
  bool databaseButton = false;
};
SolverFields FieldsOf(int solverIndex);

// What the settings page shows for the chosen solver (the model file is the dialog's).
struct SolverSettings {
  std::string call;
  std::string init;
  std::string batchFile;
  std::string database;
  std::string host;
  std::string user;
  int shell = -1;  // 0 "sh", 1 "tcsh", 2 "ksh", -1 none
  std::string remoteModelPath;
  bool operator==(const SolverSettings&) const = default;
};

// Fills the fields of the solver from the profile, with the defaults of missing keys; the
// fields the solver does not take from the profile are emptied or keep their text as the page
// does (the database of the local SIMPACK versions keeps its text).
void ReadSolverSettings(Profile& profile, int solverIndex, SolverSettings& s);
// Writes the solver's fields back, trimmed; `modelFile` goes into the solver's model key.
void WriteSolverSettings(Profile& profile, int solverIndex, const SolverSettings& s,
                         std::string_view modelFile);

// The label of the remote model field.
std::string RemoteModelLabel(int solverIndex);

// The file-dialog filter of the model file for a solver.
std::string ModelFileFilter(int solverIndex);
// The file-dialog filter of the batch-file button.
std::string BatchFileFilter();

}  // namespace kv::vi
