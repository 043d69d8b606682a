/*
 * Writes channel value pairs as text, one line each below a header line, and reads them back. The
 * reader goes by line position alone and does not evaluate the number after "Nr".
 */
#include "core/general/ScaleSettings.h"

#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "platform/TextFile.h"

int WriteScaleSettings(const std::filesystem::path& file, const double* first, const double* second, int count) {
  std::string text = "Scale-Setting Vers. 1.0\r\n";
  for (int i = 1; i <= count; ++i)
    text += kv::format("Nr %02i;", i) + kv::format("%.5f", first[i - 1]) + ";" + kv::format("%.5f", second[i - 1]) +
            "\r\n";
  return kv::writeFileAtomically(file, text) ? 1 : 0;
}

int ReadScaleSettings(const std::filesystem::path& file, double* first, double* second, int max) {
  std::vector<std::string> lines;
  if (!kv::readTextLines(file, lines)) return 0;
  int m = lines.empty() ? 0 : static_cast<int>(lines.size()) - 1;
  int n = max < m ? max : m;
  int read = 0;
  for (int i = 1; read < n; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    std::size_t a = line.find(';');
    double v1 = 0, v2 = 0;
    if (a != std::string::npos) {
      std::string rest = line.substr(a + 1);
      std::size_t b = rest.find(';');
      v1 = kv::parseDouble(rest.substr(0, b));
      v2 = b == std::string::npos ? 0.0 : kv::parseDouble(rest.substr(b + 1));
    }
    // A line without a semicolon still stores 0 and 0, so later channels keep their positions.
    // With one number, as in "Nr 02;1.5", the pair is 1.5 and 0.
    first[read] = v1;
    second[read] = v2;
    ++read;
  }
  return read;
}
