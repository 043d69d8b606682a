// Detailed info of weld and spot nodes: written by us and read back by h5py, the node lists, the
// lines of a weld row and the spot records.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/general/PythonCheck.h"
#include "core/krs/Hdf5KrsWriter.h"
#include "core/krs/KrsDetailedInfo.h"
#include "support/TempDir.h"

using namespace kv::krs;

namespace {

// Three rows chosen for their edge cases: "bottom side" is longer than the eight bytes of
// positionSize, a notch factor of -1 is listed as "n.a.", and the middle seam starts and ends at
// 3.
WeldDetailedRows threeWelds() {
  WeldDetailedRows r;
  r.damageOrSafety = {0.5f, 1.25f, 2};
  r.elementLabels = {11, 12, 13};
  r.elementTypes = {94, 91, 95};
  r.positions = {"top", "bottom side", "mid"};
  r.positionSize = 8;
  r.notchFactors = {1.5f, -1, 2};
  r.nodeAttributes = {0, 1, 0};
  r.seamFrom = {12, 3, 4};
  r.seamTo = {15, 3, 9};
  return r;
}

// Creates the file with "/Results" and its MINTYP, which decides between damage and safety
// wording. The helper returns void because ASSERT_EQ needs that; a failure leaves only this
// function, and the calling test goes on.
void makeResults(const std::string& path, int minType) {
  kvtest::PythonResult r = kvtest::runPython(R"PY(
import sys, h5py
with h5py.File(sys.argv[1], 'w') as h:
    h.create_group('/Results').attrs.create('MINTYP', int(sys.argv[2]), dtype='i4')
)PY",
                                             {path, std::to_string(minType)});
  ASSERT_EQ(r.status, 0);
}

TEST(KrsDetailedInfo, WeldAndSpotInfoRoundTrip) {
  kvtest::TempDir dir;
  const std::string path = (dir / "i.krs").string();
  makeResults(path, 2);
  {
    Hdf5DetailedInfo d(std::make_shared<Hdf5File>(path, true, false));
    // Node lists need the weld or spot groups, which do not exist yet: nothing is written and the
    // error code becomes 5.
    EXPECT_EQ(d.writeDetailedInfoNodes({{1, 1}}, 4), 0);
    EXPECT_EQ(d.getErrorCode(), 5);
    // Dropping one seam end leaves two entries against three rows. Columns of unequal length are
    // refused with 6.
    WeldDetailedRows bad = threeWelds();
    bad.seamTo.pop_back();
    EXPECT_EQ(d.writeWeldDetailedInfo(bad, 10), 6);
    EXPECT_EQ(d.writeWeldDetailedInfo(threeWelds(), 2), 3);  // maximum below the rows
    // The refused calls before this one must leave no node group behind, or this write would end
    // with 2 as the next one does.
    ASSERT_EQ(d.writeWeldDetailedInfo(threeWelds(), 10), 3) << d.errorText();
    EXPECT_EQ(d.writeWeldDetailedInfo(threeWelds(), 10), 2);  // the node groups exist
    CSpotNodeInfo a, b;
    a.setSpotMethod(1);
    a.setAssessedElements({12, 15});
    a.setDirection(0, 0.5f, 1);
    a.setJointIndex(3);
    b.setLocation(1);
    b.setAngle(30);
    EXPECT_EQ(d.writeSpotDetailedInfo({}, 1), 0);
    ASSERT_EQ(d.writeSpotDetailedInfo({a, a, a}, 1), 3);
    // Unlike the weld rows, spot records may be written again. The shorter list also shrinks the
    // datasets: index 2 is no longer readable below.
    ASSERT_EQ(d.writeSpotDetailedInfo({a, b}, 4), 2);  // replaces the three
    // More labels than the size argument: the lists still hold them all.
    ASSERT_EQ(
        d.writeDetailedInfoNodes({{101, 1}, {102, 1}, {103, 1}, {7, 3}, {201, 2}, {202, 2}}, 2), 1);

    std::vector<int> labels, kinds, indices;
    // Six labels went in and five come back, because label 7 has kind 3, which is neither weld (1)
    // nor spot (2). Indices count within a kind, so 201 starts again at 0.
    ASSERT_EQ(d.readDetailedInfoNodes(labels, kinds, indices), 5);
    EXPECT_EQ(labels, (std::vector<int>{101, 102, 103, 201, 202}));
    EXPECT_EQ(kinds, (std::vector<int>{1, 1, 1, 2, 2}));
    EXPECT_EQ(indices, (std::vector<int>{0, 1, 2, 0, 1}));
    int type = -1;
    std::string position;
    ASSERT_EQ(d.readWeldElementTypes(102, type, position), 1);
    EXPECT_EQ(type, 91);
    EXPECT_EQ(position, "bottom s");  // cut at its eight bytes
    // Reset so that the lookup of an unknown label can be seen to leave the type alone.
    type = -1;
    EXPECT_EQ(d.readWeldElementTypes(999, type, position), 0);
    EXPECT_EQ(type, -1);
    std::vector<std::string> lines;
    ASSERT_EQ(d.readWeldDetailedInfo(1, lines), 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"Most crit. finite weld seam (From,To) : 3,3",
                                               "Damage Factor: 1.25", "Most important ElemLab: 12",
                                               "Type: 91", "Node Attribute: 1",
                                               "Notch Factor: n.a.", "Position: bottom s"}));
    CSpotNodeInfo back;
    ASSERT_EQ(d.readSpotDetailedInfo(0, back), 1);
    EXPECT_EQ(back.listSpotNode(),
              (std::vector<std::string>{std::string(23, '-'), "Force based assessment", "Joint 3",
                                        "Assessed Elements: 12,15", "Crit.Direction: 0,0.5,1"}));
    // The method is the second argument of the last spot write, 4, and not the 1 of the write it
    // replaced.
    EXPECT_EQ(back.assessMethod(), 4);
    ASSERT_EQ(d.readSpotDetailedInfo(1, back), 1);
    EXPECT_EQ(back.locationText(), "bottom");
    // The same object was filled with elements 12 and 15 by the read before, so this read has to
    // clear what the second record does not hold.
    EXPECT_TRUE(back.assessedElements().empty());
    EXPECT_EQ(d.readSpotDetailedInfo(2, back), 0);
  }
  kvtest::PythonResult r = kvtest::runPython(R"PY(
import sys, h5py
with h5py.File(sys.argv[1], 'r') as h:
    i = h['/Results/DetailedInfo']
    w = i['Nodes/Weld']
    print(int(i.attrs['MERGETYP']), w['DAMSAFEFACT'].attrs['NAME'], w['DAMSAFEFACT'].maxshape,
          w['DAMSAFEFACT'].chunks, w['CRITSEAM'].shape, w['CRITSEAM'].maxshape,
          w['POSITION'].dtype.str, w['NODES'][()].tolist(), w['NODES'].maxshape)
    s = i['Nodes/Spot']
    print(int(s.attrs['ASSESS_METHOD']), s['SPOT_METHOD'].shape, s['SPOT_METHOD'].maxshape,
          [x.tolist() for x in s['ASSESSED_ELEMENTS'][()]], s['NODES'][()].tolist())
)PY",
                                             {path});
  // The maximum of 10 becomes the upper extent of the weld datasets, with the three rows as chunk
  // size. The weld node list is fixed at its three labels, while spot datasets can grow without
  // limit.
  EXPECT_EQ(r.out,
            "2 b'Damage Factor' (10,) (3,) (3, 2) (10, 2) |S8 [101, 102, 103] (3,)\n"
            "4 (2,) (None,) [[12, 15], []] [201, 202]\n");
}

