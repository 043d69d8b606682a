#pragma once
// The dialogs of the equivalent forces.
//
// CErsatzKrDlg, "Ersatzkräfte" (236): the matrix file and its transformation and weighting
// sections, the strain channels in the order of the matrix rows, the output names and options.
// Its table shows the transformation, the weight of each strain row, the channel assignment
// and the force names and units; OK and "&Speichern" write what the table shows back into the
// loaded file (its other sections and weights stay). "Check Matrix" shows the solver
// pinv(sqrt(W) T) sqrt(W) in the inverse-matrix display. After OK the run reads Settings().
//
// CEK_RelFehlDlg (250): one file's relative errors, rows outside 0.9 ... 1.1 in light red.
//
// CEquivalentForcesUi connects the run of core/matrix to these windows;
// RunEquivalentForcesCommand is the command 32960 of the project and single-file views.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QSpinBox>
#include <memory>
#include <string>
#include <vector>

#include "core/general/Inputfileinfo.h"
#include "core/matrix/EquivalentForces.h"
#include "core/matrix/FileMatrix.h"
#include "gui/framework/DialogBase.h"
#include "gui/grid/GridDlg.h"

class CDocumentHost;
class CKolvarDoc;

namespace kvgui {

class CMatrixDisplay;
class CEKMatrixEdit;

class CErsatzKrDlg : public DialogBase {
  Q_OBJECT
 public:
  CErsatzKrDlg(const CFilename& projectPath, const CFilename& dataFolder, const CInputfileinfo& first,
               QWidget* parent = nullptr);
  ~CErsatzKrDlg() override;

  const EquivalentForcesSettings& Settings() const { return m_s; }
  int ClosedWithOk() const { return m_closedWithOk; }

  // Controls, for tests and screenshots.
  QLineEdit* forceName() const { return m_force; }
  QLineEdit* backName() const { return m_back; }
  QLineEdit* matrixName() const { return m_matrixName; }
  QComboBox* transformCombo() const { return m_transformCombo; }
  QComboBox* weightCombo() const { return m_weightCombo; }
  QListWidget* availableList() const { return m_available; }
  QListWidget* strainList() const { return m_strains; }
  QPushButton* button(int id) const;
  QCheckBox* check(int id) const;
  QSpinBox* rowSpin() const { return m_rowSpin; }
  QSpinBox* columnSpin() const { return m_columnSpin; }
  CGridDlg& table() { return m_table; }
  CMatrixDisplay* matrixDisplay() const { return m_display.get(); }
  const std::vector<std::string>& ChannelTexts() const { return m_channelTexts; }
  // The table's context menu: "Ausschneiden", "Kopieren", "Einfügen", "Zeile/Spalte löschen"
  // and "Zeile/Spalte einfügen" (the last two greyed for fewer than two selected cells). A selection inside one
  // row over several columns is that strain row; one inside one force column over several rows
  // is that force.
  void FillContextMenu(QMenu& menu);
  void InsertAtSelection();
  void DeleteAtSelection();

 protected:
  bool onInitDialog() override;
  bool onOK() override;
  // The file chosen for "&Laden" (empty: none); tests answer it themselves.
  virtual std::string ChooseMatrixFile();
  // Runs the editor; true after its OK.
  virtual bool RunEditor(CEKMatrixEdit& editor);

 private:
  void loadMatrixFile();
  bool writeDefaultMatrixFile(const std::string& path);
  void buildTable();
  void readTable();
  bool saveTable();
  void fillCombos();
  void applyTransformChoice();
  void moveSelected(QListWidget* from, QListWidget* to);
  void moveStrain(int step);
  void applySpins();
  void insertRow(int at);
  void deleteRow(int at);
  void insertColumn(int at);
  void deleteColumn(int at);
  int selectedRow() const;
  int selectedColumn() const;
  void onLoad();
  void onEditMatrix();
  void onCheckMatrix();
  // OK's checks 2 to 6; false after a message.
  bool checkSelection();
  // OK's checks 1 to 6, shared with "Check Matrix": the table saved to the matrix file, the
  // transformation choice applied, then checkSelection.
  bool saveAndCheck();
  std::string matrixPath() const;

  EquivalentForcesSettings m_s;
  int m_closedWithOk = 0;
  CFilename m_dataFolder;
  std::string m_title;
  std::vector<std::string> m_channelTexts;
  int m_inputChannels = 0;
  int m_format = 0;
  bool m_project = false, m_writable = true, m_loaded = false;
  // What the table shows.
  int m_rows = 0, m_cols = 0;
  std::vector<double> m_transform, m_weights;
  std::vector<int> m_channelIdx;
  std::vector<std::string> m_names, m_units;
  bool m_weightsShown = true;  // the weight column shows the file's weighting

  QLabel *m_name = nullptr, *m_inputCount = nullptr, *m_strainCount = nullptr, *m_forceCount = nullptr;
  QLineEdit *m_force = nullptr, *m_back = nullptr, *m_formatText = nullptr, *m_matrixName = nullptr;
  QComboBox *m_transformCombo = nullptr, *m_weightCombo = nullptr;
  QListWidget *m_available = nullptr, *m_strains = nullptr;
  QSpinBox *m_rowSpin = nullptr, *m_columnSpin = nullptr;
  QWidget* m_placeholder = nullptr;
  CGridDlg m_table;
  std::vector<QPushButton*> m_buttons;
  std::vector<QCheckBox*> m_checks;
  std::unique_ptr<CMatrixDisplay> m_display;
};

class CEK_RelFehlDlg : public DialogBase {
  Q_OBJECT
 public:
  // `ratio` and `deviation` hold R + 1 values, used from index 1.
  CEK_RelFehlDlg(std::vector<double> ratio, std::vector<double> deviation, int strainCount, std::string title,
                 QWidget* parent = nullptr);
  CGridDlg& table() { return m_table; }
  static constexpr double kTolerance = 0.1;
  // Public, so that the table can also be built as a page of the run's one error window.
  bool onInitDialog() override;

 private:
  std::vector<double> m_ratio, m_deviation;
  int m_count;
  QWidget* m_placeholder;
  CGridDlg m_table;
};

class CEquivalentForcesUi : public CErsatzKraefteUi {
 public:
  explicit CEquivalentForcesUi(QWidget* parent) : m_parent(parent) {}
  bool RunDialog(const CFilename& projectPath, const CFilename& dataFolder, const CInputfileinfo& first,
                 EquivalentForcesSettings& settings) override;
  // Every file's table becomes a page of one window that stays open beside the program (not
  // one modal table per file); true, so the run goes on.
  bool ShowRelativeErrors(const RelativeErrors& errors, int strainCount, const std::string& title) override;
  QTabWidget* errorWindow() const { return m_errors.data(); }

 private:
  QWidget* m_parent;
  QPointer<QTabWidget> m_errors;
};

// Command 32960: the dialog over the document, then the run with a progress window. Returns
// the run's result (0 when cancelled).
int RunEquivalentForcesCommand(CKolvarDoc& doc, CDocumentHost* host, QWidget* parent);

}  // namespace kvgui
