// The command lines that README.md and docs/ARCHITECTURE.md give a reader, tried against the
// programs' own parsers, kolvar-cli's own usage and the files and presets that exist: a page
// that names a switch, an option or a script the programs do not have sends its reader into a
// wrong command line. And the functions and files the map's roads name exist in src/.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/filetools/CommandLine.h"
#include "core/operations/CommandLineRuns.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSource = KOLVAR_SOURCE_DIR;
const fs::path kBinary = KOLVAR_BINARY_DIR;

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\n") - b + 1);
}

std::vector<std::string> SplitAtAnd(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find("&&", start)) != std::string::npos; start = at + 2)
    parts.push_back(Trim(text.substr(start, at - start)));
  parts.push_back(Trim(text.substr(start)));
  return parts;
}

// A command as a page gives it: where it stands and under which heading.
struct Documented {
  std::string where;    // "README.md:57"
  std::string section;  // the last "## " heading above it
  std::string text;
  bool block = false;   // a line of a fenced block, to be typed as it stands
};

// Every fenced block's lines and every inline code span (a span may run over a line break),
// each split at "&&".
std::vector<Documented> CommandsOf(const fs::path& page) {
  const std::string bytes = kvtest::readBytes(page);
  std::vector<Documented> found;
  std::istringstream in(bytes);
  std::string line, section, paragraph;
  int number = 0, paragraphStart = 0;
  bool fenced = false;
  const auto spans = [&] {
    static const std::regex span("`([^`]+)`");
    for (auto it = std::sregex_iterator(paragraph.begin(), paragraph.end(), span); it != std::sregex_iterator(); ++it) {
      std::string text = (*it)[1];
      for (char& c : text)
        if (c == '\n') c = ' ';
      for (const std::string& part : SplitAtAnd(text))
        found.push_back({page.filename().string() + ":" + std::to_string(paragraphStart), section, part, false});
    }
    paragraph.clear();
  };
  while (std::getline(in, line)) {
    ++number;
    if (line.rfind("```", 0) == 0) {
      spans();
      fenced = !fenced;
      continue;
    }
    if (fenced) {
      for (const std::string& part : SplitAtAnd(line))
        if (!part.empty()) found.push_back({page.filename().string() + ":" + std::to_string(number), section, part, true});
      continue;
    }
    if (line.rfind("## ", 0) == 0) {
      spans();
      section = line.substr(3);
    }
    if (Trim(line).empty()) {
      spans();
      continue;
    }
    if (paragraph.empty()) paragraphStart = number;
    paragraph += line + "\n";
  }
  spans();
  return found;
}

// kolvar-cli's usage as it prints it: each command with the options its usage line names.
std::map<std::string, std::set<std::string>> CliUsage() {
  kvtest::TempDir home;
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("LC_ALL", "C");
  env.insert("KOLVAR_PROFILE", QString::fromStdString((home / "profile.ini").string()));
  p.setProcessEnvironment(env);
  p.start(KOLVAR_CLI, {"--help"});
  EXPECT_TRUE(p.waitForFinished(10000));
  const std::string help = p.readAllStandardOutput().toStdString();
  std::map<std::string, std::set<std::string>> usage;
  std::istringstream in(help);
  for (std::string line; std::getline(in, line);) {
    const auto at = line.find("kolvar-cli ");
    if (at == std::string::npos) continue;
    std::string rest = line.substr(at + 11);
    for (char& c : rest)
      if (c == '[' || c == ']') c = ' ';
    const std::vector<std::string> words = Words(rest);
    if (words.empty()) continue;
    std::set<std::string>& options = usage[words[0]];
    for (std::size_t i = 1; i < words.size(); ++i)
      if (words[i].size() > 1 && words[i][0] == '-') options.insert(words[i]);
  }
  return usage;
}

// The presets: the configure presets by their build folder, the test presets by name.
struct Presets {
  std::map<std::string, std::string> configureFolder;  // name -> "build/<name>"
  std::set<std::string> test;
};

