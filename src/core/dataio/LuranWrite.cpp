// LURAN files: laying out and writing the header of a new data set, and the setters that keep
// a channel's description and its raw record in step.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include "core/dataio/Luran.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Codepage.h"
#include "platform/Text.h"

namespace {

// Builds a channel data file's header as raw bytes, one fixed header block followed by one record
// per channel, and keeps a decoded description of the channels beside them. The helpers here place
// integers and floats lowest byte first, whatever the host's byte order. InitNewFile sizes the
// records, InitChannel fills a record and its channel, the setters change both, and PrepareLayout
// then works out slot positions and the step width. WriteHeader sends the bytes as they stand, so
// PrepareLayout has to run before it. Record 0 is a template that holds the shared time axis and
// is not written.
void putI32(std::uint8_t* p, int offset, std::int32_t value) {
  const std::uint32_t v = static_cast<std::uint32_t>(value);
  p[offset] = static_cast<std::uint8_t>(v);
  p[offset + 1] = static_cast<std::uint8_t>(v >> 8);
  p[offset + 2] = static_cast<std::uint8_t>(v >> 16);
  p[offset + 3] = static_cast<std::uint8_t>(v >> 24);
}

// Narrows to a 32-bit float first, so a double loses precision here. The bit pattern is then
// stored like an integer: 1.0 is 0x3F800000 and lands as the bytes 00 00 80 3F.
void putF32(std::uint8_t* p, int offset, double value) {
  const float f = static_cast<float>(value);
  std::uint32_t v;
  std::memcpy(&v, &f, 4);
  putI32(p, offset, static_cast<std::int32_t>(v));
}

// Every byte is widened to unsigned before shifting, so a top byte of 0x80 or more does not shift
// into a sign bit.
std::int32_t getI32(const std::uint8_t* p, int offset) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[offset]) |
                                   (static_cast<std::uint32_t>(p[offset + 1]) << 8) |
                                   (static_cast<std::uint32_t>(p[offset + 2]) << 16) |
                                   (static_cast<std::uint32_t>(p[offset + 3]) << 24));
}

float getF32(const std::uint8_t* p, int offset) {
  std::uint32_t v = static_cast<std::uint32_t>(getI32(p, offset));
  float f;
  std::memcpy(&f, &v, 4);
  return f;
}

// The unit field is 8 bytes and has no terminator when the text fills it, hence the bound on the
// scan.
std::string timeUnitOf(const std::uint8_t* r) {
  const char* s = reinterpret_cast<const char*>(r + 120);
  std::size_t n = 0;
  while (n < 8 && s[n] != 0) ++n;
  return std::string(s, n);
}

}  // namespace

// Converts before cutting, so the limit counts single-byte characters: sixteen umlauts are 32
// bytes of UTF-8 but still fit a 16-byte field. The rest of the field is filled with the pad
// character, and a text that fills the field gets no terminator, so readers must bound their scan.
void CLuran::putText(std::uint8_t* base, int offset, int size, std::string_view text, char pad) {
  if (!base) return;
  std::string narrow = kv::utf8ToCp1252(text);
  if (narrow.size() > static_cast<std::size_t>(size)) narrow.resize(static_cast<std::size_t>(size));
  std::memset(base + offset, pad, static_cast<std::size_t>(size));
  std::memcpy(base + offset, narrow.data(), narrow.size());
}

