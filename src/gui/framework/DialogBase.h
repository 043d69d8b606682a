#pragma once
// The base of the program's dialogs: a dialog fills a settings record from its controls and
// hands it to a run that lives in core. onInitDialog fills the controls, onOK checks and takes
// them (false keeps the dialog open), onCancel leaves.
#include <QDialog>

class QDialogButtonBox;
class QVBoxLayout;

namespace kvgui {

class DialogBase : public QDialog {
  Q_OBJECT
 public:
  explicit DialogBase(int resourceId, QWidget* parent = nullptr);
  int resourceId() const { return m_resourceId; }
  // Runs the dialog modally: QDialog::Accepted or QDialog::Rejected.
  int doModal();

 protected:
  virtual bool onInitDialog() { return true; }
  virtual bool onOK() { return true; }
  virtual void onCancel() {}
  // The area for the controls above the OK and Cancel buttons.
  QVBoxLayout* body() const { return m_body; }
  QDialogButtonBox* buttons() const { return m_buttons; }

  void accept() override;
  void reject() override;

 private:
  int m_resourceId;
  QVBoxLayout* m_body;
  QDialogButtonBox* m_buttons;
};

}  // namespace kvgui
