/*
 * Answers questions about data files and projects by opening them for a moment, and rewrites a
 * project's member list on request. Listing and describing run with a report that answers each
 * message by its default, so a failure shows up as an empty result or 0. Projects of either kind
 * go through one template, which opens the document on the stack and hands it to a callback
 * together with a save function. Changing the membership is the one operation that uses this save
 * function, and its messages go to the caller's report.
 */
#include "core/project/ExplorerEntries.h"

#include <filesystem>
#include <memory>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "core/project/ProRaiDoc.h"
#include "core/project/ProcessingResults.h"
#include "core/project/ProjektDoc.h"
#include "core/project/ProjektNeu.h"
#include "core/general/ExplorerRules.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace {

// The explorer looks into files in passing: what cannot be read is simply not listed.
class SilentReport final : public kv::UserReport {
 public:
  kv::MsgAnswer ask(const kv::MessageRequest& r) override { return r.defaultAnswer; }
};

// The silent report is passed to the opener and also set for the thread, so code that looks up the
// thread's report gets default answers too.
std::unique_ptr<CInputfile> OpenQuietly(const std::string& path) {
  SilentReport silent;
  kv::ThreadUserReport scope(silent);
  return std::unique_ptr<CInputfile>(OpenInputFile(CFilename(path), 0, silent));
}

std::string FolderOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().lexically_normal().string();
}

// Runs `body` on the opened project document of either kind.
template <class Body>
bool WithProject(const std::string& path, bool counting, kv::UserReport& report, Body body) {
  // The two document classes are separate types, so the body has to be a generic callable and is
  // compiled for both. The document lives in this stack frame: the body must not keep references
  // to it or to the save function.
  if (counting) {
    CProRaiDoc doc;
    if (!doc.OnOpenDocument(CFilename(path), report)) return false;
    return body(doc, [&] { return doc.OnSaveDocument(CFilename(path)); });
  }
  CProjektDoc doc;
  if (!doc.OnOpenDocument(CFilename(path), report)) return false;
  return body(doc, [&] { return doc.OnSaveDocument(CFilename(path)); });
}

}  // namespace

std::vector<std::string> ListChannelEntries(const std::string& path) {
  std::vector<std::string> out;
  auto file = OpenQuietly(path);
  if (!file) return out;
  // Channel numbers start at 1, so the count itself is the last valid number.
  for (int c = 1; c <= file->GetChannelCount(); ++c)
    out.push_back(ChannelEntryText(c, kv::trim(file->GetChannelName(c)), kv::trim(file->GetChannelUnit(c))));
  return out;
}

std::string DescribeFileEntry(const std::string& path) {
  auto file = OpenQuietly(path);
  if (!file) return {};
  std::string text;
  if (file->GetFileType() == FT_RPC) text += kv::LoadString(39607);
  text += kv::LoadString(39608) + std::to_string(file->GetChannelCount()) + "\n";
  text += kv::LoadString(39609) + std::to_string(file->GetSampleCount()) + "\n";
  return text;
}

std::vector<std::string> ListProjectMembers(const std::string& path, bool counting) {
  std::vector<std::string> out;
  SilentReport silent;
  kv::ThreadUserReport scope(silent);
  // The result can be dropped: a project that cannot be opened leaves the list empty.
  WithProject(path, counting, silent, [&](auto& doc, auto) {
    for (const CInputfileinfo& f : doc.GetFileList()) out.push_back(f.GetFilename());
    return true;
  });
  return out;
}

int DetectedFormat(const std::string& path) {
  auto file = OpenQuietly(path);
  return file ? file->GetFileType() : 0;
}

ProjectDrop ClassifyProjectDrop(const std::string& draggedPath, int draggedFormat,
                                const std::string& projectPath) {
  // Folders are compared as normalised text: "/data/a/../b/x.tim" and "/data/b/p.prj" both reduce
  // to the folder /data/b and match. Links are not resolved, and case counts.
  if (FolderOf(draggedPath) != FolderOf(projectPath)) return ProjectDrop::None;
  const ExplorerKind kind = KindOfFile(projectPath);
  if (kind == ExplorerKind::Project &&
      (draggedFormat == 100 || draggedFormat == 300 || draggedFormat == 600))
    return ProjectDrop::TimeProject;
  if (kind == ExplorerKind::CountingProject && draggedFormat == 10320)
    return ProjectDrop::CountingProject;
  return ProjectDrop::None;
}

bool ChangeProjectMembership(const std::string& projectPath, const std::string& fileName,
                             bool counting, bool add, kv::UserReport& report) {
  const char* question = add ? "Datei zum Projekt hinzufügen?" : "Datei aus Projekt entfernen?";
  // Consent comes before the project is opened, so a cancel leaves everything as it was.
  if (report.show(question, "Achtung", kv::MsgIcon::Warning, kv::MsgButtons::OkCancel) != kv::MsgAnswer::Ok)
    return false;
  return WithProject(projectPath, counting, report, [&](auto& doc, auto save) {
    auto& files = doc.GetFileList();
    if (files.empty()) return false;  // a project without records is neither extended nor reduced
    CProjektNeu choice(files.back().GetFilename());
    choice.SetProjectPath(CFilename(projectPath));
    choice.SetFileList(&files);
    choice.m_objectText = doc.m_objectText;
    choice.m_expectedChannels = doc.m_channelCount;
    // Members are handled by bare name: "/data/b/x.tim" is added or removed as "x.tim".
    const std::string name = std::filesystem::path(fileName).filename().string();
    if (add)
      choice.AddFile(CFilename(name));
    else
      choice.RemoveFileName(CFilename(name));
    auto built = choice.BuildProjectFromFiles(report);
    // Saving comes last, so a failed build or a refused list leaves the project file on disk
    // unwritten. A build without members counts as a failure too, which keeps a project from being
    // written back empty.
    if (!built || built->empty() || !ChangeProjectFileList(doc, std::move(*built))) return false;
    return save();
  });
}
