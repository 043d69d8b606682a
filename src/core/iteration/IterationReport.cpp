#include "core/iteration/IterationReport.h"

#include <algorithm>
#include <cmath>

#include "core/counting/DamageReport.h"
#include "core/counting/RainflowN.h"
#include "core/counting/SchadFile.h"
#include "core/dataio/InputFactory.h"
#include "core/dataio/RPCFile.h"
#include "core/project/ProjektDoc.h"
#include "core/iteration/IterationNames.h"
#include "core/iteration/ViPaths.h"
#include "core/services/Excel_Test.h"
#include "core/services/OfficeConversions.h"
#include "core/services/WorkbookSave.h"
#include "platform/Format.h"
#include "platform/OutputSet.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace kv::vi {

namespace {

std::unique_ptr<CInputfile> openQuietly(const CFilename& path) {
  kv::ScriptedUserReport quiet;
  std::unique_ptr<CInputfile> f(OpenInputFile(path, 0, quiet));
  if (f) f->AllocateBuffers(nullptr, 0, 0);
  return f;
}

std::vector<std::string> channelNamesOf(CInputfile& f) {
  std::vector<std::string> names;
  for (int c = 1; c <= f.GetChannelCount(); ++c) names.push_back(kv::trimRight(f.GetChannelName(c)));
  return names;
}

// The error file of an iteration's response: the same name with ".err", found without regard
// to case (the drive step writes ".ERR").
CFilename errorFileOf(const CFilename& folder, const std::string& response) {
  std::string name = response;
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  return FindIterationFile(folder, name + ".err");
}

}  // namespace

CIterationReport::CIterationReport() = default;
CIterationReport::~CIterationReport() = default;

std::string CIterationReport::ColumnLetters(int column) { return ::ColumnLetters(column); }

CFilename CIterationReport::ProjectPath() const { return JoinKeepCase(m_directory, CFilename(m_projectName)); }

CFilename CIterationReport::WorkbookPath() const {
  std::string name = m_projectName;
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  return JoinKeepCase(m_directory, CFilename(name + ".xlsx"));
}

int CIterationReport::channelCount() const { return static_cast<int>(m_channelNames.size()); }

void CIterationReport::resetRecord() {
  const std::string desired = m_files.empty() ? std::string() : m_files.front();
  m_files.clear();
  if (!desired.empty()) m_files.push_back(desired);
  m_driveGains.clear();
  m_responseGains.clear();
  m_values.clear();
  m_gainModes.clear();
  m_transfer.clear();
  m_usedInputsRow.clear();
  m_usedOutputsRow.clear();
  m_last = 0;
  startIteration = 0;
}

bool CIterationReport::SetDesiredFile(const CFilename& folder, const std::string& desired) {
  if (desired.empty() || !IterationFileExists(folder, desired)) {
    m_active = false;
    return false;
  }
  if (m_files.empty()) m_files.push_back(desired);
  else m_files.front() = desired;
  m_active = true;
  return true;
}

