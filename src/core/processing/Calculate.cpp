#include "core/processing/Calculate.h"

#include "core/dataio/InputFactory.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Globals.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

CCalculate::CCalculate(CKolvarDoc& doc, kv::ProgressSink& sink, kv::UserReport& report)
    : m_doc(doc), m_folder(doc.m_folder), m_files(doc.m_files), m_sink(sink), m_report(report) {
  if ((doc.m_reportFlags & 1) && m_files.size() > 1) {
    const CFilename base = doc.m_projectPath.empty() ? CFilename(m_folder + doc.m_title)
                                                     : doc.m_projectPath;
    auto log = std::make_unique<CReportFile>();
    if (log->OpenAppend(CFilename(base.RemoveExtension() + ".LOG"))) m_projectLog = std::move(log);
  }
}

CCalculate::~CCalculate() = default;

std::string CCalculate::TimeText() {
  return kv::formatLocalTime(kv::clock().now(), " %d.%m.%y - %H:%M:%S\n");
}

void CCalculate::WriteLog(std::string_view text) {
  if (m_fileLog) m_fileLog->WriteText(text);
}

void CCalculate::BeginFile() {
  const CFilename name(m_record.FileName);
  auto log = std::make_unique<CReportFile>();
  if (log->OpenAppend(CFilename(m_folder + name.RemoveExtension() + ".LOG")))
    m_fileLog = std::move(log);
  WriteLog("§§");
  WriteLog(m_currentName);
  WriteLog(" -- ");
  WriteLog(TimeText());
}

void CCalculate::EndFile() {
  if (m_fileLog) {
    if (!m_fileLog->Close())
      m_report.show(kv::format(kv::LoadString(39919).c_str(), std::string(m_fileLog->Path()).c_str()),
                    kv::LoadString(35401), kv::MsgIcon::Error);
    m_fileLog.reset();
  }
}

bool CCalculate::OpenCurrent() {
  kv::ThreadUserReport scope(m_report);
  m_input.reset(CreateInputFile(CFilename(m_folder + m_record.FileName), m_record.FormatCode));
  if (m_input && m_input->Open(0x8040, true) && m_input->ReadHeader(0)) return true;
  m_input.reset();
  return false;
}

void CCalculate::CannotOpen() {
  WriteLog("Coudln't open Inputfile: " + std::string(m_record.FileName) + "\n");
  if (m_singleFile) m_report.show("Die Eingabedatei kann nicht geöffnet werden.", GetProgramTitle(), kv::MsgIcon::None);
}

void CCalculate::Run() {
  // Nothing to visit: say so instead of reading a record that is not there.
  if (m_files.empty()) {
    m_report.show("Die Eingabedatei kann nicht geöffnet werden.", GetProgramTitle(), kv::MsgIcon::None);
    return;
  }
  m_progress = std::make_unique<CAbort>(m_sink, m_report);
  m_singleFile = m_files.size() == 1 ? 1 : 0;
  m_record = m_files.front();
  m_currentName = m_record.FileName;
  if (!OpenCurrent()) CannotOpen();
  int result = Init();
  // The first input is closed only when it was made.
  if (m_input) {
    m_input->FreeBuffers();
    m_input->Close();
    m_input.reset();
  }
  m_progress->SetTaskCount(static_cast<int>(m_files.size()));
  m_fileIndex = 0;
  while (result == 0 && static_cast<std::size_t>(m_fileIndex) < m_files.size()) {
    m_record = m_files[static_cast<std::size_t>(m_fileIndex)];
    m_currentName = m_record.FileName;
    BeginFile();
    if (OpenCurrent()) {
      m_input->AllocateBuffers(nullptr, 0, 0);
      result = CalculateFile();
      if (result == -1) {
        WriteLog("§§Abort ");
        WriteLog(m_currentName);
        WriteLog(" -- ");
        WriteLog(TimeText());
      }
      EndFile();
      m_input->FreeBuffers();
      m_input->Close();
      m_input.reset();
    } else {
      CannotOpen();
      EndFile();
    }
    ++m_fileIndex;
    if (static_cast<std::size_t>(m_fileIndex) == m_files.size() && result == 0) Finish();
  }
  m_progress.reset();
}
