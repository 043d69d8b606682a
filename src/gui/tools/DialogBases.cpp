/*
 * Support for three kinds of window: a dialog that runs either modal or as a child of the main
 * window's MDI area, a dialog that owns a worker thread, and a message box that can close itself.
 * The first keeps one flag that decides which path OK, Cancel and centring take. The second shares
 * its running flag and exit code with the worker through atomics and joins the thread before it
 * starts another or goes away.
 */
#include "gui/tools/DialogBases.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <system_error>

#include "gui/framework/Application.h"
#include "gui/framework/MainWindow.h"

namespace {
kvgui::MainWindow* MainFrame() {
  auto* app = kvgui::Application::instance();
  return app ? app->mainWindow() : nullptr;
}
}  // namespace

CMDIDialog::CMDIDialog(int resourceId, QWidget* parent) : kvgui::DialogBase(resourceId, parent) {}

// The modeless flag is set before onInitDialog, so an accept or reject called from there already
// takes the modeless path. The subwindow must exist before centring, because CenterWindow moves
// the subwindow rather than the dialog inside it.
void CMDIDialog::CreateAsMDIChild() {
  kvgui::MainWindow* main = MainFrame();
  m_bModeless = true;
  onInitDialog();
  if (main && main->mdiArea()) {
    m_sub = main->mdiArea()->addSubWindow(this);
    m_sub->setAttribute(Qt::WA_DeleteOnClose);
    m_sub->adjustSize();
  }
  if (m_bCenter) CenterWindow();
  if (m_sub) m_sub->show();
  show();
  setFocus();
}

void CMDIDialog::CenterWindow(QWidget* alternateOwner) {
  if (!m_bModeless || alternateOwner) {
    QWidget* owner = alternateOwner ? alternateOwner : parentWidget();
    const QRect area = owner ? owner->frameGeometry() : screen()->availableGeometry();
    QRect r = frameGeometry();
    r.moveCenter(area.center());
    move(r.topLeft());
    return;
  }
  kvgui::MainWindow* main = MainFrame();
  QWidget* window = m_sub ? static_cast<QWidget*>(m_sub) : this;
  if (!main) return;
  const QSize client = main->rect().size();
  const QSize own = window->frameGeometry().size();
  // Clamped at 0 so a window larger than the main window keeps its top left corner in view: 1000
  // wide with a 400 wide window gives 300, while 300 wide gives 150 - 200 = -50 and so 0.
  const int x = std::max(0, client.width() / 2 - own.width() / 2);
  const int y = std::max(0, client.height() / 2 - own.height() / 2);
  window->move(x, y);
}

void CMDIDialog::CloseModeless(int result) {
  // Hidden at once, deleted once control has left the dialog's own handlers; the subwindow
  // takes the dialog with it.
  QDialog::done(result);
  if (m_sub)
    m_sub->deleteLater();
  else
    deleteLater();
}

void CMDIDialog::accept() {
  if (!m_bModeless) {
    kvgui::DialogBase::accept();
    return;
  }
  // A false from onOK keeps the modeless dialog open; Cancel below has no such veto.
  if (onOK()) CloseModeless(QDialog::Accepted);
}

void CMDIDialog::reject() {
  if (!m_bModeless) {
    kvgui::DialogBase::reject();
    return;
  }
  onCancel();
  CloseModeless(QDialog::Rejected);
}

CMultiThreadDialog::CMultiThreadDialog(int resourceId, QWidget* parent)
    : kvgui::DialogBase(resourceId, parent) {}

// Destroying a std::thread that is still joinable ends the program, so this blocks until
// ThreadProc has returned.
CMultiThreadDialog::~CMultiThreadDialog() { WaitForThread(); }

void CMultiThreadDialog::WaitForThread() {
  if (m_thread.joinable()) m_thread.join();
}

void CMultiThreadDialog::StartThread() {
  if (m_running.load()) return;
  // The previous worker has returned from ThreadProc; collect it before the next begins.
  WaitForThread();
  // Set before the thread exists: set afterwards, it could overwrite the false of a worker that
  // finished quickly, and every later start would be refused.
  m_running.store(true);
  try {
    m_thread = std::thread([this] {
      // The exit code is stored first, so whoever sees the running flag drop reads the final code.
      m_exitCode.store(ThreadProc());
      m_running.store(false);
    });
    m_bStarted = true;
  } catch (const std::system_error&) {
    m_running.store(false);
    m_bStarted = false;
  }
}

void CMsgBox::ShowMessageBox(const QString& text, const QString& caption, unsigned timeoutMs,
                             unsigned type, bool autoClose) {
  m_caption = caption;
  QMessageBox box(m_parent);
  box.setWindowTitle(caption);
  box.setText(text);
  // The type packs two choices: the high half of the byte picks the icon, the low half the
  // buttons. Unknown values give no icon and a lone OK.
  switch (type & 0xF0) {
    case kMbIconError: box.setIcon(QMessageBox::Critical); break;
    case kMbIconQuestion: box.setIcon(QMessageBox::Question); break;
    case kMbIconWarning: box.setIcon(QMessageBox::Warning); break;
    case kMbIconInformation: box.setIcon(QMessageBox::Information); break;
    default: break;
  }
  switch (type & 0x0F) {
    case kMbOkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case kMbYesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
  }
  // Points to a local object, so it is valid only while exec runs and is cleared right after.
  m_box = &box;
  // The timer belongs to this box: it closes this box only, never another window that
  // happens to carry the same title, and it ends with the box when the person is quicker.
  if (autoClose) {
    auto* timer = new QTimer(&box);
    timer->setObjectName("autoClose");
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, &box, [&box] { box.done(QMessageBox::Cancel); });
    timer->start(static_cast<int>(timeoutMs));
  }
  box.exec();
  m_box = nullptr;
}
