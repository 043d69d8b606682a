// The LMS XML rainflow-matrix form of CFestFile.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/counting/FestFile.h"
#include "core/general/MainClassInfo.h"
#include "platform/Codepage.h"
#include "platform/Format.h"

namespace {

// Text for an attribute value of a file declared ISO-8859-1. The file is written through the
// program's 8-bit text path, which agrees with ISO-8859-1 everywhere but in 0x80..0x9F; those
// characters and everything beyond Latin-1 go out as character references, so every character
// of a name survives. Controls that XML does not allow at all become '?'.
std::string xmlText(std::string_view utf8) {
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t c = kv::decodeUtf8(utf8, pos);
    switch (c) {
      case '&': out += "&amp;"; continue;
      case '<': out += "&lt;"; continue;
      case '>': out += "&gt;"; continue;
      case '"': out += "&quot;"; continue;
      case '\'': out += "&apos;"; continue;
      case '\t': out += "&#9;"; continue;
      case '\n': out += "&#10;"; continue;
      case '\r': out += "&#13;"; continue;
      default: break;
    }
    if (c < 0x20 || c == 0xFFFE || c == 0xFFFF || (c >= 0xD800 && c < 0xE000)) {
      out += '?';
    } else if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      kv::appendUtf8(out, c);
    } else {
      out += kv::format("&#%u;", static_cast<unsigned>(c));
    }
  }
  return out;
}

// "%.8e" with the two-digit exponent that XML readers and C libraries other than the old
// Windows runtime write.
std::string xmlFloat(double v) {
  std::string s = kv::format("%.8e", v);
  const std::size_t e = s.find_last_of("eE");
  if (e != std::string::npos && s.size() - e == 5 && s[e + 2] == '0') s.erase(e + 2, 1);
  return s;
}

std::string attribute(std::string_view name, std::string_view type, std::string_view value) {
  return "<attribute name=\"" + std::string(name) + "\" type=\"" + std::string(type) +
         "\" value=\"" + std::string(value) + "\"/>\n";
}

}  // namespace

int CFestFile::WriteXmlHeader(int entityCount) {
  raw("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\n");
  raw("<LMSDTXMLFORMAT>\n");
  raw("<VERSION>1.0</VERSION>\n");
  raw(kv::format("<ENTITYCOUNT>%i</ENTITYCOUNT>\n", entityCount));
  return 1;
}

int CFestFile::WriteXmlFooter() {
  raw("</LMSDTXMLFORMAT>\n");
  return 1;
}

int CFestFile::WriteXmlRainflowMatrix(Matrix m, int, const CCountedChannel& file, int,
                                      const CMainClassInfo& ci) {
  if (!validMatrix(m)) return 0;
  const int n = m_classCount;
  const std::size_t stride = static_cast<std::size_t>(n) + 1;
  const int reduced = n - 1;

  // The half-width edge classes join their neighbours: class 0 into 1, class n into n - 1.
  std::vector<std::uint64_t> R(reduced > 0 ? std::size_t(reduced) * reduced : 0, 0);
  if (reduced > 0) {
    auto slot = [&](std::size_t k) {
      return std::clamp<std::size_t>(k, 1, static_cast<std::size_t>(reduced)) - 1;
    };
    for (std::size_t j = 0; j < stride; ++j)
      for (std::size_t i = 0; i < stride; ++i)
        R[slot(i) + static_cast<std::size_t>(reduced) * slot(j)] += m[i + stride * j];
  }

  std::string out = "<RAINFLOWMATRIX ID=\"" + xmlText(file.Name) + "\">\n";
  out += kv::format("<RFM valuecount=\"%i\">", reduced * reduced);
  std::uint64_t lo = m[0], hi = m[0];
  for (int b = 0; b < reduced; ++b)
    for (int a = 0; a < reduced; ++a) {
      const std::uint64_t v = R[a + std::size_t(reduced) * b];
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      out += std::to_string(v) + " ";
    }
  out += "</RFM>\n";
  out += kv::format("<RES valuecount=\"1\">%i </RES>\n", n / 2);

  const double half = (ci.Upper - ci.Lower) / (2.0 * n);
  double lower = ci.Lower + half, upper = ci.Upper - half;
  constexpr double kTiny = 6.45039412e-17;
  if (std::fabs(lower) < kTiny) lower = -kTiny;
  if (std::fabs(upper) < kTiny) upper = kTiny;
  const std::string unit = xmlText(file.Unit);
  const double length = static_cast<double>(file.FileSampleCount) / file.SampleRate;

  out += attribute("START", "float", xmlFloat(0.0));
  out += attribute("DELTA", "float", xmlFloat(1.0));
  out += attribute("FLAG", "long", "1");
  out += attribute("UNIT.RFM", "string", unit);
  out += attribute("MATRIXTYP", "long", "2");
  out += attribute("FILTER", "float", xmlFloat(1.0));
  out += attribute("KLASSZAHL", "long", kv::format("%i", reduced));
  out += attribute("UNGRENZE", "float", xmlFloat(lower));
  out += attribute("OBGRENZE", "float", xmlFloat(upper));
  out += attribute("ABANFANG", "float", xmlFloat(0.0));
  out += attribute("ABLAENGE", "float", xmlFloat(length));
  out += attribute("ABNAME", "string", "");
  out += attribute("UNIT.RES", "string", unit);
  out += attribute("RESLAENGE", "long", "1");
  out += attribute("MINIMUM.RFM", "float", xmlFloat(static_cast<double>(lo)));
  out += attribute("MAXIMUM.RFM", "float", xmlFloat(static_cast<double>(hi)));
  out += attribute("MINIMUM.RES", "float", xmlFloat(n * 0.5));
  out += attribute("MAXIMUM.RES", "float", xmlFloat(n * 0.5));
  out += "</RAINFLOWMATRIX>\n";
  raw(out);
  return 0;
}
