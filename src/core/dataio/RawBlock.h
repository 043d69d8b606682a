#pragma once
// Physical values of one channel turned into raw values a block at a time, with exactly the
// arithmetic of CInputfile::PhysicalToRaw with clipping on: integer storage gives
// (value - offset) / scale limited to the channel's raw range, any other storage the value
// unchanged. The block writers take the channel's figures once and convert whole blocks in one
// loop instead of asking the file per value; the stored bytes are the same either way.
#include <cstddef>
#include <cstdint>

class CInputfile;
struct DS_Typ;

namespace kv::dataio {

struct RawConversion {
  bool scaled = false;  // integer storage
  double offset = 0.0;
  double scale = 0.0;   // 0: every value has the raw value 0 (before the limits)
  double lower = 0.0;   // CInputfile::GetRawLower
  double upper = 0.0;   // CInputfile::GetRawUpper

  // The figures of channel c as PhysicalToRaw uses them (a channel the file does not have
  // converts one to one).
  static RawConversion of(const CInputfile& file, int c);

  // raw[j] of values[j], j < count.
  void convert(const double* values, double* raw, std::size_t count) const;
  void convert(const float* values, double* raw, std::size_t count) const;
  // The raw values of values[0..count): values themselves where they need no conversion,
  // otherwise converted into `scratch`.
  const double* Raw(const double* values, double* scratch, std::size_t count) const {
    if (!scaled) return values;
    convert(values, scratch, count);
    return scratch;
  }
  const double* Raw(const float* values, double* scratch, std::size_t count) const {
    convert(values, scratch, count);
    return scratch;
  }
  // The last j < count whose raw value lies outside the raw range, before the limits (the
  // overflow tracking); count when there is none.
  std::size_t lastOverflow(const double* values, std::size_t count) const;
  std::size_t lastOverflow(const float* values, std::size_t count) const;
};

// The overflow PhysicalToRaw tracking would record for a block written step by step: when one
// or more of the file's N channels overflow, the channel of the latest overflowing step (the
// highest channel among those of that step) is recorded as the file's overflow channel.
class OverflowScan {
 public:
  // Block step j of channel c (1..N) lies outside the raw range.
  void Note(int c, std::uint64_t step) {
    if (!m_any || step > m_step || (step == m_step && c > m_channel)) {
      m_any = true;
      m_step = step;
      m_channel = c;
    }
  }
  bool Any() const { return m_any; }
  int Channel() const { return m_channel; }
  std::uint64_t Step() const { return m_step; }

 private:
  bool m_any = false;
  std::uint64_t m_step = 0;
  int m_channel = 0;
};

// file.InitChannel(c, record) for the record of another file's channel. A signed 16-bit source
// stays signed in a format whose new 16-bit channels are unsigned (LURAN), where every negative
// sample would otherwise be clipped to the bottom of the range.
void InitChannelFromRecord(CInputfile& file, int c, const DS_Typ& record);

}  // namespace kv::dataio
