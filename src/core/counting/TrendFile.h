#pragma once
// Pass trend files of test runs: a tab-separated text with the header
// "Date\tTime\tPasses\tRuntime\t" + one name per channel and one record per evaluated pass.
#include "core/general/Filename.h"

// Brings a trend file of the older layout (header beginning with "DATUM", run time before the
// pass number) into the current one: the header becomes the current header followed by the
// channel names (upper-cased, as the old header is read), and the third and fourth field of
// every record change places. The old file is kept beside it with the extension "old_str".
// Returns true when the file was converted, false when it is not of the old layout or cannot
// be read or written.
bool ConvertOldTrendFile(const CFilename& path);
