// kolvar-cli as a user runs it: its help, its exit codes and its messages.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <filesystem>

#include "support/TempDir.h"

namespace {

// Starts the built kolvar-cli as a child process for each check and compares its exit code,
// standard output and standard error with what is expected. Cli does every launch and hands back a
// CliRun, so the tests share no state and can run in any order. They expect 0 for success, 1 for
// input that cannot be used or a log that cannot be written, and 2 for a wrong command line. Input
// files other than the example cycles are made in a temporary folder of the test's own.
struct CliRun {
  // Stays -1 for a process that crashed, a value no test expects, so a crash cannot pass for an
  // ordinary exit.
  int exitCode = -1;
  QString out, err;
};

// kolvar-cli in English (the messages these tests read) or in the given locale, with a profile
// of its own.
CliRun Cli(const QStringList& arguments, const char* locale = "en_US.UTF-8") {
  // Declared before the process, so it is destroyed after it and the profile's folder outlives the
  // program that uses it.
  kvtest::TempDir home;
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // LC_ALL outranks LANG and the other LC_ variables, so the locale of the shell that runs the
  // tests does not decide the language. insert replaces an inherited value.
  env.insert("LC_ALL", locale);
  env.insert("KOLVAR_PROFILE", QString::fromStdString((home / "profile.ini").string()));
  p.setProcessEnvironment(env);
  p.start(KOLVAR_CLI, arguments);
  // False when the program does not start or is not done within ten seconds. The failure is
  // recorded in the calling test, which still goes on with whatever output has come.
  EXPECT_TRUE(p.waitForFinished(10000));
  CliRun r;
  // exitCode() means something only after a normal exit.
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  // The German texts hold umlauts, so the bytes must be decoded as UTF-8 for the comparisons to
  // match.
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

QString CliPath(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

TEST(KolvarCli, HelpTellsTheSubcommandItsInputAndOptionsOnStdout) {
  // Help that was asked for is a success and goes to standard output; the usage after a wrong
  // command line goes to standard error with exit code 2.
  const CliRun r = Cli({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(r.err.isEmpty());
  for (const char* part : {"damage CYCLES", "two numbers", "classes N", "elim S_D",
                           "miner elementar|original|modifiziert", "--log LOGFILE", "Exit status"})
    EXPECT_TRUE(r.out.contains(part)) << part;
}

// The help and the usage speak the program's language: German for a German locale.
TEST(KolvarCli, HelpAndUsageSpeakTheProgramsLanguage) {
  const CliRun german = Cli({"--help"}, "de_AT.UTF-8");
  EXPECT_EQ(german.exitCode, 0);
  for (const char* part : {"Aufruf: kolvar-cli damage CYCLES", "Wöhlerlinie", "Rückgabewert"})
    EXPECT_TRUE(german.out.contains(part)) << part;
  EXPECT_FALSE(german.out.contains("Exit status"));
  // damage without its CYCLES file is a wrong command line, so this covers the translated usage on
  // standard error as well.
  EXPECT_TRUE(Cli({"damage"}, "de_AT.UTF-8").err.contains("Aufruf: kolvar-cli"));
  const CliRun english = Cli({"--help"});
  EXPECT_FALSE(english.out.contains("Wöhlerlinie"));
  EXPECT_TRUE(english.out.contains("usage: kolvar-cli damage CYCLES"));
}

TEST(KolvarCli, ExampleCyclesGiveDamagesAndTheLog) {
  kvtest::TempDir dir;
  const CliRun r = Cli({"damage", KOLVAR_EXAMPLES "/cycles.txt", "--log", CliPath(dir / "example.LOG")});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  // Without SkipEmptyParts the newline at the end of the output would add an empty last part and
  // the count below would be off by one.
  const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
  // Fatal on a mismatch, because the next lines index into the list.
  ASSERT_EQ(lines.size(), 12);  // heading, ten cycles, the sum
  // simplified() folds runs of blanks into one, so the column widths may change without breaking
  // this.
  EXPECT_EQ(lines.front().simplified(), "from to i j damage");
  EXPECT_TRUE(lines[1].startsWith("-120")) << lines[1].toStdString();
  EXPECT_TRUE(lines.back().startsWith("Miner Elementar: 10 cycles, damage sum "));
  EXPECT_GT(std::filesystem::file_size(dir / "example.LOG"), 0u);
}

TEST(KolvarCli, BadInputIsAnErrorThatSaysWhere) {
  kvtest::TempDir dir;
  // An input file, its whole text and a piece the error message must hold.
  struct Case {
    const char* name;
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"word.txt", "classes 8\nupper 1\nlower -1\nfoo 3\n0.1 0.5\n", "word.txt:4: unknown name"},
      {"half.txt", "classes 8\nupper 1\nlower -1\n0.1 abc\n", "half.txt:4: the second turning point"},
      {"three.txt", "classes 8\nupper 1\nlower -1\n# note\n\n0.1 0.2 0.3\n", "three.txt:6: expected a cycle"},
      {"rule.txt", "miner strange\n0.1 0.2\n", "rule.txt:1: the Miner rule"},
      {"value.txt", "classes many\n0.1 0.2\n", "value.txt:1: the value is not a number"},
      // Whole-number settings out of their range, or not whole, are refused, never truncated.
      {"classes.txt", "classes 70000\n0.1 0.2\n", "classes.txt:1: the value must be a whole number from 1 to 65535"},
      {"fraction.txt", "classes 8.5\n0.1 0.2\n", "fraction.txt:1: the value must be a whole number from 1 to 65535"},
      {"mean.txt", "meanstress 40000\n0.1 0.2\n", "mean.txt:1: the value must be a whole number from 0 to 2"},
      {"modk.txt", "modk -1\n0.1 0.2\n", "modk.txt:1: the value must be a whole number from 0 to 1"},
      // The S-N curve and the other settings are checked where they are read, each named.
      {"elim.txt", "elim 0\n0.1 0.2\n", "elim.txt:1: elim must be a positive finite number"},
      {"lc.txt", "lc -1e6\n0.1 0.2\n", "lc.txt:1: lc must be a positive finite number"},
      {"k.txt", "k inf\n0.1 0.2\n", "k.txt:1: k must be a positive finite number"},
      {"ks.txt", "ks nan\n0.1 0.2\n", "ks.txt:1: ks must be a positive finite number"},
      {"proc.txt", "elimproc 120\n0.1 0.2\n", "proc.txt:1: elimproc must lie between 0 and 100"},
      {"tana.txt", "tanaten -inf\n0.1 0.2\n", "tana.txt:1: tanaten must be a finite number"},
      {"upper.txt", "upper inf\n0.1 0.2\n", "upper.txt:1: upper must be a finite number"},
      {"point.txt", "classes 8\nupper 1\nlower -1\n0.1 inf\n", "point.txt:4: a turning point is not a finite number"},
      {"empty.txt", "", "empty.txt: no cycles"},
      {"settings.txt", "classes 8\nupper 1\nlower -1\n", "settings.txt: no cycles"},
  };
  for (const Case& c : cases) {
    std::FILE* f = std::fopen((dir / c.name).c_str(), "wb");
    std::fputs(c.text, f);
    // Closed before the program starts, since until then the text may still sit in the stream's
    // buffer and the program would read an empty file.
    std::fclose(f);
    const CliRun r = Cli({"damage", CliPath(dir / c.name)});
    EXPECT_EQ(r.exitCode, 1) << c.name;
    EXPECT_TRUE(r.err.contains(c.message)) << c.name << ": " << r.err.toStdString();
    // Nothing that looks like a result.
    EXPECT_FALSE(r.out.contains("damage sum")) << c.name;
  }
  // This file was never written. It gives 1 like bad content, not the 2 of a wrong command line.
  const CliRun missing = Cli({"damage", CliPath(dir / "none.txt")});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_TRUE(missing.err.contains("none.txt: cannot read the file"));
}

TEST(KolvarCli, UnwritableLogAndWrongCommandLines) {
  kvtest::TempDir dir;
  // The folder "no" does not exist, so the log cannot be created there.
  const CliRun log = Cli({"damage", KOLVAR_EXAMPLES "/cycles.txt", "--log", CliPath(dir / "no" / "x.LOG")});
  EXPECT_EQ(log.exitCode, 1);
  EXPECT_TRUE(log.err.contains("cannot write the log")) << log.err.toStdString();
  // No damages are printed when the log fails, so a caller does not take them for a complete run.
  EXPECT_TRUE(log.out.isEmpty());
  // In turn: no subcommand, damage without its file, an unknown subcommand, and --log without a
  // file name.
  for (const QStringList& args : {QStringList{}, QStringList{"damage"},
                                  QStringList{"count", KOLVAR_EXAMPLES "/cycles.txt"},
                                  QStringList{"damage", KOLVAR_EXAMPLES "/cycles.txt", "--log"}}) {
    const CliRun r = Cli(args);
    EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains("usage: kolvar-cli")) << args.join(' ').toStdString();
    // A subcommand that does not exist is named before the usage.
    if (args.size() > 1 && args[0] == "count") EXPECT_TRUE(r.err.startsWith("kolvar-cli: Unknown option: count\n"));
  }
}

}  // namespace
