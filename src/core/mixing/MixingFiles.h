#pragma once
// The small text files of the mixing pages: the target-damage and damage-values files (*.EFA,
// tab-separated, every field followed by a tab, CR LF line ends), the channel selection list
// ("1 3 4 ", no line end) and the name of the collective project.
//
// The readers never leave a page half changed: they fill the caller's arrays only when the
// whole file was accepted (a refused channel count leaves the targets as they were).
#include <string>
#include <string_view>
#include <vector>

#include "core/general/Filename.h"

namespace kv::mixing {

// What reading an EFA file came to.
enum class EfaRead {
  Read,               // accepted
  NotOpened,          // passed over in silence
  OtherFormat,        // 4131: not an EFA file
  Unreadable,         // 4130: no target line
  WrongChannelCount,  // 35812: fewer values than channels
  NoChannels,         // the page has no channel to read into
};

// The message of a refusal (empty for Read and NotOpened); `path` names the file in 35812.
std::string EfaMessage(EfaRead status, const std::string& path);
// The caption that goes with it ("INFORMATION" or "Fehler! ").
std::string EfaCaption(EfaRead status);

// "Target Damage + " and the target line.
std::string TargetDamageText(const std::vector<double>& targets);
// "Damage values+ ", the name line, one line per file (`values[i]` belongs to `fileNames[i]`)
// and the target line.
std::string DamageValuesText(const std::vector<std::string>& channelNames,
                             const std::vector<std::string>& fileNames,
                             const std::vector<std::vector<double>>& values,
                             const std::vector<double>& targets);

// Default names: the project's name without folder and extension + "_Target.EFA"; the project's
// path without extension + "_damage.EFA".
CFilename DefaultTargetFileName(const CFilename& project);
CFilename DefaultDamageValuesFileName(const CFilename& project);

// Whether the file's extension is EFA, in any case.
bool IsEfaName(const std::string& path);

// Reads the target line of a target-damage (or damage-values) file's text. On Read `targets`
// holds `channels` values and every channel with a target above 0 has its use flag set.
EfaRead ParseTargetDamageText(std::string_view text, int channels, std::vector<double>& targets,
                              std::vector<int>& useFlags);
EfaRead ReadTargetDamageFile(const std::string& path, int channels, std::vector<double>& targets,
                             std::vector<int>& useFlags);

// What a damage-values file gives the user-input page.
struct DamageValues {
  std::vector<std::string> channelNames;    // `channels` entries (names the file lacks stay)
  std::vector<std::vector<double>> values;  // per listed file, `channels` values
  std::vector<bool> fileFound;              // per listed file: a line of the file named it
  std::vector<double> targets;              // `channels` values
  bool targetLine = false;                  // the last line was a target line
};

// Lines after the name line go to the listed file whose name equals the line's first field
// (blanks behind it ignored); the last line, when it names no file, is the target line. Fields
// beyond the channel count are ignored. `current` gives the values that unnamed entries keep.
EfaRead ParseDamageValuesText(std::string_view text, const std::vector<std::string>& fileNames,
                              int channels, DamageValues& current);
EfaRead ReadDamageValuesFile(const std::string& path, const std::vector<std::string>& fileNames,
                             int channels, DamageValues& current);

// Writes the text as it stands (the texts above carry their own CR LF); false when the file
// could not be created or written.
bool WriteTextFile(const std::string& path, const std::string& text);

// The channel list: the numbers from 1 of the set flags, each followed by one blank.
std::string ChannelListText(const std::vector<int>& flags);
// Clears every flag and sets those the text names (1..channels; an empty text counts as "1").
void ApplyChannelList(std::string_view text, std::vector<int>& flags);
// The first line of a selection file; false when it cannot be read.
bool ReadFirstLine(const std::string& path, std::string& line);
// The project's path without extension + "_sel.txt".
CFilename DefaultSelectionFileName(const CFilename& project);

// Track.PRJ -> Track_KOL.PRJ in the project's folder.
CFilename CollectiveProjectName(const CFilename& project);

}  // namespace kv::mixing
