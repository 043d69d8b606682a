/*
 * Keeps the working rows behind the counting dialogs and turns typed text into checked values. In
 * both models Init copies the records into rows, the edit methods change nothing but those rows,
 * and Store carries them back. Rows are addressed from 1 and stored from 0, while the statistics
 * vectors are indexed by channel number, so row i reads element i + 1. Class widths are derived by
 * dividing by the working class count, which therefore must not be 0. The free functions translate
 * channel lists to and from text, combine the mark bits and write the profile defaults.
 */
#include "core/counting/CountingSettings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "core/general/AxisTitles.h"
#include "core/general/ScaleSettings.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

// ---- Class count ------------------------------------------------------------------------------

ClassCountCheck CheckClassCount(long long n) {
  // The order of the tests decides the message: -3 is NotPositive, 513 is Odd although it is also
  // above the limit, and 514 is TooLarge.
  if (n <= 0) return ClassCountCheck::NotPositive;
  if (n % 2 != 0) return ClassCountCheck::Odd;
  if (n > kMaxClassCount) return ClassCountCheck::TooLarge;
  return ClassCountCheck::Ok;
}

std::string ClassCountMessage(ClassCountCheck check) {
  switch (check) {
    case ClassCountCheck::NotPositive: return "Klassenanzahl  darf nicht 0 oder negativ sein !";
    case ClassCountCheck::Odd: return kv::LoadString(35608);
    case ClassCountCheck::TooLarge: return kv::LoadString(35421);
    default: return {};
  }
}

// Never fails: "12abc" gives 12, "-8" gives -8, and "- 8" gives 0 because no digit follows the
// sign directly.
long long ParseIntegerText(std::string_view text, std::size_t maxChars) {
  text = text.substr(0, maxChars);
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long v = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    // Stops while v * 10 + 9 still fits, so an overlong number loses its last digits instead of
    // overflowing. The default of 11 characters never gets this far.
    if (v > (std::numeric_limits<long long>::max() - 9) / 10) break;
    v = v * 10 + (text[i] - '0');
  }
  return negative ? -v : v;
}

// ---- Class limits ----------------------------------------------------------------------------

void CClassLimitsModel::Init(const std::vector<CMainClassInfo>& infos,
                             const std::vector<std::string>& names, int classCount) {
  m_classCount = classCount;
  m_rows.clear();
  for (std::size_t i = 0; i < names.size(); ++i) {
    // A channel without a record starts from a default-constructed one, so there is one row for
    // each name.
    const CMainClassInfo info = i < infos.size() ? infos[i] : CMainClassInfo();
    CClassLimitRow r;
    r.text = kv::format("%d", static_cast<int>(i + 1));
    r.name = names[i];
    r.width = info.ClassWidth;
    r.lower = info.Lower;
    r.upper = info.Upper;
    r.hysteresis = info.Hysteresis;
    m_rows.push_back(r);
  }
  automatic = false;
  automaticPercent = 0.0;
  if (m_mode == Page && !infos.empty()) {
    // Mode 1 alone ticks the box, but any non-zero mode brings its percentage along: a record
    // stored by the dynamic dialog (mode 8) leaves the box off and still supplies the margin.
    automatic = infos[0].AutoRange == 1;
    if (infos[0].AutoRange != 0) automaticPercent = infos[0].EmptyMarginPercent;
  }
}

void CClassLimitsModel::ApplyStatistics(const std::vector<bool>& isFloat,
                                        const std::vector<double>& minima,
                                        const std::vector<double>& maxima) {
  // Integer channels and channels without statistics are left out, which also keeps the index c
  // inside all three vectors.
  auto floatChannel = [&](std::size_t c) {
    return c < isFloat.size() && isFloat[c] && c < minima.size() && c < maxima.size();
  };
  // One float row of width 0 is enough to start the fill, which then covers every float row that
  // has statistics.
  bool needed = false;
  for (std::size_t i = 0; i < m_rows.size() && !needed; ++i)
    needed = m_rows[i].width == 0.0 && floatChannel(i + 1);
  if (!needed) return;
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    if (!floatChannel(i + 1)) continue;
    m_rows[i].upper = maxima[i + 1];
    m_rows[i].lower = minima[i + 1];
    m_rows[i].width = (m_rows[i].upper - m_rows[i].lower) / m_classCount;
  }
}

