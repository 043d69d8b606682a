#pragma once
// The comparison page "Vorauswahl" of the load-mixing window: the project's files channel by
// channel (marks, extremes, minima, maxima, damage, ranges), their scores, the ticked files and
// the extreme-value coverage; and the weights dialog "Bewertungskoeff.".
#include <QWidget>

#include "core/mixing/FileComparison.h"
#include "gui/framework/DialogBase.h"
#include "gui/grid/GridDlg.h"

class CKolvarDoc;
class CAbort;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QScrollBar;

class CFileCompareBewertungSetting : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CFileCompareBewertungSetting(QWidget* parent = nullptr);
  void SetWeights(const std::array<double, 5>& w) { m_weights = w; }
  const std::array<double, 5>& Weights() const { return m_weights; }
  bool onInitDialog() override;
  kvgui::CGridDlg& table() { return m_table; }

 protected:
  bool onOK() override;

 private:
  kvgui::CGridDlg m_table;
  QWidget* m_placeholder;
  std::array<double, 5> m_weights{};
};

class CFileCompareTabDlg : public QWidget {
  Q_OBJECT
 public:
  CFileCompareTabDlg(CKolvarDoc& doc, QWidget* parent = nullptr);

  // Loads the values (comparison file or counting) and builds the table; false when the
  // counting was cancelled or failed.
  bool Create(CAbort* progress);
  bool Cancelled() const { return m_cmp.cancelled; }

  kv::mixing::CFileComparison& comparison() { return m_cmp; }
  void ReadChannelChecks();
  void WriteChannelChecks();
  void FillTable();
  void ShowCoverage();
  // "Werte neu berechnen": false when there is no comparison file.
  bool RecomputeValues();
  // Runs the weights dialog through `run` (a test fills and accepts it).
  void EditWeights(const std::function<int(CFileCompareBewertungSetting&)>& run);

  kvgui::CGridDlg& table() { return m_table; }
  QComboBox* modeBox() const { return m_mode; }
  QCheckBox* colourBox() const { return m_colour; }
  QCheckBox* autoBox() const { return m_auto; }
  QLineEdit* percentEdit() const { return m_percent; }
  QScrollBar* percentBar() const { return m_bar; }
  QPushButton* weightsButton() const { return m_weightsButton; }
  QPushButton* coverageButton() const { return m_coverageButton; }
  QPushButton* recomputeButton() const { return m_recomputeButton; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Names the files the last counting could not count.
  void reportUncounted() const;
  void onGridNotify(int id, int code, CCellID cell, QWidget*);
  void onPercentEdited();
  void setupTable();

  CKolvarDoc& m_doc;
  kv::mixing::CFileComparison m_cmp;
  kvgui::CGridDlg m_table;
  QWidget* m_placeholder;
  QComboBox* m_mode;
  QCheckBox* m_colour;
  QCheckBox* m_auto;
  QLineEdit* m_percent;
  QScrollBar* m_bar;
  QPushButton* m_weightsButton;
  QPushButton* m_recomputeButton;
  QPushButton* m_coverageButton;
  bool m_filling = false;
  bool m_ready = false;
};
