#pragma once
// The folder picker of the program: a folder browser run modally that reports the chosen
// folder's path. CBrowseForFolder is the base (a subclass reacts to the browser's start and
// to each change of the selection); CSBDestination is the picker every target-folder choice
// uses, opening at the caller's current folder and showing the selected path as status text.
#include <QPointer>
#include <QString>
#include <cstdint>

class QFileDialog;
class QLabel;
class QWidget;

// Browse flags: 0x01 file-system folders only, 0x04 status text, 0x10 edit box, 0x20 validate
// the edit box, 0x40 new dialog style. Every folder here is a file-system folder and the
// browser always has its edit box; the status line is shown when 0x04 is set.
inline constexpr std::uint32_t kBrowseStatusText = 0x04;

class CBrowseForFolder {
 public:
  // `root` empty: the whole file system.
  CBrowseForFolder(QWidget* owner, const QString& root, const QString& title);
  // The title from the string table; none when the id is 0 or less or the text is missing.
  CBrowseForFolder(QWidget* owner, const QString& root, int titleId);
  virtual ~CBrowseForFolder() = 0;
  CBrowseForFolder(const CBrowseForFolder&) = delete;
  CBrowseForFolder& operator=(const CBrowseForFolder&) = delete;

  // Both are ignored while the browser is shown; SetTitle(id) is false when the text is missing.
  void SetTitle(const QString& title);
  bool SetTitle(int id);
  void SetFlags(std::uint32_t flags);

  // Runs the browser; true when a folder was chosen.
  bool SelectFolder();
  QString GetSelectedFolder() const { return m_selected; }

  // Only while the browser is shown.
  void SetSelection(const QString& folder);
  void SetStatusText(const QString& text);

  // For callers and tests: the browser while it is shown, else null.
  QFileDialog* Browser() const { return m_browser; }
  QString Title() const { return m_title; }
  std::uint32_t Flags() const { return m_flags; }

 protected:
  virtual void OnInit() {}
  // The path of the new selection ("" when it has none).
  virtual void OnSelChanged(const QString& path) { (void)path; }

 private:
  QWidget* m_owner;
  QString m_root;
  QString m_title;
  std::uint32_t m_flags = 0;
  QString m_selected;
  QPointer<QFileDialog> m_browser;
  QPointer<QLabel> m_status;
};

class CSBDestination : public CBrowseForFolder {
 public:
  CSBDestination(QWidget* owner, int titleId);
  ~CSBDestination() override;
  void SetInitialSelection(const QString& folder) { m_initial = folder; }

 protected:
  void OnInit() override;
  void OnSelChanged(const QString& path) override;

 private:
  QString m_initial;
};

// The string number of the pickers' title "Zielverzeichnis:".
inline constexpr int kIdsTargetFolder = 35650;
