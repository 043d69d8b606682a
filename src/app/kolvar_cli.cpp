// kolvar-cli: the program's computations from the command line, without a display.
//
//   kolvar-cli damage CYCLES [--log LOGFILE]
//   kolvar-cli tcon TEXTFILE [-first N] [-format EXT] [-half N] [-head FILE] [-freq HZ]
//   kolvar-cli datkonv FILE [-format EXT] [-first N]
//   kolvar-cli --help
//
// The help text below says what each subcommand reads and prints. Every failure is one line
// on stderr and exit status 1; a wrong command line names what is wrong, prints the usage and
// exits with 2.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "core/filetools/CommandLine.h"
#include "core/general/Damage.h"
#include "core/general/DamageCycles.h"
#include "core/general/KOLVARException.h"
#include "core/general/MainClassInfo.h"
#include "core/general/ReportFile.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/TextFile.h"
#include "platform/UserReport.h"

#ifdef KOLVAR_CLI_TRANSLATIONS
#include <QByteArray>
#include <QString>
#include <QTranslator>
#endif

namespace {

constexpr const char* kUsage =
    "usage: kolvar-cli damage CYCLES [--log LOGFILE]\n"
    "       kolvar-cli tcon TEXTFILE [-first N] [-format EXT] [-half N] [-head FILE] [-freq HZ]\n"
    "       kolvar-cli datkonv FILE [-format EXT] [-first N]\n"
    "       kolvar-cli --help\n";

constexpr const char* kHelp =
    "kolvar-cli: KOLVAR-Lab's computations without a display.\n"
    "\n"
    "usage: kolvar-cli damage CYCLES [--log LOGFILE]\n"
    "       kolvar-cli tcon TEXTFILE [-first N] [-format EXT] [-half N] [-head FILE] [-freq HZ]\n"
    "       kolvar-cli datkonv FILE [-format EXT] [-first N]\n"
    "       kolvar-cli --help\n"
    "\n"
    "damage CYCLES\n"
    "    Evaluates closed load cycles with a class scheme and an S-N curve. For each cycle it\n"
    "    prints the two turning points, their class indices and the cycle's partial damage,\n"
    "    then the number of cycles and the damage sum by the chosen Miner rule.\n"
    "\n"
    "    CYCLES is a text file (UTF-8), one entry a line; empty lines and lines starting with\n"
    "    '#' are skipped. A cycle is a line of two numbers, its turning points:\n"
    "        -120 250\n"
    "    The other lines set the class scheme and the S-N curve, a name and a value:\n"
    "        classes N        number of classes\n"
    "        upper U          upper limit of the classes\n"
    "        lower L          lower limit of the classes\n"
    "        elim S_D         endurance limit (amplitude)\n"
    "        lc N_D           cycles at the endurance limit\n"
    "        k K              slope of the S-N curve above the endurance limit\n"
    "        ks KS            slope below the endurance limit\n"
    "        meanstress 0|1|2 mean-stress correction of the endurance limit: 0 none,\n"
    "                         1 at constant mean stress, 2 at constant stress ratio R\n"
    "        tanaten T        mean-stress sensitivity under tension\n"
    "        tanacomp T       mean-stress sensitivity under compression\n"
    "        elimproc P       lowest corrected endurance limit, percent of elim\n"
    "        modk 0|1         1: the S-N line turns with a corrected endurance limit\n"
    "        miner elementar|original|modifiziert\n"
    "                         Miner rule of the damage sum (default elementar)\n"
    "    A line that is neither is an error with its line number, and so is a file without\n"
    "    cycles. A value outside its setting's range names the setting: elim, lc, k and ks\n"
    "    are positive, elimproc lies from 0 to 100, every value is finite.\n"
    "\n"
    "tcon TEXTFILE\n"
    "    Converts a text file of number columns (separated by blanks, tabs, commas or\n"
    "    semicolons, after any number of header lines) into a time history beside it:\n"
    "        -first N      1 (default): every column is a channel; 0: the first column is\n"
    "                      time and is dropped\n"
    "        -format EXT   .RSP (default) or .DRV: RPC III; .RMS: LURAN\n"
    "        -freq HZ      sample rate from 1e-06 to 1e+09 (default 1.0)\n"
    "        -head FILE    take channel names, units, ranges and rate from this time history\n"
    "        -half N       1: the RPC III file declares one half frame\n"
    "\n"
    "datkonv FILE\n"
    "    Converts an RPC III (.RSP, .DRV) or LURAN (.RMS) file into another format beside it,\n"
    "    named after it (run.rsp gives run_rsp.RMS):\n"
    "        -format EXT   .RSP: RPC III; .RMS: LURAN; .TXT (default): text export\n"
    "        -first N      1: the text export starts each row with the time\n"
    "    Option names and formats are whole words, matched in any case (option names with or\n"
    "    without the dash); N is 0 or 1. A value whose whole word is no number in its range\n"
    "    is a wrong command line.\n"
    "\n"
    "options\n"
    "    --log LOGFILE    also write the analysis log to LOGFILE (created anew)\n"
    "    --help           print this text\n"
    "\n"
    "Exit status: 0 done, 1 the input or the log could not be read or written, or a\n"
    "conversion failed or was refused (the reason on stderr), 2 a wrong command line\n"
    "(an unknown option or output format, named on stderr). No conversion writes over\n"
    "its input. Messages are one line each, in the program's language: the LanguageId\n"
    "the desktop program stored, else the locale (German for de_* and C).\n";

int usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

// A message as one line: the line breaks of a message box become blanks.
std::string oneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return kv::trim(text);
}

// One line on stderr, exit status 1.
int fail(const std::string& text) {
  std::fprintf(stderr, "kolvar-cli: %s\n", oneLine(text).c_str());
  return 1;
}

