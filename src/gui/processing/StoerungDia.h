#pragma once
// The fault repair dialog "Störung entfernen": the document's title, the output name (shown,
// not edited) and a table of five channel rows scrolled over all channels (number, name, full
// scale, unit, allowed slope, selection). OK takes the rows into the CStoerung record; the run
// is the record's. CProjektStoerung is the project's dialog; it behaves the same.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include "core/processing/Stoerung.h"
#include "gui/framework/DialogBase.h"

namespace kvgui {

class CStoerungDia : public DialogBase {
  Q_OBJECT
 public:
  static constexpr int kRows = 5;
  CStoerungDia(CStoerung& command, const QString& title, QWidget* parent = nullptr);

  QLineEdit* outputEdit() const { return m_output; }
  QScrollBar* scrollBar() const { return m_scroll; }
  QLineEdit* nameEdit(int row) const { return m_name[row]; }
  QLineEdit* numberEdit(int row) const { return m_number[row]; }
  QLineEdit* slopeEdit(int row) const { return m_slope[row]; }
  QCheckBox* selectBox(int row) const { return m_select[row]; }
  int TopRow() const { return m_top; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  void SetupRows();
  void ShowRows(int top);
  void StoreRows();
  int ChannelCount() const;

  CStoerung& m_cmd;
  QLabel* m_title;
  QLineEdit* m_output;
  QLineEdit* m_number[kRows];
  QLineEdit* m_name[kRows];
  QLineEdit* m_scale[kRows];
  QLineEdit* m_unit[kRows];
  QLineEdit* m_slope[kRows];
  QCheckBox* m_select[kRows];
  QScrollBar* m_scroll;
  int m_top = 1;
  bool m_showing = false;
};

class CProjektStoerung : public CStoerungDia {
  Q_OBJECT
 public:
  using CStoerungDia::CStoerungDia;
};

}  // namespace kvgui
