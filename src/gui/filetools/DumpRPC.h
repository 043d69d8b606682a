#pragma once
// Dialog 1557 "Dump RPCIII": the parameter records of an RPC III file in a table; "Speichern"
// writes the edited records back, "Ausgabe als Textdatei" lists them in a text file and opens it.
#include <functional>
#include <memory>

#include "core/filetools/RpcHeaderDump.h"
#include "gui/framework/DialogBase.h"
#include "gui/grid/GridDlg.h"

class QLabel;
class QPushButton;
namespace kv {
class UserReport;
}

class CDumpRPC : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CDumpRPC(const CFilename& path, QWidget* parent = nullptr, kv::UserReport* report = nullptr);
  ~CDumpRPC() override;

  // The file could not be opened or is not an RPC III time history or result: not shown.
  bool IsUnsuitable() const { return m_dump.IsUnsuitable(); }
  // Shows a written text file (the program's text window); nothing when unset.
  std::function<void(const CFilename&)> openText;

  bool onInitDialog() override;
  kvgui::CGridDlg& Table() { return m_table; }
  QPushButton* TextButton() const { return m_textButton; }
  const CRpcHeaderDump& Dump() const { return m_dump; }

 protected:
  bool onOK() override;

 private:
  void onWriteText();

  CRpcHeaderDump m_dump;
  kv::UserReport* m_report;
  kvgui::CGridDlg m_table;
  QWidget* m_placeholder = nullptr;
  QLabel* m_pathLabel = nullptr;
  QLabel* m_countLabel = nullptr;
  QPushButton* m_textButton = nullptr;
};

// Command 32943 on a file: the dialog unless the file proved unsuitable. False when not shown.
bool RunDumpRpc(const CFilename& path, QWidget* parent, std::function<void(const CFilename&)> openText);
// The main frame's command: the file from an open-file dialog (default "*.RSP", the last one
// from "Last_used"/"Dump_Datei", stored back after the dump), then RunDumpRpc.
void RunDumpRpcChoosingFile(QWidget* parent, std::function<void(const CFilename&)> openText);
