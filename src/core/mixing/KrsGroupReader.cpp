#include "core/mixing/KrsGroupReader.h"

#include <algorithm>
#include <filesystem>
#include <future>
#include <limits>

#include "core/general/Abort.h"
#include "core/krs/Hdf5KrsWriter.h"
#include "platform/Parallel.h"

namespace fs = std::filesystem;

namespace kv::mixing {

bool IsPreselectedGroup(const std::string& name) {
  return name.find("LAB") != std::string::npos || name.find("ZDL") != std::string::npos;
}

void PreselectGroups(std::vector<KrsGroupEntry>& groups) {
  for (KrsGroupEntry& g : groups) g.selected = IsPreselectedGroup(g.name) ? 1 : 0;
  std::stable_partition(groups.begin(), groups.end(),
                        [](const KrsGroupEntry& g) { return g.selected == 1; });
}

int FindDamageColumn(kv::krs::Hdf5KrsWriter& file) {
  std::vector<int> flags;
  std::vector<std::string> texts, names;
  const int n = file.readResultDescriptionsFull(flags, texts, names);
  if (n <= 0) return -1;
  const auto at = std::find(names.begin(), names.end(), std::string("Damage"));
  if (at == names.end()) return -1;
  // The names list only the available quantities (stored 1, derived 2): walk the flags to the
  // quantity the name belongs to; its position in the whole list is what the column reader takes.
  const long s = at - names.begin();
  long seen = -1;
  for (int q = 0; q < n && q < static_cast<int>(flags.size()); ++q) {
    if (flags[q] != 1 && flags[q] != 2) continue;
    if (++seen == s) return flags[q] == 1 ? q : -1;
  }
  return -1;
}

GroupMeanIndex::GroupMeanIndex(const std::vector<int>& labels) {
  if (labels.empty()) return;
  const auto [lo, hi] = std::minmax_element(labels.begin(), labels.end());
  const long long range = static_cast<long long>(*hi) - *lo + 1;
  // A table at most a few times the row count costs less than sorting.
  if (range <= 4LL * static_cast<long long>(labels.size()) + 4096) {
    m_base = *lo;
    m_table.assign(static_cast<std::size_t>(range), 0);
    for (std::size_t r = labels.size(); r-- > 0;)
      m_table[static_cast<std::size_t>(labels[r] - m_base)] = static_cast<int>(r) + 1;
    return;
  }
  m_sorted.reserve(labels.size());
  for (std::size_t r = 0; r < labels.size(); ++r) m_sorted.emplace_back(labels[r], static_cast<int>(r));
  std::stable_sort(m_sorted.begin(), m_sorted.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
}

int GroupMeanIndex::rowOf(int label) const {
  if (!m_table.empty()) {
    const long long i = static_cast<long long>(label) - m_base;
    if (i < 0 || i >= static_cast<long long>(m_table.size())) return -1;
    return m_table[static_cast<std::size_t>(i)] - 1;
  }
  const auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), label,
                                   [](const auto& e, int l) { return e.first < l; });
  return it != m_sorted.end() && it->first == label ? it->second : -1;
}

double GroupMeanIndex::Mean(const std::vector<int>& groupNodes, const std::vector<float>& values) const {
  // A group's nodes lie anywhere in the file's row order, so each lookup and each value is a
  // cache miss, and one at a time they would wait on the memory in turn. The table entries of
  // the next stretch and the values of this one are asked for first, so that the misses
  // overlap; the sum still takes the nodes in their order.
  constexpr std::size_t kStretch = 64;
  double sum = 0.0;
  long long count = 0;
  int rows[kStretch];
  const std::size_t n = groupNodes.size();
  for (std::size_t start = 0; start < n; start += kStretch) {
    const std::size_t m = std::min(kStretch, n - start);
#if defined(__GNUC__)
    if (!m_table.empty())
      for (std::size_t j = start + kStretch, end = std::min(n, start + 2 * kStretch); j < end; ++j) {
        const long long i = static_cast<long long>(groupNodes[j]) - m_base;
        if (i >= 0 && i < static_cast<long long>(m_table.size()))
          __builtin_prefetch(m_table.data() + i);
      }
#endif
    for (std::size_t j = 0; j < m; ++j) {
      const int r = rowOf(groupNodes[start + j]);
      rows[j] = r >= 0 && static_cast<std::size_t>(r) < values.size() ? r : -1;
#if defined(__GNUC__)
      if (rows[j] >= 0) __builtin_prefetch(values.data() + rows[j]);
#endif
    }
    for (std::size_t j = 0; j < m; ++j) {
      if (rows[j] < 0) continue;
      const float v = values[static_cast<std::size_t>(rows[j])];
      if (v == 0.0f) continue;
      sum += v;
      ++count;
    }
  }
  return count ? sum / static_cast<double>(count) : 0.0;
}

