#include "core/filetools/CommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cmath>
#include <initializer_list>
#include <filesystem>
#include <memory>
#include <optional>

#include "core/dataio/File.h"
#include "core/dataio/InputFactory.h"
#include "core/filetools/DatKonv.h"
#include "core/filetools/TextConv.h"
#include "core/general/OptionValues.h"
#include "core/general/TextScanners.h"
#include "platform/Format.h"
#include "platform/OutOfMemory.h"
#include "platform/StringTable.h"
#include "platform/Text.h"
#include "platform/UserReport.h"

namespace {

bool containsWord(const std::string& lowerWord, std::string_view name) {
  return lowerWord.find(name) != std::string::npos;
}

// An option key names an option as a whole word, with or without its dash, in any case (the key
// comes in lower case): "-firstly" or "-frequency" name no option, and "-formats" is no
// "-format".
bool isOption(std::string_view lowerKey, std::string_view name) {
  if (!lowerKey.empty() && lowerKey[0] == '-') lowerKey.remove_prefix(1);
  return lowerKey == name;
}

// Whether an output format word is one of these extensions, whole and in any case: ".RMSS" or
// "x.rsp.rms" is none of them.
bool isExtension(std::string_view word, std::initializer_list<std::string_view> extensions) {
  for (std::string_view e : extensions)
    if (kv::iequals(word, e)) return true;
  return false;
}

// Whether a file name ends in this extension, whatever the case of either: "run.rsp.bak" is no
// RPC III file.
bool namesExtension(std::string_view text, std::string_view extension) {
  return kv::endsWith(kv::toLower(text), extension);
}

std::string withoutQuotes(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), '"'), s.end());
  return kv::trim(s);
}

// The file name in front of the switches, and the rest from the first switch on.
void splitName(const std::string& text, std::string& name, std::string& rest) {
  name.clear();
  rest.clear();
  if (text.empty() || text[0] == '-') {
    rest = text;
    return;
  }
  if (text[0] == '"') {
    const std::size_t closing = text.find('"', 1);
    if (closing == std::string::npos) {
      const std::size_t dash = text.find('-');
      if (dash != std::string::npos) rest = text.substr(dash);
      return;
    }
    name = withoutQuotes(text.substr(1, closing - 1));
    rest = text.substr(closing);
    const std::size_t dash = rest.find('-');
    if (dash != std::string::npos) rest.erase(0, dash);
    return;
  }
  const std::size_t dash = text.find('-');
  if (dash == std::string::npos) {
    rest = text;
    return;
  }
  name = withoutQuotes(text.substr(0, dash));
  rest = text.substr(dash);
}

// The next switch word; the rest keeps what follows it without leading blanks.
std::string takeWord(std::string& rest) {
  const std::size_t b = rest.find_first_not_of(' ');
  rest.erase(0, b == std::string::npos ? rest.size() : b);
  const std::size_t blank = rest.find(' ');
  std::string word = rest.substr(0, blank);
  rest.erase(0, blank == std::string::npos ? rest.size() : blank + 1);
  const std::size_t c = rest.find_first_not_of(' ');
  rest.erase(0, c == std::string::npos ? rest.size() : c);
  return word;
}

// A wrong command line: the option or value named in the text.
void showCommandLineError(const std::string& text) {
  kv::userReport().show(text, kv::LoadString(35401), kv::MsgIcon::Error);
}

// A file the command line names that is not there to read: the name and why.
std::string missingFileText(const std::string& name) {
  std::string cause;
  std::error_code ec;
  const std::filesystem::path path = FindFileIgnoringCase(name);
  if (name.empty() || !std::filesystem::exists(path, ec)) {
    cause = CFileException::CauseText(CFileException::fileNotFound);
  } else if (std::filesystem::is_directory(path, ec)) {
    cause = kv::LoadString(65834);
  } else {
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    const int error = errno;
    if (f) std::fclose(f);
    cause = CFileException::CauseText(f ? CFileException::genericException : CFileException::CauseFromErrno(error));
    if (cause.empty() && !f) cause = std::string("\n") + std::strerror(error);
  }
  return kv::LoadString(35590) + (name.empty() ? std::string() : " " + name) + cause;
}

