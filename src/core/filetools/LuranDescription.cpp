/*
 * Reads the fixed header block and the channel records of the first LURAN file into memory and
 * writes them back into every file of the document. The two field tables give offset, width and
 * kind, and LuranFieldText and SetLuranFieldText use them to turn bytes into text and back. Load
 * must have succeeded before Save does anything, and it also notes whether there are several
 * files, which decides how much each file keeps of its own.
 */
#include "core/filetools/LuranDescription.h"

#include <cstring>
#include <memory>

#include "core/dataio/Luran.h"
#include "core/documents/KolvarDoc.h"
#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace {

using K = LuranFieldKind;

// Goes through memcpy because a field inside a byte block need not be aligned for a 32-bit
// integer; the bytes are taken in the machine's own order.
std::int32_t getI32(const std::uint8_t* p) {
  std::int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
void putI32(std::uint8_t* p, std::int32_t v) { std::memcpy(p, &v, 4); }

// Nothing is put between folder and name, so m_folder must already end in its separator.
CFilename pathOf(const CKolvarDoc& doc, const CInputfileinfo& r) {
  return r.Directory.empty() ? CFilename(doc.m_folder + r.FileName) : r.GetPath();
}

}  // namespace

// The fields follow one another without a gap and cover 256 bytes. Save addresses offsets 24, 28,
// 76 and 80 by number, so a change here must be made there too.
const std::vector<LuranField>& LuranHeaderFields() {
  static const std::vector<LuranField> fields = {
      {0, 16, K::Text, "Header-ID", 421},          {16, 4, K::Integer, "Headerlänge", 422},
      {20, 4, K::Integer, "Länge Kanalbeschreibung", 424}, {24, 4, K::Integer, "Anzahl Beschreibungen", 423},
      {28, 32, K::Text, "Dateiname", 425},         {60, 4, K::Integer, "Ursprung", 426},
      {64, 4, K::Integer, "Allg. Datenformat", 427}, {68, 4, K::Integer, "Datentyp", 428},
      {72, 4, K::Integer, "Kopflänge", 324},       {76, 4, K::Integer, "Rahmenlänge (Byte)", 430},
      {80, 4, K::Integer, "Anzahl_Messrahmen", 431}, {84, 4, K::Integer, "Versuchstag", 432},
      {88, 4, K::Integer, "Versuchsmonat", 433},   {92, 4, K::Integer, "Versuchsjahr", 434},
      {96, 4, K::Integer, "Versuchsstunde", 435},  {100, 4, K::Integer, "Versuchsminute", 436},
      {104, 4, K::Integer, "Versuchssekunde", 437}, {108, 148, K::Text, "Dummy", 438},
  };
  return fields;
}

// Covers 168 bytes without a gap; Save relies on the number of values standing at offset 32.
const std::vector<LuranField>& LuranRecordFields() {
  static const std::vector<LuranField> fields = {
      {0, 16, K::Text, "Datensatzname", 4010},   {16, 4, K::Integer, "Kopflänge", 4011},
      {20, 4, K::Integer, "Inkrement", 4012},    {24, 4, K::Integer, "Wortlänge", 4013},
      {28, 4, K::Integer, "Maske", 4014},        {32, 4, K::Integer, "Anzahl Werte", 4015},
      {36, 4, K::Integer, "Kanalgruppe", 4016},  {40, 16, K::Text, "Kanalbez.", 4017},
      {56, 8, K::Text, "Einheit", 4018},         {64, 4, K::Real, "Kalib. Fak.", 4019},
      {68, 4, K::Real, "Kalib. Konst.", 4020},   {72, 4, K::Integer, "Gerätetyp", 4021},
      {76, 4, K::Integer, "Hareware KNr.", 4036}, {80, 4, K::Real, "Schrittweite1", 4022},
      {84, 4, K::Real, "Schrittweite2", 4023},   {88, 16, K::Text, "Achsbez1", 4024},
      {104, 16, K::Text, "Achsbez2", 4025},      {120, 8, K::Text, "Achseinh1", 4026},
      {128, 8, K::Text, "Achseinh2", 4027},      {136, 4, K::Integer, "Analysegr.", 4028},
      {140, 4, K::Real, "Min. Wertber.", 4029},  {144, 4, K::Real, "Max. Wertber.", 4030},
      {148, 4, K::Real, "Mean Wertber.", 4031},  {152, 4, K::Real, "Min Defb1", 4032},
      {156, 4, K::Real, "Min Defb2", 4033},      {160, 4, K::Real, "Max Defb1", 4034},
      {164, 4, K::Real, "Max Defb2", 4035},
  };
  return fields;
}