CAbmischungKrsReader::CAbmischungKrsReader(const std::vector<CInputfileinfo>* records,
                                           const std::vector<unsigned>* listed, int* channelCount,
                                           std::vector<std::vector<double>>* damage,
                                           std::vector<double>* targets,
                                           std::vector<std::string>* channelNames)
    : m_records(records), m_listed(listed), m_channels(channelCount), m_damage(damage),
      m_targets(targets), m_names(channelNames ? channelNames : &m_ownNames) {}

int CAbmischungKrsReader::SelectGroups(const std::string& path, const GroupChooser& choose) {
  if (path.empty()) return 0;
  std::vector<kv::krs::KrsNodeGroup> groups;
  {
    kv::krs::Hdf5KrsWriter file(path, false, false);
    if (file.getOpenError() == 1 || !file.hasResults()) return 0;
    if (!file.readGroups(groups)) return 0;
  }  // closed before the dialog: a file is never held open while the person chooses
  std::vector<KrsGroupEntry> list;
  list.reserve(groups.size());
  for (kv::krs::KrsNodeGroup& g : groups)
    list.push_back(KrsGroupEntry{g.id, std::move(g.name), std::move(g.nodes), std::move(g.elements), 0});
  PreselectGroups(list);
  std::vector<KrsGroupEntry> shown = list;
  if (!choose || !choose(shown)) {
    m_groups = std::move(list);
    return 2;
  }
  shown.erase(std::remove_if(shown.begin(), shown.end(), [](const KrsGroupEntry& g) { return g.selected == 0; }),
              shown.end());
  m_groups = std::move(shown);
  m_names->clear();
  for (const KrsGroupEntry& g : m_groups) m_names->push_back(g.name);
  if (m_channels) *m_channels = static_cast<int>(m_groups.size());
  return 1;
}

int CAbmischungKrsReader::ReadGroupDamage(const std::string& path, std::vector<double>& out) const {
  if (path.empty()) return 0;
  std::vector<int> labels;
  std::vector<float> values;
  std::future<GroupMeanIndex> index;
  {
    kv::krs::Hdf5KrsWriter file(path, false, false);
    if (file.getOpenError() == 1 || !file.hasResults()) return 0;
    if (file.readAnalysisGroupNodes(labels) <= 0) return 0;
    // The label index is built on another thread while the damage column is read.
    index = std::async(std::launch::async, [&labels] { return GroupMeanIndex(labels); });
    const int column = FindDamageColumn(file);
    if (column < 0 || file.readResultColumn(0, column, 1.0f, values) <= 0) return 0;
  }
  const GroupMeanIndex rows = index.get();
  const std::size_t channels = m_channels ? static_cast<std::size_t>(std::max(0, *m_channels)) : m_groups.size();
  if (out.size() < std::min(channels, m_groups.size())) out.resize(std::min(channels, m_groups.size()), 0.0);
  // Groups are independent: each worker fills its own entries.
  kv::parallelFor(std::min(m_groups.size(), channels),
                  [&](std::size_t g) { out[g] = rows.Mean(m_groups[g].nodes, values); });
  return 1;
}

int CAbmischungKrsReader::LoadTargetDamage(const std::string& path) {
  if (path.empty()) return 0;
  m_target = path;
  m_folder = FolderOf(path);
  return ReadGroupDamage(path, *m_targets);
}

int CAbmischungKrsReader::LoadFileDamages(CAbort* progress) {
  if (m_folder.empty()) return 0;
  const std::size_t n = m_listed->size();
  int result = 1;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t p = (*m_listed)[i];
    if (p >= m_records->size() || p >= m_damage->size()) {
      result = 0;
      continue;
    }
    if (progress) {
      progress->SetFileLines(KrsNameOf((*m_records)[p]), "");
      progress->SetPercent(static_cast<int>(100 * i / n));
    }
    std::vector<double>& row = (*m_damage)[p];
    std::fill(row.begin(), row.end(), 0.0);
    if (!ReadGroupDamage(ResultsFileName(p), row)) result = 0;
  }
  return result;
}

std::string KrsNameOf(const CInputfileinfo& record) {
  std::string name = fs::path(std::string(record.FileName)).filename().string();
  if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  return name + ".krs";
}

std::string FolderOf(const std::string& path) {
  const fs::path parent = fs::path(path).parent_path();
  if (parent.empty()) return {};
  std::string folder = parent.string();
  if (folder.back() != '/' && folder.back() != '\\') folder += '/';
  return folder;
}

std::string CAbmischungKrsReader::GroupFileName(const std::string& folder) const {
  if (!m_records || m_records->empty()) return {};
  return folder + KrsNameOf(m_records->front());
}

std::string CAbmischungKrsReader::ResultsFileName(std::size_t p) const {
  return m_folder + KrsNameOf((*m_records)[p]);
}

}  // namespace kv::mixing
