#include "core/project/ProjektNeu.h"

#include <algorithm>

#include "core/general/FileChecks.h"
#include "core/general/FileFilter.h"
#include "core/general/FileUtilities.h"
#include "core/general/MeasurementInfo.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "platform/UserReport.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

CFilename WithoutTrailingSeparator(CFilename folder) {
  while (folder.size() > 1 && IsSeparator(folder.back())) folder.pop_back();
  return folder;
}

CFilename Join(const CFilename& folder, const std::string& name) {
  if (folder.empty()) return CFilename(name);
  if (IsSeparator(folder.back())) return CFilename(folder + name);
  return CFilename(folder + "/" + name);
}

std::string Upper(const std::string& s) {
  std::string u = s;
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

// The record of one probed data file, as a project document makes it for a file it adds.
CInputfileinfo MakeRecord(const CFilename& folder, const std::string& name, const ProbedFile& f,
                          int flags) {
  CInputfileinfo r;
  r.Directory = folder.empty() || IsSeparator(folder.back()) ? folder : CFilename(folder + "/");
  r.FileName = CFilename(name);
  r.FormatCode = static_cast<std::int16_t>(f.formatCode);
  r.ResultType = f.matrixType;
  r.FileKind = flags;
  r.StartSample = 1;
  std::uint64_t most = f.sampleCount;
  for (std::uint64_t n : f.channelSampleCounts) most = std::max(most, n);
  r.EndSample = r.SampleCount = most;
  r.ChannelCount = f.channelCount;
  r.ChannelSampleCounts = f.channelSampleCounts;
  r.ChannelRates = f.channelRates;
  r.ChannelNames = f.channelNames;
  r.SampleRate = f.sampleRate;
  r.ClassCount = f.classCount;
  r.Factor = 1.0;
  if (f.formatCode == 600 && r.Description.empty()) r.Description = f.description;
  return r;
}

// The stored record of a file the project keeps, with what the file says of itself taken again
// as opening the project takes it: its channels' counts, rates and names, a length it grew to,
// and a stored end beyond a length it shrank to.
CInputfileinfo KeptRecord(const CInputfileinfo& kept, const CInputfileinfo& probed, const ProbedFile& f) {
  CInputfileinfo r = kept;
  r.Directory = probed.Directory;
  r.ChannelSampleCounts = probed.ChannelSampleCounts;
  r.ChannelRates = probed.ChannelRates;
  r.ChannelNames = probed.ChannelNames;
  if (r.EndSample > f.sampleCount) r.EndSample = f.sampleCount;
  if (f.sampleCount > r.SampleCount) r.SampleCount = f.sampleCount;
  return r;
}

}  // namespace

std::optional<ProjectKind> ProjectKindForFileType(int code) {
  switch (code) {
    case 100: case 300: case 310: case 500: case 600: case 700: return ProjectKind::TimeData;
    case 10320: return ProjectKind::CountingResults;
    case 10330: return ProjectKind::Frequency;
    default: return std::nullopt;
  }
}

CProjektNeu::CProjektNeu(const CFilename& initialName, const CFilename& folder)
    : m_folder(WithoutTrailingSeparator(folder)) {
  const std::size_t dot = initialName.rfind('.');
  std::string pattern = "*";
  if (dot != std::string::npos) pattern += initialName.substr(dot);
  const std::string lastUsed = kv::Profile::user().getString("Last_used", "ProjectExt", "");
  std::string filter = kv::LoadString(35394);
  if (filter.size() > 512) filter.resize(512);
  const bool loaded = !filter.empty();
  // Patterns are compared without regard to case, as the filter is shown in capitals; a
  // lower-case extension does not add a second pair of the same pattern.
  auto listed = [&filter](const std::string& p) {
    return Upper(filter).find(Upper(p)) != std::string::npos;
  };
  if (!listed(pattern)) filter += "unknown (" + pattern + ")|" + pattern + "|";
  if (pattern == "*" && !lastUsed.empty() && listed(lastUsed)) pattern = lastUsed;
  if (loaded && pattern.size() > 4) filter = PutFilterFirst(filter, pattern);
  m_filter = filter;
}

