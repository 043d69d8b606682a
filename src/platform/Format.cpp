/*
 * Walks a printf-style text, copying literal runs and rendering one conversion at a time. For
 * each, vformat parses flags, width, precision and length, reads the argument with the matching
 * type and has snprintf render it through piece, except for characters and strings, which it
 * builds itself. Exponents are widened next, then padTo applies the width and the text is
 * appended. Arguments are consumed strictly in the order the text names them, so each path has to
 * read exactly what its conversion stands for.
 */
#include "platform/Format.h"

#include "platform/CLocale.h"
#include "platform/Codepage.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cwchar>

namespace kv {
namespace {

// Formats one conversion with snprintf into a string.
template <typename... Args>
std::string piece(const char* spec, Args... args) {
  char small[128];
  // snprintf returns the full length without the terminator even when the buffer is too short, so
  // 127 characters still fit here and 128 take the second pass.
  int n = std::snprintf(small, sizeof small, spec, args...);
  if (n < 0) return {};
  if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
  // One extra byte gives the second snprintf room for its terminator; the resize below removes it
  // again.
  std::string out(static_cast<std::size_t>(n) + 1, '\0');
  std::snprintf(out.data(), out.size(), spec, args...);
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// Widens a two-digit exponent ("e+05") to three digits ("e+005").
void widenExponent(std::string& s) {
  for (std::size_t i = 0; i + 1 < s.size(); ++i) {
    char c = s[i];
    if ((c == 'e' || c == 'E') && (s[i + 1] == '+' || s[i + 1] == '-')) {
      std::size_t d = i + 2, digits = 0;
      while (d + digits < s.size() && s[d + digits] >= '0' && s[d + digits] <= '9') ++digits;
      // Only two digits are widened: "e+05" becomes "e+005", while "e+100" stays. Text without an
      // exponent, such as a short %g result or "inf", passes through unchanged.
      if (digits == 2) s.insert(d, 1, '0');
      return;
    }
  }
}

// Fills s up to width and never shortens it; a width of -1 (none given) leaves it alone. Left
// alignment is tested first, so '-' beats '0' as in printf.
void padTo(std::string& s, int width, bool left, bool zero) {
  if (width <= 0 || static_cast<int>(s.size()) >= width) return;
  std::size_t fill = static_cast<std::size_t>(width) - s.size();
  if (left) {
    s.append(fill, ' ');
  } else if (zero) {
    // Zeros go after a sign and after a 0x prefix: "-5" at width 5 becomes "-0005", and "0x1f" at
    // width 8 becomes "0x00001f".
    std::size_t at = (!s.empty() && (s[0] == '+' || s[0] == '-' || s[0] == ' ')) ? 1 : 0;
    if (s.size() >= at + 2 && s[at] == '0' && (s[at + 1] == 'x' || s[at + 1] == 'X')) at += 2;
    s.insert(at, fill, '0');
  } else {
    s.insert(0, fill, ' ');
  }
}

std::string wideToNarrow(const wchar_t* w) {
  if (!w) return "(null)";
  std::string out;
  for (; *w; ++w) appendUtf8(out, static_cast<char32_t>(*w));
  return out;
}

// Argument size named by the length modifier. None also covers I32, which is read as a plain int.
enum class Len { None, hh, h, l, ll, L, z, j, t };

}  // namespace

std::string vformat(const char* fmt, std::va_list args) {
  std::string out;
  if (!fmt) return out;
  // Decimal point and no digit grouping, whatever the process locale says.
  ScopedCLocale cNumbers;
  std::va_list ap;
  // Reading from a copy leaves the caller's list where it was.
  va_copy(ap, args);
  const char* p = fmt;
  while (*p) {
    if (*p != '%') {
      const char* q = std::strchr(p, '%');
      std::size_t n = q ? static_cast<std::size_t>(q - p) : std::strlen(p);
      out.append(p, n);
      p += n;
      continue;
    }
    const char* start = p++;
    if (*p == '%') {
      out += '%';
      ++p;
      continue;
    }
    std::string flags;
    while (*p && std::strchr("-+ #0'", *p)) flags += *p++;
    int width = -1;
    bool starWidth = false;
    if (*p == '*') {
      starWidth = true;
      ++p;
    } else if (*p >= '0' && *p <= '9') {
      width = 0;
      while (*p >= '0' && *p <= '9') width = width * 10 + (*p++ - '0');
    }
    int precision = -1;
    bool hasPrecision = false;
    if (*p == '.') {
      hasPrecision = true;
      ++p;
      if (*p == '*') {
        // -2 marks a precision still to be read from the arguments; it can't be fetched here
        // because a '*' width comes before it in the list.
        precision = -2;
        ++p;
      } else {
        precision = 0;
        while (*p >= '0' && *p <= '9') precision = precision * 10 + (*p++ - '0');
      }
    }
    Len len = Len::None;
    // Longer modifiers are tested before their prefixes. If a bare 'I' matched first, the '6' of
    // I64 would be taken for the conversion letter.
    if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
      len = Len::ll;
      p += 3;
    } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
      p += 3;
    } else if (p[0] == 'I') {
      len = Len::z;
      ++p;
    } else if (p[0] == 'h' && p[1] == 'h') {
      len = Len::hh;
      p += 2;
    } else if (p[0] == 'h') {
      len = Len::h;
      ++p;
    } else if (p[0] == 'l' && p[1] == 'l') {
      len = Len::ll;
      p += 2;
    } else if (p[0] == 'l') {
      len = Len::l;
      ++p;
    } else if (p[0] == 'L' || p[0] == 'q') {
      len = Len::L;
      ++p;
    } else if (p[0] == 'z') {
      len = Len::z;
      ++p;
    } else if (p[0] == 'j') {
      len = Len::j;
      ++p;
    } else if (p[0] == 't') {
      len = Len::t;
      ++p;
    }
    char conv = *p;
    if (!conv) {
      out.append(start);  // a lone '%' at the end stays as written
      break;
    }
    ++p;
    if (starWidth) {
      width = va_arg(ap, int);
      // A negative '*' width means left alignment: -8 acts like the '-' flag with width 8.
      if (width < 0) {
        flags += '-';
        width = -width;
      }
    }
    if (precision == -2) {
      precision = va_arg(ap, int);
      // A negative '*' precision counts as none given, so the conversion's default applies.
      if (precision < 0) hasPrecision = false;
    }
    const bool left = flags.find('-') != std::string::npos;
    const bool zero = flags.find('0') != std::string::npos;

