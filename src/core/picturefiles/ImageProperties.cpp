/*
 * Reads, writes and describes the tagged property items of a picture, and lists the facts of its
 * file. QImageProperties works directly on a list owned by the caller; with a null list, lookups
 * find nothing and writes have no effect. Reading and writing go through Find and SetItem, which
 * compare tags one by one, and the typed accessors translate between values and little-endian
 * bytes. The text functions take their captions from the string table by number, so the order of
 * the tables here is tied to the numbering of those texts.
 */
#include "core/picturefiles/ImageProperties.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/StringTable.h"

namespace {

// Every text number is relative to this base: PictureText(60) loads string 44060.
constexpr int kPictureTextBase = 44000;

// The tags with names, in the order of their texts (PictureText(100 + position)).
constexpr std::uint32_t kNamedTags[] = {
    0x0000, 0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006, 0x0007, 0x0008, 0x0009, 0x000A,
    0x000B, 0x000C, 0x000D, 0x000E, 0x000F, 0x0010, 0x0011, 0x0012, 0x0013, 0x0014, 0x0015,
    0x0016, 0x0017, 0x0018, 0x0019, 0x001A, 0x001B, 0x001C, 0x001D, 0x001E, 0x00FE, 0x00FF,
    0x0100, 0x0101, 0x0102, 0x0103, 0x0106, 0x0107, 0x0108, 0x0109, 0x010A, 0x010D, 0x010E,
    0x010F, 0x0110, 0x0111, 0x0112, 0x0115, 0x0116, 0x0117, 0x0118, 0x0119, 0x011A, 0x011B,
    0x011C, 0x011D, 0x011E, 0x011F, 0x0120, 0x0121, 0x0122, 0x0123, 0x0124, 0x0125, 0x0128,
    0x0129, 0x012D, 0x0131, 0x0132, 0x013B, 0x013C, 0x013D, 0x013E, 0x013F, 0x0140, 0x0141,
    0x0142, 0x0143, 0x0144, 0x0145, 0x014C, 0x014D, 0x014E, 0x0150, 0x0151, 0x0152, 0x0153,
    0x0154, 0x0155, 0x0156, 0x0200, 0x0201, 0x0202, 0x0203, 0x0205, 0x0206, 0x0207, 0x0208,
    0x0209, 0x0211, 0x0212, 0x0213, 0x0214, 0x0301, 0x0302, 0x0303, 0x0320, 0x5001, 0x5002,
    0x5003, 0x5004, 0x5005, 0x5006, 0x5007, 0x5008, 0x5009, 0x500A, 0x500B, 0x500C, 0x500D,
    0x500E, 0x500F, 0x5010, 0x5011, 0x5012, 0x5013, 0x5014, 0x5015, 0x5016, 0x5017, 0x5018,
    0x5019, 0x501A, 0x501B, 0x5020, 0x5021, 0x5022, 0x5023, 0x5024, 0x5025, 0x5026, 0x5027,
    0x5028, 0x5029, 0x502A, 0x502B, 0x502C, 0x502D, 0x502E, 0x502F, 0x5030, 0x5031, 0x5032,
    0x5033, 0x5034, 0x5035, 0x5036, 0x5037, 0x5038, 0x5039, 0x503A, 0x503B, 0x5090, 0x5091,
    0x5100, 0x5101, 0x5102, 0x5103, 0x5104, 0x5110, 0x5111, 0x5112, 0x5113, 0x8298, 0x829A,
    0x829D, 0x8769, 0x8773, 0x8822, 0x8824, 0x8825, 0x8827, 0x8828, 0x9000, 0x9003, 0x9004,
    0x9101, 0x9102, 0x9201, 0x9202, 0x9203, 0x9204, 0x9205, 0x9206, 0x9207, 0x9208, 0x9209,
    0x920A, 0x927C, 0x9286, 0x9290, 0x9291, 0x9292, 0xA000, 0xA001, 0xA002, 0xA003, 0xA004,
    0xA005, 0xA20B, 0xA20C, 0xA20E, 0xA20F, 0xA210, 0xA214, 0xA215, 0xA217, 0xA300, 0xA301,
    0xA302};

// The picture formats with names (PictureText(position)).
constexpr const char* kRawFormats[] = {"bmp", "jpeg", "gif", "tiff", "png", "webp", "ico",
                                       "cur", "icns", "ppm", "pgm", "pbm", "xbm", "xpm",
                                       "svg", "svgz", "tga", "wbmp", "jp2", "heif", "mng"};

// For such a tag, values 1 to maximum have a text at base + value.
struct NamedValues {
  std::uint32_t tag;
  int maximum;
  int base;
};
// Tags with the same set of values share a base, as 259 and 20515 do with 420.
constexpr NamedValues kNamedValues[] = {
    {259, 6, 420},   {20515, 6, 420}, {262, 6, 440},   {274, 8, 460},   {296, 3, 400},
    {20528, 3, 400}, {41488, 3, 400}, {34850, 8, 580}, {37383, 6, 600}, {37384, 24, 610},
};

// Assembling the value byte by byte works at any address and on any byte order of the machine.
std::uint32_t U16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
  // The top byte is widened to unsigned first, since shifting an int of 128 or more by 24 would
  // reach the sign bit.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}

// Plain ASCII and the empty string count as UTF-8, so GetString leaves them unconverted.
bool IsUtf8(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    // The lead byte gives the sequence length: 0xE2 >> 4 is 14, so three bytes. A stray
    // continuation byte gives 0 and fails below, as do 0xC0 and 0xC1 and a sequence cut off by the
    // end of the text.
    const std::size_t len = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || c < 0xC2 || i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

std::string TagName(std::uint32_t tag) {
  // The position in the table selects the text: 0x0100 stands at position 33 and gets
  // PictureText(133). A tag inserted in the middle would shift the names of all later ones.
  for (std::size_t i = 0; i < std::size(kNamedTags); ++i)
    if (kNamedTags[i] == tag) return PictureText(100 + static_cast<int>(i));
  // Text 66 serves as a format string that receives the number of an unnamed tag.
  return kv::format(PictureText(66).c_str(), tag);
}

// Types without a case count as single bytes, so the result is never 0 and FormatItem can divide
// by it.
int ElementSize(int type) {
  switch (type) {
    case 3: return 2;
    case 4: case 9: return 4;
    case 5: case 10: return 8;
    default: return 1;
  }
}

std::string TimeText(const struct statx_timestamp& t) {
  const std::time_t secs = static_cast<std::time_t>(t.tv_sec);
  struct tm local {};
  localtime_r(&secs, &local);
  return kv::format("%04d:%02d:%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                    local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace

std::string PictureText(int number) { return kv::LoadString(kPictureTextBase + number); }

std::string FormatFloat(double v) {
  std::string s = kv::format("%f", v);
  // Infinity and NaN print without a point and are returned before any stripping.
  if (s.find('.') == std::string::npos) return s;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s += '0';
  return s;
}

// Gives the first item with the tag. The pointer leads into the list and is valid only until the
// list changes.
const CPropertyItem* QImageProperties::Find(std::uint32_t tag) const {
  if (!m_items) return nullptr;
  for (const CPropertyItem& it : *m_items)
    if (it.id == tag) return &it;
  return nullptr;
}

std::optional<CPropertyItem> QImageProperties::GetItem(std::uint32_t tag) const {
  if (const CPropertyItem* it = Find(tag)) return *it;
  return std::nullopt;
}

// On false, text keeps its former content.
bool QImageProperties::GetString(std::uint32_t tag, std::string& text) const {
  const CPropertyItem* it = Find(tag);
  if (!it || it->type != 2) return false;
  // The search ends at the first zero byte or at the end of the value, so an item without a
  // terminator is read whole.
  const auto end = std::find(it->value.begin(), it->value.end(), std::uint8_t(0));
  std::string bytes(it->value.begin(), end);
  // Pictures from elsewhere often carry Windows-1252 in their text tags.
  text = IsUtf8(bytes) ? bytes : kv::cp1252ToUtf8(bytes);
  return true;
}

// An item with the same tag is replaced in its place, a new tag goes to the end; this keeps the
// order of the list stable.
void QImageProperties::SetItem(const CPropertyItem& item) {
  if (!m_items) return;
  for (CPropertyItem& it : *m_items)
    if (it.id == item.id) {
      it = item;
      return;
    }
  m_items->push_back(item);
}

// The bytes are stored as given, without conversion; an empty text becomes a single zero byte.
bool QImageProperties::SetString(std::uint32_t tag, const std::string& text) {
  if (!m_items) return false;
  CPropertyItem item{tag, 2, std::vector<std::uint8_t>(text.begin(), text.end())};
  item.value.push_back(0);
  SetItem(item);
  return true;
}

bool QImageProperties::GetRational(std::uint32_t tag, float& v) const {
  const CPropertyItem* it = Find(tag);
  // Exactly one rational is accepted: an item of three, 24 bytes long, gives false. On false, v is
  // unchanged.
  if (!it || (it->type != 5 && it->type != 10) || it->value.size() != 8) return false;
  const std::uint32_t num = U32(it->value.data()), den = U32(it->value.data() + 4);
  if (den == 0) return false;
  // Type 10 reads both halves as signed numbers, type 5 as unsigned ones.
  v = it->type == 5 ? float(double(num) / den)
                    : float(double(std::int32_t(num)) / std::int32_t(den));
  return true;
}

bool QImageProperties::SetRational(std::uint32_t tag, float v) {
  if (!m_items) return false;
  // 2.5 becomes 25000 / 10000 and -0.5 becomes -5000 / 10000. The scaled value has to fit a signed
  // 32-bit integer, so v must stay below about 214748 in size.
  const std::int32_t num = static_cast<std::int32_t>(v * 10000.0f);
  const std::uint32_t den = 10000;
  CPropertyItem item{tag, static_cast<std::uint16_t>(v >= 0 ? 5 : 10), std::vector<std::uint8_t>(8)};
  // The unsigned copy keeps the two's complement bits of a negative numerator, which GetRational
  // turns back into a signed number.
  const std::uint32_t n = static_cast<std::uint32_t>(num);
  for (int i = 0; i < 4; ++i) {
    item.value[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (8 * i));
    item.value[static_cast<std::size_t>(4 + i)] = static_cast<std::uint8_t>(den >> (8 * i));
  }
  SetItem(item);
  return true;
}

void QImageProperties::CopyFrom(const CPropertyList* source,
                                const std::vector<std::uint32_t>& excluded, bool skipThumbnails) {
  // Copying a list onto itself is refused, because SetItem would write to the list being walked.
  if (!source || source == m_items || !m_items) return;
  for (const CPropertyItem& it : *source) {
    if (skipThumbnails && IsThumbnailTag(it.id)) continue;
    if (std::find(excluded.begin(), excluded.end(), it.id) != excluded.end()) continue;
    // An item already present under the same tag is overwritten, and if the source repeats a tag
    // its last item wins.
    SetItem(it);
  }
}

// A tag without an item still gives its name and the separator. Named values are tried first, then
// text, then single numbers, then short byte groups; whatever remains is shown as a count and a
// type.
std::string QImageProperties::FormatItem(std::uint32_t tag, const std::string& separator) const {
  std::string text = TagName(tag) + separator;
  const CPropertyItem* it = Find(tag);
  if (!it) return text;
  const std::vector<std::uint8_t>& v = it->value;
  for (const NamedValues& n : kNamedValues)
    if (n.tag == tag) {
      // Only the first byte, the lowest one, is looked at: tag 274 with value 6 gets text 466. A
      // zero or a value above the maximum adds nothing.
      const int value = v.empty() ? 0 : v[0];
      if (value != 0 && value <= n.maximum) text += PictureText(n.base + value);
      return text;
    }
  if (it->type == 2) {
    std::string s;
    // GetString handles the terminator and the code page here; the cast is needed because the
    // constructor takes a list that may be changed, though GetString only reads it.
    QImageProperties(const_cast<CPropertyList*>(m_items)).GetString(tag, s);
    return text + s;
  }
  // Larger type numbers are shown as undefined bytes, which keeps the type text used at the end
  // within 560 to 570.
  const int type = it->type > 10 ? 7 : it->type;
  const std::size_t count = v.size() / static_cast<std::size_t>(ElementSize(type));
  // A count of 1 guarantees at least one whole element, so the reads through p, including p + 4
  // for rationals, stay inside the value.
  if (count == 1) {
    const std::uint8_t* p = v.data();
    switch (type) {
      case 3: return text + kv::format("%u (= %#04x)", U16(p), U16(p));
      case 4: return text + kv::format("%u (= %#08x)", U32(p), U32(p));
      case 9: return text + kv::format("%d (= %#08x)", std::int32_t(U32(p)), U32(p));
      case 5: {
        const std::uint32_t num = U32(p), den = U32(p + 4);
        // A zero denominator has no value to show, so the line ends after the separator.
        if (den == 0) return text;
        // For 1 and 125 this gives "0.008 (1/125)".
        return text + kv::format("%s (%u/%u)", FormatFloat(double(num) / den).c_str(), num, den);
      }
      case 10: {
        const std::int32_t num = std::int32_t(U32(p)), den = std::int32_t(U32(p + 4));
        if (den == 0) return text;
        return text + kv::format("%s (%d/%d)", FormatFloat(double(num) / den).c_str(), num, den);
      }
      default: return text + kv::format("%u (= %#02x)", unsigned(p[0]), unsigned(p[0]));
    }
  }
  // Two to four bytes are short enough to show in full: 48, 50, 50, 48 appear as the text "0220",
  // while 1, 2 contain control codes and appear as "0x1 0x2 ".
  if ((type == 1 || type == 7) && count > 1 && count <= 4) {
    if (std::all_of(v.begin(), v.end(), [](std::uint8_t b) { return b >= 32; }))
      return text + std::string(v.begin(), v.end());
    for (std::uint8_t b : v) text += kv::format("%#02x ", unsigned(b));
    return text;
  }
  // Longer values, and those too short for one element, are only summed up: 100 values of type 3
  // give 100 and text 563.
  return text + kv::format("(%u %s)", unsigned(count), PictureText(560 + type).c_str());
}

std::string QImageProperties::FormatAll(const CPictureSummary& s,
                                        const std::vector<std::uint32_t>& excluded,
                                        const std::string& sep) const {
  std::string out;
  auto line = [&out](const std::string& l) { out += l + "\r\n"; };
  std::string format;
  if (!s.rawFormat.empty()) {
    // Text 500 stands for a format key missing from the table; an empty key leaves the field
    // blank.
    format = PictureText(500);
    for (std::size_t i = 0; i < std::size(kRawFormats); ++i)
      if (s.rawFormat == kRawFormats[i]) format = PictureText(static_cast<int>(i));
  }
  line(PictureText(60) + sep + format);
  // The numbering starts at 1, so pixel format 1 selects text 500 and 15 selects 514.
  line(PictureText(61) + sep + PictureText(500 + (s.pixelFormat & 15) - 1));
  line(PictureText(62) + sep + kv::format("%d", s.width) + " × " + kv::format("%d", s.height));
  line(PictureText(63) + sep + FormatFloat(s.physicalWidth) + " × " + FormatFloat(s.physicalHeight));
  line(PictureText(64) + sep + FormatFloat(s.dpiX) + " × " + FormatFloat(s.dpiY));
  // Only bits 0 to 12 have texts. With none set, text 67 stands on the caption line; otherwise
  // each set bit gets an indented line of its own, so 0x12 lists texts 481 and 484.
  const unsigned flags = s.flags & 0x1FFF;
  line(PictureText(65) + sep + (flags == 0 ? PictureText(67) : std::string()));
  for (int bit = 0; bit <= 12; ++bit)
    if (flags & (1u << bit)) line("\t" + PictureText(480 + bit));
  if (m_items)
    for (const CPropertyItem& it : *m_items)
      if (std::find(excluded.begin(), excluded.end(), it.id) == excluded.end())
        line(FormatItem(it.id, sep));
  return out;
}

std::string FormatPictureFileInfo(const std::string& path, const std::string& sep) {
  if (path.empty()) return {};
  std::string out = PictureText(68) + sep + path + "\r\n";
  struct statx st {};
  // When the file cannot be queried, the path line alone is returned.
  if (statx(AT_FDCWD, path.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) return out;
  // A file system that keeps no creation time gives the time of the last status change.
  const struct statx_timestamp created = (st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_ctime;
  out += PictureText(70) + sep + TimeText(created) + "\r\n";
  out += PictureText(71) + sep + TimeText(st.stx_atime) + "\r\n";
  out += PictureText(72) + sep + TimeText(st.stx_mtime) + "\r\n";
  // The size goes to the format text as two 32-bit halves, low one first: 5 GiB gives 1073741824
  // and 1.
  out += kv::format(PictureText(69).c_str(), unsigned(st.stx_size & 0xFFFFFFFFu),
                    unsigned(st.stx_size >> 32)) +
         "\r\n";
  return out;
}
