// DIAdem-style files: the channel data files, reading and writing values through the block
// caches, the buffers and the statistics pass.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>

#include "core/dataio/Diadago.h"
#include "core/general/ProgressDlg.h"
#include "platform/ProgressSink.h"

using kv_dataio::BlockCache;
using kv_dataio::BytesOfStorage;
using kv_dataio::DecodeValue;
using kv_dataio::EncodeValue;

namespace {
// 2^24 is 16777216 bytes, and a row of exactly that size still passes. With 8-byte values this
// allows positions up to 2097152; position 2097153 makes the file unusable.
constexpr std::uint64_t kMaxRowBytes = std::uint64_t{1} << 24;
}  // namespace

// ---- Layout of the data files ----------------------------------------------------------------

void CDiadago::buildLayout() {
  const int n = m_header.channelCount;
  // Channels count from 1, so element 0 stays unused. The size N + 1 is also what groupFile and
  // AllocateBuffers compare to decide whether the layout is still current. The old caches are
  // replaced here without a flush, so pending blocks must be written before a rebuild, as
  // resetLayout does.
  m_layout.assign(static_cast<std::size_t>(n) + 1, Layout());
  m_groups.clear();
  m_blocks.assign(static_cast<std::size_t>(n) + 1, BlockCache());
  std::map<std::string, int> byName;
  for (int c = 1; c <= n; ++c) {
    const DS_Typ& d = *Channel(c);
    // Channels with the same file name share one group even when they are not neighbours, so files
    // a, b, a give two groups. CountChannelsPerDataFile counts adjacent runs instead and would
    // return three.
    auto it = byName.find(d.dataFileName);
    if (it == byName.end()) {
      it = byName.emplace(d.dataFileName, static_cast<int>(m_groups.size())).first;
      m_groups.emplace_back();
      m_groups.back().name = d.dataFileName;
    }
    m_layout[static_cast<std::size_t>(c)].group = it->second;
  }
  const std::uint64_t largest = std::max<std::uint64_t>(1, std::max(LargestSampleCount(), m_header.sampleCount));

  // Channel-wise storage: each channel its own run of values from its first position.
  for (int c = 1; c <= n; ++c) {
    const DS_Typ& d = *Channel(c);
    const int bytes = BytesOfStorage(d.storageCode);
    // A channel of unknown type keeps an unconfigured cache, which readRaw and WriteBlockValue
    // test for.
    if (d.diademStorage == 2 || bytes == 0) continue;
    // One block holds m_blockSize bytes, but no more values than the recording has, so short
    // channels need little memory. At 524288 bytes an 8-byte channel gets 65536 values per block,
    // or 1000 if only 1000 samples exist.
    const std::uint64_t per = std::min<std::uint64_t>(
        std::max<std::uint64_t>(m_blockSize / static_cast<std::uint64_t>(bytes), 1),
        std::max<std::uint64_t>(1, std::max(d.sampleCount, m_header.sampleCount)));
    // Positions count values from 1, and zero or a negative number is taken as 1. For 4-byte
    // values, position 1001 starts at byte 4000.
    const std::uint64_t p = d.diademFirstValue > 0 ? static_cast<std::uint64_t>(d.diademFirstValue) : 1;
    m_blocks[static_cast<std::size_t>(c)].Configure(static_cast<std::uint64_t>(bytes), per,
                                                    (p - 1) * static_cast<std::uint64_t>(bytes));
  }

  // Block-wise storage: the channels of one file interleaved row by row. With one type in the
  // file a channel's first value position is its place in the row (rows as wide as the largest
  // position); with several types the channels follow each other in the order of their
  // positions.
  for (std::size_t g = 0; g < m_groups.size(); ++g) {
    std::vector<int> members;
    for (int c = 1; c <= n; ++c)
      if (m_layout[static_cast<std::size_t>(c)].group == static_cast<int>(g) && Channel(c)->diademStorage == 2 &&
          BytesOfStorage(Channel(c)->storageCode) > 0)
        members.push_back(c);
    if (members.empty()) continue;
    Group& grp = m_groups[g];
    grp.interleaved = true;
    const int bytes0 = BytesOfStorage(Channel(members[0])->storageCode);
    // The comparison is of byte widths, not of type codes, so signed and unsigned 16-bit channels
    // in one file still count as uniform.
    bool uniform = true;
    std::int64_t widest = 0;
    for (int c : members) {
      uniform = uniform && BytesOfStorage(Channel(c)->storageCode) == bytes0;
      widest = std::max(widest, Channel(c)->diademFirstValue);
    }
    if (uniform) {
      // The row may have gaps that no channel claims. Two 2-byte channels at positions 1 and 4
      // give a width of 4 values, rows of 8 bytes, and values at bytes 0 and 6.
      const std::uint64_t width = std::max<std::uint64_t>(members.size(), static_cast<std::uint64_t>(widest));
      for (std::size_t r = 0; r < members.size(); ++r) {
        const std::int64_t p = Channel(members[r])->diademFirstValue;
        // A channel without a position takes the place of its rank among the members, in channel
        // order.
        const std::uint64_t place = p > 0 ? static_cast<std::uint64_t>(p - 1) : r;
        m_layout[static_cast<std::size_t>(members[r])].byteInRow = place * static_cast<std::uint64_t>(bytes0);
      }
      grp.rowBytes = width * static_cast<std::uint64_t>(bytes0);
    } else {
      // The stable sort keeps channel order where positions are equal, so a file whose channels
      // carry no positions still gets a defined row.
      std::stable_sort(members.begin(), members.end(), [this](int a, int b) {
        return Channel(a)->diademFirstValue < Channel(b)->diademFirstValue;
      });
      // Values are packed without padding. Widths of 8, 2 and 4 bytes give offsets 0, 8 and 10 and
      // a row of 14 bytes, so values may lie at unaligned addresses.
      std::uint64_t at = 0;
      for (int c : members) {
        m_layout[static_cast<std::size_t>(c)].byteInRow = at;
        at += static_cast<std::uint64_t>(BytesOfStorage(Channel(c)->storageCode));
      }
      grp.rowBytes = at;
    }
    // A first value position of a damaged header can make a row gigabytes wide.
    if (grp.rowBytes > kMaxRowBytes) {
      // The row cache stays unconfigured; groupFile refuses this group before anything can fetch
      // from it.
      grp.unusable = true;
      continue;
    }
    // Whole rows only, and at least one even if a row exceeds the block size. Rows of 14 bytes
    // give 37449 rows per block of 524288 bytes, fewer if the longest channel is shorter.
    const std::uint64_t rows = std::min<std::uint64_t>(std::max<std::uint64_t>(m_blockSize / grp.rowBytes, 1), largest);
    grp.rows.Configure(grp.rowBytes, rows, 0);
  }
}

