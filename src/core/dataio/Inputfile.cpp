/*
 * Implements the format-neutral part of a data file: the bounds-checked channel table, the copying
 * of headers and channels, the error boxes and the buffers for single steps. Channel accessors go
 * through Channel(), which answers null outside the table, so setters ignore a bad number and
 * getters fall back to a default. A new file is built in order: InitNewFile sizes the table, then
 * InitChannel or CopyChannelsFrom fills it, since neither adds records. The derived format
 * supplies raw values through ReadStep and ReadValue, which PhysicalStep and StepFromValues gather
 * into arrays indexed from 1.
 */
#include "core/dataio/Inputfile.h"

#include <algorithm>
#include <cmath>

#include "core/dataio/RawBlock.h"
#include "core/general/MainClassInfo.h"
#include "platform/Codepage.h"
#include "platform/ProgressSink.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace {

// A text cut to or padded with blanks to exactly `width` characters of its 8-bit form; width 0:
// trailing blanks removed.
std::string fitText(const std::string& text, int width) {
  // Width counts characters, and in the 8-bit form one character is one byte. Cutting the UTF-8
  // text instead could split a character: "°C" has three bytes there but two here, so width 4
  // appends two blanks.
  std::string narrow = kv::utf8ToCp1252(text);
  if (width <= 0) {
    while (!narrow.empty() && narrow.back() == ' ') narrow.pop_back();
  } else {
    narrow.resize(static_cast<std::size_t>(width), ' ');
  }
  return kv::cp1252ToUtf8(narrow);
}

}  // namespace

CInputfile::CInputfile() = default;
CInputfile::~CInputfile() = default;

// ---- Channel table access --------------------------------------------------------------------

DS_Typ* CInputfile::Channel(int c) {
  // The sign is tested before the cast, which would turn -1 into a huge index. The pointer leads
  // into the vector and is invalid once InitNewFile or CopyHeader replaces the table.
  if (c < 0 || static_cast<std::size_t>(c) >= m_header.channels.size()) return nullptr;
  return &m_header.channels[static_cast<std::size_t>(c)];
}

const DS_Typ* CInputfile::Channel(int c) const {
  if (c < 0 || static_cast<std::size_t>(c) >= m_header.channels.size()) return nullptr;
  return &m_header.channels[static_cast<std::size_t>(c)];
}

// Callers can report progress without a null test; the silent sink is one static object shared by
// the files that have none set.
kv::ProgressSink& CInputfile::progressSink() const {
  static kv::NullProgressSink none;
  return m_progressSink ? *m_progressSink : none;
}

// ---- Opening and errors ----------------------------------------------------------------------

std::string CInputfile::OpenCauseText(int cause) { return CFileException::CauseText(cause); }

void CInputfile::ReportOpenError(const CFilename& path, int cause) {
  kv::userReport().show(path + kv::LoadString(35402) + OpenCauseText(cause), kv::LoadString(35401),
                        kv::MsgIcon::Error);
}

void CInputfile::ReportReadError(const CFilename& path) {
  kv::userReport().show(path + kv::LoadString(35403), kv::LoadString(35401), kv::MsgIcon::Error);
}

// The base opens the main file and ignores the data flag. Passing an error object makes
// CFile::Open hand back the cause, which goes into the message.
bool CInputfile::Open(unsigned flags, bool /*alsoData*/) {
  CFileException error;
  if (!CFile::Open(m_path, flags, &error)) {
    ReportOpenError(m_path, error.m_cause);
    return false;
  }
  return true;
}

// ---- Simple getters and setters --------------------------------------------------------------

void CInputfile::SetChannelPreLoad(int c, double preLoad) {
  // This setter and the bit-shift one are bounded by the table size alone; the setters further
  // down also compare with channelCount. Record 0 is accepted by both kinds.
  if (DS_Typ* d = Channel(c)) d->preLoad = preLoad;
}

void CInputfile::SetChannelBitShift(int c, int shift) {
  if (DS_Typ* d = Channel(c)) d->bitShift = shift;
}

int CInputfile::GetChannelBitShift(int c) const {
  const DS_Typ* d = Channel(c);
  return d ? d->bitShift : 0;
}

