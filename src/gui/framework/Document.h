#pragma once
// Documents and views: a document holds a file's data, its path, title and modified flag; its
// views show it and are told of changes through updateAllViews. Both are command targets: a
// command goes to the active view first, then to its document.
#include <QObject>
#include <QStringList>
#include <QString>
#include <QWidget>

#include <vector>

#include "gui/framework/CommandRouter.h"

namespace kvgui {

class DocTemplate;
class View;
class ChildFrame;

class Document : public QObject, public CommandTarget {
  Q_OBJECT
 public:
  Document();
  ~Document() override;

  const QString& pathName() const { return m_path; }
  // The files the document's windows show: its own, and for a plot of several files every one
  // it lists (a window of a file that is written anew goes stale whichever of its files it is).
  virtual QStringList shownFiles() const { return {m_path}; }
  // Sets the path and the title (the file name); adds it to the recent files when asked.
  virtual void setPathName(const QString& path, bool addToRecent = true);
  const QString& title() const { return m_title; }
  void setTitle(const QString& title);
  bool isModified() const { return m_modified; }
  void setModified(bool modified = true);

  DocTemplate* docTemplate() const { return m_template; }
  const std::vector<View*>& views() const { return m_views; }
  void updateAllViews(View* sender, int hint = 0);

  // The life of a document; false stops the opening or saving.
  virtual bool onNewDocument();
  virtual bool onOpenDocument(const QString& path);
  virtual bool onSaveDocument(const QString& path);
  virtual void deleteContents() {}
  // Asks whether changes are to be saved: Yes saves, No discards, Cancel keeps the document.
  // False when the document is to stay open.
  virtual bool saveModified();
  // Saves under the current path, or asks for one when there is none.
  bool doSave(const QString& path = {});
  // Closes every frame of the document without asking (the caller has asked).
  void closeAllFrames();

 signals:
  void titleChanged(const QString& title);
  void aboutToClose(kvgui::Document* doc);

 private:
  friend class DocTemplate;
  friend class View;
  void addView(View* v);
  void removeView(View* v);

  QString m_path;
  QString m_title;
  bool m_modified = false;
  DocTemplate* m_template = nullptr;
  std::vector<View*> m_views;
};

class View : public QWidget, public CommandTarget {
  Q_OBJECT
 public:
  explicit View(Document* doc, QWidget* parent = nullptr);
  ~View() override;

  Document* document() const { return m_doc; }
  ChildFrame* frame() const;

  virtual void onInitialUpdate() { onUpdate(nullptr, 0); }
  virtual void onUpdate(View* /*sender*/, int /*hint*/) { update(); }
  virtual void onActivateView(bool /*active*/) {}

 private:
  friend class Document;
  Document* m_doc;
};

}  // namespace kvgui
