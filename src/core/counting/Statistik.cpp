#include "core/counting/Statistik.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "core/dataio/Inputfile.h"
#include "core/general/Abort.h"
#include "core/general/Globals.h"
#include "core/general/NumberText.h"
#include "platform/Clock.h"
#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

// Samples read per block: large enough for sequential reads, small enough to stay in cache
// for a handful of channels.
constexpr std::uint64_t kBlock = 8192;
// Each overflow unit of the split sum of squares stands for this much.
constexpr double kSquareUnit = 1e31;

const char* const P5 = "     ";
const char* const P4 = "    ";

// The file name part of a path (both separators count, as everywhere in the program).
std::string fileNameOf(const std::string& path) {
  const std::size_t sep = path.find_last_of("\\/");
  return sep == std::string::npos ? path : path.substr(sep + 1);
}

// The last `w` characters of `t` (all of it when shorter).
std::string lastChars(const std::string& t, std::size_t w) {
  return t.size() <= w ? t : t.substr(t.size() - w);
}

// The running statistics of one channel.
struct Running {
  double min = 0.0, max = 0.0, sum = 0.0, rem = 0.0, prev = 0.0, fall = 0.0, diffSq = 0.0;
  std::uint64_t minPos = 0, maxPos = 0;
  std::uint64_t overflow = 0;  // units of 1e31 taken out of the sum of squares

  void start(double v, std::uint64_t p) {
    *this = Running{};
    min = max = prev = v;
    minPos = maxPos = p;
  }
};

// Adds one block of samples. The block is summed in four interleaved lanes so that the sums do
// not wait for each other from sample to sample, with no branch in the loop; an extreme that
// the block improves is then looked up for its first position, which keeps the first
// occurrence in the range as one pass over the samples would.
void updateChannel(Running& a, const double* x, std::uint64_t p0, std::uint64_t count) {
  if (count == 0) return;
  constexpr int W = 4;
  double mn[W], mx[W], s[W], q[W], fl[W], dq[W];
  for (int j = 0; j < W; ++j) {
    mn[j] = a.min;
    mx[j] = a.max;
    s[j] = q[j] = dq[j] = 0.0;
    fl[j] = a.fall;
  }
  {  // the first sample of the block follows the last one of the previous block
    const double v = x[0], d = a.prev - v;
    mn[0] = v < mn[0] ? v : mn[0];
    mx[0] = v > mx[0] ? v : mx[0];
    s[0] += v;
    q[0] += v * v;
    fl[0] = d > fl[0] ? d : fl[0];
    dq[0] += d * d;
  }
  std::uint64_t k = 1;
  for (; k + W <= count; k += W) {
    for (int j = 0; j < W; ++j) {
      const double v = x[k + j];
      const double d = x[k + j - 1] - v;
      mn[j] = v < mn[j] ? v : mn[j];
      mx[j] = v > mx[j] ? v : mx[j];
      s[j] += v;
      q[j] += v * v;
      fl[j] = d > fl[j] ? d : fl[j];
      dq[j] += d * d;
    }
  }
  for (; k < count; ++k) {
    const double v = x[k];
    const double d = x[k - 1] - v;
    mn[0] = v < mn[0] ? v : mn[0];
    mx[0] = v > mx[0] ? v : mx[0];
    s[0] += v;
    q[0] += v * v;
    fl[0] = d > fl[0] ? d : fl[0];
    dq[0] += d * d;
  }
  const double blockMin = std::min(std::min(mn[0], mn[1]), std::min(mn[2], mn[3]));
  const double blockMax = std::max(std::max(mx[0], mx[1]), std::max(mx[2], mx[3]));
  if (blockMin < a.min) {
    std::uint64_t at = 0;
    while (x[at] != blockMin) ++at;
    a.min = blockMin;
    a.minPos = p0 + at;
  }
  if (blockMax > a.max) {
    std::uint64_t at = 0;
    while (x[at] != blockMax) ++at;
    a.max = blockMax;
    a.maxPos = p0 + at;
  }
  a.fall = std::max(std::max(fl[0], fl[1]), std::max(fl[2], fl[3]));
  a.sum += (s[0] + s[1]) + (s[2] + s[3]);
  a.diffSq += (dq[0] + dq[1]) + (dq[2] + dq[3]);
  // The sum of squares keeps whole units of 1e31 apart, so that long ranges of large values
  // lose no precision in the remainder.
  a.rem += (q[0] + q[1]) + (q[2] + q[3]);
  if (a.rem > kSquareUnit) {
    const double units = std::floor(a.rem / kSquareUnit);
    a.overflow += static_cast<std::uint64_t>(units);
    a.rem -= units * kSquareUnit;
  }
  a.prev = x[count - 1];
}

}  // namespace

