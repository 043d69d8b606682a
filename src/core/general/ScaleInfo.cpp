/*
 * Folds a list of axis-scale records into one by copying the first non-null record and widening
 * that copy field by field with each later one. Starting from a real record keeps the zeros of a
 * fresh CScaleInfo out of the result: y ranges 5..9 and 7..12 merge to 5..12, not to 0..12.
 */
#include "core/general/ScaleInfo.h"

#include <algorithm>

CScaleInfo MergeScaleInfos(const std::vector<std::unique_ptr<CScaleInfo>>& records) {
  CScaleInfo merged;
  bool first = true;
  for (const auto& p : records) {
    if (!p) continue;
    const CScaleInfo& r = *p;
    if (first) {
      merged = r;
      first = false;
      continue;
    }
    const auto up = [](double& m, double v) { m = std::max(m, v); };
    const auto down = [](double& m, double v) { m = std::min(m, v); };
    merged.xAuto = std::max(merged.xAuto, r.xAuto);
    merged.yAuto = std::max(merged.yAuto, r.yAuto);
    up(merged.xMax, r.xMax);
    down(merged.xMin, r.xMin);
    up(merged.xFurther1, r.xFurther1);
    up(merged.xFurther2, r.xFurther2);
    up(merged.yMax, r.yMax);
    down(merged.yMin, r.yMin);
    up(merged.yLogMax, r.yLogMax);
    down(merged.yLogMin, r.yLogMin);
    up(merged.yFurther1, r.yFurther1);
    up(merged.yFurther2, r.yFurther2);
    up(merged.y2Max, r.y2Max);
    down(merged.y2Min, r.y2Min);
    up(merged.y2LogMax, r.y2LogMax);
    down(merged.y2LogMin, r.y2LogMin);
    up(merged.y2Further1, r.y2Further1);
    up(merged.y2Further2, r.y2Further2);
  }
  return merged;
}
