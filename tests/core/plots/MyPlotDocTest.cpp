/*
 * Checks how a plot document loads its settings from a profile and writes them back on
 * destruction, keeps curves as packed file and channel numbers, and answers axis range queries
 * from its records. The fixtures build on each other: the first supplies a profile in a temporary
 * directory, the next adds a document on it, the last gives that document four records. Tests
 * mostly set public members and then call a method, so the document's state is both input and
 * result. Settings must be in the profile before a document is constructed, because the
 * constructor reads them.
 */
#include "core/plots/MyPlotDoc.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "PlotFakes.h"
#include "core/general/KOLVARException.h"
#include "platform/Profile.h"
#include "office/TextDocument.h"
#include "support/TempDir.h"

namespace {

using plottest::ConstantFile;

// The member order matters: the profile's path is built from dir, so dir must be constructed
// first, and it is destroyed last.
struct ProfileFixture : ::testing::Test {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
};

using PlotSettingsTest = ProfileFixture;

// Nothing has been written to the profile here, so these values come from the document's own
// fallbacks. The comment font starts with weight 200, while the axis font starts with 400.
TEST_F(PlotSettingsTest, DefaultsOfAFreshProfile) {
  CMyPlotDoc doc("CTPlotDoc", &profile);
  EXPECT_EQ(doc.m_lineWidth, 15);
  EXPECT_EQ(doc.m_axisFont.height, -350);
  EXPECT_EQ(doc.m_axisFont.weight, 400);
  EXPECT_EQ(doc.m_axisFont.faceName, "Times New Roman");
  EXPECT_EQ(doc.m_axisFont2.height, -350);
  EXPECT_EQ(doc.m_commentFont.weight, 200);
  EXPECT_EQ(doc.m_flags, 0x800Cu);
  EXPECT_EQ(doc.m_orientation, 1);
  EXPECT_EQ(doc.m_markColour, 0xCDCDCDu);
  EXPECT_EQ(doc.m_background, 0xFFFFFFu);
  EXPECT_EQ(doc.m_stripOffset, 600);
}

// The class name passed to the constructor selects the key prefix, for example "C1DimPlot" reads
// "1DIM_axle_height". Each kind gets a different height and face name, so reading another kind's
// keys would show at once.
TEST_F(PlotSettingsTest, EachKindReadsItsOwnAxisFont) {
  const struct {
    const char* kind;
    const char* prefix;
    int height;
  } kinds[] = {{"CTPlotDoc", "TIME", -301}, {"C1DimPlot", "1DIM", -302},
               {"C3DimPlot", "3DIM", -303}, {"CMatrixPlot", "PSD", -304}};
  for (const auto& k : kinds) {
    profile.writeInt("Fonts", std::string(k.prefix) + "_axle_height", k.height);
    profile.writeString("Fonts", std::string(k.prefix) + "_axle_name", std::string("Face") + k.prefix);
  }
  profile.writeInt("Last_used", "Pen_Width_Line", 20);
  profile.writeInt("Last_used", "Pen_Width_Frequ", 30);
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    CMyPlotDoc doc(k.kind, &profile);
    EXPECT_EQ(doc.m_axisFont.height, k.height);
    EXPECT_EQ(doc.m_axisFont.faceName, std::string("Face") + k.prefix);
    // The conversion to std::string makes this a text comparison; == between two char pointers
    // would compare addresses. Only the matrix plot takes its width from Pen_Width_Frequ.
    EXPECT_EQ(doc.m_lineWidth, std::string(k.kind) == "CMatrixPlot" ? 30 : 20);
  }
  // A kind without a prefix of its own ignores the stored axis fonts and keeps the defaults.
  CMyPlotDoc other("CWaterPlot", &profile);
  EXPECT_EQ(other.m_axisFont.height, -350);
  EXPECT_EQ(other.m_axisFont.faceName, "Times New Roman");
}

