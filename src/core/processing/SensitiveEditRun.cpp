#include "core/processing/SensitiveEditRun.h"

#include <memory>
#include <string>

#include "core/counting/RainflowN.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"
#include "core/documents/BatchAnalysis.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/general/ReportFile.h"
#include "core/processing/DamageCheckFile.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

namespace {

constexpr unsigned kResultFlags =
    CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary;
// The plain rainflow table is the only writer of these runs.
constexpr int kSensitiveEditOutputs = RF_OUT_TABLE;

std::string SensitiveEditNow(const char* pattern) {
  return kv::formatLocalTime(kv::clock().now(), pattern);
}

// The two report styles: the sensitive edit logs like the batch analysis, the damage fit with
// its own "von"/"bis" lines.
class SensitiveEditLog {
 public:
  SensitiveEditLog(const CKolvarDoc& doc, bool damageFit) : m_damageFit(damageFit) {
    if ((doc.m_reportFlags & 1) == 0) return;
    // Earlier reports of the file are kept; a log that does not open is done without.
    if (m_file.OpenAppend(CFilename(doc.m_folder + doc.m_title + ".LOG")))
      m_file.WriteText("REPORT - DATENVERARBEITUNG\n");
  }
  CReportFile* file() { return m_file.IsLogging() ? &m_file : nullptr; }
  void BeginFile(const std::string& name) { m_file.WriteText("Bearbeite " + name + "\n"); }
  void BeginCount(const CFilename& input, const CFilename& output) {
    if (m_damageFit) {
      m_file.WriteText(SensitiveEditNow("Rainflow:\tvon %d.%m.%y - %H:%M:%S \n"));
    } else {
      m_file.WriteLogLine("Rainflow", std::string(input), std::string(output));
      m_file.StartTimer();
    }
  }
  void EndCount(int result) {
    if (!m_damageFit)
      m_file.WriteAnalysisTime(result);
    else
      m_file.WriteText(result == 0 ? SensitiveEditNow("bis %d.%m.%y - %H:%M:%S \n") : "\n");
  }
  void Finish(bool completed) {
    if (!m_damageFit) {
      m_file.CloseLog("Rainflow");
      return;
    }
    m_file.WriteText(SensitiveEditNow(completed ? "Ende:\t%d.%m.%y - %H:%M:%S \n"
                                                : "** Abbruch ** Ende:\t%d.%m.%y - %H:%M:%S \n"));
    m_file.Close();
  }

 private:
  bool m_damageFit;
  CReportFile m_file;
};

}  // namespace

CFilename SensitiveEditResultName(const CFilename& dataPath) { return CFilename(dataPath + ".RAI"); }

CSensitiveEditOutcome RunSensitiveEdit(CKolvarDoc& doc, const CSensitiveEditSettings& settings,
                                       CAbort& progress, kv::UserReport& report) {
  CSensitiveEditOutcome outcome;
  const bool damageFit = settings.kind == CSensitiveEditSettings::Kind::DamageFit;
  progress.SetStatusText(kv::LoadString(35399));
  if (!damageFit) progress.SetStatusText(TitleBase(doc.m_title));
  progress.SetPercent(0);
  SensitiveEditLog log(doc, damageFit);
  progress.SetCountingCount(static_cast<int>(doc.m_files.size()));

  std::vector<std::vector<int>> axes(1);
  for (unsigned c : doc.m_channels) axes[0].push_back(static_cast<int>(c));
  int last = 0;
  for (const CInputfileinfo& r : doc.m_files) {
    log.BeginFile(r.FileName);
    const CFilename input = doc.m_folder + r.FileName;
    if (damageFit) WriteDamageCheckFile(input, r.StartSample, r.EndSample);
    // The factory tells the person why a file cannot be read.
    std::unique_ptr<CInputfile> file(OpenInputFile(input, r.FormatCode, report));
    if (!file) {
      outcome.stopped = true;
      break;
    }
    const CFilename output = SensitiveEditResultName(input);
    log.BeginCount(input, output);
    file->AllocateBuffers(nullptr, 0, 0);
    CRPCFile rai(output);
    bool headerOk = rai.Open(kResultFlags, false);
    if (headerOk) {
      rai.AddParentFile(std::string(input));
      headerOk = rai.WriteResultHeader(r.StartSample, r.EndSample, doc.m_classCount, file.get(), &axes,
                                       &doc.m_classInfos, "Rainflow", 400) != 0 &&
                 rai.ReadHeader(0);
    }
    if (!headerOk) {
      rai.Abort();
      file->FreeBuffers();
      report.show(kv::format(kv::LoadString(39403).c_str(), std::string(output).c_str()),
                  kv::LoadString(35401), kv::MsgIcon::Error);
      outcome.stopped = true;
      break;
    }
    {
      CRainflowN rf(static_cast<unsigned>(doc.m_classCount), &rai, file.get(), &doc.m_channels,
                    &doc.m_classInfos, doc.m_damageParams, &r, doc.m_appendixText, nullptr, "Rainflow");
      rf.EnableSensitiveEdit();
      rf.SetSensitiveEditSettings(&settings.multipliers);
      rf.m_markerFile = 1;
      CEvaluationArgs a;
      a.First = r.StartSample;
      a.Last = r.EndSample;
      a.OutputFlags = kSensitiveEditOutputs;
      a.Progress = &progress;
      a.Log = log.file();
      a.Options = doc.m_reportFlags;
      a.Name1 = doc.m_objectText;
      a.Name2 = r.Description;
      last = rf.ProcessChannel(a) != 0 ? 1 : 0;
    }
    file->FreeBuffers();
    rai.FreeBuffers();
    if (last == 0) {
      rai.Close();
      outcome.results.push_back(output);
    } else {
      // A part-counted result is no result: the file keeps the one it had.
      rai.Abort();
      if (progress.IsCancelled())
        outcome.cancelled = true;
      else
        report.show(kv::LoadString(1645), kv::LoadString(35401), kv::MsgIcon::Error);
    }
    progress.DecrementCounters(2);
    log.EndCount(last);
    file->Close();
  }
  log.Finish(!outcome.stopped && last == 0);
  return outcome;
}
