#pragma once
// CGuiDocumentHost: the document host of core over the running application: files open as the
// application opens them, project documents come from its templates by position, and saving
// and closing go through the Qt documents that wrap the core ones.
#include "core/project/DocumentHost.h"

#include <functional>

class CKolvarApp;
class QWidget;
namespace kv {
class UserReport;
}
struct CDamageTrend;
namespace kvgui {
class CIterTrend;
class Document;
}

class CGuiDocumentHost : public CDocumentHost {
 public:
  explicit CGuiDocumentHost(CKolvarApp& app) : m_app(app) {}

  bool OpenDocumentFile(const CFilename& path) override;
  CKolvarDoc* NewProjectDocument(ProjectKind kind) override;
  // The window of a project shows its files and name as soon as it has them.
  bool TakeFileList(CKolvarDoc& doc, std::vector<CInputfileinfo> files) override;
  bool SaveDocument(CKolvarDoc& doc, const CFilename& path) override;
  void CloseDocument(CKolvarDoc& doc) override;
  bool OpenTimePlotWithResult(const CFilename& input, const CFilename& output,
                              const std::vector<CInputfileinfo>& files) override;

  // The core document a window's document wraps; null for documents without one.
  static CKolvarDoc* CoreDocument(kvgui::Document* doc);
  // The window's document that wraps `doc`; null when it is not open.
  kvgui::Document* WindowDocument(const CKolvarDoc& doc) const;

 private:
  CKolvarApp& m_app;
};

// "Start Datenverarbeitung" of every data-document window: the batch over `doc` under a progress
// window owned by `parent`, its results (single-file results, result projects, the combined
// result) shown through the running application. `open`, when given, opens a result file in
// place of the application (a window that keeps count of its result windows).
void RunBatchShowingResults(QWidget* parent, CKolvarDoc& doc, kv::UserReport& report,
                            std::function<bool(const CFilename&)> open = {});

// The trend window of a document's window (made with its first trend, deleted with the window's
// document); null before.
kvgui::CIterTrend* TrendWindowOf(kvgui::Document* doc);
// Fills the trend window of `doc` with the damage of every channel over the counted files and
// shows it.
void ShowDamageTrendOf(kvgui::Document* doc, const CDamageTrend& trend);
