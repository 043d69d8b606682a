/*
 * Fills a project document from profile defaults, a project file or a list of data files, and
 * writes it back. A whole list enters through TakeFileList, which rebuilds the class and damage
 * records; AddDataFile appends one file and leaves those records alone. Both paths inspect files
 * through m_probe, and an empty probe counts as an unreadable file. Channels are numbered from 1,
 * so m_fullScale and m_channels have an extra slot at index 0, while m_classInfos and
 * m_damageParams hold channel 1 at index 0.
 */
#include "core/project/ProjektDoc.h"

#include <algorithm>

#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

CProjektDoc::CProjektDoc() {
  m_trendFirst = -1;
  m_trendLast = 5;
}

bool CProjektDoc::OnNewDocument() {
  const kv::Profile& p = kv::Profile::user();
  m_switches.resize(5, 0);
  m_switches[1] = static_cast<unsigned>(p.getInt("Standard", "Standard_Stat", 7));
  std::int64_t dam = p.getInt("Standard", "Standard_Damage", 162);
  // A stored 0 is treated like a missing entry and becomes 162.
  m_damCalc.Flags = static_cast<std::uint16_t>(dam == 0 ? 162 : dam);
  m_classCount = static_cast<std::int32_t>(p.getInt("Standard", "Standard_Class_num", 64));
  m_switches[2] = static_cast<unsigned>(p.getInt("Standard", "Standard_Class", 273));
  m_standardValues = 1;
  m_appendixText = p.getString("Last_used", "Appendix", kv::LoadString(35400));
  m_objectText.clear();
  return true;
}

bool CProjektDoc::OnOpenDocument(const CFilename& path) {
  return OnOpenDocument(path, kv::userReport());
}

bool CProjektDoc::OnOpenDocument(const CFilename& path, kv::UserReport& report) {
  m_projectPath = path;
  // Data file names are appended to m_folder directly, so it has to end in a separator.
  m_folder = path.GetDirectory(true);
  m_title = path.GetFileName();
  if (!ReadProjectFile(*this, path, Kind(), m_probe, report)) return false;
  m_modified = false;
  return true;
}

bool CProjektDoc::OnSaveDocument(const CFilename& path) {
  // A failed write leaves path, title and modified flag as they were.
  if (!WriteProjectFile(*this, path, Kind())) return false;
  m_projectPath = path;
  m_title = path.GetFileName();
  m_modified = false;
  return true;
}

// `name` is input as well as output; the document's own path is not consulted.
bool CProjektDoc::GetResultBaseName(CFilename& name) {
  CFilename n = name.GetFileName();
  if (n.HasExtension())
    n = n.RemoveExtension();
  else
    n += ".";
  name = n;
  return true;
}

// Relies on m_files, m_folder, m_channelCount and m_classCount being set already. An empty file
// list leaves both record lists empty.
void CProjektDoc::RebuildChannelRecords() {
  m_classInfos.clear();
  m_damageParams.clear();
  if (m_files.empty()) return;
  const CInputfileinfo& first = m_files.front();
  CFilename path = m_folder + first.FileName;
  const std::optional<ProbedFile> f = m_probe ? m_probe(path, first.FormatCode) : std::nullopt;
  // One class record per channel of the project, so that the project can always be saved and
  // opened again: channels the first file describes take its ranges, the others (and all of
  // them when the file cannot be read) keep the default classes.
  for (int i = 1; i <= m_channelCount; ++i) {
    CMainClassInfo c;
    const std::size_t ci = static_cast<std::size_t>(i);
    if (f && i <= first.ChannelCount) {
      c.Upper = ci < f->physMax.size() ? f->physMax[ci] : 100.0;
      c.Lower = ci < f->physMin.size() ? f->physMin[ci] : -100.0;
    }
    // At least one class, so the division below cannot be by zero. A range of -100 to 100 with 64
    // classes gives a width of 3.125.
    c.ClassCount = std::max(1, m_classCount);
    c.ClassWidth = (c.Upper - c.Lower) / c.ClassCount;
    m_classInfos.push_back(c);
  }
  // The first pass stores default parameters, each later one a copy of that first record.
  for (int i = 1; i <= m_channelCount; ++i)
    m_damageParams.push_back(m_damageParams.empty() ? CMainDamageParams()
                                                    : CMainDamageParams(m_damageParams.front()));
}

