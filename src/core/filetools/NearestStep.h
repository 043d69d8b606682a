#pragma once
// The LURAN writer stores an integer sample by truncating its raw value toward zero, so a value
// just below a step lands one step short. The conversions hand it values moved to the middle of
// the step nearest to them, which it then stores as that step: every sample read back lies
// within half a step of the value converted.
#include <cstddef>

class CInputfile;

// Moves values[c - 1][0..count) of the output's integer channels (LURAN outputs only).
void MoveToNearestStep(CInputfile& output, double* const* values, int channels, std::size_t count);
// The step of one channel, taken from the output once, so that workers can move values while
// the output itself is being written.
struct ChannelStep {
  bool move = false;  // an integer channel of a LURAN output
  double scale = 1.0, offset = 0.0;
};
ChannelStep StepOfChannel(const CInputfile& output, int c);
void MoveToNearestStep(const ChannelStep& step, double* values, std::size_t count);
// The values from[0..count) moved into to[0..count) (copied when the channel keeps them).
void MoveToNearestStep(const ChannelStep& step, const double* from, double* to, std::size_t count);
