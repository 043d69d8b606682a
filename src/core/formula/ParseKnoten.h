#pragma once
// The node tree of one formula: every node computes its value for the currently bound row of
// channel values (element 0 the point number, element n channel n).
//
// The tree is the reference form: it evaluates one sample at a time in extended precision and
// keeps the running sums and differences. A tree without running state can also be turned into
// a flat program (FlatFormula.h) that evaluates a whole block of samples per instruction.
#include <cstdint>
#include <memory>
#include <string>

class CReportFile;
class CBuildParse;
class CFlatBuilder;

// Degree conversion constant of the whole program; the keyword PI is a different value.
inline constexpr double kFormulaPi = 3.141592654359;
inline constexpr double kKeywordPi = 3.1415926535;

class CParseKnoten {
 public:
  CParseKnoten() = default;
  explicit CParseKnoten(CReportFile* log) : m_log(log) {}
  virtual ~CParseKnoten() = default;
  CParseKnoten(const CParseKnoten&) = delete;
  CParseKnoten& operator=(const CParseKnoten&) = delete;

  // Constant folding: the node to use in place of this one (this node itself, or a new constant
  // the caller then owns), or null when the node is not constant.
  virtual CParseKnoten* Simplify(int angleMode) = 0;
  virtual long double Evaluate(int angleMode) = 0;
  // Returns every stateful node of the subtree to its start state.
  virtual void Reset() = 0;
  virtual void SetValueRow(double* row) = 0;
  // Appends this subtree to a flat program; false when the subtree has running state or a kind
  // the flat form does not know (the caller then evaluates the tree).
  virtual bool Emit(CFlatBuilder& b) const = 0;

  // "Channel " + "%2d" + ":\n", the prefix of every formula message.
  static std::string GetChannelText(int channel);

  CReportFile* Log() const { return m_log; }

 protected:
  CReportFile* m_log = nullptr;
};

using NodePtr = std::unique_ptr<CParseKnoten>;

// Folds a child in place: true when it is constant afterwards.
bool FoldChild(NodePtr& child, int angleMode);

class CParseBlatt : public CParseKnoten {
 public:
  using CParseKnoten::CParseKnoten;
  void Reset() override {}
};

class CKonstante final : public CParseBlatt {
 public:
  explicit CKonstante(double value, CReportFile* log = nullptr) : CParseBlatt(log), m_value(value) {}
  CParseKnoten* Simplify(int) override { return this; }
  long double Evaluate(int) override { return m_value; }
  void SetValueRow(double*) override {}
  bool Emit(CFlatBuilder& b) const override;
  double Value() const { return m_value; }

 private:
  double m_value;
};

class CVariable final : public CParseBlatt {
 public:
  CVariable(int channel, CReportFile* log) : CParseBlatt(log), m_channel(channel) {}
  CParseKnoten* Simplify(int) override { return nullptr; }
  long double Evaluate(int) override { return m_row[m_channel]; }
  void SetValueRow(double* row) override { m_row = row; }
  bool Emit(CFlatBuilder& b) const override;
  int Channel() const { return m_channel; }

 private:
  int m_channel;
  double* m_row = nullptr;
};

// One operand. Functions, NOT, the IF condition wrapper and the running sum and difference.
class CUniOperator : public CParseKnoten {
 public:
  CUniOperator(NodePtr operand, CReportFile* log) : CParseKnoten(log), m_operand(std::move(operand)) {}
  CParseKnoten* Simplify(int angleMode) override;
  void Reset() override { if (m_operand) m_operand->Reset(); }
  void SetValueRow(double* row) override;
  CParseKnoten* Operand() const { return m_operand.get(); }

 protected:
  NodePtr m_operand;
  double* m_row = nullptr;  // kept for the point number of a failure line
};

// The one-operand functions and the logical NOT, told apart by their kind.
enum class UniKind { Abs, Sgn, Sin, Cos, Tan, Asin, Acos, Atan, Deg, Log, Ln, Exp, Not, Cond };

// I: sum := sum + x.
class CUni_Integrate final : public CUniOperator {
 public:
  using CUniOperator::CUniOperator;
  // Running nodes are never folded: a constant operand still sums up sample by sample.
  CParseKnoten* Simplify(int angleMode) override;
  long double Evaluate(int angleMode) override;
  void Reset() override;
  bool Emit(CFlatBuilder&) const override { return false; }

 private:
  double m_sum = 0.0;
};

