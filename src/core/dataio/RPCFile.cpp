// RPC III header records: the parser and its key table, the header reader with its checks of the
// numbers a header states, looking values up, rewriting them in place, and writing records.
#include "core/dataio/RPCFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/general/KOLVARException.h"
#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace {

constexpr std::int32_t kEmptyMarker = std::numeric_limits<std::int32_t>::max();

// The decimal number right after a key prefix (atoi rules: leading digits, 0 when none).
int numberAfter(const std::string& key, std::size_t prefixLength) {
  return std::atoi(key.c_str() + prefixLength);
}

int toInt(const std::string& value) { return std::atoi(value.c_str()); }

// A frame or group size: beyond int it is no size (atoi would cut 4294969344 to 2048), and 0
// makes the time-history layout check refuse the file.
int layoutCount(const std::string& value) {
  const long long n = kv::parseInt(value);
  return n > 0 && n <= std::numeric_limits<std::int32_t>::max() ? static_cast<int>(n) : 0;
}

}  // namespace

double RpcRoundToDigits(double value, int digits) {
  int n = 0;
  if (value >= 1e-19 && value <= 1e21) {
    n = digits - static_cast<int>(std::log10(value));
    n = std::clamp(n, 0, 500);
  }
  return kv::parseDouble(kv::format("%.*f", n, value));
}

CRPCFile::CRPCFile(const CFilename& path) {
  m_path = path;
  m_dataPath = path;
  m_header.halfFrames = 0;
  m_header.frameCount = 0;
  m_header.fileTypeCode = FT_RPC;
}

CRPCFile::~CRPCFile() { CRPCFile::FreeBuffers(); }

bool CRPCFile::Open(unsigned flags, bool alsoData) {
  m_writing = (flags & (CFile::modeCreate | CFile::modeWrite | CFile::modeReadWrite)) != 0;
  return CInputfile::Open(flags, alsoData);
}

// ---- Records ---------------------------------------------------------------------------------

bool CRPCFile::ReadHeaderRecord() {
  m_record.fill(0);
  std::size_t got = Read(m_record.data(), kRecordSize);
  return got == static_cast<std::size_t>(kRecordSize);
}

std::string CRPCFile::RecordKey() const {
  const char* p = m_record.data();
  return std::string(p, strnlen(p, kKeySize));
}

std::string CRPCFile::RecordValue() const {
  const char* p = m_record.data() + kKeySize;
  return std::string(p, strnlen(p, kValueSize));
}

void CRPCFile::WriteHeaderRecord(std::string_view key, std::string_view value) {
  // Texts are Windows-1252 in the file; a key or value longer than its field is cut so that it
  // never spills into the next record.
  m_record.fill(0);
  std::string k = kv::utf8ToCp1252(key), v = kv::utf8ToCp1252(value);
  std::memcpy(m_record.data(), k.data(), std::min<std::size_t>(k.size(), kKeySize));
  std::memcpy(m_record.data() + kKeySize, v.data(), std::min<std::size_t>(v.size(), kValueSize));
  if (m_headerOut)
    m_headerOut->append(m_record.data(), kRecordSize);
  else
    Write(m_record.data(), kRecordSize);
}

void CRPCFile::WriteHeaderText(std::string_view prefix, std::string_view suffix,
                               std::string_view text) {
  WriteHeaderRecord(std::string(prefix) + std::string(suffix), text);
}

void CRPCFile::WriteHeaderDouble(std::string_view prefix, std::string_view suffix, double value) {
  WriteRecordDouble(std::string(prefix) + std::string(suffix), value);
}

void CRPCFile::WriteHeaderInt(std::string_view prefix, std::string_view suffix, int value) {
  WriteRecordInt(std::string(prefix) + std::string(suffix), value);
}

void CRPCFile::WriteRecordDouble(std::string_view key, double value) {
  WriteHeaderRecord(key, kv::format("%.7G", value));
}

void CRPCFile::WriteRecordInt(std::string_view key, int value) {
  WriteHeaderRecord(key, kv::format("%d", value));
}

void CRPCFile::WriteRecordUnsigned(std::string_view key, unsigned value) {
  WriteHeaderRecord(key, kv::format("%u", value));
}

int CRPCFile::GetHeaderSize(int parameterCount) {
  if (parameterCount <= 0) parameterCount = m_numParams;
  const int bytes = parameterCount * kRecordSize;
  return (bytes + kBlockSize - 1) / kBlockSize * kBlockSize;
}

std::int64_t CRPCFile::GetExpectedFileSize() {
  // Counted with 2 bytes per value for every data type, as other tools compute it.
  return (static_cast<std::int64_t>(m_totalFrames) * m_header.pointsPerFrame *
              m_header.channelCount +
          static_cast<std::int64_t>(m_headerBlocks) * 256) *
         2;
}

std::int64_t CRPCFile::GetStoredSampleCount(int selector) const {
  return static_cast<std::int64_t>(selector == 1 ? m_header.sampleCount2 : m_header.sampleCount);
}

// ---- Format check ----------------------------------------------------------------------------

