/*
 * Holds the fixed list of result quantities and produces their long names and column headers for
 * the analysis at hand. The table constructor turns each row of kTable into a descriptor whose
 * texts may still contain placeholders. setMainResultNames picks two words from the result type
 * and has every descriptor rebuild its texts from its templates. Call it before fetching texts for
 * display; until then the getters and copy functions hand out the placeholders as they are. The
 * trim function stands apart from the table and works on any text.
 */
#include "core/krs/ResultQuantity.h"

#include <algorithm>
#include <cstring>

namespace kv::krs {

namespace {

// Works on its own copy of the text and replaces one occurrence at most. A text without the
// placeholder comes back unchanged, so the words can be applied to all descriptors alike: "Peak
// Frequency" stays as it is.
std::string replaceFirst(std::string text, const char* placeholder, const std::string& word) {
  const std::size_t at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, std::strlen(placeholder), word);
  return text;
}

// `buffers` needs one entry per item, since buffers[i] is looked at for each of them. A null entry
// is skipped, but the return value counts the items and not the texts copied: a null `buffers`
// still gives 69.
int copyTexts(const std::vector<CResultQuantity>& items, char* const* buffers,
              std::size_t bufferSize, bool shortNames) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!buffers || !buffers[i] || bufferSize == 0) continue;
    const std::string t = shortNames ? items[i].getShortName() : items[i].getLongName();
    // One byte is kept for the terminator. With bufferSize 8, seven bytes are copied and "RMS
    // Stress" arrives as "RMS Str".
    const std::size_t n = std::min(t.size(), bufferSize - 1);
    std::memcpy(buffers[i], t.data(), n);
    buffers[i][n] = '\0';
  }
  return static_cast<int>(items.size());
}

// One line of the table below. A row's place has to stay its number less one, because getShortName
// takes the place as its index: index 9 gives the header of number 10, " Stress Ampl.". A new row
// also changes the count that kCount states.
struct Row {
  int number;
  int group;
  const char* shortName;
  const char* longName;
};

// The short header of descriptor 54 has always carried a trailing blank.
constexpr Row kTable[] = {
      {1, 1, "         #S##", "#L#"},
      {2, 1, "         SF_B", "Safety Factor B"},
      {3, 1, "       1/#S##", "Inverse(#L#)"},
      {4, 1, "       1/SF_B", "Inverse(Safety Factor B)"},
      {5, 1, " Rel.Str.Grad", "Relative Stress Gradient"},
      {6, 1, " SPOT det.Res", "SPOT - Detailed Result"},
      {7, 1, "   Log10 #S##", "Log10(#L#)"},
      {8, 1, " Log10 1/#S##", "Log10(Inverse #L#)"},
      {9, 1, "  6.Root #S##", "6th Root(#L#)"},
      {10, 2, " Stress Ampl.", "Stress Amplitude"},
      {11, 2, "  Mean Stress", "Mean Stress"},
      {12, 2, " Str. Ratio R", "Stress Ratio R"},
      {13, 2, "  atan(Sm/Sa)", "arctan(Mean Stress/Amplitude Stress)"},
      {14, 2, "  LocFatigLim", "Local S/N Curve: Fatigue Limit"},
      {15, 2, "   LocSlope k", "Local S/N Curve: Slope"},
      {16, 2, "  LocCycLim N", "Local S/N Curve: Cycle Limit"},
      {17, 2, " MeanStreRedu", "Stress Rearrangement"},
      {18, 3, "  IF FL Grad.", "Stress Gradient Influence on Fatigue Limit"},
      {19, 4, "  IF Sl Grad.", "Stress Gradient Influence on Slope"},
      {20, 3, " IF FL Rough.", "Surface Roughness Influence"},
      {21, 3, " IF FL M.Str.", "Mean Stress Influence on Fatigue Limit"},
      {22, 4, " IF Sl M.Str.", "Mean Stress Influence on Slope"},
      {23, 4, " IF CL M.Str.", "Mean Stress Influence on Cycle Limit"},
      {24, 3, " IF FL T.Size", "Technological Size Influence"},
      {25, 3, "  IF FL Stat.", "Statistical Influence"},
      {26, 3, " IF FL Quenc.", "Tempering Influence"},
      {27, 3, "  IF FL Temp.", "Temperature Influence"},
      {28, 7, "   IF FL HEAT", "Influence on Fatigue Limit"},
      {29, 7, "   IF Sl HEAT", "Influence on Slope"},
      {30, 3, "   IF FL Cast", "Casting Influence"},
      {31, 3, " IF FL PlStrn", "Effective Plastic Strain Influence"},
      {32, 3, " IF FL RotPrS", "Rotating Principal Stresses Influence"},
      {33, 4, "  IF FL Total", "Total Influence Factor on Fatigue Limit"},
      {34, 4, "  IF Sl Total", "Total Influence Factor on Slope"},
      {35, 4, "  IF CL Total", "Total Influence Factor on Cycle Limit"},
      {36, 5, " IF FL ShPeen", "Shot Peen"},
      {37, 5, "   IF FL Roll", "Roll"},
      {38, 5, " IF FL Carbur", "Carburize"},
      {39, 5, " IF FL Nitrid", "Nitride"},
      {40, 5, " IF FL IndHar", "Inductive Hardening"},
      {41, 5, " IF FL FlaHar", "Flame Hardening"},
      {42, 5, "  IF FL Forge", "Forge"},
      {43, 5, " IF FL Common", "General Surface Treatment"},
      {44, 6, " Crit.Plane X", "Normal Vector of Critical Cutting Plane X"},
      {45, 6, " Crit.Plane Y", "Normal Vector of Critical Cutting Plane Y"},
      {46, 6, " Crit.Plane Z", "Normal Vector of Critical Cutting Plane Z"},
      {47, 6, "          DAS", "Secondary Dendrite Arm Spacing SDAS"},
      {48, 6, " CritLoadComb", "Critical Load Combination Min.Max"},
      {49, 7, " HEAT Env.Dam", "Environmental Damage"},
      {50, 7, " HEAT MechDam", "Mechanical Damage"},
      {51, 7, " HEAT CrepDam", "Creep Damage"},
      {52, 6, " SPOTCritDirX", "SPOT Force based: Critical Vector X"},
      {53, 6, " SPOTCritDirY", "SPOT Force based: Critical Vector Y"},
      {54, 6, " SPOTCritDirZ ", "SPOT Force based: Critical Vector Z"},
      {55, 8, "  User def  1", "Result 1"},
      {56, 8, "  User def  2", "Result 2"},
      {57, 8, "  User def  3", "Result 3"},
      {58, 8, "  User def  4", "Result 4"},
      {59, 8, "  User def  5", "Result 5"},
      {60, 8, "  User def  6", "Result 6"},
      {61, 8, "  User def  7", "Result 7"},
      {62, 8, "  User def  8", "Result 8"},
      {63, 8, "  User def  9", "Result 9"},
      {64, 8, "  User def 10", "Result 10"},
      {65, 8, "  Res File No", "Result File Number from Combination"},
      {66, 9, "   RMS Stress", "RMS Stress"},
      {67, 9, "   Peak Freq.", "Peak Frequency"},
      {68, 9, " Zero L.Freq.", "Zero Level Frequency"},
      {69, 9, " Irregularity", "Irregularity"},
};

}  // namespace

