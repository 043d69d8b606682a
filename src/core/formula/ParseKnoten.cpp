/*
 * Builds the run-time behaviour of a formula's node tree: constant folding, evaluation of one
 * sample, reset of running state and conversion to a flat program. SetValueRow hands the row
 * pointer down to the leaves and must come before variables are evaluated; Evaluate then pulls
 * values up from the operands in long double. Simplify works bottom-up through FoldChild,
 * replacing constant subtrees in place. Sums and differences live inside the nodes, so each
 * Evaluate call advances them, and Reset returns them to their start. Undefined operations give 0
 * and a log line if a log is attached, and the calculation goes on.
 */
#include "core/formula/ParseKnoten.h"

#include <cmath>

#include "core/formula/FlatFormula.h"
#include "core/general/ReportFile.h"
#include "platform/Format.h"

std::string CParseKnoten::GetChannelText(int channel) { return kv::format("Channel %2d:\n", channel); }

// An unbound row gives 0. The negated comparison below also catches NaN, for which every
// comparison is false; 12.9 gives 12.
long PointNumber(const double* row) {
  if (!row) return 0;
  const double p = row[0];
  // Truncated toward zero; a point number beyond a long is not a sample of any file.
  if (!(std::fabs(p) < 9.2e18)) return 0;
  return static_cast<long>(p);
}

bool FoldChild(NodePtr& child, int angleMode) {
  if (!child) return false;
  CParseKnoten* r = child->Simplify(angleMode);
  if (!r) return false;
  // A constant child returns itself, and resetting the pointer to the node it already holds would
  // delete that node. Only a different result, a new constant, replaces the old subtree.
  if (r != child.get()) child.reset(r);
  return true;
}

namespace {

long double toRadians(long double x, int angleMode) {
  return angleMode != 0 ? x * static_cast<long double>(kFormulaPi) / 180.0L : x;
}
long double fromRadians(long double x, int angleMode) {
  return angleMode != 0 ? x * 180.0L / static_cast<long double>(kFormulaPi) : x;
}
// Keeps rounding errors out of asin and acos: 1.0000001 counts as 1 instead of giving NaN. A NaN
// operand passes through unchanged.
long double limitUnit(long double x) { return x < -1.0L ? -1.0L : (x > 1.0L ? 1.0L : x); }

}  // namespace

bool ApplyUni(UniKind kind, long double x, int angleMode, long double& out) {
  switch (kind) {
    case UniKind::Abs: out = std::fabs(x); return true;
    case UniKind::Sgn: out = x < 0 ? -1.0L : (x > 0 ? 1.0L : 0.0L); return true;
    case UniKind::Sin: out = std::sin(toRadians(x, angleMode)); return true;
    case UniKind::Cos: out = std::cos(toRadians(x, angleMode)); return true;
    case UniKind::Tan: out = std::tan(toRadians(x, angleMode)); return true;
    case UniKind::Asin: out = fromRadians(std::asin(limitUnit(x)), angleMode); return true;
    case UniKind::Acos: out = fromRadians(std::acos(limitUnit(x)), angleMode); return true;
    case UniKind::Atan: out = fromRadians(std::atan(x), angleMode); return true;
    // Converts radians to degrees whatever the angle mode is: 1 gives about 57.296.
    case UniKind::Deg: out = x * 57.29577949905367L; return true;
    case UniKind::Exp: out = std::exp(x); return true;
    case UniKind::Log:
    case UniKind::Ln:
      // NaN fails this test too, so it takes the failure path like 0 and negative values.
      if (x > 0) {
        out = kind == UniKind::Log ? std::log10(x) : std::log(x);
        return true;
      }
      out = 0;
      return false;
    case UniKind::Not: out = x == 0 ? 1.0L : 0.0L; return true;
    case UniKind::Cond: out = x; return true;
  }
  out = 0;
  return true;
}

