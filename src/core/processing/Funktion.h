#pragma once
// CFunktion: the function generator. It writes a new time history from nothing: N channels,
// each a periodic signal (sine, triangle, rectangle, rising or falling saw-tooth) of its own
// amplitude, offset, phase and frequency, the frequency constant or swept linearly or
// logarithmically over the file, as a LURAN file, an RPC III drive or an RPC III response
// file. The channel set-up is kept in function definition files (".FUN"): one fixed-column
// line per channel followed by its definition text, a ";"-separated list of its parameters.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/general/Filename.h"

class CAbort;
namespace kv {
class UserReport;
}

// One channel of the generator.
struct CFunktioninfo {
  enum Kind { Sine = 0, Triangle, Rectangle, SawRising, SawFalling };
  enum Sweep { NoSweep = 0, Linear, Logarithmic };

  std::string number;
  std::string name;
  std::string unit = "Volt";
  double range = 11.0;
  int kind = Sine;
  double amplitude = 10.0;
  double offset = 0.0;
  double phase = 0.0;  // degrees
  double start = 1.0;  // Hz
  double end = 1.0;    // Hz
  int sweep = NoSweep;
  double logFactor = 0.0;   // per sample, set before generation
  double linearStep = 0.0;  // per sample, set before generation

  // A new channel numbered n: "Channel_<n>" with the defaults.
  static CFunktioninfo ForChannel(int n);
};

class CFunktion {
 public:
  static constexpr double kPi = 3.141592654359;
  static constexpr double kTwoPi = 6.283185308718;

  // Reads the folders, rate and duration from the profile; one default channel.
  explicit CFunktion(kv::UserReport& report);

  // ---- The settings ----
  double m_duration = 10.0;  // seconds
  double m_rate = 200.0;     // Hz
  CFilename m_resultFolder;  // ends with a separator
  CFilename m_functionFolder;
  std::vector<CFunktioninfo> m_channels;

  int ChannelCount() const { return static_cast<int>(m_channels.size()); }
  void AddChannel();
  // The channel count edit: new channels get the defaults, removed ones are forgotten; a count
  // below 1 leaves no channel.
  void SetChannelCount(int n);

  // 0 LURAN (".RMS"), 1 RPC III drive (".DRV"), 2 RPC III response (".RSP").
  void SetFormatIndex(int index);
  int FormatIndex() const { return m_formatIndex; }
  int FormatCode() const { return m_formatIndex == 0 ? 100 : 300; }
  const char* Extension() const;
  // The format remembered under "Default_file_format" and the name proposed for it.
  void InitFormatFromProfile();

  // The result name edit; the function file name follows it until a function file is loaded.
  void SetResultName(std::string name);
  const std::string& ResultName() const { return m_resultName; }
  void SetFunctionFileName(std::string name) { m_functionName = std::move(name); }
  const std::string& FunctionFileName() const { return m_functionName; }
  bool FunctionNameFixed() const { return m_functionNameFixed; }

  // ---- Starting ----
  // The start button: the result folder is made when the person agrees, an existing result
  // is overwritten only after Yes, the channels are checked, the function file is saved and
  // the rate and duration remembered. False keeps the dialog open.
  bool AcceptStart();
  // Channels the generator cannot compute (a logarithmic sweep needs positive frequencies and
  // a duration) or the file format cannot hold (";" in a name); the message, false.
  bool CheckChannels();

  // Writes the output; false (reported) when it could not be created. The path written is
  // OutputPath() afterwards, empty after a failure.
  virtual bool ProcessFiles(CAbort& progress);
  virtual ~CFunktion() = default;
  const CFilename& OutputPath() const { return m_outputPath; }

  // The value of a channel at sample index n (counted from 0) of a file at `rate`, its sweep
  // prepared for M = rate x duration samples.
  static double Value(const CFunktioninfo& r, std::uint64_t n, double rate);
  static void PrepareSweep(CFunktioninfo& r, double samples);

  // ---- Function definition files ----
  static std::string BuildDefinition(const CFunktioninfo& r, int field10);
  static void ParseDefinition(std::string_view text, CFunktioninfo& r);
  // The file's text (Windows-1252 bytes, "\n" line ends) and its reading.
  std::string FunctionFileText() const;
  // Saves to the function folder + the function file name; asks before overwriting.
  bool SaveFunctionFile();
  // Loads a file; the channels stay as they were when it cannot be read or its count is bad.
  bool LoadFunctionFile(const CFilename& path);
  // Parses file bytes into channels; false with the message id (35442) for a bad count. A
  // channel range that is no finite number within int's reach (after version 1.0's factor 10)
  // is refused too: false, and `error` (when given) names the channel and the range.
  static bool ParseFunctionFile(std::string_view bytes, std::vector<CFunktioninfo>& channels,
                                std::string* error = nullptr);
  // The range column: the last 8 characters of the formatted range, right-aligned.
  static std::string RangeText(double range);

 private:
  kv::UserReport& m_report;
  int m_formatIndex = 1;
  std::string m_resultName = "FUNCTION.DRV";
  std::string m_functionName = "FUNCTION.FUN";
  bool m_functionNameFixed = false;
  CFilename m_outputPath;
};
