#pragma once
// A dialog whose edit fields are bound to the caller's values: the fields are filled when the
// dialog opens and read back in order on OK. The first field that refuses its text shows the
// refusal, takes the focus with its text selected and keeps the dialog open.
#include <functional>
#include <string>
#include <vector>

#include "gui/framework/DialogBase.h"

class QFormLayout;
class QLineEdit;

class CFieldDialog : public kvgui::DialogBase {
  Q_OBJECT
 public:
  CFieldDialog(int resourceId, const QString& caption, QWidget* parent);

 protected:
  // An edit with the control number as its object name, beside `label` (none when empty).
  QLineEdit* AddEdit(int id, const QString& label = {});
  // `show` writes the value into the text when the dialog opens; `take` reads the text and
  // returns "" or the message that refuses it.
  void Bind(QLineEdit* edit, std::function<QString()> show,
            std::function<std::string(const std::string&)> take);
  QFormLayout* form() const { return m_form; }

  bool onInitDialog() override;
  bool onOK() override;

 private:
  struct Binding {
    QLineEdit* edit;
    std::function<QString()> show;
    std::function<std::string(const std::string&)> take;
  };
  QFormLayout* m_form;
  std::vector<Binding> m_bindings;
};

// The validation message of a field, in front of the person.
void ShowFieldMessage(const std::string& message);
