#include "core/services/MyWord.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "core/general/ProcessRun.h"
#include "core/services/OfficeShow.h"
#include "platform/AtomicFile.h"
#include "platform/Format.h"
#include "platform/LongWait.h"
#include "platform/ProgressSink.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"
#include "platform/FileFaults.h"

namespace {

std::string extensionOf(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::size_t folder = path.find_last_of("\\/");
  if (dot == std::string::npos || (folder != std::string::npos && dot < folder)) return {};
  return kv::toLower(path.substr(dot + 1));
}

// Width and height in pixels from the header of a PNG or GIF picture; 0, 0 for other kinds.
std::pair<int, int> pictureFileSize(const std::string& b) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(b[i])); };
  if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) == 0)
    return {static_cast<int>(byte(16) << 24 | byte(17) << 16 | byte(18) << 8 | byte(19)),
            static_cast<int>(byte(20) << 24 | byte(21) << 16 | byte(22) << 8 | byte(23))};
  if (b.size() >= 10 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0))
    return {static_cast<int>(byte(6) | byte(7) << 8), static_cast<int>(byte(8) | byte(9) << 8)};
  return {0, 0};
}

void errorBox(const std::string& text) { kv::userReport().show(text, "Error", kv::MsgIcon::Error); }

// A text of the string table with its "%s" filled in order (never used as a format).
std::string FilledText(int id, std::initializer_list<std::string> values) {
  std::string text = kv::LoadString(id);
  std::size_t from = 0;
  for (const std::string& v : values) {
    const std::size_t at = text.find("%s", from);
    if (at == std::string::npos) break;
    text.replace(at, 2, v);
    from = at + v.size();
  }
  return text;
}

// A file URL of a path: bytes other than letters, digits and "-._~/" percent-encoded (a blank
// or a "#" of the temporary folder would end or break the URL).
std::string FileUrl(const std::filesystem::path& path) {
  static const char* hex = "0123456789ABCDEF";
  std::string url = "file://";
  for (const unsigned char c : path.string()) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += hex[c >> 4];
      url += hex[c & 15];
    }
  }
  return url;
}

}  // namespace

namespace {

std::chrono::milliseconds g_conversionLimit = std::chrono::minutes(2);

// The converted copies of one run: each template's bytes with the .docx made from them (empty:
// the conversion failed and was told).
struct ConvertedTemplates {
  std::filesystem::path folder;
  struct Entry {
    std::string source;
    std::filesystem::path docx;
  };
  std::vector<Entry> entries;
};
ConvertedTemplates* g_run = nullptr;

// A private folder under the temporary folder; empty when none can be made.
std::filesystem::path privateFolder(const char* name, std::string& why) {
  std::error_code ec;
  std::string pattern = (std::filesystem::temp_directory_path(ec) / name).string();
  if (ec || !::mkdtemp(pattern.data())) {
    why = std::strerror(errno);
    return {};
  }
  return pattern;
}

enum Conversion { kConverted, kNoConverter, kFailed, kTooLong, kCancelled };

}  // namespace

std::chrono::milliseconds SetOldWordConversionLimit(std::chrono::milliseconds limit) {
  return std::exchange(g_conversionLimit, limit);
}

OldWordTemplateRun::OldWordTemplateRun() {
  if (g_run) return;
  std::string why;
  auto run = std::make_unique<ConvertedTemplates>();
  run->folder = privateFolder("kolvar-templates-XXXXXX", why);
  if (run->folder.empty()) return;  // every start converts on its own
  g_run = run.release();
  m_owner = true;
}

OldWordTemplateRun::~OldWordTemplateRun() {
  if (!m_owner) return;
  std::error_code ec;
  std::filesystem::remove_all(g_run->folder, ec);
  delete g_run;
  g_run = nullptr;
}

