#include "core/mixing/KrsGroupReader.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>

#include "core/documents/KolvarDoc.h"
#include "core/general/Abort.h"
#include "core/general/ReportFile.h"
#include "core/krs/Hdf5Access.h"
#include "core/krs/Hdf5KrsWriter.h"
#include "platform/Format.h"
#include "platform/Parallel.h"
#include "platform/StringTable.h"
#include "platform/UserReport.h"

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

void SortRowsByLabel(std::vector<int>& labels, std::vector<float>& values) {
  const std::size_t m = std::min(labels.size(), values.size());
  labels.resize(m);
  values.resize(m);
  if (std::is_sorted(labels.begin(), labels.end())) return;
  const auto [lo, hi] = std::minmax_element(labels.begin(), labels.end());
  const long long range = static_cast<long long>(*hi) - static_cast<long long>(*lo) + 1;
  std::vector<int> sortedLabels(m);
  std::vector<float> sortedValues(m);
  if (range <= 4 * static_cast<long long>(m) + 1024) {
    // The labels of a results file are node numbers, nearly dense: a counting sort (stable, so
    // rows of one label keep the file's order) costs one pass where a comparison sort of a
    // million rows costs several times the reading of the column.
    std::vector<std::size_t> start(static_cast<std::size_t>(range) + 1, 0);
    for (int l : labels) ++start[static_cast<std::size_t>(l - *lo) + 1];
    for (std::size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    for (std::size_t r = 0; r < m; ++r) {
      const std::size_t at = start[static_cast<std::size_t>(labels[r] - *lo)]++;
      sortedLabels[at] = labels[r];
      sortedValues[at] = values[r];
    }
  } else {
    std::vector<std::size_t> order(m);
    for (std::size_t r = 0; r < m; ++r) order[r] = r;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return labels[a] < labels[b]; });
    for (std::size_t r = 0; r < m; ++r) {
      sortedLabels[r] = labels[order[r]];
      sortedValues[r] = values[order[r]];
    }
  }
  labels.swap(sortedLabels);
  values.swap(sortedValues);
}

