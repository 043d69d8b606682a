#pragma once
// Dialog 107 "Einstellungen": the processing settings of a data document (texts, channels, and
// per file section, factors and sample range) over a COptionenSettings record. COptionen holds
// the behaviour; CProjektOptionen serves the project windows, CSingleOptionen the single-file
// and counting-result windows and adds the output file's name.
#include <QPointer>

#include "core/project/Optionen.h"
#include "gui/framework/DialogBase.h"
#include "gui/grid/GridDlg.h"

class CKolvarDoc;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class COptionen : public kvgui::DialogBase {
  Q_OBJECT
 public:
  ~COptionen() override;

  COptionenSettings& Settings() { return m_set; }
  kvgui::CGridDlg& Table() { return m_table; }
  QWidget* Control(int id) const;

  // Set before doModal: the "Standardwerte" check box is disabled.
  bool m_standardLock = false;

  // The grid's texts into the record, and back.
  virtual void ReadGrid();
  virtual void FillGrid();
  // The check box's state applied to grid, channels and files.
  void ApplyStandardState();
  // The end of an edit of a grid cell.
  void CellEdited(int row, int column);
  // "....": the channel choice of the first file.
  void ChooseChannels();

 protected:
  COptionen(CKolvarDoc& doc, const QString& title, QWidget* parent);
  bool onInitDialog() override;
  bool onOK() override;
  void resizeEvent(QResizeEvent* e) override;
  // The common OK after the variant's own steps.
  bool CommonOK();

  CKolvarDoc& m_doc;
  COptionenSettings m_set;
  QString m_title;
  QLineEdit* m_object;
  QLineEdit* m_appendix;
  QLineEdit* m_channels;
  QPushButton* m_chooseChannels;
  QRadioButton* m_seconds;
  QRadioButton* m_points;
  QCheckBox* m_standard;
  QWidget* m_placeholder;
  QLabel* m_titleLabel;
  kvgui::CGridDlg m_table;
  bool m_gridFollowsSize = false;
};

class CProjektOptionen : public COptionen {
  Q_OBJECT
 public:
  CProjektOptionen(CKolvarDoc& doc, const QString& title, QWidget* parent = nullptr);
};

class CSingleOptionen : public COptionen {
  Q_OBJECT
 public:
  // `storedOutputName`: the single-file document's output name, when it has one.
  CSingleOptionen(CKolvarDoc& doc, const QString& title, const std::string& storedOutputName,
                  QWidget* parent = nullptr);

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  QLineEdit* m_output;
  std::string m_storedOutputName;
};

namespace kvgui {
class Document;
}

// "E&instellungen..." of a data window: the project variant for project documents, else the
// single-file variant with the document's stored output name; `lockStandard` disables
// "Standardwerte" (the counting-result windows). On OK a project is marked modified and every
// view of the window redrawn. False when the list is empty or the dialog was cancelled.
bool RunSettingsCommand(kvgui::Document& window, CKolvarDoc& doc, bool project, bool lockStandard,
                        QWidget* parent);
