/*
 * Converts between the metadata in a picture file's bytes and a flat list of numbered property
 * items. Reading lets exiv2 parse the buffer, renumbers the thumbnail's tags, and then walks the
 * JPEG segments on its own for the quantisation tables. Writing filters the list, works out each
 * tag's directory from its number alone, and lets exiv2 rewrite the picture in memory. Values are
 * little-endian in both directions, whatever byte order the file uses. Both directions mute exiv2
 * first and catch what it throws.
 */
#include "core/picturefiles/PictureProperties.h"

#include <exiv2/exiv2.hpp>

#include <algorithm>
#include <mutex>
#include <set>

namespace {

// exiv2 reports damaged metadata on standard error; the program reads what it can instead.
void Quiet() {
  // The log level is global to exiv2, so this mutes it for the whole process; call_once covers
  // first calls from several threads.
  static std::once_flag once;
  std::call_once(once, [] { Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); });
}

// The tags of the thumbnail directory and their thumbnail numbers.
struct ThumbnailTag {
  std::uint16_t tag;
  std::uint32_t id;
};
// The thumbnail directory reuses the main image's tag numbers: 0x0100 is a width in both. Without
// numbers of their own the two would collide in the flat list.
constexpr ThumbnailTag kThumbnailTags[] = {
    {0x0100, 0x5020}, {0x0101, 0x5021}, {0x0102, 0x5022}, {0x0103, 0x5023}, {0x0106, 0x5024},
    {0x010E, 0x5025}, {0x010F, 0x5026}, {0x0110, 0x5027}, {0x0111, 0x5028}, {0x0112, 0x5029},
    {0x0115, 0x502A}, {0x0116, 0x502B}, {0x0117, 0x502C}, {0x011A, 0x502D}, {0x011B, 0x502E},
    {0x011C, 0x502F}, {0x0128, 0x5030}, {0x012D, 0x5031}, {0x0131, 0x5032}, {0x0132, 0x5033},
    {0x013B, 0x5034}, {0x013E, 0x5035}, {0x013F, 0x5036}, {0x0211, 0x5037}, {0x0212, 0x5038},
    {0x0213, 0x5039}, {0x0214, 0x503A}, {0x8298, 0x503B}, {0x0201, 0x501B}, {0x0202, 0x5019},
};

// Value types beyond the eight of the item model become the nearest one with the same bytes.
std::uint16_t ItemType(int exivType) {
  switch (exivType) {
    case 1: case 2: case 3: case 4: case 5: case 7: case 9: case 10: return std::uint16_t(exivType);
    case 6: return 1;   // signed byte
    case 8: return 3;   // signed short
    case 13: return 4;  // directory offset
    // Type 12 (double), for instance, ends here: the bytes are kept whole, but the element size is
    // no longer known.
    default: return 7;
  }
}

// Tags that describe how the saved file is built; the new file has its own.
bool IsStructureTag(std::uint32_t id) {
  // The resolution tags 0x011A, 0x011B and 0x0128 are in the set too, so a saved file keeps the
  // resolution it was written with.
  static const std::set<std::uint32_t> tags = {
      0x00FE, 0x00FF, 0x0100, 0x0101, 0x0102, 0x0103, 0x0106, 0x0107, 0x0108, 0x0109, 0x010A,
      0x0111, 0x0115, 0x0116, 0x0117, 0x0118, 0x0119, 0x011A, 0x011B, 0x011C, 0x0120, 0x0121,
      0x0122, 0x0123, 0x0124, 0x0125, 0x0128, 0x013D, 0x0140, 0x0141, 0x0142, 0x0143, 0x0144,
      0x0145, 0x014C, 0x014D, 0x014E, 0x0150, 0x0152, 0x0153, 0x0154, 0x0155, 0x0156, 0x0200,
      0x0201, 0x0202, 0x0203, 0x0205, 0x0206, 0x0207, 0x0208, 0x0209, 0x0211, 0x0212, 0x0213,
      0x0214, 0x8769, 0x8825, 0xA005, 0xA002, 0xA003, 0x014A, 0x02BC, 0x83BB, 0x8649};
  return tags.count(id) != 0;
}

bool IsExifDirectoryTag(std::uint32_t id) {
  // Built once from exiv2's own table, whose end is marked by tag 0xFFFF.
  static const std::set<std::uint32_t> tags = [] {
    std::set<std::uint32_t> s;
    for (const Exiv2::TagInfo* t = Exiv2::ExifTags::tagList("Photo"); t && t->tag_ != 0xFFFF; ++t)
      s.insert(t->tag_);
    return s;
  }();
  return tags.count(id) != 0;
}