std::string LuranFieldText(const std::uint8_t* base, const LuranField& f) {
  const std::uint8_t* p = base + f.offset;
  switch (f.kind) {
    case K::Text: {
      const char* c = reinterpret_cast<const char*>(p);
      // A text that fills its field has no terminating zero, so the search for the end stops at
      // the field's width.
      return kv::cp1252ToUtf8(std::string(c, strnlen(c, static_cast<std::size_t>(f.width))));
    }
    case K::Integer: return kv::format("%i", getI32(p));
    case K::Real: {
      float v;
      std::memcpy(&v, p, 4);
      return kv::format("%.8g", static_cast<double>(v));
    }
  }
  return {};
}

void SetLuranFieldText(std::uint8_t* base, const LuranField& f, const std::string& text) {
  std::uint8_t* p = base + f.offset;
  switch (f.kind) {
    case K::Text: {
      // Converted first, so that the width is measured in the file's one-byte characters: ten
      // characters for an 8-byte unit lose the last two. Clearing the field removes the rest of a
      // longer old text.
      std::string bytes = kv::utf8ToCp1252(text);
      if (bytes.size() > static_cast<std::size_t>(f.width)) bytes.resize(static_cast<std::size_t>(f.width));
      std::memset(p, 0, static_cast<std::size_t>(f.width));
      std::memcpy(p, bytes.data(), bytes.size());
      break;
    }
    case K::Integer: {
      const long long v = kv::parseInt(text);
      // Numbers beyond 32 bits stop at the limit instead of wrapping: 3000000000 is stored as
      // 2147483647.
      putI32(p, static_cast<std::int32_t>(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v));
      break;
    }
    case K::Real: {
      // A decimal comma is accepted, so 1,5 is stored as 1.5.
      const float v = static_cast<float>(kv::parseDouble(kv::replaceAll(text, ",", ".")));
      std::memcpy(p, &v, 4);
      break;
    }
  }
}

bool CLuranDescription::Load(const CKolvarDoc& doc) {
  // Reset before anything can fail, so after an unsuccessful load Save leaves the files alone.
  m_loaded = false;
  m_records.clear();
  if (doc.m_files.empty()) return false;
  const CInputfileinfo& first = doc.m_files.front();
  m_project = doc.m_files.size() > 1;
  m_code = first.FormatCode;
  if (m_code == 300 || m_code == 310) return false;
  CLuran f(pathOf(doc, first), m_code);
  if (!f.Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, false) || !f.ReadHeader(0)) return false;
  std::memcpy(m_header.data(), f.GetChannelCountPtr(100), m_header.size());
  for (int c = 1; c <= f.GetChannelCount(); ++c) {
    // Starts zeroed and is added even when the channel has no raw description, so that channel c
    // always stands at index c - 1.
    Record r{};
    if (const void* raw = f.GetChannel(c, 100)) std::memcpy(r.data(), raw, r.size());
    m_records.push_back(r);
  }
  f.Close();
  m_loaded = true;
  return true;
}

// One file that cannot be saved does not stop the others; its path goes into the returned list.
std::vector<std::string> CLuranDescription::Save(const CKolvarDoc& doc) const {
  std::vector<std::string> skipped;
  if (!m_loaded) return skipped;
  for (const CInputfileinfo& r : doc.m_files) {
    const CFilename path = pathOf(doc, r);
    CLuran f(path, 100);
    if (!f.Open(CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary, false) || !f.ReadHeader(0)) {
      // Opening may have worked and only the header failed, so the file can still be open here.
      if (f.IsOpen()) f.Close();
      skipped.push_back(path);
      continue;
    }
    auto* head = static_cast<std::uint8_t*>(f.GetChannelCountPtr(100));
    Header own;
    std::memcpy(own.data(), head, own.size());
    Header next = m_header;
    // What describes this file's own layout stays its own.
    for (int offset : {24, 76}) std::memcpy(next.data() + offset, own.data() + offset, 4);
    // With several files, each also keeps its own file name and frame count; a single file takes
    // both from the edited header.
    if (m_project) {
      std::memcpy(next.data() + 28, own.data() + 28, 32);
      std::memcpy(next.data() + 80, own.data() + 80, 4);
    }
    std::memcpy(head, next.data(), next.size());
    // Read from the merged header, so in a project it is this file's own count. A file of 5000
    // frames gets 5000 values per channel even if the first file had 2000.
    const std::int32_t frames = getI32(next.data() + 80);
    // Files may differ in channel count: with 8 records loaded, channels 9 to 12 of a larger file
    // are not set here.
    const int n = std::min(f.GetChannelCount(), ChannelCount());
    for (int c = 1; c <= n; ++c) {
      Record rec = m_records[static_cast<std::size_t>(c - 1)];
      if (m_project) putI32(rec.data() + 32, frames);
      f.InitChannel(c, rec.data(), 100, 100);
    }
    try {
      f.WriteHeader(0, 0);
      f.Close();
    } catch (const CFileException&) {
      skipped.push_back(path);
    }
  }
  return skipped;
}
