#pragma once
// ViConfig: everything the five pages of the drive-iteration dialog show, as one record without
// windows, and its configuration file.
//
// The file is an XML document of the program's configuration header; every element lies below
// "KOLVAR-Lab\VirtuelleIteration\Config". Beside it the save writes two RPC III files without
// samples that carry the drive (".dde") and the response (".rde") channel layouts.
//
// File names: the record holds full paths, resolved against the configuration's own folder
// (never the process's current folder) and found there without regard to case; the case of a
// name is never changed. The file stores most of them as names without folder.
//
// Saving is all or nothing: the XML file and both channel-definition files are written to
// temporary files and renamed over the targets only when all three were written.
#include <cstdint>
#include <string>
#include <vector>

#include "core/general/Filename.h"
#include "core/iteration/SolverSettings.h"
#include "core/iteration/WhiteNoise.h"

class CXXMLFile;
namespace kv {
class UserReport;
class Profile;
}  // namespace kv

// One drive or response channel of the channel pages.
struct ViChannel {
  std::string name;
  std::string unit;
  double halfRange = 10.0;  // "Dyn. Domain": the full-scale range is -halfRange..halfRange
  double scale = 1.0;
  double offset = 0.0;
  std::string id;  // the simulation identifier text; its leading integer is the map number
  int idNumber = 0;
  bool operator==(const ViChannel&) const = default;
};

// A "frequency to zero" channel of the FRF options: used flag and ranges.
struct ViFrequencyRanges {
  bool used = true;
  std::vector<std::pair<double, double>> ranges;
  bool operator==(const ViFrequencyRanges&) const = default;
};

// What the FRF page keeps in the configuration.
struct ViFrfPart {
  std::string dynamicDomain;
  std::string windowType;
  std::string dcUsed;
  std::vector<ViFrequencyRanges> drive;
  std::vector<ViFrequencyRanges> response;
  // Channels chosen for the identification (0 or 1 each); empty before they were chosen.
  std::vector<std::uint16_t> driveUsed;
  std::vector<std::uint16_t> responseUsed;
  CFilename sequentialDriveFile;  // the white-noise drive of the sequential mode
  bool operator==(const ViFrfPart&) const = default;
};

// What the iteration page keeps in the configuration.
struct ViIterPart {
  int startIteration = 0;
  std::string numberIteration;
  std::vector<double> driveGains;
  std::vector<double> responseGains;
  bool operator==(const ViIterPart&) const = default;
};

struct ViFiles {
  CFilename driveDefinition;     // ConfigDRVFile, ".dde"
  CFilename responseDefinition;  // ConfigRSPFile, ".rde"
  CFilename whiteNoiseDrive;
  CFilename shape;
  CFilename scl;
  CFilename tri;
  CFilename model;  // as shown in the model field
  // The model's name as the configuration file gave it when that is relative (it stays relative
  // to the configuration): written back while it still names the model above; else empty.
  std::string modelAsStored;
  CFilename solverInBatch;
  CFilename solverOutMessage;
  CFilename solverInCommand;
  CFilename solverOutReq;
  CFilename whiteNoiseResponse;
  CFilename driveSpectrum;
  CFilename crossSpectrum;
  CFilename transferMatrix;
  CFilename inverseTransferMatrix;
  CFilename expandedFrf;
  CFilename driveFile;         // the drive page's drive file, full path as typed
  CFilename desiredFile;       // the iteration page's desired response, a name without folder
  CFilename expandedMatrixIt;  // the iteration page's expanded inverse FRF, a name
  bool operator==(const ViFiles&) const = default;
};

struct ViConfig {
  CFilename configFile;    // full path of the XML file; empty while none is chosen
  CFilename configFolder;  // its folder with a trailing '/', case kept

  ViFiles files;
  int solverIndex = 0;
  kv::vi::SolverSettings solver;
  bool useInputFile = false;  // "Adams mit ASCII Inputdatei"

  std::string sampleRate;  // as typed
  std::string fftSize;     // as typed
  bool floating = false;   // DataFormat 2
  bool useDriveFile = false;
  std::string numberBlocks = "2";
  std::string repeat = "0";
  int kindOfDrive = 0;  // 0 "Drives", 1 "XDrives"

  std::vector<ViChannel> drives;
  std::vector<ViChannel> responses;
  std::vector<Cwhite_noise_channel> shapes = std::vector<Cwhite_noise_channel>(1);

  ViFrfPart frf;
  ViIterPart iter;

  // Set by the channel page's fields: the white noise made for the old values is outdated.
  bool sampleRateChanged = false;
  bool fftSizeChanged = false;
  bool driveCountChanged = false;
  bool responseCountChanged = false;