std::optional<kv::office::TextDocument> OpenOldWordTemplate(const std::string& templatePath, std::string& why) {
  why.clear();
  std::string source;
  const bool known = g_run && kv::readWholeFile(templatePath, source);
  if (known)
    for (const ConvertedTemplates::Entry& e : g_run->entries)
      if (e.source == source) {
        if (e.docx.empty()) return std::nullopt;  // told when it failed
        std::string reason;
        std::optional<kv::office::TextDocument> doc = kv::office::TextDocument::open(e.docx, &reason);
        if (!doc) why = kv::LoadString(64609);
        return doc;
      }
  // A private folder for the converted file and for LibreOffice's profile, so that a running
  // LibreOffice of the user is neither used nor disturbed; it goes when the template is read.
  const std::filesystem::path folder = privateFolder("kolvar-template-XXXXXX", why);
  if (folder.empty()) return std::nullopt;
  struct Remove {
    std::filesystem::path p;
    ~Remove() {
      std::error_code e;
      std::filesystem::remove_all(p, e);
    }
  } remove{folder};
  std::error_code ec;
  const std::vector<std::string> arguments = {
      "-env:UserInstallation=" + FileUrl(folder / "profile"), "--headless", "--norestore", "--convert-to", "docx",
      "--outdir", (folder / "out").string(), std::filesystem::absolute(templatePath, ec).string()};
  const std::chrono::milliseconds limit = g_conversionLimit;
  const int end = kv::runLongWait(kv::LoadString(64623), FilledText(64620, {templatePath}), [&](kv::ProgressSink& sink) {
    const ProcessResult run = RunProgram("soffice", arguments, limit, {}, &sink);
    if (!run.started) return kNoConverter;
    if (run.cancelled) return kCancelled;
    if (run.timedOut) return kTooLong;
    return run.exitStatus == 0 ? kConverted : kFailed;
  });
  const std::filesystem::path converted =
      folder / "out" / std::filesystem::path(templatePath).filename().replace_extension(".docx");
  std::optional<kv::office::TextDocument> doc;
  std::string reason;
  if (end == kConverted) doc = kv::office::TextDocument::open(converted, &reason);
  switch (end) {
    case kConverted: if (!doc) why = kv::LoadString(64609); break;
    case kNoConverter: why = kv::LoadString(64608); break;
    case kTooLong: why = FilledText(64621, {std::to_string((limit.count() + 999) / 1000)}); break;
    case kCancelled: why = kv::LoadString(64622); break;
    default: why = kv::LoadString(64609); break;
  }
  // A missing LibreOffice is no fault of the template: a later start may find it installed.
  if (known && end != kNoConverter) {
    ConvertedTemplates::Entry e{std::move(source), {}};
    if (doc) {
      e.docx = g_run->folder / (std::to_string(g_run->entries.size()) + ".docx");
      if (!kv::copyFile(converted, e.docx, std::filesystem::copy_options::none, ec)) e.docx.clear();
    }
    g_run->entries.push_back(std::move(e));
  }
  return doc;
}

CMyWord::CMyWord() = default;
CMyWord::~CMyWord() = default;

bool CMyWord::StartWord(const std::string& templatePath, int visible, const std::string& saveAsName) {
  m_doc.reset();
  const std::string ext = extensionOf(templatePath);
  std::string why;
  std::optional<kv::office::TextDocument> doc;
  if (ext == "doc" || ext == "dot") {
    doc = OpenOldWordTemplate(templatePath, why);
    if (!doc) {
      if (!why.empty()) errorBox(FilledText(64607, {templatePath, why}));
      return false;
    }
  } else if (!templatePath.empty()) {
    doc = kv::office::TextDocument::open(templatePath, &why);
  }
  if (!doc) {
    // The old text, then the template it could not read and why.
    errorBox("Could not start Winword" + (templatePath.empty() ? std::string() : "\n" + templatePath) +
             (why.empty() ? std::string() : "\n" + why));
    return false;
  }
  m_doc = std::move(doc);
  WordVersion = 16;
  if (saveAsName.size() > 5 && !m_doc->save(saveAsName)) {
    m_doc.reset();
    errorBox("Could not start Winword");
    return false;
  }
  SetVisible(visible);
  return true;
}

void CMyWord::SetVisible(int visible) { m_visible = visible != 0; }

void CMyWord::CloseAndQuit() { m_doc.reset(); }

int CMyWord::ReplaceKey(const std::string& key, const std::string& replacement) {
  return m_doc ? m_doc->replaceKey(key, replacement, 1) : 0;
}

int CMyWord::CountKey(const std::string& key) {
  if (!m_doc) return 0;
  const std::size_t close = key.find("+#");
  return m_doc->countText(close == std::string::npos ? key : key.substr(0, close));
}

