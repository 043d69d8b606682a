#pragma once
// What the time plot writes besides its screen, as texts: the picture name a time plot
// proposes, the approximation table (".APX") of an XY plot, the GPS channels found by their
// names and units, the position they give and the one-point KML placemark of it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CTPlotDoc;

// The first file without its extension + "_TIM" ("_XY" in the XY kinds) + "_<channel>" for every
// shown channel of file 1 in curve order; the channel titles and units go to the two texts.
std::string TimePlotPictureStem(CTPlotDoc& doc, std::string* titles = nullptr, std::string* units = nullptr);

// The ".APX" table: a head line of the curves' channel names, then 100 lines of x from the
// data minimum to the data maximum of curve 0 and every approximation at x; "%.8G", every field
// followed by a tab, lines ended by CR LF.
std::string ApproximationTable(CTPlotDoc& doc);
// The path cut before its last "." (kept whole without one) + ".APX".
std::string ApproximationFileName(const std::string& path);

// Positions (0-based) of the latitude degrees, latitude minutes, longitude degrees and
// longitude minutes channels; `count` (the channel count) where none was found.
std::array<int, 4> FindGpsChannels(const std::vector<std::string>& names, const std::vector<std::string>& units);
// latitude = degrees + minutes / 60, longitude likewise; an entry outside 0..N-1 adds nothing.
std::pair<double, double> GpsPosition(const std::vector<double>& values, const std::array<int, 4>& channels);

// The placemark of one point: the name "<file name> - %.1f Sek" (escaped for XML), the
// coordinates "%3.14lf,%3.14lf,0" (longitude, latitude).
std::string PlacemarkKml(const std::string& filePath, double seconds, double longitude, double latitude);

// The approximation coefficients as a workbook beside the first curve's file: "<file without
// extension>_<first curve's channel name>.xlsx". Row 1 holds "Name", "x0" … "x9"; row k + 2 the
// name of curve k + 1 (fitted against curve 0) and the ten coefficients of its fit. An
// existing workbook of that name is opened and its first sheet written over. False, with the
// reason, when the file cannot be written.
std::string ApproximationWorkbookName(CTPlotDoc& doc);
bool WriteApproximationWorkbook(CTPlotDoc& doc, const std::string& path, std::string* error = nullptr);
