#include "core/documents/ScaleTable.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/Format.h"
#include "platform/Text.h"

CScaleTable::CScaleTable(const std::vector<CChannelInfo*>& channels,
                         const std::vector<CScaleInfo*>& scales)
    : m_channels(channels), m_scales(scales) {
  if (channels.size() > scales.size()) throw std::invalid_argument("more channels than scales");
  for (std::size_t i = 0; i < channels.size(); ++i) {
    const CScaleInfo& s = *scales[i];
    m_rows.push_back(Row{0, s.yMax, s.yMin, s.yFurther1, s.yFurther2});
  }
}

CScaleTable::RowText CScaleTable::Text(int i) const {
  const Row& r = m_rows.at(i);
  const CChannelInfo* c = m_channels.at(i);
  return {c ? c->numberText : std::string(), c ? c->name : std::string(),
          kv::format("%.4g", std::min(r.yMax, r.yMin)), kv::format("%.4g", std::max(r.yMax, r.yMin))};
}

void CScaleTable::ReadRow(int i, const std::string& minimumText, const std::string& maximumText) {
  Row& r = m_rows.at(i);
  // Cells read with "," as the decimal point, and in single precision like the table's values.
  const auto read = [](std::string t) {
    std::replace(t.begin(), t.end(), ',', '.');
    return static_cast<double>(static_cast<float>(kv::parseDouble(t)));
  };
  const double a = read(minimumText), b = read(maximumText);
  r.yMax = std::max(a, b);
  r.yMin = std::min(a, b);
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
  if (hidden) *hidden = isFiles;
  return name;
}
