// The batch calculation driver with a calculation of the test's own: which hooks run, which
// files are opened and what the per-file and project logs collect.
#include "core/processing/Calculate.h"

#include "ProcessingFixture.h"

using namespace proctest;

namespace {

// Records the hooks; CalculateFile answers from a script and reads the input's length.
class Recorder : public CCalculate {
 public:
  using CCalculate::CCalculate;
  int Init() override {
    calls.push_back("Init");
    firstOpenInInit = m_input != nullptr;
    return initResult;
  }
  int CalculateFile() override {
    calls.push_back("File " + m_currentName);
    lengths.push_back(m_input->GetSampleCount());
    WriteLog("samples " + std::to_string(m_input->GetSampleCount()) + "\n");
    const int r = results.empty() ? 0 : results.front();
    if (!results.empty()) results.erase(results.begin());
    return r;
  }
  int Finish() override {
    calls.push_back("Finish");
    return 0;
  }
  int initResult = 0;
  bool firstOpenInInit = false;
  std::vector<int> results;
  std::vector<std::string> calls;
  std::vector<std::uint64_t> lengths;
};

class CalculateTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    for (int i = 1; i <= 3; ++i) {
      SignalSpec spec;
      spec.samples = 10u * static_cast<std::uint64_t>(i);
      writeSignal(dir.path(), "F" + std::to_string(i) + ".RMS", spec,
                  [](std::uint64_t s, int) { return static_cast<double>(s); });
    }
  }
  CKolvarDoc three(bool logging = true) {
    return document(dir.path(), {record("F1.RMS", FT_LURAN), record("F2.RMS", FT_LURAN),
                                 record("F3.RMS", FT_LURAN)},
                    logging);
  }
};

}  // namespace

TEST_F(CalculateTest, EveryFileIsVisitedThenFinish) {
  CKolvarDoc doc = three();
  Recorder calc(doc, sink, report);
  EXPECT_EQ(calc.Name(), "CCalculate");
  calc.Run();
  EXPECT_EQ(calc.calls, (std::vector<std::string>{"Init", "File F1.RMS", "File F2.RMS",
                                                   "File F3.RMS", "Finish"}));
  EXPECT_TRUE(calc.firstOpenInInit);
  EXPECT_EQ(calc.lengths, (std::vector<std::uint64_t>{10, 20, 30}));
  EXPECT_EQ(kvtest::readBytes(dir / "F2.LOG"),
            "\xA7\xA7" "F2.RMS --  16.12.26 - 09:30:00\r\nsamples 20\r\n");
  // A second run appends its start line to the existing log.
  Recorder again(doc, sink, report);
  again.Run();
  EXPECT_EQ(kvtest::readBytes(dir / "F2.LOG"),
            "\xA7\xA7" "F2.RMS --  16.12.26 - 09:30:00\r\nsamples 20\r\n"
            "\xA7\xA7" "F2.RMS --  16.12.26 - 09:30:00\r\nsamples 20\r\n");
  EXPECT_TRUE(std::filesystem::exists(dir / "TEST.LOG"));  // the project log
}

TEST_F(CalculateTest, HookResultsEndTheLoop) {
  struct Case {
    const char* what;
    int init;
    std::vector<int> results;
    std::vector<std::string> calls;
    bool abortLineInF2;
  } cases[] = {
      {"Init refuses", 1, {}, {"Init"}, false},
      {"cancel on the second file", 0, {0, -1}, {"Init", "File F1.RMS", "File F2.RMS"}, true},
      {"error on the second file", 0, {0, 5}, {"Init", "File F1.RMS", "File F2.RMS"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(dir / "F2.LOG");
    std::filesystem::remove(dir / "F3.LOG");
    CKolvarDoc doc = three();
    Recorder calc(doc, sink, report);
    calc.initResult = c.init;
    calc.results = c.results;
    calc.Run();
    EXPECT_EQ(calc.calls, c.calls);
    const std::string log = kvtest::readBytes(dir / "F2.LOG");
    EXPECT_EQ(log.find("\xA7\xA7" "Abort F2.RMS --  16.12.26 - 09:30:00\r\n") != std::string::npos,
              c.abortLineInF2);
    EXPECT_FALSE(std::filesystem::exists(dir / "F3.LOG"));
  }
}

TEST_F(CalculateTest, UnreadableInputsAndLogs) {
  // One file of a project that cannot be read: its log says so, the loop goes on.
  CKolvarDoc doc = document(dir.path(), {record("F1.RMS", FT_LURAN), record("GONE.RMS", FT_LURAN),
                                         record("F3.RMS", FT_LURAN)},
                            false);
  Recorder calc(doc, sink, report);
  calc.Run();
  EXPECT_EQ(calc.calls, (std::vector<std::string>{"Init", "File F1.RMS", "File F3.RMS", "Finish"}));
  EXPECT_NE(kvtest::readBytes(dir / "GONE.LOG").find("Coudln't open Inputfile: GONE.RMS\r\n"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "TEST.LOG"));  // logging off: no project log
  for (const auto& r : report.requests()) EXPECT_NE(r.text, "Die Eingabedatei kann nicht geöffnet werden.");

  // A single unreadable file: the message box, twice (first open and the loop), nothing freed
  // that was never made.
  report.clear();
  CKolvarDoc one = document(dir.path(), {record("GONE.RMS", FT_LURAN)});
  Recorder single(one, sink, report);
  single.Run();
  EXPECT_FALSE(single.firstOpenInInit);
  EXPECT_EQ(single.calls, (std::vector<std::string>{"Init", "Finish"}));
  int boxes = 0;
  for (const auto& t : report.texts()) boxes += t == "Die Eingabedatei kann nicht geöffnet werden.";
  EXPECT_EQ(boxes, 2);

  // No file at all: a message instead of a run.
  report.clear();
  CKolvarDoc none = document(dir.path(), {});
  Recorder empty(none, sink, report);
  empty.Run();
  EXPECT_TRUE(empty.calls.empty());
  EXPECT_EQ(report.texts().size(), 1u);
}