namespace {

// The merge walk over rows in ascending label order and a group's nodes in ascending order: each
// node (a node listed twice counts once) takes the first row of its label; a node without a
// row is counted and passed over, so that it hides none of the others.
KrsGroupMean walkSorted(const std::vector<int>& labels, const std::vector<float>& values,
                        const std::vector<int>& nodes) {
  const std::size_t m = std::min(labels.size(), values.size());
  KrsGroupMean g;
  long long k = 0;
  std::size_t r = 0;
  for (std::size_t j = 0; j < nodes.size(); ++j) {
    if (j > 0 && nodes[j] == nodes[j - 1]) continue;
    ++g.nodes;
    while (r < m && labels[r] < nodes[j]) ++r;
    if (r >= m || labels[r] != nodes[j]) {
      ++g.withoutRow;
      continue;
    }
    const float v = values[r];
    if (v == 0.0f) continue;
    // The running mean, as the values arrive.
    g.mean = (static_cast<double>(k) * g.mean + v) / static_cast<double>(k + 1);
    ++k;
  }
  return g;
}

// The damage of every label of a file whose labels are distinct and nearly dense (node
// numbers are): the walk over the sorted rows is then a look-up per group node, without
// sorting a million rows. Not usable otherwise.
struct LabelIndex {
  long long lo = 0;
  std::vector<float> value;  // kNoRow where no row has that label
  bool usable = false;
};

// A NaN no results file writes (compared by its bits).
const float kNoRow = [] {
  const std::uint32_t bits = 0x7FC0DEADu;
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}();

bool isNoRow(float v) {
  std::uint32_t a, b;
  std::memcpy(&a, &v, sizeof a);
  std::memcpy(&b, &kNoRow, sizeof b);
  return a == b;
}

LabelIndex indexLabels(const std::vector<int>& labels, const std::vector<float>& values, std::size_t m) {
  LabelIndex ix;
  if (m == 0) return ix;
  // In chunks across the workers: on one thread a million labels cost a third of reading the
  // damage column.
  const std::size_t chunks = std::min<std::size_t>(m, 4 * static_cast<std::size_t>(kv::workerCount()));
  auto part = [&](std::size_t c, std::size_t n, std::size_t& from, std::size_t& to) {
    from = n * c / chunks;
    to = n * (c + 1) / chunks;
  };
  std::vector<int> lows(chunks), highs(chunks);
  kv::parallelFor(chunks, [&](std::size_t c) {
    std::size_t from, to;
    part(c, m, from, to);
    // The values alone, in a loop the compiler vectorises: minmax_element's branches on the
    // place of each extreme are mispredicted on rows out of order.
    int lo = labels[from], hi = labels[from];
    for (std::size_t r = from; r < to; ++r) {
      lo = std::min(lo, labels[r]);
      hi = std::max(hi, labels[r]);
    }
    lows[c] = lo;
    highs[c] = hi;
  });
  const long long lo = *std::min_element(lows.begin(), lows.end());
  const long long range = static_cast<long long>(*std::max_element(highs.begin(), highs.end())) - lo + 1;
  if (range > 4 * static_cast<long long>(m) + 1024) return ix;
  const auto n = static_cast<std::size_t>(range);
  ix.lo = lo;
  ix.value.assign(n, kNoRow);
  kv::parallelFor(chunks, [&](std::size_t c) {
    std::size_t from, to;
    part(c, m, from, to);
    // Two rows of one label may meet in one slot from two workers.
    for (std::size_t r = from; r < to; ++r)
      std::atomic_ref<float>(ix.value[static_cast<std::size_t>(labels[r] - lo)]).store(values[r], std::memory_order_relaxed);
  });
  // Distinct labels fill as many slots as there are rows; a label given twice fewer, and the
  // rows are then sorted instead.
  std::vector<std::size_t> filled(chunks, 0);
  kv::parallelFor(chunks, [&](std::size_t c) {
    std::size_t from, to;
    part(c, n, from, to);
    for (std::size_t i = from; i < to; ++i) filled[c] += isNoRow(ix.value[i]) ? 0 : 1;
  });
  std::size_t total = 0;
  for (std::size_t f : filled) total += f;
  ix.usable = total == m;
  return ix;
}

// The sorted walk over distinct labels, node by node, for `count` groups side by side: a node
// listed again right after itself is the same node; one without a row is counted and passed
// over. Each group's running mean is a chain of divisions, each waiting for the one before,
// which alone leaves the divider idle most of the time; the groups' chains are independent, so
// taking a step of each in turn lets the processor overlap them, at the same values to the bit.
void meansByIndex(const LabelIndex& ix, const std::vector<int>* const* sortedNodes, KrsGroupMean* out,
                  std::size_t count) {
  struct Walk {
    const std::vector<int>* nodes;
    std::size_t j = 0;
    KrsGroupMean g;
    long long k = 0;
  };
  constexpr std::size_t kSideBySide = 4;
  for (std::size_t g0 = 0; g0 < count; g0 += kSideBySide) {
    const std::size_t n = std::min(kSideBySide, count - g0);
    Walk walk[kSideBySide];
    for (std::size_t i = 0; i < n; ++i) walk[i].nodes = sortedNodes[g0 + i];
    for (std::size_t active = n; active > 0;) {
      active = 0;
      for (std::size_t i = 0; i < n; ++i) {
        Walk& w = walk[i];
        const std::vector<int>& nodes = *w.nodes;
        if (w.j >= nodes.size()) continue;
        const std::size_t j = w.j++;
        ++active;
        if (j > 0 && nodes[j] == nodes[j - 1]) continue;
        ++w.g.nodes;
        const long long at = static_cast<long long>(nodes[j]) - ix.lo;
        const float v = at < 0 || at >= static_cast<long long>(ix.value.size()) ? kNoRow
                                                                                : ix.value[static_cast<std::size_t>(at)];
        if (isNoRow(v)) {
          ++w.g.withoutRow;
          continue;
        }
        if (v == 0.0f) continue;
        w.g.mean = (static_cast<double>(w.k) * w.g.mean + v) / static_cast<double>(w.k + 1);
        ++w.k;
      }
    }
    for (std::size_t i = 0; i < n; ++i) out[g0 + i] = walk[i].g;
  }
}

// One group's walk (see meansByIndex).
KrsGroupMean meanByIndex(const LabelIndex& ix, const std::vector<int>& sortedNodes) {
  KrsGroupMean out;
  const std::vector<int>* nodes = &sortedNodes;
  meansByIndex(ix, &nodes, &out, 1);
  return out;
}

// A group's nodes in ascending order: the list itself where it ascends, else a sorted copy in
// `copy`.
const std::vector<int>& ascending(const std::vector<int>& nodes, std::vector<int>& copy) {
  if (std::is_sorted(nodes.begin(), nodes.end())) return nodes;
  copy = nodes;
  std::sort(copy.begin(), copy.end());
  return copy;
}

// One group's mean over rows that are sorted (`ix` null) or indexed.
KrsGroupMean groupMean(const std::vector<int>& labels, const std::vector<float>& values, const LabelIndex* ix,
                       const std::vector<int>& groupNodes) {
  std::vector<int> sorted;
  const std::vector<int>& nodes = ascending(groupNodes, sorted);
  return ix ? meanByIndex(*ix, nodes) : walkSorted(labels, values, nodes);
}

}  // namespace

