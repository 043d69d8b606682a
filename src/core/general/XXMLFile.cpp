/*
 * Parses XML text into a tree of nodes, lets callers search and edit the tree by node or by
 * backslash-separated path, and writes it back. A pseudo root holds the top-level nodes and is not
 * written itself. Parent elements own their children, so removing a node, clearing or parsing
 * again ends the life of every pointer into that part. The entity table steers both directions:
 * raw() selects how values are decoded and escaped, so a file should be read in the same mode in
 * which it was written.
 */
#include "core/general/XXMLFile.h"
#include "core/general/XmlEscape.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "platform/AtomicFile.h"
#include "platform/Format.h"
#include "platform/Text.h"

namespace {

// WriteToString refuses a tree whose root has another name, so renaming the root makes the
// document impossible to save.
constexpr const char* kRootName = "?root?";

bool IsBlank(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

// Skips blanks, counting line feeds; true while pos is still inside the content.
bool SkipWhitespace(const std::string& content, std::size_t& pos, int& line) {
  while (pos < content.size() && IsBlank(content[pos])) {
    if (content[pos] == '\n') ++line;
    ++pos;
  }
  return pos < content.size();
}

std::size_t FindOneOf(const std::string& content, std::size_t start, const char* set) {
  if (start >= content.size()) return std::string::npos;
  return content.find_first_of(set, start);
}

int CountChar(std::string_view text, char c) {
  int n = 0;
  for (char x : text) n += (x == c);
  return n;
}

// A copy with tab, LF and CR as blanks and runs of blanks collapsed: empty or " " means the
// text is only layout.
bool IsLayoutOnly(std::string_view text) {
  std::size_t nonBlank = 0;
  bool lastBlank = false;
  std::size_t len = 0;
  for (char c : text) {
    bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (blank) {
      if (!lastBlank) ++len;
      lastBlank = true;
    } else {
      ++len;
      ++nonBlank;
      lastBlank = false;
    }
  }
  // Both the parser and the writer drop such texts, so indentation does not pile up in the tree.
  // "\n  " collapses to one blank and counts as layout; a single other character makes the text
  // content.
  return nonBlank == 0 && len <= 1;
}

// Encodes one code point as one to four bytes: 0xE9 gives 0xC3 0xA9. The caller has already ruled
// out surrogates and values above 0x10FFFF.
void AppendUtf8(std::string& out, unsigned long cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// The five entities every XML reader knows and character references; the length consumed at
// `pos` (0 when nothing decodable starts there).
std::size_t DecodeStandardAt(std::string_view s, std::size_t pos, std::string& out) {
  static const struct {
    const char* entity;
    char c;
  } kNamed[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string_view rest = s.substr(pos);
  for (const auto& e : kNamed) {
    if (rest.substr(0, std::strlen(e.entity)) == e.entity) {
      out += e.c;
      return std::strlen(e.entity);
    }
  }
  // Callers have checked that rest[0] is '&'. Four characters are the shortest reference, as in
  // "&#9;", and make rest[2] readable.
  if (rest.size() >= 4 && rest[1] == '#') {
    std::size_t i = 2;
    int base = 10;
    if (rest[i] == 'x' || rest[i] == 'X') {
      base = 16;
      ++i;
    }
    std::size_t digitsStart = i;
    unsigned long cp = 0;
    // Eight digits at most keep cp within 32 bits even in base 16. A ninth digit then stands where
    // the semicolon is expected, and the reference stays plain text.
    while (i < rest.size() && i - digitsStart < 8) {
      char c = rest[i];
      int d = (c >= '0' && c <= '9') ? c - '0'
              : (base == 16 && c >= 'a' && c <= 'f') ? c - 'a' + 10
              : (base == 16 && c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                      : -1;
      if (d < 0) break;
      cp = cp * base + d;
      ++i;
    }
    // Zero, surrogates and values beyond Unicode are not decoded. For "&#x41;" cp is 4 * 16 + 1 =
    // 65, 'A' is appended and 6 characters count as consumed.
    if (i > digitsStart && i < rest.size() && rest[i] == ';' && cp > 0 && cp <= 0x10FFFF &&
        !(cp >= 0xD800 && cp <= 0xDFFF)) {
      AppendUtf8(out, cp);
      return i + 1;
    }
  }
  return 0;
}

// Works in one pass, so "&amp;lt;" becomes "&lt;" and not "<". An ampersand that starts nothing
// known is copied as it is.
std::string DecodeStandard(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == '&') {
      std::size_t used = DecodeStandardAt(s, i, out);
      if (used) {
        i += used;
        continue;
      }
    }
    out += s[i++];
  }
  return out;
}

// Text content: what would end the text or start markup.
std::string EscapeText(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\r': out += "&#13;"; break;  // other readers would turn a bare CR into LF
      default: out += c;
    }
  }
  return out;
}

// Attribute values: also the quote, and the blanks other readers normalise. A backslash just
// before the closing quote is written as a reference, because older readers take
// backslash-quote as an escaped quote.
std::string EscapeAttribute(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\t': out += "&#9;"; break;
      case '\n': out += "&#10;"; break;
      case '\r': out += "&#13;"; break;
      default: out += c;
    }
  }
  if (!out.empty() && out.back() == '\\') {
    out.pop_back();
    out += "&#92;";
  }
  return out;
}

