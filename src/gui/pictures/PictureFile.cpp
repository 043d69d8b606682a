/*
 * Reads picture files into 24-bit RGB images with a summary and property items, and encodes images
 * back into files. LoadPictureFile collects the bytes and LoadPictureBytes checks, decodes and
 * describes them; failures come back as a status with a German detail text. For writing, a
 * QImageEncoder is picked by path or by key, and its Save encodes in memory, adds the tags where
 * the format keeps them and then replaces the file in one step. PictureCodecs supplies the list
 * from which both the dialogs and the encoder choose.
 */
#include "gui/pictures/PictureFile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/picturefiles/GifWriter.h"
#include "core/picturefiles/PictureProperties.h"
#include "platform/AtomicFile.h"
#include "gui/framework/QtText.h"

namespace {

using kvgui::text::T;

// The key is Qt's lower-case format name: it is looked up in Qt's lists and handed to
// QImageWriter, so it has to match exactly. Patterns are separated by semicolons.
struct KnownCodec {
  const char* key;
  const char* description;
  const char* extensions;
  const char* mime;
};

// The formats first that every installation has, in the order the dialogs list them.
constexpr KnownCodec kKnownCodecs[] = {
    {"bmp", "BMP", "*.BMP;*.DIB;*.RLE", "image/bmp"},
    {"jpeg", "JPEG", "*.JPG;*.JPEG;*.JPE;*.JFIF", "image/jpeg"},
    {"gif", "GIF", "*.GIF", "image/gif"},
    {"tiff", "TIFF", "*.TIF;*.TIFF", "image/tiff"},
    {"png", "PNG", "*.PNG", "image/png"},
    {"webp", "WebP", "*.WEBP", "image/webp"},
    {"ico", "ICO", "*.ICO", "image/vnd.microsoft.icon"},
    {"ppm", "PPM", "*.PPM", "image/x-portable-pixmap"},
    {"pgm", "PGM", "*.PGM", "image/x-portable-graymap"},
    {"pbm", "PBM", "*.PBM", "image/x-portable-bitmap"},
    {"xpm", "XPM", "*.XPM", "image/x-xpixmap"},
    {"xbm", "XBM", "*.XBM", "image/x-xbitmap"},
    {"tga", "TGA", "*.TGA", "image/x-tga"},
    {"wbmp", "WBMP", "*.WBMP", "image/vnd.wap.wbmp"},
    {"icns", "ICNS", "*.ICNS", "image/x-icns"},
};

// The GDI+-style pixel format number of a loaded picture.
int PixelFormatOf(const QImage& img, const QByteArray& format) {
  switch (img.format()) {
    case QImage::Format_Mono: case QImage::Format_MonoLSB: return 1;
    case QImage::Format_Indexed8: case QImage::Format_Grayscale8: return 3;
    case QImage::Format_Grayscale16: return 4;
    case QImage::Format_RGB555: return 5;
    case QImage::Format_RGB16: return 6;
    case QImage::Format_RGB888: return 8;
    // Qt delivers a colour JPEG as RGB32, whose fourth byte carries no picture data, so it gets
    // the same number as 24-bit RGB888.
    case QImage::Format_RGB32: return format == "jpeg" ? 8 : 9;
    case QImage::Format_ARGB32: return 10;
    case QImage::Format_ARGB32_Premultiplied: return 11;
    case QImage::Format_RGBX64: return 12;
    case QImage::Format_RGBA64: return 13;
    case QImage::Format_RGBA64_Premultiplied: return 14;
    // Formats without a case of their own are sorted by alpha channel alone.
    default: return img.hasAlphaChannel() ? 10 : 8;
  }
}

// A JPEG whose scan data never reaches its end marker was cut off; the decoder would fill the
// rest with grey without a word.
bool JpegIsTruncated(const QByteArray& b) {
  // The search for the end marker starts behind the first start-of-scan marker: found at 600, it
  // goes on from 602. In the scan data an FF byte that belongs to the picture is followed by 00,
  // so pixel values cannot look like an end marker.
  const int sos = b.indexOf(QByteArray("\xFF\xDA", 2));
  return sos < 0 || b.indexOf(QByteArray("\xFF\xD9", 2), sos + 2) < 0;
}

}  // namespace

std::vector<CImageCodecInfo> PictureCodecs(bool encoders) {
  const QList<QByteArray> formats =
      encoders ? QImageWriter::supportedImageFormats() : QImageReader::supportedImageFormats();
  std::vector<CImageCodecInfo> list;
  for (const KnownCodec& c : kKnownCodecs) {
    // The exception holds for writing alone; for reading, GIF is listed only when Qt has a reader
    // for it.
    const bool own = encoders && std::string(c.key) == "gif";  // giflib writes GIF
    if (!own && !formats.contains(QByteArray(c.key))) continue;
    list.emplace_back(c.description, c.extensions, c.mime, c.key);
  }
  return list;
}

