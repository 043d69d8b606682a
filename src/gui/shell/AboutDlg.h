#pragma once
// CAboutDlg "Info zu KOLVAR-Lab": the program's name and version and facts of the machine
// (available memory, user, computer, operating system and processor), a link to the support
// address and a button that opens the issue tracker's page for a new ticket.
#include <QString>
#include <functional>

#include "gui/framework/DialogBase.h"

class QLabel;
class QPushButton;

// The facts the box shows, gathered once when it opens.
struct CAboutFacts {
  QString version;
  QString memory;    // "%lu MByte" of available physical memory
  QString user;      // "-" when it cannot be read
  QString computer;  // "-" when it cannot be read
  QString platform;  // operating system, line break, processor
  static CAboutFacts Gather();
};

// The processor text of the box from an architecture name as QSysInfo gives it and the
// number of processors.
QString ProcessorText(const QString& architecture, int processors);

class CAboutDlg : public kvgui::DialogBase {
  Q_OBJECT
 public:
  explicit CAboutDlg(QWidget* parent = nullptr);

  // The support address and the tracker's page: the profile's "About"/"SupportMail" and
  // "About"/"TicketUrl" (empty until the site sets them: no link, the button disabled).
  static QString SupportAddress();
  static QString TicketUrl();
  // Opens a URL; by default the desktop's browser or mail program (tests replace it).
  std::function<void(const QString&)> openUrl;

  QLabel* Fact(int id) const;
  QPushButton* TicketButton() const { return m_ticket; }

 protected:
  bool onInitDialog() override;

 private:
  QLabel* m_version;
  QLabel* m_memory;
  QLabel* m_user;
  QLabel* m_computer;
  QLabel* m_platform;
  QLabel* m_link;
  QPushButton* m_ticket;
};
