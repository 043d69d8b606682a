#pragma once
// Picture files as the picture document and the plots read and write them: the codecs the
// installed picture library offers (GIF written through giflib), loading with clear errors and
// limits, and QImageEncoder, which chooses the encoder by the file name and saves.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

#include "core/picturefiles/ImageCodecs.h"
#include "core/picturefiles/ImageProperties.h"

// Status numbers of loading and saving, as the messages show them.
enum PictureStatus {
  kPictureOk = 0,
  kPictureGenericError = 1,
  kPictureInvalidParameter = 2,
  kPictureOutOfMemory = 3,
  kPictureWin32Error = 7,
  kPictureFileNotFound = 10,
  kPictureUnknownFormat = 13,
};

// The largest picture the program takes: 120 million pixels (a picture is held three times,
// each up to 4 bytes a pixel).
inline constexpr long long kMaxPicturePixels = 120'000'000;

// The codecs for reading (decoders) or writing (encoders), in the order BMP, JPEG, GIF, TIFF,
// PNG, then the others the library offers.
std::vector<CImageCodecInfo> PictureCodecs(bool encoders);

// One loaded picture: its pixels (24-bit RGB), its property items and what its summary shows.
struct CPictureLoad {
  int status = kPictureGenericError;
  int systemError = 0;  // errno of a failed file read
  QString detail;       // what went wrong, for the message
  QImage image;         // Format_RGB888
  CPropertyList items;
  CPictureSummary summary;
  bool ok() const { return status == kPictureOk; }
};

CPictureLoad LoadPictureFile(const QString& path);
CPictureLoad LoadPictureBytes(const QByteArray& bytes);

class QImageEncoder {
 public:
  // Chooses the encoder for the path's extension (case does not matter).
  explicit QImageEncoder(const QString& path);
  // The encoder of a format key ("png"); not found when no encoder has that key.
  static QImageEncoder ForFormat(const std::string& key);

  bool Found() const { return m_found; }
  const QString& MimeType() const { return m_mime; }
  const std::string& FormatKey() const { return m_key; }

  // Saves the picture with the items (formats that keep them) to the path: encoded whole in
  // memory, then written through a temporary file and a rename, so that a failure leaves the
  // old file as it was. The status: 0, 1 without an encoder or when encoding fails, 7 when the
  // file cannot be written (errno in systemError); detail says why.
  int Save(const QImage& picture, const CPropertyList& items, const QString& path);

  int m_quality = 75;     // JPEG quality 0..100
  int m_compression = 2;  // TIFF compression: 2 LZW, else none
  int systemError = 0;
  QString detail;

 private:
  QImageEncoder() = default;
  bool m_found = false;
  QString m_mime;
  std::string m_key;
};

// Encodes a picture in a format ("jpeg", "gif", ...) with the encoder settings; false with a
// message on failure.
bool EncodePicture(const QImage& picture, const std::string& formatKey, int quality,
                   int tiffCompression, QByteArray& out, QString& error);
