#pragma once
// Channel numbers typed as text, and the tables of channel combinations that the multiaxial
// evaluations run over: a combination of i channels is a signed sum of those channels, each
// weighted 1/sqrt(i).
#include <cstdint>
#include <string_view>
#include <vector>

class CAbort;

// Rows 1..R used, each N + 1 weights (entry 0 unused).
using WeightTable = std::vector<std::vector<double>>;

// Numbers separated by blanks into numbers[0..]; returns how many were stored. With `check`
// numbers outside 1..N are skipped. A text of anything but digits and blanks counts as "1".
int ParseChannelList(std::string_view text, std::vector<int>& numbers, int n, bool check);

// The number of combinations up to order k (only orders whose flag is above 0, flags indexed
// 1..k, when given). A count above 2^32 is refused with a message and N is returned.
std::uint32_t CountChannelCombinations(int n, int k, const std::int16_t* flags = nullptr);

// The weight tables in the order of the load cases (orders ascending, sets in channel order)
// and in the order of base-3 sign patterns. Both return the number of rows R; when the count
// is refused, or the table would not fit in memory, they show the message, build nothing and
// return 0.
int BuildChannelCombinations(CAbort* dialog, WeightTable& table, std::vector<int>* list, int n, int k);
int BuildSignCombinations(void* ignored, WeightTable& table, std::vector<int>* singles, int n, int k);
