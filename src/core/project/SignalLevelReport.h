#pragma once
// The two text reports over every file of a project:
// - the signal level (".LEV"): per channel the smallest and largest physical value over all
//   files (each over its evaluated range), the larger magnitude and that magnitude in percent
//   of half the channel's measuring range;
// - the calibration factors (".KAL"): per file each channel's largest physical range value and
//   its offset, tab-separated.
// Both are named after the project: its path without extension + ".LEV" / ".KAL".
#include <string>

#include "core/general/Filename.h"

class CAbort;
class CKolvarDoc;
namespace kv {
class UserReport;
}

// The report path for the project path `projectPath` and the extension (with its dot).
CFilename ReportPathFor(const CFilename& projectPath, const char* extension);

// One line of the signal-level table, without its line end.
std::string SignalLevelLine(int channel, const std::string& name, double minimum, double maximum,
                            double absMax, double utilisation);
// The ".KAL" header line for n channels, without its line end.
std::string CalibrationHeader(int channels);

// Writes the ".LEV" report; the path written, empty when the folder cannot be written, a data
// file does not open (nothing is written then) or the person gives up on a report file that
// cannot be created.
CFilename WriteSignalLevelReport(CKolvarDoc& doc, CAbort& progress, kv::UserReport& report);
// Writes the ".KAL" report; the path written, empty when a data file does not open or the
// report cannot be created (both reported; an earlier report of that name stays as it was).
CFilename WriteCalibrationFactorReport(CKolvarDoc& doc, CAbort& progress, kv::UserReport& report);