KrsGroupMean GroupDamage(const std::vector<int>& labels, const std::vector<float>& values,
                         const std::vector<int>& groupNodes) {
  // The walk finds a group's nodes only when both lists ascend; files and groups in another
  // order are walked as sorted (an ascending list is walked as it is).
  const std::size_t m = std::min(labels.size(), values.size());
  if (std::is_sorted(labels.begin(), labels.begin() + static_cast<std::ptrdiff_t>(m)))
    return groupMean(labels, values, nullptr, groupNodes);
  const LabelIndex ix = indexLabels(labels, values, m);
  if (ix.usable) return groupMean(labels, values, &ix, groupNodes);
  std::vector<int> l = labels;
  std::vector<float> v = values;
  SortRowsByLabel(l, v);
  return groupMean(l, v, nullptr, groupNodes);
}

double GroupDamageMean(const std::vector<int>& labels, const std::vector<float>& values,
                       const std::vector<int>& groupNodes) {
  return GroupDamage(labels, values, groupNodes).mean;
}

CAbmischungKrsReader::CAbmischungKrsReader(const std::vector<CInputfileinfo>* records,
                                           const std::vector<unsigned>* listed, int* channelCount,
                                           std::vector<std::vector<double>>* damage,
                                           std::vector<double>* targets,
                                           std::vector<std::string>* channelNames)
    : m_records(records), m_listed(listed), m_channels(channelCount), m_damage(damage),
      m_targets(targets), m_names(channelNames ? channelNames : &m_ownNames) {}

int CAbmischungKrsReader::SelectGroups(const std::string& path, const GroupChooser& choose) {
  std::vector<KrsGroupEntry> list;
  const int read = ReadGroupList(path, list);
  return read == 1 ? ChooseGroups(std::move(list), choose) : read;
}

int CAbmischungKrsReader::ReadGroupList(const std::string& path, std::vector<KrsGroupEntry>& list) {
  list.clear();
  if (path.empty()) return 0;
  std::vector<kv::krs::KrsNodeGroup> groups;
  std::vector<kv::krs::KrsSkippedGroup> skipped;
  {
    kv::krs::Hdf5KrsWriter file(path, false, false);
    const bool read = file.getOpenError() != 1 && file.hasResults() && file.readGroups(groups, &skipped);
    if (kv::krs::Hdf5ReadWatch::Stopped()) return 2;
    if (!read) {
      m_skipped.clear();
      return 0;
    }
  }  // closed before the dialog: a file is never held open while the person chooses
  // One malformed group is left out (and named by the page); the others stay choosable.
  m_skipped = std::move(skipped);
  list.reserve(groups.size());
  for (kv::krs::KrsNodeGroup& g : groups)
    list.push_back(KrsGroupEntry{g.id, std::move(g.name), std::move(g.nodes), std::move(g.elements), 0});
  PreselectGroups(list);
  return 1;
}

