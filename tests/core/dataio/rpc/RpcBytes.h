#pragma once
// RPC III files made byte by byte from the public layout: 128-byte records (32 bytes of key,
// 96 of value, NUL padded), four to a 512-byte block, then the data. Nothing here uses the
// program's own writer.
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace rpctest {

using Records = std::vector<std::pair<std::string, std::string>>;

inline std::string record(const std::string& key, const std::string& value) {
  std::string r(128, '\0');
  std::memcpy(r.data(), key.data(), std::min<std::size_t>(key.size(), 32));
  std::memcpy(r.data() + 32, value.data(), std::min<std::size_t>(value.size(), 96));
  return r;
}

// The header of the given records padded with empty records to whole blocks; a
// NUM_HEADER_BLOCKS value "*" becomes the block count the records need.
inline std::string header(const Records& records) {
  std::string h;
  const std::string blocks = std::to_string((records.size() * 128 + 511) / 512);
  for (const auto& [k, v] : records) h += record(k, k == "NUM_HEADER_BLOCKS" && v == "*" ? blocks : v);
  while (h.size() % 512) h += std::string(128, '\0');
  return h;
}

template <typename T>
void put(std::string& bytes, T v) {
  char b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));
  bytes.append(b, sizeof(T));
}

template <typename T>
T get(const std::string& bytes, std::size_t at) {
  T v{};
  std::memcpy(&v, bytes.data() + at, sizeof(T));
  return v;
}

// Group-wise data: for each group, channel 1's ppg values, then channel 2's, ...;
// value(c, s) gives sample s (1-based) of channel c; samples beyond `samples` are 0.
template <typename T, typename F>
std::string groups(int channels, int ppg, std::uint64_t samples, std::uint64_t groupCount, F value) {
  std::string d;
  for (std::uint64_t g = 0; g < groupCount; ++g)
    for (int c = 1; c <= channels; ++c)
      for (int k = 0; k < ppg; ++k) {
        const std::uint64_t s = g * static_cast<std::uint64_t>(ppg) + static_cast<std::uint64_t>(k) + 1;
        put<T>(d, s <= samples ? static_cast<T>(value(c, s)) : T{});
      }
  return d;
}

}  // namespace rpctest
