#pragma once
// The stresses of a results file ("/Stresses"): six basic stress states, per-channel stresses and
// transfer stresses on two sides, per channel a time history and a factor, for the nodes of one
// node group linked in as "stressGroup". Row r of every stress dataset belongs to the node at
// position NODES[r] of the structure; callers hand over and receive stresses of the whole
// structure, N x 6 floats indexed by node position (position * 6 + component).
//
//   /Stresses                 group, int attribute MERGETYP = 4
//   /Stresses/stressGroup     hard link to /Structure/Groups/%012d
//   /Stresses/BASIC           float {6, M, 6}
//   /Stresses/CHANNEL         float {NC, 2, M, 6}
//   /Stresses/TRANS           float {K, 2, M, 6}
//   /Stresses/CHANNELHISTORY  float {NC, T}
//   /Stresses/CHANNELFACTORS  float {NC}
//
// The layout operations are written once here and used by the results-file object and by
// CKrsStressCImpl alike.
#include <string>
#include <vector>

#include "core/krs/KrsLayout.h"
#include "core/krs/KrsSharedFile.h"

namespace kv::krs {

// Which stress dataset a row operation addresses.
enum class StressSet { kBasic, kChannel, kTransfer };

namespace layout {

bool hasStresses(const Hdf5File& f);
// Replaces "/Stresses" by a new one for node group `groupId` with an empty BASIC {6, M, 6}.
// Code 1 when the group or its NODES is missing (the old stresses then stay).
bool createStresses(Hdf5File& f, int groupId, Status& st);
// Keeps the stresses group (and BASIC), links group `groupId` anew and replaces CHANNEL.
bool createChannelStresses(Hdf5File& f, int channelCount, int groupId, Status& st);
// Replaces "/Stresses" by a new one with TRANS {count, 2, M, 6}.
bool createTransferStresses(Hdf5File& f, int count, int groupId, Status& st);
// One layer of BASIC (side1 unused), or both sides of one channel or transfer entry, from N x 6
// values each. Rows are taken in the order of the group's NODES. Code 6 when NODES names a
// position outside the structure, the dataset's rows are not the group's node count, or the
// index lies outside the dataset.
bool writeStressRows(Hdf5File& f, StressSet set, int index, const float* side0, const float* side1,
                     Status& st);
// The rows of one layer (or channel/entry and side): mode 0 all six components, mode 1 the
// components 0, 2 and 5, any other mode the single component `component`. `rows` gets M x w
// values (w = 6, 3 or 1) in row order; returns M, 0 when the dataset is missing (code 1) or does
// not agree with the group (code 6), `rows` then empty.
int readStressRows(Hdf5File& f, StressSet set, int index, bool side, int mode, int component,
                   std::vector<float>& rows, Status& st);
// CHANNELHISTORY {channelCount, stepCount} from values ordered by time step (values[t * NC + c]).
bool writeChannelHistory(Hdf5File& f, int channelCount, int stepCount, const float* values,
                         Status& st);
bool writeChannelFactors(Hdf5File& f, int count, const float* factors, Status& st);
int readChannelHistory(Hdf5File& f, int channel, std::vector<float>& values, Status& st);
int readChannelFactors(Hdf5File& f, std::vector<float>& factors, Status& st);
// 1 BASIC, 2 CHANNEL, 3 TRANS, 0 none (the first present in this order).
int stressKind(const Hdf5File& f);
// The first extent of CHANNEL (kind 2) or TRANS (kind 3), else 0.
int stressCount(Hdf5File& f);
int readStressGroupNodes(Hdf5File& f, std::vector<int>& nodes, Status& st);

}  // namespace layout

class CKrsStress {
 public:
  virtual ~CKrsStress() = default;
  virtual bool createStresses(int groupId) = 0;
  virtual bool writeBasicStresses(const float* values, int layer) = 0;
  virtual bool createChannelStresses(int channelCount, int groupId) = 0;
  virtual bool writeChannelStresses(int channel, const float* side0, const float* side1) = 0;
  virtual bool createTransferStresses(int count, int groupId) = 0;
  virtual bool writeTransferStresses(int index, const float* side0, const float* side1) = 0;
  virtual bool writeChannelHistory(int channelCount, int stepCount, const float* values) = 0;
  virtual bool writeChannelFactors(int count, const float* factors) = 0;
  virtual bool hasStresses() = 0;
  virtual int readBasicStresses(std::vector<float>& rows, int layer, int mode, int component) = 0;
  virtual int readChannelStresses(std::vector<float>& rows, int channel, bool side, int mode,
                                  int component) = 0;
  virtual int readTransferStresses(std::vector<float>& rows, int index, bool side, int mode,
                                   int component) = 0;
  virtual int readChannelHistory(std::vector<float>& values, int channel) = 0;
  virtual int readChannelFactors(std::vector<float>& factors) = 0;
};

// The stresses over the core interface; the file is the path's shared one from the registry.
class CKrsStressCImpl : public CKrsStress {
 public:
  CKrsStressCImpl(const std::string& path, bool write, bool create) : m_(path, write, create) {}

  int getErrorCode() const { return m_.status.code; }
  const std::string& errorText() const { return m_.status.text; }

  bool createStresses(int groupId) override;
  bool writeBasicStresses(const float* values, int layer) override;
  bool createChannelStresses(int channelCount, int groupId) override;
  bool writeChannelStresses(int channel, const float* side0, const float* side1) override;
  bool createTransferStresses(int count, int groupId) override;
  bool writeTransferStresses(int index, const float* side0, const float* side1) override;
  bool writeChannelHistory(int channelCount, int stepCount, const float* values) override;
  bool writeChannelFactors(int count, const float* factors) override;
  bool hasStresses() override;
  int readBasicStresses(std::vector<float>& rows, int layer, int mode, int component) override;
  int readChannelStresses(std::vector<float>& rows, int channel, bool side, int mode,
                          int component) override;
  int readTransferStresses(std::vector<float>& rows, int index, bool side, int mode,
                           int component) override;
  int readChannelHistory(std::vector<float>& values, int channel) override;
  int readChannelFactors(std::vector<float>& factors) override;

 private:
  KrsSharedFile m_;
};

}  // namespace kv::krs
