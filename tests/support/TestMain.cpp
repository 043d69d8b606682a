// main() of every test program: the profile goes to a private temporary file unless the run
// names one, so a test never reads or changes a real user's settings, and windows render
// offscreen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

int main(int argc, char** argv) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("kolvar-test-profile-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  if (!std::getenv("KOLVAR_PROFILE"))
    ::setenv("KOLVAR_PROFILE", (dir / "profile.ini").c_str(), 1);
  // Window tests render offscreen: no test needs or touches a display.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  return rc;
}
