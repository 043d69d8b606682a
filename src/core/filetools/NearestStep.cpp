#include "core/filetools/NearestStep.h"

#include <cmath>

#include "core/dataio/Inputfile.h"

void MoveToNearestStep(CInputfile& output, double* const* values, int channels, std::size_t count) {
  if (output.GetFileType() != FT_LURAN) return;
  for (int c = 1; c <= channels; ++c) {
    const DS_Typ* d = output.Channel(c);
    if (!d || !DS_IsScaledInteger(d->storageCode) || d->scale == 0.0 || !std::isfinite(d->scale)) continue;
    const double scale = d->scale, offset = d->offset;
    double* v = values[c - 1];
    for (std::size_t k = 0; k < count; ++k) {
      const double step = std::nearbyint((v[k] - offset) / scale);
      // Half a step further from zero: truncation then gives the step itself.
      const double middle = step > 0.0 ? step + 0.5 : step < 0.0 ? step - 0.5 : 0.0;
      if (std::isfinite(step)) v[k] = offset + middle * scale;
    }
  }
}
