#pragma once
// The choice of the matrix-file dialog without its window: spectral matrix files of one folder
// collected into a selection, with the object, section and appendix texts, and the usable
// matrix files of the selection once it is confirmed.
#include <string>
#include <vector>

#include "core/general/Filename.h"

namespace kv {
class UserReport;
}

class CMatSelection {
 public:
  // The filter of the file list: string 35467 with the last pattern ("Last_used"/"Matrix",
  // default "*.TRN") first, in capital letters, as "description|pattern|" pairs.
  static std::string Filter();

  // Adds the names chosen in `folder` in their order; a name of fewer than four characters, or
  // one the selection holds already (the same name without regard to case), is refused with
  // its message and the next one is taken. Returns the names added.
  std::vector<std::string> Add(const CFilename& folder, const std::vector<std::string>& names,
                               kv::UserReport& report);
  // Removes the entries at the given positions of the selection.
  void Remove(std::vector<int> positions);
  const std::vector<std::string>& Selection() const { return m_selection; }
  // The folder of the selection (while it is not empty every file is of it).
  const CFilename& Folder() const { return m_folder; }
  // The project name: the first four characters of the first entry followed by ".PRJ".
  std::string ProjectName() const;

  // The dialog's OK with the name box's text: false keeps the dialog open (with a message when
  // the text names a folder or a drive). Stores the profile values and, when the box is empty
  // and files are selected, puts the first one into it.
  bool Confirm(std::string& nameBox, kv::UserReport& report);

  // After OK: the selected files whose matrix type (read as RPC III) lies in 2..14, each with
  // its folder; the selection is empty afterwards.
  std::vector<CFilename> GetMatrixFiles();
  CFilename GetProjectPath() const { return m_folder + "/" + m_projectName; }

  std::string m_objectText;
  std::string m_sectionText;
  std::string m_appendixText;

 private:
  std::vector<std::string> m_selection;
  std::vector<std::string> m_confirmed;
  CFilename m_folder;
  std::string m_projectName;
};
