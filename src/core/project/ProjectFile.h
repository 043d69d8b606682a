#pragma once
// The project file format shared by time-data projects (*.PRJ), counting-result projects
// (*.PRC) and frequency projects (*.PFR): one little-endian byte layout with a version byte,
// the project's texts, channel list, switch words, per-channel class and damage records, the
// file records, three value lists and the damage-calculation settings. Beside every project a
// plain-text listing (".txp") names its files for the reader.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/project/ProjectArchive.h"
#include "core/documents/KolvarDoc.h"

namespace kv {
class UserReport;
}

enum : std::uint8_t {
  PROJECT_VERSION_PRJ = 0xA6,     // written for *.PRJ
  PROJECT_VERSION_RESULTS = 0xC1  // written for *.PRC and *.PFR
};

enum class ProjectKind { TimeData, CountingResults, Frequency };

// What reading a project needs to know of one data file.
struct ProbedFile {
  int channelCount = 0;
  std::uint64_t sampleCount = 0;
  std::vector<std::uint64_t> channelSampleCounts;  // index = channel number
  std::vector<double> channelRates;                // index = channel number
  std::vector<std::string> channelNames;           // index = channel number
  std::vector<double> fullScale;                   // index = channel number: max(|max|, |min|)
  std::vector<int> storageType;                    // index = channel number
  std::vector<double> physMax, physMin;            // index = channel number
  std::vector<double> classUpper, classLower;      // index = channel number (counting results)
  int formatCode = 0;                              // the file's type code
  int classCount = 0;                              // nonzero for counting results
  int matrixType = 0;
  double sampleRate = 0.0;
  std::string description;
};
// Opens the data file read-only and reads its header; nullopt when that fails.
using FileProbe = std::function<std::optional<ProbedFile>(const CFilename& path, int format)>;
// The probe through the input-file factory.
FileProbe DefaultFileProbe();

// The fixed last string of every written project (62 characters).
extern const char* const kProjectTrailer;

// Shared record routines. The writers require the arrays to hold at least `count` records
// and throw CKOLVARException otherwise.
void WriteClassInfos(CArchiveWriter& ar, const std::vector<CMainClassInfo>& infos, int count,
                     const std::vector<unsigned>& channels);
void WriteDamageParams(CArchiveWriter& ar, const std::vector<CMainDamageParams>& params,
                       int count);
void WriteFileRecords(CArchiveWriter& ar, const std::vector<CInputfileinfo>& files, int count,
                      int version);
void ReadClassInfos(CArchiveReader& ar, std::vector<CMainClassInfo>& infos, int count,
                    int version, const std::vector<unsigned>& channels);
void ReadDamageParams(CArchiveReader& ar, std::vector<CMainDamageParams>& params, int count,
                      int version);
// Reads one file record of `version` into `record` (no data file is opened).
void ReadFileRecord(CArchiveReader& ar, CInputfileinfo& record, int version);

// The whole file as bytes, from the document's members.
std::string WriteProjectBytes(const CKolvarDoc& doc, std::uint8_t version);
// Writes the project file (through a temporary file) and its listing; false when the project
// could not be written. A listing that cannot be written is skipped.
bool WriteProjectFile(const CKolvarDoc& doc, const CFilename& path, ProjectKind kind);
bool WriteListingFile(const CKolvarDoc& doc, const CFilename& projectPath);
// Whether saving the document would change its project file: true without a file name, for a
// file that cannot be read, and when the bytes a save writes differ from the file's.
bool ProjectDiffersFromFile(const CKolvarDoc& doc, const CFilename& path, ProjectKind kind);

// Reads a project into `doc` (whose m_folder must be the project's folder). Messages go to
// `report`. False when the file is not a project of this kind, is damaged, or a data file's
// channel count differs from its record's.
bool ReadProjectBytes(CKolvarDoc& doc, const std::string& bytes, const CFilename& path,
                      ProjectKind kind, const FileProbe& probe, kv::UserReport& report);
bool ReadProjectFile(CKolvarDoc& doc, const CFilename& path, ProjectKind kind,
                     const FileProbe& probe, kv::UserReport& report);
