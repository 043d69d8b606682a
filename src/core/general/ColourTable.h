#pragma once
// The table of 16 named colours that curves and table cells take by index, kept in the user
// profile (section "Colors", keys Col0..Col15, values "rrr;ggg;bbb;Name"), with the built-in
// defaults also kept in section "DefaultColors" for the colour dialog to restore from.
// Colours are 0x00BBGGRR values.
#include <array>
#include <cstdint>
#include <string>

namespace kv {
class Profile;
}

// What the application holds: the loaded flag and the 16 entries.
struct ColourTableState {
  std::int32_t loaded = 0;
  std::array<std::uint32_t, 16> colours{};
};

// The process-wide table (the application's fields).
ColourTableState& ApplicationColourTable();

bool ReadColourTable();
bool ReadColourTable(const kv::Profile& profile, ColourTableState& state);
std::uint32_t GetColourTableEntry(int index, std::string text = {});
std::uint32_t GetColourTableEntry(int index, kv::Profile& profile, ColourTableState& state);

// The value text of a default entry of either set ("DefaultColors" when `defaults`).
std::string DefaultColourText(int entry, bool defaults);