bool CRPCFile::CheckFormat(unsigned, bool) {
  InvalidateFrameCache();
  m_cacheA[0] = m_cacheB[0] = kEmptyMarker;
  SeekToBegin();
  m_check.fill(0);
  if (Read(m_check.data(), m_check.size()) < m_check.size()) {
    ReportReadError(m_path);
    return false;
  }
  if (std::memcmp(m_check.data(), "FORMAT", 6) != 0) return false;
  m_header.fileTypeCode = FT_RPC;
  return true;
}

// ---- The parser ------------------------------------------------------------------------------

void CRPCFile::setChannelTable(int n, bool keep) {
  const std::size_t size = static_cast<std::size_t>(n) + 1;
  if (keep) {
    if (m_header.channels.size() < size) m_header.channels.resize(size);
  } else {
    m_header.channels.assign(size, DS_Typ());
  }
  for (std::size_t i = 0; i < size; ++i) m_header.channels[i].preLoad = 0.0;
  m_channelOrder.assign(size, 0);
}

void CRPCFile::readRowColumnText(const std::string& key, const std::string& value) {
  static const struct {
    const char* prefix;
    std::vector<std::string> CRPCFile::*list;
  } kLists[] = {{"DESC.ROW_", &CRPCFile::m_rowDesc},
                {"UNITS.ROW_", &CRPCFile::m_rowUnit},
                {"DESC.COL_", &CRPCFile::m_colDesc},
                {"UNITS.COL_", &CRPCFile::m_colUnit}};
  for (const auto& entry : kLists) {
    const std::size_t len = std::strlen(entry.prefix);
    if (key.compare(0, len, entry.prefix) != 0) continue;
    const int n = numberAfter(key, len);
    if (n < 0 || n > kMaxChannels) return;
    auto& list = this->*entry.list;
    if (list.size() <= static_cast<std::size_t>(n)) list.resize(static_cast<std::size_t>(n) + 1);
    list[static_cast<std::size_t>(n)] = kv::cp1252ToUtf8(value);
    return;
  }
}

namespace {

// The records named exactly, found by one look-up: a header of many channels has hundreds of
// records, and comparing each with every name in turn set the pace of reading it.
enum class Exact {
  Format, HeaderBlocks, Params, FileType, DataType, MatrixType, IntFullScale, TimeType, DeltaT,
  DeltaF, Lines, Rows, Columns, PointsPerFrame, PointsPerGroup, Channels, ComputedChannels,
  HalfFrames, Repeats, Frames, Blocks, WindowType, MatrixStore, Classes, Begin, End
};

const std::unordered_map<std::string_view, Exact>& exactRecords() {
  static const std::unordered_map<std::string_view, Exact> names = {
      {"FORMAT", Exact::Format},
      {"NUM_HEADER_BLOCKS", Exact::HeaderBlocks},
      {"NUM_PARAMS", Exact::Params},
      {"FILE_TYPE", Exact::FileType},
      {"DATA_TYPE", Exact::DataType},
      {"MATRIX_TYPE", Exact::MatrixType},
      {"INT_FULL_SCALE", Exact::IntFullScale},
      {"TIME_TYPE", Exact::TimeType},
      {"DELTA_T", Exact::DeltaT},
      {"DELTA_F", Exact::DeltaF},
      {"LINES", Exact::Lines},
      {"ROWS", Exact::Rows},
      {"COLUMNS", Exact::Columns},
      {"PTS_PER_FRAME", Exact::PointsPerFrame},
      {"PTS_PER_GROUP", Exact::PointsPerGroup},
      {"CHANNELS", Exact::Channels},
      {"COMPUTED_CHANNELS", Exact::ComputedChannels},
      {"HALF_FRAMES", Exact::HalfFrames},
      {"REPEATS", Exact::Repeats},
      {"FRAMES", Exact::Frames},
      {"NUM_BLOCKS", Exact::Blocks},
      {"WINDOWTYPE", Exact::WindowType},
      {"MATRIX_STORE", Exact::MatrixStore},
      {"CLASSES", Exact::Classes},
      {"BEGIN", Exact::Begin},
      {"END", Exact::End},
  };
  return names;
}

// The channel records' prefixes (PREFIX.CHAN_n).
enum class ChannelRecord { Scale, Map, PreLoad, ClassPercent, Lower, Upper, Hysteresis, Desc, Units, Mean, Rms, SimId };

const std::unordered_map<std::string_view, ChannelRecord>& channelRecords() {
  static const std::unordered_map<std::string_view, ChannelRecord> names = {
      {"SCALE", ChannelRecord::Scale},      {"MAP", ChannelRecord::Map},
      {"VORL", ChannelRecord::PreLoad},     {"PROZ", ChannelRecord::ClassPercent},
      {"PROZU", ChannelRecord::Lower},      {"MIN", ChannelRecord::Lower},
      {"PROZO", ChannelRecord::Upper},      {"MAX", ChannelRecord::Upper},
      {"HYST", ChannelRecord::Hysteresis},  {"DESC", ChannelRecord::Desc},
      {"UNITS", ChannelRecord::Units},      {"MEAN", ChannelRecord::Mean},
      {"RMS", ChannelRecord::Rms},          {"SIM_ID", ChannelRecord::SimId},
  };
  return names;
}

}  // namespace

