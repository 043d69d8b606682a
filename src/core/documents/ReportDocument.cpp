/*
 * Fills a word-processing template held in memory with texts and pictures. Open is the only way to
 * a document, since the constructor is private; the replacements then change the copy in memory,
 * and a file is written only on saving.
 */
#include "core/documents/ReportDocument.h"

#include "platform/AtomicFile.h"
#include "platform/Text.h"

namespace {

std::string extensionOf(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t folder = path.find_last_of("\\/");
  // A dot inside a folder name is no extension: "a.b/report" gives an empty string.
  if (dot == std::string::npos || (folder != std::string::npos && dot < folder)) return {};
  return kv::toLower(path.substr(dot + 1));
}

}  // namespace

std::unique_ptr<CReportDocument> CReportDocument::Open(const std::string& templatePath, std::string& why) {
  const std::string ext = extensionOf(templatePath);
  if (ext == "doc" || ext == "dot") {
    why = templatePath + ":\nVorlagen im alten Word-Format (.doc, .dot) werden nicht unterstützt; bitte als .docx oder .dotx speichern.";
    return nullptr;
  }
  std::string error;
  std::optional<kv::office::TextDocument> doc = kv::office::TextDocument::open(templatePath, &error);
  if (!doc) {
    why = templatePath + ":\n" + error;
    return nullptr;
  }
  // make_unique cannot reach the private constructor, hence the plain new.
  return std::unique_ptr<CReportDocument>(new CReportDocument(std::move(*doc)));
}

int CReportDocument::ReplaceKey(const std::string& key, const std::string& text) {
  // The last argument limits the replacements: 1 for page by page, -1 for no limit.
  return text.empty() ? 0 : m_doc.replaceKey(key, text, m_pageByPage ? 1 : -1);
}

bool CReportDocument::InsertPicture(const std::string& key, const CFilename& picture) {
  std::string bytes;
  if (!kv::readWholeFile(std::string(picture), bytes)) return false;
  auto [w, h] = PictureFileSize(bytes);
  // Pictures of unknown size take the plot picture's default (160 x 100 mm at 96 dpi).
  if (w <= 0 || h <= 0) w = 604, h = 377;
  return m_doc.replaceKeyByPicture(key, bytes, extensionOf(std::string(picture)), w, h);
}

std::pair<int, int> PictureFileSize(const std::string& b) {
  // Going through unsigned char keeps bytes from 0x80 up from turning negative before they are
  // shifted.
  auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(b[i])); };
  // PNG stores both sizes with the high byte first, in bytes 16 to 23, so 24 bytes must be
  // present. GIF stores them low byte first: 0x80, 0x02 is 640.
  if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) == 0)
    return {static_cast<int>(byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19)),
            static_cast<int>(byte(20) << 24 | byte(21) << 16 | byte(22) << 8 | byte(23))};
  if (b.size() >= 10 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0))
    return {static_cast<int>(byte(6) | byte(7) << 8), static_cast<int>(byte(8) | byte(9) << 8)};
  return {0, 0};
}