// A numbered text with the values put in.
std::string text(int id, const std::string& value = {}) {
  return kv::format(kv::LoadString(id).c_str(), value.c_str());
}

#ifdef KOLVAR_CLI_TRANSLATIONS
// The English translation when the program speaks English; it lives as long as the texts it gave.
QTranslator* g_translator = nullptr;
#endif

// A message with a fixed text (one without values put in) has its translation by text, as in
// the desktop program's message boxes; numbered texts came translated already.
std::string translatedMessage(const std::string& text) {
#ifdef KOLVAR_CLI_TRANSLATIONS
  if (g_translator) {
    const QString t = g_translator->translate("kolvar", text.c_str());
    if (!t.isEmpty()) return t.toStdString();
  }
#endif
  return text;
}

// The conversions' messages: one line each on stderr, after the program's name; a question
// takes its default answer, as nobody is there to answer it.
class CliReport final : public kv::UserReport {
 public:
  kv::MsgAnswer ask(const kv::MessageRequest& request) override {
    fail(translatedMessage(request.text));
    return request.defaultAnswer;
  }
};

// The language of the messages: the stored choice of the desktop program ("LanguageId" in the
// profile), else the locale of the environment, German for a German locale and for C/POSIX
// as the desktop program decides. English takes its texts from the translation beside the
// program, which the desktop program reads too.
void chooseLanguage(const char* programPath) {
  bool english;
  const std::int64_t stored = kv::Profile::user().getInt("", "LanguageId", 0) & 0xFFFF;
  if (stored != 0) {
    english = (stored & 0x3FF) != 0x07;
  } else {
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
      if (const char* v = std::getenv(name); v && *v) {
        locale = v;
        break;
      }
    english = !(locale.empty() || locale == "C" || locale == "POSIX" || kv::toLower(locale).rfind("de", 0) == 0 ||
                kv::toLower(locale).rfind("c.", 0) == 0);
  }
#ifdef KOLVAR_CLI_TRANSLATIONS
  if (!english) return;
  static QTranslator translator;  // lives as long as the texts it gave
  const std::filesystem::path qm = std::filesystem::path(programPath).parent_path() / "kolvarENU.qm";
  if (!translator.load(QString::fromStdString(qm.string()))) return;
  g_translator = &translator;
  kv::ForEachBuiltinString([](int id, const char* builtin) {
    const QString t = translator.translate("strings", builtin, QByteArray::number(id).constData());
    if (!t.isEmpty()) kv::SetStringOverride(id, t.toStdString());
  });
#else
  (void)english;
  (void)programPath;
#endif
}

int runDamage(const std::string& cyclesPath, const std::string& logPath) {
  std::vector<std::string> lines;
  if (!kv::readTextLines(cyclesPath, lines, kv::TextEncoding::Utf8))
    return fail(text(39910, cyclesPath));
  DamageCyclesInput in;
  if (auto error = ReadDamageCycles(cyclesPath, lines, in)) return fail(*error);
  if (in.cycles.empty()) return fail(text(39918, cyclesPath));

  CReportFile log;
  log.OpenLog(CFilename(logPath), logPath.empty() ? 0 : 1);
  if (!logPath.empty() && !log.IsOpen()) return fail(text(39919, logPath));
  log.StartTimer();
  log.WriteLogLine("Schädigung aus Schwingspielen", cyclesPath, logPath);
  const double width = in.classes.ComputeClassWidth();
  const std::vector<CMainDamageParams> params{in.sn};
  const auto n = static_cast<std::uint16_t>(in.classes.ClassCount);
  double sum = 0.0;
  std::printf("%-14s %-14s %5s %5s %s\n", "from", "to", "i", "j", "damage");
  for (auto [a, b] : in.cycles) {
    const auto i = GetClassIndex(&log, n, in.classes.Upper, in.classes.Lower, width, a);
    const auto j = GetClassIndex(&log, n, in.classes.Upper, in.classes.Lower, width, b);
    const double d = CalcCycleDamage(a, b, 1, in.miner, params);
    sum += d;
    std::printf("%s\n", kv::format("%-14g %-14g %5u %5u %E", a, b, i, j, d).c_str());
  }
  std::printf("%s\n", kv::format("Miner %s: %zu cycles, damage sum %E", MinerRuleName(in.miner),
                                 in.cycles.size(), sum)
                          .c_str());
  log.WriteText(kv::format("Damage sum (Miner %s): %E\n", MinerRuleName(in.miner), sum));
  log.WriteAnalysisTime(0);
  // A log that did not reach the disk whole (a full disk) is a failure, named: the file of that
  // name still holds whatever it held before.
  if (!log.CloseLog("Schädigung")) return fail(text(39919, logPath));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  chooseLanguage(argv[0]);
  CliReport report;
  kv::setUserReport(&report);
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(kHelp, stdout);
      return 0;
    }
  if (argc < 3) return usage();
  const std::string command = argv[1];
  const std::string input = argv[2];
  if (command == "tcon" || command == "datkonv") {
    const std::vector<std::string> options(argv + 3, argv + argc);
    try {
      return command == "tcon" ? RunTextConversion(input, options) : RunDataConversion(input, options);
    } catch (const std::exception& e) {
      return fail(e.what());
    }
  }
  if (command != "damage") {
    std::fprintf(stderr, "kolvar-cli: %s\n", text(39903, command).c_str());
    return usage();
  }
  std::string logPath;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--log") == 0) {
      if (i + 1 >= argc) return usage();
      logPath = argv[++i];
    } else {
      std::fprintf(stderr, "kolvar-cli: %s\n", text(39903, argv[i]).c_str());
      return usage();
    }
  }
  try {
    return runDamage(input, logPath);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
}