// A refused count leaves the working count and all widths untouched. An accepted one keeps the
// limits: 0..128 has width 2 with 64 classes and width 4 with 32.
ClassCountCheck CClassLimitsModel::ApplyClassCount(long long n) {
  const ClassCountCheck check = CheckClassCount(n);
  if (check != ClassCountCheck::Ok) return check;
  m_classCount = static_cast<int>(n);
  for (CClassLimitRow& r : m_rows) r.width = (r.upper - r.lower) / m_classCount;
  return check;
}

bool CClassLimitsModel::EditCell(int row, int column, double v) {
  if (row < 1 || static_cast<std::size_t>(row) > m_rows.size()) return false;
  CClassLimitRow& r = m_rows[static_cast<std::size_t>(row - 1)];
  // Held as a double so that the divisions below keep their fractions.
  const double n = m_classCount;
  bool accepted = true;
  // With limits 0..100 and 50 classes, typing width 4 moves the upper limit to 200, while typing
  // lower limit 50 keeps the upper one and makes the width 1.
  if (m_mode == Page) {
    switch (column) {
      case Width: r.width = v, r.upper = r.lower + n * v; break;
      case Lower: r.lower = v, r.width = (r.upper - v) / n; break;
      case Upper: r.upper = v, r.width = (v - r.lower) / n; break;
      case Hysteresis:
        // Written as >= so that NaN fails as well and is replaced by 100.
        accepted = v >= 1.0;
        r.hysteresis = accepted ? v : 100.0;
        break;
      default: return false;
    }
    // Every row keeps width = (upper - lower) / count; a typed width gives its upper limit.
    for (CClassLimitRow& x : m_rows)
      if (&x != &r || column != Width) x.width = (x.upper - x.lower) / n;
    return accepted;
  }
  // The dynamic limits keep the class width: the other limit moves around it.
  switch (column) {
    case Width: r.width = v, r.upper = r.lower + n * v; break;
    // With width 2 and 50 classes, a lower limit of 10 puts the upper one at 110. Hysteresis is no
    // editable column in this mode and ends in the default branch.
    case Lower: r.lower = v, r.upper = v + n * r.width; break;
    case Upper: r.upper = v, r.lower = v - n * r.width; break;
    default: return false;
  }
  return true;
}

double CClassLimitsModel::ComputeFromData(const std::vector<double>& minima,
                                          const std::vector<double>& maxima, double percent) {
  double p = percent;
  // NaN passes both comparisons, hence the separate isfinite test.
  if (p < 0.0 || p > 100.0 || !std::isfinite(p)) p = 10.0;
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    // Rows beyond the statistics keep their present limits.
    if (i + 1 >= minima.size() || i + 1 >= maxima.size()) break;
    CClassLimitRow& r = m_rows[i];
    const double lo = minima[i + 1], hi = maxima[i + 1];
    // The margin is a share of each limit's own magnitude, not of the span: -50..200 with 10 %
    // becomes -55..220, and a minimum of 0 gets no margin.
    r.lower = lo - std::fabs(lo * p / 100.0);
    r.upper = hi + std::fabs(hi * p / 100.0);
    r.width = (r.upper - r.lower) / m_classCount;
  }
  return p;
}

void CClassLimitsModel::RoundLimits() {
  for (CClassLimitRow& r : m_rows) {
    // Both results start as the present limits, and the row is written only after the call.
    double lo = r.lower, hi = r.upper;
    NiceAxisRange(r.lower, r.upper, lo, hi);
    r.lower = lo, r.upper = hi;
    r.width = (hi - lo) / m_classCount;
  }
}

