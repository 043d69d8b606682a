#pragma once
// Replays a fuzz corpus through its harness entry point in the normal test run.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "support/TempDir.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

inline int ReplayCorpus(const std::string& name) {
  const std::filesystem::path dir =
      std::filesystem::path(KOLVAR_FUZZ_CORPUS) / name;
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    const std::string bytes = kvtest::readBytes(e.path());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    ++n;
  }
  return n;
}
