#pragma once
// CInputfileinfo: one input file of a project or counting run: folder, name, format, evaluated
// sample range, rates and the description's factors.
#include <cstdint>
#include <string>
#include <vector>

#include "core/general/Filename.h"

class CInputfileinfo {
 public:
  CInputfileinfo() = default;
  CInputfileinfo(const CInputfileinfo&) = default;
  CInputfileinfo& operator=(const CInputfileinfo&) = default;
  virtual ~CInputfileinfo() = default;

  CFilename GetFilename() const { return FileName; }
  // " * F: %f ,L %f [km], No: %f ,L %f [sec]" with the factors and the evaluated duration.
  std::string GetDescription() const;
  // Folder and name joined.
  CFilename GetPath() const { return CFilename(Directory + FileName); }

  CFilename Directory;                 // ends in a separator
  CFilename FileName;
  std::vector<std::string> ChannelNames;
  std::string Description;
  std::int16_t FormatCode = 0;         // format code of the input-file factory
  std::int32_t ResultType = 0;         // result or matrix type, 0..503
  std::int32_t FileKind = 0;           // analysis flags: 1 statistics, 2 counting, 4 time at level
  std::int32_t Reserved1 = 0, Reserved2 = 0;
  std::string Comment = "that's all what I want";
  std::int32_t Reserved3 = 0, Reserved4 = 0;
  std::uint64_t StartSample = 1;
  std::uint64_t EndSample = 1;
  std::uint64_t SampleCount = 1;
  std::int32_t ChannelCount = 1;
  double SampleRate = 1.0;
  std::int32_t ClassCount = 64;
  double Factor = 1.0;                 // F: repetition factor
  double Distance = 1.0;               // L: distance in km
  double Number = 1.0;                 // No: count of the file
  std::vector<double> ChannelRates = {0.0};                 // index = channel number
  std::vector<std::uint64_t> ChannelSampleCounts = {0};     // index = channel number
  std::string Note;
};
