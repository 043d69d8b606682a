#pragma once
// Dialog 205 "Löschen von Ergebnis-Dateien" (CDelete): the folder, the kinds of result files and
// a pattern of the user's; OK searches and shows the files found in dialog 347 "Dateien zum
// Löschen" (CDelete_Box), where a click takes a file off the list; its OK deletes the rest.
#include <QString>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/filetools/ResultFileDeletion.h"
#include "gui/framework/DialogBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class CDelete_Box : public kvgui::DialogBase {
  Q_OBJECT
 public:
  // `names` must hold at least one entry; after Accepted it holds the names left in the list.
  CDelete_Box(std::vector<std::string>& names, QWidget* parent = nullptr);
  QString m_path;  // shown in the static 389; set before doModal

  bool onInitDialog() override;
  QListWidget* List() const { return m_list; }
  QLabel* Count() const { return m_count; }

 protected:
  bool onOK() override;

 private:
  void onSelChange();
  std::vector<std::string>& m_names;
  bool m_none = false;  // the search found nothing
  QListWidget* m_list;
  QLabel* m_count;
  QLabel* m_pathLabel;
};

class CDelete : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CDelete(QWidget* parent = nullptr);

  // Replaceable by the caller (a test): the folder picker (initial folder in, chosen one out,
  // empty for none), the confirmation dialog's run, and what happens around the deletion
  // (the explorer stops and resumes watching; the program's working folder follows Browse).
  std::function<QString(QWidget* owner, const QString& initial)> chooseFolder;
  std::function<int(CDelete_Box&)> runBox;
  std::function<void()> stopWatching;
  std::function<void(const QString& folder)> resumeWatching;
  std::function<void(const QString& folder)> folderChosen;

  bool onInitDialog() override;
  QCheckBox* Category(int checkBox) const;
  QLineEdit* UserPattern() const { return m_pattern; }
  QLineEdit* Folder() const { return m_folder; }
  QPushButton* Browse() const { return m_browse; }
  const CDeleteOutcome& Outcome() const { return m_outcome; }

 protected:
  bool onOK() override;

 private:
  void onBrowse();
  std::vector<QCheckBox*> m_boxes;  // in the order of ResultFileCategories()
  QLineEdit* m_pattern;
  QLineEdit* m_folder;
  QPushButton* m_browse;
  CDeleteOutcome m_outcome;
};
