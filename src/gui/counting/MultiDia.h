#pragma once
// CMultiDia: "Multiaxiale Rainflow-Klassierung", the choice of the channels to combine and of
// the highest combination order. It lists the channels of the project's first file in a table
// with one check box each, shows how many channels are ticked and how many combinations they
// give, and on OK leaves the selection (list A), the other channels (list B), the order and the
// keep switch for the command, which then runs RunMultiaxialRainflow. The selection itself
// (profile, recount, lists) is CMultiSelection of core/counting.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <memory>

#include "core/counting/MultiaxialSelection.h"
#include "gui/framework/DialogBase.h"
#include "gui/grid/GridDlg.h"

class CInputfile;
struct CMultiaxialProject;
namespace kv {
class Profile;
}

class CMultiDia : public kvgui::DialogBase {
  Q_OBJECT
 public:
  // Opens the project's first file and builds its channel headers; `title` is the document's.
  CMultiDia(const CMultiaxialProject& project, const QString& title, kv::Profile& profile,
            QWidget* parent = nullptr);
  ~CMultiDia() override;

  // Results after OK.
  const CMultiSelection& Selection() const { return m_selection; }
  bool FileError() const { return m_fileError; }
  const std::vector<CHeaderInformation>& Headers() const { return m_headers; }

  // Controls, for the command's tests.
  QSpinBox* orderBox() const { return m_order; }
  QPushButton* enterButton() const { return m_enter; }
  QLineEdit* combinationsField() const { return m_combinations; }
  QLineEdit* selectedField() const { return m_selected; }
  QCheckBox* keepBox() const { return m_keep; }
  kvgui::CGridDlg& table() { return m_table; }
  QPushButton* okButton() const;

  // Set-up before showing; DoModal runs it. False when the first file is unreadable (the
  // dialog then offers only Cancel).
  bool onInitDialog() override;

 protected:
  bool onOK() override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void onEnter();
  void onGridNotify(int controlId, int code, CCellID cell, QWidget* sender);
  void readSelectionFromGrid();
  void showCounts();
  void fitColumns();

  kv::Profile& m_profile;
  QString m_title;
  std::unique_ptr<CInputfile> m_input;
  bool m_fileError = false;
  int m_channels = 0;
  std::vector<CHeaderInformation> m_headers;
  CMultiSelection m_selection;
  bool m_layoutReady = false;
  bool m_initialising = true;
  bool m_fitted = false;

  QLabel* m_fileName = nullptr;
  QSpinBox* m_order = nullptr;
  QPushButton* m_enter = nullptr;
  QLineEdit* m_combinations = nullptr;
  QLineEdit* m_selected = nullptr;
  QCheckBox* m_keep = nullptr;
  QWidget* m_placeholder = nullptr;
  kvgui::CGridDlg m_table;
};