void CLuran::InitNewFile(int reserved, const void* sourceHeader, int n, std::uint64_t samples,
                         int sourceCode, int reserved2, int dataType) {
  // The clamped count sizes the records and goes into the header, so both agree even if the caller
  // asks for too many channels or a negative number.
  n = std::clamp(n, 0, kMaxChannels);
  CInputfile::InitNewFile(reserved, sourceHeader, n, samples, sourceCode, reserved2, dataType);
  const std::string dataName = m_path.GetFileName().WithExtension(".DTA");
  m_slotsUsed = n;
  // One record more than there are channels: index 0 is the template, and channels count from 1.
  m_records.assign(static_cast<std::size_t>(n) + 1, Record{});
  m_header.fileTypeCode = FT_LURAN;
  std::uint8_t* h = m_head.data();
  if (sourceCode == FT_LURAN && sourceHeader) {
    // A header of the same format is taken over whole, then the fields that belong to the new file
    // are replaced: name, channel count and sample count here, the date further down.
    std::memcpy(h, sourceHeader, kHeaderSize);
    putText(h, 28, 32, dataName);
    putI32(h, 24, n);
    // The field has 32 bits, so the low half of the count is stored: 4294967301 samples are
    // written as 5.
    putI32(h, 80, static_cast<std::int32_t>(samples & 0xFFFFFFFFULL));
    const int type = getI32(h, 64);
    if (type == 1) {
      m_header.dataType = 1;
      m_bytesPerStep = 2ULL * static_cast<std::uint64_t>(n);
    } else if (type == 2) {
      m_header.dataType = 2;
      m_bytesPerStep = 4ULL * static_cast<std::uint64_t>(n);
    } else {
      m_header.dataType = -1;
    }
  } else {
    m_head.fill(0);
    m_header.sampleRate = 1.0;
    m_header.dataType = dataType;
    std::memcpy(h, kMagic, 16);
    putI32(h, 16, kHeaderSize);
    putI32(h, 20, kRecordSize);
    putI32(h, 24, n);
    putText(h, 28, 32, dataName);
    putI32(h, 60, 1);
    putI32(h, 64, dataType);
    putI32(h, 68, 1);
    putI32(h, 72, 0);
    // These types take 4 bytes per value, the others 2. Three channels of type 2 give a step of 12
    // bytes; PrepareLayout later replaces this figure with one summed from the channels' storage
    // codes.
    const bool wide = dataType == 2 || dataType == 16 || dataType == 32;
    m_bytesPerStep = (wide ? 4ULL : 2ULL) * static_cast<std::uint64_t>(n);
    putI32(h, 76, static_cast<std::int32_t>(m_bytesPerStep));
    putI32(h, 80, static_cast<std::int32_t>(samples & 0xFFFFFFFFULL));
  }
  std::time_t now = static_cast<std::time_t>(kv::clock().now());
  std::tm local{};
  if (localtime_r(&now, &local)) {
    // tm_mon counts from 0 and tm_year from 1900, so March 2024 arrives as 2 and 124 and is stored
    // as 3 and 2024.
    putI32(h, 84, local.tm_mday);
    putI32(h, 88, local.tm_mon + 1);
    putI32(h, 92, local.tm_year + 1900);
    putI32(h, 96, local.tm_hour);
    putI32(h, 100, local.tm_min);
    putI32(h, 104, local.tm_sec);
  } else {
    // Without a local time the six date fields are zeroed, as a copied header would otherwise keep
    // the date of its source.
    for (int off = 84; off <= 104; off += 4) putI32(h, off, 0);
  }
  std::memset(h + 108, ' ', 148);
  m_dataOffset = 0;
}

