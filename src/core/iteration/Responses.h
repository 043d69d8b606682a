#pragma once
// Solver responses as time histories: a request file turned into a response file (configured
// by the iteration's response layout, or converted as the user chose its channels), and the
// white-noise response of a run per drive channel joined into one file.
//
// Free functions over the run state, so that every solver adapter collects the same way; the
// white-noise page's members forward to them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/general/Filename.h"
#include "core/iteration/ViConfig.h"

class CAbort;
namespace kv {
class UserReport;
}

namespace kv::vi {

struct ViRunState;

// A new time-history file as the collection and the join write it.
struct TimeHistoryChannel {
  std::string name, unit, simId;
  int map = 0;
  double peak = 10.0;  // the full scale runs from -peak to +peak
};
struct TimeHistoryLayout {
  std::vector<TimeHistoryChannel> channels;
  std::uint64_t samples = 0;
  double rate = 0.0;
  std::int16_t repeat = 1;
  int dataType = 1;         // 1 16-bit integers, 2 floats
  int pointsPerFrame = 0;   // RPC III frame size; 0 the format's default
  std::string operation;
  std::vector<std::string> parents;
};
// Writes the file (format code 100 or 300) with columns[c][0..samples-1] as physical values.
bool WriteTimeHistory(const CFilename& path, int code, const TimeHistoryLayout& layout,
                      const double* const* columns);

struct CollectRequest {
  CFilename requestFile;
  // Both empty: conversion mode (the channels, rate and point count below). Otherwise the
  // configured mode: layout, scaling and rate of the configuration's response file
  // ("ConfigRSPFile"), the length of this drive.
  CFilename outputFile;
  CFilename driveFile;
  int formatCode = 300;  // 100 LURAN (.RMS + .DTA), otherwise RPC III
  int dataType = 1;      // conversion mode: 1 16-bit integers, 2 floats
  // Conversion mode: the chosen channels (taken over, the list is left empty), the sample rate
  // and the point count the request-file reader measured.
  std::vector<ViChannel>* channels = nullptr;
  double sampleRate = 0.0;
  double pointCount = 0.0;
  CAbort* progress = nullptr;
};

struct CollectOutcome {
  int channels = 0;            // the response channel count
  double frequencyStep = 0.0;  // sample rate / points per frame
  CFilename output;            // the file written
};

// Reads the request file and writes the response file. Output sample s holds solver step
// s - 2 (sample 1 is 0: the solver's first step is the state before the drive starts, the
// second lines up with the drive's first sample). Channels are bound to "<request id>/<c>"
// identifiers, or to a request whose name line equals the channel's name before its last "/"
// (whole names, letter case ignored). False after a reported failure; nothing half-written is
// left behind.
bool CollectResponses(ViRunState& run, kv::UserReport& report, const std::string& programTitle,
                      const CollectRequest& request, CollectOutcome* outcome = nullptr);

// The response file of a run: the run's result name with the extension "rsp".
CFilename RunResponseFile(const std::string& runResult);

// The one white-noise response of the runs in run.m_RunResults. One run: its response file is
// renamed to the configuration's name with ".rsp". Several: their responses are joined one
// after the other into an RPC III file named after the configuration's response layout with
// ".rsp" (never the layout file itself: a layout named "*.rsp" gives "<name>_noise.rsp").
// On success `recorded` is the file's path (the caller records it as "WhiteNoiseResponseFile");
// on a failure it is reported, nothing is recorded and no joined file stays behind.
bool CreateNoiseResponseFile(ViRunState& run, kv::UserReport& report,
                             const std::string& programTitle, CFilename& recorded);

// The user's choice for one request file: `records` comes with every channel the file lists and
// leaves with the chosen ones in choosing order; `format` comes with the previous file's choice
// (0 for the first) and leaves with this file's (100 LURAN, 300 RPC III). False: cancelled.
using ChooseRequestChannels =
    std::function<bool(const CFilename& file, std::vector<ViChannel>& records, int& format)>;

// Converts request files next to themselves: every file's header is read first (a file that
// cannot be read converts none), then the channels of each are chosen (a cancel converts none),
// then each is collected in conversion mode; a file with no channel chosen ends the run there.
// `converted` gets every file written, in order. True when every file was read, every choice
// confirmed and every file converted.
bool ConvertRequestFiles(const std::vector<CFilename>& files, int dataType,
                         const ChooseRequestChannels& choose, kv::UserReport& report,
                         const std::string& programTitle, std::vector<CFilename>& converted,
                         CAbort* progress = nullptr);

}  // namespace kv::vi
