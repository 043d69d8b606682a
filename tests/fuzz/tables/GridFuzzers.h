#pragma once
// The table control's readers of outside bytes, one entry each: a grid XML file loaded into a
// grid, a comma-separated file, and clipboard text pasted into a grid. Each entry is the body
// of a libFuzzer harness (built with KOLVAR_LIBFUZZER) and is replayed over its corpus by the
// normal test run.
#include <cstddef>
#include <cstdint>

int FuzzGridXml(const std::uint8_t* data, std::size_t size);
int FuzzGridCsv(const std::uint8_t* data, std::size_t size);
int FuzzGridPaste(const std::uint8_t* data, std::size_t size);
// The channel grid's stored form (titles and cell states).
int FuzzGridArchive(const std::uint8_t* data, std::size_t size);
