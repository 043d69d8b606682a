#pragma once
// The time flags an RPC header carries, as marks of the time plot: "NUM_TIME_FLAGS" says how
// many, "EVENT_ID.FLAG_<i>" holds flag i as up to three numbers (position, two texts).
#include <functional>
#include <string>
#include <vector>

#include "core/general/MarkInfo.h"

// `header` answers a header key ("" for a missing one). A missing number gives "#".
std::vector<CMarkInfo> EventFlagMarks(const std::function<std::string(const std::string&)>& header);
