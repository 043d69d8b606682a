/*
 * Creates documents with their view and frame, scores how well a path fits the document type, and
 * builds the type's file filter and menu list. The extension field drives both the scoring and the
 * filter. An opened document is entered in m_documents and leaves it through its own destructor,
 * so the list holds plain pointers to living documents. Opening needs both a document and a view
 * factory; without a frame factory a plain ChildFrame is used.
 */
#include "gui/framework/DocTemplate.h"

#include <QPointer>
#include <QTimer>
#include <QMdiArea>
#include <QStringList>

#include <algorithm>

#include "gui/framework/Application.h"
#include "gui/framework/ChildFrame.h"
#include "gui/framework/Document.h"
#include "gui/framework/MainWindow.h"

namespace kvgui {

DocTemplate::DocTemplate(int resourceId, QString docString, DocFactory doc, ViewFactory view,
                         FrameFactory frame)
    : m_resourceId(resourceId),
      m_docString(std::move(docString)),
      m_docFactory(std::move(doc)),
      m_viewFactory(std::move(view)),
      m_frameFactory(std::move(frame)) {}

DocTemplate::~DocTemplate() {
  // Documents may outlive their template; with the pointer cleared, their destructors no longer
  // call removeDocument on it.
  for (Document* d : m_documents) d->m_template = nullptr;
}

QString DocTemplate::getDocString(int index) const {
  const QStringList fields = m_docString.split('\n');
  if (index < 0 || index >= fields.size()) return {};
  QString s = fields[index];
  if (index == FilterExt) {
    const int semi = s.indexOf(';');
    if (semi >= 0) s.insert(semi + 1, '*');
  }
  return s;
}

DocTemplate::Confidence DocTemplate::matchDocType(const QString& path, Document*& open) const {
  open = nullptr;
  for (Document* d : m_documents)
    if (d->pathName() == path) {
      open = d;
      return YesAlreadyOpen;
    }
  const QString ext = getDocString(FilterExt);
  if (!ext.isEmpty()) {
    const int dot = path.lastIndexOf('.');
    if (dot < 0) return MaybeForeign;
    const QString tail = path.mid(dot);
    const int semi = ext.indexOf(';');
    if (semi >= 0) {
      // The +2 steps over the semicolon and the asterisk that getDocString inserted: in
      // ".JPG;*.GIF" the semicolon is at 4, so the second extension starts at 6 and reads ".GIF".
      const QString first = ext.left(semi), second = ext.mid(semi + 2);
      if (tail.compare(first, Qt::CaseInsensitive) == 0 ||
          tail.compare(second, Qt::CaseInsensitive) == 0)
        return YesAttempt;
    } else if (tail.compare(ext, Qt::CaseInsensitive) == 0) {
      return YesAttempt;
    }
  }
  return MaybeForeign;
}

QString DocTemplate::fileDialogFilter() const {
  const QString name = getDocString(FilterName);
  const QString ext = getDocString(FilterExt);
  if (ext.isEmpty()) return {};
  QStringList patterns;
  for (QString e : ext.split(';')) {
    e.remove('*');
    patterns << "*" + e;
  }
  // A pattern already in the name is cut off before the new one is added: "Pictures (*.JPG)"
  // becomes "Pictures" and then gets the list from the extension field.
  const int paren = name.indexOf('(');
  return (paren > 0 ? name.left(paren).trimmed() : name) + " (" + patterns.join(' ') + ")";
}

Document* DocTemplate::openDocumentFile(const QString& path, bool visible) {
  if (!isAvailable()) return nullptr;
  Document* doc = m_docFactory();
  if (!doc) return nullptr;
  // Template and list entry are set before the document loads, so the delete on failure also takes
  // it out of m_documents through its destructor.
  doc->m_template = this;
  m_documents.push_back(doc);
  const bool ok = path.isEmpty() ? doc->onNewDocument() : doc->onOpenDocument(path);
  if (!ok) {
    delete doc;
    return nullptr;
  }
  if (!path.isEmpty()) doc->setPathName(path);
  else if (doc->title().isEmpty()) doc->setTitle(getDocString(FileNewName).trimmed());

  View* view = m_viewFactory(doc);
  ChildFrame* frame = m_frameFactory ? m_frameFactory() : new ChildFrame;
  frame->setView(view);
  MainWindow* main = Application::instance() ? Application::instance()->mainWindow() : nullptr;
  // The frame joins the MDI area before the first update and before it is placed; placeNewFrame
  // leaves it out when counting open windows.
  if (main) main->mdiArea()->addSubWindow(frame);
  view->onInitialUpdate();
  if (main) main->placeNewFrame(frame);
  if (visible) {
    frame->show();
    if (main) {
      main->mdiArea()->setActiveSubWindow(frame);
      // A dialog or progress window that closes hands the focus back to the window that had
      // it once control is in the event loop again: the new window comes to the front then
      // once more, so that it stays the active one with its menus.
      QTimer::singleShot(0, frame, [main, f = QPointer<ChildFrame>(frame)] {
        if (f && main->mdiArea()) main->mdiArea()->setActiveSubWindow(f);
      });
    }
  }
  return doc;
}

const QList<QMenu*>& DocTemplate::menus(MainWindow& main) {
  // The merge runs at most once, so the menu factory has to be set before the first call. The
  // result stays in a member because MainWindow::showMenus recognises a list by its address.
  if (!m_menusBuilt && m_menuFactory) m_menus = main.mergeMenus(m_menuFactory(main));
  m_menusBuilt = true;
  return m_menus;
}

void DocTemplate::removeDocument(Document* d) {
  m_documents.erase(std::remove(m_documents.begin(), m_documents.end(), d), m_documents.end());
}

}  // namespace kvgui
