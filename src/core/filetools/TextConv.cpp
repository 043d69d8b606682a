#include "core/filetools/TextConv.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "core/dataio/File.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/dataio/TestInputFormat.h"
#include "core/general/Abort.h"
#include "core/general/AxisTitles.h"
#include "core/general/FileUtilities.h"
#include "core/general/Globals.h"
#include "core/general/TextScanners.h"
#include "core/filetools/NearestStep.h"
#include "core/filetools/TextInfo.h"
#include "core/services/MeasurementFiles.h"
#include "platform/Format.h"
#include "platform/OutputSet.h"
#include "platform/Parallel.h"
#include "platform/ProgressSink.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace {

// The characters of a data line; anything else makes a header line, or a line the data skips.
constexpr std::string_view kNumberChars = "0123456789-+Ee.,;  \t";
// The same set as a table: the test runs on every character of every line.
struct NumberCharTable {
  bool is[256] = {};
  constexpr NumberCharTable() {
    for (char c : kNumberChars) is[static_cast<unsigned char>(c)] = true;
  }
};
constexpr NumberCharTable kIsNumberChar;

// What the test for a line that needs no cleaning asks of each character.
constexpr unsigned kNotNumber = 1, kComma = 2, kBlank = 4;
struct CharKindTable {
  unsigned char kind[256] = {};
  constexpr CharKindTable() {
    for (int c = 0; c < 256; ++c) kind[c] = kIsNumberChar.is[c] ? 0 : kNotNumber;
    kind[static_cast<unsigned char>(',')] = kComma;
    kind[static_cast<unsigned char>(' ')] = kBlank;
  }
};
constexpr CharKindTable kCharKinds;

bool onlyNumberChars(std::string_view line) {
  for (char c : line)
    if (!kIsNumberChar.is[static_cast<unsigned char>(c)]) return false;
  return true;
}

constexpr double kNoMaximum = -9.9e22;
constexpr double kNoMinimum = 9.9e22;
constexpr std::size_t kBlockRows = 1024;
// A line is taken up to this length; the rest of a longer one is dropped, so a file without
// line ends past its first line cannot make the reader hold the whole file.
constexpr std::size_t kMaxLineLength = std::size_t{1} << 20;
constexpr std::uint32_t kScanColour = 0x408080;   // RGB(128, 128, 64)
constexpr std::uint32_t kWriteColour = 0x400080;  // RGB(128, 0, 64)

void showError(const std::string& text) {
  kv::userReport().show(text, kv::LoadString(35401), kv::MsgIcon::Error);
}

void reportCannotOpen(const CFilename& name) {
  showError(name + "\n" + kv::LoadString(35402));
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Numbers of a line as the column count sees them: a number starts with a digit, '-', '.',
// 'E' or 'e' and runs over digits and "+-.Ee".
int countNumbers(std::string_view line) {
  auto starts = [](char c) { return isDigit(c) || c == '.' || c == '-' || c == 'e' || c == 'E'; };
  auto runs = [](char c) { return isDigit(c) || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E'; };
  int n = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    if (!starts(line[i])) {
      ++i;
      continue;
    }
    ++n;
    while (i < line.size() && runs(line[i])) ++i;
  }
  return n;
}

// Most fields of a text are short decimals ("-12.345"): those are read here, faster than
// from_chars and with the same value. When the digits, without the point, make an integer m
// of at most 2^53 and f of them follow the point (f <= 22), m and 10^f are exact doubles and
// their quotient is correctly rounded, which is the double nearest to the decimal, as
// from_chars gives it. The end of the number; null for anything else (an exponent, more
// digits, no digit before the point): from_chars reads that.
const char* shortDecimal(const char* p, const char* last, double& value) {
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::uint64_t m = 0;
  int significant = 0, fraction = 0;
  const char* start = p;
  for (; p != last && isDigit(*p); ++p) {
    if ((m != 0 || *p != '0') && ++significant > 19) return nullptr;
    m = m * 10 + static_cast<std::uint64_t>(*p - '0');
  }
  if (p == start) return nullptr;
  if (p != last && *p == '.') {
    for (++p; p != last && isDigit(*p); ++p) {
      if ((m != 0 || *p != '0') && ++significant > 19) return nullptr;
      m = m * 10 + static_cast<std::uint64_t>(*p - '0');
      if (++fraction > 22) return nullptr;
    }
  }
  if (p != last && (*p == 'e' || *p == 'E')) return nullptr;
  if (m > (std::uint64_t{1} << 53)) return nullptr;
  value = static_cast<double>(m) / kPowers[fraction];
  return p;
}

// A field as fieldValue reads it when it is the usual one: blanks, a sign, a short decimal and
// then `sep` or the line's end (any text after the number when `last` is the line's end
// anyway). The end of the field; null when the field is any other (fieldValue reads it then).
// `sep` must be no character of a number.
const char* quickField(const char* p, const char* last, char sep, bool lastField, double& value) {
  while (p != last && (*p == ' ' || *p == '\t') && *p != sep) ++p;
  bool negative = false;
  if (p != last && (*p == '+' || *p == '-')) {
    negative = *p == '-';
    ++p;
  }
  const char* end = shortDecimal(p, last, value);
  if (!end) return nullptr;
  if (!lastField && (end == last || *end != sep)) return nullptr;
  if (negative) value = -value;
  return end;
}

// The longest leading number of a field (blanks before it skipped), as the C runtime's atof
// reads it, but locale-free; 0.0 when the field starts with no number.
double fieldValue(std::string_view field) {
  std::size_t b = 0;
  while (b < field.size() && (field[b] == ' ' || field[b] == '\t')) ++b;
  const char* first = field.data() + b;
  const char* last = field.data() + field.size();
  bool negative = false;
  if (first != last && (*first == '+' || *first == '-')) {
    negative = *first == '-';
    ++first;
  }
  // from_chars takes no sign of its own before the digits here, and no second sign.
  if (first == last || *first == '+' || *first == '-') return 0.0;
  double v = 0.0;
  if (shortDecimal(first, last, v)) return negative ? -v : v;
  const auto r = std::from_chars(first, last, v, std::chars_format::general);
  if (r.ec == std::errc::result_out_of_range) {
    // Too large or too small for a double: the C runtime gives +-HUGE_VAL or 0.
    return 0.0;
  }
  if (r.ec != std::errc()) return 0.0;
  return negative ? -v : v;
}

void trimLeftSet(std::string& s, std::string_view set) {
  const std::size_t b = s.find_first_not_of(set);
  s.erase(0, b == std::string::npos ? s.size() : b);
}

void trimRightSet(std::string& s, std::string_view set) {
  const std::size_t e = s.find_last_not_of(set);
  s.erase(e == std::string::npos ? 0 : e + 1);
}

// Cleans a line of the main text; true when it still holds two blanks in a row.
bool cleanMainLine(std::string& line, bool decimalComma) {
  bool blankRunLeft = false;
  if (line.empty()) return false;
  if (line.back() == '*') line.pop_back();
  trimLeftSet(line, " ,\t;");
  trimRightSet(line, " -,\t;");
  // One pass: decimal commas become points, '@' a blank, and every pair of blanks one blank
  // (a run of n blanks keeps n - n/2 of them, as one left-to-right replacement leaves it).
  std::size_t to = 0, run = 0;
  for (char c : line) {
    if (decimalComma && c == ',') c = '.';
    if (c == '@') c = ' ';
    if (c == ' ') {
      if (++run % 2 == 0) continue;
      if (run > 2) blankRunLeft = true;
    } else {
      run = 0;
    }
    line[to++] = c;
  }
  line.resize(to);
  return blankRunLeft;
}

// Runs of blanks become one, in place.
void squeezeBlanks(std::string& line) {
  std::size_t to = 0;
  for (std::size_t from = 0; from < line.size(); ++from)
    if (line[from] != ' ' || to == 0 || line[to - 1] != ' ') line[to++] = line[from];
  line.resize(to);
}

}  // namespace

