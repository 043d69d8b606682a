// The formula editor offscreen: typing and keypad, colours and the bold parenthesis, OK that
// refuses a faulty text with the caret at the fault and accepts a good one as typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "gui/formula/FormelEditorDlg.h"
#include "gui/shell/TestScreens.h"
#include "platform/UserReport.h"

namespace {

QColor colourAt(QPlainTextEdit* e, int pos) {
  const QTextBlock b = e->document()->firstBlock();
  for (const QTextLayout::FormatRange& r : b.layout()->formats())
    if (pos >= r.start && pos < r.start + r.length) return r.format.foreground().color();
  return QColor(0, 0, 0);
}

TEST(FormelEditor, TypingKeypadAndAcceptance) {
  kv::ScriptedUserReport report;
  kv::ScopedUserReport scope(report);
  CFormelEditorDlg dlg;
  dlg.SetFormula("sin(#3)");
  dlg.SetChannelLimits((4u << 16) | 4u);
  ASSERT_TRUE(dlg.onInitDialog());
  dlg.show();
  QTest::keyClicks(dlg.edit(), "+d#1");
  EXPECT_EQ(dlg.edit()->toPlainText(), "sin(#3)+d#1");
  EXPECT_EQ(colourAt(dlg.edit(), 0), QColor(0, 0, 255));
  EXPECT_EQ(colourAt(dlg.edit(), 4), QColor(0, 150, 0));
  EXPECT_EQ(colourAt(dlg.edit(), 7), QColor(255, 0, 0));
  EXPECT_EQ(colourAt(dlg.edit(), 8), QColor(255, 0, 0));
  EXPECT_EQ(colourAt(dlg.edit(), 3), QColor(0, 0, 0));
  QTest::mouseClick(dlg.button(742), Qt::LeftButton);
  QTest::mouseClick(dlg.button(730), Qt::LeftButton);
  QTest::keyClicks(dlg.edit(), "#9)");
  EXPECT_EQ(dlg.edit()->toPlainText(), "sin(#3)+d#1 - sin(#9)");
  // The caret after the last ")": it and its "(" are bold.
  const auto marks = dlg.edit()->extraSelections();
  ASSERT_EQ(marks.size(), 2);
  EXPECT_EQ(marks[0].cursor.selectionStart(), 17);
  EXPECT_EQ(marks[1].cursor.selectionStart(), 20);
  kvtest::SaveScreen(&dlg, "formula-editor");

  // #9 is above the limit of 4: refused, the dialog stays, the caret goes to the fault.
  QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
  EXPECT_TRUE(dlg.isVisible());
  ASSERT_EQ(report.texts().size(), 1u);
  EXPECT_NE(report.texts()[0].find("Ungültige Kanalauswahl !"), std::string::npos);
  EXPECT_EQ(dlg.edit()->textCursor().position(), 18);
  EXPECT_EQ(dlg.GetFormula(), "sin(#3)");

  QTextCursor c = dlg.edit()->textCursor();
  c.setPosition(19);
  c.setPosition(20, QTextCursor::KeepAnchor);
  dlg.edit()->setTextCursor(c);
  QTest::mouseClick(dlg.button(721), Qt::LeftButton);  // "2" replaces the selected "9"
  EXPECT_EQ(dlg.edit()->extraSelections().size(), 0);
  QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.GetFormula(), "sin(#3)+d#1 - sin(#2)");
  EXPECT_EQ(report.texts().size(), 1u);
}

}  // namespace