// Bad values are not all handled alike. A line width of 300 is cut to 45 instead of returning to
// 15, and a comment weight of -1 becomes 400, not the 200 of a fresh profile. The name "Courier"
// is dropped along with the bad height and weight stored beside it.
TEST_F(PlotSettingsTest, DamagedValuesAreReplaced) {
  profile.writeInt("Fonts", "TIME_axle_height", 12);
  profile.writeString("Fonts", "TIME_axle_name", "Courier");
  profile.writeInt("Fonts", "TIME_axle_weight", 6000);
  profile.writeInt("Fonts", "Comment_height", -6000);
  profile.writeInt("Fonts", "Comment_weight", -1);
  profile.writeInt("Last_used", "Pen_Width_Line", 300);
  profile.writeInt("Last_used", "Format_Plot", 7);
  profile.writeString("Last_used", "Color_mark", "10;20;30;");
  profile.writeInt("Last_used", "Plot_test_item", 1);
  CMyPlotDoc doc("CTPlotDoc", &profile);
  EXPECT_EQ(doc.m_axisFont.height, -350);
  EXPECT_EQ(doc.m_axisFont.faceName, "Times New Roman");
  EXPECT_EQ(doc.m_axisFont.weight, 400);
  EXPECT_EQ(doc.m_commentFont.height, -350);
  EXPECT_EQ(doc.m_commentFont.weight, 400);
  EXPECT_EQ(doc.m_lineWidth, 45);
  EXPECT_EQ(doc.m_orientation, 1);
  // The first number goes into the lowest byte: 10 is 0x0A, 20 is 0x14 and 30 is 0x1E, which gives
  // 0x1E140A.
  EXPECT_EQ(doc.m_markColour, 0x1E140Au);
  // The measured section wins over the header texts.
  EXPECT_EQ(doc.m_flags, 0x8000Cu);
}

// The inner block ends the document's life before the profile is read, since the destructor does
// the writing. Reading inside the block would still find the old state.
TEST_F(PlotSettingsTest, ClosingWritesTheSettingsBack) {
  {
    CMyPlotDoc doc("C1DimPlot", &profile);
    doc.m_lineWidth = 22;
    doc.m_axisFont.height = -500;
    doc.m_axisFont.faceName = "Arial";
    doc.m_commentFont.weight = 700;
    doc.m_flags = 0x8000C;
  }
  EXPECT_EQ(profile.getInt("Last_used", "Pen_Width_Line", 0), 22);
  EXPECT_EQ(profile.getInt("Fonts", "1DIM_axle_height", 0), -500);
  EXPECT_EQ(profile.getString("Fonts", "1DIM_axle_name"), "Arial");
  EXPECT_EQ(profile.getInt("Fonts", "Comment_weight", 0), 700);
  // The fallback 9 is neither of the expected values, so a key that was never written cannot pass
  // for a stored 0 or 1.
  EXPECT_EQ(profile.getInt("Last_used", "Plot_Header", 9), 0);
  EXPECT_EQ(profile.getInt("Last_used", "Plot_test_item", 9), 1);
  // A second document of the same kind closes the loop: it must load what the first one stored.
  CMyPlotDoc again("C1DimPlot", &profile);
  EXPECT_EQ(again.m_axisFont.height, -500);
  EXPECT_EQ(again.m_lineWidth, 22);
}

// The matrix plot shares m_lineWidth with the other kinds but stores it under its own key. Writing
// 40 to Pen_Width_Line as well would change the line width of the next time plot.
TEST_F(PlotSettingsTest, AFrequencyPlotKeepsTheTimePlotLineWidth) {
  profile.writeInt("Last_used", "Pen_Width_Line", 17);
  {
    CMyPlotDoc doc("CMatrixPlot", &profile);
    doc.m_lineWidth = 40;
  }
  EXPECT_EQ(profile.getInt("Last_used", "Pen_Width_Frequ", 0), 40);
  EXPECT_EQ(profile.getInt("Last_used", "Pen_Width_Line", 0), 17);
}

TEST(MarkColourText, BothWays) {
  EXPECT_EQ(ParseMarkColour("10;20;30;"), 0x1E140Au);
  // A missing part counts as 0, so "255;0" sets only the lowest byte. Text without a number gives
  // 0 instead of an error.
  EXPECT_EQ(ParseMarkColour("255;0"), 0xFFu);
  EXPECT_EQ(ParseMarkColour("x"), 0u);
  EXPECT_EQ(FormatMarkColour(0xFFFFFF), "255;255;255;");
  EXPECT_EQ(FormatMarkColour(0x1E140A), "10;20;30;");
}

