#pragma once
// Checks and copies around a project's measured-data files: copying a file when there is room
// for it, testing that a working folder can be written, and copying a project's file records.
// Messages go to the process-wide kv::userReport().
#include <filesystem>
#include <string>
#include <vector>

#include "core/general/Filename.h"
#include "core/general/Inputfileinfo.h"

// Copies source to target when the target does not exist yet and the target's file system has
// room for it. A target that already holds the source's bytes, or any other non-empty target,
// is left as it is (success). A missing source is reported and gives 0. When there is no room
// or the copy fails, the person is asked whether to go on: Yes gives 1, No 0.
int CopyFileChecked(const CFilename& source, const CFilename& target);

// Whether both files can be read and hold the same bytes.
bool FilesHaveSameContent(const std::filesystem::path& a, const std::filesystem::path& b);

// 1 when a file can be created in the folder. It tries a new file of a unique name (an existing
// file is never touched) and removes it again. Otherwise reports string 332 with the cause,
// stores the cause text in `errorText` when given, and returns 0.
int CheckDirectoryWritable(std::string* errorText, const CFilename& folder);

// Copies every source record over the destination record of the same index (appending where the
// destination is shorter); with `deleteSource` the source list is emptied afterwards. Returns
// 1, or 0 after a message when a list is missing.
int CopyProjectInfo(std::vector<CInputfileinfo>* source, std::vector<CInputfileinfo>* destination,
                    int deleteSource);