bool CClassLimitsModel::Save(const std::filesystem::path& file) const {
  std::vector<double> lo, hi;
  for (const CClassLimitRow& r : m_rows) lo.push_back(r.lower), hi.push_back(r.upper);
  return WriteScaleSettings(file, lo.data(), hi.data(), static_cast<int>(m_rows.size())) == 1;
}

int CClassLimitsModel::Load(const std::filesystem::path& file) {
  std::vector<double> lo(m_rows.size()), hi(m_rows.size());
  // Without rows no read is attempted, so no pointer of an empty vector is handed over.
  const int k = m_rows.empty() ? 0
                               : ReadScaleSettings(file, lo.data(), hi.data(),
                                                   static_cast<int>(m_rows.size()));
  // Only the k rows actually read change; the others keep limits and width.
  for (int i = 0; i < k; ++i) {
    CClassLimitRow& r = m_rows[static_cast<std::size_t>(i)];
    r.lower = lo[static_cast<std::size_t>(i)];
    r.upper = hi[static_cast<std::size_t>(i)];
    r.width = (r.upper - r.lower) / m_classCount;
  }
  // Loaded limits are fixed ones, so the automatic range goes off, even when nothing was read.
  automatic = false;
  return k;
}

void CClassLimitsModel::Store(std::vector<CMainClassInfo>& infos, bool on, double percent) const {
  // Grows the records but never shrinks them; records beyond the rows stay as they are.
  if (infos.size() < m_rows.size()) infos.resize(m_rows.size());
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    const CClassLimitRow& r = m_rows[i];
    CMainClassInfo& info = infos[i];
    // The mode number records which dialog stored the range, and Init of the page tells the two
    // apart by it.
    info.AutoRange = on ? (m_mode == Page ? 1 : 8) : 0;
    info.EmptyMarginPercent = on ? percent : 0.0;
    info.Upper = r.upper;
    info.Lower = r.lower;
    // The dynamic dialog cannot edit the hysteresis, so the record keeps its own.
    if (m_mode == Page) info.Hysteresis = r.hysteresis;
    info.ClassCount = m_classCount;
    // Recomputed instead of copied from the row, so that the stored width always agrees with the
    // stored limits and count.
    info.ClassWidth = (r.upper - r.lower) / m_classCount;
  }
}

std::string CClassLimitsModel::CellText(int row, int column) const {
  if (row < 1 || static_cast<std::size_t>(row) > m_rows.size()) return {};
  const CClassLimitRow& r = m_rows[static_cast<std::size_t>(row - 1)];
  switch (column) {
    case 0: return r.text;
    case 1: return r.name;
    case Width: return kv::format("%.5f", r.width);
    case Lower: return kv::format("%.5f", r.lower);
    case Upper: return kv::format("%.5f", r.upper);
    case Hysteresis: return kv::format("%.5f", r.hysteresis);
    default: return {};
  }
}

// ---- S-N parameters --------------------------------------------------------------------------

void CSnCurveModel::Init(const std::vector<CMainDamageParams>& params,
                         const std::vector<std::string>& channelNames, std::uint16_t flags) {
  // The flags are taken over before any cell is shown, because they decide how the k' column reads
  // and whether it can be edited.
  damageFlags = flags;
  rows.clear();
  texts.clear();
  names = channelNames;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // rows, texts and names grow to the same length here; CellText checks the row against rows
    // alone and then indexes all three.
    rows.push_back(i < params.size() ? params[i] : CMainDamageParams());
    texts.push_back(kv::format("%d", static_cast<int>(i + 1)));
  }
}

namespace {

// The variant that decides the k' column: of several bits the last one tested (Elementar,
// Original, Modifiziert) holds.
int KsVariant(std::uint16_t flags) {
  // Flags 0x05 thus give 4, and 0x03 gives 1.
  if (flags & 0x04) return 4;
  if (flags & 0x01) return 1;
  if (flags & 0x02) return 2;
  return 0;
}

// Derives k' from the variant on each call, so that in the elementary variant an edit of k shows
// at once, although the row's own ks still holds the earlier value.
double EffectiveKs(const CMainDamageParams& p, std::uint16_t flags) {
  switch (KsVariant(flags)) {
    case 1: return CSnCurveModel::kInvalidKs;
    case 2: return p.k;
    default: return p.ks;
  }
}

}  // namespace

