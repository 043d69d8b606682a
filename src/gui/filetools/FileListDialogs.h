#pragma once
// Two small file-list dialogs: dialog 280 "Dateien hinzufügen / entfernen" (CAddFileDlg) edits a
// list of time-history files held as one text (each path followed by "\n"); dialog 292
// "Datei(en) schließen" (CCloseFileDlg) picks which files of a plot window to close.
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "gui/framework/DialogBase.h"

class QListWidget;
class QPushButton;
namespace kv {
class UserReport;
}

// The pieces of a list text that a "\n" ends (a last piece without one is not a list entry),
// and the text of a list.
std::vector<std::string> SplitFileListText(const std::string& text);
std::string JoinFileListText(const std::vector<std::string>& entries);

class CAddFileDlg : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CAddFileDlg(QWidget* parent = nullptr, kv::UserReport* report = nullptr);
  void SetFileList(const QString& list) { m_list = list; }
  QString GetFileList() const { return m_list; }

  // The open-file dialog: the filter text ("description|pattern|..."), the remembered pattern
  // as default extension; the chosen path, empty on Cancel. Replaceable (a test).
  std::function<QString(QWidget* owner, const std::string& filter, const QString& pattern)> chooseFile;

  bool onInitDialog() override;
  QListWidget* List() const { return m_box; }
  QPushButton* Button(int id) const;
  void OnAdd();

 protected:
  bool onOK() override;

 private:
  kv::UserReport* m_report;
  QString m_list;
  QListWidget* m_box;
  std::vector<QPushButton*> m_buttons;
};

class CCloseFileDlg : public kvgui::DialogBase {
  Q_OBJECT
 public:
  // `removeFile` takes a file off the plot by its 0-based index in the plot document.
  explicit CCloseFileDlg(std::function<void(int index)> removeFile, QWidget* parent = nullptr);
  void AddFile(const std::string& path) { m_names.push_back(path); }
  // After Accepted: every file was chosen, so the caller closes its window instead.
  bool CloseAll() const { return m_closeAll; }

  bool onInitDialog() override;
  QListWidget* List() const { return m_box; }
  QPushButton* CloseButton() const { return m_close; }

 private:
  void onCloseFiles();
  std::function<void(int)> m_remove;
  std::vector<std::string> m_names;
  bool m_closeAll = false;
  QListWidget* m_box;
  QPushButton* m_close;
};
