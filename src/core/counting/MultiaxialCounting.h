#pragma once
// CRain_Multi: counting of channel combinations over every file of a project. A combination is a
// signed, weighted sum of measured channels (the weight table of BuildChannelCombinations);
// counting the combined signals instead of the single channels finds the load directions that
// damage most.
//
// One object serves one command. The caller builds the weight table, allocates the two range
// tables (MakeRangeTable), constructs the object and calls, in this order:
//   ScanChannelRanges      the extremes of every combination per file (row k + 1) and over all
//                          files (row 0, which always includes 0), widened by 3 %;
//   WriteCombinedFiles     one "_MULTI" time history of the combined channels per project file;
//   then either RunMultiaxialCounting (rainflow with damage of every combined channel, the
//   ".RAI" results, the ".MFA" damage file with the multiaxial report and its workbook)
//   or EvaluateDamageOverTime (the damage of every combined channel per time window, the
//   "_FAT.RMS" and "_NORM.RMS" files; the combined files are removed afterwards).
// Each step returns 1 when it completed and 0 when it failed or was cancelled.
//
// Every project file is read and written in blocks of samples through the block interface of
// the data files; a block's combinations are formed channel by channel over the block, split
// over the worker pool.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/counting/DamCalc.h"
#include "core/general/ChannelCombinations.h"
#include "core/general/Filename.h"
#include "core/general/Inputfileinfo.h"
#include "core/general/MainClassInfo.h"
#include "core/general/MainDamageParams.h"

class CAbort;
class CInputfile;
class CReportFile;

// What a multiaxial run takes from its data document.
struct CMultiaxialProject {
  CFilename projectDirectory;           // ends in a separator; record names are joined to it
  CFilename documentPath;               // names the damage file of a project of several files
  std::vector<CInputfileinfo> files;    // the project's files, names relative to the directory
  int classCount = 64;
  std::string objectText;
  std::string titleText;
  int statisticsOutputFlags = 0;        // output flags of the statistics of the combined files
  int optionWord = 0;                   // option flags handed to the statistics
  CDamCalc damageSettings;              // relative switch, text and method flags are taken over
  CReportFile* log = nullptr;           // the analysis log (skipped files are listed), or none
};

// Rows 0..files (row k + 1 for project file k, row 0 over all files), each with `columns` + 1
// doubles, column 0 unused; all zero.
using RangeTable = std::vector<std::vector<double>>;
RangeTable MakeRangeTable(std::size_t files, std::size_t columns);

// "name_MULTI.ext": "_MULTI" before the last point, or in front of a name without a point.
std::string MakeMultiFileName(const std::string& fileName);
// "%4i\t" right-aligned, else "%-4i\t".
std::string FormatChannelCell(int number, bool rightAligned);

// The number of channels a new file of the format may hold.
int CombinedChannelLimit(int fileTypeCode);

// What the reduction step after a damage-over-time file receives: the open combined file, the
// source file's path, the window-damage file's path, the window length in samples and the
// total damage of every combined channel (index = channel from 1). It returns its result text.
struct CDamageReductionRequest {
  CInputfile* combinedFile = nullptr;
  CFilename sourcePath;
  CFilename windowDamagePath;
  std::uint32_t windowLength = 0;
  const std::vector<double>* totals = nullptr;
};
using DamageReduction = std::function<std::string(const CDamageReductionRequest&)>;

class CRain_Multi {
 public:
  // Lists and map are indexed from 1 (element 0 unused): listA the combined channels, listB the
  // channels that may be carried over unchanged (keep switch), singleMap[h] the combination that
  // is list position h alone. All of them, the weight table and the project stay the caller's.
  CRain_Multi(const CMultiaxialProject& project, CAbort* progress, const WeightTable& weights,
              const std::vector<int>& singleMap, const std::vector<int>& listA,
              const std::vector<int>& listB, unsigned combinations, double rangeMargin,
              int keep);
  virtual ~CRain_Multi();
  CRain_Multi(const CRain_Multi&) = delete;
  CRain_Multi& operator=(const CRain_Multi&) = delete;

