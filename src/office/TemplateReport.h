#pragma once
// TemplateReport: a report document made from a template. The template is read, filled with
// texts and pictures at its keys, and written as a copy named after it: template stem + "_<n>"
// with the template's extension ("Vorlage.docx" -> "Vorlage_1.docx"). The template itself is
// never written.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "office/TextDocument.h"

namespace kv::office {

class TemplateReport {
 public:
  // The copy's name for number n: "<folder>/<stem>_<n><extension>".
  static std::filesystem::path copyName(const std::filesystem::path& templ, int number);

  // Opens the template for copy `number` (a report still open is written first). False when
  // the template is no readable document.
  bool start(const std::filesystem::path& templ, int number);
  bool isOpen() const { return m_doc.has_value(); }

  // Replaces every occurrence of the key by the text; the number replaced.
  int replaceKey(std::string_view key, std::string_view utf8);
  // The PNG at the first occurrence of the key. A template with fewer keys than pictures gets
  // the further pictures at its end, so no picture of the run is lost.
  bool addPicture(std::string_view key, std::string_view png, double widthMm, double heightMm);

  // Writes the copy and closes it: its path, or empty when nothing was open or the writing
  // failed.
  std::filesystem::path finish();

 private:
  std::optional<TextDocument> m_doc;
  std::filesystem::path m_path;
};

}  // namespace kv::office