// Comments may hold neither "--" nor end with "-"; such hyphens (and "&", so that the
// reference reads back) are written as references. Ordinary comments stay byte for byte.
std::string EscapeComment(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '&') {
      out += "&amp;";
    } else if (c == '-' && (i + 1 == s.size() || s[i + 1] == '-')) {
      out += "&#45;";
    } else {
      out += c;
    }
  }
  return out;
}

// With the entity table cleared (the program's own files) values go to the file as they are
// held, as every installation writes them; only what would make the file unreadable is
// escaped, and only that is decoded again: "<" in a text, a quote in an attribute value (the
// reader's backslash-quote), a backslash ending a value, and hyphens that would end a comment.
std::string RawText(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == '<') out += "&lt;";
    else out += c;
  }
  return out;
}

std::string RawAttribute(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    // The value a"b is written as a\"b, which the attribute reader turns back into a quote.
    if (c == '"') out += "\\\"";
    else out += c;
  }
  if (!out.empty() && out.back() == '\\') {
    out.pop_back();
    out += "&#92;";
  }
  return out;
}

std::string RawComment(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Only a hyphen followed by another one or by the end is replaced: "a--b" becomes "a&#45;-b".
    // Ampersands stay bare, because in raw mode the parser turns back nothing but "&#45;".
    if (s[i] == '-' && (i + 1 == s.size() || s[i + 1] == '-')) out += "&#45;";
    else out += s[i];
  }
  return out;
}

// Every occurrence of `what` in `s` replaced by `by`.
std::string ReplaceAll(std::string s, std::string_view what, std::string_view by) {
  // The search goes on behind the inserted text, so the loop ends even when `by` contains `what`.
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + by.size()))
    s.replace(at, what.size(), by);
  return s;
}

// Counterpart of the ending that RawAttribute writes. Only the last five characters are looked at;
// the same reference further inside a value stays as it stands.
std::string ReadRawAttribute(std::string value) {
  if (value.size() >= 5 && value.compare(value.size() - 5, 5, "&#92;") == 0) value.replace(value.size() - 5, 5, "\\");
  return value;
}

void StartLine(std::string& out, int depth) {
  // The first node gets no line feed before it, so the output does not open with an empty line.
  // Nodes are indented by one blank per level.
  if (!out.empty()) out += '\n';
  out.append(static_cast<std::size_t>(depth), ' ');
}

void WriteAttribute(std::string& out, const std::string& name, const std::string& value, bool raw) {
  out += ' ';
  out += name;
  out += "=\"";
  out += raw ? RawAttribute(value) : EscapeAttribute(value);
  out += '"';
}

void WriteAttributes(std::string& out, const CXXMLFile::AttributeMap& attributes, bool raw) {
  for (const auto& [name, value] : attributes) WriteAttribute(out, name, value, raw);
}

// Other XML readers refuse a declaration whose pseudo-attributes are not in the order "version",
// "encoding", "standalone"; the attribute map keeps them by name, which puts "encoding" first
// in every declaration read from a file and written again.
void WriteDeclarationAttributes(std::string& out, const CXXMLFile::AttributeMap& attributes, bool raw) {
  static constexpr const char* kOrder[] = {"version", "encoding", "standalone"};
  for (const char* name : kOrder)
    if (auto it = attributes.find(name); it != attributes.end()) WriteAttribute(out, it->first, it->second, raw);
  // All other attributes follow in the map's own order.
  for (const auto& [name, value] : attributes)
    if (std::find(std::begin(kOrder), std::end(kOrder), name) == std::end(kOrder))
      WriteAttribute(out, name, value, raw);
}

std::string NormalizePath(std::string_view path) {
  std::string p(path);
  for (int round = 0; round < 2; ++round) {
    p = kv::trim(p);
    std::size_t b = p.find_first_not_of('\\');
    if (b == std::string::npos) {
      p.clear();
    } else {
      std::size_t e = p.find_last_not_of('\\');
      p = p.substr(b, e - b + 1);
    }
  }
  p += '\\';
  return p;
}

}  // namespace

std::string EscapeXmlText(std::string_view s) { return EscapeText(s); }

// Children are held by plain pointers and belong to this element, so deleting it frees the whole
// subtree. A node must therefore be taken out of `children` before it is deleted on its own.
CXXMLFile::CElement::~CElement() {
  for (CElementPart* child : children) delete child;
  children.clear();
}

CXXMLFile::CXXMLFile() {
  // Clear also empties the entity table, so the standard entities have to be entered after it.
  Clear();
  InitEntities();
}

CXXMLFile::~CXXMLFile() = default;

// The empty-element names go as well: from then on "<br>" opens an element that needs its closing
// tag.
void CXXMLFile::ClearEntities() {
  m_entities.clear();
  m_emptyElements.clear();
}

