#pragma once
// The application object of the framework: the last command target of the chain, the owner of
// the document templates in their order of registration, and the recent-file list.
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

#include "gui/framework/CommandRouter.h"
#include "gui/framework/DocTemplate.h"

namespace kvgui {

class MainWindow;

class Application : public CommandTarget {
 public:
  Application();
  ~Application() override;
  static Application* instance();

  // Appends a template; its position in the list stays its number.
  DocTemplate* addDocTemplate(std::unique_ptr<DocTemplate> t);
  DocTemplate* docTemplate(std::size_t position) const;
  std::size_t templateCount() const { return m_templates.size(); }

  MainWindow* mainWindow() const { return m_mainWindow; }
  void setMainWindow(MainWindow* w) { m_mainWindow = w; }

  virtual Document* openDocumentFile(const QString& path);

  // The recent files, newest first, kept in the profile section "Recent File List".
  void loadRecentFiles(int maxEntries);
  void addToRecentFiles(const QString& path);
  const QStringList& recentFiles() const { return m_recent; }
  void saveRecentFiles() const;

  // Every open document of every template.
  std::vector<Document*> documents() const;

 private:
  std::vector<std::unique_ptr<DocTemplate>> m_templates;
  MainWindow* m_mainWindow = nullptr;
  QStringList m_recent;
  int m_maxRecent = 8;
};

}  // namespace kvgui