// ---- Text lines --------------------------------------------------------------------------------

// A text file read line by line from a large buffer; CR LF and LF both end a line.
class CTextConv::TextLines {
 public:
  TextLines() = default;
  // A reader of an open file it does not own, with a buffer of `bufferBytes`.
  TextLines(int fd, std::size_t bufferBytes) : m_fd(fd), m_owned(false), m_bufferBytes(bufferBytes) {}
  TextLines(const TextLines&) = delete;
  TextLines& operator=(const TextLines&) = delete;
  ~TextLines() {
    if (m_owned && m_fd >= 0) ::close(m_fd);
  }
  bool open(const CFilename& path) {
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    return m_fd >= 0;
  }
  int fd() const { return m_fd; }
  // Reads another file (not owned) from its start, keeping the buffer.
  void attach(int fd) {
    m_fd = fd;
    rewind();
  }
  void rewind() { seek(0); }
  void seek(std::uint64_t offset) {
    m_fileOffset = offset;
    m_pos = m_len = 0;
    m_eof = false;
  }
  // Bytes consumed so far.
  std::uint64_t position() const { return m_fileOffset - (m_len - m_pos); }

  bool readLine(std::string& out) {
    out.clear();
    bool any = false;
    for (;;) {
      if (m_pos == m_len && !fill()) break;
      const char* b = m_buffer.data() + m_pos;
      const std::size_t avail = m_len - m_pos;
      const void* nl = std::memchr(b, '\n', avail);
      const std::size_t n = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - b) : avail;
      if (out.size() < kMaxLineLength) out.append(b, std::min(n, kMaxLineLength - out.size()));
      any = true;
      m_pos += n;
      if (nl) {
        ++m_pos;
        break;
      }
    }
    if (!any) return false;
    if (!out.empty() && out.back() == '\r') out.pop_back();
    return true;
  }

  // The next line without copying it when it lies whole in the buffer; valid until the next
  // read. Lines across the buffer's end come from a copy.
  bool nextView(std::string_view& out) {
    if (m_pos < m_len) {
      const char* b = m_buffer.data() + m_pos;
      if (const void* nl = std::memchr(b, '\n', m_len - m_pos)) {
        std::size_t n = static_cast<std::size_t>(static_cast<const char*>(nl) - b);
        m_pos += n + 1;
        if (n > kMaxLineLength) n = kMaxLineLength;
        if (n > 0 && b[n - 1] == '\r') --n;
        out = std::string_view(b, n);
        return true;
      }
    }
    if (!readLine(m_carry)) return false;
    out = m_carry;
    return true;
  }

  // Up to n bytes from the current position, which stays.
  std::string peek(std::size_t n) const {
    std::string s(n, '\0');
    const ssize_t got = ::pread(m_fd, s.data(), n, static_cast<off_t>(position()));
    s.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return s;
  }

 private:
  bool fill() {
    if (m_eof) return false;
    // The buffer takes what is left of the file, up to its size: a text of a few lines does
    // not zero a megabyte first (the fuzzer's inputs, and every small export).
    if (m_buffer.size() < m_bufferBytes) {
      struct stat st {};
      std::size_t wanted = m_bufferBytes;
      if (::fstat(m_fd, &st) == 0 && st.st_size >= 0) {
        const std::uint64_t left = static_cast<std::uint64_t>(st.st_size) > m_fileOffset
                                       ? static_cast<std::uint64_t>(st.st_size) - m_fileOffset
                                       : 0;
        wanted = static_cast<std::size_t>(std::min<std::uint64_t>(m_bufferBytes, std::max<std::uint64_t>(left + 1, 4096)));
      }
      if (m_buffer.size() < wanted) m_buffer.resize(wanted);
    }
    ssize_t got;
    do got = ::pread(m_fd, m_buffer.data(), m_buffer.size(), static_cast<off_t>(m_fileOffset));
    while (got < 0 && errno == EINTR);
    if (got <= 0) {
      m_eof = true;
      m_pos = m_len = 0;
      return false;
    }
    m_pos = 0;
    m_len = static_cast<std::size_t>(got);
    m_fileOffset += static_cast<std::uint64_t>(got);
    return true;
  }

  int m_fd = -1;
  bool m_owned = true;
  std::size_t m_bufferBytes = std::size_t{1} << 20;
  std::vector<char> m_buffer;
  std::string m_carry;
  std::size_t m_pos = 0, m_len = 0;
  std::uint64_t m_fileOffset = 0;
  bool m_eof = false;
};

// The data lines of a text from a byte offset to its end, in pieces of whole lines that the
// workers parse: a line belongs to the piece that holds its first byte. Pass 1 and pass 2 both
// read the text this way (the text itself is the compact form of its rows; keeping them parsed
// between the passes cost more than parsing them again). The callers take the pieces' rows in
// piece order up to the piece in which the data ended, so the rows are the ones a single
// reader from the same offset gives.
class CTextConv::PieceReader {
 public:
  struct Result {
    std::uint64_t rows = 0;
    bool ended = false;  // a line with too few fields ended the data in this piece
  };

  // Starts a text: `fd` (not owned) from `from` to `end`, rows of `columns` values.
  void Start(int fd, std::uint64_t from, std::uint64_t end, std::size_t columns) {
    m_fd = fd;
    m_from = from;
    m_end = std::max(from, end);
    m_columns = columns;
  }
  std::size_t Pieces() const { return static_cast<std::size_t>((m_end - m_from + kPieceBytes - 1) / kPieceBytes); }
  std::uint64_t PieceBytes(std::size_t i) const {
    const std::uint64_t s = m_from + i * kPieceBytes;
    return std::min(m_end, s + kPieceBytes) - s;
  }

  // Parses piece i, calling row(values) for each data row (values[1..columns]); safe to call
  // for several pieces at once.
  template <typename Row>
  Result Parse(const CTextConv& conv, std::size_t i, const Row& row) {
    std::unique_ptr<Reader> reader = take();
    Result result;
    const std::uint64_t s = m_from + i * kPieceBytes;
    const std::uint64_t e = s + PieceBytes(i);
    TextLines& lines = reader->lines;
    std::string_view view;
    // From the byte before the piece: the rest of the line that started before it (only the
    // line end when a line starts at the piece's first byte).
    lines.seek(s == m_from ? s : s - 1);
    if (s == m_from || lines.nextView(view)) {
      while (lines.position() < e && lines.nextView(view)) {
        const int kind = conv.ParseMainLine(view, reader->work, reader->values.data());
        if (kind < 0) {
          result.ended = true;
          break;
        }
        if (kind > 0) {
          ++result.rows;
          row(static_cast<const double*>(reader->values.data()));
        }
      }
    }
    give(std::move(reader));
    return result;
  }

