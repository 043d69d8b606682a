/*
 * Builds dense row-major matrices from arrays, from zeros or from a section of a matrix file, and
 * does their arithmetic through Eigen maps laid over the element vector. Constructors and Resize
 * turn failures into an error flag plus a message from the string table, while the arithmetic
 * calls checkUsable first and throws on a flagged or incomplete operand. Multiply replaces its own
 * elements; the inverse, pseudo-inverse and transpose leave their operand alone and return a new
 * named matrix. The free functions at the end are thin wrappers over these methods.
 */
#include "core/matrix/Matrix.h"

#include <Eigen/Dense>
#include <Eigen/SVD>
#include <cmath>
#include <limits>
#include <new>

#include "core/matrix/FileMatrix.h"
#include "platform/StringTable.h"

namespace {

using RowMajor = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;

// Copies nothing and checks no size: the vector must hold rows x cols elements and stay alive and
// unresized while the map is in use.
Eigen::Map<const RowMajor> view(const std::vector<double>& items, int rows, int cols) {
  return {items.data(), rows, cols};
}

// The product is taken in 64 bits because 65536 x 65536 would overflow an int; here it gives 2^32
// and is refused against the limit of 2^27.
bool sizeFits(int rows, int cols) {
  return rows >= 0 && cols >= 0 &&
         static_cast<std::int64_t>(rows) * static_cast<std::int64_t>(cols) <= CMatrix::kMaxElements;
}

// Turns both an oversized request and an exhausted heap into kAllocation, so callers have a single
// exception to catch.
std::vector<double> allocate(int rows, int cols) {
  if (!sizeFits(rows, cols)) throw CMatrixException(CMatrixException::kAllocation);
  try {
    return std::vector<double>(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols), 0.0);
  } catch (const std::bad_alloc&) {
    throw CMatrixException(CMatrixException::kAllocation);
  }
}

CMatrix fromEigen(const RowMajor& m, const std::string& name) {
  std::vector<double> items(m.data(), m.data() + m.size());
  CMatrix out(static_cast<int>(m.rows()), static_cast<int>(m.cols()), std::move(items));
  out.SetName(name);
  return out;
}

}  // namespace

CMatrix::CMatrix() : m_message(kv::LoadString(1602)) {}

// The elements are left out of the initializer list so that their copy runs inside the try. If it
// fails, the copy keeps the size but has no elements, and its flag makes later arithmetic throw.
CMatrix::CMatrix(const CMatrix& other)
    : m_rows(other.m_rows),
      m_cols(other.m_cols),
      m_condition(other.m_condition),
      m_errorFlag(other.m_errorFlag),
      m_message(other.m_message),
      m_name(other.m_name) {
  try {
    m_items = other.m_items;
  } catch (const std::bad_alloc&) {
    m_message = kv::LoadString(1603);
    m_errorFlag = 1;
  }
}

CMatrix::CMatrix(int rows, int cols, std::vector<double> items)
    : m_rows(rows < 0 ? 0 : rows), m_cols(cols < 0 ? 0 : cols), m_items(std::move(items)) {
  if (!sizeFits(m_rows, m_cols)) {
    m_rows = m_cols = 0;
    m_items.clear();
    m_errorFlag = 1;
    m_message = kv::LoadString(1603);
    return;
  }
  // Makes the element count match the size: 2 x 2 with three items gets a fourth of 0.0, and
  // surplus items are dropped.
  m_items.resize(static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_cols), 0.0);
}

CMatrix::CMatrix(std::string_view name, int rows, int cols) : m_name(name) {
  try {
    m_items = allocate(rows, cols);
    m_rows = rows;
    m_cols = cols;
    m_message = kv::LoadString(1602);
  } catch (const CMatrixException&) {
    m_message = kv::LoadString(1603);
    m_errorFlag = 1;
  }
}

CMatrix::CMatrix(std::string_view section, const std::string& path) : m_name(section) {
  CFileMatrix file(path);
  m_errorFlag = file.GetError();
  if (m_errorFlag) {
    m_message = kv::LoadString(1604);
    return;
  }
  m_message = kv::LoadString(1602);
  const std::string name(section);
  int rows = 0, cols = 0;
  if (file.ReadInt(name, "Rows", rows) != 0) {
    m_message = kv::LoadString(1605);
    m_errorFlag = 1;
    return;
  }
  m_rows = rows;
  if (file.ReadInt(name, "Cols", cols) != 0) {
    m_message = kv::LoadString(1606);
    m_errorFlag = 1;
    return;
  }
  m_cols = cols;
  std::vector<double> values;
  int r = 0, c = 0;
  if (!file.ReadMatrixFile(name, values, r, c)) {
    // The size stays as the file states it; without elements the matrix reports an error.
    m_message = kv::LoadString(1607);
    m_errorFlag = 1;
    return;
  }
  // The size now comes from the same read as the values, so size and element count agree.
  m_rows = r;
  m_cols = c;
  m_items = std::move(values);
}

CMatrix& CMatrix::operator=(const CMatrix& other) {
  if (this == &other) return *this;
  m_items = other.m_items;
  m_rows = other.m_rows;
  m_cols = other.m_cols;
  m_condition = other.m_condition;
  m_name = other.m_name;
  return *this;
}

// A 3 x 6 matrix with an empty vector fails this, while 0 x 6 passes because it needs no elements.
bool CMatrix::HasItems() const {
  return m_items.size() == static_cast<std::size_t>(m_rows) * static_cast<std::size_t>(m_cols) &&
         (m_rows == 0 || m_cols == 0 || !m_items.empty());
}