bool CIterationReport::OpenReportProject(const std::string& desired, const CFilename& directory,
                                         std::pair<int, int> counts, kv::UserReport& report) {
  if (!m_active) return false;
  m_inputs = counts.first;
  m_outputs = counts.second;
  m_projectName = IterationSideFile(desired, "_report.PRJ");
  m_directory = directory;
  m_project.reset();
  // A project opened again, or for another desired file, replaces the record.
  resetRecord();
  const std::unique_ptr<CInputfile> des = openQuietly(ResolveInFolder(directory, CFilename(m_files.front())));
  if (!des) {
    // Without the desired file's channels there is nothing to report on.
    m_active = false;
    return false;
  }
  m_channelNames = channelNamesOf(*des);
  des->Close();
  const std::size_t n = m_channelNames.size();
  auto project = std::make_unique<CProjektDoc>();
  project->SetFileProbe(DefaultFileProbe());
  kv::ScriptedUserReport quiet;
  if (!FindIterationFile(directory, m_projectName).empty()) {
    if (!project->OnOpenDocument(ResolveInFolder(directory, CFilename(m_projectName)), quiet)) {
      m_active = false;
      return false;
    }
    m_values.assign(1, std::vector<double>(n, 0.0));
    const std::vector<CInputfileinfo>& files = project->GetFileList();
    for (std::size_t i = 1; i < files.size(); ++i) {
      m_files.push_back(files[i].FileName);
      ++m_last;
      ++startIteration;
      m_values.emplace_back(n, 0.0);
      m_transfer.emplace_back();
      m_driveGains.emplace_back(static_cast<std::size_t>(std::max(0, m_inputs)), 0.0);
      m_responseGains.emplace_back(static_cast<std::size_t>(std::max(0, m_outputs)), 0.0);
      m_gainModes.push_back(1);
      m_usedInputsRow.push_back(0);
      m_usedOutputsRow.push_back(0);
    }
  } else {
    project->OnNewDocument();
    project->m_folder = directory;
    if (!project->m_folder.empty() && project->m_folder.back() != '/') project->m_folder += '/';
    m_values.assign(1, std::vector<double>(n, 0.0));
    m_project = std::move(project);
    if (!saveProject()) {
      m_project.reset();
      report.show(kv::format(kv::LoadString(62141).c_str(), std::string(ProjectPath()).c_str()), kv::LoadString(35401),
                  kv::MsgIcon::Error);
      return false;
    }
    return true;
  }
  m_project = std::move(project);
  return true;
}

bool CIterationReport::saveProject() {
  if (!m_project) return false;
  m_project->DeleteFileList();
  kv::ScriptedUserReport quiet;
  for (const std::string& f : m_files) m_project->AddDataFile(CFilename(f), quiet);
  // The class and damage records follow the files' channels; every file takes part in the
  // damage file (flag bit 2), or the damage file would have no record to put a damage on.
  std::vector<CInputfileinfo> files = m_project->GetFileList();
  for (CInputfileinfo& r : files) r.FileKind |= 2;
  m_project->TakeFileList(std::move(files));
  try {
    return m_project->OnSaveDocument(ProjectPath());
  } catch (const std::exception&) {
    return false;
  }
}

void CIterationReport::BeginIteration(int n) {
  if (n > m_last) {
    ++m_last;
    return;
  }
  // A run restarted at an earlier iteration: the records of iteration n − 1 and later go.
  const std::size_t keep = static_cast<std::size_t>(std::max(1, n));
  while (m_files.size() > keep) {
    m_files.pop_back();
    if (!m_responseGains.empty()) m_responseGains.pop_back();
    if (!m_driveGains.empty()) m_driveGains.pop_back();
    if (!m_transfer.empty()) m_transfer.pop_back();
    if (!m_gainModes.empty()) m_gainModes.pop_back();
    if (!m_usedInputsRow.empty()) m_usedInputsRow.pop_back();
    if (!m_usedOutputsRow.empty()) m_usedOutputsRow.pop_back();
    if (m_values.size() > 1) m_values.pop_back();
  }
  m_last = n;
  startIteration = n - 1;
}

bool CIterationReport::AddResponseFile(const std::string& file, kv::UserReport& report) {
  if (!m_project) return true;
  m_files.push_back(file);
  m_values.emplace_back(static_cast<std::size_t>(channelCount()), 0.0);
  if (saveProject()) return true;
  report.show(kv::format(kv::LoadString(62141).c_str(), std::string(ProjectPath()).c_str()), kv::LoadString(35401),
              kv::MsgIcon::Error);
  return false;
}

void CIterationReport::AddIterationSettings(const std::string& transferFile, int gainMode) {
  m_transfer.push_back(transferFile);
  m_gainModes.push_back(gainMode);
}

