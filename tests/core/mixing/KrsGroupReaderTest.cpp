// The results-file page's reader: groups with their preselection, malformed groups left out
// beside good ones, the damage column found among unselected and derived quantities, and group
// means of analysis rows out of label order checked against a plain mean over each group's
// nodes computed in Python. The results files are written by h5py.
#include <gtest/gtest.h>
#include <hdf5.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <tuple>

#include "core/general/PythonCheck.h"
#include "core/krs/Hdf5KrsWriter.h"
#include "core/mixing/KrsGroupReader.h"
#include "platform/Parallel.h"
#include "support/TempDir.h"

namespace {

using namespace kv::mixing;

// Quantities before "Damage": one unselected, one derived and one stored, so the index among
// the stored ones (1), the position among the available names (2) and the position in the whole
// list (3) all differ. The analysis rows are not sorted by label; groups name nodes that are
// not analysed.
const char* kScript = R"PY(
import sys, os
import numpy as np, h5py
d = sys.argv[1]
f32 = np.float32

def string_attr(obj, name, text):
    b = text.encode()
    tid = h5py.h5t.C_S1.copy(); tid.set_size(max(len(b), 1)); tid.set_strpad(h5py.h5t.STR_NULLTERM)
    aid = h5py.h5a.create(obj.id, name.encode(), tid, h5py.h5s.create(h5py.h5s.SCALAR))
    aid.write(np.array(b, dtype='S%d' % max(len(b), 1)), mtype=tid)

ANALYSED = [17, 3, 9, 1, 5, 2, 8, 12, 7, 30]
GROUPS = [
    (1, 'Front', [3, 42, 9, 1], [1]),
    (2, 'RearZDL', [100, 5, 2], None),
    (3, 'Side LAB', [8, 7, 12], [2, 3]),
    (4, 'Zeros LAB', [30, 17], None),
    (5, 'ZDL and LAB', [1, 3], None),
    (6, 'Empty', None, None),
    (7, 'All', ANALYSED, None),
]
FLAGS = [0, 2, 1, 1, 1]
SHORT = ['unused', ' 1/DAM', 'SF', '   Damage', 'Other']
FULL = ['Unused', 'Inverse(Damage)', 'Safety Factor', 'Damage', 'Other']

def make(path, damage, full=FULL, flags=FLAGS, results=True):
    rows = len(ANALYSED)
    with h5py.File(path, 'w') as h:
        h.create_dataset('/Structure/Nodes/LABEL', data=np.arange(1, 201, dtype='i4'))
        h.create_dataset('/Structure/Elements/LABEL', data=np.arange(1, 11, dtype='i4'))
        gg = h.require_group('/Structure/Groups')
        for gid, name, nodes, elems in GROUPS:
            g = gg.create_group('%012d' % gid)
            string_attr(g, 'NAME', name)
            if nodes is not None: g.create_dataset('NODES', data=np.array(nodes, dtype='i4'))
            if elems is not None: g.create_dataset('ELEMENTS', data=np.array(elems, dtype='i4'))
        if not results: return
        r = h.require_group('/Results')
        r['analysisGroup'] = h['/Structure/Groups/%012d' % 7]
        r['NODES'] = h['/Structure/Groups/%012d/NODES' % 7]
        safety = np.linspace(1.0, 2.0, rows).astype(f32)
        other = np.full(rows, 99.0, dtype=f32)
        stored = [i for i, f in enumerate(flags) if f == 1]
        cols = {2: safety, 3: damage, 4: other}
        data = np.stack([cols.get(q, other) for q in stored], axis=1).astype(f32)
        s = r.create_dataset('Set000', data=data)
        string_attr(s, 'NAME', 'Set 0')
        r.create_dataset('ANALYSED', data=np.ones(rows, dtype='i4'))
        r.create_dataset('RESULT_DESCRIPTIONS', data=np.array([x.encode() for x in SHORT], dtype='S16'))
        t = h5py.vlen_dtype(np.dtype('S1'))
        a = np.empty(len(full), dtype=object)
        for i, x in enumerate(full): a[i] = np.frombuffer(x.encode() + b'\0', dtype='S1')
        r.create_dataset('RESULT_DESCRIPTIONS_FULL', data=a, dtype=t)
        r.create_dataset('RESULT_SELECTIONS', data=np.array(flags, dtype='i4'))
        r.attrs.create('MINTYP', 0, dtype='i4')
        r.attrs.create('DSTTST', f32(1.0), dtype='f4')

rng = np.random.default_rng(7)
files = {}
for name in ['Target', 'RUN1', 'RUN2']:
    dmg = (rng.random(len(ANALYSED)) * 1e-3).astype(f32)
    dmg[ANALYSED.index(30)] = 0; dmg[ANALYSED.index(17)] = 0  # group 'Zeros LAB'
    dmg[ANALYSED.index(9)] = 0                                # a zero inside 'Front'
    files[name] = dmg
    make(os.path.join(d, name + '.krs'), dmg)
make(os.path.join(d, 'derived.krs'), files['RUN1'], flags=[0, 2, 1, 2, 1])
make(os.path.join(d, 'noresults.krs'), files['RUN1'], results=False)

# One file whose groups include one of each malformed kind among good ones.
with h5py.File(os.path.join(d, 'bad.krs'), 'w') as h:
    h.create_dataset('/Structure/Nodes/LABEL', data=np.arange(1, 201, dtype='i4'))
    gg = h.require_group('/Structure/Groups')
    for gid, name, nodes in [(1, 'Good LAB', [1, 3]), (4, 'Far', [1, 500]), (6, 'Also good', [2])]:
        g = gg.create_group('%012d' % gid)
        string_attr(g, 'NAME', name)
        g.create_dataset('NODES', data=np.array(nodes, dtype='i4'))
    string_attr(gg.create_group('%012d' % 3), 'NAME', 'L' * 300)
    gg.create_group('odd')
    gg['%012d' % 5] = h5py.SoftLink('/nowhere')
    h.require_group('/Results')

# The plain mean over each group's nodes that were analysed, straight from the rows whatever
# their order; values of 0 do not count. (No group here names an unanalysed node before an
# analysed one, so the reader's walk over sorted lists must give exactly this.)
for name, dmg in files.items():
    means = []
    for gid, gname, nodes, elems in GROUPS:
        vals = [np.float64(dmg[ANALYSED.index(n)]) for n in sorted(set(nodes or [])) if n in ANALYSED]
        vals = [v for v in vals if v != 0]
        means.append(sum(vals) / len(vals) if vals else 0.0)
    print(name, ' '.join(repr(float(m)) for m in means))
)PY";