CPictureLoad LoadPictureFile(const QString& path) {
  CPictureLoad r;
  const QByteArray name = path.toLocal8Bit();
  // The pointer closes the file on every return path below.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(name.constData(), "rb"), std::fclose);
  if (!f) {
    r.systemError = errno;
    r.status = kPictureFileNotFound;
    r.detail = T("Die Datei kann nicht geöffnet werden: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
    return r;
  }
  QByteArray bytes;
  char buffer[1 << 16];
  std::size_t n;
  // Reading in blocks of 65536 bytes needs no file size in advance, and an oversized file is
  // refused before the block that exceeds the limit is stored.
  while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) {
    // A picture file larger than the largest picture could hold is not one the program takes.
    if (bytes.size() + static_cast<qsizetype>(n) > kMaxPicturePixels * 4) {
      r.status = kPictureOutOfMemory;
      r.detail = T("Die Datei ist zu groß.");
      return r;
    }
    bytes.append(buffer, static_cast<qsizetype>(n));
  }
  // fread returns 0 at the end of the file as well as on an error; this tells the two apart, so a
  // partly read file is not decoded.
  if (std::ferror(f.get())) {
    r.systemError = errno;
    r.status = kPictureWin32Error;
    r.detail = T("Die Datei kann nicht gelesen werden.");
    return r;
  }
  return LoadPictureBytes(bytes);
}

CPictureLoad LoadPictureBytes(const QByteArray& bytes) {
  CPictureLoad r;
  // The preset status holds for the early returns that set a detail text alone: empty data, an
  // unknown format and a failed decode.
  r.status = kPictureUnknownFormat;
  if (bytes.isEmpty()) {
    r.detail = T("Die Datei ist leer.");
    return r;
  }
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  // The pixels stay as stored: an orientation tag in the file does not turn the picture here.
  reader.setAutoTransform(false);
  // Qt counts this limit in megabytes. Four bytes per pixel are allowed plus 64 MB to spare: a
  // maximum of 67108864 pixels would give 256 + 64 = 320.
  reader.setAllocationLimit(int(kMaxPicturePixels * 4 / (1024 * 1024)) + 64);
  if (!reader.canRead()) {
    r.detail = T("Kein bekanntes Bildformat.");
    return r;
  }
  const QByteArray format = reader.format();
  const QSize size = reader.size();
  // Checked before decoding, so that an oversized picture costs no memory. Some formats do not
  // tell their size in advance; for them the same checks follow after the read.
  if (size.isValid()) {
    if (size.isEmpty()) {
      r.status = kPictureInvalidParameter;
      r.detail = T("Das Bild hat keine Pixel (%1 × %2).").arg(size.width()).arg(size.height());
      return r;
    }
    // The product needs 64 bits: 50000 x 50000 is 2500000000, more than an int holds.
    if (static_cast<long long>(size.width()) * size.height() > kMaxPicturePixels) {
      r.status = kPictureOutOfMemory;
      r.detail = T("Das Bild ist zu groß (%1 × %2 Pixel).").arg(size.width()).arg(size.height());
      return r;
    }
  }
  QImage img;
  if (!reader.read(&img) || img.isNull()) {
    r.detail = T("Das Bild kann nicht gelesen werden: %1").arg(reader.errorString());
    return r;
  }
  if (img.width() <= 0 || img.height() <= 0) {
    r.status = kPictureInvalidParameter;
    r.detail = T("Das Bild hat keine Pixel.");
    return r;
  }
  if (static_cast<long long>(img.width()) * img.height() > kMaxPicturePixels) {
    r.status = kPictureOutOfMemory;
    r.detail = T("Das Bild ist zu groß (%1 × %2 Pixel).").arg(img.width()).arg(img.height());
    return r;
  }
  if (format == "jpeg" && JpegIsTruncated(bytes)) {
    r.status = kPictureInvalidParameter;
    r.detail = T("Die JPEG-Datei ist unvollständig.");
    return r;
  }
  r.items = ReadPictureProperties(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                  static_cast<std::size_t>(bytes.size()));
  // The summary is filled before the picture is flattened and converted, because afterwards the
  // original pixel format and the alpha channel are gone.
  CPictureSummary& s = r.summary;
  s.rawFormat = format.toStdString();
  s.pixelFormat = PixelFormatOf(img, format);
  s.width = img.width();
  s.height = img.height();
  s.physicalWidth = img.width();
  s.physicalHeight = img.height();
  // Dots per metre times 0.0254 metres per inch: 3780 gives about 96.01.
  s.dpiX = img.dotsPerMeterX() * 0.0254;
  s.dpiY = img.dotsPerMeterY() * 0.0254;
  if (img.hasAlphaChannel()) s.flags |= 1u << 1;
  // Exactly one of the three bits is set, and grey is tested first: a grey JPEG gets bit 6, a
  // colour JPEG bit 7, other colour pictures bit 4.
  s.flags |= img.isGrayscale() ? 1u << 6 : format == "jpeg" ? 1u << 7 : 1u << 4;
  if (QImageProperties(&r.items).GetItem(282)) s.flags |= 1u << 12;
  // Transparent parts lie on white paper.
  if (img.hasAlphaChannel()) {
    QImage paper(img.size(), QImage::Format_RGB888);
    // A new QImage starts with a default resolution, so that of the picture is carried over.
    paper.setDotsPerMeterX(img.dotsPerMeterX());
    paper.setDotsPerMeterY(img.dotsPerMeterY());
    paper.fill(Qt::white);
    QPainter p(&paper);
    p.drawImage(0, 0, img);
    // The painter has to let go of the paper before img shares its data.
    p.end();
    img = paper;
  }
  r.image = img.convertToFormat(QImage::Format_RGB888);
  if (r.image.isNull()) {
    r.status = kPictureOutOfMemory;
    r.detail = T("Zu wenig Speicher für das Bild.");
    return r;
  }
  r.status = kPictureOk;
  return r;
}