void CXXMLFile::InitEntities() {
  AddEntity("&lt;", "<");
  AddEntity("&gt;", ">");
  AddEntity("&quot;", "\"");
  AddEntity("&nbsp;", " ");
  AddEntity("&apos;", "'");
  AddEntity("&amp;", "&");
  AddEmptyElementName("br");
}

void CXXMLFile::AddEntity(std::string_view entity, std::string_view character) {
  m_entities[std::string(entity)] = std::string(character);
}

void CXXMLFile::AddEmptyElementName(std::string_view name) {
  // Stored and looked up in lower case, so "<BR>" matches "br". Closing tags and child searches
  // compare names exactly.
  m_emptyElements[kv::toLower(name)] = std::string();
}

bool CXXMLFile::isEmptyElementName(std::string_view name) const {
  return m_emptyElements.count(kv::toLower(name)) != 0;
}

void CXXMLFile::DecodeEntities(std::string& text) const {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [entity, character] : m_entities) {
      // An empty entity would match at every position without moving i, and the loop would never
      // end.
      if (!entity.empty() && text.compare(i, entity.size(), entity) == 0) {
        out += character;
        i += entity.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[i++];
  }
  text.swap(out);
}

// Replaces each character sequence of the table by its entity in one pass. Text that is already
// encoded is encoded again: with the standard table "&lt;" becomes "&amp;lt;".
void CXXMLFile::EncodeEntities(std::string& text) const {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [entity, character] : m_entities) {
      // An empty replacement text is skipped, since it would match everywhere without advancing.
      if (!character.empty() && text.compare(i, character.size(), character) == 0) {
        out += entity;
        i += character.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[i++];
  }
  text.swap(out);
}

// Text runs: the document's own entity table first, then what every XML reader decodes, in
// one pass so that a replaced entity is never decoded again.
void CXXMLFile::decodeText(std::string& text) const {
  // Nothing can be decoded without an ampersand, so most plain runs return here unchanged.
  if (text.find('&') == std::string::npos) return;
  if (raw()) {
    // RawText writes no other reference, so any other ampersand sequence is the value itself and
    // must stay.
    text = ReplaceAll(std::move(text), "&lt;", "<");
    return;
  }
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '&') {
      bool replaced = false;
      for (const auto& [entity, character] : m_entities) {
        if (!entity.empty() && text.compare(i, entity.size(), entity) == 0) {
          out += character;
          i += entity.size();
          replaced = true;
          break;
        }
      }
      if (replaced) continue;
      std::size_t used = DecodeStandardAt(text, i, out);
      if (used) {
        i += used;
        continue;
      }
    }
    out += text[i++];
  }
  text.swap(out);
}

// ---------------------------------------------------------------- parser

bool CXXMLFile::Parse() {
  messages.clear();
  // The old tree is dropped before the file is read. After a failure the document holds an empty
  // root or the part parsed up to the error, not its former content. The entity table is left
  // alone and decides how the new file is decoded.
  m_root = std::make_unique<CElement>();
  m_root->name = kRootName;
  std::string content;
  if (!kv::readWholeFile(std::filesystem::path(m_fileName), content)) {
    messages.push_back("Error: File not found.");
    return false;
  }
  std::size_t zero = content.find('\0');
  // The content ends at the first zero byte; whatever follows is ignored.
  if (zero != std::string::npos) content.resize(zero);
  // Texts in the tree use LF alone; WriteToString turns it back into CR LF.
  content = kv::replaceAll(std::move(content), "\r\n", "\n");
  return parseContent(content);
}

