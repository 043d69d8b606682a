/*
 * Stores a matrix row by row and computes its condition number once, on construction, from the
 * singular values.
 */
#include "core/frequency/DenseMatrix.h"

#include <Eigen/SVD>
#include <limits>

CMatrix::CMatrix(std::size_t rows, std::size_t columns, std::vector<double> values)
    : m_rows(rows), m_columns(columns), m_values(std::move(values)) {
  // Pads missing values with zeros or cuts surplus ones, so At stays within the array when
  // ConditionNumber reads it next.
  m_values.resize(rows * columns, 0.0);
  m_condition = ConditionNumber(*this);
}

double ConditionNumber(const CMatrix& m) {
  if (m.Rows() == 0 || m.Columns() == 0) return std::numeric_limits<double>::infinity();
  Eigen::MatrixXd a(static_cast<Eigen::Index>(m.Rows()), static_cast<Eigen::Index>(m.Columns()));
  for (std::size_t r = 0; r < m.Rows(); ++r)
    for (std::size_t c = 0; c < m.Columns(); ++c) a(static_cast<Eigen::Index>(r), static_cast<Eigen::Index>(c)) = m.At(r, c);
  const Eigen::JacobiSVD<Eigen::MatrixXd> svd(a);
  const auto& s = svd.singularValues();
  // Eigen sorts singular values in descending order, so the last is the smallest.
  const double lo = s(s.size() - 1), hi = s(0);
  return lo > 0.0 ? hi / lo : std::numeric_limits<double>::infinity();
}