bool EncodePicture(const QImage& picture, const std::string& key, int quality, int compression,
                   QByteArray& out, QString& error) {
  out.clear();
  if (picture.isNull()) {
    error = T("Kein Bild.");
    return false;
  }
  if (key == "gif") {
    // 256 colours: a picture of few colours keeps them exactly, others are dithered.
    const QImage indexed = picture.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
    std::vector<std::uint32_t> palette;
    // The top byte of a QRgb is alpha and is cut off: 0xFFFF0000 becomes 0xFF0000.
    for (QRgb c : indexed.colorTable()) palette.push_back(c & 0xFFFFFFu);
    std::vector<std::uint8_t> gif;
    std::string message;
    // The line length goes along because QImage pads rows to 4 bytes: a row of 5 pixels takes 8
    // bytes.
    if (indexed.isNull() ||
        !EncodeGif(indexed.width(), indexed.height(), palette, indexed.constBits(),
                   indexed.bytesPerLine(), gif, message)) {
      error = QString::fromStdString(message);
      return false;
    }
    out = QByteArray(reinterpret_cast<const char*>(gif.data()), static_cast<qsizetype>(gif.size()));
    return true;
  }
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, QByteArray::fromStdString(key));
  // Quality and compression reach the writer for these two formats only; others are written with
  // Qt's defaults. A TIFF compression other than 2 means uncompressed.
  if (key == "jpeg") writer.setQuality(quality);
  if (key == "tiff") writer.setCompression(compression == 2 ? 1 : 0);  // 1: LZW
  if (!writer.write(picture)) {
    error = writer.errorString();
    return false;
  }
  return true;
}

QImageEncoder::QImageEncoder(const QString& path) {
  const std::vector<CImageCodecInfo> codecs = PictureCodecs(true);
  const int i = ChooseEncoderForPath(codecs, path.toStdString());
  // Without a match m_found stays unset, and the failure is reported later by Save.
  if (i < 0) return;
  m_found = true;
  m_key = codecs[static_cast<std::size_t>(i)].key;
  m_mime = QString::fromStdString(codecs[static_cast<std::size_t>(i)].mimeType);
}

QImageEncoder QImageEncoder::ForFormat(const std::string& key) {
  QImageEncoder e;
  // Only formats that can be written are searched, so a key that is merely readable gives an
  // encoder that is not found.
  for (const CImageCodecInfo& c : PictureCodecs(true))
    if (c.key == key) {
      e.m_found = true;
      e.m_key = c.key;
      e.m_mime = QString::fromStdString(c.mimeType);
    }
  return e;
}

int QImageEncoder::Save(const QImage& picture, const CPropertyList& items, const QString& path) {
  systemError = 0;
  detail.clear();
  if (!m_found) {
    detail = T("Kein Bildformat für diesen Dateinamen.");
    return kPictureGenericError;
  }
  QByteArray bytes;
  if (!EncodePicture(picture, m_key, m_quality, m_compression, bytes, detail))
    return kPictureGenericError;
  // For a format that keeps no properties the items are dropped without an error.
  if (FormatKeepsProperties(m_key) && !items.empty()) {
    std::vector<std::uint8_t> withTags(bytes.begin(), bytes.end());
    std::string message;
    if (!AddPictureProperties(withTags, items, message)) {
      detail = QString::fromStdString(message);
      return kPictureGenericError;
    }
    bytes = QByteArray(reinterpret_cast<const char*>(withTags.data()),
                       static_cast<qsizetype>(withTags.size()));
  }
  // Cleared first, so that a failed write does not report an error number left over from an
  // earlier call. Encoding and tagging are finished by now, so their failures leave an existing
  // file untouched.
  errno = 0;
  if (!kv::writeFileAtomically(path.toStdString(),
                               std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
    systemError = errno;
    detail = T("Die Datei kann nicht geschrieben werden.");
    return kPictureWin32Error;
  }
  return kPictureOk;
}
