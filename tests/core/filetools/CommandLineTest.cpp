// The command line: splitting name and switches, where each switch goes, and the options and
// exit statuses of the two conversions.
#include <gtest/gtest.h>

#include <filesystem>

#include "FiletoolsFixture.h"
#include "core/dataio/File.h"
#include "core/filetools/CommandLine.h"
#include "platform/UserReport.h"

namespace {

// Records every call as a line; files named in `existing` exist.
class FakeHost final : public CCommandLineHost {
 public:
  explicit FakeHost(std::vector<std::string> existing) : m_existing(std::move(existing)) {}
  bool FileExists(const std::string& name) override {
    return std::find(m_existing.begin(), m_existing.end(), name) != m_existing.end();
  }
  void OpenDocument(const std::string& name) override { calls.push_back("open " + name); }
  void SendToActiveView(int message, std::string& rest) override {
    calls.push_back(std::to_string(message) + " [" + rest + "]");
    if (consumeRest) rest.clear();
  }
  bool SendToMainFrame(int message, std::string& text) override {
    calls.push_back(std::to_string(message) + " [" + text + "]");
    return true;
  }
  void ShowHelp(unsigned context) override { calls.push_back("help " + std::to_string(context)); }
  void Report(const std::string& text) override { calls.push_back("report " + text); }
  std::vector<std::string> calls;
  bool consumeRest = false;

 private:
  std::vector<std::string> m_existing;
};

struct LineCase {
  const char* line;
  std::vector<std::string> calls;
};

TEST(CommandLine, SplitsAndRoutesEverySwitch) {
  // A file that is not there is named, with the cause.
  const std::string notFound = "report Angegebene Datei konnte nicht geöffnet werden!";
  const std::string gone = notFound + " gone.rsp\nDatei nicht gefunden!";
  const std::string unknown = "report Der angegebene Parameter kann nicht ausgewertet werden!";
  const LineCase cases[] = {
      {"", {}},
      {"run.rsp", {}},  // a name alone opens nothing
      {"  run.rsp -time 1-3  ", {"open run.rsp", "1296 [1-3]"}},
      {"Run.RSP -TIME", {"open Run.RSP", "1296 []"}},  // switches in any case, the name as typed
      {"run.rsp -filt", {"open run.rsp", "1297 []"}},
      {"run.rsp -form x.fml", {"open run.rsp", "1298 [x.fml]"}},
      {"run.rsp -timefilt", {"open run.rsp", "1296 []"}},  // the first test in order decides
      {"gone.rsp -time", {gone}},
      {"-time", {notFound + "\nDatei nicht gefunden!"}},
      {"-help", {"help 131073"}},
      {"run.txt -tcon -freq 512", {"1299 [run.txt -freq 512]"}},
      {"a-b.rsp -tcon", {unknown + " -b.rsp", "1299 [a ]"}},  // unquoted, a name ends at its first dash
      {"\"a-b c.rsp\" -datkonv -format .rms", {"1300 [\"a-b c.rsp\" -format .rms]"}},
      {"\"a-b.rsp -datkonv", {unknown + " -b.rsp", "1300 [\"\" ]"}},  // no closing quote: no name
      {"run.rsp -What -help", {unknown + " -What", "help 131073"}},
      {"run.rsp -time stray", {"open run.rsp", "1296 [stray]"}},
      {"run.rsp -filt -time", {"open run.rsp", "1297 [-time]", "open run.rsp", "1296 []"}},
  };
  for (const LineCase& c : cases) {
    FakeHost host({"run.rsp", "Run.RSP", "run.txt"});
    ProcessCommandLine(c.line, host);
    EXPECT_EQ(host.calls, c.calls) << c.line;
  }
  // A receiver that consumes the words after its switch leaves nothing for the loop.
  FakeHost host({"run.rsp"});
  host.consumeRest = true;
  ProcessCommandLine("run.rsp -time -filt", host);
  EXPECT_EQ(host.calls, (std::vector<std::string>{"open run.rsp", "1296 [-filt]"}));
  // Words left that are no switch end the processing.
  FakeHost stray({"run.rsp"});
  ProcessCommandLine("run.rsp -time 5 6", stray);
  EXPECT_EQ(stray.calls.size(), 2u);
}

TEST(CommandLine, ConvertsOnlyWhenAConversionIsReached) {
  EXPECT_TRUE(CommandLineConverts("run.txt -tcon -freq 512"));
  EXPECT_TRUE(CommandLineConverts("\"a b.rsp\" -DATKONV -format .rms"));
  EXPECT_TRUE(CommandLineConverts("run.txt -bogus -tcon"));
  EXPECT_FALSE(CommandLineConverts("run.txt -time -tcon"));
  EXPECT_FALSE(CommandLineConverts("run.txt"));
  EXPECT_EQ(JoinArguments({"a b.rsp", "-datkonv", "-format", ".rms"}), "\"a b.rsp\" -datkonv -format .rms");
  EXPECT_EQ(JoinArguments({"/tmp/run-3/a.txt", "-tcon", "-head", "r.rsp"}), "\"/tmp/run-3/a.txt\" -tcon -head r.rsp");
}

class Conversions : public ::testing::Test {
 protected:
  void SetUp() override {
    scope = std::make_unique<kv::ScopedUserReport>(report);
    folder = dir.path().string() + "/";
  }
  std::string path(const char* name) const { return folder + name; }
  void text(const char* name, int rows) {
    std::string t;
    for (int i = 0; i < rows; ++i) t += std::to_string(i) + " " + std::to_string(3 * i) + " " + std::to_string(-i) + "\n";
    kvtest::writeBytes(dir / name, t);
  }
  kvtest::TempDir dir;
  std::string folder;
  kv::ScriptedUserReport report;
  std::unique_ptr<kv::ScopedUserReport> scope;
};

TEST_F(Conversions, TextConversionOptions) {
  text("run.txt", 3000);
  // Defaults: RPC III ".RSP", rate 1.0, every column a channel; every row written.
  EXPECT_EQ(OnTextConversion(path("run.txt")), 0);
  auto out = ftest::readSeries(path("run.RSP"));
  EXPECT_EQ(out.channels, 3);
  EXPECT_DOUBLE_EQ(out.rate, 1.0);
  EXPECT_EQ(out.values[0].size(), ftest::rpcLength(3000));
  EXPECT_NEAR(out.values[1][2999], 8997.0, 0.2);

  // Keys in any case, with or without a dash.
  EXPECT_EQ(OnTextConversion(path("run.txt") + " -FIRST 0 -format .drv -Freq 512 -half 0"), 0);
  out = ftest::readSeries(path("run.drv"));
  EXPECT_EQ(out.channels, 2);
  EXPECT_DOUBLE_EQ(out.rate, 512.0);
  EXPECT_EQ(out.timeType, "DRIVE");
  EXPECT_TRUE(report.requests().empty());

  // An unknown key or format is a wrong command line (exit 2) that names it; nothing is written.
  for (const char* wrong : {" -colour red -format .rms", " -frmat .rms", " -format .xyz"}) {
    report.clear();
    EXPECT_EQ(OnTextConversion(path("run.txt") + wrong), 2) << wrong;
    ASSERT_EQ(report.requests().size(), 1u) << wrong;
    const std::string named = std::string(wrong).substr(1, std::string(wrong).find(' ', 1) - 1);
    const std::string said = report.requests()[0].text;
    EXPECT_NE(said.find(named == "-format" ? ".xyz" : named), std::string::npos) << said;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "run.RMS"));
  EXPECT_FALSE(std::filesystem::exists(dir / "run.xyz"));
  report.clear();

