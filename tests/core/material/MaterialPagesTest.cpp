// The fields of the property pages: what they show of a set, when their texts count as an
// edit, what storing takes back, the point list's buttons and the stepping through curves.
#include <gtest/gtest.h>

#include "core/material/MaterialCodes.h"
#include "core/material/MaterialPages.h"

namespace {

// Texts are compared by the value they stand for. Showing a set and checking it at once finds no
// edit as long as the format can hold its values exactly.
TEST(MaterialPages, UneditedFieldsAreUnchangedAndTypedDigitsAreStoredAsTyped) {
  DFestigkeitsdaten s;
  s.poissonRatio = 0.3;
  s.specificMass = 7.85e-6;
  s.materialClass = 20;
  s.designation = "42CrMo4";
  FieldTexts texts;
  ShowFields(StrengthGeneralFields(), s, texts);
  EXPECT_EQ(texts[1020], "3.0000e-01");
  EXPECT_EQ(texts[1016], "20");
  EXPECT_EQ(texts[1017], "0.00");
  EXPECT_FALSE(FieldsDiffer(StrengthGeneralFields(), s, texts));

  texts[1008] = "  42CrMo4  ";  // blanks around a text are no edit
  EXPECT_FALSE(FieldsDiffer(StrengthGeneralFields(), s, texts));

  texts[1020] = "0.312346";
  // 0.312346 differs from the 0.3 in the set and is stored with all its digits, not in the rounded
  // form the page would show.
  ASSERT_TRUE(FieldsDiffer(StrengthGeneralFields(), s, texts));
  StoreFields(StrengthGeneralFields(), s, texts);
  EXPECT_DOUBLE_EQ(s.poissonRatio, 0.312346);
  EXPECT_EQ(s.designation, "42CrMo4");
  // Shown again it is rounded to the format, which the next check finds and stores.
  ShowFields(StrengthGeneralFields(), s, texts);
  // Four decimals turn 3.12346 into 3.1235, so the shown text now stands for 0.31235 and no longer
  // equals the stored number.
  EXPECT_EQ(texts[1020], "3.1235e-01");
  EXPECT_TRUE(FieldsDiffer(StrengthGeneralFields(), s, texts));

  texts[1017] = "abc";  // not a number: read as 0
  StoreFields(StrengthGeneralFields(), s, texts);
  EXPECT_DOUBLE_EQ(s.specimenTemperature, 0);
}

TEST(MaterialPages, EveryFieldOfAPageReachesItsOwnMember) {
  // A distinct value per control shows that no two controls share a member and none is lost.
  DFestigkeitsdaten s;
  for (const auto* table : {&StrengthModulusFields(), &StrengthCyclicFields(), &StrengthValuesFields()}) {
    FieldTexts texts;
    // The control at index i gets i + 1.5, for example "1.5" for the first and "11.5" for the
    // eleventh.
    for (std::size_t i = 0; i < table->size(); ++i) texts[(*table)[i].id] = std::to_string(i + 1) + ".5";
    StoreFields(*table, s, texts);
    FieldTexts shown;
    ShowFields(*table, s, shown);
    // Two controls of a table that shared a member would both show the later value, and the
    // earlier one would fail here.
    for (std::size_t i = 0; i < table->size(); ++i)
      EXPECT_DOUBLE_EQ(ReadFieldNumber(shown[(*table)[i].id]), double(i + 1) + 0.5) << (*table)[i].id;
  }
  // The round trip would also succeed with two members swapped in a table, so a few are checked by
  // name: 11.5 comes from index 10, 3.5 from index 2 and 13.5 from index 12.
  EXPECT_DOUBLE_EQ(s.strength[2].pulsating, 11.5);  // 1030: pulsating strength in bending
  EXPECT_DOUBLE_EQ(s.staticModulus[2], 3.5);        // 1022
  EXPECT_DOUBLE_EQ(s.cyclicHardeningExponent, 13.5);  // 1014 on the modulus page
}

// The storage date is shown but left out of the comparison, because writing the file sets it anew.
// The version belongs to the user, so changing it counts.
TEST(MaterialPages, TitleStorageStampIsNotAnEditButTheVersionIs) {
  DTitel t;
  t.version = "1";
  t.storageDate = "17-12-26";
  FieldTexts texts;
  ShowFields(TitlePageFields(), t, texts);
  texts[1007] = "01-01-00";
  EXPECT_FALSE(FieldsDiffer(TitlePageFields(), t, texts));
  texts[1003] = "2";
  EXPECT_TRUE(FieldsDiffer(TitlePageFields(), t, texts));
}

// Storing writes only the members that have a control. The last two of the seven parameters must
// survive an edit of the endurance limit.
TEST(MaterialPages, CurveFieldsKeepParametersSixAndSeven) {
  DWLDaten c;
  c.typeCode = 5;
  c.param = {1, 2, 3, 4, 5, 6.25, 7.5};
  FieldTexts texts;
  ShowFields(SnCurveFields(), c, texts);
  texts[1087] = "400";
  StoreFields(SnCurveFields(), c, texts);
  EXPECT_DOUBLE_EQ(c.GetEnduranceLimit(), 400);
  EXPECT_DOUBLE_EQ(c.param[5], 6.25);
  EXPECT_DOUBLE_EQ(c.param[6], 7.5);
}

// The rows are the only store of the point list: each edit changes the texts, renumbers them from
// 1 and returns the row to select next. Parsing a row gives back its number, stress and strain.
TEST(MaterialPages, PointListButtonsRenumberTheRows) {
  std::vector<std::string> rows;
  // With no row selected (-1), Append still works and adds the first row to the empty list.
  int sel = EditPointRows(rows, -1, PointEdit::Append, 100, 5e-4);
  sel = EditPointRows(rows, sel, PointEdit::Append, 200, 1e-3);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(sel, 1);
  // The columns are fixed at 10, 20 and 20 characters, the stress with four decimals and the
  // strain with an exponent.
  EXPECT_EQ(rows[0], "         1            100.0000          5.0000e-04");
  EXPECT_EQ(ParsePointRow(rows[1]).number, 2);

  sel = EditPointRows(rows, 0, PointEdit::Down, 0, 0);  // "ab" on row 1 swaps
  // The selection moves along with its row. The stresses are now 200 and 100, yet the numbers
  // still read 1 and 2.
  EXPECT_EQ(sel, 1);
  EXPECT_DOUBLE_EQ(ParsePointRow(rows[0]).stress, 200);
  EXPECT_EQ(ParsePointRow(rows[0]).number, 1);
  const std::vector<std::string> before = rows;
  EXPECT_EQ(EditPointRows(rows, 1, PointEdit::Down, 0, 0), 1);  // last row: nothing
  EXPECT_EQ(EditPointRows(rows, 0, PointEdit::Up, 0, 0), 0);    // first row: nothing
  EXPECT_EQ(rows, before);

  // Insert puts the new row before the selected one, giving 200, 150, 100. Deleting row 1 then
  // leaves 200 and 100 with the selection on the row that moved up.
  sel = EditPointRows(rows, 1, PointEdit::Insert, 150, 7.5e-4);
  EXPECT_EQ(sel, 1);
  sel = EditPointRows(rows, 1, PointEdit::Delete, 0, 0);  // the middle of three
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(sel, 1);
  EXPECT_EQ(ParsePointRow(rows[1]).number, 2);
  EXPECT_DOUBLE_EQ(ParsePointRow(rows[1]).stress, 100);
  sel = EditPointRows(rows, 0, PointEdit::Change, 210, 1.1e-3);
  EXPECT_DOUBLE_EQ(ParsePointRow(rows[0]).strain, 1.1e-3);
  // Without a selection there is nothing to delete, and the selection stays at -1.
  EXPECT_EQ(EditPointRows(rows, -1, PointEdit::Delete, 0, 0), -1);
  EXPECT_EQ(rows.size(), 2u);
}

// A difference is either a changed row or a count text that does not match the set.
TEST(MaterialPages, PointsCompareAndStoreThroughTheRows) {
  DFestigkeitsdaten s;
  s.SetPoints({100.25, 250}, {4.7619e-4, 1.25e-3});
  std::vector<std::string> rows = PointRowsOf(s);
  EXPECT_FALSE(PointsDiffer(s, "2", rows));
  EXPECT_TRUE(PointsDiffer(s, "3", rows));
  EditPointRows(rows, -1, PointEdit::Append, 300, 2e-3);
  // The count now agrees with the rows, but the set still has two points, so the edit is seen.
  EXPECT_TRUE(PointsDiffer(s, "3", rows));
  // Storing takes stress, strain and count together from the rows, which keeps the three in step.
  StorePoints(s, rows);
  EXPECT_EQ(s.pointCount, 3);
  EXPECT_EQ(s.stress, (std::vector<double>{100.25, 250, 300}));
  EXPECT_EQ(s.strain.size(), 3u);
  EXPECT_FALSE(PointsDiffer(s, "3", rows));
}

TEST(MaterialPages, CurveNumberAndSteps) {
  // Curves are counted from 0 inside and from 1 in the caption, so index 2 is shown as 3. Parsing
  // returns the shown number, or 0 if the text does not begin with one.
  EXPECT_EQ(CurveCaption(2, 7), "3 von 7");
  EXPECT_EQ(ParseCurveNumber(" 3 von 7"), 3);
  EXPECT_EQ(ParseCurveNumber(""), 0);
  EXPECT_EQ(ParseCurveNumber("von"), 0);
  // Three curves, curve 1 shown: ">" three times gives 2, 3, 3; "<<" gives 1.
  int shown = 1;
  std::vector<int> seen;
  for (int i = 0; i < 3; ++i) {
    // The step takes the shown number and returns an index, hence the + 1: from 1 it gives index
    // 1, shown as 2, and from 3 it stays at index 2.
    shown = CurveStepTarget(CurveStep::Next, shown, 3) + 1;
    seen.push_back(shown);
  }
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 3}));
  EXPECT_EQ(CurveStepTarget(CurveStep::First, shown, 3), 0);
  EXPECT_EQ(CurveStepTarget(CurveStep::Previous, 1, 3), 0);
  EXPECT_EQ(CurveStepTarget(CurveStep::Last, 1, 3), 2);
  // An empty set gives index 0, not -1.
  EXPECT_EQ(CurveStepTarget(CurveStep::Last, 0, 0), 0);
}

// The same number means different things per table: 5 is no S-N type but is a loading kind. An
// unknown code gives null, and labels that a model does not use read "-".
TEST(MaterialCodes, TablesAndLabels) {
  EXPECT_EQ(SnTypeCodes().size(), 8u);
  EXPECT_EQ(FindMaterialCode(SnTypeCodes(), 5), nullptr);
  EXPECT_EQ(FindMaterialCode(LoadingKindCodes(), 5)->controlId, 1081);
  EXPECT_STREQ(FindMaterialCode(MaterialClassCodes(), 31)->text, "31 - Grauguss GG");
  EXPECT_EQ(SnModelParameterLabels(9),
            (std::array<std::string, 5>{"UNT", "GRENZE", "ALPHA2", "BETA2", "WEND2"}));
  EXPECT_EQ(SnModelParameterLabels(3)[0], "-");
  EXPECT_EQ(SnModelParameterLabels(5)[2], "-");
}

}  // namespace