TEST(KrsDetailedInfo, SafetyFactorUnlessDamageIsMinimised) {
  // Takes both ends of the damage range, 1 and 3, and the values just outside it, 0 and 4. The
  // round trip above covers 2.
  for (int minType : {0, 1, 3, 4}) {
    kvtest::TempDir dir;
    const std::string path = (dir / "s.krs").string();
    makeResults(path, minType);
    {
      Hdf5DetailedInfo d(std::make_shared<Hdf5File>(path, true, false));
      ASSERT_EQ(d.writeWeldDetailedInfo(threeWelds(), 3), 3);
      std::vector<std::string> lines;
      ASSERT_EQ(d.readWeldDetailedInfo(0, lines), 1);
      ASSERT_GE(lines.size(), 2u);
      EXPECT_EQ(lines[1],
                std::string(minType >= 1 && minType <= 3 ? "Damage" : "Safety") + " Factor: 0.5")
          << minType;
      EXPECT_EQ(lines[0], "Most crit. finite weld seam (From,To) : 12,15");
    }
  }
}

// The results file object passes on the same codes as the accessor and keeps the latest failure: 5
// for the missing groups, then 2 for the repeated weld write.
TEST(KrsDetailedInfo, ResultsFileObjectReportsItsFailures) {
  kvtest::TempDir dir;
  const std::string path = (dir / "w.krs").string();
  makeResults(path, 0);
  Hdf5KrsWriter w(path, true, false);
  EXPECT_EQ(w.writeDetailedInfoNodes({{1, 1}}, 1), 0);
  EXPECT_EQ(w.getOpenError(), 5);
  ASSERT_EQ(w.writeWeldDetailedInfo(threeWelds(), 3), 3);
  EXPECT_TRUE(w.hasDetailedInfoNodes());
  EXPECT_EQ(w.writeWeldDetailedInfo(threeWelds(), 3), 2);
  EXPECT_EQ(w.getOpenError(), 2);
  ASSERT_EQ(w.writeDetailedInfoNodes({{4, 1}, {5, 1}, {6, 1}}, 3), 1);
  std::vector<std::string> lines;
  ASSERT_EQ(w.readWeldDetailedInfo(2, lines), 1);
  // MINTYP 0 selects the safety wording, and the third factor, 2, is printed without decimals.
  EXPECT_EQ(lines[1], "Safety Factor: 2");
}

}  // namespace
