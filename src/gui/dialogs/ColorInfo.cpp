/*
 * Converts profile text such as "255;128;000;Orange" to a named colour and back, and moves the
 * sixteen rows of the colour table between the profile and an edit copy. Loading and storing share
 * the row keys and the text form, so what one writes the other can read.
 */
#include "gui/dialogs/ColorInfo.h"

#include "platform/Format.h"
#include "platform/Text.h"

namespace {
// Takes the component before the first ";"; without one the component is 0 and `rest` stays.
std::uint32_t TakeComponent(std::string& rest) {
  const std::size_t p = rest.find(';');
  if (p == std::string::npos) return 0;
  const long long v = kv::parseInt(rest.substr(0, p));
  rest.erase(0, p + 1);
  // 256 becomes 0 and -1 becomes 255, so a component cannot spill into its neighbour when the
  // three are packed.
  return static_cast<std::uint32_t>(v) & 0xFFu;
}
}  // namespace

CColorInfo ParseColourValue(std::string_view value) {
  std::string rest(value);
  // Each call cuts its component off `rest`, so the order of these statements matters:
  // "255;128;000;Orange" leaves "Orange" and packs to 0x000080FF.
  const std::uint32_t r = TakeComponent(rest);
  const std::uint32_t g = TakeComponent(rest);
  const std::uint32_t b = TakeComponent(rest);
  return CColorInfo(rest, r | g << 8 | b << 16);
}

std::string FormatColourValue(const CColorInfo& info) {
  return kv::format("%03i;%03i;%03i;%s", info.Red(), info.Green(), info.Blue(), info.m_strName.c_str());
}

std::string ColourKey(int row) { return kv::format("Col%s", kv::format("%d", row).c_str()); }

#include "core/general/ColourTable.h"
#include "platform/Profile.h"

void CColourTableEdit::Load(kv::Profile& profile, ColourTableState& state) {
  GetColourTableEntry(0, profile, state);
  for (int row = 0; row < 16; ++row) {
    const auto i = static_cast<std::size_t>(row);
    defaults[i] = ParseColourValue(profile.getString("DefaultColors", ColourKey(row), kMissingColourText));
    current[i] = ParseColourValue(profile.getString("Colors", ColourKey(row), kMissingColourText));
  }
}

void CColourTableEdit::RestoreDefaults() {
  for (std::size_t i = 0; i < 16; ++i) current[i].m_Color = defaults[i].m_Color;
}

bool CColourTableEdit::Store(kv::Profile& profile, ColourTableState& state) const {
  bool ok = true;
  {
    kv::Profile::Batch batch(profile);
    // The write stands left of `&& ok`, so a failed row does not stop the later rows from being
    // written.
    for (int row = 0; row < 16; ++row)
      ok = profile.writeString("Colors", ColourKey(row), FormatColourValue(current[static_cast<std::size_t>(row)])) && ok;
  }
  // Runs after the inner scope has ended the batch, and also when a write failed.
  ReadColourTable(profile, state);
  return ok;
}
