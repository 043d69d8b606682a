/*
 * Creates, loads, saves and summarises counting-result projects. Loading and saving go through
 * ReadProjectFile and WriteProjectFile with the kind CountingResults, and the modified flag is set
 * by TakeFileList and cleared by a successful load or save. TakeFileList opens the first file from
 * the data folder, so the folder has to be set before the call.
 */
#include "core/project/ProRaiDoc.h"

#include "core/project/ProjectSummary.h"

#include <algorithm>
#include <memory>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/project/RainSDoc.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

bool CProRaiDoc::OnNewDocument() {
  const kv::Profile& p = kv::Profile::user();
  m_switches.resize(5, 0);
  m_switches[1] = static_cast<unsigned>(p.getInt("Standard", "Standard_Stat", 7));
  m_damCalc.Flags = CDamCalc::StandardFlags(p);
  m_standardValues = 1;
  m_appendixText = p.getString("Last_used", "Appendix", kv::LoadString(35400));
  m_objectText.clear();
  return true;
}

bool CProRaiDoc::OnOpenDocument(const CFilename& path) { return OnOpenDocument(path, kv::userReport()); }

// Path, folder and title are set before the read and stay set when it fails, so a caller must go
// by the result or LoadSucceeded().
bool CProRaiDoc::OnOpenDocument(const CFilename& path, kv::UserReport& report) {
  m_projectPath = path;
  m_folder = path.GetDirectory(true);
  m_title = path.GetFileName();
  m_loadSucceeded = ReadProjectFile(*this, path, ProjectKind::CountingResults, m_probe, report);
  if (!m_loadSucceeded) return false;
  m_modified = false;
  return true;
}

// Path, title and modified flag change only after the write has succeeded; a failed save leaves
// the document marked as it was. The data folder is not moved to the new path.
bool CProRaiDoc::OnSaveDocument(const CFilename& path) {
  if (!WriteProjectFile(*this, path, ProjectKind::CountingResults)) return false;
  m_projectPath = path;
  m_title = path.GetFileName();
  m_modified = false;
  return true;
}

bool CProRaiDoc::GetResultBaseName(CFilename& name) {
  name = name.GetFileName();
  return true;
}

// The document counts as modified even when the list is refused.
bool CProRaiDoc::TakeFileList(std::vector<CInputfileinfo> files) {
  m_modified = true;
  if (!AdoptFileList(std::move(files))) return false;
  m_classCount = 64;

  // The class limits come from the first file. A file that does not open leaves the records
  // at the limits a file without header reports (plus and minus 100) and 64 classes; a file
  // without classes keeps the 64 as well, so no class width becomes infinite.
  const CInputfileinfo& first = m_files.front();
  std::unique_ptr<CInputfile> file(OpenInputFile(m_folder + first.FileName, first.FormatCode));
  if (file && file->GetClassCount() > 0) m_classCount = file->GetClassCount();
  const int n = std::max(0, m_channelCount);
  // The records are made afresh: a changed project carries none of its previous files.
  m_classInfos.clear();
  m_damageParams.clear();
  // Grows the list so that index n exists; a longer list keeps its further entries.
  if (m_channels.size() < static_cast<std::size_t>(n) + 1) m_channels.resize(static_cast<std::size_t>(n) + 1);
  for (int c = 1; c <= n; ++c) {
    CMainClassInfo info;
    info.Upper = file ? file->GetClassUpperLimit(c) : 100.0;
    info.Lower = file ? file->GetClassLowerLimit(c) : -100.0;
    info.ClassCount = m_classCount;
    // m_classCount is at least 1 here, because only a positive count replaces the 64. Without a
    // readable file, limits of 100 and -100 give a width of 200 / 64 = 3.125.
    info.ClassWidth = (info.Upper - info.Lower) / m_classCount;
    m_classInfos.push_back(info);
    m_channels[c] = static_cast<unsigned>(c);
  }
  // The file has to stay open until the loop above has asked it for the limits of the last
  // channel.
  if (file) file->Abort();
  // The first record is a default one and the others are built from it, so all channels start
  // alike.
  for (int c = 1; c <= n; ++c)
    m_damageParams.push_back(m_damageParams.empty() ? CMainDamageParams()
                                                    : CMainDamageParams(m_damageParams.front()));
  m_selectedPlotFile = 0;
  // Full-scale values survive a change of files with the same channel count; any other count
  // resets them to 0.
  if (m_fullScale.size() != static_cast<std::size_t>(n) + 1)
    m_fullScale.assign(static_cast<std::size_t>(n) + 1, 0.0);
  return true;
}

std::vector<std::string> CountingProjectSummaryLines(const CKolvarDoc& doc) {
  std::vector<std::string> lines;
  // The lines below read the first file's record, which an empty project does not have.
  if (doc.m_files.empty()) return lines;
  const CInputfileinfo& first = doc.m_files.front();
  lines.push_back(kv::LoadString(35538) + doc.m_folder + doc.m_title);
  lines.push_back(kv::LoadString(35539) + doc.m_objectText);
  lines.push_back(kv::format("Anzahl der Kanaele   : %d",
                             CountingCount(first.ResultType, doc.m_channels.size())));
  lines.push_back(kv::LoadString(35573) + kv::format("%d", first.ClassCount));
  lines.push_back(kv::LoadString(doc.m_reportFlags != 0 ? 35560 : 35561));
  AppendProjectFileTable(doc, lines);
  return lines;
}
