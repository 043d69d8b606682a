#pragma once
// What the tests of the shared dialogs share: acting on the modal dialog a call opens, typing
// into a numbered control, and the window pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <functional>

#include "../shell/TestScreens.h"
#include "platform/UserReport.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << s.toStdString(); }

namespace kvtest {

// A path as the dialogs show and take it.
inline QString Q(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// Runs `act` on the modal window of type W once the call that opens it has started its loop.
template <class W>
void WhenModal(std::function<void(W*)> act) {
  QTimer::singleShot(0, [act] {
    auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
    ASSERT_NE(w, nullptr) << "no modal window of the expected kind";
    // Focus moves only inside the active window, as on a desktop.
    w->activateWindow();
    const bool active = QTest::qWaitForWindowActive(w, 2000);
    (void)active;  // the focus checks of the tests tell when it matters
    act(w);
  });
}

// Replaces the text of the edit named by its control number, as typed keys.
inline void Type(QWidget* dlg, int id, const QString& text) {
  auto* edit = dlg->findChild<QLineEdit*>(QString::number(id));
  ASSERT_NE(edit, nullptr) << id;
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

inline QString TextOf(QWidget* dlg, int id) {
  auto* edit = dlg->findChild<QLineEdit*>(QString::number(id));
  return edit ? edit->text() : QString("<no edit %1>").arg(id);
}

inline void PressOk(QWidget* dlg) {
  auto* box = dlg->findChild<QDialogButtonBox*>();
  ASSERT_NE(box, nullptr);
  QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

inline void PressCancel(QWidget* dlg) {
  auto* box = dlg->findChild<QDialogButtonBox*>();
  ASSERT_NE(box, nullptr);
  QTest::mouseClick(box->button(QDialogButtonBox::Cancel), Qt::LeftButton);
}

// A scripted message box for the whole test.
class ScriptedReportTest : public ::testing::Test {
 protected:
  void SetUp() override { kv::setUserReport(&report); }
  void TearDown() override { kv::setUserReport(nullptr); }
  kv::ScriptedUserReport report;
};

}  // namespace kvtest
