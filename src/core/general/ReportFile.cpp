#include "core/general/ReportFile.h"

#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/SystemInfo.h"
#include "platform/UserReport.h"

// The writer closes itself: the log goes in place, unless a run's exception is on its way, when
// the older log keeps its bytes.
CReportFile::~CReportFile() = default;

void CReportFile::OpenLog(const CFilename& path, int logging) {
  m_logging = logging;
  m_start = m_stop = 0;
  m_path = path;
  if (!m_logging) return;
  // A log that replaces an older one goes in place when it is closed: a run that fails to
  // write it leaves the older log whole.
  if (m_file.open(path.ToPath(), kv::TextFileWriter::Mode::Replace)) {
    m_notOpen = 0;
  } else {
    m_notOpen = 1;
    m_logging = 0;
    return;
  }
  WriteText("Logfile created on:  " + kv::computerName() + " \n");
  WriteText("User              :  " + kv::userName() + " \n");
}

bool CReportFile::OpenAppend(const CFilename& path) { return OpenPlain(path, kv::TextFileWriter::Mode::Append); }

bool CReportFile::OpenReplace(const CFilename& path) { return OpenPlain(path, kv::TextFileWriter::Mode::Replace); }

bool CReportFile::OpenPlain(const CFilename& path, kv::TextFileWriter::Mode mode) {
  m_path = path;
  if (!m_file.open(path.ToPath(), mode)) {
    m_notOpen = 1;
    m_logging = 0;
    return false;
  }
  m_notOpen = 0;
  m_logging = 1;
  return true;
}

void CReportFile::StartTimer() { m_start = kv::clock().now(); }

void CReportFile::WriteText(std::string_view text) {
  if (m_logging) m_file.write(text);
}

void CReportFile::WriteLogLine(std::string_view log, std::string_view input,
                               std::string_view output) {
  WriteText("LOG: " + std::string(log) + " \n");
  WriteText("Input : " + std::string(input) + " \n");
  WriteText("Output: " + std::string(output) + " \n");
}

void CReportFile::WriteOpenError(std::string_view name, int input) {
  WriteText(kv::LoadString(input ? 1609 : 1610) + std::string(name) + "\n");
}

void CReportFile::WriteAnalysisTime(int cancelled) {
  m_stop = kv::clock().now();
  const int duration = static_cast<int>(m_stop - m_start);
  const char* fmt = "%d.%m.%y - %H:%M:%S \n";
  WriteText("Start analysis     : " + kv::formatLocalTime(m_start, fmt));
  WriteText(std::string(cancelled ? "CANCEL  analysis     : " : "Stop  analysis     : ") +
            kv::formatLocalTime(m_stop, fmt));
  WriteText("Duration  analysis : " + kv::format("%i", duration) + " [sec]\n");
}

// The run is over: the log is closed here, so that what it holds is on disk for whoever opens
// it next while this object still lives, and nothing written later lands after the rule.
bool CReportFile::CloseLog(std::string_view text) {
  WriteText("END Analysis " + std::string(text) + " \n");
  WriteText(std::string(52, '=') + "\n");
  return m_logging ? Close() : true;
}

bool CReportFile::Close() {
  const bool ok = m_file.close();
  m_notOpen = 1;
  m_logging = 0;
  return ok;
}

bool CloseRunLog(CReportFile& log, kv::UserReport& report) {
  const bool logging = log.IsLogging();
  const CFilename path = log.Path();
  if (log.Close() || !logging) return true;
  report.show(kv::format(kv::LoadString(39919).c_str(), std::string(path).c_str()), kv::LoadString(35401),
              kv::MsgIcon::Error);
  return false;
}
