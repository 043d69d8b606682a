/*
 * Puts together the caption, damage panel and legend texts from values handed in by the caller.
 * Numbers are formatted into fixed buffers first and then joined with names that are padded or cut
 * to a width, so that the columns line up. The display selection decides the wording, and the
 * functions share no state.
 */
#include "core/counting/OneDimTexts.h"

#include <algorithm>
#include <cstdio>

#include "core/counting/OneDimCurves.h"
#include "platform/CLocale.h"

namespace {

std::string Format(const char* format, double v) {
  char buffer[96];
  kv::snprintfC(buffer, sizeof buffer, format, v);
  return buffer;
}

bool TimeDisplay(std::uint32_t display) {
  // A whole-value comparison, as in CalcOneDimDamage: the positive and negative parts are filled
  // only when one of these two is shown alone.
  return display == kShowTimeAtLevel || display == kShowRevolutions;
}

}  // namespace

std::string OneDimCountCaption(std::uint32_t display, bool cumulative, double refDamage) {
  std::string t;
  const std::string damage = "Cumulative damage " + Format("(%5.2e) ", refDamage);
  if (cumulative) {
    // The tests run in order and a later match replaces an earlier one: with 0x6 the caption
    // speaks of revolutions, not of time. Level crossings alone have no cumulative caption.
    if (display == 0x20) t = "Cumulative Range Count cycles";
    if (display == 0x120) t = "Cumulative Range Count - Levelcrossing cycles";
    if (display == 0x1000) t = damage;
    if (display & 0x2) t = "Cumulative Time at level [sec]";
    if (display & 0x4) t = "Cumulative revolutions ";
  } else {
    if (display == 0x20) t = "Range Count cycles";
    // A bit test, unlike its cumulative counterpart, so 0x120 is captioned as level crossings
    // here.
    if (display & 0x100) t = "Levelcrossing cycles";
    if (display & 0x2) t = "Time at level [sec]";
    if (display & 0x4) t = "Revolutions";
    if (display == 0x1000) t = damage;
  }
  return t;
}

std::vector<std::string> DamagePanelHead(const CMainDamageParams& params, std::uint32_t display,
                                         std::uint16_t minerMode) {
  char cycles[32];
  kv::snprintfC(cycles, sizeof cycles, "%i", static_cast<int>(params.LC));
  std::vector<std::string> lines = {
      "S/N curve:",
      std::string("end. cycle limit: ") + cycles,
      "end. limit      : " + Format("%.2f", params.ELim),
      "inclination     : " + Format("%.2f", params.k),
      TimeDisplay(display) ? "Damage based on Revolutions" : "Damage based on Range Count",
  };
  switch (minerMode) {
    case 1: lines.emplace_back("Miner Original: "); break;
    case 2: lines.emplace_back("Miner Elementar: "); break;
    case 4: lines.emplace_back("Miner Modified: "); break;
    // An unknown rule still adds an empty line, which keeps the head at six lines.
    default: lines.emplace_back(); break;
  }
  return lines;
}

std::string DamagePanelCurveLine(const std::string& channelName, int nameWidth, double damage,
                                 double damagePos, double damageNeg, std::uint32_t display,
                                 const std::string& fileName, int fileWidth, bool severalFiles) {
  std::string name = channelName;
  // Pads as well as cuts. The width below can only shorten the name further, and a negative width
  // leaves it at 20.
  name.resize(20, ' ');
  if (nameWidth >= 0 && static_cast<std::size_t>(nameWidth) < name.size()) name.resize(static_cast<std::size_t>(nameWidth));
  std::string value;
  if (TimeDisplay(display)) {
    char buffer[160];
    // A damage of 0 gives shares of 0 instead of a division by zero. For 0.02 in total with 0.015
    // positive, the line shows 75% pos and 25% neg.
    const double pos = damage != 0.0 ? damagePos / damage * 100.0 : 0.0;
    const double neg = damage != 0.0 ? damageNeg / damage * 100.0 : 0.0;
    kv::snprintfC(buffer, sizeof buffer, "%.3g (%.4g%% pos/%.4g%% neg)", damage, pos, neg);
    value = buffer;
  } else {
    value = Format("%.4g", damage);
  }
  std::string line = name + " " + value;
  if (severalFiles) {
    // The padding lets short names fill the column. One character more than fileWidth is kept,
    // which is a space after any name that fits the width.
    std::string prefix = fileName + std::string(37, ' ');
    prefix.resize(static_cast<std::size_t>(std::max(0, fileWidth) + 1));
    line = prefix + line;
  }
  return line;
}

std::string LegendLine(const std::string& fileName, int fileWidth, unsigned channel,
                       const std::string& name, const std::string& unit,
                       const std::string& sliceChannel, double sliceValue, bool threeAxis) {
  std::string filePart;
  // A width of 0 leaves the file name out altogether.
  if (fileWidth > 0) {
    filePart = fileName + std::string(44, ' ');
    filePart.resize(static_cast<std::size_t>(fileWidth));
  }
  char number[16];
  // At least two digits: channel 7 gives CH07, channel 123 gives CH123.
  kv::snprintfC(number, sizeof number, "CH%02u", channel);
  std::string line = filePart + number + " " + name + " - [" + unit + "] ";
  if (threeAxis) line = sliceChannel + Format(" %3f ", sliceValue) + " - " + line;
  return line;
}