 private:
  static constexpr std::uint64_t kPieceBytes = std::uint64_t{256} << 10;
  // Room past a piece for the line that crosses its end, so that one read usually takes both.
  static constexpr std::size_t kPieceSlack = std::size_t{16} << 10;

  struct Reader {
    explicit Reader(int fd) : lines(fd, kPieceBytes + kPieceSlack) {}
    TextLines lines;
    LineWork work;
    std::vector<double> values;
  };

  // A reader for one piece; the readers are kept for the next pieces and the next pass.
  std::unique_ptr<Reader> take() {
    std::unique_ptr<Reader> r;
    {
      std::lock_guard lock(m_mutex);
      if (!m_free.empty()) {
        r = std::move(m_free.back());
        m_free.pop_back();
      }
    }
    if (!r) r = std::make_unique<Reader>(m_fd);
    if (r->lines.fd() != m_fd) r->lines.attach(m_fd);
    r->values.assign(m_columns + 1, 0.0);
    return r;
  }
  void give(std::unique_ptr<Reader> r) {
    std::lock_guard lock(m_mutex);
    m_free.push_back(std::move(r));
  }

  std::mutex m_mutex;
  std::vector<std::unique_ptr<Reader>> m_free;
  int m_fd = -1;
  std::uint64_t m_from = 0, m_end = 0;
  std::size_t m_columns = 0;
};

// Parsing the text took the most of a conversion, and pass 1 parses every row pass 2 writes:
// pass 1 keeps each piece's output columns, pass 2 takes them from here. A piece that would
// pass the budget is not kept and is parsed again in pass 2, so a text of any length converts.
struct CTextConv::ParsedPieces {
  struct Piece {
    std::vector<std::vector<double>> columns;
    PieceReader::Result result;
    std::uint64_t held = 0;  // bytes counted for it
    bool kept = false;
  };
  static constexpr std::uint64_t kBudgetBytes = std::uint64_t{512} << 20;
  std::vector<std::vector<Piece>> files;  // [file][piece]
  std::atomic<std::uint64_t> bytes{0};    // held by all kept pieces

  // Piece i of file f when pass 1 kept it, else null.
  Piece* Kept(std::size_t f, std::size_t i) {
    if (f >= files.size() || i >= files[f].size() || !files[f][i].kept) return nullptr;
    return &files[f][i];
  }
  void Release(std::size_t f) {
    if (f >= files.size()) return;
    for (Piece& piece : files[f])
      if (piece.kept) bytes.fetch_sub(piece.held);
    std::vector<Piece>().swap(files[f]);
  }
  static std::uint64_t bytesOf(const Piece& piece) {
    std::uint64_t b = 0;
    for (const auto& c : piece.columns) b += c.capacity() * sizeof(double);
    return b;
  }
};

// ---- Construction and settings -----------------------------------------------------------------

CTextConv::CTextConv() = default;

CTextConv::~CTextConv() { CloseInputFiles(); }

void CTextConv::AddInputFile(const std::string& path) { m_inputNames.push_back(path); }

void CTextConv::SetParallelReplacement(std::string from, std::string to) {
  m_replaceFrom = std::move(from);
  m_replaceTo = std::move(to);
}

bool CTextConv::SetHeaderFile(const std::string& path) {
  std::unique_ptr<CInputfile> f(CreateInputFile(CFilename(path), 0));
  if (!f) return false;
  m_headerFilePath = path;
  if (!f->Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true) ||
      !f->ReadHeader(0))
    return false;
  const int n = f->GetChannelCount();
  std::vector<CTextChannelInfo> added;
  for (int i = 1; i <= n; ++i) {
    CTextChannelInfo d;
    d.name = f->GetChannelName(i);
    d.text3 = f->GetChannelUnit(i);
    d.numberText = f->GetChannelSimId(i);
    d.upper = f->GetPhysicalMax(i, false, true);
    d.lower = -d.upper;
    const int storage = f->GetChannelStorageType(i);
    d.isFloat = storage == 2;
    d.bits = storage == 16 ? 32 : 16;
    added.push_back(d);
  }
  double rate = 0.0;
  for (int i = 1; i <= n; ++i) rate = std::max(rate, f->GetSampleRate(i));
  if (rate <= 0.0) rate = f->GetSampleRate(-1);
  m_channels.insert(m_channels.end(), added.begin(), added.end());
  if (rate > 0.0) m_sampleRate = rate;
  m_pointsPerFrame = f->Header().pointsPerFrame > 0 ? f->Header().pointsPerFrame : 1024;
  m_headerChannelCount = n;
  f->Close();
  m_headerFileFlag = 1;
  return true;
}

// ---- Reading -----------------------------------------------------------------------------------

CFilename CTextConv::ParallelFileName(const CFilename& path) const {
  if (m_replaceFrom.empty()) return {};
  if (path.find(m_replaceFrom) == std::string::npos) return {};
  return CFilename(kv::replaceAll(path, m_replaceFrom, m_replaceTo));
}

bool CTextConv::OpenInputFiles(const CFilename& path) {
  CloseInputFiles();
  m_mainName = path;
  m_parallelName = ParallelFileName(path);
  m_main = std::make_unique<TextLines>();
  if (!m_main->open(m_mainName)) {
    m_main.reset();
    reportCannotOpen(m_mainName);
    return false;
  }
  if (!m_parallelName.empty()) {
    m_parallel = std::make_unique<TextLines>();
    if (!m_parallel->open(m_parallelName)) {
      reportCannotOpen(m_parallelName);
      CloseInputFiles();
      return false;
    }
  }
  return true;
}

void CTextConv::CloseInputFiles() {
  m_main.reset();
  m_parallel.reset();
}

std::string CTextConv::CleanParallelLine(std::string line, bool decimalComma) {
  if (!line.empty() && line.back() == '*') line.pop_back();
  trimLeftSet(line, " ");
  trimRightSet(line, " -,\t");
  if (decimalComma) std::replace(line.begin(), line.end(), ',', '.');
  return line;
}

void CTextConv::CleanMainLine(std::string& line) { m_blankRunLeft = cleanMainLine(line, m_decimalComma != 0); }

// Whether a line read as it stands is what the cleaning would make of it and a data line: only
// number characters, nothing to trim at either end, no pair of blanks, no decimal comma to turn.
bool CTextConv::IsCleanDataLine(std::string_view v) const {
  if (v.empty()) return false;
  const char first = v.front(), last = v.back();
  if (first == ' ' || first == ',' || first == '\t' || first == ';') return false;
  if (last == ' ' || last == '-' || last == ',' || last == '\t' || last == ';') return false;
  // Without a branch per character: what the characters are is gathered, then looked at once.
  const unsigned refused = kNotNumber | (m_decimalComma != 0 ? kComma : 0u);
  unsigned seen = 0, previous = 0;
  for (char c : v) {
    const unsigned kind = kCharKinds.kind[static_cast<unsigned char>(c)];
    seen |= (kind & refused) | (kind & previous & kBlank);
    previous = kind;
  }
  return seen == 0;
}

bool CTextConv::ReadLine(std::string& line) {
  if (!m_main || !m_main->readLine(line)) return false;
  CleanMainLine(line);
  if (m_parallel) {
    std::string other;
    if (m_parallel->readLine(other) && !other.empty()) {
      std::string sep = m_separator;
      if (sep.size() != 1 || sep == "#") sep = FindColumnSeparator(line);
      if (sep.size() != 1 || sep == "#") sep = " ";
      line += sep + CleanParallelLine(std::move(other), m_decimalComma != 0);
    }
  }
  return true;
}

