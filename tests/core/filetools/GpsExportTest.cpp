// The KML export of GPS channels: channel detection, clock and date stamps, the track's thinning
// and jump filter, escaping, and a cancelled or failed export leaving no file; the KML read back
// by Python's XML parser and xmllint, the stamps by Python's datetime.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

#include "FiletoolsFixture.h"
#include "core/documents/KolvarDoc.h"
#include "core/filetools/GpsExport.h"
#include "office/PythonReader.h"
#include "platform/Format.h"
#include "platform/ProgressSink.h"
#include "platform/UserReport.h"

namespace {

using Names = std::vector<std::string>;

CKolvarDoc docOf(const kvtest::TempDir& dir, const Names& files, int channels) {
  CKolvarDoc doc;
  doc.m_folder = dir.path().string() + "/";
  doc.m_projectPath = (dir / "tour.PRJ").string();
  doc.m_objectText = "Test & <drive> \"A\"";
  for (const auto& name : files) {
    CInputfileinfo r;
    r.FileName = name;
    r.FormatCode = 300;
    r.Description = "Abschnitt 'eins'";
    doc.m_files.push_back(r);
  }
  doc.m_channels.assign(1, 0);
  for (int c = 1; c <= channels; ++c) doc.m_channels.push_back(static_cast<unsigned>(c));
  return doc;
}

// Python's reading of the KML: the texts and coordinates by element, one line each.
std::string readKml(const std::filesystem::path& kml) {
  const char* script = R"(
import sys, subprocess, xml.etree.ElementTree as ET
ok = subprocess.run(['xmllint', '--noout', sys.argv[1]]).returncode == 0
ns = {'k': 'http://www.opengis.net/kml/2.2'}
root = ET.parse(sys.argv[1]).getroot()
print('xmllint', ok)
doc = root.find('k:Document', ns)
print('name', doc.find('k:name', ns).text)
print('description', doc.find('k:description', ns).text)
for w in root.iter('{http://www.opengis.net/kml/2.2}when'): print('when', w.text)
for p in doc.findall('k:Placemark', ns):
  print('track', p.find('k:name', ns).text, '|', p.find('k:description', ns).text, '|',
        len(p.find('k:LineString/k:coordinates', ns).text.split()))
)";
  return kvtest::runPython(script, {kml.string()}).value_or("");
}

TEST(GpsExport, DetectsChannelsByNameAndUnitTheLastMatchWinning) {
  const Names names{"Länge Min", "Laenge", "Latitude", "Lat2", "Breite", "Uhrzeit", "Datum", "Breite min"};
  const Names units{"'", "Grad", "m", "deg", "°", "hh:mm:ss", "ddmmyy", "min"};
  const CGpsChannels g = DetectGpsChannels(names, units);
  EXPECT_EQ(g.lonMinutes, 0);
  EXPECT_EQ(g.lonDegrees, 1);
  EXPECT_EQ(g.latDegrees, 4);  // "Latitude" in m is no degree channel; Lat2 is overwritten by Breite
  EXPECT_EQ(g.latMinutes, 7);
  EXPECT_EQ(g.time, 5);
  EXPECT_EQ(g.date, 6);
  const CGpsChannels none = DetectGpsChannels({"Kraft"}, {"kN"});
  EXPECT_EQ(none.latDegrees, 1);
  EXPECT_EQ(none.time, 1);
}

TEST(GpsExport, ClockAndDateValuesBecomeStampsOrNone) {
  struct Case {
    double clock, date;
    const char* stamp;  // strftime of the stamp, or null when invalid
  };
  const Case cases[] = {{93005, 10224, "2024-02-01 09:30:05"}, {235959.9, 311299, "2099-12-31 23:59:59"},
                        {93005, 311200, nullptr},  {246000, 10224, nullptr}, {93060, 10224, nullptr},
                        {93005, 1324, nullptr},    {-5, 10224, nullptr},     {NAN, 10224, nullptr}};
  for (const Case& c : cases) {
    auto t = GpsStamp(c.clock, c.date);
    ASSERT_EQ(t.has_value(), c.stamp != nullptr) << c.clock << " " << c.date;
    if (!t) continue;
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &*t);
    EXPECT_STREQ(buf, c.stamp);
  }
}

