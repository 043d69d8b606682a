// The matrix class: shapes and names of the results, the inverse's rules (a non-square or
// singular operand throws, the operand is never changed), and the numbers against numpy.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/general/PythonCheck.h"
#include "core/matrix/EquivalentForces.h"
#include "core/matrix/Matrix.h"

namespace {

std::string matrixArg(const CMatrix& m) {
  std::ostringstream s;
  s.precision(17);
  s << m.Rows() << ' ' << m.Columns();
  for (double v : m.Values()) s << ' ' << v;
  return s.str();
}

// The values numpy prints for a script over matrices passed as "rows cols v...".
std::vector<double> numpy(const std::string& body, const std::vector<CMatrix>& args) {
  const std::string script =
      "import sys, numpy as np\n"
      "def m(a):\n"
      "    v = a.split(); r, c = int(v[0]), int(v[1])\n"
      "    return np.array([float(x) for x in v[2:]]).reshape(r, c)\n"
      "M = [m(a) for a in sys.argv[1:]]\n" +
      body + "\nprint(' '.join(repr(float(x)) for x in np.ravel(out)))\n";
  std::vector<std::string> argv;
  for (const CMatrix& a : args) argv.push_back(matrixArg(a));
  const kvtest::PythonResult r = kvtest::runPython(script, argv);
  EXPECT_EQ(r.status, 0) << r.out;
  std::istringstream in(r.out);
  std::vector<double> v;
  for (double x; in >> x;) v.push_back(x);
  return v;
}

void expectNear(const std::vector<double>& a, const std::vector<double>& b, double tol) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], tol) << "element " << i;
}

CMatrix named(const char* name, int r, int c, std::vector<double> v) {
  CMatrix m(r, c, std::move(v));
  m.SetName(name);
  return m;
}

}  // namespace

TEST(Matrix, ResultShapesAndNames) {
  const CMatrix T = named("T", 3, 2, {1, 2, 3, 4, 5, 6});
  const CMatrix S = named("S", 2, 4, {1, 0, 2, 0, 0, 1, 0, 3});
  const CMatrix p = T * S;
  EXPECT_EQ(p.Rows(), 3);
  EXPECT_EQ(p.Columns(), 4);
  EXPECT_EQ(p.Name(), "(T*S)");
  EXPECT_EQ(p.At(2, 3), 18.0);
  const CMatrix t = trans(T);
  EXPECT_EQ(t.Name(), "trans(T)");
  EXPECT_EQ(t.Rows(), 2);
  EXPECT_EQ(t.At(1, 2), 6.0);
  const CMatrix pi = pinv(T);
  EXPECT_EQ(pi.Name(), "pinv(T)");
  EXPECT_EQ(pi.Rows(), 2);
  EXPECT_EQ(pi.Columns(), 3);
  EXPECT_EQ(pi.Condition(), 1.0);
  EXPECT_EQ(inv(named("A", 2, 2, {2, 0, 0, 4})).Name(), "inv(A)");
  // A copied empty matrix is a valid 0 x 0 one.
  const CMatrix empty;
  const CMatrix copy(empty);
  EXPECT_EQ(copy.GetError(), 0);
  EXPECT_EQ(copy.Rows(), 0);
  EXPECT_EQ(copy.Message(), "Kein Fehler!");
}

TEST(Matrix, ShapeErrorsThrowAndOperandsStay) {
  const CMatrix nonSquare = named("N", 2, 3, {1, 2, 3, 4, 5, 6});
  try {
    (void)inv(nonSquare);
    FAIL() << "a non-square inverse must throw";
  } catch (const CMatrixException& e) {
    EXPECT_EQ(e.Code(), CMatrixException::kMismatch);
  }
  try {
    (void)(nonSquare * nonSquare);
    FAIL() << "2x3 * 2x3 must throw";
  } catch (const CMatrixException& e) {
    EXPECT_EQ(e.Code(), CMatrixException::kMismatch);
  }
  try {
    (void)inv(named("Z", 2, 2, {1, 2, 2, 4}));
    FAIL() << "a singular inverse must throw";
  } catch (const CMatrixException& e) {
    EXPECT_EQ(e.Code(), CMatrixException::kSingular);
  }
  // A zero diagonal is lifted in the copy only.
  const CMatrix swap = named("P", 2, 2, {0, 1, 1, 0});
  const CMatrix i = inv(swap);
  EXPECT_EQ(swap.At(0, 0), 0.0);
  EXPECT_EQ(swap.At(1, 1), 0.0);
  EXPECT_NEAR(i.At(0, 1), 1.0, 1e-15);
  EXPECT_NEAR(i.At(0, 0), -1e-20, 1e-30);
  // A section that could not be read has no elements: using it is a shape error, not a crash.
  CMatrix broken("W", 1 << 30, 1 << 30);
  EXPECT_EQ(broken.GetError(), 1);
  EXPECT_EQ(broken.Message(), "Zuwenig Speicher!");
  EXPECT_THROW((void)trans(broken), CMatrixException);
}

TEST(Matrix, NumbersAgainstNumpy) {
  const CMatrix A = named("A", 4, 4, {4, -2, 1, 0.5, 3, 6, -4, 2, 2, 1, 8, -1, 0.25, 3, 1, 5});
  const CMatrix ia = inv(A);
  expectNear(ia.Values(), numpy("out = np.linalg.inv(M[0])", {A}), 1e-12);
  // The condition is an estimate of the 1-norm condition: never above it, and close.
  const double cond1 = numpy("out = [np.linalg.cond(M[0], 1)]", {A}).at(0);
  EXPECT_LE(ia.Condition(), cond1 * (1 + 1e-12));
  EXPECT_GE(ia.Condition(), cond1 / 3);

  const CMatrix T = named("T", 5, 3, {1, 0.5, 0, 0.2, 1, 0.1, 0, 0.3, 1, 0.7, 0.7, 0, 0.1, 0, 0.9});
  expectNear(pinv(T).Values(), numpy("out = np.linalg.pinv(M[0])", {T}), 1e-12);
  // A singular value not above 1e-6 counts as zero: the direction drops out as in numpy with
  // the same absolute cut.
  const CMatrix nearlyRank1 = named("R", 3, 2, {1, 1, 1, 1 + 1e-7, 1, 1});
  expectNear(pinv(nearlyRank1).Values(),
             numpy("u, s, vt = np.linalg.svd(M[0], full_matrices=False)\n"
                   "s = np.array([1/x if x > 1e-6 else 0.0 for x in s])\n"
                   "out = vt.T @ np.diag(s) @ u.T",
                   {nearlyRank1}),
             1e-9);

  // The solver of the equivalent forces: with a full weighting it is the weighted
  // pseudo-inverse pinv(sqrt(W) T) sqrt(W).
  const CMatrix W = named("W", 5, 5, {2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 1});
  expectNear(ForceSolver(T, W).Values(),
             numpy("r = np.sqrt(M[1])\nout = np.linalg.pinv(r @ M[0]) @ r", {T, W}), 1e-12);
}
