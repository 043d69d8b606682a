#include "core/processing/ChannelExtract.h"

#include <string>

#include "core/general/ChannelCombinations.h"
#include "platform/Profile.h"

std::vector<MergeEntry> LoadExtractSelection(int largestChannel) {
  std::vector<int> channels;
  ParseChannelList(kv::Profile::user().getString("Last_used", "Time Extract", "1"), channels, largestChannel, true);
  std::vector<MergeEntry> out;
  for (int c : channels)
    if (c >= 1 && c <= largestChannel) out.push_back({1, c});
  return out;
}

void StoreExtractSelection(const std::vector<MergeEntry>& selection) {
  std::string text;
  for (const MergeEntry& e : selection) text += std::to_string(e.channel) + " ";
  kv::Profile::user().writeString("Last_used", "Time Extract", text);
}