void CSnCurveModel::EditCell(int row, int column, double v) {
  if (row < 1 || static_cast<std::size_t>(row) > rows.size()) return;
  CMainDamageParams& p = rows[static_cast<std::size_t>(row - 1)];
  switch (column) {
    case TgDruck: p.TanaComp = v; break;
    case TgZug: p.TanaTen = v; break;
    case SigmaM: p.ELimProc = v; break;
    case Dlw: p.LC = v; break;
    case SigmaD: p.ELim = v; break;
    case K: p.k = v; break;
    case Ks:
      // A typed k' is dropped silently while the variant dictates the value.
      if (KsEditable()) p.ks = v;
      break;
    // Truncates towards zero, 2.9 to 2; NaN and infinities become 0.
    case Del: p.DEL = std::isfinite(v) ? std::trunc(v) : 0.0; break;
    default: break;
  }
}

void CSnCurveModel::SetMinerElementary() {
  damageFlags = 0x02;
  for (CMainDamageParams& p : rows) p.ks = p.k;
}

void CSnCurveModel::SetMinerOriginal() {
  damageFlags = 0x01;
  for (CMainDamageParams& p : rows) p.ks = kInvalidKs;
}

void CSnCurveModel::SetMinerModified() {
  damageFlags = 0x04;
  // For k = 5 this gives 9. It is computed only here: a later edit of k leaves k' alone, and a
  // typed k' stays until a variant is chosen again.
  for (CMainDamageParams& p : rows) p.ks = 2.0 * p.k - 1.0;
}

bool CSnCurveModel::KsEditable() const {
  const int v = KsVariant(damageFlags);
  // With no variant bit set, k' is a free value too.
  return v == 4 || v == 0;
}

std::string CSnCurveModel::CellText(int row, int column) const {
  if (row < 1 || static_cast<std::size_t>(row) > rows.size()) return {};
  const std::size_t i = static_cast<std::size_t>(row - 1);
  const CMainDamageParams& p = rows[i];
  switch (column) {
    case 0: return texts[i];
    case 1: return names[i];
    case TgDruck: return kv::format("%.3f", p.TanaComp);
    case TgZug: return kv::format("%.3f", p.TanaTen);
    case SigmaM: return kv::format("%.3f", p.ELimProc);
    case Dlw: return kv::format("%.3G", p.LC);
    case SigmaD: return kv::format("%.3f", p.ELim);
    case K: return kv::format("%.3f", p.k);
    case Ks:
      return KsVariant(damageFlags) == 1 ? std::string("INV")
                                         : kv::format("%.3f", EffectiveKs(p, damageFlags));
    // Clamped to the int range first, since casting a larger double to int is undefined.
    case Del: return kv::format("%i", static_cast<int>(std::clamp(p.DEL, -2147483648.0, 2147483647.0)));
    default: return {};
  }
}

void CSnCurveModel::SetMeanStress(std::int16_t option) {
  for (CMainDamageParams& p : rows) p.MeanStress = option;
}

void CSnCurveModel::Store(std::vector<CMainDamageParams>& params, std::int16_t modK) const {
  if (params.size() < rows.size()) params.resize(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const CMainDamageParams& c = rows[i];
    CMainDamageParams& d = params[i];
    // Copied field by field, so that record fields not named here keep the document's values.
    d.TanaTen = c.TanaTen;
    d.TanaComp = c.TanaComp;
    d.LC = c.LC;
    d.ELim = c.ELim;
    d.ELimProc = c.ELimProc;
    d.DEL = c.DEL;
    d.k = c.k;
    // Stores the k' in effect, not the row's raw ks: k for the elementary variant and kInvalidKs
    // for the original one.
    d.ks = EffectiveKs(c, damageFlags);
    d.ModK = modK;
    d.MeanStress = c.MeanStress;
  }
}