// Works in two directions. With a template of this format the record is copied and the channel is
// decoded from it; with any other template the base class fills the channel first and the record
// is built from that. Index 0 is accepted and sets up the template record.
void CLuran::InitChannel(int c, const void* templ, int templateCode, int ownCode) {
  if (c < 0 || c > m_header.channelCount || !templ) return;
  std::uint8_t* r = rec(c);
  DS_Typ* d = Channel(c);
  if (!r || !d) return;
  if (templateCode == FT_LURAN) {
    if (ownCode != FT_LURAN) return;
    std::memcpy(r, templ, kRecordSize);
    // Clears the three floats that SetChannelStatistics fills, since the source's minimum, maximum
    // and mean do not describe the new data.
    std::memset(r + 140, 0, 12);
    // The template record keeps its own channel's mask and bits. They have to be in place before
    // the two reads below, which decode the channel from the record.
    if (c == 0) {
      putI32(r, 28, static_cast<std::int32_t>(d->bitMask));
      putI32(r, 24, d->bitCount);
    }
    const std::int32_t bits = getI32(r, 24);
    const std::int32_t mask = getI32(r, 28);
    // The bits code is outside input: its magnitude is taken in 64 bits and the width kept to
    // what a 64-bit raw range holds.
    const int absBits = static_cast<int>(std::min<std::int64_t>(bits < 0 ? -static_cast<std::int64_t>(bits) : bits, 64));
    d->scale = getF32(r, 64);
    d->offset = getF32(r, 68);
    // Bits codes 12, 1, 0 and the negative ones mean unsigned; the other positive codes, such as
    // 16, mean signed.
    d->isSigned = (bits == 12 || bits == 1 || bits <= 0) ? 0 : 1;
    d->bitMask = static_cast<std::uint64_t>(static_cast<std::int64_t>(mask));
    d->bitCount = bits;
    if (m_header.dataType == 2) {
      d->rawMax = (std::int64_t{1} << std::clamp(absBits, 0, 62)) - 1;
      d->rawMin = -(d->rawMax + 1);
    } else if (bits == 16) {
      // The cast to 64 bits extended the mask's sign, so the upper half is stripped again before
      // halving. Mask 0xFFFF gives -32768 to 32767, and 0xFFF gives -2048 to 2047.
      const std::int64_t half = (static_cast<std::int64_t>(d->bitMask & 0xFFFFFFFFULL) + 1) / 2;
      d->rawMax = half - 1;
      d->rawMin = -half;
    } else if (d->isSigned) {
      // The sign takes one bit: code 14 gives -8192 to 8191. The shift is held to 62 so that the
      // result stays inside a signed 64-bit value even for the widest code.
      d->rawMax = (std::int64_t{1} << std::clamp(absBits - 1, 0, 62)) - 1;
      d->rawMin = -(d->rawMax + 1);
    } else {
      d->rawMax = (std::int64_t{1} << std::clamp(absBits, 0, 62)) - 1;
      d->rawMin = 0;
    }
    if (m_header.dataType != 1) {
      d->storageCode = DS_STORE_FLOAT32;
      d->bytesPerValue = 4;
    } else if (bits == 32) {
      // Written and read back as the signed 32-bit values its signed flag describes.
      d->storageCode = DS_STORE_INT32;
      d->bytesPerValue = 4;
    } else if (bits == -32) {
      d->storageCode = DS_STORE_FLOAT32;
      d->bytesPerValue = 4;
    } else {
      d->storageCode = DS_STORE_INT16;
      d->bytesPerValue = 2;
    }
    d->bitShift = GetMaskShift(static_cast<std::int64_t>(d->bitMask));
    d->fullScale = d->RawSpan() * d->scale;
    // The physical value at the middle of the raw range. SetChannelGain uses the same relation the
    // other way round to get the offset from a preload.
    d->preLoad = static_cast<double>(d->RawCentre()) * d->scale + d->offset;
    d->mapNumber = c;
    // The name and unit travel with the record, so the layout keeps them.
    d->name = kv::cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(r + 40),
                                                strnlen(reinterpret_cast<const char*>(r + 40), 16)));
    d->unit = kv::cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(r + 56),
                                                strnlen(reinterpret_cast<const char*>(r + 56), 8)));
    return;
  }

  CInputfile::InitChannel(c, templ, templateCode, ownCode);
  // Starting values for an unsigned 16-bit channel. They must be set before the switch, because
  // recordFromChannel writes whatever the channel holds at the moment it is called.
  d->rawMax = 65535;
  d->rawMin = 0;
  d->bitMask = 0xFFFF;
  d->bitCount = -16;
  d->bitShift = 0;
  putI32(r, 16, 0);
  putI32(r, 20, m_header.channelCount);
  auto recordFromChannel = [&] {
    putI32(r, 24, d->bitCount);
    putI32(r, 28, static_cast<std::int32_t>(d->bitMask));
  };
  switch (m_header.dataType) {
    case 1:
      recordFromChannel();
      d->storageCode = DS_STORE_INT16;
      d->bytesPerValue = 2;
      break;
    case 2:
      putI32(r, 24, 32);
      putI32(r, 28, -1);
      d->storageCode = DS_STORE_FLOAT32;
      d->bytesPerValue = 4;
      break;
    case 4:
      recordFromChannel();
      d->storageCode = DS_STORE_UINT16;
      d->bytesPerValue = 2;
      d->rawMax = 65535;
      d->rawMin = 0;
      d->bitMask = 0xFFFF;
      break;
    case 16:
      recordFromChannel();
      d->storageCode = DS_STORE_INT32;
      d->bytesPerValue = 4;
      d->rawMax = 2147483647LL;
      d->rawMin = -2147483648LL;
      d->bitMask = 0x7FFFFFFF;
      break;
    case 32:
      recordFromChannel();
      d->storageCode = DS_STORE_UINT32;
      d->bytesPerValue = 4;
      d->rawMax = 4294967295LL;
      d->rawMin = 0;
      d->bitMask = ~0ULL;
      d->bitCount = 32;
      break;
    default:
      putI32(r, 24, 16);
      putI32(r, 28, 0xFFFF);
      d->storageCode = DS_STORE_INT16;
      d->bytesPerValue = 2;
      d->rawMax = 32767;
      d->rawMin = -32768;
      d->bitMask = 0xFFFF;
      break;
  }
  // The sign follows the code just written to the record, which can differ from d->bitCount: the
  // default case writes 16 while bitCount stays -16, and the channel comes out signed to match its
  // range.
  const std::int32_t bits = getI32(r, 24);
  d->isSigned = (bits == 12 || bits == 1 || bits <= 0) ? 0 : 1;
  putI32(r, 32, static_cast<std::int32_t>(m_header.sampleCount & 0xFFFFFFFFULL));
  putI32(r, 36, 1);
  putText(r, 40, 16, d->name);
  putText(r, 56, 8, d->unit);
  putI32(r, 72, 0);
  putI32(r, 76, 0);
  putF32(r, 80, 1.0);
  putF32(r, 84, 1.0);
  putText(r, 88, 16, "Zeit", ' ');
  std::memset(r + 104, ' ', 16);
  std::memset(r + 136, 0, 32);
}