// False when the record makes the file unreadable (the caller refuses it). The key is in upper
// case.
bool CRPCFile::parseHeaderRecord(const std::string& key, const std::string& value) {
  HEADER& h = m_header;
  if (const auto exact = exactRecords().find(key); exact != exactRecords().end()) {
    switch (exact->second) {
      case Exact::Channels: case Exact::PointsPerFrame: case Exact::PointsPerGroup: case Exact::HalfFrames:
      case Exact::Frames: case Exact::DataType:
        m_layoutTexts[key] = value;
        break;
      default: break;
    }
    switch (exact->second) {
      case Exact::Format:
        // Binary little-endian layouts only; ASCII and big-endian files are not read.
        return value == "BINARY" || value == "BINARY_IEEE_LITTLE_END" || value == "BINARYM";
      case Exact::HeaderBlocks:
        m_headerBlocks = toInt(value);
        if (m_headerBlocks > 0 && static_cast<std::uint64_t>(m_headerBlocks) * kBlockSize > GetLength())
          m_statedHeaderBytes = static_cast<std::uint64_t>(m_headerBlocks) * kBlockSize;
        return m_headerBlocks > 0 &&
               static_cast<std::uint64_t>(m_headerBlocks) * kBlockSize <= GetLength();
      case Exact::Params:
        m_numParams = toInt(value);
        if (m_numParams > 0 && static_cast<std::uint64_t>(m_numParams) * kRecordSize > GetLength())
          m_statedHeaderBytes = static_cast<std::uint64_t>(m_numParams) * kRecordSize;
        return m_numParams > 0 &&
               static_cast<std::uint64_t>(m_numParams) * kRecordSize <= GetLength();
      // Kinds are told apart by this text, in upper case as the format detection reads it.
      case Exact::FileType: h.fileTypeText = kv::toUpper(value); return true;
      case Exact::DataType:
        if (value == "SHORT_INTEGER") h.dataType = 1;
        else if (value == "DAT_FORMAT_REAL" || value == "FLOATING_POINT") h.dataType = 2;
        else return false;  // samples of an unknown type cannot be decoded
        return true;
      case Exact::MatrixType: m_matrixType = toInt(value); return true;
      case Exact::IntFullScale: m_intFullScale = toInt(value); return true;
      case Exact::TimeType: h.timeTypeText = value; return true;
      case Exact::DeltaT: {
        double dt = kv::parseDouble(value);
        if (dt > 0.0) h.sampleRate = 1.0 / dt;
        return true;
      }
      case Exact::DeltaF: h.sampleRate = kv::parseDouble(value); return true;
      case Exact::Lines: m_lines = toInt(value); return true;
      case Exact::Rows: m_rows = toInt(value); return true;
      case Exact::Columns: m_columns = toInt(value); return true;
      case Exact::PointsPerFrame: h.pointsPerFrame = layoutCount(value); return true;
      case Exact::PointsPerGroup: h.pointsPerGroup = layoutCount(value); return true;
      case Exact::Channels:
      case Exact::ComputedChannels: {
        const double v = kv::parseDouble(value);
        if (!(std::fabs(v) < 1e9)) return false;
        const int add = static_cast<int>(v);
        const bool computed = exact->second == Exact::ComputedChannels;
        if (computed && add == 0) return true;
        const int n = computed ? h.channelCount + add : add;
        if (n < 0 || n > kMaxChannels) return false;
        h.channelCount = n;
        // A second CHANNELS record may name more channels than the first: the table grows and
        // keeps what was read; extra computed channels start a fresh table.
        setChannelTable(n, !computed);
        return true;
      }
      case Exact::HalfFrames:
        h.halfFrames = static_cast<std::int16_t>(toInt(value));
        m_totalFrames = h.halfFrames;
        return true;
      case Exact::Repeats: h.repeatCount = static_cast<std::int16_t>(toInt(value)); return true;
      case Exact::Frames: {
        const std::size_t comma = value.find(',');
        const int frames = toInt(comma == std::string::npos ? value : value.substr(comma + 1));
        h.frameCount = frames;
        m_totalFrames = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{m_totalFrames} + frames,
                                                                  std::numeric_limits<std::int32_t>::min(),
                                                                  std::numeric_limits<std::int32_t>::max()));
        return true;
      }
      case Exact::Blocks: m_numBlocks = toInt(value); return true;
      case Exact::WindowType: m_windowType = value; return true;
      case Exact::MatrixStore: m_matrixStore = toInt(value); return true;
      case Exact::Classes: {
        const int n = toInt(value);
        if (n < 0 || n > kMaxClasses) return false;
        h.classCount = n;
        return true;
      }
      case Exact::Begin: return true;
      case Exact::End: {
        const double end = kv::parseDouble(value) * h.sampleRate + 0.5;
        h.sampleCount = end > 0.0 && end < 1.8e19 ? static_cast<std::uint64_t>(end) : 0;
        return true;
      }
    }
  }
  if (key == "DATE" || key.compare(0, 4, "DATE") == 0) { m_date = value; return true; }
  if (key.compare(0, 9, "OPERATION") == 0) { m_operation = value; return true; }
  if (key.compare(0, 22, "NUM_GENERIC_TIME_FLAGS") == 0) {
    m_timeFlagCount = toInt(value);
    m_timeFlagsPresent = true;
    m_timeFlags.emplace_back();
    return true;
  }
  if (key.compare(0, 14, "EVENT_ID.FLAG_") == 0) {
    const int n = numberAfter(key, 14);
    if (n < 0 || n > 100000) return true;
    if (m_timeFlags.size() <= static_cast<std::size_t>(n)) m_timeFlags.resize(static_cast<std::size_t>(n) + 1);
    m_timeFlags[static_cast<std::size_t>(n)] = kv::cp1252ToUtf8(value);
    return true;
  }
  if (key.compare(0, 7, "PARENT_") == 0) {
    const int n = numberAfter(key, 7);
    // The single empty PARENT_1 of a file without parents names no parent.
    if (n < 1 || n > 100000 || value.empty()) return true;
    if (m_parents.size() < static_cast<std::size_t>(n)) m_parents.resize(static_cast<std::size_t>(n));
    m_parents[static_cast<std::size_t>(n) - 1] = kv::cp1252ToUtf8(value);
    return true;
  }
  if (key.compare(0, 5, "DESC.") == 0 || key.compare(0, 6, "UNITS.") == 0) {
    if (key.find(".ROW_") != std::string::npos || key.find(".COL_") != std::string::npos) {
      readRowColumnText(key, value);
      return true;
    }
  }

  // Channel records: PREFIX.CHAN_n with 1 <= n <= N (0 is the file-level record).
  const std::size_t at = key.find(".CHAN_");
  if (at == std::string::npos) return true;
  const std::string prefix = key.substr(0, at);
  const int n = numberAfter(key, at + 6);
  // Which channels the header describes, whatever the record (PART.CHAN_ numbers partitions).
  if (n >= 1 && n <= kMaxChannels && prefix != "PART") {
    if (m_channelRecords.size() <= static_cast<std::size_t>(n)) m_channelRecords.resize(static_cast<std::size_t>(n) + 1);
    m_channelRecords[static_cast<std::size_t>(n)] = true;
  }
  if (n < 0 || n > h.channelCount || static_cast<std::size_t>(n) >= h.channels.size()) return true;
  DS_Typ& d = h.channels[static_cast<std::size_t>(n)];
  const auto record = channelRecords().find(prefix);
  if (record == channelRecords().end()) return true;
  const double v = kv::parseDouble(value);
  switch (record->second) {
    case ChannelRecord::Scale:
      if (m_matrixType == 0) {
        d.scale = v;
        d.fullScale = RpcRoundToDigits(v * 65506.0, 4);
      } else {
        d.scale = v / 32752.0 * 10.0;
        d.fullScale = v;
      }
      d.offset = 0.0;
      d.isSigned = 1;
      d.rawMax = 32752;
      d.rawMin = -32753;
      break;
    case ChannelRecord::Map: d.mapNumber = toInt(value); break;
    case ChannelRecord::PreLoad: d.preLoad = v; break;
    case ChannelRecord::ClassPercent: d.classPercent = static_cast<float>(v); break;
    case ChannelRecord::Lower: d.lowerLimit = static_cast<float>(v); break;
    case ChannelRecord::Upper: d.upperLimit = static_cast<float>(v); break;
    case ChannelRecord::Hysteresis: d.hysteresis = static_cast<float>(v); break;
    case ChannelRecord::Desc: d.name = kv::cp1252ToUtf8(value); break;
    case ChannelRecord::Units: d.unit = kv::cp1252ToUtf8(value.substr(0, 8)); break;
    case ChannelRecord::Mean:
    case ChannelRecord::Rms:
      if (m_infos.empty()) m_infos.assign(static_cast<std::size_t>(h.channelCount) + 2, CVerweilInfo());
      if (static_cast<std::size_t>(n) < m_infos.size())
        (record->second == ChannelRecord::Mean ? m_infos[static_cast<std::size_t>(n)].m_first
                                               : m_infos[static_cast<std::size_t>(n)].m_second) = v;
      break;
    case ChannelRecord::SimId: d.simId = kv::cp1252ToUtf8(value.substr(0, 20)); break;
  }
  return true;
}

