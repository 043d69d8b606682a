// The input files of a benchmark program: in a folder of the build tree named after the program
// rather than in the temporary folder, which runs that were stopped would fill with recordings
// of gigabytes. The files are written once per run and shared by all its benchmarks; a file
// left by a stopped run is found and reused by the next one (`Reusable`), and the folder goes
// with everything in it when the program ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#ifndef KOLVAR_BENCH_DATA
#define KOLVAR_BENCH_DATA "bench-data"
#endif

namespace kvbench {

class BenchData {
 public:
  explicit BenchData(const std::string& program)
      : m_dir(std::filesystem::path(KOLVAR_BENCH_DATA) / program) {
    std::filesystem::create_directories(m_dir);
  }
  ~BenchData() {
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
  }
  BenchData(const BenchData&) = delete;
  BenchData& operator=(const BenchData&) = delete;

  const std::filesystem::path& Dir() const { return m_dir; }
  std::filesystem::path operator/(const std::string& name) const { return m_dir / name; }

  // True when `path` is there with exactly `bytes` bytes (a file cut short by a stopped run is
  // written again).
  static bool Reusable(const std::filesystem::path& path, std::uintmax_t bytes) {
    std::error_code ec;
    return std::filesystem::file_size(path, ec) == bytes && !ec;
  }

 private:
  std::filesystem::path m_dir;
};

}  // namespace kvbench
