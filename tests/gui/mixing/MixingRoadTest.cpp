// The load-mixing road end to end as a person drives it: three recordings counted on the
// comparison page, the files ticked, targets typed, "Berechne Abmischung" with the band, the
// rounding to the divisor, the log and the overview workbook. The expected repeat counts come
// from Python: the programme of the page written out with slack variables, every band entry's
// feasibility decided by HiGHS, the optimum of the narrowest feasible entry by SLSQP, and the
// rounding walk; the log is read as text and the workbook by openpyxl. The targets are such
// that the band search meets entries without a feasible point; a second run has a used channel
// with target 0, which no band entry admits, and is fitted again without the band.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "MixProject.h"
#include "../shell/TestScreens.h"
#include "core/documents/KolvarDoc.h"
#include "core/general/MainDamageParams.h"
#include "core/general/PythonCheck.h"
#include "core/services/WorkbookSave.h"
#include "core/mixing/MixingLog.h"
#include "gui/mixing/AbmischDialog.h"
#include "gui/mixing/AbmischTab.h"
#include "gui/mixing/FileCompareTabDlg.h"
#include "platform/Format.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

// The page's programme and its rounding, solved independently. Input words: n c, damage (n x c,
// row per file), durations, min, max, targets, used, lower and upper hours, band flag, divisor.
// Output: the largest feasible band entry (-1 without the band or with none) and the rounded
// repeat counts.
const char* kRoadExpected = R"PY(
import sys, math
import numpy as np
from scipy.optimize import linprog, minimize
w = open(sys.argv[1]).read().split()
pos = 0
def take(k, f=float):
    global pos
    v = [f(x) for x in w[pos:pos + k]]; pos += k
    return v
n, c = take(2, int)
D = np.array(take(n * c)).reshape(n, c)
d = np.array(take(n)); lo = take(n); hi = take(n); T = take(c); used = take(c, int)
tlo, thi, band, g = take(4, int)
table = [0.10 + 0.01 * j for j in range(70)] + [0.800 + 0.001 * j for j in range(200)]
N = n + c
def programme(q):
    rows, rhs = [], []
    for k in range(c):
        r = np.zeros(N)
        if T[k] != 0: r[:n] = D[:, k] / T[k]
        r[n + k] = 1; rows.append(r); rhs.append(1.0)
    r = np.zeros(N); r[:n] = d; rows.append(r); rhs.append(3600.0 * tlo)
    r = np.zeros(N); r[:n] = -d; rows.append(r); rhs.append(-3600.0 * thi)
    for i in range(n):
        r = np.zeros(N); r[i] = 1; rows.append(r); rhs.append(lo[i])
    for i in range(n):
        r = np.zeros(N); r[i] = -1; rows.append(r); rhs.append(-0.01 if hi[i] == 0 else -hi[i])
    if q > 0:
        for k in range(c):
            r = np.zeros(N)
            if used[k]: r[n + k] = -1
            rows.append(r); rhs.append(q - 1 if used[k] else 0)
        for k in range(c):
            r = np.zeros(N)
            if used[k]: r[n + k] = 1
            rows.append(r); rhs.append((q - 1) / q if used[k] else 0)
    return np.array(rows), np.array(rhs)
H = np.zeros((N, N))
for k in range(c):
    if used[k]: H[n + k, n + k] = 2
def feasible(q):
    A, b = programme(q)
    lp = linprog(np.zeros(N), A_ub=-A[c:], b_ub=-b[c:], A_eq=A[:c], b_eq=b[:c], bounds=[(None, None)] * N, method="highs")
    return lp.x if lp.status == 0 else None
def optimum(q, start):
    A, b = programme(q)
    cons = [{"type": "eq", "fun": lambda v: A[:c] @ v - b[:c], "jac": lambda v: A[:c]},
            {"type": "ineq", "fun": lambda v: A[c:] @ v - b[c:], "jac": lambda v: A[c:]}]
    r = minimize(lambda v: 0.5 * v @ H @ v, start, jac=lambda v: H @ v, constraints=cons, method="SLSQP",
                 options={"ftol": 1e-15, "maxiter": 2000})
    return r.x[:n]
best = -1
if band:
    for j, q in enumerate(table):
        if feasible(q) is not None: best = j
    if best < 0:
        print("none"); sys.exit(0)
    q = table[best]
else:
    q = 0.0
