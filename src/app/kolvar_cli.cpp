// kolvar-cli: the program's computations from the command line, without a display.
//
//   kolvar-cli damage CYCLES [--log LOGFILE]
//
// CYCLES is a text file: lines "classes N", "upper U", "lower L", "k K", "ks KS", "elim S_D",
// "lc N_D", "meanstress 0|1|2", "tanaten T", "tanacomp T", "modk 0|1", "miner elementar|original|
// modifiziert" set the class scheme and the S-N curve; every other line holds the two turning
// points of one closed cycle ("from to"). For each cycle the program prints the two class
// indices and the partial damage, then the damage sum by the chosen Miner rule, and writes the
// analysis log.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/general/Damage.h"
#include "core/general/KOLVARException.h"
#include "core/general/MainClassInfo.h"
#include "core/general/ReportFile.h"
#include "platform/Format.h"
#include "platform/Text.h"
#include "platform/TextFile.h"
#include "platform/UserReport.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: kolvar-cli damage CYCLES [--log LOGFILE]\n");
  return 2;
}

int runDamage(const std::string& cyclesPath, const std::string& logPath) {
  std::vector<std::string> lines;
  if (!kv::readTextLines(cyclesPath, lines, kv::TextEncoding::Utf8)) {
    kv::userReport().show(cyclesPath + kv::format("%s", ": konnte Datei nicht öffnen !!"),
                          "Fehler! ", kv::MsgIcon::Error);
    return 1;
  }
  CMainClassInfo classes;
  CMainDamageParams sn(nullptr);
  std::uint16_t miner = MINER_ELEMENTARY;
  std::vector<std::pair<double, double>> cycles;
  for (const std::string& raw : lines) {
    std::string line = kv::trim(raw);
    if (line.empty() || line[0] == '#') continue;
    auto words = kv::splitTokens(line, " \t");
    if (words.size() < 2) continue;
    const std::string key = kv::toLower(words[0]);
    const double v = kv::parseDouble(words[1]);
    if (key == "classes") classes.ClassCount = static_cast<int>(v);
    else if (key == "upper") classes.Upper = v;
    else if (key == "lower") classes.Lower = v;
    else if (key == "k") sn.k = v;
    else if (key == "ks") sn.ks = v;
    else if (key == "elim") sn.ELim = v;
    else if (key == "lc") sn.LC = v;
    else if (key == "meanstress") sn.MeanStress = static_cast<std::int16_t>(v);
    else if (key == "tanaten") sn.TanaTen = v;
    else if (key == "tanacomp") sn.TanaComp = v;
    else if (key == "elimproc") sn.ELimProc = v;
    else if (key == "modk") sn.ModK = static_cast<std::int16_t>(v);
    else if (key == "miner") {
      const std::string rule = kv::toLower(words[1]);
      miner = rule == "original" ? MINER_ORIGINAL
              : rule == "modifiziert" ? MINER_MODIFIED
                                      : MINER_ELEMENTARY;
    } else cycles.emplace_back(kv::parseDouble(words[0]), v);
  }

  CReportFile log;
  log.OpenLog(CFilename(logPath), logPath.empty() ? 0 : 1);
  log.StartTimer();
  log.WriteLogLine("Schädigung aus Schwingspielen", cyclesPath, logPath);
  const double width = classes.ComputeClassWidth();
  const std::vector<CMainDamageParams> params{sn};
  const auto n = static_cast<std::uint16_t>(classes.ClassCount);
  double sum = 0.0;
  std::printf("%-14s %-14s %5s %5s %s\n", "from", "to", "i", "j", "damage");
  for (auto [a, b] : cycles) {
    const auto i = GetClassIndex(&log, n, classes.Upper, classes.Lower, width, a);
    const auto j = GetClassIndex(&log, n, classes.Upper, classes.Lower, width, b);
    const double d = CalcCycleDamage(a, b, 1, miner, params);
    sum += d;
    std::printf("%s\n", kv::format("%-14g %-14g %5u %5u %E", a, b, i, j, d).c_str());
  }
  std::printf("%s\n", kv::format("Miner %s: %zu cycles, damage sum %E", MinerRuleName(miner),
                                 cycles.size(), sum)
                          .c_str());
  log.WriteText(kv::format("Damage sum (Miner %s): %E\n", MinerRuleName(miner), sum));
  log.WriteAnalysisTime(0);
  log.CloseLog("Schädigung");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return usage();
  std::string command = argv[1];
  std::string input = argv[2];
  std::string logPath;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--log") == 0 && i + 1 < argc) logPath = argv[++i];
    else return usage();
  }
  try {
    if (command == "damage") return runDamage(input, logPath);
  } catch (const std::exception& e) {
    ReportCaughtException("kolvar-cli", 1, e);
    return 1;
  }
  return usage();
}
