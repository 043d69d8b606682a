#pragma once
// CDigitChanSelDlg "Kanalselektion für digitale Kanäle": marks which channels of a file carry
// switching signals. One check box per channel, ticked from the caller's suggestions (a
// positive entry) while "Vorschläge anzeigen" is on; OK turns each entry's sign into the
// person's choice (see DigitalMarks.h), Cancel leaves the array alone.
//
//   std::vector<int> marks(n + 1);  ...                  // entry 0 unused
//   CDigitChanSelDlg dlg(marks, inputFile, n, 0, this);
//   dlg.DoModal();
#include <QDialog>

#include <string>
#include <vector>

#include "gui/grid/GridDlg.h"

class CInputfile;
class QCheckBox;
class QPushButton;

namespace kvgui {

class CDigitChanSelDlg : public QDialog {
  Q_OBJECT
 public:
  // Reads the names of channels 1..n from the open file.
  CDigitChanSelDlg(std::vector<int>& marks, const CInputfile& file, int channels, int unused,
                   QWidget* parent = nullptr);
  // The same with the names given (entry k - 1 names channel k).
  CDigitChanSelDlg(std::vector<int>& marks, std::vector<std::string> channelNames, QWidget* parent = nullptr);

  int DoModal();
  CGridDlg& table() { return m_table; }
  QCheckBox* suggestionsBox() const { return m_suggestions; }

 public:
  void accept() override;

 protected:

 private:
  void build();
  void setBoxes();

  std::vector<int>& m_marks;
  std::vector<std::string> m_names;
  bool m_showSuggestions = true;
  QCheckBox* m_suggestions;
  QWidget* m_placeholder;
  QPushButton *m_ok, *m_cancel;
  CGridDlg m_table;
};

}  // namespace kvgui
