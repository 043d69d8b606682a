#pragma once
// The range dialog "Bereiche definieren": ranges of one data file as sample-number pairs,
// typed in one by one or loaded from a range file, and edited in a table. OK cleans them up
// and writes them as the data file's range file. The ranges belong to the caller.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "core/general/CutFile.h"
#include "gui/framework/DialogBase.h"
#include "gui/grid/GridDlg.h"

namespace kvgui {

class CBereich : public DialogBase {
  Q_OBJECT
 public:
  CBereich(CutList& ranges, const std::string& fileName, std::uint64_t first, std::uint64_t last,
           float rate, QWidget* parent = nullptr);

  // How a range file is chosen (initial name); tests answer without a window.
  std::function<QString(const QString& initial)> m_chooseFile;

  QLineEdit* fromEdit() const { return m_from; }
  QLineEdit* toEdit() const { return m_to; }
  QPushButton* addButton() const { return m_add; }
  QPushButton* loadButton() const { return m_load; }
  CGridDlg& table() { return m_table; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  void FillGrid();
  void GridToRanges();
  void OnAddRange();
  void OnLoadRangeFile();

  CutList& m_ranges;
  std::string m_file;
  std::uint64_t m_first, m_last;
  float m_rate;
  QLineEdit* m_from;
  QLineEdit* m_to;
  QPushButton* m_add;
  QPushButton* m_load;
  QWidget* m_placeholder;
  CGridDlg m_table;
};

}  // namespace kvgui
