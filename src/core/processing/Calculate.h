#pragma once
// CCalculate: the driver of calculations that visit every file of a document in turn. It owns
// the file loop, opening and closing each input, the progress window, a project-wide log (a
// project of several files with logging on) and one log per input; a derived class supplies
// the calculation through the hooks. A hook's result other than 0 ends the loop after the
// current file; -1 is how a calculation reports a cancel and alone writes the abort line.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/dataio/Inputfile.h"
#include "core/general/Abort.h"
#include "core/general/Filename.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/ReportFile.h"

class CKolvarDoc;
namespace kv {
class ProgressSink;
class UserReport;
}  // namespace kv

class CCalculate {
 public:
  CCalculate(CKolvarDoc& doc, kv::ProgressSink& sink, kv::UserReport& report);
  virtual ~CCalculate();
  CCalculate(const CCalculate&) = delete;
  CCalculate& operator=(const CCalculate&) = delete;

  virtual void Run();
  // Writes the text unchanged into the current file's log; nothing outside a file.
  virtual void WriteLog(std::string_view text);
  virtual void BeginFile();
  virtual void EndFile();
  virtual int Init() { return 0; }
  virtual int CalculateFile() { return 0; }
  virtual int Finish() { return 0; }

  const std::string& Name() const { return m_name; }

 protected:
  // " %d.%m.%y - %H:%M:%S\n" of the current local time.
  static std::string TimeText();
  bool OpenCurrent();
  void CannotOpen();

  std::string m_name = "CCalculate";
  CKolvarDoc& m_doc;
  std::string m_currentName;
  CFilename m_folder;
  const std::vector<CInputfileinfo>& m_files;
  kv::ProgressSink& m_sink;
  kv::UserReport& m_report;
  std::unique_ptr<CAbort> m_progress;   // during Run
  std::unique_ptr<CReportFile> m_projectLog;
  std::unique_ptr<CReportFile> m_fileLog;
  int m_singleFile = 0;
  int m_fileIndex = 0;
  std::unique_ptr<CInputfile> m_input;
  CInputfileinfo m_record;
};
