#pragma once
// CAbmischungKrsReader: the results-file page's reading of finite-element results files (*.KRS):
// the calculation groups of one file (the page's channels) and, per file, the mean of the
// non-zero nodal damage over each chosen group's nodes that were analysed.
//
// The reader works on the page's data through the pointers it is given (they must outlive it).
// Every results file is open only for the duration of one call.
#include <functional>
#include <string>
#include <vector>

#include "core/general/Inputfileinfo.h"
#include "core/krs/KrsLayout.h"

class CAbort;
class CKolvarDoc;

namespace kv::krs {
class Hdf5KrsWriter;
}  // namespace kv::krs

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

// A group's damage from one file: the mean over every node of the group that has an analysis
// row, the values of 0 left out (0 when none is left), and how many of the group's nodes (each
// counted once) have no row.
struct KrsGroupMean {
  double mean = 0.0;
  std::size_t nodes = 0;
  std::size_t withoutRow = 0;
};

// The group's mean over the analysis rows, found by one merge walk over the rows and the
// group's node list, both taken in ascending label order (either list in another order is
// walked as sorted): each node takes the first row of its label, in whatever place of the
// group a node without a row stands.
KrsGroupMean GroupDamage(const std::vector<int>& labels, const std::vector<float>& values,
                         const std::vector<int>& groupNodes);
double GroupDamageMean(const std::vector<int>& labels, const std::vector<float>& values,
                       const std::vector<int>& groupNodes);
// Puts the analysis rows in ascending label order (rows of one label in their file order);
// both lists are cut to the shorter one.
void SortRowsByLabel(std::vector<int>& labels, std::vector<float>& values);

// Why a results file gave no group means.
enum class KrsReadFault {
  None,
  Missing,           // no file of that name
  NotOpened,         // not readable as an HDF5 results file
  NoResults,         // no "/Results/" group
  NoAnalysisNodes,   // no node list of the analysis group
  NoDamage,          // no stored quantity named "Damage"
  NoDamageValues,    // the damage column could not be read
  Cancelled,         // the thread's read watch (kv::krs::Hdf5ReadWatch) stopped the read
};

// One file of "Lade Einzeldateien" that could not be loaded.
struct KrsFailedFile {
  std::string path;
  KrsReadFault fault = KrsReadFault::None;
};

// One line per file, "<path>: <cause>" from the string table; "" for none.
std::string FailedFilesText(const std::vector<KrsFailedFile>& failed);

// A group of one results file some of whose nodes have no analysis row: its mean is that of
// the others, or 0 when none has one.
struct KrsGroupCoverage {
  std::string path;
  std::string group;
  std::size_t nodes = 0;
  std::size_t withoutRow = 0;
};
// One line per group, "<path>: Gruppe <name>: <n> von <m> Knoten ..." from the string table;
// with `fileNames`, the file's name in place of its path.
std::string CoverageText(const std::vector<KrsGroupCoverage>& coverage, bool fileNames = false);
// The same lines in the project's analysis log when the project writes one (its report flag);
// nothing for none.
void LogCoverage(const CKolvarDoc& doc, const std::vector<KrsGroupCoverage>& coverage);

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
  // SelectGroups in its two steps, so that the reading may run on a worker and the dialog on
  // the window's thread. The file's groups, preselected: 1 when read, 0 when not, 2 when the
  // thread's read watch stopped the read (nothing changed).
  int ReadGroupList(const std::string& path, std::vector<KrsGroupEntry>& list);
  // The dialog over the groups ReadGroupList gave, and the page's channels from what the person
  // accepted: 1 accepted, 2 cancelled.
  int ChooseGroups(std::vector<KrsGroupEntry> list, const GroupChooser& choose);
  // The group means of one file into `out` (one per channel); 1 when read, 0 when not (the
  // output is then left as it was).
  // `fault`, when given, says why nothing was read; `coverage`, when given, gets an entry for
  // each group with nodes that have no analysis row.
  int ReadGroupDamage(const std::string& path, std::vector<double>& out, KrsReadFault* fault = nullptr,
                      std::vector<KrsGroupCoverage>* coverage = nullptr) const;
  int LoadTargetDamage(const std::string& path, KrsReadFault* fault = nullptr);
  // Every listed file's row from results folder + data-file stem + ".krs". 1: all were read;
  // 0: any failed (the others are loaded all the same, and `failed` lists the ones that were
  // not); 2: cancelled in `progress` (asked before every file and, while one is opened and
  // read, a few times a second): the files read before keep their rows, the rows of the file
  // being read and of the files not reached are emptied. `loaded`, when given, gets one
  // flag per project record: set for each listed file whose row was read.
  int LoadFileDamages(CAbort* progress, std::vector<KrsFailedFile>* failed = nullptr,
                      std::vector<bool>* loaded = nullptr);
  // Called with each results file's path before it is read (a test's slow reader).
  void SetBeforeEachFile(std::function<void(const std::string&)> f) { m_beforeEachFile = std::move(f); }

  // Results folder + the stem of the project's first record + ".krs".
  std::string GroupFileName(const std::string& folder) const;
  // The results file of project record p in the reader's folder.
  std::string ResultsFileName(std::size_t p) const;

  const std::vector<KrsGroupEntry>& Groups() const { return m_groups; }
  // The members of the last group file that were left out as malformed (the others were offered).
  const std::vector<kv::krs::KrsSkippedGroup>& SkippedGroups() const { return m_skipped; }
  const std::string& ResultsFolder() const { return m_folder; }
  const std::string& TargetFile() const { return m_target; }
  // The groups with nodes without analysis rows in the last target and the last files loaded.
  const std::vector<KrsGroupCoverage>& TargetCoverage() const { return m_targetCoverage; }
  const std::vector<KrsGroupCoverage>& FileCoverage() const { return m_fileCoverage; }
  // Other groups make the files' coverage one of groups no longer chosen.
  void ClearFileCoverage() { m_fileCoverage.clear(); }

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
  std::vector<kv::krs::KrsSkippedGroup> m_skipped;
  std::vector<KrsGroupCoverage> m_targetCoverage, m_fileCoverage;
  std::function<void(const std::string&)> m_beforeEachFile;
};

// One line per left-out group, "Gruppe <member>: <cause>" from the string table; "" for none.
std::string SkippedGroupsText(const std::vector<kv::krs::KrsSkippedGroup>& skipped);

// The data-file name of a record without extension + ".krs".
std::string KrsNameOf(const CInputfileinfo& record);
// The folder of a path with a trailing separator ("" when it has none).
std::string FolderOf(const std::string& path);

}  // namespace kv::mixing