int CTextConv::SkipLines(int n) {
  if (!m_main) return 1;
  std::string line;
  m_main->rewind();
  if (m_parallel) m_parallel->rewind();
  int read = 0;
  for (; read < n; ++read)
    if (!m_main->readLine(line)) break;
  if (read < n) n = std::max(0, read - 1);
  m_main->rewind();
  for (int i = 0; i < n; ++i) m_main->readLine(line);
  std::size_t length = m_main->readLine(line) ? line.size() : 1;
  if (m_parallel) {
    for (int i = 0; i < n; ++i) m_parallel->readLine(line);
    if (m_parallel->readLine(line)) length += line.size();
    m_parallel->rewind();
    for (int i = 0; i < n; ++i) m_parallel->readLine(line);
  }
  m_main->rewind();
  for (int i = 0; i < n; ++i) m_main->readLine(line);
  return static_cast<int>(std::clamp<std::size_t>(length, 1, 1 << 30));
}

int CTextConv::AverageLineLength(int n) {
  if (!m_main) return 1;
  m_main->rewind();
  std::string line;
  for (int i = 0; i < 10; ++i) m_main->readLine(line);
  std::uint64_t total = 0;
  int read = 0;
  for (; read < n; ++read) {
    if (!m_main->readLine(line)) break;
    total += line.size();
  }
  m_main->rewind();
  if (m_parallel) m_parallel->rewind();
  return static_cast<int>(read > 0 ? total / static_cast<std::uint64_t>(read) + 1 : 1);
}

int CTextConv::AnalyseText(int& headerLines) {
  m_columnCount = 0;
  if (!m_main) return 0;
  if (m_main->peek(6000).find('\n') == std::string::npos) {
    showError(kv::LoadString(35607));
    return 0;
  }
  std::string line;
  for (int i = 0; i < headerLines; ++i)
    if (!m_main->readLine(line)) return 0;
  // Header detection: only counted, never read for names.
  for (;;) {
    if (!ReadLine(line)) return 0;
    const bool headerLike = line.empty() || line.find_first_not_of(' ') == std::string::npos ||
                            line.find("--") != std::string::npos ||
                            line.find("++") != std::string::npos || !onlyNumberChars(line);
    if (!headerLike) break;
    if (!line.empty() && line.back() == '*') break;
    ++headerLines;
  }
  // The line after the first data line tells whether numbers use a decimal comma.
  if (ReadLine(line) && line.size() > 1 && line.find('.', 1) == std::string::npos &&
      line.find(',') != std::string::npos)
    m_decimalComma = 1;
  SkipLines(headerLines);
  bool found = false;
  while (ReadLine(line)) {
    if (std::any_of(line.begin(), line.end(), isDigit)) {
      found = true;
      break;
    }
  }
  if (!found || !ReadLine(line)) return 0;
  const int count = countNumbers(line);
  if (count > kMaxColumns) {
    showError(kv::format(kv::LoadString(35609).c_str(), kMaxColumns));
    return 0;
  }
  m_columnCount = count;
  return count;
}

int CTextConv::ParseMainLine(std::string_view raw, LineWork& work, double* values) const {
  std::string_view line = raw;
  // Most lines of a column text need no cleaning: those are split where they lie.
  if (!IsCleanDataLine(raw)) {
    work.line.assign(raw);
    const bool blankRunLeft = cleanMainLine(work.line, m_decimalComma != 0);
    if (work.line.empty() || !onlyNumberChars(work.line)) return 0;
    if (m_separator == " " && blankRunLeft && work.line.find("  ") != std::string::npos)
      squeezeBlanks(work.line);
    line = work.line;
  }
  return SplitFields(line, work.starts, values) ? 1 : -1;
}

bool CTextConv::SplitFields(std::string_view line, std::vector<std::size_t>& starts, double* values) const {
  const int cc = m_columnCount;
  const char sep = m_separator.size() == 1 ? m_separator[0] : '\0';
  // The usual line in one pass: every field a short decimal up to its separator. Any other
  // line is split first and read field by field below (the same values).
  if (sep != '\0' && !isDigit(sep) && std::string_view("+-.Ee").find(sep) == std::string_view::npos) {
    const char* p = line.data();
    const char* last = p + line.size();
    int j = 0;
    for (; j < cc; ++j) {
      const char* end = quickField(p, last, sep, j == cc - 1, values[j + 1]);
      if (!end) break;
      p = end + 1;
    }
    if (j == cc) {
      values[0] = 0.0;
      return true;
    }
  }
  starts.resize(static_cast<std::size_t>(cc) + 1);
  starts[0] = 0;
  for (int i = 1; i < cc; ++i) {
    const std::size_t from = starts[static_cast<std::size_t>(i) - 1] + 1;
    const std::size_t at = sep ? line.find(sep, from) : std::string_view::npos;
    if (at == std::string_view::npos) return false;  // too few fields: the data of the file ends
    starts[static_cast<std::size_t>(i)] = at;
  }
  starts[static_cast<std::size_t>(cc)] = line.size();
  values[0] = 0.0;
  for (int j = 0; j < cc; ++j) {
    const std::size_t b = j == 0 ? 0 : starts[static_cast<std::size_t>(j)] + 1;
    const std::size_t e = starts[static_cast<std::size_t>(j) + 1];
    // An empty field between two separators reads as 0.0.
    values[static_cast<std::size_t>(j) + 1] = e > b ? fieldValue(line.substr(b, e - b)) : 0.0;
  }
  return true;
}

bool CTextConv::ParseLine(std::vector<double>& values) {
  const int cc = m_columnCount;
  if (cc <= 0) return false;
  if (!m_main) return false;
  if (values.size() < static_cast<std::size_t>(cc) + 1) values.resize(static_cast<std::size_t>(cc) + 1, 0.0);
  if (!m_parallel) {
    std::string_view view;
    for (;;) {
      if (!m_main->nextView(view)) return false;
      const int kind = ParseMainLine(view, m_work, values.data());
      if (kind != 0) return kind > 0;
    }
  }
  std::string& line = m_work.line;
  for (;;) {
    if (!ReadLine(line)) return false;
    if (!line.empty() && onlyNumberChars(line)) break;
  }
  if (m_separator == " " && line.find("  ") != std::string::npos) squeezeBlanks(line);
  return SplitFields(line, m_work.starts, values.data());
}

// ---- The run -----------------------------------------------------------------------------------

std::vector<CInputfileinfo> CTextConv::BuildFileList() {
  std::vector<CInputfileinfo> records;
  CTestInputFormat tester;
  for (const std::string& name : m_inputNames) {
    if (!tester.CheckOpen(CFilename(name))) continue;
    CInputfileinfo r;
    r.FileName = CFilename(name);
    r.FormatCode = 400;
    r.SampleRate = 100.0;
    records.push_back(std::move(r));
  }
  m_inputNames.clear();
  return records;
}

