#pragma once
// CReportDocument: the report document the plots fill (CMyWord) over a word-processing template
// (.docx, .dotx) held in memory: keys replaced by texts, a key replaced by a saved picture,
// and the filled document saved under a name of its own.
#include <memory>
#include <string>

#include "core/documents/MyPlotDoc.h"
#include "office/TextDocument.h"

class CReportDocument : public CMyWord {
 public:
  // Null, with the reason in `why`, when the template cannot be read; an old binary template
  // (.doc, .dot) is named as such.
  static std::unique_ptr<CReportDocument> Open(const std::string& templatePath, std::string& why);

  void GoToFirstLine() override {}
  // Every occurrence of the key, or page by page only the first one left; an empty text leaves
  // the key as it stands.
  int ReplaceKey(const std::string& key, const std::string& text) override;
  // A page series fills a repeated template one page after another.
  void SetPageByPage(bool on) { m_pageByPage = on; }
  void Replicate(int times) { m_doc.replicateBody(times); }
  // The picture file (PNG, GIF, JPEG, BMP, TIFF) at its own pixel size in place of the key.
  bool InsertPicture(const std::string& key, const CFilename& picture) override;
  bool Save(const std::string& path) const { return m_doc.save(path); }

 private:
  explicit CReportDocument(kv::office::TextDocument doc) : m_doc(std::move(doc)) {}
  kv::office::TextDocument m_doc;
  bool m_pageByPage = false;
};

// Width and height in pixels from the header of a PNG or GIF picture; 0, 0 for other kinds.
std::pair<int, int> PictureFileSize(const std::string& bytes);
