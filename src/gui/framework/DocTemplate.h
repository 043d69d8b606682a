#pragma once
// A document type: a resource number (the menu and toolbar of the kind), a description string
// (newline-separated: window title, document name, new-file name, filter name, filter
// extension, type identifier, type name), and the factories of its document, view and frame.
// A template whose document class comes later has no factories yet: it still claims its
// extension, and opening such a file says that this type cannot be opened yet.
#include <QList>
#include <QString>

class QMenu;

#include <functional>
#include <vector>

namespace kvgui {

class Document;
class View;
class ChildFrame;
class MainWindow;

class DocTemplate {
 public:
  enum Confidence { NoAttempt = 0, MaybeForeign = 3, YesAttempt = 4, YesAlreadyOpen = 5 };
  enum DocStringIndex {
    WindowTitle = 0, DocName, FileNewName, FilterName, FilterExt, RegFileTypeId, RegFileTypeName
  };
  using DocFactory = std::function<Document*()>;
  using ViewFactory = std::function<View*(Document*)>;
  using FrameFactory = std::function<ChildFrame*()>;
  // The menu of the document kind: its own popups, built once for a main window, which merges
  // them with its own (MainWindow::mergeMenus).
  using MenuFactory = std::function<QList<QMenu*>(MainWindow&)>;

  DocTemplate(int resourceId, QString docString, DocFactory doc = {}, ViewFactory view = {},
              FrameFactory frame = {});
  virtual ~DocTemplate();

  int resourceId() const { return m_resourceId; }
  void setMenuFactory(MenuFactory f) { m_menuFactory = std::move(f); }
  // The popups of this kind's menu bar, merged with the main window's; empty when the kind
  // shows the main window's own menu.
  const QList<QMenu*>& menus(MainWindow& main);
  bool isAvailable() const { return bool(m_docFactory) && bool(m_viewFactory); }

  // One field of the description string; a filter extension with two extensions
  // (".JPG;.GIF") comes back as ".JPG;*.GIF", ready for a file filter.
  virtual QString getDocString(int index) const;
  // 5 when the path is open in a document of this template (exact comparison), 4 when its
  // extension is this template's, 3 otherwise.
  virtual Confidence matchDocType(const QString& path, Document*& open) const;
  // "Filter name (*.EXT)" -> a filter for file dialogs; empty without extension.
  QString fileDialogFilter() const;

  // Opens a file (an empty path makes a new document) in a new frame; null on failure.
  Document* openDocumentFile(const QString& path, bool visible = true);
  const std::vector<Document*>& documents() const { return m_documents; }

 private:
  friend class Document;
  void removeDocument(Document* d);

  int m_resourceId;
  QString m_docString;
  DocFactory m_docFactory;
  ViewFactory m_viewFactory;
  FrameFactory m_frameFactory;
  MenuFactory m_menuFactory;
  QList<QMenu*> m_menus;
  bool m_menusBuilt = false;
  std::vector<Document*> m_documents;
};

}  // namespace kvgui
