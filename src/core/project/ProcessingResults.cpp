/*
 * Turns the files a processing run has written into a project and hands it to the host as a
 * document. The public entry points work out names and folder, OutputsAsProject names the project
 * and builds its records, and SaveNewProject creates, fills and saves the document. The list is
 * adopted only after the folder is set, because adopting reads the first file from there. The last
 * functions take a project dialog's choice, either into an existing document or into a new one.
 */
#include "core/project/ProcessingResults.h"

#include <memory>

#include "core/dataio/InputFactory.h"
#include "core/project/BatchResultHost.h"
#include "core/project/DocumentHost.h"
#include "core/documents/KolvarDoc.h"
#include "core/project/ProFrqDoc.h"
#include "core/project/ProjektDoc.h"
#include "core/project/ProjektNeu.h"
#include "core/project/ProRaiDoc.h"
#include "core/project/RainSDoc.h"
#include "core/project/SingleDoc.h"
#include "core/general/FileUtilities.h"
#include "core/services/MeasurementFiles.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

bool CDocumentHost::TakeFileList(CKolvarDoc& doc, std::vector<CInputfileinfo> files) {
  return TakeProjectFileList(doc, std::move(files));
}

// CProFrqDoc derives from CProjektDoc, so the first cast covers it and the virtual call reaches
// its own version. A document of another kind gets false and the list is dropped.
bool TakeProjectFileList(CKolvarDoc& doc, std::vector<CInputfileinfo> files) {
  if (auto* project = dynamic_cast<CProjektDoc*>(&doc)) return project->TakeFileList(std::move(files));
  if (auto* counting = dynamic_cast<CProRaiDoc*>(&doc)) return counting->TakeFileList(std::move(files));
  return false;
}

bool CDocumentHost::IsSingleFileDocument(const CKolvarDoc& doc) const {
  return dynamic_cast<const CSingleDoc*>(&doc) != nullptr ||
         dynamic_cast<const CRainSDoc*>(&doc) != nullptr;
}

namespace {

// Changes only the letters a to z; umlauts and other bytes outside ASCII stay as they are.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

bool Contains(const std::string& s, const char* what) { return s.find(what) != std::string::npos; }

// A project document of a kind the host has no document for: it is built and saved here, so
// the project exists on disk and opens once the program has that kind.
class CProjectOnDisk : public CProFrqDoc {
 public:
  explicit CProjectOnDisk(ProjectKind kind) : m_kind(kind) {}
  // The qualified call for time data passes over the frequency version, which would take the
  // classes from a probed matrix file. All other kinds use the frequency version.
  bool TakeList(std::vector<CInputfileinfo> files) {
    if (m_kind == ProjectKind::TimeData) return CProjektDoc::TakeFileList(std::move(files));
    return CProFrqDoc::TakeFileList(std::move(files));
  }

 protected:
  ProjectKind Kind() const override { return m_kind; }

