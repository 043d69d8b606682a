#pragma once
// CMacroEdit "Makro-Editor": a palette of step types on the left, the edited macro file on the
// right. Palette entries dragged onto list steps become new steps; steps dragged inside the
// tree move with their settings, children and type (Ctrl copies them deeply); labels are edited
// in place as the step's description. CMacroAdd "Makro hinzufügen" takes macros over from
// another file.
#include <QDialog>
#include <QHash>
#include <QSet>

#include <functional>
#include <string>
#include <vector>

#include "core/macro/Macro.h"

class QListWidget;
class QPushButton;
class QToolBar;
class QTreeWidgetItem;
class QAction;
class CDragDropTreeCtrl;

namespace kvgui {

class CGuiMacroHost;

class CMacroEdit : public QDialog {
  Q_OBJECT
 public:
  explicit CMacroEdit(CGuiMacroHost& host, QWidget* parent = nullptr);
  ~CMacroEdit() override;

  CMacro Macro;
  bool Modified = false;
  std::string FileName;
  bool NotifyOn = true;

  void BuildPalette();
  void UpdateTitle();
  void SetModified(bool modified);
  void UpdateItemText(QTreeWidgetItem* item);
  QTreeWidgetItem* InsertPartItem(CMacroPart* part, QTreeWidgetItem* parent);
  void InsertPartTree(CMacroPart* part, QTreeWidgetItem* parent);
  void RebuildTree();
  void NewFile();
  bool OpenFile(const std::string& path);
  // False when the file could not be written: the changes stay marked as unsaved.
  bool SaveToFile(const std::string& path);
  bool SaveFileAs();
  void SetPartDescription(QTreeWidgetItem* item, const std::string& text);
  std::string GetPartDescription(QTreeWidgetItem* item) const;
  CMacroPart* PartOf(QTreeWidgetItem* item) const { return m_parts.value(item, nullptr); }

  // The commands.
  void OnNew();
  void OnOpen();
  void OnSave();
  void OnSaveAs();
  void OnAddFromFile();
  void OnDelete();
  void OnRename();
  void OnClose();

  // The choosers; tests replace them. Each returns the chosen path or empty (cancelled).
  std::function<QString(const QString& initial)> chooseOpenFile;
  std::function<QString(const QString& initial)> chooseSaveFile;
  // The take-over dialog: the names chosen from `file`, or none (cancelled).
  std::function<std::vector<std::string>(const std::string& file)> chooseMacros;

  CDragDropTreeCtrl* palette() const { return m_palette; }
  CDragDropTreeCtrl* tree() const { return m_tree; }
  QToolBar* toolBar() const { return m_toolBar; }
  QAction* action(int id) const;
  QPushButton* closeButton() const { return m_close; }
  // The palette entry of a step type.
  QTreeWidgetItem* paletteEntry(int type) const;

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void reject() override {}

 private:
  void OnNotify(int code, QTreeWidgetItem* item, QTreeWidgetItem* parent, QTreeWidgetItem* after,
                quintptr value1, quintptr value2);
  void Inserted(QTreeWidgetItem* item, QTreeWidgetItem* parent, CDragDropTreeCtrl* source,
                QTreeWidgetItem* sourceItem);
  void Removed(QTreeWidgetItem* item);
  // Yes saves, No goes on, Cancel stops; false: stop (also when the save failed).
  bool AskToSave();
  bool Save();
  std::string InitialDialogName() const;
  void Forget(CMacroPart* part);
  void UpdateActions();

  CGuiMacroHost& m_host;
  CDragDropTreeCtrl* m_palette;
  CDragDropTreeCtrl* m_tree;
  QToolBar* m_toolBar;
  QPushButton* m_close;
  QMetaObject::Connection m_focusWatch;
  QHash<QTreeWidgetItem*, CMacroPart*> m_parts;
  // Items of a copy in progress, with the item each one copies.
  QHash<QTreeWidgetItem*, QTreeWidgetItem*> m_copying;
  // A dragged item whose drop was refused: its removal after a move keeps the step.
  QSet<QTreeWidgetItem*> m_refused;
  bool m_initialised = false;
};

class CMacroAdd : public QDialog {
  Q_OBJECT
 public:
  explicit CMacroAdd(kv::UserReport& report, QWidget* parent = nullptr);
  std::string FileName;
  std::vector<std::string> SelectedNames;
  // Fills the list; false (the dialog closes at once) for a missing or empty file.
  bool Init();
  int exec() override;
  void accept() override;
  QListWidget* list() const { return m_list; }

 private:
  kv::UserReport& m_report;
  QListWidget* m_list;
};

}  // namespace kvgui
