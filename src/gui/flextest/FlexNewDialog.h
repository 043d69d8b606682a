#pragma once
// CFlexNewDialog: dialog 353 "Neues FlexTest Projekt". The person picks the rig's procedure
// file, moves the response-file names that belong to the test into the chosen list, names the
// project and the folder of the rig's files; "Weiter zu Einstellungen" writes the placeholders
// and the project there (core/flextest BuildFlexProject) and hands the project file on.
#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "gui/framework/DialogBase.h"

class QLineEdit;
class QListWidget;
class QPushButton;
namespace kv {
class UserReport;
}

namespace kvgui {

class CFlexNewDialog : public DialogBase {
  Q_OBJECT
 public:
  explicit CFlexNewDialog(QWidget* parent = nullptr, kv::UserReport* report = nullptr);

  void OnAddRsp();
  void OnRemoveRsp();
  void OnSelectProcedure();
  void OnBrowseRspFolder();
  // Reads the procedure file into the names and the channel count; false after a message
  // when it cannot be read.
  bool ReadProcedureFile(const QString& path);

  // The open-file dialog of the procedure and the folder picker (a test replaces them).
  std::function<QString(QWidget*)> chooseProcedure;
  std::function<QString(QWidget*, const QString& initial)> chooseFolder;

  QLineEdit* edit(int id) const;
  QPushButton* button(int id) const;
  QListWidget* list(int id) const;
  int ChannelCount() const { return m_channels; }
  // The project file written by "Weiter zu Einstellungen" (the main frame opens it).
  QString ProjectFile() const { return m_projectFile; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  void move(QListWidget* from, QListWidget* to);
  kv::UserReport& report() const;

  kv::UserReport* m_report;
  QString m_procedure, m_folder, m_projectFile;
  std::vector<std::string> m_names;
  int m_channels = 0;
  bool m_channelsFound = false;
};

}  // namespace kvgui