 private:
  ProjectKind m_kind;
};

// A new project document of the kind over the records, saved under `path`; null when it was
// not made or, for a kind the host has no document of, after it was written here.
CKolvarDoc* SaveNewProject(CDocumentHost& host, ProjectKind kind,
                           std::vector<CInputfileinfo> records, const CFilename& path, const std::string& title,
                           const std::string* objectText, const FileProbe& probe, bool* saved = nullptr,
                           const CKolvarDoc* source = nullptr) {
  // Set first, so that each return before the save reports false.
  if (saved) *saved = false;
  CKolvarDoc* target = host.NewProjectDocument(kind);
  std::unique_ptr<CProjectOnDisk> onDisk;
  if (!target) {
    // The defaults and the probe have to be in place before the list is adopted, since adopting
    // uses the probe to read the first file's classes.
    onDisk = std::make_unique<CProjectOnDisk>(kind);
    onDisk->OnNewDocument();
    onDisk->SetFileProbe(probe);
    target = onDisk.get();
  }
  // The folder first: adopting the list reads the first file from it.
  target->m_folder = path.GetDirectory(true);
  const bool taken = onDisk ? onDisk->TakeList(std::move(records))
                            : host.TakeFileList(*target, std::move(records));
  if (!taken) {
    // The host's document was created for this project only, so it is closed again; the local one
    // goes with its unique_ptr.
    if (!onDisk) host.CloseDocument(*target);
    return nullptr;
  }
  // Needs the adopted list: the common range is formed over the document's new files.
  target->m_fullScaleMismatch = GetCommonChannelRange(target->m_files, target->m_fullScale);
  target->m_title = title;
  target->m_projectPath = path;
  if (objectText) target->m_objectText = *objectText;
  // Runs after the list, the title and the object text are set, so whatever it takes over from the
  // source replaces them.
  if (source) target->TakeSettingsOf(*source);
  if (onDisk) {
    // Null is returned here even after a successful write, as the document ends with this
    // function. Only `saved` tells this case from a failure.
    const bool ok = onDisk->OnSaveDocument(path);
    if (saved) *saved = ok;
    return nullptr;
  }
  // The document is returned even when saving failed; a caller that needs to know has to pass
  // `saved`.
  const bool ok = host.SaveDocument(*target, path);
  if (saved) *saved = ok;
  return target;
}

// The project route over known output names (relative to `folder`): the project dialog sniffs
// `firstInput` and every output, names the project, builds it and saves it as a document of the
// kind the outputs call for, with the settings of `source` (the processed project) when given.
void OutputsAsProject(CDocumentHost& host, const CKolvarDoc* source, const std::string& title, const CFilename& folder,
                      const std::string& infix, const CFilename& firstInput,
                      const std::vector<CFilename>& outputs, const CFilename& outputPath,
                      const std::string& countingInfix, int keepOpen, kv::UserReport& report,
                      const FileProbe& probe) {
  CProjektNeu project(CFilename(), folder);
  project.SetFileProbe(probe);
  // The input is examined before the outputs, and the extension is asked for only once all of them
  // have been seen.
  project.ProjectExtensionForFile(firstInput);
  for (const CFilename& name : outputs) {
    project.AddFile(name);
    project.ProjectExtensionForFile(name);
  }
  const std::string ext = project.GetProjectExtension();
  const std::string titleBase = CFilename(title).RemoveExtension();
  std::string projectName;
  // Chooses the project name by extension. With title "Trip.PRJ", infix "_f" and extension ".PRJ",
  // the answer Yes gives "Trip.PRJ" and No gives "Trip_f.PRJ". Counting results get the counting
  // infix without a question, and anything else, including a .PRJ without a title, is named after
  // outputPath.
  if (!title.empty() && Contains(ext, "PRJ")) {
    // The title goes in place of the text's "%s"; the text itself is never a format of its own.
    std::string text = kv::LoadString(35762);
    if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, title);
    // No is the preset answer, because Yes reuses the name of the project just processed.
    const kv::MsgAnswer a = report.show(text, "INFORMATION", kv::MsgIcon::Warning,
                                        kv::MsgButtons::YesNo, kv::MsgAnswer::No);
    projectName = a == kv::MsgAnswer::Yes ? title : titleBase + infix + ext;
  } else if (Contains(ext, "PRC")) {
    projectName = titleBase + countingInfix + ext;
  } else {
    projectName = outputPath;
  }
  project.SetProjectName(CFilename(projectName));

  std::optional<std::vector<CInputfileinfo>> records = project.BuildProjectFromFiles(report);
  // A project without files could be written but never opened again.
  if (!records || records->empty()) return;
  // A file type that belongs to no project kind ends the route without a project.
  const std::optional<ProjectKind> projectKind = ProjectKindForFileType(project.m_lastFileType);
  if (!projectKind) return;

  const CFilename path = project.GetProjectFilePath();
  CKolvarDoc* target = SaveNewProject(host, *projectKind, std::move(*records), path,
                                      path.GetFileName(), nullptr, probe, nullptr, source);
  // Null also covers a project that was written without a host document, so there is nothing to
  // close.
  if (!target) return;
  // A keepOpen of 0 closes every kind. Any other value keeps the document open, except that
  // counting results are still closed when the profile entry "Show" is 0.
  bool close = keepOpen == 0;
  if (*projectKind == ProjectKind::CountingResults &&
      kv::Profile::user().getInt("Project", "Show", 1) == 0)
    close = true;
  if (close) host.CloseDocument(*target);
}

}  // namespace

// The project is always one of time data, whatever the records hold. `saved` may be null; an empty
// list gives null and false.
CKolvarDoc* OpenProject(CDocumentHost& host, std::vector<CInputfileinfo> records, const CFilename& projectPath,
                        bool* saved) {
  if (saved) *saved = false;
  if (records.empty()) return nullptr;
  return SaveNewProject(host, ProjectKind::TimeData, std::move(records), projectPath, projectPath.GetFileName(),
                        nullptr, DefaultFileProbe(), saved);
}

void OpenProcessingResults(CDocumentHost& host, CKolvarDoc* doc, const std::string& infix,
                           const std::vector<CInputfileinfo>& files, const std::string& kind,
                           const CFilename& outputPath, const std::string& outputExtension,
                           int unused, const std::string& countingInfix, int keepOpen) {
  OpenProcessingResults(host, doc, infix, files, kind, outputPath, outputExtension, unused,
                        countingInfix, keepOpen, kv::userReport(), DefaultFileProbe());
}

