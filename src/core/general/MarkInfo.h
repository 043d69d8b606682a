#pragma once
// One time mark of a signal: a sample position and two free texts.
#include <cstdint>
#include <string>

struct CMarkInfo {
  std::uint64_t position = 0;
  std::string first, second;
};
