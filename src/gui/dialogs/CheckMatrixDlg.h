#pragma once
// The check-box matrix selectors "Kanalauswahl": CChan_sel ticks channels per file (a row per
// file, a column per channel number) and can number the ticked channels in ticking order;
// CMat_Scan ticks the cells of a rows x columns matrix. Both size themselves to the matrix and
// scroll sideways when it is wider than the screen; OK with nothing ticked warns and stays.
//
//   TickMatrix ticks = ...;                     // ticks[file][channel]
//   CChan_sel dlg(names, ticks, counts, &order, true, this);
//   if (dlg.DoModal() == QDialog::Accepted) ... ticks, order ...
#include <QDialog>

#include <string>
#include <vector>

#include "core/tables/CheckMatrix.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace kvgui {

class CCheckMatrixDlg : public QDialog {
  Q_OBJECT
 public:
  int DoModal();
  void accept() override;
  QCheckBox* box(int id) const;
  QPushButton* selectAllButton() const { return m_selectAll; }
  QPushButton* clearAllButton() const { return m_clearAll; }
  QScrollBar* scrollBar() const { return m_scroll; }

 protected:
  explicit CCheckMatrixDlg(QWidget* parent);
  // Makes the boxes and labels in content(); returns the layout used.
  virtual CCheckMatrixLayout build() = 0;
  // Copies every box into the caller's ticks.
  virtual void storeTicks() = 0;
  virtual void onSelectAll();
  virtual void onClearAll();
  QWidget* content() const { return m_content; }
  QCheckBox* addBox(int id, const QRect& rect);
  QLabel* addLabel(const QString& text, const QRect& rect, Qt::Alignment align);
  int screenWidth() const;
  std::vector<QCheckBox*> m_boxes;

 private:
  void arrange(const CCheckMatrixLayout& layout, int contentHeight);
  QWidget* m_content;
  QScrollBar* m_scroll;
  QPushButton *m_ok, *m_cancel, *m_selectAll, *m_clearAll;
  CCheckMatrixLayout m_layout;
};

class CChan_sel : public CCheckMatrixDlg {
  Q_OBJECT
 public:
  CChan_sel(std::vector<std::string> fileNames, TickMatrix& ticks, std::vector<int> channelCounts,
            std::vector<std::uint32_t>* order, bool showOrder, QWidget* parent = nullptr);

 protected:
  CCheckMatrixLayout build() override;
  void storeTicks() override;
  void onSelectAll() override;
  void onClearAll() override;

 private:
  void clicked(int file, int channel, bool ticked);
  void renumber();
  std::vector<std::string> m_names;
  TickMatrix& m_ticks;
  std::vector<int> m_counts;
  std::vector<std::uint32_t>* m_order;
  bool m_showOrder;
};

class CMat_Scan : public CCheckMatrixDlg {
  Q_OBJECT
 public:
  CMat_Scan(TickMatrix& ticks, int rows, int columns, QWidget* parent = nullptr);
  int Separators() const { return m_separators; }

 protected:
  CCheckMatrixLayout build() override;
  void storeTicks() override;

 private:
  TickMatrix& m_ticks;
  int m_rows, m_columns;
  int m_separators = 0;
};

}  // namespace kvgui
