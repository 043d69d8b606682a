#pragma once
// CProRaiDoc: the counting-result project (*.PRC): counting-result files of one folder with the
// project settings of a time-data project, stored in the project file format with the version
// byte of the result projects.
#include <vector>

#include "core/documents/KolvarDoc.h"
#include "core/project/ProjectFile.h"

namespace kv {
class UserReport;
}

class CProRaiDoc : public CKolvarDoc {
 public:
  // The defaults of a new project from the profile: statistics switches, damage options,
  // appendix text. The class count and the counting switches stay as constructed.
  bool OnNewDocument() override;
  // Reads the project at `path`; its folder becomes the data folder. False when the file is no
  // counting-result project or is damaged (the load-succeeded flag is then false).
  bool OnOpenDocument(const CFilename& path);
  bool OnOpenDocument(const CFilename& path, kv::UserReport& report);
  // Writes the project and its listing file.
  bool OnSaveDocument(const CFilename& path);

  // The name without its folder; its extension stays (D:\data\run7.RAI gives run7.RAI).
  bool GetResultBaseName(CFilename& name) override;

  // Adopts a prepared list of counting-result records; the class records come from the first
  // file's class limits and are rebuilt for the channel count, so records of a previous list
  // do not remain. False when the list is empty.
  virtual bool TakeFileList(std::vector<CInputfileinfo> files);
  virtual std::vector<CInputfileinfo>& GetFileList() { return m_files; }

  bool IsModified() const { return m_modified; }
  void SetModified(bool m) { m_modified = m; }
  bool LoadSucceeded() const { return m_loadSucceeded; }
  void SetFileProbe(FileProbe probe) { m_probe = std::move(probe); }

  std::vector<unsigned> m_plotChannels;  // channel selection of the chosen-channel matrix plot

 private:
  FileProbe m_probe = DefaultFileProbe();
  bool m_modified = false;
  bool m_loadSucceeded = false;
};

// The summary lines of a counting-result project as its view shows them; none for a project
// without files.
std::vector<std::string> CountingProjectSummaryLines(const CKolvarDoc& doc);