// ---- The header reader -----------------------------------------------------------------------

bool CRPCFile::readHeaderRecords() {
  // The records are read a few blocks at a time: one read per 128-byte record made a header
  // hundreds of system calls, and counting results have their headers read again and again.
  // The file is left where a record-by-record read leaves it.
  const std::uint64_t start = GetPosition();
  constexpr std::size_t kChunk = 64 * kRecordSize;
  std::vector<char> chunk;
  std::size_t have = 0, used = 0;
  std::uint64_t consumed = 0;
  bool atEnd = false;
  auto nextRecord = [&]() {
    if (have - used < static_cast<std::size_t>(kRecordSize) && !atEnd) {
      chunk.erase(chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(used));
      have -= used;
      used = 0;
      chunk.resize(have + kChunk);
      const std::size_t got = Read(chunk.data() + have, kChunk);
      have += got;
      atEnd = got < kChunk;
    }
    m_record.fill(0);
    const std::size_t n = std::min<std::size_t>(kRecordSize, have - used);
    std::memcpy(m_record.data(), chunk.data() + used, n);
    used += n;
    consumed += n;
    return n == static_cast<std::size_t>(kRecordSize);
  };
  auto records = [&]() {
    bool stated = false;  // whether the file said how many records it has
    int r = 1;
    for (; r <= m_numParams; ++r) {
      if (!nextRecord()) {
        // A header that ends before the record count it states is truncated; one that states
        // no count ends with the file.
        if (stated) {
          m_statedHeaderBytes = static_cast<std::uint64_t>(m_numParams) * kRecordSize;
          return false;
        }
        --r;
        break;
      }
      const std::string key = kv::toUpper(RecordKey());
      if (!parseHeaderRecord(key, RecordValue())) {
        m_badRecord = key + " = \"" + kv::cp1252ToUtf8(RecordValue()) + "\"";
        return false;
      }
      if (key == "NUM_PARAMS") stated = true;
    }
    if (m_headerBlocks <= 0) {
      // No NUM_HEADER_BLOCKS record: the header is the whole blocks of the records read.
      m_headerBlocks =
          std::max(1, (std::min(r, m_numParams) * kRecordSize + kBlockSize - 1) / kBlockSize);
    }
    return true;
  };
  const bool ok = records();
  Seek(static_cast<std::int64_t>(start + consumed), begin);
  return ok;
}

