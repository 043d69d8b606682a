/*
 * Writes a time history as text in two independent outputs: a header built in memory and saved in
 * one go to its own file, and rows appended through the base class's Write. Set the number format,
 * separator and time column before the first row, and the time column before the header too, since
 * both outputs read that flag. Channel numbers start at 1 throughout. Text is assembled as UTF-8
 * and converted to code page 1252 just before it is written.
 */
#include "core/dataio/ASCIIFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cmath>
#include <limits>

#include "platform/Codepage.h"
#include "platform/Format.h"

namespace {

// The format with every '%' doubled except one floating-point conversion, which is kept;
// `hasValue` tells whether that conversion was found.
std::string safeValueFormat(std::string_view in, bool& hasValue) {
  hasValue = false;
  std::string out;
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      out.push_back(in[i]);
      continue;
    }
    if (i + 1 < in.size() && in[i + 1] == '%') {
      out += "%%";
      ++i;
      continue;
    }
    // Scans flags, width, precision and an optional 'l' without consuming them yet. A '*' is not
    // accepted, because it would make printf fetch a further argument.
    std::size_t j = i + 1;
    while (j < in.size() && std::strchr("-+ #0", in[j])) ++j;
    while (j < in.size() && std::isdigit(static_cast<unsigned char>(in[j]))) ++j;
    if (j < in.size() && in[j] == '.') {
      ++j;
      while (j < in.size() && std::isdigit(static_cast<unsigned char>(in[j]))) ++j;
    }
    if (j < in.size() && in[j] == 'l') ++j;
    if (!hasValue && j < in.size() && std::strchr("fFeEgGaA", in[j])) {
      hasValue = true;
      out.append(in.substr(i, j - i));
      out.push_back(in[j]);
      // Continues after the conversion letter, so "%8.3f" passes through whole.
      i = j;
    } else {
      // Consumes only the '%'; the characters behind it follow as plain text. "%d" becomes "%%d",
      // and in "%f %f" the second becomes "%%f".
      out += "%%";
    }
  }
  return out;
}

}  // namespace

CASCIIFile::CASCIIFile(const CFilename& path) {
  m_path = path;
  // m_dataPath holds the header's path here, while the rows go to m_path.
  m_dataPath = path.WithExtension(".THE");
  m_header.fileTypeCode = FT_ASCII;
}

CASCIIFile::CASCIIFile(const CFilename& headerPath, const CFilename& rowsPath) {
  m_path = rowsPath;
  m_dataPath = headerPath;
  m_header.fileTypeCode = FT_ASCII;
}

bool CASCIIFile::Open(unsigned flags, bool) { return CInputfile::Open(flags, false); }

void CASCIIFile::InitNewFile(int, const void*, int n, std::uint64_t samples, int, int, int) {
  CInputfile::InitNewFile(0, nullptr, n, samples, 0, 0, 8);
  m_header.fileTypeCode = FT_ASCII;
  // Room for about 20 characters per value plus one time column, only to spare reallocations;
  // longer rows still grow. The max keeps a negative n from turning into a huge unsigned size.
  m_row.reserve(20 * (static_cast<std::size_t>(std::max(n, 0)) + 1));
}

void CASCIIFile::InitChannel(int c, const void*, int, int) {
  if (c > m_header.channelCount) return;
  DS_Typ* d = Channel(c);
  if (!d) return;
  d->name = "Channel";
  d->unit = "Unit";
  d->rawMax = 32767;
  d->rawMin = -32768;
  d->storageCode = DS_STORE_TEXT;
  d->isSigned = 1;
}

void CASCIIFile::SetNumberFormat(std::string_view format) {
  m_numberFormat = safeValueFormat(format, m_formatHasValue);
}

