#pragma once
// TextDocument: a word-processing file (.docx) as the program's reports need it: its paragraphs
// as text, new paragraphs, and report keys — placeholders "#+" name "+#" in a template that are
// found, replaced or taken out one after another.
//
// The document is the file's parts held in memory; save() writes them all back, with the body
// changed and everything else (styles, headers, pictures) as it came. Keys are looked for in the
// paragraphs of the body, tables included, and may run across several runs of differently
// formatted text; a key never spans two paragraphs. Every search of a key's text is without
// regard to case (letters of the Latin-1 range folded), as a word processor's Find without
// "match case" finds it.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::office {

// The picture size a key may carry after a backslash ("#+Bild\80x60+#"): width and height in
// millimetres, returned in the program's picture units (2.5 per millimetre, truncated). Both 0
// when the key has no backslash after its first character; without an "x" the whole part is
// the height.
struct KeyPictureSize {
  int width = 0;
  int height = 0;
};
KeyPictureSize parseKeyPictureSize(std::string_view key);

class TextDocument {
 public:
  // Keys this long or longer (markers included) are not taken as keys: a stray "#+" then does
  // not swallow a whole paragraph.
  static constexpr std::size_t kMaxKeyLength = 35;

  TextDocument();  // an empty document with one empty paragraph
  ~TextDocument();
  TextDocument(TextDocument&&) noexcept;
  TextDocument& operator=(TextDocument&&) noexcept;

  // nullopt when the file is no readable word-processing document.
  static std::optional<TextDocument> open(const std::filesystem::path& file,
                                          std::string* error = nullptr);
  // Writes through a temporary file beside the target.
  bool save(const std::filesystem::path& file) const;

  std::vector<std::string> paragraphs() const;
  // A paragraph of the text at the end of the body (before the section properties), or at its
  // start.
  void addParagraph(std::string_view utf8, bool atStart = false);

  // Finds the first "#+" of the document and the first "+#" after it in the same paragraph.
  // When the text from one to the other is shorter than kMaxKeyLength it is removed from the
  // document and returned, markers included, with the picture size it carries; otherwise (and
  // when there is no key at all) the result is empty and the document unchanged. A "#+" without
  // a closing "+#" is taken out and returned alone.
  std::string takeNextKey(KeyPictureSize* size = nullptr);

  // Replaces every occurrence of the key's text (any case) by `utf8`, or the first
  // `limit` ones when limit >= 0; the replacement takes the formatting of the run where the
  // key began. Returns the number replaced.
  int replaceKey(std::string_view key, std::string_view utf8, int limit = -1);

  // Replaces the first occurrence of the key by a picture of widthPx x heightPx screen pixels
  // (96 per inch): `bytes` of a PNG, GIF, JPEG, BMP or TIFF file, told by `extension` ("png",
  // ...). The picture becomes a part of the document. False when the key is not found or the
  // kind is none of these.
  bool replaceKeyByPicture(std::string_view key, std::string_view bytes, std::string_view extension,
                           int widthPx, int heightPx);

  // The width between the page margins of the body's section, in millimetres (160 for an A4
  // page with 25 mm margins when the document says nothing).
  double printableWidthMm() const;

  // How often the text occurs in the paragraphs of the body (any case, across runs).
  int countText(std::string_view text) const;

  // Appends `copies` copies of the body's content as it stands now (all but its closing section
  // properties), each after a page break.
  void appendCopiesAfterPageBreak(int copies);

  // Repeats the body's content (all but its closing section properties) until it stands there
  // `times` times, so that a template of one page takes the keys of several.
  void replicateBody(int times);

  // Replaces the first occurrence of the key's text by a PNG picture of the given size in
  // millimetres, shown inline at the end of the key's paragraph. The picture becomes a part of
  // the package. False, with the document unchanged, when the key does not occur or the bytes
  // are empty.
  bool insertPictureAtKey(std::string_view key, std::string_view png, double widthMm, double heightMm);

 private:
  struct Impl;
  std::unique_ptr<Impl> m;
};

}  // namespace kv::office