void CProjektNeu::AddFile(const CFilename& name) { m_chosen.push_back(name); }

void CProjektNeu::RemoveFileName(const CFilename& name) {
  m_chosen.erase(std::remove(m_chosen.begin(), m_chosen.end(), std::string(name)), m_chosen.end());
}

void CProjektNeu::SetFileList(const std::vector<CInputfileinfo>* files) {
  m_given = files;
  if (files)
    for (const CInputfileinfo& r : *files) m_chosen.push_back(r.FileName);
}

void CProjektNeu::SetProjectPath(const CFilename& path) {
  m_pathGiven = true;
  const std::size_t sep = path.LastSeparator();
  if (sep == std::string::npos) {
    m_projectName = path;
  } else {
    m_folder = WithoutTrailingSeparator(CFilename(path.substr(0, sep)));
    if (m_folder.empty()) m_folder = CFilename(path.substr(0, sep + 1));
    m_projectName = CFilename(path.substr(sep + 1));
  }
  const std::size_t dot = m_projectName.rfind('.');
  if (dot != std::string::npos) m_extension = m_projectName.substr(dot);
}

void CProjektNeu::SetProjectDirectory(const CFilename& folder) {
  m_folder = WithoutTrailingSeparator(folder);
}

CFilename CProjektNeu::GetProjectFilePath() const {
  return Join(m_folder, m_projectName.GetFileName());
}

CFilename CProjektNeu::Resolve(const CFilename& name) const {
  if (name.LastSeparator() != std::string::npos) return name;
  return Join(m_folder, name);
}

std::string CProjektNeu::ProposedName(const std::string& fileName) const {
  const std::string base = CFilename(fileName).RemoveExtension();
  return base.substr(0, std::min<std::size_t>(4, base.size())) + m_extension;
}

std::string CProjektNeu::ProjectExtensionForFile(const CFilename& path) {
  const std::optional<ProbedFile> f = m_probe ? m_probe(Resolve(path), 0) : std::nullopt;
  m_lastFileType = f ? f->formatCode : 0;
  if (m_lastFileType == 10320)
    m_extension = ".PRC";
  else if (m_lastFileType == 10330)
    m_extension = ".PFR";
  else
    m_extension = ".PRJ";
  return m_extension;
}

std::optional<std::vector<CInputfileinfo>> CProjektNeu::BuildProjectFromFiles() {
  return BuildProjectFromFiles(kv::userReport());
}

CProjektNeu::Expectations CProjektNeu::ChangedProjectExpectations() const {
  Expectations e;
  // A changed project without records has nothing to compare with and is treated as new.
  if (!m_pathGiven || !m_given || m_given->empty()) return e;
  e.set = true;
  e.channels = m_expectedChannels;
  const CInputfileinfo& firstGiven = m_given->front();
  e.matrixType = firstGiven.ResultType;
  // A time history has no classes: its files probe with count 0, while older project files
  // (the shipped example among them) store a placeholder of 64 in such a record. Taking that
  // placeholder as the count to keep would refuse every file, the project's own included. The
  // record itself stays as stored, so what reads project files today is unaffected.
  const bool timeHistory = ProjectKindForFileType(firstGiven.FormatCode) == ProjectKind::TimeData;
  e.classCount = timeHistory ? 0 : firstGiven.ClassCount;
  return e;
}

bool CProjektNeu::TellMismatches(const std::string& name, const CInputfileinfo& probed, const Expectations& e,
                                 kv::UserReport& report) const {
  const std::string caption = kv::LoadString(35411);
  bool differs = false;
  if (m_checkChannels && probed.ChannelCount != e.channels) {
    report.show(name + kv::LoadString(35462), caption, kv::MsgIcon::Error);
    differs = true;
  }
  if (probed.ClassCount != e.classCount) {
    report.show(name + kv::LoadString(292), caption, kv::MsgIcon::Error);
    differs = true;
  }
  if (probed.ResultType != e.matrixType) {
    report.show(name + kv::LoadString(293), caption, kv::MsgIcon::Error);
    differs = true;
  }
  return differs;
}

const CInputfileinfo* CProjektNeu::GivenRecord(const std::string& name) const {
  if (m_given)
    for (const CInputfileinfo& old : *m_given)
      if (old.FileName == name) return &old;
  return nullptr;
}

