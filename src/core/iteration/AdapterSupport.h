#pragma once
// What the SIMPACK and ADAMS adapters share: the configuration keys, the file-name parts of the
// model, reading a drive into memory, whole-file reads and writes with their messages, and the
// hand-over to the response collection.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/general/Filename.h"
#include "core/general/XXMLFile.h"
#include "core/iteration/SimpackFiles.h"

class CInputfile;
namespace kv {
class UserReport;
}

namespace kv::vi {

class ViContext;
class CMBS;
struct ViRunState;

inline constexpr const char* kCfgFilenames = "KOLVAR-Lab\\VirtuelleIteration\\Config\\Filenames";
inline constexpr const char* kCfgSettings = "KOLVAR-Lab\\VirtuelleIteration\\Config\\Settings";
inline constexpr const char* kCfgRemote =
    "KOLVAR-Lab\\VirtuelleIteration\\Config\\Settings\\RemoteCall";
inline constexpr const char* kCfgGeneral = "KOLVAR-Lab\\VirtuelleIteration\\Config\\General";

// A configuration value trimmed at both ends.
std::string TrimmedValue(CXXMLFile& config, const char* path, const char* key);

// Name parts with either separator: the text after the last separator; the text up to and
// including it; the text without the file name's extension.
std::string FileNamePart(std::string_view path);
std::string FolderPart(std::string_view path);
std::string WithoutExtension(std::string_view path);
std::string ExtensionPart(std::string_view path);  // with its dot; empty without one
// A relative folder trimmed of blanks and separators, with "/" in place of "\" and one "/" at
// its end (empty stays empty).
std::string NormalizedFolder(std::string_view folder);

// The drive's channels in memory (names and physical values), read in blocks.
DriveSignal ReadDrive(CInputfile& drive);

// The first steps of every run: the configuration loaded into `config`, the page's drive name
// set and the drive opened in the configuration's folder with its buffers, its rate checked.
// Null after the message of the step that failed.
struct DriveCloser {
  void operator()(CInputfile* f) const;
};
using RunDrive = std::unique_ptr<CInputfile, DriveCloser>;
RunDrive OpenRunDrive(ViContext& context, CXXMLFile& config, const CFilename& configFile,
                      const CFilename& driveFile);

// The opening steps of writing a drive into the model inputs: the progress bar over `steps`, the
// model name checked (`haveModel`), the drive's channels checked. False after the message.
bool BeginDriveWrite(CMBS& adapter, ViContext& context, CInputfile* drive, int steps,
                     bool haveModel);

// The remote shell chosen on the settings page ("sh" when none is).
std::string RemoteShellName(ViContext& context);

// Whole files: false when the file cannot be read or written; the write goes to a temporary
// file renamed over the target, so a failed write leaves the old file.
bool ReadTextFile(const std::filesystem::path& file, std::string& out);
bool WriteTextFile(const std::filesystem::path& file, std::string_view bytes);
// The cause of the last failed file operation, for the messages ("Fehler beim ...:\n\n" + it).
std::string LastFileError();

// The response collection of the request files (ADAMS) and the white-noise response file of a
// sequential identification: CollectResponses and CreateNoiseResponseFile (Responses.h), unless
// a test installs stand-ins with SetResponseCollection (null restores them).
using CollectResponsesFn =
    std::function<bool(ViContext&, const std::string& requestFile, const std::string& responseFile,
                       const std::string& driveFile, int fileTypeCode, int dataFormat)>;
using NoiseResponseFn = std::function<bool(ViContext&)>;
void SetResponseCollection(CollectResponsesFn collect, NoiseResponseFn noise);
bool CollectRunResponses(ViContext& context, const std::string& requestFile,
                         const std::string& responseFile, const std::string& driveFile,
                         int fileTypeCode, int dataFormat);
bool BuildNoiseResponseFile(ViContext& context);
// An identification's response file, recorded for the FRF page.
void RecordNoiseResponse(ViContext& context, const std::string& file);

// The response of an iteration run: the run's drive (base_n.DRV) answers in base_n.RSP beside
// the configuration; the name keeps its case, as the iteration page looks for it.
std::string IterationResponsePath(const ViRunState& run);

}  // namespace kv::vi
