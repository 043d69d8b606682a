/*
 * Keeps a document and its views linked in both directions and carries out the document's saving,
 * closing and change notices. A view enters itself in the document's list when constructed and
 * leaves it when destroyed. Whichever of the two goes first clears the other's link, so neither
 * follows a dead pointer. Saving runs from saveModified to doSave and on to the virtual
 * onSaveDocument, and a false from any step travels back to the caller.
 */
#include "gui/framework/Document.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>

#include "gui/framework/Application.h"
#include "gui/framework/ChildFrame.h"
#include "gui/framework/DocTemplate.h"
#include "platform/UserReport.h"

namespace kvgui {

Document::Document() = default;

Document::~Document() {
  if (m_template) m_template->removeDocument(this);
  // The views are not deleted here; a null m_doc makes their destructors skip removeView.
  for (View* v : m_views) v->m_doc = nullptr;
}

void Document::setPathName(const QString& path, bool addToRecent) {
  m_path = path;
  // The path is already stored when titleChanged goes out, so a receiver can read the new
  // pathName.
  setTitle(QFileInfo(path).fileName());
  if (addToRecent && Application::instance()) Application::instance()->addToRecentFiles(path);
}

void Document::setTitle(const QString& title) {
  m_title = title;
  emit titleChanged(title);
}

void Document::setModified(bool modified) { m_modified = modified; }

void Document::updateAllViews(View* sender, int hint) {
  // A null sender matches no view, so all of them are updated.
  for (View* v : m_views)
    if (v != sender) v->onUpdate(sender, hint);
}

bool Document::onNewDocument() {
  deleteContents();
  m_path.clear();
  setModified(false);
  return true;
}

bool Document::onOpenDocument(const QString&) {
  deleteContents();
  setModified(false);
  return true;
}

bool Document::onSaveDocument(const QString&) {
  setModified(false);
  return true;
}

bool Document::saveModified() {
  if (!isModified()) return true;
  QString name = m_title.isEmpty() ? QFileInfo(m_path).fileName() : m_title;
  const std::string text =
      QCoreApplication::translate("kolvar", "Änderungen in %1 speichern?").arg(name).toStdString();
  const kv::MsgAnswer a =
      kv::userReport().show(text, "KOLVAR-Lab", kv::MsgIcon::Warning, kv::MsgButtons::YesNoCancel);
  if (a == kv::MsgAnswer::Cancel) return false;
  if (a == kv::MsgAnswer::No) return true;
  // A cancelled file dialog or a failed save gives false here too, which keeps the document open
  // with its changes.
  return doSave();
}

bool Document::doSave(const QString& path) {
  QString target = path.isEmpty() ? m_path : path;
  if (target.isEmpty()) {
    QString filter;
    if (m_template) filter = m_template->fileDialogFilter();
    target = QFileDialog::getSaveFileName(views().empty() ? nullptr : views().front(), {},
                                          m_title, filter);
    if (target.isEmpty()) return false;
  }
  if (!onSaveDocument(target)) return false;
  // The path changes only after the save succeeded; a failed save under a new name leaves the old
  // path and title in place.
  setPathName(target);
  return true;
}

void Document::closeAllFrames() {
  // Frames are collected first: closing one removes its view from the list.
  std::vector<ChildFrame*> frames;
  for (View* v : m_views)
    if (ChildFrame* f = v->frame()) frames.push_back(f);
  for (ChildFrame* f : frames) f->closeWithoutAsking();
}

void Document::addView(View* v) { m_views.push_back(v); }

void Document::removeView(View* v) {
  m_views.erase(std::remove(m_views.begin(), m_views.end(), v), m_views.end());
}

View::View(Document* doc, QWidget* parent) : QWidget(parent), m_doc(doc) {
  if (m_doc) m_doc->addView(this);
}

View::~View() {
  if (m_doc) m_doc->removeView(this);
}

ChildFrame* View::frame() const {
  // The frame need not be the direct parent, so the search climbs until it meets a ChildFrame; it
  // gives null for a view not yet put into one.
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* f = qobject_cast<ChildFrame*>(w)) return f;
  return nullptr;
}

}  // namespace kvgui
