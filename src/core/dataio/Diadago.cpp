// DIAdem-style files: construction, opening, the format check, reading and writing the header.
#include "core/dataio/Diadago.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/Clock.h"
#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace {

// Reads and writes the text header that describes channels whose samples lie in separate binary
// data files. Open accepts a file that contains a channel marker; ReadHeader then splits the text
// into one global block and the channel blocks, keeps the explicit channels with a known type, and
// derives their entries and sample rates. ComposeHeader goes the other way and WriteHeader
// replaces the file's text with the result. Channels count from 1 throughout, so entry 0 of the
// channel lists is a placeholder. Cached sample blocks must be flushed before the data files close
// or the channel layout is replaced.
constexpr const char* kBeginGlobal = "#BEGINGLOBALHEADER";
constexpr const char* kEndGlobal = "#ENDGLOBALHEADER";
constexpr const char* kBeginChannel = "#BEGINCHANNELHEADER";
constexpr const char* kEndChannel = "#ENDCHANNELHEADER";
constexpr const char* kCreatedBy = "created by KOLVAR-Lab";

bool contains(std::string_view line, const char* marker) {
  return line.find(marker) != std::string_view::npos;
}

std::string withoutBlanks(std::string_view s) {
  std::string out;
  for (char ch : s)
    if (ch != ' ') out.push_back(ch);
  return out;
}

std::string withoutLineEnds(std::string_view s) {
  std::string out;
  for (char ch : s)
    if (ch != '\n' && ch != '\r') out.push_back(ch);
  return out;
}

// The key of a key line (a line whose fourth character is a comma): its first three characters
// read as an unsigned decimal number after leading blanks. False for any other line.
bool keyOf(std::string_view line, unsigned& key) {
  // The comma has to be the fourth character, so "  1,WINDOWS" gives key 1 and "101,text" gives
  // 101. When the result is false, key is left unset and must not be used.
  if (line.size() < 4 || line[3] != ',') return false;
  std::size_t i = 0;
  while (i < 3 && (line[i] == ' ' || line[i] == '\t')) ++i;
  if (i == 3 || line[i] < '0' || line[i] > '9') return false;
  unsigned v = 0;
  while (i < 3 && line[i] >= '0' && line[i] <= '9') v = v * 10 + static_cast<unsigned>(line[i++] - '0');
  key = v;
  return true;
}

// "%u" of the C runtime: leading number, 0 when there is none, cut to 32 bits.
std::uint32_t scanUnsigned(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && kv::isSpace(s[i])) ++i;
  std::uint64_t v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    v = v * 10 + static_cast<std::uint64_t>(s[i++] - '0');
    // Masking after each digit keeps the 64-bit value from overflowing and leaves the low 32 bits,
    // so 4294967297 becomes 1. A sign is not read: "-5" gives 0.
    if (v > 0xFFFFFFFFULL) v &= 0xFFFFFFFFULL;
  }
  return static_cast<std::uint32_t>(v);
}

// A text cut to `width` characters of its 8-bit form.
std::string cut(const std::string& text, std::size_t width) {
  // The width counts characters of the 8-bit form, where each takes one byte. Cutting the UTF-8
  // text directly could split a character of several bytes. The result is UTF-8 again because
  // WriteHeader converts the whole text.
  std::string narrow = kv::utf8ToCp1252(text);
  if (narrow.size() > width) narrow.resize(width);
  return kv::cp1252ToUtf8(narrow);
}

// Reals of the header: "%e" with an upper-case exponent character.
std::string real(double v) {
  // Six decimals remain, seven significant digits in all: 0.5 becomes 5.000000E-01.
  std::string s = kv::format("%e", v);
  for (char& ch : s)
    if (ch == 'e') ch = 'E';
  return s;
}

// The line break comes before the key, so the composers add one more before each end marker.
// Padding to three places puts the comma fourth, where keyOf looks for it; keys must therefore
// stay below 1000.
std::string keyLine(unsigned key, std::string_view value) {
  return kv::format("\r\n%3u,", key) + std::string(value);
}

}  // namespace

// ---- Construction ----------------------------------------------------------------------------

