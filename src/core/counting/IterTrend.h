#pragma once
// The data of the trend window: how a per-channel value develops over a series of steps (the
// files of a project run, the iterations of a drive iteration), relative to the first step.
// Row 0 of the values holds the reference values; every later value is divided by its channel's
// reference (0 when the reference is not above 0). Per channel the largest and the current
// (last) ratio, the colour of the current ratio from green over yellow to red, the channels
// whose curves are drawn ("Last_used"/"Trend") and the curves' points. The window that shows
// them is drawn by the chart control.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CIterTrendData {
 public:
  // values[step][channel - 1], S steps of N values; names[i] names channel i (entry 0 unused;
  // missing names become "channel_<i>"); `shown` is the profile's list of drawn channels.
  void Init(const std::vector<std::vector<double>>& values, const std::vector<std::string>& names,
            std::string_view shown);

  int StepCount() const { return m_steps; }
  int ChannelCount() const { return static_cast<int>(m_reference.size()); }
  double Reference(int channel) const { return m_reference[idx(channel)]; }
  // The ratio of a step 1..S-1.
  double Ratio(int step, int channel) const;
  double LargestRatio(int channel) const { return m_largest[idx(channel)]; }
  double CurrentRatio(int channel) const;
  const std::string& Name(int channel) const { return m_names[idx(channel)]; }

  bool IsShown(int channel) const { return m_shown[idx(channel)]; }
  void SetShown(int channel, bool on) { m_shown[idx(channel)] = on; }
  // The profile text of the drawn channels: "%d " per channel.
  std::string ShownText() const;

  // 1: a ratio below 1 counts as its reciprocal, scale 1 .. 2.5 (damage); 0: scale 0 .. 0.75.
  int ratioMode = 1;
  // The colour (0x00BBGGRR) of a channel's current ratio.
  std::uint32_t CurrentColour(int channel) const;
  // Green over yellow to red for x from lo to hi; red above.
  static std::uint32_t RampColour(double x, double lo, double hi);

  // The drawn curve of a channel: points (step + x0 - 1, ratio) for the steps 1..S-1.
  std::vector<std::pair<double, double>> Curve(int channel) const;
  double firstX = 1.0;
  double XMax() const { return m_steps + firstX - 2.0; }
  int XDivisions() const { return std::max(1, m_steps - 2); }

 private:
  std::size_t idx(int channel) const { return static_cast<std::size_t>(channel - 1); }

  int m_steps = 0;
  std::vector<double> m_reference, m_largest;
  std::vector<std::vector<double>> m_ratios;  // [step][channel - 1]
  std::vector<std::string> m_names;
  std::vector<bool> m_shown;
};
