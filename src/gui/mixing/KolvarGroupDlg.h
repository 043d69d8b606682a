#pragma once
// Dialog 410 "Dateiliste": the calculation groups of a results file, one check box each; the
// results-file page's channels are the groups ticked when the person presses "Übernehmen".
#include <QDialog>
#include <vector>

#include "core/mixing/KrsGroupReader.h"
#include "gui/grid/GridDlg.h"

class QPushButton;

class CAbmischungKolvarGroupDlg : public QDialog {
  Q_OBJECT
 public:
  // The list is borrowed; after "Übernehmen" it holds only the ticked groups.
  explicit CAbmischungKolvarGroupDlg(std::vector<kv::mixing::KrsGroupEntry>& groups, QWidget* parent = nullptr);

  kvgui::CGridDlg& table() { return m_table; }
  QPushButton* acceptButton() const { return m_accept; }
  QPushButton* cancelButton() const { return m_cancel; }
  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fill();

  std::vector<kv::mixing::KrsGroupEntry>& m_groups;
  kvgui::CGridDlg m_table;
  QWidget* m_place;
  QPushButton* m_accept;
  QPushButton* m_cancel;
  bool m_ready = false;
};
