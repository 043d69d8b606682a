#include "core/krs/KrsSpotNode.h"

#include <locale>
#include <sstream>

namespace kv::krs {

namespace {

// Stream defaults (decimal integers, six significant digits), whatever the global locale says.
template <typename T>
std::string joined(const std::vector<T>& values) {
  std::ostringstream s;
  s.imbue(std::locale::classic());
  for (std::size_t i = 0; i < values.size(); ++i) s << (i ? "," : "") << values[i];
  return s.str();
}

template <typename T>
std::string text(T value) {
  return joined(std::vector<T>{value});
}

const char* kSeparator = "-----------------------";

}  // namespace

std::vector<std::string> CSpotNodeInfo::listSpotNode() const {
  return m_spotMethod != 0 ? listForceBasedSpotNode() : listStressBasedSpotNode();
}

std::vector<std::string> CSpotNodeInfo::listStressBasedSpotNode() const {
  return {kSeparator,
          "Stress based assessment",
          "Joint " + text(m_jointIndex),
          "CenterLab: " + text(m_centerLabel),
          "Location: " + locationText(),
          "Angle: " + text(m_angle),
          "Elem Label: " + text(m_criticalElementLabel),
          "Prop ID: " + text(m_propertyId)};
}

std::vector<std::string> CSpotNodeInfo::listForceBasedSpotNode() const {
  return {kSeparator, "Force based assessment", "Joint " + text(m_jointIndex),
          "Assessed Elements: " + joined(m_assessedElements), "Crit.Direction: " + directionText()};
}

std::string CSpotNodeInfo::locationText() const { return m_location == 1 ? "bottom" : "top"; }

std::string CSpotNodeInfo::directionText() const { return joined(m_direction); }

}  // namespace kv::krs
