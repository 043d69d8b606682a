/*
 * Turns the time plot's curves into output for use outside the plot: a picture name, the
 * approximation as text table or workbook, and a KML placemark. The functions share no state of
 * their own and read what they need from the document; the workbook writer alone saves a file. In
 * the approximation output curve 0 supplies x, so approximation k belongs to curve k + 1. For a
 * placemark, the channel indices found by name and unit select the values that become a position.
 * That position comes as latitude, longitude, while the placemark takes longitude first.
 */
#include "core/timeplot/TPlotOutputs.h"

#include <cstdio>
#include <filesystem>
#include <optional>

#include "core/dataio/Inputfile.h"
#include "core/timeplot/TPlotDoc.h"
#include "core/general/XmlEscape.h"
#include "core/services/TimeSignalUtilities.h"
#include "core/services/WorkbookSave.h"
#include "office/Workbook.h"
#include "platform/Text.h"
#include "platform/UserReport.h"
#include "platform/CLocale.h"

namespace {

// The tab is part of the text, so each table row ends with one before its line break.
std::string Format8G(double v) {
  char text[64];
  kv::snprintfC(text, sizeof text, "%.8G\t", v);
  return text;
}

bool Has(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

}  // namespace

std::string TimePlotPictureStem(CTPlotDoc& doc, std::string* titles, std::string* units) {
  std::string suffix, names, unitText;
  // This stays set after the call: asking for a name changes the document's current file.
  if (doc.GetCurveCount() > 0) doc.m_currentFile = doc.GetCurveFile(0);
  std::vector<unsigned> shown;
  doc.GetChannelsOfFile(1, &shown);
  for (unsigned c : shown) {
    suffix += "_" + std::to_string(c);
    if (doc.GetOpenFileCount() > 0) AppendChannelTitle(*doc.GetOpenFile(0), static_cast<int>(c), names, unitText, nullptr);
  }
  // Either bit of 0x30 selects _XY; channels 1 and 3 then give _XY_1_3, otherwise _TIM_1_3.
  suffix = ((doc.m_layoutMode & 0x30) ? "_XY" : "_TIM") + suffix;
  if (titles) *titles = names;
  if (units) *units = unitText;
  const std::string first = doc.m_fileNames.empty() ? std::string() : doc.m_fileNames[0];
  return std::string(CFilename(first).RemoveExtension(false)) + suffix;
}

std::string ApproximationTable(CTPlotDoc& doc) {
  std::string out;
  const int n = doc.GetCurveCount();
  for (int i = 0; i < n; ++i) {
    const int c = doc.SelectCurveChannel(i);
    out += doc.GetCurveFile(i)->GetChannelName(c) + "\t";
  }
  out += "\r\n";
  double lo = 0, step = 0;
  if (!doc.m_plotInfos.empty() && doc.m_plotInfos[0]) {
    lo = doc.m_plotInfos[0]->m_dataMin;
    // 100 rows span 99 intervals: from 0 to 198 the step is 2 and row 99 lands on 198. Without
    // plot info every x is 0.
    step = (doc.m_plotInfos[0]->m_dataMax - lo) / 99;
  }
  for (int j = 0; j < 100; ++j) {
    const double x = j * step + lo;
    out += Format8G(x);
    // The first curve is x, so three curves give columns for k = 0 and 1.
    for (int k = 0; k + 1 < n && k < 256; ++k) out += Format8G(doc.EvalApproximation(x, k));
    out += "\r\n";
  }
  return out;
}

std::string ApproximationFileName(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  return (dot == std::string::npos ? path : path.substr(0, dot)) + ".APX";
}

// Entries are latitude degrees, latitude minutes, longitude degrees, longitude minutes, as 0-based
// indices. An entry equal to the number of names means not found, and a later match replaces an
// earlier one.
std::array<int, 4> FindGpsChannels(const std::vector<std::string>& names, const std::vector<std::string>& units) {
  const int count = static_cast<int>(names.size());
  std::array<int, 4> found = {count, count, count, count};
  for (int k = 0; k < count; ++k) {
    const std::string name = kv::toLower(names[static_cast<std::size_t>(k)]);
    const std::string unit = k < static_cast<int>(units.size()) ? kv::toLower(units[static_cast<std::size_t>(k)]) : "";
    const bool longitude = Has(name, "län") || Has(name, "laen") || Has(name, "lon");
    const bool latitude = Has(name, "bre") || Has(name, "lat");
    const bool minutes = Has(name, "min");
    const bool degrees = Has(unit, "°") || Has(unit, "gra") || Has(unit, "deg");
    // A channel named as minutes may also carry a degree unit.
    const bool minuteUnit = degrees || Has(unit, "'") || Has(unit, "min");
    if (longitude && !minutes && degrees) found[2] = k;
    if (longitude && minutes && minuteUnit) found[3] = k;
    if (latitude && !minutes && degrees) found[0] = k;
    if (latitude && minutes && minuteUnit) found[1] = k;
  }
  return found;
}

// An index outside the values counts as 0, so a missing minutes channel leaves the degrees
// unchanged. Degrees 48 with minutes 30 give 48.5.
std::pair<double, double> GpsPosition(const std::vector<double>& values, const std::array<int, 4>& channels) {
  const auto at = [&](int entry) {
    const int k = channels[static_cast<std::size_t>(entry)];
    return k >= 0 && k < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(k)] : 0.0;
  };
  return {at(0) + at(1) / 60.0, at(2) + at(3) / 60.0};
}