bool CXXMLFile::parseContent(std::string& content) {
  // The element that receives the next node. It becomes null when a closing tag ends the pseudo
  // root, which is why the branches below test it.
  CElement* current = m_root.get();
  int line = 1;
  std::size_t pos = 0;
  const std::size_t end = content.size();
  // A warning leaves parsing running and the result can still be true, so a caller must not take a
  // non-empty message list for a failure.
  auto warn = [&](const char* text) { messages.push_back(kv::format("Warning at line %d", line) + text); };
  auto fail = [&](const char* text) {
    messages.push_back(kv::format("Error at line %d", line) + text);
    return false;
  };
  // Reads one name="value" pair into `attributes`; false after an error message.
  auto readAttribute = [&](AttributeMap& attributes) {
    // The name is whatever stands before the equals sign and quote. Blanks before the equals sign
    // are trimmed away; a blank between it and the quote is not part of the accepted form.
    std::size_t eq = content.find("=\"", pos);
    if (eq == std::string::npos) return fail(": Unspected value form.");
    std::string name = kv::trim(std::string_view(content).substr(pos, eq - pos));
    std::string value;
    std::size_t i = eq + 2;
    for (;;) {
      if (i >= end) return fail(": Unspected EOF.");
      char c = content[i];
      // Applies in both modes. Without the writers' special treatment of a final backslash, a
      // value ending in one would swallow its closing quote here.
      if (c == '\\' && i + 1 < end && content[i + 1] == '"') {
        value += '"';
        i += 2;
      } else if (c == '"') {
        break;
      } else {
        value += c;
        ++i;
      }
    }
    pos = i + 1;
    // Decoding comes after the closing quote was found, so "&quot;" cannot end the value early.
    // When a name occurs twice, the later value replaces the earlier one.
    attributes[name] = raw() ? ReadRawAttribute(std::move(value)) : DecodeStandard(value);
    return true;
  };

  for (;;) {
    if (pos >= end) return true;
    std::size_t lt = content.find('<', pos);
    if (lt == std::string::npos) {
      // A line feed after the last tag ends up here too, so this warning is normal for a file that
      // ends with one.
      warn(": There's some text before EOF, ignoring.");
      return true;
    }
    std::string run = content.substr(pos, lt - pos);
    // Counted before decoding, because a reference such as "&#10;" would add a line feed that the
    // file does not have. The count is added to `line` only after the warning, which thus names
    // the line where the run begins.
    int runLines = CountChar(run, '\n');
    decodeText(run);
    if (!run.empty()) {
      if (current) {
        // Text with content is stored whole, including the blanks and line feeds around it.
        if (!IsLayoutOnly(run)) AddText(current, run);
      } else {
        warn(": No tag active but text found, must be at the start, ignoring.");
      }
    }
    line += runLines;
    pos = lt + 1;
    if (pos >= end) return fail(": Tag started buf EOF found.");

    if (content.compare(pos, 3, "!--") == 0) {
      // The search starts behind the opening "!--", so its hyphens cannot serve as part of the end
      // mark.
      std::size_t close = content.find("-->", pos + 3);
      if (close == std::string::npos) return fail(": Comment tag unclosed.");
      std::string text = content.substr(pos + 3, close - pos - 3);
      if (current) {
        // Each mode undoes its own writer: raw files hold only the hyphen reference, the others
        // also hold "&amp;".
        AddComment(current, raw() ? ReplaceAll(text, "&#45;", "-") : DecodeStandard(text));
        line += CountChar(text, '\n');
      } else {
        warn(": No tag active but text found, ignoring.");
      }
      pos = close + 3;
      continue;
    }

    if (content[pos] == '?') {
      if (content.find("?>", pos + 2) == std::string::npos || pos + 2 > end)
        return fail(": Tag <? unclosed.");
      if (!current) {
        warn(": No tag active but text found, ignoring.");
        pos += 1;
        continue;
      }
      pos += 1;
      if (!SkipWhitespace(content, pos, line)) return fail(": Unspected EOF.");
      std::size_t nameEnd = FindOneOf(content, pos, " \t\r\n>");
      if (nameEnd == std::string::npos) return fail(": Unspected EOF.");
      // In "<?xml?>" the search stops at '>', and stepping back leaves the name "xml" and puts the
      // position on "?>", which the loop below expects.
      if (nameEnd > 0 && content[nameEnd - 1] == '?' && content[nameEnd] == '>') --nameEnd;
      // When '>' directly follows "<?", the step back lands before the name's start; without this
      // line the length nameEnd - pos would wrap.
      if (nameEnd < pos) nameEnd = pos;
      // `current` is an element here, so a node is returned and can be used without a test. It
      // does not become `current`, since an instruction has no children.
      CProcInstr* pi = AddProcInstr(current, std::string_view(content).substr(pos, nameEnd - pos));
      pos = nameEnd;
      for (;;) {
        if (!SkipWhitespace(content, pos, line)) return fail(": Unspected EOF.");
        if (content.compare(pos, 2, "?>") == 0) {
          pos += 2;
          break;
        }
        if (!readAttribute(pi->attributes)) return false;
      }
      continue;
    }

    if (content[pos] == '/') {
      std::size_t gt = content.find('>', pos);
      if (gt == std::string::npos) return fail(": Tag unclosed.");
      std::string name = kv::trim(std::string_view(content).substr(pos + 1, gt - pos - 1));
      if (!current) return fail(": Closing tag when no tag???.");
      // Names must match exactly, including case. Overlapping elements such as "<a><b></a>" end
      // the parse here.
      if (name != current->name) return fail(": Closing tag differs from open tag.");
      // Closing the pseudo root sets this to null, because the root has no parent.
      current = current->parent;
      pos = gt + 1;
      continue;
    }

    // Start tag. After the pseudo root itself was closed, a new tag opens below it again.
    if (!current) current = m_root.get();
    if (!SkipWhitespace(content, pos, line)) return fail(": Unspected EOF.");
    std::size_t nameEnd = FindOneOf(content, pos, " \t\r\n>");
    if (nameEnd == std::string::npos) return fail(": Unspected EOF.");
    // For "<a/>" the search stops at '>', so one step back keeps the slash out of the name and
    // leaves "/>" for the loop below.
    if (nameEnd > pos && content[nameEnd - 1] == '/' && content[nameEnd] == '>') --nameEnd;
    CElement* element = AddElement(current, std::string_view(content).substr(pos, nameEnd - pos));
    // From here on texts, comments and tags go below the new element until it is closed.
    current = element;
    pos = nameEnd;
    for (;;) {
      if (!SkipWhitespace(content, pos, line)) return fail(": Unspected EOF.");
      if (content.compare(pos, 2, "/>") == 0) {
        pos += 2;
        current = current->parent;
        break;
      }
      if (content[pos] == '>') {
        pos += 1;
        // An element such as "<br>" is complete at once. A later "</br>" would be compared with
        // the parent's name and reported as an error.
        if (isEmptyElementName(current->name)) current = current->parent;
        break;
      }
      if (!readAttribute(element->attributes)) return false;
    }
  }
}

