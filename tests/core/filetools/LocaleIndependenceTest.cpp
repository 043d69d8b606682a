// The files of a run do not depend on the process locale: the example project's batch, a
// spectrum, the two conversions and a formula run write the same bytes under de_DE.UTF-8 (a
// decimal comma) as under C. A desktop program gets its process locale from the environment,
// so every number that goes into or out of a file must keep its decimal point.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <locale>
#include <map>

#include "core/batch/BatchAnalysis.h"
#include "core/project/ProjektDoc.h"
#include "core/filetools/CommandLine.h"
#include "core/formula/FormulaFile.h"
#include "core/formula/Konvertierung.h"
#include "core/frequency/PowerSpectrum.h"
#include "core/general/Abort.h"
#include "platform/Clock.h"
#include "platform/Format.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Files = std::map<std::string, std::string>;

// The whole process in one locale while alive, the C library's and the C++ library's global.
class ProcessLocale {
 public:
  explicit ProcessLocale(const char* name) : m_cxx(std::locale()) {
    if (const char* old = std::setlocale(LC_ALL, nullptr)) m_c = old;
    m_ok = std::setlocale(LC_ALL, name) != nullptr;
    if (m_ok) {
      try {
        std::locale::global(std::locale(name));
      } catch (const std::exception&) {
        m_ok = false;
      }
    }
  }
  ~ProcessLocale() {
    std::setlocale(LC_ALL, m_c.c_str());
    std::locale::global(m_cxx);
  }
  bool ok() const { return m_ok; }

 private:
  std::string m_c = "C";
  std::locale m_cxx;
  bool m_ok = false;
};

Files everyFile(const fs::path& root) {
  Files files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = kvtest::readBytes(e.path());
  return files;
}

CInputfileinfo record(const std::string& name, int code, std::uint64_t samples, double rate) {
  CInputfileinfo r;
  r.FileName = name;
  r.FormatCode = code;
  r.StartSample = 1;
  r.EndSample = r.SampleCount = samples;
  r.SampleRate = rate;
  return r;
}

// Every run of the comparison in the folder `dir`; the files it leaves there.
Files runEverything(const fs::path& dir) {
  for (const auto& e : fs::directory_iterator(KOLVAR_EXAMPLES "/test-drive"))
    fs::copy_file(e.path(), dir / e.path().filename());
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  kv::NullProgressSink sink;

  // The example's batch: statistics, counting with damage, time at level.
  CProjektDoc doc;
  EXPECT_TRUE(doc.OnOpenDocument(CFilename((dir / "FAHRT.PRJ").string()), report));
  RunDataProcessing(doc, sink, report);
  EXPECT_EQ(doc.m_runAborted, 0);

  // A column text with a time column into RPC III, and a recording into RPC III and text.
  std::string text = "Zeit Kraft Weg\n";
  for (int s = 0; s < 400; ++s)
    text += kv::format("%.3f %.4f %.5f\n", s * 0.01, 12.5 * std::sin(0.07 * s), 0.25 - 0.001 * s);
  kvtest::writeBytes(dir / "run.txt", text);
  EXPECT_EQ(RunTextConversion((dir / "run.txt").string(), {"-first", "0", "-freq", "100", "-format", ".RSP"}), 0);
  EXPECT_EQ(RunDataConversion((dir / "FAHRT1.RMS").string(), {"-format", ".RSP"}), 0);
  EXPECT_EQ(RunDataConversion((dir / "FAHRT2.RMS").string(), {"-format", ".TXT", "-first", "1"}), 0);

  // The spectrum of the converted text: its rate comes back out of the RPC III header.
  PsdSettings settings;
  settings.window = "Hanning";
  settings.blockSize = 128;
  settings.overlap = 64;
  settings.writeTable = settings.writeCsv = true;
  PsdJob job;
  job.dataDirectory = CFilename(dir.string() + "/");
  job.files.push_back(record("run.RSP", 300, 400, 100.0));
  job.channels = {0, 1, 2};
  std::atomic<bool> cancel{false};
  CPsdRun psd(settings, job, cancel, nullptr, nullptr, &report);
  EXPECT_EQ(psd.ComputePsd(), 1);

  // A formula run with decimal constants, and its formula file.
  CKonvertierung k;
  k.DataDirectory = dir.string() + "/";
  k.InputChannelCount = 2;
  k.Batch = 1;
  k.Formulas = {"#1*0.5+1.25", "SIN(#2)*0.25"};
  for (int c = 1; c <= 2; ++c) {
    CFormulaChannelRow row;
    row.SourceChannel = std::to_string(c);
    row.Name = "F" + std::to_string(c);
    row.Unit = "kN";
    row.FullScale = 12.75;
    k.Channels.push_back(row);
  }
  k.FormulaFileName = "calc.FML";
  EXPECT_EQ(SaveFormulaFile(k), 1);
  k.Files = {doc.m_files.at(2)};
  CAbort abort(sink, report);
  k.ProcessFiles(&abort);
  EXPECT_FALSE(k.LastRun().Outputs.empty());
  // The one message is the conversion's into RPC III, which pads to whole frames, its numbers
  // with a decimal point in any locale.
  for (const std::string& t : report.texts())
    if (t.find("RPC III speichert ganze Rahmen") == std::string::npos || t.find("30.72 s") == std::string::npos)
      ADD_FAILURE() << "message: " << t;
  return everyFile(dir);
}

TEST(LocaleIndependence, GermanLocaleWritesTheSameBytesAsC) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  kv::ManualClock clock(1797413400);
  kv::setClock(&clock);
  // Both runs in the same folder, since the files name their own paths.
  kvtest::TempDir dir;
  const fs::path run = dir / "run";
  Files inC, inGerman;
  {
    ProcessLocale l("C");
    ASSERT_TRUE(l.ok());
    fs::create_directory(run);
    inC = runEverything(run);
    fs::remove_all(run);
  }
  {
    ProcessLocale l("de_DE.UTF-8");
    if (!l.ok()) {
      kv::setClock(nullptr);
      GTEST_SKIP() << "the locale de_DE.UTF-8 cannot be made on this machine (scripts/install-deps "
                      "generates it): the locale comparison did not run";
    }
    // Only a locale whose C library really writes a decimal comma shows anything.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5") << "de_DE.UTF-8 does not write a decimal comma here";
    fs::create_directory(run);
    inGerman = runEverything(run);
  }
  kv::setClock(nullptr);

  ASSERT_GT(inC.size(), 20u);
  for (const char* f : {"FAHRT1.STC", "FAHRT1.RAI", "FAHRT1.VW1", "FAHRT1.FV1", "FAHRT.FAT", "FAHRT.EFA",
                        "run.RSP", "FAHRT1_RMS.RSP", "run.PSD", "calc.FML"})
    EXPECT_TRUE(inC.count(f)) << f << " was not written";
  for (const auto& [name, bytes] : inC) {
    const auto other = inGerman.find(name);
    if (other == inGerman.end()) {
      ADD_FAILURE() << name << " is missing under de_DE.UTF-8";
      continue;
    }
    if (other->second == bytes) continue;
    std::size_t at = 0;
    while (at < bytes.size() && at < other->second.size() && bytes[at] == other->second[at]) ++at;
    const std::size_t from = at < 40 ? 0 : at - 40;
    ADD_FAILURE() << name << " differs from byte " << at << ":\n  C:     "
                  << bytes.substr(from, 80) << "\n  de_DE: " << other->second.substr(from, 80);
  }
  for (const auto& [name, bytes] : inGerman)
    if (!inC.count(name)) ADD_FAILURE() << name << " is written only under de_DE.UTF-8";
}

}  // namespace
