#pragma once
// The tabbed document: one MDI child with three tabs, "Project", "Flextest" and "ScrollView".
// It has no file of its own. A project view needs a project document, which this is not, so
// the "Project" tab says that no project is attached instead of showing a project view.
#include <QTabWidget>
#include <QWidget>

#include "gui/framework/Document.h"

class CTabbedViewDoc : public kvgui::Document {
  Q_OBJECT
 public:
  bool onOpenDocument(const QString&) override { return true; }
  bool onSaveDocument(const QString&) override { return true; }
};

// The placeholder view of the third tab: a 1000 by 1000 area that scrolls.
class CView4 : public QWidget {
  Q_OBJECT
 public:
  explicit CView4(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;
};

class CTabbedViewView : public kvgui::View {
  Q_OBJECT
 public:
  explicit CTabbedViewView(kvgui::Document* doc);
  QTabWidget* Tabs() const { return m_tabs; }

 protected:
  void contextMenuEvent(QContextMenuEvent* e) override;

 private:
  QTabWidget* m_tabs;
};
