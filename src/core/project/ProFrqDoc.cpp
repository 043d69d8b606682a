/*
 * Sets up frequency projects and writes their summary as text lines. TakeFileList probes the first
 * file at folder plus name, so the folder must be set before it runs, and builds the channel,
 * class and damage records from the answer. m_channels and m_fullScale are indexed by channel
 * number with element 0 unused, while m_classInfos and m_damageParams start with channel 1 at
 * element 0. The summary functions only read the document.
 */
#include "core/project/ProFrqDoc.h"

#include <algorithm>

#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

bool CProFrqDoc::OnNewDocument() {
  const kv::Profile& p = kv::Profile::user();
  // Makes sure index 1 exists; switches already present keep their values.
  m_switches.resize(5, 0);
  m_switches[1] = static_cast<unsigned>(p.getInt("Standard", "Standard_Stat", 7));
  m_damCalc.Flags = static_cast<std::uint16_t>(p.getInt("Standard", "Standard_Damage", 162));
  m_standardValues = 1;
  m_appendixText = p.getString("Last_used", "Appendix", kv::LoadString(35400));
  m_objectText.clear();
  return true;
}

bool CProFrqDoc::GetResultBaseName(CFilename& name) {
  name = name.GetFileName();
  return true;
}

// The list is stored and the document marked as modified before the empty check, so after a false
// return the earlier files are gone.
bool CProFrqDoc::TakeFileList(std::vector<CInputfileinfo> files) {
  m_modified = true;
  m_files = std::move(files);
  m_fileMissing.assign(m_files.size(), false);
  if (m_files.empty()) return false;
  // The first file sets the channel count only while the document has no channel list yet;
  // otherwise the present count stays.
  if (m_channels.size() <= 1) m_channelCount = std::max(0, m_files.front().ChannelCount);
  m_classCount = 64;
  const CInputfileinfo& first = m_files.front();
  const CFilename path = m_folder + first.FileName;
  const std::optional<ProbedFile> f = m_probe ? m_probe(path, first.FormatCode) : std::nullopt;
  if (f) m_classCount = f->classCount;
  // Guards the class width below against a division by zero when the probed file reports no
  // classes.
  const int classes = std::max(1, m_classCount);
  m_classInfos.clear();
  m_damageParams.clear();
  // The list only grows here; entries past the channel count are neither cut nor renumbered.
  if (m_channels.size() < static_cast<std::size_t>(m_channelCount) + 1)
    m_channels.resize(static_cast<std::size_t>(m_channelCount) + 1, 0);
  for (int i = 1; i <= m_channelCount; ++i) {
    const std::size_t ci = static_cast<std::size_t>(i);
    // A first file that cannot be read leaves the records at their defaults, one per channel,
    // so that the project can still be saved and opened again.
    CMainClassInfo c;
    if (f) {
      c.Upper = ci < f->classUpper.size() ? f->classUpper[ci] : c.Upper;
      c.Lower = ci < f->classLower.size() ? f->classLower[ci] : c.Lower;
      c.ClassCount = classes;
      // Limits of 100 and -100 with 50 classes give a width of 4.
      c.ClassWidth = (c.Upper - c.Lower) / classes;
    }
    m_channels[ci] = static_cast<unsigned>(i);
    m_classInfos.push_back(c);
  }
  // Channel 1 gets a default record, and each further channel is built from that one.
  for (int i = 1; i <= m_channelCount; ++i)
    m_damageParams.push_back(m_damageParams.empty() ? CMainDamageParams()
                                                    : CMainDamageParams(m_damageParams.front()));
  m_selectedPlotFile = 0;
  if (m_fullScale.empty()) m_fullScale.assign(static_cast<std::size_t>(m_channelCount) + 1, 0.0);
  return true;
}

namespace {

// Blanks in front of the number until line and number reach `width` characters together.
void AppendPadded(std::string& line, std::uint64_t n, std::size_t width) {
  const std::string num = kv::format("%llu", static_cast<unsigned long long>(n));
  // A line already at the width gets no blanks: a long name pushes the later columns to the right
  // instead of being cut.
  if (line.size() + num.size() < width) line.append(width - line.size() - num.size(), ' ');
  line += num;
}

}  // namespace

// For "run7.RAI" the name is filled up to 30 characters; a first sample of 1 then takes 15 blanks
// and ends at column 46.
std::string FrequencySummaryFileLine(const CInputfileinfo& r) {
  std::string line = r.FileName + " ";
  if (line.size() < 30) line.append(30 - line.size(), ' ');
  AppendPadded(line, r.StartSample, 46);
  AppendPadded(line, r.EndSample, 61);
  // The line is now at least 77 characters long. The loop below adds two blanks when it is exactly
  // 77, and nothing when it is longer.
  AppendPadded(line, r.SampleCount, 77);
  while (line.size() <= 77) line += "  ";
  return line;
}

std::vector<std::string> FrequencySummaryLines(const CKolvarDoc& doc) {
  std::vector<std::string> lines;
  lines.push_back(kv::LoadString(35538) + doc.m_folder + doc.m_title);
  lines.push_back(kv::LoadString(35539) + doc.m_objectText);
  // The number of countings follows the first file's matrix type; a project without files
  // has none.
  int countings = 0;
  if (!doc.m_files.empty()) {
    // Element 0 of the channel list is no channel and is not counted.
    const int listed = static_cast<int>(doc.m_channels.size()) - 1;
    switch (doc.m_files.front().ResultType) {
      case 400: case 501: countings = listed; break;
      // Type 502 uses two listed channels per counting and type 503 three, with a remainder
      // dropped: 7 channels give 3 or 2 countings.
      case 502: countings = listed / 2; break;
      case 503: countings = listed / 3; break;
      default: countings = 1; break;
    }
  }
  lines.push_back(kv::LoadString(35594) + kv::format("%d", countings));
  lines.push_back(kv::LoadString(doc.m_reportFlags ? 35560 : 35561));
  if (doc.m_fullScaleMismatch) lines.push_back(kv::LoadString(35562));
  lines.push_back(kv::LoadString(35564));
  lines.push_back(kv::LoadString(35565));
  for (std::size_t i = 0; i < doc.m_files.size(); ++i) {
    std::string line = FrequencySummaryFileLine(doc.m_files[i]);
    if (doc.IsFileMissing(i)) line += " (fehlt)";
    lines.push_back(line);
  }
  return lines;
}
