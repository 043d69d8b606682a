#pragma once
// CDocumentHost: what core needs of the program that shows documents. The application opens
// files as documents of their type, creates empty project documents from its templates, saves
// and closes them; core drives these steps through this interface and so runs, and is tested,
// without a display.
#include <vector>

#include "core/project/ProjectFile.h"
#include "core/general/Filename.h"
#include "core/general/Inputfileinfo.h"

class CKolvarDoc;

class CDocumentHost {
 public:
  virtual ~CDocumentHost() = default;
  // Opens a file as a document of the type its name and content choose; false when nothing
  // opened.
  virtual bool OpenDocumentFile(const CFilename& path) = 0;
  // A new, empty, visible project document of the kind, owned by the host; null when the
  // program has no document of that kind.
  virtual CKolvarDoc* NewProjectDocument(ProjectKind kind) = 0;
  // Writes the document to `path`, makes that its path and adds it to the recent files.
  virtual bool SaveDocument(CKolvarDoc& doc, const CFilename& path) = 0;
  // Closes the document (without asking; it has been saved).
  virtual void CloseDocument(CKolvarDoc& doc) = 0;
  // Hands a prepared file list to a project document; false when the list is empty or the
  // document takes none. The project documents of this folder are known here; a host with
  // further kinds answers for them.
  virtual bool TakeFileList(CKolvarDoc& doc, std::vector<CInputfileinfo> files);
  // Whether the document is one data file (its results open as that one file).
  virtual bool IsSingleFileDocument(const CKolvarDoc& doc) const;
  // The time plot of a processed file with its result: `input` opened as a time plot that knows
  // the document's `files`, every curve in one strip, `output` added. False when the host shows
  // no time plots (the caller then opens the result as a document) or nothing opened.
  virtual bool OpenTimePlotWithResult(const CFilename& /*input*/, const CFilename& /*output*/,
                                      const std::vector<CInputfileinfo>& /*files*/) {
    return false;
  }
};
