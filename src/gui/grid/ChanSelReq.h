#pragma once
// CChanSelReq "Requestkanalauswahl": the choice of the request components of one solver
// request file to convert, and the output format. One row per request, one column per
// component; the order of selecting is the order of the converted channels.
//
//   CChanSelReq dlg(this);
//   dlg.Title = fileName;  dlg.Records = &names;  dlg.Columns = 6;
//   dlg.SelectionOrder = &order;  dlg.OutputFormat = previous;       // 0 for the first file
//   if (dlg.DoModal() == QDialog::Accepted) {
//     KeepChosenRecords(records, dlg.Chosen());                       // whole copies, in order
//     previous = dlg.OutputFormat;
//   }
//
// `Records` names each record by its second description text ("Request 12/1"); the caller
// keeps the records themselves. Cancel leaves order and format untouched.
#include <QDialog>

#include <string>
#include <vector>

#include "core/tables/RequestSelection.h"
#include "gui/grid/GridChanCtrl.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kvgui {

class CChanSelReq : public QDialog {
  Q_OBJECT
 public:
  explicit CChanSelReq(QWidget* parent = nullptr);

  const std::vector<std::string>* Records = nullptr;
  int Columns = 1;
  QString Title;
  std::vector<unsigned>* SelectionOrder = nullptr;
  int OutputFormat = CRequestSelection::kRpc;

  int DoModal();
  // After OK: the chosen records' indices in choosing order.
  const std::vector<int>& Chosen() const { return m_chosen; }
  CGridChanCtrl& Grid() { return *m_grid; }
  QPushButton* selectAllButton() const { return m_selectAll; }
  QPushButton* clearAllButton() const { return m_clearAll; }
  QRadioButton* rpcButton() const { return m_rpc; }
  QRadioButton* luranButton() const { return m_luran; }

 public:
  void accept() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void arrange(int w, int h);
  std::unique_ptr<CRequestSelection> m_model;
  CGridChanCtrl* m_grid;
  QPushButton *m_clearAll, *m_selectAll, *m_ok, *m_cancel;
  QGroupBox* m_group;
  QRadioButton *m_rpc, *m_luran;
  std::vector<int> m_chosen;
};

}  // namespace kvgui