// Both operands are already computed here, so nothing is short-circuited. CBiOperator::Evaluate
// handles Div, And and Or itself and calls this for the other kinds.
bool ApplyBi(BiKind kind, long double l, long double r, long double& out) {
  switch (kind) {
    case BiKind::Plus: out = l + r; return true;
    case BiKind::Minus: out = l - r; return true;
    case BiKind::Mul: out = l * r; return true;
    case BiKind::Div:
      if (r == 0) {
        out = 0;
        return false;
      }
      out = l / r;
      return true;
    // (-2)^3 gives -8, while (-8)^0.5 fails with 0. A NaN exponent is no failure; it goes on to
    // std::pow.
    case BiKind::Pow:
      // The ordinary power: a negative base takes a whole exponent only; any other exponent
      // has no real value and is a failure like the logarithm's.
      if (l < 0 && std::isfinite(r) && r != std::trunc(r)) {
        out = 0;
        return false;
      }
      out = std::pow(l, r);
      return true;
    case BiKind::And: out = (l != 0 && r != 0) ? 1.0L : 0.0L; return true;
    case BiKind::Or: out = (l != 0 || r != 0) ? 1.0L : 0.0L; return true;
    case BiKind::Gt: out = l > r ? 1.0L : 0.0L; return true;
    case BiKind::Lt: out = l < r ? 1.0L : 0.0L; return true;
    case BiKind::Ge: out = l >= r ? 1.0L : 0.0L; return true;
    case BiKind::Le: out = l <= r ? 1.0L : 0.0L; return true;
    case BiKind::Eq: out = l == r ? 1.0L : 0.0L; return true;
    case BiKind::Ne: out = l == r ? 0.0L : 1.0L; return true;
  }
  out = 0;
  return true;
}

// ---- One operand -----------------------------------------------------------------------------

CParseKnoten* CUniOperator::Simplify(int angleMode) {
  if (!FoldChild(m_operand, angleMode)) return nullptr;
  // Folding rounds the result to double. A constant log(0) is reported during this one evaluation
  // and is a plain 0 afterwards.
  return new CKonstante(static_cast<double>(Evaluate(angleMode)));
}

void CUniOperator::SetValueRow(double* row) {
  // Only the pointer is kept, so the values in the row may change between samples without binding
  // again.
  m_row = row;
  if (m_operand) m_operand->SetValueRow(row);
}

template <UniKind K>
long double CUniNode<K>::Evaluate(int angleMode) {
  const long double x = m_operand->Evaluate(angleMode);
  long double v;
  if (!ApplyUni(K, x, angleMode, v) && m_log) {
    // The operand's value of this evaluation; evaluating it again would advance a running sum.
    m_log->WriteText(kv::format("Failure during log. calc. => Point: %ld log(%.5lf)\n",
                                PointNumber(m_row), static_cast<double>(x)));
  }
  return v;
}

template <UniKind K>
bool CUniNode<K>::Emit(CFlatBuilder& b) const {
  // Postfix order: the operand's code comes before the operation that uses it.
  if (!m_operand->Emit(b)) return false;
  b.Unary(K);
  return true;
}

// The template bodies are in this source file, so each kind used elsewhere needs its instantiation
// here; a new UniKind without one fails to link.
template class CUniNode<UniKind::Abs>;
template class CUniNode<UniKind::Sgn>;
template class CUniNode<UniKind::Sin>;
template class CUniNode<UniKind::Cos>;
template class CUniNode<UniKind::Tan>;
template class CUniNode<UniKind::Asin>;
template class CUniNode<UniKind::Acos>;
template class CUniNode<UniKind::Atan>;
template class CUniNode<UniKind::Deg>;
template class CUniNode<UniKind::Log>;
template class CUniNode<UniKind::Ln>;
template class CUniNode<UniKind::Exp>;
template class CUniNode<UniKind::Not>;
template class CUniNode<UniKind::Cond>;

CParseKnoten* CUni_Integrate::Simplify(int angleMode) {
  // The operand is still folded in place, although this node itself must stay: a constant 2 yields
  // 2, 4, 6.
  FoldChild(m_operand, angleMode);
  return nullptr;
}

long double CUni_Integrate::Evaluate(int angleMode) {
  // Must run exactly once per sample. The sum is rounded to double after every step.
  m_sum = static_cast<double>(m_sum + m_operand->Evaluate(angleMode));
  return m_sum;
}

void CUni_Integrate::Reset() {
  m_sum = 0.0;
  CUniOperator::Reset();
}

CParseKnoten* CUni_Differentiate::Simplify(int angleMode) {
  FoldChild(m_operand, angleMode);
  return nullptr;
}

long double CUni_Differentiate::Evaluate(int angleMode) {
  const long double x = m_operand->Evaluate(angleMode);
  const long double v = x - m_previous;
  // With start 5, operands 7 and 10 give 2 and 3.
  m_previous = static_cast<double>(x);
  return v;
}

