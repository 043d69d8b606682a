#pragma once
// CMatrix as the matrix display shows it: rows, columns, the elements row-major and the
// condition number the matrix carries (the ratio of its largest to its smallest singular value,
// infinite for a singular or empty matrix).
#include <cstddef>
#include <vector>

class CMatrix {
 public:
  CMatrix() = default;
  CMatrix(std::size_t rows, std::size_t columns, std::vector<double> values);
  std::size_t Rows() const { return m_rows; }
  std::size_t Columns() const { return m_columns; }
  double At(std::size_t r, std::size_t c) const { return m_values[r * m_columns + c]; }
  const std::vector<double>& Values() const { return m_values; }
  double Condition() const { return m_condition; }
  void SetCondition(double c) { m_condition = c; }

 private:
  std::size_t m_rows = 0, m_columns = 0;
  std::vector<double> m_values;
  double m_condition = 0.0;
};

// The 2-norm condition number by a singular value decomposition.
double ConditionNumber(const CMatrix& m);
