/*
 * Collects facts about the machine as texts and shows them in the About box. The constructor only
 * creates empty labels and connects the link and the ticket button; onInitDialog calls
 * CAboutFacts::Gather and fills them in. Support address and ticket page come from the user
 * profile, and both are opened through the replaceable openUrl.
 */
#include "gui/shell/AboutDlg.h"

#include <sys/sysinfo.h>

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QThread>
#include <QUrl>

#include "core/general/Globals.h"
#include "gui/framework/QtText.h"
#include "gui/grid/GridDlg.h"
#include "gui/shell/KolvarApp.h"
#include "platform/Profile.h"
#include "platform/SystemInfo.h"

namespace {

QString OrDash(const std::string& s) { return s.empty() ? QString("-") : QString::fromStdString(s); }

// The control id is what Fact later searches for, and the text can be marked with the mouse for
// copying.
QLabel* MakeFact(QWidget* parent, int id) {
  auto* l = new QLabel(parent);
  kvgui::SetControlId(l, id);
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return l;
}

}  // namespace

// Compares in lower case, and by prefix for the mips, power and arm families: "arm64" with 8
// processors gives "ARM  No.Proc. 8 ". A name that matches no case, such as "riscv64", gives
// "Unknown".
QString ProcessorText(const QString& architecture, int processors) {
  const QString a = architecture.toLower();
  if (a == "i386" || a == "x86") return kvgui::text::T("Intel %1  No.Proc. %2 ").arg(586).arg(processors);
  if (a == "x86_64") return kvgui::text::T("AMD64  No.Proc. %1 ").arg(processors);
  if (a == "ia64") return "IA64";
  if (a.startsWith("mips")) return "MIPS";
  if (a.startsWith("power")) return "PPC";
  if (a == "alpha") return "Alpha";
  if (a.startsWith("arm")) return kvgui::text::T("ARM  No.Proc. %1 ").arg(processors);
  return "Unknown";
}

CAboutFacts CAboutFacts::Gather() {
  CAboutFacts f;
  f.version = QString::fromStdString(g_strVersion);
  struct sysinfo info {};
  unsigned long mib = 0;
  // freeram counts blocks of mem_unit bytes. It is widened before the multiplication so that the
  // byte count does not overflow a 32-bit long; the shift by 20 turns bytes into MiB. 2097152
  // blocks of 4096 bytes give 8192. If the call fails, 0 is shown.
  if (::sysinfo(&info) == 0)
    mib = static_cast<unsigned long>((static_cast<unsigned long long>(info.freeram) * info.mem_unit) >> 20);
  f.memory = kvgui::text::T("%1 MByte").arg(mib);
  f.user = OrDash(kv::userName());
  f.computer = OrDash(kv::computerName());
  QString os = QSysInfo::prettyProductName();
  if (!QSysInfo::kernelVersion().isEmpty()) os += kvgui::text::T(" (Kernel %1)").arg(QSysInfo::kernelVersion());
  // Only the system name is cut to 255 characters; the processor line is added afterwards and so
  // stays whole.
  f.platform = os.left(255) + "\n" +
               ProcessorText(QSysInfo::currentCpuArchitecture(), QThread::idealThreadCount());
  return f;
}

QString CAboutDlg::SupportAddress() {
  return QString::fromStdString(kv::Profile::user().getString("About", "SupportMail", ""));
}

QString CAboutDlg::TicketUrl() {
  return QString::fromStdString(
      kv::Profile::user().getString("About", "TicketUrl", ""));
}

CAboutDlg::CAboutDlg(QWidget* parent) : kvgui::DialogBase(100, parent) {
  setWindowTitle(tr("Info zu KOLVAR-Lab"));
  auto* form = new QFormLayout;
  m_version = MakeFact(this, 160);
  form->addRow(tr("KOLVAR-Lab Vers."), m_version);
  m_memory = MakeFact(this, 156);
  form->addRow(tr("Arbeitsspeicher:"), m_memory);
  m_user = MakeFact(this, 157);
  form->addRow(tr("Benutzer:"), m_user);
  m_computer = MakeFact(this, 158);
  form->addRow(tr("Rechnername:"), m_computer);
  m_platform = MakeFact(this, 159);
  form->addRow(tr("Plattform:"), m_platform);
  body()->addLayout(form);
  m_link = new QLabel(this);
  kvgui::SetControlId(m_link, 639);
  m_link->setTextFormat(Qt::RichText);
  body()->addWidget(m_link);
  m_ticket = kvgui::MakeDialogButton(this, 194, tr("Ticket erstellen"));
  buttons()->addButton(m_ticket, QDialogButtonBox::ActionRole);
  if (QPushButton* cancel = buttons()->button(QDialogButtonBox::Cancel)) cancel->hide();
  openUrl = [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); };
  // The lambda looks up openUrl at the moment of the click, so a function assigned after
  // construction is the one used.
  connect(m_link, &QLabel::linkActivated, this, [this](const QString& url) { openUrl(url); });
  connect(m_ticket, &QPushButton::clicked, this, [this] { openUrl(TicketUrl()); });
}

// Returns the first label below the dialog with this control id, or nullptr, which callers have to
// expect for an unknown id.
QLabel* CAboutDlg::Fact(int id) const {
  for (QLabel* l : findChildren<QLabel*>())
    if (kvgui::ControlIdOf(l) == id) return l;
  return nullptr;
}

bool CAboutDlg::onInitDialog() {
  const CAboutFacts f = CAboutFacts::Gather();
  m_version->setText(f.version);
  m_memory->setText(f.memory);
  m_user->setText(f.user);
  m_platform->setText(f.platform);
  m_computer->setText(f.computer);
  // The addresses belong to the site that runs the program; without them there is no link.
  const QString mail = SupportAddress();
  // The label is rich text, so the address is escaped to keep characters like & or < from being
  // read as markup.
  m_link->setText(mail.isEmpty() ? QString("-")
                                 : QString("<a href=\"mailto:%1\">%1</a>").arg(mail.toHtmlEscaped()));
  m_ticket->setEnabled(!TicketUrl().isEmpty());
  return true;
}