// The document is a member of the derived fixture, so it is destroyed before the inherited profile
// into which its destructor writes.
struct CurveFixture : ProfileFixture {
  CMyPlotDoc doc{"CTPlotDoc", &profile};
};

using PlotCurvesTest = CurveFixture;

// A pair is channel << 16 | file, so file 3 with channel 7 becomes 0x00070003. An index beyond the
// last curve answers file 1, whereas a negative index throws.
TEST_F(PlotCurvesTest, PairsHoldChannelHighAndFileLow) {
  doc.AddFileChannel(3, 7);
  EXPECT_EQ(doc.m_curves.at(0), 0x00070003u);
  EXPECT_EQ(doc.GetCurveCount(), 1);
  EXPECT_EQ(doc.GetCurveFileNumber(0), 3);
  EXPECT_EQ(doc.GetCurveFileNumber(5), 1);
  EXPECT_THROW(doc.GetCurveFileNumber(-1), std::invalid_argument);
}

// Curves refer to files by number, so removing a file must also lower the numbers above it. Both
// curves of file 2 go, and file 3 becomes file 2: 0x00050003 turns into 0x00050002.
TEST_F(PlotCurvesTest, RemovingAFileRenumbersLaterFiles) {
  doc.AddFileChannel(1, 1);
  doc.AddFileChannel(2, 4);
  doc.AddFileChannel(3, 5);
  doc.AddFileChannel(2, 6);
  doc.RemoveFileCurves(2);
  ASSERT_EQ(doc.m_curves.size(), 2u);
  EXPECT_EQ(doc.m_curves[0], 0x00010001u);
  EXPECT_EQ(doc.m_curves[1], 0x00050002u);
}

// File numbers in curves start at 1 and open files at index 0, so curve 0 with file 1 resolves to
// GetOpenFile(0). File number 2 has no open file here, and number 0 is invalid; the two cases
// throw different exceptions.
TEST_F(PlotCurvesTest, CurveFileIsTheOpenFileOfItsNumber) {
  doc.AddOpenFile(ConstantFile(2));
  doc.AddFileChannel(1, 2);
  doc.AddFileChannel(2, 1);
  doc.AddFileChannel(0, 1);
  EXPECT_EQ(doc.GetCurveFile(0), doc.GetOpenFile(0));
  // A try block is used because the message is checked too, and FAIL() catches the case where
  // nothing is thrown.
  try {
    doc.GetCurveFile(1);
    FAIL();
  } catch (const CKOLVARException& e) {
    EXPECT_STREQ(e.what(), "GetAt failed");
  }
  EXPECT_THROW(doc.GetCurveFile(2), std::invalid_argument);
}

// For type 503, channel 2 selects columns 5, 6 and 4 for x, y and z; for type 502 it selects 3, 4
// and 2. Swapping exchanges x and y and leaves z alone. With type 0 all three columns are the
// channel itself, so swapping has no effect.
TEST_F(PlotCurvesTest, SelectCurveChannelSetsTheMatrixColumns) {
  const struct {
    int matrixType, swap, channel;
    int x, y, z;
  } cases[] = {
      {503, 0, 2, 5, 6, 4}, {503, 1, 2, 6, 5, 4}, {502, 0, 2, 3, 4, 2},
      {502, 1, 2, 4, 3, 2}, {0, 0, 2, 2, 2, 2},   {0, 1, 9, 3, 3, 3},  // 9 is clipped to 3
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.matrixType << " swap " << k.swap << " ch " << k.channel);
    // A new document for each case keeps open files and curves of the previous case from shifting
    // the indices.
    CMyPlotDoc d("CTPlotDoc", &profile);
    d.AddOpenFile(ConstantFile(3, 4, 1.0, k.matrixType));
    d.AddFileChannel(1, k.channel);
    d.m_swapAxes = k.swap;
    const int c = d.SelectCurveChannel(0);
    EXPECT_EQ(c, std::min(k.channel, 3));
    EXPECT_EQ(d.m_currentChannel, c);
    EXPECT_EQ(d.m_xColumn, k.x);
    EXPECT_EQ(d.m_yColumn, k.y);
    EXPECT_EQ(d.m_zColumn, k.z);
  }
}

