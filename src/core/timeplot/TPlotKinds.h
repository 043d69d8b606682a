#pragma once
// The plot-kind commands of the time plot as a rule: which kind a command leads to from the
// current one, and whether the change needs the curves loaded again (the overlay kinds share
// the loaded curves of stacked panels; the XY kinds and the envelope load their own).
#include <cstdint>

struct PlotKindChange {
  bool changed = false;  // false: nothing happens
  std::uint32_t kind = 1;
  bool reload = false;   // else only a redraw
  bool clearZoom = false;
  bool connectPoints = false;  // the XY kinds switch connecting lines on when nothing is marked
  bool resetApproximations = false;
};

// `id` one of 32827 overlay, 32892 overlay 2, 32828 XY, 32899 XY pairs, 33233 same channels,
// 33079 envelope.
PlotKindChange PlotKindCommand(int id, std::uint32_t kind, int curves, int openFiles, bool showPoints,
                               bool connectPoints);