std::optional<std::vector<CInputfileinfo>> CProjektNeu::BuildProjectFromFiles(
    kv::UserReport& report) {
  // What every file must share: the project being changed sets it, else the first file taken.
  const bool changing = m_pathGiven && m_given && !m_given->empty();
  Expectations expected = ChangedProjectExpectations();
  const int changedFlags = changing ? m_given->back().FileKind : 1;
  if (m_projectName.empty()) {
    if (m_chosen.empty()) return std::nullopt;
    m_projectName = ProposedName(m_chosen.front());
  }

  // The listing beside the project has the name the project document writes it under, so a
  // later save replaces it instead of leaving a second file that differs only in case.
  CFilename listingPath = GetProjectFilePath().RemoveExtension();
  listingPath += ".txp";
  kv::TextFileWriter listing;
  const bool listingOpen = listing.open(listingPath.ToPath(), kv::TextFileWriter::Mode::Replace);

  if (!m_chosen.empty()) {
    const std::string ext = CFilename(m_chosen.back()).GetExtension(true);
    const std::string upper = Upper(ext);
    if (upper.find("RAI") == std::string::npos && upper.find("VW") == std::string::npos)
      kv::Profile::user().writeString("Last_used", "ProjectExt", "*" + ext);
  }

  std::vector<CInputfileinfo> result;
  bool first = true;
  for (const std::string& name : m_chosen) {
    const CFilename path = Join(m_folder, name);
    const std::optional<ProbedFile> f = m_probe ? m_probe(path, 0) : std::nullopt;
    if (!f || f->formatCode == 0) continue;  // not a data file: skipped silently
    m_lastFileType = f->formatCode;
    const int flags = changing ? changedFlags : (f->formatCode == 10320 ? 2 : 1);
    const CInputfileinfo probed = MakeRecord(m_folder, name, *f, flags);
    // A file the project keeps keeps its record: its range, texts, weighting and analyses are
    // the person's settings; only what the file says of itself is taken from it again, as
    // opening the project takes it.
    const CInputfileinfo* kept = GivenRecord(name);
    CInputfileinfo r = kept ? KeptRecord(*kept, probed, *f) : probed;
    WriteMeasurementInfo(listingOpen ? 1 : 0, first ? 1 : 0, path,
                         listingOpen ? &listing : nullptr, &m_objectText, &r);
    first = false;
    bool differs = false;
    if (expected.set) {
      differs = TellMismatches(name, probed, expected, report);
    } else {
      expected.channels = probed.ChannelCount;
      expected.classCount = probed.ClassCount;
      expected.matrixType = probed.ResultType;
      expected.set = true;
    }
    if (!differs) result.push_back(std::move(r));
  }
  m_chosen.clear();
  if (listingOpen) listing.close();
  return result;
}

// ---- the dialog's actions ---------------------------------------------------------------------

std::vector<std::string> CProjektNeu::AddToProject(const std::vector<std::string>& names,
                                                   int selected, kv::UserReport& report) {
  std::vector<std::string> taken;
  const std::string error = kv::LoadString(35401);
  int insertAt = selected >= 0 && selected + 1 < static_cast<int>(m_list.size()) ? selected + 1 : -1;
  for (const std::string& name : names) {
    if (name.size() >= 1 && name.size() <= 3) {
      report.show(name + kv::LoadString(35432), error, kv::MsgIcon::Error);
      continue;
    }
    if (name.empty()) continue;
    if (std::find(m_list.begin(), m_list.end(), name) != m_list.end()) {
      report.show(name + kv::LoadString(35414), error, kv::MsgIcon::Error);
      continue;
    }
    // Several names keep their order after the selected entry.
    if (insertAt >= 0)
      m_list.insert(m_list.begin() + insertAt++, name);
    else
      m_list.push_back(name);
    taken.push_back(name);
  }
  if (!m_pathGiven && !m_list.empty()) {
    ProjectExtensionForFile(Join(m_folder, m_list.front()));
    const std::string proposed = ProposedName(m_list.front());
    if (proposed != m_projectName) {
      m_projectName = proposed;
      m_overwriteConfirmed = false;
    }
  }
  return taken;
}

