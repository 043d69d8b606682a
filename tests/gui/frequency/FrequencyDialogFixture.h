#pragma once
// What the frequency dialogs' tests share: a two-channel float RPC III recording to run on.
#include <string>

#include "../../core/processing/ProcessingFixture.h"

namespace freqtest {

inline void writeTwoChannels(const std::filesystem::path& folder, const std::string& name, std::uint64_t samples,
                             double rate, const proctest::Value& value) {
  proctest::SignalSpec spec;
  spec.code = FT_RPC;
  spec.channels = 2;
  spec.samples = samples;
  spec.rate = rate;
  proctest::writeSignal(folder, name, spec, value);
}

}  // namespace freqtest