void showFileError(const std::string& name) {
  kv::userReport().show(missingFileText(name), kv::LoadString(35401), kv::MsgIcon::Error);
}

// A file search as the desktop's: a name that differs only in case finds the file, as the
// data-file layer finds it when it opens it.
bool fileExists(const std::string& name) {
  std::error_code ec;
  return !name.empty() && std::filesystem::is_regular_file(FindFileIgnoringCase(name), ec);
}

// A numeric option's value, taken only when the whole word is a number from `lowest` to
// `highest` (a whole number where `whole`): "5l2", "abc", "inf", an empty value or a rate whose
// time step no file can hold is a wrong command line, said with the option as typed and the
// word, never a value made of the word's first characters.
std::optional<double> numberOption(const std::string& typedKey, const std::string& value, double lowest,
                                   double highest, bool whole) {
  if (const std::optional<double> v = OptionNumber(value, lowest, highest, whole)) return v;
  showCommandLineError(OptionNumberRefusal(typedKey, value, lowest, highest));
  return std::nullopt;
}

// The range of a sample rate: LURAN stores the time step as a 32-bit float, and a rate beyond
// these makes steps of no practical meaning.
constexpr double kLowestRate = 1e-6, kHighestRate = 1e9;

// Option words in pairs: a key and its value (the last key of an odd count gets an empty one).
// The key comes in lower case and as it was typed, for the messages.
template <typename Apply>
void forEachPair(const std::vector<std::string>& words, Apply apply) {
  for (std::size_t i = 0; i < words.size(); i += 2) {
    const std::string value = i + 1 < words.size() ? words[i + 1] : std::string();
    if (!apply(kv::toLower(words[i]), words[i], value)) return;
  }
}

// A command-line host that only listens: which switch the processing reaches first.
class ProbeHost final : public CCommandLineHost {
 public:
  bool FileExists(const std::string&) override { return false; }
  void OpenDocument(const std::string&) override {}
  void SendToActiveView(int, std::string&) override {}
  bool SendToMainFrame(int, std::string&) override {
    converts = true;
    return true;
  }
  void ShowHelp(unsigned) override {}
  void Report(const std::string&) override {}
  bool converts = false;
};

// The command line of a run without windows: the conversions run, everything else is told.
class BatchHost final : public CCommandLineHost {
 public:
  explicit BatchHost(kv::ProgressSink* progress) : m_progress(progress) {}
  bool FileExists(const std::string& name) override { return fileExists(name); }
  void OpenDocument(const std::string&) override {}
  void SendToActiveView(int, std::string& rest) override { rest.clear(); }
  bool SendToMainFrame(int message, std::string& text) override {
    exitStatus = message == kMsgTextConversion ? OnTextConversion(text, m_progress)
                                               : OnDataConversion(text, m_progress);
    return true;
  }
  void ShowHelp(unsigned) override {}
  void Report(const std::string& text) override { kv::userReport().show(text, "KOLVAR-Lab"); }
  int exitStatus = 1;

 private:
  kv::ProgressSink* m_progress;
};

}  // namespace

int ConvertFromCommandLine(std::string_view commandLine, kv::ProgressSink* progress) {
  BatchHost host(progress);
  ProcessCommandLine(commandLine, host);
  return host.exitStatus;
}

void ProcessCommandLine(std::string_view commandLine, CCommandLineHost& host) {
  const std::string text = kv::trim(commandLine);
  if (text.empty()) return;
  std::string name, rest;
  splitName(text, name, rest);
  while (!rest.empty()) {
    if (rest[0] != '-') return;
    const std::string typed = takeWord(rest);
    const std::string word = kv::toLower(typed);
    if (containsWord(word, "help")) {
      host.ShowHelp(kMainFrameHelpContext);
    } else if (containsWord(word, "time") || containsWord(word, "filt") || containsWord(word, "form")) {
      if (!host.FileExists(name)) {
        host.Report(missingFileText(name));
        return;
      }
      const int message = containsWord(word, "time") ? kMsgTimeRun
                          : containsWord(word, "filt") ? kMsgFilterRun
                                                       : kMsgFormulaRun;
      host.OpenDocument(name);
      host.SendToActiveView(message, rest);
    } else if (containsWord(word, "tcon")) {
      std::string message = name + " " + rest;
      if (host.SendToMainFrame(kMsgTextConversion, message)) return;
    } else if (containsWord(word, "datkonv")) {
      std::string message = "\"" + name + "\" " + rest;
      if (host.SendToMainFrame(kMsgDataConversion, message)) return;
    } else {
      host.Report(kv::LoadString(35591) + " " + typed);  // the switch named as it was typed
    }
  }
}

