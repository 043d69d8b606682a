#include "core/general/ColourTable.h"

#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/Text.h"

namespace {
struct Named {
  const char* name;
  int r, g, b;
};
constexpr Named kDefaultColors[16] = {
    {"Black", 0, 0, 0},     {"Red", 255, 0, 0},     {"Lime", 0, 255, 0},      {"Blue", 0, 0, 255},
    {"Fushicia", 255, 0, 255}, {"Aqua", 0, 255, 255}, {"Orange", 255, 105, 0}, {"Olive", 128, 128, 0},
    {"Teal", 0, 128, 128},  {"Purple", 128, 0, 128}, {"Maroon", 128, 0, 0},   {"Green", 0, 128, 0},
    {"Navy", 0, 0, 128},    {"Grey", 128, 128, 128}, {"Cyan", 0, 255, 255},   {"Violett", 80, 0, 80}};

Named UserDefault(int e) {
  switch (e) {
    case 6: return {"Yellow", 255, 255, 0};
    case 14: return {"Silver", 192, 192, 192};
    case 15: return {"light grey", 230, 230, 250};
    default: return kDefaultColors[e];
  }
}

std::string Key(int e) { return kv::format("Col%s", kv::format("%i", e).c_str()); }

// The text before the first ";" as a number (C-runtime rules); `rest` keeps what follows.
int TakeComponent(std::string& rest) {
  std::size_t p = rest.find(';');
  int v = static_cast<int>(kv::parseInt(rest.substr(0, p)));
  rest.erase(0, p == std::string::npos ? rest.size() : p + 1);
  return v;
}

// Writes the default of every key the section lacks. A section that lacks only some keys
// keeps the user's other colours.
void FillMissing(kv::Profile& profile, const char* section, bool defaults) {
  for (int e = 0; e < 16; ++e)
    if (profile.getString(section, Key(e)).empty())
      profile.writeString(section, Key(e), DefaultColourText(e, defaults));
}
}  // namespace

std::string DefaultColourText(int entry, bool defaults) {
  Named n = defaults ? kDefaultColors[entry & 15] : UserDefault(entry & 15);
  return kv::format("%03i;%03i;%03i;%s", n.r, n.g, n.b, n.name);
}

ColourTableState& ApplicationColourTable() {
  static ColourTableState state;
  return state;
}

bool ReadColourTable() { return ReadColourTable(kv::Profile::user(), ApplicationColourTable()); }

bool ReadColourTable(const kv::Profile& profile, ColourTableState& state) {
  for (int e = 0; e < 16; ++e) {
    std::string rest = profile.getString("Colors", Key(e), "000;000;000;Black");
    int r = TakeComponent(rest);
    int g = TakeComponent(rest);
    int b = TakeComponent(rest);
    state.colours[static_cast<std::size_t>(e)] =
        static_cast<std::uint32_t>(r) + 256u * static_cast<std::uint32_t>(g) + 65536u * static_cast<std::uint32_t>(b);
  }
  state.loaded = 1;
  return true;
}

std::uint32_t GetColourTableEntry(int index, std::string) {
  return GetColourTableEntry(index, kv::Profile::user(), ApplicationColourTable());
}

std::uint32_t GetColourTableEntry(int index, kv::Profile& profile, ColourTableState& state) {
  int e = index % 16;
  if (e < 0) e += 16;
  const bool defaultsMissing = profile.getString("DefaultColors", Key(e)).empty();
  const bool coloursMissing = profile.getString("Colors", Key(e)).empty();
  if (defaultsMissing || coloursMissing) {
    // One rewrite of the profile for all the keys restored, not one (and its sync) for each:
    // a plot's first colours are asked for while the window waits.
    kv::Profile::Batch batch(profile);
    if (defaultsMissing) FillMissing(profile, "DefaultColors", true);
    if (coloursMissing) FillMissing(profile, "Colors", false);
  }
  // The table in memory must see the colours just restored.
  if (coloursMissing && state.loaded) ReadColourTable(profile, state);
  if (!state.loaded) ReadColourTable(profile, state);
  return state.colours[static_cast<std::size_t>(e)];
}
