#include "gui/mixing/AbmischDialog.h"

#include <QPointer>
#include <map>

#include <QKeyEvent>
#include <QVBoxLayout>

#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "gui/framework/ProgressWindows.h"
#include "gui/framework/QtText.h"
#include "gui/mixing/AbmischTab.h"
#include "gui/mixing/AbmischTabUser.h"
#include "gui/mixing/FileCompareTabDlg.h"
#include "platform/UserReport.h"

using kvgui::text::T;
using namespace kv::mixing;

CAbmischTabCtrl::CAbmischTabCtrl(QWidget* parent) : CKolVarLabTabCtrl(parent) {
  kvgui::SetControlId(this, 1178);
}

CAbmischTabCtrl::~CAbmischTabCtrl() = default;

void CAbmischTabCtrl::InitPages() {
  m_comparison = new CFileCompareTabDlg(*m_doc);
  m_mixing = new CAbmischTab(*m_doc, m_comparison);
  m_user = new CAbmischTab_User(*m_doc, false);
  m_resultsFile = new CAbmischTab_User(*m_doc, true);
  m_user->InitChannelNames();
  m_resultsFile->InitChannelNames();
  m_exchange = std::make_unique<CMixingExchange>(m_comparison->comparison(), m_mixing->model());
  m_exchange->SetUserModel(kUserPage, &m_user->model());
  m_exchange->SetUserModel(kResultsFilePage, &m_resultsFile->model());
}

void CAbmischTabCtrl::CreatePages(void*, int) {
  if (!m_comparison->Create(m_progress)) {
    m_cancelled = true;
    return;
  }
  CFileComparison& cmp = m_comparison->comparison();
  CMixingModel& mix = m_mixing->model();
  mix.SetDamageMatrix(&cmp.Damage());
  mix.SetChannelNames(cmp.channelNames);
  mix.SetChannelUseFlags(&cmp.useFlags);
  mix.SetFileList(cmp.GetSelectedFiles());
  m_mixing->Create();
  m_comparison->WriteChannelChecks();
  m_mixing->WriteChannelChecks();
  m_exchange->SetHooks(kComparisonPage, {[this] { m_comparison->ReadChannelChecks(); },
                                         [this] { m_comparison->WriteChannelChecks(); },
                                         [this] { m_comparison->FillTable(); }});
  m_exchange->SetHooks(kMixingPage, {[this] { m_mixing->ReadChannelChecks(); },
                                     [this] { m_mixing->WriteChannelChecks(); },
                                     [this] {
                                       m_mixing->RefreshTables();
                                       m_mixing->CountLogVersions();
                                     }});
  for (CAbmischTab_User* page : {m_user, m_resultsFile}) {
    page->Create(cmp.GetSelectedFiles());
    m_exchange->SetHooks(page->isResultsFilePage() ? kResultsFilePage : kUserPage,
                         {[page] { page->ReadChannelChecks(); }, {}, [page] { page->RefreshTables(); }});
  }
  addTab(m_comparison, T("Vorauswahl"));
  addTab(m_mixing, T("Strecken Abmischung"));
  addTab(m_user, T("Anwender Eingabe"));
  addTab(m_resultsFile, T("Abmischung KOLVAR-Lab"));
  setCurrentIndex(0);
  m_created = true;
  connect(this, &QTabWidget::currentChanged, this, [this] { UpdatePages(); });
}

void CAbmischTabCtrl::UpdatePages() {
  if (!m_created) return;
  const int next = currentIndex();
  if (next == m_exchange->Current()) return;
  // The mixing page's check row is rebuilt with its list, so its flags go over first.
  m_exchange->SwitchTo(next);
  if (next == kMixingPage) m_mixing->WriteChannelChecks();
}

CAbmischDialog::CAbmischDialog(CKolvarDoc& doc, QWidget* parent) : QDialog(parent), m_doc(doc) {
  setObjectName("382");
  setWindowTitle(T("Strecken Abmischung"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  // A dialog-type window stays in front of the window it belongs to, also when a message box
  // of the main window has been shown; it keeps its minimise and maximise buttons.
  setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  m_tabs = new CAbmischTabCtrl(this);
  auto* box = new QVBoxLayout(this);
  box->addWidget(m_tabs);
  setMinimumSize(1120, 470);
}

void CAbmischDialog::showEvent(QShowEvent* event) {
  // At least 1120 x 470, and as large as the pages' rows ask once their captions are in the
  // program's language (a longer translation of a row's buttons is not cut).
  setMinimumSize(QSize(1120, 470).expandedTo(layout()->totalMinimumSize()));
  QDialog::showEvent(event);
}

bool CAbmischDialog::OnInitDialog(CAbort* progress) {
  m_tabs->Setup(m_doc, progress);
  m_tabs->InitPages();
  m_tabs->CreatePages(nullptr, 0);
  if (m_tabs->ComparisonCancelled()) {
    m_closeAtOnce = true;
    return false;
  }
  // The first switch: nothing to collect, the comparison gets an empty file list.
  m_tabs->UpdatePages();
  return true;
}

void CAbmischDialog::keyPressEvent(QKeyEvent* event) {
  if (!SwallowEnterEscape(event)) QDialog::keyPressEvent(event);
}

namespace {
// The open window of each project: a second command brings it to the front instead of counting
// the project into a second window. Emptied by the window's own deletion.
std::map<const CKolvarDoc*, QPointer<CAbmischDialog>>& openWindows() {
  static std::map<const CKolvarDoc*, QPointer<CAbmischDialog>> windows;
  return windows;
}
}  // namespace

CAbmischDialog* OpenMixingWindow(const CKolvarDoc& doc) {
  auto& windows = openWindows();
  const auto it = windows.find(&doc);
  if (it == windows.end()) return nullptr;
  // A closed window is on its way to deletion.
  if (!it->second || !it->second->isVisible()) {
    windows.erase(it);
    return nullptr;
  }
  return it->second.data();
}

CAbmischDialog* RunMixingCommand(CKolvarDoc& doc, QWidget* parent) {
  if (CAbmischDialog* open = OpenMixingWindow(doc)) {
    open->showNormal();
    open->raise();
    open->activateWindow();
    return open;
  }
  const std::size_t channels = doc.m_channels.empty() ? 0 : doc.m_channels.size() - 1;
  if (channels > 2000) {
    kv::userReport().show(T("Es sind maximal 2000 Kanäle für das Abmischungstool zugelassen").toStdString(),
                          T("Fehler! ").toStdString(), kv::MsgIcon::Error);
    return nullptr;
  }
  auto* dialog = new CAbmischDialog(doc, parent);
  bool ok = false;
  {
    kvgui::AbortWindow window(parent);
    window.show();
    CAbort progress(window, kv::userReport());
    ok = dialog->OnInitDialog(&progress);
  }
  if (!ok) {
    dialog->close();  // deletes itself
    return nullptr;
  }
  openWindows()[&doc] = dialog;
  dialog->show();
  return dialog;
}
