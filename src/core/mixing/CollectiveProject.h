#pragma once
// The collective project of a mix: a project of its own over the listed files with repeats, in
// the project's folder, on which the collectives are then evaluated.
#include <string>
#include <vector>

#include "core/general/Filename.h"
#include "core/general/Inputfileinfo.h"

class CDocumentHost;
class CKolvarDoc;

namespace kv {
class UserReport;
}

namespace kv::mixing {

// The repeat count a table cell shows: its leading decimal integer, 0 when there is none.
unsigned LeadingCount(const std::string& text);

// The records of the listed files whose repeat count is not 0, in list order; with
// `repeatsAsFactor` each one's factor F becomes its repeat count.
std::vector<CInputfileinfo> CollectiveRecords(const std::vector<CInputfileinfo>& records,
                                              const std::vector<unsigned>& listed,
                                              const std::vector<unsigned>& repeats, bool repeatsAsFactor);

// Writes the collective project (CollectiveProjectName of `project`) through OpenProject of
// the host, which opens it as a document where it can (`opened`, null otherwise). A project of
// that name is replaced only on Yes to "Altes Projekt %s überschreiben?". The path written,
// empty when no file has repeats or nothing was written.
CFilename WriteCollectiveProject(const std::vector<CInputfileinfo>& records, const std::vector<unsigned>& listed,
                                 const std::vector<unsigned>& repeats, bool repeatsAsFactor,
                                 const CFilename& project, CDocumentHost& host, kv::UserReport& report,
                                 CKolvarDoc** opened = nullptr);

}  // namespace kv::mixing
