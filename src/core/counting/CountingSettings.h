#pragma once
// What the counting settings dialogs decide, without their windows: the class limits of every
// channel (the counting settings page and the stand-alone dynamic class limits dialog), the
// S-N parameters of every channel, the time-at-level channel lists, the evaluation marks and
// the defaults of profile section "Standard".
//
// Every page works on copies of the document's records and writes them back only when its
// host stores them. A copy keeps full precision: the tables show rounded texts, and only a
// cell the person edited takes the typed value.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/counting/DamCalc.h"
#include "core/general/MainClassInfo.h"
#include "core/general/MainDamageParams.h"

namespace kv {
class Profile;
}

// ---- Class count ------------------------------------------------------------------------------

// The largest class count a counting matrix holds (matrices of (n + 1)^2 cells).
constexpr int kMaxClassCount = 512;

enum class ClassCountCheck { Ok, NotPositive, Odd, TooLarge };
ClassCountCheck CheckClassCount(long long n);
// The message for a refused count; empty for Ok.
std::string ClassCountMessage(ClassCountCheck check);
// The class count typed into an edit: at most 11 characters, read as a base-10 integer
// (leading blanks and a sign allowed, reading stops at the first other character; 0 without
// digits).
long long ParseIntegerText(std::string_view text, std::size_t maxChars = 11);

// ---- Class limits ----------------------------------------------------------------------------

struct CClassLimitRow {
  std::string text;  // channel number "%d"
  std::string name;
  double width = 0.0, lower = 0.0, upper = 0.0, hysteresis = 100.0;
};

class CClassLimitsModel {
 public:
  // Page: the counting settings page (an edited limit changes the width; automatic range mode
  // 1). Dynamic: the stand-alone dialog (the width stays, the other limit moves; mode 8).
  enum Mode { Page, Dynamic };
  enum Column { Width = 2, Lower = 3, Upper = 4, Hysteresis = 5 };

  explicit CClassLimitsModel(Mode mode = Page) : m_mode(mode) {}

  // Copies of records 1..N (names one per channel, index 0 unused or channel 1 at 0: names[i-1]
  // belongs to channel i). The automatic range and its percentage come from channel 1.
  void Init(const std::vector<CMainClassInfo>& infos, const std::vector<std::string>& names,
            int classCount);
  // Float channels whose document record has no width yet take the file's statistics; the
  // copies change, the document's records only when stored. `isFloat`, `minima`, `maxima`
  // indexed by channel number.
  void ApplyStatistics(const std::vector<bool>& isFloat, const std::vector<double>& minima,
                       const std::vector<double>& maxima);

  // "Enter": a valid count becomes the working count and every width follows.
  ClassCountCheck ApplyClassCount(long long n);
  // A typed cell (row from 1); false when the value is refused (a hysteresis under 1 % is set
  // to 100 then).
  bool EditCell(int row, int column, double value);
  // The limits from the data: per channel lower = min - |min p/100|, upper = max + |max p/100|;
  // p outside 0..100 becomes 10 (the returned value).
  double ComputeFromData(const std::vector<double>& minima, const std::vector<double>& maxima,
                         double percent);
  // Outward to a grid of 1, 2, 5 or 10 times a power of ten.
  void RoundLimits();
  // "class.scale": 1 when written; `Load` returns the rows read.
  bool Save(const std::filesystem::path& file) const;
  int Load(const std::filesystem::path& file);

  // Writes the copies into records 1..N: limits, hysteresis, class count, width (upper -
  // lower) / count, automatic range and margin (0 when `automatic` is off).
  void Store(std::vector<CMainClassInfo>& infos, bool automatic, double percent) const;

  // The cell texts: width, limits and hysteresis "%.5f".
  std::string CellText(int row, int column) const;

  Mode mode() const { return m_mode; }
  int classCount() const { return m_classCount; }
  std::vector<CClassLimitRow>& rows() { return m_rows; }
  const std::vector<CClassLimitRow>& rows() const { return m_rows; }
  bool automatic = false;         // check box "Automatische Klass.-Bereich"
  double automaticPercent = 0.0;  // "% unbelegt" of channel 1

 private:
  Mode m_mode;
  int m_classCount = 64;
  std::vector<CClassLimitRow> m_rows;  // channel i at i - 1
};

