// Pictures as the picture document opens them: the input is a picture file, decoded by the
// picture library within the program's limits, its tags read, taken into the working space and
// shown through a colour matrix.
#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>

#include "core/picturefiles/PicturePixels.h"
#include "gui/pictures/PictureFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  const CPictureLoad load = LoadPictureBytes(bytes);
  if (!load.ok()) return 0;
  QImage work(load.image.size(), QImage::Format_RGB888);
  ApplyColorMatrix(RgbToWorkingMatrix(), 1.0f,
                   {load.image.constBits(), load.image.width(), load.image.height(), load.image.bytesPerLine()},
                   {work.bits(), work.width(), work.height(), work.bytesPerLine()}, PixelOut::Rgb24);
  QImageProperties(const_cast<CPropertyList*>(&load.items)).FormatAll(load.summary, {}, ": ");
  return 0;
}
