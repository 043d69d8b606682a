/*
 * Opens one counting-result file as a data document, names the results derived from it and checks
 * which plots it allows. OnOpenDocument works in two passes: a sniffer finds the format and fills
 * a record, then the input class for that format reads the header, which decides the channel count
 * and the class limits. The record enters m_files after the header was read, so the summary and
 * plot checks have to cope with an empty list. GetResultBaseName cuts down m_resultName,
 * ResultCandidates turns flags and switch words into file names, and CheckExistingResults asks
 * about those found on disk.
 */
#include "core/project/RainSDoc.h"

#include <algorithm>
#include <fstream>
#include <memory>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/dataio/TestInputFormat.h"
#include "core/general/MeasurementInfo.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

constexpr unsigned kReadOnly = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;

bool CanOpenForReading(const CFilename& path) {
  std::ifstream in(path.ToPath(), std::ios::binary);
  return in.is_open();
}

// The class record of one counted channel; a file without classes gets a width of 0 instead of
// a division by zero.
CMainClassInfo ClassRecord(const CInputfile& file, int c, int classCount) {
  CMainClassInfo info;
  info.Upper = file.GetClassUpperLimit(c);
  info.Lower = file.GetClassLowerLimit(c);
  info.ClassCount = classCount;
  info.ClassWidth = classCount > 0 ? (info.Upper - info.Lower) / classCount : 0.0;
  return info;
}

}  // namespace

bool CRainSDoc::OnOpenDocument(const CFilename& path) { return OnOpenDocument(path, kv::userReport()); }

bool CRainSDoc::OnOpenDocument(const CFilename& path, kv::UserReport& report) {
  // With the value 1 SettleRunRanges takes the whole recording as the range, not the stored one.
  m_standardValues = 1;
  m_projectPath = path;
  m_title = path.GetFileName();
  m_folder = path.GetDirectory(true);
  m_resultName = path.RemoveExtension() + ".*";
  m_appendixText = kv::Profile::user().getString("Last_used", "Appendix", kv::LoadString(35400));

  // The sniffer reports through the process-wide report.
  kv::ScopedUserReport scope(report);
  CTestInputFormat sniffer;
  if (!sniffer.CheckOpen(path)) return false;
  const int code = sniffer.TestFormat(false);
  if (code == 0) return false;

  CInputfileinfo record;
  record.FormatCode = static_cast<std::int16_t>(code);
  record.FileName = m_title;
  record.Directory = m_folder;
  record.StartSample = 1;
  record.EndSample = record.SampleCount = sniffer.GetSampleCount(-1);
  const int n = std::max(0, sniffer.GetChannelCount());
  record.ChannelCount = n;
  // Channels count from 1, so the lists get one element more than there are channels and element 0
  // stays at 0.
  record.ChannelSampleCounts.assign(static_cast<std::size_t>(n) + 1, 0);
  record.ChannelRates.assign(static_cast<std::size_t>(n) + 1, 0.0);
  for (int c = 1; c <= n; ++c) {
    record.ChannelSampleCounts[c] = sniffer.GetSampleCount(c);
    record.ChannelRates[c] = sniffer.GetSampleRate(c);
  }
  record.SampleRate = sniffer.GetSampleRate(-1);
  record.FileKind = 2;  // counting
  record.ResultType = sniffer.GetMatrixType();
  if (code == 600 && record.Description.empty()) record.Description = sniffer.GetDescription();
  WriteMeasurementInfo(0, 0, path, nullptr, &m_objectText, &record);

  // From here on the old contents are gone. Each early return of true below therefore leaves no
  // file record, no class or damage records and a channel list of just element 0, which
  // CountingCount takes as zero channels.
  DeleteFileList();
  m_classInfos.clear();
  m_damageParams.clear();
  m_channels = {0};
  std::unique_ptr<CInputfile> file(CreateInputFile(path, code));
  if (!file) return true;
  try {
    if (!file->Open(kReadOnly, false)) return true;
    if (!file->ReadHeader(0)) {
      file->Abort();
      return true;
    }
  } catch (const std::exception&) {
    file->Abort();
    return true;
  }
  // The class count is a 16-bit field of the file record.
  const int classCount = std::clamp(file->GetClassCount(), 0, 0xFFFF);
  record.ClassCount = classCount;
  // The counting and damage commands work in the document's classes: those of the file.
  if (classCount > 0) m_classCount = classCount;
  // The channels are those of the header just read; the sniffer saw the same file.
  const int channels = std::max(0, file->GetChannelCount());
  // Resizing keeps what the sniffer found: if it saw 4 channels and the header has 6, channels 5
  // and 6 get a sample count and rate of 0; with fewer, the surplus is dropped.
  if (channels != n) {
    record.ChannelCount = channels;
    record.ChannelSampleCounts.resize(static_cast<std::size_t>(channels) + 1, 0);
    record.ChannelRates.resize(static_cast<std::size_t>(channels) + 1, 0.0);
  }
  m_files.push_back(record);
  m_fileMissing.push_back(false);
  m_channels.resize(static_cast<std::size_t>(channels) + 1);
  // The class limits are asked of the file before Abort ends its use. m_classInfos counts from 0
  // and m_channels from 1: channel 3 has its classes in element 2 and its number in element 3.
  for (int c = 1; c <= channels; ++c) {
    m_classInfos.push_back(ClassRecord(*file, c, classCount));
    m_channels[c] = static_cast<unsigned>(c);
  }
  file->Abort();

  // The first record takes the defaults and the others are copies of it. Each copy is a temporary
  // made before push_back may move the vector's storage.
  for (int c = 1; c <= channels; ++c)
    m_damageParams.push_back(m_damageParams.empty() ? CMainDamageParams()
                                                    : CMainDamageParams(m_damageParams.front()));
  m_channelCount = channels;
  const kv::Profile& p = kv::Profile::user();
  // Makes words 1 to 4 exist before they are written or read; those already there keep their
  // values.
  m_switches.resize(5, 0);
  m_switches[1] = static_cast<unsigned>(p.getInt("Standard", "Standard_Stat", 7));
  m_damCalc.Flags = CDamCalc::StandardFlags(p);
  return true;
}

