#pragma once
// Opening the collective project of a mix and running the collectives on it. The program's
// shell says how a project file becomes an open document; without it the project is only written.
#include <functional>
#include <vector>

#include "core/general/Filename.h"

class CKolvarDoc;
class QWidget;

namespace kvmixing {

struct CollectiveHooks {
  // The project file opened as a document of the program (none when it cannot be).
  std::function<CKolvarDoc*(const CFilename& path)> open;
  // The counting of a document's files; how many were counted.
  std::function<int(CKolvarDoc& doc)> count;
};
void SetCollectiveHooks(CollectiveHooks hooks);

// Opens the project, writes the non-zero `factors` into its records in order (as factor F) and
// runs the collectives dialog (mode 1) on it; after OK a short progress "Überprüfe
// Eingabedateien..." is shown. With `countFirst`, a dialog that cannot set itself up (the files
// have no counting results yet) is followed by the counting and, when it counted a file, by the
// dialog once more.
void RunCollectives(const CFilename& project, const std::vector<unsigned>& factors, bool countFirst, QWidget* parent);

}  // namespace kvmixing
