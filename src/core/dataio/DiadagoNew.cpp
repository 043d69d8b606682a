// DIAdem-style files: laying out a new file from a source of any format, the data-file names
// per type, and the channel setters of this format.
#include <algorithm>
#include <map>

#include "core/dataio/Diadago.h"
#include "platform/Text.h"

// Sets up the channel table of a new file and works out where each channel's values lie in its
// data file. InitNewFile copies or defaults the header, then gives the channels storage codes and
// file names; the setters later change one channel at a time. A data file's extension follows the
// storage code, so channels of one type share a file. PrepareLayout must come after the codes,
// names and sample count are settled, because the offsets are derived from them. Channels count
// from 1.
const char* CDiadago::ExtensionOfStorage(int code) {
  switch (code) {
    case DS_STORE_UINT8: return ".W8";
    case DS_STORE_INT16: return ".I16";
    case DS_STORE_UINT16: return ".W16";
    case DS_STORE_INT32: return ".I32";
    case DS_STORE_UINT32: return ".W32";
    case DS_STORE_FLOAT32: return ".R32";
    case DS_STORE_FLOAT64: return ".R64";
    default: return ".I16";
  }
}

CFilename CDiadago::dataStem() const {
  const CFilename& base = m_dataPath.empty() ? m_path : m_dataPath;
  return base.GetFileName().RemoveExtension();
}

void CDiadago::SetChannelStorage(int c, int code) {
  DS_Typ* d = Channel(c);
  if (!d || c < 1) return;
  resetLayout();
  const CFilename stem = dataStem();
  m_dataPath = stem;
  d->storageCode = code;
  // A width of 0 leaves the previous bytesPerValue in place.
  if (const int bytes = kv_dataio::BytesOfStorage(code)) d->bytesPerValue = bytes;
  d->diademType = KeywordOfStorage(code);
  d->dataFileName = stem + ExtensionOfStorage(code);
}

void CDiadago::SetChannelDataType(int c, int typeCode) {
  DS_Typ* d = Channel(c);
  if (!d) return;
  if (typeCode == 2048) typeCode = DS_STORE_FLOAT32;
  resetLayout();
  if (!ApplyStorage(*d, typeCode)) CInputfile::SetChannelDataType(c, typeCode);
  CFilename name(d->dataFileName);
  if (name.empty()) name = dataStem();
  // The extension comes from the code the channel ended up with, which need not be typeCode when
  // the base class handled it. A name already set keeps its stem: "run.I16" becomes "run.R32" for
  // 32-bit floats.
  d->dataFileName = name.RemoveExtension() + ExtensionOfStorage(d->storageCode);
}

bool CDiadago::CopyHeader(HEADER* destination, const HEADER* source, int n) {
  if (!CInputfile::CopyHeader(destination, source, n)) return false;
  auto global = std::make_unique<DIADAGO_GLOBALHEADER>();
  // The cast gives null when the source carries another format's additional header, or none.
  CopyGlobalHeader(global.get(), dynamic_cast<const DIADAGO_GLOBALHEADER*>(source->additional.get()));
  destination->additional = std::move(global);
  return true;
}

