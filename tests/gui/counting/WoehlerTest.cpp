// "Wöhlerlinie/Omission" filled as a person does: the record written back on OK, the values the
// counting plot reads, the plot views' disabled choices, a value out of range, and the material
// database giving no curve.
#include <QTest>
#include <gtest/gtest.h>

#include "../shell/TestScreens.h"
#include "core/general/MainDamageParams.h"
#include "gui/counting/Woehler.h"
#include "gui/material/Werkstoffdatenbank.h"
#include "platform/Profile.h"
#include "platform/UserReport.h"
#include "support/TempDir.h"
#include "gui/framework/UserInput.h"

namespace {

// Holds what the dialog reads and writes back. The member order matters: the profile's path is
// built from dir, and scope refers to report, so both must be constructed after the member they
// use and destroyed before it.
struct Fixture {
  kvtest::TempDir dir;
  kv::Profile profile{dir / "profile.ini"};
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope{report};
  // The cast picks the constructor taking a pointer; a bare nullptr would not say which type is
  // meant. No source record is given, so the values are the defaults that later tests rely on,
  // such as k = 5 and LC = 1e7.
  CMainDamageParams record{static_cast<const CMainDamageParams*>(nullptr)};
  double omission = 5.0;
  int draw = 0;
};

using kvtest::ui::click;
using kvtest::ui::typeInto;

}  // namespace

TEST(CWoehler, MatrixViewEditsEveryValueAndReturnsTheChoices) {
  Fixture f;
  f.record.LC = 1e7;
  f.record.MeanStress = 1;
  CWoehler d(f.record, &f.omission, {true, true, false, true}, &f.draw, f.profile);
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  // The large count is shown in full digits, without an exponent.
  EXPECT_EQ(d.edit(255)->text(), "10000000");
  EXPECT_TRUE(d.radio(207)->isChecked());   // always "Elementar" at first
  // MeanStress 1 belongs to radio 1254, 2 to 1255 and 0 to 1256, as the checks in this test and
  // the next show.
  EXPECT_TRUE(d.radio(1254)->isChecked());  // the record's kind
  EXPECT_TRUE(d.radio(109)->isChecked());
  EXPECT_FALSE(d.drawBox()->isVisible());
  typeInto(d.edit(470), "250");
  typeInto(d.edit(476), "7.5");
  typeInto(d.edit(468), "0.3");
  typeInto(d.edit(324), "12");
  click(d.radio(563));
  click(d.radio(1255));
  kvtest::SaveScreen(&d, "CWoehler");
  click(d.okButton());
  ASSERT_EQ(d.result(), QDialog::Accepted);
  // The dialog works on the caller's record, so the typed values appear there once OK has accepted
  // them.
  EXPECT_EQ(f.record.ELim, 250.0);
  EXPECT_EQ(f.record.k, 7.5);
  EXPECT_EQ(f.record.LC, 1e7);
  EXPECT_EQ(f.record.TanaTen, 0.3);
  EXPECT_EQ(f.record.MeanStress, 2);
  EXPECT_EQ(d.MinerBits(), 2);
  EXPECT_EQ(d.OmissionMethod(), 2);
  // The omission value returns through the pointer given to the constructor, separately from the
  // record.
  EXPECT_EQ(f.omission, 12.0);
}

TEST(CWoehler, CountingPlotViewLocksTheMeanStressChoiceAndTangents) {
  Fixture f;
  // Deliberately a value that this view does not offer, to show that the view's fixed choice wins
  // over the record.
  f.record.MeanStress = 2;
  f.record.TanaComp = 0.25;
  CWoehler d(f.record, &f.omission, {true, false, true, false}, &f.draw, f.profile);
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  EXPECT_TRUE(d.radio(1256)->isChecked());  // whatever the record holds
  EXPECT_FALSE(d.radio(1255)->isEnabled());
  EXPECT_FALSE(d.edit(468)->isEnabled());
  EXPECT_FALSE(d.edit(324)->isEnabled());
  EXPECT_TRUE(d.drawBox()->isVisible());
  EXPECT_FALSE(d.drawBox()->isChecked());
  click(d.radio(205));
  click(d.drawBox());
  kvtest::SaveScreen(&d, "CWoehler_1Dim");
  click(d.okButton());
  ASSERT_EQ(d.result(), QDialog::Accepted);
  // OK writes the locked choice back, so the record's 2 is replaced by 0 although the user could
  // not change it.
  EXPECT_EQ(f.record.MeanStress, 0);
  // A disabled tangent field must not wipe its value: 0.25 survives the round trip, as does the
  // omission value 5 below.
  EXPECT_EQ(f.record.TanaComp, 0.25);
  EXPECT_EQ(d.MinerBits(), 1);
  EXPECT_EQ(d.OmissionMethod(), 1);
  // The draw flag started at 0 and is set through its pointer by the ticked box.
  EXPECT_EQ(f.draw, 1);
  EXPECT_EQ(f.omission, 5.0);
}