  // 1 when the tables are filled; 0 when the first project file cannot be read, the combined
  // files would hold more channels than their format allows (after a message), or on cancel.
  // A later file that cannot be read is logged and left out of the ranges.
  int ScanChannelRanges(RangeTable& maxima, RangeTable& minima);
  // 1 when every combined file is written; 0 when one cannot be created or a project file
  // cannot be read (the others are still written), or on cancel (the file being written stays
  // incomplete). `title` is the progress caption.
  virtual int WriteCombinedFiles(RangeTable& maxima, RangeTable& minima, const std::string& title);
  // The result settings of the combined files; called once by WriteCombinedFiles.
  int BuildResultSettings(int classCount, CInputfile& combined);

  // Counts every combined file. `name` names the damage file (empty: the document's path);
  // `listA` is handed to the report. 1 when every file was counted and, with the damage file,
  // the report and its workbook were written; 0 when a file was skipped or failed, the report
  // or workbook failed, or on cancel (the remaining files are then left alone).
  int RunMultiaxialCounting(const CFilename& name, const std::vector<int>& listA, int combined,
                            RangeTable& maxima, RangeTable& minima);

  // The damage of every combined channel per window of `seconds`: 1 after the last file, 0 when
  // cancelled, when the window is shorter than one sample, or when a file was skipped.
  int EvaluateDamageOverTime(float seconds);
  // Writes the normalised file of a window-damage file and runs the reduction; 1 when written.
  int NormalizeAndReduce(CInputfile* reductionInput, const CFilename& windowDamagePath,
                         int ignored, const std::vector<double>& totals);
  // The window length of a duration at a sample rate: trunc(rate * seconds + 0.5).
  static std::uint32_t WindowLength(double rate, float seconds);

  // Switches the commands set before running.
  int m_markerFile = 0;     // ".PEAK" marker files of the counting (peak-valley slices)
  int m_damageFile = 1;     // write the ".MFA" damage file, report and workbook
  int m_perFileRanges = 1;  // each file its own class ranges; else the ranges over all files
  DamageReduction m_reduction;  // run after each normalised file, when set

  // Results and settings, for the command and for tests.
  const std::vector<CInputfileinfo>& CombinedRecords() const { return m_records; }
  const std::vector<CMainClassInfo>& ClassRecords() const { return m_classInfos; }
  const std::vector<CMainDamageParams>& DamageRecords() const { return m_damageParams; }
  const CDamCalc* ResultDamageSettings() const { return m_damCalc.get(); }
  const std::vector<std::string>& SkippedFiles() const { return m_skipped; }
  const CFilename& DamageFilePath() const { return m_damagePath; }
  const std::string& ReductionResult() const { return m_reductionResult; }
  std::uint32_t GetWindowLength() const { return m_windowLength; }
  unsigned GetCombinationCount() const { return m_w; }
  // Channels of a combined file: the combinations, then list B with the keep switch.
  unsigned CombinedChannelCount() const;

 private:
  struct Combiner;

  CFilename sourcePath(std::size_t k) const;
  CFilename combinedPath(std::size_t k) const;
  std::unique_ptr<CInputfile> openProjectFile(std::size_t k) const;
  void skipFile(std::size_t k, const CFilename& path, const char* step);

  const CMultiaxialProject& m_project;
  CAbort* m_progress;
  unsigned m_w;
  const std::vector<int>& m_listA;
  const std::vector<int>& m_listB;
  const WeightTable& m_weights;
  const std::vector<int>& m_singleMap;
  std::vector<CInputfileinfo> m_records;
  std::vector<CMainClassInfo> m_classInfos;
  std::vector<CMainDamageParams> m_damageParams;
  std::unique_ptr<CDamCalc> m_damCalc;
  std::uint32_t m_windowLength = 0;
  CFilename m_sourcePath;
  std::string m_reductionResult;
  CFilename m_combinedPath;
  CInputfile* m_reductionInput = nullptr;
  double m_rangeMargin;
  int m_keep;
  std::vector<std::string> m_skipped;
  CFilename m_damagePath;
  std::unique_ptr<Combiner> m_combiner;
};
