#pragma once
// Storage as slow as a network share's, for the files of one test: while a SlowStorage lives,
// every positional read (pread, as the HDF5 library reads its files) of a file under its folder
// takes as long as reading those bytes at its rate would, in this process and in the children
// it forks. A program that links this library takes its pread from here; reads of other files
// are not touched.
#include <cstdint>
#include <filesystem>

namespace kvtest {

class SlowStorage {
 public:
  SlowStorage(const std::filesystem::path& folder, double bytesPerSecond);
  ~SlowStorage();
  SlowStorage(const SlowStorage&) = delete;
  SlowStorage& operator=(const SlowStorage&) = delete;
  // Bytes read slowly so far in this process (not in its children).
  static std::uint64_t BytesRead();
};

}  // namespace kvtest