Presets ReadPresets() {
  const QJsonObject root = QJsonDocument::fromJson(QByteArray::fromStdString(kvtest::readBytes(kSource / "CMakePresets.json"))).object();
  Presets presets;
  for (const auto& v : root["configurePresets"].toArray()) {
    std::string folder = v.toObject()["binaryDir"].toString().toStdString();
    const std::string prefix = "${sourceDir}/";
    if (folder.rfind(prefix, 0) == 0) folder = folder.substr(prefix.size());
    presets.configureFolder[v.toObject()["name"].toString().toStdString()] = folder;
  }
  for (const auto& v : root["testPresets"].toArray()) presets.test.insert(v.toObject()["name"].toString().toStdString());
  return presets;
}

bool IsSwitchWord(const std::string& w) {
  return w.size() > 1 && w[0] == '-' && (std::isalpha(static_cast<unsigned char>(w[1])) || w[1] == '-');
}

// The desktop program's command line read as the program reads it: the switches through
// ProcessCommandLine, what a time or filter run is handed through its own parser, the
// conversions' options against the options kolvar-cli's usage gives the same conversion.
class ReadingHost final : public CCommandLineHost {
 public:
  // `runs`: whether what follows a time or filter switch is read as that run reads it; off for
  // a switch named on its own with stand-ins for its values.
  ReadingHost(const std::map<std::string, std::set<std::string>>& cli, bool runs) : m_cli(cli), m_runs(runs) {}
  bool FileExists(const std::string&) override { return true; }
  void OpenDocument(const std::string&) override {}
  void SendToActiveView(int message, std::string& rest) override {
    ++reached;
    if (m_runs && message == kMsgTimeRun) {
      const CTimePlotRequest r = ParseTimePlotRun(rest, 1000);
      if (!r.refusal.empty()) faults.push_back("the time run refuses it: " + r.refusal);
      if (!r.unknownOptions.empty()) faults.push_back("the time run has no option -" + std::string(r.unknownOptions.begin(), r.unknownOptions.end()));
    } else if (m_runs && message == kMsgFilterRun) {
      const CFilterRequest r = ParseFilterRun(rest, [](const std::string&) { return true; });
      if (r.filterFile.empty()) faults.push_back("the filter run finds no filter file in \"" + rest + "\"");
    }
    // Each run takes the rest of the line, as the views do.
    rest.clear();
  }
  bool SendToMainFrame(int message, std::string& text) override {
    ++reached;
    const std::string command = message == kMsgTextConversion ? "tcon" : "datkonv";
    const std::vector<std::string> words = Words(text);
    for (std::size_t i = 1; i < words.size(); ++i)
      if (IsSwitchWord(words[i]) && !m_cli.at(command).count(words[i]))
        faults.push_back("the conversion " + command + " has no option " + words[i]);
    return true;
  }
  void ShowHelp(unsigned) override { ++reached; }
  void Report(const std::string& text) override { faults.push_back("the program answers: " + text); }
  int reached = 0;
  std::vector<std::string> faults;

 private:
  const std::map<std::string, std::set<std::string>>& m_cli;
  bool m_runs;
};

