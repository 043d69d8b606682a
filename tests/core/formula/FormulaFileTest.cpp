// Formula files: the exact bytes of the writer, its line breaks, and the three readable forms.
#include <gtest/gtest.h>

#include "core/formula/FormulaFile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"

namespace {

// Rows are appended while the formulas are replaced, so k has to come in without channel rows for
// the two lists to match.
void table(CKonvertierung& k, int inputs, std::vector<std::string> formulas) {
  k.InputChannelCount = inputs;
  k.Formulas = formulas;
  for (std::size_t i = 0; i < formulas.size(); ++i) {
    CFormulaChannelRow r;
    r.SourceChannel = std::to_string(i + 1);
    r.Name = "Kraft" + std::to_string(i + 1);
    r.Unit = "kN";
    r.FullScale = 12.5;
    k.Channels.push_back(r);
  }
}

TEST(FormulaFile, WriterBytes) {
  CKonvertierung k;
  table(k, 2, {"#1", "sin(#2)", ""});
  k.Channels[1].Name = "Weg_ä";
  k.Channels[1].FullScale = 0.05;
  k.Channels[2].FullScale = 0;
  k.AngleMode = 0;
  // In the heading 2/3 stands for inputs and formulas. The writer puts sin into capitals and
  // stores ä as the single byte E4.
  EXPECT_EQ(FormatFormulaFile(k),
            "Version 1.2\r\n"
            "2/3 RADIANT\r\n"
            "KanalNr Kanalbezeichnung KEinheit Kal.Fakt Konvertierungsformel\r\n"
            "1;Kraft1;kN;12.50000;#1\r\n"
            "2;Weg_\xE4;kN;0.0500000;SIN(#2)\r\n"
            "3;Kraft3;kN;0.0000000;\r\n");
}

TEST(FormulaFile, FullScaleDecimalsBySize) {
  const struct {
    double v;
    const char* text;
  } cases[] = {{12.5, "12.50000"}, {0.05, "0.0500000"}, {0, "0.0000000"}, {-3, "-3.0000000"},
               {1234567.0, "1234567.00"}, {999999.5, "999999.5"}, {1e-8, "0.00"}, {10, "10.00000"}};
  // The number of decimals does not simply shrink with size: 0.05, 0 and -3 get seven, 10 and 12.5
  // five, 999999.5 one and 1234567 two. 1e-8 gets two as well and so loses its value in the file.
  for (const auto& c : cases) EXPECT_EQ(FormatFullScale(c.v), c.text) << c.v;
}

std::string sumOfTerms(int chars) {
  std::string f;
  // The factor is the term number modulo 10. Cutting to exactly chars may split a term: 120
  // characters end in a bare +, which does no harm here because the formula is only written and
  // read back as text.
  for (int i = 1; static_cast<int>(f.size()) < chars; ++i) f += (f.empty() ? "" : "+") + std::string("#1*") + std::to_string(i % 10);
  return f.substr(0, static_cast<std::size_t>(chars));
}

TEST(FormulaFile, LongFormulasBreakBeforeOperatorsAndIfAndJoinBack) {
  const std::string sums = sumOfTerms(120);
  const std::string ifs = "IF #1>0 THEN 1 ELSE IF #1<0 THEN -1 ELSE 0";
  CKonvertierung k;
  table(k, 1, {sums, ifs});
  const std::string bytes = FormatFormulaFile(k);
  const std::string indent(44, ' ');
  // Operators at or beyond column 50: the first such one does not break, the second does; in
  // every later piece the first one breaks.
  std::vector<std::size_t> cuts;
  {
    // For these 120 characters the * at 52 is passed over and the + at 54 cuts. The rest begins
    // with that +; its first operator from 50 on is the + at 50, which cuts at once and leaves 16
    // characters.
    std::string f = sums;
    bool first = true;
    for (std::size_t p = 0; p < f.size(); ++p) {
      if (p >= 50 && (f[p] == '+' || f[p] == '*')) {
        if (first) { first = false; continue; }
        cuts.push_back(p);
        f = f.substr(p);
        p = 0;
      }
    }
  }
  ASSERT_GE(cuts.size(), 1u);
  const std::string expectedFirst = "1;Kraft1;kN;12.50000;" + sums.substr(0, cuts[0]) + "?\r\n" + indent;
  EXPECT_NE(bytes.find(expectedFirst), std::string::npos) << bytes;
  // This formula has only 42 characters, so no operator reaches column 50 and the nested IF alone
  // causes the break. The blank before ? has to survive, or ELSE and IF would run together when
  // joined.
  EXPECT_NE(bytes.find("2;Kraft2;kN;12.50000;IF #1>0 THEN 1 ELSE ?\r\n" + indent +
                       "IF #1<0 THEN -1 ELSE 0\r\n"),
            std::string::npos)
      << bytes;
  CFormulaFileContent back;
  ASSERT_EQ(ParseFormulaFile(bytes, 1, back), 0);
  EXPECT_EQ(back.Formulas[0], sums);
  EXPECT_EQ(back.Formulas[1], ifs);
  EXPECT_EQ(back.Rows[1].Name, "Kraft2");
  EXPECT_EQ(back.Rows[1].SourceChannel, "2");
  EXPECT_DOUBLE_EQ(back.Rows[1].FullScale, 12.5);
  EXPECT_EQ(back.AngleMode, 1);
}

TEST(FormulaFile, ReadersOfTheThreeForms) {
  CFormulaFileContent c;
  ASSERT_EQ(ParseFormulaFile("Version 1.1\r\n1/2 RADIANT\r\nheading\r\n1;A;m;2.5;#1\r\n2;B;s;x2;#1*2\r\n", 1, c), 0);
  EXPECT_DOUBLE_EQ(c.Rows[0].FullScale, 25.0);   // 1.1 stores tenths
  EXPECT_DOUBLE_EQ(c.Rows[1].FullScale, 100.0);  // a bad field reads 10
  EXPECT_EQ(c.AngleMode, 0);
  EXPECT_EQ(c.Formulas[1], "#1*2");

  // The fixed-width form: number 8, name 17 (16 used), unit 9 (8 used), full scale 9 (8 used).
  const std::string old = "2 DEGREE\r\nKanal ...\r\n"
                          "1       Kraftmessung     kN       3.5      #1+?\r\n"
                          "            #2 \r\n"
                          "2       Weg              mm       7        #2\r\n";
  ASSERT_EQ(ParseFormulaFile(old, 2, c), 0);
  // The same c took the 1.1 file above, so reading an old file must not leave an earlier version
  // text in it. Full scales of this form are taken as they stand, 3.5 and not 35.
  EXPECT_TRUE(c.Version.empty());
  EXPECT_EQ(c.Rows[0].Name, "Kraftmessung");
  EXPECT_EQ(c.Rows[0].Unit, "kN");
  EXPECT_DOUBLE_EQ(c.Rows[0].FullScale, 3.5);
  EXPECT_DOUBLE_EQ(c.Rows[1].FullScale, 7.0);
  // The continuation loses its leading blanks but keeps the one at its end.
  EXPECT_EQ(c.Formulas[0], "#1+#2 ");
  EXPECT_EQ(c.AngleMode, 1);
}

TEST(FormulaFile, CountsAreChecked) {
  CFormulaFileContent c;
  const struct {
    const char* bytes;
    int inputs;
    int fault;
  } cases[] = {
      {"Version 1.2\r\n3/3 DEGREE\r\nh\r\n1;a;b;1;#1\r\n2;a;b;1;#2\r\n3;a;b;1;#3\r\n", 4, 4100},
      {"Version 1.2\r\n3/3 DEGREE\r\nh\r\n1;a;b;1;#1\r\n2;a;b;1;#2\r\n3;a;b;1;#3\r\n", 3, 0},
      {"Version 1.2\r\n1/0 DEGREE\r\nh\r\n", 1, 35442},
      {"Version 1.2\r\n1/10001 DEGREE\r\nh\r\n", 1, 35442},
      {"Version 1.2\r\n1/99999999999999 DEGREE\r\nh\r\n", 1, 35442},
      {"Version 1.2\r\n1/3 DEGREE\r\nh\r\n1;a;b;1;#1\r\n", 1, 35442},  // ends inside its records
      {"Version 1.2\r\n2/1 DEGREE\r\nh\r\n1;a;b;1;#1\r\n", 2, 4100},
      {"", 1, 35442},
  };
  // 4100 means that the input count differs from the caller's (3 against 4) or that there are
  // fewer formulas than inputs (2/1). 35442 covers a formula count of 0, of 10001 or too long for
  // an int, and records that end too early.
  for (const auto& t : cases) EXPECT_EQ(ParseFormulaFile(t.bytes, t.inputs, c), t.fault) << t.bytes;
}

TEST(FormulaFile, SaveAndLoadThroughTheRecord) {
  kvtest::TempDir dir;
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  CKonvertierung k;
  table(k, 2, {"#1", "#2", "#1*2+#9"});
  k.DataDirectory = dir.path().string() + "/";
  k.FormulaFileName = "set.FML";
  EXPECT_EQ(SaveFormulaFile(k), 1);
  // The first save met no file and needed no answer; this one finds set.FML in place.
  report.queueAnswer(kv::MsgAnswer::No);
  EXPECT_EQ(SaveFormulaFile(k), 0);  // the overwrite question was declined
  CKonvertierung l;
  // Two rows here against three in the file: loading has to add the third.
  table(l, 2, {"#1", "#2"});
  l.Channels[0].Scale = 7.0;
  l.DataDirectory = k.DataDirectory;
  l.FormulaFileName = "set.FML";
  // Drops the texts of the saves, so that the two counted below come from the load alone.
  report.clear();
  ASSERT_TRUE(LoadFormulaFile(l, nullptr));
  ASSERT_EQ(l.Formulas.size(), 3u);
  EXPECT_EQ(l.Formulas[2], "#1*2+#9");
  EXPECT_EQ(l.Channels[0].Scale, 7.0);  // the input channel's row keeps its scale
  // The faulty formula is loaded as written and shown by the parser; then the load is confirmed.
  const auto texts = report.texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_NE(texts[0].find("Ungültige Kanalauswahl"), std::string::npos);
  EXPECT_EQ(texts[1], "Formel wurde geladen");
}

}  // namespace
