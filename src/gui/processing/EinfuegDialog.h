#pragma once
// The point insertion dialog "Datenpunkte Einfuegen": the point count, the method and, for a
// single file, the output name and the ranges to densify (the range dialog). OK fills the
// CEinfueg record; the run is the record's. CSingleEinfueg asks before it overwrites an
// output; CProjektEinfueg shows the output pattern and has no ranges.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "core/processing/Einfueg.h"
#include "gui/framework/DialogBase.h"

namespace kvgui {

class CEinfuegDialog : public DialogBase {
  Q_OBJECT
 public:
  CEinfuegDialog(CEinfueg& command, const QString& title, bool singleFile, QWidget* parent = nullptr);

  // Runs the range dialog over the record's ranges; tests replace it.
  std::function<int(CutList& ranges)> m_defineRanges;

  QLineEdit* outputEdit() const { return m_output; }
  QLineEdit* countEdit() const { return m_count; }
  QRadioButton* everyButton() const { return m_every; }
  QRadioButton* eachButton() const { return m_each; }
  QPushButton* rangesButton() const { return m_ranges; }

 protected:
  bool onInitDialog() override;
  bool onOK() override;

 private:
  void OnDefineRanges();

  CEinfueg& m_cmd;
  bool m_single;
  QLabel* m_title;
  QLabel* m_rate;
  QLineEdit* m_output;
  QLineEdit* m_count;
  QRadioButton* m_every;
  QRadioButton* m_each;
  QPushButton* m_ranges;
};

class CSingleEinfueg : public CEinfuegDialog {
  Q_OBJECT
 public:
  CSingleEinfueg(CEinfueg& command, const QString& title, QWidget* parent = nullptr)
      : CEinfuegDialog(command, title, true, parent) {}
};

class CProjektEinfueg : public CEinfuegDialog {
  Q_OBJECT
 public:
  CProjektEinfueg(CEinfueg& command, const QString& title, QWidget* parent = nullptr)
      : CEinfuegDialog(command, title, false, parent) {}
};

}  // namespace kvgui