bool CDiadago::dataFilesHoldTheirCounts() {
  // The layout is rebuilt because the sizes below depend on the row width and on each channel's
  // place in the row.
  buildLayout();
  const int n = m_header.channelCount;
  for (int c = 1; c <= n; ++c) {
    const DS_Typ& d = *Channel(c);
    const std::uint64_t bytes = static_cast<std::uint64_t>(std::max(BytesOfStorage(d.storageCode), 0));
    const Layout& lay = m_layout[static_cast<std::size_t>(c)];
    if (d.sampleCount == 0 || bytes == 0 || lay.group < 0) continue;
    const Group& g = m_groups[static_cast<std::size_t>(lay.group)];
    if (g.unusable) continue;  // reported when its values are read
    std::uint64_t need;
    if (d.diademStorage == 2 && g.interleaved) {
      // The last row only has to reach the end of this channel's value. With 100 rows of 14 bytes
      // and a 2-byte value at byte 8, the file needs 99 * 14 + 8 + 2 = 1396 bytes.
      need = (d.sampleCount - 1) * g.rowBytes + lay.byteInRow + bytes;
    } else {
      const std::uint64_t p = d.diademFirstValue > 0 ? static_cast<std::uint64_t>(d.diademFirstValue) : 1;
      // The values skipped before the first position count too: position 1001 with 500 values of 4
      // bytes needs (1000 + 500) * 4 = 6000 bytes.
      need = (p - 1 + d.sampleCount) * bytes;
    }
    // A channel that claims values whose data file is missing is refused with the file: left
    // open, its claimed count would size every pass over the recording while no value exists.
    std::error_code ec;
    const CFilename path = DataFilePath(c);
    if (g.name.empty() || !std::filesystem::is_regular_file(path.ToPath(), ec)) {
      ReportOpenError(path, CFileException::fileNotFound);
      return false;
    }
    const std::uintmax_t length = std::filesystem::file_size(path.ToPath(), ec);
    // A longer file is accepted, since other channels may follow. If the size cannot be
    // determined, the channel is not refused here.
    if (!ec && need > length) {
      ReportOpenError(path, CFileException::endOfFile);
      return false;
    }
  }
  return true;
}