bool CRainSDoc::GetResultBaseName(CFilename& name) {
  return GetResultBaseName(name, 0, false, kv::userReport()) != 0;
}

// Calling this again gives the same base, since a name already cut has no folder left and its ".*"
// stays in m_resultName.
int CRainSDoc::GetResultBaseName(CFilename& out, int flags, bool ask, kv::UserReport& report) {
  // Appending a dot and cutting at the last dot leaves the name as it is; only the file-name
  // part is kept.
  m_resultName = m_resultName.GetFileName();
  CFilename base = m_resultName;
  const std::size_t wildcard = base.find(".*");
  if (wildcard != std::string::npos) base = CFilename(base.substr(0, wildcard));
  if (ask && CheckExistingResults(base, flags, report) == 0) return 0;
  out = base;
  return 1;
}

std::vector<std::string> CRainSDoc::ResultCandidates(const CFilename& base, int flags) const {
  const auto word = [this](std::size_t i) { return i < m_switches.size() ? m_switches[i] : 0u; };
  std::vector<std::string> ext;
  if ((flags & 1) && (word(1) & 1)) ext.push_back(".STC");
  if (flags & 2) {
    const unsigned w2 = word(2), w3 = word(3);
    // Bits 8 and 16 only add files to a counting that other bits select. Word 273 is 256 + 16 + 1,
    // so it names .RAI and .EKO; word 24 is 8 + 16 alone and names nothing.
    if (w2 & ~(8u | 16u)) {
      ext.push_back(".RAI");
      if (w2 & 16) ext.push_back(".EKO");
      if (w2 & 8) ext.push_back(".FKO");
    }
    // The same rule with bits 32 and 64: word 96 names nothing, word 97 names .EKV and .FKV.
    if (w3 & ~(32u | 64u)) {
      if (w3 & 64) ext.push_back(".EKV");
      if (w3 & 32) ext.push_back(".FKV");
    }
  }
  std::vector<std::string> names;
  for (const std::string& e : ext) names.push_back(base + e);
  return names;
}

