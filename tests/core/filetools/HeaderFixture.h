#pragma once
// Reading RPC III header records straight from the bytes, independently of the format class:
// 128-byte records, a 32-byte key and a 96-byte value, both padded with NUL bytes.
#include <map>
#include <string>

namespace htest {

inline std::string unpad(const std::string& s) {
  std::string t = s.substr(0, s.find('\0'));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// The records of the header blocks (NUM_HEADER_BLOCKS x 512 bytes; the first block when the
// key is missing); a key listed twice keeps its first value.
inline std::map<std::string, std::string> rpcKeys(const std::string& bytes) {
  std::map<std::string, std::string> keys;
  std::size_t end = bytes.size() < 512 ? bytes.size() : 512;
  for (std::size_t at = 0; at + 128 <= end; at += 128) {
    const std::string key = unpad(bytes.substr(at, 32));
    const std::string value = unpad(bytes.substr(at + 32, 96));
    if (key.empty()) continue;
    keys.emplace(key, value);
    if (key == "NUM_HEADER_BLOCKS") {
      const std::size_t blocks = static_cast<std::size_t>(std::stoul(value));
      end = blocks * 512 < bytes.size() ? blocks * 512 : bytes.size();
    }
  }
  return keys;
}

}  // namespace htest
