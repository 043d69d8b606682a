#pragma once
// The property items of a picture (its TIFF, EXIF and GPS tags) and their texts.
//
// An item is a tag identifier, a value type (1 byte, 2 ASCII text, 3 unsigned 16-bit,
// 4 unsigned 32-bit, 5 unsigned rational, 7 undefined bytes, 9 signed 32-bit, 10 signed
// rational) and the value bytes in little-endian order. Thumbnail items and the JPEG
// quantisation tables have the identifiers 20498 to 20625; GPS tags keep their own numbers
// 0 to 30.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CPropertyItem {
  std::uint32_t id = 0;
  std::uint16_t type = 0;
  std::vector<std::uint8_t> value;
  bool operator==(const CPropertyItem& o) const {
    return id == o.id && type == o.type && value == o.value;
  }
};

enum : std::uint32_t {
  kTagImageDescription = 270,
  kTagSoftware = 305,
  kTagArtist = 315,
  kTagCopyright = 33432,
  kTagFirstThumbnail = 20498,
  kTagLastThumbnail = 20625,
};
inline bool IsThumbnailTag(std::uint32_t id) {
  return id >= kTagFirstThumbnail && id <= kTagLastThumbnail;
}

// The items of one picture, in the order they were read or set.
using CPropertyList = std::vector<CPropertyItem>;

// What the summary of a picture shows besides its items.
struct CPictureSummary {
  std::string rawFormat;  // the picture library's format key ("jpeg"); empty when unknown
  int pixelFormat = 0;    // 1..15, see the pixel format texts
  int width = 0, height = 0;
  double physicalWidth = 0, physicalHeight = 0;
  double dpiX = 0, dpiY = 0;
  unsigned flags = 0;  // bit 1 alpha, 4 RGB, 6 grey, 7 YCbCr, 12 resolution from the file
};

// A text of the picture text tables (formats 0.., captions 60..72, tag names 100..,
// named values 400.., flags 480.., pixel formats 500.., types 560..).
std::string PictureText(int number);

// "%f" without trailing zeros, a trailing "." given one "0" (2.5, 3.0).
std::string FormatFloat(double v);

class QImageProperties {
 public:
  explicit QImageProperties(CPropertyList* items) : m_items(items) {}

  // The whole item, or none.
  std::optional<CPropertyItem> GetItem(std::uint32_t tag) const;
  // The text of an ASCII item (up to its terminating zero); false without one.
  bool GetString(std::uint32_t tag, std::string& text) const;
  // Writes an ASCII item of the text and its terminating zero.
  bool SetString(std::uint32_t tag, const std::string& text);
  // A rational item (type 5 or 10, 8 bytes) as a float, and a float written as
  // trunc(v x 10000) / 10000 (type 5 for v >= 0, 10 below).
  bool GetRational(std::uint32_t tag, float& v) const;
  bool SetRational(std::uint32_t tag, float v);
  void SetItem(const CPropertyItem& item);

  // Copies every item of the source except the excluded tags and, when asked, the thumbnail
  // items and quantisation tables.
  void CopyFrom(const CPropertyList* source, const std::vector<std::uint32_t>& excluded,
                bool skipThumbnails);

  // "<tag name><separator><value text>".
  std::string FormatItem(std::uint32_t tag, const std::string& separator) const;
  // The summary lines of the picture, then one line per item not excluded; lines end "\r\n".
  std::string FormatAll(const CPictureSummary& summary, const std::vector<std::uint32_t>& excluded,
                        const std::string& separator) const;

 private:
  const CPropertyItem* Find(std::uint32_t tag) const;
  CPropertyList* m_items;
};

// The file lines of the properties dialog: path, times (local, "YYYY:MM:DD hh:mm:ss") and
// size; empty for an empty path.
std::string FormatPictureFileInfo(const std::string& path, const std::string& separator);
