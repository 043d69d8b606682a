#pragma once
// The development popup's tests of the text document, the trend window and file speed. Each
// works on a test file of its own, named in the profile section "Development" (a default in the
// user's data folder), so that no test depends on a folder of one machine.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kv {
class Profile;
}

// The user's data folder: $XDG_DATA_HOME/KOLVAR-Lab, else ~/.local/share/KOLVAR-Lab.
std::filesystem::path UserDataFolder();

// The test file of profile key `key` in section "Development"; `defaultName` in the user's data
// folder when the profile names none.
std::filesystem::path DevelopmentTestFile(const kv::Profile& profile, const char* key, const char* defaultName);

// The message of a test whose file is missing: which file it wants and where to name another.
std::string MissingTestFileText(const std::filesystem::path& file, const char* key);

// Profile keys and default names of the three tests.
inline constexpr const char* kProbabilityNetKey = "ProbabilityNetFile";     // 32932, a text file
inline constexpr const char* kMethodTestKey = "MethodTestWorkbook";         // 33085, a workbook
inline constexpr const char* kSpeedTestKey = "SpeedTestTextFile";           // 33124, 16 numbers a line
inline constexpr const char* kSpeedTestBinaryKey = "SpeedTestBinaryFile";   // 33124, written

// The 200 lines "Zeile %i    \r\n" (i from 0) the text-document test appends.
std::string NumberedTestLines();

// The trend of the method test from a workbook's first sheet of R used rows and C used
// columns: the names from row 2, column 3 on (C − 2 of them), the values from row 3, column 3
// on, R − 3 rows of C − 2 columns (empty cells 0). nullopt when the workbook cannot be read or
// holds no such block.
struct MethodTestTrend {
  std::vector<std::string> names;            // element 0 unused: names[i] is channel i
  std::vector<std::vector<double>> values;   // [step][channel - 1]
};
std::optional<MethodTestTrend> ReadMethodTestWorkbook(const std::filesystem::path& file);

// The speed test: every line of `text` parsed as 16 numbers (missing ones 0) and written to
// `binary` as records of 16 doubles in blocks of 1000 records; the binary file read back in
// such blocks, then the text file in 500-byte blocks cut at their last line break. What it did,
// or nullopt when a file cannot be read or written.
struct SpeedTestCounts {
  std::uint64_t records = 0, blocksRead = 0, textBlocks = 0;
};
std::optional<SpeedTestCounts> RunSpeedTest(const std::filesystem::path& text, const std::filesystem::path& binary);
