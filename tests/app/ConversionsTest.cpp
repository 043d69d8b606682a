// The conversions as scripts start them: kolvar-cli tcon / datkonv, and the program itself
// with its old-style switches and no display.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/TempDir.h"

#include <grp.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

struct ProgramRun {
  int exitCode = -1;
  QString out, err;
};

// A program run without a display under a locale (German unless told), with a profile of its
// own so that no run's stored language reaches the next.
ProgramRun Start(const QString& program, const QStringList& arguments, bool display = false,
                 const char* locale = "de_DE.UTF-8") {
  kvtest::TempDir home;
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!display)
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
  env.insert("LC_ALL", locale);
  env.insert("KOLVAR_PROFILE", QString::fromStdString((home / "profile.ini").string()));
  p.setProcessEnvironment(env);
  p.start(program, arguments);
  EXPECT_TRUE(p.waitForFinished(30000));
  ProgramRun r;
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

QString Path(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

void writeText(const std::filesystem::path& file, int rows) {
  std::string t = "Zeit Kraft\n";
  for (int i = 0; i < rows; ++i) t += std::to_string(i) + " " + std::to_string(i % 17) + "\n";
  kvtest::writeBytes(file, t);
}

TEST(ConversionScripts, CliConvertsAndFailsWithStatusAndReason) {
  kvtest::TempDir dir;
  writeText(dir / "run.txt", 2000);
  ProgramRun r = Start(KOLVAR_CLI, {"tcon", Path(dir / "run.txt"), "-first", "0", "-format", ".rms", "-freq", "512"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(std::filesystem::exists(dir / "run.RMS"));
  EXPECT_EQ(std::filesystem::file_size(dir / "run.DTA"), 2000u * 2);

  r = Start(KOLVAR_CLI, {"datkonv", Path(dir / "run.RMS"), "-format", ".rsp"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(std::filesystem::exists(dir / "run_RMS.RSP"));

  struct Case {
    QStringList args;
    int status;
    const char* message;
  };
  const Case cases[] = {
      {{"tcon", Path(dir / "none.txt")}, 1, "Angegebene Datei konnte nicht"},
      {{"datkonv", Path(dir / "run.RMS"), "-format", ".RMS"}, 1, "Eingangs- und Ausgangsformat ident!"},
      {{"datkonv", Path(dir / "run.RMS"), "-format", ".wav"}, 2, "Unbekanntes Ausgabeformat: .wav"},
      {{"tcon"}, 2, "Aufruf: kolvar-cli"},
  };
  for (const Case& c : cases) {
    r = Start(KOLVAR_CLI, c.args);
    EXPECT_EQ(r.exitCode, c.status) << c.args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
  }
  const ProgramRun help = Start(KOLVAR_CLI, {"--help"});
  for (const char* part : {"tcon TEXTFILE", "datkonv FILE", "-head FILE"})
    EXPECT_TRUE(help.out.contains(part)) << part;
}

// Every failure of a conversion from the command line is one line on stderr that names the file
// or the option and the cause, in the program's language: kolvar-cli and the program's switches
// without a display alike. Nothing is written, and the input keeps its bytes.
TEST(ConversionScripts, FailuresSayWhatAndWhereInOneLineOfTheProgramsLanguage) {
  kvtest::TempDir dir;
  writeText(dir / "run.txt", 50);
  kvtest::writeBytes(dir / "fake.RSP", "1 2\n3 4\n");
  kvtest::writeBytes(dir / "empty.txt", "");
  kvtest::writeBytes(dir / "words.txt", "no numbers\nat all\n");
  const std::string fake = kvtest::readBytes(dir / "fake.RSP");
  const struct Case {
    const char* file;
    QStringList switches;  // the kolvar-cli subcommand first
    int status;
    const char* english;
    const char* german;
  } cases[] = {
      {"fake.RSP", {"tcon"}, 1, "would overwrite the input file", "würde die Eingabedatei"},
      {"empty.txt", {"tcon"}, 1, "empty.txt: the file is empty.", "empty.txt: Die Datei ist leer!"},
      {"words.txt", {"tcon"}, 1, "words.txt: the file holds no columns of numbers.",
       "words.txt: Die Datei enthält keine Spalten mit Zahlen!"},
      {"run.txt", {"tcon", "-frmat", ".RMS"}, 2, "Unknown option: -frmat", "Unbekannte Option: -frmat"},
      {"none.txt", {"tcon"}, 1, "none.txt File not found!", "none.txt Datei nicht gefunden!"},
      {"fake.RSP", {"datkonv", "-format", ".RMS"}, 1, "fake.RSP: the file is no RPC III file",
       "fake.RSP: Die Datei ist keine RPC-III-Datei"},
      {"run.txt", {"datkonv"}, 1, "run.txt: only RPC III", "run.txt: Nur RPC III"},
  };
  for (const char* locale : {"en_US.UTF-8", "de_DE.UTF-8"}) {
    const bool english = locale[0] == 'e';
    for (const Case& c : cases) {
      const QString file = Path(dir / c.file);
      QStringList cli{c.switches[0], file}, program{file, "-" + c.switches[0]};
      for (int k = 1; k < c.switches.size(); ++k) cli << c.switches[k], program << c.switches[k];
      std::vector<std::pair<const char*, ProgramRun>> runs{{"kolvar-cli", Start(KOLVAR_CLI, cli, false, locale)}};
#ifdef KOLVAR_PROGRAM
      runs.emplace_back("kolvar", Start(KOLVAR_PROGRAM, program, false, locale));
#endif
      for (const auto& [who, r] : runs) {
        const std::string what = std::string(who) + " " + locale + " " + cli.join(' ').toStdString();
        EXPECT_EQ(r.exitCode, c.status) << what;
        const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << what << ": " << r.err.toStdString();
        EXPECT_TRUE(lines[0].contains(QString::fromUtf8(english ? c.english : c.german))) << what << ": " << r.err.toStdString();
        if (c.status == 1 && std::string(c.file) != "run.txt")
          EXPECT_TRUE(lines[0].contains(c.file)) << what;
      }
    }
  }
  EXPECT_EQ(kvtest::readBytes(dir / "fake.RSP"), fake);
  for (const char* written : {"empty.RSP", "words.RSP", "run.RMS", "run.RSP", "fake_RSP.RMS", "run_txt.TXT"})
    EXPECT_FALSE(std::filesystem::exists(dir / written)) << written;
}

// The programs as a German user starts them write the same files as under C: kolvar-cli and the
// program's switches (whose Qt sets the process locale from the environment), a text with
// decimals into RPC III and LURAN, and an RPC III file into the text export. Only the RPC III
// header's DATE (the minute of the run) and the LURAN header's date and time of writing are
// blanked before the comparison.
TEST(ConversionScripts, GermanLocaleGivesTheSameFiles) {
  kvtest::TempDir dir;
  const std::filesystem::path work = dir / "work";
  const auto blankDate = [](std::string bytes) {
    for (std::size_t p = 0; p + 128 <= bytes.size() && p < 512 * 64; p += 128)
      if (bytes.compare(p, 5, std::string("DATE\0", 5)) == 0) std::fill(bytes.begin() + p + 32, bytes.begin() + p + 128, '\0');
    return bytes;
  };
  const auto runAll = [&](const QString& program, bool cli, const char* locale) {
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    std::string text = "Zeit;Kraft;Weg\n";
    for (int i = 0; i < 300; ++i)
      text += std::to_string(i / 100) + "." + std::to_string(100 + i % 100).substr(1) + ";" +
              std::to_string(i % 17) + ".25;-0." + std::to_string(100 + i % 90) + "\n";
    kvtest::writeBytes(work / "run.txt", text);
    const QString txt = Path(work / "run.txt"), rsp = Path(work / "run.RSP");
    const std::vector<QStringList> lines =
        cli ? std::vector<QStringList>{{"tcon", txt, "-first", "0", "-freq", "100"},
                                       {"tcon", txt, "-first", "0", "-freq", "100", "-format", ".RMS"},
                                       {"datkonv", rsp, "-first", "1"}}
            : std::vector<QStringList>{{txt, "-tcon", "-first", "0", "-freq", "100"},
                                       {txt, "-tcon", "-first", "0", "-freq", "100", "-format", ".RMS"},
                                       {rsp, "-datkonv", "-first", "1"}};
    for (const QStringList& line : lines) {
      const ProgramRun r = Start(program, line, false, locale);
      EXPECT_EQ(r.exitCode, 0) << locale << " " << line.join(' ').toStdString() << ": " << r.err.toStdString();
    }
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(work)) {
      std::string bytes = blankDate(kvtest::readBytes(e.path()));
      if (e.path().extension() == ".RMS" && bytes.size() >= 108) std::fill(bytes.begin() + 84, bytes.begin() + 108, '\0');
      files[e.path().filename().string()] = bytes;
    }
    return files;
  };
  std::vector<std::pair<QString, bool>> programs{{KOLVAR_CLI, true}};
#ifdef KOLVAR_PROGRAM
  programs.emplace_back(KOLVAR_PROGRAM, false);
#endif
  for (const auto& [program, cli] : programs) {
    const auto c = runAll(program, cli, "C");
    ASSERT_GE(c.size(), 5u) << program.toStdString();  // the text, .RSP, .RMS/.DTA, the export
    const auto german = runAll(program, cli, "de_DE.UTF-8");
    for (const auto& [name, bytes] : c) {
      ASSERT_TRUE(german.count(name)) << name;
      EXPECT_TRUE(german.at(name) == bytes) << program.toStdString() << ": " << name << " differs under de_DE.UTF-8";
    }
    EXPECT_EQ(german.size(), c.size());
    // The rate came back out of the RPC III header as 100 Hz: the export's second row is 0.01 s.
    EXPECT_NE(c.at("run_RSP.TXT").find("\n0.010000"), std::string::npos) << c.at("run_RSP.TXT").substr(0, 200);
  }
}

// A LURAN recording of 3000 steps converted into RPC III, which holds whole frames of 1024: the
// conversion says that it repeats the last value 72 times and how much longer the time base
// becomes, and the file holds exactly that.
TEST(ConversionScripts, ConversionIntoRpcSaysItPadsToWholeFrames) {
  kvtest::TempDir dir;
  writeText(dir / "run.txt", 3000);
  ASSERT_EQ(Start(KOLVAR_CLI, {"tcon", Path(dir / "run.txt"), "-first", "0", "-freq", "100", "-format", ".rms"}).exitCode, 0);
  const ProgramRun r = Start(KOLVAR_CLI, {"datkonv", Path(dir / "run.RMS"), "-format", ".rsp"}, false, "en_US.UTF-8");
  EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
  const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 1) << r.err.toStdString();
  EXPECT_TRUE(lines[0].endsWith("run_RMS.RSP: RPC III stores whole frames of 1024 values: the 3000 values per channel "
                                "get 72 repetitions of the last value (3072 values); the duration grows from 30 s "
                                "to 30.72 s (2.40 %)."))
      << lines[0].toStdString();
  const std::string rsp = kvtest::readBytes(dir / "run_RMS.RSP");
  ASSERT_EQ(rsp.compare(128, 17, "NUM_HEADER_BLOCKS"), 0);
  const std::size_t data = static_cast<std::size_t>(std::stoi(rsp.substr(128 + 32))) * 512;
  ASSERT_EQ(rsp.size(), data + 2 * 2048 * 2);  // two groups of 2048 steps
  const auto raw = [&](std::size_t s) {
    return static_cast<std::int16_t>(static_cast<unsigned char>(rsp[data + 2 * (s - 1)]) |
                                     static_cast<unsigned char>(rsp[data + 2 * (s - 1) + 1]) << 8);
  };
  EXPECT_NE(raw(3000), 0);
  for (std::size_t s = 3001; s <= 3072; ++s) EXPECT_EQ(raw(s), raw(3000)) << s;
  for (std::size_t s = 3073; s <= 4096; ++s) EXPECT_EQ(raw(s), 0) << s;
}

#ifdef KOLVAR_PROGRAM
TEST(ConversionScripts, ProgramSwitchesConvertWithoutWindows) {
  kvtest::TempDir dir;
  writeText(dir / "a b.txt", 100);
  writeText(dir / "run.txt", 100);
  // Switches in any case; the program ends after the conversion with its status.
  ProgramRun r = Start(KOLVAR_PROGRAM, {Path(dir / "run.txt"), "-TCON", "-format", ".rms", "-first", "0"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_EQ(std::filesystem::file_size(dir / "run.DTA"), 100u * 2);
  r = Start(KOLVAR_PROGRAM, {Path(dir / "run.RMS"), "-datkonv", "-format", ".rsp"});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  EXPECT_TRUE(std::filesystem::exists(dir / "run_RMS.RSP"));
  // A name with a blank reaches the data conversion whole; a missing file is an error.
  r = Start(KOLVAR_PROGRAM, {Path(dir / "none.rsp"), "-datkonv", "-format", ".rms"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains(QString::fromUtf8("Angegebene Datei konnte nicht"))) << r.err.toStdString();
}
#endif

// ---- Bad input and full disks --------------------------------------------------------------------

// Every file of a folder (below it, too) with a checksum of its bytes; folders as "<dir>".
std::map<std::string, std::string> Checksums(const std::filesystem::path& folder) {
  std::map<std::string, std::string> out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = std::filesystem::relative(e.path(), folder).string();
    if (e.is_directory()) {
      out[name] = "<dir>";
      continue;
    }
    std::uint64_t h = 14695981039346656037ull;  // FNV-1a
    for (unsigned char c : kvtest::readBytes(e.path())) h = (h ^ c) * 1099511628211ull;
    out[name] = std::to_string(h);
  }
  return out;
}

// An RPC III header record's value replaced (records are 128 bytes: 32 of key, 96 of value).
std::string WithRpcValue(std::string bytes, const std::string& key, const std::string& value) {
  for (std::size_t p = 0; p + 128 <= bytes.size(); p += 128)
    if (bytes.compare(p, key.size(), key) == 0 && (bytes[p + key.size()] == '\0' || bytes[p + key.size()] == ' ')) {
      std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(p + 32), bytes.begin() + static_cast<std::ptrdiff_t>(p + 128), '\0');
      bytes.replace(p + 32, value.size(), value);
      return bytes;
    }
  ADD_FAILURE() << "no record " << key;
  return bytes;
}

std::string WithInt32(std::string bytes, std::size_t at, std::int32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
  return bytes;
}

// The readers of the command line's conversions meet bad input: each row is a folder with the
// input as it is broken, the exit status, the one line on stderr, and the folder afterwards
// (every file as it was; only the outputs named come new).
TEST(ConversionScripts, BadInputsGiveOneMessageAndLeaveTheFolderAsItWas) {
  kvtest::TempDir good;
  std::string rowsText = "Zeit Kraft Weg\n";
  for (int i = 0; i < 5000; ++i) rowsText += std::to_string(i) + " " + std::to_string(i % 17) + " " + std::to_string(i % 5) + "\n";
  kvtest::writeBytes(good / "run.txt", rowsText);
  ASSERT_EQ(Start(KOLVAR_CLI, {"tcon", Path(good / "run.txt"), "-first", "0", "-freq", "100"}).exitCode, 0);
  ASSERT_EQ(Start(KOLVAR_CLI, {"tcon", Path(good / "run.txt"), "-first", "0", "-freq", "100", "-format", ".rms"}).exitCode, 0);
  const std::string rsp = kvtest::readBytes(good / "run.RSP");
  const std::string rms = kvtest::readBytes(good / "run.RMS");
  const std::string dta = kvtest::readBytes(good / "run.DTA");
  ASSERT_EQ(rsp.size(), 4608u + 3 * 2 * 2048 * 2);  // 5000 rows: three groups of 2048 steps
  ASSERT_EQ(dta.size(), 5000u * 2 * 2);
  const std::string text = "Zeit Kraft\n0 1\n1 2\n";
  struct Row {
    const char* what;
    std::map<std::string, std::string> files;  // "" as content with a name ending in '/': a folder
    const char* input;
    const char* format;
    int status;
    const char* message;
    std::vector<std::string> made;  // outputs that may come new
  };
  const std::vector<Row> rows = {
      // RPC III
      {"RPC III empty", {{"in.RSP", ""}}, "in.RSP", ".rms", 1, "in.RSP: the file is empty.", {}},
      {"RPC III truncated in the header", {{"in.RSP", rsp.substr(0, 700)}}, "in.RSP", ".rms", 1,
       "in.RSP: the header is cut short at byte 700 of its 4608", {}},
      // The last group ends inside the second channel's part: 476 steps of 5120 are missing.
      {"RPC III truncated in the data", {{"in.RSP", rsp.substr(0, rsp.size() - 3000)}}, "in.RSP", ".rms", 1,
       "in.RSP: the data ends before the length its header states: 476 of 5120 values per channel are missing; "
       "the 4644 that are there are converted.",
       {"in_RSP.RMS", "in_RSP.DTA"}},
      // A header whose channels, groups and data area do not fit together: the data would be
      // made of another channel's values or of the last group's padding.
      // Cut where a group ends: the data there is the recording's, read as far as it goes.
      {"RPC III truncated at a group's end", {{"in.RSP", rsp.substr(0, rsp.size() - 8192)}}, "in.RSP", ".rms", 1,
       "in.RSP: the data ends before the length its header states: 1024 of 5120 values per channel are missing; "
       "the 4096 that are there are converted.",
       {"in_RSP.RMS", "in_RSP.DTA"}},
      {"RPC III huge frame count", {{"in.RSP", WithRpcValue(rsp, "FRAMES", "999999999")}}, "in.RSP", ".rms", 1,
       "in.RSP: FRAMES 999999999 states 1023999998976 values per channel, the data area holds only 3 whole "
       "groups of 6144 values per channel", {}},
      {"RPC III frames beyond the data", {{"in.RSP", WithRpcValue(rsp, "FRAMES", "1000")}}, "in.RSP", ".rms", 1,
       "in.RSP: FRAMES 1000 states 1024000 values per channel, the data area holds only 3 whole groups of 6144 "
       "values per channel", {}},
      {"RPC III a channel without its records", {{"in.RSP", WithRpcValue(rsp, "CHANNELS", "3")}}, "in.RSP", ".rms",
       1, "in.RSP: the header states 3 channels but has no records for channel 3", {}},
      {"RPC III fewer channels than its groups", {{"in.RSP", WithRpcValue(rsp, "CHANNELS", "1")}}, "in.RSP", ".rms",
       1, "in.RSP: the header states 1 channels but has records for channel 2, and its data reaches beyond its "
       "frames", {}},
      {"RPC III groups that do not tile the data", {{"in.RSP", WithRpcValue(rsp, "PTS_PER_GROUP", "3000")}},
       "in.RSP", ".rms", 1,
       "in.RSP: groups of 12000 bytes (2 channels of 3000 values) do not fill the data area of 24576 bytes whole",
       {}},
      {"RPC III bytes after its groups", {{"in.RSP", rsp + std::string(100, '\x7f')}}, "in.RSP", ".rms", 1,
       "in.RSP: groups of 8192 bytes (2 channels of 2048 values) do not fill the data area of 24676 bytes whole",
       {}},
      {"RPC III huge channel count", {{"in.RSP", WithRpcValue(rsp, "CHANNELS", "99999999")}}, "in.RSP", ".rms", 1,
       "in.RSP: the header record CHANNELS = \"99999999\" does not fit this file", {}},
      // Frame and group sizes size the reader's buffer: beyond what the file holds (the fuzzed
      // reproducers asked for gigabytes in a file of 30 KB), zero, negative or beyond int.
      {"RPC III group beyond the file", {{"in.RSP", WithRpcValue(rsp, "PTS_PER_GROUP", "1844674407")}}, "in.RSP",
       ".rms", 1, "in.RSP: the header record PTS_PER_GROUP = \"1844674407\" does not fit this file", {}},
      {"RPC III group beyond the file by less", {{"in.RSP", WithRpcValue(rsp, "PTS_PER_GROUP", "500000000")}},
       "in.RSP", ".rms", 1, "in.RSP: the header record PTS_PER_GROUP = \"500000000\" does not fit this file", {}},
      {"RPC III frame beyond the file", {{"in.RSP", WithRpcValue(rsp, "PTS_PER_FRAME", "500000000")}}, "in.RSP",
       ".rms", 1, "in.RSP: the header record PTS_PER_FRAME = \"500000000\" does not fit this file", {}},
      {"RPC III group of zero", {{"in.RSP", WithRpcValue(rsp, "PTS_PER_GROUP", "0")}}, "in.RSP", ".rms", 1,
       "in.RSP: the header record PTS_PER_GROUP = \"0\" does not fit this file", {}},
      {"RPC III negative frame", {{"in.RSP", WithRpcValue(rsp, "PTS_PER_FRAME", "-1024")}}, "in.RSP", ".rms", 1,
       "in.RSP: the header record PTS_PER_FRAME = \"-1024\" does not fit this file", {}},
      {"RPC III group beyond int", {{"in.RSP", WithRpcValue(rsp, "PTS_PER_GROUP", "4294969344")}}, "in.RSP", ".rms",
       1, "in.RSP: the header record PTS_PER_GROUP = \"4294969344\" does not fit this file", {}},
      {"RPC III frame beyond int", {{"in.RSP", WithRpcValue(rsp, "PTS_PER_FRAME", "4294968320")}}, "in.RSP", ".rms",
       1, "in.RSP: the header record PTS_PER_FRAME = \"4294968320\" does not fit this file", {}},
      {"RPC III a folder", {{"in.RSP/", ""}}, "in.RSP", ".rms", 1, "in.RSP This is a folder, not a file!", {}},
      {"RPC III text named as binary", {{"in.RSP", text}}, "in.RSP", ".rms", 1,
       "in.RSP: the file is no RPC III file (it does not begin with FORMAT)", {}},
      // LURAN: a data file shorter than its header's count is refused, as the reader's checks say.
      {"LURAN empty", {{"run.RMS", ""}, {"run.DTA", dta}}, "run.RMS", ".rsp", 1, "run.RMS: the file is empty.", {}},
      {"LURAN truncated in the header", {{"run.RMS", rms.substr(0, 100)}, {"run.DTA", dta}}, "run.RMS", ".rsp", 1,
       "run.RMS: the header is cut short at byte 100 of its 256", {}},
      {"LURAN truncated in the data", {{"run.RMS", rms}, {"run.DTA", dta.substr(0, dta.size() - 1001)}}, "run.RMS",
       ".rsp", 1, "run.DTA: could not open the file !! End of file reached!", {}},
      {"LURAN without its data file", {{"run.RMS", rms}}, "run.RMS", ".rsp", 1, "run.DTA: could not open the file !! File not found!", {}},
      {"LURAN empty data file", {{"run.RMS", rms}, {"run.DTA", ""}}, "run.RMS", ".rsp", 1, "run.DTAThe file size is 0 bytes!!!", {}},
      {"LURAN huge sample count", {{"run.RMS", WithInt32(rms, 80, 0x7FFFFFFF)}, {"run.DTA", dta}}, "run.RMS", ".rsp", 1,
       "run.DTA: could not open the file !! End of file reached!", {}},
      {"LURAN huge channel count", {{"run.RMS", WithInt32(rms, 24, 0x7FFFFFFF)}, {"run.DTA", dta}}, "run.RMS", ".rsp", 1,
       "run.RMS: the header states 2147483647 channels with records of 168 bytes, which does not fit this file", {}},
      {"LURAN a folder", {{"run.RMS/", ""}}, "run.RMS", ".rsp", 1, "run.RMS This is a folder, not a file!", {}},
      {"LURAN text named as binary", {{"run.RMS", text}, {"run.DTA", text}}, "run.RMS", ".rsp", 1,
       "run.RMS: the file is no LURAN file (it does not begin with LURAN RMS 01.00)", {}},
      // The text conversion
      {"text empty", {{"in.txt", ""}}, "in.txt", nullptr, 1, "in.txt: the file is empty.", {}},
      {"text of no numbers", {{"in.txt", "a b\nc d\n"}}, "in.txt", nullptr, 1, "in.txt: the file holds no columns of numbers.", {}},
      {"text a folder", {{"in.txt/", ""}}, "in.txt", nullptr, 1, "in.txt This is a folder, not a file!", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    kvtest::TempDir dir;
    for (const auto& [name, bytes] : row.files) {
      if (name.back() == '/') std::filesystem::create_directories(dir / name.substr(0, name.size() - 1));
      else kvtest::writeBytes(dir / name, bytes);
    }
    const auto before = Checksums(dir.path());
    QStringList args{row.format ? "datkonv" : "tcon", Path(dir / row.input)};
    if (row.format) args << "-format" << row.format;
    const ProgramRun r = Start(KOLVAR_CLI, args, false, "en_US.UTF-8");
    EXPECT_EQ(r.exitCode, row.status);
    const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1) << r.err.toStdString();
    EXPECT_TRUE(lines[0].contains(QString::fromUtf8(row.message))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(row.input) || lines[0].contains("run.DTA")) << lines[0].toStdString();
    auto after = Checksums(dir.path());
    for (const std::string& made : row.made) EXPECT_EQ(after.erase(made), 1u) << made;
    EXPECT_EQ(after, before);
  }
}

// A value of the command line is taken whole or not at all: a number only when the whole word
// is a finite number in its option's range, a format or an option name only as a whole word.
// Anything else is a wrong command line: exit 2, one line naming the option and the word, and
// nothing written; kolvar-cli and the program's switches alike.
TEST(ConversionScripts, WrongValuesAreRefusedWholeAndNothingIsWritten) {
  kvtest::TempDir dir;
  writeText(dir / "run.txt", 50);
  ASSERT_EQ(Start(KOLVAR_CLI, {"tcon", Path(dir / "run.txt"), "-first", "0", "-format", ".RMS"}).exitCode, 0);
  std::filesystem::rename(dir / "run.RMS", dir / "in.RMS");
  std::filesystem::rename(dir / "run.DTA", dir / "in.DTA");
  const char* rate = "is no number from 1e-06 to 1e+09";
  const struct Case {
    const char* command;
    const char* input;
    QStringList options;  // the last option of an odd count has no value
    const char* message;
  } cases[] = {
      {"tcon", "run.txt", {"-freq", "5l2"}, "Option -freq: \"5l2\" "},
      {"tcon", "run.txt", {"-freq", "abc"}, "Option -freq: \"abc\" "},
      {"tcon", "run.txt", {"-first", "0", "-freq"}, "Option -freq: no value given"},
      {"tcon", "run.txt", {"-format"}, "Option -format: no value given"},
      {"tcon", "run.txt", {"-head"}, "Option -head: no value given"},
      {"datkonv", "in.RMS", {"-format"}, "Option -format: no value given"},
      {"tcon", "run.txt", {"-freq", "inf"}, "Option -freq: \"inf\" "},
      {"tcon", "run.txt", {"-freq", "nan"}, "Option -freq: \"nan\" "},
      {"tcon", "run.txt", {"-freq", "1e-320"}, "Option -freq: \"1e-320\" "},
      {"tcon", "run.txt", {"-FREQ", "-5"}, "Option -FREQ: \"-5\" "},
      {"tcon", "run.txt", {"-first", "-5"}, "Option -first: \"-5\" is no number from 0 to 1"},
      {"tcon", "run.txt", {"-half", "1.5"}, "Option -half: \"1.5\" is no number from 0 to 1"},
      {"tcon", "run.txt", {"-format", ".RMSS"}, "Unknown output format: .RMSS"},
      {"tcon", "run.txt", {"-format", "x.rsp.rms"}, "Unknown output format: x.rsp.rms"},
      {"tcon", "run.txt", {"-firstly", "0"}, "Unknown option: -firstly"},
      {"datkonv", "in.RMS", {"-format", "x.rsp.rms"}, "Unknown output format: x.rsp.rms"},
      {"datkonv", "in.RMS", {"-format", ".RSPX"}, "Unknown output format: .RSPX"},
      {"datkonv", "in.RMS", {"-first", "5l2"}, "Option -first: \"5l2\" is no number from 0 to 1"},
      {"datkonv", "in.RMS", {"-formats", ".rsp"}, "Unknown option: -formats"},
  };
  const auto before = Checksums(dir.path());
  for (const Case& c : cases) {
    const QString file = Path(dir / c.input);
    QStringList cli{c.command, file}, program{file, QString("-") + c.command};
    cli << c.options;
    program << c.options;
    std::vector<std::pair<const char*, ProgramRun>> runs{{"kolvar-cli", Start(KOLVAR_CLI, cli, false, "en_US.UTF-8")}};
#ifdef KOLVAR_PROGRAM
    runs.emplace_back("kolvar", Start(KOLVAR_PROGRAM, program, false, "en_US.UTF-8"));
#endif
    for (const auto& [who, r] : runs) {
      const std::string what = std::string(who) + " " + cli.join(' ').toStdString();
      EXPECT_EQ(r.exitCode, 2) << what;
      const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
      ASSERT_EQ(lines.size(), 1) << what << ": " << r.err.toStdString();
      EXPECT_TRUE(lines[0].contains(QString::fromUtf8(c.message))) << what << ": " << lines[0].toStdString();
      if ((QString(c.message).startsWith("Option -freq") || QString(c.message).startsWith("Option -FREQ")) &&
          !QString(c.message).contains("no value"))
        EXPECT_TRUE(lines[0].contains(rate)) << lines[0].toStdString();
      EXPECT_EQ(Checksums(dir.path()), before) << what;
    }
  }
  // The words that are whole still convert, in any case.
  const ProgramRun good = Start(KOLVAR_CLI, {"tcon", Path(dir / "run.txt"), "-FIRST", "1", "-Freq", "2.5e2",
                                             "-format", ".drv", "-half", "0"});
  EXPECT_EQ(good.exitCode, 0) << good.err.toStdString();
  EXPECT_TRUE(std::filesystem::exists(dir / "run.drv"));
}

// A conversion that runs out of disk space leaves the folder as it held it: no half-written
// output, no side file (the text export's header, the measurement information), and an output
// of an earlier run keeps its bytes. The folder is a small tmpfs, which only root may mount.
TEST(ConversionScripts, AFullDiskLeavesTheFolderAsItWas) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root; not run as root";
  kvtest::TempDir dir;
  const std::filesystem::path disk = dir / "disk";
  std::filesystem::create_directories(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "a tmpfs could not be mounted here: " << std::strerror(errno);
  struct Unmount {
    std::filesystem::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{disk};
  std::string t = "Zeit Kraft Weg\n";
  for (int i = 0; i < 12000; ++i) t += std::to_string(i) + " " + std::to_string(i % 17) + " " + std::to_string(i % 5) + "\n";
  kvtest::writeBytes(disk / "run.txt", t);
  kvtest::writeBytes(disk / "run.INF", "Messung 1\r\nOrt: Prüfstand\r\n");
  const QString txt = Path(disk / "run.txt"), rsp = Path(disk / "run.RSP");
  ASSERT_EQ(Start(KOLVAR_CLI, {"tcon", txt, "-first", "0", "-freq", "100"}).exitCode, 0);
  // One output of an earlier run, with its information file beside it.
  ASSERT_EQ(Start(KOLVAR_CLI, {"datkonv", rsp, "-format", ".rms"}).exitCode, 0);
  ASSERT_TRUE(std::filesystem::exists(disk / "run_RSP.INF"));
  // The disk is filled up to 16 KiB.
  struct statvfs fs {};
  ASSERT_EQ(::statvfs(disk.c_str(), &fs), 0);
  const std::uint64_t free = static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
  ASSERT_GT(free, 16u << 10);
  kvtest::writeBytes(disk / "fill", std::string(free - (16u << 10), 'x'));
  const auto before = Checksums(disk);
  const std::vector<QStringList> runs = {
      {"datkonv", rsp, "-format", ".txt"},  // the export and its header .THE
      {"datkonv", rsp, "-format", ".rms"},  // over the earlier run's output
      {"tcon", txt, "-first", "0", "-format", ".rms"},
      {"tcon", txt, "-first", "0"},  // over run.RSP itself
  };
  // The message is in the run's language, the system's text of the cause included.
  for (const bool english : {true, false})
    for (const QStringList& args : runs) {
      const std::string what = args.join(' ').toStdString();
      const ProgramRun r = Start(KOLVAR_CLI, args, false, english ? "en_US.UTF-8" : "de_DE.UTF-8");
      EXPECT_EQ(r.exitCode, 1) << what;
      const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
      ASSERT_EQ(lines.size(), 1) << what << ": " << r.err.toStdString();
      EXPECT_TRUE(lines[0].contains(QString::fromUtf8(english ? ": file error 13: Disk full!"
                                                              : ": Dateifehler 13: Festplatte voll!")))
          << what << ": " << lines[0].toStdString();
      EXPECT_EQ(Checksums(disk), before) << what;
    }
}

// kolvar-cli run by an account that is not root (root may write any file): the caller itself,
// or "nobody" when the test runs as root. The exit status and stderr; -1 when it did not run.
ProgramRun StartAsUserNotRoot(const std::vector<std::string>& arguments, uid_t uid, gid_t gid,
                              const std::filesystem::path& home) {
  int err[2];
  if (::pipe(err) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(err[1], 2);
    ::close(err[0]);
    if (::getuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)) ::_exit(127);
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("KOLVAR_PROFILE", (home / "profile.ini").c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(KOLVAR_CLI)};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(KOLVAR_CLI, argv.data());
    ::_exit(127);
  }
  ::close(err[1]);
  ProgramRun r;
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(err[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
  ::close(err[0]);
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return r;
  r.exitCode = WEXITSTATUS(status);
  r.err = QString::fromStdString(text);
  return r;
}

// An output the user write-protected (0444) in a folder they may write is refused, not
// replaced: the conversion fails naming it, and both files of the earlier output keep their
// bytes. Root writes every file, so the conversion runs as an account that is not root.
TEST(ConversionScripts, AWriteProtectedOutputIsRefusedNotReplaced) {
  uid_t uid = ::getuid();
  gid_t gid = ::getgid();
  if (uid == 0) {
    const passwd* other = ::getpwnam("nobody");
    if (!other || other->pw_uid == 0) GTEST_SKIP() << "run as root and there is no account \"nobody\" to run as";
    uid = other->pw_uid;
    gid = other->pw_gid;
    // A checkout in a private folder (mktemp -d makes it 0700) keeps the other account from
    // starting the program at all, which would say nothing about the refusal.
    for (std::filesystem::path p = std::filesystem::path(KOLVAR_CLI).parent_path(); !p.empty() && p != p.root_path();
         p = p.parent_path()) {
      struct stat st {};
      if (::stat(p.c_str(), &st) == 0 && !(st.st_mode & S_IXOTH))
        GTEST_SKIP() << p << " is closed to \"nobody\", so the program cannot run as that account";
    }
  }
  kvtest::TempDir dir;
  const std::filesystem::path folder = dir / "data", home = dir / "home";
  std::filesystem::create_directories(folder);
  std::filesystem::create_directories(home);
  writeText(folder / "run.txt", 200);
  ASSERT_EQ(Start(KOLVAR_CLI, {"tcon", Path(folder / "run.txt"), "-first", "0", "-freq", "100"}).exitCode, 0);
  ASSERT_EQ(Start(KOLVAR_CLI, {"datkonv", Path(folder / "run.RSP"), "-format", ".rms"}).exitCode, 0);
  ASSERT_TRUE(std::filesystem::exists(folder / "run_RSP.DTA"));
  // The earlier output differs from what the run would write, so a replacement shows.
  kvtest::writeBytes(folder / "run_RSP.DTA", kvtest::readBytes(folder / "run_RSP.DTA") + "kept");
  for (const auto& p : {dir.path(), folder, home}) {
    ::chmod(p.c_str(), 0755);
    if (::chown(p.c_str(), uid, gid) != 0) FAIL() << "cannot hand " << p << " to the account";
  }
  for (const char* name : {"run.RSP", "run.txt", "run_RSP.RMS", "run_RSP.DTA"})
    if (::chown((folder / name).c_str(), uid, gid) != 0) FAIL() << "cannot hand " << name << " to the account";
  ::chmod((folder / "run_RSP.RMS").c_str(), 0444);
  ::chmod((folder / "run_RSP.DTA").c_str(), 0444);
  const auto before = Checksums(folder);

  const ProgramRun r = StartAsUserNotRoot({"datkonv", (folder / "run.RSP").string(), "-format", ".rms"}, uid, gid, home);
  EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
  const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 1) << r.err.toStdString();
  EXPECT_TRUE(lines[0].contains("run_RSP.")) << lines[0].toStdString();
  EXPECT_EQ(Checksums(folder), before);
}

}  // namespace