CDiadago::CDiadago(const CFilename& path) : m_global(std::make_unique<DIADAGO_GLOBALHEADER>()) {
  m_path = path;
  m_header.fileTypeCode = FT_DIADEM;
  m_blockSize = 524288;
  m_channelHeaders.resize(1);
}

CDiadago::CDiadago(const CFilename& headerPath, const CFilename& dataPath)
    : m_global(std::make_unique<DIADAGO_GLOBALHEADER>()) {
  m_path = headerPath;
  m_dataPath = dataPath;
  m_header.fileTypeCode = FT_DIADEM;
  m_blockSize = 65536;
  m_channelHeaders.resize(1);
}

// Flushes changed blocks, then closes the data files. Each close has its own try, so one failure
// does not keep the remaining files open, and no exception leaves the destructor, which would end
// the program.
CDiadago::~CDiadago() {
  try {
    flushAll();
  } catch (...) {
    // A destructor cannot report; Close reports write failures.
  }
  for (Group& g : m_groups) {
    if (g.file && g.file->IsOpen()) {
      try {
        g.file->Close();
      } catch (...) {
      }
    }
  }
}

// ---- Opening ---------------------------------------------------------------------------------

bool CDiadago::Open(unsigned flags, bool alsoData) {
  // Data files are binary; the header is written with explicit CR LF, so no translation.
  m_dataFlags = (flags & ~static_cast<unsigned>(CFile::typeText)) | CFile::typeBinary;
  const unsigned headerFlags = (flags & ~static_cast<unsigned>(CFile::typeText)) | CFile::typeBinary;
  CFileException error;
  if (!CFile::Open(m_path, headerFlags, &error)) {
    ReportOpenError(m_path, error.m_cause);
    return false;
  }
  // A file being created has no markers yet, so only existing files are checked.
  if (!(flags & CFile::modeCreate) && !CheckFormat(flags, alsoData)) {
    CFile::Close();
    ReportOpenError(m_path, CFileException::none);
    return false;
  }
  return true;
}

