#pragma once
// CProjektNeu: the choice of the files of a new project, or of a changed file list of an
// existing one, and the service through which other commands preset a project (name, folder,
// files) and get its file records back without showing anything.
//
// All files of a project lie in one folder, the project folder. The dialog in the GUI only shows
// this object's state and forwards the user's actions (add, remove, move, the name field, OK);
// every rule and message lives here.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/project/ProjectFile.h"
#include "core/general/Filename.h"
#include "core/general/Inputfileinfo.h"

namespace kv {
class UserReport;
}

class CProjektNeu {
 public:
  // `initialName`: a file name or pattern whose extension chooses the filter shown first;
  // `folder`: the project folder to start in (the program's working folder).
  explicit CProjektNeu(const CFilename& initialName = {}, const CFilename& folder = {});
  virtual ~CProjektNeu() = default;

  // ---- presetting a project -------------------------------------------------------------------
  // Appends a name to the chosen names, as if the user had added it.
  void AddFile(const CFilename& name);
  // Removes every chosen name equal to `name` (exact comparison).
  void RemoveFileName(const CFilename& name);
  // The records of the project being changed (not owned; they must outlive this object); their
  // names are appended to the chosen names in order.
  void SetFileList(const std::vector<CInputfileinfo>* files);
  // Changes an existing project: folder, file name and extension from `path`.
  void SetProjectPath(const CFilename& path);
  void SetProjectName(const CFilename& name) { m_projectName = name; }
  void SetProjectDirectory(const CFilename& folder);
  // The project file name as set.
  CFilename GetProjectPath() const { return m_projectName; }
  // Project folder + separator + the file-name part of the project file name.
  CFilename GetProjectFilePath() const;
  const CFilename& GetProjectDirectory() const { return m_folder; }
  const std::string& GetProjectExtension() const { return m_extension; }
  bool IsChangingProject() const { return m_pathGiven; }

  // Detects the data file's format (a name without folder is taken from the project folder),
  // remembers its code in m_lastFileType (0 when the file does not open) and sets the project
  // extension: ".PRC" for counting results (10320), ".PFR" for matrices (10330), ".PRJ" else.
  std::string ProjectExtensionForFile(const CFilename& path);

  // Probes every chosen name and makes its file record; files of another channel count, class
  // count or matrix type than the first (or than the project being changed) are left out with
  // a message. A file of the project being changed keeps its record (range, texts, weighting,
  // analyses), refreshed from the file as opening the project refreshes it. Writes the listing
  // beside the project. Nullopt when there is nothing to build. The chosen names are used up.
  std::optional<std::vector<CInputfileinfo>> BuildProjectFromFiles();
  std::optional<std::vector<CInputfileinfo>> BuildProjectFromFiles(kv::UserReport& report);

  // ---- the dialog's actions -------------------------------------------------------------------
  // The filter list as the file dialog shows it ("description|pattern|..."), its chosen pair
  // first.
  const std::string& GetFilter() const { return m_filter; }
  // The names the project list shows.
  const std::vector<std::string>& ProjectList() const { return m_list; }
  // Shows the chosen names in the project list (when the dialog opens).
  void InitProjectList() { m_list = m_chosen; }
  // Adds the folder files in order; `selected` is the one selected project entry (or -1), after
  // which they are inserted. Refused names get a message. Returns the names taken.
  std::vector<std::string> AddToProject(const std::vector<std::string>& names, int selected,
                                        kv::UserReport& report);
  // Removes the project entries at the given positions; returns the names removed.
  std::vector<std::string> RemoveFromProject(std::vector<int> positions);
  // Moves the one selected entry up (-1) or down (+1); its new position, or -1 after the
  // message when not exactly one entry is selected or it cannot move.
  int MoveEntry(const std::vector<int>& selected, int direction, kv::UserReport& report);
  // The project file name field lost the focus: returns the text to show.
  std::string ProjectNameEdited(const std::string& text);
  // OK: checks the folder, the file-name field (`fileField`), an existing project file and,
  // when changing a project, that every file added fits it (each misfit is named). True when
  // the dialog may close; the chosen names are then the project list.
  bool ConfirmOK(const std::string& fileField, const std::string& nameField,
                 kv::UserReport& report);
  // Whether the folder may still be changed (no project file listed, not changing a project).
  bool FolderChangeAllowed() const { return !m_pathGiven && m_list.empty(); }

  // The format probe; the input-file factory unless a test installs another.
  void SetFileProbe(FileProbe probe) { m_probe = std::move(probe); }

  // The file-type code examined last (after BuildProjectFromFiles: of the last file built).
  int m_lastFileType = 0;
  // The measurement object text (preset by callers that change a project).
  std::string m_objectText;
  // The channel count a changed project must keep, and whether it is checked.
  int m_expectedChannels = 0;
  bool m_checkChannels = true;
  bool m_overwriteConfirmed = false;

 private:
  // What every file of a changed project must share with it; `set` is false for a new project,
  // whose first file sets it.
  struct Expectations {
    bool set = false;
    int channels = 0, classCount = 0, matrixType = 0;
  };
  Expectations ChangedProjectExpectations() const;
  // Tells each way the probed file differs from what the project's files share; true when it
  // differs in any.
  bool TellMismatches(const std::string& name, const CInputfileinfo& probed, const Expectations& e,
                      kv::UserReport& report) const;
  // The record of the project being changed of that name, or null.
  const CInputfileinfo* GivenRecord(const std::string& name) const;
  CFilename Resolve(const CFilename& name) const;
  // The first four characters of a name without its extension, with the project extension.
  std::string ProposedName(const std::string& fileName) const;

  std::vector<std::string> m_chosen;
  std::vector<std::string> m_list;
  const std::vector<CInputfileinfo>* m_given = nullptr;
  std::string m_extension = ".PRJ";
  CFilename m_projectName;
  CFilename m_folder;  // without a trailing separator
  bool m_pathGiven = false;
  std::string m_filter;
  FileProbe m_probe = DefaultFileProbe();
};

// A folder as the dialog shows it in little room: texts above 15 characters become the root,
// the first folder, "...", the last folder and a separator ("C:\\Messung\\...\\Lauf3\\").
std::string ShortenedFolderText(const std::string& folder);

// The project kind a file-type code leads to; nullopt for codes that make no project.
std::optional<ProjectKind> ProjectKindForFileType(int code);
