#include "core/counting/Statistik.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <immintrin.h>
#include <stdexcept>

#include "core/counting/BlockPipeline.h"
#include "core/dataio/Inputfile.h"
#include "core/general/Abort.h"
#include "core/general/Globals.h"
#include "core/general/NumberText.h"
#include "platform/Clock.h"
#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/Parallel.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

// Samples read per block: large enough for sequential reads, small enough to stay in cache
// for a handful of channels. The sums are taken per block and then added, so the block size
// is part of the result's last bits and stays fixed.
constexpr std::uint64_t kBlock = 8192;
// Blocks whose parts are kept before they are added up in order.
constexpr std::size_t kGroup = 512;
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
  double min = 0.0, max = 0.0, sum = 0.0, rem = 0.0, fall = 0.0, diffSq = 0.0;
  std::uint64_t minPos = 0, maxPos = 0;
  std::uint64_t overflow = 0;  // units of 1e31 taken out of the sum of squares

  void start(double v, std::uint64_t p) {
    *this = Running{};
    min = max = v;
    minPos = maxPos = p;
  }
};

// What one block adds to the running statistics of one channel. The extremes are those of the
// block alone (infinite when it has no number), with the offsets where they first occur.
struct BlockPart {
  double min, max, fall, sum, squares, diffSq;
  std::uint64_t minAt, maxAt;
};

// The sums run in four interleaved lanes so that they do not wait for each other from sample
// to sample: the first sample of the block (whose difference is taken to the sample before
// the block) goes to lane 0, then sample 1 + 4m + j to lane j, the rest again to lane 0. The
// lanes are added as (0 + 1) + (2 + 3) and the blocks in order, so the sums are the same for
// any worker count and for the vector and the plain form.
constexpr int kLanes = 4;
struct Lanes {
  double mn[kLanes], mx[kLanes], s[kLanes], q[kLanes], fl[kLanes], dq[kLanes];
};

inline void startLanes(Lanes& l, double v, double prev) {
  for (int j = 0; j < kLanes; ++j) {
    l.mn[j] = HUGE_VAL;
    l.mx[j] = -HUGE_VAL;
    l.s[j] = l.q[j] = l.dq[j] = 0.0;
    l.fl[j] = -HUGE_VAL;
  }
  const double d = prev - v;
  l.mn[0] = v < l.mn[0] ? v : l.mn[0];
  l.mx[0] = v > l.mx[0] ? v : l.mx[0];
  l.s[0] += v;
  l.q[0] += v * v;
  l.fl[0] = d > l.fl[0] ? d : l.fl[0];
  l.dq[0] += d * d;
}

inline void laneStep(Lanes& l, int j, double v, double before) {
  const double d = before - v;
  l.mn[j] = v < l.mn[j] ? v : l.mn[j];
  l.mx[j] = v > l.mx[j] ? v : l.mx[j];
  l.s[j] += v;
  l.q[j] += v * v;
  l.fl[j] = d > l.fl[j] ? d : l.fl[j];
  l.dq[j] += d * d;
}

// The first offset holding `v` (count when none does).
inline std::uint64_t firstAt(const double* x, std::uint64_t count, double v) {
  std::uint64_t at = 0;
  while (at < count && x[at] != v) ++at;
  return at;
}

#if KV_AVX2_KERNELS
__attribute__((target("avx2"))) std::uint64_t firstAtAvx2(const double* x, std::uint64_t count,
                                                          double v) {
  const __m256d w = _mm256_set1_pd(v);
  std::uint64_t at = 0;
  for (; at + 8 <= count; at += 8) {
    const __m256d m = _mm256_or_pd(_mm256_cmp_pd(_mm256_loadu_pd(x + at), w, _CMP_EQ_OQ),
                                   _mm256_cmp_pd(_mm256_loadu_pd(x + at + 4), w, _CMP_EQ_OQ));
    if (_mm256_movemask_pd(m)) break;
  }
  return at + firstAt(x + at, count - at, v);
}
#endif

