#include "FuzzSupport.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <new>
#include <system_error>

#include <unistd.h>

#include "core/dataio/InputFactory.h"
#include "core/dataio/Inputfile.h"
#include "platform/UserReport.h"

namespace kvfuzz {

namespace {

// Every message box takes its default answer without a word: a harness runs millions of inputs,
// and what a reader reports is not what it is tried for.
class QuietReport final : public kv::UserReport {
 public:
  kv::MsgAnswer ask(const kv::MessageRequest& request) override { return request.defaultAnswer; }
};

// The files of an input live in memory where the system offers a memory file system: the
// harnesses that convert write several files per input, and on a disk those writes (and the
// flushes before a rename over an older file) set the pace, not the readers.
std::filesystem::path processFolder() {
  static const std::filesystem::path folder = [] {
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    const bool memory = std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0;
    return (memory ? shm : std::filesystem::temp_directory_path()) /
           ("kolvar-fuzz-" + std::to_string(::getpid()));
  }();
  return folder;
}

void removeProcessFolder() {
  std::error_code ec;
  std::filesystem::remove_all(processFolder(), ec);
}

std::string cleanName(std::string_view raw, std::size_t k) {
  std::string name;
  for (char c : raw) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '_' || c == '-' || c == '.';
    if (ok) name.push_back(c);
    if (name.size() == 40) break;
  }
  if (name.empty() || name.find_first_not_of('.') == std::string::npos)
    name = "F" + std::to_string(k);
  return name;
}

}  // namespace

std::vector<FuzzFile> unpackFiles(const std::uint8_t* data, std::size_t size,
                                  std::size_t maxFiles) {
  std::vector<FuzzFile> files;
  std::size_t at = 0;
  while (at < size && files.size() < maxFiles) {
    FuzzFile f;
    const std::size_t claimed = data[at];
    ++at;
    const std::size_t nameLength = std::min<std::size_t>(claimed, size - at);
    const std::string raw(reinterpret_cast<const char*>(data + at), nameLength);
    at += nameLength;
    std::uint32_t length = 0;
    for (int b = 0; b < 4 && at < size; ++b) length |= static_cast<std::uint32_t>(data[at++]) << (8 * b);
    const std::size_t take = std::min<std::size_t>(length, size - at);
    f.bytes.assign(reinterpret_cast<const char*>(data + at), take);
    at += take;
    f.name = cleanName(raw, files.size());
    files.push_back(std::move(f));
  }
  return files;
}

std::string packFiles(const std::vector<FuzzFile>& files) {
  std::string out;
  for (const FuzzFile& f : files) {
    const std::string name = f.name.substr(0, 255);
    out.push_back(static_cast<char>(name.size()));
    out += name;
    const auto n = static_cast<std::uint32_t>(f.bytes.size());
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<char>((n >> (8 * b)) & 0xFF));
    out += f.bytes;
  }
  return out;
}

const std::filesystem::path& scratch() {
  static const std::filesystem::path folder = processFolder() / "files";
  return folder;
}

void beginInput() {
  static bool once = [] {
    static QuietReport report;
    kv::setUserReport(&report);
    std::filesystem::create_directories(scratch());
    // Readers that consult the settings read a private profile, never the user's.
    ::setenv("KOLVAR_PROFILE", (processFolder() / "profile.ini").c_str(), 1);
    std::atexit(removeProcessFolder);
    return true;
  }();
  (void)once;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(scratch(), ec))
    std::filesystem::remove_all(entry.path(), ec);
}

