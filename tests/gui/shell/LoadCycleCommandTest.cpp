// "Load Cycle Creation" of the application's menu opens the load cycle creation dialog, which
// works on no document, and "&Ende" closes it.
#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ShellFixture.h"
#include "gui/counting/LoadCycleDialogs.h"

namespace {

class LoadCycleCommandTest : public ExampleShellTest {};

TEST_F(LoadCycleCommandTest, OpensTheDialogModallyAndEndsIt) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<CLCRDlg*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    seen = true;
    EXPECT_EQ(d->windowTitle(), "LCC  (Load Cycle Creation)");
    EXPECT_TRUE(d->button(1004)->isEnabled());
    EXPECT_FALSE(d->button(1016)->isEnabled());
    QTest::mouseClick(d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel), Qt::LeftButton);
  });
  EXPECT_TRUE(frame().router().state(33109).enabled);
  ASSERT_TRUE(frame().router().execute(33109));
  EXPECT_TRUE(seen);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