template <std::uint64_t (*Find)(const double*, std::uint64_t, double)>
void finishBlock(Lanes& l, const double* x, std::uint64_t k, std::uint64_t count, BlockPart& r) {
  for (; k < count; ++k) laneStep(l, 0, x[k], x[k - 1]);
  r.min = std::min(std::min(l.mn[0], l.mn[1]), std::min(l.mn[2], l.mn[3]));
  r.max = std::max(std::max(l.mx[0], l.mx[1]), std::max(l.mx[2], l.mx[3]));
  r.fall = std::max(std::max(l.fl[0], l.fl[1]), std::max(l.fl[2], l.fl[3]));
  r.sum = (l.s[0] + l.s[1]) + (l.s[2] + l.s[3]);
  r.squares = (l.q[0] + l.q[1]) + (l.q[2] + l.q[3]);
  r.diffSq = (l.dq[0] + l.dq[1]) + (l.dq[2] + l.dq[3]);
  r.minAt = Find(x, count, r.min);
  r.maxAt = Find(x, count, r.max);
}

void blockPlain(const double* x, std::uint64_t count, double prev, BlockPart& r) {
  Lanes l;
  startLanes(l, x[0], prev);
  std::uint64_t k = 1;
  for (; k + kLanes <= count; k += kLanes)
    for (int j = 0; j < kLanes; ++j) laneStep(l, j, x[k + j], x[k + j - 1]);
  finishBlock<firstAt>(l, x, k, count, r);
}

#if KV_AVX2_KERNELS
// The same lanes in one AVX2 register each. No fused multiply-add: the squares are rounded
// before they are added, as in the plain form. min/max of the vector unit keep the second
// operand for a NaN, as the comparisons above do.
__attribute__((target("avx2"))) void blockAvx2(const double* x, std::uint64_t count, double prev,
                                               BlockPart& r) {
  Lanes l;
  startLanes(l, x[0], prev);
  __m256d mn = _mm256_loadu_pd(l.mn), mx = _mm256_loadu_pd(l.mx), s = _mm256_loadu_pd(l.s),
          q = _mm256_loadu_pd(l.q), fl = _mm256_loadu_pd(l.fl), dq = _mm256_loadu_pd(l.dq);
  std::uint64_t k = 1;
  for (; k + kLanes <= count; k += kLanes) {
    const __m256d v = _mm256_loadu_pd(x + k);
    const __m256d d = _mm256_sub_pd(_mm256_loadu_pd(x + k - 1), v);
    mn = _mm256_min_pd(v, mn);
    mx = _mm256_max_pd(v, mx);
    s = _mm256_add_pd(s, v);
    q = _mm256_add_pd(q, _mm256_mul_pd(v, v));
    fl = _mm256_max_pd(d, fl);
    dq = _mm256_add_pd(dq, _mm256_mul_pd(d, d));
  }
  _mm256_storeu_pd(l.mn, mn);
  _mm256_storeu_pd(l.mx, mx);
  _mm256_storeu_pd(l.s, s);
  _mm256_storeu_pd(l.q, q);
  _mm256_storeu_pd(l.fl, fl);
  _mm256_storeu_pd(l.dq, dq);
  finishBlock<firstAtAvx2>(l, x, k, count, r);
}
#endif

void statisticsOfBlock(const double* x, std::uint64_t count, double prev, BlockPart& r) {
#if KV_AVX2_KERNELS
  if (ProcessorHasAvx2()) return blockAvx2(x, count, prev, r);
#endif
  blockPlain(x, count, prev, r);
}