void CMyWord::ReplicateTemplate(int n, const std::string& key) {
  const int c = std::max(1, CountKey(key));
  const int copies = n % c != 0 ? n / c : n / c - 1;
  if (copies > 0) DuplicateContent(copies);
  GoToFirstLine();
}

void CMyWord::DuplicateContent(int n) {
  if (m_doc && n > 0) m_doc->appendCopiesAfterPageBreak(n);
}

std::string CMyWord::FindNextKey(int) {
  PictureWidth = PictureHeight = 0;
  if (!m_doc) return {};
  kv::office::KeyPictureSize size;
  std::string key = m_doc->takeNextKey(&size);
  PictureWidth = size.width;
  PictureHeight = size.height;
  return key;
}

bool CMyWord::InsertPicture(const std::string& key, const std::string& file) {
  if (!m_doc) return false;
  std::string bytes;
  if (!kv::readWholeFile(file, bytes) || bytes.empty()) {
    // A picture that cannot be read leaves its page without it: said, with the file.
    errorBox(file + kv::LoadString(35402));
    return false;
  }
  auto [w, h] = pictureFileSize(bytes);
  // Pictures whose header tells no size take the plot picture's default (160 x 100 mm at 96 dpi).
  if (w <= 0 || h <= 0) w = 604, h = 377;
  std::tie(w, h) = ReportPictureSize(key, w, h, m_doc->printableWidthMm());
  const std::string ext = extensionOf(file);
  if (!key.empty() && m_doc->replaceKeyByPicture(key, bytes, ext, w, h)) return true;
  const std::string placeholder = key.empty() ? std::string("#+picture+#") : key;
  m_doc->addParagraph(placeholder, true);  // where Word's insertion point stands after opening
  if (m_doc->replaceKeyByPicture(placeholder, bytes, ext, w, h)) return true;
  m_doc->replaceKey(placeholder, "", 1);
  return false;
}

std::pair<int, int> ReportPictureSize(const std::string& key, int widthPx, int heightPx, double printableMm) {
  constexpr double kPxPerMm = 96.0 / 25.4;
  // The key's own size ("#+plot\\80x60+#", 2.5 units to the millimetre); a height alone keeps
  // the picture's proportions.
  const kv::office::KeyPictureSize k = kv::office::parseKeyPictureSize(key);
  if (k.height > 0 && widthPx > 0 && heightPx > 0) {
    const double hMm = k.height / 2.5;
    const double wMm = k.width > 0 ? k.width / 2.5 : hMm * widthPx / heightPx;
    return {static_cast<int>(wMm * kPxPerMm + 0.5), static_cast<int>(hMm * kPxPerMm + 0.5)};
  }
  // Otherwise no wider than the page between its margins, the proportions kept.
  const double maxPx = printableMm * kPxPerMm;
  if (widthPx > maxPx && widthPx > 0)
    return {static_cast<int>(maxPx), static_cast<int>(heightPx * maxPx / widthPx + 0.5)};
  return {widthPx, heightPx};
}

std::string CMyWord::ReportName(const std::string& name, int index) {
  const std::size_t dot = name.rfind('.');
  const std::size_t folder = name.find_last_of("\\/");
  // A dot of a folder name is no extension: the whole name is kept.
  const bool hasExtension = dot != std::string::npos && (folder == std::string::npos || dot > folder);
  if (index < 0) {
    // What is written is a .docx: a name of the old binary formats (a copy of an old template)
    // would make an office program read it as what it is not.
    const std::string ext = extensionOf(name);
    return hasExtension && (ext == "doc" || ext == "dot") ? name.substr(0, dot) + ".docx" : name;
  }
  return (hasExtension ? name.substr(0, dot) : name) + kv::format("_%i", index) + ".docx";
}

std::string CMyWord::SaveDocument(const std::string& name, int index) {
  if (!m_doc) return {};
  const std::string full = ReportName(name, index);
  if (full.size() <= 5) return {};
  // Written beside the target and renamed over it: an older report is replaced, never lost
  // to a failed save.
  if (!m_doc->save(full)) {
    errorBox("Could not save Word-File \n" + full);
    return {};
  }
  if (m_visible) ShowOfficeFile(full);
  return full;
}