bool CommandLineConverts(std::string_view commandLine) {
  ProbeHost probe;
  ProcessCommandLine(commandLine, probe);
  return probe.converts;
}

std::string JoinArguments(const std::vector<std::string>& arguments) {
  std::string line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // The file name in front is quoted when it holds a dash as well (folders such as
    // "/tmp/run-3/"), since an unquoted name ends at its first dash.
    const bool fileName = i == 0 && !a.empty() && a[0] != '-';
    const bool quote = a.empty() || a.find(' ') != std::string::npos ||
                       (fileName && a.find('-') != std::string::npos);
    if (!line.empty()) line += ' ';
    line += quote ? "\"" + a + "\"" : a;
  }
  return line;
}

std::vector<std::string> SplitOptionWords(std::string text) {
  std::vector<std::string> words;
  for (std::string w = TakeFirstWord(text); !w.empty(); w = TakeFirstWord(text)) words.push_back(w);
  return words;
}

namespace {

int textConversion(const std::string& file, const std::vector<std::string>& options, kv::ProgressSink* progress) {
  int first = 1, formatCode = 300, half = 0;
  std::string extension = ".RSP", headFile;
  double rate = 1.0;
  if (!fileExists(file)) {
    showFileError(file);
    return 1;
  }
  int stop = 0;
  forEachPair(options, [&](const std::string& key, const std::string& typed, const std::string& value) {
    const auto number = [&](double lowest, double highest, bool whole) {
      const std::optional<double> v = numberOption(typed, value, lowest, highest, whole);
      if (!v) stop = 2;
      return v.value_or(0.0);
    };
    if (isOption(key, "first")) {
      first = static_cast<int>(number(0, 1, true));
    } else if ((isOption(key, "format") || isOption(key, "head")) && value.empty()) {
      showCommandLineError(OptionWithoutValue(typed));
      stop = 2;
    } else if (isOption(key, "format")) {
      if (isExtension(value, {".rsp", ".drv"})) {
        formatCode = 300;
        extension = value;
      } else if (isExtension(value, {".rms"})) {
        formatCode = 100;
        extension = value;
      } else {
        showCommandLineError(kv::format(kv::LoadString(39905).c_str(), value.c_str()));
        stop = 2;
      }
    } else if (isOption(key, "half")) {
      half = static_cast<int>(number(0, 1, true));
    } else if (isOption(key, "head")) {
      if (!fileExists(value)) {
        showFileError(value);
        stop = 1;
        return false;
      }
      headFile = value;
    } else if (isOption(key, "freq")) {
      rate = number(kLowestRate, kHighestRate, false);
    } else {
      // A misspelt option is a wrong command line, not a default: nothing is converted.
      showCommandLineError(kv::format(kv::LoadString(39903).c_str(), typed.c_str()));
      stop = 2;
    }
    return stop == 0;
  });
  if (stop) return stop;
  CTextConv conv;
  conv.SetProgressSink(progress);
  conv.AddInputFile(file);
  conv.SetNoTimeColumn(first);
  conv.SetSampleRate(rate);
  if (!headFile.empty()) conv.SetHeaderFile(headFile);
  // Every row of the text is written: the sample limit only cuts when a count is asked for.
  return conv.ConvertFiles(formatCode, 1, extension, 0, 0, half, 1) ? 0 : 1;
}

int dataConversion(const std::string& file, const std::vector<std::string>& options, kv::ProgressSink* progress) {
  if (!fileExists(file)) {
    showFileError(file);
    return 1;
  }
  bool timeColumn = false;
  // Without a "format" option the file is exported as text.
  std::string formatText = ".TXT";
  bool wrong = false;
  forEachPair(options, [&](const std::string& key, const std::string& typed, const std::string& value) {
    if (isOption(key, "first")) {
      const std::optional<double> v = numberOption(typed, value, 0, 1, true);
      wrong = !v;
      timeColumn = v.value_or(0.0) != 0.0;
    } else if (isOption(key, "format")) {
      if (value.empty()) {
        showCommandLineError(OptionWithoutValue(typed));
        wrong = true;
      }
      formatText = value;
    } else {
      showCommandLineError(kv::format(kv::LoadString(39903).c_str(), typed.c_str()));
      wrong = true;
    }
    return !wrong;
  });
  if (wrong) return 2;
  int target = 0;
  std::string headerExtension;
  if (isExtension(formatText, {".rsp", ".drv"})) {
    target = 300;
    headerExtension = ".RSP";
  } else if (isExtension(formatText, {".rms"})) {
    target = 100;
    headerExtension = ".RMS";
  } else if (isExtension(formatText, {".txt"})) {
    target = 400;
    headerExtension = ".THE";
  } else {
    showCommandLineError(kv::format(kv::LoadString(39905).c_str(), formatText.c_str()));
    return 2;
  }
  int source = 0;
  if (namesExtension(file, ".rsp") || namesExtension(file, ".drv")) source = 300;
  else if (namesExtension(file, ".rms")) source = 100;
  else {
    kv::userReport().show(kv::format(kv::LoadString(39904).c_str(), file.c_str()), kv::LoadString(35401),
                          kv::MsgIcon::Error);
    return 1;
  }
  const CFilename input(file);
  const CFilename output = input.GetDirectory(true) +
                           MakeOutputFileName(CFilename(headerExtension), source, target, file, "", 1, 1);
  if (target != 400) timeColumn = false;
  if (source == target) {
    kv::userReport().show(file + ": " + kv::LoadString(61251), kv::LoadString(35401), kv::MsgIcon::Error);
    return 1;
  }
  {
    // A file that does not read as its extension says ends the run with its name, not in
    // silence (the conversion only logs the files it skips).
    kv::CountingUserReport told(kv::userReport());
    bool read;
    std::unique_ptr<CInputfile> probe;
    {
      kv::ScopedUserReport scope(told);
      probe.reset(CreateInputFile(CFilename(FindFileIgnoringCase(input.ToPath()).string()), source));
      read = probe && probe->Open(CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary, true) &&
             probe->ReadHeader(0);
    }
    if (!read) {
      // The reader may have said why already; one line per failure.
      if (told.count() == 0)
        kv::userReport().show(file + kv::LoadString(35402), kv::LoadString(35401), kv::MsgIcon::Error);
      return 1;
    }
    probe->Close();
  }
  CDatKonv conv;
  conv.SetProgressSink(progress);
  conv.SetInputOutput(input, output, target, timeColumn);
  return conv.Convert(nullptr) == 1 ? 0 : 1;
}

}  // namespace