// Turns the channel descriptions into the final layout: time axis first, then a slot for each
// channel, then the step width. It overwrites names, units, scales and positions in the records
// with those of the channels, so run it after the last change to a channel and before the header
// is written.
void CLuran::PrepareLayout() {
  std::uint8_t* h = m_head.data();
  std::uint8_t* t = rec(0);
  if (!t) return;
  putI32(h, 80, static_cast<std::int32_t>(m_header.sampleCount & 0xFFFFFFFFULL));
  const double rate = m_header.sampleRate;
  const DS_Typ* d0 = Channel(0);
  // Has to come before the unit is read back, since the interval below is expressed in that unit.
  if (rate >= 1000.0 && !(d0 && d0->timeUnit == "Passes")) putText(t, 120, 8, "ms", ' ');
  const std::string unit = timeUnitOf(t);
  // Time between samples in the record's unit: a rate of 2000 with "ms" gives 0.5, a rate of 2
  // with "min" gives 1/120, and passes count up by 1 whatever the rate.
  double interval;
  if (kv::startsWith(unit, "ms"))
    interval = 1.0 / (rate / 1000.0);
  else if (kv::startsWith(unit, "min"))
    interval = 1.0 / (rate * 60.0);
  else if (kv::startsWith(unit, "Passes"))
    interval = 1.0;
  else
    interval = 1.0 / rate;
  putF32(t, 80, interval);
  if (std::uint8_t* r1 = rec(1)) putF32(r1, 80, interval);
  const int headerType = getI32(h, 64);
  // Derived afresh from the header bytes, which also drops a 256 left by an earlier run before the
  // channels are compared again.
  m_header.dataType = (headerType == 1 || headerType == 2 || headerType == 8) ? headerType : -1;

  // Running byte offset inside one step; after the loop it is the step width.
  std::uint64_t c = 0;
  bool floatSeen = false;
  const int n = m_header.channelCount;
  for (int k = 1; k <= n; ++k) {
    std::uint8_t* r = rec(k);
    DS_Typ* d = Channel(k);
    if (!r || !d) continue;
    // The time fields come from record 0 for every channel, so a unit or interval set on a single
    // channel's record does not survive this call.
    std::memcpy(r + 120, t + 120, 8);
    std::memcpy(r + 128, t + 128, 8);
    putI32(r, 32, static_cast<std::int32_t>(m_header.sampleCount & 0xFFFFFFFFULL));
    std::memcpy(r + 80, t + 80, 4);
    std::memcpy(r + 84, t + 84, 4);
    putF32(r, 64, d->scale);
    putF32(r, 68, d->offset);
    // A negative mask or one above 0xFFFF cannot describe a 16-bit slot and is replaced by 12 bits
    // with mask 0xFFF. 0xFFFF itself is kept.
    auto maskRule = [&] {
      const std::int32_t mask = getI32(r, 28);
      if (mask > 0xFFFF || mask < 0) {
        putI32(r, 28, 0xFFF);
        putI32(r, 24, 12);
      }
    };
    std::uint64_t bytes = 2;
    switch (d->storageCode) {
      case DS_STORE_INT16:
        putI32(r, 16, static_cast<std::int32_t>(c / 2));
        d->positionInStep = static_cast<std::int32_t>(c / 2);
        maskRule();
        break;
      case DS_STORE_INT32:
      case DS_STORE_UINT32:
        // Integer positions count 16-bit words, for 4-byte values too, and need no alignment:
        // after one 16-bit channel the offset is 2 and the position 1.
        putI32(r, 16, static_cast<std::int32_t>(c / 2));
        d->positionInStep = static_cast<std::int32_t>(c / 2);
        putI32(r, 28, -1);
        putI32(r, 24, 32);
        bytes = 4;
        break;
      case DS_STORE_FLOAT32:
        // Float positions count 4-byte units, so the offset is first rounded up to a multiple of
        // 4. After one 16-bit channel it moves from 2 to 4, and the position is 1.
        c = (c + 3) / 4 * 4;
        putI32(r, 16, static_cast<std::int32_t>(c / 4));
        d->positionInStep = static_cast<std::int32_t>(c / 4);
        putI32(r, 28, -1);
        putI32(r, 24, -32);
        bytes = 4;
        floatSeen = true;
        break;
      default:
        // Other storage codes take a 16-bit slot.
        putI32(r, 16, static_cast<std::int32_t>(c / 2));
        d->positionInStep = static_cast<std::int32_t>(c / 2);
        maskRule();
        break;
    }
    d->bytesPerValue = static_cast<std::int32_t>(bytes);
    putText(r, 40, 16, d->name);
    // The name is also copied to the start of the record, replacing the one SetChannelName may
    // have left there.
    putText(r, 0, 16, d->name);
    putText(r, 56, 8, d->unit);
    m_channelOrder[static_cast<std::size_t>(k)] = k;
    c += bytes;
  }
  // The step must be a multiple of 4 too, or float positions would not hold in the next step. A
  // 16-bit, a float and a 16-bit channel end at 10 and are padded to 12.
  if (floatSeen && m_header.dataType != 2) c = (c + 3) / 4 * 4;
  m_bytesPerStep = c;
  putI32(h, 76, static_cast<std::int32_t>(c));
  // Needs a second pass because the step width is known only now. It is stored in the unit of the
  // channel's position: a 12-byte step is 3 for a float channel and 6 for an integer one.
  for (int k = 1; k <= n; ++k) {
    std::uint8_t* r = rec(k);
    const DS_Typ* d = Channel(k);
    if (!r || !d) continue;
    putI32(r, 20, static_cast<std::int32_t>(d->storageCode == DS_STORE_FLOAT32 ? c / 4 : c / 2));
  }
  // A file whose channels do not all have one storage kind is read by its step width.
  bool mixed = false;
  // Comparing neighbours is enough, as all codes are equal exactly when no adjacent pair differs.
  for (int k = 2; k <= n; ++k)
    if (Channel(k)->storageCode != Channel(k - 1)->storageCode) mixed = true;
  if (mixed) m_header.dataType = 256;
}

