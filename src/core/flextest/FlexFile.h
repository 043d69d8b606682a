#pragma once
// The FlexTest file beside a monitored project (Test.PRJ gives Test.FLEX): the folder, the
// rig's trend file, the filter file, the target number of passes, the duration of one pass,
// which pass files stay stored, the pass of the last damage calculation, the reference file of
// every project file and a note per channel. Version 1.1 is a text of one item per line, each
// value followed by its "!" tag, lines ending in CR LF.
#include <filesystem>
#include <string>
#include <vector>

namespace flex {

struct FlexSettings {
  std::string trendFile;
  std::string filterFile;
  bool filterDefined = false;  // the filter path is longer than 3 characters
  int numberOfPasses = 1000;
  double passDuration = 10.0;
  int saveEachXth = 10;        // at least 1 once read
  int lastDamagePass = 0;
  // Index 0 unused; the note of channel j at j.
  std::vector<std::string> channelNotes;
  // The trend file's passes that were there when the test took it: an earlier test's. The
  // test's own passes are the entries after them. Written after the notes, and only when not
  // 0, so that a file of a test without them reads as before with any reader of the format.
  int trendPassesBefore = 0;
};

// The FlexTest file of a project file: its path without extension + ".FLEX".
std::filesystem::path FlexFilePath(const std::filesystem::path& projectFile);

enum class FlexReadResult { Missing, Version11, OlderFormat };

// Reads the file into `s` (values missing from the file keep what `s` held, apart from the
// trend passes of earlier tests, which are 0 without their line). An older file is
// first copied to the same name + "_SAV" and gives only the number of passes and the pass
// duration. The save interval is taken as at least 1: a 0 would leave the thinning without a
// defined step.
FlexReadResult ReadFlexFile(const std::filesystem::path& file, FlexSettings& s);
// The same from the file's text (for readers of foreign bytes); `backup` receives the text of
// the "_SAV" copy of an older file.
FlexReadResult ParseFlexText(const std::string& text, FlexSettings& s, std::string* backup = nullptr);

// The text of a version 1.1 file. `folder` shorter than 2 characters is replaced by
// `currentFolder`; the filter path is written only when `s.filterDefined`; every line feed of a
// reference text becomes a blank.
std::string FlexText(const std::string& folder, const std::string& currentFolder, const FlexSettings& s,
                     const std::vector<std::string>& referenceTexts);

// Writes the file through a temporary file renamed into place: a failed write leaves the old
// file as it was. False when it could not be written.
bool WriteFlexFile(const std::filesystem::path& file, const std::string& folder, const FlexSettings& s,
                   const std::vector<std::string>& referenceTexts);

}  // namespace flex
