#pragma once
// CMacroPlay "Makro ausführen": the macros of the project's macro file (the project's path with
// its extension replaced by "MAC", found without regard to case), "Parameter ändern" to
// configure one, "Makros bearbeiten" for the editor, and "Ausführen" to choose the macro that
// the project view then runs with RunSelectedMacro.
#include <QDialog>

#include <functional>
#include <string>

#include "core/macro/Macro.h"

class CKolvarDoc;
class QLabel;
class QListWidget;
class QPushButton;

namespace kvgui {

class CGuiMacroHost;

// The macro file of a project: beside the project file, its name up to and including the last
// '.' followed by "MAC"; an existing file whose name differs only in case is taken. Without a
// project path the title names it in the current folder.
std::string ProjectMacroFileName(const CKolvarDoc& doc);

class CMacroPlay : public QDialog {
  Q_OBJECT
 public:
  explicit CMacroPlay(CGuiMacroHost& host, QWidget* parent = nullptr);

  CMacro Macro;
  CKolvarDoc* ProjectDocument = nullptr;
  std::string SelectedName;

  std::string GetMacroFileName() const;
  bool FillMacroList();
  bool RunSelectedMacro();

  void OnRun();
  void OnChangeParameters();
  void OnEditMacros();

  // Runs the editor on a file; tests replace it.
  std::function<void(const std::string& file)> runEditor;

  QListWidget* list() const { return m_list; }
  QPushButton* runButton() const { return m_run; }
  QPushButton* parameterButton() const { return m_parameters; }
  QPushButton* editButton() const { return m_edit; }
  QPushButton* closeButton() const { return m_close; }
  // The macro file the list is read from, or why the list is empty.
  QLabel* fileLabel() const { return m_file; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  CGuiMacroHost& m_host;
  QListWidget* m_list;
  QLabel* m_file;
  QPushButton* m_run;
  QPushButton* m_close;
  QPushButton* m_edit;
  QPushButton* m_parameters;
  bool m_filled = false;
};

}  // namespace kvgui
