#pragma once
// Formulas over the whole signal that still give one value per sample: a table mapping
// (LINEAR), the integral over time (INT) and the derivative over time (DIF). Each is the root
// of its formula.
#include <cstddef>
#include <vector>

#include "core/formula/ParseKnoten.h"

class CFilename;

// The points of a LINEAR table file ("x;y" lines), kept as 32-bit floats with their slopes.
class CLinearTable {
 public:
  // Most points a table file may hold; a longer file is refused as a faulty table.
  static constexpr std::size_t kMaxPoints = 100000;

  // Reads the table; 0 on success, else the string id of the fault (35455 the file cannot be
  // opened, 35447 a bad line, no point, too many points or two points with the same x).
  int Read(const CFilename& path);
  // Reads the table from the file's bytes (the same rules).
  int ReadText(std::string_view bytes);
  // v mapped through the table; values at or below the first x and above the last pass
  // through unchanged.
  long double Map(long double v) const;
  std::size_t Size() const { return m_x.size(); }

 private:
  std::vector<float> m_x, m_y, m_slope;
};

class CLinearisierung final : public CParseKnoten {
 public:
  CLinearisierung(CLinearTable table, NodePtr expression, CReportFile* log)
      : CParseKnoten(log), m_table(std::move(table)), m_expression(std::move(expression)) {}
  CParseKnoten* Simplify(int angleMode) override;
  long double Evaluate(int angleMode) override { return m_table.Map(m_expression->Evaluate(angleMode)); }
  void Reset() override { m_expression->Reset(); }
  void SetValueRow(double* row) override { m_expression->SetValueRow(row); }
  bool Emit(CFlatBuilder& b) const override;

 private:
  CLinearTable m_table;
  NodePtr m_expression;
};

// sum := v * dt + sum.
class CIntegrate final : public CParseKnoten {
 public:
  CIntegrate(NodePtr expression, double dt, CReportFile* log)
      : CParseKnoten(log), m_dt(dt), m_expression(std::move(expression)) {}
  CParseKnoten* Simplify(int angleMode) override;
  long double Evaluate(int angleMode) override;
  void Reset() override;
  void SetValueRow(double* row) override { m_expression->SetValueRow(row); }
  bool Emit(CFlatBuilder&) const override { return false; }

 private:
  double m_sum = 0.0;
  double m_dt;
  NodePtr m_expression;
};

// (v - previous) / dt; previous := v.
class CDifferentate final : public CParseKnoten {
 public:
  CDifferentate(NodePtr expression, double start, double dt, CReportFile* log)
      : CParseKnoten(log), m_previous(start), m_start(start), m_dt(dt),
        m_expression(std::move(expression)) {}
  CParseKnoten* Simplify(int angleMode) override;
  long double Evaluate(int angleMode) override;
  void Reset() override;
  void SetValueRow(double* row) override { m_expression->SetValueRow(row); }
  bool Emit(CFlatBuilder&) const override { return false; }

 private:
  double m_previous, m_start, m_dt;
  NodePtr m_expression;
};