TEST_F(PlotCurvesTest, ChannelsOfAFile) {
  doc.AddOpenFile(ConstantFile(4));
  doc.AddOpenFile(ConstantFile(4));
  doc.AddFileChannel(1, 1);
  doc.AddFileChannel(2, 3);
  doc.AddFileChannel(1, 4);
  // The leftover 99 shows that the output vector is replaced, not appended to.
  std::vector<unsigned> channels{99};
  EXPECT_EQ(doc.GetChannelsOfFile(1, &channels), 2);
  EXPECT_EQ(channels, (std::vector<unsigned>{1, 4}));
  // The output pointer may be null when only the number of curves is wanted.
  EXPECT_EQ(doc.GetChannelsOfFile(3, nullptr), 0);
}

// A matrix plot counts the objects in m_matrixCurves instead of packed pairs. Only the low 16 bits
// of m_fileNumber name the file, so 0x10002 also belongs to file 2 and is removed with it. Unlike
// the packed list, an index past the end throws.
TEST_F(ProfileFixture, MatrixPlotCurvesAreObjects) {
  CMyPlotDoc doc("CMatrixPlot", &profile);
  for (int f : {1, 2, 0x10002}) {
    auto curve = std::make_unique<CPlotM>();
    curve->m_fileNumber = f;
    doc.m_matrixCurves.push_back(std::move(curve));
  }
  EXPECT_EQ(doc.GetCurveCount(), 3);
  EXPECT_EQ(doc.GetCurveFileNumber(2), 2);
  EXPECT_THROW(doc.GetCurveFileNumber(3), std::invalid_argument);
  EXPECT_EQ(doc.SelectCurveChannel(0), 1);
  EXPECT_EQ(doc.GetMatrixCurvesOfFile(2, nullptr), 2);
  doc.RemoveFileCurves(2);
  EXPECT_EQ(doc.GetCurveCount(), 1);
}

// Records with maxima 10, 20, 30, 40 and minima -1, -2, -3, -4.
struct GetterFixture : CurveFixture {
  // Record index i holds the maximum 10 * (i + 1) and the minimum -(i + 1), so each value read
  // back tells which record it came from.
  void SetUp() override {
    for (int r = 1; r <= 4; ++r) {
      auto info = std::make_unique<CPlotInformation>();
      info->m_max = 10.0 * r;
      info->m_min = -1.0 * r;
      doc.m_plotInfos.push_back(std::move(info));
    }
  }
};

using PlotGettersTest = GetterFixture;

// The layout mode decides which record serves an index. Mode 2 with index 1 reads record 3
// (maximum 40), mode 4 reads record 1 (20), and mode 16 with index 2 takes x from record 0 and y
// from record 3. Modes without x records answer 0 for x. In mode 0xC without m_allRecords, the
// maximum and the minimum come from different records: 3 and 1.
TEST_F(PlotGettersTest, EachLayoutModeReadsItsRecords) {
  const struct {
    std::uint32_t mode;
    int allRecords, index;
    double maxX, minX, maxY, minY;
  } cases[] = {
      {2, 0, 1, 0, 0, 40, -4},   {4, 0, 1, 0, 0, 20, -2},    {16, 0, 2, 10, -1, 40, -4},
      {32, 0, 0, 30, -3, 40, -4}, {256, 0, 2, 0, 0, 40, -4}, {0, 0, 2, 0, 0, 30, -3},
      {0xC, 0, 1, 0, 0, 40, -2},  {0xC, 1, 1, 0, 0, 20, -2},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << k.mode << " all " << k.allRecords);
    doc.m_layoutMode = k.mode;
    doc.m_allRecords = k.allRecords;
    EXPECT_EQ(doc.GetMaxX(k.index), k.maxX);
    EXPECT_EQ(doc.GetMinX(k.index), k.minX);
    EXPECT_EQ(doc.GetMaxY(k.index), k.maxY);
    EXPECT_EQ(doc.GetMinY(k.index), k.minY);
    EXPECT_EQ(doc.GetRangeY(k.index), k.maxY - k.minY);
  }
}

