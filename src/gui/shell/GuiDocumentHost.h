#pragma once
// CGuiDocumentHost: the document host of core over the running application: files open as the
// application opens them, project documents come from its templates by position, and saving
// and closing go through the Qt documents that wrap the core ones.
#include "core/documents/DocumentHost.h"

class CKolvarApp;
namespace kvgui {
class Document;
}

class CGuiDocumentHost : public CDocumentHost {
 public:
  explicit CGuiDocumentHost(CKolvarApp& app) : m_app(app) {}

  bool OpenDocumentFile(const CFilename& path) override;
  CKolvarDoc* NewProjectDocument(ProjectKind kind) override;
  bool SaveDocument(CKolvarDoc& doc, const CFilename& path) override;
  void CloseDocument(CKolvarDoc& doc) override;

  // The core document a window's document wraps; null for documents without one.
  static CKolvarDoc* CoreDocument(kvgui::Document* doc);
  // The window's document that wraps `doc`; null when it is not open.
  kvgui::Document* WindowDocument(const CKolvarDoc& doc) const;

 private:
  CKolvarApp& m_app;
};
