/*
 * Runs the work behind three development tests: text lines to append, a trend read from a
 * workbook, and a file speed run. Each test file comes from the profile or, failing that, from the
 * user's data folder. ReadMethodTestWorkbook and RunSpeedTest report failure as an empty optional
 * and show no message themselves; MissingTestFileText supplies a text for that case. No state is
 * kept between calls.
 */
#include "core/services/DevelopmentTests.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "office/Workbook.h"
#include "platform/Format.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

std::filesystem::path UserDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "KOLVAR-Lab";
  // With HOME unset or empty the path starts at ".", so it then depends on the working directory.
  const char* home = std::getenv("HOME");
  return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "KOLVAR-Lab";
}

std::filesystem::path DevelopmentTestFile(const kv::Profile& profile, const char* key, const char* defaultName) {
  const std::string named = profile.getString("Development", key, "");
  return named.empty() ? UserDataFolder() / defaultName : std::filesystem::path(named);
}

std::string MissingTestFileText(const std::filesystem::path& file, const char* key) {
  return kv::format(kv::LoadString(64800).c_str(), file.string().c_str(), key);
}

std::string NumberedTestLines() {
  std::string lines;
  for (int i = 0; i < 200; ++i) lines += kv::format("Zeile %i    \r\n", i);
  return lines;
}

std::optional<MethodTestTrend> ReadMethodTestWorkbook(const std::filesystem::path& file) {
  std::optional<kv::office::Workbook> book = kv::office::Workbook::load(file);
  if (!book || book->sheets().empty()) return std::nullopt;
  const kv::office::Worksheet& sheet = book->sheets().front();
  const std::size_t rows = sheet.rowCount(), columns = sheet.columnCount();
  // At least four rows and three columns are needed; with fewer, no value row or no channel would
  // be left.
  if (rows <= 3 || columns <= 2) return std::nullopt;
  MethodTestTrend t;
  t.names.push_back({});
  for (std::size_t c = 2; c < columns; ++c) t.names.push_back(sheet.text(1, c));
  // The last used row is left out: with 10 rows, r runs from 2 to 8 and gives 7 steps.
  for (std::size_t r = 2; r < rows - 1; ++r) {
    std::vector<double> step;
    for (std::size_t c = 2; c < columns; ++c) step.push_back(sheet.number(r, c).value_or(0.0));
    t.values.push_back(std::move(step));
  }
  return t;
}

std::optional<SpeedTestCounts> RunSpeedTest(const std::filesystem::path& text, const std::filesystem::path& binary) {
  constexpr std::size_t kRecord = 16, kBlock = 1000;
  std::ifstream in(text, std::ios::binary);
  std::ofstream out(binary, std::ios::binary | std::ios::trunc);
  if (!in || !out) return std::nullopt;
  SpeedTestCounts n;
  std::vector<double> block;
  block.reserve(kRecord * kBlock);
  const auto flush = [&] {
    out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * sizeof(double)));
    block.clear();
  };
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream numbers(line);
    for (std::size_t k = 0; k < kRecord; ++k) {
      double v = 0.0;
      // Once a read fails the stream stays failed, so "1 2 x 4" gives 1, 2 and then fourteen
      // zeros. Each record thus keeps its 16 values.
      if (!(numbers >> v)) v = 0.0;
      block.push_back(v);
    }
    ++n.records;
    if (block.size() == kRecord * kBlock) flush();
  }
  if (!block.empty()) flush();
  // Closing before the test brings out errors of the last buffered write.
  out.close();
  if (!out) return std::nullopt;

  std::ifstream back(binary, std::ios::binary);
  if (!back) return std::nullopt;
  // A short last block counts too through gcount: 2500 records are read back as 3 blocks.
  std::vector<char> bytes(kRecord * kBlock * sizeof(double));
  while (back.read(bytes.data(), static_cast<std::streamsize>(bytes.size())) || back.gcount() > 0) ++n.blocksRead;

  // The text in 500-byte blocks, each cut at its last line break; the rest starts the next.
  std::ifstream again(text, std::ios::binary);
  std::string carry;
  char chunk[500];
  while (again.read(chunk, sizeof chunk) || again.gcount() > 0) {
    carry.append(chunk, static_cast<std::size_t>(again.gcount()));
    const std::size_t cut = carry.rfind('\n');
    // Only the part behind the last line break stays; a chunk without a break is kept whole and
    // grows with the next.
    if (cut != std::string::npos) carry.erase(0, cut + 1);
    ++n.textBlocks;
  }
  return n;
}