void CDiadago::resetLayout() {
  // The flush must come first: it needs the open files and the group indexes, and CloseDataFiles
  // drops the cached blocks without writing them. The emptied layout then fails the size test, so
  // the next access rebuilds it.
  flushAll();
  CloseDataFiles();
  m_layout.clear();
  m_groups.clear();
  m_blocks.clear();
}

// Opens a data file at its first use and keeps it in the group, which all channels of that file
// share. The returned pointer belongs to the group and ends with CloseDataFiles or a rebuilt
// layout.
CFile* CDiadago::groupFile(int c, bool report) {
  if (m_layout.size() != static_cast<std::size_t>(m_header.channelCount) + 1) buildLayout();
  if (c < 1 || c > m_header.channelCount) return nullptr;
  const int gi = m_layout[static_cast<std::size_t>(c)].group;
  if (gi < 0) return nullptr;
  Group& g = m_groups[static_cast<std::size_t>(gi)];
  if (g.file && g.file->IsOpen()) return g.file.get();
  if (g.openFailed) return nullptr;
  if (g.unusable) {
    // Sharing the openFailed flag lets the oversized row be reported once, like a file that cannot
    // be opened.
    g.openFailed = true;
    if (report) ReportReadError(m_path);
    return nullptr;
  }
  auto file = std::make_shared<CFile>();
  const CFilename path = DataFilePath(c);
  CFileException error;
  // Without flags set for the data files they are opened for reading only, with other programs
  // allowed to use them.
  unsigned flags = m_dataFlags ? m_dataFlags : (CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary);
  if (g.name.empty() || !file->Open(path, flags, &error)) {
    // Reported once: every later value of this file fails silently until the buffers are
    // allocated again.
    g.openFailed = true;
    if (report) ReportOpenError(path, error.m_cause);
    return nullptr;
  }
  g.file = std::move(file);
  return g.file.get();
}

void CDiadago::flushAll() {
  // With an empty layout n is -1 and the channel loop does not run. A dirty block whose file is
  // not open is left as it is.
  const int n = static_cast<int>(m_layout.size()) - 1;
  for (int c = 1; c <= n && static_cast<std::size_t>(c) < m_blocks.size(); ++c) {
    BlockCache& b = m_blocks[static_cast<std::size_t>(c)];
    if (!b.Dirty()) continue;
    Group& g = m_groups[static_cast<std::size_t>(m_layout[static_cast<std::size_t>(c)].group)];
    if (g.file && g.file->IsOpen()) b.Flush(*g.file);
  }
  for (Group& g : m_groups)
    if (g.rows.Dirty() && g.file && g.file->IsOpen()) g.rows.Flush(*g.file);
}

void CDiadago::CloseDataFiles() {
  // A failing Close must not keep the other files open, so the first exception is held back until
  // every file is released and every cache dropped; later ones are discarded.
  std::exception_ptr failure;
  for (Group& g : m_groups) {
    if (g.file && g.file->IsOpen()) {
      try {
        g.file->Close();
      } catch (...) {
        if (!failure) failure = std::current_exception();
      }
    }
    g.file.reset();
    g.rows.Drop();
  }
  for (BlockCache& b : m_blocks) b.Drop();
  if (failure) std::rethrow_exception(failure);
}

int CDiadago::CountChannelsPerDataFile() {
  const int n = m_header.channelCount;
  int runs = 0;
  for (int c = 1; c <= n;) {
    int e = c;
    while (e + 1 <= n && Channel(e + 1)->dataFileName == Channel(c)->dataFileName) ++e;
    // Files a, a, b, a give groupSize 2, 2, 1, 1 and a result of 3.
    for (int k = c; k <= e; ++k) Channel(k)->groupSize = e - c + 1;
    ++runs;
    c = e + 1;
  }
  return runs;
}

// ---- Buffers ---------------------------------------------------------------------------------

