/*
 * Turns a formula tree into a linear program for a stack of registers and runs that program over
 * whole blocks of samples. Build lets the root emit itself; each emitting call passes through
 * push, which assigns the registers at build time, so Run needs no stack pointer of its own. Run
 * walks the instructions once, applies each to the full block and finally copies register 0 to the
 * result. A failing sample does not stop the block: it gets 0, and one flag for the block is
 * returned.
 */
#include "core/formula/FlatFormula.h"

#include <algorithm>
#include <cmath>

#include "core/formula/WholeSignal.h"

// Simulates the stack: the operands are popped, the result takes the register of the first one,
// and the depth grows by one again. For 2+#1 the constant gets register 0, the variable register 1
// and the sum register 0, so m_registers ends at 2. Operands must be emitted before their
// operator, from left to right, or the targets refer to the wrong values.
void CFlatBuilder::push(CFlatInstruction i, int operands) {
  m_depth -= operands;
  i.target = m_depth;
  m_program.m_code.push_back(i);
  ++m_depth;
  m_program.m_registers = std::max(m_program.m_registers, m_depth);
}

void CFlatBuilder::Constant(double v) {
  CFlatInstruction i;
  i.op = CFlatInstruction::Op::Constant;
  i.value = v;
  push(i, 0);
}

void CFlatBuilder::Variable(int channel) {
  CFlatInstruction i;
  i.op = CFlatInstruction::Op::Variable;
  i.channel = channel;
  push(i, 0);
  auto& ch = m_program.m_channels;
  if (std::find(ch.begin(), ch.end(), channel) == ch.end()) {
    ch.push_back(channel);
    std::sort(ch.begin(), ch.end());
  }
}

void CFlatBuilder::Unary(UniKind kind) {
  CFlatInstruction i;
  i.op = CFlatInstruction::Op::Unary;
  i.kind = static_cast<std::uint8_t>(kind);
  push(i, 1);
}

void CFlatBuilder::Binary(BiKind kind) {
  CFlatInstruction i;
  i.op = CFlatInstruction::Op::Binary;
  i.kind = static_cast<std::uint8_t>(kind);
  push(i, 2);
}

// Expects condition, then-value and else-value on the stack in this order. Both values are
// computed for the whole block, so a failure in the one a sample does not take still sets the flag
// that Run returns.
void CFlatBuilder::Select() {
  CFlatInstruction i;
  i.op = CFlatInstruction::Op::Select;
  push(i, 3);
}

void CFlatBuilder::Linear(const CLinearTable* table) {
  CFlatInstruction i;
  i.op = CFlatInstruction::Op::Linear;
  i.table = table;
  push(i, 1);
}

std::unique_ptr<CFlatFormula> CFlatBuilder::Build(const CParseKnoten& root) {
  CFlatBuilder b;
  // A complete tree leaves exactly one value, and at depth 1 that value lies in register 0, where
  // Run looks for the result. One node returning false from Emit is enough to give up the flat
  // form.
  if (!root.Emit(b) || b.m_depth != 1) return nullptr;
  return std::make_unique<CFlatFormula>(std::move(b.m_program));
}

