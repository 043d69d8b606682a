#pragma once
// A person's walk through the windows of the program: a command is run as a click in its menu
// runs it, and every window it opens is read as it shows -- each modal dialog, each dialog
// behind a file dialog (the file dialog is given a real file of its kind), each message box,
// each progress window, each window it leaves open beside the documents -- on every page, and
// closed again. What a window shows is held against the program's language (ShownTexts.h).
#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ShownTexts.h"

class QAction;
class QFileDialog;
class QDialog;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QWidget;

namespace kvwalk {

// One entry of the menus: its path as the menus show it ("Projekt > Filter") and its action.
struct MenuCommand {
  std::string path;
  QAction* action;
};

// The enabled commands of a menu bar as it is now, each menu updated as when it opens.
std::vector<MenuCommand> EnabledCommands(QMenuBar& bar);

// The texts of the user's data below `folders` that stand in every language: each file's name
// and stem and, of each file the program reads as a time history, its channels' names and
// units; the user's and the computer's names.
std::set<QString> DataTexts(const std::vector<std::filesystem::path>& folders);

class Walk {
 public:
  // `files`: the folders whose files a file dialog is given, the first also for new files.
  Walk(bool english, const TranslationRules& rules, std::vector<std::filesystem::path> files,
       std::set<QString> data);
  ~Walk();

  // Runs `act` and reads every window it opens until it returns; the windows it leaves open
  // (but the documents in `keep`) are read then and closed.
  void Run(const std::string& where, const std::function<void()>& act);
  // Reads a window as it is shown now, on every page.
  void Read(QWidget& window, const std::string& where);
  // Further texts of the user's data (a project's own texts, once it is open).
  void AddData(const std::set<QString>& texts);
  // An exemption: `text` may stand in the window of class `windowClass`.
  void Allow(const std::string& windowClass, const QString& text);

  // Called for each window read (modal ones before they are closed), with where it was reached.
  std::function<void(QWidget&, const std::string&)> onWindow;
  // The windows that are not closed after a command (the documents walked).
  std::set<QWidget*> keep;
  // Asked of each frame a command leaves open in the work area: true keeps it open (a document
  // of a kind still to be walked).
  std::function<bool(QMdiSubWindow*)> keepNew;
  // Given, a popup menu that shows is handed to it (to choose an entry) instead of being read
  // and closed.
  std::function<void(QMenu&)> popupChoice;
  // False: a file dialog is read and cancelled, not given a file.
  bool acceptFiles = true;
  // Dialogs that are filled and accepted the first time they show, by class, so that the
  // command goes on to what it makes (a plot); afterwards they are cancelled like the rest.
  std::map<std::string, std::function<void(QDialog&)>> fillOnce;

  const std::set<std::string>& faults() const { return m_faults; }
  // The class of every window read, with the first place it was reached from.
  const std::map<std::string, std::string>& reached() const { return m_reached; }
  int windowsRead() const { return m_read; }
  int fileDialogsShown() const { return m_fileDialogsShown; }

 private:
  void Answer();
  void AnswerFileDialog(QFileDialog& d);
  void Judge(const QString& text, const char* kind, const std::string& window, const std::string& where);
  void ReadProgress(QWidget& window);
  void PressButtons(QWidget& window);
  std::string ClassOf(const QWidget& w) const;

  bool m_english;
  const TranslationRules& m_rules;
  std::vector<std::filesystem::path> m_files;
  DataNames m_data;
  std::set<std::pair<std::string, QString>> m_allowed;
  std::set<std::string> m_faults;
  std::map<std::string, std::string> m_reached;
  int m_read = 0;
  int m_fileDialogsShown = 0;
  std::string m_where;
  int m_fileDialogs = 0;
  int m_depth = 0;  // buttons pressed below the menu's window
  std::vector<QPointer<QWidget>> m_pressing;  // the windows whose buttons are being pressed
  std::vector<QPointer<QWidget>> m_answered;
  std::set<std::string> m_filled;
  QPointer<QWidget> m_pending;  // a window whose answer is still to come
  QPointer<QWidget> m_filling;  // a dialog filled and accepted, at its work
  QElapsedTimer m_fillingSince;
  class ProgressReader;
  std::unique_ptr<ProgressReader> m_progress;
};

}  // namespace kvwalk
