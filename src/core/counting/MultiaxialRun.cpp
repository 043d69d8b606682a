// The counting run of the multiaxial counting: every combined file is counted by rainflow with
// damage and its statistics are taken; the damage file then receives the multiaxial report and
// becomes a workbook.
#include <memory>

#include "core/counting/MultiaxialCounting.h"
#include "core/counting/RainflowN.h"
#include "core/counting/SchadFile.h"
#include "core/counting/Statistik.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/InputfileDamage.h"
#include "core/dataio/RPCFile.h"
#include "core/general/Abort.h"
#include "core/general/ReportFile.h"
#include "core/services/OfficeConversions.h"
#include "platform/OutputSet.h"

namespace {

constexpr unsigned kReadShared = CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary;
constexpr unsigned kCreate =
    CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary;

// A name that is not a full path lives in the project folder: the program never depends on
// the process's current folder.
CFilename inProjectFolder(const CFilename& folder, const CFilename& path) {
  const bool absolute = (!path.empty() && (path[0] == '/' || path[0] == '\\')) ||
                        (path.size() > 1 && path.find(':') == 1);
  return absolute ? path : CFilename(folder + path);
}

}  // namespace

int CRain_Multi::RunMultiaxialCounting(const CFilename& name, const std::vector<int>& listA,
                                       int combined, RangeTable& maxima, RangeTable& minima) {
  (void)combined;  // the run always reads the combined files
  if (!m_damCalc || m_records.size() != m_project.files.size()) return 0;
  const std::size_t files = m_records.size();
  if (maxima.size() < files + 1 || minima.size() < files + 1) return 0;
  std::vector<unsigned> channels(m_w + 1);
  for (unsigned g = 0; g <= m_w; ++g) channels[g] = g;

  std::unique_ptr<CSchadFile> damage;
  if (m_damageFile) {
    const CFilename& base = name.empty() ? m_project.documentPath : name;
    const CFilename mfa(std::string(base.RemoveExtension(false)) + ".MFA");
    m_damagePath = inProjectFolder(m_project.projectDirectory, mfa);
    damage = std::make_unique<CSchadFile>(m_damagePath, m_project.classCount, m_damageParams,
                                          *m_damCalc, m_records, m_project.objectText, nullptr);
    // A damage file that cannot be begun (said by OpenForWrite) ends the run: counting on
    // would end in a run without its report that the command shows as complete.
    if (!damage->OpenForWrite()) return 0;
  }

  int result = 1;
  bool reportable = true;  // every file that takes part was counted, in order
  std::size_t evaluated = 0;
  std::vector<std::unique_ptr<std::vector<unsigned>>> statChannels;
  std::vector<std::unique_ptr<CStatistik>> statistics;

  for (std::size_t k = 0; k < files; ++k) {
    const CInputfileinfo& record = m_records[k];
    if (record.FileKind == 0) {
      result = 0;  // its combined file was not written (logged there); the others are counted
      continue;
    }
    const CFilename inputPath(m_project.projectDirectory + record.FileName);
    CFilename resultPath = inputPath;
    resultPath.SetExtension("RAI");

    std::unique_ptr<CInputfile> input(CreateInputFile(inputPath, record.FormatCode));
    if (!input || !input->Open(kReadShared, true) || !input->ReadHeader(0)) {
      skipFile(k, inputPath, "Multiaxial counting");
      result = 0;
      reportable = false;
      continue;
    }
    const std::uint64_t samples = record.EndSample;
    auto statList = std::make_unique<std::vector<unsigned>>();
    const int n = input->GetChannelCount();
    for (int c = 0; c <= n; ++c) statList->push_back(static_cast<unsigned>(c));

    CRPCFile rai(resultPath);
    bool headerOk = rai.Open(kCreate, false);
    if (headerOk) {
      rai.AddParentFile(std::string(inputPath));
      std::vector<std::vector<int>> axes(1);
      for (unsigned c : channels) axes[0].push_back(static_cast<int>(c));
      headerOk = rai.WriteResultHeader(1, samples, m_project.classCount, input.get(), &axes,
                                       &m_classInfos, "Rainflow", 400) != 0 &&
                 rai.ReadHeader(0);
    }
    if (!headerOk) {
      // A result the disk does not take ends the run: the next files' results would meet the
      // same disk, each with a message of its own.
      rai.Abort();
      if (m_project.log) m_project.log->WriteOpenError(resultPath, 0);
      m_skipped.push_back(inputPath);
      result = 0;
      reportable = false;
      break;
    }
    input->AllocateBuffers(nullptr, 0, 0);

    CReportFile quiet;
    auto st = std::make_unique<CStatistik>(input.get(), *statList, m_project.objectText,
                                           record.Description, m_project.titleText, 1);
    CEvaluationArgs sa;
    sa.First = 1;
    sa.Last = samples;
    sa.OutputFlags = m_project.statisticsOutputFlags;
    sa.Progress = m_progress;
    sa.Log = &quiet;
    sa.Options = m_project.optionWord;
    const int statResult = st->ProcessChannel(sa);

    int rainResult = 1;
    if (statResult == 0) {
      const std::size_t row = m_perFileRanges ? k + 1 : 0;
      SetClassLimitsWithMargin(static_cast<unsigned>(m_project.classCount), input.get(),
                               m_classInfos, minima[row].data(), maxima[row].data(),
                               static_cast<float>(m_rangeMargin));
      CRainflowN rf(static_cast<unsigned>(m_project.classCount), &rai, input.get(), &channels,
                    &m_classInfos, m_damageParams, &record, m_project.titleText, damage.get(),
                    "Rainflow");
      rf.m_markerFile = m_markerFile;
      CEvaluationArgs a;
      a.First = 1;
      a.Last = samples;
      a.OutputFlags = RF_OUT_TABLE;
      a.Progress = m_progress;
      a.Options = 0;
      a.Name1 = m_project.objectText;
      a.Name2 = record.Description;
      rainResult = rf.ProcessChannel(a);
    }
    input->FreeBuffers();
    input->Close();
    rai.FreeBuffers();
    if (rainResult == 0)
      rai.Close();
    else
      rai.Abort();
    statChannels.push_back(std::move(statList));
    statistics.push_back(std::move(st));
    ++evaluated;
    if (statResult != 0 || rainResult != 0) {
      result = 0;
      reportable = false;
      // A cancel ends the run; the files not yet counted are left alone.
      if (m_progress && m_progress->IsCancelled()) break;
    }
  }

  if (damage && reportable && evaluated > 0) {
    CInputfileinfo measured = m_project.files.front();
    measured.Directory = m_project.projectDirectory;
    std::vector<const CStatistik*> stats;
    for (const auto& s : statistics) stats.push_back(s.get());
    const unsigned d = listA.size() > 0 ? static_cast<unsigned>(listA.size() - 1) : 0u;
    // The report and its workbook together, or neither: a report beside the workbook of an
    // earlier run would pass for that run's.
    kv::OutputSet report;
    report.add(m_damagePath.ToPath());
    report.add(TextWorkbookName(m_damagePath).ToPath());
    if (damage->WriteMultiaxialReport(measured, listA, m_weights, m_singleMap, d, m_w, &stats) &&
        !ConvertTextToExcel(m_damagePath, "Multi", 0).empty())
      report.keep();
    else
      result = 0;
  } else if (damage) {
    result = 0;
  }
  return result;
}
