#pragma once
// CMixingModel: the data of the mixing page without its window. It lists files of the
// project (by their 0-based project numbers), keeps each file's repeat limits by that number,
// the actual repeat counts, the channels' targets and mixed damage, the statistics of the last
// computation and the records of the successful ones.
//
// The damage table (project file by channel) and the channel-use flags belong to the file
// comparison; the model reads the table and writes the flags through the pointers it is given,
// which must outlive it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/general/Inputfileinfo.h"
#include "core/mixing/MixResult.h"
#include "core/mixing/MixingFit.h"

namespace kv::mixing {

inline constexpr unsigned kDefaultMaxRepeats = 999999999u;

// What "Berechne Abmischung" came to.
enum class MixingOutcome {
  Solved,             // new repeat counts, one more result record
  TooManyZeroTargets, // refused before anything was computed
  NoSolution,         // the programme had no solution (the previous results stay)
  BandDeclined,       // the band was too narrow and the person declined a fit without it
  NoRoundingFits,     // no rounding of the solution meets the time window
  NoFileWithDamage,   // no listed file has its damages: nothing to fit
};

class CMixingModel {
 public:
  // `records`: the project's file records (copied); `channels`: the channel count.
  CMixingModel(const std::vector<CInputfileinfo>& records, int channels);

  void SetDamageMatrix(const std::vector<std::vector<double>>* table) { m_damage = table; }
  void SetChannelUseFlags(std::vector<int>* flags) { m_useFlags = flags; }
  void SetChannelNames(const std::vector<std::string>& names) { m_channelNames = names; }
  const std::vector<std::string>& ChannelNames() const { return m_channelNames; }

  // A new file list: the actual repeats start at 0; each file keeps the repeat limits it had
  // (new files 0 and 999999999). Numbers outside the project are dropped.
  void SetFileList(const std::vector<unsigned>& files);
  const std::vector<unsigned>& FileList() const { return m_listed; }
  // The limits, aligned with `files`, become the limits of those files.
  void SetRepeatLimits(const std::vector<unsigned>& files, const std::vector<unsigned>& minimum,
                       const std::vector<unsigned>& maximum);
  // The listed files' limits in list order.
  void GetRepeatLimits(std::vector<unsigned>& minimum, std::vector<unsigned>& maximum) const;
  unsigned MinRepeats(std::size_t i) const { return m_min[m_listed[i]]; }
  unsigned MaxRepeats(std::size_t i) const { return m_max[m_listed[i]]; }
  void SetMinRepeats(std::size_t i, unsigned v) { m_min[m_listed[i]] = v; }
  void SetMaxRepeats(std::size_t i, unsigned v) { m_max[m_listed[i]] = v; }

  std::size_t ListedCount() const { return m_listed.size(); }
  int ChannelCount() const { return m_c; }
  // A new channel count (the user pages): targets and mixed damage of the channels that remain
  // keep their values, new ones start at 0.
  void SetChannelCount(int channels);
  int ProjectFileCount() const { return static_cast<int>(m_records.size()); }
  const std::vector<CInputfileinfo>& Records() const { return m_records; }
  double Damage(std::size_t i, int k) const;
  double Duration(std::size_t i) const { return m_durations[i]; }

  std::vector<unsigned> actual;        // per listed file
  std::vector<double> targets;         // per channel
  std::vector<double> mixed;           // per channel
  std::vector<double> sums;            // n + 2: per file, target sum, mixed sum
  bool UseFlag(int k) const { return m_useFlags && k < static_cast<int>(m_useFlags->size()) && (*m_useFlags)[k] != 0; }
  void SetUseFlag(int k, bool on);

  int divisor = 1;
  int lowerHours = 0;
  int upperHours = 1000;
  bool minMaxOption = true;
  bool targetsLoaded = false;
  // The user pages refuse a computation by the zero targets of all channels, used or not.
  bool zeroTargetsOfAllChannels = false;
  double totalTime = 0.0;
  int filesUsed = 0;
  double stdDeviation = 0.0;
  double determination = 0.0;
  double coverage = 0.0;
  double minRatio = 0.0;
  double maxRatio = 0.0;
  double meanRatio = 0.0;
  std::vector<CMixResult> results;