  // A header file with more rows than the old fixed cut keeps all of them.
  ftest::writeSeries(dir / "ref.rsp", 300, 2, 10, [](std::uint64_t, int) { return 0.0; }, 10000.0, 100.0);
  EXPECT_EQ(OnTextConversion(path("run.txt") + " -first 0 -head " + path("ref.rsp") + " -format .rms"), 0);
  out = ftest::readSeries(path("run.RMS"));
  EXPECT_NEAR(out.rate, 100.0, 1e-3);
  EXPECT_EQ(out.values[0].size(), 3000u);
}

TEST_F(Conversions, TextConversionFailuresExitNonZero) {
  text("run.txt", 10);
  kvtest::writeBytes(dir / "bad.txt", "no numbers here\n");
  struct Case {
    std::string line;
    std::size_t messages;
    int status = 1;
  };
  const Case cases[] = {
      {path("none.txt"), 1},
      {path("run.txt") + " -head " + path("none.rsp"), 1},
      {path("run.txt") + " -head", 1, 2},  // an option without its value: a wrong command line
      {path("bad.txt"), 1},  // no columns of numbers: said, not silent
  };
  for (const Case& c : cases) {
    report.clear();
    EXPECT_EQ(OnTextConversion(c.line), c.status) << c.line;
    EXPECT_EQ(report.requests().size(), c.messages) << c.line;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "bad.RSP"));
}

