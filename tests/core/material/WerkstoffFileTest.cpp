// The material file to the byte: an independent fixture written with Python's %-formatting is
// read and written back unchanged, every field lands in its own set, slot and columns, and
// damaged files are read without writing outside the slots.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MaterialFixture.h"
#include "support/TempDir.h"
#include "core/material/WerkstoffFile.h"
#include "platform/Text.h"

namespace {

using mtest::crlf;

// The fixture is read as raw bytes, so line ends and the Windows-1252 characters can be compared
// unchanged.
std::string referenceBytes() {
  return kvtest::readBytes(kvtest::fixturesDir() / "material" / "reference.kvd");
}

// Splits at "\r\n" and keeps empty lines, so an index equals the 0-based line number in the file.
// The text has to end with a line end, because each next start is counted from the mark that was
// found.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find("\r\n", pos);
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

// Nearly every value checked differs from its neighbours, so a field read from the wrong column or
// line shows up. Sets of a kind fill their slots from 0 in file order.
TEST(MaterialFile, ReferenceFileReadsIntoItsSlotsAndFields) {
  CWerkstoffFile f;
  ASSERT_TRUE(f.ParseMaterialText(referenceBytes()));
  EXPECT_EQ(f.titleCount, 2);
  EXPECT_EQ(f.strengthCount, 2);
  EXPECT_EQ(f.snSetCount, 2);
  // The pointers are asserted before the checks below go through them, so a missing set ends the
  // test instead of crashing it.
  ASSERT_TRUE(f.titles[0] && f.titles[1] && f.strengths[0] && f.strengths[1]);
  ASSERT_TRUE(f.snSets[0] && f.snSets[1]);
  EXPECT_FALSE(f.titles[2]);

  const DTitel& t = *f.titles[0];
  EXPECT_EQ(t.heading, "VARNO/FEST-FILE");
  EXPECT_EQ(t.version, "2.1");
  // The text is converted on reading: the model holds UTF-8, which the literals here are compared
  // with.
  EXPECT_EQ(t.title, "Vergütungsstahl 42CrMo4");  // Windows-1252 in the file
  EXPECT_EQ(t.storageDate, "17-12-26");
  EXPECT_EQ(t.storageTime, "08:00:00");
  EXPECT_EQ(t.originFile, "C:\\Daten\\42CrMo4.fst");
  EXPECT_EQ(f.titles[1]->heading, "ZWEITER TITEL");
  EXPECT_EQ(f.titles[1]->version, "1");

  const DFestigkeitsdaten& s = *f.strengths[0];
  EXPECT_EQ(s.additionalText, "vergütet, Probe Ø 10 mm");
  EXPECT_DOUBLE_EQ(s.poissonRatio, 0.3);
  EXPECT_DOUBLE_EQ(s.specificMass, 7.85e-6);
  EXPECT_EQ(s.pointCount, 2);
  EXPECT_EQ(s.materialClass, 20);
  EXPECT_DOUBLE_EQ(s.staticModulus[0], 210000);
  EXPECT_DOUBLE_EQ(s.staticModulus[1], 0);
  EXPECT_DOUBLE_EQ(s.brinellHardness, 310);
  EXPECT_DOUBLE_EQ(s.uniaxialYieldStrength, 900.5);
  ASSERT_EQ(s.stress.size(), 2u);
  EXPECT_DOUBLE_EQ(s.stress[0], 100.25);
  EXPECT_DOUBLE_EQ(s.strain[1], 1.25e-3);
  EXPECT_DOUBLE_EQ(s.cyclicModulus[2], 205000);
  EXPECT_DOUBLE_EQ(s.cyclicHardeningCoefficient, 0);  // a B group reads as 0
  EXPECT_DOUBLE_EQ(s.exponentB, -0.087);
  EXPECT_DOUBLE_EQ(s.referenceTemperature, 20);
  EXPECT_DOUBLE_EQ(s.strength[0].ultimate, 1100);
  EXPECT_DOUBLE_EQ(s.strength[1].ultimate, 0);
  EXPECT_DOUBLE_EQ(s.strength[3].alternating, 260);
  // With a point count of 0 no point lines follow. A reader that took one anyway would consume the
  // cyclic line and shift the rest of the set.
  EXPECT_EQ(f.strengths[1]->pointCount, 0);  // its cyclic line is read as the cyclic line
  EXPECT_DOUBLE_EQ(f.strengths[1]->cyclicModulus[0], 0);

  const DWoehlerlinien& w = *f.snSets[0];
  EXPECT_EQ(w.designation, "42CrMo4");
  EXPECT_EQ(w.specimenDescription2, "Kt = 1");
  ASSERT_EQ(w.curveCount, 2);
  const DWLDaten& c1 = *w.curves[0];
  EXPECT_EQ(c1.typeCode, 1);
  EXPECT_DOUBLE_EQ(c1.stressRatio, -1);
  EXPECT_DOUBLE_EQ(c1.GetSlope(), 5);
  EXPECT_EQ(c1.GetKneeCycles(), 2000000);
  EXPECT_DOUBLE_EQ(c1.GetEnduranceLimit(), 420);
  EXPECT_DOUBLE_EQ(c1.GetSurvivalProbability(), 50);
  const DWLDaten& c9 = *w.curves[1];
  // Type 9 is followed by further lines with values of its own, which the plain curve types do not
  // have.
  EXPECT_EQ(c9.typeCode, 9);
  EXPECT_DOUBLE_EQ(c9.param[4], 3.75);
  EXPECT_DOUBLE_EQ(c9.sigmd, 300);
  EXPECT_DOUBLE_EQ(c9.wend1, 12);
  EXPECT_DOUBLE_EQ(c9.sngg, 7.5);
  EXPECT_EQ(c9.znd, 1000000);
  const DWoehlerlinien& w1 = *f.snSets[1];
  ASSERT_EQ(w1.curveCount, 2);
  EXPECT_DOUBLE_EQ(w1.curves[1]->param[6], 7.5);  // a type without layout keeps all seven
  EXPECT_EQ(w1.curves[0]->GetFractureCycles(), 1000);
}

// Reading and writing have to be exact inverses: texts go back to Windows-1252, numbers to their
// column formats and sets to their order.
TEST(MaterialFile, ReferenceFileIsWrittenBackByteForByte) {
  // Writing stamps the title sets with the current time, so the clock stands at the very moment
  // recorded in the fixture, 17-12-26 08:00:00.
  const mtest::StampClock clock(2026, 12, 17, 8, 0, 0);
  kvtest::TempDir dir;
  kvtest::writeBytes(dir / "in.kvd", referenceBytes());
  CWerkstoffFile f;
  f.SetPath((dir / "in.kvd").string());
  ASSERT_TRUE(f.ReadMaterialFile());
  // The path is changed between reading and writing, which leaves the input file alone and shows
  // that the model no longer depends on it.
  f.SetPath((dir / "out.kvd").string());
  ASSERT_TRUE(f.WriteMaterialFile()) << f.LastError();
  EXPECT_EQ(kvtest::readBytes(dir / "out.kvd"), referenceBytes());
}

// Changing one value changes exactly the ten columns of its field and nothing else.
TEST(MaterialFile, AnEditChangesOnlyItsTenColumns) {
  // Without the fixed clock the stamp lines would change as well and be taken for a side effect of
  // the edit.
  const mtest::StampClock clock(2026, 12, 17, 8, 0, 0);
  struct Case {
    const char* what;
    void (*edit)(CWerkstoffFile&);
    std::size_t line;   // 0-based line of the file
    std::size_t first;  // 0-based first column
  };
  // Numeric fields are ten columns wide, so the field with index n begins at column 10 * n: the
  // second modulus at 10, the third curve parameter at 20, the Brinell hardness as eighth field at
  // 70.
  const Case cases[] = {
      {"static modulus y", [](CWerkstoffFile& f) { f.strengths[0]->staticModulus[1] = 1.5e5; }, 14, 10},
      {"brinell hardness", [](CWerkstoffFile& f) { f.strengths[0]->brinellHardness = 99; }, 14, 70},
      {"material class", [](CWerkstoffFile& f) { f.strengths[0]->materialClass = 31; }, 13, 40},
      {"strain of point 2", [](CWerkstoffFile& f) { f.strengths[0]->strain[1] = 2.5e-3; }, 17, 10},
      {"reference temperature", [](CWerkstoffFile& f) { f.strengths[0]->referenceTemperature = 25; }, 19, 70},
      {"endurance limit of curve 1", [](CWerkstoffFile& f) { f.snSets[0]->curves[0]->param[2] = 400; }, 36, 20},
      {"ZND of the type-9 curve", [](CWerkstoffFile& f) { f.snSets[0]->curves[1]->znd = 5; }, 40, 10},
  };
  const std::vector<std::string> before = linesOf(referenceBytes());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a freshly read model, so edits do not add up.
    CWerkstoffFile f;
    ASSERT_TRUE(f.ParseMaterialText(referenceBytes()));
    c.edit(f);
    std::string text;
    ASSERT_TRUE(f.FormatMaterialText(text)) << f.LastError();
    const std::vector<std::string> after = linesOf(text);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (i != c.line) {
        EXPECT_EQ(after[i], before[i]) << "line " << i;
        continue;
      }
      // Equal length comes first, as the cuts by column are comparable only then. After that the
      // field must differ while the text before and behind it stays the same.
      ASSERT_EQ(after[i].size(), before[i].size());
      EXPECT_NE(after[i].substr(c.first, 10), before[i].substr(c.first, 10));
      EXPECT_EQ(after[i].substr(0, c.first), before[i].substr(0, c.first));
      EXPECT_EQ(after[i].substr(c.first + 10), before[i].substr(c.first + 10));
    }
  }
}

