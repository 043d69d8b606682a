// The 16-bit LURAN input of the reading and statistics benchmarks: `channels` channels of
// `samples` samples at 1000 Hz, channel k of full scale +-10 k, sample s of channel k the raw
// value s * k * `factor` cut to 16 bits: a saw tooth that wanders through the whole range (many
// class changes, every sign), written in large blocks. Exits with code 2 when the file cannot
// be made.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "core/dataio/Luran.h"

namespace kvbench {

inline void WriteLuranPattern(const std::filesystem::path& rms, int channels, std::uint64_t samples,
                              int factor) {
  CLuran f(CFilename(rms), 100);
  if (!f.Open(CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary, true)) std::exit(2);
  f.InitNewFile(0, nullptr, channels, samples, 0, 0, 1);
  DS_Typ templ;
  f.InitChannel(0, &templ);
  for (int k = 1; k <= channels; ++k) {
    f.InitChannel(k, f.Channel(0));
    f.SetChannelDataType(k, 1);
    f.SetChannelFullScale(k, -10.0 * k, 10.0 * k);
  }
  f.SetSampleRate(1000.0, -1);
  f.PrepareLayout();
  f.WriteHeader(0, 0);
  f.Close();
  std::filesystem::path dta = rms;
  dta.replace_extension(".DTA");
  const int fd = ::open(dta.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
  if (fd < 0) std::exit(2);
  const std::size_t n = static_cast<std::size_t>(channels);
  std::vector<std::int16_t> block(n * 65536);
  for (std::uint64_t s = 0; s < samples;) {
    const std::uint64_t steps = std::min<std::uint64_t>(65536, samples - s);
    for (std::uint64_t j = 0; j < steps; ++j)
      for (std::size_t c = 0; c < n; ++c)
        block[j * n + c] = static_cast<std::int16_t>((s + j) * (c + 1) * static_cast<std::uint64_t>(factor));
    if (::write(fd, block.data(), steps * n * 2) != static_cast<ssize_t>(steps * n * 2)) std::exit(2);
    s += steps;
  }
  ::close(fd);
}

}  // namespace kvbench