std::string CRPCFile::layoutRecordText(const char* key) const {
  const auto it = m_layoutTexts.find(key);
  if (it == m_layoutTexts.end()) return kv::format(kv::LoadString(65828).c_str(), m_path.c_str(), key);
  return kv::format(kv::LoadString(65827).c_str(), m_path.c_str(), (std::string(key) + " = \"" + it->second + "\"").c_str());
}

bool CRPCFile::lastGroupEndsInPadding(const HEADER& h, std::uint64_t at, std::uint64_t block,
                                      std::uint64_t valueSize) {
  // Only a group longer than a frame has room for padding after the data's last frame.
  const std::uint64_t ppf = static_cast<std::uint64_t>(h.pointsPerFrame);
  const std::uint64_t ppg = static_cast<std::uint64_t>(h.pointsPerGroup);
  if (ppg <= ppf) return false;
  const std::uint64_t part = block * valueSize;
  std::vector<unsigned char> group(static_cast<std::size_t>(part * static_cast<std::uint64_t>(h.channelCount)));
  const std::uint64_t back = GetPosition();
  Seek(static_cast<std::int64_t>(at), begin);
  const bool read = Read(group.data(), group.size()) == group.size();
  Seek(static_cast<std::int64_t>(back), begin);
  if (!read) return false;
  // Each channel's values lie at PTS_PER_GROUP x (channel - 1) of the block; the zeros must fill
  // at least the last frame of every channel's part.
  const std::uint64_t tail = ppf * valueSize;
  for (int c = 0; c < h.channelCount; ++c) {
    const std::uint64_t end = ppg * valueSize * static_cast<std::uint64_t>(c) + ppg * valueSize;
    if (end > group.size()) return false;
    for (std::uint64_t b = end - tail; b < end; ++b)
      if (group[static_cast<std::size_t>(b)] != 0) return false;
  }
  return true;
}

