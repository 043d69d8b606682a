/*
 * Builds test input as plain strings: one set of functions gives header text whose lines end in
 * LF, the other copies values to and from raw bytes. A test joins one global header with channel
 * headers and writes the result next to a data file made with append. The bytes keep the host's
 * order.
 */
#pragma once
// Hand-made DIAdem-style headers and little-endian value bytes for the format tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace diademtest {

template <typename T>
void append(std::string& out, T v) {
  char b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));
  out.append(b, sizeof(T));
}

// The caller must make sure that offset + sizeof(T) lies within bytes; memcpy permits any
// alignment.
template <typename T>
T at(const std::string& bytes, std::size_t offset) {
  T v{};
  std::memcpy(&v, bytes.data() + offset, sizeof(T));
  return v;
}

inline std::string globalHeader(const std::string& keys = "  1,WINDOWS\n112,High -> Low\n") {
  return "DIAEXTENDED  {@:ENGLISH\n#BEGINGLOBALHEADER\n" + keys + "#ENDGLOBALHEADER\n";
}

inline std::string implicitTime(double step, unsigned count) {
  return "#BEGINCHANNELHEADER\n200,Time\n210,IMPLICIT\n220," + std::to_string(count) +
         "\n240,0\n241," + std::to_string(step) + "\n#ENDCHANNELHEADER\n";
}

struct ExplicitChannel {
  std::string name = "Kanal";
  std::string file = "DATA.I16";
  std::string storage = "CHANNEL";
  std::string type = "INT16";
  unsigned count = 0;
  unsigned first = 1;
  std::string offset = "0";
  std::string factor = "1";
  // Placed after the regular keys, so a repeated key comes later than the default one.
  std::string extra;  // further key lines
};

inline std::string explicitChannel(const ExplicitChannel& c) {
  return "#BEGINCHANNELHEADER\n200," + c.name + "\n202,N\n210,EXPLICIT\n211," + c.file + "\n213," +
         c.storage + "\n214," + c.type + "\n220," + std::to_string(c.count) + "\n221," +
         std::to_string(c.first) + "\n240," + c.offset + "\n241," + c.factor + "\n" + c.extra +
         "#ENDCHANNELHEADER\n";
}

}  // namespace diademtest