int CAbmischungKrsReader::ChooseGroups(std::vector<KrsGroupEntry> list, const GroupChooser& choose) {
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

int CAbmischungKrsReader::ReadGroupDamage(const std::string& path, std::vector<double>& out, KrsReadFault* fault,
                                          std::vector<KrsGroupCoverage>* coverage) const {
  KrsReadFault local = KrsReadFault::None;
  KrsReadFault& why = fault ? *fault : local;
  why = KrsReadFault::None;
  // A step that failed because the thread's read watch stopped it was cancelled, not refused.
  const auto failed = [&why](KrsReadFault f) {
    why = kv::krs::Hdf5ReadWatch::Stopped() ? KrsReadFault::Cancelled : f;
    return 0;
  };
  if (path.empty()) return failed(KrsReadFault::Missing);
  std::vector<int> labels;
  std::vector<float> values;
  {
    std::error_code ec;
    if (!fs::exists(fs::path(path), ec)) return failed(KrsReadFault::Missing);
    kv::krs::Hdf5KrsWriter file(path, false, false);
    if (file.getOpenError() == 1) return failed(KrsReadFault::NotOpened);
    if (!file.hasResults()) return failed(KrsReadFault::NoResults);
    if (file.readAnalysisGroupNodes(labels) <= 0) return failed(KrsReadFault::NoAnalysisNodes);
    const int column = FindDamageColumn(file);
    if (column < 0) return failed(KrsReadFault::NoDamage);
    if (file.readResultColumn(0, column, 1.0f, values) <= 0) return failed(KrsReadFault::NoDamageValues);
  }
  // The order of the rows is looked at once per file, not per group: rows out of label order
  // are indexed by label (or, when labels repeat or spread far, sorted).
  const std::size_t m = std::min(labels.size(), values.size());
  LabelIndex ix;
  if (!std::is_sorted(labels.begin(), labels.begin() + static_cast<std::ptrdiff_t>(m))) {
    ix = indexLabels(labels, values, m);
    if (!ix.usable) SortRowsByLabel(labels, values);
  }
  const std::size_t channels = m_channels ? static_cast<std::size_t>(std::max(0, *m_channels)) : m_groups.size();
  const std::size_t groups = std::min(m_groups.size(), channels);
  if (out.size() < groups) out.resize(groups, 0.0);
  std::vector<KrsGroupMean> means(groups);
  // Groups are independent: each worker fills its own entries. Indexed rows are walked a few
  // groups side by side (meansByIndex), as many as leave every worker a share.
  if (!ix.usable) {
    kv::parallelFor(groups, [&](std::size_t g) { means[g] = groupMean(labels, values, nullptr, m_groups[g].nodes); });
  } else {
    const std::size_t workers = std::max<std::size_t>(kv::workerCount(), 1);
    const std::size_t each = std::clamp<std::size_t>((groups + workers - 1) / workers, 1, 4);
    kv::parallelFor((groups + each - 1) / each, [&](std::size_t item) {
      const std::size_t g0 = item * each, n = std::min(each, groups - g0);
      std::vector<std::vector<int>> sorted(n);
      std::vector<const std::vector<int>*> nodes(n);
      for (std::size_t i = 0; i < n; ++i) nodes[i] = &ascending(m_groups[g0 + i].nodes, sorted[i]);
      meansByIndex(ix, nodes.data(), means.data() + g0, n);
    });
  }
  for (std::size_t g = 0; g < groups; ++g) {
    out[g] = means[g].mean;
    if (coverage && means[g].withoutRow > 0)
      coverage->push_back(KrsGroupCoverage{path, m_groups[g].name, means[g].nodes, means[g].withoutRow});
  }
  return 1;
}

int CAbmischungKrsReader::LoadTargetDamage(const std::string& path, KrsReadFault* fault) {
  if (path.empty()) {
    if (fault) *fault = KrsReadFault::Missing;
    return 0;
  }
  m_target = path;
  m_folder = FolderOf(path);
  m_targetCoverage.clear();
  return ReadGroupDamage(path, *m_targets, fault, &m_targetCoverage);
}

int CAbmischungKrsReader::LoadFileDamages(CAbort* progress, std::vector<KrsFailedFile>* failed,
                                          std::vector<bool>* loaded) {
  if (failed) failed->clear();
  if (loaded) loaded->assign(m_records->size(), false);
  m_fileCoverage.clear();
  if (m_folder.empty()) return 0;
  const std::size_t n = m_listed->size();
  // The bar goes on while a file is opened (its probe tells how far it got), and the Cancel is
  // heard inside the file, not only between files.
  std::size_t at = 0;
  int inFile = 0;
  const auto percent = [&] { return static_cast<int>((100 * at + static_cast<std::size_t>(inFile)) / std::max<std::size_t>(n, 1)); };
  std::optional<kv::krs::Hdf5ReadWatch> watch;
  if (progress)
    watch.emplace([&] { return progress->SetPercent(percent()) != 0 || progress->IsCancelled() != 0; },
                  [&](int p) { inFile = std::clamp(p, 0, 99); });
  // What was not read has no damages: no row of another load or other groups stays.
  const auto emptyFrom = [&](std::size_t i) {
    for (std::size_t j = i; j < n; ++j)
      if ((*m_listed)[j] < m_damage->size()) {
        std::vector<double>& rest = (*m_damage)[(*m_listed)[j]];
        std::fill(rest.begin(), rest.end(), 0.0);
      }
    return 2;
  };
  int result = 1;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t p = (*m_listed)[i];
    if (p >= m_records->size() || p >= m_damage->size()) {
      result = 0;
      continue;
    }
    at = i;
    inFile = 0;
    if (progress) {
      progress->SetFileLines(KrsNameOf((*m_records)[p]), "");
      if (progress->SetPercent(percent()) != 0 || progress->IsCancelled()) return emptyFrom(i);
    }
    std::vector<double>& row = (*m_damage)[p];
    std::fill(row.begin(), row.end(), 0.0);
    KrsReadFault fault = KrsReadFault::None;
    if (m_beforeEachFile) m_beforeEachFile(ResultsFileName(p));
    if (!ReadGroupDamage(ResultsFileName(p), row, &fault, &m_fileCoverage)) {
      if (fault == KrsReadFault::Cancelled) return emptyFrom(i);
      result = 0;
      if (failed) failed->push_back(KrsFailedFile{ResultsFileName(p), fault});
    } else if (loaded) {
      (*loaded)[p] = true;
    }
  }
  return result;
}