  bool operator==(const ViConfig&) const = default;
};

namespace kv::vi {

// Larger counts in a file are refused as damaged before anything is built from them.
inline constexpr int kMaxConfigChannels = 4096;
inline constexpr int kMaxShapeBands = 1024;
// The largest FFT block size: the channel-definition files store twice the block size in 32
// bits, and the spectral matrices of the identification grow with it.
inline constexpr int kMaxFftSize = 1 << 20;

// What is wrong with an FFT block size as typed or read, naming the field; empty for a whole
// number from 1 to kMaxFftSize written as such ("1024", not "1e3" or "01024").
std::string FftSizeFault(const std::string& fftSize);
// The faults that would write channel-definition files without a frame size or time base (a
// sample rate or block size that is no positive number); empty when a save may go on.
std::string ValidateLayout(const ViConfig& config);

// Makes `file` the configuration file: trimmed; a name without extension is refused (false, the
// file cleared); any other extension becomes "xml"; the folder is the file's, case kept.
bool SetConfigFile(ViConfig& config, const CFilename& file);

// "%.4f Hz" of rate / block size, or "---" when the block size is not a positive number.
std::string FrequencyResolutionText(const std::string& sampleRate, const std::string& fftSize);
// Header texts: file name without folder and extension, and folder.
std::string ConfigNameText(const CFilename& configFile);
std::string ConfigFolderText(const CFilename& configFile);

// Reads the file into `config`. On a parse or header error, a foreign or missing section
// "VirtuelleIteration\Config" or counts beyond the limits the user is told and `config` stays
// as it was (false). Missing elements read as empty. An FFT block size that FftSizeFault refuses
// is told with the file's name and kept as read, for the page to mark; the channel lists are
// still read. A missing model file and unreadable
// channel-definition files are reported and loading goes on. `profile` fills the solver's
// fields before the file's values replace them.
bool LoadViConfiguration(ViConfig& config, const CFilename& file, kv::UserReport& report,
                         kv::Profile& profile);

// Asks "Datei %s löschen?" (with the reason in front) for each existing white-noise drive file
// of the configuration and deletes it; false as soon as the user keeps one. A name equal to
// the configuration file's is never deleted.
bool DeleteNoiseDriveFiles(const ViConfig& config, const std::string& reason, bool ask,
                           kv::UserReport& report);
bool DeleteNoiseResponseFile(const ViConfig& config, const std::string& reason, bool ask,
                             kv::UserReport& report);

// Writes the configuration to `file` with its two channel-definition files. The outdated white
// noise is offered for deletion first; when the user keeps it the save is abandoned (false)
// and `config` keeps every edit. A name or folder other than the last one's clears the result
// and solver files. Nothing is renamed into place unless all three files were written. A layout
// that ValidateLayout refuses is told and nothing is written (false).
bool SaveViConfiguration(ViConfig& config, const CFilename& file, kv::UserReport& report,
                         kv::Profile& profile, const std::string& programTitle);

// The channel count of a channel page: records are appended with their defaults ("UNIT_<k>",
// ID "0" for drives, "0/1" for responses) or removed from the end; 0 counts as 1. True when the
// count changed. The drive count also gives the white noise one shape per drive channel.
bool SetChannelCount(ViConfig& config, bool drive, int n);

// The channel page's check before work that uses it: the texts of every fault, empty when all
// is well. Its layout part (ValidateLayout) guards every save.
std::string ValidateSettings(const ViConfig& config);

// The database folder of a SIMPACK model as the settings page stores it: the chosen folder's
// part below the model file's folder (compared without regard to case), trimmed of blanks and
// separators. False when the folder does not lie inside the model's folder.
bool DatabaseFolderBelowModel(const CFilename& modelFile, const std::string& chosenFolder,
                              std::string& relative);
inline constexpr const char* kDatabaseOutsideModel =
    "Database-Verzeichnis muss im gleichen Verzeichnis wie das Modell sein.";

// The channel records of a drive file chosen on a channel page: name, scale, offset, half range
// and unit of each channel, ID "1" (drive page) or "0/1" (response page). False, reported by the
// file layer, when the file cannot be read; `out` is then unchanged.
bool ReadDriveFileChannels(const CFilename& path, bool drive, std::vector<ViChannel>& out,
                           kv::UserReport& report);

// The document the save writes, without writing anything (the order of elements is the file's).
void BuildViDocument(const ViConfig& config, CXXMLFile& document, long long now);

}  // namespace kv::vi
