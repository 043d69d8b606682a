// "Lade Einzeldateien" over results files of a user's size on storage as slow as a network
// share's: the person's Cancel is heard inside the one file being opened or read, not only
// between files. The files are the example results at fifty times their size (54 MB each), and
// one of a million analysed nodes with four stored quantities, all made by h5py.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/general/Abort.h"
#include "core/general/PythonCheck.h"
#include "core/krs/Hdf5Probe.h"
#include "core/mixing/KrsGroupReader.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "support/SlowStorage.h"
#include "support/TempDir.h"

namespace {

using namespace kv::mixing;
using Clock = std::chrono::steady_clock;

// A results file of a million analysed nodes and four stored quantities, "Damage" the first:
// what the program reads of it (the analysis nodes and the damage column) is 20 MB.
const char* kWideResults = R"PY(
import sys, h5py, numpy as np
n = 1000000
with h5py.File(sys.argv[1], 'w') as h:
    h.create_dataset('/Structure/Nodes/LABEL', data=np.arange(1, n + 1, dtype='i4'))
    g = h.create_group('/Structure/Groups/000000000009')
    g.create_dataset('NODES', data=np.arange(0, n, dtype='i4'))
    r = h.require_group('/Results')
    r['analysisGroup'] = g
    r['NODES'] = g['NODES']
    r.create_dataset('Set000', data=np.full((n, 4), 1e-4, dtype='f4'))
    r.create_dataset('RESULT_DESCRIPTIONS', data=np.array([b'   Damage', b'a', b'b', b'c'], dtype='S16'))
    t = h5py.vlen_dtype(np.dtype('S1'))
    a = np.empty(4, dtype=object)
    for i, x in enumerate([b'Damage', b'a', b'b', b'c']): a[i] = np.frombuffer(x + b'\0', dtype='S1')
    r.create_dataset('RESULT_DESCRIPTIONS_FULL', data=a, dtype=t)
    r.create_dataset('RESULT_SELECTIONS', data=np.ones(4, dtype='i4'))
)PY";

// A progress window whose person presses "Abbrechen" at `at`: the next look after it learns so.
struct CancelAt final : kv::ProgressSink {
  Clock::time_point at;
  bool asked = false;
  bool processEvents() override {
    if (asked || Clock::now() < at) return false;
    asked = true;
    return true;
  }
};

// The person's Cancel while the first file is opened (its probe reads the file in a child) and
// while it is read in the program (its probe's answer kept from before): the load ends within a
// moment of the Cancel, where the file alone takes seconds; the file being read and those after
// it have no damages, and none is said to have failed.
TEST(KrsReadCancel, ACancelIsHeardInsideTheFileBeingRead) {
  kvtest::TempDir dir;
  const std::string script = "import runpy, sys; sys.argv = sys.argv[1:]; runpy.run_path(sys.argv[0], run_name='__main__')";
  const kvtest::PythonResult made = kvtest::runPython(script, {KOLVAR_MAKE_RESULTS, dir.path().string(), "50"});
  ASSERT_EQ(made.status, 0) << made.out;
  for (const bool probed : {false, true}) {
    SCOPED_TRACE(probed ? "while the file is read" : "while the file is probed");
    std::vector<CInputfileinfo> records(3);
    for (int i = 0; i < 3; ++i) records[static_cast<std::size_t>(i)].FileName = "FAHRT" + std::to_string(i + 1) + ".RMS";
    std::vector<unsigned> listed = {0, 1, 2};
    int channels = 0;
    std::vector<std::vector<double>> damage;
    std::vector<double> targets;
    std::vector<std::string> names;
    CAbmischungKrsReader reader(&records, &listed, &channels, &damage, &targets, &names);
    const std::string target = (dir / "Ziel.krs").string();
    ASSERT_EQ(reader.SelectGroups(target, [](std::vector<KrsGroupEntry>&) { return true; }), 1);
    damage.assign(3, std::vector<double>(static_cast<std::size_t>(channels), 7.0));
    targets.assign(static_cast<std::size_t>(channels), 0.0);
    ASSERT_EQ(reader.LoadTargetDamage(target), 1);
    if (probed) {
      const std::string wide = (dir / "FAHRT1.krs").string();
      ASSERT_EQ(kvtest::runPython(kWideResults, {wide}).status, 0);
      ASSERT_TRUE(kv::krs::Hdf5FileIsSafeToOpen(wide));
    }

    CancelAt sink;
    kv::ScriptedUserReport report;
    report.queueAnswer(kv::MsgAnswer::Yes);  // "Abbruch der Verarbeitung ?"
    CAbort progress(sink, report);
    std::vector<KrsFailedFile> failed;
    std::vector<bool> loaded;
    int result = -1;
    {
      // 3 MB/s: the first file's probe takes half a minute; the wide file's read in the program
      // seven seconds.
      kvtest::SlowStorage slow(dir.path(), 3e6);
      sink.at = Clock::now() + std::chrono::milliseconds(500);
      result = reader.LoadFileDamages(&progress, &failed, &loaded);
    }
    const auto after = Clock::now() - sink.at;
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(sink.asked);
    // The Cancel is looked for at least once a second, and heard within a piece of the read.
    EXPECT_LT(after, std::chrono::seconds(2)) << std::chrono::duration<double>(after).count() << " s after the Cancel";
    EXPECT_EQ(report.texts().size(), 1u) << "the question alone";
    EXPECT_TRUE(failed.empty()) << FailedFilesText(failed);
    EXPECT_EQ(loaded, std::vector<bool>(3, false));
    for (const std::vector<double>& row : damage) EXPECT_EQ(row, std::vector<double>(row.size(), 0.0));
    // The program itself read slowly when it read (the probe reads in its child).
    if (probed) EXPECT_GT(kvtest::SlowStorage::BytesRead(), 0u);
  }
}

}  // namespace
