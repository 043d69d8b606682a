// The array fills against std::fill, and the spot-node listing as a table of records and texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <vector>

#include "core/krs/KrsFill.h"
#include "core/krs/KrsSpotNode.h"

using namespace kv::krs;

namespace {

// Fills a guarded buffer through `fill` and checks it against std::fill of `count` elements,
// the guard elements before and after untouched.
template <typename T, typename Fill>
void expectFill(T value, int count, Fill fill, const char* what) {
  // A value that none of the calls below fills with, so a write outside the range cannot go
  // unnoticed.
  const T guard = static_cast<T>(-12345);
  // One guard element stands on each side, and a negative count is taken as zero, so the buffer
  // never has fewer than the two guards.
  std::vector<T> got(static_cast<std::size_t>(std::max(count, 0)) + 2, guard);
  std::vector<T> want = got;
  fill(got.data() + 1, value);
  std::fill(want.begin() + 1, want.begin() + 1 + std::max(count, 0), value);
  // The vectors are compared with ==, for which -0.0f equals 0.0f. The sign of a negative zero
  // therefore needs the separate check at the end of the test below.
  EXPECT_EQ(got, want) << what << " count " << count;
}

TEST(KrsFill, AllShapesAgreeWithStdFill) {
  // The products of the leading extents are 3, 3, 12, 12 and 60, which are the counts given below.
  const int e[5] = {3, 1, 4, 1, 5};
  // All bytes of 0 are equal, and so are those of -1, but not those of 7. Together they cover
  // values that a bytewise fill can and cannot produce.
  for (int value : {0, 7, -1}) {
    expectFill(
        value, 3, [&](int* p, int v) { fillInt1D(p, v, e[0]); }, "int1");
    expectFill(
        value, 3, [&](int* p, int v) { fillInt2D(p, v, e[0], e[1]); }, "int2");
    expectFill(
        value, 12, [&](int* p, int v) { fillInt3D(p, v, e[0], e[1], e[2]); }, "int3");
    expectFill(
        value, 12, [&](int* p, int v) { fillInt4D(p, v, e[0], e[1], e[2], e[3]); }, "int4");
    expectFill(
        value, 60, [&](int* p, int v) { fillInt5D(p, v, 3, 1, 4, 1, 5); }, "int5");
    expectFill(
        value, 60, [&](int* p, int v) { fillIntRef5D(p, &v, &e[0], &e[1], &e[2], &e[3], &e[4]); },
        "intref5");
    expectFill(
        value, 3, [&](int* p, int v) { fillIntRef1D(p, &v, &e[0]); }, "intref1");
  }
  for (float value : {0.0f, -0.0f, 2.5f}) {
    expectFill(
        value, 5, [&](float* p, float v) { fillFloat2D(p, v, 1, 5); }, "float2");
    expectFill(
        value, 12, [&](float* p, float v) { fillFloatRef3D(p, &v, &e[0], &e[1], &e[2]); },
        "floatref3");
    expectFill(
        value, 7, [&](float* p, float v) { fillFloat1D(p, v, 7); }, "float1");
  }
  for (double value : {0.0, 1e300}) {
    expectFill(
        value, 0, [&](double* p, double v) { fillDouble1D(p, v, 0); }, "double0");
    // A negative extent means nothing to fill, and the guards must stay as they are.
    expectFill(
        value, 0, [&](double* p, double v) { fillDouble3D(p, v, 2, -1, 2); }, "negative");
    expectFill(
        value, 60, [&](double* p, double v) { fillDouble5D(p, v, 3, 1, 4, 1, 5); }, "d5");
    // The extents are picked out of order from e: 1 * 1 * 4 * 1 gives the count of 4.
    expectFill(
        value, 4, [&](double* p, double v) { fillDoubleRef4D(p, &v, &e[1], &e[3], &e[2], &e[1]); },
        "dref4");
    expectFill(
        value, 100001, [&](double* p, double v) { fillDouble1D(p, v, 100001); }, "big");
  }
  // -0.0f is not all zero bytes: it must be copied, not cleared.
  std::vector<float> v(3, 1.0f);
  fillFloat1D(v.data(), -0.0f, 3);
  EXPECT_TRUE(std::signbit(v[2]));
}

TEST(KrsSpotNode, ListingsAsTables) {
  CSpotNodeInfo fresh;
  EXPECT_EQ(fresh.assessMethod(), 2);
  EXPECT_EQ(fresh.direction(), (std::vector<float>{0, 0, 0}));
  CSpotNodeInfo located;
  located.setLocation(1);
  located.setJointIndex(4);
  located.setCenterLabel(1001);
  // More digits than the listing shows: it prints six significant ones, 12.3457.
  located.setAngle(12.3456789f);
  located.setCriticalElementLabel(77);
  located.setPropertyId(3);
  CSpotNodeInfo top2;
  // Location 2 is listed as top, just like the object left at its defaults, while location 1 is
  // listed as bottom.
  top2.setLocation(2);
  CSpotNodeInfo force;
  // Spot methods 1 and 2 both lead to the force listing, which has five lines instead of eight and
  // shows neither the location nor the angle.
  force.setSpotMethod(1);
  force.setJointIndex(9);
  force.setAssessedElements({12, 15});
  force.setDirection(0, 0.5f, 1);
  CSpotNodeInfo emptyForce;
  emptyForce.setSpotMethod(2);
  struct Case {
    const CSpotNodeInfo* node;
    std::vector<std::string> lines;
  };
  const std::string sep(23, '-');
  // The cases point to the local objects above, so those must outlive the loop. An empty element
  // list still gets its line, with nothing after the colon.
  const Case cases[] = {
      {&fresh,
       {sep, "Stress based assessment", "Joint 0", "CenterLab: 0", "Location: top", "Angle: 0",
        "Elem Label: 0", "Prop ID: 0"}},
      {&located,
       {sep, "Stress based assessment", "Joint 4", "CenterLab: 1001", "Location: bottom",
        "Angle: 12.3457", "Elem Label: 77", "Prop ID: 3"}},
      {&top2,
       {sep, "Stress based assessment", "Joint 0", "CenterLab: 0", "Location: top", "Angle: 0",
        "Elem Label: 0", "Prop ID: 0"}},
      {&force,
       {sep, "Force based assessment", "Joint 9", "Assessed Elements: 12,15",
        "Crit.Direction: 0,0.5,1"}},
      {&emptyForce,
       {sep, "Force based assessment", "Joint 0", "Assessed Elements: ", "Crit.Direction: 0,0,0"}},
  };
  // A German locale must not turn the decimal point into a comma.
  const char* old = std::setlocale(LC_ALL, "de_DE.UTF-8");
  std::locale::global(std::locale(""));
  for (const Case& c : cases) EXPECT_EQ(c.node->listSpotNode(), c.lines);
  std::locale::global(std::locale::classic());
  if (old) std::setlocale(LC_ALL, "C");
}

}  // namespace
