// The results interface over the shared file: slots reach the layouts, two objects on one path
// share the file, and deleting one leaves the other working.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/general/PythonCheck.h"
#include "core/krs/Hdf5FileRegistry.h"
#include "core/krs/KrsResults.h"
#include "support/TempDir.h"

using namespace kv::krs;

namespace {

TEST(KrsResults, SlotsReachTheLayoutsOverTheSharedFile) {
  kvtest::TempDir dir;
  const std::string path = (dir / "r.krs").string();
  ASSERT_EQ(kvtest::runPython(R"PY(
import sys, h5py, numpy as np
with h5py.File(sys.argv[1], 'w') as h:
    h.create_group('/Structure/Groups/000000000001').create_dataset('NODES', data=np.array([5, 6], 'i4'))
    h.create_group('/Results').attrs.create('MINTYP', 1, dtype='i4')
)PY",
                              {path})
                .status,
            0);
  auto first = std::make_unique<CKrsResultsCImpl>(path, true, false);
  std::unique_ptr<CKrsResults> second = std::make_unique<CKrsResultsCImpl>(path, true, false);
  ASSERT_EQ(first->getErrorCode(), 0);
  EXPECT_TRUE(second->hasResults());

  KrsMaterial m;
  m.name = "S355";
  m.snX = {1, 2};
  m.snY = {3, 4};
  m.survival = 0.9f;
  EXPECT_EQ(first->writeMaterial(4, m), 1);
  EXPECT_EQ(first->writeCriticalNode({5, 0.5f, 1, 2, 3, 4}), 0);
  EXPECT_EQ(first->createDetailedResults(1, 1, 2), 0);
  // Deleting one holder does not close the file under the other.
  first.reset();
  EXPECT_TRUE(fileRegistry().isHeld(path));
  KrsMaterial back;
  ASSERT_EQ(second->readMaterial(0, back), 1);
  EXPECT_EQ(back.survival, 0.9f);
  CriticalNode n;
  ASSERT_EQ(second->readCriticalNode(n), 0);
  EXPECT_EQ(n.label, 5);
  EXPECT_TRUE(second->isDetailedResultNode(6));
  const float eq[] = {7};
  EXPECT_EQ(second->writeDetailedEquivalentStress(6, 1, eq), 1);
  const float weld[] = {0.1f, 0.9f};
  EXPECT_EQ(second->writeWeldSurvivalProbabilities(weld, 1), 1);
  std::vector<float> values;
  EXPECT_EQ(second->readWeldSurvivalProbabilities(values), 1);
  EXPECT_EQ(second->getMaterialCount(), 1);
  second.reset();
  EXPECT_FALSE(fileRegistry().isHeld(path));

  // Held with other flags: the object reports it and every slot fails quietly.
  auto reader = std::make_unique<CKrsResultsCImpl>(path, false, false);
  CKrsResultsCImpl writer(path, true, false);
  EXPECT_EQ(writer.getErrorCode(), 1);
  EXPECT_EQ(writer.writeMaterial(5, m), 0);
  EXPECT_FALSE(writer.hasCritical());
  EXPECT_EQ(reader->getMaterialCount(), 1);
}

}  // namespace