std::string SkippedGroupsText(const std::vector<kv::krs::KrsSkippedGroup>& skipped) {
  using kv::krs::KrsGroupFault;
  std::string text;
  for (const kv::krs::KrsSkippedGroup& g : skipped) {
    std::string cause;
    switch (g.fault) {
      case KrsGroupFault::MemberName: cause = kv::LoadString(64401); break;
      case KrsGroupFault::DanglingLink: cause = kv::LoadString(64402); break;
      case KrsGroupFault::NotAGroup: cause = kv::LoadString(64403); break;
      case KrsGroupFault::NameAttribute: cause = kv::LoadString(64404); break;
      case KrsGroupFault::NotInts: cause = kv::format(kv::LoadString(64405).c_str(), g.list.c_str()); break;
      case KrsGroupFault::OutOfRange: cause = kv::format(kv::LoadString(64406).c_str(), g.list.c_str()); break;
    }
    if (!text.empty()) text += '\n';
    text += kv::format(kv::LoadString(64400).c_str(), g.member.c_str(), cause.c_str());
  }
  return text;
}

std::string FailedFilesText(const std::vector<KrsFailedFile>& failed) {
  std::string text;
  for (const KrsFailedFile& f : failed) {
    int id = 64410;
    switch (f.fault) {
      case KrsReadFault::None:
      case KrsReadFault::Missing: id = 64410; break;
      case KrsReadFault::NotOpened: id = 64411; break;
      case KrsReadFault::NoResults: id = 64412; break;
      case KrsReadFault::NoAnalysisNodes: id = 64413; break;
      case KrsReadFault::NoDamage: id = 64414; break;
      case KrsReadFault::NoDamageValues:
      case KrsReadFault::Cancelled: id = 64415; break;
    }
    if (!text.empty()) text += '\n';
    text += kv::format(kv::LoadString(64409).c_str(), f.path.c_str(), kv::LoadString(id).c_str());
  }
  return text;
}

std::string CoverageText(const std::vector<KrsGroupCoverage>& coverage, bool fileNames) {
  std::string text;
  for (const KrsGroupCoverage& c : coverage) {
    if (!text.empty()) text += '\n';
    const std::string group =
        c.withoutRow < c.nodes
            ? kv::format(kv::LoadString(65835).c_str(), c.group.c_str(), static_cast<unsigned long long>(c.withoutRow),
                         static_cast<unsigned long long>(c.nodes))
            : kv::format(kv::LoadString(65836).c_str(), c.group.c_str(), static_cast<unsigned long long>(c.nodes));
    text += (fileNames ? fs::path(c.path).filename().string() : c.path) + ": " + group;
  }
  return text;
}

void LogCoverage(const CKolvarDoc& doc, const std::vector<KrsGroupCoverage>& coverage) {
  if (coverage.empty() || (doc.m_reportFlags & 1) == 0) return;
  // The project's analysis log, where its runs add their lines; one that does not open is done
  // without, as they do.
  CReportFile log;
  if (!log.OpenAppend(CFilename(doc.m_folder + doc.m_title + ".LOG"))) return;
  log.WriteText(kv::LoadString(65837) + "\n" + CoverageText(coverage) + "\n");
  if (!log.Close())
    kv::userReport().show(kv::format(kv::LoadString(39919).c_str(), std::string(log.Path()).c_str()),
                          kv::LoadString(35401), kv::MsgIcon::Error);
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
