#pragma once
// The texts of the one-dimensional counting plot: the caption of the count axis, the lines of
// the damage panel and of the legend.
#include <cstdint>
#include <string>
#include <vector>

#include "core/general/MainDamageParams.h"

// The count-axis caption for a display selection; empty for a selection without one.
std::string OneDimCountCaption(std::uint32_t display, bool cumulative, double refDamage);

// The six head lines of the damage panel: the S-N data, the damage basis and the Miner rule.
std::vector<std::string> DamagePanelHead(const CMainDamageParams& params, std::uint32_t display,
                                         std::uint16_t minerMode);

// One curve's panel line: the channel name (padded or cut to 20, then cut to `nameWidth`
// characters), then the damage; time at level and revolutions shown alone add the shares of
// the positive and negative classes. With several files the line starts with the file name cut
// to `fileWidth` + 1 characters.
std::string DamagePanelCurveLine(const std::string& channelName, int nameWidth, double damage,
                                 double damagePos, double damageNeg, std::uint32_t display,
                                 const std::string& fileName, int fileWidth, bool severalFiles);

// One legend line: "CHnn name - [unit] ", with the file name cut to `fileWidth` characters first
// when the plot holds several files, and for a three-axis matrix the third axis and its class
// value in front.
std::string LegendLine(const std::string& fileName, int fileWidth, unsigned channel,
                       const std::string& name, const std::string& unit,
                       const std::string& sliceChannel, double sliceValue, bool threeAxis);
