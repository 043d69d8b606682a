/*
 * Edits y ranges on working rows and writes them to the caller's scale records only in Commit, so
 * dropping the table without it changes nothing. The table keeps the caller's pointers and does
 * not own them; channels and scales must outlive it.
 */
#include "core/documents/ScaleTable.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <optional>
#include <stdexcept>

#include "platform/Format.h"
#include "platform/Text.h"

CScaleTable::CScaleTable(const std::vector<CChannelInfo*>& channels,
                         const std::vector<CScaleInfo*>& scales)
    : m_channels(channels), m_scales(scales) {
  // Each channel i reads scales[i], so the scale list may be longer but not shorter; surplus
  // scales are never touched.
  if (channels.size() > scales.size()) throw std::invalid_argument("more channels than scales");
  for (std::size_t i = 0; i < channels.size(); ++i) {
    const CScaleInfo& s = *scales[i];
    m_rows.push_back(Row{0, s.yMax, s.yMin, s.yFurther1, s.yFurther2});
  }
}

CScaleTable::RowText CScaleTable::Text(int i) const {
  const Row& r = m_rows.at(i);
  const CChannelInfo* c = m_channels.at(i);
  // A null channel record gives empty number and name texts. The bounds are rounded for display:
  // 1234.56 shows as "1235".
  return {c ? c->numberText : std::string(), c ? c->name : std::string(),
          kv::format("%.4g", std::min(r.yMax, r.yMin)), kv::format("%.4g", std::max(r.yMax, r.yMin))};
}

CScaleTable::RowRead CScaleTable::ReadRow(int i, const std::string& minimumText,
                                          const std::string& maximumText) {
  Row& r = m_rows.at(i);
  // Cells read with "," as the decimal point, and in single precision like the table's values;
  // a cell must hold one number and nothing after it ("-19,41-25" is no number).
  const auto read = [](std::string t) -> std::optional<double> {
    t = kv::trim(t);
    std::replace(t.begin(), t.end(), ',', '.');
    // from_chars accepts a leading minus but no plus, so the plus is removed first.
    if (!t.empty() && t.front() == '+') t.erase(0, 1);
    double v = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), v);
    // "1.000,5" becomes "1.000.5", where parsing stops at the second point, and is refused; "inf"
    // and "nan" do parse and fall to the isfinite test.
    if (t.empty() || error != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) return std::nullopt;
    return static_cast<double>(static_cast<float>(v));
  };
  // Both cells are read before anything is stored, so a refused row is never half changed.
  const std::optional<double> a = read(minimumText), b = read(maximumText);
  if (!a) return RowRead::MinimumNotANumber;
  if (!b) return RowRead::MaximumNotANumber;
  if (*a > *b) return RowRead::MinimumAboveMaximum;
  r.yMax = *b;
  r.yMin = *a;
  return RowRead::Taken;
}

void CScaleTable::FullScale() {
  for (Row& r : m_rows) {
    r.yMax = r.fullMax;
    r.yMin = r.fullMin;
    r.yAuto = 0;
  }
}

void CScaleTable::AutoScale() {
  for (Row& r : m_rows) {
    r.yMax = r.yMin = 0;
    r.yAuto = 1;
  }
}

void CScaleTable::Center() {
  for (Row& r : m_rows) {
    // The bound of the larger magnitude keeps its value; the other becomes its negation.
    const double m = std::fabs(r.yMax) >= std::fabs(r.yMin) ? r.yMax : r.yMin;
    r.yMax = std::fabs(m);
    r.yMin = -std::fabs(m);
    r.yAuto = 0;
  }
}

void CScaleTable::Commit() const {
  for (std::size_t i = 0; i < m_rows.size(); ++i) {
    CScaleInfo& s = *m_scales[i];
    const Row& r = m_rows[i];
    // Equal bounds span no range to draw, so they switch to automatic even when typed in or left
    // at 0 by Center.
    s.yAuto = r.yMax == r.yMin ? 1 : r.yAuto;
    s.yMax = r.yMax;
    s.yMin = r.yMin;
    s.yFurther1 = r.fullMax;
    s.yFurther2 = r.fullMin;
  }
}

std::string ScaleDialogFileName(const std::string& path, bool* hidden) {
  const auto pos = path.find_last_of("\\/");
  const std::string name = pos == std::string::npos ? path : path.substr(pos + 1);
  const bool isFiles = kv::iequals(name, "Files");
  // The comparison ignores case and sees the name part alone, so "data/files" also sets the flag;
  // hidden may be null.
  if (hidden) *hidden = isFiles;
  return name;
}
