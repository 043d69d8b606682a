#pragma once
// What the fuzz harnesses share: the framing that carries several files in one input, a scratch
// folder of the process, a silent report, and the reading of every channel of an open file
// through the block interface.
//
// Framing of inputs that stand for several files (a LURAN header and its data file, a
// DIAdem-style header and its channel files, the DAC files of one folder, a data file with its
// side files): a sequence of files, each
//
//     u8 name length, name bytes, u32 little-endian data length, data bytes
//
// A length that runs past the input takes what is left, so every input means some set of files.
// Names keep only letters, digits, '_', '-' and '.', at most 40 of them; an empty or unusable
// name becomes "F<k>". Harnesses give the files whose role is fixed a name of their own (the
// first file of a LURAN input is always the header "F.RMS") and keep the names of the others.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "core/dataio/Inputfile.h"

namespace kvfuzz {

struct FuzzFile {
  std::string name;
  std::string bytes;
};

// At most `maxFiles` files are taken; the rest of the input is ignored.
std::vector<FuzzFile> unpackFiles(const std::uint8_t* data, std::size_t size,
                                  std::size_t maxFiles = 8);
std::string packFiles(const std::vector<FuzzFile>& files);

// Called at the start of every input: installs the silent report and a private profile once,
// and empties the scratch folder.
void beginInput();
// The scratch folder of this process (created on first use).
const std::filesystem::path& scratch();
// Writes a file into the scratch folder and returns its path.
std::filesystem::path put(std::string_view name, std::string_view bytes);
// Writes the files of an input; the first `fixedNames` files take the given names.
std::vector<std::filesystem::path> putAll(const std::vector<FuzzFile>& files,
                                          const std::vector<std::string>& fixedNames);

// Reads every channel of an open time-history file (header read) as the program's runs do:
// buffers, block reads of the whole length (positional reads as well where the format offers
// them), single steps and values at both ends, the extremes and the statistics.
void readEveryChannel(CInputfile& file);

// Opens a data file through the input-file factory as the program does (code 0: detection by
// content), reads every channel and closes it.
void openAndRead(const std::filesystem::path& path, int code);

// Runs one input. The program reports a caught exception as a clear error (a file that cannot be
// read), so those end the input quietly; a bad_alloc is a reader that let a header field size a
// buffer, which is a finding, and so is anything that is no std::exception.
template <typename Body>
int guarded(Body body) {
  try {
    body();
  } catch (const std::bad_alloc&) {
    std::abort();
  } catch (const std::exception&) {
  }
  return 0;
}

}  // namespace kvfuzz
