/*
 * Gives block-wise access to one sample file and holds edits back until they are written. Open
 * takes over a file only after its header has been read, and the channel and sample counts cached
 * there drive the block arithmetic and the range checks. RecordChange stores whole time steps in
 * m_changes, which Raw and Physical consult before the file, so pending edits are seen at once.
 * WriteBack moves these steps into the file, whereas Close discards them. Points and channels
 * count from 1 throughout.
 */
#include "core/filetools/DumpData.h"

#include <cmath>
#include <limits>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/documents/KolvarDoc.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/CLocale.h"

CDumpFile::CDumpFile() = default;
CDumpFile::~CDumpFile() { Close(); }

bool CDumpFile::Open(const CKolvarDoc& doc) {
  // Reopening drops the previous file together with its pending edits, even if the new one then
  // fails to open.
  Close();
  if (doc.m_files.empty()) return false;
  const CInputfileinfo& r = doc.m_files.front();
  const CFilename path = r.Directory.empty() ? CFilename(doc.m_folder + r.FileName) : r.GetPath();
  std::unique_ptr<CInputfile> f(CreateInputFile(path, r.FormatCode));
  if (!f || !f->Open(CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary, true) || !f->ReadHeader(0)) {
    if (f && f->IsOpen()) f->Close();
    return false;
  }
  // Until here the file is held locally, so a failed attempt never leaves a half-opened file in
  // m_file.
  m_file = std::move(f);
  m_n = m_file->GetChannelCount();
  m_s = m_file->GetSampleCount(-1);
  m_file->AllocateBuffers(nullptr, 0, 0);
  return true;
}

void CDumpFile::Close() {
  if (!m_file) return;
  m_file->FreeBuffers();
  if (m_file->IsOpen()) m_file->Close();
  m_file.reset();
  m_changes.clear();
}

std::string CDumpFile::Title() const { return m_file ? m_file->GetFilePath().ToPath().filename().string() : ""; }
int CDumpFile::DataType() const { return m_file ? m_file->GetDataType() : 0; }
bool CDumpFile::ChannelSigned(int c) const {
  const DS_Typ* d = m_file ? m_file->Channel(c) : nullptr;
  return d && d->isSigned != 0;
}
std::string CDumpFile::ChannelName(int c) const { return m_file ? m_file->GetChannelName(c) : ""; }
std::string CDumpFile::ChannelUnit(int c) const { return m_file ? m_file->GetChannelUnit(c) : ""; }

// 1,000 samples give 1 block, 1,001 give 2. The first branch also keeps m_s - 1 from wrapping
// around when there are no samples.
std::uint64_t CDumpFile::BlockCount() const { return m_s <= kBlockPoints ? 1 : (m_s - 1) / kBlockPoints + 1; }

std::uint64_t CDumpFile::BlockFirstPoint(std::uint64_t block) const {
  return block <= 1 ? 1 : (block - 1) * kBlockPoints - 1;
}

// With 2,500 samples there are 3 blocks: block 1 shows points 1 to 1,001, block 2 has 1,003 rows
// from 999 to 2,001, and block 3 has 2,500 - 2,000 + 2 = 502 rows from 1,999 to 2,500.
std::uint64_t CDumpFile::BlockRows(std::uint64_t block) const {
  const std::uint64_t b = BlockCount();
  if (b == 1) return m_s;
  if (block <= 1) return kBlockPoints + 1;
  if (block >= b) return m_s - kBlockPoints * (b - 1) + 2;
  return kBlockPoints + 3;
}

std::uint64_t CDumpFile::BlockOfPoint(std::uint64_t point) const {
  // Point 0 is raised to 1 first, since the unsigned subtraction below would otherwise wrap to a
  // huge block number.
  if (point < 1) point = 1;
  const std::uint64_t b = (point - 1) / kBlockPoints + 1;
  return b < BlockCount() ? b : BlockCount();
}

double CDumpFile::Raw(std::uint64_t point, int c) {
  if (auto it = m_changes.find(point); it != m_changes.end() && c >= 1 && c <= m_n)
    return it->second[static_cast<std::size_t>(c)];
  return m_file ? m_file->ReadValue(point, c) : 0.0;
}

double CDumpFile::Physical(std::uint64_t point, int c) {
  if (auto it = m_changes.find(point); it != m_changes.end() && m_file)
    return m_file->RawToPhysical(c, it->second[static_cast<std::size_t>(c)]);
  return m_file ? m_file->ReadValuePhysical(point, c) : 0.0;
}