std::string FormatAdaptive(double x, bool right) {
  int k = 5;
  if (x != 0.0) {
    double e = std::fabs(std::log10(std::fabs(x)) - 4.0);
    if (!(e <= 5.0)) e = 5.0;  // also catches NaN
    k = static_cast<int>(e);
    if (x < 0.0) --k;
    if (k < 0) k = 0;
  }
  return kv::format(right ? "%8.*f" : "%-8.*f", k, x);
}

std::string FormatChannelNumber(int c, bool right) {
  return kv::format(right ? "%3i" : "%-3i", c);
}

std::string PadText(std::string_view t, std::size_t w, bool pad) {
  // Widths count the characters of the file's 8-bit form.
  std::string bytes = kv::utf8ToCp1252(t);
  if (pad) bytes.append(32, ' ');
  if (bytes.size() > w) bytes.resize(w);
  return kv::cp1252ToUtf8(bytes);
}

std::string FormatFixedComma(double x, bool right) {
  std::string s = kv::format(right ? "%8.2f" : "%-8.2f", x);
  std::replace(s.begin(), s.end(), '.', ',');
  return s;
}

CStatistik::CStatistik(CInputfile* file, const std::vector<unsigned>& channels,
                       std::string objectText, std::string operatorText, std::string titleText,
                       int option)
    : m_file(file),
      m_list(channels),
      m_objectText(std::move(objectText)),
      m_operatorText(std::move(operatorText)),
      m_titleText(std::move(titleText)),
      m_option(option) {
  const std::size_t n = m_list.size() + 1;
  for (auto* v : {&Minimum, &Maximum, &Mean, &Rms, &LargestFall, &RmsOfDifferences,
                  &PercentOfRange, &PeakLevel})
    v->assign(n, 0.0);
  MinimumPos.assign(n, 0);
  MaximumPos.assign(n, 0);
  for (std::size_t i = 1; i < m_list.size(); ++i) {
    const int c = static_cast<int>(channelAt(i));
    Minimum[i] = static_cast<double>(m_file->GetRawUpper(c));
    Maximum[i] = static_cast<double>(m_file->GetRawLower(c));
  }
}

CStatistik::~CStatistik() { m_text.close(); }

unsigned CStatistik::channelAt(std::size_t i) const {
  if (i >= m_list.size()) throw std::invalid_argument("channel list index out of range");
  const unsigned c = m_list[i];
  if (!m_file || c < 1 || c > static_cast<unsigned>(m_file->GetChannelCount()))
    throw std::invalid_argument(kv::format("channel %u is not in the file", c));
  return c;
}

