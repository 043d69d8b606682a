#include "core/krs/KrsFill.h"

#include <cstring>

namespace kv::krs {

bool isAllZero(const void* bytes, std::size_t length) {
  const unsigned char* b = static_cast<const unsigned char*>(bytes);
  for (std::size_t i = 0; i < length; ++i)
    if (b[i] != 0) return false;
  return true;
}

void fillElements(std::int64_t count, std::size_t size, void* destination, const void* value) {
  if (count <= 0 || !destination) return;
  const std::size_t n = static_cast<std::size_t>(count);
  unsigned char* d = static_cast<unsigned char*>(destination);
  if (size == 0) return;
  if (isAllZero(value, size)) {
    std::memset(d, 0, n * size);
    return;
  }
  // The first element by copy, then the filled part doubled until the whole is covered: as many
  // block copies as the count has binary digits.
  std::memcpy(d, value, size);
  std::size_t done = 1;
  while (done < n) {
    const std::size_t step = done < n - done ? done : n - done;
    std::memcpy(d + done * size, d, step * size);
    done += step;
  }
}

}  // namespace kv::krs
