/*
 * Sets up the shared base document, hands settings from one document to another and fills the
 * statistics table of a run. AllocateStatisticsTable sizes the table from the file list that
 * AdoptFileList puts in place, so the list has to stand first; StoreFileStatistics then fills one
 * row at a time and does nothing while no table exists. Index 0 of the channel list and of the
 * table's columns is a placeholder, and channels count from 1.
 */
#include "core/documents/KolvarDoc.h"

#include <algorithm>
#include <cmath>

#include "core/counting/Statistik.h"
#include "platform/Profile.h"

int StandardClassCount() {
  return kv::Profile::user().getInt("Standard", "Standard_Class_num", 64);
}

CKolvarDoc::CKolvarDoc() : m_classCount(StandardClassCount()) {}

void CKolvarDoc::TakeSettingsOf(const CKolvarDoc& source) {
  if (&source == this) return;
  // The larger of the two counts is used, so a document with a channel count but no curves yet
  // still gets one curve per channel. Source curves A and B spread over four channels give A, B,
  // A, A; a source without curves leaves the existing ones alone.
  const std::size_t channels = std::max<std::size_t>(m_damageParams.size(),
                                                     static_cast<std::size_t>(std::max(0, m_channelCount)));
  if (!source.m_damageParams.empty()) {
    m_damageParams.clear();
    for (std::size_t c = 0; c < channels; ++c)
      m_damageParams.push_back(c < source.m_damageParams.size() ? source.m_damageParams[c]
                                                                : source.m_damageParams.front());
  }
  m_damCalc = source.m_damCalc;
  // Counting results keep the class count they were counted with.
  if (m_files.empty() || m_files.front().FormatCode != 10320) m_classCount = source.m_classCount;
  m_switches = source.m_switches;
  m_switches.resize(5, 0);
  m_reportFlags = source.m_reportFlags;
  m_appendixText = source.m_appendixText;
}

// Members missing from this list, such as the value lists and the statistics table, take their
// defaults from the class.
CKolvarDoc::CKolvarDoc(const CKolvarDoc& s)
    : m_title(s.m_title),
      m_projectPath(s.m_projectPath),
      m_folder(s.m_folder),
      m_objectText(s.m_objectText),
      m_appendixText(s.m_appendixText),
      m_standardValues(s.m_standardValues),
      m_channelCount(s.m_channelCount),
      m_classInfos(s.m_classInfos),
      m_damageParams(s.m_damageParams),
      m_damCalc(s.m_damCalc),
      m_classCount(StandardClassCount()),
      m_reportFlags(0),
      m_files(s.m_files),
      m_fileMissing(s.m_fileMissing),
      m_channels(s.m_channels),
      m_switches(s.m_switches),
      m_fileNames(s.m_fileNames),
      m_channelNames(s.m_channelNames),
      m_channelUnits(s.m_channelUnits),
      m_statisticsValue(s.m_statisticsValue),
      m_statisticsText(s.m_statisticsText),
      m_trendFirst(s.m_trendFirst),
      m_trendLast(s.m_trendLast),
      m_resultCursor(0),
      m_fullScaleMismatch(0),
      m_applyFullScale(0),
      m_runAborted(s.m_runAborted) {
  m_switches.resize(5, 0);
  // The records are held by unique_ptr, so each is cloned; a null entry stays null to keep the
  // curve order.
  for (const std::unique_ptr<CScaleInfo>& r : s.m_plotRecords)
    m_plotRecords.push_back(r ? std::make_unique<CScaleInfo>(*r) : nullptr);
}

CKolvarDoc::~CKolvarDoc() = default;

void CKolvarDoc::AddSuffixToFileNames(const std::string& suffix) {
  for (CInputfileinfo& f : m_files) {
    std::string name = f.FileName;
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0)
      name.insert(dot, suffix);
    else
      name += suffix;
    f.FileName = CFilename(name);
  }
}

void CKolvarDoc::AllocateStatisticsTable() {
  // Three files of eight channels give 4 rows by 9 columns; the width follows the first file
  // alone.
  const std::size_t rows = m_files.size() + 1;
  const std::size_t cols = m_files.empty() ? 1 : static_cast<std::size_t>(
                                                     std::max(0, m_files[0].ChannelCount)) + 1;
  for (auto& v : m_statTable.values) v.assign(rows, std::vector<double>(cols, 0.0));
  m_statTable.minimumPos.assign(rows, std::vector<std::uint64_t>(cols, 0));
  m_statTable.maximumPos.assign(rows, std::vector<std::uint64_t>(cols, 0));
}

void CKolvarDoc::StoreFileStatistics(int row, const CStatistik& st) {
  if (m_statTable.empty() || row < 0 ||
      static_cast<std::size_t>(row) >= m_statTable.values[0].size())
    return;
  auto& t = m_statTable.values;
  const std::size_t cols = t[0][row].size();
  // Entry L of the statistics arrays is not a channel.
  const std::size_t n = st.Minimum.empty() ? 0 : st.Minimum.size() - 1;
  // With 6 entries in Minimum, n is 5 and columns 1 to 4 are filled; channels past the table's
  // width are dropped. The other arrays are read at the same j and must reach as far.
  for (std::size_t j = 1; j < n && j < cols; ++j) {
    t[CStatTable::Minimum][row][j] = st.Minimum[j];
    t[CStatTable::Maximum][row][j] = st.Maximum[j];
    // The peak keeps its sign: -7 and 3 give -7. At equal magnitudes the minimum is taken.
    t[CStatTable::Peak][row][j] =
        std::fabs(st.Maximum[j]) > std::fabs(st.Minimum[j]) ? st.Maximum[j] : st.Minimum[j];
    t[CStatTable::Mean][row][j] = st.Mean[j];
    t[CStatTable::LargestStep][row][j] = st.LargestFall[j];
    t[CStatTable::Rms][row][j] = st.Rms[j];
    t[CStatTable::StepRms][row][j] = st.RmsOfDifferences[j];
    t[CStatTable::StepRmsCopy][row][j] = st.RmsOfDifferences[j];
    t[CStatTable::RangeUsage][row][j] = st.PercentOfRange[j];
    t[CStatTable::FullScaleRef][row][j] = st.PeakLevel[j];
    m_statTable.minimumPos[row][j] = st.MinimumPos[j];
    m_statTable.maximumPos[row][j] = st.MaximumPos[j];
  }
}

bool CKolvarDoc::AdoptFileList(std::vector<CInputfileinfo> files) {
  // The old list is replaced even when the new one is empty and the result is false.
  m_files = std::move(files);
  m_fileMissing.assign(m_files.size(), false);
  if (m_files.empty()) return false;
  // With only the placeholder present, a first file of 3 channels gives {0, 1, 2, 3}; an existing
  // choice stays, together with its channel count.
  if (m_channels.size() <= 1) {
    const int n = std::max(0, m_files.front().ChannelCount);
    m_channels.resize(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) m_channels[i] = static_cast<unsigned>(i);
    m_channelCount = n;
  }
  return true;
}