// The names are copied before the templates take over the parameters by move. This rests on the
// order in which the class declares its members, not on the order written here: with the templates
// declared first, the names would be copied from strings already moved from.
CResultQuantity::CResultQuantity(int number, int group, std::string shortName,
                                 std::string longName)
    : m_number(number),
      m_group(group),
      m_longName(longName),
      m_shortName(shortName),
      m_longTemplate(std::move(longName)),
      m_shortTemplate(std::move(shortName)) {}

// Reads the templates and never the current names, where the placeholder is gone after the first
// call. "Inverse(#L#)" with "Damage" gives "Inverse(Damage)".
void CResultQuantity::setResultWords(const std::string& shortWord, const std::string& longWord) {
  m_longName = replaceFirst(m_longTemplate, "#L#", longWord);
  m_shortName = replaceFirst(m_shortTemplate, "#S##", shortWord);
}

// The literals are copied into strings, so setting the result words changes this object alone; a
// second table keeps its own.
CResultQuantityTable::CResultQuantityTable() {
  m_items.reserve(kCount);
  for (const Row& r : kTable) m_items.emplace_back(r.number, r.group, r.shortName, r.longName);
}

std::string CResultQuantityTable::getShortName(int index) const {
  // The index starts at 0, unlike the descriptor numbers. -1 and 69 both give an empty text.
  if (index < 0 || index >= static_cast<int>(m_items.size())) return {};
  return m_items[static_cast<std::size_t>(index)].getShortName();
}

// Copies the texts as they are now. Buffers filled before a call of setMainResultNames keep the
// old words and have to be filled again.
int CResultQuantityTable::copyShortNames(char* const* buffers, std::size_t bufferSize) const {
  return copyTexts(m_items, buffers, bufferSize, true);
}

int CResultQuantityTable::copyLongNames(char* const* buffers, std::size_t bufferSize) const {
  return copyTexts(m_items, buffers, bufferSize, false);
}

void CResultQuantityTable::setMainResultNames(int type) {
  // -3 has to be tested before the general negative case, which would otherwise take it as damage.
  // Type -1 turns "Log10(Inverse #L#)" into "Log10(Inverse Damage)", and type 0 into
  // "Log10(Inverse Safety Factor A)".
  const char* longWord = type == -3 ? "Degree of Multiaxiality" : type < 0 ? "Damage" : "Safety Factor A";
  const char* shortWord = type == -3 ? " DoM" : type < 0 ? " DAM" : " SF_A";
  for (CResultQuantity& q : m_items) q.setResultWords(shortWord, longWord);
}

std::string trim(const std::string& text, const std::string& set) {
  // `set` is a set of single characters, not a word to cut off. A text made up of them entirely,
  // or an empty one, ends at the next line; past that, the search from the end must find
  // something. For "  RMS " and a blank, first is 2 and last is 4, so three characters remain.
  const std::size_t first = text.find_first_not_of(set);
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(set);
  return text.substr(first, last - first + 1);
}

}  // namespace kv::krs
