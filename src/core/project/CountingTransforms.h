#pragma once
// The counting-result transformations: mean-stress sensitivity (every cycle moved to mean 0
// with its amplitude corrected for mean stress) and fewer classes. Both leave the input files
// as they are and write a copy of each beside it, named with a suffix before the extension
// (A.RAI -> A_R_const.RAI, A_class.RAI); the copies then open as a new project or document.
#include <string>
#include <vector>

#include "core/general/Filename.h"

class CDocumentHost;
class CKolvarDoc;
namespace kv {
class ProgressSink;
class UserReport;
}

// "_no", "_sigma_const" or "_R_const" by the mean-stress kind of the first damage record
// (0 none, 1 constant mean stress, 2 constant stress ratio).
std::string MeanStressSuffix(int meanStressKind);
// "<name without extension><suffix>.<extension>".
CFilename TransformedCopyName(const CFilename& fileName, const std::string& suffix);

struct CTransformOutcome {
  std::vector<CFilename> written;  // copies put in place, names in the document's folder
  std::vector<CFilename> plain;    // of those, the ones only copied (no rainflow matrix)
  bool stopped = false;            // the run ended early; no result was opened
};

// Mean-stress sensitivity over every file of the document. The class range of channel k is
// ±1.1 × the largest amplitude of channel k over the document's rainflow results; with the
// kind 0 the copies stay plain copies. A file that cannot be read or holds no rainflow matrix
// keeps a plain copy. The copies open through the host (a new project for a project).
CTransformOutcome ApplyMeanStressSensitivity(CKolvarDoc& doc, CDocumentHost* host,
                                             kv::UserReport& report);

// Fewer classes: every file re-classed into `classes` classes over its own class range. A
// source that cannot be read, holds no rainflow matrix or has no more classes than asked ends
// the run (copies made before stay, nothing opens). `progress` (optional) shows the file
// position in per cent. Opened through the host as the "_class" results.
CTransformOutcome ReduceClassCount(CKolvarDoc& doc, int classes, CDocumentHost* host,
                                   kv::UserReport& report, kv::ProgressSink* progress = nullptr);
