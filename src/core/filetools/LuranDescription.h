#pragma once
// The header file (*.RMS) of LURAN files as its editors see it: the 256-byte general header and
// the 168-byte channel records field by field, read from the document's first file and written
// into the header file of every file of the document. The sample data (*.DTA) is not touched.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CKolvarDoc;

enum class LuranFieldKind { Text, Integer, Real };

struct LuranField {
  int offset;
  int width;
  LuranFieldKind kind;
  const char* label;
  int id;  // the header dialog's edit, or the string of the record table's column heading
};

// The 18 fields of the general header (edit ids of dialog 192) and the 27 of a channel record
// (column 1..27 of the table; heading strings 4010..4036).
const std::vector<LuranField>& LuranHeaderFields();
const std::vector<LuranField>& LuranRecordFields();

// A field as the editors show it: a text up to its first zero byte (at most its width), an
// integer "%i", a single-precision real "%.8g".
std::string LuranFieldText(const std::uint8_t* base, const LuranField& f);
// Sets a field from an edited text: texts cut to the width and padded with zero bytes,
// integers read as a leading decimal number (0 when none), reals with a decimal comma read as a
// point and stored in single precision.
void SetLuranFieldText(std::uint8_t* base, const LuranField& f, const std::string& text);

class CLuranDescription {
 public:
  using Header = std::array<std::uint8_t, 256>;
  using Record = std::array<std::uint8_t, 168>;

  // Reads the first file's header and records; false (nothing held) when it cannot be read.
  bool Load(const CKolvarDoc& doc);
  int FormatCode() const { return m_code; }
  bool ProjectMode() const { return m_project; }
  int ChannelCount() const { return static_cast<int>(m_records.size()); }
  bool Loaded() const { return m_loaded; }
  Header& WorkingHeader() { return m_header; }
  std::vector<Record>& Records() { return m_records; }

  // Writes the working header and records into the header file of every file of the list.
  // Each file keeps what describes its own layout: the number of channel records, the frame
  // length and, in a project, its data-file name and number of frames (which also becomes every
  // channel's number of values). A file receives records only for the channels it has. Files
  // that cannot be opened are skipped; their paths come back. Nothing is written when nothing
  // was loaded.
  std::vector<std::string> Save(const CKolvarDoc& doc) const;

 private:
  Header m_header{};
  std::vector<Record> m_records;
  int m_code = 0;
  bool m_project = false;
  bool m_loaded = false;
};