x = optimum(q, feasible(q))
def criterion(v):
    below = above = 0.0
    for k in range(c):
        if not used[k] or not T[k] > 0: continue
        r = float(D[:, k] @ v) / T[k]
        below = min(below, r - 1)
        if r > 0: above = min(above, 1 / r - 1)
    return abs(below + above) / 2
off = [0.0] * n
kept, crit = None, None
def examine():
    global kept, crit
    v = np.array([g * math.trunc(x[i] / g + off[i]) for i in range(n)])
    t = float(d @ v)
    if not (3600.0 * tlo <= t <= 3600.0 * thi): return
    cr = criterion(v)
    if kept is not None and not cr < crit: return
    kept, crit = v, cr
for a in range(n):
    for b in range(a, n):
        examine()
        off[b] = 0.5
        if b > a: off[b - 1] = 0.0
        if b == a: off[n - 1] = 0.0
    off[a] = 0.5
examine()
print(best, ' '.join('%d' % v for v in kept) if kept is not None else 'nofit')
)PY";

const char* kRoadWorkbook = R"PY(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])['Overview']
for row in ws.iter_rows(values_only=True):
    print('|'.join('' if v is None else str(v) for v in row))
)PY";

void typeRoadCell(kvgui::CGridDlg& t, int row, int col, const std::string& text) {
  t.SetItemText(row, col, text);
  emit t.Grid->notification(0x300, CCellID(row, col));
}

// What Python expects of the page's current state: the band entry and the repeat counts.
std::string roadExpected(const kv::mixing::MixingFitInput& in, int divisor, const kvtest::TempDir& dir) {
  std::ostringstream s;
  s.precision(17);
  s << in.n << ' ' << in.c << '\n';
  for (double v : in.damage) s << v << ' ';
  for (double v : in.durations) s << v << ' ';
  for (unsigned v : in.minRepeats) s << v << ' ';
  for (unsigned v : in.maxRepeats) s << v << ' ';
  for (double v : in.targets) s << v << ' ';
  for (int v : in.used) s << v << ' ';
  s << in.lowerHours << ' ' << in.upperHours << ' ' << (in.band ? 1 : 0) << ' ' << divisor << '\n';
  const auto path = dir / "programme.txt";
  std::ofstream(path) << s.str();
  const auto r = kvtest::runPython(kRoadExpected, {path.string()});
  return r.status == 0 ? r.out : "python failed";
}

std::string roadActualColumn(CAbmischTab& mix) {
  std::string out;
  for (std::size_t i = 0; i < mix.model().ListedCount(); ++i)
    out += (i ? " " : "") + mix.table().GetItemText(static_cast<int>(i) + 1, 4);
  return out;
}