namespace {

constexpr double kPi = kFormulaPi;

using Real = long double;

template <class F>
inline void each(std::size_t n, Real* a, F f) {
  for (std::size_t k = 0; k < n; ++k) a[k] = f(a[k]);
}

// Overwrites the n values in place. A non-zero angleMode means degrees, both for the arguments of
// Sin, Cos and Tan and, through the factor out, for the results of their inverses.
bool unary(UniKind kind, std::size_t n, Real* a, int angleMode) {
  const Real out = angleMode != 0 ? 180.0L / static_cast<Real>(kPi) : 1.0L;
  bool failed = false;
  switch (kind) {
    case UniKind::Abs: each(n, a, [](Real x) { return std::fabs(x); }); break;
    case UniKind::Sgn: each(n, a, [](Real x) { return x < 0 ? -1.0L : (x > 0 ? 1.0L : 0.0L); }); break;
    case UniKind::Sin:
      if (angleMode != 0) each(n, a, [](Real x) { return std::sin(x * static_cast<Real>(kPi) / 180.0L); });
      else each(n, a, [](Real x) { return std::sin(x); });
      break;
    case UniKind::Cos:
      if (angleMode != 0) each(n, a, [](Real x) { return std::cos(x * static_cast<Real>(kPi) / 180.0L); });
      else each(n, a, [](Real x) { return std::cos(x); });
      break;
    case UniKind::Tan:
      if (angleMode != 0) each(n, a, [](Real x) { return std::tan(x * static_cast<Real>(kPi) / 180.0L); });
      else each(n, a, [](Real x) { return std::tan(x); });
      break;
    // The argument is clamped to -1..1, so a slight excess such as 1.0000001 gives 90 in degrees
    // instead of NaN, and no failure is flagged.
    case UniKind::Asin: each(n, a, [out](Real x) { return std::asin(x < -1 ? -1.0L : (x > 1 ? 1.0L : x)) * out; }); break;
    case UniKind::Acos: each(n, a, [out](Real x) { return std::acos(x < -1 ? -1.0L : (x > 1 ? 1.0L : x)) * out; }); break;
    case UniKind::Atan: each(n, a, [out](Real x) { return std::atan(x) * out; }); break;
    case UniKind::Deg: each(n, a, [](Real x) { return x * 57.29577949905367L; }); break;
    case UniKind::Exp: each(n, a, [](Real x) { return std::exp(x); }); break;
    case UniKind::Log:
    case UniKind::Ln:
      for (std::size_t k = 0; k < n; ++k) {
        // The test is written as > 0 so that NaN takes the failure branch too, along with zero and
        // negative values.
        if (a[k] > 0) {
          a[k] = kind == UniKind::Log ? std::log10(a[k]) : std::log(a[k]);
        } else {
          a[k] = 0;
          failed = true;
        }
      }
      break;
    case UniKind::Not: each(n, a, [](Real x) { return x == 0 ? 1.0L : 0.0L; }); break;
    case UniKind::Cond: break;
  }
  return failed;
}

bool binary(BiKind kind, std::size_t n, Real* a, const Real* b) {
  bool failed = false;
  switch (kind) {
    case BiKind::Plus: for (std::size_t k = 0; k < n; ++k) a[k] += b[k]; break;
    case BiKind::Minus: for (std::size_t k = 0; k < n; ++k) a[k] -= b[k]; break;
    case BiKind::Mul: for (std::size_t k = 0; k < n; ++k) a[k] *= b[k]; break;
    case BiKind::Div:
      for (std::size_t k = 0; k < n; ++k) {
        if (b[k] == 0) {
          a[k] = 0;
          failed = true;
        } else {
          a[k] /= b[k];
        }
      }
      break;
    case BiKind::Pow:
      for (std::size_t k = 0; k < n; ++k) {
        const Real l = a[k], r = b[k];
        // A negative base has a real power only for whole exponents: -8 to the power 0.5 gives 0
        // and a failure, -2 to the power 3 gives -8. Infinite and NaN exponents are left to
        // std::pow.
        if (l < 0 && std::isfinite(r) && r != std::trunc(r)) {
          a[k] = 0;
          failed = true;
        } else if (r == 2) {
          a[k] = l * l;
        } else {
          a[k] = std::pow(l, r);
        }
      }
      break;
    case BiKind::And: for (std::size_t k = 0; k < n; ++k) a[k] = (a[k] != 0 && b[k] != 0) ? 1.0L : 0.0L; break;
    case BiKind::Or: for (std::size_t k = 0; k < n; ++k) a[k] = (a[k] != 0 || b[k] != 0) ? 1.0L : 0.0L; break;
    case BiKind::Gt: for (std::size_t k = 0; k < n; ++k) a[k] = a[k] > b[k] ? 1.0L : 0.0L; break;
    case BiKind::Lt: for (std::size_t k = 0; k < n; ++k) a[k] = a[k] < b[k] ? 1.0L : 0.0L; break;
    case BiKind::Ge: for (std::size_t k = 0; k < n; ++k) a[k] = a[k] >= b[k] ? 1.0L : 0.0L; break;
    case BiKind::Le: for (std::size_t k = 0; k < n; ++k) a[k] = a[k] <= b[k] ? 1.0L : 0.0L; break;
    case BiKind::Eq: for (std::size_t k = 0; k < n; ++k) a[k] = a[k] == b[k] ? 1.0L : 0.0L; break;
    // A NaN on either side counts as unequal and gives 1, whereas the other comparisons give 0 for
    // it.
    case BiKind::Ne: for (std::size_t k = 0; k < n; ++k) a[k] = a[k] == b[k] ? 0.0L : 1.0L; break;
  }
  return failed;
}

}  // namespace

bool CFlatFormula::Run(const double* const* columns, std::size_t n, double* result, int angleMode,
                       std::vector<long double>& scratch) const {
  // Register r occupies the n values starting at r * n. The scratch only grows, and its old
  // contents do not matter because each register is written before an instruction reads it.
  const std::size_t need = static_cast<std::size_t>(m_registers) * n;
  if (scratch.size() < need) scratch.resize(need);
  auto reg = [&](int r) { return scratch.data() + static_cast<std::size_t>(r) * n; };
  bool failed = false;
  for (const CFlatInstruction& i : m_code) {
    Real* t = reg(i.target);
    switch (i.op) {
      case CFlatInstruction::Op::Constant: std::fill(t, t + n, static_cast<Real>(i.value)); break;
      case CFlatInstruction::Op::Variable:
        // The caller must supply a column of at least n values for each channel listed in
        // Channels(); other columns are not touched.
        for (std::size_t k = 0; k < n; ++k) t[k] = columns[i.channel][k];
        break;
      case CFlatInstruction::Op::Unary: failed |= unary(static_cast<UniKind>(i.kind), n, t, angleMode); break;
      case CFlatInstruction::Op::Binary: failed |= binary(static_cast<BiKind>(i.kind), n, t, reg(i.target + 1)); break;
      case CFlatInstruction::Op::Select: {
        const Real* th = reg(i.target + 1);
        const Real* el = reg(i.target + 2);
        // Register t holds the condition and also receives the result, so each sample's condition
        // is read before it is overwritten.
        for (std::size_t k = 0; k < n; ++k) t[k] = t[k] != 0 ? th[k] : el[k];
        break;
      }
      case CFlatInstruction::Op::Linear:
        for (std::size_t k = 0; k < n; ++k) t[k] = i.table->Map(t[k]);
        break;
    }
  }
  const Real* r = reg(0);
  for (std::size_t k = 0; k < n; ++k) result[k] = static_cast<double>(r[k]);
  return failed;
}