// ---------------------------------------------------------------- writer

bool CXXMLFile::WriteToString(std::string& out) {
  messages.clear();
  // Emptied before the checks, so the caller gets an empty string, not old content, when false is
  // returned.
  out.clear();
  if (!m_root) {
    messages.push_back("Error: NULL tree.");
    return false;
  }
  if (m_root->type != kElement) {
    messages.push_back("Error: tree root is not an Element.");
    return false;
  }
  if (m_root->name != kRootName) {
    messages.push_back("Error: tree root is not named ?root?");
    return false;
  }
  std::string text;
  // Writing starts with the root's children at depth 0, which keeps the pseudo root out of the
  // file.
  for (const CElementPart* child : m_root->children) writeNode(text, child, 0, false);
  // Done once over the finished text, so line feeds inside values are converted along with those
  // between nodes.
  out = kv::replaceAll(std::move(text), "\n", "\r\n");
  return true;
}

bool CXXMLFile::Save() {
  std::string bytes;
  if (!WriteToString(bytes)) return false;
  // The whole document is built in memory first; a tree that cannot be written leaves the file
  // untouched.
  if (!kv::writeFileAtomically(std::filesystem::path(m_fileName), bytes)) {
    messages.push_back("Error: cannot open '" + m_fileName + "' for writing.");
    return false;
  }
  return true;
}

void CXXMLFile::writeNode(std::string& out, const CElementPart* node, int depth, bool inlineText) {
  switch (node->type) {
    case kElement: {
      const auto* e = static_cast<const CElement*>(node);
      StartLine(out, depth);
      out += '<';
      out += e->name;
      WriteAttributes(out, e->attributes, raw());
      if (e->children.empty()) {
        // Names from the empty-element table are written as "<br>", which the parser accepts as
        // complete; any other childless element needs the slash.
        out += isEmptyElementName(e->name) ? ">" : "/>";
        break;
      }
      out += '>';
      // A lone text stays on the line of its tags, as in "<min>1.5</min>". On a line of its own it
      // would gain line feeds and indentation, and the parser would read them back as part of the
      // value.
      bool childInline = e->children.size() == 1 && e->children.front()->type == kText;
      for (const CElementPart* child : e->children) writeNode(out, child, depth + 1, childInline);
      if (!childInline) StartLine(out, depth);
      out += "</";
      out += e->name;
      out += '>';
      break;
    }
    case kText:
      // A value of blanks only does not survive saving: the element is written as "<a></a>" and is
      // read back without a text.
      if (IsLayoutOnly(node->name)) break;
      if (!inlineText) StartLine(out, depth);
      out += raw() ? RawText(node->name) : EscapeText(node->name);
      break;
    case kComment:
      StartLine(out, depth);
      out += "<!--";
      out += raw() ? RawComment(node->name) : EscapeComment(node->name);
      out += "-->";
      break;
    case kProcInstr: {
      const auto* pi = static_cast<const CProcInstr*>(node);
      StartLine(out, depth);
      out += "<?";
      out += pi->name;
      // The fixed attribute order is only for the declaration; the target must be exactly "xml".
      if (pi->name == "xml")
        WriteDeclarationAttributes(out, pi->attributes, raw());
      else
        WriteAttributes(out, pi->attributes, raw());
      out += "?>";
      break;
    }
  }
}

// ---------------------------------------------------------------- tree building

CXXMLFile::CElement* CXXMLFile::GetRoot() {
  if (!m_root) {
    m_root = std::make_unique<CElement>();
    m_root->name = kRootName;
  }
  return m_root.get();
}

void CXXMLFile::Clear() {
  // The entity table is emptied along with the tree. A caller that needs the standard entities
  // afterwards has to call InitEntities again.
  ClearEntities();
  m_root = std::make_unique<CElement>();
  m_root->name = kRootName;
}

template <class T>
T* CXXMLFile::append(CElementPart* parent, std::unique_ptr<T> node) {
  // Only elements can hold children. On refusal the unique_ptr frees the new node on return, and
  // the caller gets null.
  if (!IsElement(parent)) return nullptr;
  auto* p = static_cast<CElement*>(parent);
  node->parent = p;
  // Ownership passes to the parent's list here; the returned pointer is only for access and must
  // not be deleted by the caller.
  T* raw = node.release();
  p->children.push_back(raw);
  return raw;
}

CXXMLFile::CElement* CXXMLFile::AddElement(CElementPart* parent) {
  return append(parent, std::make_unique<CElement>());
}