void CMatrix::checkUsable() const {
  // A matrix whose section could not be read has a size but no elements.
  if (m_errorFlag || !HasItems()) throw CMatrixException(CMatrixException::kMismatch);
}

void CMatrix::Multiply(const CMatrix& b) {
  checkUsable();
  b.checkUsable();
  if (m_cols != b.m_rows) throw CMatrixException(CMatrixException::kMismatch);
  // The product goes into its own buffer, which noalias requires and which lets b be this same
  // matrix. A throw up to here leaves the matrix unchanged. 2 x 3 times 3 x 1 gives 2 x 1.
  std::vector<double> product = allocate(m_rows, b.m_cols);
  // An empty operand gives zeros (Eigen would still walk the long side of an empty matrix).
  if (m_rows > 0 && m_cols > 0 && b.m_cols > 0) {
    Eigen::Map<RowMajor> out(product.data(), m_rows, b.m_cols);
    out.noalias() = view(m_items, m_rows, m_cols) * view(b.m_items, b.m_rows, b.m_cols);
  }
  m_items = std::move(product);
  m_cols = b.m_cols;
}

CMatrix CMatrix::Inverse() const {
  checkUsable();
  if (m_rows != m_cols || m_rows == 0) throw CMatrixException(CMatrixException::kMismatch);
  RowMajor a = view(m_items, m_rows, m_cols);
  // A zero diagonal alone does not make a matrix singular: rows (0 1) and (1 0) still invert. A
  // diagonal of 0 and 1 with zeros elsewhere becomes 1e-20 and 1, and the condition test below
  // rejects it.
  for (int i = 0; i < m_rows; ++i)
    if (a(i, i) == 0.0) a(i, i) = 1e-20;
  if (!a.allFinite()) throw CMatrixException(CMatrixException::kSingular);
  const Eigen::PartialPivLU<RowMajor> lu(a);
  // The test on this value is written as a negated "greater than" so that a NaN estimate is
  // rejected too.
  const double rcond = lu.rcond();
  // A reciprocal condition below the rounding unit leaves no significant digit in the inverse.
  if (!(rcond > std::numeric_limits<double>::epsilon())) throw CMatrixException(CMatrixException::kSingular);
  const RowMajor inverse = lu.inverse();
  if (!inverse.allFinite()) throw CMatrixException(CMatrixException::kSingular);
  CMatrix out = fromEigen(inverse, "inv(" + m_name + ")");
  out.m_condition = 1.0 / rcond;
  return out;
}

CMatrix CMatrix::PseudoInverse() const {
  checkUsable();
  if (m_rows == 0 || m_cols == 0) {
    CMatrix out(m_cols, m_rows, {});
    out.SetName("pinv(" + m_name + ")");
    out.m_condition = 1.0;
    return out;
  }
  const RowMajor a = view(m_items, m_rows, m_cols);
  if (!a.allFinite()) throw CMatrixException(CMatrixException::kSingular);
  // The thin factors suffice: with k the smaller dimension, V is cols x k and U is rows x k, so
  // the product below comes out cols x rows.
  const Eigen::JacobiSVD<Eigen::MatrixXd> svd(a, Eigen::ComputeThinU | Eigen::ComputeThinV);
  Eigen::VectorXd s = svd.singularValues();
  // The threshold is absolute, not scaled by the largest singular value: 4 becomes 0.25, while
  // 1e-7 becomes 0 instead of 1e7.
  for (Eigen::Index i = 0; i < s.size(); ++i) s(i) = s(i) > 1e-6 ? 1.0 / s(i) : 0.0;
  const RowMajor p = svd.matrixV() * s.asDiagonal() * svd.matrixU().transpose();
  CMatrix out = fromEigen(p, "pinv(" + m_name + ")");
  out.m_condition = 1.0;
  return out;
}

CMatrix CMatrix::Transpose() const {
  checkUsable();
  if (m_rows == 0 || m_cols == 0) {
    CMatrix out(m_cols, m_rows, {});
    out.SetName("trans(" + m_name + ")");
    return out;
  }
  const RowMajor t = view(m_items, m_rows, m_cols).transpose();
  return fromEigen(t, "trans(" + m_name + ")");
}

void CMatrix::Print(std::ostream& out) const {
  out << m_name.substr(0, 255) << '\n';
  // At does not check its indices, so the rows are skipped when the elements are absent and only
  // the name is printed.
  for (int r = 0; r < m_rows && HasItems(); ++r) {
    for (int c = 0; c < m_cols; ++c) out << (c ? "\t" : "") << At(r, c);
    out << '\n';
  }
}

int CMatrix::Resize(int rows, int cols) {
  try {
    // Allocation comes before the size changes, so the new size is set only once its elements
    // exist.
    m_items = allocate(rows, cols);
    m_rows = rows;
    m_cols = cols;
    return 0;
  } catch (const CMatrixException&) {
    m_items.clear();
    m_rows = m_cols = 0;
    m_errorFlag = 1;
    m_message = kv::LoadString(1603);
    return -1;
  }
}

CMatrix operator*(const CMatrix& a, const CMatrix& b) {
  // If this copy runs out of memory it is only flagged; Multiply then throws kMismatch, not
  // kAllocation.
  CMatrix out(a);
  out.Multiply(b);
  out.SetName("(" + a.Name() + "*" + b.Name() + ")");
  return out;
}

CMatrix inv(const CMatrix& a) { return a.Inverse(); }
CMatrix pinv(const CMatrix& a) { return a.PseudoInverse(); }
CMatrix trans(const CMatrix& a) { return a.Transpose(); }
