#pragma once
// The zip containers of .xlsx and .docx files: read every entry, or write a list of entries.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kv::office {

struct ZipEntry {
  std::string name;   // path inside the archive, '/' separated
  std::string bytes;
};

// What reading may inflate at the most. A few kilobytes of deflated zeros become gigabytes: an
// archive past these is refused before it can exhaust the memory. The program's workbooks and
// reports hold some megabytes of XML; a quarter of a gigabyte leaves room for the largest.
struct ZipLimits {
  std::uint64_t entryBytes = std::uint64_t{256} << 20;  // one entry
  std::uint64_t totalBytes = std::uint64_t{256} << 20;  // all entries read together
};

// False when the file is no readable zip archive, or when an entry inflates past the limits or
// past the size its header states; `error` then says which, in the program's language, and
// `entries` is empty. Entries are read as streams: memory grows with what was inflated, never
// with what a header states. With `wanted`, only the entries it
// accepts by name are inflated and returned (the others are passed over unread).
bool readZip(const std::filesystem::path& file, std::vector<ZipEntry>& entries,
             std::string* error = nullptr,
             const std::function<bool(const std::string& name)>& wanted = {},
             const ZipLimits& limits = {});
// Writes the entries deflated, in their order, through a temporary file beside the target that
// is renamed over it, so a failure leaves an older file whole.
bool writeZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries);

const ZipEntry* findEntry(const std::vector<ZipEntry>& entries, const std::string& name);

}  // namespace kv::office
