#pragma once
// The flat form of a formula tree without running state: a short list of instructions over
// registers, each instruction working on a whole block of samples at once. It computes the same
// values as the tree (in the same extended precision) and says whether any sample of
// the block hit a failure (logarithm, division, power), so a caller that logs failures can
// evaluate that block again through the tree, which writes the lines in sample order.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/formula/ParseKnoten.h"

class CLinearTable;

struct CFlatInstruction {
  enum class Op : std::uint8_t { Constant, Variable, Unary, Binary, Select, Linear };
  Op op = Op::Constant;
  std::uint8_t kind = 0;  // UniKind or BiKind
  int target = 0;         // register of the result; operands are target, target + 1, ...
  int channel = 0;        // Variable
  double value = 0.0;     // Constant
  const CLinearTable* table = nullptr;  // Linear
};

class CFlatFormula {
 public:
  // Values of samples [0, n): columns[ch][k] is channel ch at sample k (column 0 the point
  // number); result[k] receives the value. `scratch` is the caller's, reused between calls.
  // Returns true when a failure occurred in the block.
  bool Run(const double* const* columns, std::size_t n, double* result, int angleMode,
           std::vector<long double>& scratch) const;
  // Channels the formula reads (ascending, without repeats).
  const std::vector<int>& Channels() const { return m_channels; }
  std::size_t Size() const { return m_code.size(); }

 private:
  friend class CFlatBuilder;
  std::vector<CFlatInstruction> m_code;
  std::vector<int> m_channels;
  int m_registers = 0;
};

// Collects the instructions while a tree emits itself (operands first, then the operator).
class CFlatBuilder {
 public:
  void Constant(double v);
  void Variable(int channel);
  void Unary(UniKind kind);
  void Binary(BiKind kind);
  void Select();
  void Linear(const CLinearTable* table);
  // The finished program, or null when the tree did not emit itself completely.
  static std::unique_ptr<CFlatFormula> Build(const CParseKnoten& root);

 private:
  CFlatFormula m_program;
  int m_depth = 0;
  void push(CFlatInstruction i, int operands);
};