// Runs all three steps even when one throws: the blocks are flushed while the files are still
// open, then the header file and the data files are closed. The first exception is kept and thrown
// again at the end; later ones are dropped.
void CDiadago::Close() {
  std::exception_ptr failure;
  try {
    flushAll();
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    if (IsOpen()) CFile::Close();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  try {
    CloseDataFiles();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  if (failure) std::rethrow_exception(failure);
}

// Gives up the changes instead of saving them. Dropping a cache also clears its changed mark, so a
// later flush has nothing to write from it.
void CDiadago::Abort() {
  for (Group& g : m_groups) {
    if (g.file) g.file->Abort();
    g.file.reset();
    g.rows.Drop();
  }
  for (auto& b : m_blocks) b.Drop();
  CFile::Abort();
}

bool CDiadago::CheckFormat(unsigned, bool) {
  m_cacheA[0] = INT32_MAX;
  m_cacheA[1] = 0;
  SeekToBegin();
  std::string text(static_cast<std::size_t>(GetLength()), '\0');
  text.resize(Read(text.data(), text.size()));
  if (text.empty()) {
    ReportReadError(m_path);
    return false;
  }
  // One channel marker anywhere in the text is enough. Whether the blocks are complete is found
  // out only by ReadHeader.
  return text.find(kBeginChannel) != std::string::npos;
}

CFilename CDiadago::DataFilePath(int c) const {
  const DS_Typ* d = Channel(c);
  if (!d) return {};
  return m_path.GetDirectory(true) + d->dataFileName;
}

// Looks only at the data file of channel 1; a header without channels passes. The error_code calls
// do not throw, and a missing, unreadable or empty file ends up with length 0 and is reported.
bool CDiadago::CheckDataFile() {
  if (m_header.channelCount < 1) return true;
  std::error_code ec;
  const auto p = DataFilePath(1).ToPath();
  std::uintmax_t length = 0;
  if (std::filesystem::is_regular_file(p, ec)) {
    length = std::filesystem::file_size(p, ec);
    if (ec) length = 0;
  }
  if (length == 0) {
    kv::userReport().show(kv::format(kv::LoadString(302).c_str(), Channel(1)->dataFileName.c_str()),
                          kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  }
  return true;
}

// ---- Header lines ----------------------------------------------------------------------------

int CDiadago::SetGlobalHeaderValue(DIADAGO_GLOBALHEADER& r, std::string_view value, unsigned key) {
  switch (key) {
    case 1: r.origin = value; break;
    case 101: r.description = value; break;
    case 102:
      // Comment lines count only right after a key 106 that announces a memo.
      if (m_memo && value.size() > 1) {
        // m_memo carries over from an earlier line, so the order of the lines matters. The first
        // comment line longer than one character uses it up, and further ones are ignored until
        // another memo key.
        r.comment += std::string(value) + "\n";
        m_memo = 0;
      }
      break;
    case 103: r.text103 = value; break;
    case 104: r.date = value; break;
    case 105: r.time = value; break;
    case 106:
      if (value.find("Memo") != std::string_view::npos) m_memo = 1;
      break;
    case 110: r.timeFormat = value; break;
    case 111: r.text111 = kv::toUpper(withoutBlanks(value)); break;
    // Only "High -> Low", in any case and spacing, gives 0; other texts give 1. ReadHeader passes
    // this on as byteSwap.
    case 112: r.byteOrder = kv::toUpper(withoutBlanks(value)) == "HIGH->LOW" ? 0 : 1; break;
    default: break;
  }
  return 1;
}

// Uses the decimal and exponent characters h holds at this moment, so keys 231 and 232 must
// precede the numbers they apply to. With a comma as decimal character, "1,5" becomes 1.5.
// Infinite and NaN results become 0.
double CDiadago::ParseHeaderNumber(std::string_view text, const DIADAGO_CHANNELHEADER& h) {
  std::string s = withoutBlanks(text);
  for (char& ch : s) {
    if (ch == h.decimal) ch = '.';
    else if (ch == h.exponent) ch = 'E';
  }
  const double v = kv::parseDouble(s);
  return std::isfinite(v) ? v : 0.0;
}

int CDiadago::SetChannelHeaderValue(DIADAGO_CHANNELHEADER& h, std::string_view raw, unsigned key) {
  const std::string value = withoutLineEnds(raw);
  switch (key) {
    case 200: h.name = value; break;
    case 201: h.comment = value; break;
    case 202: h.unit = value; break;
    case 210: {
      const std::string k = kv::toUpper(withoutBlanks(value));
      // 0 stands for an unknown kind; ReadHeader leaves such channels out.
      h.kind = (k == "IMPLIZIT" || k == "IMPLICIT") ? 1 : (k == "EXPLIZIT" || k == "EXPLICIT") ? 2 : 0;
      break;
    }
    case 211: h.dataFile = value; break;
    case 213: {
      const std::string k = kv::toUpper(withoutBlanks(value));
      h.storage = (k == "CHANNEL" || k == "KANAL") ? 1 : k == "BLOCK" ? 2 : 0;
      break;
    }
    // Blanks are removed but the case is kept, and the type table is matched exactly. "INT 16" is
    // therefore found, while "int16" is not and the channel is left out.
    case 214: h.type = withoutBlanks(value); break;
    case 215: h.text215 = value; break;
    case 220: h.count = scanUnsigned(value); break;
    case 221: h.firstValue = scanUnsigned(value); break;
    case 222: h.key222 = scanUnsigned(value); break;
    case 223: h.key223 = scanUnsigned(value); break;
    case 230: h.text230 = value; break;
    case 231: h.decimal = value.empty() ? '.' : value[0]; break;
    case 232: h.exponent = value.empty() ? 'E' : value[0]; break;
    case 240: h.offset = ParseHeaderNumber(value, h); break;
    case 241: h.factor = ParseHeaderNumber(value, h); break;
    case 250: h.minimum = ParseHeaderNumber(value, h); break;
    case 251: h.maximum = ParseHeaderNumber(value, h); break;
    case 252: h.text252 = value; break;
    case 253: h.text253 = value; break;
    case 254: h.text254 = value; break;
    case 260: h.text260 = value; break;
    case 261: case 262: case 263: case 264: case 265: break;
    default: return 0;
  }
  return 1;
}

void CDiadago::CopyGlobalHeader(DIADAGO_GLOBALHEADER* target, const DIADAGO_GLOBALHEADER* source) {
  if (!target) return;
  if (source) {
    if (target != source) *target = *source;
    return;
  }
  // Date and time come from one clock reading, so they cannot fall on different sides of midnight.
  const std::int64_t now = kv::clock().now();
  target->origin = "WINDOWS";
  target->description = kCreatedBy;
  target->comment.clear();
  target->date = kv::formatLocalTime(now, "%d.%m.%Y");
  target->time = kv::formatLocalTime(now, "%H:%M:%S");
  target->timeFormat = "#dd.mm.yyyy hh:nn:ss";
  target->text111.clear();
  target->byteOrder = 0;
}

// ---- Reading the header ----------------------------------------------------------------------

namespace {

// Ties the keyword used in the header to the storage code and raw value range. Reading looks a row
// up by keyword, writing by code, so a type is only known in both directions when it has a row
// here.
struct TypeRow {
  const char* keyword;
  int code;
  int bytes;
  std::int64_t rawMax, rawMin;
  int isSigned;
  std::uint64_t mask;
  int bits;
};

// The binary types of channel data files. WORD8 values are unsigned bytes, so their raw range
// is 0..255 (a narrower range would clip every byte above 127 on writing).
constexpr TypeRow kTypes[] = {
    {"WORD8", DS_STORE_UINT8, 1, 255, 0, 0, 0xFFFF, 16},
    {"INT16", DS_STORE_INT16, 2, 32767, -32768, 1, 0xFFFF, 16},
    {"WORD16", DS_STORE_UINT16, 2, 65535, 0, 0, 0xFFFF, -16},
    {"INT32", DS_STORE_INT32, 4, 2147483647LL, -2147483648LL, 1, 0x7FFFFFFFULL, 32},
    {"WORD32", DS_STORE_UINT32, 4, 4294967295LL, 0, 0, 0xFFFFFFFFULL, -32},
    {"REAL32", DS_STORE_FLOAT32, 4, 65535, -65536, 1, 0xFFFFFFFFULL, 32},
    {"REAL64", DS_STORE_FLOAT64, 8, 65535, -65536, 1, 0x7FFFFFFFFFFFFFFFULL, 64},
};

const TypeRow* typeByKeyword(std::string_view k) {
  for (const TypeRow& t : kTypes)
    if (k == t.keyword) return &t;
  return nullptr;
}

const TypeRow* typeByCode(int code) {
  for (const TypeRow& t : kTypes)
    if (code == t.code) return &t;
  return nullptr;
}

// Sets only what follows from the type. Scale, offset and the full scale computed from them stay
// as they are, so a change of storage on an existing channel does not adjust them.
void applyType(DS_Typ& d, const TypeRow& t) {
  d.storageCode = t.code;
  d.bytesPerValue = t.bytes;
  d.rawMax = t.rawMax;
  d.rawMin = t.rawMin;
  d.isSigned = t.isSigned;
  d.bitMask = t.mask;
  d.bitCount = t.bits;
  d.bitShift = 0;
  d.diademType = t.keyword;
}

}  // namespace

const char* CDiadago::KeywordOfStorage(int code) {
  const TypeRow* t = typeByCode(code);
  return t ? t->keyword : "INT16";
}

bool CDiadago::ApplyStorage(DS_Typ& d, int code) {
  const TypeRow* t = typeByCode(code);
  if (t) applyType(d, *t);
  return t != nullptr;
}

// Fills the entry of channel c from its parsed header. The type must be in the table, because the
// lookup result is used without a null test; ReadHeader accepts no other channels.
void CDiadago::deriveChannel(int c, const DIADAGO_CHANNELHEADER& h) {
  DS_Typ& d = *Channel(c);
  d.diademTimestamp = 0;
  d.diademTimestampChannel = 0;
  applyType(d, *typeByKeyword(h.type));
  d.name = h.name;
  d.unit = h.unit;
  d.diademComment = h.comment;
  d.diademKind = h.kind;
  d.diademStorage = h.storage;
  d.diademType = h.type;
  d.diademFirstValue = h.firstValue;
  d.sampleCount = h.count;
  d.scale = h.kind == 1 ? 1.0 : h.factor;
  d.offset = h.kind == 1 ? 0.0 : h.offset;
  // The raw span above zero in physical units: INT16 with a factor of 0.01 gives 32768 * 0.01 =
  // 327.68.
  d.fullScale = static_cast<double>(d.rawMax + 1) * d.scale;
  // An unsigned channel has its middle half a range above raw 0: WORD16 with factor 0.01 and
  // offset 0 has a full scale of 655.36 and a pre-load of 327.68. A signed channel keeps the
  // offset.
  d.preLoad = d.isSigned ? d.offset : d.fullScale / 2.0 + d.offset;
  // A pre-load of at most one ten-thousandth of the full scale counts as zero; for 327.68 that is
  // up to 0.032768. Testing the full scale first avoids dividing by zero.
  if (d.fullScale != 0.0 && std::fabs(d.preLoad / d.fullScale) <= 0.0001) d.preLoad = 0.0;
  d.hysteresis = 0.0;
  d.classPercent = 100.0;
  d.lowerLimit = -100.0;
  d.upperLimit = 100.0;
  d.mapNumber = 0;
  d.statMin = static_cast<float>(h.minimum);
  d.statMax = static_cast<float>(h.maximum);
  // Data files lie beside the header; a folder in the stored name is not followed.
  d.dataFileName = CFilename(h.dataFile).GetFileName();
  m_channelHeaders[static_cast<std::size_t>(c)].dataFile = d.dataFileName;
}

bool CDiadago::ReadHeader(int arg) {
  m_headerArg = arg;
  // These defaults hold when the header has no implicit channel, and lead to a rate of 1.
  m_implicitStart = 1.0;
  m_implicitStep = 1.0;
  if (!IsOpen()) return false;
  SeekToBegin();
  std::string text(static_cast<std::size_t>(GetLength()), '\0');
  text.resize(Read(text.data(), text.size()));
  std::vector<std::string> lines;
  for (std::string& line : kv::split(text, '\n')) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(kv::cp1252ToUtf8(line));
  }

  // Global header.
  DIADAGO_GLOBALHEADER global;
  std::size_t i = 0;
  bool begun = false, ended = false;
  for (; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (contains(line, kEndGlobal)) {
      ended = true;
      ++i;
      break;
    }
    if (contains(line, kBeginGlobal)) {
      begun = true;
      continue;
    }
    unsigned key;
    // Lines before the begin marker are ignored. keyOf has made sure of at least four characters,
    // so skipping the key and its comma stays within the line.
    if (begun && keyOf(line, key)) SetGlobalHeaderValue(global, std::string_view(line).substr(4), key);
  }
  // Without both markers the file is refused while the previous channel list is still in place.
  if (!begun || !ended) return false;
  m_header.byteSwap = global.byteOrder;

  // Channel headers.
  std::vector<DIADAGO_CHANNELHEADER> accepted(1);
  int explicitCount = 0, implicitCount = 0;
  bool warned = false;
  while (i < lines.size()) {
    if (!contains(lines[i], kBeginChannel)) {
      ++i;
      continue;
    }
    ++i;
    DIADAGO_CHANNELHEADER h;
    bool complete = false;
    while (i < lines.size()) {
      const std::string& line = lines[i];
      if (contains(line, kEndChannel)) {
        complete = true;
        ++i;
        break;
      }
      // A begin marker ends the interrupted header and starts the next one.
      if (contains(line, kBeginChannel)) break;
      unsigned key;
      if (keyOf(line, key)) SetChannelHeaderValue(h, std::string_view(line).substr(4), key);
      ++i;
    }
    // One text channel refuses the whole file, even when its own block lacks the end marker, since
    // this test comes before the one for completeness.
    if (h.type == "ASCII") {
      m_header.fileTypeCode = FT_NONE;
      return false;
    }
    if (!complete) continue;
    if (h.kind == 1) {
      ++implicitCount;
      m_implicitStart = h.offset;
      // Only the first deviation from the step held so far is reported, and m_headerReadFlag is
      // cleared with it. Reading goes on, and the last implicit channel with a positive factor
      // sets the time base.
      if (m_headerReadFlag && implicitCount >= 2 && h.factor != m_implicitStep && !warned) {
        kv::userReport().show(kv::LoadString(4234), kv::LoadString(35478), kv::MsgIcon::Error);
        m_headerReadFlag = 0;
        warned = true;
      }
      if (h.factor > 0.0) m_implicitStep = h.factor;
    } else if (h.kind == 2 && typeByKeyword(h.type)) {
      // Numbers follow the accepted channels, not the blocks in the file: if the second of three
      // blocks has an unknown type, the third becomes channel 2.
      accepted.push_back(h);
      ++explicitCount;
    }
  }
  if (explicitCount == 0) {
    // Nothing to read: a header of implicit, unknown or unterminated channels only.
    ReportReadError(m_path);
    return false;
  }

  m_explicitCount = explicitCount;
  m_implicitCount = implicitCount;
  m_channelHeaders = std::move(accepted);
  const int n = explicitCount;
  std::uint64_t largest = 0;
  for (int c = 1; c <= n; ++c) largest = std::max(largest, m_channelHeaders[static_cast<std::size_t>(c)].count);
  m_header.channelCount = n;
  m_header.sampleCount = largest;
  m_header.sampleCount2 = largest;
  const std::uint64_t first = m_channelHeaders[1].count;
  // A count can reach 4294967295, more than the signed 32-bit field holds, so it is limited before
  // the cast.
  m_header.pointsPerFrame = static_cast<std::int32_t>(std::min<std::uint64_t>(first, INT32_MAX));
  m_header.pointsPerGroup = m_header.pointsPerFrame;
  m_header.halfFrames = 0;
  m_header.classCount = 64;
  m_header.fileTypeCode = FT_DIADEM;
  m_header.fileTypeText = kFileTypeText;
  m_header.timeTypeText.clear();
  m_header.furtherText = m_channelHeaders[1].dataFile;

  // Changed blocks have to be written while the old groups and their files still exist; the lists
  // cleared below describe where those blocks belong.
  flushAll();
  CloseDataFiles();
  m_layout.clear();
  m_groups.clear();
  m_blocks.clear();
  m_header.channels.assign(static_cast<std::size_t>(n) + 1, DS_Typ());
  *m_global = global;
  auto copy = std::make_unique<DIADAGO_GLOBALHEADER>(global);
  m_header.additional = std::move(copy);

  // Channels and their rates. Ordinary channels run on the time base of the implicit time
  // channel; a header without one gives them a rate of 1.
  const double implicitRate = m_implicitStep > 0.0 ? 1.0 / m_implicitStep : 1.0;
  double fileRate = 1.0;
  bool anyTimestamp = false;
  for (int c = 1; c <= n; ++c) {
    const DIADAGO_CHANNELHEADER& h = m_channelHeaders[static_cast<std::size_t>(c)];
    deriveChannel(c, h);
    DS_Typ& d = *Channel(c);
    const std::string upper = kv::toUpper(d.name);
    double rate;
    // Recognised by name alone, in any case. With minimum 0, maximum 10 and 1001 values the
    // spacing is 10 / 1000 = 0.01 and the rate 100. Without usable limits the factor serves as the
    // step.
    if (upper == "ZEITACHSE" || upper == "TIME" || kv::startsWith(upper, "ZEIT")) {
      // A time channel holds the times themselves: its values span the recording.
      if ((h.minimum != 0.0 || h.maximum != 0.0) && h.count > 1 && h.maximum != h.minimum)
        rate = 1.0 / ((h.maximum - h.minimum) / static_cast<double>(h.count - 1));
      else
        rate = h.factor != 0.0 ? 1.0 / h.factor : 1.0;
    } else {
      if (upper.find("TIMESTAMP") != std::string::npos) {
        d.diademTimestamp = 1;
        d.diademTimestampChannel = c;
        anyTimestamp = true;
      }
      rate = implicitRate;
    }
    if (!std::isfinite(rate) || rate <= 0.0) rate = 1.0;
    d.sampleRate = rate;
    fileRate = rate;
  }
  // Without an implicit channel the file takes the rate of its last channel, as the loop above
  // left it.
  m_header.sampleRate = implicitCount > 0 ? implicitRate : fileRate;

  if (anyTimestamp) {
    AllocateBuffers(nullptr, 0, 0);
    for (int c = 1; c <= n; ++c) {
      DS_Typ& d = *Channel(c);
      if (!d.diademTimestamp) continue;
      // The rate of a timestamp channel comes from the distance of its first two stored values, so
      // the data file has to be read here: 5.0 and 5.5 give a rate of 2. Equal or falling values
      // end in the fallback of 1.
      double v[2] = {0.0, 0.0};
      double rate = 1.0;
      if (d.sampleCount >= 1 && readRaw(c, 1, std::min<std::uint64_t>(2, d.sampleCount), v)) {
        if (d.sampleCount == 1) rate = 1.0 / v[0];
        else rate = 1.0 / (v[1] - v[0]);
      }
      d.sampleRate = std::isfinite(rate) && rate > 0.0 ? rate : 1.0;
    }
    CloseDataFiles();
  }

  const std::string& type1 = Channel(1)->diademType;
  bool same = true;
  for (int c = 2; c <= n; ++c) same = same && Channel(c)->diademType == type1;
  m_header.dataType = same ? Channel(1)->storageCode : 256;
  m_channelOrder.assign(static_cast<std::size_t>(n) + 1, 0);
  for (int c = 0; c <= n; ++c) m_channelOrder[static_cast<std::size_t>(c)] = c;

  // The description: the comment without line feeds and quotes around it, up to a quote
  // inside it.
  std::string desc = global.comment;
  while (!desc.empty() && desc.front() == '\n') desc.erase(desc.begin());
  while (!desc.empty() && desc.back() == '\n') desc.pop_back();
  while (!desc.empty() && desc.front() == '"') desc.erase(desc.begin());
  while (!desc.empty() && desc.back() == '"') desc.pop_back();
  const std::size_t quote = desc.find('"');
  if (quote != std::string::npos) desc.resize(quote);
  m_header.description = desc;

  // The counts are outside input: a file opened for reading whose data file holds fewer values
  // than its header claims is refused before the counts size a buffer or a loop.
  const unsigned writing = CFile::modeWrite | CFile::modeReadWrite | CFile::modeCreate;
  if ((m_dataFlags & writing) == 0 && !dataFilesHoldTheirCounts()) return false;

  CountChannelsPerDataFile();
  return true;
}

// ---- Writing the header ----------------------------------------------------------------------

std::string CDiadago::composeGlobal() const {
  const DIADAGO_GLOBALHEADER& g = *m_global;
  std::string s = "DIAEXTENDED  {@:ENGLISH\r\n";
  s += kBeginGlobal;
  if (!g.origin.empty()) s += keyLine(1, g.origin);
  if (!g.description.empty()) s += keyLine(101, g.description);
  s += keyLine(102, kCreatedBy);
  if (!g.comment.empty())
    for (const std::string& line : kv::split(g.comment, '\n')) s += keyLine(102, line);
  if (!g.text103.empty()) s += keyLine(103, g.text103);
  // The stored date and time only decide whether their lines appear; what is written is the
  // current time.
  const std::int64_t now = kv::clock().now();
  if (!g.date.empty()) s += keyLine(104, kv::formatLocalTime(now, "%d.%m.%Y"));
  if (!g.time.empty()) s += keyLine(105, kv::formatLocalTime(now, "%H:%M:%S"));
  if (!g.timeFormat.empty()) s += keyLine(110, "#dd.mm.yyyy hh:nn:ss");
  if (!g.text111.empty()) s += keyLine(111, g.text111);
  // ReadHeader turns this line into a byteSwap of 0.
  s += keyLine(112, "High -> Low");
  s += "\r\n";
  s += kEndGlobal;
  s += "\r\n";
  return s;
}

// Describes the time axis as an implicit channel without a data file. ReadHeader takes its factor
// as the step and so recovers the sample rate; a rate that is zero, negative or not finite is
// written as step 1.
std::string CDiadago::composeTimeChannel() const {
  const double rate = m_header.sampleRate;
  // The step is written with all its digits: it is the only time base the file carries, and
  // six decimals would lose fast rates altogether.
  const double step = rate > 0.0 && std::isfinite(rate) ? 1.0 / rate : 1.0;
  std::string s = "\r\n";
  s += kBeginChannel;
  s += keyLine(200, "Time");
  s += keyLine(201, "Channel (calculated)");
  s += keyLine(202, "sec");
  s += keyLine(210, "IMPLICIT");
  s += keyLine(220, kv::format("%llu", static_cast<unsigned long long>(m_header.sampleCount)));
  s += keyLine(240, kv::format("%ld", 0L));
  // Seventeen significant digits are enough to read back the same double; a rate of 1000 is
  // written as 1.0000000000000000E-03.
  s += keyLine(241, kv::format("%.16E", step));
  s += keyLine(260, "NUMERIC");
  s += "\r\n";
  s += kEndChannel;
  s += "\r\n";
  return s;
}

std::string CDiadago::composeChannels() const {
  std::string s;
  const int n = m_header.channelCount;
  for (int c = 1; c <= n; ++c) {
    const DS_Typ& d = *Channel(c);
    s += "\r\n";
    s += kBeginChannel;
    s += keyLine(200, d.name.empty() ? kv::format("CH %d: ", c) : cut(d.name, 16));
    s += keyLine(201, d.diademComment.empty() ? kv::format("created by KOLVAR-Lab Channel Nr. %d", c)
                                              : cut(d.diademComment, 72));
    s += keyLine(202, d.unit.empty() ? std::string("-") : cut(d.unit, 12));
    s += keyLine(210, "EXPLICIT");
    s += keyLine(211, d.dataFileName);
    s += keyLine(213, d.diademStorage == 2 ? "BLOCK" : "CHANNEL");
    // The keyword comes from the table the reader uses; a code without a row is written as INT16.
    s += keyLine(214, KeywordOfStorage(d.storageCode));
    s += keyLine(220, kv::format("%llu", static_cast<unsigned long long>(d.sampleCount)));
    // The number is written unsigned, so a negative first value is raised to 0 beforehand.
    s += keyLine(221, kv::format("%llu", static_cast<unsigned long long>(std::max<std::int64_t>(d.diademFirstValue, 0))));
    s += keyLine(222, kv::format("%d", n));
    // The reader takes key 240 as the offset of raw 0; the pre-load of an unsigned channel
    // lies half a range above it and would shift every value read back.
    s += keyLine(240, real(d.offset));
    s += keyLine(241, real(d.scale));
    s += keyLine(250, real(d.statMin));
    s += keyLine(251, real(d.statMax));
    s += keyLine(252, "NO");
    s += keyLine(253, "NOT CALCULATED");
    s += keyLine(260, "NUMERIC");
    s += "\r\n";
    s += kEndChannel;
    s += "\r\n";
  }
  return s;
}

std::string CDiadago::ComposeHeader() {
  // Every channel is written as explicit, so the entries in memory are marked the same way; this
  // is why composing changes the object.
  for (int c = 1; c <= m_header.channelCount; ++c)
    if (DS_Typ* d = Channel(c)) d->diademKind = 2;
  return composeGlobal() + composeTimeChannel() + composeChannels();
}

int CDiadago::WriteHeader(int, int) {
  const std::string text = kv::utf8ToCp1252(ComposeHeader());
  SeekToBegin();
  Write(text.data(), text.size());
  // Cuts off what is left of a longer earlier header: with 2800 bytes written over 3000, the last
  // 200 would otherwise remain and could be read as further channel blocks. The size is that of
  // the converted 8-bit text.
  SetLength(text.size());
  return 1;
}
