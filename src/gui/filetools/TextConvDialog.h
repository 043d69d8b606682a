#pragma once
// Dialog 1546 "Konvertieren von Textdateien": the files of one folder are collected into the
// selection list, the options of the text and the output format are set; OK hands all of it
// to the CTextConv, whose interactive run follows the dialog.
#include <QString>
#include <QStringList>

#include <functional>

#include "gui/framework/DialogBase.h"

class CTextConv;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
namespace kv {
class UserReport;
}

class CTextConvDialog : public kvgui::DialogBase {
  Q_OBJECT
 public:
  CTextConvDialog(CTextConv& conversion, const QString& folder, QWidget* parent = nullptr);

  // The explorer-style multiple choice of button 970 and the header-file choice of 608; the
  // program's file dialogs unless a caller (a test) sets others.
  std::function<QStringList(QWidget* owner, const QString& folder)> chooseFiles;
  std::function<QString(QWidget* owner, const QString& initial)> chooseHeaderFile;
  kv::UserReport* report = nullptr;  // the process-wide report unless set

  QWidget* Control(int id) const;
  QString Folder() const { return m_folder; }
  void SetFolder(const QString& folder);
  bool onInitDialog() override;

 protected:
  bool onOK() override;

 private:
  kv::UserReport& rep() const;
  void fillFolder();
  void addFiles();
  void removeFiles();
  void chooseFileList();
  void useHeaderFile();
  void lockFolder();
  QStringList selectedNames() const;
  void setFormat(int radio);

  CTextConv& m_conv;
  QString m_folder;
  QLabel* m_folderLabel = nullptr;
  QListWidget* m_files = nullptr;      // 1120
  QListWidget* m_folders = nullptr;    // 1121
  QComboBox* m_filter = nullptr;       // 1136
  QLineEdit* m_fileName = nullptr;     // 1152
  QListWidget* m_selected = nullptr;   // 109
  QPushButton* m_add = nullptr;        // 104
  QPushButton* m_remove = nullptr;     // 105
  QLineEdit* m_replaceFrom = nullptr;  // 463
  QLineEdit* m_replaceTo = nullptr;    // 324
  QLineEdit* m_headerLines = nullptr;  // 535
  QCheckBox* m_decimalComma = nullptr; // 536
  QLineEdit* m_headerFile = nullptr;   // 609
  QCheckBox* m_individual = nullptr;   // 1262
  QRadioButton* m_format[3] = {};      // 972, 973, 974
  int m_formatRadio = 973;
};

// Command 32907 "Konvertierung von Textdateien": the dialog, the column information, both
// passes with the progress window; `open` gets the converted files (as a new project).
void RunTextConversionCommand(QWidget* parent, const QString& folder,
                              const std::function<void(const std::vector<std::string>&)>& open);
// Command 33319 "Konvertierung  Exceldatei": the workbook chosen, the column information, the
// file written; `open` gets its path.
void RunExcelImportCommand(QWidget* parent, const std::function<void(const std::string&)>& open);
