#pragma once
// Fills of one- to five-dimensional arrays of 4- or 8-byte elements with one value. The count is
// the product of the extents; an extent of 0 or less fills nothing.
#include <cstddef>
#include <cstdint>

namespace kv::krs {

// Whether the first `length` bytes of `bytes` are all zero.
bool isAllZero(const void* bytes, std::size_t length);
// `count` elements of `size` bytes at `destination`, each a copy of the `size` bytes at `value`.
// A zero value (or size 0) is one block clear; any other is doubled in blocks.
void fillElements(std::int64_t count, std::size_t size, void* destination, const void* value);

namespace detail {
inline std::int64_t product() { return 1; }
template <typename... D>
std::int64_t product(int d, D... rest) {
  return d <= 0 ? 0 : static_cast<std::int64_t>(d) * product(rest...);
}
template <typename T, typename... D>
void fill(T* destination, T value, D... extents) {
  fillElements(product(extents...), sizeof(T), destination, &value);
}
template <typename T, typename... D>
void fillRef(T* destination, const T* value, const D*... extents) {
  if (!value || ((extents == nullptr) || ...)) return;
  fill(destination, *value, *extents...);
}
}  // namespace detail

// fill<Name>1D .. fill<Name>5D (destination, value, extents) and fill<Name>Ref1D .. 5D
// (destination, pointer to value, pointers to extents) of one element type.
#define KRS_FILL_FAMILY(Name, T)                                                               \
  inline void fill##Name##1D(T * p, T v, int a) { detail::fill(p, v, a); }                     \
  inline void fill##Name##2D(T * p, T v, int a, int b) { detail::fill(p, v, a, b); }           \
  inline void fill##Name##3D(T * p, T v, int a, int b, int c) { detail::fill(p, v, a, b, c); } \
  inline void fill##Name##4D(T * p, T v, int a, int b, int c, int d) {                         \
    detail::fill(p, v, a, b, c, d);                                                            \
  }                                                                                            \
  inline void fill##Name##5D(T * p, T v, int a, int b, int c, int d, int e) {                  \
    detail::fill(p, v, a, b, c, d, e);                                                         \
  }                                                                                            \
  inline void fill##Name##Ref1D(T* p, const T* v, const int* a) { detail::fillRef(p, v, a); }  \
  inline void fill##Name##Ref2D(T* p, const T* v, const int* a, const int* b) {                \
    detail::fillRef(p, v, a, b);                                                               \
  }                                                                                            \
  inline void fill##Name##Ref3D(T* p, const T* v, const int* a, const int* b, const int* c) {  \
    detail::fillRef(p, v, a, b, c);                                                            \
  }                                                                                            \
  inline void fill##Name##Ref4D(T* p, const T* v, const int* a, const int* b, const int* c,    \
                                const int* d) {                                                \
    detail::fillRef(p, v, a, b, c, d);                                                         \
  }                                                                                            \
  inline void fill##Name##Ref5D(T* p, const T* v, const int* a, const int* b, const int* c,    \
                                const int* d, const int* e) {                                  \
    detail::fillRef(p, v, a, b, c, d, e);                                                      \
  }

KRS_FILL_FAMILY(Int, int)
KRS_FILL_FAMILY(Float, float)
KRS_FILL_FAMILY(Double, double)
#undef KRS_FILL_FAMILY

}  // namespace kv::krs