TEST(CWoehler, ValueOutOfRangeKeepsTheDialogAndTheRecord) {
  Fixture f;
  CWoehler d(f.record, &f.omission, {}, &f.draw, f.profile);
  ASSERT_TRUE(d.onInitDialog());
  d.show();
  // Each refusal comes on OK only, names the field and gives the focus to it.
  struct Case {
    int id;
    const char* text;
    const char* message;
  } cases[] = {{255, "0", "Geben Sie für \"Ecklastspielzahl\" einen Wert zwischen 1 und "},
               {255, "2.5", "Geben Sie für \"Ecklastspielzahl\" eine ganze Zahl ein."},
               {476, "0.001", "Geben Sie für \"Steigung Wöhlerl.\" einen Wert zwischen 0.01 und 100 ein."},
               {468, "11", "Geben Sie für \"tan (Zug)\" einen Wert zwischen 0 und 10 ein."},
               {470, "x", "Geben Sie für \"Dauerfestigkeit\" eine Zahl ein."},
               {470, "", "Geben Sie für \"Dauerfestigkeit\" eine Zahl ein."}};
  // One field at a time is spoiled and then restored, so that each refusal can be traced to a
  // single cause and the final OK can succeed.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const QString before = d.edit(c.id)->text();
    f.report.clear();
    typeInto(d.edit(c.id), c.text);
    // Leaving the field says nothing: the focus goes where the user puts it.
    d.edit(c.id == 476 ? 470 : 476)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.report.texts().empty());
    click(d.okButton());
    EXPECT_NE(d.result(), QDialog::Accepted) << c.id;
    ASSERT_EQ(f.report.texts().size(), 1u) << c.id;
    // A search from position 0 tests for a prefix. The first case needs this because its expected
    // text stops before the upper limit.
    EXPECT_EQ(f.report.texts()[0].rfind(c.message, 0), 0u) << f.report.texts()[0];
    typeInto(d.edit(c.id), before);
  }
  // Six refused attempts must leave the record at its defaults, with no partial write from the
  // fields that were valid.
  EXPECT_EQ(f.record.LC, 1e7);
  EXPECT_EQ(f.record.k, 5.0);
  // A whole count may be written with an exponent.
  typeInto(d.edit(255), "1e6");
  click(d.okButton());
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(f.record.LC, 1e6);
}

TEST(CWoehler, DatabaseWithoutACurveSaysSoAndKeepsTheValues) {
  Fixture f;
  // The database path points to the empty temporary directory, so no material data can be found
  // there.
  f.profile.writeString("Last_used", "WerkstoffDB_Pfad", f.dir.path().string() + "/");
  CWoehler d(f.record, &f.omission, {}, &f.draw, f.profile);
  ASSERT_TRUE(d.onInitDialog());
  // The callback takes the place of showing the database window: it accepts at once without
  // choosing a material and returns the dialog's result.
  d.OnMaterialDatabase([](CWerkstoffdatenbank& db) {
    static_cast<QDialog&>(db).accept();
    return db.result();
  });
  ASSERT_EQ(f.report.texts().size(), 1u);
  EXPECT_EQ(f.report.requests()[0].caption, "Werkstoffdatenbank");
  // The slope field keeps the record's default of 5, even though the database window was accepted.
  EXPECT_EQ(d.edit(476)->text(), "5");
  EXPECT_TRUE(d.MaterialText().isEmpty());
}
