/*
 * Builds the record of damage settings and moves it to and from the byte string of a project file.
 * Store and Load go through the same six fields in the same order, so a change to one needs the
 * matching change in the other. Both rest on the helpers between them: put and get copy raw bytes,
 * while putText and getText handle the length prefix and convert between UTF-8 in memory and
 * Windows-1252 in the file.
 */
#include "core/counting/DamCalc.h"

#include <cstring>

#include "core/general/Damage.h"
#include "platform/Codepage.h"
#include "platform/Profile.h"

CDamCalc CDamCalc::ForNewDocument() {
  CDamCalc d;
  d.Text = "not used";
  d.Flags = 130;
  return d;
}

std::uint16_t CDamCalc::StandardFlags(const kv::Profile& profile) {
  return static_cast<std::uint16_t>(profile.getInt("Standard", "Standard_Damage", 162));
}

std::uint16_t CDamCalc::AppliedRule() const {
  const std::uint16_t f = NormalizeMinerFlags(Flags);
  if (f & MINER_ELEMENTARY) return MINER_ELEMENTARY;
  if (f & MINER_ORIGINAL) return MINER_ORIGINAL;
  return MINER_MODIFIED;
}

namespace {

template <typename T>
void put(std::string& out, T v) {
  unsigned char b[sizeof(T)];
  std::memcpy(b, &v, sizeof(T));  // the project files are little-endian, as this host
  out.append(reinterpret_cast<const char*>(b), sizeof(T));
}

template <typename T>
bool get(std::string_view in, std::size_t& pos, T& v) {
  // The first test keeps the unsigned subtraction from wrapping when pos lies past the end. On
  // failure neither pos nor v is changed.
  if (pos > in.size() || in.size() - pos < sizeof(T)) return false;
  std::memcpy(&v, in.data() + pos, sizeof(T));
  pos += sizeof(T);
  return true;
}

void putText(std::string& out, std::string_view utf8) {
  const std::string bytes = kv::utf8ToCp1252(utf8);
  const std::size_t n = bytes.size();
  // The limits leave room for the markers: 0xFF announces a 16-bit length, and 0xFFFE is not
  // written as a length because getLength takes it for the wide form. A text of 300 bytes gets the
  // prefix FF 2C 01.
  if (n < 0xFF) {
    put<std::uint8_t>(out, static_cast<std::uint8_t>(n));
  } else if (n < 0xFFFE) {
    put<std::uint8_t>(out, 0xFF);
    put<std::uint16_t>(out, static_cast<std::uint16_t>(n));
  } else {
    put<std::uint8_t>(out, 0xFF);
    put<std::uint16_t>(out, 0xFFFF);
    put<std::uint32_t>(out, static_cast<std::uint32_t>(n));
  }
  out += bytes;
}

bool getLength(std::string_view in, std::size_t& pos, std::uint32_t& n, bool& wide) {
  std::uint8_t b = 0;
  if (!get(in, pos, b)) return false;
  if (b < 0xFF) { n = b; return true; }
  std::uint16_t w = 0;
  if (!get(in, pos, w)) return false;
  if (w == 0xFFFE) {  // the wide form: a second prefix counting UTF-16 code units
    wide = true;
    return getLength(in, pos, n, wide);
  }
  if (w < 0xFFFF) { n = w; return true; }
  return get(in, pos, n);
}

bool getText(std::string_view in, std::size_t& pos, std::string& utf8) {
  std::uint32_t n = 0;
  bool wide = false;
  if (!getLength(in, pos, n, wide)) return false;
  const std::size_t bytes = wide ? std::size_t(n) * 2 : n;
  if (pos > in.size() || in.size() - pos < bytes) return false;
  if (!wide) {
    utf8 = kv::cp1252ToUtf8(in.substr(pos, bytes));
  } else {
    utf8.clear();
    for (std::size_t i = 0; i < n; ++i) {
      char32_t c = static_cast<unsigned char>(in[pos + 2 * i]) |
                   (char32_t(static_cast<unsigned char>(in[pos + 2 * i + 1])) << 8);
      // A high surrogate is joined with the low one behind it: D83D DE00 gives 0x10000 + 0xF400 +
      // 0x200 = 0x1F600. The test i + 1 < n keeps the look-ahead inside the bytes checked above.
      if (c >= 0xD800 && c < 0xDC00 && i + 1 < n) {
        const char32_t lo = static_cast<unsigned char>(in[pos + 2 * i + 2]) |
                            (char32_t(static_cast<unsigned char>(in[pos + 2 * i + 3])) << 8);
        if (lo >= 0xDC00 && lo < 0xE000) {
          c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
          ++i;
        }
      }
      kv::appendUtf8(utf8, c);
    }
    // The program keeps 8-bit texts: what Windows-1252 cannot hold becomes '?', as on storing.
    utf8 = kv::cp1252ToUtf8(kv::utf8ToCp1252(utf8));
  }
  pos += bytes;
  return true;
}

}  // namespace

void CDamCalc::Store(std::string& out) const {
  put<std::int16_t>(out, static_cast<std::int16_t>(Relative));
  putText(out, Text);
  put<double>(out, TimeBase);
  put<std::int16_t>(out, ReferenceFile);
  put<std::uint16_t>(out, Flags);
  put<std::int16_t>(out, Digits);
}

bool CDamCalc::Load(std::string_view in, std::size_t& pos) {
  // Reading goes through a local position and local values, so data that ends in mid-record leaves
  // both the object and the caller's pos as they were.
  std::size_t p = pos;
  std::int16_t relative = 0, reference = 0, digits = 0;
  std::uint16_t flags = 0;
  double timeBase = 0.0;
  std::string text;
  if (!get(in, p, relative) || !getText(in, p, text) || !get(in, p, timeBase) ||
      !get(in, p, reference) || !get(in, p, flags) || !get(in, p, digits))
    return false;
  Relative = relative;
  Text = std::move(text);
  TimeBase = timeBase;
  ReferenceFile = reference;
  Flags = flags;
  Digits = (digits < 1 || digits > 8) ? 4 : digits;
  pos = p;
  return true;
}
