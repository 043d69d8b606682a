/*
 * Collects what the damage reports need while the counting runs, and owns the text file those
 * reports go into. The constructor settles the output path and notes which input records take
 * part. BeginFile then steps through these with the file counter, and EndFile moves the gathered
 * channel damages into the per-file list, so durations and damages share one file order.
 */
#include "core/counting/SchadFile.h"

#include <cerrno>
#include <stdexcept>

#include "core/counting/DamCalc.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/MainDamageParams.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

bool TakesPartInDamage(const CInputfileinfo& record) { return (record.FileKind & 2) != 0; }

CFilename CSchadFile::DamageFilePath(const CFilename& path) {
  // A multiaxial or overview damage file is named by its caller in full.
  for (const char* kept : {".MFA", ".FOV"}) {
    const std::size_t at = path.find(kept);
    if (at != std::string::npos && at > 0) return path;
  }
  return CFilename(path.RemoveExtension(false) + ".FAT");
}

CSchadFile::CSchadFile(const CFilename& path, int classCount,
                       std::span<const CMainDamageParams> params, const CDamCalc& settings,
                       const std::vector<CInputfileinfo>& records, std::string objectText,
                       CReportFile* log)
    : m_objectText(std::move(objectText)),
      m_classCount(classCount),
      m_params(params),
      m_records(records),
      m_settings(settings),
      m_path(DamageFilePath(path)),
      m_log(log) {
  // Labels and indices grow in step: FileKind values 2, 1, 3 give m_takingPart {0, 2} and two
  // labels.
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (TakesPartInDamage(records[i])) {
      m_fileLabels.push_back(records[i].GetFilename());
      m_takingPart.push_back(static_cast<unsigned>(i));
    }
  }
}

CSchadFile::~CSchadFile() = default;

namespace {

// Several errno values share one text; 0 means none fits, and OpenForWrite then leaves the cause
// blank.
int causeTextId(int err) {
  switch (err) {
    case ENOENT: return 35632;
    case ENOTDIR: case ENAMETOOLONG: case EINVAL: case ELOOP: return 35633;
    case EMFILE: case ENFILE: return 35634;
    case EACCES: case EPERM: case EROFS: case EISDIR: return 35635;
    case EIO: return 35636;
    case ETXTBSY: case EBUSY: return 35631;
    case ENOSPC: case EDQUOT: return 35637;
    default: return 0;
  }
}

}  // namespace

int CSchadFile::OpenForWrite() {
  const int err = m_file.Open(m_path.ToPath());
  if (err == 0) return 1;
  const int id = causeTextId(err);
  const std::string text =
      m_path + kv::LoadString(35402) + "\nCause: " + (id ? kv::LoadString(id) : std::string());
  kv::userReport().show(text, kv::LoadString(35401), kv::MsgIcon::Error, kv::MsgButtons::Ok);
  return 0;
}

bool CSchadFile::Close() { return m_file.Close(); }

void CSchadFile::Abandon() { m_file.Abandon(); }

void CSchadFile::Write(std::string_view text) { m_file.Write(text); }

void CSchadFile::BeginFile(double countedSamples) {
  const std::size_t p = static_cast<std::size_t>(m_fileCounter);
  std::size_t index = p;
  // With no record taking part, the file counter itself is the record index.
  if (!m_takingPart.empty()) {
    if (p >= m_takingPart.size())
      throw std::invalid_argument("CSchadFile::BeginFile: no file record takes part as file " +
                              std::to_string(p + 1));
    index = m_takingPart[p];
  }
  // m_records refers to the caller's vector, so the stored index is checked against its present
  // size. Both checks precede any change of state.
  if (index >= m_records.size())
    throw std::invalid_argument("CSchadFile::BeginFile: no file record " + std::to_string(index));
  const CInputfileinfo& r = m_records[index];
  m_current.clear();
  ++m_fileCounter;
  // Counts the intervals between samples: 1001 samples at 100 Hz last 10 s.
  m_currentDuration = (static_cast<double>(r.SampleCount) - 1.0) / r.SampleRate;
  // Factor scales the counted time: 1000 samples at 100 Hz with Factor 3 add 30 s.
  const double weighted = countedSamples / r.SampleRate * r.Factor;
  m_durations.push_back(weighted);
  m_totalDuration += weighted;
}

void CSchadFile::EndFile() {
  m_fileDamages.push_back(std::move(m_current));
  // A moved-from vector has no guaranteed content, so it is emptied explicitly.
  m_current.clear();
  m_channelCounter = 0;
}
