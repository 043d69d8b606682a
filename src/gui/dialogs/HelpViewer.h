#pragma once
// The help viewer for help given as HTML pages: a modeless window with an address box and the
// navigation buttons over a QTextBrowser. It deletes itself when closed and says so with
// `closed`, so that whoever keeps a pointer to it forgets it.
#include <QDialog>
#include <QUrl>

class QLineEdit;
class QTextBrowser;

class CBrowser_ControlDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CBrowser_ControlDlg(QWidget* parent = nullptr);
  ~CBrowser_ControlDlg() override;
  // The address to open; set before the window is shown. It is also the home page.
  void SetUrl(const QString& address);
  // Puts the address into the address box and goes there.
  void Create();

  QTextBrowser* Browser() const { return m_browser; }
  QString Address() const { return m_address; }

  void Navigate(const QString& address);
  void GoBack();
  void GoForward();
  void GoHome();
  void Stop() {}
  void Refresh();
  QString LocationURL() const;

 signals:
  // The window is going: message 0x504 of the frame.
  void closed();

 protected:
  void accept() override;  // "Go..": the dialog stays open
  void reject() override;  // Escape closes the window, which then goes

 private:
  static QUrl ToUrl(const QString& address);
  QLineEdit* m_edit;
  QTextBrowser* m_browser;
  QString m_address;
  QString m_home;
};
