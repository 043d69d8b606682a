// LURAN files: construction, opening, the format check and reading the header.
#include "core/dataio/Luran.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace {

std::int32_t getI32(const std::uint8_t* p, int offset) {
  std::uint32_t v = static_cast<std::uint32_t>(p[offset]) | (static_cast<std::uint32_t>(p[offset + 1]) << 8) |
                    (static_cast<std::uint32_t>(p[offset + 2]) << 16) |
                    (static_cast<std::uint32_t>(p[offset + 3]) << 24);
  return static_cast<std::int32_t>(v);
}

float getF32(const std::uint8_t* p, int offset) {
  std::uint32_t v = static_cast<std::uint32_t>(getI32(p, offset));
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}

// A fixed text field: up to the first zero byte, at most `size` bytes, as UTF-8.
std::string getText(const std::uint8_t* p, int offset, int size) {
  const char* s = reinterpret_cast<const char*>(p + offset);
  std::size_t n = 0;
  while (n < static_cast<std::size_t>(size) && s[n] != 0) ++n;
  return kv::cp1252ToUtf8(std::string_view(s, n));
}

std::uint64_t fileLength(const CFilename& path) {
  std::error_code ec;
  auto p = FindFileIgnoringCase(path.ToPath());
  if (!std::filesystem::is_regular_file(p, ec)) return 0;
  auto n = std::filesystem::file_size(p, ec);
  return ec ? 0 : static_cast<std::uint64_t>(n);
}

// Samples per second from an interval and its time unit.
double rateFromInterval(double interval, const std::string& unit, double otherwise) {
  if (kv::startsWith(unit, "ms")) return interval > 0.0 ? 1000.0 / interval : otherwise;
  if (kv::startsWith(unit, "min")) return interval > 0.0 ? 1.0 / (60.0 * interval) : otherwise;
  if (kv::startsWith(unit, "Passes")) return 1.0;
  return otherwise;
}

}  // namespace

CLuran::CLuran(const CFilename& path, int) {
  m_path = path.WithExtension(".RMS");
  m_dataPath = path.WithExtension(".DTA");
  m_header.fileTypeCode = FT_LURAN;
}

CLuran::CLuran(const CFilename& headerPath, const CFilename& dataPath) {
  m_path = headerPath;
  m_dataPath = headerPath.WithExtension(".DTA");
  if (kv::startsWith(kv::toUpper(dataPath), "RMS")) m_dataPath = dataPath;
  m_header.fileTypeCode = FT_LURAN;
}

// The data file closes with its own object: a data file being created is kept only when the
// object was closed.
CLuran::~CLuran() = default;

const CLuran::Record* CLuran::RawRecord(int c) const {
  if (c < 0 || static_cast<std::size_t>(c) >= m_records.size()) return nullptr;
  return &m_records[static_cast<std::size_t>(c)];
}

std::uint8_t* CLuran::rec(int c) {
  if (c < 0 || static_cast<std::size_t>(c) >= m_records.size()) return nullptr;
  return m_records[static_cast<std::size_t>(c)].data();
}

std::string CLuran::StoredDataFileName() const { return getText(m_head.data(), 28, 32); }

bool CLuran::Open(unsigned flags, bool alsoData) {
  if (!CInputfile::Open(flags, alsoData)) return false;
  if (!(flags & CFile::modeCreate)) {
    if (!CheckFormat(flags, alsoData)) {
      CFile::Close();
      return false;
    }
  } else if (alsoData) {
    CFileException error;
    if (!m_dataFile.Open(m_dataPath, flags, &error)) {
      ReportOpenError(m_dataPath, error.m_cause);
      return false;
    }
    m_dataPos = 0;
  }
  return true;
}