void CDiadago::AllocateBuffers(const double* scales, int rescale, int value) {
  m_headerArg = value;
  InvalidateFrameCache();
  if (m_layout.size() != static_cast<std::size_t>(m_header.channelCount) + 1) buildLayout();
  // Files that failed earlier get a new attempt, and a new report if they fail again.
  for (Group& g : m_groups) g.openFailed = false;
  const int n = m_header.channelCount;
  const std::uint64_t un = static_cast<std::uint64_t>(std::max(n, 0));
  switch (m_header.dataType) {
    case DS_STORE_UINT8: m_bytesPerStep = un; break;
    case DS_STORE_INT16:
    case DS_STORE_UINT16: m_bytesPerStep = 2 * un; break;
    case DS_STORE_INT32:
    case DS_STORE_UINT32:
    case DS_STORE_FLOAT32: m_bytesPerStep = 4 * un; break;
    default: m_bytesPerStep = 8 * un; break;
  }
  // The buffer counts 16-bit elements, so an odd byte count is rounded up and one spare element
  // added: five 1-byte channels need (5 + 1) / 2 + 1 = 4 elements.
  m_samples = std::make_unique<MESSWERTE_INT16>(static_cast<std::size_t>((m_bytesPerStep + 1) / 2 + 1));
  AllocateWorkArrays();
  m_phys.assign(static_cast<std::size_t>(n) + 1, 0.0);
  m_rescale = rescale != 0 && scales;
  m_ratio.assign(static_cast<std::size_t>(n) + 1, 1.0);
  m_savedOffset.assign(static_cast<std::size_t>(n) + 1, 0.0);
  if (m_rescale) {
    for (int k = 1; k <= n; ++k) {
      // The ratio has to be taken before SetChannelScale replaces the old scale. Going from 0.5 to
      // 0.25 gives 2, so raw 100 becomes 200 and 200 * 0.25 is still 50. A requested scale of 0
      // leaves the channel unchanged.
      m_ratio[k] = scales[k] != 0.0 ? GetChannelScale(k, true) / scales[k] : 1.0;
      m_savedOffset[k] = GetChannelOffset(k);
      if (scales[k] != 0.0) SetChannelScale(k, scales[k], m_savedOffset[k]);
    }
  }
}

void CDiadago::FreeBuffers() {
  const std::string& t = m_header.fileTypeText;
  if (t == "MATRIX" || t.rfind("RAINFLOW", 0) == 0 ||
      t.rfind("VERWEILDAUER", 0) == 0 || t.rfind("TIME AT LEVEL", 0) == 0)
    return;  // counting results keep no sample buffers in this format
  flushAll();
  m_phys.clear();
  CInputfile::FreeBuffers();
}

void CDiadago::ResetFrameCache() {
  m_cacheA[0] = INT32_MAX;
  m_cacheA[1] = 0;
}

// ---- Reading ---------------------------------------------------------------------------------

double CDiadago::applyRescale(int c, double raw) const {
  if (!m_rescale || static_cast<std::size_t>(c) >= m_ratio.size()) return raw;
  // Only scaled integers are converted, because their physical value depends on the scale that
  // AllocateBuffers exchanged.
  return DS_IsScaledInteger(Channel(c)->storageCode) ? raw * m_ratio[c] : raw;
}

bool CDiadago::readRaw(int c, std::uint64_t first, std::uint64_t count, double* out) {
  // Zeros are filled in first, so each early exit below leaves defined values in the rest of the
  // output.
  std::fill(out, out + count, 0.0);
  CFile* file = groupFile(c, true);
  if (!file) return false;
  const DS_Typ& d = *Channel(c);
  const int code = d.storageCode;
  const bool swap = m_header.byteSwap != 0;
  const std::uint64_t n = d.sampleCount;
  if (first == 0) first = 1;
  const Layout& lay = m_layout[static_cast<std::size_t>(c)];
  Group& g = m_groups[static_cast<std::size_t>(lay.group)];
  const bool block = d.diademStorage == 2 && g.interleaved;
  std::uint64_t k = 0;
  while (k < count) {
    const std::uint64_t s = first + k;
    if (s > n) break;  // values past the channel's end read as 0
    std::uint64_t run = 0;
    const std::uint8_t* p;
    std::uint64_t stride;
    if (block) {
      p = g.rows.Fetch(*file, s - 1, &run) + lay.byteInRow;
      stride = g.rowBytes;
    } else {
      BlockCache& b = m_blocks[static_cast<std::size_t>(c)];
      if (!b.Configured()) break;
      p = b.Fetch(*file, s - 1, &run);
      stride = static_cast<std::uint64_t>(BytesOfStorage(code));
    }
    // A pass ends at the cached run, the request or the channel's end, whichever comes first. For
    // 20 values from sample 91 of a 100-sample channel, at most 10 are copied and the other 10
    // stay 0.
    const std::uint64_t m = std::min({run, count - k, n - s + 1});
    double* dst = out + k;
    // The common case of plain floats skips decoding per value. memcpy is needed because a value
    // in an interleaved row may be unaligned.
    if (code == DS_STORE_FLOAT32 && !swap && !m_rescale) {
      for (std::uint64_t j = 0; j < m; ++j, p += stride) {
        float v;
        std::memcpy(&v, p, 4);
        dst[j] = v;
      }
    } else {
      for (std::uint64_t j = 0; j < m; ++j, p += stride) dst[j] = applyRescale(c, DecodeValue(p, code, swap));
    }
    k += m;
  }
  return true;
}