std::string CDumpFile::CheckTechnicalValue(int c, double x) {
  if (!m_file) return kv::LoadString(35614);
  const double ax = std::fabs(x);
  // Zero is exempt because it would fail the lower magnitude limit, although it is a valid value.
  if (x != 0.0 && (ax > 3.4e38 || ax < 3.4e-38 || !std::isfinite(x)))
    return kv::LoadString(35614) + "\n" + kv::LoadString(35616);
  const double lo = m_file->GetPhysicalMin(c, true, true);
  const double hi = m_file->GetPhysicalMax(c, true, true);
  if (!(lo <= x && x <= hi)) return kv::LoadString(35618) + kv::format("\n(%f <-> %f", lo, hi);
  const double raw = m_file->PhysicalToRaw(c, x, false);
  // Written as a negated range test so that a NaN, for which every comparison is false, is refused
  // as well.
  if (!(raw >= -2147483648.0 && raw <= 2147483647.0))
    return kv::LoadString(35614) + "\n" + kv::format("\nGetInteger() liefert nicht long-Wert!!! - Wert=%.0f", raw);
  return {};
}

std::string CDumpFile::CheckRawText(int c, const std::string& text) const {
  const std::string t = kv::trim(text);
  char* end = nullptr;
  const double v = kv::strtodC(t.c_str(), &end);
  // The empty text needs its own test: nothing is parsed, yet the end pointer equals the end of
  // the text.
  if (t.empty() || end != t.c_str() + t.size() || !std::isfinite(v)) return kv::LoadString(62160);
  double lo = -3.4e38, hi = 3.4e38;
  switch (DataType()) {
    case 1:
      lo = ChannelSigned(c) ? -32768 : 0;
      hi = ChannelSigned(c) ? 32767 : 65535;
      break;
    case 16:
    case 32:
      lo = 0;
      hi = 2147483647.0;
      break;
    default: break;
  }
  if (v < lo || v > hi) return kv::format(kv::LoadString(62161).c_str(), lo, hi);
  return {};
}

// A decimal comma is accepted: "1,5" is read as 1.5, which stays so for data type 2 and becomes 1
// for the others; "-2.7" becomes -2.
double CDumpFile::RawFromText(int c, const std::string& text, bool rawMode) {
  const bool real = DataType() == 2;
  double v = kv::parseDouble(kv::replaceAll(kv::trim(text), ",", "."));
  if (!rawMode && m_file) v = m_file->PhysicalToRaw(c, v, true);
  return real ? v : std::trunc(v);
}

void CDumpFile::RecordChange(std::uint64_t point, int c, double raw) {
  if (!m_file || c < 1 || c > m_n || point < 1 || point > m_s) return;
  auto it = m_changes.find(point);
  if (it == m_changes.end()) {
    // WriteStep gets a complete time step, so the first edit of a point copies the values of all
    // channels from the file. Slot 0 is filler that lets channel numbers index directly: 3
    // channels need 4 entries. Later edits of the same point reuse this copy and so keep earlier
    // ones.
    std::vector<double> step(static_cast<std::size_t>(m_n) + 1, 0.0);
    for (int k = 1; k <= m_n; ++k) step[static_cast<std::size_t>(k)] = m_file->ReadValue(point, k);
    it = m_changes.emplace(point, std::move(step)).first;
  }
  it->second[static_cast<std::size_t>(c)] = raw;
}

bool CDumpFile::WriteBack() {
  if (!m_file) return false;
  bool ok = true;
  // A step that fails or throws stays in the map while the loop goes on with the next one. The
  // iterator moves either by erase or by the increment, never by both.
  for (auto it = m_changes.begin(); it != m_changes.end();) {
    bool written = false;
    try {
      m_file->SetReadPosition(it->first);
      written = m_file->WriteStep(it->first, it->second.data());
    } catch (const CFileException&) {
      written = false;
    }
    if (written) {
      it = m_changes.erase(it);
    } else {
      ok = false;
      ++it;
    }
  }
  try {
    m_file->Flush();
  } catch (const CFileException&) {
    ok = false;
  }
  // The read windows may hold the old values.
  m_file->FreeBuffers();
  m_file->AllocateBuffers(nullptr, 0, 0);
  return ok;
}
