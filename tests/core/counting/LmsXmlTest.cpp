// The LMS XML matrix file, read back by an XML parser that is not ours (Python's expat).
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "CountingTestSupport.h"
#include "core/counting/FestFile.h"
#include "core/general/MainClassInfo.h"
#include "platform/TextFile.h"
#include "support/TempDir.h"

namespace {

// Prints the root, the entity count and, per matrix, its ID, the RFM values, the RES value and
// every attribute as "name=value" lines (UTF-8).
constexpr const char* kReader = R"PY(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
out = [root.tag, root.findtext('VERSION'), root.findtext('ENTITYCOUNT')]
for m in root.findall('RAINFLOWMATRIX'):
    out.append('ID=' + m.get('ID'))
    rfm = m.find('RFM')
    out.append('RFM ' + rfm.get('valuecount') + ':' + ','.join(rfm.text.split()))
    out.append('RES ' + m.find('RES').get('valuecount') + ':' + m.find('RES').text.strip())
    for a in m.findall('attribute'):
        out.append(a.get('name') + '|' + a.get('type') + '|' + a.get('value'))
sys.stdout.buffer.write(('\n'.join(out) + '\n').encode('utf-8'))
)PY";

// Writes the reader script beside the result, runs it on the XML and returns what it printed,
// split into lines. An empty list means the run failed, for instance because the file is not
// well-formed, so a caller must check for it before indexing. The list has three lines for the
// root, then per matrix three lines plus one for each attribute.
std::vector<std::string> parsedLines(const std::filesystem::path& xml, const kvtest::TempDir& dir) {
  kvtest::writeBytes(dir / "reader.py", kReader);
  const auto out = dir / "parsed.txt";
  if (!cttest::runPython({(dir / "reader.py").string(), xml.string()}, out)) return {};
  std::vector<std::string> lines;
  kv::readTextLines(out, lines, kv::TextEncoding::Utf8);
  return lines;
}

TEST(LmsXml, WellFormedWithEscapedNamesAndReducedMatrix) {
  if (::access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "no python3";
  kvtest::TempDir dir;
  CMainClassInfo info;
  // Four classes of width 2 span -1 to 7. The file holds a matrix reduced by one class, so its
  // limits move inwards by half a width: -1 + 1 = 0 and 7 - 1 = 6, which leaves three classes of
  // width 2.
  info.ClassCount = 4;
  info.Lower = -1.0;  // reduced lower limit exactly 0
  info.Upper = 7.0;
  info.ClassWidth = 2.0;
  CCountedChannel ch;
  ch.Name = "A&B <x> \"q\" 'ä' €";
  ch.Unit = "N<m>&";
  ch.SampleRate = 50.0;
  ch.FileSampleCount = 1000;
  // 0 -> 3 joins R(1, 3); 4 -> 0 joins R(3, 1); 1 -> 2 is R(1, 2); 0 -> 1 and 1 -> 0 both
  // fall into R(1, 1).
  const auto m =
      cttest::matrix(4, {{0, 3, 2}, {4, 0, 5}, {1, 2, 7}, {0, 1, 1}, {1, 0, 1}, {3, 4, 9}});

  CFestFile f(CFilename((dir / "run.RAI").string()), 4, 0, 4, "", "", 1);
  ASSERT_EQ(f.OpenForWrite(), 1);
  // The header is written before the matrices and its number goes out as ENTITYCOUNT, so it has to
  // agree with the two matrix calls that follow.
  f.WriteXmlHeader(2);
  EXPECT_EQ(f.WriteXmlRainflowMatrix(m, -1, ch, 1, info), 0);
  CCountedChannel plain = ch;
  plain.Name = "Weg";
  plain.Unit = "mm";
  f.WriteXmlRainflowMatrix(cttest::matrix(4, {}), -1, plain, 2, info);
  f.WriteXmlFooter();
  ASSERT_TRUE(f.Close());
  // The object was built with a .RAI name. Its path carries the .ERFM extension by now, so the
  // reading below has to ask the object for the path and cannot reuse the name passed in.
  EXPECT_EQ(f.GetPath(), CFilename((dir / "run.ERFM").string()));

  const std::vector<std::string> lines = parsedLines(f.GetPath().ToPath(), dir);
  ASSERT_FALSE(lines.empty()) << "the file did not parse";
  const std::vector<std::string> expectedHead = {
      "LMSDTXMLFORMAT", "1.0", "2", "ID=A&B <x> \"q\" 'ä' €",
      // to-class outer, from-class inner: (1,1) (2,1) (3,1) / (1,2) .. / (1,3) (2,3) (3,3)
      "RFM 9:2,0,5,7,0,0,2,0,9", "RES 1:2"};
  ASSERT_GE(lines.size(), 6u + 18u);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 6), expectedHead);
  // KLASSZAHL is 3, one less than the 4 classes of the count. ABLAENGE is the channel's length in
  // seconds, 1000 samples / 50 per second = 20. The two RFM extremes, 0 and 9, are those of the
  // nine reduced cells.
  const std::vector<std::string> attributes = {
      "START|float|0.00000000e+00",    "DELTA|float|1.00000000e+00",
      "FLAG|long|1",                   "UNIT.RFM|string|N<m>&",
      "MATRIXTYP|long|2",              "FILTER|float|1.00000000e+00",
      "KLASSZAHL|long|3",              "UNGRENZE|float|-6.45039412e-17",
      "OBGRENZE|float|6.00000000e+00", "ABANFANG|float|0.00000000e+00",
      "ABLAENGE|float|2.00000000e+01", "ABNAME|string|",
      "UNIT.RES|string|N<m>&",         "RESLAENGE|long|1",
      "MINIMUM.RFM|float|0.00000000e+00", "MAXIMUM.RFM|float|9.00000000e+00",
      "MINIMUM.RES|float|2.00000000e+00", "MAXIMUM.RES|float|2.00000000e+00"};
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 6, lines.begin() + 24), attributes);
  // The first matrix takes 3 root lines + 3 + 18 attributes = 24, so the second one starts at
  // index 24 and adds 21 more. A matrix without cycles is still written whole, with nine zeros.
  ASSERT_EQ(lines.size(), 24u + 21u);
  EXPECT_EQ(lines[24], "ID=Weg");
  EXPECT_EQ(lines[25], "RFM 9:0,0,0,0,0,0,0,0,0");

  // The bytes are ISO-8859-1 as declared: ä as one byte, € (not in Latin-1) as a reference.
  const std::string bytes = kvtest::readBytes(f.GetPath().ToPath());
  // rfind with start position 0 can match at the very beginning and nowhere else, so a result of 0
  // means that the file starts with this text.
  EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\" standalone=\"yes\"?>\r\n"
                        "<LMSDTXMLFORMAT>\r\n<VERSION>1.0</VERSION>\r\n"
                        "<ENTITYCOUNT>2</ENTITYCOUNT>\r\n",
                        0),
            0u);
  EXPECT_NE(bytes.find("&apos;\xE4&apos;"), std::string::npos);
  EXPECT_NE(bytes.find("&#8364;"), std::string::npos);
  EXPECT_NE(bytes.find("<RFM valuecount=\"9\">2 0 5 7 0 0 2 0 9 </RFM>\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("<RES valuecount=\"1\">2 </RES>\r\n"), std::string::npos);
  // The closing tag has 17 characters and CR LF adds two, hence 19. Comparing the tail shows that
  // nothing follows the root element.
  EXPECT_EQ(bytes.substr(bytes.size() - 19), "</LMSDTXMLFORMAT>\r\n");
}