// The Poisson ratio stands for the exponent fields. A value is either written in exactly ten
// columns or refused, never cut.
TEST(MaterialFile, ExponentFieldsHaveTwoDigitsAndValuesThatDoNotFitAreRefused) {
  struct Case {
    double value;
    const char* written;  // nullptr: refused
  };
  // The limits are tight: 9.99994e99 rounds to 9.9999e+99 and fits, while a value rounding up to
  // 1e100 would need a third exponent digit. The minus sign makes "-2.1000e+05" eleven characters
  // long.
  const Case cases[] = {
      {210000, "2.1000e+05"},
      {0, "0.0000e+00"},
      {1e-99, "1.0000e-99"},
      {9.99994e99, "9.9999e+99"},
      {1e-120, nullptr},  // its exponent needs three digits
      {1e100, nullptr},
      {-210000, nullptr},  // eleven columns
      {std::numeric_limits<double>::quiet_NaN(), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    CWerkstoffFile f;
    f.strengths[0] = std::make_unique<DFestigkeitsdaten>();
    f.strengths[0]->poissonRatio = c.value;
    std::string text;
    const bool ok = f.FormatMaterialText(text);
    if (!c.written) {
      EXPECT_FALSE(ok);
      // The message has to name the field and the set number so that the user can find the value.
      EXPECT_NE(f.LastError().find("Querdehnzahl"), std::string::npos) << f.LastError();
      EXPECT_NE(f.LastError().find("218"), std::string::npos);
      continue;
    }
    ASSERT_TRUE(ok) << f.LastError();
    EXPECT_EQ(linesOf(text)[5].substr(0, 10), c.written);
  }
}

// In fixed columns one overlong field would move everything behind it, so the whole write is
// refused. Examples are -2000000000 with eleven characters and a version of four characters where
// "2.1" fits.
TEST(MaterialFile, FieldsThatWouldShiftTheColumnsAreRefusedAndTheFileStaysAsItWas) {
  const mtest::StampClock clock(2026, 12, 17, 8, 0, 0);
  struct Case {
    const char* field;
    void (*edit)(CWerkstoffFile&);
  };
  // The remark " -1" would fit its line, but a reader would take it for the end mark and lose the
  // rest of the set.
  const Case cases[] = {
      {"Probentemperatur", [](CWerkstoffFile& f) { f.strengths[0]->specimenTemperature = 1e9; }},
      {"Feld 2", [](CWerkstoffFile& f) { f.snSets[0]->curves[0]->param[1] = 1e12; }},
      {"Werkstoffbezeichnung", [](CWerkstoffFile& f) { f.strengths[0]->designation = std::string(21, 'x'); }},
      {"Version", [](CWerkstoffFile& f) { f.titles[1]->version = "2.10"; }},
      {"Typ-Code", [](CWerkstoffFile& f) { f.snSets[1]->curves[0]->typeCode = -2000000000; }},
      // A line that reads as the end of its set.
      {"-1", [](CWerkstoffFile& f) { f.strengths[0]->remark = " -1"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    kvtest::TempDir dir;
    // The file exists before the refused write, and its bytes are compared afterwards: a failed
    // write must not have started to replace it.
    kvtest::writeBytes(dir / "m.kvd", referenceBytes());
    CWerkstoffFile f;
    f.SetPath((dir / "m.kvd").string());
    ASSERT_TRUE(f.ReadMaterialFile());
    c.edit(f);
    EXPECT_FALSE(f.WriteMaterialFile());
    EXPECT_NE(f.LastError().find(c.field), std::string::npos) << f.LastError();
    EXPECT_EQ(kvtest::readBytes(dir / "m.kvd"), referenceBytes());
  }
}

// Only a leading zero of a three-digit exponent is removed, so e+005 becomes e+05. In e-120 every
// digit counts and the text is left alone, as it is when there is no exponent.
TEST(MaterialFile, ShortenExponentKeepsTwoDigitsWithoutCuttingValues) {
  EXPECT_EQ(CWerkstoffFile::ShortenExponent("2.1000e+005"), "2.1000e+05");
  EXPECT_EQ(CWerkstoffFile::ShortenExponent("2.1000e+05"), "2.1000e+05");
  EXPECT_EQ(CWerkstoffFile::ShortenExponent("1.0000e-120"), "1.0000e-120");
  EXPECT_EQ(CWerkstoffFile::ShortenExponent("1.0000E-007"), "1.0000E-07");
  EXPECT_EQ(CWerkstoffFile::ShortenExponent("12.50"), "12.50");
}

// The arguments are first column and width. A field that reaches past the end is cut short and one
// that starts at the end is empty, which is how shortened lines come to read as blank fields.
TEST(MaterialFile, ExtractFieldCutsFixedColumns) {
  EXPECT_EQ(CWerkstoffFile::ExtractField("abcdefghij", 2, 3), "cde");
  EXPECT_EQ(CWerkstoffFile::ExtractField("abcdefghij", 8, 10), "ij");
  EXPECT_EQ(CWerkstoffFile::ExtractField("abcdefghij", 10, 10), "");
  EXPECT_EQ(CWerkstoffFile::ExtractField("", 0, 10), "");
}

// The sets are put into their slots in mixed order and without setting any count, so the output
// order can come only from the slots.
TEST(MaterialFile, WritingOrdersSetsBySlotAndStampsTheTimeOfTheWrite) {
  mtest::StampClock clock(2026, 3, 4, 5, 6, 7);
  CWerkstoffFile f;
  f.snSets[1] = std::make_unique<DWoehlerlinien>();
  f.titles[1] = std::make_unique<DTitel>();
  f.strengths[0] = std::make_unique<DFestigkeitsdaten>();
  f.titles[0] = std::make_unique<DTitel>();
  f.titles[0]->storageDate = "01-01-99";  // the stored stamp is not written back
  std::string first;
  ASSERT_TRUE(f.FormatMaterialText(first));
  // Formatting the same model at a second moment must give another text, which shows that the
  // stamp is taken at each write.
  clock.set(2026, 3, 4, 23, 59, 58);
  std::string text;
  ASSERT_TRUE(f.FormatMaterialText(text));
  std::vector<std::string> numbers;
  const std::vector<std::string> lines = linesOf(text);
  // A set number follows a start mark, and a start mark is either the first line or comes directly
  // after another mark, the end of the previous set. An end mark alone follows a line of data and
  // is passed over.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i] == "    -1" && (i == 0 || lines[i - 1] == "    -1")) numbers.push_back(lines[i + 1]);
  // The order goes by slot first and by kind within it: title and strength set of slot 0, then
  // title and S-N set of slot 1.
  EXPECT_EQ(numbers, (std::vector<std::string>{"   201", "   218", "   201", "   223"}));
  EXPECT_EQ(lines[4], "04-03-26 23:59:58");
  EXPECT_NE(first, text);

  CWerkstoffFile back;
  ASSERT_TRUE(back.ParseMaterialText(text));
  EXPECT_EQ(back.titleCount, 2);
  // The file does not record slot numbers, so the S-N set written from slot 1 comes back in slot
  // 0.
  EXPECT_EQ(back.snSetCount, 1);
  EXPECT_TRUE(back.snSets[0]);  // the reader fills from slot 0
  EXPECT_EQ(back.titles[0]->storageTime, "23:59:58");

  CWerkstoffFile empty;
  // The text is filled beforehand to show that formatting replaces it, even when the model has no
  // sets.
  std::string none = "x";
  ASSERT_TRUE(empty.FormatMaterialText(none));
  EXPECT_EQ(none, "");
  EXPECT_TRUE(empty.ParseMaterialText(""));
}

// Skipping an unknown set must go on to its end mark. The "223" inside set 211 is data there and
// would otherwise open an S-N set.
TEST(MaterialFile, ReadingToleratesLineEndsShortLinesAndUnknownSets) {
  const std::string crlfText = crlf({"    -1", "   201", "HEAD", "", "    -1",  //
                                     "    -1", "   211", "   223", "anything", "    -1",
                                     "    -1", "   223", "W1", "", "", "",
                                     "         1         2      0.50", "      4.00   1000000",
                                     "    -1"});
  // The three variants are the usual line ends, bare "\n", and a last end mark without any line
  // end behind it.
  std::string lfText = kv::replaceAll(crlfText, "\r\n", "\n");
  const std::string noFinalEnd = crlfText.substr(0, crlfText.size() - 2);
  for (const std::string& text : {crlfText, lfText, noFinalEnd}) {
    CWerkstoffFile f;
    ASSERT_TRUE(f.ParseMaterialText(text));
    EXPECT_EQ(f.titleCount, 1);
    EXPECT_EQ(f.titles[0]->heading, "HEAD");
    EXPECT_EQ(f.snSetCount, 1);  // the set 211 with its "223" line was skipped whole
    ASSERT_TRUE(f.snSets[0]);
    EXPECT_EQ(f.snSets[0]->designation, "W1");
    ASSERT_EQ(f.snSets[0]->curveCount, 1);
    // The first curve line cuts into type 1, loading kind 2 and ratio 0.50, and ends before the
    // next field. The second gives 4.00 and the 1000000 knee cycles.
    const DWLDaten& c = *f.snSets[0]->curves[0];
    EXPECT_EQ(c.loadingKind, 2);
    EXPECT_DOUBLE_EQ(c.stressRatio, 0.5);
    EXPECT_DOUBLE_EQ(c.concentrationFactor, 0);  // behind the end of the line
    EXPECT_EQ(c.GetKneeCycles(), 1000000);
  }
  // The bytes after a NUL are not part of the text.
  CWerkstoffFile cut;
  ASSERT_TRUE(cut.ParseMaterialText(std::string("    -1\r\n   201\r\nA\r\n", 18) + '\0' +
                                    "\r\n   218\r\n"));
  // The title set counts although the text stops before its end mark, while the 218 behind the NUL
  // is not seen.
  EXPECT_EQ(cut.titleCount, 1);
  EXPECT_EQ(cut.strengthCount, 0);
}

// There are ten slots per kind and twenty curves per S-N set. What is beyond that has to be read
// past line by line, or the following sets would be taken apart at the wrong place.
TEST(MaterialFile, SurplusSetsAndCurvesAreSkippedWithoutLeavingTheSlots) {
  std::string text;
  for (int i = 0; i < 11; ++i) text += crlf({"    -1", "   201"}) + "T" + std::to_string(i) + "\r\n" + crlf({"    -1"});
  text += crlf({"    -1", "   223", "MANY", "", "", ""});
  // Curves alternate between type 1 with two lines and type 9 with four. The loop index serves as
  // slope, so each curve can be recognized afterwards.
  for (int i = 0; i < 21; ++i) {
    text += crlf({i % 2 ? "         9         1" : "         1         1"});
    text += "    " + std::to_string(i) + ".00\r\n";
    if (i % 2) text += crlf({"      1.00", "      2.00         3"});
  }
  text += crlf({"    -1", "    -1", "   218", "AFTER", "    -1"});
  CWerkstoffFile f;
  ASSERT_TRUE(f.ParseMaterialText(text));
  EXPECT_EQ(f.titleCount, 10);
  EXPECT_EQ(f.titles[9]->heading, "T9");
  ASSERT_EQ(f.snSetCount, 1);
  EXPECT_EQ(f.snSets[0]->curveCount, 20);
  // Curve 19 is the last that fits and is of type 9, so its extra lines must be read too: its last
  // line ends in the 3 found in znd.
  EXPECT_DOUBLE_EQ(f.snSets[0]->curves[19]->GetSlope(), 19);
  EXPECT_EQ(f.snSets[0]->curves[19]->znd, 3);
  ASSERT_EQ(f.strengthCount, 1);
  // This set is found only if curve 20, the surplus one, was skipped with exactly its own lines.
  EXPECT_EQ(f.strengths[0]->designation, "AFTER");
}

// The count announces three points but only one line follows. The end mark must not be taken for a
// stress of -1; the missing points are filled with 0, and both arrays keep the announced length.
TEST(MaterialFile, PointCountsAreBoundedAndMissingPointsReadAsZero) {
  CWerkstoffFile few;
  ASSERT_TRUE(few.ParseMaterialText(crlf({"    -1", "   218", "", "", "",
                                          "                                       3", "", "",
                                          "   12.5000", "    -1"})));
  const DFestigkeitsdaten& s = *few.strengths[0];
  EXPECT_EQ(s.pointCount, 3);
  EXPECT_EQ(s.stress, (std::vector<double>{12.5, 0, 0}));
  EXPECT_EQ(s.strain.size(), 3u);

  // A count like 999999999 is refused instead of being used as a size. Reading fails as a whole,
  // so not even the intact title set behind it appears in the model.
  CWerkstoffFile huge;
  EXPECT_FALSE(huge.ParseMaterialText(crlf({"    -1", "   218", "", "", "",
                                            "                               999999999", "    -1",
                                            "    -1", "   201", "T", "    -1"})));
  EXPECT_FALSE(huge.LastError().empty());
  EXPECT_EQ(huge.strengthCount, 0);
  EXPECT_EQ(huge.titleCount, 0);
}

TEST(MaterialFile, AFileThatCannotBeOpenedGivesAnEmptyModel) {
  kvtest::TempDir dir;
  CWerkstoffFile f;
  // The model is filled first, so its being empty afterwards shows that a failed read clears old
  // contents instead of leaving them under the new path.
  f.titles[3] = std::make_unique<DTitel>();
  f.titleCount = 4;
  f.SetPath((dir / "missing.kvd").string());
  EXPECT_FALSE(f.ReadMaterialFile());
  EXPECT_EQ(f.titleCount, 0);
  EXPECT_FALSE(f.titles[3]);
  f.SetPath(dir.path().string());  // a folder cannot be replaced by the file
  EXPECT_FALSE(f.WriteMaterialFile());
  EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
}

}  // namespace
