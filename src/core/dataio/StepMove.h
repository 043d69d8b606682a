#pragma once
// Values moved to the middle of the integer step nearest to them (step `scale`, zero at
// `offset`), half a step further from zero, so that a writer that truncates raw values toward
// zero, as LURAN does, stores that step. 0 stays 0; values that give no finite step are left as
// they are. `from` may be `to`.
#include <cstddef>

void MoveValuesToNearestStep(const double* from, double* to, std::size_t count, double scale, double offset);
