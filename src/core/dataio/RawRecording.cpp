/*
 * Builds a LURAN header from the fields and channel table of a raw recording, and leaves the
 * samples where they are. The conversion reads the sample total, interval and active channels
 * first, then tries the series' cache for names, units and scaling, and falls back to defaults.
 * The step order worked out from the active channels later gives each header channel its position
 * in a time step. The finished header is closed before it is copied to the cache, and the
 * recording is closed while the header is made and opened again on return.
 */
#include "core/dataio/RawRecording.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/dataio/Luran.h"
#include "platform/Format.h"
#include "platform/UserReport.h"

namespace {

constexpr unsigned kReadOnly = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;
constexpr unsigned kCreate = CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary;

std::uint32_t le32(const std::uint8_t* p) {
  // Each byte is widened before its shift, since shifting a promoted int by 24 could reach the
  // sign bit. The bytes 10 27 00 00 (hex) give 10000 whatever the host's byte order.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t le16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// The cache is a convenience: whatever goes wrong with it is not the person's concern.
class SilentReport final : public kv::UserReport {
 public:
  kv::MsgAnswer ask(const kv::MessageRequest& r) override { return r.defaultAnswer; }
};

// A missing file, a non-regular one and a failed query all give 0, which the caller treats like an
// empty cache.
std::uint64_t lengthOf(const CFilename& path) {
  std::error_code ec;
  auto p = FindFileIgnoringCase(path.ToPath());
  if (!std::filesystem::is_regular_file(p, ec)) return 0;
  auto n = std::filesystem::file_size(p, ec);
  return ec ? 0 : static_cast<std::uint64_t>(n);
}

}  // namespace

std::vector<int> RawRecordingStepOrder(const std::vector<bool>& active) {
  std::vector<int> order;
  // With raw channels 0, 1, 4 and 5 active, pass 0 yields 0, 4 and pass 1 yields 1, 5, so the
  // order is 0, 4, 1, 5.
  for (int r = 0; r < 4; ++r)
    for (int i = r; i < 256 && i < static_cast<int>(active.size()); i += 4)
      if (active[static_cast<std::size_t>(i)]) order.push_back(i);
  return order;
}

CFilename RawRecordingCachePath(const CFilename& recording) {
  const CFilename stem = recording.GetFileName().RemoveExtension();
  return recording.GetDirectory(true) + stem.substr(0, 4) + ".PK";
}

void ConvertRawRecording(CFile& recording, const CFilename& path) {
  std::uint8_t block[512];
  recording.Seek(1024, CFile::begin);
  // Clearing the block first makes fields beyond a short read count as 0 instead of stack
  // contents.
  std::memset(block, 0, sizeof block);
  recording.Read(block, sizeof block);
  const std::int32_t totalSigned = static_cast<std::int32_t>(le32(block + 16));
  const std::uint64_t total = totalSigned > 0 ? static_cast<std::uint64_t>(totalSigned) : 0;
  std::memset(block, 0, sizeof block);
  recording.Read(block, sizeof block);
  // Intervals beyond 2^31 / 10000 s are no sampling; the exponent is kept in that range.
  const int e = std::min<int>(le16(block + 480), 31);
  // An exponent of 3 gives 8 / 10000 = 0.0008 s, a rate of 1250 per second.
  const float interval = static_cast<float>(std::ldexp(1.0, e) / 10000.0);
  const float rate = 1.0f / interval;

  std::uint8_t descriptors[1024];
  std::memset(descriptors, 0, sizeof descriptors);
  recording.Seek(2048, CFile::begin);
  recording.Read(descriptors, sizeof descriptors);
  std::vector<bool> active(256, false);
  int n = 0;
  for (int i = 0; i < 256; ++i) {
    const std::uint16_t second = le16(descriptors + 4 * i + 2);
    // Entries are four bytes long, and a channel is active only if both the top and the bottom bit
    // of its second word are set; 0x8000 alone doesn't count.
    active[static_cast<std::size_t>(i)] = (second & 0x8001) == 0x8001;
    if (active[static_cast<std::size_t>(i)]) ++n;
  }
  const std::vector<int> order = RawRecordingStepOrder(active);

  // Cache of the series.
  const CFilename cachePath = RawRecordingCachePath(path);
  std::unique_ptr<CLuran> cache;
  if (lengthOf(cachePath) > 0) {
    SilentReport silent;
    // The silent reporter is in force only within this block, so it doesn't cover the creation of
    // the header below.
    kv::ScopedUserReport scope(silent);
    cache = std::make_unique<CLuran>(cachePath, cachePath);
    cache->SetLocateDataFile(false);
    bool usable = false;
    try {
      // The channel counts must match because the settings are copied by channel number further
      // down.
      usable = cache->Open(kReadOnly, false) && cache->ReadHeader(0) && cache->GetChannelCount() == n;
    } catch (const std::exception&) {
      usable = false;
    }
    if (!usable) cache.reset();
  }

  const CFilename headerPath = path.WithExtension(".RMS");
  CLuran header(headerPath, FT_LURAN);
  recording.Close();
  // The header describes the recording in place; there is no data file of its own to create.
  if (!header.Open(kCreate, false)) {
    // The caller gets its recording back open even though no header was made.
    recording.Open(path, CFile::modeRead | CFile::shareExclusive | CFile::typeBinary);
    return;
  }
  // The total counts samples over all channels: 4000 samples in 4 channels make 1000 steps. A
  // remainder is dropped, and no active channels means 0 steps.
  header.InitNewFile(0, nullptr, n, n > 0 ? total / static_cast<std::uint64_t>(n) : 0,
                     FT_RAW_RECORDING, 0, 1);
  // The stored data-file name names the recording, so the header finds it whatever its
  // extension.
  header.SetDataFileName(path.GetFileName());
  DS_Typ none;
  // Channel 0 is set up first because the loop below passes it as the template for each channel.
  header.InitChannel(0, &none);
  header.SetSampleRate(rate, -1);
  for (int k = 1; k <= n; ++k) {
    header.InitChannel(k, header.Channel(0));
    if (cache) {
      header.SetChannelName(k, cache->GetChannelName(k));
      header.SetChannelUnit(k, cache->GetChannelUnit(k));
      header.SetChannelScaleOffset(k, cache->GetChannelScale(k, true), cache->GetChannelOffset(k));
    } else {
      header.SetChannelName(k, kv::format("Channel_%2d", k));
      header.SetChannelUnit(k, "VOLT");
      header.SetChannelFullScale(k, -5.0, 5.0);
    }
  }
  // Noted now, because the pointer is reset before the decision on writing a cache.
  const bool cacheUsed = cache != nullptr;
  if (cache) {
    header.SetSampleRate(cache->GetSampleRate(-1), -1);
    cache->Close();
    cache.reset();
  }
  header.SetDataOffset(3072);
  header.PrepareLayout();
  // LURAN channel k is the k-th active raw channel; its place in a step is where the four
  // passes put that raw channel.
  int k = 0;
  for (int raw = 0; raw < 256; ++raw) {
    if (!active[static_cast<std::size_t>(raw)]) continue;
    ++k;
    // The search always succeeds, as order holds each active channel. With 0, 1 and 4 active the
    // order is 0, 4, 1, so k = 2 (raw 1) gets position 2 and k = 3 (raw 4) position 1.
    const auto at = std::find(order.begin(), order.end(), raw);
    header.SetChannelPosition(k, static_cast<int>(at - order.begin()));
  }
  header.WriteHeader(0, 0);
  header.Close();
  // This also holds when a cache existed but was rejected, for instance for another channel count;
  // kCreate then replaces it.
  if (!cacheUsed) {
    // The new header becomes the series' cache.
    CFile source, target;
    if (source.Open(headerPath, kReadOnly) && target.Open(cachePath, kCreate)) {
      std::uint8_t chunk[512];
      for (std::size_t got; (got = source.Read(chunk, sizeof chunk)) > 0;) target.Write(chunk, got);
      target.Close();
    }
  }
  recording.Open(path, CFile::modeRead | CFile::shareExclusive | CFile::typeBinary);
}
