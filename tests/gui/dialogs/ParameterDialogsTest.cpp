// The small parameter dialogs filled as a user fills them: the values they hand back, the
// fields they refuse and the setting CKeepparam keeps.
#include <QCheckBox>

#include "DialogTestSupport.h"
#include "gui/dialogs/ParameterDialogs.h"
#include "platform/Profile.h"

using kvtest::PressCancel;
using kvtest::PressOk;
using kvtest::TextOf;
using kvtest::Type;
using kvtest::WhenModal;

namespace {

// The inherited report collects the messages the dialogs raise, so a case can compare their exact
// text and order.
class ParameterDialogs : public kvtest::ScriptedReportTest {};

// One row of a field check. The message does double duty: an empty one means the text is accepted,
// any other means the dialog must stay open and report exactly that text.
struct FieldCase {
  const char* typed;
  const char* message;  // "" when OK closes the dialog
};

// Types each text into one field of a fresh dialog, presses OK and checks what happened.
template <class D, class Make>
void CheckField(kv::ScriptedUserReport& report, Make make, int id, const FieldCase& c) {
  // The callers run this in a loop within one test, so messages left by the previous row would
  // otherwise be counted for this one.
  report.clear();
  D dlg;
  make(dlg);
  bool closed = false;
  // The steps are registered before doModal, because that call does not return until the dialog
  // has closed.
  WhenModal<D>([&](D* d) {
    Type(d, id, c.typed);
    PressOk(d);
    // Read before the reject below, which hides the dialog as well and would make a refused text
    // look accepted.
    closed = !d->isVisible();
    if (!closed) {
      // The refused field keeps the focus with its text selected.
      auto* edit = d->template findChild<QLineEdit*>(QString::number(id));
      EXPECT_TRUE(edit->hasFocus()) << c.typed;
      // An empty field has no text to select, so there the focus alone is checked.
      if (*c.typed) {
        EXPECT_EQ(edit->selectedText(), c.typed);
      }
      // Ends the modal loop of a dialog that refused its text; otherwise doModal would go on
      // waiting. It also gives the Rejected result expected for such a row.
      static_cast<QDialog*>(d)->reject();
    }
  });
  const int result = dlg.doModal();
  // Held as a std::string so that the checks compare contents and not pointers.
  const std::string expected = c.message;
  EXPECT_EQ(closed, expected.empty()) << c.typed;
  EXPECT_EQ(result, expected.empty() ? QDialog::Accepted : QDialog::Rejected) << c.typed;
  // An accepted text must raise nothing, and a refused one exactly one message: a second, even an
  // identical one, fails the comparison.
  if (expected.empty())
    EXPECT_TRUE(report.texts().empty()) << c.typed;
  else
    EXPECT_EQ(report.texts(), std::vector<std::string>{expected}) << c.typed;
}

TEST_F(ParameterDialogs, LineWidthTakesOneToThousand) {
  CLine_Width dlg;
  dlg.m_nWidth = 3;
  WhenModal<CLine_Width>([](CLine_Width* d) {
    EXPECT_EQ(TextOf(d, 678), "3");
    EXPECT_EQ(d->windowTitle(), "Linienstärke");
    kvtest::SaveScreen(d, "line-width-dialog");
    Type(d, 678, "12");
    PressOk(d);
  });
  ASSERT_EQ(dlg.doModal(), QDialog::Accepted);
  EXPECT_EQ(dlg.m_nWidth, 12);

  // Both limits are accepted and their outer neighbours 0 and 1001 refused. "2.5" and the empty
  // text do not read as integers, so they get the message without the range.
  const FieldCase cases[] = {{"0", "Enter an integer between 1 and 1000."},
                             {"1001", "Enter an integer between 1 and 1000."},
                             {"2.5", "Enter an integer."},
                             {"", "Enter an integer."},
                             {"1", ""},
                             {"1000", ""}};
  // The preset 5 is itself valid, so the refusal of the empty text also shows that typing replaces
  // what the field held.
  for (const FieldCase& c : cases)
    CheckField<CLine_Width>(report, [](CLine_Width& d) { d.m_nWidth = 5; }, 678, c);
}

TEST_F(ParameterDialogs, CancelLeavesThePresetValue) {
  CLine_Width dlg;
  dlg.m_nWidth = 7;
  WhenModal<CLine_Width>([](CLine_Width* d) {
    // 99 would be accepted on OK, so the 7 found afterwards is owed to Cancel and not to a refused
    // value.
    Type(d, 678, "99");
    PressCancel(d);
  });
  EXPECT_EQ(dlg.doModal(), QDialog::Rejected);
  EXPECT_EQ(dlg.m_nWidth, 7);
}

TEST_F(ParameterDialogs, TransitionLengthIsAtLeastTwo) {
  // Two stages of refusal: 1 reads as an unsigned number but is below the range, while -5 and
  // 4294967296, one more than 32 unsigned bits hold, do not read as one and get the other message.
  // The upper limit 4294967295 itself is accepted.
  const FieldCase cases[] = {{"1", "Enter an integer between 2 and 4294967295."},
                             {"-5", "Enter a positive integer."},
                             {"4294967296", "Enter a positive integer."},
                             {"2", ""},
                             {"4294967295", ""}};
  for (const FieldCase& c : cases) CheckField<CAnfang>(report, [](CAnfang&) {}, 365, c);
  CAnfang dlg;
  WhenModal<CAnfang>([](CAnfang* d) {
    // Nothing was preset, so 100 is the dialog's own default, and OK without typing hands it back.
    EXPECT_EQ(TextOf(d, 365), "100");
    kvtest::SaveScreen(d, "transition-dialog");
    PressOk(d);
  });
  ASSERT_EQ(dlg.doModal(), QDialog::Accepted);
  EXPECT_EQ(dlg.m_nPoints, 100u);
}

TEST_F(ParameterDialogs, DecibelBaseIsCheckedBeforeTheConstant) {
  // A bad base and a bad constant: the base's message alone.
  CDezibel dlg(0.0f, 0.0f);
  WhenModal<CDezibel>([](CDezibel* d) {
    EXPECT_EQ(TextOf(d, 324), "0");
    EXPECT_EQ(TextOf(d, 482), "0");
    // Both fields hold 0 and both are out of range, but the check stops at the first failure: one
    // message, with the focus in field 324.
    PressOk(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->findChild<QLineEdit*>("324")->hasFocus());
    // The lower limit itself is valid for the base, so the second OK gets past it and stops at the
    // constant, which is still 0.
    Type(d, 324, "1e-12");
    PressOk(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(d->findChild<QLineEdit*>("482")->hasFocus());
    Type(d, 482, "20");
    kvtest::SaveScreen(d, "decibel-dialog");
    PressOk(d);
  });
  ASSERT_EQ(dlg.doModal(), QDialog::Accepted);
  // Three presses of OK give two messages, one for each refusal, in the order of the checks. The
  // limits are written with three exponent digits.
  EXPECT_EQ(report.texts(), (std::vector<std::string>{"Enter a number between 1e-012 and 1e+007.",
                                                      "Enter a number between 0.1 and 1e+007."}));
  EXPECT_FLOAT_EQ(dlg.m_fBase, 1e-12f);
  EXPECT_FLOAT_EQ(dlg.m_fConstant, 20.0f);
  // Shown with six significant digits.
  CDezibel shown(1.0f / 3.0f, 2e-5f);
  // The constructor takes the constant first and the base second: 1/3 appears in field 482 and
  // 2e-5 in field 324.
  WhenModal<CDezibel>([](CDezibel* d) {
    EXPECT_EQ(TextOf(d, 482), "0.333333");
    EXPECT_EQ(TextOf(d, 324), "2e-005");
    static_cast<QDialog*>(d)->reject();
  });
  shown.doModal();
}

TEST_F(ParameterDialogs, StaticMarkingShowsThePresetsAndTakesAnyNumber) {
  CMarkStatisch dlg;
  dlg.m_dMaxAmplitude = 10.0;
  dlg.m_dWindow = 1.0;
  WhenModal<CMarkStatisch>([](CMarkStatisch* d) {
    EXPECT_EQ(TextOf(d, 680), "10");
    EXPECT_EQ(TextOf(d, 679), "1");
    kvtest::SaveScreen(d, "static-marking-dialog");
    Type(d, 680, "-2.5");
    // Fifteen significant digits, more than a float can hold: the comparison after OK fails if the
    // value passes through a float or a shortened text on its way.
    Type(d, 679, "0.123456789012345");
    PressOk(d);
  });
  ASSERT_EQ(dlg.doModal(), QDialog::Accepted);
  EXPECT_DOUBLE_EQ(dlg.m_dMaxAmplitude, -2.5);
  EXPECT_DOUBLE_EQ(dlg.m_dWindow, 0.123456789012345);
}

TEST_F(ParameterDialogs, LabelOpensWithTheCurrentText) {
  CBeilage dlg("Beilage 7");
  WhenModal<CBeilage>([](CBeilage* d) {
    EXPECT_EQ(TextOf(d, 154), "Beilage 7");
    Type(d, 154, "Beilage 8");
    PressOk(d);
  });
  ASSERT_EQ(dlg.doModal(), QDialog::Accepted);
  EXPECT_EQ(dlg.m_strLabel, "Beilage 8");
  // The text given to the constructor is kept apart from the edited one, so after OK the caller
  // can still tell what the label was.
  EXPECT_EQ(dlg.m_strGiven, "Beilage 7");
}

TEST_F(ParameterDialogs, ApproximationReportsTheHighestChosenOrder) {
  CApproxDia dlg;
  // The index is the order, and the check box ids follow it from 507: order 2 is box 509, and the
  // clicks on 507 and 512 below add the orders 0 and 5.
  dlg.m_bOrder[2] = true;
  WhenModal<CApproxDia>([](CApproxDia* d) {
    EXPECT_TRUE(d->findChild<QCheckBox*>("509")->isChecked());
    QTest::mouseClick(d->findChild<QCheckBox*>("507"), Qt::LeftButton);
    QTest::mouseClick(d->findChild<QCheckBox*>("512"), Qt::LeftButton);
    kvtest::SaveScreen(d, "approximation-dialog");
    PressOk(d);
  });
  ASSERT_EQ(dlg.doModal(), QDialog::Accepted);
  EXPECT_EQ(dlg.GetHighestOrder(), 5);
  EXPECT_TRUE(dlg.m_bOrder[0] && dlg.m_bOrder[2] && dlg.m_bOrder[5]);
  // Only the order 0: the highest order is 0, which the caller treats like Cancel.
  dlg.m_bOrder = {};
  dlg.m_bOrder[0] = true;
  // Computed from the flags as they stand, without running the dialog again.
  EXPECT_EQ(dlg.GetHighestOrder(), 0);
}

TEST_F(ParameterDialogs, KeepParamsIsStoredOnOkOnly) {
  kv::Profile& profile = kv::Profile::user();
  // The lower-case spelling serves twice: it must not open checked, and since the dialog stores
  // "YES" or "NO", any write on Cancel would show as a changed value.
  profile.writeString("Settings", "Keep_Params", "yes");
  {
    CKeepparam dlg;
    WhenModal<CKeepparam>([](CKeepparam* d) {
      // Only "YES" opens checked.
      EXPECT_FALSE(d->findChild<QCheckBox*>("504")->isChecked());
      QTest::mouseClick(d->findChild<QCheckBox*>("504"), Qt::LeftButton);
      PressCancel(d);
    });
    dlg.doModal();
    EXPECT_EQ(profile.getString("Settings", "Keep_Params"), "yes");
  }
  CKeepparam dlg;
  WhenModal<CKeepparam>([](CKeepparam* d) {
    // The stored value is still "yes", so the box opens unchecked and a single click checks it.
    QTest::mouseClick(d->findChild<QCheckBox*>("504"), Qt::LeftButton);
    kvtest::SaveScreen(d, "keep-params-dialog");
    PressOk(d);
  });
  dlg.doModal();
  EXPECT_EQ(profile.getString("Settings", "Keep_Params"), "YES");
  // A new dialog is needed to see the stored "YES" read back; its one click then clears the box,
  // which OK stores as "NO".
  CKeepparam again;
  WhenModal<CKeepparam>([](CKeepparam* d) {
    EXPECT_TRUE(d->findChild<QCheckBox*>("504")->isChecked());
    QTest::mouseClick(d->findChild<QCheckBox*>("504"), Qt::LeftButton);
    PressOk(d);
  });
  again.doModal();
  EXPECT_EQ(profile.getString("Settings", "Keep_Params"), "NO");
}

TEST_F(ParameterDialogs, IterationWatchTakesAnyTextAsACount) {
  // The leading digits count and the rest is ignored: "12x" gives 12, while "abc" and the empty
  // text give 0. None of them is refused.
  struct {
    const char* typed;
    int count;
  } cases[] = {{"7", 7}, {"abc", 0}, {"12x", 12}, {"", 0}};
  for (const auto& c : cases) {
    CWatchIter dlg;
    // 5 is none of the expected counts, so a dialog that left the preset in place would fail in
    // each row.
    dlg.m_nFiles = 5;
    WhenModal<CWatchIter>([&](CWatchIter* d) {
      EXPECT_EQ(TextOf(d, 324), "5");
      auto* ok = d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
      EXPECT_EQ(ok->text(), "Starte Überwachung");
      Type(d, 324, c.typed);
      PressOk(d);
    });
    ASSERT_EQ(dlg.doModal(), QDialog::Accepted) << c.typed;
    EXPECT_EQ(dlg.m_nFiles, c.count) << c.typed;
  }
  EXPECT_TRUE(report.texts().empty());
}

}  // namespace

#include <QListWidget>
#include <QPushButton>

#include "gui/grid/GridDlg.h"

namespace {

TEST_F(ParameterDialogs, PointCountAndTimeDifferenceKeepTheirRanges) {
  const FieldCase points[] = {{"1", "Enter an integer between 2 and 4294967295."},
                              {"x", "Enter a positive integer."},
                              {"2", ""}};
  for (const FieldCase& c : points) CheckField<CApproxpunkte>(report, [](CApproxpunkte&) {}, 365, c);
  // The limits belong to the range: -1e10 is accepted, whereas 2e10 reads as a number but lies
  // above the upper one.
  const FieldCase times[] = {{"abc", "Enter a number."},
                             {"2e10", "Enter a number between -1e+010 and 1e+010."},
                             {"-1e10", ""},
                             {"0.25", ""}};
  for (const FieldCase& c : times)
    CheckField<CZeit_Unterschied>(report, [](CZeit_Unterschied&) {}, 258, c);

  CApproxpunkte count;
  WhenModal<CApproxpunkte>([](CApproxpunkte* d) {
    EXPECT_EQ(d->windowTitle(), "Anzahl der Punkte");
    // The field opens at 0, which is outside the accepted range, so a count has to be typed before
    // OK.
    EXPECT_EQ(TextOf(d, 365), "0");
    kvtest::SaveScreen(d, "point-count-dialog");
    Type(d, 365, "250");
    PressOk(d);
  });
  ASSERT_EQ(count.doModal(), QDialog::Accepted);
  EXPECT_EQ(count.m_nPoints, 250u);

  CZeit_Unterschied diff;
  WhenModal<CZeit_Unterschied>([](CZeit_Unterschied* d) {
    EXPECT_EQ(TextOf(d, 258), "0");
    kvtest::SaveScreen(d, "time-difference-dialog");
    Type(d, 258, "-3.5");
    PressOk(d);
  });
  ASSERT_EQ(diff.doModal(), QDialog::Accepted);
  EXPECT_FLOAT_EQ(diff.m_fZeit, -3.5f);
}

TEST_F(ParameterDialogs, TimeBaseEditsCarryNoValues) {
  // Whatever is typed, OK closes: nothing is bound to the two edits.
  CZeit dlg;
  WhenModal<CZeit>([](CZeit* d) {
    EXPECT_EQ(d->windowTitle(), "Zeitbasis Beginn - Ende");
    Type(d, 496, "not a time");
    Type(d, 196, "12");
    kvtest::SaveScreen(d, "time-base-dialog");
    PressOk(d);
  });
  EXPECT_EQ(dlg.doModal(), QDialog::Accepted);
  EXPECT_TRUE(report.texts().empty());
}

// The dialogs' child widgets carry their numeric control id as object name, here in decimal; the
// result is null when no list has that id.
QListWidget* List(QWidget* d, int id) { return d->findChild<QListWidget*>(QString::number(id)); }

QStringList Entries(QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

// The item's rectangle is in the coordinates of the viewport, so the mouse events go there and not
// to the list widget itself.
void DoubleClick(QListWidget* list, int row) {
  const QRect r = list->visualItemRect(list->item(row));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, r.center());
}

TEST_F(ParameterDialogs, WeightingsMoveBetweenTheListsAndOkHandsOnTheChosen) {
  // The old entry shows that OK replaces the caller's array and does not append to it.
  std::vector<std::string> chosen{"old"};
  CWindType dlg;
  // The dialog works on the caller's vector through this pointer, so the vector has to outlive it.
  dlg.m_pSelected = &chosen;
  WhenModal<CWindType>([](CWindType* d) {
    QListWidget* offered = List(d, 226);
    QListWidget* picked = List(d, 225);
    EXPECT_EQ(Entries(offered), (QStringList{"VDI2057 x", "VDI2057 y", "VDI2057 z"}));
    // z by the button, then x by a double click; y goes over and comes back.
    offered->setCurrentRow(2);
    QTest::mouseClick(d->findChild<QPushButton*>("104"), Qt::LeftButton);
    // With z gone, x is row 0; once x has moved too, y is row 0, which is why the next step
    // selects that row again.
    DoubleClick(offered, 0);
    offered->setCurrentRow(0);
    QTest::mouseClick(d->findChild<QPushButton*>("104"), Qt::LeftButton);
    EXPECT_EQ(Entries(picked), (QStringList{"VDI2057 z", "VDI2057 x", "VDI2057 y"}));
    picked->setCurrentRow(2);
    QTest::mouseClick(d->findChild<QPushButton*>("105"), Qt::LeftButton);
    EXPECT_EQ(Entries(offered), (QStringList{"VDI2057 y"}));
    kvtest::SaveScreen(d, "k-factor-dialog");
    PressOk(d);
  });
  ASSERT_EQ(dlg.doModal(), QDialog::Accepted);
  // The order is that of choosing, z before x, not that of the offered list.
  EXPECT_EQ(chosen, (std::vector<std::string>{"VDI2057 z", "VDI2057 x"}));

  // With nothing chosen OK is Cancel and the caller's array stays.
  CWindType none;
  none.m_pSelected = &chosen;
  WhenModal<CWindType>([](CWindType* d) {
    // A removal from the empty chosen list moves nothing.
    QTest::mouseClick(d->findChild<QPushButton*>("105"), Qt::LeftButton);
    EXPECT_EQ(List(d, 226)->count(), 3);
    PressOk(d);
  });
  EXPECT_EQ(none.doModal(), QDialog::Rejected);
  EXPECT_EQ(chosen, (std::vector<std::string>{"VDI2057 z", "VDI2057 x"}));
}

TEST_F(ParameterDialogs, GridTestShowsProductsAndEditedCells) {
  CTestDlg dlg;
  WhenModal<CTestDlg>([](CTestDlg* d) {
    EXPECT_EQ(d->windowTitle(), "Test Dialog");
    kvgui::CGridDlg& t = d->Table();
    // The counts include the heading row 0 and heading column 0, so the last data cell is row 29,
    // column 14.
    EXPECT_EQ(t.GetRowCount(), 30);
    EXPECT_EQ(t.GetColumnCount(), 15);
    EXPECT_EQ(t.GetItemText(0, 14), "Col 14");
    EXPECT_EQ(t.GetItemText(29, 0), "Row 29");
    // A data cell starts as row times column with two decimals: 3 * 7 gives 21.00.
    EXPECT_EQ(t.GetItemText(3, 7), "21.00");
    t.SetItemText(1, 1, "edited");
    d->resize(640, 420);
    kvtest::SaveScreen(d, "grid-test-dialog");
    PressOk(d);
  });
  ASSERT_EQ(dlg.doModal(), QDialog::Accepted);
  // OK reports four cells in one message: the headings of column 1 and row 1, the edited cell
  // between them, and the last product, 29 * 14 = 406.
  EXPECT_EQ(report.texts(), std::vector<std::string>{"Col 1\nRow 1\nedited\n406.00\n"});
}

}  // namespace
