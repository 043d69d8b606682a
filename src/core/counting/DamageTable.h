#pragma once
// The damage table of a matrix plot (".FIN" beside the counting file): one line per occupied
// cell in the order of the plot's cell list with its class distance, from and to class, count,
// damage share and the running sum of the shares, and a closing line that tells how many of
// the occupied cells carry damage.
#include <string>

class CMatrixPlotData;

// The table's text with "\n" line ends.
std::string FormatDamageTable(const CMatrixPlotData& data);

// The table's file name: the counting file's path without its extension, + ".FIN".
std::string DamageTablePath(const std::string& countingFile);

// Writes the table (CR LF line ends). False with `error` when the file cannot be created or
// written; nothing is left half-written then.
bool WriteDamageTable(const std::string& path, const CMatrixPlotData& data, std::string* error);
