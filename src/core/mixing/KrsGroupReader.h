#pragma once
// CAbmischungKrsReader: the results-file page's reading of finite-element results files (*.KRS):
// the calculation groups of one file (the page's channels) and, per file, the mean of the
// non-zero nodal damage over each chosen group's nodes.
//
// The reader works on the page's data through the pointers it is given (they must outlive it).
// Every results file is open only for the duration of one call.
#include <functional>
#include <string>
#include <vector>

#include "core/general/Inputfileinfo.h"

class CAbort;

namespace kv::krs {
class Hdf5KrsWriter;
}

namespace kv::mixing {

struct KrsGroupEntry {
  int id = 0;
  std::string name;
  std::vector<int> nodes;
  std::vector<int> elements;
  int selected = 0;
};

// Whether a group is chosen before the person sees the list: its name holds "LAB" or "ZDL".
bool IsPreselectedGroup(const std::string& name);
// Marks the preselected groups and moves them, in their order, in front of the others.
void PreselectGroups(std::vector<KrsGroupEntry>& groups);

// The position in the file's whole list of quantities of the stored quantity named exactly
// "Damage" (the position readResultColumn takes), or -1 when it is missing or derived.
int FindDamageColumn(kv::krs::Hdf5KrsWriter& file);

// The mean of the non-zero values over the rows whose label is one of `groupNodes`; nodes that
// are not among the labels are passed over. 0 when no found node has a value.
class GroupMeanIndex {
 public:
  explicit GroupMeanIndex(const std::vector<int>& labels);
  double Mean(const std::vector<int>& groupNodes, const std::vector<float>& values) const;

 private:
  int rowOf(int label) const;

  // Labels in a compact range are looked up in a table, others in a sorted list.
  int m_base = 0;
  std::vector<int> m_table;                      // label - base -> row + 1 (0: none)
  std::vector<std::pair<int, int>> m_sorted;     // (label, row), when the range is wide
};

class CAbmischungKrsReader {
 public:
  // The dialog: shows the list (which it may change) and says whether the person accepted.
  using GroupChooser = std::function<bool(std::vector<KrsGroupEntry>&)>;

  CAbmischungKrsReader(const std::vector<CInputfileinfo>* records, const std::vector<unsigned>* listed,
                       int* channelCount, std::vector<std::vector<double>>* damage,
                       std::vector<double>* targets, std::vector<std::string>* channelNames);

  // 0: the groups could not be read; 1: accepted (channel count and names replaced by the
  // selected groups); 2: cancelled (nothing changed).
  int SelectGroups(const std::string& path, const GroupChooser& choose);
  // The group means of one file into `out` (one per channel); 1 when read, 0 when not (the
  // output is then left as it was).
  int ReadGroupDamage(const std::string& path, std::vector<double>& out) const;
  int LoadTargetDamage(const std::string& path);
  // Every listed file's row from results folder + data-file stem + ".krs"; 0 when any failed
  // (the others are loaded all the same).
  int LoadFileDamages(CAbort* progress);

  // Results folder + the stem of the project's first record + ".krs".
  std::string GroupFileName(const std::string& folder) const;
  // The results file of project record p in the reader's folder.
  std::string ResultsFileName(std::size_t p) const;

  const std::vector<KrsGroupEntry>& Groups() const { return m_groups; }
  const std::string& ResultsFolder() const { return m_folder; }
  const std::string& TargetFile() const { return m_target; }

 private:
  const std::vector<CInputfileinfo>* m_records;
  const std::vector<unsigned>* m_listed;
  int* m_channels;
  std::vector<std::vector<double>>* m_damage;
  std::vector<double>* m_targets;
  std::vector<std::string>* m_names;
  std::vector<std::string> m_ownNames;
  std::string m_folder;
  std::string m_target;
  std::vector<KrsGroupEntry> m_groups;
};

// The data-file name of a record without extension + ".krs".
std::string KrsNameOf(const CInputfileinfo& record);
// The folder of a path with a trailing separator ("" when it has none).
std::string FolderOf(const std::string& path);

}  // namespace kv::mixing