void CTextConv::AllocateBuffers(std::size_t files) {
  const std::size_t k = static_cast<std::size_t>(m_columnCount) + 1;
  const std::size_t capacity = std::max<std::size_t>(files, 256);
  m_globalMax.assign(k, kNoMaximum);
  m_globalMin.assign(k, kNoMinimum);
  m_fileMax.assign(capacity, std::vector<double>(k, kNoMaximum));
  m_fileMin.assign(capacity, std::vector<double>(k, kNoMinimum));
  m_rowsPerFile.assign(capacity, 0);
}

bool CTextConv::ConvertFiles(int fileTypeCode, int dataType, const std::string& extension,
                             int skipLines, std::int64_t sampleLimit, int halfFrames,
                             int copySimIds) {
  m_outcome = Outcome::Failed;
  m_written.clear();
  m_outputCode = fileTypeCode;
  m_dataType = dataType;
  m_outputExtension = extension;
  m_records = BuildFileList();
  if (m_records.empty()) return false;
  // No output may replace an input of the run: nothing is written then.
  for (const CInputfileinfo& r : m_records) {
    const CFilename out = r.FileName.RemoveExtension(false) + m_outputExtension;
    for (const CInputfileinfo& input : m_records)
      if (WouldReplaceInput(out.ToPath(), input.FileName.ToPath())) {
        showError(ReplacesInputText(out, input.FileName));
        return false;
      }
    if (!m_headerFilePath.empty() && WouldReplaceInput(out.ToPath(), m_headerFilePath)) {
      showError(ReplacesInputText(out, m_headerFilePath));
      return false;
    }
  }
  const CFilename& first = m_records.front().FileName;
  if (GetFileLength(first) == 0) {
    showError(kv::format(kv::LoadString(39901).c_str(), first.c_str()));
    return false;
  }
  if (!OpenInputFiles(first)) return false;
  AnalyseText(m_headerLines);
  CloseInputFiles();
  if (m_columnCount <= 0) {  // nothing that can be converted
    showError(kv::format(kv::LoadString(39902).c_str(), first.c_str()));
    return false;
  }
  if (m_headerFileFlag) {
    const int dataColumns = m_firstColumnIsData ? m_columnCount : m_columnCount - 1;
    if (dataColumns > static_cast<int>(m_channels.size())) {
      showError(kv::LoadString(4222));
      return false;
    }
  }
  if (m_channels.empty()) {
    for (int i = 0; i <= m_columnCount; ++i) {
      CTextChannelInfo d;
      d.name = "channel";
      d.text3 = "unit";
      m_channels.push_back(d);
    }
  }
  return RunPasses(skipLines, sampleLimit, halfFrames, copySimIds);
}

bool CTextConv::RunPasses(int skipLines, std::int64_t sampleLimit, int halfFrames, int copySimIds) {
  kv::NullProgressSink none;
  CAbort progress(m_progressSink ? *m_progressSink : none);
  progress.SetStatusText("intial");
  progress.Restart(m_headerFileFlag ? 35592 : 35524, kScanColour);
  progress.SetTaskCount(static_cast<int>(m_records.size()));
  if (!ScanFiles(&progress)) {
    m_outcome = Outcome::Cancelled;
    return false;
  }
  bool ok = WriteFiles(&progress, skipLines, sampleLimit, halfFrames, copySimIds);
  if (m_outcome == Outcome::Cancelled) return false;
  m_outcome = ok ? Outcome::Done : Outcome::Failed;
  return ok;
}

std::uint64_t CTextConv::CountLines(CAbort* progress, std::size_t file) {
  const CFilename& name = m_records[file].FileName;
  if (!OpenInputFiles(name)) return 0;
  // Every line is counted: the count bounds the rows pass 2 lays the output out for.
  const std::uint64_t length = GetFileLength(name);
  const int lineLength = SkipLines(100);
  const std::uint64_t every = std::max<std::uint64_t>(1, length / static_cast<std::uint64_t>(lineLength) / 200);
  m_main->rewind();
  std::uint64_t count = 0;
  std::string line;
  while (m_main->readLine(line)) {
    ++count;
    if (progress && count % every == 0 && progress->SetProgress(m_main->position(), length)) {
      CloseInputFiles();
      return 0;
    }
  }
  CloseInputFiles();
  return count;
}

bool CTextConv::ScanFiles(CAbort* progress) {
  const std::size_t files = m_records.size();
  AllocateBuffers(files + 1);
  const int cc = m_columnCount;
  if (m_headerFileFlag) {
    const int last = m_firstColumnIsData ? cc : cc - 1;
    for (int i = 1; i <= last; ++i) {
      m_globalMax[static_cast<std::size_t>(i)] = m_channels[static_cast<std::size_t>(i) - 1].upper;
      m_globalMin[static_cast<std::size_t>(i)] = m_channels[static_cast<std::size_t>(i) - 1].lower;
    }
    for (std::size_t f = 0; f < files; ++f) {
      m_rowsPerFile[f] = CountLines(progress, f);
      if (progress && progress->IsCancelled()) return false;
    }
    return true;
  }
  const std::size_t k = static_cast<std::size_t>(cc) + 1;
  std::vector<double> row(k, 0.0);
  // The columns pass 2 writes: the values from firstValue on, one per output channel.
  const std::size_t firstValue = m_firstColumnIsData ? 1 : 2;
  const std::size_t width = static_cast<std::size_t>(m_firstColumnIsData ? cc : cc - 1);
  m_parsed = std::make_unique<ParsedPieces>();
  m_parsed->files.resize(files);
  for (std::size_t f = 0; f < files; ++f) {
    const CFilename& name = m_records[f].FileName;
    if (!OpenInputFiles(name)) return false;
    if (progress) {
      progress->SetTaskCount(static_cast<int>(files - f));
      progress->SetFileLines(name + " " + m_parallelName, "");
    }
    std::vector<double>& mx = m_fileMax[f];
    std::vector<double>& mn = m_fileMin[f];
    std::fill(mx.begin(), mx.end(), kNoMaximum);
    std::fill(mn.begin(), mn.end(), kNoMinimum);
    const std::uint64_t total = GetFileLength(name) / static_cast<std::uint64_t>(AverageLineLength(10));
    PositionAtData(m_headerLines);
    std::uint64_t rows = 0;
    // The first of equal extremes is kept, in a piece and between pieces, so that the pieces
    // give exactly the extremes of one pass over all rows.
    const auto note = [k](double* hi, double* lo, const double* v) {
      for (std::size_t i = 1; i < k; ++i) {
        hi[i] = std::max(hi[i], v[i]);
        lo[i] = std::min(lo[i], v[i]);
      }
    };
    if (!m_parallel) {
      if (!m_pieces) m_pieces = std::make_unique<PieceReader>();
      PieceReader& reader = *m_pieces;
      const std::uint64_t length = GetFileLength(name);
      reader.Start(m_main->fd(), m_main->position(), length, k - 1);
      const std::size_t pieces = reader.Pieces();
      std::vector<PieceReader::Result> results(pieces);
      std::vector<double> pieceMax(pieces * k), pieceMin(pieces * k);
      std::atomic<std::size_t> firstEnded{pieces};
      std::atomic<std::uint64_t> bytesDone{m_main->position()};
      std::atomic<bool> cancelled{false};
      const std::thread::id caller = std::this_thread::get_id();
      std::vector<ParsedPieces::Piece>& parsed = m_parsed->files[f];
      parsed.assign(pieces, {});
      kv::parallelFor(pieces, [&](std::size_t i) {
        // Pieces after the one where the data ended give nothing.
        if (cancelled.load(std::memory_order_relaxed) || i > firstEnded.load(std::memory_order_relaxed)) return;
        // The extremes are kept on this worker's own memory while it parses and copied out at
        // the end: the pieces' rows of extremes lie next to each other, and other workers'
        // pieces updating the same cache line row by row took a fifth of the run.
        std::vector<double> ownMax(k, kNoMaximum), ownMin(k, kNoMinimum);
        double* hi = ownMax.data();
        double* lo = ownMin.data();
        ParsedPieces::Piece& keep = parsed[i];
        const bool keeping = m_parsed->bytes.load(std::memory_order_relaxed) < ParsedPieces::kBudgetBytes;
        if (keeping) keep.columns.assign(width, {});
        results[i] = reader.Parse(*this, i, [&](const double* v) {
          note(hi, lo, v);
          if (keeping)
            for (std::size_t c = 0; c < width; ++c) keep.columns[c].push_back(v[firstValue + c]);
        });
        std::copy(ownMax.begin(), ownMax.end(), pieceMax.begin() + static_cast<std::ptrdiff_t>(i * k));
        std::copy(ownMin.begin(), ownMin.end(), pieceMin.begin() + static_cast<std::ptrdiff_t>(i * k));
        if (keeping) {
          const std::uint64_t b = ParsedPieces::bytesOf(keep);
          if (m_parsed->bytes.fetch_add(b) + b <= ParsedPieces::kBudgetBytes) {
            keep.result = results[i];
            keep.held = b;
            keep.kept = true;
          } else {
            m_parsed->bytes.fetch_sub(b);
            std::vector<std::vector<double>>().swap(keep.columns);
          }
        }
        if (results[i].ended) {
          std::size_t seen = firstEnded.load();
          while (i < seen && !firstEnded.compare_exchange_weak(seen, i)) {}
        }
        const std::uint64_t done = bytesDone.fetch_add(reader.PieceBytes(i)) + reader.PieceBytes(i);
        // The progress window belongs to the thread that runs the conversion.
        if (progress && std::this_thread::get_id() == caller && progress->SetProgress(done, length))
          cancelled = true;
      });
      if (cancelled) {
        m_parsed.reset();
        CloseInputFiles();
        return false;
      }
      for (std::size_t i = 0; i < pieces; ++i) {
        rows += results[i].rows;
        for (std::size_t j = 1; j < k; ++j) {
          mx[j] = std::max(mx[j], pieceMax[i * k + j]);
          mn[j] = std::min(mn[j], pieceMin[i * k + j]);
        }
        if (results[i].ended) break;
      }
    } else {
      while (ParseLine(row)) {
        note(mx.data(), mn.data(), row.data());
        if (++rows % kBlockRows == 0 && progress && progress->SetProgress(rows, total)) {
          CloseInputFiles();
          return false;
        }
      }
    }
    m_rowsPerFile[f] = rows;
    for (std::size_t i = 1; i < k; ++i) {
      m_channels[i - 1].upper = mx[i];
      m_channels[i - 1].lower = mn[i];
      m_globalMax[i] = std::max(m_globalMax[i], mx[i]);
      m_globalMin[i] = std::min(m_globalMin[i], mn[i]);
    }
    CloseInputFiles();
  }
  return true;
}

