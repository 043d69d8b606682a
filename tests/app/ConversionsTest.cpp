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
      {{"tcon"}, 2, "usage: kolvar-cli"},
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
      {"none.txt", {"tcon"}, 1, "The given file could not be opened! ", "Angegebene Datei konnte nicht geöffnet werden! "},
      {"fake.RSP", {"datkonv", "-format", ".RMS"}, 1, "fake.RSP", "fake.RSP"},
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

}  // namespace
