/*
 * Loads a word-processing package into a list of raw entries, parses its main part into an XML
 * tree and edits that tree until save() puts it back among the entries. Text work goes through
 * paragraphText(), which joins a paragraph's text pieces and records where each one sits; a search
 * then yields a byte position, and replaceRange() spreads the change over the pieces. Such
 * positions hold for one change only and are rebuilt after it. Adding a picture touches the tree
 * and the entries alike: the image, its relationship and its content type have to agree on name
 * and id.
 */
#include "office/TextDocument.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <cctype>
#include <sstream>
#include <string>

#include "office/OoxmlUtil.h"
#include "office/ZipArchive.h"
#include "platform/Text.h"

namespace kv::office {

namespace {

// Whitespace-only text must survive parsing: a text element holding a single space would otherwise
// load empty and join the words beside it. The declaration is kept as a node, which save() looks
// for before it adds one.
constexpr unsigned kParse = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata;

const char* kNewContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
    "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>";
const char* kNewRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>";
const char* kNewDocument =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
    "<w:body><w:p/>"
    // An A4 page with margins of 25 mm: a document without its own page size is printed on the
    // word processor's default, which is Letter in many installations.
    "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
    "<w:pgMar w:top=\"1417\" w:right=\"1417\" w:bottom=\"1134\" w:left=\"1417\" w:header=\"708\" "
    "w:footer=\"708\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>";

// One <w:t> of a paragraph and where its text sits in the paragraph's text.
struct Piece {
  // Start and length count bytes in ParagraphText::text: runs "Hel" and "lo" give the pieces 0/3
  // and 3/2. The node handle points into the live document, so writing through it changes the
  // document and leaves the offsets out of date.
  pugi::xml_node t;
  std::size_t start;
  std::size_t length;
};

struct ParagraphText {
  std::string text;
  std::vector<Piece> pieces;
};

// The paragraph whose text a node belongs to: its nearest <w:p> ancestor.
pugi::xml_node owningParagraph(pugi::xml_node n) {
  for (n = n.parent(); n; n = n.parent())
    if (localName(n) == "p") return n;
  return {};
}

// Lists paragraphs in document order and goes on inside each one, so a paragraph in a text box
// that sits within another paragraph gets its own place after the one around it.
void collectParagraphs(pugi::xml_node n, std::vector<pugi::xml_node>& out) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (localName(c) == "p") out.push_back(c);
    collectParagraphs(c, out);
  }
}

// Gathers the text elements that belong to p itself. Nested paragraphs are not entered, as
// collectParagraphs() lists them separately and their text would otherwise be found twice. Tabs
// and line breaks add nothing to the text, so "A", a tab and "B" read as "AB".
void collectPieces(pugi::xml_node p, pugi::xml_node n, ParagraphText& pt) {
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() != pugi::node_element) continue;
    if (localName(c) == "t" && localName(c.parent()) == "r" && owningParagraph(c) == p) {
      std::string_view s = c.text().get();
      pt.pieces.push_back({c, pt.text.size(), s.size()});
      pt.text += s;
    } else if (localName(c) != "p") {
      collectPieces(p, c, pt);
    }
  }
}

ParagraphText paragraphText(pugi::xml_node p) {
  ParagraphText pt;
  collectPieces(p, p, pt);
  return pt;
}

// Word processors drop spaces at the ends of a text element without xml:space="preserve", and
// cutting out a key can leave such a space, as in "Name: " before it.
void setPieceText(pugi::xml_node t, const std::string& text) {
  t.text().set(text.c_str());
  if (!t.attribute("xml:space")) t.append_attribute("xml:space") = "preserve";
}