std::filesystem::path put(std::string_view name, std::string_view bytes) {
  const std::filesystem::path path = scratch() / std::string(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

std::vector<std::filesystem::path> putAll(const std::vector<FuzzFile>& files,
                                          const std::vector<std::string>& fixedNames) {
  std::vector<std::filesystem::path> paths;
  for (std::size_t k = 0; k < files.size(); ++k)
    paths.push_back(put(k < fixedNames.size() ? fixedNames[k] : files[k].name, files[k].bytes));
  return paths;
}

void readEveryChannel(CInputfile& file) {
  const int n = file.GetChannelCount();
  if (n < 1) return;
  const std::uint64_t total = file.GetSampleCount(-1);
  // The harness's own memory stays bounded whatever the channel count: about 2 MiB of blocks.
  // A block no longer than the file: the readers size their own buffers by the block asked
  // for, and megabytes zeroed (and faulted in) per input set the pace of a short file's run.
  const std::uint64_t block = std::clamp<std::uint64_t>(
      std::min<std::uint64_t>((std::uint64_t{1} << 18) / static_cast<std::uint64_t>(n), total), 1, 4096);
  std::vector<double> values(static_cast<std::size_t>(block) * static_cast<std::size_t>(n));
  std::vector<double> again(values.size());
  std::vector<double*> outs(static_cast<std::size_t>(n)), outsAgain(static_cast<std::size_t>(n));
  for (int c = 0; c < n; ++c) {
    outs[c] = values.data() + static_cast<std::size_t>(c) * block;
    outsAgain[c] = again.data() + static_cast<std::size_t>(c) * block;
  }

  file.AllocateBuffers(nullptr, 0, 0);
  const bool positional = file.ReadsBlocksConcurrently();
  const bool positionalFloats = file.ReadsFloatBlocksConcurrently();
  std::vector<unsigned char> scratchMemory;
  std::vector<float> floatsAt(positionalFloats ? values.size() : 0);
  std::vector<float*> floatsAtOuts(positionalFloats ? static_cast<std::size_t>(n) : 0);
  for (std::size_t c = 0; c < floatsAtOuts.size(); ++c) floatsAtOuts[c] = floatsAt.data() + c * block;
  std::uint64_t delivered = 0;
  for (std::uint64_t first = 1; first <= total;) {
    const std::uint64_t got = file.ReadBlockPhysical(first, block, outs.data());
    delivered += got;
    if (got == 0) break;
    if (got > block) std::abort();  // a reader wrote past the block it was given
    if (positional) {
      // Positional reads must give the same values as the sequential ones, bit for bit.
      const std::uint64_t at = file.ReadBlockPhysicalAt(first, block, outsAgain.data(), scratchMemory);
      if (at != got) std::abort();
      for (int c = 0; c < n; ++c)
        if (std::memcmp(outs[c], outsAgain[c], static_cast<std::size_t>(got) * sizeof(double)) != 0)
          std::abort();
    }
    if (positionalFloats) {
      // Positional float reads widen to exactly the doubles of the sequential read.
      if (file.ReadBlockPhysicalFloatAt(first, block, floatsAtOuts.data(), scratchMemory) != got) std::abort();
      for (int c = 0; c < n; ++c)
        for (std::uint64_t k = 0; k < got; ++k) {
          const double wide = static_cast<double>(floatsAtOuts[c][k]);
          if (std::memcmp(&wide, outs[c] + k, sizeof(double)) != 0) std::abort();
        }
    }
    first += got;
  }
  // The float road over the same blocks delivers as many samples, inside the blocks given.
  std::vector<float> floats(values.size());
  std::vector<float*> floatOuts(static_cast<std::size_t>(n));
  for (int c = 0; c < n; ++c) floatOuts[c] = floats.data() + static_cast<std::size_t>(c) * block;
  std::uint64_t deliveredAsFloats = 0;
  for (std::uint64_t first = 1; first <= total;) {
    const std::uint64_t got = file.ReadBlockPhysicalFloat(first, block, floatOuts.data());
    if (got > block) std::abort();
    deliveredAsFloats += got;
    if (got == 0) break;
    first += got;
  }
  if (deliveredAsFloats != delivered) std::abort();
  // The single-step and single-value reads at both ends and just outside them.
  for (std::uint64_t s : {std::uint64_t{0}, std::uint64_t{1}, total, total + 1}) {
    file.ReadStep(s);
    file.ReadStepPhysical(s);
    for (int c = 1; c <= n && c <= 8; ++c) file.ReadValue(s, c);
  }
  std::vector<double> mx(static_cast<std::size_t>(n) + 1), mn(mx), mean(mx);
  if (total > 0) file.ReadMinMax(1, std::min<std::uint64_t>(total, 256), mx.data(), mn.data(), nullptr);
  file.FreeBuffers();
  file.CalcStatistics(mx.data(), mn.data(), mean.data());
}

void openAndRead(const std::filesystem::path& path, int code) {
  std::unique_ptr<CInputfile> file(OpenInputFile(CFilename(path.string()), code));
  if (!file) return;
  try {
    readEveryChannel(*file);
  } catch (...) {
    file->Abort();
    throw;
  }
  file->Close();
}

}  // namespace kvfuzz
