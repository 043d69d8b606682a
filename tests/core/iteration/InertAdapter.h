#pragma once
// An adapter of no solver: its nine operations do nothing, so that a test reaches what CMBS
// does itself (the remote host, the waits, the model reading of the pages) through a subclass
// that exposes it or overrides the one operation it needs.
#include <string>
#include <vector>

#include "core/iteration/Mbs.h"

namespace vitest {

class InertAdapter : public kv::vi::CMBS {
 public:
  using CMBS::CMBS;
  void PrepareModelInput(int, int) override {}
  bool ReadModelChannels(CFilename, std::vector<std::string>*) override { return false; }
  bool UpdateChannelLists(std::vector<std::string>*, std::vector<std::string>*, std::vector<::ViChannel>*,
                          std::vector<::ViChannel>*, std::vector<std::string>*) override {
    return false;
  }
  bool ReadRunSettings(CFilename, CFilename, int) override { return false; }
  bool WriteDriveToModel(CInputfile*, CXXMLFile*, int) override { return false; }
  void SetOutputFiles(CFilename) override {}
  void StartSolver(CFilename) override {}
  bool IsSolverFinished(CFilename) override { return false; }
  bool FetchResults() override { return false; }
};

}  // namespace vitest