// Adds a block's part in block order: an extreme the block improves takes the block's first
// position, which keeps the first occurrence in the range.
void addBlock(Running& a, const BlockPart& b, std::uint64_t p0) {
  if (b.min < a.min) {
    a.min = b.min;
    a.minPos = p0 + b.minAt;
  }
  if (b.max > a.max) {
    a.max = b.max;
    a.maxPos = p0 + b.maxAt;
  }
  a.fall = std::max(a.fall, b.fall);
  a.sum += b.sum;
  a.diffSq += b.diffSq;
  // The sum of squares keeps whole units of 1e31 apart, so that long ranges of large values
  // lose no precision in the remainder.
  // A sum that is infinite, or too large to count in units, stays as it is.
  a.rem += b.squares;
  if (a.rem > kSquareUnit && std::isfinite(a.rem)) {
    const double units = std::floor(a.rem / kSquareUnit);
    if (units < 1.0e19 - static_cast<double>(a.overflow)) {
      a.overflow += static_cast<std::uint64_t>(units);
      a.rem -= units * kSquareUnit;
    }
  }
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

struct CStatistik::Summary {
  // The extremes of each list index's running statistics so far.
  static void takeExtremes(CStatistik& st, const std::vector<Running>& acc) {
    for (std::size_t i = 1; i < st.m_list.size(); ++i) {
      st.Minimum[i] = acc[i].min;
      st.Maximum[i] = acc[i].max;
      st.MinimumPos[i] = acc[i].minPos;
      st.MaximumPos[i] = acc[i].maxPos;
      st.LargestFall[i] = acc[i].fall;
    }
  }
  // The values that follow from each list index's running statistics over the `total` samples.
  static void finish(CStatistik& st, const std::vector<Running>& acc, std::uint64_t total) {
    const double N = static_cast<double>(total);
    st.m_count = N;
    for (std::size_t i = 1; i < st.m_list.size(); ++i) {
      const Running& a = acc[i];
      st.Mean[i] = a.sum / N;
      st.Rms[i] = std::sqrt((static_cast<double>(a.overflow) * kSquareUnit + a.rem) / N);
      st.RmsOfDifferences[i] = std::sqrt(a.diffSq / N);
      const int c = static_cast<int>(st.m_list[i]);
      const double pMax = st.m_file->GetPhysicalMax(c, true, true);
      const double pMin = st.m_file->GetPhysicalMin(c, true, true);
      const double ra = pMax != 0.0 ? st.Maximum[i] / pMax * 100.0 : 0.0;
      const double rb = pMin != 0.0 ? st.Minimum[i] / pMin * 100.0 : 0.0;
      st.PercentOfRange[i] = std::max(std::fabs(ra), std::fabs(rb));
      const int type = st.m_file->GetChannelStorageType(c);
      st.PeakLevel[i] = (type == 2 || type == 128)
                            ? std::max(std::fabs(st.Minimum[i]), std::fabs(st.Maximum[i]))
                            : std::max(std::fabs(pMax), std::fabs(pMin));
    }
  }
};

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

CStatistik::~CStatistik() { m_text.discard(); }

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

  // Each channel is worked on once, however often it is listed.
  CBlockRunSetup setup;
  setup.first = s;
  setup.last = e;
  setup.blockSize = kBlock;
  setup.groupBlocks = kGroup;
  setup.channels.assign(static_cast<std::size_t>(channelCount), false);
  std::vector<std::size_t> part(L, 0);  // list index -> position among the channels read
  std::vector<unsigned> read;           // the channels read, in list order
  std::vector<int> position(static_cast<std::size_t>(channelCount), -1);
  for (std::size_t i = 1; i < L; ++i) {
    const unsigned c = m_list[i];
    if (position[c - 1] < 0) {
      position[c - 1] = static_cast<int>(read.size());
      read.push_back(c);
      setup.channels[c - 1] = true;
    }
    part[i] = static_cast<std::size_t>(position[c - 1]);
  }
  const std::size_t U = read.size();
  const std::uint64_t blocks = total / kBlock + (total % kBlock != 0);
  setup.workers = static_cast<unsigned>(
      std::max<std::uint64_t>(1, std::min<std::uint64_t>(kv::workerCount(), blocks)));

  std::vector<BlockPart> parts(kGroup * U);
  std::vector<double> firstValue(U, 0.0);
  std::vector<Running> acc(L);

  auto work = [&](const CBlockView& v) {
    for (std::size_t u = 0; u < U; ++u) {
      const double* x = v.data[read[u] - 1];
      if (v.index == 0) firstValue[u] = x[0];
      statisticsOfBlock(x, v.count, v.previous[read[u] - 1], parts[v.slot * U + u]);
    }
  };
  auto fold = [&](std::uint64_t from, std::uint64_t to) {
    for (std::uint64_t b = from; b < to; ++b) {
      const std::size_t slot = static_cast<std::size_t>(b - from);
      const std::uint64_t p0 = s + b * kBlock;
      for (std::size_t i = 1; i < L; ++i) {
        if (b == 0) acc[i].start(firstValue[part[i]], s);
        addBlock(acc[i], parts[slot * U + part[i]], p0);
      }
    }
    Summary::takeExtremes(*this, acc);
  };
  auto progress = [&](std::uint64_t done) {
    return D && D->SetPercent(static_cast<int>(static_cast<double>(done) * factor)) != 0;
  };
  if (RunBlocks(*m_file, setup, work, fold, D ? progress : std::function<bool(std::uint64_t)>()))
    return 1;

  Summary::finish(*this, acc, total);
  return 0;
}

