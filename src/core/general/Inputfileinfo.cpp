#include "core/general/Inputfileinfo.h"

#include "platform/Format.h"

std::string CInputfileinfo::GetDescription() const {
  // A missing rate or a range that ends before it starts has no duration to report.
  double samples = static_cast<double>(EndSample) - static_cast<double>(StartSample);
  double seconds = SampleRate > 0.0 && samples > 0.0 ? samples / SampleRate : 0.0;
  return kv::format(" * F: %f ,L %f [km], No: %f ,L %f [sec]", Factor, Distance, Number, seconds);
}