bool CProjektDoc::TakeFileList(std::vector<CInputfileinfo> files) {
  m_modified = true;
  if (!AdoptFileList(std::move(files))) return false;
  // Must precede the rebuild, which derives the class widths from this count.
  m_classCount = StandardClassCount();
  RebuildChannelRecords();
  // Existing full-scale values survive when the channel count is unchanged; otherwise all return
  // to 0.
  if (m_fullScale.size() != static_cast<std::size_t>(m_channelCount) + 1)
    m_fullScale.assign(static_cast<std::size_t>(m_channelCount) + 1, 0.0);
  m_selectedPlotFile = 0;
  return true;
}

bool CProjektDoc::AddDataFile(const CFilename& name) { return AddDataFile(name, kv::userReport()); }

// True means only that the name was not listed yet: an unreadable or refused file also returns
// true, without being added.
bool CProjektDoc::AddDataFile(const CFilename& name, kv::UserReport& report) {
  for (const CInputfileinfo& f : m_files)
    if (f.FileName == name) return false;
  m_modified = true;
  int flags = -1;
  if (!m_files.empty()) {
    // No channel selection exists yet, so every channel of the first file is selected: 3 channels
    // give {0, 1, 2, 3}.
    if (m_channels.size() <= 1) {
      const int n = std::max(0, m_files.front().ChannelCount);
      m_channels.resize(static_cast<std::size_t>(n) + 1);
      for (int i = 0; i <= n; ++i) m_channels[i] = static_cast<unsigned>(i);
      m_channelCount = n;
    }
    m_classCount = StandardClassCount();
    flags = m_files.front().FileKind;
  }
  const std::optional<ProbedFile> f = m_probe ? m_probe(m_folder + name, 0) : std::nullopt;
  if (!f || f->formatCode == 0) return true;
  CInputfileinfo r;
  r.Directory = m_folder;
  r.FileName = name;
  r.FormatCode = static_cast<std::int16_t>(f->formatCode);
  r.ResultType = f->matrixType;
  // Later files inherit the first record's kind; only the first file's kind follows from its
  // format.
  r.FileKind = flags >= 0 ? flags : (f->formatCode == 10320 ? 2 : 1);
  r.StartSample = 1;
  // The longest channel sets the range: a sample count of 1000 with channel counts 800 and 1200
  // gives samples 1 to 1200.
  std::uint64_t most = f->sampleCount;
  for (std::uint64_t n : f->channelSampleCounts) most = std::max(most, n);
  r.EndSample = r.SampleCount = most;
  r.ChannelCount = f->channelCount;
  r.ChannelSampleCounts = f->channelSampleCounts;
  r.ChannelRates = f->channelRates;
  r.ChannelNames = f->channelNames;
  r.SampleRate = f->sampleRate;
  r.ClassCount = f->classCount;
  if (f->formatCode == 600 && r.Description.empty()) r.Description = f->description;
  // Only files with class count 0 and result type 0 are accepted; both checks come before the list
  // is touched.
  if (r.ClassCount != 0) {
    report.show(name + kv::LoadString(292), kv::LoadString(35411), kv::MsgIcon::Error);
    return true;
  }
  if (r.ResultType != 0) {
    report.show(name + kv::LoadString(293), kv::LoadString(35411), kv::MsgIcon::Error);
    return true;
  }
  m_files.push_back(std::move(r));
  // Runs parallel to m_files, so both must grow together.
  m_fileMissing.push_back(false);
  if (m_fullScale.size() != static_cast<std::size_t>(m_channelCount) + 1)
    m_fullScale.assign(static_cast<std::size_t>(m_channelCount) + 1, 0.0);
  m_selectedPlotFile = 0;
  return true;
}