// ---- Statistics file ---------------------------------------------------------------------------

void CStatistik::put(std::string_view text) {
  if (m_result.IsOpen())
    m_result.Write(text);
  else
    m_text.write(text);
}

void CStatistik::WriteResults(std::string path, int option) {
  if (option != 1) return;
  m_count = static_cast<double>(m_last - m_first + 1);
  const std::filesystem::path target = CFilename(path).ToPath();
  m_text.discard();
  m_resultsFailed = false;
  while (m_result.Open(target) != 0 && m_result.Open(target) != 0) {
    // Cancel leaves the file of that name as it was: the results were not written, which the
    // run must know.
    if (kv::userReport().show(path + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error,
                              kv::MsgButtons::RetryCancel) != kv::MsgAnswer::Retry) {
      m_resultsFailed = true;
      return;
    }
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
  if (!m_result.Close()) {
    m_resultsFailed = true;
    kv::userReport().show(kv::format(kv::LoadString(39403).c_str(), path.c_str()), kv::LoadString(35401),
                          kv::MsgIcon::Error);
  }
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
    // The header names seven columns: the mean stands under "MEAN", so that the share of the
    // range, the crest factor and the range follow under their own headings.
    put(FormatAdaptive(Mean[i], true) + "  ");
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
  m_text.discard();
  if (!m_text.open(target, kv::TextFileWriter::Mode::Append)) {
    m_resultsFailed = true;
    return;
  }
  put("\n                         S T A T I S I K  - Auswertung\n");
  put("                         -----------------------------\n\n");
  put("  Kanal     RMS       MEAN       MIN     Zeit      MAX      Zeit\n");
  auto F = [](double x, std::size_t w) {
    return lastChars(std::string(18, ' ') + FormatAdaptive(x, true) + " ", w);
  };
  for (std::size_t i = 1; i < m_list.size(); ++i) {
    const int c = static_cast<int>(m_list[i]);
    std::string line = " ";
    line += FormatChannelNumber(c, true);
    line += "   ";
    line += F(Rms[i], 11) + F(Mean[i], 11) + F(Minimum[i], 10) +
            F(m_file->SampleToTime(MinimumPos[i], -1), 8) + F(Maximum[i], 10) +
            F(m_file->SampleToTime(MaximumPos[i], -1), 8) + m_file->GetChannelUnit(c, 0) + "\n";
    put(line);
  }
  if (!m_text.close()) m_resultsFailed = true;
}
