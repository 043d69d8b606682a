#pragma once
// Opening the collective project of a mix and running the collectives on it. The program's
// shell says how a project file becomes an open document; without it the project is only written.
#include <functional>
#include <vector>

#include "core/general/Filename.h"

class CKolvarDoc;
class QWidget;

namespace kvmixing {

using DocumentOpener = std::function<CKolvarDoc*(const CFilename& path)>;
void SetCollectiveDocumentOpener(DocumentOpener opener);

// Opens the project, writes the non-zero `factors` into its records in order (as factor F) and
// runs the collectives dialog (mode 1) on it; after OK a short progress "Überprüfe
// Eingabedateien..." is shown.
void RunCollectives(const CFilename& project, const std::vector<unsigned>& factors, QWidget* parent);

}  // namespace kvmixing
