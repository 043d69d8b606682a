// nCode DAC files: the folder as a measurement, the 512-byte header, float samples through
// per-channel block caches, and new files of one DAC file per channel.
#include "core/dataio/NCode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "core/general/ProgressDlg.h"
#include "platform/Codepage.h"
#include "platform/Format.h"
#include "platform/ProgressSink.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

using kv_dataio::BlockCache;
using kv_dataio::BytesOfStorage;
using kv_dataio::DecodeValue;
using kv_dataio::EncodeValue;

namespace {

// Copying byte by byte keeps this valid at any offset, since header fields and samples need not be
// aligned for T. The bytes are taken in the host's own order.
template <typename T>
T load(const std::uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof(T));
  return v;
}

template <typename T>
void store(std::uint8_t* p, T v) {
  std::memcpy(p, &v, sizeof(T));
}

// The text ends at the first zero byte or at size, so a field filled to its full width without a
// terminator is still read within bounds.
std::string textAt(const std::uint8_t* p, std::size_t size) {
  std::size_t n = 0;
  while (n < size && p[n] != 0) ++n;
  return kv::cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(p), n));
}

// Clears width + 1 bytes, so the field needs room for the terminator as well: the unit takes bytes
// 138 to 150 of the header, the name bytes 356 to 380. Text is cut after conversion, so width
// counts cp1252 bytes and not UTF-8 ones.
void putText(std::uint8_t* p, std::size_t width, const std::string& text) {
  std::string narrow = kv::utf8ToCp1252(text);
  if (narrow.size() > width) narrow.resize(width);
  std::memset(p, 0, width + 1);
  std::memcpy(p, narrow.data(), narrow.size());
}

// These fields describe one storage type together and must change together. Callers run this after
// copying a channel from elsewhere, so that no foreign width or type name remains.
void makeFloat(DS_Typ& d) {
  d.storageCode = DS_STORE_FLOAT32;
  d.bytesPerValue = 4;
  d.diademType = "REAL32";
  d.diademStorage = 1;
  d.groupSize = 1;
}

}  // namespace

CNCode::CNCode(const CFilename& path) {
  m_path = path;
  m_header.fileTypeCode = FT_NCODE;
  m_header.halfFrames = 0;
}

CNCode::~CNCode() {
  try {
    // Flushing comes before the closing loop because pending blocks can be written only through
    // files that are still open.
    flushAll();
  } catch (...) {
    // A destructor cannot report; Close reports write failures.
  }
  for (auto& f : m_files) {
    if (f && f->IsOpen()) {
      try {
        f->Close();
      } catch (...) {
      }
    }
  }
}

CFilename CNCode::ChannelFilePath(int c) const {
  const DS_Typ* d = Channel(c);
  if (!d) return {};
  const CFilename name(d->dataFileName);
  // Files read from disk carry their full path, those of a new file a bare name.
  if (name.LastSeparator() != std::string::npos) return name;
  return m_path.GetDirectory(true) + name;
}

// Rebuilds m_names and returns its size. Errors go into error codes instead of exceptions, so a
// folder that cannot be listed gives an empty list.
int CNCode::ListDacFiles() {
  m_names.clear();
  CFilename folder = m_path.GetDirectory(true);
  std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder.ToPath();
  std::error_code ec;
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    // A separate code for the single entry: if its type cannot be determined, that entry is
    // skipped and the loop, which stops on ec, goes on.
    std::error_code e2;
    if (!it->is_regular_file(e2)) continue;
    const std::string name = it->path().filename().string();
    if (kv::iequals(CFilename(name).GetExtension(true), ".DAC")) m_names.push_back(name);
  }
  // Directory listings come in no fixed order here; names in alphabetical order are what the
  // file systems the format comes from list.
  std::sort(m_names.begin(), m_names.end(), [](const std::string& a, const std::string& b) {
    // Names that differ only in case fall back to a byte comparison. The order is then fixed, and
    // with it the channel numbers ReadHeader gives out.
    const int r = kv::icompare(a, b);
    return r != 0 ? r < 0 : a < b;
  });
  return static_cast<int>(m_names.size());
}