int roadLogLines(const std::filesystem::path& p) {
  std::ifstream in(p);
  int n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

// The window over the project, every file ticked on the comparison page, on the mixing page.
CAbmischDialog* OpenAndTickAll(CKolvarDoc& doc, int files) {
  auto* d = new CAbmischDialog(doc);
  if (!d->OnInitDialog(nullptr)) return d;
  d->resize(1300, 700);
  d->show();
  CFileCompareTabDlg& cmp = *d->tabs().comparisonPage();
  for (int r = 1; r <= files; ++r) {
    cmp.table().Grid->SetCheck(r, 4, true);
    emit cmp.table().Grid->notification(0x300, CCellID(r, 4));
  }
  d->tabs().setCurrentIndex(1);
  return d;
}

TEST(MixingRoad, CountingTargetsBandFitRoundingLogAndWorkbook) {
  if (kvtest::runPython("import scipy, openpyxl", {}).status != 0) GTEST_SKIP() << "no SciPy or openpyxl";
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope{report};
  MixProject p;
  for (CInputfileinfo& r : p.doc.m_files) r.ChannelCount = 2;
  auto* d = OpenAndTickAll(p.doc, 3);
  CAbmischTabCtrl& tabs = d->tabs();
  CFileCompareTabDlg& cmp = *tabs.comparisonPage();
  CAbmischTab& mix = *tabs.mixingPage();
  ASSERT_EQ(mix.model().ListedCount(), 3u);
  const auto& damage = cmp.comparison().Damage();
  for (int f = 0; f < 3; ++f)
    for (int k = 0; k < 2; ++k) ASSERT_GT(damage[static_cast<std::size_t>(f)][static_cast<std::size_t>(k)], 0.0);

  // Targets of 20 north and 30 hill, channel 2 asked 60 % more, with at most 10 repeats of each
  // file: the ratios cannot come near 1, and the narrow band entries have no feasible point.
  const double t1 = 20 * damage[0][0] + 30 * damage[2][0], t2 = 1.6 * (20 * damage[0][1] + 30 * damage[2][1]);
  const int n = 3;
  for (int i = 1; i <= n; ++i) typeRoadCell(mix.table(), i, 3, "10");
  typeRoadCell(mix.table(), n + 3, 5, kv::format("%.9e", t1));
  typeRoadCell(mix.table(), n + 3, 6, kv::format("%.9e", t2));
  mix.divisorEdit()->setText("5");
  mix.lowerTimeEdit()->setText("0");
  mix.upperTimeEdit()->setText("2");
  ASSERT_TRUE(mix.minMaxBox()->isChecked());
  QTest::mouseClick(mix.mixingButton(), Qt::LeftButton);
  EXPECT_TRUE(report.texts().empty()) << report.texts().front();
  ASSERT_EQ(mix.model().results.size(), 1u);
  // The expected answer from the page's own inputs, as typed.
  const std::string want = roadExpected(mix.model().FitInput(), 5, p.dir);
  std::istringstream w(want);
  int entry = -2;
  w >> entry;
  std::string counts;
  std::getline(w, counts);
  counts.erase(0, counts.find_first_not_of(' '));
  counts.erase(counts.find_last_not_of("\n ") + 1);
  // Some band entries have a feasible point, the narrow ones have none.
  ASSERT_GT(entry, 0) << want;
  ASSERT_LT(entry, 269) << want;
  EXPECT_EQ(roadActualColumn(mix), counts) << want;
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(mix.model().actual[i] % 5, 0u);
  EXPECT_LE(mix.model().totalTime, 2 * 3600.0);
  kvtest::SaveScreen(d, "mixing_road_band");

  // The log holds one version with the page's values.
  const auto log = p.dir / "Tracks_logfile.csv";
  ASSERT_TRUE(std::filesystem::exists(log));
  EXPECT_EQ(roadLogLines(log), kv::mixing::kLogHeaderLines + kv::mixing::kLogRecordLines);
  kv::mixing::MixLogRecord record;
  std::string error;
  ASSERT_TRUE(kv::mixing::ReadLogRecord(CFilename(log.string()), 1, 3, 2, record, error)) << error;
  EXPECT_EQ(record.divisor, 5);
  EXPECT_EQ(record.upperHours, 2);
  EXPECT_EQ(record.option, 1);
  EXPECT_EQ(record.results, mix.model().ResultTexts());

  // A used channel with target 0: no band entry is feasible; the question, answered Yes, fits
  // again without the band.
  typeRoadCell(mix.table(), n + 3, 6, "0");
  report.queueAnswer(kv::MsgAnswer::Yes);
  QTest::mouseClick(mix.mixingButton(), Qt::LeftButton);
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_EQ(report.texts()[0], "Schädigungsgrenzen 0.1 - 10 zu eng!\nNeue Berechnung ohne Grenzen durchführen?");
  ASSERT_EQ(mix.model().results.size(), 2u);
  EXPECT_FALSE(mix.model().minMaxOption);
  auto withBand = mix.model().FitInput();
  withBand.band = true;
  EXPECT_EQ(roadExpected(withBand, 5, p.dir), "none\n");
  const std::string plain = roadExpected(mix.model().FitInput(), 5, p.dir);
  EXPECT_EQ("-1 " + roadActualColumn(mix) + "\n", plain);
  EXPECT_EQ(roadLogLines(log), kv::mixing::kLogHeaderLines + 2 * kv::mixing::kLogRecordLines);
  EXPECT_EQ(mix.versionCount()->text(), "2");

  // The overview workbook of both results, read by openpyxl.
  QTest::mouseClick(mix.button(1190), Qt::LeftButton);
  const auto book = p.dir / "Result_overview.XLSX";
  ASSERT_TRUE(std::filesystem::exists(book));
  const auto read = kvtest::runPython(kRoadWorkbook, {book.string()});
  ASSERT_EQ(read.status, 0) << read.out;
  std::string rows;
  for (std::size_t i = 0; i < 3; ++i)
    rows += kv::format("File%i|%u|%u\n", static_cast<int>(i) + 1, mix.model().results[0].RepeatCounts[i],
                       mix.model().results[1].RepeatCounts[i]);
  EXPECT_EQ(read.out.substr(0, rows.size()), rows) << read.out;
  EXPECT_NE(read.out.find(kv::format("Errechn. Zeit in h:|%f [h]|%f [h]\n", mix.model().results[0].TotalTime / 3600.0,
                                     mix.model().results[1].TotalTime / 3600.0)),
            std::string::npos)
      << read.out;

  // Held open by a spreadsheet program (its lock file beside it): Cancel on the message keeps
  // the workbook the user has, byte for byte.
  const std::string kept = "the workbook as the user changed it";
  kvtest::writeBytes(book, kept);
  kvtest::writeBytes(SpreadsheetLockFile(book), ",user,host,01.01.2026 10:00,file:///;");
  report.clear();
  report.queueAnswer(kv::MsgAnswer::Cancel);
  QTest::mouseClick(mix.button(1190), Qt::LeftButton);
  ASSERT_EQ(report.requests().size(), 1u);
  EXPECT_EQ(report.requests()[0].buttons, kv::MsgButtons::RetryCancel);
  EXPECT_EQ(kvtest::readBytes(book), kept);
  d->close();
}

}  // namespace

