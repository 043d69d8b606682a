#pragma once
// The formula compiler dialog: the channel table (number, name, unit, formula, editor button,
// range), the output name, the formula file, the angle unit, which channels are written and the
// rosette generator. It fills a CKonvertierung record; on Accepted the caller runs
// CKonvertierung::ProcessFiles on it (the dialog, which owns the analysis log, must live until
// the run has ended).
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/formula/Konvertierung.h"
#include "gui/framework/DialogBase.h"
#include "gui/grid/GridDlg.h"

class CReportFile;

// What the dialog needs of the data document.
struct CFormulaDocumentInfo {
  std::string Title;                  // the document's title
  bool WriteLog = false;              // the document keeps an analysis log
  bool RangesDiffer = false;          // the files' channel ranges differ
  std::vector<double> Maxima;         // largest magnitude per channel over the files (index = channel)
};

class CKonvertierungDlg : public kvgui::DialogBase {
  Q_OBJECT
 public:
  // `k` holds the data directory and the file list; the dialog opens the first file.
  CKonvertierungDlg(CKonvertierung& k, const CFormulaDocumentInfo& doc, QWidget* parent = nullptr);
  ~CKonvertierungDlg() override;

  bool onInitDialog() override;
  // Batch mode: the formula file is loaded at start-up and the dialog confirms itself.
  void SetBatch(const std::string& formulaFile);
  // After the run: closes the analysis log it wrote to; a log the disk did not take is told
  // (naming it) and gives false.
  bool EndLog();
  // Where "&Laden" gets its file (a file dialog unless replaced, e.g. by a test).
  std::function<QString()> ChooseFormulaFile;

  void FillGrid();
  void ReadGrid();
  void ShowOutputCount();
  void OnNewChannel();
  void OnLoad();
  // 1 when the formula file was written.
  int OnSave();
  void OnRosette();
  void OnUseMaxFullScale();
  void OnGridCellNotify(int row, int column);

  kvgui::CGridDlg& table() { return m_table; }
  QLineEdit* outputName() const { return m_output; }
  QLineEdit* formulaFile() const { return m_formulaFile; }
  QComboBox* gauge(int i) const { return m_gauges[static_cast<std::size_t>(i)]; }
  QLineEdit* modulus() const { return m_modulus; }
  QLineEdit* poisson() const { return m_poisson; }
  QRadioButton* changedOnly() const { return m_changed; }
  QRadioButton* degrees() const { return m_degrees; }
  QPushButton* okButton() const;
  QPushButton* newChannelButton() const { return m_newChannel; }
  QLabel* outputCount() const { return m_outputCount; }
  // The hidden "Dateiformat:" box: the input's format family, shown nowhere and read by nothing.
  QComboBox* formatBox() const { return m_format; }

 protected:
  bool onOK() override;
  // Single-file dialogs take the output name from the edit before the common OK step.
  virtual bool confirmOutput() { return true; }
  virtual std::string defaultFormulaFile() const = 0;

  CKonvertierung& m_k;
  CFormulaDocumentInfo m_doc;
  bool m_valid = false;
  bool m_busy = true;

 private:
  void onGaugeEdited(QComboBox* box);

  std::unique_ptr<CReportFile> m_log;
  kvgui::CGridDlg m_table;
  QWidget* m_placeholder;
  QLabel *m_title, *m_inputCount, *m_outputCount;
  QLineEdit *m_output, *m_formulaFile, *m_modulus, *m_poisson;
  QRadioButton *m_all, *m_changed, *m_rect, *m_delta, *m_degrees, *m_radians;
  QPushButton *m_newChannel, *m_maxFullScale;
  std::vector<QComboBox*> m_gauges;
  QComboBox* m_format;
};

class CSingleKonvertierung final : public CKonvertierungDlg {
  Q_OBJECT
 public:
  using CKonvertierungDlg::CKonvertierungDlg;

 protected:
  bool confirmOutput() override;
  std::string defaultFormulaFile() const override;
};

class CProjektKonvertierung final : public CKonvertierungDlg {
  Q_OBJECT
 public:
  using CKonvertierungDlg::CKonvertierungDlg;

 protected:
  std::string defaultFormulaFile() const override;
};