void CIterationReport::AddGains(const std::vector<double>& driveGains, const std::vector<double>& responseGains) {
  // Each row has its own kind's length: drive gains one per input channel, response gains one
  // per output channel.
  std::vector<double> drive(static_cast<std::size_t>(std::max(0, m_inputs)), 0.0);
  std::vector<double> response(static_cast<std::size_t>(std::max(0, m_outputs)), 0.0);
  std::copy_n(driveGains.begin(), std::min(driveGains.size(), drive.size()), drive.begin());
  std::copy_n(responseGains.begin(), std::min(responseGains.size(), response.size()), response.begin());
  m_driveGains.push_back(std::move(drive));
  m_responseGains.push_back(std::move(response));
}

std::string CIterationReport::GetFileName(int i) const {
  return i >= 0 && static_cast<std::size_t>(i) < m_files.size() ? m_files[static_cast<std::size_t>(i)] : std::string();
}

bool CIterationReport::EvaluateIterationDamage(bool writeReport, std::vector<std::string>& channelNames,
                                               kv::UserReport& report) {
  if (!m_project) return false;
  // The evaluation's files (every entry's counting, the damage file with its table, the
  // workbook) are kept together or not at all: one that cannot be written leaves those of the
  // evaluation before as they were.
  kv::OutputSet outputs;
  const int n = channelCount();
  channelNames.assign(1, std::string());
  for (const std::string& name : m_channelNames) channelNames.push_back(name);
  m_values.resize(m_files.size(), std::vector<double>(static_cast<std::size_t>(n), 0.0));
  // The used channel counts of the iterations run now; earlier ones keep what they had.
  const std::size_t F = m_files.size() - 1;
  m_usedInputsRow.resize(F, 0);
  m_usedOutputsRow.resize(F, 0);
  for (std::size_t k = static_cast<std::size_t>(std::max(0, startIteration)); k < F; ++k) {
    m_usedInputsRow[k] = usedInputs;
    m_usedOutputsRow[k] = usedOutputs;
  }
  std::string skipped;
  std::uint64_t length = 0;
  if (rmsTrend && !damageTrend) {
    for (std::size_t j = 0; j < m_files.size(); ++j) {
      const CFilename path = j == 0 ? FindIterationFile(m_directory, m_files[0]) : errorFileOf(m_directory, m_files[j]);
      std::unique_ptr<CInputfile> f = path.empty() ? nullptr : openQuietly(path);
      if (!f) {
        skipped += "\n" + (j == 0 ? m_files[0] : m_files[j]);
        continue;
      }
      // The error files are kept in whole frames; the RMS covers the desired file's samples.
      const std::uint64_t total = f->GetSampleCount(-1);
      if (j == 0) length = total;
      const std::uint64_t count = length > 0 ? std::min(length, total) : total;
      const int channels = std::min(n, f->GetChannelCount());
      std::vector<std::vector<double>> block(static_cast<std::size_t>(f->GetChannelCount()), std::vector<double>(65536));
      std::vector<double*> rows;
      for (auto& b : block) rows.push_back(b.data());
      std::vector<double> sums(static_cast<std::size_t>(channels), 0.0);
      for (std::uint64_t s = 0; s < count; s += 65536) {
        const std::uint64_t c = std::min<std::uint64_t>(65536, count - s);
        f->ReadSteps(s + 1, c, rows.data(), 0);
        for (int ch = 0; ch < channels; ++ch)
          for (std::uint64_t i = 0; i < c; ++i) sums[static_cast<std::size_t>(ch)] += block[ch][i] * block[ch][i];
      }
      for (int ch = 0; ch < channels; ++ch)
        m_values[j][static_cast<std::size_t>(ch)] =
            count ? std::sqrt(sums[static_cast<std::size_t>(ch)] / static_cast<double>(count)) : 0.0;
      f->Close();
    }
  }
  if (damageTrend) {
    // Damage mode: each entry counted by rainflow into its ".RAI" beside it, the damage sum of
    // every channel into the entry's value row.
    std::vector<unsigned> channels(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) channels[static_cast<std::size_t>(i)] = static_cast<unsigned>(i);
    const std::vector<CInputfileinfo>& records = m_project->GetFileList();
    // The damage file beside the report project collects every entry's damage, Miner elementary
    // on the time data, as absolute damages: the summary's "SUM" row is only written for those.
    // One that cannot be created is reported by the file and the counting goes on without it.
    CProjektDoc& p = *m_project;
    p.m_damCalc.Flags = 130;
    const CFilename fatPath = CFilename(ProjectPath()).WithExtension("FAT");
    const CFilename efaPath = fatPath.WithExtension("EFA");
    for (const CFilename& out : {fatPath, efaPath, TextWorkbookName(efaPath)}) outputs.add(out.ToPath());
    auto fatigue = std::make_unique<CSchadFile>(fatPath, p.m_classCount, p.m_damageParams, p.m_damCalc, records,
                                                p.m_objectText, nullptr);
    // A damage file that cannot be created has told why; the evaluation ends there, as it does
    // at any of its outputs that cannot be written, instead of writing on without it.
    if (!fatigue->OpenForWrite()) return false;
    bool lastCounted = false;
    for (std::size_t j = 0; j < m_files.size(); ++j) {
      lastCounted = false;
      const CFilename path = FindIterationFile(m_directory, m_files[j]);
      std::unique_ptr<CInputfile> f = path.empty() ? nullptr : openQuietly(path);
      if (!f || f->GetChannelCount() < n) {
        // Counting a file that did not open would put a damage of nothing into the trend.
        skipped += "\n" + m_files[j];
        continue;
      }
      std::string base = m_files[j];
      const std::size_t dot = base.find_last_of('.');
      if (dot != std::string::npos) base.erase(dot);
      const CFilename raiPath = JoinKeepCase(m_directory, CFilename(base + ".RAI"));
      outputs.add(raiPath.ToPath());
      CRPCFile rai(raiPath);
      const std::vector<std::vector<int>> axes{std::vector<int>(channels.begin(), channels.end())};
      // A counting that cannot be created has been told by the file layer.
      if (!rai.Open(CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary, false)) return false;
      rai.AddParentFile(std::string(path));
      if (rai.WriteResultHeader(1, f->GetSampleCount(-1), m_project->m_classCount, f.get(), &axes,
                                &m_project->m_classInfos, "Rainflow", 400) == 0 ||
          !rai.ReadHeader(0)) {
        rai.Abort();
        report.show(kv::format(kv::LoadString(62141).c_str(), std::string(raiPath).c_str()), kv::LoadString(35401),
                    kv::MsgIcon::Error);
        return false;
      }
      CRainflowN rf(static_cast<unsigned>(m_project->m_classCount), &rai, f.get(), &channels,
                    &m_project->m_classInfos, m_project->m_damageParams, records.empty() ? nullptr : &records.front(),
                    "test", fatigue.get(), "Rainflow");
      CEvaluationArgs a;
      a.First = 1;
      a.Last = f->GetSampleCount(-1);
      a.OutputFlags = 2;
      a.Name1 = "Messab";
      a.Name2 = "Messob";
      a.Damages = m_values[j].data();
      a.Weight = 1.0;
      if (rf.ProcessChannel(a) != 0) skipped += "\n" + m_files[j];
      else lastCounted = true;
      rai.FreeBuffers();
      rai.Close();
      f->Close();
    }
    // The summary needs the last iteration's damage: without it the file keeps the entries.
    // A table that could not be written (said already) ends the evaluation as well.
    if (lastCounted && WriteChannelDamageReport(*fatigue, nullptr, "SUM  ", 0) < 0) {
      fatigue->Abandon();
      return false;
    }
    if (!fatigue->Close()) {
      report.show(kv::format(kv::LoadString(62141).c_str(), std::string(fatigue->GetPath()).c_str()),
                  kv::LoadString(35401), kv::MsgIcon::Error);
      return false;
    }
  }
  if (!skipped.empty())
    report.show(kv::format(kv::LoadString(39943).c_str(), skipped.c_str()), kv::LoadString(35401),
                kv::MsgIcon::Warning);
  if (excelReport && writeReport) {
    outputs.add(WorkbookPath().ToPath());
    if (!WriteExcelReport(report)) return false;
  }
  outputs.keep();
  return true;
}

