#pragma once
// The program's command line: a file name and switches that run an operation on that file at
// once (open it and start a run in its view, or convert it and end), and the options of the two
// conversions. Pure functions over a host, so that every rule runs without a window.
//
//   kolvar run.txt -tcon -freq 512 -head ref.rsp
//   kolvar "a b.rsp" -datkonv -format .rms
//
// Switch words and option keys are matched without regard to case wherever they stand in the
// word ("-TCON", "tcon"); file names and values keep the case they were typed in.
#include <string>
#include <string_view>
#include <vector>

namespace kv {
class ProgressSink;
}

// The private messages by which the switches reach their receivers.
enum CommandLineMessage {
  kMsgTimeRun = 0x510,         // "time": the active view of the file just opened
  kMsgFilterRun = 0x511,       // "filt"
  kMsgFormulaRun = 0x512,      // "form"
  kMsgTextConversion = 0x513,  // "tcon": the main frame; text "name rest"
  kMsgDataConversion = 0x514,  // "datkonv": the main frame; text "\"name\" rest"
};

// The help context of the main frame, handed to the help viewer by "help".
inline constexpr unsigned kMainFrameHelpContext = 0x20001;

// What the command line needs of the program around it.
class CCommandLineHost {
 public:
  virtual ~CCommandLineHost() = default;
  virtual bool FileExists(const std::string& name) = 0;
  // Opens the file as a document; the next SendToActiveView goes to its view.
  virtual void OpenDocument(const std::string& name) = 0;
  // The receiver may read and change the text (it may consume the words that follow).
  virtual void SendToActiveView(int message, std::string& rest) = 0;
  // True when the receiver has ended the program (the conversions do), which ends the loop.
  virtual bool SendToMainFrame(int message, std::string& text) = 0;
  virtual void ShowHelp(unsigned context) = 0;
  // A plain message box with the application name as caption.
  virtual void Report(const std::string& text) = 0;
};

// Splits the command line into a file name and the switches and hands each switch on.
void ProcessCommandLine(std::string_view commandLine, CCommandLineHost& host);

// Whether the command line names a conversion switch, so that the program converts and ends
// without opening its windows.
bool CommandLineConverts(std::string_view commandLine);

// Runs a command line that converts, without any window: names are looked up in the file
// system, messages go to kv::userReport(), a switch that needs a window is reported. Returns
// the exit status of the conversion (1 when none ran).
int ConvertFromCommandLine(std::string_view commandLine, kv::ProgressSink* progress = nullptr);

// The arguments of a program joined into one command line as a desktop passes it: an argument
// holding a blank, and a leading file name holding a dash, are put in double quotes.
std::string JoinArguments(const std::vector<std::string>& arguments);

// ---- The two conversions -------------------------------------------------------------------------

// The text conversion of `file` with the option words (key, value, key, value...); messages go
// to kv::userReport(). Returns the exit status: 0 converted, 1 failed, cancelled or refused (an
// output that would replace an input), 2 an unknown option or output format.
int RunTextConversion(const std::string& file, std::vector<std::string> options,
                      kv::ProgressSink* progress = nullptr);
// The data conversion of `file` with the option words. Returns the exit status as above.
int RunDataConversion(const std::string& file, std::vector<std::string> options,
                      kv::ProgressSink* progress = nullptr);

// The main frame's handlers of the two messages: the text as the command line sends it.
int OnTextConversion(const std::string& text, kv::ProgressSink* progress = nullptr);
int OnDataConversion(const std::string& text, kv::ProgressSink* progress = nullptr);

// Option words of a text: blank-separated, as the command line gives them.
std::vector<std::string> SplitOptionWords(std::string text);
