#pragma once
// GPS channels of time histories as a KML 2.2 file: one coloured line per data file and, with a
// time source, one time-stamped point marker per interval. The channel choice is made on the
// document's first file and applied to every file by position.
#include <array>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class CKolvarDoc;
namespace kv {
class ProgressSink;
class UserReport;
}  // namespace kv

// Combo indices: k (0 <= k < N) is channel k + 1; N is none.
struct CGpsChannels {
  int channelCount = 0;
  int latDegrees = 0, latMinutes = 0, lonDegrees = 0, lonMinutes = 0, time = 0, date = 0;
};

// The channels whose names and units look like GPS quantities (the last match of each wins);
// `names` and `units` by channel 1..N.
CGpsChannels DetectGpsChannels(const std::vector<std::string>& names, const std::vector<std::string>& units);

// The intervals of the marker combo, in seconds, by index.
inline constexpr std::array<int, 10> kGpsMarkerIntervals = {5, 10, 30, 60, 300, 600, 900, 1800, 3600, 7200};

struct CGpsExportSettings {
  std::filesystem::path output;
  std::string frequencyText = "1.0";  // points per second of the tracks
  // Channel indices, -1 for none.
  int lonDegrees = -1, lonMinutes = -1, latDegrees = -1, latMinutes = -1, height = -1;
  // Time source: a channel index, kNone or kFromFile (the data file's creation time).
  static constexpr int kNone = -1, kFromFile = -2;
  int time = kNone;
  int date = -1;
  int intervalSeconds = 60;
  int red = 255, green = 0, blue = 0, alpha = 128;
  std::string iconUrl = "http://maps.google.com/mapfiles/kml/shapes/placemark_circle.png";
};

// The message id that refuses the settings (61208 no path, 61209 frequency not above 0, 61206 no
// latitude or longitude, 61210 time channel without date), or 0.
int CheckGpsSettings(const CGpsExportSettings& s);

// A clock value hhmmss and a date value ddmmyy (as %06d) as a UTC stamp; none when invalid.
std::optional<std::tm> GpsStamp(double clock, double date);

// Text made safe inside an XML element: & < > " ' escaped, characters XML does not allow
// (controls other than tab, CR and LF, broken UTF-8) dropped.
std::string XmlText(const std::string& text);

enum class CGpsOutcome { Written, Cancelled, Failed };

// Writes the KML file (through a temporary file, so a cancelled or failed export leaves no
// half file and an older file of the name stays). Progress and the cancel request through
// `progress`; failures (a data file that cannot be read, the output that cannot be written)
// are reported through `report`.
CGpsOutcome ExportGpsTracks(const CKolvarDoc& doc, const CGpsExportSettings& s, kv::ProgressSink& progress,
                            kv::UserReport& report);