bool CIterationReport::WriteExcelReport(kv::UserReport& report) {
  if (!m_project) return false;
  const int N = channelCount();
  const int F = static_cast<int>(m_files.size()) - 1;
  if (F < 1) return true;
  auto relative = [&](int c, int ch) {
    const double ref = m_values[0][static_cast<std::size_t>(ch)];
    return ref == 0.0 ? 0.0 : m_values[static_cast<std::size_t>(c)][static_cast<std::size_t>(ch)] / ref;
  };
  const bool damage = damageTrend;
  const std::string history = kv::LoadString(61218);
  CExcel_Test excel;
  try {
    excel.StartExcel();
    excel.NewWorkbook(4);
    excel.SelectSheet(1, history);
    excel.WriteRangeText("A11", kv::LoadString(35702), 0, 1);
    excel.WriteRangeText("B10", kv::LoadString(61219), 0, 1);
    excel.SetBorderWeightBlock(11, 2, 0, F - 1, 3);
    excel.WriteRangeText("A2", kv::LoadString(61220), 0, 1);
    excel.WriteRangeText("A4", m_projectName, 0, 0);
    excel.WriteRangeText("A6", kv::LoadString(61221), 0, 0);
    excel.WriteRangeInt("B6", m_inputs, 0, 0);
    excel.WriteRangeText("A7", kv::LoadString(61222), 0, 0);
    excel.WriteRangeInt("B7", m_outputs, 0, 0);
    excel.WriteRangeText("A8", kv::LoadString(4166), 0, 0);
    excel.WriteRangeText("A9", kv::LoadString(4167), 0, 0);
    for (int c = 1; c <= F; ++c) {
      excel.WriteCellInt(8, c + 1, m_usedInputsRow[static_cast<std::size_t>(c - 1)], 0, 0);
      excel.WriteCellInt(9, c + 1, m_usedOutputsRow[static_cast<std::size_t>(c - 1)], 0, 0);
    }
    // A file format stores the number format with a point whatever the desktop's separator.
    excel.SetNumberFormat(12, 2, N, F, "0.0000");
    std::vector<std::vector<double>> columns(static_cast<std::size_t>(F), std::vector<double>(static_cast<std::size_t>(N)));
    std::vector<const double*> columnPtr;
    for (int c = 1; c <= F; ++c) {
      for (int ch = 0; ch < N; ++ch) columns[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(ch)] = relative(c, ch);
      columnPtr.push_back(columns[static_cast<std::size_t>(c - 1)].data());
    }
    if (N > 0) excel.WriteDoubleBlock(12, 2, N, F, columnPtr.data(), 0, 1, 0);
    for (int ch = 1; ch <= N && ch <= static_cast<int>(outputUsed.size()); ++ch)
      if (outputUsed[static_cast<std::size_t>(ch - 1)] == 1) excel.SetFontColorIndex(ch + 11, 2, 1, F, 3, 1);
    for (int ch = 1; ch <= N; ++ch) excel.WriteCellText(ch + 11, 1, m_channelNames[static_cast<std::size_t>(ch - 1)], 1, 1);
    for (int c = 0; c < F; ++c) excel.WriteCellInt(11, c + 2, c, 1, 1);
    for (int c = 1; c <= F + 1; ++c) excel.AutoFitColumn(c);

    const std::string parameters = kv::LoadString(61223);
    excel.SelectSheet(4, parameters);
    excel.WriteCellText(1, 1, parameters, 0, 0);
    for (int c = 0; c < F; ++c) excel.WriteCellText(2, c + 2, kv::format("%i", c), 0, 0);
    excel.WriteCellText(3, 1, kv::LoadString(61224), 0, 0);
    for (int c = 0; c < F; ++c) {
      const bool onDrives = c < static_cast<int>(m_gainModes.size()) && m_gainModes[static_cast<std::size_t>(c)] == 1;
      excel.WriteCellText(3, c + 2, onDrives ? "drive" : "response", 0, 1);
      const auto& rows = onDrives ? m_driveGains : m_responseGains;
      if (static_cast<std::size_t>(c) >= rows.size()) continue;
      const std::vector<double>& g = rows[static_cast<std::size_t>(c)];
      for (int ch = 0; ch < N && ch < static_cast<int>(g.size()); ++ch)
        excel.WriteCellDouble(ch + 4, c + 2, g[static_cast<std::size_t>(ch)], 0, 1);
    }
    excel.WriteCellText(N + 5, 1, kv::LoadString(61225), 0, 0);
    std::vector<std::string> transfer(m_transfer.begin(), m_transfer.end());
    transfer.resize(static_cast<std::size_t>(std::max(F, 1)));
    excel.WriteTextBlock(N + 6, 2, 1, std::max(F, 1), transfer, 0, 0, 90);

    // Sheet 2: the trend of every used output channel over the iterations.
    const std::string damageChart = kv::LoadString(61226), rmsChart = kv::LoadString(61238);
    excel.SelectSheet(2, damage ? damageChart : rmsChart);
    kv::office::Worksheet::Chart trend;
    trend.kind = 74;
    trend.title = kv::LoadString(damage ? 61227 : 61250);
    trend.categoryTitle = kv::LoadString(61228);
    trend.valueTitle = kv::LoadString(damage ? 61229 : 61237);
    trend.legend = true;
    for (int ch = 1; ch <= N && ch <= static_cast<int>(outputUsed.size()); ++ch) {
      if (outputUsed[static_cast<std::size_t>(ch - 1)] != 1) continue;
      kv::office::Worksheet::ChartSeries s;
      s.sheet = history;
      s.firstRow = s.lastRow = static_cast<std::size_t>(ch + 10);
      s.firstCol = 1;
      s.lastCol = static_cast<std::size_t>(F);
      s.named = true;
      s.nameRow = s.firstRow;
      s.nameCol = 0;
      // The iteration numbers of row 11 are the x values.
      s.categories = true;
      s.catFirstRow = s.catLastRow = 10;
      s.catFirstCol = 1;
      s.catLastCol = static_cast<std::size_t>(F);
      trend.series.push_back(s);
    }
    excel.Sheet().clearCharts();
    if (!trend.series.empty()) excel.Sheet().addChart(trend);

    // Sheet 3: the last iteration against the target, one column per channel.
    excel.SelectSheet(3, kv::LoadString(61230));
    kv::office::Worksheet::Chart last;
    last.kind = 52;
    last.title = kv::LoadString(61231);
    last.valueTitle = trend.valueTitle;
    last.legend = false;
    kv::office::Worksheet::ChartSeries s;
    s.sheet = history;
    s.firstRow = 11;
    s.lastRow = static_cast<std::size_t>(N + 10);
    s.firstCol = s.lastCol = static_cast<std::size_t>(F);
    s.named = true;
    s.nameRow = 10;
    s.nameCol = static_cast<std::size_t>(F);
    last.series.push_back(s);
    excel.Sheet().clearCharts();
    if (N > 0) excel.Sheet().addChart(last);
  } catch (const std::exception& e) {
    report.show(kv::format(kv::LoadString(39944).c_str(), std::string(WorkbookPath()).c_str(), e.what()),
                kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  }
  std::string error;
  if (!excel.m_workbook ||
      SaveWorkbookFile(*excel.m_workbook, WorkbookPath().ToPath(), report, {}, &error) != kWorkbookSaved) {
    report.show(kv::format(kv::LoadString(39944).c_str(), std::string(WorkbookPath()).c_str(), error.c_str()),
                kv::LoadString(35401), kv::MsgIcon::Error);
    return false;
  }
  return true;
}

}  // namespace kv::vi
