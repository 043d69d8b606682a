#pragma once
// The zip containers of .xlsx and .docx files: read every entry, or write a list of entries.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kv::office {

struct ZipEntry {
  std::string name;   // path inside the archive, '/' separated
  std::string bytes;
};

// False when the file is no readable zip archive.
bool readZip(const std::filesystem::path& file, std::vector<ZipEntry>& entries);
// Writes the entries deflated, in their order, through a temporary file beside the target that
// is renamed over it, so a failure leaves an older file whole.
bool writeZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries);

const ZipEntry* findEntry(const std::vector<ZipEntry>& entries, const std::string& name);

}  // namespace kv::office