int CStatistik::ProcessChannel(const CEvaluationArgs& args) {
  const std::uint64_t s = args.First;
  const std::uint64_t e = args.Last;
  m_first = s;
  m_last = e;
  const std::size_t L = m_list.size();
  const int channelCount = m_file->GetChannelCount();
  for (std::size_t i = 1; i < L; ++i) channelAt(i);

  const std::uint64_t total = e >= s ? e - s + 1 : 0;
  // Held in single precision: the last percentage shown can be 99.
  const float factor = total ? 100.0f / static_cast<float>(total) : 0.0f;
  CAbort* D = args.Progress;
  if (D) {
    D->SetStatusText("");
    D->Restart(35511, 0xFF0000);
    D->BeginFilePair(m_file->GetMainPath(), CFilename(" "));
  }

  // One buffer per listed channel (a channel listed twice shares its buffer).
  std::vector<std::vector<double>> buffers(static_cast<std::size_t>(channelCount));
  std::vector<double*> out(static_cast<std::size_t>(channelCount), nullptr);
  for (std::size_t i = 1; i < L; ++i) {
    auto& b = buffers[m_list[i] - 1];
    if (b.empty()) b.resize(kBlock);
    out[m_list[i] - 1] = b.data();
  }

  std::vector<Running> acc(L);
  bool first = true;

  for (std::uint64_t p0 = s; p0 <= e && total; p0 += kBlock) {
    const std::uint64_t want = std::min<std::uint64_t>(kBlock, e - p0 + 1);
    const std::uint64_t got = m_file->ReadBlockPhysical(p0, want, out.data());
    if (got < want)  // beyond the end of the file: nothing there
      for (auto& b : buffers)
        if (!b.empty()) std::fill(b.begin() + static_cast<std::ptrdiff_t>(got),
                                  b.begin() + static_cast<std::ptrdiff_t>(want), 0.0);
    if (first) {
      for (std::size_t i = 1; i < L; ++i) acc[i].start(out[m_list[i] - 1][0], s);
      first = false;
    }
    for (std::size_t i = 1; i < L; ++i) updateChannel(acc[i], out[m_list[i] - 1], p0, want);
    for (std::size_t i = 1; i < L; ++i) {
      Minimum[i] = acc[i].min;
      Maximum[i] = acc[i].max;
      MinimumPos[i] = acc[i].minPos;
      MaximumPos[i] = acc[i].maxPos;
      LargestFall[i] = acc[i].fall;
    }
    if (D) {
      const double done = static_cast<double>(p0 + want - s);
      if (D->SetPercent(static_cast<int>(done * factor))) return 1;
    }
  }

  const double N = static_cast<double>(total);
  m_count = N;
  for (std::size_t i = 1; i < L; ++i) {
    const Running& a = acc[i];
    Mean[i] = a.sum / N;
    Rms[i] = std::sqrt((static_cast<double>(a.overflow) * kSquareUnit + a.rem) / N);
    RmsOfDifferences[i] = std::sqrt(a.diffSq / N);
    const int c = static_cast<int>(m_list[i]);
    const double pMax = m_file->GetPhysicalMax(c, true, true);
    const double pMin = m_file->GetPhysicalMin(c, true, true);
    const double ra = pMax != 0.0 ? Maximum[i] / pMax * 100.0 : 0.0;
    const double rb = pMin != 0.0 ? Minimum[i] / pMin * 100.0 : 0.0;
    PercentOfRange[i] = std::max(std::fabs(ra), std::fabs(rb));
    const int type = m_file->GetChannelStorageType(c);
    PeakLevel[i] = (type == 2 || type == 128)
                       ? std::max(std::fabs(Minimum[i]), std::fabs(Maximum[i]))
                       : std::max(std::fabs(pMax), std::fabs(pMin));
  }
  return 0;
}

// ---- Statistics file ---------------------------------------------------------------------------

void CStatistik::put(std::string_view text) { m_text.write(text); }

void CStatistik::WriteResults(std::string path, int option) {
  if (option != 1) return;
  m_count = static_cast<double>(m_last - m_first + 1);
  const std::filesystem::path target = CFilename(path).ToPath();
  m_text.close();
  if (!m_text.open(target, kv::TextFileWriter::Mode::Create) &&
      !m_text.open(target, kv::TextFileWriter::Mode::Create)) {
    const kv::MsgAnswer a =
        kv::userReport().show(path + kv::LoadString(35402), kv::LoadString(35401),
                              kv::MsgIcon::Error, kv::MsgButtons::RetryCancel);
    if (a == kv::MsgAnswer::Retry) WriteResults(path, 1);
    return;
  }
  const std::size_t L = m_list.size();
  std::size_t i = 1;
  bool firstPage = true;
  do {
    const std::size_t end = std::min(i + (firstPage ? 16 : 20), L);
    WriteDateHeader();
    if (firstPage) WriteTitleBlock();
    WriteFileBlock();
    WriteExtremesTable(i, end);
    put("\n\n");
    WriteRangeTable(i, end);
    put("\n");
    put("\n");
    i = end;
    firstPage = false;
    if (i < L) put("\f\n");
  } while (i < L);
  m_text.close();
}

void CStatistik::WriteDateHeader() {
  const std::int64_t now = kv::clock().now();
  put("\n");
  std::string d = std::string(P5) + kv::formatLocalTime(now, "%d.%m.%y");
  const std::size_t titleLength = kv::cp1252Length(m_titleText);
  while (d.size() + titleLength < 76) d += ' ';
  put(d + m_titleText + "\n");
  put(std::string(P5) + kv::formatLocalTime(now, "%H:%M\n"));
}

void CStatistik::WriteTitleBlock() {
  const std::string T = kv::LoadString(4070);
  put(std::string(P5) + " \n");
  put(std::string(P5) + " \n\n\n");
  put(CenterInWidth(std::string(P5) + T + "\n", 84));
  put(CenterInWidth(std::string(P5) + std::string(kv::cp1252Length(T), '=') + "\n", 84));
  put(std::string(P5) + " ");
  put(std::string(P5) + " \n");
  put(CenterInWidth(std::string(P5) + kv::LoadString(4071) + GetProgramTitle() + "\n\n", 84));
}

