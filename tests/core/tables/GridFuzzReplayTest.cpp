// Every input in the corpora of the grid's fuzzing harnesses goes through its harness again:
// inputs that once failed stay mended.
#include <gtest/gtest.h>

#include <filesystem>

#include "fuzz/tables/GridFuzzers.h"
#include "support/TempDir.h"

namespace {

void replay(const char* corpus, int (*entry)(const std::uint8_t*, std::size_t)) {
  const std::filesystem::path dir = std::filesystem::path(KOLVAR_FUZZ_CORPUS_DIR) / corpus;
  ASSERT_TRUE(std::filesystem::is_directory(dir)) << dir;
  int files = 0;
  for (const auto& entryFile : std::filesystem::directory_iterator(dir)) {
    if (!entryFile.is_regular_file()) continue;
    SCOPED_TRACE(entryFile.path().string());
    const std::string bytes = kvtest::readBytes(entryFile.path());
    EXPECT_EQ(entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
    ++files;
  }
  EXPECT_GT(files, 0);
}

TEST(GridFuzzCorpus, XmlFiles) { replay("grid_xml", FuzzGridXml); }
TEST(GridFuzzCorpus, CommaSeparatedFiles) { replay("grid_csv", FuzzGridCsv); }
TEST(GridFuzzCorpus, PastedText) { replay("grid_paste", FuzzGridPaste); }
TEST(GridFuzzCorpus, ChannelGridArchives) { replay("grid_archive", FuzzGridArchive); }

}  // namespace