class DocumentedCommands : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_cli = new std::map<std::string, std::set<std::string>>(CliUsage());
    s_presets = new Presets(ReadPresets());
  }
  static void TearDownTestSuite() {
    delete s_cli;
    delete s_presets;
  }

  // What is wrong with one command; empty when it is one the programs take.
  std::vector<std::string> Check(const Documented& d) const {
    std::string text = d.text;
    for (char& c : text)
      if (c == '[' || c == ']') c = ' ';
    std::vector<std::string> words = Words(text);
    std::vector<std::string> faults;
    if (words.empty()) return faults;
    for (const std::string& w : words)
      if (w.rfind("scripts/", 0) == 0 && !fs::exists(kSource / w)) faults.push_back(w + " does not exist");
    const std::string program = fs::path(words[0]).filename().string();
    if (words[0].rfind("build/", 0) == 0 && !Placeholder(words[0])) {
      // A program or file of a build folder: a preset's folder, and what the pages run from it
      // (the programs and the examples) is in this build at the same place.
      const fs::path path(words[0]);
      const std::string folder = (*path.begin() / *std::next(path.begin())).string();
      if (!HasBuildFolder(folder)) faults.push_back(folder + " is no preset's build folder");
      const fs::path inBuild = path.lexically_relative(folder);
      const std::string top = inBuild.begin()->string();
      if ((top == "src" || top == "tests" || top == "example") && !fs::exists(kBinary / inBuild))
        faults.push_back(words[0] + ": no such program or file in a build");
    }
    if (program == "kolvar-cli") CheckCli(words, faults);
    else if (program == "kolvar") CheckDesktop(words, faults);
    else if (program == "cmake") CheckCmake(words, d.block, faults);
    else if (program == "ctest") {
      for (std::size_t i = 1; i + 1 < words.size(); ++i)
        if (words[i] == "--preset" && !s_presets->test.count(words[i + 1])) faults.push_back("no test preset " + words[i + 1]);
    }
    return faults;
  }

  // "build/<preset>/...", "build/…/...": a folder or file the reader fills in.
  static bool Placeholder(const std::string& w) {
    return w.find('<') != std::string::npos || w.find("\u2026") != std::string::npos;
  }

  static bool HasBuildFolder(const std::string& folder) {
    for (const auto& [name, f] : s_presets->configureFolder)
      if (f == folder) return true;
    return false;
  }

  static void CheckCli(const std::vector<std::string>& words, std::vector<std::string>& faults) {
    if (words.size() < 2) return;
    if (words[1] == "--help") return;
    const auto command = s_cli->find(words[1]);
    if (command == s_cli->end()) {
      faults.push_back("kolvar-cli has no command " + words[1]);
      return;
    }
    for (std::size_t i = 2; i < words.size(); ++i)
      if (IsSwitchWord(words[i]) && !command->second.count(words[i]))
        faults.push_back("kolvar-cli " + words[1] + " has no option " + words[i]);
  }

  // The words as kolvar's main takes them: "--open" and its files, the rest its command line.
  static void CheckDesktop(const std::vector<std::string>& words, std::vector<std::string>& faults) {
    std::vector<std::string> switches;
    bool inOpen = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
      const std::string& w = words[i];
      if (w == "--open") {
        inOpen = true;
        continue;
      }
      if (inOpen && w[0] != '-') {
        const fs::path file(w);
        if (w.rfind("build/", 0) == 0 && !Placeholder(w) &&
            !fs::exists(kBinary / file.lexically_relative(*file.begin() / *std::next(file.begin()))))
          faults.push_back(w + " is not made by the build");
        continue;
      }
      inOpen = false;
      // The synopsis' stand-in for any switch.
      if (w == "-SWITCH") continue;
      switches.push_back(w);
    }
    if (switches.empty()) return;
    ReadingHost host(*s_cli, true);
    ProcessCommandLine(JoinArguments(switches), host);
    faults.insert(faults.end(), host.faults.begin(), host.faults.end());
    // A switch the reading never reaches (after a second file name, say) is ignored by the program.
    const bool anySwitch = std::any_of(switches.begin(), switches.end(), IsSwitchWord);
    if (anySwitch && host.reached == 0 && host.faults.empty()) faults.push_back("no switch of the program is reached");
  }

  static void CheckCmake(const std::vector<std::string>& words, bool block, std::vector<std::string>& faults) {
    bool build = false, jobs = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
      const std::string& w = words[i];
      const std::string next = i + 1 < words.size() ? words[i + 1] : std::string();
      if (w == "--preset" && !s_presets->configureFolder.count(next)) faults.push_back("no configure preset " + next);
      if (w == "--build") {
        build = true;
        if (!HasBuildFolder(next)) faults.push_back(next + " is no preset's build folder");
      }
      if (w == "--target") {
        bool made = false;
        for (const char* under : {"src", "tests", "bench", "scripts"})
          if (fs::exists(kBinary / under))
            for (const auto& e : fs::recursive_directory_iterator(kBinary / under))
              if (e.path().filename() == next) made = true;
        if (!made) faults.push_back("the build makes no " + next);
      }
      if (w.rfind("-j", 0) == 0) jobs = true;
    }
    // A one-liner builds with as many jobs as the machine has cores plus two unless it says
    // otherwise, and a compiling job takes up to 1.4 GB: a machine of many cores and little
    // memory runs out of it.
    if (block && build && !jobs) faults.push_back("the build names no job count");
  }

  static std::map<std::string, std::set<std::string>>* s_cli;
  static Presets* s_presets;
};

std::map<std::string, std::set<std::string>>* DocumentedCommands::s_cli = nullptr;
Presets* DocumentedCommands::s_presets = nullptr;

