#pragma once
// The remembered channel choice of "Kanal-Ausschneiden": "Last_used"/"Time Extract" (default
// "1"), the channel numbers each followed by one blank, the first file's channels only.
#include <vector>

#include "core/processing/Merge.h"

// The remembered channels of file 1 up to `largestChannel`; an empty or unreadable text gives
// channel 1.
std::vector<MergeEntry> LoadExtractSelection(int largestChannel);
// Writes the channels of `selection` in their order, each as "%d ".
void StoreExtractSelection(const std::vector<MergeEntry>& selection);
