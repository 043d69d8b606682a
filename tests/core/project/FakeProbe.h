/*
 * Replaces the reading of real file headers with a lookup, so that documents can be tested with
 * files that exist only as table entries. Tests fill the table with add() and hand the function
 * from probe() to the document.
 */
#pragma once
// A format probe that answers from a table of files known by name, and remembers every path it
// was asked about.
#include <map>
#include <string>
#include <vector>

#include "core/project/ProjectFile.h"

namespace doctest {

struct FakeProbe {
  std::map<std::string, ProbedFile> files;
  std::vector<std::string> asked;

  FileProbe probe() {
    // The function keeps a pointer to this object, which must therefore outlive it and stay in
    // place. The lookup ignores the folder but not the case of the name.
    return [this](const CFilename& path, int) -> std::optional<ProbedFile> {
      asked.push_back(path);
      auto it = files.find(path.GetFileName());
      if (it == files.end()) return std::nullopt;
      return it->second;
    };
  }
  ProbedFile& add(const std::string& name, int code, int channels, std::uint64_t samples,
                  int classCount = 0, int matrixType = 0) {
    ProbedFile p;
    p.formatCode = code;
    p.channelCount = channels;
    p.sampleCount = samples;
    // Channels count from 1, so each list has an unused entry 0.
    const std::size_t n = static_cast<std::size_t>(channels) + 1;
    p.channelSampleCounts.assign(n, samples);
    p.channelRates.assign(n, 50.0);
    p.channelNames.assign(n, "K");
    p.fullScale.assign(n, 10.0);
    p.storageType.assign(n, 1);
    p.physMax.assign(n, 10.0);
    p.physMin.assign(n, -10.0);
    p.classUpper.assign(n, 0.0);
    p.classLower.assign(n, 0.0);
    for (std::size_t c = 1; c < n; ++c) {
      // Limits differ by channel so that a mix-up shows: channel 2 gets -4..10.
      p.classUpper[c] = 5.0 * static_cast<double>(c);
      p.classLower[c] = -2.0 * static_cast<double>(c);
    }
    p.classCount = classCount;
    p.matrixType = matrixType;
    p.sampleRate = 50.0;
    // Adding a name again replaces its entry. The reference stays valid while other names are
    // added.
    return files[name] = p;
  }
};

}  // namespace doctest