  // The file comparison's evaluation settings (six values) and the block a loaded log
  // version fills.
  const std::array<double, 6>* evaluationSettings = nullptr;
  std::array<double, 6> restoredSettings{};
  bool settingsRestored = false;
  bool TakeSettingsRestored();

  // Divisor flags, one per listed file (1: the divisor applies to that file's limits).
  void SetDivisorFlags(const std::vector<int>& flags);
  void ClearDivisorFlags() { m_divisorFlags.clear(); m_divisorFlagsPresent = false; }
  bool DivisorFlagsPresent() const { return m_divisorFlagsPresent; }
  // A divisor text: its leading integer in 1..10000 becomes the divisor (else 1, and false);
  // with divisor flags the flagged files' limits below the divisor are raised to it.
  bool ApplyDivisor(int g);

  // The channels that take part: those whose flag is set.
  int CountUsedChannels() const;
  // The channels the statistics run over: used and with a target above 0.
  int CountRatedChannels() const;

  void ComputeMixedDamage();
  // Not a number when no channel is rated.
  double ComputeStdDeviation() const;
  double ComputeDeterminationMeasure() const;
  void ComputeRatioStatistics();
  // Mixed damage and statistics of the actual repeats as they are.
  void ComputeDamage();

  // "Berechne Abmischung". `askWithoutBand` is asked whether to fit again without the band
  // when no band entry had a solution; `coverageOf` gives the coverage of a set of project
  // files (one flag per project file). `zeroTargets` receives the refusing count.
  MixingOutcome ComputeMixing(const std::function<bool()>& askWithoutBand,
                              const std::function<double(const std::vector<int>&)>& coverageOf,
                              int* zeroTargets = nullptr);
  // The fit's input from the model's current state.
  MixingFitInput FitInput() const;
  // The same over the listed files that have their damages only; `rows` receives their list
  // positions.
  MixingFitInput FittedInput(std::vector<std::size_t>& rows) const;

  // Which project files have their damages (one flag per project file; empty: every file). A
  // listed file without them (its results file could not be read, its counting failed) is
  // left out of the fit: repeat count 0 and named in LeftOut(), so no rig time is given to a
  // file whose damage the mix cannot count.
  void SetFilesWithDamage(std::vector<bool> flags) { m_withDamage = std::move(flags); }
  bool HasDamage(unsigned projectFile) const {
    return m_withDamage.empty() || (projectFile < m_withDamage.size() && m_withDamage[projectFile]);
  }
  // The listed files (project numbers) the last "Berechne Abmischung" left out.
  const std::vector<unsigned>& LeftOut() const { return m_leftOut; }
  // Their data-file names, one a line.
  std::string LeftOutNames() const;

  // Drops every listed file whose minimum and actual repeats are both 0.
  void HideUnusedFiles();
  // Sets the maximum of the file with the smallest damage share among those with repeats
  // (the later one on equal shares) to 0; false when there is none.
  bool DropLowestDamageFile();

  // Sum of the durations of the listed files with repeats, each counted once (seconds).
  double SingleFileTimeSum() const;
  // One flag per project file: 1 for a listed file with repeats.
  std::vector<int> UsedFileFlags() const;

  // Texts as the page shows them: a channel's target ("%.6e"), its ratio ("%.3f", "NV" when
  // the target is not above 0), and the ten values of the result overview.
  std::string TargetText(int k) const;
  std::string RatioText(int k) const;
  std::array<std::string, 10> ResultTexts() const;
  // The channel with the smallest and the largest ratio among the used ones (-1: none).
  void RatioExtremes(int& smallest, int& largest) const;

  // Set when a log version was loaded: the next overview keeps the loaded time sum.
  double restoredTimeSum = -1.0;

 private:
  void resizeSums();

  std::vector<CInputfileinfo> m_records;
  int m_c = 0;
  std::vector<unsigned> m_listed;
  std::vector<unsigned> m_min, m_max;  // per project file
  std::vector<double> m_durations;     // per listed file
  const std::vector<std::vector<double>>* m_damage = nullptr;
  std::vector<int>* m_useFlags = nullptr;
  std::vector<std::string> m_channelNames;
  std::vector<int> m_divisorFlags;
  bool m_divisorFlagsPresent = false;
  std::vector<bool> m_withDamage;
  std::vector<unsigned> m_leftOut;
};

// Formats a statistic: "NV" for a value that is not a number.
std::string StatText(const char* format, double v);

}  // namespace kv::mixing