// ---- Evaluation settings ---------------------------------------------------------------------

std::string ChannelListParse::Message(unsigned channelCount) const {
  switch (error) {
    case InvalidCharacter: return kv::LoadString(35405);
    case InvalidChannel: return kv::LoadString(35406) + kv::format("%u", channelCount);
    default: return {};
  }
}

namespace {

// One channel number: leading blanks, an optional sign and digits, nothing after them.
ChannelListParse::Error ConvertChannel(std::string_view piece, unsigned n, unsigned& out) {
  std::size_t i = 0;
  while (i < piece.size() && piece[i] == ' ') ++i;
  bool negative = false;
  if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
  unsigned long long v = 0;
  // The value saturates at 2^40, above any 32-bit channel count, so an endless row of digits ends
  // as InvalidChannel instead of wrapping round to a valid number.
  for (; i < piece.size() && std::isdigit(static_cast<unsigned char>(piece[i])); ++i)
    v = std::min<unsigned long long>(v * 10 + static_cast<unsigned>(piece[i] - '0'), 1ull << 40);
  // Stray characters are reported before the range: "3x" and "3 " are InvalidCharacter, while "0",
  // "-3" and an empty piece are InvalidChannel.
  if (i < piece.size()) return ChannelListParse::InvalidCharacter;
  if (negative || v < 1 || v > n) return ChannelListParse::InvalidChannel;
  out = static_cast<unsigned>(v);
  return ChannelListParse::None;
}

}  // namespace

ChannelListParse ParseTimeAtLevelChannels(std::string_view text, int dimension, unsigned n) {
  ChannelListParse r;
  // Each list starts with the placeholder 0, so a size of 1 means empty. The lists move into the
  // result only on success; after an error the result carries none.
  ChannelLists lists = {std::vector<unsigned>{0}, std::vector<unsigned>{0},
                        std::vector<unsigned>{0}};
  if (dimension <= 1) {
    if (text.empty()) {
      for (unsigned c = 1; c <= n; ++c) lists[0].push_back(c);
    } else {
      char previousSeparator = ',';
      unsigned previous = 0;
      // "2-5,8" is cut into 2, 5 and 8; the "-" before 5 adds 3, 4 and 5, and the "," before 8
      // adds 8 alone. "5-3" counts down to 5, 4, 3.
      for (std::size_t at = 0;;) {
        const std::size_t cut = text.find_first_of(",-", at);
        const std::string_view piece =
            text.substr(at, cut == std::string_view::npos ? std::string_view::npos : cut - at);
        unsigned v = 0;
        if ((r.error = ConvertChannel(piece, n, v)) != ChannelListParse::None) return r;
        if (previousSeparator == '-' && lists[0].size() > 1) {
          // From the previous number towards this one; the previous one is listed already.
          for (unsigned x = previous; x != v;) lists[0].push_back(x = x < v ? x + 1 : x - 1);
        } else {
          lists[0].push_back(v);
        }
        previous = v;
        if (cut == std::string_view::npos) break;
        previousSeparator = text[cut];
        // After a trailing separator the next piece is empty, so "1," is refused.
        at = cut + 1;
      }
    }
    r.lists = std::move(lists);
    return r;
  }
  // Dimensions above 3 are read as 3, the number of lists there are.
  const int d = std::min(dimension, 3);
  std::string_view rest = text;
  while (!rest.empty()) {
    // Takes one group per pass. For two dimensions "1,2/3,4" gives the lists 0,1,3 and 0,2,4, so
    // equal positions in the lists belong together.
    for (int v = 1; v <= d; ++v) {
      std::string_view piece;
      if (v < d) {
        const std::size_t comma = rest.find(',');
        // Every number but the last of a group needs a comma after it and something before it.
        if (comma == std::string_view::npos || comma == 0) {
          r.error = ChannelListParse::InvalidCharacter;
          return r;
        }
        piece = rest.substr(0, comma);
        rest.remove_prefix(comma + 1);
      } else {
        const std::size_t slash = rest.find_first_of("/\\");
        piece = rest.substr(0, slash);
        // After a trailing slash nothing is left and the loop ends, so "1,2/" counts as one group.
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
      }
      unsigned c = 0;
      if ((r.error = ConvertChannel(piece, n, c)) != ChannelListParse::None) return r;
      lists[static_cast<std::size_t>(v - 1)].push_back(c);
    }
  }
  r.lists = std::move(lists);
  return r;
}

