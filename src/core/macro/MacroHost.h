#pragma once
// CMacroHost: what the macro steps show or hand to the windows while they are configured or run.
// The macro windows implement it over the real dialogs; tests script it.
#include <string>

class CBatchResultHost;
class CFiltersi;
class CKolvarDoc;
class CMacroTimePlotToWord;

namespace kv {
class ProgressSink;
class UserReport;
}  // namespace kv

class CMacroHost {
 public:
  virtual ~CMacroHost() = default;

  // An open-file dialog with a filter text ("text|pattern|...|"), a default extension and
  // `path` as the initial name; on OK `path` is the chosen file. False when cancelled.
  virtual bool ChooseOpenFile(const std::string& filter, const std::string& defaultExtension,
                              std::string& path) = 0;
  // The filter settings dialog over `filter` (its block size and records preset); true on OK.
  virtual bool EditFilterSettings(CFiltersi& filter) = 0;
  // The filter dialog preset from a filter file and a range file, with the filter run over the
  // document's files when the user confirms it. True when the filter ran.
  virtual bool RunFilterDialog(CKolvarDoc& doc, const std::string& filterFile,
                               const std::string& rangeFile) = 0;
  // Opens the time plot the step names and writes its Word report.
  virtual void TimePlotToWord(CKolvarDoc& doc, const CMacroTimePlotToWord& step) = 0;

  virtual kv::ProgressSink& Progress() = 0;
  virtual kv::UserReport& Report() = 0;
  // Where the batch analysis shows its results; none shows nothing.
  virtual CBatchResultHost* ResultHost() { return nullptr; }
};
