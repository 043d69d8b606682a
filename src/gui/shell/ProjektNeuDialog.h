#pragma once
// The window of the project file choice (dialog 1537 "Neues Projekt erstellen"): the files of
// one folder on the left, the project's own list, name and folder on the right. Every rule
// lives in the core object CProjektNeu; this window shows its state and passes on the user's
// actions.
#include <QString>

#include "core/project/ProjektNeu.h"
#include "gui/framework/DialogBase.h"

class CKolvarDoc;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace kv {
class UserReport;
}
namespace kvgui {
class Document;
}

class CProjektNeuDialog : public kvgui::DialogBase {
  Q_OBJECT
 public:
  // `choice` is the project being made or changed; it outlives the window.
  CProjektNeuDialog(CProjektNeu& choice, QWidget* parent = nullptr);

  bool onInitDialog() override;
  CProjektNeu& choice() { return m_choice; }

  // The actions behind the buttons, for the window and for tests.
  void OnAdd();
  void OnFileList();
  void OnRemove();
  void OnMove(int direction);
  void OnNameEdited();
  void ChangeFolder(const QString& folder);

  QListWidget* folderFiles() const { return m_files; }
  QListWidget* projectFiles() const { return m_project; }
  QListWidget* folders() const { return m_folders; }
  QLineEdit* fileField() const { return m_fileField; }
  QLineEdit* nameField() const { return m_name; }
  QLabel* projectFolderLabel() const { return m_projectFolder; }
  QPushButton* addButton() const { return m_add; }
  QPushButton* removeButton() const { return m_remove; }
  QComboBox* filterBox() const { return m_filter; }

 protected:
  bool onOK() override;

 private:
  void FillFolder();
  void ShowProject();
  void UpdateFolderState();

  CProjektNeu& m_choice;
  QLineEdit* m_fileField;
  QListWidget* m_files;
  QComboBox* m_filter;
  QPushButton* m_add;
  QPushButton* m_fileList;
  QLineEdit* m_name;
  QLabel* m_projectFolder;
  QListWidget* m_project;
  QPushButton* m_remove;
  QPushButton* m_up;
  QPushButton* m_down;
  QLabel* m_currentFolder;
  QListWidget* m_folders;
  QStringList m_patterns;
};

// "Ändern..." of the project windows: the project file choice over the document's files,
// started with `initialName`; on OK the document takes the new files, name, folder and object
// text, and the window the new project file path (added to the recent files). With
// `moveProjectFile` a project renamed in the dialog has its file renamed on disk as well (never
// over another file). False when nothing changed.
bool ChangeProjectThroughDialog(QWidget* parent, kvgui::Document& window, CKolvarDoc& doc,
                                const CFilename& initialName, bool moveProjectFile);