// D: x - previous; previous := x.
class CUni_Differentiate final : public CUniOperator {
 public:
  CUni_Differentiate(NodePtr operand, CReportFile* log, double start)
      : CUniOperator(std::move(operand), log), m_previous(start), m_start(start) {}
  CParseKnoten* Simplify(int angleMode) override;
  long double Evaluate(int angleMode) override;
  void Reset() override;
  bool Emit(CFlatBuilder&) const override { return false; }

 private:
  double m_previous;
  double m_start;
};

enum class BiKind { Plus, Minus, Mul, Div, Pow, And, Or, Gt, Lt, Eq, Ne, Ge, Le };

class CBiOperator : public CParseKnoten {
 public:
  CBiOperator(BiKind kind, NodePtr left, NodePtr right, CReportFile* log)
      : CParseKnoten(log), m_kind(kind), m_left(std::move(left)), m_right(std::move(right)) {}
  CParseKnoten* Simplify(int angleMode) override;
  long double Evaluate(int angleMode) override;
  void Reset() override;
  void SetValueRow(double* row) override;
  bool Emit(CFlatBuilder& b) const override;
  BiKind Kind() const { return m_kind; }
  CParseKnoten* Left() const { return m_left.get(); }
  CParseKnoten* Right() const { return m_right.get(); }

 private:
  BiKind m_kind;
  NodePtr m_left, m_right;
  double* m_row = nullptr;
};

class CIfOperator final : public CParseKnoten {
 public:
  CIfOperator(NodePtr condition, NodePtr then, NodePtr otherwise, CReportFile* log)
      : CParseKnoten(log), m_condition(std::move(condition)), m_then(std::move(then)),
        m_else(std::move(otherwise)) {}
  CParseKnoten* Simplify(int angleMode) override;
  long double Evaluate(int angleMode) override;
  void Reset() override;
  void SetValueRow(double* row) override;
  bool Emit(CFlatBuilder& b) const override;

 private:
  NodePtr m_condition, m_then, m_else;
};

// The node classes under their own names; the kind decides what each computes.
template <UniKind K>
class CUniNode final : public CUniOperator {
 public:
  CUniNode(NodePtr operand, CReportFile* log) : CUniOperator(std::move(operand), log) {}
  long double Evaluate(int angleMode) override;
  bool Emit(CFlatBuilder& b) const override;
};
using CUni_abs = CUniNode<UniKind::Abs>;
using CUni_sgn = CUniNode<UniKind::Sgn>;
using CUni_sin = CUniNode<UniKind::Sin>;
using CUni_cos = CUniNode<UniKind::Cos>;
using CUni_tan = CUniNode<UniKind::Tan>;
using CUni_asin = CUniNode<UniKind::Asin>;
using CUni_acos = CUniNode<UniKind::Acos>;
using CUni_atan = CUniNode<UniKind::Atan>;
using CUni_deg = CUniNode<UniKind::Deg>;
using CUni_log = CUniNode<UniKind::Log>;
using CUni_ln = CUniNode<UniKind::Ln>;
using CUni_exp = CUniNode<UniKind::Exp>;
using CUni_not = CUniNode<UniKind::Not>;
using CInitLogFormel = CUniNode<UniKind::Cond>;

template <BiKind K>
class CBiNode final : public CBiOperator {
 public:
  CBiNode(NodePtr left, NodePtr right, CReportFile* log)
      : CBiOperator(K, std::move(left), std::move(right), log) {}
};
using CBi_plus = CBiNode<BiKind::Plus>;
using CBi_minus = CBiNode<BiKind::Minus>;
using CBi_mul = CBiNode<BiKind::Mul>;
using CBi_div = CBiNode<BiKind::Div>;
using CBi_hoch = CBiNode<BiKind::Pow>;
using CBi_and = CBiNode<BiKind::And>;
using CBi_or = CBiNode<BiKind::Or>;
using CBi_groesser = CBiNode<BiKind::Gt>;
using CBi_kleiner = CBiNode<BiKind::Lt>;
using CBi_gleich = CBiNode<BiKind::Eq>;
using CBi_ungleich = CBiNode<BiKind::Ne>;
using CBi_groessergleich = CBiNode<BiKind::Ge>;
using CBi_kleinergleich = CBiNode<BiKind::Le>;

// The point number of the bound row as the failure lines print it.
long PointNumber(const double* row);

// One function value in extended precision; false (and 0) where the function is not defined
// for x (logarithms of values not above 0).
bool ApplyUni(UniKind kind, long double x, int angleMode, long double& out);
// One operator value of two evaluated operands; false (and 0) on a division by 0 or a negative
// base with a non-integer exponent.
bool ApplyBi(BiKind kind, long double l, long double r, long double& out);