double CDiadago::ReadValue(std::uint64_t index, int c, int) {
  if (c < 1 || c > m_header.channelCount) return 0.0;
  double v = 0.0;
  // The result of readRaw is ignored, so an unreadable file and a true zero look the same to the
  // caller.
  readRaw(c, index, 1, &v);
  return v;
}

double* CDiadago::ReadStep(std::uint64_t index, double** out, int) {
  return StepFromValues(index, out);
}

double* CDiadago::ReadStepPhysical(std::uint64_t index, double* values, int) {
  return PhysicalStep(index, m_phys, values, 2);
}

std::uint64_t CDiadago::ReadBlockPhysical(std::uint64_t first, std::uint64_t count,
                                          double* const* out) {
  const std::uint64_t total = LargestSampleCount();
  count = BlockCount(first, count, total, out);
  if (count == 0) return 0;
  const int n = m_header.channelCount;
  for (int c = 1; c <= n; ++c) {
    // The output array starts at 0 while channels start at 1; a null entry skips that channel.
    double* dst = out[c - 1];
    if (!dst) continue;
    // One unreadable channel voids the whole block. Buffers of earlier channels may already be
    // filled, so callers must go by the returned count.
    if (!readRaw(c, first, count, dst)) return 0;
    const DS_Typ& d = *Channel(c);
    // Scaled integers are converted inline to spare a call per value. Float channels already hold
    // physical values, and the remaining types go through RawToPhysical.
    if (DS_IsScaledInteger(d.storageCode)) {
      const double scale = d.scale, offset = d.offset;
      for (std::uint64_t k = 0; k < count; ++k) dst[k] = dst[k] * scale + offset;
    } else if (d.storageCode != DS_STORE_FLOAT32 && d.storageCode != DS_STORE_FLOAT64) {
      for (std::uint64_t k = 0; k < count; ++k) dst[k] = RawToPhysical(c, dst[k], 2);
    }
  }
  return count;
}

// ---- Writing ---------------------------------------------------------------------------------

bool CDiadago::WriteBlockValue(std::uint64_t index, int c, double raw, int) {
  if (c < 1 || c > m_header.channelCount || index == 0) return false;
  CFile* file = groupFile(c, true);
  if (!file) return false;
  const DS_Typ& d = *Channel(c);
  const Layout& lay = m_layout[static_cast<std::size_t>(c)];
  Group& g = m_groups[static_cast<std::size_t>(lay.group)];
  BlockCache* cache;
  std::uint8_t* p;
  if (d.diademStorage == 2 && g.interleaved) {
    cache = &g.rows;
    // All channels of the file share this cache, so writing a whole row touches the same cached
    // block.
    p = cache->Modify(*file, index - 1) + lay.byteInRow;
  } else {
    cache = &m_blocks[static_cast<std::size_t>(c)];
    if (!cache->Configured()) return false;
    p = cache->Modify(*file, index - 1);
  }
  EncodeValue(p, d.storageCode, raw);
  // The last sample triggers the write of the final block. In an interleaved file each channel's
  // last value does so, which makes the order of the channels irrelevant. A block still dirty
  // otherwise waits for flushAll.
  if (m_frameChanged || index == m_header.sampleCount) cache->Flush(*file);
  return true;
}