std::string PlacemarkKml(const std::string& filePath, double seconds, double longitude, double latitude) {
  const std::size_t slash = filePath.find_last_of("\\/");
  const std::string name = slash == std::string::npos ? filePath : filePath.substr(slash + 1);
  char time[64], coordinates[160];
  kv::snprintfC(time, sizeof time, " - %.1f Sek", seconds);
  // KML expects longitude before latitude.
  kv::snprintfC(coordinates, sizeof coordinates, "<coordinates>%3.14lf,%3.14lf,0</coordinates>", longitude, latitude);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n";
  out += "  <Placemark>\n";
  out += "    <name>" + EscapeXmlText(name + time) + "    </name>\n";
  out += "    <Point>\n";
  out += std::string(coordinates) + "\n";
  out += "    </Point>\n";
  out += "  </Placemark>\n";
  out += "</kml>\n";
  return out;
}

std::string ApproximationWorkbookName(CTPlotDoc& doc) {
  if (doc.GetCurveCount() == 0 || doc.m_fileNames.empty()) return {};
  // File numbers count from 1; one out of range falls back to the first name.
  const int file = doc.GetCurveFileNumber(0);
  const std::string path = file >= 1 && file <= doc.GetFileCount() ? doc.m_fileNames[static_cast<std::size_t>(file - 1)]
                                                                   : doc.m_fileNames[0];
  const int c = doc.SelectCurveChannel(0);
  return std::string(CFilename(path).RemoveExtension(false)) + "_" + doc.GetCurveFile(0)->GetChannelName(c) + ".xlsx";
}

bool WriteApproximationWorkbook(CTPlotDoc& doc, const std::string& path, std::string* error) {
  std::optional<kv::office::Workbook> loaded;
  // An existing workbook is loaded first, so that cells not written below keep their content.
  if (std::filesystem::exists(path)) loaded = kv::office::Workbook::load(path);
  kv::office::Workbook book = loaded ? std::move(*loaded) : kv::office::Workbook();
  // front() needs at least one sheet.
  if (book.sheets().empty()) book.addSheet("Sheet1");
  kv::office::Worksheet& sheet = book.sheets().front();
  sheet.setText(0, 0, "Name");
  for (int k = 0; k < 10; ++k) sheet.setText(0, static_cast<std::size_t>(k) + 1, "x" + std::to_string(k));
  const int n = doc.GetCurveCount();
  for (int k = 0; k + 1 < n && k < 256; ++k) {
    // Row 0 holds the headings, so approximation 0 goes to row 1 under the name of curve 1.
    const auto row = static_cast<std::size_t>(k) + 1;
    const int c = doc.SelectCurveChannel(k + 1);
    sheet.setText(row, 0, doc.GetCurveFile(k + 1)->GetChannelName(c));
    for (int j = 0; j < 10; ++j) sheet.setNumber(row, static_cast<std::size_t>(j) + 1, doc.m_approximation[k][j]);
  }
  return SaveWorkbookFile(book, path, kv::userReport(), {}, error) == kWorkbookSaved;
}
