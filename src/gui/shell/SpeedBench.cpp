#include "gui/shell/SpeedBench.h"
#include "platform/CLocale.h"
#include "platform/StringTable.h"

#include <cstdio>
#include <functional>
#include <random>
#include <type_traits>

namespace {

constexpr double kTenthUpper[10] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};

// Keeps the compiler from folding a chain of operations into one or hoisting it out of its
// loop: the value passes through an empty statement it cannot see into.
template <class T>
inline void Opaque(T& v) {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  if constexpr (std::is_floating_point_v<T>)
    asm volatile("" : "+x"(v));
  else
    asm volatile("" : "+r"(v));
#elif defined(__GNUC__) && defined(__aarch64__)
  if constexpr (std::is_floating_point_v<T>)
    asm volatile("" : "+w"(v));
  else
    asm volatile("" : "+r"(v));
#else
  volatile T copy = v;
  v = copy;
#endif
}

// Integer steps wrap instead of overflowing (the result is never looked at, only timed).
template <class T>
inline T WrapMul(T a, T b) {
  using U = std::make_unsigned_t<std::common_type_t<T, int>>;
  return static_cast<T>(static_cast<U>(a) * static_cast<U>(b));
}
template <class T>
inline T WrapAdd(T a, T b) {
  using U = std::make_unsigned_t<std::common_type_t<T, int>>;
  return static_cast<T>(static_cast<U>(a) + static_cast<U>(b));
}

enum class Step { Mult, Add, MultAdd };

template <class T>
T StepOnce(T x, Step s) {
  const T three = static_cast<T>(3);
  if constexpr (std::is_floating_point_v<T>) {
    switch (s) {
      case Step::Mult: return x * three;
      case Step::Add: return x + three;
      case Step::MultAdd: return x * three + three;
    }
  } else {
    switch (s) {
      case Step::Mult: return WrapMul(x, three);
      case Step::Add: return WrapAdd(x, three);
      case Step::MultAdd: return WrapAdd(WrapMul(x, three), three);
    }
  }
  return x;
}

// Floating-point loops: twenty chained steps per iteration, restarted from a small value so the
// numbers stay finite.
template <class T>
T FloatLoop(long iterations, Step s) {
  T sum = 0;
  for (long i = 0; i < iterations; ++i) {
    T x = static_cast<T>(1 + (i & 7)) * static_cast<T>(1e-6);
    for (int k = 0; k < 20; ++k) {
      x = StepOnce(x, s);
      Opaque(x);
    }
    sum += x;
  }
  return sum;
}

// Three independent chains of additions, which the processor can overlap.
double DoubleAddPipelined(long iterations) {
  double a = 0, b = 1, c = 2;
  for (long i = 0; i < iterations; ++i)
    for (int k = 0; k < 20; ++k) {
      a += 3.0;
      b += 3.0;
      c += 3.0;
      Opaque(a);
      Opaque(b);
      Opaque(c);
    }
  return a + b + c;
}

template <class T>
T IntLoop(long iterations, Step s) {
  T x = 1;
  for (long i = 0; i < iterations; ++i) {
    x = StepOnce(x, s);
    Opaque(x);
  }
  return x;
}

std::string ClockText(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[16];
  std::strftime(buf, sizeof buf, "%H:%M:%S", &tm);
  return buf;
}

std::string DurationText(std::int64_t seconds) {
  if (seconds < 0) seconds = 0;
  char buf[32];
  kv::snprintfC(buf, sizeof buf, "%02lld %02lld %02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return buf;
}

constexpr const char* kLoopLabels[kArithmeticLoopCount] = {
    "\n\ndouble mult ", "\nlong mult ",   "\nshort mult ",      "\nfloat mult ",
    "\n\ndouble add ",  "\nlong add ",    "\nshort add ",       "\nfloat add ",
    "\n\ndouble add*** ", "\n\ndouble mult add ", "\nlong mult add ", "\nshort mult add ",
    "\nfloat mult add "};

}  // namespace

std::array<std::uint64_t, 10> CountTenthClasses(std::span<const double> values) {
  std::array<std::uint64_t, 10> counts{};
  for (double v : values) {
    if (!(v <= 1.0)) continue;
    // A first guess from the value, then moved to the class whose bounds hold it: v * 10 alone
    // puts values such as 0.7 one class too high.
    int k = v > 0.0 ? static_cast<int>(v * 10.0) : 0;
    if (k > 9) k = 9;
    while (k > 0 && v <= kTenthUpper[k - 1]) --k;
    while (k < 9 && v > kTenthUpper[k]) ++k;
    ++counts[static_cast<std::size_t>(k)];
  }
  return counts;
}

std::vector<double> RandomUnitValues(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> draw(0, 32767);
  std::vector<double> out(n);
  for (double& v : out) v = static_cast<double>(draw(gen)) / 32767.0;
  return out;
}

std::array<std::uint64_t, 10> RunClassCountBench(std::size_t n) {
  const std::vector<double> values = RandomUnitValues(n);
  return CountTenthClasses(values);
}

ArithmeticTimings RunArithmeticTimings(const ArithmeticBenchSizes& sizes) {
  const long f = sizes.floatIterations > 0 ? sizes.floatIterations : 0;
  const long n = sizes.intIterations > 0 ? sizes.intIterations : 0;
  // Each loop's result goes here so that no loop is dropped as unused.
  volatile double sink = 0;
  const std::function<void()> loops[kArithmeticLoopCount] = {
      [&] { sink = FloatLoop<double>(f, Step::Mult); },
      [&] { sink = static_cast<double>(IntLoop<std::int64_t>(n, Step::Mult)); },
      [&] { sink = IntLoop<std::int16_t>(n, Step::Mult); },
      [&] { sink = FloatLoop<float>(f, Step::Mult); },
      [&] { sink = FloatLoop<double>(f, Step::Add); },
      [&] { sink = static_cast<double>(IntLoop<std::int64_t>(n, Step::Add)); },
      [&] { sink = IntLoop<std::int16_t>(n, Step::Add); },
      [&] { sink = FloatLoop<float>(f, Step::Add); },
      [&] { sink = DoubleAddPipelined(f); },
      [&] { sink = FloatLoop<double>(f, Step::MultAdd); },
      [&] { sink = static_cast<double>(IntLoop<std::int64_t>(n, Step::MultAdd)); },
      [&] { sink = IntLoop<std::int16_t>(n, Step::MultAdd); },
      [&] { sink = FloatLoop<float>(f, Step::MultAdd); },
  };
  ArithmeticTimings t;
  t.start = std::time(nullptr);
  for (std::size_t i = 0; i < kArithmeticLoopCount; ++i) {
    const std::time_t begin = std::time(nullptr);
    loops[i]();
    t.seconds[i] = static_cast<std::int64_t>(std::time(nullptr) - begin);
  }
  t.end = std::time(nullptr);
  (void)sink;
  return t;
}

std::string ArithmeticTimingMessage(const ArithmeticTimings& t) {
  std::string out = kv::LoadString(39720) + ClockText(t.start);
  for (std::size_t i = 0; i < kArithmeticLoopCount; ++i) out += kLoopLabels[i] + DurationText(t.seconds[i]);
  out += kv::LoadString(39721) + ClockText(t.end);
  return out;
}
