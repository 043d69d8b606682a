/*
 * Holds at most one filled copy of a template in memory: start() loads it and fixes the target
 * path, replaceKey() and addPicture() edit it, and only finish() writes to disk.
 */
#include "office/TemplateReport.h"

namespace kv::office {

std::filesystem::path TemplateReport::copyName(const std::filesystem::path& templ, int number) {
  std::filesystem::path out = templ;
  out.replace_filename(templ.stem().string() + "_" + std::to_string(number) + templ.extension().string());
  return out;
}

bool TemplateReport::start(const std::filesystem::path& templ, int number) {
  finish();
  std::optional<TextDocument> doc = TextDocument::open(templ);
  if (!doc) return false;
  m_doc = std::move(doc);
  m_path = copyName(templ, number);
  return true;
}

int TemplateReport::replaceKey(std::string_view key, std::string_view utf8) {
  return m_doc ? m_doc->replaceKey(key, utf8) : 0;
}

bool TemplateReport::addPicture(std::string_view key, std::string_view png, double widthMm, double heightMm) {
  if (!m_doc || key.empty() || png.empty()) return false;
  if (m_doc->insertPictureAtKey(key, png, widthMm, heightMm)) return true;
  // The key itself becomes a new last paragraph, so the second attempt finds a place for the
  // picture and removes the key text again.
  m_doc->addParagraph(key);
  return m_doc->insertPictureAtKey(key, png, widthMm, heightMm);
}

std::filesystem::path TemplateReport::finish() {
  std::filesystem::path saved;
  if (m_doc && m_doc->save(m_path)) saved = m_path;
  // The report is closed even when saving failed.
  m_doc.reset();
  m_path.clear();
  return saved;
}

}  // namespace kv::office
