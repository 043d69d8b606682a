#pragma once
// CKolvarDoc: the base of every measured-data document (single file, time-data project,
// counting result, counting-result project, frequency project). It holds the processing
// settings of one file or of a project of files and the outcome of its runs; the processing
// dialogs read and change the members directly.
//
// Members are values: a copy is independent of its source, so two documents never delete the
// same record.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/counting/DamCalc.h"
#include "core/general/Filename.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/MainClassInfo.h"
#include "core/general/MainDamageParams.h"
#include "core/general/ScaleInfo.h"

class CStatistik;

// The statistics table of a run: rows = processed files (from 1), columns = positions of the
// run's channel list (from 1).
struct CStatTable {
  enum Column {
    Minimum, Maximum, Peak, Mean, LargestStep, Rms, StepRms, RangeUsage, FullScaleRef,
    StepRmsCopy, Damage, ColumnCount
  };
  std::vector<std::vector<double>> values[ColumnCount];
  std::vector<std::vector<std::uint64_t>> minimumPos, maximumPos;
  bool empty() const { return values[0].empty(); }
};

// A recording whose length differs from what its record said when the project was read or the
// file was added, and the range the last run (or the reading) read of it.
struct CRangeNote {
  std::string file;
  std::uint64_t stored = 0;  // the length the record said
  std::uint64_t found = 0;   // the recording's length when last looked at
  std::uint64_t first = 0, last = 0;
};

class CKolvarDoc {
 public:
  CKolvarDoc();
  // A working copy of the source's processing settings; run state, value lists, class count
  // and report switches start afresh.
  CKolvarDoc(const CKolvarDoc& source);
  CKolvarDoc& operator=(const CKolvarDoc&) = delete;
  virtual ~CKolvarDoc();

  virtual bool OnNewDocument() { return true; }

  virtual void DeleteFileList() { m_files.clear(); m_fileMissing.clear(); }
  // Result-name service for the processing dialogs; false when the document has none.
  virtual bool GetResultBaseName(CFilename& /*name*/) { return false; }
  virtual void SetResultName(const CFilename& /*name*/) {}

  // Inserts `suffix` before the last "." of every record's name (a "." at position 0 does not
  // count), or appends it.
  void AddSuffixToFileNames(const std::string& suffix);

  void AllocateStatisticsTable();
  void StoreFileStatistics(int row, const CStatistik& statistics);
  void FreeStatisticsTable() { m_statTable = CStatTable(); }

  // Takes a new file list (none found missing); without a channel list yet, every channel of
  // the first file is listed. False when the list is empty.
  bool AdoptFileList(std::vector<CInputfileinfo> files);

  // A document made from `source` (a project of its results, a counting result its run wrote)
  // takes its settings: the S-N curve of each channel (channels beyond the source's take its
  // first), the damage calculation, the class count (not over counting results, which keep
  // theirs), the evaluation switches, the report switches and the appendix text. Its files,
  // channels and class limits stay its own.
  void TakeSettingsOf(const CKolvarDoc& source);

  // Whether record i was found missing when the project was read.
  bool IsFileMissing(std::size_t i) const { return i < m_fileMissing.size() && m_fileMissing[i]; }

  std::string m_title;
  CFilename m_projectPath;
  CFilename m_folder;                     // ends with a separator
  std::string m_objectText;
  std::string m_appendixText;
  std::int16_t m_standardValues = 0;
  std::int32_t m_channelCount = 0;
  std::vector<CMainClassInfo> m_classInfos;
  std::vector<CMainDamageParams> m_damageParams;
  CDamCalc m_damCalc = CDamCalc::ForNewDocument();
  std::int32_t m_classCount = 64;
  std::int32_t m_reportFlags = 0;         // bit 0: write the analysis log
  std::vector<CInputfileinfo> m_files;
  std::vector<bool> m_fileMissing;        // parallel to m_files: data file not found on reading
  std::vector<unsigned> m_channels{0};    // element 0 is not a channel
  std::vector<unsigned> m_valueLists[3] = {{0}, {0}, {0}};
  std::vector<unsigned> m_switches = std::vector<unsigned>(5, 0);
  // The Excel template of the statistics workbook, chosen with the statistics outputs; the
  // flag is 1 when one was chosen.
  std::string m_excelTemplate;
  std::int32_t m_excelTemplateFlag = 0;
  CStatTable m_statTable;
  CStatTable m_diagnosisTable;            // the statistics table of the last diagnosis
  std::vector<std::string> m_fileNames;
  std::vector<std::string> m_channelNames;
  std::vector<std::string> m_channelUnits;
  std::int32_t m_statisticsValue = 0;
  std::string m_statisticsText;
  std::int32_t m_trendFirst = 0;
  std::int32_t m_trendLast = 0;
  std::int32_t m_resultCursor = 0;
  std::vector<double> m_fullScale;        // channel count + 1 entries, or empty
  std::int32_t m_fullScaleMismatch = 0;
  std::int32_t m_applyFullScale = 0;
  std::int32_t m_runAborted = 0;
  std::int32_t m_selectedPlotFile = 0;
  // The axis records the plot set-up fills and every time plot of the document starts with
  // (one per curve, in curve order); a copy of the document gets copies of them.
  std::vector<std::unique_ptr<CScaleInfo>> m_plotRecords;
  // Names of the result files of the last run, walked by the result iterators.
  std::vector<std::string> m_statisticsResults;
  std::vector<std::string> m_fatigueResults;
  std::vector<std::string> m_countingResults;  // per-file and combined ".RAI" of the last run
  // The recordings longer or shorter than their records said, with the range read
  // (core/project/RecordRanges.h); the project window shows them, the runs log them.
  std::vector<CRangeNote> m_rangeNotes;
};

// The profile's class count of counting ("Standard"/"Standard_Class_num", default 64).
int StandardClassCount();
