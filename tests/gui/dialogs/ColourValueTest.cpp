// The colour table's value texts and the working copy the colour dialog edits.
#include <gtest/gtest.h>

#include "gui/dialogs/ColorInfo.h"
#include "core/general/ColourTable.h"
#include "platform/Profile.h"
#include "support/TempDir.h"

namespace {

// Covers the text form of a colour table value, its archive form, and the edit copy that is loaded
// from a profile, changed in memory and stored back. Expected colours pack red into the low byte,
// green into the next and blue into the third, so 0, 128, 128 becomes 8421376. The edit tests each
// use a profile in their own temporary directory and compare both results of Store: the profile
// text and the colours in the shared state.
constexpr std::uint32_t rgb(int r, int g, int b) {
  return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16;
}

TEST(ColourValue, ParsesAndWritesBackAsTheTableKeepsIt) {
  // The last piece is the name even when numbers are missing, so "12;34" is red 12 with the name
  // "34". Numbers keep their low byte: 300 becomes 300 - 256 = 44 and -1 becomes 255. After the
  // third separator the rest is name, semicolons included.
  struct {
    const char* value;
    std::uint32_t colour;
    const char* name;
    const char* written;
  } cases[] = {
      {"255;000;000;Red", rgb(255, 0, 0), "Red", "255;000;000;Red"},
      {"12;34", rgb(12, 0, 0), "34", "012;000;000;34"},
      {"300;0;0;X", rgb(44, 0, 0), "X", "044;000;000;X"},
      {"Lonely", 0, "Lonely", "000;000;000;Lonely"},
      {"1;2;3;", rgb(1, 2, 3), "", "001;002;003;"},
      {"a;-1;7;Odd;Name", rgb(0, 255, 7), "Odd;Name", "000;255;007;Odd;Name"},
      {"", 0, "", "000;000;000;"},
      {"000;000;000;Black", 0, "Black", "000;000;000;Black"},
  };
  for (const auto& c : cases) {
    const CColorInfo info = ParseColourValue(c.value);
    EXPECT_EQ(info.m_Color, c.colour) << c.value;
    EXPECT_EQ(info.m_strName, c.name) << c.value;
    EXPECT_EQ(FormatColourValue(info), c.written) << c.value;
  }
  EXPECT_EQ(ColourKey(15), "Col15");
  EXPECT_EQ(CColorInfo().m_strName, "Black");
}

// The archive form: name, then the colour as 32 bits.
struct Recorder {
  std::vector<std::string> items;
  void String(const std::string& s) { items.push_back("s:" + s); }
  void U32(std::uint32_t v) { items.push_back("u:" + std::to_string(v)); }
  // Drops the two-character tag and moves on one item. The tag is not compared, so Load has to
  // read in the order in which Store wrote.
  std::string String() { return items[pos++].substr(2); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(std::stoul(items[pos++].substr(2))); }
  std::size_t pos = 0;
};

TEST(ColourValue, StoresNameBeforeColour) {
  Recorder r;
  CColorInfo("Teal", rgb(0, 128, 128)).Store(r);
  EXPECT_EQ(r.items, (std::vector<std::string>{"s:Teal", "u:8421376"}));
  CColorInfo back;
  back.Load(r);
  EXPECT_EQ(back.m_strName, "Teal");
  EXPECT_EQ(back.m_Color, rgb(0, 128, 128));
}

TEST(ColourTableEdit, DefaultsTakeTheFactoryColoursUnderTheCurrentNames) {
  kvtest::TempDir dir;
  kv::Profile profile(dir / "p.ini");
  ColourTableState state;
  CColourTableEdit edit;
  edit.Load(profile, state);  // an empty profile is seeded first
  EXPECT_EQ(edit.current[6].m_Color, rgb(255, 255, 0));
  EXPECT_EQ(edit.current[14].m_strName, "Silver");
  EXPECT_EQ(edit.defaults[15].m_Color, rgb(80, 0, 80));

  // Takes the colour alone from the defaults: entry 6 goes from 255;255;000 to 255;105;000 but
  // stays "Yellow", although the default entry is called "Orange".
  edit.RestoreDefaults();
  // Nothing is written before Store.
  EXPECT_EQ(profile.getString("Colors", "Col6"), "255;255;000;Yellow");
  ASSERT_TRUE(edit.Store(profile, state));
  EXPECT_EQ(profile.getString("Colors", "Col6"), "255;105;000;Yellow");
  EXPECT_EQ(profile.getString("Colors", "Col14"), "000;255;255;Silver");
  EXPECT_EQ(profile.getString("Colors", "Col15"), "080;000;080;light grey");
  EXPECT_EQ(state.colours[6], rgb(255, 105, 0));
  EXPECT_EQ(profile.getString("DefaultColors", "Col6"), "255;105;000;Orange");
}

TEST(ColourTableEdit, HandEditedValuesAreReadAndWrittenInTheTableForm) {
  kvtest::TempDir dir;
  kv::Profile profile(dir / "p.ini");
  ColourTableState state;
  GetColourTableEntry(0, profile, state);
  profile.writeString("Colors", "Col3", "12;34");
  profile.writeString("Colors", "Col4", "300;0;0;X");
  CColourTableEdit edit;
  edit.Load(profile, state);
  EXPECT_EQ(edit.current[3].m_Color, rgb(12, 0, 0));
  EXPECT_EQ(edit.current[4].m_Color, rgb(44, 0, 0));
  // Nothing was edited here, yet Store rewrites the hand-typed values in padded form.
  edit.Store(profile, state);
  EXPECT_EQ(profile.getString("Colors", "Col3"), "012;000;000;34");
  EXPECT_EQ(profile.getString("Colors", "Col4"), "044;000;000;X");
  EXPECT_EQ(state.colours[4], rgb(44, 0, 0));
}

}  // namespace