// A missing record is either answered with 0 or refused with an exception, depending on mode and
// getter. In mode 16 the y record for index 0 is record 1, so with one record left y gives 0 while
// x still finds 10.
TEST_F(PlotGettersTest, TooFewRecords) {
  doc.m_plotInfos.resize(1);
  doc.m_layoutMode = 16;
  EXPECT_EQ(doc.GetMaxY(0), 0);
  EXPECT_EQ(doc.GetMaxX(0), 10);
  doc.m_layoutMode = 4;
  EXPECT_THROW(doc.GetMaxY(1), std::invalid_argument);
  doc.m_plotInfos.clear();
  doc.m_layoutMode = 16;
  EXPECT_THROW(doc.GetMaxX(0), std::invalid_argument);
  doc.m_layoutMode = 2;
  EXPECT_EQ(doc.GetMaxY(0), 0);
}

// SetScaleInfos must come first, since ApplyScaleInfos works on the document's own m_scaleInfos.
// Only the scale with yAuto 0 overrides its record: maximum 10 becomes 5, while the automatic
// second one stays at 20.
TEST_F(PlotGettersTest, ScaleSettingsGoOverTheRecords) {
  std::vector<std::unique_ptr<CScaleInfo>> scales;
  for (int k = 0; k < 2; ++k) {
    auto s = std::make_unique<CScaleInfo>();
    s->yAuto = k;  // the first is set by the user, the second automatic
    s->yMax = 5;
    s->yMin = -5;
    s->yFurther1 = 7;
    s->yFurther2 = -7;
    s->xAuto = 0;
    s->xMax = 100;
    scales.push_back(std::move(s));
  }
  doc.SetScaleInfos(scales);
  ASSERT_EQ(doc.m_scaleInfos.size(), 2u);
  EXPECT_EQ(doc.m_scaleInfos[0]->yFurther1, 7);
  EXPECT_EQ(doc.m_scaleInfos[0]->xAuto, 1);  // x values are not taken over
  doc.m_scaleInfos[0]->yLogMax = 1000;
  doc.ApplyScaleInfos();
  EXPECT_EQ(doc.m_plotInfos[0]->m_max, 5);
  EXPECT_EQ(doc.m_plotInfos[0]->m_min, -5);
  EXPECT_EQ(doc.m_plotInfos[0]->m_upperDecade, 1000);
  EXPECT_EQ(doc.m_plotInfos[0]->m_yAxis1, 7);
  EXPECT_EQ(doc.m_plotInfos[1]->m_max, 20);
}

// The limits are widened to whole decades: 0.5 to 200 becomes 0.1 to 1000. A minimum raised to
// 0.01 lies on a decade itself and still gets the next one down, 0.001. With a maximum of 0 or
// less the call returns false, yet both limits are set.
TEST(PlotInformation, LogDecades) {
  const struct {
    double min, max, lower, upper;
    bool ok;
  } cases[] = {
      {0.5, 200, 0.1, 1000, true},
      {0.001, 5, 0.001, 10, true},  // the minimum is raised to 0.01 first
      {3, 3e5, 1, 1e6, true},
      {0.5, 0, 0.1, 1, false},       // no logarithm of the maximum: one decade
      {0.5, -4, 0.1, 1, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.min << " " << k.max);
    CPlotInformation r;
    r.m_min = k.min;
    r.m_max = k.max;
    EXPECT_EQ(r.SetLogDecades(), k.ok);
    EXPECT_DOUBLE_EQ(r.m_lowerDecade, k.lower);
    EXPECT_DOUBLE_EQ(r.m_upperDecade, k.upper);
  }
  CPlotInformation fresh;
  EXPECT_EQ(fresh.m_xLogMax, 1000.0);
  EXPECT_EQ(fresh.m_limitHigh2, 999999999.999);
  EXPECT_EQ(fresh.m_yScale, 1.0);
}