TEST_F(Conversions, DataConversionTargetsAndFailures) {
  ftest::writeSeries(dir / "a b.RSP", 300, 2, 100, [](std::uint64_t s, int c) { return double(s % 7) * c; });
  // Upper-case extensions are recognised; the name arrives quoted.
  EXPECT_EQ(OnDataConversion("\"" + path("a b.RSP") + "\" -format .RMS"), 0);
  const auto out = ftest::readSeries(path("a b_RSP.RMS"));
  ASSERT_EQ(out.channels, 2);
  EXPECT_EQ(out.values[1].size(), ftest::rpcLength(100));
  EXPECT_NEAR(out.values[1][5], 12.0, 0.01);
  // Without a format the file is exported as text; "first" asks for the time column.
  EXPECT_EQ(RunDataConversion(path("a b.RSP"), {"-first", "1"}), 0);
  EXPECT_EQ(kvtest::readBytes(dir / "a b_RSP.TXT").substr(0, 9), "0.000000\t");
  EXPECT_TRUE(report.requests().empty());

  ftest::writeSeries(dir / "r.rms", 100, 1, 10, [](std::uint64_t, int) { return 1.0; });
  kvtest::writeBytes(dir / "x.dat", "1");
  kvtest::writeBytes(dir / "text.rsp", "1 2\n3 4\n");
  const struct Case {
    std::string file;
    std::vector<std::string> options;
    const char* message;
    int exit = 1;
  } cases[] = {
      {path("none.rsp"), {"-format", ".rms"}, "Angegebene Datei"},
      {path("r.rms"), {"-format", ".rms"}, "r.rms: Eingangs- und Ausgangsformat ident"},
      {path("r.rms"), {"-format", ".wav"}, "Unbekanntes Ausgabeformat: .wav", 2},
      {path("r.rms"), {"-frmat", ".rsp"}, "Unbekannte Option: -frmat", 2},
      {path("x.dat"), {"-format", ".rsp"}, "x.dat: Nur RPC III"},
      // A text named like a time history: the reader's own message, and only that.
      {path("text.rsp"), {"-format", ".rms"}, "text.rsp"},
  };
  for (const Case& c : cases) {
    report.clear();
    EXPECT_EQ(RunDataConversion(c.file, c.options), c.exit) << c.file;
    ASSERT_EQ(report.requests().size(), 1u) << c.file;
    EXPECT_NE(report.requests()[0].text.find(c.message), std::string::npos) << report.requests()[0].text;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "r_rms.RMS"));
  EXPECT_FALSE(std::filesystem::exists(dir / "r_rms.RSP"));
  EXPECT_FALSE(std::filesystem::exists(dir / "text_rsp.RMS"));
}

// No conversion writes over one of its inputs: the same name (in any case), a LURAN data file
// of the same name, the header file the channel texts come from, or a link to the input. The
// message names both files and the input keeps its bytes.
TEST_F(Conversions, NoConversionReplacesItsInput) {
  const std::string rows = "1 2\n3 4\n5 6\n";
  ftest::writeSeries(dir / "ref.RSP", 300, 2, 10, [](std::uint64_t, int) { return 0.0; });
  ftest::writeSeries(dir / "link.rms", 100, 1, 10, [](std::uint64_t, int) { return 1.0; });
  const struct Case {
    const char* input;  // a column text, written here
    std::string line;   // the text conversion's command line after the input
    bool datkonv;
    const char* replaced;
  } cases[] = {
      {"fake.RSP", "", false, "fake.RSP"},
      {"loud.rsp", "", false, "loud.rsp"},  // writes LOUD.RSP's twin "loud.RSP"
      {"data.DTA", " -format .RMS", false, "data.DTA"},
      {"ref.txt", " -head " + path("ref.RSP"), false, "ref.RSP"},
      {nullptr, "", true, "link"},
  };
  for (const Case& c : cases) {
    report.clear();
    std::string input;
    int rc;
    if (c.datkonv) {
      // link.rms converts to link_rms.RSP, here a link to the input itself: the refusal comes
      // from the file system's view (one inode), not from the names.
      // (The LURAN writer names the header in upper case: the link goes to the file as it lies.)
      std::filesystem::create_symlink(FindFileIgnoringCase(dir / "link.rms"), dir / "link_rms.RSP");
      input = path("link.rms");
      const std::string before = kvtest::readBytes(FindFileIgnoringCase(dir / "link.rms"));
      rc = RunDataConversion(input, {"-format", ".rsp"});
      EXPECT_EQ(kvtest::readBytes(FindFileIgnoringCase(dir / "link.rms")), before);
      EXPECT_TRUE(std::filesystem::is_symlink(dir / "link_rms.RSP"));
    } else {
      input = path(c.input);
      kvtest::writeBytes(input, rows);
      rc = OnTextConversion(input + c.line);
      EXPECT_EQ(kvtest::readBytes(input), rows) << c.input;
    }
    EXPECT_EQ(rc, 1) << input;
    ASSERT_EQ(report.requests().size(), 1u) << input;
    const std::string text = report.requests()[0].text;
    EXPECT_NE(text.find("würde die Eingabedatei"), std::string::npos) << text;
    EXPECT_NE(text.find(c.replaced), std::string::npos) << text;
  }
  EXPECT_EQ(ftest::readSeries(path("ref.RSP")).channels, 2);
  EXPECT_FALSE(std::filesystem::exists(dir / "data.RMS"));
}

}  // namespace
