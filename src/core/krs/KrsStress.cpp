#include "core/krs/KrsStress.h"

#include "core/krs/KrsBlocks.h"

namespace kv::krs {

namespace layout {

namespace {

constexpr const char* kStresses = "/Stresses";
constexpr const char* kGroupLink = "/Stresses/stressGroup";
constexpr const char* kGroupNodes = "/Stresses/stressGroup/NODES";
constexpr const char* kBasic = "/Stresses/BASIC";
constexpr const char* kChannel = "/Stresses/CHANNEL";
constexpr const char* kTrans = "/Stresses/TRANS";
constexpr const char* kHistory = "/Stresses/CHANNELHISTORY";
constexpr const char* kFactors = "/Stresses/CHANNELFACTORS";
constexpr hsize_t kComponents = 6;

const char* setPath(StressSet set) {
  switch (set) {
    case StressSet::kBasic:
      return kBasic;
    case StressSet::kChannel:
      return kChannel;
    default:
      return kTrans;
  }
}

void flush(Hdf5File& f) { flushFile(f); }

// The stresses group, made with MERGETYP 4 when it is not there.
bool openStresses(Hdf5File& f, Status& st) {
  bool created = false;
  if (!openOrCreateGroup(f, kStresses, created, st)) return false;
  if (!created) return true;
  Hdf5Id g(H5Gopen2(f.getFileId(), kStresses, H5P_DEFAULT));
  if (!g.valid() || writeIntAttribute(g, "MERGETYP", 4) == AttrWrite::kFailed)
    return st.fail(kKrsCreate, "MERGETYP of /Stresses could not be written");
  return true;
}

// The node count M of group `groupId`, which must have a list of NODES.
bool groupNodeCount(Hdf5File& f, int groupId, hsize_t& m, Status& st) {
  std::vector<hsize_t> dims;
  if (!datasetExtents(f, groupPath(groupId) + "/NODES", H5T_INTEGER, 1, dims, st)) return false;
  m = dims[0];
  return true;
}

bool linkGroup(Hdf5File& f, int groupId, Status& st) {
  if (H5Lcreate_hard(f.getFileId(), groupPath(groupId).c_str(), f.getFileId(), kGroupLink,
                     H5P_DEFAULT, H5P_DEFAULT) < 0)
    return st.fail(kKrsCreate, "the stress group could not be linked to " + groupPath(groupId));
  return true;
}

// The stress group's node positions, which must lie inside the structure when `bounded`.
bool groupNodes(Hdf5File& f, std::vector<int>& nodes, bool bounded, Status& st) {
  if (!readInts(f, kGroupNodes, nodes))
    return st.fail(kKrsMissing, std::string(kGroupNodes) + " is missing or not a list of ints");
  if (!bounded) return true;
  const int n = labelCount(f, "/Structure/Nodes/LABEL");
  if (n < 0) return st.fail(kKrsMissing, "the structure has no nodes");
  if (!positionsInRange(nodes, n))
    return st.fail(kKrsReadFailed, "the stress group names a node outside the structure");
  return true;
}

// The dataset of `set` checked against the group: rank, M rows of six components.
bool setExtents(Hdf5File& f, StressSet set, std::size_t rows, std::vector<hsize_t>& dims,
                Status& st) {
  const int rank = set == StressSet::kBasic ? 3 : 4;
  if (!datasetExtents(f, setPath(set), H5T_FLOAT, rank, dims, st)) return false;
  if (dims[rank - 1] != kComponents || dims[rank - 2] != rows ||
      (set != StressSet::kBasic && dims[1] != 2))
    return st.fail(kKrsReadFailed, std::string(setPath(set)) +
                                       " does not have the stress group's rows of six components");
  return true;
}

bool createSet(Hdf5File& f, StressSet set, int count, hsize_t m, Status& st) {
  std::vector<hsize_t> dims;
  if (set == StressSet::kBasic)
    dims = {6, m, kComponents};
  else
    dims = {static_cast<hsize_t>(count), 2, m, kComponents};
  return createDataset(f, setPath(set), H5T_NATIVE_FLOAT, dims, H5T_NATIVE_FLOAT, nullptr, st);
}

bool badCount(int count, const char* what, Status& st) {
  if (count >= 0) return false;
  st.fail(kKrsCreate, std::string("a negative ") + what);
  return true;
}

}  // namespace

bool hasStresses(const Hdf5File& f) { return f.pathExists("/Stresses/"); }

bool createStresses(Hdf5File& f, int groupId, Status& st) {
  hsize_t m = 0;
  if (!groupNodeCount(f, groupId, m, st)) return false;
  unlinkIfExists(f, kStresses);
  const bool ok =
      openStresses(f, st) && linkGroup(f, groupId, st) && createSet(f, StressSet::kBasic, 6, m, st);
  flush(f);
  return ok;
}

bool createChannelStresses(Hdf5File& f, int channelCount, int groupId, Status& st) {
  hsize_t m = 0;
  if (badCount(channelCount, "channel count", st) || !groupNodeCount(f, groupId, m, st) ||
      !openStresses(f, st))
    return false;
  unlinkIfExists(f, kGroupLink);
  unlinkIfExists(f, kChannel);
  const bool ok =
      linkGroup(f, groupId, st) && createSet(f, StressSet::kChannel, channelCount, m, st);
  flush(f);
  return ok;
}

bool createTransferStresses(Hdf5File& f, int count, int groupId, Status& st) {
  hsize_t m = 0;
  if (badCount(count, "transfer count", st) || !groupNodeCount(f, groupId, m, st)) return false;
  unlinkIfExists(f, kStresses);
  const bool ok = openStresses(f, st) && linkGroup(f, groupId, st) &&
                  createSet(f, StressSet::kTransfer, count, m, st);
  flush(f);
  return ok;
}

bool writeStressRows(Hdf5File& f, StressSet set, int index, const float* side0, const float* side1,
                     Status& st) {
  const bool sided = set != StressSet::kBasic;
  if (!side0 || (sided && !side1)) return st.fail(kKrsReadFailed, "no stresses given");
  if (index < 0) return st.fail(kKrsReadFailed, "a negative stress index");
  std::vector<int> nodes;
  std::vector<hsize_t> dims;
  if (!groupNodes(f, nodes, true, st) || !setExtents(f, set, nodes.size(), dims, st)) return false;
  const hsize_t m = nodes.size();
  // Row r is the node at NODES[r], whatever order the group lists its nodes in.
  std::vector<float> rows(static_cast<std::size_t>(m * kComponents));
  const int sides = sided ? 2 : 1;
  for (int side = 0; side < sides; ++side) {
    const float* values = side == 0 ? side0 : side1;
    for (std::size_t r = 0; r < nodes.size(); ++r)
      for (hsize_t c = 0; c < kComponents; ++c)
        rows[r * kComponents + c] = values[static_cast<std::size_t>(nodes[r]) * kComponents + c];
    std::vector<hsize_t> start, count;
    if (sided) {
      start = {static_cast<hsize_t>(index), static_cast<hsize_t>(side), 0, 0};
      count = {1, 1, m, kComponents};
    } else {
      start = {static_cast<hsize_t>(index), 0, 0};
      count = {1, m, kComponents};
    }
    if (!writeBox(f, setPath(set), H5T_FLOAT, H5T_NATIVE_FLOAT, start, count, rows.data(), st))
      return false;
  }
  flush(f);
  return true;
}

int readStressRows(Hdf5File& f, StressSet set, int index, bool side, int mode, int component,
                   std::vector<float>& rows, Status& st) {
  rows.clear();
  std::vector<int> picked;
  if (mode == 0)
    picked = {0, 1, 2, 3, 4, 5};
  else if (mode == 1)
    picked = {0, 2, 5};
  else if (component >= 0 && component < static_cast<int>(kComponents))
    picked = {component};
  else
    return st.fail(kKrsReadFailed,
                   "stress component " + std::to_string(component) + " does not exist"),
           0;
  if (index < 0) return st.fail(kKrsReadFailed, "a negative stress index"), 0;
  std::vector<hsize_t> dims;
  if (!f.pathExists(setPath(set)))
    return st.fail(kKrsMissing, std::string(setPath(set)) + " is missing"), 0;
  std::vector<int> nodes;
  if (!groupNodes(f, nodes, false, st) || !setExtents(f, set, nodes.size(), dims, st)) return 0;
  const hsize_t m = nodes.size();
  std::vector<hsize_t> start, count;
  if (set == StressSet::kBasic) {
    start = {static_cast<hsize_t>(index), 0, 0};
    count = {1, m, kComponents};
  } else {
    start = {static_cast<hsize_t>(index), side ? 1u : 0u, 0, 0};
    count = {1, 1, m, kComponents};
  }
  std::vector<float> all(static_cast<std::size_t>(m * kComponents));
  if (m > 0 && !readBox(f, setPath(set), H5T_FLOAT, H5T_NATIVE_FLOAT, start, count, all.data(), st))
    return 0;
  rows.reserve(static_cast<std::size_t>(m) * picked.size());
  for (std::size_t r = 0; r < m; ++r)
    for (int c : picked) rows.push_back(all[r * kComponents + static_cast<std::size_t>(c)]);
  return static_cast<int>(m);
}

bool writeChannelHistory(Hdf5File& f, int channelCount, int stepCount, const float* values,
                         Status& st) {
  if (badCount(channelCount, "channel count", st) || badCount(stepCount, "step count", st))
    return false;
  if (!values && channelCount > 0 && stepCount > 0) return st.fail(kKrsCreate, "no history given");
  if (!openStresses(f, st)) return false;
  unlinkIfExists(f, kHistory);
  // The caller orders by time step; the file holds one row per channel.
  const std::size_t nc = static_cast<std::size_t>(channelCount);
  const std::size_t nt = static_cast<std::size_t>(stepCount);
  std::vector<float> byChannel(nc * nt);
  for (std::size_t c = 0; c < nc; ++c)
    for (std::size_t t = 0; t < nt; ++t) byChannel[c * nt + t] = values[t * nc + c];
  const bool ok = createDataset(f, kHistory, H5T_NATIVE_FLOAT, {nc, nt}, H5T_NATIVE_FLOAT,
                                byChannel.data(), st);
  flush(f);
  return ok;
}

bool writeChannelFactors(Hdf5File& f, int count, const float* factors, Status& st) {
  if (badCount(count, "factor count", st)) return false;
  if (!factors && count > 0) return st.fail(kKrsCreate, "no factors given");
  if (!openStresses(f, st)) return false;
  unlinkIfExists(f, kFactors);
  const bool ok = createDataset(f, kFactors, H5T_NATIVE_FLOAT, {static_cast<hsize_t>(count)},
                                H5T_NATIVE_FLOAT, factors, st);
  flush(f);
  return ok;
}

int readChannelHistory(Hdf5File& f, int channel, std::vector<float>& values, Status& st) {
  values.clear();
  std::vector<hsize_t> dims;
  if (!datasetExtents(f, kHistory, H5T_FLOAT, 2, dims, st)) return 0;
  if (channel < 0 || static_cast<hsize_t>(channel) >= dims[0])
    return st.fail(kKrsReadFailed, "channel " + std::to_string(channel) + " has no history"), 0;
  std::vector<float> row(static_cast<std::size_t>(dims[1]));
  if (!row.empty() && !readBox(f, kHistory, H5T_FLOAT, H5T_NATIVE_FLOAT,
                               {static_cast<hsize_t>(channel), 0}, {1, dims[1]}, row.data(), st))
    return 0;
  values = std::move(row);
  return static_cast<int>(values.size());
}

int readChannelFactors(Hdf5File& f, std::vector<float>& factors, Status& st) {
  factors.clear();
  if (!readList(f, kFactors, H5T_FLOAT, H5T_NATIVE_FLOAT, factors, st)) return 0;
  return static_cast<int>(factors.size());
}

int stressKind(const Hdf5File& f) {
  if (f.pathExists(kBasic)) return 1;
  if (f.pathExists(kChannel)) return 2;
  if (f.pathExists(kTrans)) return 3;
  return 0;
}

int stressCount(Hdf5File& f) {
  const int kind = stressKind(f);
  if (kind != 2 && kind != 3) return 0;
  Status ignored;
  std::vector<hsize_t> dims;
  if (!datasetExtents(f, kind == 2 ? kChannel : kTrans, H5T_FLOAT, 4, dims, ignored)) return 0;
  return static_cast<int>(dims[0]);
}

int readStressGroupNodes(Hdf5File& f, std::vector<int>& nodes, Status& st) {
  if (!groupNodes(f, nodes, false, st)) {
    nodes.clear();
    return 0;
  }
  return static_cast<int>(nodes.size());
}

}  // namespace layout

bool CKrsStressCImpl::createStresses(int groupId) {
  return m_.usable() && layout::createStresses(*m_.file, groupId, m_.status);
}
bool CKrsStressCImpl::writeBasicStresses(const float* values, int layer) {
  return m_.usable() &&
         layout::writeStressRows(*m_.file, StressSet::kBasic, layer, values, nullptr, m_.status);
}
bool CKrsStressCImpl::createChannelStresses(int channelCount, int groupId) {
  return m_.usable() && layout::createChannelStresses(*m_.file, channelCount, groupId, m_.status);
}
bool CKrsStressCImpl::writeChannelStresses(int channel, const float* side0, const float* side1) {
  return m_.usable() &&
         layout::writeStressRows(*m_.file, StressSet::kChannel, channel, side0, side1, m_.status);
}
bool CKrsStressCImpl::createTransferStresses(int count, int groupId) {
  return m_.usable() && layout::createTransferStresses(*m_.file, count, groupId, m_.status);
}
bool CKrsStressCImpl::writeTransferStresses(int index, const float* side0, const float* side1) {
  return m_.usable() &&
         layout::writeStressRows(*m_.file, StressSet::kTransfer, index, side0, side1, m_.status);
}
bool CKrsStressCImpl::writeChannelHistory(int channelCount, int stepCount, const float* values) {
  return m_.usable() &&
         layout::writeChannelHistory(*m_.file, channelCount, stepCount, values, m_.status);
}
bool CKrsStressCImpl::writeChannelFactors(int count, const float* factors) {
  return m_.usable() && layout::writeChannelFactors(*m_.file, count, factors, m_.status);
}
bool CKrsStressCImpl::hasStresses() { return m_.usable() && layout::hasStresses(*m_.file); }
int CKrsStressCImpl::readBasicStresses(std::vector<float>& rows, int layer, int mode,
                                       int component) {
  rows.clear();
  return m_.usable() ? layout::readStressRows(*m_.file, StressSet::kBasic, layer, false, mode,
                                              component, rows, m_.status)
                     : 0;
}
int CKrsStressCImpl::readChannelStresses(std::vector<float>& rows, int channel, bool side, int mode,
                                         int component) {
  rows.clear();
  return m_.usable() ? layout::readStressRows(*m_.file, StressSet::kChannel, channel, side, mode,
                                              component, rows, m_.status)
                     : 0;
}
int CKrsStressCImpl::readTransferStresses(std::vector<float>& rows, int index, bool side, int mode,
                                          int component) {
  rows.clear();
  return m_.usable() ? layout::readStressRows(*m_.file, StressSet::kTransfer, index, side, mode,
                                              component, rows, m_.status)
                     : 0;
}
int CKrsStressCImpl::readChannelHistory(std::vector<float>& values, int channel) {
  values.clear();
  return m_.usable() ? layout::readChannelHistory(*m_.file, channel, values, m_.status) : 0;
}
int CKrsStressCImpl::readChannelFactors(std::vector<float>& factors) {
  factors.clear();
  return m_.usable() ? layout::readChannelFactors(*m_.file, factors, m_.status) : 0;
}

}  // namespace kv::krs