int CInputfile::GetMaskShift(std::int64_t mask) const {
  // Leaves an even, non-zero mask for the loop, which would not end for 0. Example: 65520 (0xFFF0)
  // is halved four times until bit 0 is set, giving 4; an odd mask gives 0.
  if (mask < 1 || mask > 65535 || (mask & 1)) return 0;
  int shift = 0;
  while ((mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

double CInputfile::GetScaleSign(int, int) const { return 1.0; }

void CInputfile::SetWindowType(std::string_view text) { m_windowType = text; }
// The answer for a key is one blank, not an empty string, so a test with empty() does not detect a
// missing value.
std::string CInputfile::GetHeaderValue(std::string_view) { return " "; }
int CInputfile::ReplaceHeaderValue(std::string_view, std::string_view) { return 0; }

// Turns a sample index counted from 1 into a group number counted from 0. With 2048 points per
// group, index 2048 gives 0 and 2049 gives 1. Index 0 is taken as 1, because the unsigned
// subtraction would wrap around. The changed flag is set even when the group stays the same.
std::int64_t CInputfile::SetReadPosition(std::uint64_t index) {
  if (index == 0) index = 1;
  std::uint64_t group = m_header.pointsPerGroup > 0 ? static_cast<std::uint64_t>(m_header.pointsPerGroup) : 1;
  m_readFrame = static_cast<std::int64_t>((index - 1) / group);
  m_frameChanged = true;
  return m_readFrame;
}

// -1 marks a slot as empty, as 0 is a valid frame number.
void CInputfile::InvalidateFrameCache() {
  m_cacheA[0] = -1;
  m_cacheA[1] = 0;
  m_cacheB[0] = -1;
  m_cacheB[1] = 0;
}

int CInputfile::GetDataType() const {
  switch (m_header.dataType) {
    case 1:
    case 2:
    case 16:
    case 32:
    case 256: return m_header.dataType;
    default: return 0;
  }
}

// The file-level count changes for whatever c is given, a channel's own count only for 1..N.
// GetSampleCount(-1) looks at the channels alone, so a call with -1 does not alter its answer;
// InitChannel, however, copies the file-level count into the channel it sets up.
void CInputfile::SetSampleCount(int c, std::uint64_t count) {
  m_header.sampleCount = count;
  if (c >= 1 && c <= m_header.channelCount) {
    if (DS_Typ* d = Channel(c)) d->sampleCount = count;
  }
}

// Channel() rejects negative numbers and those beyond the table; the test here also rejects
// records past channelCount. Number 0 passes and names the file-level record.
void CInputfile::SetChannelName(int c, std::string_view name) {
  if (c <= m_header.channelCount)
    if (DS_Typ* d = Channel(c)) d->name = name;
}

void CInputfile::SetChannelSimId(int c, std::string_view simId) {
  if (c <= m_header.channelCount)
    if (DS_Typ* d = Channel(c)) d->simId = simId;
}

void CInputfile::SetChannelUnit(int c, std::string_view unit) {
  if (c <= m_header.channelCount)
    if (DS_Typ* d = Channel(c)) d->unit = unit;
}

void CInputfile::SetChannelMapNumber(int c, int number) {
  if (c <= m_header.channelCount)
    if (DS_Typ* d = Channel(c)) d->mapNumber = number;
}

void CInputfile::SetChannelBitMask(int c, std::int32_t mask) {
  // Goes through the signed 64-bit type so that the sign bit fills the upper half: -16 becomes
  // 0xFFFFFFFFFFFFFFF0, while 65520 stays 65520.
  if (c <= m_header.channelCount)
    if (DS_Typ* d = Channel(c)) d->bitMask = static_cast<std::uint64_t>(static_cast<std::int64_t>(mask));
}

void CInputfile::SetChannelBits(int c, int bits) {
  if (c <= m_header.channelCount)
    if (DS_Typ* d = Channel(c)) d->bitCount = bits;
}

// Sets the main path, the one the next Open uses, not m_dataPath; a file already open is not
// affected.
void CInputfile::SetDataFileName(std::string_view name) { m_path = CFilename(name); }

void CInputfile::SetChannelStatistics(int, double, double, double) {}

// Keeps at most 8 bytes of the unit. Only -1 addresses all channels; 0 and other numbers outside
// 1..N change nothing.
void CInputfile::SetTimeUnit(int c, std::string_view unit) {
  std::string text(unit.substr(0, std::min<std::size_t>(unit.size(), 8)));
  if (c >= 1 && c <= m_header.channelCount) {
    if (DS_Typ* d = Channel(c)) d->timeUnit = text;
  } else if (c == -1) {
    for (int k = 1; k <= m_header.channelCount; ++k)
      if (DS_Typ* d = Channel(k)) d->timeUnit = text;
  }
}

// The file-level rate is overwritten even when one channel is meant. Without a valid channel,
// every record including 0 gets the rate and the time unit "sec", so a different unit has to be
// set after this call.
void CInputfile::SetSampleRate(double rate, int c) {
  m_header.sampleRate = rate;
  if (c >= 1 && c <= m_header.channelCount) {
    if (DS_Typ* d = Channel(c)) d->sampleRate = rate;
    return;
  }
  for (DS_Typ& d : m_header.channels) {
    d.sampleRate = rate;
    d.timeUnit = "sec";
  }
}

void CInputfile::SetChannelGain(int c, double gain, double preLoad) {
  SetChannelRangeAndPreLoad(c, gain, preLoad);
}

void CInputfile::SetChannelScaleOffset(int c, double scale, double offset) {
  SetChannelScale(c, scale, offset);
}

// Outside 1..N the answer is the largest channel count, and 0 when there are no channels; the
// count in the header block is not consulted.
std::uint64_t CInputfile::GetSampleCount(int c) const {
  if (c >= 1 && c <= m_header.channelCount) {
    const DS_Typ* d = Channel(c);
    return d ? d->sampleCount : 0;
  }
  std::uint64_t largest = 0;
  for (int k = 1; k <= m_header.channelCount; ++k)
    if (const DS_Typ* d = Channel(k)) largest = std::max(largest, d->sampleCount);
  return largest;
}

double CInputfile::GetSampleRate(int c) const {
  if (c >= 1 && c <= m_header.channelCount) {
    const DS_Typ* d = Channel(c);
    return d ? d->sampleRate : 0.0;
  }
  double rate = m_header.sampleRate;
  // Written as a negation so that NaN is replaced too. The result then takes part in the maximum:
  // a header rate of 0 with channels at 200 and 1000 gives 1000, but with a single channel at 0.5
  // it gives 1.
  if (!(rate > 0.0 && rate < 9.99e9)) rate = 1.0;
  for (int k = 1; k <= m_header.channelCount; ++k)
    if (const DS_Typ* d = Channel(k)) rate = std::max(rate, d->sampleRate);
  return rate;
}

int CInputfile::GetChannelStorageType(int c) const {
  const DS_Typ* d = Channel(c);
  return d ? d->storageCode : 0;
}

// Outside 1..N, and so for record 0 as well, the answer is 16 bits.
int CInputfile::GetChannelBits(int c) const {
  if (c < 1 || c > m_header.channelCount) return 16;
  const DS_Typ* d = Channel(c);
  return d ? d->bitCount : 16;
}

int CInputfile::GetChannelMapNumber(int c) const {
  const DS_Typ* d = c <= m_header.channelCount ? Channel(c) : nullptr;
  return d ? d->mapNumber : 0;
}

double CInputfile::GetChannelPreLoad(int c) const {
  const DS_Typ* d = c <= m_header.channelCount ? Channel(c) : nullptr;
  return d ? d->preLoad : 0.0;
}

double CInputfile::GetChannelOffset(int c) const {
  const DS_Typ* d = c <= m_header.channelCount ? Channel(c) : nullptr;
  return d ? d->offset : 0.0;
}

// Gives the magnitude unless keepSign is set. Code that converts or copies values needs the sign:
// a scale of -0.5 read without it would mirror the signal.
double CInputfile::GetChannelScale(int c, bool keepSign) const {
  const DS_Typ* d = c <= m_header.channelCount ? Channel(c) : nullptr;
  if (!d) return 1.0;
  return keepSign ? d->scale : std::fabs(d->scale);
}

// Width 0 strips trailing blanks, a positive width gives exactly that many characters. A channel
// that does not exist gives an empty text, not a padded one.
std::string CInputfile::GetChannelName(int c, int width) const {
  const DS_Typ* d = c <= m_header.channelCount ? Channel(c) : nullptr;
  return d ? fitText(d->name, width) : std::string();
}

std::string CInputfile::GetChannelUnit(int c, int width) const {
  const DS_Typ* d = c <= m_header.channelCount ? Channel(c) : nullptr;
  return d ? fitText(d->unit, width) : std::string();
}

std::string CInputfile::GetChannelSimId(int c, int width) const {
  const DS_Typ* d = c <= m_header.channelCount ? Channel(c) : nullptr;
  return d ? fitText(d->simId, width) : std::string();
}

std::string CInputfile::GetChannelText(int c) const {
  if (c < 1 || c > m_header.channelCount) c = 1;
  const DS_Typ* d = Channel(c);
  return d ? d->furtherText : std::string();
}

// A unit containing a lower-case "s", such as "sec", is answered as "s", as is an empty one; "min"
// is returned unchanged. A channel outside 1..N is answered with channel 1.
std::string CInputfile::GetTimeAxisUnit(int c) const {
  if (c < 1 || c > m_header.channelCount) c = 1;
  const DS_Typ* d = Channel(c);
  if (!d || d->timeUnit.empty() || d->timeUnit.find('s') != std::string::npos) return "s";
  return d->timeUnit;
}

double CInputfile::GetDuration(int c) const {
  // Outside 1..N this divides the largest count by the highest rate, which may belong to different
  // channels; 10000 samples at 500 per second last 20 seconds.
  return static_cast<double>(GetSampleCount(c)) / GetSampleRate(c);
}

double CInputfile::SampleToTime(std::uint64_t count, int c) const {
  return static_cast<double>(count) / GetSampleRate(c);
}

int CInputfile::GetWindowTypeCode() const {
  // The comparison is exact, including case; other texts, the empty one among them, give 0.
  if (m_windowType == "Hamming") return 2;
  if (m_windowType == "Hanning") return 1;
  return 0;
}

// A text with "*" is stored whole; a plain path loses its folder, so "data/run.RMS" is kept as
// "run.RMS".
void CInputfile::AddParentFile(std::string_view path) {
  std::string text(path);
  if (text.find('*') != std::string::npos)
    m_parents.push_back(text);
  else
    m_parents.push_back(CFilename(text).GetFileName());
}

void* CInputfile::GetChannelCountPtr(int) { return &m_header; }

void* CInputfile::GetChannel(int c, int) { return Channel(c); }

// Entry 0 is an empty placeholder, so the names count from 1 and the result is one less than the
// vector's size. Only neighbouring repeats are merged: channels in a, a, b, a give three names a,
// b, a.
int CInputfile::GetDataFileNames(std::vector<std::string>& names) {
  names.clear();
  names.emplace_back();
  if (m_header.channelCount < 1 || !Channel(1)) return 0;
  names.push_back(Channel(1)->dataFileName);
  for (int k = 2; k <= m_header.channelCount; ++k) {
    const DS_Typ* d = Channel(k);
    if (d && d->dataFileName != names.back()) names.push_back(d->dataFileName);
  }
  return static_cast<int>(names.size()) - 1;
}

// ---- New files -------------------------------------------------------------------------------

void CInputfile::InitNewFile(int, const void*, int n, std::uint64_t samples, int, int,
                             int dataType) {
  if (n < 0) n = 0;
  m_header.dataType = dataType;
  m_header.channelCount = n;
  m_header.sampleCount = samples;
  // One record more than channels, because record 0 describes the file. Replacing the table
  // discards earlier channel settings and invalidates pointers obtained from Channel().
  m_header.channels.assign(static_cast<std::size_t>(n) + 1, DS_Typ());
  m_channelOrder.assign(static_cast<std::size_t>(n) + 1, 0);
}

// The base reads the template as a DS_Typ whatever the codes say; a format with other templates
// must override this. InitNewFile has to come first, as a channel beyond the count is ignored.
void CInputfile::InitChannel(int c, const void* templ, int, int) {
  if (c > m_header.channelCount || !templ) return;
  DS_Typ* d = Channel(c);
  if (!d) return;
  const DS_Typ& t = *static_cast<const DS_Typ*>(templ);
  // When a record is its own template there is nothing to copy, and its file handles must survive;
  // only the sample count is refreshed.
  if (d == &t) {
    d->sampleCount = m_header.sampleCount;
    return;
  }
  // Everything but the texts and handles that belong to the channel itself.
  std::string timeUnit = d->timeUnit, simId = d->simId, text = d->furtherText;
  std::int32_t bytes = d->bytesPerValue;
  *d = t;
  d->timeUnit = timeUnit;
  d->simId = simId;
  d->furtherText = text;
  d->bytesPerValue = bytes;
  // The handles copied from the template belong to the other record's files, so this channel
  // starts without any.
  d->dataFile[0] = d->dataFile[1] = nullptr;
  d->sampleCount = m_header.sampleCount;
}

// The new table has n + 1 records while channelCount is taken from the source, so the two can
// differ. Record 0 keeps its defaults, and the additional header is replaced by an empty one.
bool CInputfile::CopyHeader(HEADER* destination, const HEADER* source, int n) {
  if (!destination || !source) return false;
  if (n < 0) n = 0;
  HEADER& d = *destination;
  const HEADER& s = *source;
  d.dataType = s.dataType;
  d.fileTypeText = s.fileTypeText;
  d.furtherText = s.furtherText;
  d.fileTypeCode = s.fileTypeCode;
  d.halfFrames = s.halfFrames;
  d.channelCount = s.channelCount;
  d.sampleCount = s.sampleCount;
  d.classCount = s.classCount;
  d.pointsPerFrame = s.pointsPerFrame;
  d.sampleRate = s.sampleRate;
  d.timeTypeText = s.timeTypeText;
  d.additional = std::make_unique<CAdditionalHeader>();
  std::vector<DS_Typ> fresh(static_cast<std::size_t>(n) + 1);
  // The header's count may exceed its table, so the smaller one limits the copying. An empty table
  // gives -1, which ends the loop below at once.
  const int sourceN = std::min<int>(s.channelCount, static_cast<int>(s.channels.size()) - 1);
  for (int k = 1; k <= n; ++k) {
    // Channels beyond the source's take its channel 1 as a model: with two source channels and n =
    // 4, records 3 and 4 are copies of 1.
    int from = k <= sourceN ? k : 1;
    if (from > sourceN) break;  // a source without channels has nothing to give
    const DS_Typ& src = s.channels[static_cast<std::size_t>(from)];
    DS_Typ& dst = fresh[static_cast<std::size_t>(k)];
    const DS_Typ defaults;
    dst = src;
    dst.mapNumber = defaults.mapNumber;
    dst.timeUnit = defaults.timeUnit;
    dst.simId = defaults.simId;
    dst.furtherText = defaults.furtherText;
    dst.dataFile[0] = dst.dataFile[1] = nullptr;
  }
  // Moved in only after the last read from the source, so copying a header onto itself does not
  // lose the records midway.
  d.channels = std::move(fresh);
  if (destination == &m_header) m_channelOrder.resize(d.channels.size(), 0);
  return true;
}

// The target needs its channels from InitNewFile beforehand, since the setters skip numbers it
// does not have. The source's channel 1 serves as the template of record 0.
void CInputfile::CopyChannelsFrom(CInputfile* source, const std::vector<int>* selection) {
  if (!source) return;
  if (const DS_Typ* first = source->Channel(1)) InitChannel(0, first, 0, 0);
  std::vector<int> sources;
  if (selection) {
    // Entry 0 of the selection is unused: {0, 3, 1} makes source channel 3 the target's channel 1
    // and source channel 1 its channel 2.
    for (std::size_t i = 1; i < selection->size(); ++i) sources.push_back((*selection)[i]);
  } else {
    for (int k = 1; k <= source->GetChannelCount(); ++k) sources.push_back(k);
  }
  for (std::size_t i = 0; i < sources.size(); ++i) {
    int target = static_cast<int>(i) + 1;
    int a = sources[i];
    if (const DS_Typ* rec = source->Channel(a)) kv::dataio::InitChannelFromRecord(*this, target, *rec);
    // Number 0 would reach the file-level record, so a selection outside 1..N gets the neutral
    // scale 1 and offset 0 instead. The scale is read with its sign.
    bool inside = a >= 1 && a <= source->GetChannelCount();
    SetChannelScale(target, inside ? source->GetChannelScale(a, true) : 1.0,
                    inside ? source->GetChannelOffset(a) : 0.0);
    SetChannelName(target, source->GetChannelName(a));
    SetChannelUnit(target, source->GetChannelUnit(a));
    SetChannelSimId(target, source->GetChannelSimId(a));
    SetChannelMapNumber(target, source->GetChannelMapNumber(a));
  }
  // Gives the whole target one rate, the highest of the source, and sets the time units to "sec";
  // it comes last and so overrides what the loop copied.
  SetSampleRate(source->GetSampleRate(-1), -1);
}

// ---- Buffers ---------------------------------------------------------------------------------

void CInputfile::AllocateWorkArrays() {
  const std::size_t n = static_cast<std::size_t>(std::max(0, m_header.channelCount)) + 1;
  m_step.assign(n, 0.0);
  m_runMax.assign(n, 0.0);
  m_runMin.assign(n, 0.0);
  m_maxPos.assign(n, 0);
  m_minPos.assign(n, 0);
}

// Reserves a double per sample for N + 1 traces at once: 4 channels of 1,000,000 samples take 5
// times 8 MB. The fill flag is cleared because the new traces hold zeros.
void CInputfile::AllocateTraces(std::uint64_t length) {
  const std::size_t n = static_cast<std::size_t>(std::max(0, m_header.channelCount)) + 1;
  m_traces.assign(n, std::vector<double>(static_cast<std::size_t>(length), 0.0));
  m_traceFilled = false;
}

void CInputfile::FreeBuffers() {
  // The markers must not outlive the sample buffer, or a later read could take a released frame
  // for a cached one.
  InvalidateFrameCache();
  m_step.clear();
  m_step.shrink_to_fit();
  m_samples.reset();
  m_runMax.clear();
  m_runMin.clear();
  m_maxPos.clear();
  m_minPos.clear();
  m_traces.clear();
}

// The array is reused, so the next step overwrites it and FreeBuffers invalidates the pointer. A
// format that builds ReadStep on this must not build ReadValue on ReadStep, or the two would call
// each other without end.
double* CInputfile::StepFromValues(std::uint64_t index, double** out) {
  const int n = m_header.channelCount;
  if (m_step.size() < static_cast<std::size_t>(n) + 1) m_step.assign(static_cast<std::size_t>(n) + 1, 0.0);
  for (int c = 1; c <= n; ++c) m_step[static_cast<std::size_t>(c)] = ReadValue(index, c);
  if (out) *out = m_step.data();
  return m_step.data();
}

double* CInputfile::PhysicalStep(std::uint64_t index, std::vector<double>& phys, double* values,
                                 int mode) {
  const int n = m_header.channelCount;
  // Raw values stay in the array ReadStep returns, and the physical ones go to the separate one
  // given.
  double* raw = ReadStep(index);
  if (phys.size() < static_cast<std::size_t>(n) + 1) phys.assign(static_cast<std::size_t>(n) + 1, 0.0);
  for (int c = 1; c <= n; ++c) phys[static_cast<std::size_t>(c)] = RawToPhysical(c, raw[c], mode);
  // Entry 0 of the caller's array is left untouched, so it needs room for N + 1 values: with three
  // channels, values[1] to values[3] are written.
  if (values) std::copy(phys.begin() + 1, phys.begin() + n + 1, values + 1);
  return phys.data();
}
