#pragma once
// What a batch run needs of the program around it to show its results: open one result file as
// a document, build and open a project over the per-file results, show the damage trend. The
// application implements it over its document templates; a run without one (a test, the
// command line) shows nothing. GUI-free.
#include <string>
#include <vector>

#include "core/general/Filename.h"

class CKolvarDoc;

// The damage of every counted file of a run, for the trend window.
struct CDamageTrend {
  std::vector<std::string> fileNames;        // one per counted file, in run order
  std::vector<std::string> channelNames;     // index = channel position (0 unused)
  std::vector<std::vector<double>> damages;  // [file][channel position from 1]
  int stepCount = 1;
  std::string title;                         // "Relativer Schädigungswert"
};

class CBatchResultHost {
 public:
  virtual ~CBatchResultHost() = default;
  // Opens a result file (counting result, statistics text, damage file) as a document.
  virtual bool OpenResultDocument(const CFilename& path) = 0;
  // Builds a project over one result per file of `doc` (each record's name with `suffix`
  // inserted and `extension`) in the document's folder and opens it.
  virtual void OpenResultProject(const CKolvarDoc& doc, const std::string& suffix,
                                 const std::string& extension) = 0;
  // Whether a trend window exists to show the damage trend in.
  virtual bool HasTrendWindow() const { return false; }
  virtual void ShowDamageTrend(const CDamageTrend& /*trend*/) {}
};