void ReadQuantisationTables(const std::uint8_t* d, std::size_t n, CPropertyList& items) {
  // Data of other formats leaves here, so the caller need not know the format.
  if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return;
  std::size_t p = 2;
  while (p + 4 <= n) {
    if (d[p] != 0xFF) return;
    const std::uint8_t marker = d[p + 1];
    if (marker == 0xFF) {  // fill byte
      ++p;
      continue;
    }
    // These markers stand alone, with no length field after them; reading one would misplace every
    // later segment.
    if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
      p += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return;  // the scan data begins
    // Big-endian, counting its own two bytes but not the marker. One 8-bit table gives 67 = 2 + 1
    // + 64, and the next marker is at p + 2 + 67.
    const std::size_t length = (std::size_t(d[p + 2]) << 8) | d[p + 3];
    if (length < 2 || p + 2 + length > n) return;
    if (marker == 0xDB) {
      std::size_t q = p + 4;
      const std::size_t end = p + 2 + length;
      // One segment may hold several tables, each a byte of precision and table number followed by
      // 64 or 128 bytes.
      while (q < end) {
        const int precision = d[q] >> 4, table = d[q] & 15;
        const std::size_t bytes = precision ? 128 : 64;
        if (q + 1 + bytes > end) break;
        if (table <= 1) {
          CPropertyItem item{table == 0 ? 0x5090u : 0x5091u, 3, std::vector<std::uint8_t>(128)};
          for (std::size_t i = 0; i < 64; ++i) {
            // 16-bit entries are high byte first in the file and low byte first in the item; 8-bit
            // ones are widened, so 0x10 becomes 10 00. The order of the 64 entries stays the
            // file's.
            const unsigned v = precision ? (d[q + 1 + 2 * i] << 8) | d[q + 2 + 2 * i] : d[q + 1 + i];
            item.value[2 * i] = std::uint8_t(v);
            item.value[2 * i + 1] = std::uint8_t(v >> 8);
          }
          QImageProperties(&items).SetItem(item);
        }
        q += 1 + bytes;
      }
    }
    p += 2 + length;
  }
}

}  // namespace

CPropertyList ReadPictureProperties(const std::uint8_t* data, std::size_t size) {
  Quiet();
  CPropertyList items;
  if (!data || size == 0 || size > 0x7FFFFFFF) return items;
  try {
    Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(data, static_cast<long>(size));
    if (image.get()) {
      image->readMetadata();
      QImageProperties props(&items);
      for (const Exiv2::Exifdatum& d : image->exifData()) {
        const std::string group = d.groupName();
        std::uint32_t id = d.tag();
        if (group == "Thumbnail") {
          const auto* t = std::find_if(std::begin(kThumbnailTags), std::end(kThumbnailTags),
                                       [&](const ThumbnailTag& x) { return x.tag == d.tag(); });
          if (t == std::end(kThumbnailTags)) continue;
          id = t->id;
        } else if (group == "GPSInfo") {
          // Writing sends numbers up to 0x1F back to the GPS directory, so the same bound applies
          // here.
          if (id > 0x1F) continue;
        } else if (group != "Image" && group != "Photo") {
          continue;  // maker notes, interoperability and further directories
        }
        const long bytes = d.size();
        // Values over 16 MiB are skipped, so a damaged length cannot demand a huge allocation.
        if (bytes < 0 || bytes > (1 << 24)) continue;
        CPropertyItem item{id, ItemType(d.typeId()), std::vector<std::uint8_t>(std::size_t(bytes))};
        if (bytes > 0) d.copy(item.value.data(), Exiv2::littleEndian);
        props.SetItem(item);
      }
    }
  } catch (...) {
    // exiv2 throws on bytes it cannot take apart: what was read so far stays.
  }
  // Outside the try block, so the tables are read even when exiv2 gave up on the metadata.
  ReadQuantisationTables(data, size, items);
  return items;
}

bool FormatKeepsProperties(const std::string& key) {
  return key == "jpeg" || key == "tiff" || key == "png" || key == "webp";
}

bool AddPictureProperties(std::vector<std::uint8_t>& fileBytes, const CPropertyList& items,
                          std::string& error) {
  Quiet();
  if (fileBytes.empty() || fileBytes.size() > 0x7FFFFFFF) {
    error = "no picture";
    return false;
  }
  try {
    Exiv2::Image::AutoPtr image =
        Exiv2::ImageFactory::open(fileBytes.data(), static_cast<long>(fileBytes.size()));
    if (!image.get()) {
      error = "no picture";
      return false;
    }
    image->readMetadata();
    // Starts from the EXIF data already in the picture: tags with no item in the list stay as they
    // are.
    Exiv2::ExifData exif = image->exifData();
    for (const CPropertyItem& it : items) {
      if (it.id >= 0x5000 && it.id < 0x6000) continue;  // thumbnails and reader-made items
      if (IsStructureTag(it.id)) continue;
      // Items carry no directory, so the number decides: 0x0002 goes to GPSInfo, 0x9003 to Photo,
      // 0x010F to Image.
      const char* group = it.id <= 0x1F ? "GPSInfo" : IsExifDirectoryTag(it.id) ? "Photo" : "Image";
      const Exiv2::ExifKey key(static_cast<std::uint16_t>(it.id), group);
      Exiv2::Value::AutoPtr value = Exiv2::Value::create(static_cast<Exiv2::TypeId>(it.type));
      if (!value.get() || it.value.empty()) continue;
      if (value->read(it.value.data(), static_cast<long>(it.value.size()), Exiv2::littleEndian) != 0)
        continue;
      // ExifData::add does not look for duplicates, so an existing entry has to go first.
      auto old = exif.findKey(key);
      if (old != exif.end()) exif.erase(old);
      exif.add(key, value.get());
    }
    image->setExifData(exif);
    image->writeMetadata();
    Exiv2::BasicIo& io = image->io();
    if (io.open() != 0) {
      error = "the rewritten picture cannot be read";
      return false;
    }
    const long size = io.size();
    std::vector<std::uint8_t> out(static_cast<std::size_t>(std::max(0L, size)));
    const long got = size > 0 ? io.read(out.data(), size) : 0;
    io.close();
    if (got != size || size <= 0) {
      error = "the rewritten picture cannot be read";
      return false;
    }
    // The only change to fileBytes, made once the whole result has been read back; every failure
    // before it leaves the caller's bytes alone.
    fileBytes.swap(out);
    return true;
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "the picture's properties could not be written";
  }
  return false;
}