void CLuran::Close() {
  // Both files are closed even when one of them fails; the first failure is passed on.
  std::exception_ptr failure;
  try {
    if (m_dataFile.IsOpen()) m_dataFile.Close();
  } catch (...) {
    failure = std::current_exception();
  }
  m_dataPos = ~0ULL;
  try {
    CFile::Close();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  if (failure) std::rethrow_exception(failure);
}

void CLuran::Abort() {
  m_dataFile.Abort();
  m_dataPos = ~0ULL;
  CFile::Abort();
}

bool CLuran::OpenDataFile(const CFilename& path, unsigned flags) {
  const std::uint64_t length = fileLength(path);
  // An existing data file is never truncated.
  if (length > 0) flags &= ~static_cast<unsigned>(CFile::modeCreate);
  CFileException error;
  if (!m_dataFile.Open(path, flags, &error)) {
    ReportOpenError(path, error.m_cause);
    return false;
  }
  m_dataPos = 0;
  if (m_dataFile.GetLength() == 0 && !(flags & CFile::modeCreate)) {
    kv::userReport().show(path + kv::LoadString(35484), kv::LoadString(35401), kv::MsgIcon::Error);
    m_dataFile.Close();
    return false;
  }
  return true;
}

bool CLuran::refuseHeader(const std::string& why) const {
  // What the file is not comes first; then where its header ends before its size, or why.
  std::string text = why;
  if (GetLength() == 0) text = kv::format(kv::LoadString(39901).c_str(), m_path.c_str());
  else if (std::memcmp(m_head.data(), kMagic, 16) != 0)
    text = kv::format(kv::LoadString(65831).c_str(), m_path.c_str(), kv::trim(kMagic).c_str());
  kv::userReport().show(text, kv::LoadString(35401), kv::MsgIcon::Error);
  return false;
}

std::string CLuran::headerCutShort(std::uint64_t size) const {
  return kv::format(kv::LoadString(65826).c_str(), m_path.c_str(), static_cast<unsigned long long>(GetLength()),
                    static_cast<unsigned long long>(size));
}

bool CLuran::CheckFormat(unsigned flags, bool alsoData) {
  ResetFrameCache();
  SeekToBegin();
  std::size_t got = Read(m_head.data(), kHeaderSize);
  if (got < static_cast<std::size_t>(kHeaderSize)) {
    std::fill(m_head.begin() + static_cast<std::ptrdiff_t>(got), m_head.end(), 0);
    return refuseHeader(headerCutShort(kHeaderSize));
  }
  // A file of another kind is told as such, not as a failed read.
  if (std::memcmp(m_head.data(), kMagic, 16) != 0 || m_head[16] != 0) return refuseHeader({});
  m_header.fileTypeCode = FT_LURAN;
  if (!m_locateData) return true;
  if (fileLength(m_dataPath) == 0) {
    CFilename dat = m_dataPath.WithExtension(".DAT");
    if (fileLength(dat) > 0) {
      m_dataPath = dat;
    } else {
      // The stored name is a bare file name; folders in it are not followed.
      CFilename stored = CFilename(StoredDataFileName()).GetFileName();
      CFilename located = m_dataPath.GetDirectory(true);
      located.append(stored);
      m_dataPath = located;
    }
  }
  if (!alsoData) return true;
  return OpenDataFile(m_dataPath, flags);
}

void CLuran::deriveChannelFromRecord(int c, bool) {
  DS_Typ& d = *Channel(c);
  const std::uint8_t* r = rec(c);
  const int headerType = getI32(m_head.data(), 64);
  const std::int32_t bits = getI32(r, 24);
  const std::int32_t maskField = getI32(r, 28);
  d.isSigned = (bits == 12 || bits == 1 || bits <= 0) ? 0 : 1;
  d.sampleCount = static_cast<std::uint32_t>(getI32(r, 32));
  d.bitMask = static_cast<std::uint64_t>(static_cast<std::int64_t>(maskField));
  d.bitCount = bits;
  // The bits code is outside input: its magnitude is taken in 64 bits and the width kept to
  // what a 64-bit raw range holds.
  const int absBits = static_cast<int>(std::min<std::int64_t>(bits < 0 ? -static_cast<std::int64_t>(bits) : bits, 64));
  if (absBits <= 16) {
    d.storageCode = DS_STORE_INT16;
    d.bytesPerValue = 2;
  } else if (bits == -32 || headerType == 2) {
    d.storageCode = DS_STORE_FLOAT32;
    d.bytesPerValue = 4;
  } else {
    // 32-bit integers; the records do not say whether they are unsigned, so they are read as
    // the signed values the signed flag describes.
    d.storageCode = DS_STORE_INT32;
    d.bytesPerValue = 4;
  }
  if (bits == 16) {
    const std::int64_t half = (static_cast<std::int64_t>(d.bitMask & 0xFFFFFFFFULL) + 1) / 2;
    d.rawMax = half - 1;
    d.rawMin = -half;
  } else if (d.isSigned) {
    const int e = std::clamp(absBits - 1, 0, 62);
    d.rawMax = (std::int64_t{1} << e) - 1;
    d.rawMin = -(d.rawMax + 1);
  } else {
    const int e = std::clamp(absBits, 0, 62);
    d.rawMax = (std::int64_t{1} << e) - 1;
    d.rawMin = 0;
  }
  d.scale = getF32(r, 64);
  d.offset = getF32(r, 68);
  d.fullScale = d.RawSpan() * d.scale;
  if (d.isSigned)
    d.preLoad = d.offset;
  else if (d.storageCode == DS_STORE_FLOAT32 || d.storageCode == DS_STORE_FLOAT64)
    d.preLoad = 0.0;
  else
    d.preLoad = d.offset + d.fullScale / 2.0;
  if (d.fullScale != 0.0 && std::fabs(d.preLoad / d.fullScale) <= 0.0001) d.preLoad = 0.0;
  if (maskField == 1) {
    d.fullScale = 2.0;
    d.preLoad = 0.0;
  }
  if (d.storageCode == DS_STORE_FLOAT32) {
    d.rawMax = 65535;
    d.rawMin = -65536;
    d.statMax = getF32(r, 144);
    d.statMin = getF32(r, 140);
  }
  d.name = getText(r, 40, 16);
  d.unit = getText(r, 56, 8);
  d.furtherText = getText(r, 0, 16);
  d.bitShift = GetMaskShift(static_cast<std::int64_t>(d.bitMask));
  d.mapNumber = c;
}

bool CLuran::ReadHeader(int arg) {
  m_headerArg = arg;
  SeekToBegin();
  m_head.fill(0);
  if (Read(m_head.data(), kHeaderSize) < static_cast<std::size_t>(kHeaderSize))
    return refuseHeader(headerCutShort(kHeaderSize));
  const std::int32_t n = getI32(m_head.data(), 24);
  // A channel count the format cannot hold, or a record size other than its own, is damage.
  if (n < 1 || n > kMaxChannels || getI32(m_head.data(), 20) != kRecordSize)
    return refuseHeader(kv::format(kv::LoadString(65832).c_str(), m_path.c_str(), n, getI32(m_head.data(), 20)));
  // The channel count is outside input: the records it claims must be in the file before they
  // size anything.
  const std::uint64_t recordBytes = static_cast<std::uint64_t>(n) * kRecordSize;
  if (GetLength() < kHeaderSize + recordBytes) return refuseHeader(headerCutShort(kHeaderSize + recordBytes));
  m_records.assign(static_cast<std::size_t>(n) + 1, Record{});
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(recordBytes));
  if (Read(bytes.data(), bytes.size()) < bytes.size()) {
    ReportReadError(m_path);
    return false;
  }
  for (int k = 1; k <= n; ++k)
    std::memcpy(m_records[static_cast<std::size_t>(k)].data(),
                bytes.data() + static_cast<std::size_t>(k - 1) * kRecordSize, kRecordSize);

  m_header.sampleCount = static_cast<std::uint32_t>(getI32(m_head.data(), 80));
  m_header.classCount = 0;
  m_header.fileTypeCode = FT_LURAN;
  m_header.channelCount = n;
  m_header.halfFrames = 0;
  m_header.pointsPerFrame = 1;
  m_header.furtherText = StoredDataFileName();

  const std::uint8_t* r1 = rec(1);
  const double x1 = getF32(r1, 80);
  const std::string unit1 = getText(r1, 120, 8);
  m_header.sampleRate = rateFromInterval(x1, unit1, x1 > 0.0 ? 1.0 / x1 : 1.0);

  const int headerType = getI32(m_head.data(), 64);
  m_header.dataType = (headerType == 1 || headerType == 2 || headerType == 8) ? headerType : -1;

  if (m_header.channels.size() != static_cast<std::size_t>(n) + 1)
    m_header.channels.assign(static_cast<std::size_t>(n) + 1, DS_Typ());
  m_channelOrder.assign(static_cast<std::size_t>(n) + 1, 0);
  m_slotsUsed = 0;
  const std::string dataName = m_dataPath.GetFileName();
  for (int k = 1; k <= n; ++k) {
    DS_Typ& d = *Channel(k);
    const std::uint8_t* r = rec(k);
    const double xk = getF32(r, 80);
    const std::string unitK = getText(r, 120, 8);
    d.sampleRate = rateFromInterval(xk, unitK, m_header.sampleRate);
    d.dataFileName = dataName;
    deriveChannelFromRecord(k, true);
    m_channelOrder[static_cast<std::size_t>(k)] = k;
    const std::int32_t position = getI32(r, 16);
    d.positionInStep = position;
    // Outside input: the largest position must not overflow the count of slots.
    m_slotsUsed = static_cast<int>(std::min<std::int64_t>(
        std::max<std::int64_t>(m_slotsUsed, std::int64_t{position} + 1), INT32_MAX));
    std::string unit = unitK;
    while (!unit.empty() && unit.back() == ' ') unit.pop_back();
    const std::string upper = kv::toUpper(unit);
    // Milliseconds and minutes were turned into a rate per second above.
    const bool perSecond = upper.find("MS") != std::string::npos || upper.find("MIN") != std::string::npos;
    d.timeUnit = perSecond ? std::string(1, 's') : unit;
  }

  bool mixed = false;
  for (int k = 2; k <= n; ++k)
    if (Channel(k)->storageCode != Channel(k - 1)->storageCode) mixed = true;
  m_header.dataType = mixed ? 256 : (Channel(1)->storageCode == DS_STORE_FLOAT32 ? 2 : 1);

  const std::int64_t units1 = getI32(r1, 20);
  if (m_header.dataType == 2)
    m_bytesPerStep = static_cast<std::uint64_t>(std::max<std::int64_t>(units1, 0)) * 4;
  else if (m_header.dataType == 1)
    m_bytesPerStep = static_cast<std::uint64_t>(std::max<std::int64_t>(units1, 0)) * 2;
  else
    m_bytesPerStep = static_cast<std::uint32_t>(std::max(getI32(m_head.data(), 76), 0));
  const std::int32_t offset = getI32(m_head.data(), 72);
  m_dataOffset = offset < 1 ? 0 : static_cast<std::uint64_t>(offset);

  // Every channel's value must lie inside one step; a record that points outside it would make
  // every read leave the step.
  if (m_bytesPerStep == 0) {
    ReportReadError(m_path);
    return false;
  }
  for (int k = 1; k <= n; ++k) {
    const DS_Typ& d = *Channel(k);
    if (d.positionInStep < 0) {
      ReportReadError(m_path);
      return false;
    }
    const std::uint64_t unitBytes = d.storageCode == DS_STORE_FLOAT32 ? 4 : 2;
    const std::uint64_t end = static_cast<std::uint64_t>(d.positionInStep) * unitBytes +
                              static_cast<std::uint64_t>(d.bytesPerValue);
    if (end > m_bytesPerStep) {
      ReportReadError(m_path);
      return false;
    }
  }
  // The sample counts and the step size are outside input too: a data file that holds fewer
  // steps than the header claims is refused before the counts size a buffer or a loop.
  if (m_dataFile.IsOpen()) {
    const std::uint64_t held = HeldSteps();
    bool fits = m_header.sampleCount <= held;
    for (int k = 1; k <= n && fits; ++k) fits = Channel(k)->sampleCount <= held;
    if (!fits || held == 0) {
      ReportOpenError(m_dataPath, CFileException::endOfFile);
      return false;
    }
  }
  return true;
}

std::uint64_t CLuran::HeldSteps() const {
  if (!m_dataFile.IsOpen() || m_bytesPerStep == 0) return 0;
  const std::uint64_t length = m_dataFile.GetLength();
  return length > m_dataOffset ? (length - m_dataOffset) / m_bytesPerStep : 0;
}

void* CLuran::GetChannelCountPtr(int code) {
  if (code == FT_LURAN) return m_head.data();
  return CInputfile::GetChannelCountPtr(code);
}

void* CLuran::GetChannel(int c, int code) {
  if (c > m_header.channelCount) return nullptr;
  if (code == FT_LURAN) return rec(c);
  return Channel(c);
}
