#pragma once
// The collective project of a mix: written beside the project, opened as a document of the
// program and evaluated with the collectives dialog. The program's shell says how documents
// are opened and counted; without it the project is only written.
#include <functional>
#include <vector>

#include "core/general/Filename.h"
#include "core/general/Inputfileinfo.h"

class CDocumentHost;
class CKolvarDoc;
class QWidget;

namespace kvmixing {

struct CollectiveHooks {
  // The program's documents, through which the project is written and opened.
  std::function<CDocumentHost*()> host;
  // The counting of a document's files; how many were counted.
  std::function<int(CKolvarDoc& doc)> count;
};
void SetCollectiveHooks(CollectiveHooks hooks);

// Writes the collective project of the listed files with repeats; with `run`, opens it, writes
// the repeat counts into its records as factor F (`repeatsAsFactor`) and runs the collectives
// dialog (mode 1), after OK with a short progress "Überprüfe Eingabedateien...". With
// `countFirst`, a dialog that cannot set itself up (no counting results yet) is followed by
// the counting and, when it counted a file, by the dialog once more. The path written, empty
// when nothing was written.
CFilename MakeCollective(const std::vector<CInputfileinfo>& records, const std::vector<unsigned>& listed,
                         const std::vector<unsigned>& repeats, bool repeatsAsFactor, const CFilename& project,
                         bool countFirst, bool run, QWidget* parent);

}  // namespace kvmixing