std::string FormatTimeAtLevelChannels(const ChannelLists& lists, int& dimension) {
  dimension = 1;
  // Only the placeholder is present, so the text is empty and the dimension stays 1.
  if (lists[0].size() <= 1) return {};
  const bool second = lists[1].size() > 1, third = lists[2].size() > 1;
  dimension = third ? 3 : second ? 2 : 1;
  std::string out;
  for (std::size_t i = 1; i < lists[0].size(); ++i) {
    // The separators are those the parser expects. Ranges are not rebuilt: channels entered as
    // "1-3" come back as "1,2,3".
    if (i > 1) out += dimension == 1 ? "," : "/";
    out += kv::format("%u", lists[0][i]);
    // A shorter second or third list just leaves its number out of the group.
    if (second && i < lists[1].size()) out += kv::format(",%u", lists[1][i]);
    if (third && i < lists[2].size()) out += kv::format(",%u", lists[2][i]);
  }
  return out;
}

std::uint32_t EvaluationMarks(std::uint32_t marks, std::uint16_t previousDamageFlags,
                              bool rainflow, bool miner, bool timeAtLevel) {
  // An earlier damage mark survives only if damage flags were set before; with rainflow and no
  // Miner variant, marks 0x8 then become 0xA.
  if (previousDamageFlags == 0) marks &= ~MARK_DAMAGE;
  if (rainflow) {
    marks |= MARK_RAINFLOW;
    if (miner) marks |= MARK_DAMAGE;
  } else {
    // Damage never stays marked without rainflow counting.
    marks &= ~(MARK_RAINFLOW | MARK_DAMAGE);
  }
  if (timeAtLevel)
    marks |= MARK_TIME_AT_LEVEL;
  else
    marks &= ~MARK_TIME_AT_LEVEL;
  return marks;
}

// ---- Defaults --------------------------------------------------------------------------------

void WriteCountingDefaults(kv::Profile& profile, std::uint32_t statistics,
                           std::uint16_t damageFlags, std::uint32_t counting, int classCount,
                           const CMainDamageParams& p) {
  kv::Profile::Batch batch(profile);
  constexpr std::string_view s = "Standard";
  profile.writeInt(s, "Standard_Stat", statistics);
  profile.writeInt(s, "Standard_Damage", damageFlags);
  profile.writeInt(s, "Standard_Class", counting);
  profile.writeInt(s, "Standard_Class_num", classCount);
  // Taking a double also converts the integer mean-stress option, which is thus written as "1.00"
  // for 1.
  auto two = [](double v) { return kv::format("%.2f", v); };
  profile.writeString(s, "Standard_ELim", two(p.ELim));
  profile.writeString(s, "Standard_ELim_proc", two(p.ELimProc));
  profile.writeString(s, "Standard_LC", two(p.LC));
  profile.writeString(s, "Standard_tana_ten", two(p.TanaTen));
  profile.writeString(s, "Standard_tana_comp", two(p.TanaComp));
  profile.writeString(s, "Standard_k", two(p.k));
  profile.writeString(s, "Standard_ks", two(p.ks));
  profile.writeString(s, "Standard_mean_stress", two(p.MeanStress));
  profile.writeString(s, "Standard_haigh", two(p.Haigh));
  // Non-finite values become 0, and the rest is truncated and clamped so that the cast to int
  // below is defined.
  const double del = std::isfinite(p.DEL) ? std::clamp(std::trunc(p.DEL), -2147483648.0, 2147483647.0) : 0.0;
  profile.writeString(s, "Standard_DEL", kv::format("%i", static_cast<int>(del)));
}