struct Fixture {
  kvtest::TempDir dir;
  bool ok = false;
  std::string out;
  std::map<std::string, std::vector<double>> means;  // per file, per group in file order
  Fixture() {
    const kvtest::PythonResult r = kvtest::runPython(kScript, {dir.path().string()});
    ok = r.status == 0;
    out = r.out;
    std::istringstream in(r.out);
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream ls(line);
      std::string name;
      ls >> name;
      double v;
      while (ls >> v) means[name].push_back(v);
    }
  }
  std::string path(const std::string& name) const { return (dir / (name + ".krs")).string(); }
};

const Fixture& fixture() {
  static Fixture f;
  return f;
}

// Group positions in the file (ids 1..7) as the python side prints them.
enum { kFront, kRear, kSide, kZeros, kBoth, kEmpty, kAll };

struct Page {
  std::vector<CInputfileinfo> records;
  std::vector<unsigned> listed;
  int channels = 0;
  std::vector<std::vector<double>> damage;
  std::vector<double> targets;
  std::vector<std::string> names;
  CAbmischungKrsReader reader{&records, &listed, &channels, &damage, &targets, &names};
  explicit Page(std::vector<std::string> files) {
    for (const std::string& f : files) {
      CInputfileinfo r;
      r.FileName = f;
      records.push_back(r);
    }
    for (unsigned i = 0; i < records.size(); ++i) listed.push_back(i);
  }
  // Accepts the groups the list marks, after `change` had its say.
  int select(const std::string& path, const std::function<void(std::vector<KrsGroupEntry>&)>& change = {},
             bool accept = true) {
    return reader.SelectGroups(path, [&](std::vector<KrsGroupEntry>& list) {
      if (change) change(list);
      return accept;
    });
  }
  void sizeRows() {
    damage.assign(records.size(), std::vector<double>(static_cast<std::size_t>(channels), 0.0));
    targets.assign(static_cast<std::size_t>(channels), 0.0);
  }
};