// ---- S-N parameters --------------------------------------------------------------------------

class CSnCurveModel {
 public:
  enum Column { TgDruck = 2, TgZug, SigmaM, Dlw, SigmaD, K, Ks, Del };
  static constexpr double kInvalidKs = 9.99e99;

  // Copies of records 1..N with channel text "%d" and the file's channel names.
  void Init(const std::vector<CMainDamageParams>& params, const std::vector<std::string>& names,
            std::uint16_t damageFlags);
  // A typed cell: the value at full precision; DEL LW is a whole number of cycles.
  void EditCell(int row, int column, double value);
  // The Miner variants: k' = k (Elementar, read-only), 9.99e99 (Original, "INV", read-only),
  // 2k - 1 (Modifiziert, editable); the flags word becomes the variant's bit alone.
  void SetMinerElementary();
  void SetMinerOriginal();
  void SetMinerModified();
  bool KsEditable() const;
  // Columns 2..7 "%.3f" ("%.3G" for DLW), k' by variant, DEL LW "%i".
  std::string CellText(int row, int column) const;
  // Mean-stress option of every channel.
  void SetMeanStress(std::int16_t option);
  // Writes the copies into records 1..N (texts and the Haigh flag stay).
  void Store(std::vector<CMainDamageParams>& params, std::int16_t modK = 0) const;

  std::uint16_t damageFlags = 0;
  std::vector<CMainDamageParams> rows;  // channel i at i - 1
  std::vector<std::string> texts, names;
};

// ---- Evaluation settings ---------------------------------------------------------------------

// Bits of the counting outputs (evaluation flags element 2) and the time-at-level outputs
// (element 3).
enum : std::uint32_t {
  EVAL_RAINFLOW = 0x0001,
  EVAL_RAINFLOW_ASCII = 0x0002,
  EVAL_RAINFLOW_VARNO = 0x0004,
  EVAL_FEST = 0x0008,
  EVAL_EXCEL = 0x0010,
  EVAL_RANGE_COUNT = 0x0020,
  EVAL_STAIRCASE = 0x0040,
  EVAL_PEAK_VALLEY = 0x0080,
  EVAL_LEVEL_CROSSING = 0x0100,
  EVAL_RAINFLOW_XML = 0x2000,
  EVAL_ALL_COUNTS = 0x01FF,
  TAL_COUNT = 0x0001,
  TAL_FEST = 0x0020,
  TAL_EXCEL = 0x0040,
};
// Evaluation marks of a file.
enum : std::uint32_t { MARK_RAINFLOW = 0x2, MARK_TIME_AT_LEVEL = 0x4, MARK_DAMAGE = 0x8 };

// The time-at-level channel lists: three lists of channel numbers, element 0 of each 0.
using ChannelLists = std::array<std::vector<unsigned>, 3>;

struct ChannelListParse {
  enum Error { None, InvalidCharacter, InvalidChannel } error = None;
  ChannelLists lists;
  // The message of the error (empty for None).
  std::string Message(unsigned channelCount) const;
};

// One dimension: numbers and ranges "a-b" (a towards b, both included) separated by ",", an
// empty text all channels 1..N. Two or three dimensions: groups separated by "/" or "\", each
// of D numbers separated by ","; an empty text no groups. Leading blanks are skipped; every
// number lies in 1..N.
ChannelListParse ParseTimeAtLevelChannels(std::string_view text, int dimension, unsigned n);
// The text of stored lists and the dimension they have.
std::string FormatTimeAtLevelChannels(const ChannelLists& lists, int& dimension);

// The marks of every file after a store: damage flags as they were before, whether rainflow
// counting, a Miner variant and time-at-level counting are chosen.
std::uint32_t EvaluationMarks(std::uint32_t marks, std::uint16_t previousDamageFlags,
                              bool rainflow, bool miner, bool timeAtLevel);

// ---- Defaults ("Standard") -------------------------------------------------------------------

// "Grundeinstellungen speichern": the 14 keys of section "Standard" in their order and forms.
void WriteCountingDefaults(kv::Profile& profile, std::uint32_t statistics,
                           std::uint16_t damageFlags, std::uint32_t counting, int classCount,
                           const CMainDamageParams& channel1);