namespace {

// A file the comparison could not count, ticked for the mix with a minimum of repeats: it has
// no damages, so the fit leaves it out and names it; it gets no repeats and no rig time, in the
// page and in the overview workbook (read by openpyxl).
TEST(MixingRoad, AnUncountedFileIsLeftOutOfTheFitAndNamed) {
  if (kvtest::runPython("import openpyxl", {}).status != 0) GTEST_SKIP() << "no openpyxl";
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope{report};
  MixProject p;
  for (CInputfileinfo& r : p.doc.m_files) r.ChannelCount = 2;
  {
    std::ofstream(p.dir / "broken.rms", std::ios::binary) << std::string(4000, 'x');
    CInputfileinfo r = p.doc.m_files.back();
    r.FileName = "broken.rms";
    p.doc.m_files.push_back(r);
  }
  auto* d = OpenAndTickAll(p.doc, 4);
  CAbmischTabCtrl& tabs = d->tabs();
  CFileCompareTabDlg& cmp = *tabs.comparisonPage();
  ASSERT_EQ(cmp.comparison().counted, (std::vector<bool>{true, true, true, false}));
  CAbmischTab& mix = *tabs.mixingPage();
  ASSERT_EQ(mix.model().ListedCount(), 4u);
  const auto& damage = cmp.comparison().Damage();
  const double t1 = 20 * damage[0][0] + 30 * damage[2][0], t2 = 20 * damage[0][1] + 30 * damage[2][1];
  const int n = 4;
  for (int i = 1; i <= n; ++i) typeRoadCell(mix.table(), i, 3, "40");
  typeRoadCell(mix.table(), 4, 2, "10");  // the uncounted file with a minimum of repeats
  typeRoadCell(mix.table(), n + 3, 5, kv::format("%.9e", t1));
  typeRoadCell(mix.table(), n + 3, 6, kv::format("%.9e", t2));
  mix.lowerTimeEdit()->setText("0");
  mix.upperTimeEdit()->setText("5");
  mix.minMaxBox()->setChecked(false);
  report.clear();
  QTest::mouseClick(mix.mixingButton(), Qt::LeftButton);
  EXPECT_EQ(report.texts(), std::vector<std::string>{"Ohne Schädigungswerte, nicht in der Abmischung:\nbroken.rms"});
  ASSERT_EQ(mix.model().results.size(), 1u);
  const auto& actual = mix.model().actual;
  EXPECT_EQ(actual[3], 0u);
  EXPECT_GT(actual[0] + actual[1] + actual[2], 0u);
  EXPECT_DOUBLE_EQ(mix.model().totalTime, 60.0 * (actual[0] + actual[1] + actual[2]));
  EXPECT_EQ(mix.model().filesUsed, (actual[0] > 0) + (actual[1] > 0) + (actual[2] > 0));

  QTest::mouseClick(mix.button(1190), Qt::LeftButton);
  const auto book = p.dir / "Result_overview.XLSX";
  ASSERT_TRUE(std::filesystem::exists(book));
  const auto read = kvtest::runPython(kRoadWorkbook, {book.string()});
  ASSERT_EQ(read.status, 0) << read.out;
  std::string rows;
  for (std::size_t i = 0; i < 4; ++i) rows += kv::format("File%i|%u\n", static_cast<int>(i) + 1, actual[i]);
  EXPECT_EQ(read.out.substr(0, rows.size()), rows) << read.out;
  EXPECT_NE(read.out.find(kv::format("Errechn. Zeit in h:|%f [h]\n", mix.model().totalTime / 3600.0)), std::string::npos)
      << read.out;
  d->close();
}

}  // namespace