CXXMLFile::CElement* CXXMLFile::AddElement(CElementPart* parent, std::string_view name) {
  auto e = std::make_unique<CElement>();
  e->name = name;
  return append(parent, std::move(e));
}

CXXMLFile::CText* CXXMLFile::AddText(CElementPart* parent, std::string_view text) {
  auto t = std::make_unique<CText>();
  t->name = text;
  return append(parent, std::move(t));
}

CXXMLFile::CComment* CXXMLFile::AddComment(CElementPart* parent, std::string_view text) {
  auto c = std::make_unique<CComment>();
  c->name = text;
  return append(parent, std::move(c));
}

CXXMLFile::CProcInstr* CXXMLFile::AddProcInstr(CElementPart* parent, std::string_view target) {
  auto p = std::make_unique<CProcInstr>();
  p->name = target;
  return append(parent, std::move(p));
}

CXXMLFile::CElement* CXXMLFile::AddTextElement(CElementPart* parent, std::string_view name,
                                              std::string_view text) {
  CElement* e = AddElement(parent, name);
  // An empty text still gets a node of its own, so the element is written as "<a></a>" and not as
  // "<a/>".
  if (e) AddText(e, text);
  return e;
}

CXXMLFile::CElement* CXXMLFile::AddTextElement(std::string_view path, std::string_view name,
                                              std::string_view text) {
  // Elements missing along the path are created first.
  return AddTextElement(FindElement(path, true), name, text);
}

CXXMLFile::CElement* CXXMLFile::AddTypedElement(CElementPart* parent, std::string_view name,
                                               std::string_view type) {
  // Adds without looking for an element of the same name, so repeated calls give siblings. An
  // empty type leaves the attribute out.
  if (!parent || name.empty()) return nullptr;
  CElement* e = AddElement(parent, name);
  if (e && !type.empty()) e->attributes["type"] = std::string(type);
  return e;
}

void CXXMLFile::SetName(CElementPart* node, std::string_view name) {
  // In text and comment nodes `name` holds the content, so for those this changes the text and not
  // a name.
  if (node) node->name = name;
}

std::string CXXMLFile::GetName(const CElementPart* node) const { return node ? node->name : std::string(); }

bool CXXMLFile::RemoveElement(CElementPart* element) {
  if (!IsElement(element)) return false;
  // The root is replaced, not deleted, so the document stays usable. Clear empties the entity
  // table too.
  if (element == m_root.get()) {
    Clear();
    return true;
  }
  CElement* parent = element->parent;
  if (parent) {
    auto& c = parent->children;
    for (auto it = c.begin(); it != c.end(); ++it) {
      if (*it == element) {
        // The pointer must leave the parent's list before the delete below, or the parent's
        // destructor would free the node a second time.
        c.erase(it);
        break;
      }
    }
  }
  delete element;
  return true;
}

bool CXXMLFile::removeOfType(CElementPart* element, int type) {
  if (!IsElement(element)) return false;
  auto& c = static_cast<CElement*>(element)->children;
  // Survivors are collected in their old order and swapped in, so the child list holds no freed
  // pointers once the loop is done.
  std::vector<CElementPart*> kept;
  for (CElementPart* child : c) {
    if (child->type == type)
      delete child;
    else
      kept.push_back(child);
  }
  c.swap(kept);
  return true;
}

bool CXXMLFile::RemoveTexts(CElementPart* e) { return removeOfType(e, kText); }
bool CXXMLFile::RemoveComments(CElementPart* e) { return removeOfType(e, kComment); }
bool CXXMLFile::RemoveProcInstrs(CElementPart* e) { return removeOfType(e, kProcInstr); }

// ---------------------------------------------------------------- queries

CXXMLFile::AttributeMap* CXXMLFile::GetAttributes(CElementPart* node) {
  // The pointer leads into the node itself: changes take effect directly, and it is valid only as
  // long as the node lives.
  if (IsElement(node)) return &static_cast<CElement*>(node)->attributes;
  if (IsProcInstr(node)) return &static_cast<CProcInstr*>(node)->attributes;
  return nullptr;
}

bool CXXMLFile::listOfType(CElementPart* element, PartList& list, int type) {
  // Emptied even when false is returned. The list only borrows the nodes, which stay owned by the
  // tree.
  list.clear();
  if (!IsElement(element)) return false;
  for (CElementPart* child : static_cast<CElement*>(element)->children)
    if (type < 0 || child->type == type) list.push_back(child);
  return true;
}

bool CXXMLFile::GetChildren(CElementPart* e, PartList& l) { return listOfType(e, l, -1); }
bool CXXMLFile::GetChildElements(CElementPart* e, PartList& l) { return listOfType(e, l, kElement); }
bool CXXMLFile::GetTexts(CElementPart* e, PartList& l) { return listOfType(e, l, kText); }
bool CXXMLFile::GetComments(CElementPart* e, PartList& l) { return listOfType(e, l, kComment); }
bool CXXMLFile::GetProcInstrs(CElementPart* e, PartList& l) { return listOfType(e, l, kProcInstr); }