// A single-file document has its output opened directly, unless `kind` is "project". Any other
// document goes on only if its title contains PRJ or PRC. Without a document the route is open
// too, with an empty title and the first file's folder.
void OpenProcessingResults(CDocumentHost& host, CKolvarDoc* doc, const std::string& infix,
                           const std::vector<CInputfileinfo>& files, const std::string& kind,
                           const CFilename& outputPath, const std::string& outputExtension,
                           int /*unused*/, const std::string& countingInfix, int keepOpen,
                           kv::UserReport& report, const FileProbe& probe) {
  const std::string title = doc ? doc->m_title : std::string();
  const CFilename folder = doc ? doc->m_folder
                               : (files.empty() ? CFilename() : files.front().Directory);
  const std::string upperTitle = Upper(title);
  // The processed project is written to its own folder and title before any result is opened.
  if (doc && (Contains(upperTitle, ".PRJ") || Contains(upperTitle, ".PRC")))
    host.SaveDocument(*doc, CFilename(folder + title));

  if (doc && host.IsSingleFileDocument(*doc) && kind != "project") {
    // An output that is missing a name or has no content is not opened, and the function still
    // ends here.
    if (!outputPath.empty() && GetFileLength(outputPath) > 0) host.OpenDocumentFile(outputPath);
    return;
  }
  if (doc && !Contains(upperTitle, "PRJ") && !Contains(upperTitle, "PRC")) return;
  if (files.empty()) return;  // nothing to build a project of

  std::vector<CFilename> outputs;
  for (const CInputfileinfo& r : files) {
    const std::string input = r.GetPath();
    CFilename name;
    // Without an output extension the name is formed from the input's own path. Otherwise whatever
    // extension the formed name has is replaced, so that it ends in outputExtension.
    if (outputExtension.empty()) {
      name = MakeOutputFileName(CFilename(input), r.FormatCode, r.FormatCode, input, infix, 0, 1);
    } else {
      name = MakeOutputFileName(CFilename(outputExtension), r.FormatCode, r.FormatCode, input,
                                infix, 1, 1);
      name = name.RemoveExtension() + outputExtension;
    }
    outputs.push_back(name);
  }

  OutputsAsProject(host, doc, title, folder, infix, files.front().GetPath(), outputs, outputPath,
                   countingInfix, keepOpen, report, probe);
}

void OpenBatchResultProject(CDocumentHost& host, CKolvarDoc& doc, const std::string& suffix,
                            const std::vector<std::string>& results, kv::UserReport& report,
                            const FileProbe& probe) {
  if (results.empty()) return;
  const std::string upperTitle = Upper(doc.m_title);
  if (Contains(upperTitle, ".PRJ") || Contains(upperTitle, ".PRC"))
    host.SaveDocument(doc, CFilename(doc.m_folder + doc.m_title));
  // The project lists the results under the names they were written with, so that it finds
  // every one of them.
  const std::string folder = doc.m_folder;
  std::vector<CFilename> outputs;
  // Only results inside the document's folder lose it: with "D:\data\", "D:\data\run7.RAI" becomes
  // "run7.RAI". A result elsewhere keeps its full path. The comparison is case-sensitive.
  for (const std::string& r : results)
    outputs.emplace_back(!folder.empty() && r.compare(0, folder.size(), folder) == 0
                             ? r.substr(folder.size())
                             : r);
  // A document without files has no input to examine, so the first result takes its place; there
  // is at least one, as an empty list returned above.
  const CFilename first = doc.m_files.empty() ? CFilename(folder + outputs.front())
                                              : CFilename(doc.m_folder + doc.m_files.front().FileName);
  // The suffix serves both as the fallback project name and as the counting infix: "Trip.PRJ" with
  // suffix "_R" and extension ".PRC" gives "Trip_R.PRC". The 1 keeps the project open unless the
  // profile hides counting results.
  OutputsAsProject(host, &doc, doc.m_title, doc.m_folder, "", first, outputs, CFilename(suffix), suffix,
                   1, report, probe);
}

CHostedBatchResults::CHostedBatchResults(CDocumentHost& host, kv::UserReport& report, OpenFn open)
    : m_host(host), m_report(report), m_open(std::move(open)), m_probe(DefaultFileProbe()) {}

// A function given at construction takes precedence over the host's own way of opening files.
bool CHostedBatchResults::OpenResultDocument(const CFilename& path) {
  return m_open ? m_open(path) : m_host.OpenDocumentFile(path);
}