// Replaces the paragraph's text [s, e) by `with`, which goes into the piece where s lies.
void replaceRange(const ParagraphText& pt, std::size_t s, std::size_t e, std::string_view with) {
  // Pieces "ab#+" and "Key+#cd" with s = 2 and e = 9: the first keeps "ab" and takes the new text,
  // the second loses its first 5 bytes and keeps "cd". The flag makes later pieces only lose their
  // share, so the text goes in once.
  bool placed = false;
  for (const Piece& piece : pt.pieces) {
    const std::size_t ps = piece.start, pe = piece.start + piece.length;
    // A piece that ends exactly at s is passed over, so the text lands where the key begins and
    // not at the end of the run before it. An empty piece standing at s does count and then takes
    // the text.
    if (pe <= s && !(piece.length == 0 && ps == s)) continue;
    if (ps >= e && placed) break;
    std::string old = piece.t.text().get();
    std::size_t cutFrom = s > ps ? s - ps : 0;
    std::size_t cutTo = std::min(e, pe) > ps ? std::min(e, pe) - ps : 0;
    std::string now = old.substr(0, cutFrom);
    if (!placed) {
      now += with;
      placed = true;
    }
    now += old.substr(cutTo);
    setPieceText(piece.t, now);
  }
}

// UTF-8 continuation bytes (10xxxxxx) are not counted, so "ä" with its two bytes is one character
// against the key length limit.
std::size_t characterCount(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

KeyPictureSize parseKeyPictureSize(std::string_view key) {
  KeyPictureSize size;
  std::size_t bs = key.find('\\');
  if (bs == std::string_view::npos || bs == 0) return size;
  std::string rest = kv::toLower(key.substr(bs + 1));
  std::size_t x = rest.find('x');
  if (x == std::string::npos) {
    size.height = static_cast<int>(static_cast<double>(kv::parseInt(rest)) * 2.5);
  } else {
    size.width = static_cast<int>(static_cast<double>(kv::parseInt(rest.substr(0, x))) * 2.5);
    size.height = static_cast<int>(static_cast<double>(kv::parseInt(rest.substr(x + 1))) * 2.5);
  }
  return size;
}

struct TextDocument::Impl {
  // The raw parts of the package. Once the tree in doc is edited, the bytes listed here for
  // documentPart are stale; save() replaces them in its own copy.
  std::vector<ZipEntry> entries;
  std::string documentPart = "word/document.xml";
  pugi::xml_document doc;

  pugi::xml_node body() const {
    return childByLocalName(childByLocalName(doc, "document"), "body");
  }
  std::vector<pugi::xml_node> paragraphNodes() const {
    std::vector<pugi::xml_node> out;
    collectParagraphs(body(), out);
    return out;
  }
};

// The document part is listed with empty bytes because save() fills only entries that exist;
// without this one the body would never reach the file.
TextDocument::TextDocument() : m(std::make_unique<Impl>()) {
  m->entries = {{"[Content_Types].xml", kNewContentTypes},
                {"_rels/.rels", kNewRels},
                {"word/document.xml", ""}};
  m->doc.load_string(kNewDocument, kParse);
}

// Defined here because unique_ptr needs the complete Impl to destroy or move-assign it. A
// moved-from document holds no Impl, so it may only be destroyed or assigned to.
TextDocument::~TextDocument() = default;
TextDocument::TextDocument(TextDocument&&) noexcept = default;
TextDocument& TextDocument::operator=(TextDocument&&) noexcept = default;

std::optional<TextDocument> TextDocument::open(const std::filesystem::path& file,
                                               std::string* error) {
  auto fail = [&](std::string why) -> std::optional<TextDocument> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  TextDocument d;
  // Every entry is kept: a saved document writes them all out again.
  std::string why;
  if (!readZip(file, d.m->entries, &why)) return fail(why);
  // The main part is named by the package relationships; Word always calls it word/document.xml.
  pugi::xml_document rels;
  if (const ZipEntry* r = findEntry(d.m->entries, "_rels/.rels");
      r && rels.load_buffer(r->bytes.data(), r->bytes.size())) {
    for (pugi::xml_node rel : childByLocalName(rels, "Relationships").children()) {
      std::string_view type = rel.attribute("Type").value();
      if (type.size() >= 15 && type.substr(type.size() - 15) == "/officeDocument") {
        std::string target = rel.attribute("Target").value();
        if (!target.empty() && target.front() == '/') target.erase(0, 1);
        d.m->documentPart = target;
      }
    }
  }
  const ZipEntry* part = findEntry(d.m->entries, d.m->documentPart);
  if (!part) return fail("no document part");
  d.m->doc.reset();
  if (!d.m->doc.load_buffer(part->bytes.data(), part->bytes.size(), kParse))
    return fail("document part is no well-formed XML");
  // childByLocalName() passes a null node through, so this one test covers a missing document root
  // as well as a missing body. addParagraph() counts on it, as it takes its prefix from the body's
  // name without a check.
  if (!d.m->body()) return fail("document without body");
  return d;
}

bool TextDocument::save(const std::filesystem::path& file) const {
  std::ostringstream xml;
  // The flag stops pugixml from writing a declaration of its own; one that was loaded is a node of
  // the tree and still comes out, and the check below adds one when there is none. Either way the
  // part has exactly one.
  m->doc.save(xml, "", pugi::format_raw | pugi::format_no_declaration);
  std::string text = xml.str();
  if (!m->doc.first_child() || m->doc.first_child().type() != pugi::node_declaration)
    text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n" + text;
  std::vector<ZipEntry> out = m->entries;
  // A template saved as a document says so, or word processors refuse the file.
  std::string ext = file.extension().string();
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool asDocument = ext == ".docx" || ext == ".docm";
  for (ZipEntry& e : out) {
    if (e.name == m->documentPart) e.bytes = text;
    if (asDocument && e.name == "[Content_Types].xml") {
      static constexpr std::string_view kTemplate = "wordprocessingml.template.main+xml";
      for (std::size_t at; (at = e.bytes.find(kTemplate)) != std::string::npos;)
        e.bytes.replace(at, kTemplate.size(), "wordprocessingml.document.main+xml");
    }
  }
  return writeZip(file, out);
}

std::vector<std::string> TextDocument::paragraphs() const {
  std::vector<std::string> out;
  for (pugi::xml_node p : m->paragraphNodes()) out.push_back(paragraphText(p).text);
  return out;
}

void TextDocument::addParagraph(std::string_view utf8, bool atStart) {
  pugi::xml_node body = m->body();
  std::string_view bodyName = body.name();
  const std::string prefix(bodyName.substr(0, bodyName.size() - 4));  // "w:" of "w:body"
  // The section properties stay the last child of the body.
  pugi::xml_node sect = childByLocalName(body, "sectPr");
  pugi::xml_node p = atStart ? body.prepend_child((prefix + "p").c_str())
                     : sect  ? body.insert_child_before((prefix + "p").c_str(), sect)
                             : body.append_child((prefix + "p").c_str());
  pugi::xml_node r = p.append_child((prefix + "r").c_str());
  std::string run;
  // Text is collected until a tab or line break, which need elements of their own: "a", a tab and
  // "b" become a text, a tab element and a second text in one run. The call after the loop writes
  // the tail.
  auto flush = [&] {
    if (run.empty()) return;
    setPieceText(r.append_child((prefix + "t").c_str()), run);
    run.clear();
  };
  for (char c : utf8) {
    if (c == '\t' || c == '\n') {
      flush();
      r.append_child((prefix + (c == '\t' ? "tab" : "br")).c_str());
    } else {
      run += c;
    }
  }
  flush();
}

namespace {

// Where the key stands in a paragraph's text from `from` on, without regard to case (as a word
// processor's search that does not match case finds it). The folding keeps every character's
// byte length, so the position holds in the text as it is.
std::size_t findKey(const std::string& text, std::string_view key, std::size_t from = 0) {
  return kv::toLower(text).find(kv::toLower(key), from);
}

}  // namespace

std::string TextDocument::takeNextKey(KeyPictureSize* size) {
  if (size) *size = {};
  for (pugi::xml_node p : m->paragraphNodes()) {
    ParagraphText pt = paragraphText(p);
    std::size_t s = pt.text.find("#+");
    if (s == std::string::npos) continue;
    // Searching from s + 2 keeps the "+" of the opening marker from serving the closing one too,
    // so "#+#" counts as unclosed.
    std::size_t close = pt.text.find("+#", s + 2);
    std::size_t e = close == std::string::npos ? s + 2 : close + 2;
    std::string key = pt.text.substr(s, e - s);
    // With the limit at 35 the longest key has 34 characters, 30 of them between the markers. A
    // longer one ends the search here, so an empty result means either no key left or one that is
    // too long.
    if (characterCount(key) >= kMaxKeyLength) return {};
    replaceRange(pt, s, e, {});
    if (size) *size = parseKeyPictureSize(key);
    return key;
  }
  return {};
}

int TextDocument::replaceKey(std::string_view key, std::string_view utf8, int limit) {
  if (key.empty()) return 0;
  int count = 0;
  for (pugi::xml_node p : m->paragraphNodes()) {
    std::size_t from = 0;
    for (;;) {
      if (limit >= 0 && count >= limit) return count;
      ParagraphText pt = paragraphText(p);
      std::size_t s = findKey(pt.text, key, from);
      if (s == std::string::npos) break;
      replaceRange(pt, s, s + key.size(), utf8);
      // Going on behind the new text keeps a replacement that contains the key, such as "A" by
      // "A1", from being replaced again without end.
      from = s + utf8.size();
      ++count;
    }
  }
  return count;
}

namespace {

const char* pictureContentType(std::string_view ext) {
  if (ext == "png") return "image/png";
  if (ext == "gif") return "image/gif";
  if (ext == "jpg" || ext == "jpeg") return "image/jpeg";
  if (ext == "bmp") return "image/bmp";
  if (ext == "tif" || ext == "tiff") return "image/tiff";
  return nullptr;
}

// The relationships part of a package part: "word/document.xml" -> "word/_rels/document.xml.rels".
std::string RelationshipsPartOf(const std::string& part) {
  const std::size_t slash = part.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
  return folder + "_rels/" + part.substr(slash == std::string::npos ? 0 : slash + 1) + ".rels";
}

// The index of the entry, added with `initial` when missing (indices stay valid when the list
// grows, references would not).
std::size_t EntryOrNew(std::vector<ZipEntry>& entries, const std::string& name, const char* initial) {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].name == name) return i;
  entries.push_back({name, initial});
  return entries.size() - 1;
}

