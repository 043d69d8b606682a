// The time plot's output texts: picture names, the approximation table, the GPS channels and
// position, and the placemark (read back by an XML parser).
#include <gtest/gtest.h>

#include "../general/PythonCheck.h"
#include "../plots/PlotFakes.h"
#include "core/timeplot/TPlotDoc.h"
#include "core/timeplot/TPlotOutputs.h"
#include "platform/Profile.h"
#include "support/TempDir.h"

namespace {

struct TPlotOutputs : ::testing::Test {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "p.ini"};
  CTPlotDoc doc{&profile};
};

TEST_F(TPlotOutputs, PictureNames) {
  doc.AddOpenFile(plottest::ConstantFile(6));
  doc.SetFileNames({"D:\\mess\\run1.rsp"});
  doc.AddFileChannel(1, 3);
  doc.AddFileChannel(1, 5);
  doc.m_layoutMode = 1;
  std::string titles, units;
  EXPECT_EQ(TimePlotPictureStem(doc, &titles, &units) + ".GIF", "D:\\mess\\run1_TIM_3_5.GIF");
  EXPECT_NE(titles.find("Kanal3"), std::string::npos);
  doc.m_layoutMode = 16;
  EXPECT_EQ(TimePlotPictureStem(doc) + ".GIF", "D:\\mess\\run1_XY_3_5.GIF");
  doc.m_layoutMode = 32;
  EXPECT_EQ(TimePlotPictureStem(doc), "D:\\mess\\run1_XY_3_5");
}

TEST_F(TPlotOutputs, ApproximationTable) {
  doc.AddOpenFile(plottest::MakeFile(3, 50, 1.0, [](int c, std::uint64_t k) { return c == 1 ? 2.0 + k * 0.1 : k * 1.0; }));
  doc.SetFileNames({"mem"});
  for (int c = 1; c <= 3; ++c) doc.AddFileChannel(1, c);
  doc.m_layoutMode = 16;
  ASSERT_TRUE(doc.LoadChannels(0, 1e9));
  // y1 = 1 + 2x, y2 = x^2.
  doc.m_approximation[0][0] = 1, doc.m_approximation[0][1] = 2;
  doc.m_approximation[1][2] = 1;
  const std::string t = ApproximationTable(doc);
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < t.size();) {
    const std::size_t end = t.find("\r\n", at);
    ASSERT_NE(end, std::string::npos);
    lines.push_back(t.substr(at, end - at));
    at = end + 2;
  }
  ASSERT_EQ(lines.size(), 101u);
  EXPECT_EQ(lines[0], "Kanal1\tKanal2\tKanal3\t");
  const double lo = doc.m_plotInfos[0]->m_dataMin, hi = doc.m_plotInfos[0]->m_dataMax;
  char want[128];
  std::snprintf(want, sizeof want, "%.8G\t%.8G\t%.8G\t", lo, 1 + 2 * lo, lo * lo);
  EXPECT_EQ(lines[1], want);
  std::snprintf(want, sizeof want, "%.8G\t%.8G\t%.8G\t", hi, 1 + 2 * hi, hi * hi);
  EXPECT_EQ(lines[100], want);
  EXPECT_EQ(ApproximationFileName("D:\\mess\\run1.rsp"), "D:\\mess\\run1.APX");
  EXPECT_EQ(ApproximationFileName("/data.d/run1"), "/data.APX");  // the last "." of the whole path
  EXPECT_EQ(ApproximationFileName("run1"), "run1.APX");
}

TEST_F(TPlotOutputs, ApproximationWorkbook) {
  auto file = plottest::ConstantFile(3);
  file->SetChannelName(1, "A");
  file->SetChannelName(2, "B");
  file->SetChannelName(3, "C");
  doc.AddOpenFile(std::move(file));
  doc.SetFileNames({(dir / "run1.rsp").string()});
  for (int c = 1; c <= 3; ++c) doc.AddFileChannel(1, c);
  for (int k = 0; k < 10; ++k) doc.m_approximation[0][k] = k + 0.5, doc.m_approximation[1][k] = -k;
  const std::string path = ApproximationWorkbookName(doc);
  EXPECT_EQ(path, (dir / "run1_A.xlsx").string());
  ASSERT_TRUE(WriteApproximationWorkbook(doc, path));
  // Read by openpyxl: the header row stays, each curve's name stands beside its coefficients.
  const char* script =
      "import sys, openpyxl\n"
      "s = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
      "print(*[s.cell(r, c).value for r in (1, 2, 3) for c in (1, 2, 3, 11)])\n";
  EXPECT_EQ(kvtest::runPython(script, {path}).out, "Name x0 x1 x9 B 0.5 1.5 9.5 C 0 -1 -9\n");
  // Written again into the same workbook.
  doc.m_approximation[1][9] = 4;
  ASSERT_TRUE(WriteApproximationWorkbook(doc, path));
  EXPECT_EQ(kvtest::runPython(script, {path}).out, "Name x0 x1 x9 B 0.5 1.5 9.5 C 0 -1 4\n");
}

TEST(TPlotGps, ChannelsByNameAndUnit) {
  // GPS Länge / Breite in Grad: longitude and latitude degrees; "Laenge Min" in ' : longitude
  // minutes; "Lateral" in deg counts as latitude degrees too (and comes later).
  const auto found = FindGpsChannels({"Zeit", "GPS Länge", "GPS Breite", "Laenge Min", "Lateral"},
                                     {"s", "Grad", "Grad", "'", "deg"});
  EXPECT_EQ(found, (std::array<int, 4>{4, 5, 1, 3}));
  const auto none = FindGpsChannels({"Kraft"}, {"kN"});
  EXPECT_EQ(none, (std::array<int, 4>{1, 1, 1, 1}));
  // Only minutes channels: degrees give nothing.
  const auto [lat, lon] = GpsPosition({30.0, 15.0}, {2, 0, 2, 1});
  EXPECT_DOUBLE_EQ(lat, 0.5);
  EXPECT_DOUBLE_EQ(lon, 0.25);
  const auto [lat2, lon2] = GpsPosition({48.0, 15.0, 11.0, 30.0}, {0, 1, 2, 3});
  EXPECT_DOUBLE_EQ(lat2, 48.25);
  EXPECT_DOUBLE_EQ(lon2, 11.5);
}

TEST(TPlotGps, PlacemarkIsWellFormedKml) {
  const std::string kml = PlacemarkKml("D:\\mess\\run1.rsp", 12.34, 11.5, 48.25);
  EXPECT_NE(kml.find("    <name>run1.rsp - 12.3 Sek    </name>\n"), std::string::npos);
  EXPECT_NE(kml.find("<coordinates>11.50000000000000,48.25000000000000,0</coordinates>"), std::string::npos);
  // An independent XML reader takes it, namespace and all, and finds the texts.
  const char* script =
      "import sys, xml.etree.ElementTree as E\n"
      "r = E.fromstring(sys.argv[1].encode())\n"
      "n = '{http://www.opengis.net/kml/2.2}'\n"
      "print(r.tag == n + 'kml', r.find(n + 'Placemark/' + n + 'name').text)\n";
  EXPECT_EQ(kvtest::runPython(script, {kml}).out, "True run1.rsp - 12.3 Sek    \n");
  // A file name with markup characters stays text.
  EXPECT_EQ(kvtest::runPython(script, {PlacemarkKml("/m/a<b>&c.rsp", 1, 0, 0)}).out, "True a<b>&c.rsp - 1.0 Sek    \n");
}

}  // namespace
