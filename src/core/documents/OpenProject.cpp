/*
 * Turns prepared file records into a project file on disk. After the arguments are checked and any
 * overwrite is confirmed, a temporary project document takes the records, gets its path and title
 * and saves itself; 0 comes back from whichever step refuses.
 */
#include "core/documents/OpenProject.h"

#include <filesystem>

#include "core/documents/ProjektDoc.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

int OpenProject(CKolvarDoc* /*doc*/, const std::vector<CInputfileinfo>& records, const std::string& kind,
                const CFilename& path, kv::UserReport& report) {
  if (kind != "project" || records.empty() || path.empty()) return 0;
  std::error_code ec;
  // With the error code passed in, a failed lookup counts as "not there" instead of throwing.
  if (std::filesystem::exists(path.ToPath(), ec)) {
    // The name goes in place of "%s"; the text itself is never a format of its own.
    std::string text = kv::LoadString(35762);
    if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, path);
    if (report.show(text, "INFORMATION", kv::MsgIcon::Warning, kv::MsgButtons::YesNo, kv::MsgAnswer::No) !=
        kv::MsgAnswer::Yes)
      return 0;
  }
  CProjektDoc project;
  project.OnNewDocument();
  const std::filesystem::path p = path.ToPath();
  project.m_folder = CFilename(p.parent_path().string() + "/");
  if (!project.TakeFileList(records)) return 0;
  project.m_projectPath = path;
  project.m_title = p.filename().string();
  return project.OnSaveDocument(path) ? 1 : 0;
}