TEST_F(PlotCurvesTest, ReportKeysAreFilledOnlyWithReportOutput) {
  // This local directory hides the fixture member of the same name, so the report files lie apart
  // from the profile.
  kvtest::TempDir dir;
  kv::office::TextDocument templ;
  templ.addParagraph("#+filename+# #+filename1+# #+filename2+# #+filename3+#");
  templ.addParagraph("#+channelname+# [#+channelunit+#] #+testtrack+#");
  templ.addParagraph("#+Bild+#");
  ASSERT_TRUE(templ.save(dir / "t.docx"));
  // A GIF of 1 x 1 pixels.
  kvtest::writeBytes(dir / "p.gif", std::string("GIF89a\x01\0\x01\0\x80\0\0\0\0\0\xff\xff\xff!\xf9\x04\x01\0\0\0\0,"
                                                "\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0;",
                                                43));
  CMyWord word;
  ASSERT_TRUE(word.StartWord((dir / "t.docx").string(), 0, ""));
  doc.m_word = &word;
  const std::vector<std::string> names{"C:\\d\\run.RAI", "/data/b.rsp"};
  const std::string picture = (dir / "p.gif").string();
  doc.ReplaceHeaderPlaceholders(names, "Kraft", "kN", "", "#+Bild+#", picture);
  // m_wordOutput is not yet set, so the call must leave the text alone: four file name keys, three
  // channel and track keys and one picture key make 8.
  EXPECT_EQ(word.CountKey("#+"), 8);
  EXPECT_THROW(doc.ReplaceHeaderPlaceholders({}, "", "", "", "", ""), std::invalid_argument);
  doc.m_wordOutput = 1;
  doc.ReplaceHeaderPlaceholders(names, "Kraft", "kN", "", "#+Bild+#", picture);
  // The document holds a plain pointer to the local word object and, as a fixture member, outlives
  // it, so the pointer is cleared before the test body ends.
  doc.m_word = nullptr;
  // The track text was empty: its key stays for a later fill; the picture took its key.
  ASSERT_EQ(word.SaveDocument((dir / "out.docx").string(), -1), (dir / "out.docx").string());
  auto out = kv::office::TextDocument::open(dir / "out.docx");
  ASSERT_TRUE(out);
  // Both path styles are reduced to the bare file name. "filename" and "filename1" take the first
  // name, "filename2" the second, and "filename3" keeps its key because the list has only two
  // names.
  EXPECT_EQ(out->paragraphs(), (std::vector<std::string>{"", "run.RAI run.RAI b.rsp #+filename3+#",
                                                         "Kraft [kN] #+testtrack+#", ""}));
  // Entry names in a zip archive are stored uncompressed, so the picture's entry can be found by
  // searching the raw file bytes.
  EXPECT_NE(kvtest::readBytes(dir / "out.docx").find("word/media/"), std::string::npos);
}

// Reading needs the same parent element and name that were used for writing. A null parent or an
// unknown name returns false, without an exception.
TEST_F(PlotCurvesTest, CurvesRoundTripThroughXml) {
  doc.AddFileChannel(1, 3);
  doc.AddFileChannel(2, 5);
  CXXMLFile xml;
  auto* root = xml.AddElement(xml.GetRoot(), "root");
  ASSERT_TRUE(doc.WriteCurvesXml(xml, root, "curves"));
  CMyPlotDoc other("CTPlotDoc", &profile);
  EXPECT_FALSE(other.ReadCurvesXml(xml, nullptr, "curves"));
  EXPECT_FALSE(other.ReadCurvesXml(xml, root, "missing"));
  ASSERT_TRUE(other.ReadCurvesXml(xml, root, "curves"));
  EXPECT_EQ(other.m_curves, doc.m_curves);
}

// The document keeps its own copy, so later changes to the caller's vector do not reach it. A null
// list clears the stored one, but an empty list is rejected with an exception.
TEST_F(PlotCurvesTest, FileListIsCopied) {
  std::vector<CInputfileinfo> files(2);
  files[1].FileName = "b.RMS";
  const std::vector<unsigned> channels{0, 4, 2};
  doc.SetFileList(&files, &channels);
  ASSERT_NE(doc.m_currentFileInfo, nullptr);
  files[1].FileName = "changed";
  EXPECT_EQ(std::string((*doc.m_currentFileInfo)[1].FileName), "b.RMS");
  EXPECT_EQ(doc.m_selectedChannels, channels);
  std::vector<CInputfileinfo> none;
  EXPECT_THROW(doc.SetFileList(&none, nullptr), std::invalid_argument);
  doc.SetFileList(nullptr, nullptr);
  EXPECT_EQ(doc.m_currentFileInfo, nullptr);
}

}  // namespace
