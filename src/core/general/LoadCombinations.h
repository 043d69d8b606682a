#pragma once
// Load cases of a multi-channel load: every combination of up to n channels, each with every
// sign pattern that differs in more than the overall sign, as a table of 16-bit integers.
#include <cstdint>
#include <vector>

using LoadCaseTable = std::vector<std::vector<std::int16_t>>;

// Fills rows 1..result of `table` (row 0 and column 0 unused): 0 for channels outside a load
// case, +-i for the i channels of a load case of order i. Order i is built when flags[i] is 1
// (flags indexed 1..n). Rows beyond the table are never written; orders above 10 add nothing.
int GenerateLoadCombinations(int channelCount, int n, const int* flags, int rowCount, int columnCount,
                             LoadCaseTable& table);