TEST(LmsXml, SixtyFourClasses) {
  if (::access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "no python3";
  kvtest::TempDir dir;
  CMainClassInfo info;  // -100 .. 100
  CCountedChannel ch;
  ch.Name = "Kanal";
  // A cycle from class 0 to class 5 counts in R(1, 5); one from 64 to 0 in R(63, 1).
  const auto m = cttest::matrix(64, {{0, 5, 1}, {64, 0, 3}});
  CFestFile f(CFilename((dir / "run.RAI").string()), 4, 0, 64, "", "", 1);
  ASSERT_EQ(f.OpenForWrite(), 1);
  f.WriteXmlHeader(1);
  f.WriteXmlRainflowMatrix(m, -1, ch, 1, info);
  f.WriteXmlFooter();
  ASSERT_TRUE(f.Close());
  const std::vector<std::string> lines = parsedLines(f.GetPath().ToPath(), dir);
  ASSERT_EQ(lines.size(), 24u);
  std::vector<std::string> values;
  // Index 4 is the RFM line, after three root lines and the ID line. The values start behind the
  // colon; the part before it holds the count, 63 * 63 = 3969.
  std::stringstream rfm(lines[4].substr(lines[4].find(':') + 1));
  for (std::string v; std::getline(rfm, v, ',');) values.push_back(v);
  ASSERT_EQ(lines[4].substr(0, 9), "RFM 3969:");
  ASSERT_EQ(values.size(), 3969u);
  // The cell R(from, to) sits at (from - 1) + 63 * (to - 1), because the from-class runs fastest.
  // R(1, 5) is therefore 0 + 63 * 4 = 252 and R(63, 1) is 62.
  EXPECT_EQ(values[0 + 63 * 4], "1");   // R(1, 5)
  EXPECT_EQ(values[62 + 63 * 0], "3");  // R(63, 1)
  EXPECT_EQ(lines[5], "RES 1:32");
  EXPECT_EQ(lines[12], "KLASSZAHL|long|63");
  // The range of 200 over 64 classes gives a width of 3.125, and half of it moves the lower limit
  // from -100 to -98.4375. Attributes start at index 6, so this is the eighth of them.
  EXPECT_EQ(lines[13], "UNGRENZE|float|-9.84375000e+01");
  EXPECT_EQ(lines[22], "MINIMUM.RES|float|3.20000000e+01");
}

}  // namespace