CXXMLFile::CElementPart* CXXMLFile::FindPart(int type, CElementPart* element, std::string_view name,
                                             int index) {
  if (!IsElement(element)) return nullptr;
  for (CElementPart* child : static_cast<CElement*>(element)->children) {
    if (child->type != type) continue;
    // Texts have no name to compare, so they are chosen by position alone.
    if (type != kText && child->name != name) continue;
    // The index counts from 0 among the matching children only: with children a, b, a the name "a"
    // and index 1 give the third child. A negative index finds nothing.
    if (index-- == 0) return child;
  }
  return nullptr;
}

CXXMLFile::CElement* CXXMLFile::FindChild(CElementPart* element, std::string_view name, int index) {
  return static_cast<CElement*>(FindPart(kElement, element, name, index));
}

CXXMLFile::CText* CXXMLFile::FindText(CElementPart* element, int index) {
  return static_cast<CText*>(FindPart(kText, element, {}, index));
}

CXXMLFile::CProcInstr* CXXMLFile::FindProcInstr(CElementPart* element, std::string_view target,
                                                int index) {
  return static_cast<CProcInstr*>(FindPart(kProcInstr, element, target, index));
}

CXXMLFile::CElement* CXXMLFile::FindChild(std::string_view path, std::string_view name, int index) {
  // This search by path, like the two after it, creates missing path elements, so a lookup can
  // change the document. GetValue and CountElements leave the tree as it is.
  return FindChild(FindElement(path, true), name, index);
}

CXXMLFile::CText* CXXMLFile::FindText(std::string_view path, int index) {
  return FindText(FindElement(path, true), index);
}

CXXMLFile::CProcInstr* CXXMLFile::FindProcInstr(std::string_view path, std::string_view target,
                                                int index) {
  return FindProcInstr(FindElement(path, true), target, index);
}

CXXMLFile::CElement* CXXMLFile::FindTypedElement(CElementPart* parent, std::string_view name,
                                                std::string_view type) {
  if (!parent || name.empty()) return nullptr;
  // Only the first child of that name is examined. If its type differs, the result is null even
  // when a later sibling would fit.
  CElement* child = FindChild(parent, name, 0);
  if (!child || type.empty()) return child;
  auto it = child->attributes.find("type");
  std::string_view actual = it == child->attributes.end() ? std::string_view() : it->second;
  // The type is compared without regard to case, unlike the name. A child without a "type"
  // attribute does not match a requested type.
  return kv::iequals(actual, type) ? child : nullptr;
}

std::string CXXMLFile::GetChildType(CElementPart* parent, std::string_view name) {
  // An empty result can mean a missing child, a missing attribute or an empty one; the caller
  // cannot tell them apart.
  if (!parent || name.empty()) return {};
  CElement* child = FindChild(parent, name, 0);
  if (!child) return {};
  auto it = child->attributes.find("type");
  return it == child->attributes.end() ? std::string() : it->second;
}

int CXXMLFile::CountChildren(CElementPart* element, std::string_view name) {
  if (!IsElement(element)) return -1;
  int n = 0;
  for (CElementPart* child : static_cast<CElement*>(element)->children) {
    // Without a name, nodes of every kind count, texts and comments included; with one, only
    // elements do. -1 stands for a missing element, as opposed to 0 for one without matches.
    if (name.empty())
      ++n;
    else if (child->type == kElement && child->name == name)
      ++n;
  }
  return n;
}

int CXXMLFile::CountElements(std::string_view path, std::string_view name) {
  CElement* e = FindElement(path, false);
  return e ? CountChildren(e, name) : -1;
}

// ---------------------------------------------------------------- paths and values

CXXMLFile::CElement* CXXMLFile::FindElement(std::string_view path, bool create, CElementPart* start) {
  // "A\B" becomes "A\B\", and the loop then takes "A" and "B" in turn, each up to its backslash.
  std::string p = NormalizePath(path);
  CElementPart* current = start ? start : GetRoot();
  if (!IsElement(current)) return nullptr;
  std::size_t from = 0;
  for (;;) {
    std::size_t sep = p.find('\\', from);
    if (sep == std::string::npos) break;
    std::string_view segment = std::string_view(p).substr(from, sep - from);
    // Where several siblings share a name, the path leads through the first.
    CElement* child = FindChild(current, segment, 0);
    if (!child) {
      if (!create) return nullptr;
      // Once one segment is missing, all segments after it are created as well, since the new
      // element has no children.
      child = AddElement(current, segment);
    }
    current = child;
    from = sep + 1;
  }
  return static_cast<CElement*>(current);
}

std::string CXXMLFile::GetChildText(CElementPart* element, std::string_view key) {
  // Gives only the first text node. When a comment divides the text, the part after it is not
  // returned.
  CText* t = FindText(FindChild(element, key, 0), 0);
  return t ? t->name : std::string();
}

std::string CXXMLFile::GetValue(std::string_view path, std::string_view key) {
  CElement* e = FindElement(path, false);
  return e ? GetChildText(e, key) : std::string();
}

