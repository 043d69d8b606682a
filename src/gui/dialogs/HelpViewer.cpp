/*
 * Shows local HTML help in a text browser with an address box and navigation buttons. The caller
 * sets the address first and then calls Create, which loads it; typed addresses and the home
 * button go through the same Navigate. The browser's source change writes the address box back, so
 * links and history steps show there too.
 */
#include "gui/dialogs/HelpViewer.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include "gui/framework/QtText.h"

namespace {
using kvgui::text::T;

QPushButton* Button(QWidget* parent, QLayout* l, int id, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(QString::number(id));
  // Without this a focused button would take over Enter; so Enter stays with the one button made
  // the default below.
  b->setAutoDefault(false);
  l->addWidget(b);
  return b;
}
}  // namespace

CBrowser_ControlDlg::CBrowser_ControlDlg(QWidget* parent) : QDialog(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(T("KOLVAR-Lab Hilfe"));
  setModal(false);
  auto* l = new QVBoxLayout(this);
  m_browser = new QTextBrowser(this);
  m_browser->setObjectName("1000");
  m_browser->setOpenLinks(true);
  m_browser->setOpenExternalLinks(false);
  l->addWidget(m_browser, 1);

  auto* nav = new QGroupBox(T("Navigation"), this);
  auto* row = new QHBoxLayout(nav);
  row->addWidget(new QLabel(T("Adresse:"), nav));
  m_edit = new QLineEdit(nav);
  m_edit->setObjectName("1090");
  row->addWidget(m_edit, 1);
  auto* go = Button(nav, row, 1, T("Gehe zu"));
  go->setDefault(true);
  connect(go, &QPushButton::clicked, this, &CBrowser_ControlDlg::accept);
  connect(Button(nav, row, 1004, T("Zurück")), &QPushButton::clicked, this, &CBrowser_ControlDlg::GoBack);
  connect(Button(nav, row, 1005, T("Vorwärts")), &QPushButton::clicked, this, &CBrowser_ControlDlg::GoForward);
  connect(Button(nav, row, 1006, T("Stopp")), &QPushButton::clicked, this, &CBrowser_ControlDlg::Stop);
  connect(Button(nav, row, 1007, T("Aktualisieren")), &QPushButton::clicked, this, &CBrowser_ControlDlg::Refresh);
  connect(Button(nav, row, 1008, T("Startseite")), &QPushButton::clicked, this, &CBrowser_ControlDlg::GoHome);
  l->addWidget(nav);
  auto* status = new QGroupBox(T("Status..."), this);
  auto* sl = new QHBoxLayout(status);
  auto* text = new QLabel(status);
  text->setObjectName("1009");
  sl->addWidget(text);
  l->addWidget(status);
  // When a page is shown the address box shows where the browser is.
  connect(m_browser, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) {
    m_edit->setText(url.isLocalFile() ? url.toLocalFile() : url.toString());
  });
  resize(760, 560);
}

// Emitted here, the signal comes however the window is destroyed, and while its connections still
// exist.
CBrowser_ControlDlg::~CBrowser_ControlDlg() { emit closed(); }

QUrl CBrowser_ControlDlg::ToUrl(const QString& address) {
  const QUrl url(address);
  if (url.scheme().size() > 1) return url;  // "file:", not a drive letter
  return QUrl::fromLocalFile(QFileInfo(address).absoluteFilePath());
}

// Only stores the address. Later entries in the box change m_address but not m_home.
void CBrowser_ControlDlg::SetUrl(const QString& address) {
  m_address = address;
  m_home = address;
}

void CBrowser_ControlDlg::Create() {
  m_edit->setText(m_address);
  Navigate(m_address);
}

void CBrowser_ControlDlg::Navigate(const QString& address) {
  if (address.isEmpty()) return;
  m_browser->setSource(ToUrl(address));
}

// The base accept is not called, since it would close the dialog.
void CBrowser_ControlDlg::accept() {
  m_address = m_edit->text();
  Navigate(m_address);
}

// Hiding alone would keep the object alive. deleteLater waits for the event loop, so handlers
// still running on this window can finish first.
void CBrowser_ControlDlg::reject() {
  hide();
  deleteLater();
}

void CBrowser_ControlDlg::GoBack() { m_browser->backward(); }
void CBrowser_ControlDlg::GoForward() { m_browser->forward(); }
void CBrowser_ControlDlg::GoHome() { Navigate(m_home); }
void CBrowser_ControlDlg::Refresh() { m_browser->reload(); }

QString CBrowser_ControlDlg::LocationURL() const {
  const QUrl url = m_browser->source();
  return url.isLocalFile() ? url.toLocalFile() : url.toString();
}
