/*
 * Generates test signals, one waveform per channel with an optional frequency sweep, into a
 * measurement file, and saves and loads the channel definitions as a text file. A run goes through
 * AcceptStart, which settles the folder, overwriting and channel checks and saves the definitions,
 * and then ProcessFiles, which fills blocks with Value and writes them. Both work on the shared
 * channel list, rate, duration and file names. PrepareSweep must run before Value, since it
 * supplies the sweep steps that Value reads. FunctionFileText and ParseFunctionFile depend on the
 * same fixed column widths.
 */
#include "core/processing/Funktion.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "core/dataio/Inputfile.h"
#include "core/general/Abort.h"
#include "core/general/FileUtilities.h"
#include "core/general/Globals.h"
#include "core/processing/ProcessingCommand.h"
#include "core/services/MeasurementFiles.h"
#include "platform/AtomicFile.h"
#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"
#include "platform/CLocale.h"

namespace {

// Folder and file name are joined by plain concatenation elsewhere, so the folder must end with a
// separator; either kind is accepted, and an empty folder becomes "/".
CFilename WithSeparator(std::string folder) {
  if (folder.empty() || (folder.back() != '\\' && folder.back() != '/')) folder += '/';
  return CFilename(folder);
}

// The profile's folder default: the Windows program proposed "c:\"; here the home folder.
std::string DefaultFolder() {
  const char* home = std::getenv("HOME");
  return home && *home ? std::string(home) : std::string("/");
}

// Cuts at the last dot only: "A.B.RMS" gives "A.B".
std::string StemOf(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

CFunktioninfo CFunktioninfo::ForChannel(int n) {
  CFunktioninfo r;
  r.number = std::to_string(n);
  r.name = "Channel_" + std::to_string(n);
  return r;
}

CFunktion::CFunktion(kv::UserReport& report) : m_report(report) {
  kv::Profile& p = kv::Profile::user();
  m_resultFolder = WithSeparator(p.getString("Last_used", "Path", DefaultFolder()));
  m_functionFolder = WithSeparator(p.getString("Last_used", "FunctionPath", DefaultFolder()));
  m_rate = kv::strtodC(p.getString("Last_used", "Frequency", "200.0").c_str(), nullptr);
  m_duration = kv::strtodC(p.getString("Last_used", "Duration", "10.0").c_str(), nullptr);
  // The list starts with one channel. InitFormatFromProfile then sets the result name and, through
  // SetResultName, the definition file's name.
  AddChannel();
  InitFormatFromProfile();
}

void CFunktion::AddChannel() {
  m_channels.push_back(CFunktioninfo::ForChannel(ChannelCount() + 1));
}

// Existing channels keep their settings: growing appends numbered defaults, shrinking drops from
// the end, and a negative count acts as 0.
void CFunktion::SetChannelCount(int n) {
  if (n < 0) n = 0;
  while (ChannelCount() < n) AddChannel();
  if (ChannelCount() > n) m_channels.resize(static_cast<std::size_t>(n));
}

const char* CFunktion::Extension() const {
  return m_formatIndex == 0 ? ".RMS" : m_formatIndex == 1 ? ".DRV" : ".RSP";
}

void CFunktion::InitFormatFromProfile() {
  const std::string f = kv::Profile::user().getString("Last_used", "Default_file_format", "RPC_DRIVE");
  // Any unknown text selects index 2. The names must match kFormats in ProcessFiles, which writes
  // this profile value.
  m_formatIndex = f == "LURAN" ? 0 : f == "RPC_DRIVE" ? 1 : 2;
  SetResultName(std::string("FUNCTION") + Extension());
}

// Swaps only the extension: "FUNCTION.DRV" with index 0 becomes "FUNCTION.RMS". An index outside 0
// to 2 is clamped, as it later indexes kFormats.
void CFunktion::SetFormatIndex(int index) {
  m_formatIndex = std::clamp(index, 0, 2);
  std::string name = m_resultName;
  if (name.find('.') == std::string::npos) name += '.';
  SetResultName(StemOf(name) + Extension());
}

void CFunktion::SetResultName(std::string name) {
  m_resultName = std::move(name);
  // The definition file follows the result name until LoadFunctionFile fixes it, so a loaded name
  // survives a change of format or result name.
  if (!m_functionNameFixed) m_functionName = StemOf(m_resultName) + ".FUN";
}

// Stops at the first channel that fails and reports that one only.
bool CFunktion::CheckChannels() {
  for (const CFunktioninfo& r : m_channels) {
    // The name is the first field of the definition text, which ";" ends.
    if (r.name.find(';') != std::string::npos) {
      m_report.show(kv::format(kv::LoadString(39807).c_str(), r.name.c_str()),
                    kv::LoadString(35401), kv::MsgIcon::Error);
      return false;
    }
    // The logarithmic sweep takes the ratio end / start and its root over the sample count, so all
    // three must be above 0. The negated comparisons also catch NaN.
    if (r.sweep == CFunktioninfo::Logarithmic &&
        (!(r.start > 0.0) || !(r.end > 0.0) || !(m_duration * m_rate > 0.0))) {
      m_report.show(kv::format(kv::LoadString(39808).c_str(), r.number.c_str()),
                    kv::LoadString(35401), kv::MsgIcon::Error);
      return false;
    }
    if (r.sweep == CFunktioninfo::Linear && !(m_duration * m_rate > 0.0)) {
      m_report.show(kv::format(kv::LoadString(39809).c_str(), r.number.c_str()),
                    kv::LoadString(35401), kv::MsgIcon::Error);
      return false;
    }
  }
  return true;
}

bool CFunktion::AcceptStart() {
  // Guarantees the trailing separator that is cut off again for the message below and that joins
  // folder and name.
  m_resultFolder = WithSeparator(m_resultFolder);
  std::error_code ec;
  const std::filesystem::path folder = m_resultFolder.ToPath();
  if (!std::filesystem::is_directory(folder, ec)) {
    std::string shown = m_resultFolder.substr(0, m_resultFolder.size() - 1);
    const kv::MsgAnswer a = m_report.show(kv::format(kv::LoadString(1622).c_str(), shown.c_str()),
                                          kv::LoadString(1623), kv::MsgIcon::Question,
                                          kv::MsgButtons::YesNo);
    if (a != kv::MsgAnswer::Yes) return false;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      m_report.show(shown + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
      return false;
    }
  }
  const CFilename path(m_resultFolder + m_resultName);
  // A file of length 0 is replaced without asking. For any other, only Yes goes on; No and Cancel
  // both stop the start.
  if (GetFileLength(path) != 0) {
    const kv::MsgAnswer a = m_report.show(path + kv::LoadString(35412), kv::LoadString(35411),
                                          kv::MsgIcon::Question, kv::MsgButtons::YesNoCancel);
    if (a != kv::MsgAnswer::Yes) return false;
  }
  if (!CheckChannels()) return false;
  // The result is not used: declining to overwrite the definition file, or failing to write it,
  // does not stop the run.
  SaveFunctionFile();
  if (m_channels.empty()) return false;
  kv::Profile& p = kv::Profile::user();
  p.writeString("Last_used", "Frequency", kv::format("%g", m_rate));
  p.writeString("Last_used", "Duration", kv::format("%g", m_duration));
  return true;
}

void CFunktion::PrepareSweep(CFunktioninfo& r, double samples) {
  // The step is per sample, so index n = samples lands on the end frequency: 10 to 20 Hz over 2000
  // samples gives 0.005 Hz. The logarithmic factor multiplies instead: 10 to 1000 Hz over 2
  // samples gives 10, thus 10, 100, 1000. Unused values are set to 0.
  r.linearStep = r.sweep == CFunktioninfo::Linear ? (r.end - r.start) / samples : 0.0;
  r.logFactor = r.sweep == CFunktioninfo::Logarithmic ? std::pow(r.end / r.start, 1.0 / samples) : 0.0;
}

double CFunktion::Value(const CFunktioninfo& r, std::uint64_t n, double rate) {
  const double nd = static_cast<double>(n);
  double f = r.start;
  if (r.sweep == CFunktioninfo::Linear) f = r.start + nd * r.linearStep;
  if (r.sweep == CFunktioninfo::Logarithmic) f = r.start * std::pow(r.logFactor, nd);
  // The phase is in degrees. At 10 Hz, rate 200, phase 0 and n = 5 the angle is pi / 2, so a sine
  // gives offset + amplitude.
  const double t = kTwoPi * f * nd / rate + r.phase * kPi / 180.0;
  double w = 0.0;
  switch (r.kind) {
    case CFunktioninfo::Triangle:
      // The first 2000 odd harmonics with alternating signs. At t = pi / 2 all terms add up to
      // nearly pi² / 8, which the factor after the loop scales to a peak of 1.
      for (int k = 0; k < 2000; ++k) {
        const double m = 2.0 * k + 1.0;
        w += (k % 2 ? -1.0 : 1.0) * std::sin(m * t) / (m * m);
      }
      w *= 8.0 / (kPi * kPi);
      break;
    case CFunktioninfo::Rectangle:
      // Odd harmonics falling as 1 / m; the factor 4 / pi scales the flat parts to 1 and -1. A
      // cut-off Fourier series overshoots beside each jump, here to about 1.18 times the
      // amplitude.
      for (int k = 0; k < 2000; ++k) {
        const double m = 2.0 * k + 1.0;
        w += std::sin(m * t) / m;
      }
      w *= 4.0 / kPi;
      break;
    case CFunktioninfo::SawRising:
    case CFunktioninfo::SawFalling: {
      // The rising series sums to t / 2 between -pi and pi, so the factor 2 / pi gives t / pi, a
      // ramp from -1 to 1 with its jump at pi. The falling form only reverses every sign.
      const double first = r.kind == CFunktioninfo::SawRising ? 1.0 : -1.0;
      for (int k = 1; k < 2000; ++k) w += (k % 2 ? first : -first) * std::sin(k * t) / k;
      w *= 2.0 / kPi;
      break;
    }
    default: w = std::sin(t); break;
  }
  return r.offset + r.amplitude * w;
}

bool CFunktion::ProcessFiles(CAbort& progress) {
  kv::ThreadUserReport scope(m_report);
  // A name typed without a dot gets the extension of the chosen format; one with a dot is left as
  // it is.
  if (m_resultName.find('.') == std::string::npos) m_resultName += Extension();
  m_outputPath = CFilename(m_resultFolder + m_resultName);
  const int n = ChannelCount();
  const double samples = m_duration * m_rate;
  std::unique_ptr<CInputfile> out(CreateMeasurementFile(
      m_outputPath, n, static_cast<std::uint64_t>(samples + 0.5), FormatCode(), 1));
  if (!out) {
    // Nothing to open afterwards: say why instead of failing silently.
    m_report.show(m_outputPath + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
    m_outputPath.clear();
    return false;
  }
  out->AllocateBuffers(nullptr, 0, 0);
  // Both ends of the duration are included: 10 s at 200 Hz gives 2001 rows with indices 0 to 2000,
  // and the last one reaches the sweep's end frequency.
  const std::uint64_t rows = static_cast<std::uint64_t>(std::floor(samples)) + 1;
  for (int i = 1; i <= n; ++i) {
    const CFunktioninfo& r = m_channels[static_cast<std::size_t>(i - 1)];
    // Channel numbers of the measurement file start at 1, the list's at 0. These settings are made
    // before PrepareLayout and WriteHeader; the TIME_TYPE values are replaced after them.
    out->SetChannelFullScale(i, -r.range, r.range);
    out->SetChannelName(i, r.name);
    out->SetChannelUnit(i, r.unit);
    out->SetChannelDataType(i, 1);
    out->SetSampleCount(i, static_cast<std::uint64_t>(samples + 1.0));
    out->SetSampleRate(m_rate, i);
  }
  out->SetSampleRate(m_rate, -1);
  out->SetOperation(GetProgramTitle() + " Function generator");
  out->PrepareLayout();
  out->WriteHeader(0, 0);
  static const char* const kFormats[] = {"LURAN", "RPC_DRIVE", "RPC_RESPONSE"};
  if (m_formatIndex == 1) out->ReplaceHeaderValue("TIME_TYPE", "DRIVE");
  if (m_formatIndex == 2) out->ReplaceHeaderValue("TIME_TYPE", "RESPONSE");
  kv::Profile::user().writeString("Last_used", "Default_file_format", kFormats[m_formatIndex]);

  progress.SetStatusText("");
  progress.Restart(35517, 0);
  progress.BeginFilePair("", m_outputPath);
  progress.SetTaskCount(1);
  // The sweep steps go into a copy, so the edited channel list stays unchanged.
  std::vector<CFunktioninfo> channels = m_channels;
  for (CFunktioninfo& r : channels) PrepareSweep(r, samples);
  const std::uint64_t block = std::min<std::uint64_t>(rows, BlockBuffers::kBlock);
  BlockBuffers y(n, block);
  StepWriter writer(*out, block);
  for (std::uint64_t done = 0; done < rows;) {
    // The last block holds only the remaining rows. The writer counts rows from 1, hence done + 1,
    // while Value takes the index from 0, so that the phase at the first sample is the channel's
    // own.
    const std::uint64_t len = std::min(block, rows - done);
    for (int c = 1; c <= n; ++c) {
      const CFunktioninfo& r = channels[static_cast<std::size_t>(c - 1)];
      double* o = y[c];
      for (std::uint64_t k = 0; k < len; ++k) o[k] = Value(r, done + k, m_rate);
    }
    writer.Write(done + 1, len, y.ptrs());
    done += len;
    // The generation cannot be cancelled; the bar only follows it.
    progress.SetPercent(static_cast<int>(100.0 * static_cast<double>(done) / (samples + 0.5)));
  }
  out->FreeBuffers();
  out->Close();
  return true;
}

// ---- Function definition files ----------------------------------------------------------------

std::string CFunktion::BuildDefinition(const CFunktioninfo& r, int field10) {
  // The order of the first eight fields is the one ParseDefinition expects, and every field must
  // end with ";", the last included. The ninth is the constant 1 and the tenth comes from the
  // caller.
  return r.name + ";" + kv::format("%f", r.amplitude) + ";" + kv::format("%f", r.offset) + ";" +
         kv::format("%f", r.phase) + ";" + kv::format("%f", r.start) + ";" +
         kv::format("%f", r.end) + ";" + kv::format("%i", r.kind) + ";" +
         kv::format("%i", r.sweep) + ";" + kv::format("%i", 1) + ";" +
         kv::format("%i", field10) + ";";
}

void CFunktion::ParseDefinition(std::string_view text, CFunktioninfo& r) {
  std::size_t pos = 0;
  for (int field = 1; field <= 8; ++field) {
    const std::size_t end = text.find(';', pos);
    // A field counts only when a ";" closes it. A text that ends early leaves the remaining
    // members as the caller set them. Fields nine and ten are not read, so loading a file does not
    // change the duration.
    if (end == std::string_view::npos) return;
    const std::string f(text.substr(pos, end - pos));
    pos = end + 1;
    switch (field) {
      case 1: r.name = f; break;
      case 2: r.amplitude = kv::strtodC(f.c_str(), nullptr); break;
      case 3: r.offset = kv::strtodC(f.c_str(), nullptr); break;
      case 4: r.phase = kv::strtodC(f.c_str(), nullptr); break;
      case 5: r.start = kv::strtodC(f.c_str(), nullptr); break;
      case 6: r.end = kv::strtodC(f.c_str(), nullptr); break;
      // Clamped as a long before the cast, so 99 becomes 4 and a text without digits becomes 0.
      case 7: r.kind = static_cast<int>(std::clamp(std::strtol(f.c_str(), nullptr, 10), 0L, 4L)); break;
      default: r.sweep = static_cast<int>(std::clamp(std::strtol(f.c_str(), nullptr, 10), 0L, 2L)); break;
    }
  }
}

std::string CFunktion::RangeText(double range) {
  std::string fmt = "%.7f";
  if (!std::isfinite(range) || std::fabs(range) > std::numeric_limits<int>::max()) {
    fmt = "%8.2g";  // never a digit count from a logarithm beyond int
  } else if (range > 0.0) {
    // r is the number of digits before the point, and the decimals fill the rest of the eight
    // characters: 10 has r = 2 and gives "10.00000". From seven digits on the exponent form is
    // used, so 1234567 gives " 1.2e+06".
    const int r = static_cast<int>(std::trunc(std::log10(range))) + 1;
    fmt = std::abs(r) >= 7 ? "%8.2g" : "%." + std::to_string(7 - std::max(r, 0)) + "f";
  }
  std::string s = kv::format(fmt.c_str(), range);
  // Keeps the last eight characters, since a value below 0.1 comes out one too long: 0.01 gives
  // "0.0100000" and is stored as ".0100000".
  if (s.size() > 8) s = s.substr(s.size() - 8);
  return std::string(8 - s.size(), ' ') + s;
}

namespace {

// Cutting matters as much as padding, because the reader finds the columns by counting characters
// and one overlong text would shift all that follow.
std::string Column(std::string text, std::size_t width) {
  if (text.size() > width) text.resize(width);
  return text + std::string(width - text.size(), ' ');
}

// The definition text broken into lines: the first break position (an "IF", or from position
// 50 on one of "+-*/") is never used; every later one continues the text on a new line of 44
// blanks after a "?".
void AppendBrokenDefinition(std::string t, std::string& out) {
  const std::string indent(44, ' ');
  int pieces = 0;
  bool skip = true;
  for (std::size_t i = 0; i < t.size();) {
    const bool brk = t.compare(i, 2, "IF") == 0 ||
                     (i >= 50 && (t[i] == '+' || t[i] == '-' || t[i] == '*' || t[i] == '/'));
    if (brk && skip) {
      skip = false;
    } else if (brk) {
      out += (pieces ? indent : std::string()) + t.substr(0, i) + "?\n";
      t = t.substr(i);
      ++pieces;
      // The remainder starts with the very character that caused the break; starting at 1 steps
      // over it, otherwise the same place would match again without end. Positions count anew from
      // here, so the next operator can break only from 50 on in the new piece.
      i = 1;
      continue;
    }
    ++i;
  }
  out += (pieces ? indent : std::string()) + t + "\n";
}

}  // namespace

std::string CFunktion::FunctionFileText() const {
  // The reader takes the channel count from the first five characters and recognises the present
  // format by "1.1" in this line; without it the ranges would be multiplied by 10.
  std::string out = kv::format("%i Version 1.1", ChannelCount()) + "\n" + kv::LoadString(35583) + "\n";
  const int field10 = static_cast<int>(m_duration);
  for (int r = 1; r <= ChannelCount(); ++r) {
    const CFunktioninfo& c = m_channels[static_cast<std::size_t>(r - 1)];
    // Number and three blanks make 8 characters, name and blank 17, unit and blank 9, range and
    // blank 9. ParseFunctionFile reads exactly these widths, so both must change together.
    out += Column(std::to_string(r), 5) + "   " + Column(c.name, 16) + " " + Column(c.unit, 8) +
           " " + RangeText(c.range) + " ";
    // AppendBrokenDefinition looks for "IF" in capitals, so the text is put in upper case first.
    AppendBrokenDefinition(kv::toUpper(BuildDefinition(c, field10)), out);
  }
  return out;
}

bool CFunktion::SaveFunctionFile() {
  if (!CheckChannels()) return false;
  const CFilename path = !m_functionName.empty() && (m_functionName.back() == '\\' || m_functionName.back() == '/')
                             ? CFilename(m_functionName)
                             : CFilename(m_functionFolder + m_functionName);
  if (GetFileLength(path) != 0) {
    const kv::MsgAnswer a = m_report.show(path + kv::LoadString(35446), kv::LoadString(35411),
                                          kv::MsgIcon::Error, kv::MsgButtons::YesNoCancel);
    if (a != kv::MsgAnswer::Yes) return false;
  }
  std::string text = FunctionFileText();
  std::string bytes;
  // The text is built with "\n" alone and gets its "\r" here; TextReader takes it out again.
  for (char ch : text) {
    if (ch == '\n') bytes += '\r';
    bytes += ch;
  }
  if (!kv::writeFileAtomically(path.ToPath(), kv::utf8ToCp1252(bytes))) {
    m_report.show(path + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  }
  return true;
}

namespace {

// Reading as the text-mode stream did: "\r\n" is one line end, and reading k characters stops
// after the next line end.
class TextReader {
 public:
  explicit TextReader(std::string_view bytes) {
    m_text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
      if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) m_text += bytes[i];
  }
  // Returns fewer than k characters at a line end and nothing at the end of the text. With "1\n"
  // ahead, read(8) gives two characters and the next call starts on the following line.
  std::string read(std::size_t k) {
    std::string out;
    while (out.size() < k && m_pos < m_text.size()) {
      out += m_text[m_pos++];
      if (out.back() == '\n') break;
    }
    return out;
  }
  bool atEnd() const { return m_pos >= m_text.size(); }

 private:
  std::string m_text;
  std::size_t m_pos = 0;
};

// Only blanks are removed; a line end stays, and the definition loop needs it to stay so that it
// can remove it itself.
std::string TrimBlanks(std::string s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return std::string();
  const std::size_t b = s.find_last_not_of(' ');
  return s.substr(a, b - a + 1);
}

}  // namespace

bool CFunktion::ParseFunctionFile(std::string_view bytes, std::vector<CFunktioninfo>& channels,
                                  std::string* error) {
  TextReader in(bytes);
  const std::string line1 = in.read(259);
  const std::string head = line1.substr(0, std::min<std::size_t>(5, line1.size()));
  const long count = std::strtol(head.c_str(), nullptr, 10);
  // A text that does not start with a number gives 0 and is refused here; the upper limit also
  // bounds the loop below.
  if (count < 1 || count > 10000) return false;
  const bool current = line1.find("1.1") != std::string::npos;
  in.read(259);  // the column titles
  std::vector<CFunktioninfo> result;
  for (long i = 1; i <= count; ++i) {
    CFunktioninfo r;
    // Stands when the definition ends before its amplitude field. The name from the column is
    // likewise replaced only if the definition has a closed name field.
    r.amplitude = 1.0;
    in.read(8);
    std::string name = in.read(17);
    r.name = name.substr(0, std::min<std::size_t>(16, name.size()));
    std::string unit = in.read(9);
    r.unit = unit.substr(0, std::min<std::size_t>(8, unit.size()));
    std::string range = in.read(9).substr(0, 8);
    char* end = nullptr;
    r.range = kv::strtodC(range.c_str(), &end);
    // The whole column of eight characters must be a number, otherwise the range is 10. In a file
    // without "1.1" the next line then makes it 100, as it scales the fallback too.
    if (range.size() < 8 || end != range.c_str() + 8) r.range = 10.0;
    if (!current) r.range *= 10.0;
    // An infinite or huge range went on into the range column's digit count unchecked.
    if (!std::isfinite(r.range) || std::fabs(r.range) > std::numeric_limits<int>::max()) {
      if (error)
        *error = kv::format(kv::LoadString(65703).c_str(), static_cast<int>(i), kv::trim(range).c_str(),
                            std::numeric_limits<int>::max());
      return false;
    }
    r.number = std::to_string(i);
    std::string definition;
    for (;;) {
      definition += TrimBlanks(in.read(511));
      if (!definition.empty() && (definition.back() == '\n' || definition.back() == '\r'))
        definition.pop_back();
      // A "?" at the end announces a continuation: "1.0?" followed by an indented "-2;" joins to
      // "1.0-2;". The atEnd test ends the loop when a file stops right after a "?".
      if (!definition.empty() && definition.back() == '?' && !in.atEnd()) {
        definition.pop_back();
        continue;
      }
      break;
    }
    ParseDefinition(kv::cp1252ToUtf8(definition), r);
    r.name = kv::cp1252ToUtf8(r.name);
    r.unit = kv::cp1252ToUtf8(r.unit);
    result.push_back(std::move(r));
  }
  // The caller's list is replaced only after every channel was read; any earlier return leaves it
  // as it was.
  channels = std::move(result);
  return true;
}

bool CFunktion::LoadFunctionFile(const CFilename& path) {
  std::string bytes;
  std::error_code ec;
  // A definition file is a few lines per channel; anything far larger is no such file.
  const auto size = std::filesystem::file_size(path.ToPath(), ec);
  if (ec || size > (64u << 20) || !kv::readWholeFile(path.ToPath(), bytes)) {
    m_report.show(path + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  }
  std::vector<CFunktioninfo> channels;
  std::string error;
  if (!ParseFunctionFile(bytes, channels, &error)) {
    // Only the range check fills the error text; the other refusals leave it empty and get the
    // general message.
    m_report.show(error.empty() ? kv::LoadString(35442) : path + ": " + error, kv::LoadString(35401),
                  kv::MsgIcon::Error);
    return false;
  }
  // From here on the object changes, and only after a complete read, so a failed load keeps
  // channels, folder and name.
  m_channels = std::move(channels);
  m_functionFolder = WithSeparator(path.GetDirectory());
  m_functionName = path.GetFileName();
  // Makes SetResultName leave the loaded name alone from now on.
  m_functionNameFixed = true;
  kv::Profile::user().writeString("Last_used", "FunctionPath", m_functionFolder);
  m_report.show(kv::LoadString(35441), kv::LoadString(35411), kv::MsgIcon::Information);
  return true;
}