// Existing files are gathered first, so there is one question for all of them. Only the answer No
// refuses.
int CRainSDoc::CheckExistingResults(const CFilename& base, int flags, kv::UserReport& report) {
  std::string list;
  for (const std::string& name : ResultCandidates(base, flags))
    if (CanOpenForReading(m_folder + name)) list += name + "\n";
  if (list.empty()) return 1;
  const kv::MsgAnswer a = report.show(list + kv::LoadString(35412), kv::LoadString(35411),
                                      kv::MsgIcon::Question, kv::MsgButtons::YesNo);
  return a == kv::MsgAnswer::No ? 0 : 1;
}

int CountingCount(int matrixType, std::size_t listLength) {
  // Element 0 is no channel: a list of 7 elements means 6 channels, which are 3 pairs or 2
  // triples. Whole-number division drops an incomplete group.
  const int channels = listLength == 0 ? 0 : static_cast<int>(listLength) - 1;
  switch (matrixType) {
    case MATRIX_RAINFLOW:
    case MATRIX_TIME_AT_LEVEL_1: return channels;
    case MATRIX_TIME_AT_LEVEL_2: return channels / 2;
    case MATRIX_TIME_AT_LEVEL_3: return channels / 3;
    default: return 1;
  }
}

std::vector<std::string> CountingResultSummaryLines(const CKolvarDoc& doc) {
  std::vector<std::string> lines;
  const CInputfileinfo* r = doc.m_files.empty() ? nullptr : &doc.m_files.front();
  lines.push_back(kv::LoadString(35538) + doc.m_folder + doc.m_title);
  lines.push_back(kv::LoadString(35539) + doc.m_objectText);
  // A document opened without its header has no record: its lines are left out.
  if (r) {
    lines.push_back(kv::LoadString(35668) + r->Description);
    lines.push_back(kv::LoadString(35594) +
                    kv::format("%d", CountingCount(r->ResultType, doc.m_channels.size())));
    lines.push_back(kv::LoadString(35573) + kv::format("%d", r->ClassCount));
  }
  lines.push_back(kv::LoadString(doc.m_reportFlags != 0 ? 35560 : 35561));
  if (r) {
    if (r->FormatCode == 10320) lines.push_back(kv::LoadString(35574));
    lines.push_back(kv::LoadString(35570) + kv::format("%llu", static_cast<unsigned long long>(r->EndSample)));
  }
  return lines;
}

bool CheckOneDimPlot(const CKolvarDoc& doc, kv::UserReport& report) {
  if (doc.m_files.empty()) return false;
  const int t = doc.m_files.front().ResultType;
  if (t != MATRIX_RAINFLOW && t != MATRIX_TIME_AT_LEVEL_1 && t != MATRIX_TIME_AT_LEVEL_2 &&
      t != MATRIX_TIME_AT_LEVEL_3) {
    report.show("This is no Rainflow- or Time-at-level File!", "ERROR", kv::MsgIcon::Error);
    return false;
  }
  return true;
}

bool CheckThreeDimPlot(const CKolvarDoc& doc, kv::UserReport& report) {
  if (doc.m_files.empty()) return false;
  const CInputfileinfo& r = doc.m_files.front();
  // Only the one-channel kind is refused; any other type passes, including those outside the enum.
  if (r.ResultType == MATRIX_TIME_AT_LEVEL_1) {
    report.show(r.FileName + "\n" + kv::LoadString(35492), kv::LoadString(35478), kv::MsgIcon::Error);
    return false;
  }
  return true;
}