void CHostedBatchResults::OpenResultProject(CKolvarDoc& doc, const std::string& suffix,
                                            const std::string&,
                                            const std::vector<std::string>& results) {
  OpenBatchResultProject(m_host, doc, suffix, results, m_report, m_probe);
}

// Copies everything worth keeping before the list is adopted, since adopting rebuilds these
// records in place. When adopting fails, the copies are not put back.
bool ChangeProjectFileList(CKolvarDoc& doc, std::vector<CInputfileinfo> files) {
  const std::vector<CMainClassInfo> classInfos = doc.m_classInfos;
  const std::vector<CMainDamageParams> damageParams = doc.m_damageParams;
  const std::vector<unsigned> channels = doc.m_channels;
  const std::int32_t channelCount = doc.m_channelCount, classCount = doc.m_classCount;
  // The plotted file is remembered by name because its position can change in the new list; an
  // index outside the old list gives an empty name.
  const std::string plotted = doc.m_selectedPlotFile >= 0 &&
                                      static_cast<std::size_t>(doc.m_selectedPlotFile) < doc.m_files.size()
                                  ? std::string(doc.m_files[static_cast<std::size_t>(doc.m_selectedPlotFile)].FileName)
                                  : std::string();
  if (!TakeProjectFileList(doc, std::move(files))) return false;
  // Adopting the list made the records afresh; the person's come back. Counting results and
  // matrices bring their own classes, which stay the new first file's.
  const bool timeData = ProjectKindForFileType(doc.m_files.front().FormatCode) == ProjectKind::TimeData;
  const std::size_t n = doc.m_damageParams.size();
  // Channels beyond the old records take the first one: with 2 old records and 4 channels,
  // channels 3 and 4 get the record of channel 1.
  if (!damageParams.empty())
    for (std::size_t c = 0; c < n; ++c) doc.m_damageParams[c] = c < damageParams.size() ? damageParams[c] : damageParams.front();
  // Only channels present in both lists get their old class record back; further ones keep what
  // adopting gave them.
  if (timeData) {
    for (std::size_t c = 0; c < doc.m_classInfos.size() && c < classInfos.size(); ++c) doc.m_classInfos[c] = classInfos[c];
    doc.m_classCount = classCount;
  }
  // The channel choice is the person's while the files have the channels it names.
  if (doc.m_channelCount == channelCount && channels.size() > 1) doc.m_channels = channels;
  // If the plotted file is no longer listed, the selection made by adopting stays. Of several
  // equal names the last one wins.
  for (std::size_t i = 0; i < doc.m_files.size(); ++i)
    if (doc.m_files[i].FileName == plotted) doc.m_selectedPlotFile = static_cast<std::int32_t>(i);
  return true;
}

// Replaces the files, title and object text of an open project by the dialog's choice; the
// function does not save the document. Records that cannot be built, or an empty list, leave the
// document as it was.
bool ApplyChangedProject(CKolvarDoc& doc, CProjektNeu& choice, kv::UserReport& report) {
  std::optional<std::vector<CInputfileinfo>> records = choice.BuildProjectFromFiles(report);
  if (!records || records->empty()) return false;
  const CFilename path = choice.GetProjectFilePath();
  // The folder first: adopting the list reads the first file from it.
  const CFilename oldFolder = doc.m_folder;
  doc.m_folder = path.GetDirectory(true);
  if (!ChangeProjectFileList(doc, std::move(*records))) {
    // The new folder was set only for reading the first file, so a refused list brings the old one
    // back.
    doc.m_folder = oldFolder;
    return false;
  }
  doc.m_fullScaleMismatch = GetCommonChannelRange(doc.m_files, doc.m_fullScale);
  doc.m_title = choice.GetProjectPath().GetFileName();
  doc.m_objectText = choice.m_objectText;
  return true;
}

CKolvarDoc* NewProjectFromChoice(CDocumentHost& host, CProjektNeu& choice) {
  return NewProjectFromChoice(host, choice, kv::userReport(), DefaultFileProbe());
}

// Null has several causes: no records, a file type without a project kind, a refused list, or a
// project that was written to disk because the host has no document of its kind. A failed save is
// not reported through the result.
CKolvarDoc* NewProjectFromChoice(CDocumentHost& host, CProjektNeu& choice, kv::UserReport& report,
                                 const FileProbe& probe) {
  std::optional<std::vector<CInputfileinfo>> records = choice.BuildProjectFromFiles(report);
  if (!records || records->empty()) return nullptr;
  const std::optional<ProjectKind> kind = ProjectKindForFileType(choice.m_lastFileType);
  if (!kind) return nullptr;
  const CFilename path = choice.GetProjectFilePath();
  return SaveNewProject(host, *kind, std::move(*records), path, path.GetFileName(),
                        &choice.m_objectText, probe);
}
