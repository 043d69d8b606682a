/*
 * Hosts one view in an MDI window that follows its document's title, and closes the document along
 * with its last view.
 */
#include "gui/framework/ChildFrame.h"

#include <QCloseEvent>

#include "gui/framework/Document.h"

namespace kvgui {

ChildFrame::ChildFrame(QWidget* parent) : QMdiSubWindow(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
}

void ChildFrame::setView(View* view) {
  m_view = view;
  setWidget(view);
  if (Document* d = view->document()) {
    setWindowTitle(d->title());
    connect(d, &Document::titleChanged, this, [this](const QString& t) { setWindowTitle(t); });
  }
}

void ChildFrame::closeWithoutAsking() {
  m_asked = true;
  close();
}

void ChildFrame::closeEvent(QCloseEvent* e) {
  Document* d = m_view ? m_view->document() : nullptr;
  // Asks about unsaved changes just for the last view, and not after closeWithoutAsking; a refusal
  // keeps the window open.
  if (d && !m_asked && d->views().size() == 1 && !d->saveModified()) {
    e->ignore();
    return;
  }
  if (d && d->views().size() == 1) {
    emit d->aboutToClose(d);
    // The view leaves the document before the document is deleted.
    m_view->setParent(nullptr);
    delete m_view.data();
    // Deferred to the event loop, so the document outlives this handler.
    d->deleteLater();
  }
  QMdiSubWindow::closeEvent(e);
}

}  // namespace kvgui