bool CNCode::Open(unsigned flags, bool alsoData) {
  ListDacFiles();
  // ReadHeader and channelFile open the DAC files with these flags, so they are set before the
  // base class opens anything. Text mode is replaced by binary because newline translation would
  // alter float bytes.
  m_channelFlags = (flags & ~static_cast<unsigned>(CFile::typeText)) | CFile::typeBinary;
  if (!CInputfile::Open(flags, alsoData)) return false;
  if (!(flags & CFile::modeCreate)) CheckFormat(flags, alsoData);
  return true;
}

bool CNCode::CheckFormat(unsigned, bool) {
  InvalidateFrameCache();
  return true;
}

void CNCode::flushAll() {
  for (std::size_t c = 1; c < m_blocks.size(); ++c) {
    if (!m_blocks[c].Dirty()) continue;
    // Channel 1 of a new measurement is written through this object itself, and its slot in
    // m_files stays empty. Every other channel goes through its slot.
    CFile* f = (c == 1 && m_ownFirst) ? static_cast<CFile*>(this)
                                     : (c < m_files.size() ? m_files[c].get() : nullptr);
    if (f && f->IsOpen()) m_blocks[c].Flush(*f);
  }
}

// Writes pending blocks, then closes and releases every channel file. A failure does not stop the
// rest: the first exception is kept and thrown again once all files and blocks have been dealt
// with.
void CNCode::CloseChannelFiles() {
  std::exception_ptr failure;
  try {
    flushAll();
  } catch (...) {
    failure = std::current_exception();
  }
  for (auto& f : m_files) {
    if (f && f->IsOpen()) {
      try {
        f->Close();  // shared files close once: the others see it closed
      } catch (...) {
        if (!failure) failure = std::current_exception();
      }
    }
    f.reset();
  }
  for (auto& b : m_blocks) b.Drop();
  if (failure) std::rethrow_exception(failure);
}