void CDiadago::InitNewFile(int, const void* sourceHeader, int n, std::uint64_t samples,
                           int formatArgument, int, int) {
  if (n < 0) n = 0;
  resetLayout();
  m_dataPath = dataStem();
  if (sourceHeader) CopyHeader(&m_header, static_cast<const HEADER*>(sourceHeader), n);
  // Index 0 is not a channel, so n = 3 needs four entries. This has to follow CopyHeader and
  // precede the loops below, which dereference Channel(c) unchecked.
  if (m_header.channels.size() != static_cast<std::size_t>(n) + 1)
    m_header.channels.resize(static_cast<std::size_t>(n) + 1);
  m_header.channelCount = n;
  m_header.sampleCount = samples;
  m_header.fileTypeCode = FT_DIADEM;
  // Every channel is written up to the file's sample count, so that is what each one holds.
  for (int c = 1; c <= n; ++c) Channel(c)->sampleCount = samples;
  if (formatArgument == FT_DIADEM) {
    m_header.halfFrames = 0;
    m_header.fileTypeText = kFileTypeText;
    m_header.timeTypeText = "RESPONSE";
    CopyGlobalHeader(m_global.get(), dynamic_cast<const DIADAGO_GLOBALHEADER*>(m_header.additional.get()));
  } else {
    // A source of another format gets uniform defaults; a diademStorage of 1 sends
    // ComputeChannelOffsets down its non-interleaved branch.
    m_header.sampleRate = 1.0;
    m_header.dataType = DS_STORE_FLOAT32;
    for (int c = 1; c <= n; ++c) {
      ApplyStorage(*Channel(c), DS_STORE_FLOAT32);
      Channel(c)->diademStorage = 1;
    }
  }
  // Channel 1 decides for all: if its data file is the file itself, ignoring case, every name is
  // kept.
  if (n >= 1 && !kv::iequals(Channel(1)->dataFileName, m_path)) {
    const CFilename stem = dataStem();
    for (int c = 1; c <= n; ++c) Channel(c)->dataFileName = stem + ExtensionOfStorage(Channel(c)->storageCode);
  }
  // Later calls of dataStem now start from channel 1's data file instead of m_path.
  if (n >= 1) m_dataPath = CFilename(Channel(1)->dataFileName);
  m_explicitCount = n;
  m_header.pointsPerFrame = 1024;
  m_header.pointsPerGroup = 2048;
  m_channelOrder.assign(static_cast<std::size_t>(n) + 1, 0);
}

void CDiadago::InitChannel(int c, const void* templ, int templateCode, int ownCode) {
  CInputfile::InitChannel(c, templ, templateCode, ownCode);
  DS_Typ* d = Channel(c);
  if (!d || c > m_header.channelCount || !templ) return;
  if (templateCode != FT_DIADEM) {
    d->name = "Kanal";
    d->unit = "Einheit";
    d->storageCode = DS_STORE_FLOAT32;
    d->bytesPerValue = 4;
    d->rawMax = 32767;
    d->rawMin = -32768;
    d->bitMask = 0xFFFF;
    d->bitCount = -16;
    d->isSigned = 1;
  }
  // Setting the same code again brings the width, type keyword and file name into line with it.
  SetChannelStorage(c, d->storageCode);
}

void CDiadago::PrepareLayout() {
  const int n = m_header.channelCount;
  m_channelOrder.assign(static_cast<std::size_t>(n) + 1, 0);
  for (int c = 1; c <= n; ++c) m_channelOrder[static_cast<std::size_t>(c)] = c;
  ComputeChannelOffsets();
}

void CDiadago::ComputeChannelOffsets() {
  const int n = m_header.channelCount;
  if (n < 1) return;
  resetLayout();
  // Channel 1's mode is imposed on all the others.
  if (Channel(1)->diademStorage == 2) {
    // Interleaved: a channel's place in the rows of its data file.
    std::map<std::string, std::int64_t> next;
    for (int c = 1; c <= n; ++c) {
      DS_Typ& d = *Channel(c);
      d.diademStorage = 2;
      // A new map entry starts at 0, so positions begin at 1: files A, A, B give 1, 2, 1.
      d.diademFirstValue = ++next[d.dataFileName];
    }
    return;
  }
  std::map<int, std::int64_t> position;
  for (int c = 1; c <= n; ++c) {
    DS_Typ& d = *Channel(c);
    auto it = position.find(d.storageCode);
    if (it == position.end())
      it = position.emplace(d.storageCode, 1).first;
    else
      it->second += static_cast<std::int64_t>(m_header.sampleCount);
    // Channels of one code follow each other in blocks of sampleCount values. With 100 samples,
    // INT16, FLOAT32, INT16 start at 1, 1 and 101.
    d.diademFirstValue = it->second;
  }
}