void CTextConv::PositionAtData(int lines) {
  SkipLines(lines);
  m_separator.clear();
  std::string line;
  if (ReadLine(line)) m_separator = FindColumnSeparator(line);
  SkipLines(lines);
}

bool CTextConv::WriteFiles(CAbort* progress, int skipLines, std::int64_t sampleLimit,
                           int halfFrames, int copySimIds) {
  if (progress) progress->Restart(35523, kWriteColour);
  for (std::size_t f = 0; f < m_records.size(); ++f) {
    bool cancelled = false;
    if (!WriteOneFile(progress, f, skipLines, sampleLimit, halfFrames, copySimIds, cancelled))
      return false;
    if (cancelled) {
      m_outcome = Outcome::Cancelled;
      return false;
    }
  }
  return true;
}

bool CTextConv::WriteOneFile(CAbort* progress, std::size_t f, int skipLines,
                             std::int64_t sampleLimit, int halfFrames, int copySimIds,
                             bool& cancelled) {
  const CFilename& name = m_records[f].FileName;
  if (!OpenInputFiles(name)) return false;
  if (progress) progress->SetTaskCount(static_cast<int>(m_records.size() - f));
  const CFilename outName = name.RemoveExtension(false) + m_outputExtension;
  const int cc = m_columnCount;
  const int channels = m_firstColumnIsData ? cc : cc - 1;
  // The output's files are put back as they were unless it is finished: a full disk leaves
  // nothing. Declared before the output, so that the output's own files are closed first.
  kv::OutputSet outputs;
  outputs.add(outName.ToPath());
  std::unique_ptr<CInputfile> out(CreateMeasurementFile(outName, channels, 1, m_outputCode, m_dataType));
  if (!out) {
    CloseInputFiles();
    return false;
  }
  outputs.add(out->GetMainPath().ToPath());
  if (!out->GetDataPath().empty()) outputs.add(out->GetDataPath().ToPath());
  for (int c = 1; c <= channels; ++c) {
    const std::size_t di = static_cast<std::size_t>(m_firstColumnIsData || m_headerFileFlag ? c - 1 : c);
    const CTextChannelInfo& d = m_channels[std::min(di, m_channels.size() - 1)];
    out->SetChannelName(c, d.name);
    out->SetChannelUnit(c, d.text3);
    if (d.bits == 32) out->SetChannelDataType(c, 16);
    if (d.isFloat) out->SetChannelDataType(c, 2);
    double range;
    if (m_headerFileFlag) {
      range = std::max(std::fabs(m_globalMin[static_cast<std::size_t>(c)]),
                       std::fabs(m_globalMax[static_cast<std::size_t>(c)]));
    } else {
      const std::size_t j = static_cast<std::size_t>(m_firstColumnIsData ? c : c + 1);
      const double hi = m_individualRange ? m_fileMax[f][j] : m_globalMax[j];
      const double lo = m_individualRange ? m_fileMin[f][j] : m_globalMin[j];
      // A file without rows keeps its untouched extremes; give it a plain range then.
      const double a = (hi < lo ? 1.0 : std::max(std::fabs(lo), std::fabs(hi))) * 1.05;
      double lower = -a, upper = a;
      NiceAxisRange(-a, a, lower, upper);
      range = upper;
    }
    out->SetChannelFullScale(c, -range, range);
    if (!m_firstColumnIsData && copySimIds) out->SetChannelSimId(c, d.numberText);
  }
  out->PrepareLayout();
  if (halfFrames == 1) out->Header().halfFrames = 1;
  if (m_headerFileFlag) {
    out->Header().pointsPerFrame = m_pointsPerFrame;
    out->Header().pointsPerGroup = 2 * m_pointsPerFrame;
  }
  out->SetSampleRate(m_sampleRate, -1);
  out->Header().timeTypeText =
      kv::toUpper(outName).find(".DRV", 1) != std::string::npos ? "DRIVE" : "RESPONSE";
  out->SetOperation(GetProgramTitle() + " Textconvert");
  out->AddParentFile(name);
  if (m_parallelName.size() > 1) out->AddParentFile(m_parallelName);
  // With a header file the caller's limit cuts the rows (0: all of them); else every row that
  // pass 1 parsed is written. The output is laid out for at most that many rows, fewer when
  // the text holds fewer lines; the header states the rows written at the end.
  std::uint64_t limit = m_headerFileFlag ? static_cast<std::uint64_t>(std::max<std::int64_t>(0, sampleLimit))
                                         : m_rowsPerFile[f];
  if (limit == 0 && m_headerFileFlag) limit = UINT64_MAX;
  if (m_headerFileFlag) limit = std::min(limit, m_rowsPerFile[f]);
  const std::uint64_t totalRows = std::max<std::uint64_t>(1, limit);
  for (int c = 1; c <= channels; ++c) out->SetSampleCount(c, limit);
  out->Header().sampleCount = limit;
  out->PrepareLayout();
  out->WriteHeader(0, 0);
  out->AllocateBuffers(nullptr, 0, 0);
  if (progress) progress->SetFileLines(name + " " + m_parallelName, outName);

  // The rows of pass 1 again: after the header lines, or after those and the lines to skip
  // with a header file.
  PositionAtData(m_headerFileFlag ? m_headerLines + skipLines : m_headerLines);

  const std::size_t k = static_cast<std::size_t>(cc) + 1;
  const std::size_t firstValue = m_firstColumnIsData ? 1 : 2;
  const std::size_t width = static_cast<std::size_t>(channels);
  std::vector<double> lastRow(width + 1, 0.0);
  std::vector<const double*> in(width);
  std::uint64_t written = 0;
  // Writes count rows of the columns from row `at` on, a block at a time (the progress follows
  // every block); false when the person cancelled.
  const auto writeRows = [&](const std::vector<double>* columns, std::size_t at, std::size_t count) {
    for (std::size_t done = 0; done < count;) {
      const std::size_t got = std::min(kBlockRows, count - done);
      for (std::size_t c = 0; c < width; ++c) {
        in[c] = columns[c].data() + at + done;
        lastRow[c + 1] = in[c][got - 1];
      }
      out->WriteSteps(written + 1, got, in.data(), 0);
      written += got;
      done += got;
      if (progress && progress->SetProgress(written, totalRows)) {
        cancelled = true;
        return false;
      }
    }
    return true;
  };
  if (m_headerFileFlag || m_parallel) {
    std::vector<double> row(k, 0.0);
    std::vector<double*> columnPtrs(width);
    std::vector<std::vector<double>> block(width, std::vector<double>(kBlockRows));
    for (std::size_t c = 0; c < width; ++c) columnPtrs[c] = block[c].data();
    while (written < limit) {
      const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kBlockRows, limit - written));
      std::size_t got = 0;
      for (; got < want && ParseLine(row); ++got)
        for (std::size_t c = 0; c < width; ++c) block[c][got] = row[firstValue + c];
      if (got == 0) break;
      MoveToNearestStep(*out, columnPtrs.data(), channels, got);
      if (!writeRows(block.data(), 0, got) || got < want) break;
    }
  } else {
    if (!m_pieces) m_pieces = std::make_unique<PieceReader>();
    PieceReader& reader = *m_pieces;
    reader.Start(m_main->fd(), m_main->position(), GetFileLength(name), k - 1);
    // The workers parse the pieces on a thread of their own, at most `window` pieces ahead of
    // this thread, which writes them in order (and owns the progress window).
    const std::size_t pieces = reader.Pieces();
    const std::size_t window = 2 * static_cast<std::size_t>(std::max(1u, kv::workerCount()));
    struct Slot {
      std::vector<std::vector<double>> columns;
      PieceReader::Result result;
      bool done = false;
    };
    std::vector<ChannelStep> steps(width);
    for (std::size_t c = 0; c < width; ++c) steps[c] = StepOfChannel(*out, static_cast<int>(c) + 1);
    std::vector<Slot> slots(window);
    for (Slot& slot : slots) slot.columns.resize(width);
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t nextToWrite = 0;
    bool stop = false;
    std::exception_ptr failure;
    std::thread parser([&] {
      try {
        kv::parallelFor(pieces, [&](std::size_t i) {
          {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return stop || i < nextToWrite + window; });
            if (stop) return;
          }
          Slot& slot = slots[i % window];
          if (ParsedPieces::Piece* kept = m_parsed ? m_parsed->Kept(f, i) : nullptr) {
            slot.columns.swap(kept->columns);
            slot.result = kept->result;
            // The slot's columns of an earlier piece go with the kept piece's memory.
            std::vector<std::vector<double>>().swap(kept->columns);
          } else {
            for (std::vector<double>& column : slot.columns) column.clear();
            slot.result = reader.Parse(*this, i, [&](const double* v) {
              for (std::size_t c = 0; c < width; ++c) slot.columns[c].push_back(v[firstValue + c]);
            });
          }
          for (std::size_t c = 0; c < width; ++c)
            MoveToNearestStep(steps[c], slot.columns[c].data(), slot.columns[c].size());
          {
            std::lock_guard lock(mutex);
            slot.done = true;
          }
          changed.notify_all();
        });
      } catch (...) {
        std::lock_guard lock(mutex);
        failure = std::current_exception();
      }
      {
        std::lock_guard lock(mutex);
        stop = true;
      }
      changed.notify_all();
    });
    {
      // However the writing ends, the parser is stopped and waited for.
      struct StopParser {
        std::mutex& mutex;
        std::condition_variable& changed;
        bool& stop;
        std::thread& parser;
        ~StopParser() {
          {
            std::lock_guard lock(mutex);
            stop = true;
          }
          changed.notify_all();
          parser.join();
        }
      } stopParser{mutex, changed, stop, parser};
      for (std::size_t i = 0; i < pieces && written < limit; ++i) {
        Slot& slot = slots[i % window];
        {
          std::unique_lock lock(mutex);
          changed.wait(lock, [&] { return slot.done || stop; });
          if (!slot.done) break;  // the parser failed
        }
        const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(slot.result.rows, limit - written));
        if (!writeRows(slot.columns.data(), 0, count) || slot.result.ended) break;
        {
          std::lock_guard lock(mutex);
          slot.done = false;
          ++nextToWrite;
        }
        changed.notify_all();
      }
    }
    if (failure) std::rethrow_exception(failure);
  }
  CloseInputFiles();
  if (m_parsed) m_parsed->Release(f);
  FinishOutput(*out, channels, written, lastRow);
  outputs.keep();
  m_written.push_back(outName);
  return true;
}

