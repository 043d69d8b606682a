// The overview workbook of the mixing results, read back by openpyxl; an old overview held by
// another program is asked about.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>

#include "core/general/PythonCheck.h"
#include "core/mixing/MixingOverview.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

// Two results over three files that differ only in repeat counts and total time, so a swapped pair
// of columns shows in the File rows and the time row, while the other values simply appear twice.
std::vector<CMixResult> twoResults() {
  CMixResult a;
  a.RepeatCounts = {3, 0, 12};
  a.TotalTime = 7200.0;
  a.StdDeviation = 0.125;
  a.DeterminationMeasure = 0.5;
  a.MinRatio = 0.75;
  a.MaxRatio = 1.5;
  a.MeanRatio = 1.0;
  a.FilesUsed = 2;
  a.ChannelsUsed = 4;
  CMixResult b = a;
  b.RepeatCounts = {1, 5, 1};
  b.TotalTime = 5400.0;
  return {a, b};
}

// Prints the sheet names first, then one line per row with cells joined by "|". An empty cell
// becomes an empty string, so a gap still keeps its column.
const char* kRead = R"PY(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
print(wb.sheetnames)
ws = wb['Overview']
for row in ws.iter_rows(min_row=1, max_row=ws.max_row, max_col=ws.max_column, values_only=True):
    print('|'.join('' if v is None else str(v) for v in row))
)PY";

TEST(MixingOverview, WorkbookBesideTheProjectReadByOpenpyxl) {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope{report};
  const std::string project = (dir / "Tracks.PRJ").string();
  ASSERT_EQ(kv::mixing::WriteOverviewWorkbook(twoResults(), project), 1);
  const std::string path = (dir / "Result_overview.XLSX").string();
  const kvtest::PythonResult r = kvtest::runPython(kRead, {path});
  ASSERT_EQ(r.status, 0) << r.out;
  // The times are set in seconds and expected as text in hours: 7200 / 3600 gives "2.000000 [h]"
  // and 5400 / 3600 gives "1.500000 [h]".
  EXPECT_EQ(r.out,
            "['Overview']\n"
            "File1|3|1\nFile2|0|5\nFile3|12|1\n"
            "Errechn. Zeit in h:|2.000000 [h]|1.500000 [h]\n"
            "Std. Abw.:|0.125|0.125\nBestimmt. Mass:|0.5|0.5\nMin|0.75|0.75\nMax|1.5|1.5\nMean|1|1\n"
            "verw. Dateien|2|2\nverw. Kanäle|4|4\n");
  EXPECT_TRUE(report.texts().empty());
  // A second overview replaces the first without asking.
  ASSERT_EQ(kv::mixing::WriteOverviewWorkbook({twoResults()[1]}, project), 1);
  EXPECT_TRUE(report.texts().empty());
  // With one result the row is "File1|1"; the first workbook's row was "File1|3|1", which doesn't
  // contain this text, so a stale file would fail here.
  EXPECT_NE(kvtest::runPython(kRead, {path}).out.find("File1|1\n"), std::string::npos);
}

TEST(MixingOverview, AnOldOverviewInUseIsAskedAbout) {
  kvtest::TempDir dir;
  const std::string project = (dir / "Tracks.PRJ").string();
  const std::string path = (dir / "Result_overview.XLSX").string();
  ASSERT_EQ(kv::mixing::WriteOverviewWorkbook(twoResults(), project), 1);
  const int fd = ::open(path.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  // A flock belongs to the open file description, so a lock taken through this descriptor also
  // conflicts with another one opened in the same process. It must come after the first write,
  // which has to succeed unhindered.
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope{report};
  report.queueAnswer(kv::MsgAnswer::Cancel);
  report.queueAnswer(kv::MsgAnswer::Cancel);
  kv::mixing::WriteOverviewWorkbook(twoResults(), project);
  ::close(fd);
  ASSERT_FALSE(report.requests().empty());
  EXPECT_EQ(report.requests().front().text, path + ": konnte Datei nicht öffnen !!");
  EXPECT_EQ(report.requests().front().caption, "Fehler! ");
}

}  // namespace