bool CDiadago::WriteStep(std::uint64_t index, const double* raw, int useOrder, int) {
  // The sample buffer serves as the sign that AllocateBuffers has run.
  if (!m_samples || !raw) return false;
  bool ok = true;
  for (int c = 1; c <= m_header.channelCount; ++c) {
    // The order table chooses which element of raw goes to channel c; a missing entry or one below
    // 1 falls back to c itself.
    const int k = useOrder && static_cast<std::size_t>(c) < m_channelOrder.size() && m_channelOrder[c] >= 1
                      ? m_channelOrder[c]
                      : c;
    // The call stands before the && so that the remaining channels are still written after one has
    // failed.
    ok = WriteBlockValue(index, c, raw[k]) && ok;
  }
  return ok;
}

void CDiadago::SetChannelStatistics(int c, double minimum, double maximum, double) {
  if (c < 1 || c > m_header.channelCount) return;
  DS_Typ* d = Channel(c);
  d->statMin = static_cast<float>(minimum);
  d->statMax = static_cast<float>(maximum);
}

void CDiadago::CalcStatistics(double* maxima, double* minima, double* means, int,
                              std::uint64_t first, std::uint64_t last) {
  flushAll();
  ResetFrameCache();
  // Passing no scales switches rescaling off, so the statistics are those of the stored raw
  // values. A caller that had rescaling active must allocate its buffers again afterwards.
  AllocateBuffers(nullptr, 0, 0);
  CProgressDlg dialog(progressSink());
  dialog.Create();
  progressSink().setCaption("Calculate statistics");
  dialog.SetRange(0, 100);
  const std::uint64_t total = LargestSampleCount();
  StatisticsRange(first, last, total);
  const int n = m_header.channelCount;
  // For other data types the result arrays are left untouched.
  if ((m_header.dataType == 2 || m_header.dataType == 256) && last >= first) {
    std::vector<double> mx(static_cast<std::size_t>(n) + 1, 0.0), mn(mx), mean(mx);
    const double length = static_cast<double>(last - first + 1);
    constexpr std::uint64_t kChunk = 65536;
    std::vector<double> buf(kChunk);
    int shown = -1;
    // A channel whose data file cannot be read is left after its first failure; when none can
    // be read the pass ends instead of running through the counts its header claims.
    std::vector<char> unreadable(static_cast<std::size_t>(n) + 1, 0);
    int readable = n;
    for (std::uint64_t s = first; readable > 0 && s <= last; s += kChunk) {
      const std::uint64_t m = std::min(kChunk, last - s + 1);
      // Progress is taken at the start of each chunk: 200000 values show 0, 32, 65 and 98 percent.
      const int percent = static_cast<int>((s - first + 1) * 100 / (last - first + 1));
      if (percent > shown) {
        shown = percent;
        dialog.SetPos(percent);
      }
      for (int c = 1; c <= n; ++c) {
        if (unreadable[static_cast<std::size_t>(c)]) continue;
        if (!readRaw(c, s, m, buf.data())) {
          unreadable[static_cast<std::size_t>(c)] = 1;
          --readable;
          continue;
        }
        // The first chunk starts from a real value, otherwise a channel with only negative values
        // would report a maximum of 0. Later chunks continue from the stored extremes.
        double hi = s == first ? buf[0] : mx[c], lo = s == first ? buf[0] : mn[c], acc = 0.0;
        for (std::uint64_t j = 0; j < m; ++j) {
          hi = std::max(hi, buf[j]);
          lo = std::min(lo, buf[j]);
          // Each value is divided by the length of the whole range, so the chunk sums simply add
          // up to the mean. Samples past a short channel's end count as 0: 50 values of 4 in a
          // range of 100 give a mean of 2.
          acc += buf[j] / length;
        }
        mx[c] = hi;
        mn[c] = lo;
        mean[c] += acc;
      }
    }
    for (int c = 1; c <= n; ++c) {
      DS_Typ* d = Channel(c);
      if (d->storageCode == DS_STORE_FLOAT32) {
        // An unreadable channel also ends up here with both limits 0 and gets the same default
        // range.
        if (mx[c] != 0.0 || mn[c] != 0.0) {
          d->statMax = static_cast<float>(mx[c]);
          d->statMin = static_cast<float>(mn[c]);
        } else {
          // A channel that is zero throughout keeps a usable range for the plots.
          d->statMax = 100.0 / 11.0;
          d->statMin = -100.0 / 11.0;
        }
      }
      // The result arrays are indexed by channel number and need N + 1 elements; element 0 is not
      // written, and a null array is skipped.
      if (maxima) maxima[c] = mx[c];
      if (minima) minima[c] = mn[c];
      if (means) means[c] = mean[c];
    }
  }
  FreeBuffers();
}
