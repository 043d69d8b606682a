#pragma once
// CChannelSelGrid "Kanalauswahl": the modal dialog in which the person picks channels of one
// or several files (one channel grid, a row per channel and a column per file) or, for a
// matrix plot, matrix elements (one tab per file). The caller's arrays describe the table and
// receive the choice (see CChannelSelModel for their layout).
//
//   std::vector<CChannelSelModel::SelectionMatrix> matrices{...};   // one per tab
//   std::vector<CChannelSelModel::ChannelCounts> counts{{3, 5}};    // cells per column
//   std::vector<std::uint32_t> list;                                // optional order
//   CChannelSelGrid dlg(document, matrices, counts, &list, 0, fileName, nullptr, this);
//   dlg.Grid().TitleLayoutKind = files >= 6 ? 1 : 0;               // optional
//   dlg.m_bWordOptions = 1;                                         // optional
//   if (dlg.DoModal() == QDialog::Accepted) ... matrices, list, dlg.GetKeyword() ...
//
// DoModal is Rejected when the caller's arrays do not fit together (with a message), when a
// file needed for the channel names cannot be read, or on "Abbruch"; the arrays stay as they
// were. OK with nothing selected warns and keeps the dialog open.
#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

#include "core/tables/ChannelSelModel.h"
#include "gui/grid/ChannelSelGridDlg.h"
#include "gui/grid/GridChanCtrl.h"
#include "gui/dialogs/XTabCtrl.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace kvgui {

class CChannelSelGrid : public QDialog {
  Q_OBJECT
 public:
  CChannelSelGrid(const CChannelSelDocument* document, std::vector<CChannelSelModel::SelectionMatrix>& matrices,
                  const std::vector<CChannelSelModel::ChannelCounts>& counts, std::vector<std::uint32_t>* list,
                  int mode, const std::string& fileName, const std::vector<std::string>* channelNames,
                  QWidget* parent = nullptr);
  ~CChannelSelGrid() override;

  int SetFileNames(const std::vector<std::string>& names) { return m_model.SetFileNames(names); }
  // The dialog's own grid (title layout and fixed titles may be set before DoModal).
  CGridChanCtrl& Grid() { return *m_grid; }
  int DoModal();

  bool GetWordOutput() const { return m_word.WordOutput(); }
  std::string GetWordTemplate() const { return m_word.Template(); }
  std::string GetKeyword() const { return m_word.Keyword(); }
  std::pair<int, int> GetLayoutSize() const { return m_word.LayoutSize(); }

  int m_bWordOptions = 0;
  int m_bAllChannelsPerFile = 1;
  // With the Word controls: one report per file (or per channel group) instead of one.
  int m_bSeveralWordFiles = 0;
  int m_nMode;
  // Asks for a template; empty when cancelled. Tests answer it without a file dialog.
  std::function<std::string()> chooseTemplate;

  // The controls, for tests.
  CXTabCtrl* tabs() const { return m_tab; }
  CChannelSelGridDlg* page(int i) const { return m_pages[static_cast<std::size_t>(i)]; }
  QPushButton* buttonById(int id) const;
  QLineEdit* infoLine() const { return m_editInfo; }
  QComboBox* keyCombo() const { return m_keys; }
  QCheckBox* severalFilesBox() const { return m_severalFiles; }

  // Places the controls for the client size.
  void ArrangeControls(int width, int height);

 public:
  void accept() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  bool onInitDialog();
  CGridChanCtrl* currentGrid() const;
  int currentTab() const;
  std::vector<CChannelGrid*> grids() const;
  void onSelectAll();
  void onClearAll();
  void onSelectDiagonal();
  void onWordTemplate();
  void onKeywordChange(int index);
  void renumberPages();

  CChannelSelModel m_model;
  CWordTemplateChoice m_word;
  CGridChanCtrl* m_grid;
  CXTabCtrl* m_tab;
  QLineEdit* m_editInfo;
  QPushButton *m_selectAll, *m_clearAll, *m_diagonal, *m_templateButton, *m_output, *m_ok, *m_cancel;
  QCheckBox* m_allPerFile;
  QCheckBox* m_severalFiles;
  QLineEdit* m_templateTitle;
  QComboBox* m_keys;
  QComboBox* m_hidden;
  std::vector<CChannelSelGridDlg*> m_pages;
  bool m_arranged = false;
};

}  // namespace kvgui
