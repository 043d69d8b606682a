#include "core/general/Filename.h"

#include <unistd.h>

#include "platform/Codepage.h"
#include "platform/Text.h"

namespace {

bool isSep(char c, char separator) {
  if (separator == '/') return c == '/';
  if (separator == '\\') return c == '\\' || c == '/';
  return c == separator;
}

// The separator to append to a folder text: the one the text already uses, else this
// system's own.
char separatorFor(const std::string& text, char separator) {
  if (separator != '\\') return separator;
  std::size_t b = text.find_last_of("\\/");
  if (b != std::string::npos) return text[b];
  return '/';
}

}  // namespace

CFilename::CFilename(const wchar_t* s) {
  if (!s) return;
  for (; *s; ++s) kv::appendUtf8(*this, static_cast<char32_t>(*s));
}

std::size_t CFilename::LastSeparator(char separator) const {
  for (std::size_t i = size(); i-- > 0;)
    if (isSep((*this)[i], separator)) return i;
  return npos;
}

std::size_t CFilename::ExtensionDot() const {
  std::size_t dot = rfind('.');
  if (dot == npos) return npos;
  std::size_t sep = LastSeparator();
  if (sep != npos && dot < sep) return npos;
  return dot;
}

CFilename CFilename::GetFileName(char separator) const {
  std::size_t sep = LastSeparator(separator);
  return sep == npos ? *this : CFilename(substr(sep + 1));
}

CFilename CFilename::GetDirectory(bool withSeparator, char separator) const {
  std::size_t sep = LastSeparator(separator);
  if (sep == npos) return {};
  return CFilename(substr(0, withSeparator ? sep + 1 : sep));
}

CFilename CFilename::GetExtension(bool withDot) const {
  std::size_t dot = ExtensionDot();
  if (dot == npos) return {};
  return CFilename(substr(withDot ? dot : dot + 1));
}

bool CFilename::HasExtension() const {
  std::size_t dot = ExtensionDot();
  return !empty() && dot != npos && dot >= 1;
}

CFilename CFilename::RemoveExtension(bool keepDot) const {
  std::size_t dot = ExtensionDot();
  if (dot == npos) return *this;
  return CFilename(substr(0, keepDot ? dot + 1 : dot));
}

CFilename CFilename::WithExtension(std::string_view extension) const {
  CFilename copy(*this);
  if (!extension.empty()) copy.SetExtension(extension);
  return copy;
}

bool CFilename::EndsWith(char c) const { return !empty() && back() == c; }

CFilename CFilename::GetDrive() {
  assign(kv::trimView(*this));
  auto rootOf = [](const std::string& text) -> std::string {
    if (text.find("\\\\") != npos) return text.substr(0, text.rfind('\\') + 1);
    if (std::size_t colon = text.find(':'); colon != npos) return text.substr(0, colon + 2);
    if (!text.empty() && text[0] == '/') return "/";
    return {};
  };
  if (empty()) return {};
  std::string r = rootOf(*this);
  if (!r.empty()) return CFilename(r);
  char buf[4096];
  std::string cwd = ::getcwd(buf, sizeof buf) ? buf : "";
  r = rootOf(cwd);
  return CFilename(r.empty() ? cwd : r);
}

CFilename CFilename::Combine(const CFilename& folder, const CFilename& name) {
  std::string n = kv::trim(name);
  if (n.empty()) return {};
  std::size_t b = n.find_first_not_of("\\/");
  n = b == std::string::npos ? std::string() : n.substr(b);
  return CFilename(folder + n);
}

void CFilename::SetExtension(std::string_view extension) {
  if (empty()) return;
  std::size_t edot = extension.rfind('.');
  if (edot != std::string_view::npos) extension = extension.substr(edot + 1);
  std::size_t dot = ExtensionDot();
  if (dot != npos)
    replace(dot + 1, npos, extension);
  else {
    push_back('.');
    append(extension);
  }
}

bool CFilename::InsertBeforeExtension(std::string_view text) {
  std::size_t dot = ExtensionDot();
  if (dot == npos) {
    append(text);
    return false;
  }
  insert(dot, text);
  return true;
}

void CFilename::NormalizeDir(char separator) {
  const char sep = separatorFor(*this, separator);
  // White space and separators mixed at the end all go; leading separators stay, so an
  // absolute or network path keeps its root.
  for (std::size_t before = npos; before != size();) {
    before = size();
    assign(kv::trimView(*this));
    while (size() > 1 && isSep(back(), separator)) pop_back();
  }
  if (size() == 1 && isSep((*this)[0], separator)) return;  // the root folder "/"
  if (size() > 1) push_back(sep);
}

void CFilename::SetDirectory(const CFilename& folder, char separator) {
  CFilename f(folder);
  f.NormalizeDir(separator);
  std::size_t sep = LastSeparator(separator);
  std::string name = sep == npos ? std::string(*this) : substr(sep + 1);
  assign(f + name);
}

int CFilename::ToForwardSlashes() {
  int n = 0;
  for (char& c : *this)
    if (c == '\\') {
      c = '/';
      ++n;
    }
  return n;
}

int CFilename::ToBackslashes() {
  int n = 0;
  for (char& c : *this)
    if (c == '/') {
      c = '\\';
      ++n;
    }
  return n;
}

std::filesystem::path CFilename::ToPath() const {
  CFilename copy(*this);
  copy.ToForwardSlashes();
  return std::filesystem::path(static_cast<const std::string&>(copy));
}

bool NamesItsOwnPlace(std::string_view name) {
  if (name.empty()) return false;
  if (name.front() == '/' || name.front() == '\\') return true;
  const unsigned char first = static_cast<unsigned char>(name.front());
  return name.size() >= 2 && name[1] == ':' && ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'));
}
