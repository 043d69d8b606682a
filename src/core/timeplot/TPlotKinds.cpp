/*
 * Works out the next plot kind purely from the command id and the state passed in; repeating a
 * command leads back to kind 1, except 33079, which stays at 64 and asks for a reload each time.
 */
#include "core/timeplot/TPlotKinds.h"

namespace {

PlotKindChange Overlay(std::uint32_t target, std::uint32_t other, std::uint32_t kind, int curves) {
  PlotKindChange c;
  c.changed = true;
  c.resetApproximations = true;
  if (kind == target) {
    c.kind = 1;
  } else if (curves > 1 && (kind == 1 || kind == other)) {
    // No reload here: going from 4 to 2 with three curves only redraws, while coming from 16, or
    // with a single curve, takes the branch below.
    c.kind = target;
  } else {
    c.kind = target;
    c.reload = true;
  }
  return c;
}

PlotKindChange XY(std::uint32_t target, bool refused, bool showPoints, bool connectPoints) {
  PlotKindChange c;
  c.changed = true;
  c.reload = true;
  // A refusal still changes the plot: command 32899 with three curves at kind 2 ends at kind 1,
  // reloaded, with clearZoom left false.
  if (refused) {
    c.kind = 1;
    return c;
  }
  c.kind = target;
  c.clearZoom = true;
  c.connectPoints = !showPoints && !connectPoints;
  return c;
}

}  // namespace

PlotKindChange PlotKindCommand(int id, std::uint32_t kind, int curves, int openFiles, bool showPoints,
                               bool connectPoints) {
  switch (id) {
    case 32827: return Overlay(2, 4, kind, curves);
    case 32892: return Overlay(4, 2, kind, curves);
    case 32828: return XY(16, kind == 16 || curves < 2, showPoints, connectPoints);
    case 32899: return XY(32, kind == 32 || curves < 2 || curves % 2 != 0, showPoints, connectPoints);
    case 33233: {
      PlotKindChange c;
      c.resetApproximations = true;
      if (kind == 8) {
        c.changed = true;
        c.kind = 1;
      } else if (openFiles > 1) {
        c.changed = true;
        c.kind = 8;
      }
      return c;
    }
    case 33079: {
      PlotKindChange c;
      c.changed = true;
      c.kind = 64;
      c.reload = true;
      return c;
    }
    default: return {};
  }
}