void CUni_Differentiate::Reset() {
  m_previous = m_start;
  CUniOperator::Reset();
}

// ---- Two operands ----------------------------------------------------------------------------

CParseKnoten* CBiOperator::Simplify(int angleMode) {
  // Both sides are folded before the test, so a constant side shrinks even when the other depends
  // on a channel: #1 + 2*3 becomes #1 + 6.
  const bool l = FoldChild(m_left, angleMode);
  const bool r = FoldChild(m_right, angleMode);
  if (!l || !r) return nullptr;
  return new CKonstante(static_cast<double>(Evaluate(angleMode)));
}

long double CBiOperator::Evaluate(int angleMode) {
  long double v;
  switch (m_kind) {
    case BiKind::Div: {
      // The divisor first: a zero divisor leaves the numerator (and its running sums) alone.
      const long double r = m_right->Evaluate(angleMode);
      if (r == 0) {
        if (m_log)
          m_log->WriteText(kv::format("Division with zero => point: %ld\n", PointNumber(m_row)));
        return 0;
      }
      return m_left->Evaluate(angleMode) / r;
    }
    case BiKind::And:
      // A 0 on the left skips the right operand, so a running sum there does not advance for this
      // sample. Or does the same for a nonzero left side.
      if (m_left->Evaluate(angleMode) == 0) return 0;
      return m_right->Evaluate(angleMode) != 0 ? 1 : 0;
    case BiKind::Or:
      if (m_left->Evaluate(angleMode) != 0) return 1;
      return m_right->Evaluate(angleMode) != 0 ? 1 : 0;
    default: break;
  }
  const long double l = m_left->Evaluate(angleMode);
  const long double r = m_right->Evaluate(angleMode);
  // Only Pow can fail here, since Div has returned above.
  if (!ApplyBi(m_kind, l, r, v) && m_log)
    m_log->WriteText(kv::format("Failure during power calc. => Point: %ld pow(%.5lf,%.5lf)\n",
                                PointNumber(m_row), static_cast<double>(l),
                                static_cast<double>(r)));
  return v;
}

void CBiOperator::Reset() {
  m_left->Reset();
  m_right->Reset();
}

void CBiOperator::SetValueRow(double* row) {
  m_row = row;
  m_left->SetValueRow(row);
  m_right->SetValueRow(row);
}

bool CBiOperator::Emit(CFlatBuilder& b) const {
  // When the right side fails, the left side's code is already in the builder, so a false result
  // means the program is incomplete.
  if (!m_left->Emit(b) || !m_right->Emit(b)) return false;
  b.Binary(m_kind);
  return true;
}

// ---- IF --------------------------------------------------------------------------------------

CParseKnoten* CIfOperator::Simplify(int angleMode) {
  const bool c = FoldChild(m_condition, angleMode);
  const bool t = FoldChild(m_then, angleMode);
  const bool e = FoldChild(m_else, angleMode);
  if (!c) return nullptr;
  const bool chooseThen = m_condition->Evaluate(angleMode) != 0;
  // Only the chosen branch has to be constant: a condition of 1 with branches 5 and #2 folds to 5.
  if (chooseThen ? !t : !e) return nullptr;
  return new CKonstante(static_cast<double>((chooseThen ? m_then : m_else)->Evaluate(angleMode)));
}

long double CIfOperator::Evaluate(int angleMode) {
  // Only the chosen branch is evaluated; running sums in the other one stand still for this
  // sample.
  return m_condition->Evaluate(angleMode) != 0 ? m_then->Evaluate(angleMode)
                                               : m_else->Evaluate(angleMode);
}

void CIfOperator::Reset() {
  m_condition->Reset();
  m_then->Reset();
  m_else->Reset();
}

void CIfOperator::SetValueRow(double* row) {
  // Both branches are bound, because the condition picks one only at evaluation.
  m_condition->SetValueRow(row);
  m_then->SetValueRow(row);
  m_else->SetValueRow(row);
}

bool CIfOperator::Emit(CFlatBuilder& b) const {
  if (!m_condition->Emit(b) || !m_then->Emit(b) || !m_else->Emit(b)) return false;
  b.Select();
  return true;
}

bool CKonstante::Emit(CFlatBuilder& b) const {
  b.Constant(m_value);
  return true;
}

bool CVariable::Emit(CFlatBuilder& b) const {
  // Stores the channel number, not the bound row, so emitting does not depend on SetValueRow.
  b.Variable(m_channel);
  return true;
}
