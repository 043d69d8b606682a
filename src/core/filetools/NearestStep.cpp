/*
 * Gives the channels of a LURAN output the scale and offset by which MoveValuesToNearestStep moves
 * their values. StepOfChannel is the sole place that decides whether a channel is moved; the
 * overloads follow its move flag.
 */
#include "core/filetools/NearestStep.h"

#include <algorithm>
#include <cmath>

#include "core/dataio/Inputfile.h"
#include "core/dataio/StepMove.h"

ChannelStep StepOfChannel(const CInputfile& output, int c) {
  ChannelStep step;
  if (output.GetFileType() != FT_LURAN) return step;
  const DS_Typ* d = output.Channel(c);
  // A zero or non-finite scale defines no step, so such a channel keeps its values unchanged.
  if (!d || !DS_IsScaledInteger(d->storageCode) || d->scale == 0.0 || !std::isfinite(d->scale)) return step;
  step.move = true;
  step.scale = d->scale;
  step.offset = d->offset;
  return step;
}

void MoveToNearestStep(const ChannelStep& step, double* values, std::size_t count) {
  if (step.move) MoveValuesToNearestStep(values, values, count, step.scale, step.offset);
}

void MoveToNearestStep(const ChannelStep& step, const double* from, double* to, std::size_t count) {
  if (step.move) MoveValuesToNearestStep(from, to, count, step.scale, step.offset);
  else std::copy(from, from + count, to);
}

void MoveToNearestStep(CInputfile& output, double* const* values, int channels, std::size_t count) {
  for (int c = 1; c <= channels; ++c) MoveToNearestStep(StepOfChannel(output, c), values[c - 1], count);
}
