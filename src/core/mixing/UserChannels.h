#pragma once
// The own channels of the user pages: names, use flags and the damage matrix (one row per
// project file), sized for a channel count that the person types or that the chosen result
// groups give.
#include <string>
#include <vector>

namespace kv::mixing {

struct CUserChannels {
  CUserChannels(std::size_t files, int channels);

  // "Channel 1" .. "Channel c".
  void InitChannelNames();
  // A new channel count: the channels that remain keep their names, flags and damage values;
  // new channels are used (a single channel always is), start at 0 and, on the user-input page,
  // are named "Channel_%02i".
  void Resize(int channels, bool nameNewChannels);

  int channels = 0;
  std::vector<std::string> names;
  std::vector<int> useFlags;
  std::vector<std::vector<double>> damage;
};

// The channel count typed into "Kanalanzahl:": its leading integer, 1 when that is not above 0.
int ParseChannelCount(const std::string& text);

}  // namespace kv::mixing