std::string SavedXml(const pugi::xml_document& d) {
  std::ostringstream xml;
  d.save(xml, "", pugi::format_raw);
  return xml.str();
}

}  // namespace

bool TextDocument::insertPictureAtKey(std::string_view key, std::string_view png, double widthMm,
                                      double heightMm) {
  if (key.empty() || png.empty()) return false;
  for (pugi::xml_node p : m->paragraphNodes()) {
    ParagraphText pt = paragraphText(p);
    const std::size_t s = findKey(pt.text, key);
    if (s == std::string::npos) continue;

    // The picture's part, its content type and its relationship from the document part.
    int number = 1;
    while (findEntry(m->entries, "word/media/kvpicture" + std::to_string(number) + ".png")) ++number;
    const std::string media = "kvpicture" + std::to_string(number) + ".png";
    const std::string id = "rIdKvPicture" + std::to_string(number);
    pugi::xml_document types;
    const std::size_t typesEntry = EntryOrNew(m->entries, "[Content_Types].xml", kNewContentTypes);
    // load_buffer() copies the bytes, so the reference is needed only there. It must not be used
    // further down, where EntryOrNew() may grow the list and move the entries.
    const std::string& typesBytes = m->entries[typesEntry].bytes;
    if (!types.load_buffer(typesBytes.data(), typesBytes.size())) return false;
    pugi::xml_node typesRoot = childByLocalName(types, "Types");
    bool hasPng = false;
    for (pugi::xml_node d : typesRoot.children())
      if (localName(d) == "Default" && std::string_view(d.attribute("Extension").value()) == "png") hasPng = true;
    if (!hasPng) {
      pugi::xml_node d = typesRoot.prepend_child("Default");
      d.append_attribute("Extension") = "png";
      d.append_attribute("ContentType") = "image/png";
    }
    pugi::xml_document rels;
    const std::size_t relsEntry = EntryOrNew(
        m->entries, RelationshipsPartOf(m->documentPart),
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>");
    const std::string& relsBytes = m->entries[relsEntry].bytes;
    if (!rels.load_buffer(relsBytes.data(), relsBytes.size())) return false;
    pugi::xml_node rel = childByLocalName(rels, "Relationships").append_child("Relationship");
    rel.append_attribute("Id") = id.c_str();
    rel.append_attribute("Type") = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
    const std::string partFolder = m->documentPart.substr(0, m->documentPart.find_last_of('/') + 1);
    // A relative target is resolved from the document part's folder, but the picture always goes
    // to word/media. For "word/document.xml" the target is "media/kvpicture1.png", for
    // "doc/main.xml" it is "/word/media/kvpicture1.png".
    rel.append_attribute("Target") = (partFolder == "word/" ? "media/" + media : "/word/media/" + media).c_str();
    // Both parts have been parsed by now, so an unreadable one has returned before an existing
    // entry was overwritten or the key was touched.
    m->entries[typesEntry].bytes = SavedXml(types);
    m->entries[relsEntry].bytes = SavedXml(rels);
    m->entries.push_back({"word/media/" + media, std::string(png)});

    replaceRange(pt, s, s + key.size(), {});
    const std::string_view name = p.name();
    const std::string prefix(name.substr(0, name.size() - 1));  // "w:" of "w:p"
    // 36000 EMU per millimetre.
    const long long cx = static_cast<long long>(std::max(1.0, widthMm) * 36000.0);
    const long long cy = static_cast<long long>(std::max(1.0, heightMm) * 36000.0);
    const std::string n = std::to_string(number + 1000);
    const std::string drawing =
        "<wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\" "
        "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\">"
        "<wp:extent cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"/>"
        "<wp:docPr id=\"" + n + "\" name=\"Picture " + n + "\"/>"
        "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
        "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
        "<pic:pic xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
        "<pic:nvPicPr><pic:cNvPr id=\"" + n + "\" name=\"" + media + "\"/><pic:cNvPicPr/></pic:nvPicPr>"
        "<pic:blipFill><a:blip r:embed=\"" + id + "\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"/>"
        "<a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
        "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" + std::to_string(cx) + "\" cy=\"" +
        std::to_string(cy) + "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr>"
        "</pic:pic></a:graphicData></a:graphic></wp:inline>";
    pugi::xml_document fragment;
    if (!fragment.load_string(drawing.c_str())) return false;
    // Appended to the paragraph, so text that stood after the key comes before the picture.
    pugi::xml_node run = p.append_child((prefix + "r").c_str());
    run.append_child((prefix + "drawing").c_str()).append_copy(fragment.first_child());
    return true;
  }
  return false;
}

bool TextDocument::replaceKeyByPicture(std::string_view key, std::string_view bytes, std::string_view extension,
                                       int widthPx, int heightPx) {
  const std::string ext = kv::toLower(extension);
  const char* type = pictureContentType(ext);
  if (key.empty() || !type) return false;
  pugi::xml_node paragraph;
  pugi::xml_node keyRun;
  for (pugi::xml_node p : m->paragraphNodes()) {
    ParagraphText pt = paragraphText(p);
    const std::size_t s = findKey(pt.text, key);
    if (s == std::string::npos) continue;
    // The run has to be found before replaceRange(), while the offsets still hold; the test picks
    // the same piece that replaceRange() starts with. The run stays in place even when its text
    // becomes empty, so it can anchor the picture.
    for (const Piece& piece : pt.pieces)
      if (piece.start + piece.length > s || (piece.length == 0 && piece.start == s)) {
        keyRun = piece.t.parent();
        break;
      }
    replaceRange(pt, s, s + key.size(), {});
    paragraph = p;
    break;
  }
  if (!paragraph) return false;

  // The picture's part, its relationship from the document and the content type of its kind.
  int n = 1;
  auto taken = [&](int k) { return findEntry(m->entries, "word/media/image" + std::to_string(k) + "." + ext) != nullptr; };
  while (taken(n)) ++n;
  const std::string media = "media/image" + std::to_string(n) + "." + ext;
  m->entries.push_back({"word/" + media, std::string(bytes)});

  pugi::xml_document rels;
  // relsEntry points into the list, so it has to be finished with before the next EntryOrNew(),
  // which may append an entry and move the others. For the same reason the picture is added above
  // and not in between.
  ZipEntry& relsEntry = m->entries[EntryOrNew(m->entries, RelationshipsPartOf(m->documentPart),
                                 "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                                 "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>")];
  if (!rels.load_buffer(relsEntry.bytes.data(), relsEntry.bytes.size(), kParse)) return false;
  pugi::xml_node list = childByLocalName(rels, "Relationships");
  std::string id;
  // The id is searched separately from n, since a PNG and a GIF can both be number 1, while
  // relationship ids must differ within the part.
  for (int k = 1; id.empty(); ++k) {
    const std::string candidate = "rIdPic" + std::to_string(k);
    bool used = false;
    for (pugi::xml_node r : list.children())
      if (candidate == r.attribute("Id").value()) used = true;
    if (!used) id = candidate;
  }
  pugi::xml_node rel = list.append_child("Relationship");
  rel.append_attribute("Id") = id.c_str();
  rel.append_attribute("Type") = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
  rel.append_attribute("Target") = media.c_str();
  relsEntry.bytes = SavedXml(rels);

  pugi::xml_document types;
  ZipEntry& typesEntry = m->entries[EntryOrNew(m->entries, "[Content_Types].xml", kNewContentTypes)];
  if (!types.load_buffer(typesEntry.bytes.data(), typesEntry.bytes.size(), kParse)) return false;
  pugi::xml_node typeList = childByLocalName(types, "Types");
  bool known = false;
  for (pugi::xml_node d : typeList.children())
    if (localName(d) == "Default" && kv::toLower(d.attribute("Extension").value()) == ext) known = true;
  if (!known) {
    pugi::xml_node d = typeList.prepend_child("Default");
    d.append_attribute("Extension") = ext.c_str();
    d.append_attribute("ContentType") = type;
  }
  typesEntry.bytes = SavedXml(types);

  // An inline drawing in a run of its own after the key's run; its namespaces are declared on
  // it, so the document's root needs none of them.
  std::string_view pName = paragraph.name();
  const std::string prefix(pName.substr(0, pName.size() - 1));  // "w:" of "w:p"
  // A key inside a hyperlink has a run that is no direct child of the paragraph, and
  // insert_child_after() accepts only direct children; the picture then goes to the paragraph's
  // end.
  pugi::xml_node run = keyRun && keyRun.parent() == paragraph
                           ? paragraph.insert_child_after((prefix + "r").c_str(), keyRun)
                           : paragraph.append_child((prefix + "r").c_str());
  // 9525 EMU are one pixel at 96 per inch (914400 / 96), so 200 pixels give 1905000. Widening
  // before the multiplication keeps large sizes from overflowing int.
  const long long cx = static_cast<long long>(std::max(1, widthPx)) * 9525;
  const long long cy = static_cast<long long>(std::max(1, heightPx)) * 9525;
  const std::string xml =
      "<w:drawing xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
      "<wp:inline xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\">"
      "<wp:extent cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"/>"
      "<wp:docPr id=\"" + std::to_string(1000 + n) + "\" name=\"Bild " + std::to_string(n) + "\"/>"
      "<a:graphic xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
      "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
      "<pic:pic xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
      "<pic:nvPicPr><pic:cNvPr id=\"" + std::to_string(n) + "\" name=\"image" + std::to_string(n) + "." + ext + "\"/>"
      "<pic:cNvPicPr/></pic:nvPicPr>"
      "<pic:blipFill><a:blip xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" r:embed=\"" + id + "\"/>"
      "<a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
      "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" + std::to_string(cx) + "\" cy=\"" + std::to_string(cy) + "\"/></a:xfrm>"
      "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr>"
      "</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing>";
  pugi::xml_document drawing;
  if (!drawing.load_buffer(xml.data(), xml.size())) return false;
  pugi::xml_node placed = run.append_copy(drawing.first_child());
  // The w namespace is the document's; the copy keeps the prefix of its paragraph.
  placed.remove_attribute("xmlns:w");
  placed.set_name((prefix + "drawing").c_str());
  return true;
}

namespace {

// The body's content: every element but its closing section properties.
std::vector<pugi::xml_node> bodyContent(pugi::xml_node body) {
  // Only a sectPr directly under the body is left out; one held in a paragraph's properties is
  // copied along with that paragraph.
  std::vector<pugi::xml_node> content;
  for (pugi::xml_node c = body.first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && localName(c) != "sectPr") content.push_back(c);
  return content;
}

}  // namespace

void TextDocument::replicateBody(int times) {
  pugi::xml_node body = m->body();
  // Listed once before the loop, so copies are not copied again. The original counts towards
  // times: 3 adds two copies, 1 or less adds none. Placing each node right before the section
  // properties keeps the order, A B becoming A B A B.
  const std::vector<pugi::xml_node> content = bodyContent(body);
  pugi::xml_node sect = childByLocalName(body, "sectPr");
  for (int k = 1; k < times; ++k)
    for (pugi::xml_node c : content) {
      if (sect) body.insert_copy_before(c, sect);
      else body.append_copy(c);
    }
}

double TextDocument::printableWidthMm() const {
  // The page of the body's own section properties: its width less the left and right margins
  // (twips, 56.7 to the millimetre). Without them an A4 page with 25 mm margins.
  pugi::xml_node sect = childByLocalName(m->body(), "sectPr");
  pugi::xml_node size = childByLocalName(sect, "pgSz");
  pugi::xml_node margins = childByLocalName(sect, "pgMar");
  // -1 marks a missing attribute, which a margin of 0 must not be taken for. The name has to match
  // whole or after a colon, so "w" finds "w:w" but not a longer name that merely ends in w.
  auto twips = [](pugi::xml_node n, const char* name) {
    for (pugi::xml_attribute a : n.attributes()) {
      std::string_view an = a.name();
      if (an.size() >= std::strlen(name) && an.substr(an.size() - std::strlen(name)) == name &&
          (an.size() == std::strlen(name) || an[an.size() - std::strlen(name) - 1] == ':'))
        return a.as_double();
    }
    return -1.0;
  };
  const double width = twips(size, "w"), left = twips(margins, "left"), right = twips(margins, "right");
  // Margins that use up the whole page also lead to the fallback, so the result is always
  // positive.
  if (width <= 0.0 || left < 0.0 || right < 0.0 || width - left - right <= 0.0) return 160.0;
  // The page of a new document gives 11906 - 1417 - 1417 = 9072 twips, or 160.02 mm.
  return (width - left - right) / 1440.0 * 25.4;
}

int TextDocument::countText(std::string_view text) const {
  // An empty text would match without moving on, and the loop below would not end.
  if (text.empty()) return 0;
  int count = 0;
  for (pugi::xml_node p : m->paragraphNodes()) {
    const std::string t = paragraphText(p).text;
    // Matches do not overlap, so "aa" occurs twice in "aaaa"; replaceKey() without a limit counts
    // the same way.
    for (std::size_t at = findKey(t, text); at != std::string::npos; at = findKey(t, text, at + text.size()))
      ++count;
  }
  return count;
}

// Unlike times in replicateBody(), copies does not include the original: 2 turns A into A, break,
// A, break, A.
void TextDocument::appendCopiesAfterPageBreak(int copies) {
  pugi::xml_node body = m->body();
  const std::vector<pugi::xml_node> content = bodyContent(body);
  std::string_view bodyName = body.name();
  const std::string prefix(bodyName.substr(0, bodyName.size() - 4));  // "w:" of "w:body"
  pugi::xml_node sect = childByLocalName(body, "sectPr");
  auto place = [&](pugi::xml_node n) { return sect ? body.insert_copy_before(n, sect) : body.append_copy(n); };
  for (int k = 0; k < copies; ++k) {
    pugi::xml_document breakDoc;
    pugi::xml_node p = breakDoc.append_child((prefix + "p").c_str());
    p.append_child((prefix + "r").c_str()).append_child((prefix + "br").c_str()).append_attribute((prefix + "type").c_str()) = "page";
    place(p);
    for (pugi::xml_node c : content) place(c);
  }
}

}  // namespace kv::office
