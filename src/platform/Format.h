#pragma once
// printf-compatible number and text formatting that gives the same text on every platform.
//
// Result files of this program are compared across tools and platforms, and the Windows C
// runtime that the file formats grew up with writes floating-point exponents with at least
// three digits ("1.500000E+003"). kv::format does the same, whatever the local C library does,
// and accepts the Windows length modifiers I64 and I32 beside the standard ones. "%n" writes
// nothing and is skipped.
#include <cstdarg>
#include <string>

namespace kv {

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string vformat(const char* fmt, std::va_list args);

}  // namespace kv