void expectNear(double got, double want, const std::string& what) {
  EXPECT_NEAR(got, want, std::abs(want) * 1e-12 + 1e-300) << what;
}

TEST(KrsGroupReader, PreselectionPutsLabAndZdlGroupsFirst) {
  ASSERT_TRUE(fixture().ok) << fixture().out;
  Page page({"RUN1.RSP"});
  std::vector<std::string> shown;
  std::vector<int> marks;
  ASSERT_EQ(page.select(fixture().path("Target"), [&](std::vector<KrsGroupEntry>& list) {
    for (const auto& g : list) {
      shown.push_back(g.name);
      marks.push_back(g.selected);
    }
  }), 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"RearZDL", "Side LAB", "Zeros LAB", "ZDL and LAB", "Front", "Empty", "All"}));
  EXPECT_EQ(marks, (std::vector<int>{1, 1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(page.channels, 4);
  EXPECT_EQ(page.names, (std::vector<std::string>{"RearZDL", "Side LAB", "Zeros LAB", "ZDL and LAB"}));
}

TEST(KrsGroupReader, CancelAndUnreadableFilesLeaveThePageAlone) {
  ASSERT_TRUE(fixture().ok) << fixture().out;
  Page page({"RUN1.RSP"});
  page.channels = 3;
  page.names = {"a", "b", "c"};
  EXPECT_EQ(page.select(fixture().path("Target"), [](auto& list) { for (auto& g : list) g.selected = 1; }, false), 2);
  EXPECT_EQ(page.select(fixture().path("noresults")), 0);
  EXPECT_EQ(page.select(fixture().path("missing")), 0);
  EXPECT_EQ(page.select(""), 0);
  EXPECT_EQ(page.channels, 3);
  EXPECT_EQ(page.names, (std::vector<std::string>{"a", "b", "c"}));
  // Accepting with nothing ticked leaves no channel.
  EXPECT_EQ(page.select(fixture().path("Target"), [](auto& list) { for (auto& g : list) g.selected = 0; }), 1);
  EXPECT_EQ(page.channels, 0);
  EXPECT_TRUE(page.names.empty());
}

TEST(KrsGroupReader, DamageColumnIsThePositionInTheWholeList) {
  ASSERT_TRUE(fixture().ok) << fixture().out;
  {
    kv::krs::Hdf5KrsWriter file(fixture().path("RUN1"), false, false);
    EXPECT_EQ(FindDamageColumn(file), 3);
  }
  {
    kv::krs::Hdf5KrsWriter file(fixture().path("derived"), false, false);
    EXPECT_EQ(FindDamageColumn(file), -1);
  }
}

TEST(KrsGroupReader, GroupMeansOfRowsOutOfOrderAreThePlainMeansOverTheGroups) {
  ASSERT_TRUE(fixture().ok) << fixture().out;
  Page page({"RUN1.RSP", "RUN2.RSP", "RUN3.RSP"});
  // Every group in file order: all ticked, and the reader keeps the preselected ones first.
  ASSERT_EQ(page.select(fixture().path("Target"), [](auto& list) {
    std::stable_sort(list.begin(), list.end(), [](const KrsGroupEntry& a, const KrsGroupEntry& b) { return a.id < b.id; });
    for (auto& g : list) g.selected = 1;
  }), 1);
  ASSERT_EQ(page.channels, 7);
  page.sizeRows();
  ASSERT_EQ(page.reader.LoadTargetDamage(fixture().path("Target")), 1);
  EXPECT_EQ(page.reader.ResultsFolder(), fixture().dir.path().string() + "/");
  // RUN3 has no results file: its row is 0, the others are loaded.
  page.damage[2].assign(7, 5.0);
  EXPECT_EQ(page.reader.LoadFileDamages(nullptr), 0);
  const std::map<std::string, const std::vector<double>*> got = {
      {"Target", &page.targets}, {"RUN1", &page.damage[0]}, {"RUN2", &page.damage[1]}};
  for (const auto& [name, values] : got) {
    const std::vector<double>& want = fixture().means.at(name);
    ASSERT_EQ(values->size(), want.size());
    for (std::size_t g = 0; g < want.size(); ++g) expectNear((*values)[g], want[g], name + " group " + std::to_string(g));
    // Nodes that were not analysed do not hide the others, in whatever order the group lists them.
    EXPECT_GT((*values)[kFront], 0.0) << name;
    EXPECT_GT((*values)[kRear], 0.0) << name;
    EXPECT_EQ((*values)[kZeros], 0.0) << name;
    EXPECT_EQ((*values)[kEmpty], 0.0) << name;
  }
  EXPECT_EQ(page.damage[2], std::vector<double>(7, 0.0));
  // The groups are walked up to four side by side, as many as share them out over the workers:
  // every grouping (walks ending at different nodes beside each other) gives the same means to
  // the bit.
  for (const unsigned workers : {1u, 2u, 3u, 7u}) {
    kv::setWorkerCount(workers);
    std::vector<double> again;
    EXPECT_EQ(page.reader.ReadGroupDamage(fixture().path("Target"), again), 1);
    EXPECT_EQ(again, page.targets) << workers << " workers";
  }
  kv::setWorkerCount(0);
}

TEST(KrsGroupReader, FailedReadsLeaveTheOutputAndCloseTheFile) {
  ASSERT_TRUE(fixture().ok) << fixture().out;
  // Counted against what is open before (some builds of the library count its own transient
  // types too): every read leaves no object of a file behind.
  const ssize_t open = H5Fget_obj_count(H5F_OBJ_ALL, H5F_OBJ_ALL);
  Page page({"RUN1.RSP"});
  ASSERT_EQ(page.select(fixture().path("Target")), 1);
  for (const char* name : {"derived", "noresults", "missing", "Target"}) {
    std::vector<double> out(static_cast<std::size_t>(page.channels), -1.0);
    const int read = page.reader.ReadGroupDamage(fixture().path(name), out);
    EXPECT_EQ(read, std::string(name) == "Target" ? 1 : 0) << name;
    if (!read) EXPECT_EQ(out, std::vector<double>(out.size(), -1.0)) << name;
    EXPECT_EQ(H5Fget_obj_count(H5F_OBJ_ALL, H5F_OBJ_ALL), open) << name;
  }
  std::vector<double> out;
  EXPECT_EQ(page.reader.ReadGroupDamage("", out), 0);
}

TEST(KrsGroupReader, FileNamesFollowTheDataFiles) {
  Page page({"/m/Track A.rsp", "x/RUN2.TIM"});
  EXPECT_EQ(page.reader.GroupFileName("/r/"), "/r/Track A.krs");
  EXPECT_EQ(page.reader.LoadFileDamages(nullptr), 0);  // no folder yet
  EXPECT_EQ(FolderOf("/r/t.krs"), "/r/");
  EXPECT_EQ(FolderOf("t.krs"), "");
}

// A group's mean is over every node of it that has an analysis row, wherever in the group a
// node without one stands and in whatever order rows and nodes come; the nodes without a row
// are counted (each node once).
TEST(KrsGroupReader, GroupMeanIsOverEveryAnalysedNodeOfTheGroup) {
  struct Case {
    const char* what;
    std::vector<int> nodes;
    double mean;
    std::size_t distinct, withoutRow;
  };
  // Rows 1..6 with damage; row 4 has 0.
  const std::vector<int> labels = {1, 2, 3, 4, 5, 6};
  const std::vector<float> values = {1.0f, 2.0f, 3.0f, 0.0f, 5.0f, 6.0f};
  const Case cases[] = {{"all found", {2, 3, 5}, 10.0 / 3.0, 3, 0},
                        {"zero not counted", {3, 4}, 3.0, 2, 0},
                        {"first node missing", {0, 2, 3}, 2.5, 3, 1},
                        {"middle node missing", {2, 9, 5}, 3.5, 3, 1},
                        {"middle node missing once sorted", {6, 1, 3, 7}, 10.0 / 3.0, 4, 1},
                        {"last node missing", {1, 5, 70}, 3.0, 3, 1},
                        {"no node analysed", {0, 7, 8}, 0.0, 3, 3},
                        {"a node listed twice counts once", {3, 3, 0, 0}, 3.0, 2, 1},
                        {"nodes out of order", {5, 2}, 3.5, 2, 0},
                        {"only zeros", {4}, 0.0, 1, 0},
                        {"no nodes", {}, 0.0, 0, 0},
                        {"last row", {6}, 6.0, 1, 0}};
  // The same rows shuffled (a label index), and shuffled far apart (sorted first).
  const std::vector<int> shuffled = {5, 2, 6, 1, 4, 3};
  const std::vector<float> shuffledValues = {5.0f, 2.0f, 6.0f, 1.0f, 0.0f, 3.0f};
  const std::vector<int> spread = {5000005, 2, 6, 1, 4, 3};
  for (const Case& c : cases) {
    for (const auto& [l, v, label] :
         {std::tuple{labels, values, "rows in order"}, std::tuple{shuffled, shuffledValues, "shuffled rows"}}) {
      const KrsGroupMean g = GroupDamage(l, v, c.nodes);
      EXPECT_DOUBLE_EQ(g.mean, c.mean) << label << ", " << c.what;
      EXPECT_EQ(g.nodes, c.distinct) << label << ", " << c.what;
      EXPECT_EQ(g.withoutRow, c.withoutRow) << label << ", " << c.what;
      EXPECT_DOUBLE_EQ(GroupDamageMean(l, v, c.nodes), c.mean) << label << ", " << c.what;
    }
  }
  const KrsGroupMean far = GroupDamage(spread, shuffledValues, {0, 2, 5000005});
  EXPECT_DOUBLE_EQ(far.mean, 3.5);
  EXPECT_EQ(far.withoutRow, 1u);
  // Fewer values than labels: the rows without a value are not walked.
  EXPECT_DOUBLE_EQ(GroupDamageMean(labels, {1.0f, 2.0f}, {1, 5}), 1.0);
  // Both sorts of the rows (a near-dense label range, and one far apart) keep the pairs.
  for (const std::vector<int>& l : {std::vector<int>{30, 10, 20, 10}, std::vector<int>{2000000000, 10, -7, 10}}) {
    std::vector<int> labels2 = l;
    std::vector<float> values2 = {3.0f, 1.0f, 2.0f, 1.5f};
    SortRowsByLabel(labels2, values2);
    EXPECT_TRUE(std::is_sorted(labels2.begin(), labels2.end()));
    for (std::size_t r = 0; r < l.size(); ++r) {
      const auto at = std::find(l.begin(), l.end(), labels2[r]) - l.begin();
      if (labels2[r] != 10) EXPECT_EQ(values2[r], (std::vector<float>{3.0f, 1.0f, 2.0f, 1.5f})[static_cast<std::size_t>(at)]);
    }
    const auto first10 = std::find(labels2.begin(), labels2.end(), 10) - labels2.begin();
    EXPECT_EQ(values2[static_cast<std::size_t>(first10)], 1.0f) << "a label's rows in file order";
    EXPECT_EQ(values2[static_cast<std::size_t>(first10) + 1], 1.5f);
  }
}

TEST(KrsGroupReader, MalformedGroupsAreLeftOutAndNamed) {
  ASSERT_TRUE(fixture().ok) << fixture().out;
  Page page({"RUN1.RSP"});
  std::vector<std::string> shown;
  ASSERT_EQ(page.select(fixture().path("bad"), [&](std::vector<KrsGroupEntry>& list) {
    for (const auto& g : list) shown.push_back(g.name);
  }), 1);
  EXPECT_EQ(shown, (std::vector<std::string>{"Good LAB", "Also good"}));
  EXPECT_EQ(page.names, (std::vector<std::string>{"Good LAB"}));
  using kv::krs::KrsGroupFault;
  std::map<std::string, KrsGroupFault> faults;
  for (const auto& s : page.reader.SkippedGroups()) faults[s.member] = s.fault;
  const std::map<std::string, KrsGroupFault> want = {{"000000000003", KrsGroupFault::NameAttribute},
                                                     {"000000000004", KrsGroupFault::OutOfRange},
                                                     {"000000000005", KrsGroupFault::DanglingLink},
                                                     {"odd", KrsGroupFault::MemberName}};
  EXPECT_EQ(faults, want);
  // The next good file forgets them.
  ASSERT_EQ(page.select(fixture().path("Target")), 1);
  EXPECT_TRUE(page.reader.SkippedGroups().empty());
}

}  // namespace
