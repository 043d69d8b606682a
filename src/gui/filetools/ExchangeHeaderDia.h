#pragma once
// Dialog 363 "Headerinformationen (SIM.ID) übernehmen": a source file with SIM.IDs and a target
// without; OK copies the target beside itself as <name>_MH.<ext> with the source's SIM.IDs and
// opens the target.
#include <functional>

#include "core/general/Filename.h"
#include "gui/framework/DialogBase.h"

class QLineEdit;
class QPushButton;
namespace kv {
class UserReport;
}

class CExchangeHeaderDia : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CExchangeHeaderDia(QWidget* parent = nullptr, kv::UserReport* report = nullptr);

  // Replaceable (a test): the file chooser (empty on Cancel) and what shows the target.
  std::function<QString(QWidget* owner)> chooseFile;
  std::function<void(const CFilename&)> openTarget;

  bool onInitDialog() override;
  QPushButton* SourceButton() const { return m_sourceButton; }
  QPushButton* TargetButton() const { return m_targetButton; }
  QLineEdit* SourceEdit() const { return m_sourceEdit; }
  QLineEdit* TargetEdit() const { return m_targetEdit; }
  QLineEdit* NewEdit() const { return m_newEdit; }
  QPushButton* OkButton() const;

 protected:
  bool onOK() override;

 private:
  void choose(bool source);

  kv::UserReport* m_report;
  CFilename m_target, m_source, m_newName;
  bool m_targetChosen = false, m_sourceChosen = false;
  QLineEdit* m_sourceEdit;
  QLineEdit* m_targetEdit;
  QLineEdit* m_newEdit;
  QPushButton* m_sourceButton;
  QPushButton* m_targetButton;
};
