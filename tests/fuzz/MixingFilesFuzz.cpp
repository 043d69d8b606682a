// The mixing pages' own files: by the first byte (mod 3), a target-damage file, a damage-values
// file or a channel selection list, read for a page of 0 to 7 channels (the second byte) and
// three listed files. What is read must fit the page: one target per channel, one row of
// values per listed file, flags 0 or 1, nothing beyond the channels.
#include <cmath>
#include <cstdlib>

#include "FuzzSupport.h"
#include "core/mixing/MixingFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return kvfuzz::guarded([&] {
    kvfuzz::beginInput();
    if (size < 2) return;
    const int channels = data[1] % 8;
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    using namespace kv::mixing;
    switch (data[0] % 3) {
      case 0: {
        std::vector<double> targets(3, 7.0);
        std::vector<int> flags(static_cast<std::size_t>(channels), 0);
        const EfaRead r = ParseTargetDamageText(text, channels, targets, flags);
        if (r == EfaRead::Read && targets.size() != static_cast<std::size_t>(channels)) std::abort();
        if (r != EfaRead::Read && targets != std::vector<double>(3, 7.0)) std::abort();
        for (int f : flags)
          if (f != 0 && f != 1) std::abort();
        if (flags.size() != static_cast<std::size_t>(channels)) std::abort();
        EfaMessage(r, "F.EFA");
        break;
      }
      case 1: {
        DamageValues v;
        const std::vector<std::string> files = {"RUN1.RSP", "RUN10.RSP", "A"};
        if (ParseDamageValuesText(text, files, channels, v) != EfaRead::Read) {
          if (!v.values.empty() || !v.targets.empty()) std::abort();
          break;
        }
        if (v.values.size() != files.size() || v.targets.size() != static_cast<std::size_t>(channels) ||
            v.channelNames.size() < static_cast<std::size_t>(channels))
          std::abort();
        for (const auto& row : v.values)
          if (row.size() != static_cast<std::size_t>(channels)) std::abort();
        // Written and read again: the same values.
        std::vector<std::string> names(v.channelNames.begin(), v.channelNames.begin() + channels);
        bool tabFree = true;
        for (const auto& n : names) tabFree = tabFree && n.find_first_of("\t\r\n") == std::string::npos;
        if (!tabFree) break;
        DamageValues again;
        if (ParseDamageValuesText(DamageValuesText(names, files, v.values, v.targets), files, channels, again) !=
            EfaRead::Read)
          std::abort();
        for (std::size_t i = 0; i < files.size(); ++i)
          for (int k = 0; k < channels; ++k) {
            const double a = v.values[i][static_cast<std::size_t>(k)], b = again.values[i][static_cast<std::size_t>(k)];
            if (a == a && std::abs(a - b) > std::abs(a) * 1e-8) std::abort();
          }
        break;
      }
      default: {
        std::vector<int> flags(static_cast<std::size_t>(channels), 1);
        ApplyChannelList(text, flags);
        for (int f : flags)
          if (f != 0 && f != 1) std::abort();
        std::vector<int> again(flags.size(), 0);
        ApplyChannelList(ChannelListText(flags), again);
        // An empty list selects channel 1; otherwise the list gives back what it was made from.
        bool any = false;
        for (int f : flags) any = any || f;
        if (any && again != flags) std::abort();
        break;
      }
    }
  });
}