// Starts at record 1, leaving out the template, and stops at the records that exist should the
// channel count be larger.
std::string CLuran::HeaderBytes() const {
  std::string bytes(reinterpret_cast<const char*>(m_head.data()), kHeaderSize);
  for (int k = 1; k <= m_header.channelCount && static_cast<std::size_t>(k) < m_records.size(); ++k)
    bytes.append(reinterpret_cast<const char*>(m_records[static_cast<std::size_t>(k)].data()),
                 kRecordSize);
  return bytes;
}

// Rewrites the header from the start of the file, using the bytes as the setters and PrepareLayout
// left them. The two arguments play no part.
int CLuran::WriteHeader(int, int) {
  const std::string bytes = HeaderBytes();
  SeekToBegin();
  Write(bytes.data(), bytes.size());
  return 1;
}

// ---- Setters ---------------------------------------------------------------------------------

void CLuran::SetDataFileName(std::string_view name) { putText(m_head.data(), 28, 32, name); }

void CLuran::SetChannelName(int c, std::string_view name) {
  if (c > m_header.channelCount) return;
  CInputfile::SetChannelName(c, name);
  if (std::uint8_t* r = rec(c)) {
    putText(r, 40, 16, name);
    // The name at the start of the record is filled while it is still empty, so a later rename
    // leaves it alone until PrepareLayout runs.
    if (r[0] == 0) putText(r, 0, 16, name);
  }
}

