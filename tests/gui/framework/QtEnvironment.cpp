// One QApplication for every test of a GUI test program, on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>

#include "gui/framework/RunEdge.h"

namespace {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // GUI tests never need a display; a run outside CTest gets the same platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kolvar-gui-test";
    static char* argv[] = {name, nullptr};
    // The program's own dispatch, which tells what no run caught.
    m_app = new kvgui::GuardedApplication(argc, argv);
  }
  void TearDown() override {
    delete m_app;
    m_app = nullptr;
  }

 private:
  QApplication* m_app = nullptr;
};

const auto* const g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
