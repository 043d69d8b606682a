#pragma once
// What a batch run needs of the program around it to show its results: open one result file as
// a document, build and open a project over the per-file results, show the damage trend. The
// application implements it over its document templates; a run without one (a test, the
// command line) shows nothing. GUI-free.
#include <string>
#include <vector>

#include <functional>

#include "core/project/ProjectFile.h"
#include "core/general/Filename.h"

class CDocumentHost;
class CKolvarDoc;
namespace kv {
class UserReport;
}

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
  // Builds a project over the per-file results of `doc` that the run wrote (`results`, full
  // paths in file-list order; the outputs of `suffix` and `extension`) in the document's folder
  // and opens it.
  virtual void OpenResultProject(CKolvarDoc& doc, const std::string& suffix,
                                 const std::string& extension,
                                 const std::vector<std::string>& results) = 0;
  // Whether a trend window exists to show the damage trend in.
  virtual bool HasTrendWindow() const { return false; }
  virtual void ShowDamageTrend(const CDamageTrend& /*trend*/) {}
};

// The results of a run shown through the program's document host: result files open as its
// documents (or through `open` when given, for a window that keeps count of what it opened),
// result projects are built over the written results and opened. No trend window.
class CHostedBatchResults : public CBatchResultHost {
 public:
  using OpenFn = std::function<bool(const CFilename&)>;
  CHostedBatchResults(CDocumentHost& host, kv::UserReport& report, OpenFn open = {});
  bool OpenResultDocument(const CFilename& path) override;
  void OpenResultProject(CKolvarDoc& doc, const std::string& suffix, const std::string& extension,
                         const std::vector<std::string>& results) override;
  // For tests: the probe the result projects sniff their files with.
  void SetFileProbe(FileProbe probe) { m_probe = std::move(probe); }

 private:
  CDocumentHost& m_host;
  kv::UserReport& m_report;
  OpenFn m_open;
  FileProbe m_probe;
};