// Channel files are closed first, because with m_ownFirst the pending block of channel 1 is
// written through this file, which must still be open. As in CloseChannelFiles, the first failure
// is rethrown at the end.
void CNCode::Close() {
  std::exception_ptr failure;
  try {
    CloseChannelFiles();
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    if (IsOpen()) CFile::Close();
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  if (failure) std::rethrow_exception(failure);
}

// Unlike Close, this does not flush: samples still waiting in the blocks are discarded.
void CNCode::Abort() {
  for (auto& f : m_files) {
    if (f) f->Abort();
    f.reset();
  }
  for (auto& b : m_blocks) b.Drop();
  CFile::Abort();
}

// Counts runs of neighbouring channels with the same data file and stores the run length in each
// member. Files A, A, B give 2 groups with sizes 2, 2, 1. Only neighbours are compared, so A, B, A
// gives 3 groups.
int CNCode::CountFileGroups() {
  const int n = m_header.channelCount;
  int groups = 0;
  for (int c = 1; c <= n;) {
    int e = c;
    while (e + 1 <= n && Channel(e + 1)->dataFileName == Channel(c)->dataFileName) ++e;
    for (int k = c; k <= e; ++k) Channel(k)->groupSize = e - c + 1;
    ++groups;
    c = e + 1;
  }
  return groups;
}

// ---- Reading the header ----------------------------------------------------------------------

bool CNCode::ReadHeader(int arg) {
  m_headerArg = arg;
  m_header.timeTypeText.clear();
  // Must run before m_ownFirst is cleared, since flushing uses that flag to find the file of
  // channel 1.
  CloseChannelFiles();
  m_ownFirst = false;
  ListDacFiles();
  // Index 0 is a placeholder in channels, m_files and m_third, so that all three are indexed by
  // channel number from 1. Each accepted file appends one entry to all of them.
  m_header.channels.assign(1, DS_Typ());
  m_files.assign(1, nullptr);
  m_third.assign(1, 0.0f);
  // Only a starting value: every accepted file replaces it below, so the rate of the last channel
  // stands in the end.
  m_header.sampleRate = load<float>(m_image.data() + 4);
  m_header.dataType = DS_STORE_FLOAT32;
  m_header.sampleCount = 0;
  m_header.fileTypeCode = FT_NCODE;
  const CFilename folder = m_path.GetDirectory(true);
  std::vector<std::string> kept;
  const unsigned flags = m_channelFlags ? m_channelFlags : (CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary);
  for (const std::string& name : m_names) {
    const CFilename path = folder + name;
    auto file = std::make_shared<CFile>();
    CFileException error;
    // A listed file that cannot be opened ends the whole read, unlike the files passed over below.
    // The object is left with no channels, only the placeholder at index 0.
    if (!file->Open(path, flags, &error)) {
      ReportOpenError(path, error.m_cause);
      CloseChannelFiles();
      m_header.channels.assign(1, DS_Typ());
      m_header.channelCount = 0;
      return false;
    }
    std::array<std::uint8_t, kHeaderSize> image{};
    const std::size_t got = file->Read(image.data(), image.size());
    if (got < static_cast<std::size_t>(kHeaderSize)) {
      // Too short to hold a header: not a channel of the measurement, passed over as quietly as
      // a file of another kind in the folder.
      file->Close();
      continue;
    }
    // The 16-bit value at byte 128 must be 1 for a file to count as a channel; fillImage writes
    // the same value into new headers.
    if (load<std::int16_t>(image.data() + 128) != 1) {
      file->Close();
      continue;
    }
    // The header of the last accepted file stays in m_image. It is stored with the measurement
    // below and is the template WriteHeader starts from.
    m_image = image;
    DS_Typ d;
    // The channel name is taken from the file name, not from the text fillImage puts at byte 356.
    d.name = CFilename(name).RemoveExtension();
    d.unit = textAt(image.data() + 138, 12);
    d.sampleRate = load<float>(image.data() + 4);
    const std::int32_t count = load<std::int32_t>(image.data() + 124);
    // The count is a signed 32-bit value, and a negative one is read as no samples. A count of
    // 1000 then needs a file of at least 512 + 1000 * 4 = 4512 bytes.
    d.sampleCount = count > 0 ? static_cast<std::uint64_t>(count) : 0;
    // The count is outside input: a file that holds fewer samples than its header claims is
    // refused before the count sizes a buffer or a loop.
    if (kHeaderSize + d.sampleCount * 4 > file->GetLength()) {
      ReportOpenError(path, CFileException::endOfFile);
      file->Close();
      CloseChannelFiles();
      m_header.channels.assign(1, DS_Typ());
      m_header.channelCount = 0;
      return false;
    }
    d.statMax = load<float>(image.data() + 32);
    d.statMin = load<float>(image.data() + 36);
    makeFloat(d);
    d.bitMask = ~0ULL;
    d.bitCount = -32;
    d.isSigned = 0;
    d.scale = 1.0;
    d.offset = 0.0;
    d.preLoad = 0.0;
    d.rawMax = 0;
    d.rawMin = 0;
    d.bitShift = 0;
    d.hysteresis = 0.0;
    d.classPercent = 100.0;
    d.lowerLimit = -100.0;
    d.upperLimit = 100.0;
    d.positionInStep = 0;
    d.diademFirstValue = 0;
    d.dataFileName = path;
    m_header.channels.push_back(d);
    m_files.push_back(file);
    // The float at byte 16 is kept per channel beside the channel list, so that fillImage can
    // write each file's own value back.
    m_third.push_back(load<float>(image.data() + 16));
    m_header.sampleRate = d.sampleRate;
    // The longest channel sets the length of the measurement. With channels of 1000 and 800
    // samples it is 1000, and readRaw gives zeros for the shorter one past sample 800.
    m_header.sampleCount = std::max(m_header.sampleCount, d.sampleCount);
    kept.push_back(name);
  }
  // Files passed over are dropped from the list too, so entry i of m_names belongs to channel i +
  // 1.
  m_names = kept;
  m_header.channelCount = static_cast<int>(kept.size());
  auto image = std::make_unique<NCODE_HEADERIMAGE>();
  image->bytes = m_image;
  m_header.additional = std::move(image);
  // AllocateBuffers rebuilds the blocks only when their number does not match the channels.
  // Emptying the list forces that even if the new measurement has as many channels as the last.
  m_blocks.clear();
  m_openFailed.assign(kept.size() + 1, false);
  m_channelOrder.assign(kept.size() + 1, 0);
  for (std::size_t c = 0; c <= kept.size(); ++c) m_channelOrder[c] = static_cast<int>(c);
  if (kept.empty()) {
    ReportReadError(m_path);
    return false;
  }
  return true;
}

// Looks only at the file of channel 1. A measurement without channels has nothing to look for and
// passes.
bool CNCode::CheckDataFile() {
  if (m_header.channelCount < 1) return true;
  std::error_code ec;
  const CFilename path = ChannelFilePath(1);
  if (!std::filesystem::exists(path.ToPath(), ec)) {
    kv::userReport().show(kv::format(kv::LoadString(302).c_str(), path.c_str()), kv::LoadString(35401),
                          kv::MsgIcon::Error);
    return false;
  }
  return true;
}

// ---- New files -------------------------------------------------------------------------------

bool CNCode::CopyHeader(HEADER*, const HEADER* source, int) {
  // Takes over the raw header bytes only when the source carries an nCode image; otherwise m_image
  // stays as it is.
  if (source)
    if (const auto* image = dynamic_cast<const NCODE_HEADERIMAGE*>(source->additional.get())) m_image = image->bytes;
  return true;
}

void CNCode::InitNewFile(int, const void* sourceHeader, int n, std::uint64_t samples,
                         int formatArgument, int, int) {
  if (n < 0) n = 0;
  CloseChannelFiles();
  const CFilename stem = (m_dataPath.empty() ? m_path : m_dataPath).GetFileName().RemoveExtension();
  m_dataPath = stem;
  // Header bytes that fillImage does not set are written as they stand here: zero, unless an nCode
  // source supplies its own image just below.
  m_image.fill(0);
  const auto* source = static_cast<const HEADER*>(sourceHeader);
  if (source) {
    if (formatArgument == FT_NCODE) CopyHeader(&m_header, source, n);
    CInputfile::CopyHeader(&m_header, source, n);
  }
  if (m_header.channels.size() != static_cast<std::size_t>(n) + 1)
    m_header.channels.resize(static_cast<std::size_t>(n) + 1);
  // A DAC file holds float samples of one channel: channel 1 goes to this file, each further
  // channel to a DAC file of its own beside it.
  const int digits = static_cast<int>(std::to_string(std::max(n, 1)).size());
  for (int c = 1; c <= n; ++c) {
    DS_Typ& d = *Channel(c);
    makeFloat(d);
    d.sampleCount = samples;
    d.diademFirstValue = 0;
    d.dataFileName = c == 1 ? stem + ".DAC" : stem + kv::format("_%0*d.DAC", digits, c);
  }
  m_ownFirst = n >= 1;
  m_dataPath = n >= 1 ? CFilename(Channel(1)->dataFileName) : stem;
  m_header.channelCount = n;
  m_header.sampleCount = samples;
  m_header.dataType = DS_STORE_FLOAT32;
  m_header.fileTypeCode = FT_NCODE;
  m_channelOrder.assign(static_cast<std::size_t>(n) + 1, 0);
  m_files.assign(static_cast<std::size_t>(n) + 1, nullptr);
  m_openFailed.assign(static_cast<std::size_t>(n) + 1, false);
  m_third.assign(static_cast<std::size_t>(n) + 1, 0.0f);
  // Blocks set up for the previous channels must not be reused; the next AllocateBuffers call
  // configures them from the new sample counts.
  m_blocks.clear();
  auto image = std::make_unique<NCODE_HEADERIMAGE>();
  image->bytes = m_image;
  m_header.additional = std::move(image);
}

void CNCode::InitChannel(int c, const void* templ, int templateCode, int ownCode) {
  DS_Typ* d = Channel(c);
  if (!d || c > m_header.channelCount || !templ) return;
  // The file name is saved before the base class applies the template and put back at the end, so
  // the channel keeps the file InitNewFile gave it.
  const std::string name = d->dataFileName;
  CInputfile::InitChannel(c, templ, templateCode, ownCode);
  if (templateCode != FT_NCODE) {
    d->name = "Kanal";
    d->unit = "Einheit";
    d->rawMax = 32767;
    d->rawMin = -32768;
    d->bitMask = 0xFFFF;
    d->isSigned = 1;
    d->bitCount = 32;
  }
  // Comes after the template and the defaults above, so the channel ends as a float whatever type
  // the template had.
  makeFloat(*d);
  d->dataFileName = name;
}

void CNCode::SetChannelDataType(int c, int typeCode) {
  if (typeCode == 2048) typeCode = DS_STORE_FLOAT32;
  // A DAC file stores floats only; any other type would make a file no reader can take apart.
  if (typeCode != DS_STORE_FLOAT32) return;
  CInputfile::SetChannelDataType(c, typeCode);
  if (DS_Typ* d = Channel(c)) makeFloat(*d);
}

// The values are narrowed to float, the precision they have in the header. The last argument is
// ignored, since fillImage writes only a maximum and a minimum.
void CNCode::SetChannelStatistics(int c, double minimum, double maximum, double) {
  if (c < 1 || c > m_header.channelCount) return;
  Channel(c)->statMin = static_cast<float>(minimum);
  Channel(c)->statMax = static_cast<float>(maximum);
}

void CNCode::PrepareLayout() {
  const int n = m_header.channelCount;
  m_channelOrder.assign(static_cast<std::size_t>(n) + 1, 0);
  for (int c = 1; c <= n; ++c) m_channelOrder[static_cast<std::size_t>(c)] = c;
  ComputeChannelOffsets();
}

void CNCode::ComputeChannelOffsets() {
  // Every channel has a file of its own: its values start right after that file's header.
  for (int c = 1; c <= m_header.channelCount; ++c) Channel(c)->diademFirstValue = 1;
  // Sets groupSize again from the file names; channels with names of their own each get 1.
  CountFileGroups();
}

// Writes the fields at the offsets ReadHeader takes them from, so the two must change together.
// All other bytes keep the content of the template passed in.
void CNCode::fillImage(std::array<std::uint8_t, kHeaderSize>& image, int c) const {
  const DS_Typ& d = *Channel(c);
  store<std::int16_t>(image.data() + 128, 1);
  store<float>(image.data() + 4, static_cast<float>(d.sampleRate));
  // ReadHeader takes this field as a signed 32-bit number, so counts up to 2147483647 come back
  // unchanged.
  store<std::int32_t>(image.data() + 124, static_cast<std::int32_t>(d.sampleCount & 0xFFFFFFFFULL));
  putText(image.data() + 138, 12, d.unit);
  store<float>(image.data() + 32, static_cast<float>(d.statMax));
  store<float>(image.data() + 36, static_cast<float>(d.statMin));
  store<float>(image.data() + 16, static_cast<std::size_t>(c) < m_third.size() ? m_third[c] : 0.0f);
  putText(image.data() + 356, 24, d.name);
}

int CNCode::WriteHeader(int, int) {
  const int n = m_header.channelCount;
  // Copied before the loop because m_image is replaced at channel 1; every file starts from the
  // same template bytes. If a channel's file cannot be opened, 0 is returned and the headers of
  // the channels before it are already written.
  const std::array<std::uint8_t, kHeaderSize> templ = m_image;
  for (int c = 1; c <= n; ++c) {
    CFile* f = channelFile(c, true);
    if (!f) return 0;
    std::array<std::uint8_t, kHeaderSize> image = templ;
    fillImage(image, c);
    // The block cache uses the same file handle, so the position can be anywhere when the header
    // is written.
    f->Seek(0, CFile::begin);
    f->Write(image.data(), image.size());
    if (c == 1) m_image = image;
  }
  return 1;
}

// ---- Samples ---------------------------------------------------------------------------------

CFile* CNCode::channelFile(int c, bool report) {
  if (c < 1 || c > m_header.channelCount) return nullptr;
  if (m_files.size() < static_cast<std::size_t>(m_header.channelCount) + 1)
    m_files.resize(static_cast<std::size_t>(m_header.channelCount) + 1);
  if (m_openFailed.size() < m_files.size()) m_openFailed.resize(m_files.size(), false);
  if (c == 1 && m_ownFirst) return IsOpen() ? this : nullptr;
  auto& slot = m_files[static_cast<std::size_t>(c)];
  if (slot && slot->IsOpen()) return slot.get();
  // A failed open is remembered, so reading many samples does not retry and report it each time.
  // AllocateBuffers clears the marks and so allows another attempt.
  if (m_openFailed[static_cast<std::size_t>(c)]) return nullptr;
  const CFilename path = ChannelFilePath(c);
  auto file = std::make_shared<CFile>();
  CFileException error;
  const unsigned flags = m_channelFlags ? m_channelFlags : (CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary);
  if (!file->Open(path, flags, &error)) {
    m_openFailed[static_cast<std::size_t>(c)] = true;
    if (report) ReportOpenError(path, error.m_cause);
    return nullptr;
  }
  // Channels naming the same file share its handle.
  for (int k = 1; k <= m_header.channelCount; ++k)
    if (!m_files[static_cast<std::size_t>(k)] && Channel(k)->dataFileName == Channel(c)->dataFileName)
      m_files[static_cast<std::size_t>(k)] = file;
  return file.get();
}

void CNCode::AllocateBuffers(const double* scales, int rescale, int value) {
  m_headerArg = value;
  InvalidateFrameCache();
  const int n = m_header.channelCount;
  // Blocks that already match the channel count are kept, together with samples not yet written,
  // so a repeated call does not lose them.
  if (m_blocks.size() != static_cast<std::size_t>(n) + 1) {
    m_blocks.assign(static_cast<std::size_t>(n) + 1, BlockCache());
    for (int c = 1; c <= n; ++c) {
      const DS_Typ& d = *Channel(c);
      const int bytes = std::max(BytesOfStorage(d.storageCode), 1);
      // A block holds as many values as fit into kBlockSize, but no more than the longer of
      // channel and measurement, and at least one. A measurement of 10 samples gets blocks of 10
      // values, while one of length 0 still gets a usable block.
      const std::uint64_t per = std::min<std::uint64_t>(
          kBlockSize / static_cast<std::uint64_t>(bytes),
          std::max<std::uint64_t>(1, std::max(d.sampleCount, m_header.sampleCount)));
      m_blocks[static_cast<std::size_t>(c)].Configure(static_cast<std::uint64_t>(bytes), per, kHeaderSize);
    }
  }
  m_openFailed.assign(static_cast<std::size_t>(n) + 1, false);
  int frame;
  switch (m_header.dataType) {
    case 2: case 16: case 32: frame = 4; break;
    case 64: frame = 1; break;
    case 128: case 256: case 8: frame = 8; break;
    default: frame = 2; break;
  }
  // The size is converted from bytes to 16-bit words, and the extra word covers the rounding.
  // Three channels of 1 byte give 3 / 2 + 1 = 2 words, enough for 3 bytes.
  m_samples = std::make_unique<MESSWERTE_INT16>(static_cast<std::size_t>(frame * std::max(n, 1) / 2 + 1));
  AllocateWorkArrays();
  m_phys.assign(static_cast<std::size_t>(n) + 1, 0.0);
  // The scales are indexed from 1 like the channels. An entry of 0 leaves that channel's scale
  // alone, and the offset is passed on unchanged.
  if (rescale && scales)
    for (int k = 1; k <= n; ++k)
      if (scales[k] != 0.0) SetChannelScale(k, scales[k], GetChannelOffset(k));
}

void CNCode::FreeBuffers() {
  // Pending samples are written, but the blocks themselves stay; only the work arrays are
  // released.
  flushAll();
  m_phys.clear();
  CInputfile::FreeBuffers();
}

bool CNCode::readRaw(int c, std::uint64_t first, std::uint64_t count, double* out) {
  // Everything is zero from the start, so places that get no sample read as 0. With 800 samples,
  // first = 790 and count = 20 give 11 values followed by 9 zeros, and the result is still true.
  // Only a channel without an open file returns false.
  std::fill(out, out + count, 0.0);
  // Blocks are set up on first use, after ReadHeader or InitNewFile has emptied the list.
  if (m_blocks.size() != static_cast<std::size_t>(m_header.channelCount) + 1) AllocateBuffers(nullptr, 0, 0);
  CFile* file = channelFile(c, true);
  if (!file) return false;
  const DS_Typ& d = *Channel(c);
  BlockCache& b = m_blocks[static_cast<std::size_t>(c)];
  const std::uint64_t n = d.sampleCount;
  const int code = d.storageCode;
  const std::uint64_t stride = static_cast<std::uint64_t>(std::max(BytesOfStorage(code), 1));
  std::uint64_t k = 0;
  while (k < count) {
    const std::uint64_t s = first + k;
    // Samples count from 1; a channel without samples has none to give.
    if (s < 1 || s > n) break;
    std::uint64_t run = 0;
    const std::uint8_t* p = b.Fetch(*file, s - 1, &run);
    if (!p) break;
    // One pass is limited by the values available in the block, by what is still requested and by
    // the end of the channel. A request that crosses a block boundary takes another pass.
    const std::uint64_t m = std::min({run, count - k, n - s + 1});
    if (code == DS_STORE_FLOAT32) {
      for (std::uint64_t j = 0; j < m; ++j, p += 4) out[k + j] = load<float>(p);
    } else {
      for (std::uint64_t j = 0; j < m; ++j, p += stride) out[k + j] = DecodeValue(p, code, false);
    }
    k += m;
  }
  return true;
}

double CNCode::ReadValue(std::uint64_t index, int c, int) {
  if (c < 1 || c > m_header.channelCount) return 0.0;
  const std::uint64_t largest = LargestSampleCount();
  if (index == 0) index = 1;
  // If the largest count is 0, the index becomes 0 here, which readRaw answers with 0.0.
  if (index > largest) index = largest;
  double v = 0.0;
  readRaw(c, index, 1, &v);
  return v;
}

double* CNCode::ReadStep(std::uint64_t index, double** out, int) {
  return StepFromValues(index, out);
}

double* CNCode::ReadStepPhysical(std::uint64_t index, double* values, int) {
  return PhysicalStep(index, m_phys, values, 2);
}

std::uint64_t CNCode::ReadBlockPhysical(std::uint64_t first, std::uint64_t count,
                                        double* const* out) {
  const std::uint64_t total = LargestSampleCount();
  count = BlockCount(first, count, total, out);
  if (count == 0) return 0;
  for (int c = 1; c <= m_header.channelCount; ++c) {
    // The output columns count from 0 while channels count from 1; a null column skips its
    // channel.
    double* dst = out[c - 1];
    if (!dst) continue;
    // One unreadable channel makes the whole block count as not read, although earlier columns may
    // already be filled.
    if (!readRaw(c, first, count, dst)) return 0;
    if (DS_IsScaledInteger(Channel(c)->storageCode))
      for (std::uint64_t k = 0; k < count; ++k) dst[k] = RawToPhysical(c, dst[k], 2);
  }
  return count;
}

bool CNCode::WriteBlockValue(std::uint64_t index, int c, double raw, int) {
  if (c < 1 || c > m_header.channelCount || index == 0) return false;
  if (m_blocks.size() != static_cast<std::size_t>(m_header.channelCount) + 1) AllocateBuffers(nullptr, 0, 0);
  CFile* file = channelFile(c, true);
  if (!file) return false;
  BlockCache& b = m_blocks[static_cast<std::size_t>(c)];
  // Samples count from 1, places in the block cache from 0; index 0 was refused above because the
  // subtraction would wrap around.
  EncodeValue(b.Modify(*file, index - 1), Channel(c)->storageCode, raw);
  // The last sample of the measurement is written out at once. Others may wait in the block until
  // a later flush, at the latest when the files are closed.
  if (m_frameChanged || index == m_header.sampleCount) b.Flush(*file);
  return true;
}

bool CNCode::WriteStep(std::uint64_t index, const double* raw, int, int) {
  if (!m_samples || !raw) return false;
  bool ok = true;
  // The write stands before && so that it runs for every channel even after one has failed. raw is
  // indexed from 1.
  for (int c = 1; c <= m_header.channelCount; ++c) ok = WriteBlockValue(index, c, raw[c]) && ok;
  return ok;
}

void CNCode::CalcStatistics(double* maxima, double* minima, double* means, int,
                            std::uint64_t first, std::uint64_t last) {
  // Must come before AllocateBuffers, which may replace the blocks and with them samples not yet
  // written.
  flushAll();
  InvalidateFrameCache();
  AllocateBuffers(nullptr, 0, 0);
  CProgressDlg dialog(progressSink());
  dialog.Create();
  progressSink().setCaption("Calculate statistics");
  dialog.SetRange(0, 100);
  const std::uint64_t total = m_header.sampleCount;
  StatisticsRange(first, last, total);
  const int n = m_header.channelCount;
  // An empty range leaves the channel statistics and the output arrays untouched and keeps the
  // divisions by the length away from zero.
  if (last >= first && first >= 1) {
    std::vector<double> mx(static_cast<std::size_t>(n) + 1, 0.0), mn(mx), mean(mx);
    const double length = static_cast<double>(last - first + 1);
    constexpr std::uint64_t kChunk = 65536;
    std::vector<double> buf(kChunk);
    int shown = -1;
    for (std::uint64_t s = first; s <= last; s += kChunk) {
      // A range of 100000 samples is read as 65536 and then 34464 values. The second chunk starts
      // at sample 65537 of the range and so shows 65 percent.
      const std::uint64_t m = std::min(kChunk, last - s + 1);
      const int percent = static_cast<int>((s - first + 1) * 100 / (last - first + 1));
      if (percent > shown) {
        shown = percent;
        dialog.SetPos(percent);
      }
      for (int c = 1; c <= n; ++c) {
        readRaw(c, s, m, buf.data());
        // The first chunk seeds both extremes with its first sample. Starting from 0 would give a
        // channel of only negative values a maximum of 0. Later chunks carry on from the stored
        // extremes.
        double hi = s == first ? buf[0] : mx[c], lo = s == first ? buf[0] : mn[c], acc = 0.0;
        for (std::uint64_t j = 0; j < m; ++j) {
          hi = std::max(hi, buf[j]);
          lo = std::min(lo, buf[j]);
          acc += buf[j] / length;  // every sample of the range, the first included
        }
        mx[c] = hi;
        mn[c] = lo;
        mean[c] += acc;
      }
    }
    for (int c = 1; c <= n; ++c) {
      DS_Typ* d = Channel(c);
      if (d->storageCode == DS_STORE_FLOAT32) {
        // Both extremes are 0 only if every value read was 0, which includes a channel whose file
        // cannot be opened. The channel then gets a fixed range that is not empty, while the
        // output arrays below still receive the zeros.
        if (mx[c] != 0.0 || mn[c] != 0.0) {
          d->statMax = static_cast<float>(mx[c]);
          d->statMin = static_cast<float>(mn[c]);
        } else {
          d->statMax = 9.09090909090909;
          d->statMin = -9.09090909090909;
        }
      }
      // Each output array is optional and indexed from 1, so it needs room for the channel count
      // plus one; entry 0 is not written.
      if (maxima) maxima[c] = mx[c];
      if (minima) minima[c] = mn[c];
      if (means) means[c] = mean[c];
    }
  }
  FreeBuffers();
}
