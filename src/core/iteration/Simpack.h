#pragma once
// CSimpack: the SIMPACK adapter of the solver interface (indices 2 to 5).
#include <string>

#include "core/iteration/Mbs.h"

namespace kv::vi {

// The profile key of the SIMPACK 8 folder on the remote host (the V8 script's SIMPPATH) and
// its default.
inline constexpr const char* kSimpackPathKey = "SimpackRemoteSimpPath";
inline constexpr const char* kSimpackPathDefault = "/opt/simpack/8900/linux64";

class CSimpack final : public CMBS {
 public:
  CSimpack(ViContext& context, int solverIndex);

  void PrepareModelInput(int runIndex, int sampleCount) override;
  bool ReadModelChannels(CFilename, std::vector<std::string>*) override { return true; }
  bool UpdateChannelLists(std::vector<std::string>*, std::vector<std::string>*,
                          std::vector<ViChannel>*, std::vector<ViChannel>*,
                          std::vector<std::string>*) override {
    return true;
  }
  bool ReadRunSettings(CFilename configFile, CFilename driveFile, int kindOfDrive) override;
  bool WriteDriveToModel(CInputfile* drive, CXXMLFile* config, int kindOfDrive) override;
  void SetOutputFiles(CFilename configFile) override;
  void StartSolver(CFilename configFile) override;
  bool IsSolverFinished(CFilename logFile) override;
  bool FetchResults() override;

 private:
  enum class Marker { Running, Finished, Unknown };
  bool Remote() const;
  bool V9() const;
  std::string ModelFolder() const;
  std::string RemoteFolder() const;
  std::string LocalDatabase();
  std::string RemoteDatabase();
  void ReadRemoteSettings();
  void Fail(const std::string& text, const std::string& caption);
  // Remote copies that tell the user when they fail (a fetch also when the file is absent and
  // `absentIsFailure`).
  bool Fetch(const std::string& remote, const std::string& local, bool absentIsFailure);
  bool Send(const std::string& local, const std::string& remote);
  Marker TestMarker();
  bool Poll();
  bool Advance();
  bool Collect();

  bool m_prepared = false;  // the last PrepareModelInput wrote both files
};

}  // namespace kv::vi
