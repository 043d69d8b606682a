#pragma once
// CReportFile: the analysis log file in which a processing run records what it did.
//
// While logging is off every write is dropped, so a run can hand the same object to all its
// steps whether the user asked for a log or not. Text is written in Windows-1252 with CR LF
// line ends.
#include <cstdint>
#include <string_view>

#include "core/general/Filename.h"
#include "platform/TextFile.h"

namespace kv {
class UserReport;
}

class CReportFile {
 public:
  // A log that replaces an older one is not put on the disk before its rename: it records
  // what a run did, no later run reads it, and the wait for the disk at every run's end took
  // a sixth of counting a channel of 20 million samples. The rename alone still keeps a run
  // that fails to write its log from leaving less than the older log.
  CReportFile() { m_file.setSyncBeforeRename(false); }
  virtual ~CReportFile();
  CReportFile(const CReportFile&) = delete;
  CReportFile& operator=(const CReportFile&) = delete;

  // Creates the log anew (an existing file is truncated) and writes its header when logging
  // is on. A file that cannot be created turns logging off; no message is shown.
  void OpenLog(const CFilename& path, int logging);
  // Opens an existing log for appending further lines (plain text-file use).
  bool OpenAppend(const CFilename& path);
  // Starts a log anew without the header lines; an older log of that name keeps its bytes
  // until Close puts the new one in its place.
  bool OpenReplace(const CFilename& path);

  void StartTimer();
  void WriteText(std::string_view text);
  void WriteLogLine(std::string_view log, std::string_view input, std::string_view output);
  void WriteOpenError(std::string_view name, int input);
  void WriteAnalysisTime(int cancelled);
  // Writes the closing line and the rule and closes the log. False when a log was being written
  // and a write, the flush or its rename into place failed: the log is then not what the run
  // did (an older log keeps its bytes), which the caller must tell, naming Path().
  [[nodiscard]] bool CloseLog(std::string_view text);
  [[nodiscard]] bool Close();

  bool IsLogging() const { return m_logging != 0; }
  bool IsOpen() const { return m_notOpen == 0; }
  const CFilename& Path() const { return m_path; }
  std::int64_t StartTime() const { return m_start; }
  std::int64_t StopTime() const { return m_stop; }

 private:
  bool OpenPlain(const CFilename& path, kv::TextFileWriter::Mode mode);
  int m_notOpen = 1;
  int m_logging = 0;
  std::int64_t m_start = 0;
  std::int64_t m_stop = 0;
  CFilename m_path;
  kv::TextFileWriter m_file;
};

// Closes the log of a run as the run wrote it (Close, no closing lines); a log being written
// whose write, flush or rename failed is told through `report`, naming the file, and gives
// false: the log is then not what the run did (an older one keeps its bytes).
bool CloseRunLog(CReportFile& log, kv::UserReport& report);