TEST(GpsExport, SettingsAreCheckedInOrder) {
  CGpsExportSettings s;
  EXPECT_EQ(CheckGpsSettings(s), 61208);
  s.output = "/tmp/x.kml";
  for (const char* f : {"0", "-1", "abc", ""}) {
    s.frequencyText = f;
    EXPECT_EQ(CheckGpsSettings(s), 61209) << f;
  }
  s.frequencyText = "2,5";  // the leading number counts
  EXPECT_EQ(CheckGpsSettings(s), 61206);
  s.latMinutes = 1;
  s.lonDegrees = 0;
  EXPECT_EQ(CheckGpsSettings(s), 0);  // each coordinate needs one of its two channels
  s.time = 2;
  EXPECT_EQ(CheckGpsSettings(s), 61210);
  s.date = 3;
  EXPECT_EQ(CheckGpsSettings(s), 0);
}

TEST(GpsExport, WritesEscapedUtf8KmlWithTracksAndStampedMarkers) {
  kvtest::TempDir dir;
  const Names names{"Länge", "Breite", "Zeit", "Datum", "Höhe"};
  const Names units{"°", "°", "hhmmss", "ddmmyy", "m"};
  // One RPC III frame (1,024 samples) at 2 Hz; the clock counts on in seconds, the latitude
  // jumps by a degree at sample 22 only.
  auto value = [](std::uint64_t s, int c) {
    switch (c) {
      case 1: return 8.5 + 0.001 * double(s);
      case 2: return s == 22 ? 49.0 : 48.0 + 0.0005 * double(s);
      case 3: {
        const std::uint64_t secs = (s - 1) / 2;
        return 93000.0 + double(secs / 60 * 100 + secs % 60);
      }
      case 4: return 10224.0;
      default: return 300.0 + double(s);
    }
  };
  ftest::writeFloatRpc(dir / "run&1.rsp", names, units, 1024, 2.0, value);
  ftest::writeFloatRpc(dir / "run2.rsp", names, units, 1024, 2.0, value);
  const CKolvarDoc doc = docOf(dir, {"run&1.rsp", "run2.rsp"}, 5);
  CGpsExportSettings s;
  s.output = dir / "out.kml";
  s.lonDegrees = 0;
  s.latDegrees = 1;
  s.height = 4;
  s.time = 2;
  s.date = 3;
  s.intervalSeconds = kGpsMarkerIntervals[0];
  s.frequencyText = "1.0";
  kv::ScriptedUserReport report;
  kv::ScriptedProgressSink progress;
  ASSERT_EQ(ExportGpsTracks(doc, s, progress, report), CGpsOutcome::Written);
  EXPECT_TRUE(report.requests().empty());

  const std::string kml = kvtest::readBytes(s.output);
  EXPECT_EQ(kml.substr(0, 40), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
  EXPECT_NE(kml.find("<color>800000ff</color>"), std::string::npos);  // alpha, blue, green, red
  EXPECT_NE(kml.find("<color>FFffff00</color>"), std::string::npos);  // the inverse of the line colour
  EXPECT_NE(kml.find("<altitudeMode>absolute</altitudeMode>"), std::string::npos);
  // The file keeps single precision: the expected coordinates are the stored floats.
  auto lon = [](int s) { return double(float(8.5 + 0.001 * s)); };
  auto lat = [](int s) { return double(float(48.0 + 0.0005 * s)); };
  auto point = [&](int s) { return kv::format("%3.14f,%3.14f,%3.14f\r\n", lon(s), lat(s), 300.0 + s); };
  EXPECT_NE(kml.find(kv::format("%3.14f,%3.14f        </coordinates>", lon(1), lat(1))), std::string::npos);
  // Each accepted point consumes one sample and moves on rate / frequency = 2 more: samples 1,
  // 4, 7, ..., 19; sample 22 is a jump and skipped, 23 follows.
  for (int s : {1, 4, 7, 19, 23, 26}) EXPECT_NE(kml.find(point(s)), std::string::npos) << s;
  EXPECT_EQ(kml.find(kv::format("%3.14f,%3.14f", lon(22), 49.0)), std::string::npos);
  EXPECT_EQ(kml.find(point(22)), std::string::npos);

  const std::string read = readKml(s.output);
  ASSERT_FALSE(read.empty());
  EXPECT_NE(read.find("xmllint True"), std::string::npos) << read;
  EXPECT_NE(read.find("name " + std::string(doc.m_projectPath) + "\n"), std::string::npos) << read;
  EXPECT_NE(read.find("description Test & <drive> \"A\"\n"), std::string::npos) << read;
  EXPECT_NE(read.find("track run&1.rsp | Abschnitt 'eins' |"), std::string::npos) << read;
  // Markers every 5 s = 10 samples: clock 093000, 093005, ... on 1 February 2024, in both files.
  const char* stamps = R"(
import datetime
for f in range(2):
  for s in range(0, 1024, 10):
    t = datetime.datetime(2024, 2, 1, 9, 30, 0) + datetime.timedelta(seconds=s // 2)
    print('when', t.strftime('%Y-%m-%dT%H:%M:%SZ'))
)";
  std::string expectedWhens = kvtest::runPython(stamps, {}).value_or("no python");
  std::string whens;
  std::istringstream lines(read);
  for (std::string l; std::getline(lines, l);)
    if (l.rfind("when ", 0) == 0) whens += l + "\n";
  EXPECT_EQ(whens, expectedWhens);
}

TEST(GpsExport, CancelOrAFailedWriteLeaveTheOlderFile) {
  kvtest::TempDir dir;
  ftest::writeFloatRpc(dir / "a.rsp", {"lon", "lat"}, {"deg", "deg"}, 5000, 100.0, [](std::uint64_t s, int c) { return c + s * 1e-6; });
  const CKolvarDoc doc = docOf(dir, {"a.rsp"}, 2);
  CGpsExportSettings s;
  s.output = dir / "old.kml";
  s.lonDegrees = 0;
  s.latDegrees = 1;
  s.frequencyText = "100";
  kvtest::writeBytes(s.output, "older");
  kv::ScriptedUserReport report;
  kv::ScriptedProgressSink progress;
  progress.cancelAtEvent(3);
  EXPECT_EQ(ExportGpsTracks(doc, s, progress, report), CGpsOutcome::Cancelled);
  EXPECT_EQ(kvtest::readBytes(s.output), "older");

  s.output = dir / "old.kml" / "x.kml";  // its folder is a file
  kv::ScriptedProgressSink quiet;
  EXPECT_EQ(ExportGpsTracks(doc, s, quiet, report), CGpsOutcome::Failed);
  EXPECT_EQ(report.requests().size(), 1u);
}

// Stamps from the file's time: a sample's time is the file's plus its offset. A rate near zero
// puts later samples beyond any calendar, and those markers keep the stamp before; a rate near
// infinity gives every sample the file's time and thins the track to its first point.
TEST(GpsExport, FileTimeStampsAndTracksOfExtremeRates) {
  for (const double rate : {1e-30, 1e37}) {
    SCOPED_TRACE(rate);
    kvtest::TempDir dir;
    ftest::writeFloatRpc(dir / "odd.rsp", {"lon", "lat"}, {"deg", "deg"}, 1024, rate,
                         [](std::uint64_t s, int c) { return c + s * 1e-6; });
    const CKolvarDoc doc = docOf(dir, {"odd.rsp"}, 2);
    CGpsExportSettings s;
    s.output = dir / "odd.kml";
    s.lonDegrees = 0;
    s.latDegrees = 1;
    s.time = CGpsExportSettings::kFromFile;
    s.frequencyText = "1.0";
    kv::ScriptedUserReport report;
    kv::ScriptedProgressSink progress;
    ASSERT_EQ(ExportGpsTracks(doc, s, progress, report), CGpsOutcome::Written);
    const std::string kml = kvtest::readBytes(s.output);
    // The first sample has the file's own time; every marker after it repeats that stamp.
    const auto first = kml.find("<when>");
    ASSERT_NE(first, std::string::npos);
    const std::string stamp = kml.substr(first, kml.find("</when>", first) - first);
    for (auto at = kml.find("<when>"); at != std::string::npos; at = kml.find("<when>", at + 1))
      EXPECT_EQ(kml.compare(at, stamp.size(), stamp), 0) << kml.substr(at, 40);
    if (rate > 1.0) {
      const std::string read = readKml(s.output);
      EXPECT_NE(read.find("| 1\n"), std::string::npos) << read;  // one point in the track
    }
  }
}

}  // namespace
