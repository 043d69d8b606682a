#pragma once
// The iteration page of the road tests over a dialog stand-in and an adapter: every check of the
// page passes, the configuration is the one saved.
#include <string>

#include "RunFiles.h"
#include "core/iteration/IterationRun.h"

namespace itertest {

// The road tests' MotionSolve model: splines 11 and 12, requests 21 and 22.
inline constexpr const char* kRoadMotionSolveModel =
    "<MotionSolve>\n <Simulate analysis_type=\"Transient\" end_time=\"1\" print_interval=\"0.01\"/>\n"
    " <Reference_Spline id=\"11\" label=\"front\" num_x=\"2\">\n 0 0\n 1 0\n</Reference_Spline>\n"
    " <Reference_Spline id=\"12\" label=\"rear\" num_x=\"2\">\n 0 0\n 1 0\n</Reference_Spline>\n"
    " <Post_Request id=\"21\" comment=\"wheel_fz\"/>\n <Post_Request id=\"22\" comment=\"body\"/>\n"
    "</MotionSolve>\n";

class RoadHost final : public kv::vi::IterationHost {
 public:
  runfiles::RunContext& context;
  kv::vi::CMBS* adapter;
  RoadHost(runfiles::RunContext& c, kv::vi::CMBS* a) : context(c), adapter(a) {}
  kv::vi::ViContext& Context() override { return context; }
  kv::vi::CMBS* Adapter() override { return adapter; }
  bool ModelBeingRead() override { return false; }
  bool CheckModelChannels() override { return true; }
  std::string SaveConfigurationIfModified() override { return context.config.configFile; }
  void SetSimulateButton(bool, const std::string&) override {}
};

}  // namespace itertest
