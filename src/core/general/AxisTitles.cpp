/*
 * Computes plot axis limits, stacks title lines and maps file names to picture encoders, keeping
 * no state between calls. Both title functions go through one helper that compares a new line with
 * the title's last line only. The encoder lookup first turns the extension into a MIME type, then
 * searches the caller's list for it.
 */
#include "core/general/AxisTitles.h"

#include <cmath>

#include "platform/Text.h"

int NiceAxisRange(double minimum, double maximum, double& lower, double& upper) {
  double span = maximum - minimum;
  // Also true for reversed bounds. Without a positive span the logarithm below has no usable
  // argument.
  if (!(span > 0.0)) {
    span = std::max(std::abs(minimum), std::abs(maximum));
    if (span == 0.0) span = 1.0;
  }
  const double e = span / 9.0 / 1.01;
  const double f = std::log10(e);
  const double g = std::pow(10.0, f >= 0.0 ? std::trunc(f) : std::trunc(f - 1.0));
  const double h = std::abs(e / g);
  // For 0 to 100, e is about 11.0, g is 10 and h is 1.1, so the step is 20, the upper limit 120
  // and the result 6.
  const double mantissa = h <= 1.0 ? 1.0 : h <= 2.0 ? 2.0 : h <= 5.0 ? 5.0 : 10.0;
  const double s = mantissa * g;
  if (minimum == 0.0)
    lower = 0.0;
  else if (minimum < 0.0)
    lower = s * (-std::trunc(-1.1 * minimum / s) - 1.0);
  else
    lower = s * std::trunc(1.1 * minimum / s);
  if (maximum > 0.0)
    upper = s * (std::trunc(1.1 * maximum / s) + 1.0);
  else if (maximum < 0.0)
    upper = s * std::trunc(1.1 * maximum / s);
  return static_cast<int>((upper - lower) / s);
}

namespace {

std::string lastLine(const std::string& title) {
  std::size_t nl = title.rfind('\n');
  return nl == std::string::npos ? title : title.substr(nl + 1);
}

// Name and unit titles are checked separately, so two channels sharing a unit give two name lines
// but one unit line.
void appendLine(std::string& title, const std::string& line) {
  if (title.empty())
    title = line;
  else if (lastLine(title) != line)
    title += "\n" + line;
}

}  // namespace

void AppendChannelTitle(const std::string& name, const std::string& unit, std::string& nameTitle,
                        std::string& unitTitle, std::vector<std::string>* names) {
  appendLine(nameTitle, name);
  appendLine(unitTitle, "[" + unit + "]");
  // Unlike the title, this list also receives a repeated name.
  if (names) names->push_back(name);
}

void MergeAxisTitles(const std::string& name1, const std::string& unit1, const std::string& name2,
                     const std::string& unit2, std::string& nameTitle, std::string& unitTitle) {
  appendLine(nameTitle, name1 + " - " + name2);
  appendLine(unitTitle, "[" + unit1 + "] - [" + unit2 + "]");
}

std::string ImageMimeType(const CFilename& fileName) {
  std::size_t dot = fileName.rfind('.');
  const std::string ext = kv::toUpper(dot == std::string::npos ? std::string() : fileName.substr(dot + 1));
  if (ext == "BMP") return "image/bmp";
  if (ext == "GIF") return "image/gif";
  if (ext == "JPG") return "image/jpeg";
  if (ext == "PNG") return "image/png";
  if (ext == "TIF") return "image/tiff";
  return ext;
}

// The comparison is exact, so the list must hold lower-case MIME types.
int FindImageEncoder(const CFilename& fileName, const std::vector<std::string>& encoderMimeTypes) {
  const std::string mime = ImageMimeType(fileName);
  for (std::size_t i = 0; i < encoderMimeTypes.size(); ++i)
    if (encoderMimeTypes[i] == mime) return static_cast<int>(i);
  return -1;
}