void CStatistik::WriteFileBlock() {
  const double r = m_file->GetSampleRate(-1);
  put("\n");
  put(std::string(P4) + kv::LoadString(4072) + m_objectText + "\n");
  put(std::string(P4) + kv::LoadString(4073) + m_operatorText + "\n");
  put(std::string(P4) + " \n");
  put(std::string(P4) + kv::LoadString(4076) + FormatAdaptive(static_cast<double>(m_first) / r, true));
  put(" - " + FormatAdaptive(static_cast<double>(m_last) / r, false) + "[s] \n");
  put(std::string(P4) + kv::LoadString(4075) + fileNameOf(m_file->GetMainPath()) + "  " +
      fileNameOf(m_file->GetDataPath()) + "\n");
  put(std::string(P4) + kv::LoadString(4074) + FormatAdaptive(r, true) + " [Hz]\n");
  put(std::string(P4) + "\n\n");
}

void CStatistik::WriteExtremesTable(std::size_t begin, std::size_t end) {
  put(std::string(P5) + kv::LoadString(4079));
  put(std::string(P5) + std::string(74, '-') + "\n");
  for (std::size_t i = begin; i < end; ++i) {
    const int c = static_cast<int>(m_list[i]);
    put(std::string(P5) + FormatChannelNumber(c, true) + "  ");
    put(PadText(m_file->GetChannelName(c, 0), 21, true));
    put(FormatAdaptive(Minimum[i], true));
    put(FormatAdaptive(m_file->SampleToTime(MinimumPos[i], -1), true) + "    ");
    put(FormatAdaptive(Maximum[i], true) + " ");
    put(FormatAdaptive(m_file->SampleToTime(MaximumPos[i], -1), true) + "    ");
    put(m_file->GetChannelUnit(c, 0) + "\n");
  }
}

void CStatistik::WriteRangeTable(std::size_t begin, std::size_t end) {
  const std::string head2 = kv::LoadString(4078);
  put(std::string(P5) + kv::LoadString(4077));
  put(std::string(P5) + head2);
  put(std::string(P5) + std::string(kv::cp1252Length(head2), '-') + "\n");
  for (std::size_t i = begin; i < end; ++i) {
    const int c = static_cast<int>(m_list[i]);
    const double pMax = m_file->GetPhysicalMax(c, true, true);
    const double pMin = m_file->GetPhysicalMin(c, true, true);
    const double R = pMax - pMin;
    const bool valid = R != 0.0 && R <= 1e20;
    const double span = Maximum[i] - Minimum[i];
    put(std::string(P5) + FormatChannelNumber(c, true) + "  ");
    put(FormatAdaptive(span, true) + " ");
    put(FormatAdaptive(m_file->GetChannelPreLoad(c), true) + " ");
    put(FormatAdaptive(Rms[i], true) + "  ");
    put(FormatAdaptive(valid ? span / R * 100.0 : 100.0, true) + "  ");
    if (Rms[i] > 0.0)
      put(FormatAdaptive(std::max(std::fabs(Minimum[i]), std::fabs(Maximum[i])) / Rms[i], true) +
          "  ");
    else
      put("Not def.  ");
    put(FormatAdaptive(valid ? R : span, true) + "\n");
  }
}

void CStatistik::WriteReport(std::string path, int) {
  m_count = static_cast<double>(m_last - m_first + 1);
  const std::filesystem::path target = CFilename(path).ToPath();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(target, ec)) return;
  m_text.close();
  if (!m_text.open(target, kv::TextFileWriter::Mode::Append)) return;
  put("\n                         S T A T I S I K  - Auswertung\n");
  put("                         -----------------------------\n\n");
  put("  Kanal     RMS       MEAN       MIN     Zeit      MAX      Zeit\n");
  auto F = [](double x, std::size_t w) {
    return lastChars(std::string(18, ' ') + FormatAdaptive(x, true) + " ", w);
  };
  for (std::size_t i = 1; i < m_list.size(); ++i) {
    const int c = static_cast<int>(m_list[i]);
    put(" " + FormatChannelNumber(c, true) + "   " + F(Rms[i], 11) + F(Mean[i], 11) +
        F(Minimum[i], 10) + F(m_file->SampleToTime(MinimumPos[i], -1), 8) + F(Maximum[i], 10) +
        F(m_file->SampleToTime(MaximumPos[i], -1), 8) + m_file->GetChannelUnit(c, 0) + "\n");
  }
  m_text.close();
}