double CXXMLFile::GetChildDouble(CElementPart* element, std::string_view key) {
  return kv::parseDouble(GetChildText(element, key));
}

double CXXMLFile::GetDouble(std::string_view path, std::string_view key) {
  CElement* e = FindElement(path, false);
  return e ? GetChildDouble(e, key) : 0.0;
}

std::int32_t CXXMLFile::GetChildInt(CElementPart* element, std::string_view key, int base) {
  std::string text = GetChildText(element, key);
  if (text.empty()) return 0;
  errno = 0;
  long long v = std::strtoll(text.c_str(), nullptr, base);
  // Clamped instead of cut to 32 bits: "3000000000" gives 2147483647. strtoll itself stops at the
  // 64-bit limits, so longer numbers end up at the same bounds.
  if (v > INT32_MAX) return INT32_MAX;
  if (v < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(v);
}

std::int32_t CXXMLFile::GetInt(std::string_view path, std::string_view key, int base) {
  CElement* e = FindElement(path, false);
  return e ? GetChildInt(e, key, base) : 0;
}

// The result tells whether the key was new, not whether the call succeeded: replacing an existing
// value gives false.
bool CXXMLFile::SetChildValue(CElementPart* element, std::string_view key, std::string_view value) {
  CElement* child = FindChild(element, key, 0);
  if (child) {
    // Only the first text node is changed; other children of the element stay.
    if (CText* t = FindText(child, 0))
      t->name = value;
    else
      AddText(child, value);
    return false;
  }
  AddTextElement(element, key, value);
  return true;
}

bool CXXMLFile::SetValue(std::string_view path, std::string_view key, std::string_view value) {
  return SetChildValue(FindElement(path, true), key, value);
}

bool CXXMLFile::SetChildFormatted(CElementPart* element, std::string_view key, std::int32_t value,
                                  const char* format) {
  // The format must suit the value's type: "%i" here, a floating form such as "%lf" in the
  // overload for double.
  return SetChildValue(element, key, kv::format(format, value));
}

bool CXXMLFile::SetChildFormatted(CElementPart* element, std::string_view key, double value,
                                  const char* format) {
  return SetChildValue(element, key, kv::format(format, value));
}

bool CXXMLFile::SetFormatted(std::string_view path, std::string_view key, std::int32_t value,
                             const char* format) {
  CElement* e = FindElement(path, true);
  // False therefore also stands for a value that was replaced, as in SetChildValue.
  return e ? SetChildFormatted(e, key, value, format) : false;
}

bool CXXMLFile::SetFormatted(std::string_view path, std::string_view key, double value,
                             const char* format) {
  CElement* e = FindElement(path, true);
  return e ? SetChildFormatted(e, key, value, format) : false;
}

bool CXXMLFile::SetChildNumber(CElementPart* element, std::string_view key, std::uint32_t value,
                               const char* format) {
  // Values above 2147483647 need an unsigned reader such as the one in LoadXml; GetChildInt would
  // clamp them.
  return SetChildValue(element, key, kv::format(format, value));
}

bool CXXMLFile::SetNumber(std::string_view path, std::string_view key, std::uint32_t value,
                          const char* format) {
  CElement* e = FindElement(path, true);
  return e ? SetChildNumber(e, key, value, format) : false;
}

// ---------------------------------------------------------------- CXUIntArray

bool CXUIntArray::SaveXml(CXXMLFile& document, CXXMLFile::CElementPart* parent,
                          std::string_view name) const {
  if (!parent) return false;
  CXXMLFile::CElement* e = document.AddTypedElement(parent, name, "UIntArray");
  if (!e) return false;
  // An empty array leaves an element without children, which LoadXml reads as an empty array with
  // result true; a missing element gives false.
  for (std::uint32_t v : *this) document.AddTextElement(e, "Data", kv::format("%u", v));
  return true;
}

bool CXUIntArray::LoadXml(CXXMLFile& document, CXXMLFile::CElementPart* parent,
                          std::string_view name) {
  if (!parent) return false;
  CXXMLFile::CElement* e = document.FindTypedElement(parent, name, "UIntArray");
  if (!e) return false;
  // Emptied only after the element was found, so the array keeps its content when false is
  // returned.
  clear();
  for (CXXMLFile::CElementPart* child : e->children) {
    if (child->type != CXXMLFile::kElement || !kv::iequals(child->name, "Data")) continue;
    // Values are unsigned 32-bit: read them as such (clamped), not through the signed reader,
    // which would cut every value above 2^31 - 1. A Data element without a number gives 0.
    CXXMLFile::CText* t = document.FindText(child, 0);
    std::string text = t ? kv::trimLeft(t->name) : std::string();
    std::uint32_t value = 0;
    // strtoull accepts a minus sign and wraps, so "-1" would become a huge number and be clamped
    // to 4294967295. The test for '-' makes it 0 instead.
    if (!text.empty() && text[0] != '-') {
      unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
      value = v > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(v);
    }
    push_back(value);
  }
  return true;
}
