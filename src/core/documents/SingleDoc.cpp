/*
 * Opens one data file as a project with a single record: the document is reset, path, folder and
 * title are set, and the file is added and taken over as the list.
 */
#include "core/documents/SingleDoc.h"

#include "platform/UserReport.h"

bool CSingleDoc::OpenDataFile(const CFilename& path) { return OpenDataFile(path, kv::userReport()); }

bool CSingleDoc::OpenDataFile(const CFilename& path, kv::UserReport& report) {
  OnNewDocument();
  m_projectPath = path;
  m_folder = path.GetDirectory(true);
  m_title = path.GetFileName();
  DeleteFileList();
  m_channels = {0};
  AddDataFile(m_title, report);
  if (m_files.empty()) return false;
  m_files.front().FileKind = 7;  // every analysis the switch words select
  m_fullScale.clear();
  m_channels = {0};
  // The modified flag is cleared only after the list was taken; on failure it stays as it was.
  return TakeFileList(m_files) && (m_modified = false, true);
}

bool CSingleDoc::GetResultBaseName(CFilename& name) {
  name = m_title;
  return CProjektDoc::GetResultBaseName(name);
}
