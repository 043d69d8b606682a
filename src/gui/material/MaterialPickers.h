#pragma once
// The small pickers of the material database: the kind and number of a new data set, and the
// coded values (loading kind, S-N model type, material class) chosen from radio buttons.
#include <map>
#include <vector>

#include "core/material/MaterialCodes.h"
#include "gui/framework/DialogBase.h"

class QLineEdit;
class QRadioButton;

// Dialog 144 "Datensatz hinzufügen".
class CAddDatensatz : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CAddDatensatz(QWidget* parent = nullptr);
  QWidget* Control(int id) const;
  bool onInitDialog() override;

  // In: the sets of each kind the file holds. Out after OK: the kind (201, 218, 223, or 0 when no
  // kind was checked) and the number typed for it, unchecked.
  int titleCount = 0, strengthCount = 0, snSetCount = 0;
  int kind = 0, number = 0;

 protected:
  bool onOK() override;

 private:
  std::map<int, QWidget*> m_widgets;
};

// A picker of one coded value. The code is read after the picker has closed, by OK or by Cancel;
// Cancel restores the code it opened with.
class CCodePicker : public kvgui::DialogBase {
  Q_OBJECT
 public:
  CCodePicker(int resourceId, const char* title, const std::vector<MaterialCode>& codes,
              QWidget* parent);
  QWidget* Control(int id) const;
  bool onInitDialog() override;

  int code = 0;

 protected:
  void onCancel() override;
  virtual void checkCode();  // checks the button of the code
  QRadioButton* buttonOf(int code) const;

  const std::vector<MaterialCode>& m_codes;
  std::map<int, QWidget*> m_widgets;
  int m_codeAtOpening = 0;
};

// Dialog 272 "Beanspruchungsart auswählen".
class CDialogBeanspruchungsart : public CCodePicker {
  Q_OBJECT
 public:
  explicit CDialogBeanspruchungsart(QWidget* parent = nullptr);
};

// Dialog 142 "Typ-Code auswählen".
class CDialogTypCode : public CCodePicker {
  Q_OBJECT
 public:
  explicit CDialogTypCode(QWidget* parent = nullptr);
};

// Dialog 273 "Werkstoffklasse auswählen": a code without a button of its own is typed into the
// field beside "andere Kennzahl:".
class CDialogWerkstoffklasse : public CCodePicker {
  Q_OBJECT
 public:
  explicit CDialogWerkstoffklasse(QWidget* parent = nullptr);

 protected:
  void checkCode() override;

 private:
  void takeOtherCode();
  QRadioButton* m_other;
  QLineEdit* m_otherCode;
};
