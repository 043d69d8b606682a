#include "gui/dialogs/DialogBases.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <system_error>

#include "gui/framework/Application.h"
#include "gui/framework/MainWindow.h"
#include "gui/framework/RunEdge.h"

namespace {
kvgui::MainWindow* MainFrame() {
  auto* app = kvgui::Application::instance();
  return app ? app->mainWindow() : nullptr;
}

// A window of the MDI area opens inside its free part, the viewport (the docks and bars around
// the area are not part of it): never larger than it, centred in it when asked, else where the
// area put it, moved in as far as needed. False when the area is not shown (its size is not
// yet the one the person will see).
bool placeInFreeArea(QMdiSubWindow* sub, bool centre) {
  QMdiArea* area = sub ? sub->mdiArea() : nullptr;
  if (!area || !area->isVisible()) return false;
  const QSize free = area->viewport()->size();
  const QSize size = sub->size().boundedTo(free);
  sub->resize(size);
  const int x = centre ? (free.width() - size.width()) / 2 : sub->x();
  const int y = centre ? (free.height() - size.height()) / 2 : sub->y();
  sub->move(std::clamp(x, 0, std::max(0, free.width() - size.width())),
            std::clamp(y, 0, std::max(0, free.height() - size.height())));
  return true;
}
}  // namespace

CMDIDialog::CMDIDialog(int resourceId, QWidget* parent) : kvgui::DialogBase(resourceId, parent) {}

void CMDIDialog::CreateAsMDIChild() {
  kvgui::MainWindow* main = MainFrame();
  m_bModeless = true;
  onInitDialog();
  if (main && main->mdiArea()) {
    m_sub = main->mdiArea()->addSubWindow(this);
    m_sub->setAttribute(Qt::WA_DeleteOnClose);
    m_sub->adjustSize();
  }
  if (m_bCenter)
    CenterWindow();
  else
    placeInFreeArea(m_sub, false);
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
  if (placeInFreeArea(m_sub, true)) return;
  kvgui::MainWindow* main = MainFrame();
  QWidget* window = m_sub ? static_cast<QWidget*>(m_sub) : this;
  if (!main) return;
  const QSize client = main->rect().size();
  const QSize own = window->frameGeometry().size();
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

CMultiThreadDialog::~CMultiThreadDialog() { WaitForThread(); }

void CMultiThreadDialog::WaitForThread() {
  if (m_thread.joinable()) m_thread.join();
}

void CMultiThreadDialog::StartThread() {
  if (m_running.load()) return;
  // The previous worker has returned from ThreadProc; collect it before the next begins.
  WaitForThread();
  m_running.store(true);
  try {
    m_thread = std::thread([this] {
      // A failure of the work is told on the GUI thread and ends it as failed (-1).
      int code = -1;
      kvgui::runAtEdge([&] { code = ThreadProc(); });
      m_exitCode.store(code);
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
