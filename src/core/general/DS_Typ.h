#pragma once
// DS_Typ: the description of one channel of a time-history or counting-result file: its texts,
// its physical scaling, the width and sign of its raw values, its counting limits and where its
// samples live. A file holds N + 1 of them: record 0 describes the file as a whole and is the
// template for new channels, records 1..N the channels.
#include <cstdint>
#include <cstdio>
#include <string>

// Storage codes: how a channel's values are stored.
enum DS_Storage : std::int32_t {
  DS_STORE_NONE = 0,
  DS_STORE_INT16 = 1,     // 16-bit integer, signed or unsigned by the signed flag
  DS_STORE_FLOAT32 = 2,   // 32-bit float, physical values
  DS_STORE_UINT16 = 4,    // 16-bit unsigned integer (DIAdem-style files)
  DS_STORE_TEXT = 8,      // text channel of a DIAdem-style file
  DS_STORE_INT32 = 16,    // 32-bit signed integer
  DS_STORE_UINT32 = 32,   // 32-bit unsigned integer
  DS_STORE_UINT8 = 64,    // 8-bit unsigned integer (DIAdem-style files)
  DS_STORE_FLOAT64 = 128, // 64-bit float, physical values
  DS_STORE_RAINFLOW_CLASS = 512,  // class number of a rainflow counting result
  DS_STORE_CLASS_INDEX = 1024,    // class index of a one-dimensional counting result
};

// True for the storage codes whose raw values are integers scaled to physical values.
bool DS_IsScaledInteger(std::int32_t storageCode);

class DS_Typ {
 public:
  DS_Typ();
  virtual ~DS_Typ() = default;
  DS_Typ(const DS_Typ&) = default;
  DS_Typ& operator=(const DS_Typ&) = default;

  // Recomputes scale and offset from the full scale and the pre-load.
  void UpdateScale();

  // The raw limits come from files, so every sum and difference of them is taken in a wider
  // type: these give the values of the plain formulas wherever those do not overflow.
  // rawMax - rawMin + 1, the number of raw steps of the range.
  double RawSpan() const;
  // (rawMin + rawMax + 1) / 2 in integers (truncated), the raw centre of the range.
  std::int64_t RawCentre() const;
  // (rawMin + rawMax + 1) * 0.5, the same centre without truncation.
  double RawMidpoint() const;

  std::string name;                 // channel name (RPC III DESC.CHAN_)
  std::string unit;                 // physical unit (RPC III UNITS.CHAN_)
  double fullScale = 65536.0;       // physical width of the whole raw range, peak to peak
  double preLoad = 0.0;             // physical value at the centre of the range
  double scale = 1.0;               // physical units per raw unit
  double offset = 0.0;              // physical value of raw 0
  double sampleRate = 1.0;          // samples per second
  std::uint64_t sampleCount = 0;
  std::int32_t mapNumber = 1;       // RPC III MAP.CHAN_
  double hysteresis = 100.0;        // RPC III HYST.CHAN_
  double classPercent = 100.0;      // class range of time histories, plus/minus (PROZ.CHAN_)
  double lowerLimit = -100.0;       // PROZU.CHAN_; MIN.CHAN_ of counting results
  double upperLimit = 100.0;        // PROZO.CHAN_; MAX.CHAN_ of counting results
  std::int64_t rawMax = 32767;
  std::int64_t rawMin = -32768;
  std::int32_t isSigned = 1;        // 1: raw values are signed
  std::uint64_t bitMask = 0xFFFF;   // bits of the raw word that carry the value
  std::int32_t bitCount = 16;       // 16, -16, 32, -32 (float), -64 (double)
  std::int32_t bitShift = 0;        // low bits of the raw word that carry no data
  std::int32_t storageCode = DS_STORE_NONE;
  std::int32_t positionInStep = 0;  // place in one interleaved time step (2- or 4-byte units)
  std::int32_t bytesPerValue = 2;
  std::string timeUnit;             // "sec", "ms" or "passes"
  std::string furtherText;
  double statMin = 0.0;             // smallest physical value found by the statistics run
  double statMax = 0.0;             // largest physical value found by the statistics run
  std::int64_t statExtra = 0;
  std::string dataFileName;         // file of this channel's samples, when kept apart
  std::int32_t groupSize = 0;       // consecutive channels sharing that data file
  std::FILE* dataFile[2] = {nullptr, nullptr};  // open data files, owned by the format
  // DIAdem-style channel fields; the other formats carry and copy them.
  std::string diademType;           // data-type keyword
  std::string diademComment;
  std::int32_t diademKind = 0;
  std::int64_t diademFirstValue = 0;  // first value position, counted from 1
  std::int32_t diademStorage = 0;     // 1 channel-wise, 2 block-wise
  std::int32_t diademTimestamp = 1;
  std::int32_t diademTimestampChannel = 0;
  std::string simId;                // RPC III SIM_ID.CHAN_
};
