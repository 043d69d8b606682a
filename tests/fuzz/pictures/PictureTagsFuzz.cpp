// The property items of picture files: the input is a picture file. Its items are read, shown
// as the properties dialog shows them, and written back into the bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/picturefiles/ImageProperties.h"
#include "core/picturefiles/PictureProperties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CPropertyList items = ReadPictureProperties(data, size);
  QImageProperties props(&items);
  CPictureSummary summary;
  summary.rawFormat = "jpeg";
  props.FormatAll(summary, {kTagArtist}, ": ");
  std::string text;
  props.GetString(kTagImageDescription, text);
  float v = 0;
  props.GetRational(282, v);
  // Rewriting is slow for large inputs; small ones show what exiv2 makes of its own reading.
  if (size <= 64 * 1024) {
    std::vector<std::uint8_t> bytes(data, data + size);
    props.SetString(kTagSoftware, "KOLVAR-Lab");
    std::string error;
    if (AddPictureProperties(bytes, items, error))
      ReadPictureProperties(bytes.data(), bytes.size());
  }
  return 0;
}
