#pragma once
// One named colour of the plot colour table, and the text it is kept as in the profile
// sections "Colors" and "DefaultColors": red, green and blue each as "%03i;", then the name.
#include <cstdint>
#include <string>
#include <string_view>

class CColorInfo {
 public:
  CColorInfo() = default;
  CColorInfo(std::string name, std::uint32_t colour) : m_strName(std::move(name)), m_Color(colour) {}

  std::string m_strName = "Black";
  std::uint32_t m_Color = 0;  // 0x00BBGGRR

  int Red() const { return static_cast<int>(m_Color & 0xFF); }
  int Green() const { return static_cast<int>((m_Color >> 8) & 0xFF); }
  int Blue() const { return static_cast<int>((m_Color >> 16) & 0xFF); }

  // The archive form: the name as a framework string, then the colour as 32 bits.
  template <class Writer>
  void Store(Writer& w) const {
    w.String(m_strName);
    w.U32(m_Color);
  }
  template <class Reader>
  void Load(Reader& r) {
    m_strName = r.String();
    m_Color = r.U32();
  }
};

inline constexpr const char* kMissingColourText = "000;000;000;Black";

// Reads a profile value. Each component is the text before the next ";" as a decimal number
// (0 when it is not one) reduced to its low eight bits; a component with no ";" left is 0 and
// leaves the text whole, so "12;34" is red 12 named "34". The rest is the name.
CColorInfo ParseColourValue(std::string_view value);
std::string FormatColourValue(const CColorInfo& info);
// The profile key of a row: "Col0" .. "Col15".
std::string ColourKey(int row);

#include <array>

namespace kv {
class Profile;
}
struct ColourTableState;

// The working copy the colour table dialog edits: both sections read at once (seeded first
// when the profile has none), the defaults' colours taken over under the current names, and
// the table written back and re-read into the program's table only when the person says OK.
class CColourTableEdit {
 public:
  void Load(kv::Profile& profile, ColourTableState& state);
  void RestoreDefaults();
  // Writes "Colors" and re-reads the program's colour table; false when the profile could not
  // be written.
  bool Store(kv::Profile& profile, ColourTableState& state) const;

  std::array<CColorInfo, 16> current;
  std::array<CColorInfo, 16> defaults;
};