void CLuran::SetChannelUnit(int c, std::string_view unit) {
  if (c > m_header.channelCount) return;
  if (std::uint8_t* r = rec(c)) putText(r, 56, 8, unit);
  CInputfile::SetChannelUnit(c, unit);
}

// Changes the mask alone. The bits code beside it stays as it was, so a new width also needs
// SetChannelBits.
void CLuran::SetChannelBitMask(int c, std::int32_t mask) {
  if (c > m_header.channelCount) return;
  CInputfile::SetChannelBitMask(c, mask);
  if (std::uint8_t* r = rec(c)) putI32(r, 28, mask);
}

void CLuran::SetChannelBits(int c, int bits) {
  if (c > m_header.channelCount) return;
  CInputfile::SetChannelBits(c, bits);
  if (std::uint8_t* r = rec(c)) putI32(r, 24, bits);
}

// The record receives the scale and offset found in the channel after the base class call, not the
// arguments, so that call has to come first.
void CLuran::SetChannelFullScale(int c, double a, double b) {
  if (c > m_header.channelCount) return;
  CInputfile::SetChannelFullScale(c, a, b);
  if (std::uint8_t* r = rec(c)) {
    putF32(r, 64, Channel(c)->scale);
    putF32(r, 68, Channel(c)->offset);
  }
}

// Leaves the record untouched; PrepareLayout copies the channel's scale and offset into it later.
void CLuran::SetChannelRange(int c, double maximum, double minimum, double factor) {
  CInputfile::SetChannelRange(c, maximum, minimum, factor);
}

// Code 2048 is handled as 1 and so gets 16 bits with mask 0xFFFF. Code 2 changes the type of the
// whole file and no record, and code 8 leaves the record as it is.
void CLuran::SetChannelDataType(int c, int typeCode) {
  if (typeCode == 2048) typeCode = 1;
  CInputfile::SetChannelDataType(c, typeCode);
  std::uint8_t* r = c <= m_header.channelCount ? rec(c) : nullptr;
  switch (typeCode) {
    case 2: m_header.dataType = 2; break;
    case 4:
      if (r) {
        putI32(r, 24, -16);
        putI32(r, 28, 0xFFFF);
      }
      break;
    case 8: break;
    case 16:
      if (r) {
        putI32(r, 24, 32);
        putI32(r, 28, -1);
      }
      break;
    default:
      if (r) {
        putI32(r, 24, 16);
        putI32(r, 28, 0xFFFF);
      }
      break;
  }
}

// The header and the file's own count change whatever the channel number; an index out of range
// merely skips the record and the channel. Memory keeps the full 64-bit count, the bytes hold its
// low 32 bits.
void CLuran::SetSampleCount(int c, std::uint64_t count) {
  const std::int32_t low = static_cast<std::int32_t>(count & 0xFFFFFFFFULL);
  putI32(m_head.data(), 80, low);
  m_header.sampleCount = count;
  if (c >= 0 && c <= m_header.channelCount)
    if (std::uint8_t* r = rec(c)) putI32(r, 32, low);
  if (c >= 1 && c <= m_header.channelCount)
    if (DS_Typ* d = Channel(c)) d->sampleCount = count;
}

// The record stores the mean as a float, while the channel keeps a whole number: 2.7 becomes 2.
// The clamp to 9.2e18 stays just inside the signed 64-bit range, where the cast is defined.
void CLuran::SetChannelStatistics(int c, double minimum, double maximum, double mean) {
  if (std::uint8_t* r = c <= m_header.channelCount ? rec(c) : nullptr) {
    putF32(r, 140, minimum);
    putF32(r, 144, maximum);
    putF32(r, 148, mean);
  }
  if (DS_Typ* d = c <= m_header.channelCount ? Channel(c) : nullptr) {
    d->statMin = minimum;
    d->statMax = maximum;
    // A mean of values that are no numbers is none either; it is kept as 0.
    d->statExtra = std::isnan(mean) ? 0 : static_cast<std::int64_t>(std::clamp(mean, -9.2e18, 9.2e18));
  }
}

