#pragma once
// The options sheet of "Extras" -> "Optionen": four pages over the profile section "Setting"
// with OK, Cancel and Apply. The sheet lives as long as the main frame and is run again on each
// command, so the pages' values carry from one opening to the next.
#include <QImage>
#include <QTabWidget>
#include <array>

#include "gui/dialogs/OptionSettings.h"
#include "gui/framework/DialogBase.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CPropertyPage : public QWidget {
  Q_OBJECT
 public:
  CPropertyPage(int resourceId, const QString& caption);
  const QString& Caption() const { return m_caption; }
  int resourceId() const { return m_resourceId; }
  bool IsModified() const { return m_modified; }
  void SetModified(bool modified);

  virtual void LoadSettings() = 0;
  // Writes the values into the controls (each opening, when the page is first shown).
  virtual void OnInitDialog() = 0;
  virtual bool OnApply() = 0;
  virtual void OnCancel() { LoadSettings(); }

 signals:
  void modifiedChanged(bool modified);

 private:
  int m_resourceId;
  QString m_caption;
  bool m_modified = false;
};

class CMailPropertyPage : public CPropertyPage {
  Q_OBJECT
 public:
  CMailPropertyPage();
  void LoadSettings() override;
  void OnInitDialog() override;
  bool OnApply() override;
  CMailSettings m_settings;

 private:
  QLineEdit* m_server;
  QLineEdit* m_port;
};

class CUserPropertyPage : public CPropertyPage {
  Q_OBJECT
 public:
  CUserPropertyPage();
  void LoadSettings() override;
  void OnInitDialog() override;
  bool OnApply() override;
  CUserSettings m_settings;

 private:
  QLineEdit* m_name;
  QLineEdit* m_mail;
};

class CUeberwachungsPropertyPage : public CPropertyPage {
  Q_OBJECT
 public:
  CUeberwachungsPropertyPage();
  void LoadSettings() override;
  void OnInitDialog() override;
  bool OnApply() override;
  CTestBedSettings m_settings;

 private:
  void OnWatchClicked();
  QCheckBox* m_watch;
  QGroupBox* m_group;
  QRadioButton* m_byMail;
  QRadioButton* m_byPhone;
  QLineEdit* m_failMail;
  QLineEdit* m_failTel;
};

// The logo page shows its picture in its own preview; the program's logo changes only when
// the page is applied.
class CGeneralPropertyPage : public CPropertyPage {
  Q_OBJECT
 public:
  CGeneralPropertyPage();
  void LoadSettings() override;
  void OnInitDialog() override;
  bool OnApply() override;
  void OnCancel() override;
  CLogoSettings m_settings;

  // The preview's picture (null without one) and where it is drawn in the preview frame.
  const QImage& PreviewImage() const { return m_logo; }
  LogoRect PreviewRect() const;
  QWidget* PreviewFrame() const { return m_frame; }
  // "Ändern": the picture open dialog; a chosen file goes into the path edit.
  void OnChange();

 private:
  void LoadLogo();
  QLineEdit* m_path;
  QWidget* m_frame;
  QImage m_logo;
};

class CExtPropertySheet : public QDialog {
  Q_OBJECT
 public:
  // `captionId` 57344: the application title. `firstPage` is selected on each opening.
  CExtPropertySheet(int captionId, QWidget* parent, int firstPage = 0);
  int doModal();

  QTabWidget* Tabs() const { return m_tabs; }
  CMailPropertyPage& MailPage() { return m_mail; }
  CUserPropertyPage& UserPage() { return m_user; }
  CUeberwachungsPropertyPage& WatchPage() { return m_watch; }
  CGeneralPropertyPage& LogoPage() { return m_logo; }

  void accept() override;
  void reject() override;
  // Applies every page, shown or not.
  void OnApplyNow();

 private:
  void Visit(int index);
  std::array<CPropertyPage*, 4> pages() { return {&m_mail, &m_user, &m_watch, &m_logo}; }
  CMailPropertyPage m_mail;
  CUserPropertyPage m_user;
  CUeberwachungsPropertyPage m_watch;
  CGeneralPropertyPage m_logo;
  QTabWidget* m_tabs;
  QPushButton* m_apply;
  int m_firstPage;
  std::array<bool, 4> m_shown{};
};