void CTextConv::FinishOutput(CInputfile& out, int channels, std::uint64_t written,
                             std::vector<double>& lastRow) {
  for (int c = 1; c <= channels; ++c) out.SetSampleCount(c, written);
  out.Header().sampleCount = written;
  // RPC III writes a group when it is full or when its last step is the file's last: the last
  // row once more, now that the count is known, writes the partly filled group.
  if (m_outputCode == 300 && written > 0) out.WriteStepPhysical(written, lastRow.data());
  out.PrepareLayout();
  out.WriteHeader(0, 0);
  out.FreeBuffers();
  if (m_dataType == 2 && written > 0) {
    out.ReadHeader(0);
    out.AllocateBuffers(nullptr, 0, 0);
    const std::size_t n = static_cast<std::size_t>(out.GetChannelCount()) + 1;
    std::vector<double> mx(n), mn(n), means(n);
    out.CalcStatistics(mx.data(), mn.data(), means.data(), 0, 1, written);
    out.FreeBuffers();
  }
  out.Close();
}

// ---- Interactive run ---------------------------------------------------------------------------

bool CTextConv::ConvertInteractive(const std::function<bool(CTextInfo&)>& askColumns) {
  m_outcome = Outcome::Failed;
  m_written.clear();
  m_records = BuildFileList();
  if (m_records.empty()) return false;
  const CFilename& first = m_records.front().FileName;
  if (!OpenInputFiles(first)) return false;
  // The count typed in the dialog is where the analysis starts; it finds at least the lines
  // that are no data.
  int detected = m_headerLines;
  int columns = AnalyseText(detected);
  if (columns <= 0) {
    CloseInputFiles();
    return false;
  }
  bool reduced = false;
  if (m_headerFileFlag) {
    if (columns - 1 > m_headerChannelCount) {
      CloseInputFiles();
      showError(kv::LoadString(4222));
      return false;
    }
    // As many channels as the header file has, plus one: the first column is time.
    if (columns - 1 == m_headerChannelCount) {
      reduced = true;
      --columns;
    }
  }
  CTextInfo info(columns);
  info.headerLines = detected;
  info.outputCode = m_outputCode;
  info.sampleRate = m_sampleRate;
  if (m_headerFileFlag) {
    for (int i = 0; i < columns && i < static_cast<int>(m_channels.size()); ++i) {
      const std::size_t k = static_cast<std::size_t>(i);
      info.names[k] = m_channels[k].name;
      info.units[k] = m_channels[k].text3;
      info.bits[k] = m_channels[k].bits;
      info.isFloat[k] = m_channels[k].isFloat ? 1 : 0;
    }
    if (columns == m_headerChannelCount) {
      info.firstColumnConverted = reduced ? 0 : 1;
      info.firstColumnBoxEnabled = 0;
    }
  }
  if (columns == 1 && m_records.size() == 1)
    info.names[0] = CFilename(first.RemoveExtension(false)).GetFileName('/');
  CloseInputFiles();

  if (!askColumns || !askColumns(info)) {
    m_outcome = Outcome::Cancelled;
    return false;
  }
  if (info.headerLines < detected) {
    showError(kv::format(kv::LoadString(4099).c_str(), detected));
    return false;
  }
  m_headerLines = info.headerLines;
  // With a header file its descriptions stay first and are the ones both passes use.
  bool allFloat = info.channelCount > 0;
  for (int i = 0; i < info.channelCount; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    CTextChannelInfo d;
    d.name = info.names[k];
    d.text3 = info.units[k];
    d.bits = info.bits[k];
    d.isFloat = info.isFloat[k] != 0;
    allFloat = allFloat && d.isFloat;
    m_channels.push_back(d);
  }
  if (allFloat) m_dataType = 2;
  m_columnCount = info.channelCount + (reduced ? 1 : 0);
  m_sampleRate = info.sampleRate;
  m_firstColumnIsData = info.firstColumnConverted != 0 ? 1 : 0;
  m_outputExtension = info.outputExtension;
  m_outputCode = info.outputCode;
  return RunPasses(0, 0, 0, 0);
}

