#include "core/iteration/SolverSettings.h"

#include "platform/Profile.h"
#include "platform/Text.h"

namespace kv::vi {

namespace {

// Site settings: where the solvers live on the remote host.
constexpr const char* kAdamsRemoteCallDefault = "adams -c ru-standard i";
constexpr const char* kSimpackV9RemoteBatchDefault =
    "$HOME/SIMPACK-9.3/run/bin/linux64/simpack-post -s";
constexpr const char* kSimpackV9LocalBatchDefault =
    "C:\\Program Files\\SIMPACK-9.3\\run\\bin\\win64\\simpack-post.exe -s";

// A profile text, or the default when the key is missing or empty.
std::string read(Profile& p, const char* key, std::string_view fallback = {}) {
  std::string v = p.getString(kProfileSection, key);
  if (v.empty()) return std::string(fallback);
  return v;
}

void readShell(Profile& p, const char* key, SolverSettings& s) {
  s.shell = 0;  // "sh" first, the stored index then replaces it
  if (!p.hasKey(kProfileSection, key)) return;
  const std::int64_t v = p.getInt(kProfileSection, key, 0);
  s.shell = v >= 0 && v < static_cast<std::int64_t>(kShellNames.size()) ? static_cast<int>(v) : 0;
}

void write(Profile& p, const char* key, std::string_view value) {
  p.writeString(kProfileSection, key, kv::trim(value));
}

void dropPassword(Profile& p, const char* key) {
  if (p.hasKey(kProfileSection, key)) p.removeKey(kProfileSection, key);
}

}  // namespace

int SolverIndexFromName(std::string_view name) {
  for (int i = 0; i < kSolverCount; ++i)
    if (name == kSolverNames[static_cast<std::size_t>(i)]) return i;
  if (name == "Simpack (local)") return 2;
  if (name == "Simpack (remote)") return 3;
  return -1;
}

std::string SolverNameFromIndex(int index) {
  if (index < 0 || index >= kSolverCount) return std::string(kSolverNames[0]);
  return std::string(kSolverNames[static_cast<std::size_t>(index)]);
}

bool IsRemoteSolver(int index) { return index == 1 || index == 3 || index == 5; }

int FirstPollSeconds(int solverIndex) { return solverIndex == 6 || solverIndex == 7 ? 20 : 30; }

SolverFields FieldsOf(int i) {
  SolverFields f;
  if (i < 0 || i >= kSolverCount) return f;
  f.call = i != 4 && i != 5;
  f.init = i == 3;
  f.batchFile = i == 2 || i == 4 || i == 5;
  f.batchButton = i == 2 || i == 4;
  f.remoteAccess = IsRemoteSolver(i);
  f.modelFile = !IsRemoteSolver(i) || i == 1;
  f.remoteModel = IsRemoteSolver(i);
  f.database = i >= 2 && i <= 5;
  f.databaseButton = i == 2 || i == 4;
  return f;
}

void ReadSolverSettings(Profile& p, int i, SolverSettings& s) {
  Profile::Batch batch(p);
  switch (i) {
    case 0:
      s.call = read(p, "AdamsLocalSolvercall", "adams05r2");
      s.init.clear();
      s.batchFile.clear();
      s.host.clear();
      s.user.clear();
      s.remoteModelPath.clear();
      break;
    case 1:
      s.call = read(p, "AdamsRemoteSolvercall", kAdamsRemoteCallDefault);
      s.host = read(p, "AdamsRemoteHostname");
      s.user = read(p, "AdamsRemoteUsername");
      dropPassword(p, "AdamsRemotePassword");
      readShell(p, "AdamsRemoteShell", s);
      s.remoteModelPath = read(p, "AdamsRemoteModelpathremote");
      s.init.clear();
      s.batchFile.clear();
      break;
    case 2:
    case 4: {
      s.call = read(p, "SimpackLocalSolvercall", i == 2 ? "spckgui -s" : "");
      s.batchFile =
          read(p, "SimpackLocalSolverbatchfile", i == 4 ? kSimpackV9LocalBatchDefault : "");
      if (i == 2) {
        // The chosen batch file is read second, so that it is the one shown.
        std::string chosen = read(p, "SimpackLocalSelectbatchfile");
        if (!chosen.empty()) s.batchFile = chosen;
      }
      s.init.clear();
      s.host.clear();
      s.user.clear();
      s.remoteModelPath.clear();
      break;
    }
    case 3:
    case 5:
      s.call = read(p, "SimpackRemoteSolvercall", i == 3 ? "spckgui -s" : "");
      if (i == 3)
        s.init = read(p, "SimpackRemoteSolverinit", "source $HOME/SIMPACK.8716/simpack_setup");
      else
        s.init.clear();
      if (i == 5)
        s.batchFile = read(p, "SimpackRemoteSolverbatchfileV9", kSimpackV9RemoteBatchDefault);
      else
        s.batchFile.clear();
      s.host = read(p, "SimpackRemoteHostname");
      s.user = read(p, "SimpackRemoteUsername");
      dropPassword(p, "SimpackRemotePassword");
      readShell(p, "SimpackRemoteShell", s);
      s.remoteModelPath = read(p, "SimpackRemoteModelpathremote", "$HOME/model.sys");
      s.database = read(p, "SimpackRemoteDatabase");
      break;
    case 6:
      s.call = read(p, "MotionsolveLocalSolvercall", "motionsolve.bat");
      s.database = read(p, "MotionsolveLocalDatabase");
      // The host key has carried this spelling for years; profiles hold it so.
      s.host = read(p, "MotionsolveocalHostname");
      s.user = read(p, "MotionsolveLocalUsername");
      dropPassword(p, "MotionsolveLocalPassword");
      readShell(p, "MotionsolveLocalShell", s);
      s.remoteModelPath = read(p, "MotionsolveLocalModelpathremote");
      s.init.clear();
      s.batchFile.clear();
      break;
    default:
      break;
  }
}

void WriteSolverSettings(Profile& p, int i, const SolverSettings& s, std::string_view model) {
  Profile::Batch batch(p);
  const std::string shell = std::to_string(s.shell);
  switch (i) {
    case 0:
      write(p, "AdamsLocalSolvercall", s.call);
      write(p, "AdamsLocalModelfile", model);
      break;
    case 1:
      write(p, "AdamsRemoteSolvercall", s.call);
      write(p, "AdamsRemoteHostname", s.host);
      write(p, "AdamsRemoteUsername", s.user);
      write(p, "AdamsRemoteShell", shell);
      write(p, "AdamsRemoteModelfile", model);
      write(p, "AdamsRemoteModelpathremote", s.remoteModelPath);
      break;
    case 2:
    case 4:
      write(p, "SimpackLocalSolvercall", s.call);
      if (i == 2) write(p, "SimpackLocalSolverbatchfile", s.batchFile);
      write(p, "SimpackLocalSelectbatchfile", s.batchFile);
      write(p, "SimpackLocalModelfile", model);
      write(p, "SimpackLocalDatabase", s.database);
      break;
    case 3:
    case 5:
      write(p, "SimpackRemoteSolvercall", s.call);
      write(p, "SimpackRemoteSolverinit", s.init);
      write(p, i == 3 ? "SimpackRemoteSolverbatchfile" : "SimpackRemoteSolverbatchfileV9",
            s.batchFile);
      write(p, "SimpackRemoteHostname", s.host);
      write(p, "SimpackRemoteUsername", s.user);
      write(p, "SimpackRemoteShell", shell);
      write(p, "SimpackRemoteModelpathremote", s.remoteModelPath);
      write(p, "SimpackRemoteDatabase", s.database);
      break;
    case 6:
      write(p, "MotionsolveLocalSolvercall", s.call);
      write(p, "MotionsolveLocalSolverbatchfile", s.batchFile);
      write(p, "MotionsolveLocalSelectbatchfile", s.batchFile);
      write(p, "MotionsolveLocalModelfile", model);
      write(p, "MotionsolveLocalDatabase", s.database);
      break;
    default:
      break;
  }
}

std::string RemoteModelLabel(int solverIndex) {
  return solverIndex == 1 ? "Pfad der Simulation auf dem Server" : "Name des Modells auf dem Server";
}

std::string BatchFileFilter() { return "Batchdateien (*.bat)|*.bat|Alle Dateien (*.*)|*.*|"; }

std::string ModelFileFilter(int i) {
  if (i == 2 || i == 3) return "Simpackmodell (*.sys)|*.sys|Alle Dateien (*.*)|*.*|";
  if (i == 4 || i == 5) return "Simpackmodell (*.spck)|*.spck|Alle Dateien (*.*)|*.*|";
  if (i == 6) return "MotionSolve-Modell (*.xml)|*.xml|Alle Dateien (*.*)|*.*|";
  return "Adams Modell (*.adm)|*.adm|Alle Dateien (*.*)|*.*|";
}

}  // namespace kv::vi
