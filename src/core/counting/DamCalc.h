#pragma once
// CDamCalc: which damage rule a document's damage evaluation applies and how damages are
// presented. Its owners read and write the fields directly.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kv {
class Profile;
}

// Method flags beside the rule bits (0x07, see core/general/Damage.h).
enum : std::uint16_t {
  DAMCALC_TIME_BASE = 0x08,    // a time base is given
  DAMCALC_DAMAGE_FILE = 0x20,  // the batch writes a damage file
  DAMCALC_PRINT = 0x40,        // handed on with the damage file's name
  DAMCALC_TIME_DATA = 0x80,    // damage from the time histories, one record per channel
};

class CDamCalc {
 public:
  CDamCalc() = default;
  CDamCalc(const CDamCalc&) = default;
  CDamCalc& operator=(const CDamCalc&) = default;
  virtual ~CDamCalc() = default;

  // The record of a new data document: "not used", Miner elementary on the time data (0x82).
  static CDamCalc ForNewDocument();
  // The method flags a document takes from the profile: "Standard"/"Standard_Damage", 162.
  static std::uint16_t StandardFlags(const kv::Profile& profile);

  // The rule the damage routines apply for these flags: 1, 2 or 4. A word without a rule bit
  // is counted "Elementar"; of several bits "Elementar" wins, then "Original".
  std::uint16_t AppliedRule() const;

  // The project-file form: relative switch (2 bytes), text, time base (8 bytes), reference
  // file, method flags, digits (2 bytes each), little-endian; the text in the framework's
  // narrow archive form (length prefix, Windows-1252 bytes).
  void Store(std::string& out) const;
  // Reads the form above from `in` at `pos` and advances `pos`. Digits outside 1..8 become 4.
  // False (record unchanged) when the data ends early.
  bool Load(std::string_view in, std::size_t& pos);

  std::int32_t Relative = 0;       // 0 absolute damages, other: relative to the reference file
  std::string Text;
  double TimeBase = 0.0;           // seconds
  std::int16_t ReferenceFile = 0;  // index in the damage file's file records
  std::uint16_t Flags = 0;
  std::int16_t Digits = 4;         // 1..8
};