// ---- Columns held in memory --------------------------------------------------------------------

bool CTextConv::WriteColumns(kv::ProgressSink* sink, const std::vector<std::vector<double>>& columns,
                             int, std::int64_t rowCount, int halfFrames) {
  m_written.clear();
  const int cc = static_cast<int>(columns.size());
  const int channels = m_firstColumnIsData ? cc : cc - 1;
  if (channels < 1 || rowCount < 1) return false;
  std::uint64_t rows = static_cast<std::uint64_t>(rowCount);
  for (const auto& column : columns) rows = std::min<std::uint64_t>(rows, column.size());
  for (std::size_t i = 1; i < m_channels.size(); ++i)
    if (m_channels[i].isFloat) m_dataType = 2;
  auto description = [&](int c) -> CTextChannelInfo {
    const std::size_t di = static_cast<std::size_t>(m_firstColumnIsData ? c - 1 : c);
    return di < m_channels.size() ? m_channels[di] : CTextChannelInfo();
  };
  for (int c = 1; c <= channels; ++c)
    if (description(c).isFloat) m_dataType = 2;
  std::unique_ptr<CInputfile> out(CreateMeasurementFile(m_outputName, channels, 1, m_outputCode, m_dataType));
  if (!out) return false;
  const std::size_t firstValue = m_firstColumnIsData ? 0 : 1;
  for (int c = 1; c <= channels; ++c) {
    const CTextChannelInfo d = description(c);
    out->SetChannelName(c, d.name);
    out->SetChannelUnit(c, d.text3);
    if (d.bits == 32) out->SetChannelDataType(c, 16);
    if (d.isFloat) out->SetChannelDataType(c, 2);
    const std::vector<double>& column = columns[firstValue + static_cast<std::size_t>(c - 1)];
    double largest = 0.0;
    for (std::uint64_t r = 0; r < rows; ++r) largest = std::max(largest, std::fabs(column[r]));
    const double range = 1.05 * largest;
    out->SetChannelFullScale(c, -range, range);
  }
  if (halfFrames == 1) out->Header().halfFrames = 1;
  out->SetSampleRate(m_sampleRate, -1);
  out->Header().timeTypeText =
      kv::toUpper(m_outputName).find(".DRV", 1) != std::string::npos ? "DRIVE" : "RESPONSE";
  out->SetOperation(GetProgramTitle() + " Excelconvert");
  out->AddParentFile(m_parentName.empty() ? m_outputName : m_parentName);
  for (int c = 1; c <= channels; ++c) out->SetSampleCount(c, rows);
  out->Header().sampleCount = rows;
  out->PrepareLayout();
  out->WriteHeader(0, 0);
  out->AllocateBuffers(nullptr, 0, 0);

  kv::NullProgressSink none;
  CAbort progress(sink ? *sink : none);
  std::vector<double> block(static_cast<std::size_t>(channels) * kBlockRows);
  std::vector<double*> ptrs(static_cast<std::size_t>(channels));
  std::vector<const double*> in(static_cast<std::size_t>(channels));
  for (int c = 0; c < channels; ++c) {
    ptrs[static_cast<std::size_t>(c)] = block.data() + static_cast<std::size_t>(c) * kBlockRows;
    in[static_cast<std::size_t>(c)] = ptrs[static_cast<std::size_t>(c)];
  }
  std::vector<double> lastRow(static_cast<std::size_t>(channels) + 1, 0.0);
  std::uint64_t written = 0;
  while (written < rows) {
    const std::size_t got = static_cast<std::size_t>(std::min<std::uint64_t>(kBlockRows, rows - written));
    for (int c = 0; c < channels; ++c) {
      const double* from = columns[firstValue + static_cast<std::size_t>(c)].data() + written;
      std::copy(from, from + got, ptrs[static_cast<std::size_t>(c)]);
      lastRow[static_cast<std::size_t>(c) + 1] = from[got - 1];
    }
    MoveToNearestStep(*out, ptrs.data(), channels, got);
    out->WriteSteps(written + 1, got, in.data(), 0);
    written += got;
    if (sink && progress.SetProgress(written, rows)) break;
  }
  FinishOutput(*out, channels, written, lastRow);
  m_written.push_back(m_outputName);
  return true;
}
