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

// The usage and the help in the program's own language; the translation gives them in another.
constexpr const char* kUsage =
    "Aufruf: kolvar-cli damage CYCLES [--log LOGFILE]\n"
    "        kolvar-cli tcon TEXTFILE [-first N] [-format EXT] [-half N] [-head FILE] [-freq HZ]\n"
    "        kolvar-cli datkonv FILE [-format EXT] [-first N]\n"
    "        kolvar-cli --help\n";

constexpr const char* kHelp =
    "kolvar-cli: die Berechnungen von KOLVAR-Lab ohne Bildschirm.\n"
    "\n"
    "Aufruf: kolvar-cli damage CYCLES [--log LOGFILE]\n"
    "        kolvar-cli tcon TEXTFILE [-first N] [-format EXT] [-half N] [-head FILE] [-freq HZ]\n"
    "        kolvar-cli datkonv FILE [-format EXT] [-first N]\n"
    "        kolvar-cli --help\n"
    "\n"
    "damage CYCLES\n"
    "    Bewertet geschlossene Schwingspiele mit einer Klasseneinteilung und einer Wöhlerlinie.\n"
    "    Für jedes Schwingspiel gibt es die beiden Umkehrpunkte, ihre Klassenindizes und die\n"
    "    Teilschädigung aus, dann die Zahl der Schwingspiele und die Schadenssumme nach der\n"
    "    gewählten Miner-Regel.\n"
    "\n"
    "    CYCLES ist eine Textdatei (UTF-8) mit einem Eintrag je Zeile; leere Zeilen und Zeilen,\n"
    "    die mit '#' beginnen, werden übergangen. Ein Schwingspiel ist eine Zeile mit zwei\n"
    "    Zahlen, seinen Umkehrpunkten:\n"
    "        -120 250\n"
    "    Die anderen Zeilen setzen die Klasseneinteilung und die Wöhlerlinie, ein Name und ein\n"
    "    Wert:\n"
    "        classes N        Anzahl der Klassen\n"
    "        upper U          obere Grenze der Klassen\n"
    "        lower L          untere Grenze der Klassen\n"
    "        elim S_D         Dauerfestigkeit (Amplitude)\n"
    "        lc N_D           Schwingspielzahl bei der Dauerfestigkeit\n"
    "        k K              Neigung der Wöhlerlinie über der Dauerfestigkeit\n"
    "        ks KS            Neigung unter der Dauerfestigkeit\n"
    "        meanstress 0|1|2 Mittelspannungskorrektur der Dauerfestigkeit: 0 keine,\n"
    "                         1 bei konstanter Mittelspannung, 2 bei konstantem\n"
    "                         Spannungsverhältnis R\n"
    "        tanaten T        Mittelspannungsempfindlichkeit im Zug\n"
    "        tanacomp T       Mittelspannungsempfindlichkeit im Druck\n"
    "        elimproc P       kleinste korrigierte Dauerfestigkeit, in Prozent von elim\n"
    "        modk 0|1         1: die Wöhlerlinie dreht mit einer korrigierten Dauerfestigkeit\n"
    "        miner elementar|original|modifiziert\n"
    "                         Miner-Regel der Schadenssumme (vorgegeben: elementar)\n"
    "    Eine Zeile, die keines von beiden ist, ist ein Fehler mit ihrer Zeilennummer, ebenso\n"
    "    eine Datei ohne Schwingspiele. Ein Wert außerhalb seines Bereichs nennt die Einstellung:\n"
    "    elim, lc, k und ks sind positiv, elimproc liegt zwischen 0 und 100, jeder Wert ist\n"
    "    endlich.\n"
    "\n"
    "tcon TEXTFILE\n"
    "    Wandelt eine Textdatei aus Zahlenspalten (getrennt durch Leerzeichen, Tabulatoren,\n"
    "    Kommas oder Strichpunkte, nach beliebig vielen Kopfzeilen) in einen Zeitverlauf neben\n"
    "    ihr:\n"
    "        -first N      1 (vorgegeben): jede Spalte ist ein Kanal; 0: die erste Spalte ist\n"
    "                      die Zeit und entfällt\n"
    "        -format EXT   .RSP (vorgegeben) oder .DRV: RPC III; .RMS: LURAN\n"
    "        -freq HZ      Abtastrate von 1e-06 bis 1e+09 (vorgegeben 1.0)\n"
    "        -head FILE    Kanalnamen, Einheiten, Bereiche und Rate aus diesem Zeitverlauf\n"
    "        -half N       1: die RPC-III-Datei gibt einen halben Frame an\n"
    "\n"
    "datkonv FILE\n"
    "    Wandelt eine RPC-III-Datei (.RSP, .DRV) oder LURAN-Datei (.RMS) in ein anderes Format\n"
    "    neben ihr, nach ihr benannt (run.rsp ergibt run_rsp.RMS):\n"
    "        -format EXT   .RSP: RPC III; .RMS: LURAN; .TXT (vorgegeben): Textexport\n"
    "        -first N      1: der Textexport beginnt jede Zeile mit der Zeit\n"
    "    Optionsnamen und Formate sind ganze Wörter, in beliebiger Schreibweise (Optionsnamen\n"
    "    mit oder ohne Strich); N ist 0 oder 1. Ein Wert, dessen ganzes Wort keine Zahl in\n"
    "    seinem Bereich ist, ist eine falsche Befehlszeile.\n"
    "\n"
    "Optionen\n"
    "    --log LOGFILE    das Auswerteprotokoll auch in LOGFILE schreiben (neu angelegt)\n"
    "    --help           diesen Text ausgeben\n"
    "\n"
    "Rückgabewert: 0 erledigt, 1 die Eingabe oder das Protokoll war nicht zu lesen oder zu\n"
    "schreiben, oder eine Konvertierung schlug fehl oder wurde abgelehnt (der Grund auf\n"
    "stderr), 2 eine falsche Befehlszeile (eine unbekannte Option oder ein unbekanntes\n"
    "Ausgabeformat, auf stderr genannt). Keine Konvertierung überschreibt ihre Eingabe.\n"
    "Meldungen stehen je in einer Zeile, in der Sprache des Programms: die LanguageId, die\n"
    "das Desktop-Programm gespeichert hat, sonst die Locale (Deutsch für de_* und C).\n";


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

int usage() {
  std::fputs(translatedMessage(kUsage).c_str(), stderr);
  return 2;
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
  log.CloseLog("Schädigung");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  chooseLanguage(argv[0]);
  CliReport report;
  kv::setUserReport(&report);
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::fputs(translatedMessage(kHelp).c_str(), stdout);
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
