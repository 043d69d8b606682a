#pragma once
// CFileComparison: the comparison of a project's files channel by channel, without its window:
// per file and channel the extreme value, minimum, maximum, damage and range; the marks and
// weighted scores of the five criteria; the table texts and colours of each compare mode; the
// extreme-value coverage of a set of files and the automatic choice of covering files; which
// files are ticked and their repeat limits (kept by project file number).
//
// The values come from the project's comparison file (LoadFromText / ReadComparisonFile) or
// from counting every file (LoadComparisonValues, ComparisonCounting.cpp). A file that could
// not be counted keeps its own slot, marked not counted: it is never marked, coloured or taken
// into the overall extremes.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/general/Inputfileinfo.h"

class CAbort;
class CKolvarDoc;
class CMainDamageParams;

namespace kv::mixing {

using Table = std::vector<std::vector<double>>;

// The five criteria and the compare modes.
enum Criterion { kExtreme = 0, kMinimum, kMaximum, kDamage, kRange, kCriteria };
enum CompareMode { kOverall = 0, kExtremes, kMinima, kMaxima, kDamages, kRanges };

struct ComparisonTable {
  std::vector<std::vector<std::string>> texts;  // [F][K]
  std::vector<std::vector<bool>> coloured;      // [F][K]
  std::vector<int> colourCount;                 // [F]
  std::vector<double> total;                    // [F]
  std::vector<int> shade;                       // [F]: grey level, -1 for the default
};

class CFileComparison {
 public:
  CFileComparison(const std::vector<CInputfileinfo>& records, int channels);

  int F() const { return m_f; }
  int K() const { return m_k; }
  const std::vector<CInputfileinfo>& Records() const { return m_records; }

  // Arrays [F][K] of the five criteria.
  Table& Values(int criterion) { return m_values[criterion]; }
  const Table& Values(int criterion) const { return m_values[criterion]; }
  const Table& Damage() const { return m_values[kDamage]; }
  const Table& Scores() const { return m_score; }
  const std::vector<std::string>& Marks() const { return m_marks; }  // per file*K + channel
  std::string Mark(int f, int c) const;
  std::vector<bool> counted;                    // [F]

  std::vector<std::string> channelNames;
  std::vector<int> useFlags;                    // [K], 1 by default
  std::vector<int> ticked;                      // [F]: the "used" boxes
  std::vector<int> necessary, optimal;          // [F]
  int compareMode = kOverall;
  bool colourExtremes = true;
  bool automaticEvaluation = true;
  double percentage = 100.0;
  std::array<double, 5> weights{1.0, 1.0, 1.0, 1.0, 1.0};
  double bestCoverage = 0.0;
  // Set when the counting was cancelled or counted no file at all; the page then stays empty.
  bool cancelled = false;
  // The data files (folder and name) of the last counting that could not be counted: not
  // opened, or their counting failed. Their rows stay empty and the page names them.
  std::vector<std::string> uncounted;

  // Sets min and max of a file, and its range and extreme value from them.
  void SetExtremes(int f, int c, double minimum, double maximum);

  // The comparison file's text. `params` are the channels' S-N parameters (one per channel,
  // in channel order). False when the text does not belong to the project's files.
  bool LoadFromText(const std::string& text, const std::vector<CMainDamageParams>& params);
  bool ReadComparisonFile(const CFilename& path, const std::vector<CMainDamageParams>& params);

  void EvaluateFiles();
  ComparisonTable BuildTable() const;

  void ComputeRelativeCoverage();
  const Table& RelMin() const { return m_relMin; }
  const Table& RelMax() const { return m_relMax; }
  double CoverageOf(const std::vector<int>& set, const Table& rel) const;
  double GetCoverage(const std::vector<int>& set) const;
  void ChooseCoveringFiles();

  // Ticked files and their repeat limits.
  std::vector<unsigned> GetSelectedFiles() const;
  void SetSelectedFiles(const std::vector<unsigned>& files);
  // A box ticked or unticked by the person: a newly ticked file starts at 0 and 999999999.
  void SetTicked(int f, bool on);
  void GetRepeatLimits(std::vector<unsigned>& minimum, std::vector<unsigned>& maximum) const;
  void SetRepeatLimits(const std::vector<unsigned>& files, const std::vector<unsigned>& minimum,
                       const std::vector<unsigned>& maximum);
  // Per ticked file in row order: 1 when necessary; `any` tells whether one is.
  std::vector<int> GetDivisorFlags(bool& any) const;

  // The five weights and the percentage.
  const std::array<double, 6>& GetEvaluationSettings();
  void SetEvaluationSettings(const std::array<double, 6>& s);

  // Counts every file of the project (a copy of `doc` is worked on; the document is left
  // unchanged) and writes the comparison file; reads the comparison file instead when it
  // belongs to the project. A file that cannot be counted is left out and listed in
  // `uncounted`. False when the counting was cancelled, which leaves the values as they were
  // before, or when no file could be counted.
  bool LoadComparisonValues(const CKolvarDoc& doc, CAbort* progress);
  // The comparison file beside the project file: its path with the extension "MFA".
  static CFilename ComparisonPath(const CKolvarDoc& doc);
  // The channels' S-N parameters of a project in channel-list order.
  static std::vector<CMainDamageParams> ChannelParams(const CKolvarDoc& doc);

 private:
  void resize();
  void removeExtremes(std::vector<std::vector<int>>& m, int f) const;
  void search(std::vector<int>& set, int start, int k);

  std::vector<CInputfileinfo> m_records;
  int m_f = 0, m_k = 0;
  std::array<Table, kCriteria> m_values;
  Table m_score;
  std::vector<std::string> m_marks;
  Table m_relMin, m_relMax;
  std::vector<double> m_overallMin, m_overallMax;
  std::vector<unsigned> m_min, m_max;  // per project file
  std::array<double, 6> m_settings{};
};

}  // namespace kv::mixing