std::string CRPCFile::checkedTimeHistoryLayout() {
  HEADER& h = m_header;
  const auto framesText = [&] {
    const auto it = m_layoutTexts.find("FRAMES");
    return it == m_layoutTexts.end() ? std::string("0") : it->second;
  };
  if (h.channelCount < 1) return layoutRecordText("CHANNELS");
  if (h.pointsPerFrame < 1) return layoutRecordText("PTS_PER_FRAME");
  if (h.pointsPerGroup < 1) return layoutRecordText("PTS_PER_GROUP");
  if (h.halfFrames < 0 || h.halfFrames > 1) return layoutRecordText("HALF_FRAMES");
  if (h.dataType != 1 && h.dataType != 2) return layoutRecordText("DATA_TYPE");
  const std::uint64_t length = GetLength();
  const std::uint64_t valueSize = h.dataType == 2 ? 4 : 2;
  const std::uint64_t channels = static_cast<std::uint64_t>(h.channelCount);
  const std::uint64_t frameBytes = static_cast<std::uint64_t>(h.pointsPerFrame) * channels * valueSize;
  const std::uint64_t dataBytes = length > headerEnd() ? length - headerEnd() : 0;
  // The reader holds one group (or frame, the larger) of every channel: a size beyond what the
  // file holds is a damaged header, refused before anything is allocated (a PTS_PER_GROUP of
  // 500000000 in a file of a few KB asked for gigabytes). A file of a single frame fills half
  // of a group of two frames, and one without frames still names the writer's group, so the
  // bound is twice the data area, at least a megabyte. A file being made here has no data yet.
  const std::uint64_t block = static_cast<std::uint64_t>(std::max(h.pointsPerFrame, h.pointsPerGroup));
  const std::uint64_t groupBytes = block * channels * valueSize;
  if (!(m_writing && dataBytes == 0) && groupBytes > std::max<std::uint64_t>(2 * dataBytes, 1u << 20))
    return layoutRecordText(h.pointsPerGroup >= h.pointsPerFrame ? "PTS_PER_GROUP" : "PTS_PER_FRAME");
  const bool statedFrames = h.frameCount >= 0 && m_totalFrames >= 0;
  // A header that names more channels, more frames or other groups than its data area holds
  // is refused with what does not fit, where reading it would make data of another channel's
  // values or of the last group's padding. Files made or filled here are still being written.
  if (!m_writing) {
    // The channels a header describes are those with records of their own; one that describes
    // none at all gives no count to hold CHANNELS against (hand-made layouts are such files).
    const bool describes = std::find(m_channelRecords.begin(), m_channelRecords.end(), true) != m_channelRecords.end();
    for (int c = 1; describes && c <= h.channelCount; ++c)
      if (static_cast<std::size_t>(c) >= m_channelRecords.size() || !m_channelRecords[static_cast<std::size_t>(c)])
        return kv::format(kv::LoadString(65822).c_str(), m_path.c_str(), h.channelCount, c);
    if (statedFrames) {
      const std::uint64_t stated =
          static_cast<std::uint64_t>(m_totalFrames) * static_cast<std::uint64_t>(h.pointsPerFrame);
      const std::uint64_t ppg = static_cast<std::uint64_t>(h.pointsPerGroup);
      const std::uint64_t needed = (stated + ppg - 1) / ppg * groupBytes;
      const std::uint64_t wholeGroups = dataBytes / groupBytes;
      // Whole groups that end in a frame of nothing but zeros in every channel, the padding
      // of a last group, while the header states more: the header's frames lie beyond the
      // data, and reading on would make data of the padding. A file short at its end (a rig's
      // recording while it grows, a copy cut off) holds data there and is read as far as it
      // goes; so is a header without any data, a layout (the drive iteration's are such files).
      if (dataBytes > 0 && dataBytes < needed && dataBytes % groupBytes == 0 &&
          lastGroupEndsInPadding(h, headerEnd() + dataBytes - groupBytes, block, valueSize))
        return kv::format(kv::LoadString(65824).c_str(), m_path.c_str(), framesText().c_str(),
                          static_cast<unsigned long long>(stated), static_cast<unsigned long long>(wholeGroups),
                          static_cast<unsigned long long>(wholeGroups * ppg));
      // More than the stated frames need, with records of a channel above the count: the
      // header names fewer channels than its groups hold (a lone record of another channel,
      // with no more data than stated, is passed over).
      if (stated > 0 && dataBytes > needed && m_channelRecords.size() > channels + 1)
        return kv::format(kv::LoadString(65830).c_str(), m_path.c_str(), h.channelCount,
                          static_cast<int>(m_channelRecords.size()) - 1);
      // More than the stated frames need, and no whole number of groups: the groups the header
      // states are not the ones stored (a channel count too small gives such groups). A header
      // that states no frames makes no claim to hold against.
      if (stated > 0 && dataBytes > needed && dataBytes % groupBytes != 0)
        return kv::format(kv::LoadString(65823).c_str(), m_path.c_str(), static_cast<unsigned long long>(groupBytes),
                          h.channelCount, static_cast<int>(block), static_cast<unsigned long long>(dataBytes));
    }
  }
  // A file whose data area holds fewer frames than the header states gets its frame count from
  // its length (counted with the real value size, so float files never read past their end).
  // The samples every channel holds: the data is stored in groups of PTS_PER_GROUP values of
  // each channel in turn, so a file that ends inside a group holds fewer of its last channels
  // than of its first, and a count of whole frames does not see that.
  m_missingSamples = m_heldSamples = 0;
  if (statedFrames) {
    const std::uint64_t stated =
        static_cast<std::uint64_t>(m_totalFrames) * static_cast<std::uint64_t>(h.pointsPerFrame);
    const std::uint64_t ppg = static_cast<std::uint64_t>(h.pointsPerGroup);
    const std::uint64_t channelPart = ppg * valueSize;
    const std::uint64_t group = channelPart * channels;
    const std::uint64_t rest = dataBytes % group;
    const std::uint64_t before = channelPart * (channels - 1);
    const std::uint64_t held =
        dataBytes / group * ppg + (rest > before ? std::min(ppg, (rest - before) / valueSize) : 0);
    // What the header states and the data lacks is kept, so that a conversion can say it.
    if (held < stated) {
      m_missingSamples = stated - held;
      m_heldSamples = held;
    }
  }
  if (!statedFrames || static_cast<std::uint64_t>(m_totalFrames) * frameBytes > dataBytes) {
    const std::uint64_t frames = dataBytes / frameBytes;
    if (frames > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return layoutRecordText("FRAMES");
    m_totalFrames = static_cast<int>(frames);
    if (m_totalFrames < h.halfFrames) h.halfFrames = 0;
    h.frameCount = m_totalFrames - h.halfFrames;
  }
  return {};
}

bool CRPCFile::storedMatricesFit() const {
  // The header of a file made or filled here is read back before its matrices are written.
  if (m_writing) return true;
  const std::uint64_t length = GetLength();
  if (m_header.fileTypeText == "MATRIX") {
    if (m_lines <= 0) return true;
    const std::uint64_t cells = static_cast<std::uint64_t>(std::max(1, m_rows)) *
                                static_cast<std::uint64_t>(m_matrixStore == 2 ? std::max(1, m_columns) : 1);
    return headerEnd() + cells * static_cast<std::uint64_t>(m_lines) * 8 <= length;
  }
  const int n = m_header.channelCount;
  if (n < 1) return true;
  const std::uint64_t e = static_cast<std::uint64_t>(std::max(0, m_header.classCount)) + 1;
  std::uint64_t bytes;
  if (m_matrixType == 400) {
    const int layout = GetRainflowLayout();
    bytes = layout == 210 || layout == 220 ? e * e * 4 : (e - 1) * e * 4;
  } else if (m_matrixType > 500 && m_matrixType < 504) {
    bytes = CellCount() * 8;
  } else {
    return true;  // no matrices this reader knows how to find
  }
  return MatrixPosition(n) + bytes <= length;
}

void CRPCFile::refuseHeader(const std::string& why) {
  m_refused = true;
  // What the file is not comes first: a reason found in the records of a file that is no RPC
  // III file at all would only mislead.
  std::string text = why;
  std::array<char, 6> start{};
  const std::uint64_t length = GetLength();
  if (length == 0) {
    text = kv::format(kv::LoadString(39901).c_str(), m_path.c_str());
  } else {
    const std::uint64_t at = GetPosition();
    SeekToBegin();
    const std::size_t got = Read(start.data(), start.size());
    Seek(static_cast<std::int64_t>(at), begin);
    if (got < start.size() || std::memcmp(start.data(), "FORMAT", 6) != 0)
      text = kv::format(kv::LoadString(65825).c_str(), m_path.c_str());
  }
  if (text.empty()) {
    ReportReadError(m_path);
    return;
  }
  kv::userReport().show(text, kv::LoadString(35401), kv::MsgIcon::Error);
}

bool CRPCFile::ReadHeader(int arg) {
  m_headerArg = arg;
  m_refused = false;
  HEADER& h = m_header;
  m_numParams = 10;
  m_numBlocks = 0;
  m_matrixType = 0;
  h.classCount = 0;
  h.channelCount = 0;
  m_totalFrames = 0;
  m_headerBlocks = 0;
  h.frameCount = 0;
  h.halfFrames = 0;
  h.dataType = 0;
  h.fileTypeText.clear();
  h.channels.clear();
  m_infos.clear();
  m_channelRecords.clear();
  m_layoutTexts.clear();
  m_badRecord.clear();
  m_statedHeaderBytes = 0;
  bool ok = false;
  try {
    SeekToBegin();
    ok = readHeaderRecords();
  } catch (const std::exception& e) {
    // What was read so far is no header to work with: report and refuse the file.
    kv::userReport().show(kv::format("%s %d\n %s", "Source\\DataIO\\INPUT", __LINE__, e.what()),
                          "Error", kv::MsgIcon::Warning);
    m_refused = true;
    return false;
  }
  if (!ok || m_headerBlocks <= 0) {
    if (m_statedHeaderBytes > 0)
      refuseHeader(kv::format(kv::LoadString(65826).c_str(), m_path.c_str(),
                              static_cast<unsigned long long>(GetLength()),
                              static_cast<unsigned long long>(m_statedHeaderBytes)));
    else if (!m_badRecord.empty())
      refuseHeader(kv::format(kv::LoadString(65827).c_str(), m_path.c_str(), m_badRecord.c_str()));
    else
      refuseHeader({});
    return false;
  }
  h.fileTypeCode = FT_RPC;
  h.furtherText = m_path;
  // The half frame, when there is one, is a frame of its own after the FRAMES whole ones.
  m_totalFrames = static_cast<int>(std::clamp<std::int64_t>(
      std::int64_t{h.frameCount} + h.halfFrames, std::numeric_limits<std::int32_t>::min(),
      std::numeric_limits<std::int32_t>::max()));
  if (h.dataType == 0) h.dataType = 1;

  if (h.fileTypeText == "MATRIX") {
    if (m_rows < 0 || m_columns < 0 || m_lines < 0 || m_rows > kMaxChannels ||
        m_columns > kMaxChannels) {
      refuseHeader({});
      return false;
    }
    m_stepChannels = std::max(m_rows, m_columns);
    if (!storedMatricesFit()) {
      ReportOpenError(m_path, CFileException::endOfFile);
      m_refused = true;
      return false;
    }
    return true;
  }

  const std::string& type = h.fileTypeText;
  if (kv::startsWith(type, "RAINFLOW")) {
    h.dataType = DS_STORE_RAINFLOW_CLASS;
    h.fileTypeCode = FT_RPC_RESULT;
    h.sampleCount2 = h.sampleCount;
  } else if (kv::startsWith(type, "VERWEILDAUER")) {
    m_refused = true;
    return false;
  } else if (kv::startsWith(type, "TIME AT LEVEL")) {
    if (!kv::startsWith(type, "TIME AT LEVEL VERSION 2.5")) {
      kv::userReport().show(
          "Sorry! Old file format not supported any more!\nPlease repeat caluclation",
          kv::LoadString(35401), kv::MsgIcon::Error);
      m_refused = true;
      return false;
    }
    h.dataType = DS_STORE_CLASS_INDEX;
    h.fileTypeCode = FT_RPC_RESULT;
    h.sampleCount2 = h.sampleCount;
  } else {
    if (const std::string misfit = checkedTimeHistoryLayout(); !misfit.empty()) {
      refuseHeader(misfit);
      return false;
    }
    h.sampleCount = h.sampleCount2 =
        static_cast<std::uint64_t>(h.pointsPerFrame) * static_cast<std::uint64_t>(m_totalFrames);
  }
  if (h.fileTypeCode == FT_RPC_RESULT && !storedMatricesFit()) {
    ReportOpenError(m_path, CFileException::endOfFile);
    m_refused = true;
    return false;
  }
  m_stepChannels = h.channelCount;
  for (int i = 1; i <= h.channelCount; ++i) {
    DS_Typ& d = h.channels[static_cast<std::size_t>(i)];
    m_channelOrder[static_cast<std::size_t>(i)] = i;
    d.rawMax = m_intFullScale;
    d.rawMin = -static_cast<std::int64_t>(m_intFullScale) - 1;
    d.bitCount = 16;
    d.bitMask = 0xFFFF;
    d.bitShift = 0;
    d.storageCode = h.dataType;
    d.bytesPerValue = h.dataType == 1 ? 2 : 4;
    d.dataFileName = m_path;
    d.sampleCount = h.sampleCount2;
    d.sampleRate = h.sampleRate;
  }
  return true;
}

// ---- Looking up and rewriting values ---------------------------------------------------------

std::string CRPCFile::GetHeaderValue(std::string_view key) {
  SeekToBegin();
  std::uint64_t limit = GetLength();
  std::uint64_t pos = 0;
  while (pos + kRecordSize <= limit) {
    if (!ReadHeaderRecord()) break;
    pos += kRecordSize;
    const std::string k = kv::toUpper(RecordKey());
    if (k == key) return kv::cp1252ToUtf8(RecordValue());
    if (k == "NUM_HEADER_BLOCKS") {
      const int blocks = toInt(RecordValue());
      if (blocks > 0) limit = std::min<std::uint64_t>(limit, static_cast<std::uint64_t>(blocks) * kBlockSize);
    }
  }
  return {};
}

int CRPCFile::ReplaceHeaderValue(std::string_view key, std::string_view value) {
  SeekToBegin();
  const std::uint64_t length = GetLength();
  // Only the header is searched: a data area that happens to hold the key's bytes is never
  // rewritten.
  std::uint64_t limit = m_headerBlocks > 0 ? std::min<std::uint64_t>(length, headerEnd()) : length;
  std::uint64_t records = 0;
  while ((records + 1) * kRecordSize <= limit) {
    if (!ReadHeaderRecord()) break;
    ++records;
    const std::string k = kv::toUpper(RecordKey());
    if (k == key) {
      Seek(static_cast<std::int64_t>((records - 1) * kRecordSize), begin);
      WriteHeaderRecord(key, value);
      return 1;
    }
    if (k == "NUM_HEADER_BLOCKS") {
      const int blocks = toInt(RecordValue());
      if (blocks > 0) limit = std::min<std::uint64_t>(limit, static_cast<std::uint64_t>(blocks) * kBlockSize);
    }
  }
  return 0;
}

// ---- Row and column texts of matrix files ----------------------------------------------------

namespace {

std::string listText(const std::vector<std::string>& list, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return {};
  std::string text = list[static_cast<std::size_t>(index)] + "  ";
  return text.substr(0, text.find("  "));
}

}  // namespace

std::string CRPCFile::GetRowDescription(int index) { return listText(m_rowDesc, index); }
std::string CRPCFile::GetColumnDescription(int index) { return listText(m_colDesc, index); }
std::string CRPCFile::GetRowUnit(int index) { return listText(m_rowUnit, index); }
std::string CRPCFile::GetColumnUnit(int index) { return listText(m_colUnit, index); }
