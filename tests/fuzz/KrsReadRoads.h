#pragma once
// The readers of a results file as the program runs them, shared by the harnesses that build
// such files from their input and by the one that takes the input as the file's own bytes:
// the results (groups, descriptions, every quantity, the flags by node, the listing, a matrix)
// and the materials and weld seams. A reader that hands back what the file cannot hold aborts.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/krs/Hdf5Access.h"
#include "core/krs/Hdf5KrsWriter.h"
#include "core/krs/KrsMaterials.h"
#include "core/krs/KrsWeldDefinition.h"

namespace kvfuzz {

inline void ReadResultsRoad(kv::krs::Hdf5KrsWriter& w) {
  std::vector<kv::krs::KrsNodeGroup> groups;
  if (w.readGroups(groups))
    for (const auto& g : groups)
      if (g.id < 0 || (!g.hasNodes && !g.nodes.empty())) std::abort();
  std::vector<int> nodes, flags;
  std::vector<std::string> texts, names;
  w.readAnalysisGroupNodes(nodes);
  const int n = w.readResultDescriptionsFull(flags, texts, names);
  if (n < 0 || (n > 0 && (flags.size() != static_cast<std::size_t>(n) || texts.size() != flags.size())))
    std::abort();
  for (int set = 0; set < 2; ++set)
    for (int q = -1; q <= n + 1; ++q)
      for (float f : {1.0f, 2.0f}) {
        std::vector<float> values;
        const int rows = w.readResultColumn(set, q, f, values);
        if (rows < 0 || static_cast<std::size_t>(rows) != values.size()) std::abort();
      }
  // Positions and flags from the file index the by-node arrays and the listing's texts.
  std::vector<int> byNode, positions;
  int rows = 0;
  const int count = w.readAnalysedFlagsByNode(byNode, positions, rows);
  if (count < 0 || byNode.size() != static_cast<std::size_t>(count)) std::abort();
  // At most one line per description (the short ones: the full names may be unreadable).
  std::vector<int> shortFlags;
  std::vector<std::string> shortTexts;
  const std::size_t described =
      static_cast<std::size_t>(std::max(w.readResultDescriptions(shortFlags, shortTexts), 1));
  for (int node = -1; node < 8; ++node) {
    std::vector<std::string> lines;
    const int r = w.describeNodeResults(node, 2.0f, 0, lines);
    if (r < -1 || r > 1 || lines.size() > described) std::abort();
  }
  std::vector<float> matrix;
  int set = 1;
  bool fromSet1 = false;
  if (w.readResultMatrix(matrix, 1.0f, {0, -1, 2, 11}, set, fromSet1) < 0 || matrix.size() % 4)
    std::abort();
  std::vector<float> spread;
  w.readResultColumnByNode(0, 0, 1.0f, spread);
}

// The weld seams, then materials -1 .. count (both ends beyond the file's), with and without
// the survival probability.
inline void ReadMaterialsRoad(const std::string& path, int count) {
  kv::krs::Hdf5File f(path, false, false);
  {
    std::vector<kv::krs::WeldSeam> read;
    int status = 0;
    std::string why;
    kv::krs::layout::readWeldDefinition(f, read, status, why);
    for (const auto& s : read)
      if (s.nodeLabels.size() != s.nodeIndices.size() || s.name.size() > 258) std::abort();
  }
  for (int i = -1; i <= count; ++i)
    for (bool survival : {false, true}) {
      kv::krs::KrsMaterial m;
      kv::krs::layout::Status st;
      int params = 0;
      if (kv::krs::layout::readMaterial(f, i, m, survival, params, st) &&
          (params < 0 || params > 5 || m.snX.size() != m.snY.size() ||
           m.haighX.size() != m.haighY.size()))
        std::abort();
    }
}

}  // namespace kvfuzz