int RunTextConversion(const std::string& file, std::vector<std::string> options, kv::ProgressSink* progress) {
  return kv::withMemoryReported(file, 1, [&] { return textConversion(file, options, progress); });
}

int RunDataConversion(const std::string& file, std::vector<std::string> options, kv::ProgressSink* progress) {
  return kv::withMemoryReported(file, 1, [&] { return dataConversion(file, options, progress); });
}

int OnTextConversion(const std::string& text, kv::ProgressSink* progress) {
  std::string rest = text;
  const std::string name = TakeFirstWord(rest);
  return RunTextConversion(name, SplitOptionWords(rest), progress);
}

int OnDataConversion(const std::string& text, kv::ProgressSink* progress) {
  std::string name, rest;
  const std::string t = kv::trimLeft(text);
  if (!t.empty() && t[0] == '"') {
    const std::size_t closing = t.find('"', 1);
    name = t.substr(1, closing == std::string::npos ? std::string::npos : closing - 1);
    const std::size_t dash = closing == std::string::npos ? std::string::npos : t.find('-', closing);
    rest = dash == std::string::npos ? (closing == std::string::npos ? "" : t.substr(closing + 1)) : t.substr(dash);
  } else {
    const std::size_t dash = t.find('-');
    name = t.substr(0, dash);
    rest = dash == std::string::npos ? "" : t.substr(dash);
  }
  return RunDataConversion(withoutQuotes(name), SplitOptionWords(rest), progress);
}
