#pragma once
// Operations on time histories that several commands share: checking a typed sample range,
// smoothing the joints where signals were appended or cut, fading channels in from zero and
// out to zero, and building axis titles from a file's channels.
#include <cstdint>
#include <string>
#include <vector>

#include "core/general/ChannelSelection.h"

class CInputfile;
namespace kv {
class ProgressSink;
}

// Checks a sample range typed by the user against the length of a file (not owned).
class CTimePlot {
 public:
  explicit CTimePlot(CInputfile* file) : m_file(file) {}
  virtual ~CTimePlot() = default;

  // Start 0 becomes 1, an end below 2 the last sample; both are kept inside the file. Returns 1
  // when the range holds at least `minLength` samples beyond its start, else shows string 35407
  // under caption 35401 and returns 0 (also for a file of fewer than two samples).
  int ValidateRange(std::uint64_t& start, std::uint64_t& end, std::uint64_t minLength);

 private:
  CInputfile* m_file;
};

// Smooths every joint J (the last sample before a joint) of a file open for reading and
// writing over a window of w samples: sample J becomes the mean M of the samples J and J + 1,
// and the h = w / 2 samples on either side blend from M into the signal with the weight
// (j / h)². Joints too close to either end of the file are skipped. Returns 1.
int SmoothJoints(CInputfile& file, const std::vector<std::uint64_t>& joints, int w);

// Fades the listed channels (ChannelList: element 0 unused) of an open file in from zero over
// the first `ramp` samples and out to zero over the last ones: a straight ramp blends into the
// signal, and the stretch is then smoothed with a cubic spline through every second sample
// (not-a-knot at the start, natural at the end). Returns 1; 0, changing nothing, when the file
// is too short for the two ramps (fewer than 2 · ramp + 8 samples) or the ramp is shorter than
// 6 samples.
int ZeroSignalEnds(CInputfile& file, std::uint64_t ramp, const ChannelList& channels,
                   kv::ProgressSink* progress = nullptr);

// The axis titles of a plot from channel c of a file (name and "[unit]" lines added once).
void AppendChannelTitle(const CInputfile& file, int c, std::string& nameTitle,
                        std::string& unitTitle, std::vector<std::string>* names = nullptr);
void MergeAxisTitles(const CInputfile& file, int c1, int c2, std::string& nameTitle,
                     std::string& unitTitle);
