#pragma once
// CMainClassInfo: the counting classes of one channel (class count, limits, width, hysteresis,
// automatic range), as documents, dialogs, project files and analyses hand them on.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class CMainClassInfo {
 public:
  // With `setClassCount` the class count is 64; without it 0 ("not chosen yet").
  explicit CMainClassInfo(bool setClassCount = true);
  CMainClassInfo(const CMainClassInfo&) = default;
  CMainClassInfo& operator=(const CMainClassInfo&) = default;
  virtual ~CMainClassInfo() = default;

  // (Upper - Lower) / ClassCount; a class count below 1 or limits that are not ordered throw
  // CKOLVARException.
  double ComputeClassWidth() const;

  double ClassWidth = 1.5625;
  std::int32_t ClassCount = 64;
  double Upper = 100.0;
  double Lower = -100.0;
  double ReservedDouble = 0.0;
  float ReservedSingle = 0.0f;
  std::int32_t ReservedInt = 1;
  std::int32_t AutoRange = 1;          // "Automatische Klass.-Bereich"
  double EmptyMarginPercent = 10.0;    // "% unbelegt"
  double Hysteresis = 100.0;           // "Hysterse [%]" of the class width
  std::string Text1;
  std::string Text2;
};

// Physical range of one channel (minimum, maximum) as a data file reports it.
using ChannelRangeFn = std::function<std::pair<double, double>(int channel)>;

// Sets the limits of every record from the data: record i describes channel i + 1; its range
// comes from maxima[c]/minima[c] (indexed by channel number from 1) when given, else from
// `fileRange`, else plus/minus 1000. A margin of EmptyMarginPercent of the range widens both
// ends; a scalePercent >= 0.01 widens each end by another scalePercent of the range. Returns 1.
int SetClassLimitsWithMargin(unsigned classCount, std::vector<CMainClassInfo>& infos,
                             const double* minima, const double* maxima, float scalePercent,
                             const ChannelRangeFn& fileRange = {});