std::string CASCIIFile::formatValue(double v) const {
  if (m_numberFormat.empty()) return {};
  // Still goes through the formatter so that "%%" collapses: "100%" is stored as "100%%" and
  // printed as "100%". The 0 is not consumed.
  if (!m_formatHasValue) return kv::format(m_numberFormat.c_str(), 0);
  return kv::format(m_numberFormat.c_str(), v);
}

void CASCIIFile::SetChannelGain(int c, double gain, double preLoad) {
  if (c > m_header.channelCount) return;
  if (DS_Typ* d = Channel(c)) {
    // The gain is the whole span; WriteHeader prints half of it, so 20 appears as +/- 10.
    d->fullScale = gain;
    d->preLoad = preLoad;
  }
}

int CASCIIFile::WriteHeader(int, int) {
  const int n = m_header.channelCount;
  std::string t;
  t += "Header for Textfile\n";
  t += "Data File:                 \t" + m_path + "\n";
  // The time column counts as channel 1 and shifts the others: three channels give a count of 4,
  // numbered 2 to 4 after the time.
  t += kv::format("Number of channels:        \t%d\n", m_timeColumn ? n + 1 : n);
  t += kv::format("Number of measuring points:\t%llu\n",
                  static_cast<unsigned long long>(m_header.sampleCount));
  t += kv::format("Sampling frequency:         \t%f\n", m_header.sampleRate);
  const std::string rule = std::string(42, '-') + "\n";
  t += rule;
  if (m_timeColumn) {
    t += "Channel number:     \t1\n";
    t += "Channel description:\t Time \n";
    t += "Engineering units:  \t sec\n";
    t += rule;
  }
  for (int k = 1; k <= n; ++k) {
    const DS_Typ* d = Channel(k);
    if (!d) continue;
    t += kv::format("Channel number:     \t%d\n", m_timeColumn ? k + 1 : k);
    t += "Channel description:\t" + d->name + "\n";
    t += "Engineering units:  \t" + d->unit + "\n";
    t += kv::format("Full Scale (+/-):   \t%f\n", d->fullScale / 2.0);
    t += kv::format("Pre load:           \t%f\n", d->preLoad);
    t += rule;
  }
  const std::string bytes = kv::utf8ToCp1252(t);
  CFile header;
  CFileException error;
  if (!header.Open(m_dataPath, CFile::modeCreate | CFile::modeReadWrite | CFile::typeText, &error)) {
    ReportOpenError(m_dataPath, error.m_cause);
    return 0;
  }
  header.Write(bytes.data(), bytes.size());
  header.Close();
  return 1;
}

bool CASCIIFile::WriteStep(std::uint64_t index, const double* values, int, int) {
  m_row.clear();
  if (m_timeColumn) {
    // The index starts at 1, so the first row is at time 0; at 100 Hz, index 51 gives 0.5 s. Index
    // 0 would wrap around, being unsigned.
    const double t = static_cast<double>(index - 1) / m_header.sampleRate;
    m_row += kv::format("%f%s", t, m_separator.c_str());
  }
  const int n = m_header.channelCount;
  for (int k = 1; k <= n; ++k) {
    // Element 0 of values is never read; the caller supplies n + 1 elements.
    double v = values[k];
    if (v == std::numeric_limits<double>::infinity()) v = 0.0;
    m_row += formatValue(v);
    m_row += k == n ? std::string("\r\n") : m_separator;
  }
  const std::string bytes = kv::utf8ToCp1252(m_row);
  Write(bytes.data(), bytes.size());
  return true;
}

double* CASCIIFile::ReadStep(std::uint64_t, double** out, int) {
  // One element more than the channels, so that 1 to n are valid indices. The returned pointer
  // refers to this member buffer, not to memory the caller owns.
  m_step.assign(static_cast<std::size_t>(std::max(m_header.channelCount, 0)) + 1, 0.0);
  if (out) *out = m_step.data();
  return m_step.data();
}

double* CASCIIFile::ReadStepPhysical(std::uint64_t index, double*, int) { return ReadStep(index); }
