#include "core/general/Globals.h"

#include <cmath>

const std::string g_strVersion = "3.10";
const char* const g_pszVersion = g_strVersion.c_str();

namespace {
std::mutex& titleMutex() {
  static std::mutex m;
  return m;
}
std::string& titleText() {
  // Built on first use, so it never depends on the order of static initialisation. It is the
  // application's title text, so that a run without the application (a test, a GUI-free
  // program) heads its result files as the program does.
  static std::string title = std::string("Kolvar  LAB ") + g_strVersion;
  return title;
}
}  // namespace

std::string GetProgramTitle() {
  std::lock_guard<std::mutex> lock(titleMutex());
  return titleText();
}

void SetProgramTitle(std::string_view title) {
  std::lock_guard<std::mutex> lock(titleMutex());
  titleText() = std::string(title);
}

std::mutex g_csIterationWatch;
std::mutex g_csFlexWatch1;
std::mutex g_csFlexWatch2;

const float g_fPi = static_cast<float>(4.0 * std::atan(1.0));
const float g_fDegToRad = g_fPi / 180;
CColorMatrix g_HueMatrix1;
CColorMatrix g_HueMatrix2;
