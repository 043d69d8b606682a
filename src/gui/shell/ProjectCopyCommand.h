#pragma once
// Copying and moving a project from its window ("Kopieren...", "Verschieben..."), for the
// time-data and the counting-result projects alike: the target folder chosen (and made when
// asked), the project saved, its files copied, the copy opened with the project's template and
// the source closed; a move then deletes the sources whose copies were verified.
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "core/project/ProjectCopy.h"

class CKolvarDoc;
class QWidget;
namespace kvgui {
class Document;
}

struct CProjectCopyCommand {
  kvgui::Document* document = nullptr;  // the project's window document
  CKolvarDoc* data = nullptr;           // its data
  int templateIndex = 0;                // the template the copy opens with
  ComponentLister components;           // the further files of a record that go with it
  std::function<QString()> chooseTarget;  // in place of the folder browser (tests); empty: cancel
  QWidget* parent = nullptr;
};

// The copy: 1 when it was made and opened, with the sources whose copies were verified in
// `copied` when given; 0 when the person gave up or nothing usable was copied.
int CopyProjectFromWindow(const CProjectCopyCommand& command, std::vector<std::string>* copied);
// The copy or move as the commands run it: on success the source document is closed, and a
// move deletes the copied sources.
void CopyOrMoveProjectAndClose(const CProjectCopyCommand& command, bool move);