std::vector<std::string> CProjektNeu::RemoveFromProject(std::vector<int> positions) {
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  std::vector<std::string> removed;
  for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
    if (*it < 0 || *it >= static_cast<int>(m_list.size())) continue;
    removed.insert(removed.begin(), m_list[*it]);
    m_list.erase(m_list.begin() + *it);
  }
  if (!m_pathGiven && m_list.empty()) {
    m_projectName.clear();
    m_overwriteConfirmed = false;
  }
  return removed;
}

int CProjektNeu::MoveEntry(const std::vector<int>& selected, int direction,
                           kv::UserReport& report) {
  if (selected.size() == 1) {
    const int from = selected.front();
    const int to = from + (direction < 0 ? -1 : 1);
    if (from >= 0 && to >= 0 && to < static_cast<int>(m_list.size())) {
      std::swap(m_list[from], m_list[to]);
      return to;
    }
  }
  report.show(kv::LoadString(4119), "KOLVAR-Lab", kv::MsgIcon::None);
  return -1;
}

std::string CProjektNeu::ProjectNameEdited(const std::string& text) {
  std::string name = text;
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  if (name.find(m_extension) == std::string::npos) name += m_extension;
  if (name != m_projectName) m_overwriteConfirmed = false;
  m_projectName = name;
  return name;
}

bool CProjektNeu::ConfirmOK(const std::string& fileField, const std::string& nameField,
                            kv::UserReport& report) {
  if (!CheckDirectoryWritable(nullptr, m_folder.empty() ? CFilename(".") : m_folder))
    return false;
  const std::string caption = kv::LoadString(35411);
  if (fileField.find_first_of("\\/:") != std::string::npos) {
    report.show(kv::LoadString(m_list.empty() ? 35418 : 35419), caption, kv::MsgIcon::Error);
    return false;
  }
  if (!nameField.empty()) {
    ProjectNameEdited(nameField);
  } else if (!m_list.empty()) {
    m_projectName = ProposedName(m_list.front());
  } else {
    m_chosen.clear();
    return true;
  }
  if (!m_pathGiven && !m_overwriteConfirmed && GetFileLength(GetProjectFilePath()) > 0) {
    const kv::MsgAnswer a =
        report.show(std::string(m_projectName) + kv::LoadString(35417), caption,
                    kv::MsgIcon::Error, kv::MsgButtons::YesNoCancel);
    if (a != kv::MsgAnswer::Yes) return false;
    m_overwriteConfirmed = true;
  }
  // A file added to a changed project that the project cannot take (another channel count,
  // class count or kind of file) is named now, while the person can still take it out again or
  // cancel; after OK the project changes, and such a file would be left out.
  if (const Expectations e = ChangedProjectExpectations(); e.set) {
    bool refused = false;
    for (const std::string& name : m_list) {
      if (GivenRecord(name)) continue;
      const std::optional<ProbedFile> f = m_probe ? m_probe(Join(m_folder, name), 0) : std::nullopt;
      if (!f || f->formatCode == 0) continue;  // no data file: left out silently, as ever
      refused = TellMismatches(name, MakeRecord(m_folder, name, *f, 0), e, report) || refused;
    }
    if (refused) return false;
  }
  m_chosen = m_list;
  return true;
}

std::string ShortenedFolderText(const std::string& folder) {
  if (folder.size() <= 15) return folder;
  const char sep = folder.find('\\') != std::string::npos ? '\\' : '/';
  // The root: a drive with its separator, or the leading separator.
  std::size_t rootEnd = 0;
  if (folder.size() >= 3 && folder[1] == ':' && IsSeparator(folder[2]))
    rootEnd = 3;
  else if (IsSeparator(folder[0]))
    rootEnd = 1;
  std::vector<std::string> parts;
  std::string part;
  for (std::size_t i = rootEnd; i < folder.size(); ++i) {
    if (IsSeparator(folder[i])) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += folder[i];
    }
  }
  if (!part.empty()) parts.push_back(part);
  if (parts.size() < 3) return folder;
  return folder.substr(0, rootEnd) + parts.front() + sep + "..." + sep + parts.back() + sep;
}
