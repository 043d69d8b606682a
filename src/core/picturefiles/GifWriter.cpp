/*
 * Encodes one palette picture as a GIF in memory through giflib. EncodeGif checks size and
 * palette, builds the colour map, then writes the screen descriptor, the image descriptor and the
 * rows in that order. giflib hands its output to AppendBytes, which adds it to the caller's vector
 * reached through the user data pointer. The first failing step stops the rest and supplies the
 * message; out may then hold part of a file.
 */
#include "core/picturefiles/GifWriter.h"

#include <gif_lib.h>

#include <memory>

namespace {

// giflib takes a returned count other than the requested one as a write error, so the full count
// reports success.
int AppendBytes(GifFileType* gif, const GifByteType* bytes, int count) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
  out->insert(out->end(), bytes, bytes + count);
  return count;
}

}  // namespace

bool EncodeGif(int width, int height, const std::vector<std::uint32_t>& palette,
               const std::uint8_t* indices, std::ptrdiff_t stride, std::vector<std::uint8_t>& out,
               std::string& error) {
  out.clear();
  // GIF stores width and height in 16 bits each.
  if (width <= 0 || height <= 0 || width > 65535 || height > 65535) {
    error = "GIF: picture size out of range";
    return false;
  }
  if (palette.empty() || palette.size() > 256) {
    error = "GIF: palette of 1 to 256 colours required";
    return false;
  }
  // The colour table has a power of two entries; the rest stays black.
  int entries = 2;
  while (entries < static_cast<int>(palette.size())) entries *= 2;
  std::vector<GifColorType> colours(static_cast<std::size_t>(entries), GifColorType{0, 0, 0});
  // The casts keep the low eight bits after each shift: 0xFF8040 becomes 255, 128, 64.
  for (std::size_t i = 0; i < palette.size(); ++i)
    colours[i] = {static_cast<GifByteType>(palette[i] >> 16), static_cast<GifByteType>(palette[i] >> 8),
                  static_cast<GifByteType>(palette[i])};
  std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(
      GifMakeMapObject(entries, colours.data()), GifFreeMapObject);
  if (!map) {
    error = "GIF: out of memory";
    return false;
  }
  int code = 0;
  GifFileType* gif = EGifOpen(&out, AppendBytes, &code);
  if (!gif) {
    error = std::string("GIF: ") + GifErrorString(code);
    return false;
  }
  EGifSetGifVersion(gif, true);
  // The image gets no colour map of its own and so uses the global one of the screen descriptor.
  bool ok = EGifPutScreenDesc(gif, width, height, 8, 0, map.get()) == GIF_OK &&
            EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
  for (int y = 0; ok && y < height; ++y) {
    auto* line = const_cast<GifPixelType*>(indices + static_cast<std::ptrdiff_t>(y) * stride);
    ok = EGifPutLine(gif, line, width) == GIF_OK;
  }
  // The error code has to be read before closing, because EGifCloseFile frees gif. Closing runs
  // after a failure too, and its own error counts only when nothing failed earlier.
  if (!ok) code = gif->Error;
  int closeCode = 0;
  if (EGifCloseFile(gif, &closeCode) != GIF_OK && ok) {
    ok = false;
    code = closeCode;
  }
  if (!ok) error = std::string("GIF: ") + GifErrorString(code);
  return ok;
}
