/*
 * Chooses which registered template opens a path and keeps the recent files in step with the
 * user's profile. The constructor publishes the object through g_app, and instance() hands it out
 * until the destructor clears it. loadRecentFiles sets the limit that adding and saving then work
 * to; before that call it is 8.
 */
#include "gui/framework/Application.h"

#include "gui/framework/Document.h"
#include "platform/Format.h"
#include "platform/Profile.h"

namespace kvgui {

namespace {
Application* g_app = nullptr;
constexpr const char* kRecentSection = "Recent File List";
}  // namespace

Application::Application() { g_app = this; }

// The inner loop walks a copy of the list, so it holds even if deleting a document changes the
// template's own list. g_app is cleared last, so instance() still answers while documents are
// being destroyed.
Application::~Application() {
  // Documents still open go before their templates.
  for (auto& t : m_templates)
    for (Document* d : std::vector<Document*>(t->documents())) delete d;
  if (g_app == this) g_app = nullptr;
}

Application* Application::instance() { return g_app; }

DocTemplate* Application::addDocTemplate(std::unique_ptr<DocTemplate> t) {
  m_templates.push_back(std::move(t));
  return m_templates.back().get();
}

DocTemplate* Application::docTemplate(std::size_t position) const {
  return position < m_templates.size() ? m_templates[position].get() : nullptr;
}

Document* Application::openDocumentFile(const QString& path) {
  DocTemplate* best = nullptr;
  int bestConfidence = DocTemplate::NoAttempt;
  for (auto& t : m_templates) {
    Document* open = nullptr;
    const int c = t->matchDocType(path, open);
    if (c == DocTemplate::YesAlreadyOpen) return open;
    // Strictly greater: of templates with equal confidence the one registered first wins, and one
    // that answers NoAttempt is not chosen.
    if (c > bestConfidence) {
      bestConfidence = c;
      best = t.get();
      if (c == DocTemplate::YesAttempt) break;
    }
  }
  return best ? best->openDocumentFile(path) : nullptr;
}

void Application::loadRecentFiles(int maxEntries) {
  m_maxRecent = maxEntries;
  m_recent.clear();
  kv::Profile& p = kv::Profile::user();
  for (int i = 1; i <= maxEntries; ++i) {
    const std::string f = p.getString(kRecentSection, kv::format("File%d", i));
    if (!f.empty()) m_recent << QString::fromStdString(f);
  }
}

void Application::addToRecentFiles(const QString& path) {
  if (path.isEmpty()) return;
  m_recent.removeAll(path);
  m_recent.prepend(path);
  while (m_recent.size() > m_maxRecent) m_recent.removeLast();
  saveRecentFiles();
}

void Application::saveRecentFiles() const {
  kv::Profile& p = kv::Profile::user();
  const kv::Profile::Batch once(p);
  // Runs to the limit rather than the list's size, so stale keys go: with 3 files and a limit of
  // 8, File4 to File8 are removed where present.
  for (int i = 1; i <= m_maxRecent; ++i) {
    const std::string key = kv::format("File%d", i);
    if (i <= m_recent.size())
      p.writeString(kRecentSection, key, m_recent[i - 1].toStdString());
    else if (p.hasKey(kRecentSection, key))
      p.removeKey(kRecentSection, key);
  }
}

std::vector<Document*> Application::documents() const {
  std::vector<Document*> out;
  for (auto& t : m_templates)
    for (Document* d : t->documents()) out.push_back(d);
  return out;
}

}  // namespace kvgui
