#pragma once
// The time window of a time plot moved and widened by its commands, and the defined-channel
// step, as arithmetic: each command answers the new range (or that it cannot move, which the
// view answers with a beep) and the view pushes the old range and reloads. The comparisons
// with 0 and with the longest duration are exact, as the ranges are the plot's own values.
#include <cstdint>
#include <functional>
#include <vector>

struct TimeWindowStep {
  bool beep = false;
  double from = 0, to = 0;
  bool wholeFile = false;  // the step reached [0, D]: point marking off, zoom depth 0
};

// One window towards the start; near the start the window becomes [0, old from].
TimeWindowStep ScrollLeftWindow(double from, double to, double dt);
// The window moved to the start, its width kept.
TimeWindowStep ScrollStartWindow(double from, double to, double dt);
// The window moved to the end D, its width kept.
TimeWindowStep ScrollEndWindow(double from, double to, double d, double dt);
// Half the width added at each side, limited to [0, D].
TimeWindowStep DoubleWindow(double from, double to, double d, double dt);
// Back to the whole length [0, D].
TimeWindowStep UnzoomWindow(double from, double to, double d);

// The channel one step `s` away from c (1-based) among n channels, wrapping at both ends.
unsigned WrapChannel(unsigned c, int s, unsigned n);

// The defined-channel step: curve 0 stays; the other curves of each file move by their page
// (file 1's page without the fixed curve), or by one channel when the channels of that file
// are not contiguous. `channelCount` gives the channel count of a file number.
std::vector<std::uint32_t> StepDefinedChannels(const std::vector<std::uint32_t>& curves, int direction,
                                               const std::function<unsigned(int file)>& channelCount);
