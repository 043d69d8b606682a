// Old binary workbooks (.xls) read through libfreexl: the exports that once opened them in a
// spreadsheet program read their sheets and values; nothing writes this format any more.
//
// libfreexl is C code that malformed files have been seen to make write outside its buffers, so it
// never runs in the program's own process: a child process parses the file and sends the sheets
// back through a pipe as a plain record stream; a child that crashes, hangs or sends nonsense
// only makes the file unreadable. The child runs with a limit of time and of memory
// (LimitedChild.h), so that a crafted file can neither keep it going nor take the machine's
// memory.
#include <freexl.h>

#include <cstring>

#include "office/LimitedChild.h"
#include "office/Workbook.h"
#include "platform/Format.h"
#include "platform/LongWait.h"
#include "platform/ProgressSink.h"
#include "platform/StringTable.h"

namespace kv::office {

namespace {

// The format allows 65,536 rows of 256 columns and at most 65,535 sheets.
constexpr unsigned kMaxRows = 65536, kMaxColumns = 256;

void putU32(std::string& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }
void putText(std::string& out, const char* text) {
  const std::size_t n = text ? std::strlen(text) : 0;
  putU32(out, static_cast<std::uint32_t>(n));
  out.append(text ? text : "", n);
}

// The stream: per sheet 'S', name; per cell 'N' row col double or 'T' row col text; 'E' at the end.
bool parseInChild(const char* path, std::string& out) {
  const void* handle = nullptr;
  if (freexl_open(path, &handle) != FREEXL_OK) return false;
  unsigned int sheets = 0;
  bool ok = freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) == FREEXL_OK && sheets <= 0xFFFF;
  for (unsigned int s = 0; ok && s < sheets; ++s) {
    const char* name = nullptr;
    unsigned int rows = 0;
    unsigned short columns = 0;
    ok = freexl_get_worksheet_name(handle, static_cast<unsigned short>(s), &name) == FREEXL_OK &&
         freexl_select_active_worksheet(handle, static_cast<unsigned short>(s)) == FREEXL_OK &&
         freexl_worksheet_dimensions(handle, &rows, &columns) == FREEXL_OK && rows <= kMaxRows &&
         columns <= kMaxColumns;
    if (!ok) break;
    out += 'S';
    putText(out, name);
    for (unsigned int r = 0; r < rows; ++r)
      for (unsigned short c = 0; c < columns; ++c) {
        FreeXL_CellValue v;
        if (freexl_get_cell_value(handle, r, c, &v) != FREEXL_OK) continue;
        double number = 0.0;
        switch (v.type) {
          case FREEXL_CELL_INT: number = v.value.int_value; break;
          case FREEXL_CELL_DOUBLE: number = v.value.double_value; break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME:
            if (!v.value.text_value) continue;
            out += 'T';
            putU32(out, r);
            putU32(out, c);
            putText(out, v.value.text_value);
            continue;
          default: continue;
        }
        out += 'N';
        putU32(out, r);
        putU32(out, c);
        out.append(reinterpret_cast<const char*>(&number), sizeof number);
      }
  }
  freexl_close(handle);
  if (ok) out += 'E';
  return ok;
}

class StreamReader {
 public:
  explicit StreamReader(const std::string& s) : m_s(s) {}
  bool byte(char& c) {
    if (m_at >= m_s.size()) return false;
    c = m_s[m_at++];
    return true;
  }
  bool u32(std::uint32_t& v) { return raw(&v, sizeof v); }
  bool number(double& v) { return raw(&v, sizeof v); }
  bool text(std::string& t) {
    std::uint32_t n = 0;
    if (!u32(n) || n > m_s.size() - m_at) return false;
    t.assign(m_s, m_at, n);
    m_at += n;
    return true;
  }

 private:
  bool raw(void* p, std::size_t n) {
    if (n > m_s.size() - m_at) return false;
    std::memcpy(p, m_s.data() + m_at, n);
    m_at += n;
    return true;
  }
  const std::string& m_s;
  std::size_t m_at = 0;
};

std::optional<Workbook> decode(const std::string& stream) {
  StreamReader in(stream);
  Workbook book;
  Worksheet* sheet = nullptr;
  for (char tag; in.byte(tag);) {
    if (tag == 'E') return book;
    if (tag == 'S') {
      std::string name;
      if (!in.text(name)) return std::nullopt;
      sheet = &book.addSheet(std::move(name));
      continue;
    }
    std::uint32_t r = 0, c = 0;
    if (!sheet || !in.u32(r) || !in.u32(c) || r >= kMaxRows || c >= kMaxColumns) return std::nullopt;
    if (tag == 'N') {
      double v = 0.0;
      if (!in.number(v)) return std::nullopt;
      sheet->setNumber(r, c, v);
    } else if (tag == 'T') {
      std::string t;
      if (!in.text(t)) return std::nullopt;
      sheet->setText(r, c, t);
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;  // no end mark: the child did not finish
}

}  // namespace

std::optional<Workbook> Workbook::loadXls(const std::filesystem::path& file, std::string* error,
                                          kv::ProgressSink* waiting) {
  auto fail = [&](std::string why) -> std::optional<Workbook> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const std::string path = file.string();
  std::string stream;
  const auto parse = [&](kv::ProgressSink& sink) {
    ChildLimits limits;
    limits.cancelled = [&] { return sink.processEvents(); };
    return static_cast<int>(
        RunLimitedChild([&](std::string& out) { return parseInChild(path.c_str(), out); }, stream, limits));
  };
  // The child's parse takes seconds for a full sheet: waited for as the program's waits for
  // something outside it are, so that the windows go on and the person can cancel.
  const auto end = static_cast<ChildEnd>(
      waiting ? parse(*waiting) : kv::runLongWait("Excel", kv::format(kv::LoadString(65719).c_str(), path.c_str()), parse));
  switch (end) {
    case ChildEnd::NotStarted: return fail(kv::LoadString(65716));
    case ChildEnd::TooLong: return fail(kv::LoadString(65717));
    case ChildEnd::Failed: return fail(kv::LoadString(65718));
    case ChildEnd::Cancelled: return fail("");
    case ChildEnd::Done: break;
  }
  std::optional<Workbook> book = decode(stream);
  if (!book) return fail(kv::LoadString(65718));
  return book;
}

}  // namespace kv::office