    // The single-conversion format without width; the width is applied afterwards so that a
    // widened exponent still fills exactly the requested columns.
    std::string spec = "%";
    for (char f : flags)
      if (f != '-' && f != '0') spec += f;
    // A bare '.' arrives here as precision 0, so "%.f" is rendered with "%.0f".
    if (hasPrecision) spec += "." + std::to_string(precision);

    std::string text;
    bool numeric = true;
    switch (conv) {
      case 'd':
      case 'i': {
        // Whatever its size, the value is widened to long long, so a single "lld" spec serves all
        // lengths. The type given to va_arg must still match what the caller passed.
        long long v;
        switch (len) {
          case Len::l: v = va_arg(ap, long); break;
          case Len::ll: v = va_arg(ap, long long); break;
          case Len::z: v = static_cast<long long>(va_arg(ap, std::ptrdiff_t)); break;
          case Len::j: v = static_cast<long long>(va_arg(ap, std::intmax_t)); break;
          case Len::t: v = static_cast<long long>(va_arg(ap, std::ptrdiff_t)); break;
          // Types smaller than int arrive promoted to int; the cast cuts them back, so 300 under
          // %hhd prints 44.
          case Len::hh: v = static_cast<signed char>(va_arg(ap, int)); break;
          case Len::h: v = static_cast<short>(va_arg(ap, int)); break;
          default: v = va_arg(ap, int); break;
        }
        text = piece((spec + "lld").c_str(), v);
        break;
      }
      case 'o':
      case 'u':
      case 'x':
      case 'X': {
        unsigned long long v;
        switch (len) {
          case Len::l: v = va_arg(ap, unsigned long); break;
          case Len::ll: v = va_arg(ap, unsigned long long); break;
          case Len::z: v = va_arg(ap, std::size_t); break;
          case Len::j: v = static_cast<unsigned long long>(va_arg(ap, std::uintmax_t)); break;
          case Len::t: v = static_cast<unsigned long long>(va_arg(ap, std::ptrdiff_t)); break;
          // The cast also drops sign extension: -1 under %hhx prints ff, not ffffffff.
          case Len::hh: v = static_cast<unsigned char>(va_arg(ap, unsigned)); break;
          case Len::h: v = static_cast<unsigned short>(va_arg(ap, unsigned)); break;
          default: v = va_arg(ap, unsigned); break;
        }
        text = piece((spec + "ll" + conv).c_str(), v);
        break;
      }
      case 'e':
      case 'E':
      case 'f':
      case 'F':
      case 'g':
      case 'G':
      case 'a':
      case 'A': {
        if (len == Len::L) {
          long double v = va_arg(ap, long double);
          text = piece((spec + 'L' + conv).c_str(), v);
        } else {
          double v = va_arg(ap, double);
          text = piece((spec + conv).c_str(), v);
        }
        // Widening comes before padding: 1.5 under "%012.3e" goes from "1.500e+00" to "1.500e+000"
        // and then to "001.500e+000", exactly 12 columns.
        if (conv == 'e' || conv == 'E' || conv == 'g' || conv == 'G') widenExponent(text);
        // inf and nan are never zero-padded
        if (text.find_first_of("0123456789") == std::string::npos) numeric = false;
        break;
      }
      case 'c': {
        int v = va_arg(ap, int);
        // Built with an explicit length, so a zero character still counts as one.
        text = std::string(1, static_cast<char>(v));
        numeric = false;
        break;
      }
      case 's':
      case 'S': {
        if (len == Len::l || conv == 'S') {
          const wchar_t* w = va_arg(ap, const wchar_t*);
          text = wideToNarrow(w);
        } else {
          const char* s = va_arg(ap, const char*);
          text = s ? s : "(null)";
        }
        // For strings the precision is an upper limit in bytes, applied after wide text has become
        // UTF-8.
        if (hasPrecision && precision >= 0 && text.size() > static_cast<std::size_t>(precision))
          text.resize(static_cast<std::size_t>(precision));
        numeric = false;
        break;
      }
      case 'p': {
        void* v = va_arg(ap, void*);
        text = piece("%p", v);
        numeric = false;
        break;
      }
      // The pointer is still consumed, or the conversions after it would read the wrong arguments.
      case 'n':
        (void)va_arg(ap, void*);  // never written to: a format text must not store into memory
        continue;
      default:
        out.append(start, static_cast<std::size_t>(p - start));  // unknown conversion: copy as is
        continue;
    }
    // An explicit precision turns off zero padding for integers, as in printf: 7 under "%05.3d"
    // gives "007" with two spaces before it.
    padTo(text, width, left, zero && numeric && !(hasPrecision && std::strchr("diouxX", conv)));
    out += text;
  }
  va_end(ap);
  return out;
}

std::string format(const char* fmt, ...) {
  std::va_list ap;
  va_start(ap, fmt);
  std::string s = vformat(fmt, ap);
  va_end(ap);
  return s;
}

}  // namespace kv
