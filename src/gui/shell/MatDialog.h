#pragma once
// CMatDialog: the file dialog of the frequency-domain display. The person collects spectral
// matrix files of one folder into a selection (the folder's files from a QFileSystemModel
// under the matrix filter), may type object, section and appendix texts, and confirms; the
// caller then takes the usable matrix files. While files are selected the folder stays fixed.
#include <QPointer>

#include "core/project/MatSelection.h"
#include "gui/framework/DialogBase.h"

class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPushButton;

class CMatDialog : public kvgui::DialogBase {
  Q_OBJECT
 public:
  // `initialName`: the name box's text at the start (may be empty).
  explicit CMatDialog(QWidget* parent = nullptr, const QString& initialName = {});

  CMatSelection& Selection() { return m_set; }
  // After OK: the usable matrix files with their folder (see CMatSelection).
  std::vector<CFilename> GetMatrixFiles() { return m_set.GetMatrixFiles(); }
  CFilename GetProjectPath() const { return m_set.GetProjectPath(); }
  // The texts typed for the plot's header.
  std::string AppendixText() const;
  std::string ObjectText() const;
  std::string SectionText() const;

  // The folder whose files the list shows.
  void SetFolder(const QString& folder);
  QString Folder() const;
  // Add (the list's selected files) and remove (the selection's selected entries).
  void AddSelected();
  void RemoveSelected();

  // The controls, by their numbers: 1152 name, 1120 files, 1088 folder, 1121 folders,
  // 1136 file types, 104 add, 105 remove, 109 selection, 154 appendix, 114 object, 156 section.
  QWidget* Control(int id) const;

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  void ApplyFilter(int index);
  void UpdateButtons();

  CMatSelection m_set;
  QFileSystemModel* m_files;
  QFileSystemModel* m_folders;
  QLineEdit* m_name;
  QListView* m_fileList;
  QListView* m_folderList;
  QLabel* m_folderLabel;
  QComboBox* m_types;
  QPushButton* m_add;
  QPushButton* m_remove;
  QListWidget* m_selection;
  QLineEdit* m_appendix;
  QLineEdit* m_object;
  QLineEdit* m_section;
  QStringList m_patterns;
};
