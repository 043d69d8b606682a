#pragma once
// The explorer: a lazily listed tree of the file system's roots, folders and files, with the
// program's data files showing their channels and its projects their member files; the pane
// that holds it with a path edit and "GO"; and the bar the main frame docks.
//
// An entry's kind follows from its text and its first child: a placeholder child (texts in
// core's ExplorerRules.h) marks an entry that has not been listed yet. Folder contents are read
// on a worker thread that never touches the tree: its listing comes back queued and is applied
// to the entry that has the listed path, if it still exists.
#include <QFileSystemWatcher>
#include <QPointer>
#include <QThread>
#include <QTreeWidget>
#include <QWidget>

#include <optional>
#include <vector>

#include "core/general/ExplorerRules.h"

class QLineEdit;
class QMimeData;
class QPushButton;
class DirTreeCtrlDlg;

// What an explorer drag carries besides the file's address: the entry's path (for a channel
// entry its file's) and the channel number of a channel entry (0 for any other entry). Nothing
// when the drag did not come from the explorer.
struct ExplorerDragEntry {
  QString path;
  int channel = 0;
};
std::optional<ExplorerDragEntry> ExplorerEntryOf(const QMimeData* mime);
// The drag data of an entry: its path and channel, and for any entry but a channel the file's
// address for other programs.
QMimeData* MakeExplorerDragData(const QString& path, int channel);

class CDirTreeCtrl : public QTreeWidget {
  Q_OBJECT
 public:
  explicit CDirTreeCtrl(QWidget* parent = nullptr);
  ~CDirTreeCtrl() override;

  // Clears and lists the roots (empty `root`) or one folder; `files`: files besides folders.
  bool DisplayTree(const QString& root, bool files);
  // Walks to the path, expanding each component; false (and nothing) while a walk runs.
  bool SetSelPath(const QString& path);
  bool IsWalking() const { return m_bSelectRunning; }
  void SetFilter(const QString& typed);
  QString Filter() const { return m_strFilter; }
  bool GoToPath(const QString& path);
  void RefreshItem(QTreeWidgetItem* item);
  void RefreshAll();
  void ExpandItem(QTreeWidgetItem* item);
  QString GetItemPath(const QTreeWidgetItem* item) const;
  QTreeWidgetItem* FindChildItem(QTreeWidgetItem* parent, const QString& name) const;
  QTreeWidgetItem* FindItem(const QString& path) const;
  bool IsValidPath(const QString& path) const;
  QString SelectedPath() const { return m_strSelPath; }
  // Whether a folder fill runs (for the change handler).
  bool IsRefreshRunning() const { return m_pendingFills > 0; }
  // Tests wait for the queued fills.
  bool WaitForFills(int ms);

  // The watcher is kept for the tools that stop it around their file operations; no folder is
  // registered with it.
  void StopWatching();
  // Watches the selected folder (and only it) for files coming and going.
  void WatchSelectedFolder();
  void ResumeWatching(const QString& folder) { (void)folder; }

  // Actions on entries.
  void OpenItem(QTreeWidgetItem* item);
  bool DeleteEntry(QTreeWidgetItem* item, bool permanently);
  // The real path of a project member (the project's folder + its name); else the entry path.
  QString RealPath(const QTreeWidgetItem* item) const;
  bool IsChannelEntry(const QTreeWidgetItem* item) const;
  bool IsMemberEntry(const QTreeWidgetItem* item) const;
  // A drop of `dragged` onto `target` inside the tree: a project entry in the same folder.
  bool DropOnEntry(QTreeWidgetItem* dragged, QTreeWidgetItem* target);

  // Where the pane's path text goes.
  void SetPane(DirTreeCtrlDlg* pane) { m_pane = pane; }

 signals:
  // A file of the program's kinds to open as a document.
  void openDocument(const QString& path);
  // A channel to plot (1-based) of a data file.
  void plotChannel(const QString& file, int channel);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void startDrag(Qt::DropActions actions) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dragMoveEvent(QDragMoveEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const QString& path, const QString& text);
  void AddPlaceholder(QTreeWidgetItem* item, const char* text);
  void DisplayDrives();
  void DisplayPath(QTreeWidgetItem* parent, const QString& folder);
  void ApplyListing(QTreeWidgetItem* parent, const FolderListing& listing);
  void StartFill(QTreeWidgetItem* item, const QString& folder);
  void Walk(const QString& path);
  void OnSelectionChanged();
  void SetPathText(const QString& text);
  static QString FirstChildText(const QTreeWidgetItem* item);

  QString m_strSelPath;
  QString m_strFilter = "*.*";
  QString m_strRoot;
  bool m_bFiles = true;
  bool m_bSelectRunning = false;
  bool m_bRefreshAll = false;
  bool m_bSkipFirstReset = true;
  int m_pendingFills = 0;
  QFileSystemWatcher m_watcher;
  std::vector<QPointer<QThread>> m_threads;
  DirTreeCtrlDlg* m_pane = nullptr;
};

// The explorer pane: the tree above a path edit (1090) and "GO" (1094).
class DirTreeCtrlDlg : public QWidget {
  Q_OBJECT
 public:
  explicit DirTreeCtrlDlg(QWidget* parent = nullptr);
  // Lists the roots and walks to the last folder when the explorer is to be shown.
  void OnInitDialog();
  void OnGo();
  void ShowFolder(const QString& folder);
  QString GetPathText() const;
  void SetPathText(const QString& text);
  CDirTreeCtrl& GetTreeCtrl() { return *m_tree; }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  CDirTreeCtrl* m_tree;
  QLineEdit* m_edit;
  QPushButton* m_go;
};

// The bar the main frame docks: it sizes the pane to its whole area.
class CSizingTreeBar : public QWidget {
  Q_OBJECT
 public:
  explicit CSizingTreeBar(QWidget* parent = nullptr);
  DirTreeCtrlDlg& Pane() { return *m_dlg; }
  QSize sizeHint() const override { return {200, 400}; }

 private:
  DirTreeCtrlDlg* m_dlg;
};

// Refreshes the tree's selected entry when a watched folder changes (unless a fill runs).
class DirTreeRefresh : public QObject {
  Q_OBJECT
 public:
  DirTreeRefresh(CDirTreeCtrl* tree, QFileSystemWatcher* watcher);
  void OnChange(const QString& folder);

 private:
  CDirTreeCtrl* m_tree;
};