TEST_F(DocumentedCommands, TheUsageNamesTheCommandsItsParserTakes) {
  // Without these the rest of the suite would pass on an empty usage.
  ASSERT_TRUE(s_cli->count("tcon") && s_cli->count("datkonv") && s_cli->count("damage"));
  EXPECT_TRUE(s_cli->at("tcon").count("-freq"));
  EXPECT_TRUE(s_cli->at("damage").count("--log"));
}

TEST_F(DocumentedCommands, EveryCommandLineOfTheReadmeAndTheMapIsOneTheProgramsTake) {
  int checked = 0;
  for (const fs::path& page : {kSource / "README.md", kSource / "docs" / "ARCHITECTURE.md"})
    for (const Documented& d : CommandsOf(page)) {
      const std::vector<std::string> faults = Check(d);
      ++checked;
      for (const std::string& f : faults) ADD_FAILURE() << d.where << ": `" << d.text << "`: " << f;
    }
  EXPECT_GT(checked, 20);
}

// Where the pages speak of the programs' command lines, a switch given on its own is one of
// the desktop program's switches, an option of a time run, or an option of a kolvar-cli command.
TEST_F(DocumentedCommands, EverySwitchNamedOnItsOwnBesideTheCommandLinesExists) {
  const std::set<std::string> timeOptions = {"-s", "-p", "-f", "-h"};
  int checked = 0;
  for (const fs::path& page : {kSource / "README.md", kSource / "docs" / "ARCHITECTURE.md"})
    for (const Documented& d : CommandsOf(page)) {
      if (d.section != "Without a window" && d.section != "How the main jobs run") continue;
      const std::vector<std::string> words = Words(d.text);
      if (words.empty() || !IsSwitchWord(words[0])) continue;
      ++checked;
      const std::string& w = words[0];
      bool cliOption = false;
      for (const auto& [command, options] : *s_cli) cliOption = cliOption || options.count(w);
      ReadingHost host(*s_cli, false);
      ProcessCommandLine("file " + w, host);
      const bool desktopSwitch = host.faults.empty() && host.reached > 0;
      EXPECT_TRUE(desktopSwitch || cliOption || timeOptions.count(w))
          << d.where << ": `" << d.text << "` is no switch or option of the programs";
    }
  EXPECT_GT(checked, 10);
}

// The roads of the map name functions, classes and files: each is found in src/.
TEST(ArchitectureRoads, EveryNameTheRoadsGiveExistsInTheSources) {
  std::string sources;
  std::set<std::string> fileNames;
  for (const auto& e : fs::recursive_directory_iterator(kSource / "src")) {
    if (!e.is_regular_file()) continue;
    const std::string ext = e.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    fileNames.insert(e.path().filename().string());
    sources += kvtest::readBytes(e.path());
  }
  const auto named = [&](const std::string& word) {
    for (std::size_t at = sources.find(word); at != std::string::npos; at = sources.find(word, at + 1)) {
      const auto part = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
      const bool before = at > 0 && part(sources[at - 1]);
      const bool after = at + word.size() < sources.size() && part(sources[at + word.size()]);
      if (!before && !after) return true;
    }
    return false;
  };
  static const std::regex identifier("[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*");
  static const std::regex path("[A-Za-z0-9_./]+");
  int checked = 0;
  for (const Documented& d : CommandsOf(kSource / "docs" / "ARCHITECTURE.md")) {
    if (d.section != "How the main jobs run") continue;
    const std::string& t = d.text;
    const bool file = t.size() > 2 && (t.ends_with(".h") || t.ends_with(".cpp"));
    if (file || (t.find('/') != std::string::npos && std::regex_match(t, path))) {
      ++checked;
      const bool found = fs::exists(kSource / "src" / t) || fs::exists(kSource / "src" / (t + ".h")) ||
                         fs::is_directory(kSource / "src" / t) || (file && fileNames.count(fs::path(t).filename().string()));
      EXPECT_TRUE(found) << d.where << ": `" << t << "` is no file or folder of src/";
    } else if (std::regex_match(t, identifier)) {
      ++checked;
      const std::string last = t.substr(t.rfind(':') == std::string::npos ? 0 : t.rfind(':') + 1);
      EXPECT_TRUE(named(last)) << d.where << ": `" << t << "` is named nowhere in src/";
    }
  }
  EXPECT_GT(checked, 20);
}

}  // namespace
