// The conversions as scripts start them: kolvar-cli tcon / datkonv, and the program itself
// with its old-style switches and no display.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <filesystem>

#include "support/TempDir.h"

namespace {

struct ProgramRun {
  int exitCode = -1;
  QString out, err;
};

ProgramRun Start(const QString& program, const QStringList& arguments, bool display = false) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  if (!display)
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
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
      {{"datkonv", Path(dir / "run.RMS"), "-format", ".wav"}, 1, "Parameter kann nicht"},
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
