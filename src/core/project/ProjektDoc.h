#pragma once
// CProjektDoc: the time-data project (*.PRJ): a list of time-history files of one folder with
// the processing settings of the whole set.
#include <vector>

#include "core/documents/KolvarDoc.h"
#include "core/project/ProjectFile.h"

namespace kv {
class UserReport;
}

class CProjektDoc : public CKolvarDoc {
 public:
  CProjektDoc();

  // The defaults of a new project from the profile section "Standard".
  bool OnNewDocument() override;
  // Reads the project at `path`; its folder becomes the data folder. Records whose data files
  // are missing stay in the list, marked.
  bool OnOpenDocument(const CFilename& path);
  bool OnOpenDocument(const CFilename& path, kv::UserReport& report);
  // Writes the project and its listing file.
  bool OnSaveDocument(const CFilename& path);

  // The base name of result names: the file name without folder and extension, with a dot
  // appended when the name has none.
  bool GetResultBaseName(CFilename& name) override;

  // Adopts a prepared file list; the class and damage records are rebuilt for the channel
  // count, so a changed project carries no records of its previous files. False when empty.
  virtual bool TakeFileList(std::vector<CInputfileinfo> files);
  virtual std::vector<CInputfileinfo>& GetFileList() { return m_files; }

  // Adds one data file of the project folder; false when a record of that name is listed.
  bool AddDataFile(const CFilename& name);
  bool AddDataFile(const CFilename& name, kv::UserReport& report);

  // Rebuilds the list from the iteration files of the first file: the first record and the
  // response files of steps 0, 1, ... until the list holds `start` + 2 records, then only the
  // newest m_trendLast of them. False (list unchanged) when `start` is below 0.
  bool CollectIterationFiles(int start);

  bool IsModified() const { return m_modified; }
  void SetModified(bool m) { m_modified = m; }
  void SetFileProbe(FileProbe probe) { m_probe = std::move(probe); }
  const FileProbe& GetFileProbe() const { return m_probe; }
  // The kind of project file the document is saved as.
  virtual ProjectKind Kind() const { return ProjectKind::TimeData; }

  std::vector<unsigned> m_plotChannels;  // time-plot channel selection

 protected:
  void RebuildChannelRecords();

  FileProbe m_probe = DefaultFileProbe();
  bool m_modified = false;
};