// Writes unit and interval together so they match: 2000 gives "ms" and 0.5, 500 gives "sec" and
// 0.002. A channel number outside 1 to the channel count applies to all records, including the
// template that PrepareLayout copies from.
void CLuran::SetSampleRate(double rate, int c) {
  CInputfile::SetSampleRate(rate, c);
  auto apply = [&](std::uint8_t* r) {
    if (!r) return;
    if (rate >= 1000.0) {
      putText(r, 120, 8, "ms", ' ');
      putF32(r, 80, 1000.0 / rate);
    } else {
      putText(r, 120, 8, "sec", ' ');
      putF32(r, 80, 1.0 / rate);
    }
  };
  if (c >= 1 && c <= m_header.channelCount) {
    apply(rec(c));
  } else {
    for (int k = 0; k <= m_header.channelCount; ++k) apply(rec(k));
  }
}

void CLuran::SetTimeUnit(int c, std::string_view unit) {
  // Must come before the unit is stored, because SetSampleRate writes "sec" into the records and
  // would overwrite it. A unit other than passes thus resets the rate to 1.
  if (!kv::startsWith(kv::toUpper(unit), "PASSES")) SetSampleRate(1.0, -1);
  CInputfile::SetTimeUnit(c, unit);
  const std::string_view text = unit.substr(0, std::min<std::size_t>(unit.size(), 8));
  if (c >= 1 && c <= m_header.channelCount) {
    putText(rec(c), 120, 8, text, ' ');
  } else if (c == -1) {
    for (int k = 1; k <= m_header.channelCount; ++k) putText(rec(k), 120, 8, text, ' ');
  }
}

// Float channels ignore both arguments and are set to scale 1 and offset 0, since their values are
// already physical. For the others the offset is chosen so that the raw centre maps to the
// preload: with centre 0 it equals the preload.
void CLuran::SetChannelGain(int c, double gain, double preLoad) {
  if (c > m_header.channelCount) return;
  DS_Typ* d = Channel(c);
  std::uint8_t* r = rec(c);
  if (!d || !r) return;
  switch (d->storageCode) {
    case DS_STORE_FLOAT32:
      putF32(r, 68, 0.0);
      putF32(r, 64, 1.0);
      d->offset = 0.0;
      d->scale = 1.0;
      return;
    default: {
      CInputfile::SetChannelGain(c, gain, preLoad);
      // A channel with mask 1 has a single bit, so its record keeps 0 and 1 unscaled.
      if (getI32(r, 28) == 1) {
        putF32(r, 68, 0.0);
        putF32(r, 64, 1.0);
      } else {
        const double span = d->RawSpan();
        putF32(r, 68, preLoad - static_cast<double>(d->RawCentre()) * d->scale);
        putF32(r, 64, gain * 20.0 / span);
      }
      if (!DS_IsScaledInteger(d->storageCode)) {
        d->scale = getF32(r, 64);
        d->offset = getF32(r, 68);
      }
    }
  }
}

void CLuran::SetChannelScaleOffset(int c, double scale, double offset) {
  if (c > m_header.channelCount) return;
  if (std::uint8_t* r = rec(c)) {
    putF32(r, 64, scale);
    putF32(r, 68, offset);
  }
  SetChannelScale(c, scale, offset);
}

void CLuran::SetDataOffset(std::uint32_t offset) {
  putI32(m_head.data(), 72, static_cast<std::int32_t>(offset));
  m_dataOffset = offset;
}

// The template has no slot in a step, so index 0 is refused. The position set here lasts until
// PrepareLayout assigns the slots anew.
void CLuran::SetChannelPosition(int c, int position) {
  if (c < 1 || c > m_header.channelCount) return;
  if (std::uint8_t* r = rec(c)) putI32(r, 16, position);
  if (DS_Typ* d = Channel(c)) d->positionInStep = position;
}
