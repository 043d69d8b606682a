#pragma once
// CMatrix: the dense real matrix of the equivalent-forces work and of the inverse-matrix
// display. Elements are kept row-major; the numerical work (product, inverse with a condition
// estimate, pseudo-inverse, transpose) is done by Eigen. Each result carries a readable name
// built from its operands ("inv(T)", "(a*b)") so the display can say what it shows.
//
// Construction never throws: a failed allocation or an unreadable matrix-file section is
// recorded in GetError() and Message(). The arithmetic throws CMatrixException.
#include <cstdint>
#include <exception>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class CMatrixException : public std::exception {
 public:
  // Our own error codes (there is no library error numbering behind them).
  enum Code : std::int32_t {
    kMismatch = 1,    // operand shapes do not fit the operation (also a non-square inverse)
    kSingular = 2,    // the matrix cannot be inverted
    kAllocation = 3,  // the result could not be allocated
  };
  explicit CMatrixException(std::int32_t code) : m_code(code) {}
  CMatrixException(const CMatrixException&) = default;
  std::int32_t Code() const { return m_code; }

 private:
  std::int32_t m_code;
};

class CMatrix {
 public:
  // The most elements one matrix may hold; larger requests count as failed allocations.
  static constexpr std::int64_t kMaxElements = std::int64_t{1} << 27;

  CMatrix();
  CMatrix(const CMatrix& other);
  CMatrix(CMatrix&&) noexcept = default;
  // Takes the elements over (row-major, rows x cols; a shorter or longer array is made to fit
  // with zeros). Name and message empty, condition 0.
  CMatrix(int rows, int cols, std::vector<double> items);
  // rows x cols zeros; message 1602, or 1603 with the error set when they cannot be allocated.
  CMatrix(std::string_view name, int rows, int cols);
  // The numeric section `section` of the matrix file at `path`.
  CMatrix(std::string_view section, const std::string& path);
  ~CMatrix() = default;
  // Copies size, condition, name and elements; the target's error state stays.
  CMatrix& operator=(const CMatrix& other);
  CMatrix& operator=(CMatrix&&) noexcept = default;

  void SetName(std::string_view name) { m_name = name; }
  void AppendName(std::string_view text) { m_name += text; }
  const std::string& Name() const { return m_name; }

  int Rows() const { return m_rows; }
  int Columns() const { return m_cols; }
  // Whether the elements are there (rows x cols of them).
  bool HasItems() const;
  double At(int r, int c) const { return m_items[static_cast<std::size_t>(r) * static_cast<std::size_t>(m_cols) + static_cast<std::size_t>(c)]; }
  double& At(int r, int c) { return m_items[static_cast<std::size_t>(r) * static_cast<std::size_t>(m_cols) + static_cast<std::size_t>(c)]; }
  const std::vector<double>& Values() const { return m_items; }
  double Condition() const { return m_condition; }
  int GetError() const { return m_errorFlag; }
  const std::string& Message() const { return m_message; }

  // this = this x b; the name and condition stay.
  void Multiply(const CMatrix& b);
  // The inverse, named "inv(name)", with the reciprocal of the LU condition estimate (1-norm)
  // as its condition. A non-square or singular matrix throws; the operand is never changed
  // (an exact zero on the diagonal is replaced by 1e-20 in the copy that is inverted).
  CMatrix Inverse() const;
  // The Moore-Penrose inverse by SVD (cols x rows, "pinv(name)", condition 1); singular values
  // not above 1e-6 count as zero.
  CMatrix PseudoInverse() const;
  // cols x rows, "trans(name)", condition 0.
  CMatrix Transpose() const;

  // Writes the name (cut to 255 characters) and the rows.
  void Print(std::ostream& out) const;
  // New size; the elements are zeros afterwards (callers fill every one). Returns 0, or -1 when
  // the size cannot be allocated (the matrix is then 0 x 0 with the error set).
  int Resize(int rows, int cols);

 private:
  void checkUsable() const;
  int m_rows = 0;
  int m_cols = 0;
  std::vector<double> m_items;
  double m_condition = 0.0;
  int m_errorFlag = 0;
  std::string m_message;
  std::string m_name;
};

// "(a*b)": a copy of a multiplied by b.
CMatrix operator*(const CMatrix& a, const CMatrix& b);
CMatrix inv(const CMatrix& a);
CMatrix pinv(const CMatrix& a);
CMatrix trans(const CMatrix& a);
